/*
 * Shows and keeps the social worker's progress notes for the admission set in varHospnum and
 * varIDNum. Form_Load fills a read-only patient header from one stored procedure and the note list
 * from another. Clicking a list row copies that row's hidden text columns into the entry area and
 * records its TransNum and date in strTransNum and noteDate_. The captions of the New/Save and
 * Exit/Cancel buttons hold the window's mode, and cmdPNButton_Click branches on them. A save sends
 * strTransNum, "0" for a new note, with the six texts to one insert-or-update procedure, then
 * reloads the list.
 */
#include "frmProgressNotes.h"

#include "platform/db/Workstation.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TextLimit.h"
#include "reporting/ReportEngine.h"
#include "shell/AppPath.h"
#include "shell/Globals.h"
#include "shell/frmListPatient.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The grid has twelve columns: a blank fixed one, a narrow blank one, date, clerk, user, TransNum,
// then the six note texts. kListWidths gives each a width; its zeros hide column 0 and the six
// texts, which ShowSelectedNote still reads from the cells.
const QString kListFormat = QStringLiteral(
    " |< |<Transdate |<Clerk |<UserID |<TransNum |<FNInformant |<FNVenue |<FNPurpose |<FNAction |<FNResult |<FNPlan");
const QList<int> kListWidths{0, 200, 1750, 2500, 1000, 1000, 0, 0, 0, 0, 0, 0};
// These are column indexes into kListFormat: 2 is Transdate, 5 is TransNum, and 6 to 11 hold
// informant to plan in kEntryBoxes order.
constexpr int kDateColumn = 2;
constexpr int kNumberColumn = 5;
constexpr int kFirstTextColumn = 6;

// The six entry boxes, in the order the list and the save carry them.
const char* const kEntryBoxes[] = {"txtPNInformant", "txtPNVenue", "txtPNPurpose",
                                   "txtPNAction",    "txtPNResult", "txtPNPlan"};
// The first two entry boxes are one-line QLineEdits and the other four are QPlainTextEdits. Every
// loop over kEntryBoxes picks box or textBox by this split, so changing it also means changing the
// widget types made in buildEntryArea.
constexpr int kOneLineBoxes = 2;

// These are the indexes of the cmdPNButton control array and of the captions in setupUi; each
// value must stay the index its button was created with.
enum Button { Edit = 0, Delete = 1, PrintAll = 2, ExitCancel = 3, NewSave = 4 };

} // namespace

QPushButton* frmProgressNotes::cmdPNButton(int index) { return control<QPushButton>(QStringLiteral("cmdPNButton"), index); }
FlexGrid* frmProgressNotes::grdPNList() { return control<FlexGrid>(QStringLiteral("grdPNList")); }
QDateEdit* frmProgressNotes::dtpPNTransDate() { return control<QDateEdit>(QStringLiteral("dtpPNTransDate")); }
QTimeEdit* frmProgressNotes::dtpPNTransTime() { return control<QTimeEdit>(QStringLiteral("dtpPNTransTime")); }
// Controls are found by the names given to named<> when the window was built, so a name here must
// be one made with the same widget type.
QLineEdit* frmProgressNotes::box(const char* name) { return control<QLineEdit>(QString::fromLatin1(name)); }
QPlainTextEdit* frmProgressNotes::textBox(const char* name) { return control<QPlainTextEdit>(QString::fromLatin1(name)); }

