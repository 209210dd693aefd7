#include "DemoClassHistory.h"

#include "DemoClock.h"
#include "DemoData.h"

#include "platform/db/Connection.h"

#include <QDateTime>

namespace DemoClassHistory {

namespace {

// The entries' authors: the unit's social workers, by admission.
const char* const kWorker = "CASE Src.Id % 4 WHEN 0 THEN 'E0101' WHEN 1 THEN 'E0102' WHEN 2 THEN 'E0103' "
                            "ELSE 'E0104' END";

void histories(Connection& db, const QString& table, const QString& classColumn, int every)
{
    const QString source =
        QStringLiteral("(SELECT rowid AS Id, IdNum, HospNum, AdmDate, %1 AS Class FROM PATIENT_DATA..%2 "
                       "WHERE rowid % ? = 0) Src")
            .arg(classColumn, table);
    // Every chosen admission came in as pay...
    db.execute(sql(QStringLiteral("INSERT INTO tbQELPatClassHistory (IDNum, HospNum, TransDate, Class, ClassCode, UserID) "
                                  "SELECT Src.IdNum, Src.HospNum, strftime('%Y-%m-%d %H:%M:%S.000', Src.AdmDate, "
                                  "'+35 minutes'), 'P', '', %1 FROM %2")
                       .arg(QLatin1String(kWorker), source),
                   {every}));
    // ...and those that are service now were made so, with the patient's class code.
    db.execute(sql(QStringLiteral("INSERT INTO tbQELPatClassHistory (IDNum, HospNum, TransDate, Class, ClassCode, UserID) "
                                  "SELECT Src.IdNum, Src.HospNum, strftime('%Y-%m-%d %H:%M:%S.000', Src.AdmDate, "
                                  "'+2 hours', '+' || (Src.Id % 50) || ' minutes'), 'S', "
                                  "ISNULL(M.QELClassification, ''), %1 FROM %2 "
                                  "JOIN PATIENT_DATA..tbMaster M ON M.HospNum = Src.HospNum WHERE Src.Class = 'S'")
                       .arg(QLatin1String(kWorker), source),
                   {every}));
}

} // namespace

void create(Connection& db, const DemoOptions& options)
{
    histories(db, QStringLiteral("tbPatient"), QStringLiteral("PatientClass"), 3);
    histories(db, QStringLiteral("tbOutPatient"), QStringLiteral("PatientType"), 4);

    // The unit's log-ons of its last working morning: the one before was closed.
    const QDate today = DemoClock::workday(options);
    const char* const users[] = {"E0101", "E0102", "E0103", "E0104", "E0108"};
    int k = 0;
    for (const char* user : users) {
        const QDateTime yesterday(today.addDays(-1), QTime(7, 30 + k));
        db.execute(sql(QStringLiteral("INSERT INTO BILLING..tbBilling_UserLogin "
                                      "(EmployeeID, LoginDate, LogOutDate, Workstation, Remarks) VALUES (?, ?, ?, ?, ?)"),
                       {QString::fromLatin1(user), yesterday, yesterday.addSecs(9 * 3600),
                        QStringLiteral("MSS-PC%1").arg(k + 1),
                        k == 0 ? QVariant(QStringLiteral("Open Partition Account;Click Add;Click Save 240101;"
                                                         "Close Partition Account;"))
                               : QVariant()}));
        db.execute(sql(QStringLiteral("INSERT INTO BILLING..tbBilling_UserLogin "
                                      "(EmployeeID, LoginDate, LogOutDate, Workstation, Remarks) VALUES (?, ?, NULL, ?, NULL)"),
                       {QString::fromLatin1(user), QDateTime(today, QTime(7, 30 + k)),
                        QStringLiteral("MSS-PC%1").arg(k + 1)}));
        ++k;
    }

    // The patients follow the scheme as it is made.
    db.execute(sql(QStringLiteral("DELETE FROM tbQELSchemeApplied")));
    db.execute(sql(QStringLiteral("INSERT INTO tbQELSchemeApplied (Type, Code) "
                                  "SELECT Type, Code FROM tbQELClassificationScheme")));
}

} // namespace DemoClassHistory
