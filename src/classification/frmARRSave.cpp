/*
 * Saves the assessment record after a chain of checks. Save and Print first run the expiry checks
 * and show a summary the user must confirm. SaveAssessment then checks the classification, the
 * case-number owner, the intake date and the counterpart, gathers the values and stores them. It
 * keeps the returned record number so that later saves of the same opening rewrite that record.
 * The expiry box is also checked when the focus leaves it, either at once or, when the focus went
 * to a command button, just before that button's action.
 */
#include "frmARR.h"

#include "ARRLists.h"
#include "ARRSteps.h"

#include "platform/db/Workstation.h"
#include "shell/Globals.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Names the category options stand for; they differ from the captions.
const char* const kCategoryNames[12] = {
    "Pedia-Nephro", "Hemodialysis", "Post-Transplant", "Donor work-up", "PD", "IM",
    "Urology", "Vascular", "Donor Nephrectomy", "Renal Transplant Recipient", "GS", "Nephrology"};

// The date a masked date box holds; invalid when its text is not a date.
QDate dateOf(const QLineEdit* box)
{
    return Workstation::current().parseDateTime(box->text()).date();
}

// A masked date box left without a digit: no date at all, not an invalid one.
bool isBlank(const QLineEdit* box)
{
    // The mask's slashes are dropped first, so an untouched box such as '  /  /    ' counts as
    // blank.
    return box->text().remove(QLatin1Char('/')).trimmed().isEmpty();
}

bool beyondTwoYears(const QDate& expiry)
{
    // Only years are compared: in year Y an expiry on the last day of Y+2 passes, while any day of
    // Y+3 is asked about.
    return expiry.year() > QDate::currentDate().year() + 2;
}

// How the summary and the confirmation name the expiry: an empty box keeps
// the class without one.
QString expiryWords(const QDate& expiry, const QString& shown)
{
    return expiry.isValid() ? shown : QStringLiteral("(none)");
}

} // namespace

// ---- Save -------------------------------------------------------------------------

void frmARR::cmdSave_Click()
{
    bool answeredNo = false;
    if (!confirmExpiryAndSummary(QStringLiteral("***VERIFICATION***"), &answeredNo))
        return;
    SaveAssessment();
}

bool frmARR::acceptFarExpiry(const QString& expiryText)
{
    // An expiry already accepted, matched by its exact box text, passes without a second question.
    if (!strAcceptedFarExpiry.isEmpty() && strAcceptedFarExpiry == expiryText)
        return true;
    const int answer = MsgBox(QStringLiteral("The date you have entered is 2 years ahead of the current date or "
                                             "previous date.\nIs that valid?"),
                              Msg::YesNo | Msg::Question);
    if (answer != Msg::Yes)
        return false;
    strAcceptedFarExpiry = expiryText;
    return true;
}

bool frmARR::confirmExpiryAndSummary(const QString& heading, bool* answeredNo)
{
    *answeredNo = false;
    QLineEdit* expiryBox = mskRange1();
    const QDate expiry = dateOf(expiryBox);
    // A blank box passes here; only text that is neither blank nor a date stops the click.
    if (!expiry.isValid() && !isBlank(expiryBox)) {
        MsgBox(QStringLiteral("You have entered an invalid date ") + expiryBox->displayText() + QLatin1Char('.'),
               Msg::Critical);
        expiryBox->setFocus();
        return false;
    }
    // A class that ends before the intake that gives it would never hold.
    const QDate intake = dateOf(mskIntake());
    if (expiry.isValid() && intake.isValid() && expiry < intake) {
        MsgBox(QStringLiteral("The expiry date ") + Workstation::usDate(expiry)
                   + QStringLiteral(" is before the date of intake ") + Workstation::usDate(intake)
                   + QStringLiteral(". Enter an expiry on or after it. Nothing was saved."),
               Msg::Critical);
        expiryBox->setFocus();
        expiryBox->selectAll();
        return false;
    }
    // A far expiry that the user rejects stops the click, with the focus back in the box.
    if (expiry.isValid() && beyondTwoYears(expiry) && !acceptFarExpiry(expiryBox->text())) {
        expiryBox->setFocus();
        return false;
    }
    const QString summary =
        heading + QLatin1Char('\n') + QLatin1Char(' ') + QLatin1Char('\n')
        + QStringLiteral("  PATIENT NAME: ") + txtLastName()->text() + QStringLiteral(", ") + txtFirstName()->text()
        + QLatin1Char(' ') + txtMiddleName()->text() + QLatin1Char('\n')
        + QStringLiteral("  HOSP. NO. : ") + txtHospNum()->text() + QLatin1Char('\n')
        + QStringLiteral("  QEL NO.: ") + txtQELNum()->text() + QStringLiteral("   CLASSIFICATION: ")
        + cboClassification()->currentText() + QLatin1Char('\n')
        + QStringLiteral("  EXPIRY DATE: ") + expiryWords(expiry, expiryBox->displayText()) + QLatin1Char('\n')
        + QStringLiteral("Is that a valid information?");
    // Only this No sets answeredNo; the checks above return with it still false.
    if (MsgBox(summary, Msg::YesNo | Msg::Question) != Msg::Yes) {
        *answeredNo = true;
        return false;
    }
    return true;
}