QWidget* frmProgressNotes::buildHeader()
{
    // Ten read-only boxes are placed two to a row: entry i goes to row i / 2, with its label in
    // column (i % 2) * 2. So the fourth entry (i = 3, MSWD NO.) sits in row 1, with its label in
    // column 2 and its box in column 3.
    static const std::pair<const char*, const char*> boxes[] = {
        {"txtPNName", "PATIENT NAME:"},          {"txtPNHospNum", "HOSPITAL NO.:"},
        {"txtPNGender", "GENDER:"},              {"txtPNMSWDNum", "MSWD NO.:"},
        {"txtPNAge", "AGE:"},                    {"txtPNClassification", "CLASSIFICATION:"},
        {"txtPNCivilStatus", "CIVIL STATUS:"},   {"txtPNRoom", "ROOM:"},
        {"txtPNAdmissionDate", "ADMISSION DATE:"}, {"txtPNPhysician", "ATTENDING PHYSICIAN:"},
    };
    auto* frame = new QGroupBox;
    auto* grid = new QGridLayout(frame);
    int i = 0;
    for (const auto& [name, caption] : boxes) {
        auto* edit = named<QLineEdit>(QString::fromLatin1(name));
        edit->setReadOnly(true);
        const int row = i / 2;
        const int col = (i % 2) * 2;
        grid->addWidget(new QLabel(QString::fromLatin1(caption)), row, col);
        grid->addWidget(edit, row, col + 1);
        ++i;
    }
    auto* dx = named<QLineEdit>(QStringLiteral("txtPNAdmttingDx"));
    dx->setReadOnly(true);
    dx->setMinimumHeight(Twips::toPixels(600));
    dx->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // After the loop i is 10, so row is 5, the first row below the five pairs; the diagnosis box
    // spans the three columns right of its label.
    const int row = (i + 1) / 2;
    grid->addWidget(new QLabel(QStringLiteral("ADMITTING DIAGNOSIS:")), row, 0);
    grid->addWidget(dx, row, 1, 1, 3);
    // Only the box columns 1 and 3 stretch, so the labels keep their width as the window grows.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return frame;
}

QWidget* frmProgressNotes::buildEntryArea()
{
    auto* frame = new QGroupBox(QStringLiteral("PROGRESS NOTES ENTRY"));
    auto* form = new QFormLayout(frame);
    auto* date = named<QDateEdit>(QStringLiteral("dtpPNTransDate"));
    date->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    date->setCalendarPopup(true);
    date->setMinimumWidth(Twips::toPixels(1700));
    auto* time = named<QTimeEdit>(QStringLiteral("dtpPNTransTime"));
    time->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    auto* when = new QHBoxLayout;
    when->addWidget(date);
    when->addSpacing(12);
    when->addWidget(new QLabel(QStringLiteral("TIME:")));
    when->addWidget(time);
    when->addStretch();
    form->addRow(QStringLiteral("DATE:"), when);

    static const char* const captions[] = {"INFORMANT:", "VENUE:", "PURPOSE/REASON/OBJECTIVES:", "ACTION TAKEN:",
                                           "RESULT/PROBLEM ENCOUNTERED:", "PLAN:"};
    for (int i = 0; i < 6; ++i) {
        const QString name = QString::fromLatin1(kEntryBoxes[i]);
        QWidget* edit;
        // All six boxes start read-only; LockEntryFields unlocks them for New and Edit.
        if (i < kOneLineBoxes) {
            auto* line = named<QLineEdit>(name);
            line->setReadOnly(true);
            edit = line;
        } else {
            auto* text = named<QPlainTextEdit>(name);
            text->setReadOnly(true);
            // The height is three lines of the box's own font plus 12 pixels.
            text->setFixedHeight(text->fontMetrics().lineSpacing() * 3 + 12);
            edit = text;
        }
        form->addRow(QString::fromLatin1(captions[i]), edit);
    }
    return frame;
}

void frmProgressNotes::setupUi(QWidget* window)
{
    setCaption(QStringLiteral("Progress Notes"));
    auto* grid = named<FlexGrid>(QStringLiteral("grdPNList"));
    grid->setFixedCols(1);

    static const char* const captions[] = {"Edit", "Delete", "Print All", "Exit", "New"};
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // Buttons are laid out New, Edit, Delete, Print All, Exit from left to right. Each still keeps
    // its Button value as its array index and caption index, and the lambda passes that value to
    // cmdPNButton_Click.
    for (int index : {NewSave, Edit, Delete, PrintAll, ExitCancel}) {
        auto* button = named<QPushButton>(indexedName(QStringLiteral("cmdPNButton"), index),
                                          QString::fromLatin1(captions[index]));
        button->setAutoDefault(false);
        // Only Exit (3) and New (4) are above PrintAll (2), so Edit, Delete and Print All stay
        // disabled until a list row is clicked.
        button->setEnabled(index > PrintAll);
        buttons->addWidget(button);
        on(button, &QPushButton::clicked, [this, index] { cmdPNButton_Click(index); });
    }

    auto* right = new QVBoxLayout;
    right->addWidget(grid, 1);
    right->addLayout(buttons);
    auto* body = new QHBoxLayout;
    body->addWidget(buildEntryArea(), 3);
    body->addLayout(right, 4);

    auto* layout = new QVBoxLayout(window);
    layout->addWidget(buildHeader());
    layout->addLayout(body, 1);

    // tbQELProgressNotes
    limitTexts(window, {{"txtPNInformant", 100}, {"txtPNVenue", 100}, {"txtPNPurpose", 4000},
                        {"txtPNAction", 4000}, {"txtPNResult", 4000}, {"txtPNPlan", 4000}});
    on(grid, &FlexGrid::rowClicked, this, &frmProgressNotes::grdPNList_Click);
    window->resize(Twips::toPixels(16500), Twips::toPixels(9000));
}

