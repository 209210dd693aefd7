/*
 * Shows one discharge notice and lets the user clear its patient for discharge. setupUi lays out
 * five groups of named boxes, and box and textBox later find them by name. Form_Load resets
 * backToInbox_ and calls LoadNotice. LoadNotice fills the window for the inbox's chosen admission
 * and sets it up as an open, cleared or revoked notice, then calls ShowAssessmentSummary. That
 * call reads the hospital and admission numbers the load has just shown, so it must come after the
 * load. Save sends the clearance and closes with backToInbox_ set, unless the notice has changed
 * meanwhile, in which case it reloads.
 */
#include "frmClearPatient.h"

#include "frmDischargeNotice.h"

#include "platform/ui/BusyCursor.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TextLimit.h"
#include "platform/ui/Twips.h"
#include "shell/Globals.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

// The typing limit for the surname, the clearing remarks and the other-info box.
constexpr int kTypedLimit = 30;

// The limit holds for typing only: what the window fills in shows whole.
void limitTyping(QWidget* box)
{
    // The handler answers true for a key whose text would push the box past kTypedLimit, and per
    // the note at limitTexts that stops the typing.
    onEvent<QKeyEvent>(box, QEvent::KeyPress, [box](QKeyEvent* e) {
        const QString typed = e->text();
        // Keys with empty or non-printing text always pass, such as arrows and Backspace. A
        // carriage return is counted, so Enter in a multi-line box adds to the length.
        if (typed.isEmpty() || (!typed.front().isPrint() && typed != QStringLiteral("\r")))
            return false;
        qsizetype length = 0;
        qsizetype selected = 0;
        if (auto* line = qobject_cast<QLineEdit*>(box)) {
            length = line->text().size();
            selected = line->selectedText().size();
        } else if (auto* text = qobject_cast<QPlainTextEdit*>(box)) {
            length = text->toPlainText().size();
            selected = text->textCursor().selectedText().size();
        }
        // Selected text is counted out because the key replaces it. For example, 30 characters
        // with 2 selected plus "a" gives 29 and passes, while the same with nothing selected gives
        // 31 and is stopped.
        return length - selected + typed.size() > kTypedLimit;
    });
}

// What the window says of a notice the ward revoked.
QString RevokedText(const QString& revokedBy, const QString& reason)
{
    // For example, by "RN01" for "wrong patient" this gives "Revoked by the ward (RN01): wrong
    // patient". A missing part drops its brackets or colon.
    QString text = QStringLiteral("Revoked by the ward");
    if (!revokedBy.isEmpty())
        text += QStringLiteral(" (") + revokedBy + QStringLiteral(")");
    if (!reason.isEmpty())
        text += QStringLiteral(": ") + reason;
    return text;
}

} // namespace

// For example, CDF and special with NC "1500.00" gives "with CDF; Special Arrangement (NC:
// 1500.00)". Only the exact text "0.00" hides the NC, so "0" still shows as "(NC: 0)".
QString OtherInfoText(bool cdf, bool pcso, bool special, const QString& ncText)
{
    QString info;
    if (cdf)
        info += QStringLiteral("with CDF; ");
    if (pcso)
        info += QStringLiteral("with PCSO; ");
    if (special) {
        if (ncText != QLatin1String("0.00"))
            info += QStringLiteral("Special Arrangement (NC: ") + ncText + QStringLiteral(")");
        else
            info += QStringLiteral("Special Arrangement");
    }
    return info;
}

QString frmClearPatient::IDNUM() const
{
    // Asks the inbox on every call instead of keeping a copy, so the value is whatever its last
    // Select kept.
    return forms().get<frmDischargeNotice>()->IDNUM();
}

// Looks up by object name, so the names must match those given in the build functions.
QLineEdit* frmClearPatient::box(const char* name) { return control<QLineEdit>(QString::fromLatin1(name)); }
QPlainTextEdit* frmClearPatient::textBox(const char* name) { return control<QPlainTextEdit>(QString::fromLatin1(name)); }
QPushButton* frmClearPatient::cmdSave() { return control<QPushButton>(QStringLiteral("cmdSave")); }
QPushButton* frmClearPatient::cmdIgnore() { return control<QPushButton>(QStringLiteral("cmdIgnore")); }

