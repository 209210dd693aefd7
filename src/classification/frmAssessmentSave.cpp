/*
 * Saves a patient's assessment and referral, then prints its report. btnSavePrint_Click checks the
 * classification, the case number's owner and the counterpart amount, and builds the save
 * procedure's sixteen values. Inside one transaction, saveInTransaction fills the counterpart,
 * class code and worker code into them, marks the admission as a service patient, runs the
 * procedure, saves the QFS data and drops discount lines unless Special is checked. Only after the
 * commit does printSaved show the result and open the report.
 */
#include "frmAssessment.h"

#include "ARRSteps.h"
#include "SaveQfs.h"

#include "platform/db/Workstation.h"
#include "platform/ui/BusyCursor.h"
#include "reporting/ReportEngine.h"
#include "shell/AppPath.h"
#include "shell/Globals.h"
#include "shell/Lookups.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

void frmAssessment::btnSavePrint_Click()
{
    if (txtClassification()->text().isEmpty()) {
        MsgBox(QStringLiteral("Please enter classification before saving."), Msg::Information, QStringLiteral("Message"));
        return;
    }
    CheckCaseNumberOwner();
    // CheckCaseNumberOwner sets blnCaseNoTaken when the typed case number is already someone
    // else's; the save stops there.
    if (blnCaseNoTaken)
        return;

    QString categoryName = QStringLiteral("Not-Specified");
    QString categoryNumber;
    // With no category option checked, checkedIndex gives a negative index and the defaults stay:
    // "Not-Specified" and an empty number.
    if (const int i = arr::checkedIndex([this](int k) { return optCategory(k); }, kCategoryCount); i >= 0) {
        categoryName = QString::fromLatin1(kCategories[i].savedName);
        // The saved number is the option's zero-based index, so the third option is saved as "2".
        categoryNumber = QString::number(i);
    }
    const arr::SaveFlags flags =
        arr::saveFlagsOf(chkPCSO(), optPCSO(0), optPCSO(1), optPCSO(2), chkSponsor(), chkSpecial());

    // Positions 15, 10 and 4 are filled inside the transaction.
    QVariantList values{strHospNum, strIDNum, txtQELNum()->text().trimmed(), QVariant(), categoryName,
                        categoryNumber, txtRemarks()->toPlainText(), gServerDate.date(),
                        dtExpirationDate()->date(), QVariant(), gEmployeeCode, flags.pcso, flags.sponsor,
                        flags.special, QVariant(), flags.pcsoType};

    // An unreadable counterpart stops the save here, before any transaction is opened.
    if (!arr::counterpartOf(txtNC()))
        return;

    Connection& c = db();
    try {
        BusyCursor busy;
        Transaction transaction(c);
        saveInTransaction(values);
        transaction.commit();
    } catch (const std::exception& e) {
        // Rolled back already, a failed commit too (the connection ends what it held).
        // Another workstation gave the typed number to its patient after the
        // check above: the server refused it, and the owner is told as then.
        if (!txtQELNum()->text().trimmed().isEmpty()) {
            // Only a typed case number can have been taken in the meantime; with none, the general
            // failure message is shown.
            CheckCaseNumberOwner();
            if (blnCaseNoTaken)
                return;
        }
        MsgBox(QStringLiteral("Data Not Successfully Saved.") + describeError(e), Msg::Critical, QStringLiteral("Message"));
        return;
    }
    // Reached only after a successful commit, so the report always describes a saved record.
    printSaved();
}