// varHospnum and varIDNum must be set before loading, since both loaders pass them to the server.
// The entry area is locked before the data is read, so the window opens in its read-only mode.
void frmProgressNotes::Form_Load()
{
    box("txtPNHospNum")->setText(varHospnum);
    setPickersToNow();
    LockEntryFields(true);
    LoadPatientHeader();
    LoadProgressNotesList();
}

void frmProgressNotes::setPickersToNow()
{
    // clock_ is empty unless setClock was called.
    const QDateTime now = clock_ ? clock_() : QDateTime::currentDateTime();
    dtpPNTransDate()->setDate(now.date());
    // Milliseconds are dropped, so the picker holds exactly what the save's HH:mm:ss format
    // writes.
    dtpPNTransTime()->setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
}

void frmProgressNotes::LoadPatientHeader()
{
    box("txtPNHospNum")->setText(varHospnum);
    Recordset rs = db().open(call(QStringLiteral("QEL..sp_QEL_GetPatientInfoforProgressNotes"), {varHospnum, varIDNum}));
    // With no row, the header keeps only the hospital number set above.
    if (rs.eof())
        return;
    static const std::pair<const char*, const char*> columns[] = {
        {"txtPNName", "Name"},          {"txtPNAge", "Age"},
        {"txtPNCivilStatus", "CivilStatus"}, {"txtPNClassification", "Classification"},
        {"txtPNRoom", "RoomID"},        {"txtPNAdmissionDate", "AdmDate"},
        {"txtPNPhysician", "AttDr"},    {"txtPNMSWDNum", "QELNum"},
        {"txtPNAdmttingDx", "AdmDx"},
    };
    for (const auto& [name, column] : columns)
        box(name)->setText(rs.text(QString::fromLatin1(column)));
    // A Sex of "M" shows MALE; any other value shows FEMALE.
    box("txtPNGender")->setText(rs.text(QStringLiteral("Sex")) == QLatin1String("M") ? QStringLiteral("MALE")
                                                                                     : QStringLiteral("FEMALE"));
    // Moving the cursor to the start makes a long diagnosis show its beginning.
    box("txtPNAdmttingDx")->setCursorPosition(0);
}

void frmProgressNotes::LoadProgressNotesList()
{
    Recordset rs = db().open(call(QStringLiteral("QEL..SP_QEL_LoadProgressNotes"), {varHospnum, varIDNum}));
    FlexGrid* grid = grdPNList();
    grid->clearRows();
    grid->setFormatString(kListFormat);
    // Cancel reads hasNotes_ to re-enable the list only when it holds notes.
    hasNotes_ = rs.recordCount() > 0;
    if (!hasNotes_) {
        // With no notes, the grid keeps a header row and one empty row and is disabled, and the
        // list buttons are turned off, so nothing can be chosen.
        grid->setRows(2);
        grid->setColWidths(kListWidths);
        grid->setEnabled(false);
        EnableListButtons(false);
        return;
    }
    // The grid's enabled state is not touched here; the Save and Cancel branches of
    // cmdPNButton_Click set it.
    grid->setVisible(true);
    grid->bind(rs);
    grid->setColWidths(kListWidths);  // wide enough for every date, worker and number
    // A row counts as chosen only once clicked.
    grid->setRow(0);
}

void frmProgressNotes::grdPNList_Click(int row)
{
    FlexGrid* grid = grdPNList();
    // Row 0 is the header, so clicks on it or past the last row do nothing.
    if (row < 1 || row >= grid->rows())
        return;
    grid->setRow(row);
    // The grid's row counts the header and selectRow's index does not: clicking the first note
    // gives row 1 and selectRow(0).
    grid->selectRow(row - 1);
    EnableListButtons(true);
    ShowSelectedNote();
    // A leftover Save caption becomes New again, so the next click on button 4 starts a note
    // instead of saving.
    cmdPNButton(NewSave)->setText(QStringLiteral("New"));
}