namespace {

// Boxes are read-only unless locked is passed as false.
QLineEdit* lineBox(QFormLayout* form, const char* name, const char* caption, bool locked = true)
{
    auto* edit = named<QLineEdit>(QString::fromLatin1(name));
    edit->setReadOnly(locked);
    form->addRow(QString::fromLatin1(caption), edit);
    return edit;
}

QPlainTextEdit* multiLineBox(QFormLayout* form, const char* name, const char* caption, bool locked, int lines)
{
    auto* edit = named<QPlainTextEdit>(QString::fromLatin1(name));
    edit->setReadOnly(locked);
    // The height fits the given number of lines plus a 12-pixel margin. For example, 3 lines at a
    // 16-pixel spacing gives 60 pixels.
    edit->setFixedHeight(edit->fontMetrics().lineSpacing() * lines + 12);
    form->addRow(QString::fromLatin1(caption), edit);
    return edit;
}

QFormLayout* frameForm(QGroupBox* frame)
{
    auto* form = new QFormLayout(frame);
    form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return form;
}

} // namespace

QWidget* frmClearPatient::buildPatientFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("Patient's Name"));
    QFormLayout* form = frameForm(frame);
    // The surname is the only editable box in this frame, and the only one with the typing limit.
    limitTyping(lineBox(form, "txtSname", "Last Name ", false));
    lineBox(form, "txtFname", "First Name  ");
    lineBox(form, "txtMname", "Middle Name ");
    return frame;
}

QWidget* frmClearPatient::buildHospitalFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("Hospital Information"));
    QFormLayout* form = frameForm(frame);
    lineBox(form, "txtHospNo", "Hospital No.");
    lineBox(form, "txtAdmNo", "Admission No.");
    lineBox(form, "txtAdmDate", "Admission Date");
    lineBox(form, "txtRoomNo", "Room No.");
    lineBox(form, "txtDoctor", "Attending Dr.");
    return frame;
}

QWidget* frmClearPatient::buildNoticeFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("Notice Information"));
    QFormLayout* form = frameForm(frame);
    lineBox(form, "txtNoticeDate", "Notice Date/Time ");
    lineBox(form, "txtOrderDate", "Order Date/Time ");
    lineBox(form, "txtDischargeNurse", "Discharge Nurse");
    multiLineBox(form, "txtRemarks", "Remarks", true, 3);
    return frame;
}

QWidget* frmClearPatient::buildClearingFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("Clearing Information"));
    QFormLayout* form = frameForm(frame);
    lineBox(form, "txtClearedBy", "Cleared by:");
    lineBox(form, "txtClearDate", "Cleared Date:");
    limitTyping(multiLineBox(form, "txtClearRemarks", "Remarks", false, 3));
    return frame;
}

QWidget* frmClearPatient::buildSummaryFrame()
{
    auto* frame = new QGroupBox(QStringLiteral("QEL Data"));
    auto* layout = new QHBoxLayout(frame);
    auto* fields = new QFormLayout;
    fields->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    lineBox(fields, "txtQELNum", "QEL Number :");
    lineBox(fields, "txtCategory", "Category :");
    // The other-info box is editable and limited, although ShowAssessmentSummary overwrites it on
    // every load.
    limitTyping(multiLineBox(fields, "txtOtherInfo", "Other Info. :", false, 3));
    layout->addLayout(fields, 1);
    auto* lblClassification = named<QLabel>(QStringLiteral("lblClassification"));
    QFont big = lblClassification->font();
    big.setPointSize(28);
    big.setBold(true);
    lblClassification->setFont(big);
    lblClassification->setStyleSheet(QStringLiteral("color: #d00000;"));
    lblClassification->setAlignment(Qt::AlignCenter);
    lblClassification->setMinimumWidth(Twips::toPixels(1000));
    // The label stays hidden until a summary row supplies a code.
    lblClassification->setVisible(false);
    layout->addWidget(lblClassification);
    return frame;
}

