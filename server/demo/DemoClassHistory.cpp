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
    // that are service now service some hours on, or when their record gives them a class. A service entry
    // carries the class the patient's records give by then. Every stay a record classifies has its entries;
    // entries lie within the stay, and a stay whose last change the unit has not come to by its last working
    // moment has none yet. An entry at the minute of the record that classifies the stay is that record's
    // save's, and names whoever saved it.
    db.execute(sql(QStringLiteral(
        "CREATE TEMP TABLE demo_class_change AS "
        "SELECT S.*, CASE WHEN S.Class = 'S' THEN min(S.Paid0, S.Served) ELSE S.Paid0 END AS Paid, "
        "IFNULL((SELECT R.ClassCode FROM tbQELAssessmentReferral R WHERE R.HospNum = S.HospNum "
        "        AND R.AssessDate <= S.Served ORDER BY R.AssessDate DESC, R.ARRNum DESC LIMIT 1), '') AS Code "
        "FROM (SELECT P.*, IFNULL(P.Recorded, demo_unit_time(strftime('%Y-%m-%d %H:%M:%S.000', P.Paid0, '+85 minutes', "
        "       '+' || (P.Id % 50) || ' minutes'))) AS Served FROM "
        "      (SELECT V.rowid AS Id, V.IdNum, V.HospNum, V.AdmDate, V.DcrDate, V.%1 AS Class, "
        "       demo_unit_time(strftime('%Y-%m-%d %H:%M:%S.000', V.AdmDate, '+35 minutes')) AS Paid0, "
        "       (SELECT MIN(R.AssessDate) FROM tbQELAssessmentReferral R WHERE R.IDNum = V.IdNum "
        "        AND TRIM(IFNULL(R.ClassCode, '')) <> '') AS Recorded, "
        "       (SELECT R.UserID FROM tbQELAssessmentReferral R WHERE R.IDNum = V.IdNum "
        "        AND TRIM(IFNULL(R.ClassCode, '')) <> '' ORDER BY R.AssessDate, R.ARRNum LIMIT 1) AS Saver "
        "       FROM PATIENT_DATA..%2 V) P "
        "      WHERE P.Id % ? = 0 OR P.Recorded IS NOT NULL) S "
        "WHERE (CASE WHEN S.Class = 'S' THEN S.Served ELSE S.Paid0 END) "
        "      <= min((SELECT UnitNow FROM temp.demo_clock), IFNULL(S.DcrDate, '9999-12-31'))")
                       .arg(classColumn, table),
                   {every}));
    db.execute(sql(QStringLiteral("INSERT INTO tbQELPatClassHistory (IDNum, HospNum, TransDate, Class, ClassCode, UserID) "
                                  "SELECT Src.IdNum, Src.HospNum, Src.Paid, 'P', '', "
                                  "CASE WHEN Src.Paid = Src.Recorded THEN Src.Saver ELSE %1 END "
                                  "FROM temp.demo_class_change Src ORDER BY Src.Id")
                       .arg(QLatin1String(kWorker))));
    db.execute(sql(QStringLiteral("INSERT INTO tbQELPatClassHistory (IDNum, HospNum, TransDate, Class, ClassCode, UserID) "
                                  "SELECT Src.IdNum, Src.HospNum, Src.Served, 'S', Src.Code, "
                                  "CASE WHEN Src.Served = Src.Recorded THEN Src.Saver ELSE %1 END "
                                  "FROM temp.demo_class_change Src WHERE Src.Class = 'S' ORDER BY Src.Id")
                       .arg(QLatin1String(kWorker))));
    db.execute(sql(QStringLiteral("DROP TABLE temp.demo_class_change")));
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