void frmProgressNotes::ShowSelectedNote()
{
    FlexGrid* grid = grdPNList();
    const int row = grid->row();
    // The date text is kept as the list shows it, for revoking, and parsed in the workstation's
    // format to fill the pickers.
    noteDate_ = grid->textMatrix(row, kDateColumn);
    const QDateTime when = Workstation::current().parseDateTime(noteDate_);
    dtpPNTransDate()->setDate(when.date());
    dtpPNTransTime()->setTime(when.time());
    // From here on, Save updates this note and Delete revokes it.
    strTransNum = grid->textMatrix(row, kNumberColumn);
    for (int i = 0; i < 6; ++i) {
        const QString text = grid->textMatrix(row, kFirstTextColumn + i);
        if (i < kOneLineBoxes)
            box(kEntryBoxes[i])->setText(text);
        else
            textBox(kEntryBoxes[i])->setPlainText(text);
    }
}

void frmProgressNotes::ClearEntryFields()
{
    for (int i = 0; i < 6; ++i) {
        if (i < kOneLineBoxes)
            box(kEntryBoxes[i])->clear();
        else
            textBox(kEntryBoxes[i])->clear();
    }
    // Clearing also puts the pickers back to the current moment.
    setPickersToNow();
}

void frmProgressNotes::LockEntryFields(bool locked)
{
    for (int i = 0; i < 6; ++i) {
        if (i < kOneLineBoxes)
            box(kEntryBoxes[i])->setReadOnly(locked);
        else
            textBox(kEntryBoxes[i])->setReadOnly(locked);
    }
    // Locking also disables the date and time pickers, so a locked window shows a note's moment
    // without letting it change.
    dtpPNTransDate()->setEnabled(!locked);
    dtpPNTransTime()->setEnabled(!locked);
}

void frmProgressNotes::EnableListButtons(bool enabled)
{
    // This touches only the three buttons that act on a chosen note; New/Save and Exit/Cancel keep
    // their state.
    for (int index : {Edit, Delete, PrintAll})
        cmdPNButton(index)->setEnabled(enabled);
}

QStringList frmProgressNotes::entryTexts()
{
    QStringList texts;
    for (int i = 0; i < 6; ++i)
        texts << (i < kOneLineBoxes ? box(kEntryBoxes[i])->text() : textBox(kEntryBoxes[i])->toPlainText());
    return texts;
}

bool frmProgressNotes::refuseWithoutPatient()
{
    // A hospital number of only spaces counts as no patient.
    if (!varHospnum.trimmed().isEmpty())
        return false;
    MsgBox(QStringLiteral("No patient is selected. Choose the patient in the patient list before writing a progress note."),
           Msg::Information, QStringLiteral("Message"));
    return true;
}

void frmProgressNotes::cmdPNButton_Click(int index)
{
    switch (index) {
    case NewSave:
        // The New caption starts the writing mode, with a blank note whose number is "0".
        if (cmdPNButton(NewSave)->text() == QLatin1String("New")) {
            if (refuseWithoutPatient())
                return;
            cmdPNButton(NewSave)->setText(QStringLiteral("Save"));
            cmdPNButton(ExitCancel)->setText(QStringLiteral("Cancel"));
            strTransNum = QStringLiteral("0");
            LockEntryFields(false);
            ClearEntryFields();
            EnableListButtons(false);
            // A click on the list would replace the note being typed.
            grdPNList()->setEnabled(false);
            return;
        }
        // The Save caption checks the patient again and requires some purpose text; a purpose of
        // only spaces passes this check.
        if (refuseWithoutPatient())
            return;
        if (textBox("txtPNPurpose")->toPlainText().isEmpty()) {
            MsgBox(QStringLiteral("Atleast enter text in PURPOSE/REASON/OBJECTIVES textbox."), Msg::Information,
                   QStringLiteral("Message"));
            return;
        }
        // Saved first: a failed save keeps the typed note and the Save state.
        SaveProgressNote();
        cmdPNButton(ExitCancel)->setText(QStringLiteral("Exit"));
        cmdPNButton(NewSave)->setText(QStringLiteral("New"));
        MsgBox(QStringLiteral("Data was saved successfully."), Msg::Information, QStringLiteral("Message"));
        ClearEntryFields();
        LockEntryFields(true);
        // Reloading shows the saved note. The grid is enabled again because New and Edit disabled
        // it.
        LoadProgressNotesList();
        grdPNList()->setEnabled(true);
        return;
    case Edit:
        // Edit keeps the clicked note in the boxes and strTransNum on its number, so the next Save
        // updates that note; Edit is enabled only after a row click.
        LockEntryFields(false);
        EnableListButtons(false);
        cmdPNButton(NewSave)->setText(QStringLiteral("Save"));
        cmdPNButton(ExitCancel)->setText(QStringLiteral("Cancel"));
        grdPNList()->setEnabled(false);
        return;
    case Delete:
        RevokeSelectedNote();
        return;
    case PrintAll:
        // This prints every note of the admission from the ProgressNotes template in the program's
        // Reports folder, given the hospital number and admission.
        OpenReport(AppPath() + QStringLiteral("\\Reports\\ProgressNotes.rpt"), {varHospnum, varIDNum});
        ShowReport(false, QStringLiteral("PROGRESS NOTES"), false);
        return;
    case ExitCancel:
        // The Exit caption closes the window and reloads the patient list window; the Cancel
        // caption drops the typed note and returns to the locked mode.
        if (cmdPNButton(ExitCancel)->text() == QLatin1String("Exit")) {
            unload();
            forms().get<frmListPatient>()->Global_Load_PatientList();
            return;
        }
        cmdPNButton(ExitCancel)->setText(QStringLiteral("Exit"));
        cmdPNButton(NewSave)->setText(QStringLiteral("New"));
        ClearEntryFields();
        LockEntryFields(true);
        EnableListButtons(false);
        // The grid is enabled only when the last load found notes.
        grdPNList()->setEnabled(hasNotes_);
        return;
    default:
        return;
    }
}