void frmClearPatient::setupUi(QWidget* window)
{
    setCaption(QStringLiteral("Clear Patient"));
    auto* heading = new QLabel(QStringLiteral("Clear Patient for Discharge"));
    QFont f = heading->font();
    f.setPointSize(14);
    f.setBold(true);
    heading->setFont(f);

    auto* grid = new QGridLayout;
    grid->addWidget(buildPatientFrame(), 0, 0);
    grid->addWidget(buildHospitalFrame(), 1, 0);
    // The notice frame spans rows 0 and 1 of the right column, beside the patient and hospital
    // frames.
    grid->addWidget(buildNoticeFrame(), 0, 1, 2, 1);
    grid->addWidget(buildClearingFrame(), 2, 0);
    grid->addWidget(buildSummaryFrame(), 2, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    auto* cmdSave = named<QPushButton>(QStringLiteral("cmdSave"), QStringLiteral("&Save"));
    auto* cmdIgnore = named<QPushButton>(QStringLiteral("cmdIgnore"), QStringLiteral("&Ignore"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdIgnore);

    auto* layout = new QVBoxLayout(window);
    layout->addWidget(heading);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // typing stops at 30; a paste may bring up to what the column holds
    limitTexts(window, {{"txtClearRemarks", 250}});  // tbQELDischargeNotice.ClearRemarks

    on(cmdSave, &QPushButton::clicked, this, &frmClearPatient::cmdSave_Click);
    on(cmdIgnore, &QPushButton::clicked, this, &frmClearPatient::cmdIgnore_Click);
    window->resize(Twips::toPixels(12800), Twips::toPixels(7600));
}

void frmClearPatient::Form_Load()
{
    // Starting each showing at false means a window closed by its close box does not bring the
    // inbox back.
    backToInbox_ = false;
    LoadNotice();
}

void frmClearPatient::LoadNotice()
{
    static const char* const filled[] = {"txtSname", "txtFname", "txtMname", "txtHospNo", "txtAdmNo", "txtAdmDate",
                                         "txtRoomNo", "txtDoctor", "txtNoticeDate", "txtOrderDate",
                                         "txtDischargeNurse", "txtClearedBy", "txtClearDate"};
    // Every field and state is reset first. The same window serves every round and is reloaded by
    // cmdSave_Click, so a previously cleared notice would otherwise leave the remarks read-only
    // and the second button reading "Close".
    for (const char* name : filled)
        box(name)->clear();
    textBox("txtRemarks")->clear();
    QPlainTextEdit* clearRemarks = textBox("txtClearRemarks");
    clearRemarks->clear();
    clearRemarks->setReadOnly(false);
    cmdIgnore()->setText(QStringLiteral("&Ignore"));

    // The flag is reset before the read, so an empty result leaves it false.
    revoked_ = false;
    Recordset rs = gCurrentUser->SQLCONNECTION().open(
        call(QStringLiteral("QEL..sp_QEL_LoadDischargeNoticePatient"), {IDNUM()}));
    // Without the notice's patient there is nothing to clear.
    cmdSave()->setEnabled(!rs.eof());
    if (!rs.eof()) {
        static const std::pair<const char*, const char*> columns[] = {
            {"txtSname", "LastName"},       {"txtFname", "FirstName"},       {"txtMname", "MiddleName"},
            {"txtHospNo", "HospNum"},       {"txtAdmNo", "IDNUM"},           {"txtAdmDate", "AdmDate"},
            {"txtRoomNo", "RoomID"},        {"txtDoctor", "Doctor"},         {"txtNoticeDate", "NoticeDate"},
            {"txtOrderDate", "OrderedDate"}, {"txtDischargeNurse", "DischargeNurse"}};
        for (const auto& [name, column] : columns)
            box(name)->setText(rs.text(QString::fromLatin1(column)));
        textBox("txtRemarks")->setPlainText(rs.text(QStringLiteral("Remarks")));

        // A server whose procedure does not tell revoked notices apart shows none.
        revoked_ = rs.hasField(QStringLiteral("RevokedDate")) && !rs.isNull(QStringLiteral("RevokedDate"));
        const QString clearedBy = rs.text(QStringLiteral("UserId"));
        // An unclaimed open notice shows the current user as "(code) name". A revoked notice with
        // no UserId stays blank.
        box("txtClearedBy")->setText(clearedBy.isEmpty() && !revoked_
                                         ? QStringLiteral("(") + gCurrentUser->employeecode() + QStringLiteral(") ")
                                               + gCurrentUser->EmployeeName()
                                         : clearedBy);
        // Revocation is checked before ClearDate, so a revoked notice reads as revoked even when a
        // clear date is also present. Only a notice with a null ClearDate stays editable.
        if (revoked_) {
            // The ward called the discharge off: nothing is left to clear.
            box("txtClearDate")->setText(QStringLiteral("Revoked ") + rs.text(QStringLiteral("RevokedDate")));
            clearRemarks->setPlainText(RevokedText(rs.text(QStringLiteral("RevokedBy")),
                                                   rs.text(QStringLiteral("RevokeReason"))));
            clearRemarks->setReadOnly(true);
            cmdSave()->setEnabled(false);
            cmdIgnore()->setText(QStringLiteral("&Close"));
        } else if (rs.isNull(QStringLiteral("ClearDate"))) {
            box("txtClearDate")->setText(QStringLiteral("For clearing"));
        } else {
            box("txtClearDate")->setText(rs.text(QStringLiteral("ClearDate")));
            clearRemarks->setPlainText(rs.text(QStringLiteral("ClearRemarks")));
            clearRemarks->setReadOnly(true);
            cmdSave()->setEnabled(false);
            cmdIgnore()->setText(QStringLiteral("&Close"));
        }
    }
    // This must follow the field fill, because the summary is looked up by the txtHospNo and
    // txtAdmNo just shown. With no notice row, both are empty.
    ShowAssessmentSummary();
    // Long values show from their start.
    for (QLineEdit* edit : window()->findChildren<QLineEdit*>())
        edit->setCursorPosition(0);
}

void frmClearPatient::ShowAssessmentSummary()
{
    // The summary is cleared first, so a missing row leaves the boxes blank and the label hidden.
    box("txtQELNum")->clear();
    box("txtCategory")->clear();
    textBox("txtOtherInfo")->clear();
    auto* lblClassification = control<QLabel>(QStringLiteral("lblClassification"));
    lblClassification->clear();
    lblClassification->setVisible(false);

    Recordset rs = db().open(call(QStringLiteral("QEL..sp_QEL_PrintAssessment"),
                                  {box("txtHospNo")->text().trimmed(), box("txtAdmNo")->text().trimmed()}));
    if (rs.eof())
        return;
    box("txtQELNum")->setText(rs.text(QStringLiteral("QELNum")));
    box("txtCategory")->setText(rs.text(QStringLiteral("Category")));
    lblClassification->setText(rs.text(QStringLiteral("Code")));
    lblClassification->setVisible(true);
    // A flag counts only when its column reads exactly 1.
    textBox("txtOtherInfo")->setPlainText(OtherInfoText(rs.number(QStringLiteral("CDF")) == 1,
                                                        rs.number(QStringLiteral("PCSO")) == 1,
                                                        rs.number(QStringLiteral("special")) == 1,
                                                        rs.text(QStringLiteral("NC"))));
}

void frmClearPatient::cmdSave_Click()
{
    QString remarks = textBox("txtClearRemarks")->toPlainText();
    // Each apostrophe in the remarks becomes a backquote before sending, so "patient's" goes out
    // as "patient`s".
    remarks.replace(QLatin1Char('\''), QLatin1Char('`'));
    Recordset cleared;
    {
        // The busy cursor covers only the server call, and it is gone before any message box
        // appears.
        BusyCursor busy;
        cleared = gCurrentUser->SQLCONNECTION().open(
            call(QStringLiteral("QEL..sp_QEL_ClearPatientForDischarge"),
                 {box("txtAdmNo")->text(), gCurrentUser->employeecode(), remarks}));
    }
    // Another workstation may have cleared the notice since this window read it,
    // or the ward revoked it: the call then lists no notice. (A server procedure
    // that lists nothing at all gives no such answer.)
    if (cleared.isOpen() && cleared.eof()) {
        // The notice is reloaded before the message, so revoked_ reflects the fresh read and picks
        // which message to show.
        LoadNotice();
        MsgBox(revoked_ ? QStringLiteral("The ward has revoked this discharge notice; the patient was not cleared "
                                         "for discharge.")
                        : QStringLiteral("This notice was cleared by another user in the meantime; its clearance is "
                                         "shown now."),
               Msg::Information);
        return;
    }
    MsgBox(QStringLiteral("Patient has been cleared for discharge."), Msg::Information);
    // This is set before unload so that ShowDischargeNotice reopens the inbox.
    backToInbox_ = true;
    unload();
}

void frmClearPatient::cmdIgnore_Click()
{
    // Ignore also returns to the inbox when its caption reads "Close" for a cleared or revoked
    // notice.
    backToInbox_ = true;
    unload();
}
