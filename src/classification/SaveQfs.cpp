/*
 * Computes and records the bill-based discount: it picks a billing search for the admission, sums
 * the Amount column of the rows it returns, and saves the negated sum through the QEL save
 * procedure. Both calls run on the shared connection, and errors the provider leaves behind are
 * raised after each.
 */
#include "SaveQfs.h"

#include "platform/db/Workstation.h"
#include "shell/Globals.h"
#include "shell/Lookups.h"

namespace {

const QString kSearch =
    QStringLiteral("BILLING..sp_Search_For_Patient_Transactions_In_Billing_Tables_With_Room_And_Doctor_As_Least_Priority");
// Location codes of the plain search: in-patient billing, out-patient billing.
const QString kInPatientLocation = QStringLiteral("501");
const QString kOutPatientLocation = QStringLiteral("102");

// A provider may finish a call and still leave an error for the caller to read.
Currency totalOf(const Recordset& rs)
{
    Currency total;
    // A result without an Amount column totals 0.
    if (!rs.hasField(QStringLiteral("Amount")))
        return total;
    Recordset rows = rs;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        total += rows.currency(QStringLiteral("Amount"));
    return total;
}

} // namespace

void SaveQfs(const QfsInputs& inputs)
{
    Connection& c = db();
    const QString admission = inputs.admissionNumber.trimmed();

    Sql search;
    // A numeric admission number is an in-patient admission; with a matching out-patient number
    // the consolidated search covers both, otherwise the plain search uses the in-patient
    // location.
    if (Workstation::current().isNumeric(admission)) {
        const QString outPatient = GetMatchingOPDNumber(admission).trimmed();
        search = outPatient.isEmpty()
            ? call(kSearch, {admission, kInPatientLocation})
            : call(kSearch + QStringLiteral("_Consolidated"), {admission, outPatient});
    } else {
        search = call(kSearch, {admission, kOutPatientLocation});
    }
    const Currency total = totalOf(c.open(search));
    // Checked right after the search, so an error the provider left is raised before any discount
    // is saved.
    raiseFirstError(c);

    // The discount offsets the bill: a total of 1500.00 is saved as -1500.00, and no rows save 0.
    const Currency amount = -total;
    c.execute(call(QStringLiteral("QEL..sp_QEL_SaveQFS"),
                   {inputs.hospitalNumber.trimmed(), admission, inputs.caseNumber.trimmed(), QStringLiteral("D"),
                    amount.toString(), gCurrentUser ? gCurrentUser->employeecode() : gEmployeeCode,
                    inputs.room.trimmed()}));
    raiseFirstError(c);
}