void frmProgressNotes::SaveProgressNote()
{
    QStringList texts = entryTexts();
    // Every apostrophe in the six texts is stored as a backtick.
    for (QString& text : texts)
        text.replace(QLatin1Char('\''), QLatin1Char('`'));
    // The moment is sent as one text: the date in MM/dd/yyyy and the time in HH:mm:ss, joined by a
    // space.
    const QString when = dtpPNTransDate()->date().toString(QStringLiteral("MM/dd/yyyy")) + QLatin1Char(' ')
                         + dtpPNTransTime()->time().toString(QStringLiteral("HH:mm:ss"));
    // The parameters are the note number, hospital number, admission, moment, the six texts, then
    // gEmployeeCode.
    db().execute(call(QStringLiteral("QEL..sp_QEL_InsertUpdateProgressNotes"),
                      {strTransNum, varHospnum, varIDNum, when, texts[0], texts[1], texts[2], texts[3], texts[4],
                       texts[5], gEmployeeCode}));
}

void frmProgressNotes::RevokeSelectedNote()
{
    // Any answer but Yes leaves the note and strTransNum untouched, and only the list is reloaded.
    const bool revoke = MsgBox(QStringLiteral("Are you sure you want to revoke the selected items?"),
                               Msg::YesNo | Msg::Question, QStringLiteral("Confirmation")) == Msg::Yes;
    if (revoke) {
        // The note's own date and time, as the list shows it for the clicked note.
        const QDateTime when = Workstation::current().parseDateTime(noteDate_);
        // The note is marked with status R, not removed. The revoking user comes from
        // gCurrentUser's employee code, while a save sends gEmployeeCode.
        db().execute(sql(QStringLiteral("Update QEL..tbQELProgressNotes Set PNStatus = 'R', PNDelUserID = ?, "
                                        "PNDelDate = ? where TransNum = ?"),
                         {gCurrentUser->employeecode(), when, strTransNum}));
        MsgBox(QStringLiteral("Done."), Msg::Information);
        // Nothing may act on the revoked note any more.
        ClearEntryFields();
        strTransNum.clear();
        noteDate_.clear();
        EnableListButtons(false);
    }
    // The number is copied before the reload, since LoadProgressNotesList moves the grid back to
    // row 0.
    const QString kept = strTransNum;
    LoadProgressNotesList();
    // A note kept stays the chosen row.
    FlexGrid* grid = grdPNList();
    // The search starts at row 1, past the header, and matches column 5 against the kept number;
    // an empty number skips it.
    for (int row = 1; !kept.isEmpty() && row < grid->rows(); ++row) {
        if (grid->textMatrix(row, kNumberColumn) == kept) {
            grid->setRow(row);
            grid->selectRow(row - 1);
            break;
        }
    }
}