void frmAssessment::saveInTransaction(const QVariantList& fixedValues)
{
    // A copy, so the caller's list keeps its open positions.
    QVariantList values = fixedValues;
    Connection& c = db();

    const std::optional<Currency> counterpart = arr::counterpartOf(txtNC());
    if (!counterpart)  // refused before the save began; kept as the last guard
        throw DbError(13, QStringLiteral("Quelcare"), QStringLiteral("Type mismatch"));
    // Position 14 takes the counterpart as text.
    values[14] = counterpart->toString();

    // Runs inside the caller's transaction, so a failing save below also undoes this class change.
    makeServicePatient();

    if (strWorkerCode.isEmpty())
        strWorkerCode = strRecordWorkerCode;
    strClassCode = cboClassCode()->currentText();
    values[3] = strClassCode;
    // Positions 3 and 9 take the class code from the combo box and the worker code.
    values[9] = strWorkerCode;

    c.execute(call(QStringLiteral("QEL..sp_QEL_SavePatientData"), values));
    // Any error the procedure left on the connection is raised here, before the QFS data is saved.
    raiseFirstError(c);

    SaveQfs();

    // Without Special, the admission keeps no discount lines from this department.
    if (!chkSpecial()->isChecked())
        removeDiscountLines();
}

void frmAssessment::makeServicePatient()
{
    // Only the admission's own table: the window leaves the ER record and the
    // class-change procedure alone.
    Connection& c = db();
    // A numeric ID marks an admission in tbPatient2 with PatientClass; any other ID is an
    // out-patient in tbOutPatient with PatientType.
    const bool inPatient = Workstation::current().isNumeric(strIDNum);
    const QString table = inPatient ? QStringLiteral("Patient_Data..tbPatient2") : QStringLiteral("Patient_Data..tbOutPatient");
    const QString column = inPatient ? QStringLiteral("PatientClass") : QStringLiteral("PatientType");
    Recordset rs = c.open(sql(QStringLiteral("SELECT IdNum, %1 FROM %2 WHERE IdNum = ?").arg(column, table), {strIDNum}));
    // With no row for the ID, nothing is changed.
    if (!rs.eof()) {
        QString patientClass = rs.text(column);
        // An empty class counts as "P", so it too becomes "S".
        if (patientClass.isEmpty())
            patientClass = QStringLiteral("P");
        // Any class starting with P becomes "S"; every other class is left as it is.
        if (patientClass.startsWith(QLatin1Char('P')))
            c.execute(sql(QStringLiteral("UPDATE %1 SET %2 = 'S' WHERE IdNum = ?").arg(table, column),
                          {rs.value(QStringLiteral("IdNum"))}));
    }
    raiseFirstError(c);
}

void frmAssessment::SaveQfs()
{
    ::SaveQfs(QfsInputs{txtAdmNum()->text(), txtHospNum()->text(), txtQELNum()->text(), txtRoomID()->text()});
}

void frmAssessment::removeDiscountLines()
{
    // The department's discount lines of the admission: revenue QF, the case
    // number as their reference.
    arr::removeDiscountLines(db(), txtQELNum()->text().trimmed(), txtAdmNum()->text());
}

void frmAssessment::printSaved()
{
    const QString hospNum = txtHospNum()->text();
    MsgBox(QStringLiteral("Discount for ") + txtPatientName()->text() + QStringLiteral(" saved.\n")
               + QStringLiteral("HospNum : ") + hospNum + QLatin1Char('\n')
               + QStringLiteral("Expriy Date : ") + Workstation::current().shortDate(dtExpirationDate()->date()),
           Msg::Information, QStringLiteral("Message"));

    // The record is saved by now: a failing report says so, and never that the save failed.
    const QVariantList parameters{hospNum.trimmed(), txtAdmNum()->text().trimmed(), strWorkerName, strWorkerLicence,
                                  strPhysician};
    const QString notice = QStringLiteral("The assessment was saved, but its report could not be printed.\n");
    try {
        // If the report cannot be opened, the window still unloads and the notice names the cause.
        OpenReport(AppPath() + QStringLiteral("\\Reports\\ARR.rpt"), parameters);
    } catch (const std::exception& e) {
        unload();
        ShowErrorNotice(notice + describeError(e));
        return;
    }
    // In both paths the window is unloaded before the report is shown.
    unload();
    try {
        ShowReport(false, QStringLiteral("Assessment and Referal report"), false);
    } catch (const std::exception& e) {
        ShowErrorNotice(notice + describeError(e));
    }
}