void frmARR::SaveAssessment()
{
    const QString referringParty = arr::currentKey(cboReferring());
    const QString active = chkActive()->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    const QString caseStatus = cboactive()->property("Tag").toString();

    // Cleared first, so Print, which checks it after calling this, does not print after a save
    // that stopped early.
    blnSaved = false;
    if (cboClassification()->currentText().isEmpty()) {
        MsgBox(QStringLiteral("Please enter classification before saving."), Msg::Information, QStringLiteral("Message"));
        return;
    }
    CheckCaseNumberOwner();
    if (blnCaseNoTaken)
        return;

    QString categoryName;
    // Fifteen options are looked at, but only the first twelve carry a name; a ticked category in
    // the list below replaces that name anyway.
    const int category = arr::checkedIndex([this](int i) { return optCategory(i); }, 15);
    if (category >= 0 && category < 12)
        categoryName = QLatin1String(kCategoryNames[category]);

    const arr::SaveFlags flags =
        arr::saveFlagsOf(chkPCSO(), optPCSO(0), optPCSO(1), optPCSO(2), chkSponsor(), chkSpecial());

    const QString parentCategoryId = arr::keyOf(arr::lastTicked(lstParentCategory()));
    QString categoryId;
    // The last ticked category gives both the id and the name, overriding the option's name.
    if (QListWidgetItem* category = arr::lastTicked(lstCategory())) {
        categoryId = arr::keyOf(category);
        categoryName = category->text().trimmed();
    }

    const QDate intake = dateOf(mskIntake());
    const QDate expiry = dateOf(mskRange1());
    // Unlike the expiry, the intake date must be a valid date.
    if (!intake.isValid()) {
        MsgBox(QStringLiteral("You have entered an invalid date ") + mskIntake()->displayText() + QLatin1Char('.'),
               Msg::Critical);
        mskIntake()->setFocus();
        return;
    }

    const std::optional<Currency> amount = arr::counterpartOf(txtNC());
    // An empty result from the counterpart stops the save before anything is marked busy.
    if (!amount)
        return;
    const Currency counterpart = *amount;
    // Busy is set only after every early return above, so none of those returns has to clear it.
    setBusy(true);
    if (strWorkerCode.isEmpty())
        strWorkerCode = strConfirmedWorkerCode;
    const QString classCode = arr::currentKey(cboClassification());

    // An empty expiry box keeps the class without an expiry.
    const QVariant expiryValue = expiry.isValid() ? QVariant(expiry) : QVariant();
    // The order of these values is the order storeAssessment takes; categoryId is passed in two
    // positions.
    QVariantList values{HospNum, IDNUM, txtQELNum()->text().trimmed(), classCode, categoryName, categoryId,
                        txtRemarks()->toPlainText(), intake, expiryValue, strWorkerCode, gEmployeeCode, flags.pcso,
                        flags.sponsor, flags.special, QVariant::fromValue(counterpart), flags.pcsoType,
                        parentCategoryId, categoryId, referringParty, active, caseStatus, strServiceCodes};
    // From the second save of an opening onward, the record number is added so the existing record
    // is rewritten; for example, a first save returning 42 makes the next save send 42 as the last
    // value.
    if (lngARRNum > 0)
        values.append(lngARRNum);
    try {
        lngARRNum = arr::storeAssessment(db(), values, txtQELNum()->text().trimmed(),
                                         chkSpecial()->isChecked() ? QString() : txtIdNum()->text());
    } catch (const std::exception& e) {
        setBusy(false);
        // Another workstation gave the typed number to its patient after the
        // check above: the server refused it, and the owner is told as then.
        if (!txtQELNum()->text().trimmed().isEmpty()) {
            // Rechecked only when a number was typed; if another patient now owns it, the owner
            // message replaces the error message.
            CheckCaseNumberOwner();
            if (blnCaseNoTaken)
                return;
        }
        const QString why = describeError(e);
        MsgBox(QStringLiteral("Data Not Successfully Saved.") + why, Msg::Critical, QStringLiteral("Message"));
        return;
    }

    setBusy(false);
    MsgBox(QStringLiteral("Clasification for ") + txtLastName()->text() + QStringLiteral(", ") + txtFirstName()->text()
               + QStringLiteral(" saved.\n    HospNum : ") + txtHospNum()->text()
               + QStringLiteral("\n    Expriy Date : ")
               + expiryWords(expiry, Workstation::usDate(expiry) + QStringLiteral(" 11:59 PM")),
           Msg::Information, QStringLiteral("Message"));
    // Set last, only after the store has succeeded.
    blnSaved = true;
}

