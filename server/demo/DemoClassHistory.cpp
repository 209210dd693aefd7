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
    // The unit sets the class of every chosen admission in its hours after the arrival: pay first, and those
    // that are service now service with the patient's class code some hours on. An admission whose last
    // change the unit has not come to by its last working moment has none yet.
    const QString source =
        QStringLiteral("(SELECT S.* FROM "
                       "(SELECT P.*, demo_unit_time(strftime('%Y-%m-%d %H:%M:%S.000', P.Paid, '+85 minutes', "
                       "'+' || (P.Id % 50) || ' minutes')) AS Served FROM "
                       "(SELECT rowid AS Id, IdNum, HospNum, AdmDate, %1 AS Class, "
                       "demo_unit_time(strftime('%Y-%m-%d %H:%M:%S.000', AdmDate, '+35 minutes')) AS Paid "
                       "FROM PATIENT_DATA..%2 WHERE rowid % ? = 0) P) S "
                       "WHERE (CASE WHEN S.Class = 'S' THEN S.Served ELSE S.Paid END) "
                       "      <= (SELECT UnitNow FROM temp.demo_clock)) Src")
            .arg(classColumn, table);
    db.execute(sql(QStringLiteral("INSERT INTO tbQELPatClassHistory (IDNum, HospNum, TransDate, Class, ClassCode, UserID) "
                                  "SELECT Src.IdNum, Src.HospNum, Src.Paid, 'P', '', %1 FROM %2")
                       .arg(QLatin1String(kWorker), source),
                   {every}));
    db.execute(sql(QStringLiteral("INSERT INTO tbQELPatClassHistory (IDNum, HospNum, TransDate, Class, ClassCode, UserID) "
                                  "SELECT Src.IdNum, Src.HospNum, Src.Served, 'S', "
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
    const char* const users[] = {"E0101", "E0102", "E0103", "E0104", "E0105", "E0106", "E0108"};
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
