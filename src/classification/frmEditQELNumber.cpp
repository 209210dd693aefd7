/*
 * Builds the window that gives the patient list's current patient a new case number. Form_Load
 * copies the name, hospital number and current number from the list, and widens the boxes to show
 * them whole. Update trims both numbers and checks that neither is empty and that the new one is
 * no longer than kCaseNumberLength. It refuses a number OtherOwnerOf finds with another patient,
 * then runs the update procedure. If the procedure throws, the ownership check runs again: a new
 * owner gets the refusal message, and any other failure is rethrown.
 */
#include "frmEditQELNumber.h"

#include "platform/ui/TextLimit.h"

#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "shell/CaseNumber.h"
#include "shell/Globals.h"
#include "shell/frmListPatient.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kMessage = QStringLiteral("Message");
}

QLineEdit* frmEditQELNumber::box(const char* name)
{
    return control<QLineEdit>(QString::fromLatin1(name));
}

void frmEditQELNumber::setupUi(QWidget* window)
{
    setCaption(QStringLiteral("Quelcare"));
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                           | Qt::MSWindowsFixedSizeDialogHint);

    auto* heading = named<QLabel>(QStringLiteral("lblHeading"), QStringLiteral("Edit QEL Number"));
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.3);
    heading->setFont(headingFont);
    heading->setAlignment(Qt::AlignCenter);

    auto* fraInfo = named<QGroupBox>(QStringLiteral("fraPatientInfo"), QStringLiteral("Patient's Info."));
    auto* txtName = named<QLineEdit>(QStringLiteral("txtName"));
    auto* txtHospNo = named<QLineEdit>(QStringLiteral("txtHospNo"));
    // The patient is the list's: the number goes to the patient shown.
    txtHospNo->setReadOnly(true);
    auto* txtQELno = named<QLineEdit>(QStringLiteral("txtQELno"));
    auto* info = new QFormLayout(fraInfo);
    info->addRow(QStringLiteral("Name :"), txtName);
    info->addRow(QStringLiteral("Hosp. No. :"), txtHospNo);
    info->addRow(QStringLiteral("QEL No. :"), txtQELno);

    auto* fraNew = named<QGroupBox>(QStringLiteral("fraNewQELNo"), QStringLiteral("Enter New QEL Number :"));
    auto* txtNewQELNo = named<QLineEdit>(QStringLiteral("txtNewQELNo"));
    // The master takes 15 characters, but the intake sheet and the tool record
    // hold a case number of 10: a longer one is refused at Update, after trimming.
    limitText(txtNewQELNo, 15);
    (new QHBoxLayout(fraNew))->addWidget(txtNewQELNo);

    auto* cmdUpdate = named<QPushButton>(QStringLiteral("cmdUpdate"), QStringLiteral("&Update"));

    auto* layout = new QVBoxLayout(window);
    // A fixed-size constraint makes the window follow the layout, so the boxes widened in
    // Form_Load widen the window too.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(heading);
    layout->addWidget(fraInfo);
    layout->addWidget(fraNew);
    layout->addWidget(cmdUpdate, 0, Qt::AlignRight);
    window->setMinimumWidth(twips(4500));

    on(cmdUpdate, &QPushButton::clicked, this, &frmEditQELNumber::cmdUpdate_Click);
}

void frmEditQELNumber::Form_Load()
{
    frmListPatient* list = forms().get<frmListPatient>();
    box("txtHospNo")->setText(list->HospNum());
    box("txtQELno")->setText(list->QELID());
    box("txtName")->setText(list->PatientName());
    // Clears the number typed at an earlier opening so it cannot be sent for this patient.
    box("txtNewQELNo")->clear();
    // The boxes show the patient whole: a long name widens the window.
    for (const char* name : {"txtName", "txtHospNo", "txtQELno"}) {
        QLineEdit* b = box(name);
        // Subtracting 17 'x' widths from the size hint leaves the frame and margins. With a 150 px
        // hint and 7 px per 'x', chrome is 150 - 119 = 31, so a 200 px text gets a 231 px minimum.
        const int chrome = b->sizeHint().width() - 17 * b->fontMetrics().horizontalAdvance(QLatin1Char('x'));
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + chrome);
        // Shows the start of the text when it is longer than the box.
        b->setCursorPosition(0);
    }
}

void frmEditQELNumber::cmdUpdate_Click()
{
    const QString hospNum = box("txtHospNo")->text().trimmed();
    const QString newNumber = box("txtNewQELNo")->text().trimmed();
    if (hospNum.isEmpty()) {
        MsgBox(QStringLiteral("No patient is chosen: choose one in the patient list first."), Msg::Exclamation, kMessage);
        return;
    }
    if (newNumber.isEmpty()) {
        MsgBox(QStringLiteral("Please enter the new QEL Number."), Msg::Exclamation, kMessage);
        box("txtNewQELNo")->setFocus();
        return;
    }
    // The check uses the trimmed number, so surrounding blanks do not count toward the limit.
    if (newNumber.size() > kCaseNumberLength) {
        MsgBox(CaseNumberTooLong(newNumber) + QStringLiteral(" Nothing was changed."), Msg::Exclamation, kMessage);
        box("txtNewQELNo")->setFocus();
        return;
    }
    // Checked before the update so the usual case gets the owner's name instead of a server error.
    if (RefuseOwnedNumber(hospNum, newNumber))
        return;
    try {
        db().execute(call(QStringLiteral("QEL..sp_QEL_UpdateQELNumber"), {hospNum, newNumber}));
    } catch (const DbError&) {
        // Another workstation gave the number to its patient after the check above:
        // the server refused it and wrote nothing.
        if (!RefuseOwnedNumber(hospNum, newNumber))
            throw;
        return;
    }
    // Reached only when the procedure returned without throwing.
    MsgBox(QStringLiteral("Records Successfully Updated"), Msg::Information, kMessage);
}

bool frmEditQELNumber::RefuseOwnedNumber(const QString& hospNum, const QString& newNumber)
{
    // An empty optional means the lookup found no other holder of the number, and the update may
    // go ahead.
    const std::optional<CaseNumberOwner> owner = OtherOwnerOf(newNumber, hospNum);
    if (!owner)
        return false;
    MsgBox(QStringLiteral("The QEL Number %1 is already used by %2 (Hosp. No. %3).")
               .arg(newNumber, owner->name.trimmed(), owner->hospNum),
           Msg::Exclamation, kMessage);
    box("txtNewQELNo")->setFocus();
    return true;
}