void frmARR::CheckCaseNumberOwner()
{
    blnCaseNoTaken = false;
    Recordset rs = db().open(call(QStringLiteral("QEL..sp_QEL_GetExistsQELNumber"),
                                  {txtQELNum()->text().trimmed(), txtHospNum()->text().trimmed()}));
    // A row owned by this same hospital number is no conflict; only another owner clears the box.
    if (!rs.eof() && rs.text(QStringLiteral("HospNum")).trimmed() != txtHospNum()->text().trimmed()) {
        MsgBox(QStringLiteral("The CaseNumber already exists. \nIt is owned by ") + rs.text(QStringLiteral("PatientName")),
               Msg::OKOnly, QStringLiteral("Message"));
        txtQELNum()->clear();
        txtQELNum()->setEnabled(true);
        // Opened for typing too: a loaded number that turns out to be another
        // patient's must be replaceable, not just emptied.
        txtQELNum()->setReadOnly(false);
        blnCaseNoTaken = true;
    }
}

// ---- the expiry box ---------------------------------------------------------------

void frmARR::mskRange1_Validate(bool& Cancel)
{
    QLineEdit* box = mskRange1();
    const QDate expiry = dateOf(box);
    // A blank box is accepted before the date is looked at.
    if (isBlank(box))
        return;
    if (!expiry.isValid()) {
        MsgBox(QStringLiteral("Invalid date ") + box->displayText() + QLatin1Char('.'), Msg::Critical);
        Cancel = true;
        return;
    }
    if (beyondTwoYears(expiry) && !acceptFarExpiry(box->text()))
        Cancel = true;
}

void frmARR::mskRange1_FocusOut(QFocusEvent* event)
{
    // Losing focus to a popup or another window, or during a validation's own message box,
    // triggers no check.
    if (validating_ || event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    QWidget* next = QApplication::focusWidget();
    if (!next || !window() || !window()->isAncestorOf(next))
        return;
    // A command button checks the box before its own action (onClick).
    if (qobject_cast<QPushButton*>(next)) {
        pendingValidation_ = mskRange1();
        return;
    }
    pendingValidation_ = mskRange1();
    runPendingValidation();
}

bool frmARR::runPendingValidation()
{
    if (!pendingValidation_ || validating_)
        return true;
    // Cleared before running, so each pending check runs once even if the validation moves the
    // focus again.
    pendingValidation_ = nullptr;
    // validating_ blocks re-entry from the focus-out that the message box itself causes.
    validating_ = true;
    bool cancel = false;
    guarded([&] { mskRange1_Validate(cancel); });
    validating_ = false;
    // The focus is put back only while the window is still loaded.
    if (cancel && isLoaded())
        mskRange1()->setFocus(Qt::OtherFocusReason);
    return !cancel;
}

bool frmARR::mskRange1_KeyPress(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    // Moving the focus on lets the focus-out check the box; true marks the key as handled.
    moveFocusOn();
    return true;
}

// ---- counterpart and services -------------------------------------------------------

void frmARR::txtNC_Change()
{
    arr::keepNumeric(txtNC());
}

void frmARR::lstServices_DblClick(QListWidgetItem* item)
{
    if (!item)
        return;
    const QString code = arr::keyOf(item);
    QListWidget* list = lstServices();
    // Walked from the end so that removing an item does not shift the ones still to be checked;
    // every item with the code is removed, and each taken item is deleted.
    for (int i = list->count() - 1; i >= 0; --i) {
        if (arr::keyOf(list->item(i)) == code)
            delete list->takeItem(i);
    }
    // What is saved follows the list.
    strServiceCodes = arr::removeCode(strServiceCodes, code);
}
