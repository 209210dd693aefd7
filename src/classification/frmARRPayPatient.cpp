/*
 * Handles a patient who has no intake sheet, with the radiology class deciding the path. A pay
 * patient may be turned into a service patient in one transaction covering the admission's class
 * tables and the QEL class. Any other patient either has the existing record loaded, when the
 * master row has a discount expiry, or is told there is none. When the path continues, the
 * patient's details are filled in from the QEL pay-patient procedure and the QEL number box is
 * opened for typing.
 */
#include "frmARR.h"

#include "platform/db/Workstation.h"
#include "shell/Globals.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>

namespace {

// Turns a pay class (empty counts as pay) into service in one class table.
void makeService(Connection& c, const QString& table, const QString& column, const QString& admissionNumber)
{
    // Table and column are the program's own names; the number is bound.
    Recordset rs = c.open(sql(QStringLiteral("SELECT IdNum, %1 FROM Patient_Data..%2 WHERE IdNum = ?").arg(column, table),
                              {admissionNumber}));
    if (!rs.eof()) {
        const QString cls = rs.text(column);
        // Only an empty class or one starting with P is changed; any other class, and an admission
        // with no row, are left as they are.
        if (cls.isEmpty() || cls.startsWith(QLatin1Char('P'))) {
            c.execute(sql(QStringLiteral("UPDATE Patient_Data..%1 SET %2 = 'S' WHERE IdNum = ?").arg(table, column),
                          {admissionNumber}));
        }
    }
    // Errors left on the connection are raised here, inside the caller's try, before the next
    // table is touched.
    raiseFirstError(c);
}

} // namespace

bool frmARR::PreparePayPatient()
{
    // A missing radiology row gives an empty class, which takes the non-pay path.
    if (GetRadiologyPatientClass(IDNUM) == QLatin1String("P")) {
        const int answer = MsgBox(QStringLiteral("PAY PATIENT: Does not have an intake sheet. \n"
                                                 "Would you like to update patient type to SERVICE? "),
                                  Msg::YesNo | Msg::Question, QStringLiteral("Notification"));
        if (answer != Msg::Yes)
            return false;
        // A conversion that failed leaves a pay patient, who cannot be classified.
        if (!ConvertPayToService())
            return false;
        lblStatus()->setText(QStringLiteral("Pay to Service Patient. Enter New QEL Number and QEL Classfication."));
    } else {
        // An existing discount expiry means there is a record to show: it is loaded and the
        // pay-patient path stops.
        if (HasDiscountExpiry(HospNum)) {
            LoadAssessmentRecord();
            return false;
        }
        MsgBox(QStringLiteral("Patient does not have an intake sheet."), Msg::Information, QStringLiteral("Notification"));
        lblStatus()->setText(QStringLiteral("No QEL Number and Classification."));
    }

    Recordset rs = loginConnection().open(call(QStringLiteral("QEL..sp_QEL_PayPatientInfo"), {IDNUM.trimmed()}));
    if (!rs.eof()) {
        txtLastName()->setText(rs.text(QStringLiteral("LastName")));
        txtFirstName()->setText(rs.text(QStringLiteral("FirstName")));
        txtMiddleName()->setText(rs.text(QStringLiteral("MiddleName")));
        txtHospNum()->setText(rs.text(QStringLiteral("HospNum")));
        txtIdNum()->setText(rs.text(QStringLiteral("IDNUM")));
        txtDoctor()->setText(rs.text(QStringLiteral("DoctorName")));
        txtRoomID()->setText(rs.text(QStringLiteral("RoomID")));
        QLineEdit* qel = txtQELNum();
        qel->setReadOnly(false);
        QPalette p = qel->palette();
        // The QEL box takes the hospital number box's background, so it looks editable like the
        // other boxes.
        p.setColor(QPalette::Base, txtHospNum()->palette().color(QPalette::Base));
        qel->setPalette(p);
    }
    return true;
}

QString frmARR::GetRadiologyPatientClass(const QString& admissionNumber)
{
    Recordset rs = loginConnection().open(
        call(QStringLiteral("RADIOLOGY..spRadio_CheckPatientClass"), {admissionNumber.trimmed()}));
    return rs.eof() ? QString() : rs.text(QStringLiteral("PatientClass"));
}

bool frmARR::HasDiscountExpiry(const QString& hospitalNumber)
{
    Recordset rs = loginConnection().open(
        sql(QStringLiteral("SELECT * FROM PATIENT_DATA..tbMaster WHERE HospNum = ?"), {hospitalNumber.trimmed()}));
    return !rs.eof() && !rs.text(QStringLiteral("QELDiscountExpiry")).trimmed().isEmpty();
}

bool frmARR::ConvertPayToService()
{
    Connection& c = loginConnection();
    try {
        Transaction transaction(c);
        // A numeric admission number has its class in tbPatient2; any other number has both its
        // tbOutPatient and tbERMaster rows changed.
        if (Workstation::current().isNumeric(IDNUM)) {
            makeService(c, QStringLiteral("tbPatient2"), QStringLiteral("PatientClass"), IDNUM);
        } else {
            makeService(c, QStringLiteral("tbOutPatient"), QStringLiteral("PatientType"), IDNUM);
            makeService(c, QStringLiteral("tbERMaster"), QStringLiteral("PatientClassification"), IDNUM);
        }
        c.execute(call(QStringLiteral("QEL..sp_QEL_UpdatePatientClass"),
                       {IDNUM.trimmed(), QStringLiteral("S"), gCurrentUser->employeecode()}));
        raiseFirstError(c);
        // The commit comes only after every table and the QEL class are updated; a throw before it
        // leaves the transaction uncommitted.
        transaction.commit();
        return true;
    } catch (const DbError& e) {
        MsgBox(QStringLiteral("Data Not Successfully Saved.") + e.description(), Msg::Critical, QStringLiteral("Message"));
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("Data Not Successfully Saved.") + QString::fromUtf8(e.what()), Msg::Critical,
               QStringLiteral("Message"));
    }
    // Busy is cleared only on failure; a success returns with it as the caller left it.
    setBusy(false);
    return false;
}
