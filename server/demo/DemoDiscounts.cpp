/*
 * Adds the demo hospital's discount records by running SQL and the program's own billing
 * procedures against the embedded server. create runs one multi-statement script: it builds a
 * temporary table of each admission's latest referral, marks special arrangements, adds their
 * interviews and Medicare coverage, then drops the temporary tables. compute picks up to
 * kDiscounted admissions, sets the server clock to each one's moment, runs the discount procedures
 * for it, then restores the clock to the demo's now and writes the unit's log. Because compute
 * skips special arrangements, the marks that create sets change what it picks. compute's query
 * reads temp.demo_clock, so that table must exist before it runs.
 */
#include "DemoDiscounts.h"

#include "DemoClock.h"
#include "DemoData.h"

#include "discounts/MedicareShares.h"
#include "platform/db/embedded/EmbeddedConnection.h"
#include "platform/db/embedded/ServerFunctions.h"

#include <sqlite3.h>

namespace DemoDiscounts {

namespace {

// demo_latest keeps one referral per admission: the latest by AssessDate, with ties broken by the
// higher ARRNum. InPatient is 1 when the admission has a tbPatient row. demo_charges totals each
// admission's bill by revenue code, leaving out PP, QF, CP and SS. The counterpart is rounded to
// the hundred: charges of 12,345 give 3,703.5, then 37.035 hundreds, which rounds to 3,700. The
// MIN(ARRNum) term ensures that one current in-patient is marked even when no ARRNum % 4 equals 1.
// The last insert uses OR REPLACE, so a row clashing with a 35% row gives way to full coverage.
const char* const kDiscounts = R"SQL(
CREATE TEMP TABLE demo_latest AS
SELECT X.ARRNum, X.HospNum, X.IDNum, X.IsSpecial, X.NC, X.AssessDate,
       CASE WHEN P.IdNum IS NULL THEN 0 ELSE 1 END AS InPatient, P.DcrDate
FROM main.tbQELAssessmentReferral X
LEFT JOIN PATIENT_DATA.tbPatient P ON P.IdNum = X.IDNum
WHERE X.ARRNum = (SELECT Y.ARRNum FROM main.tbQELAssessmentReferral Y WHERE Y.IDNum = X.IDNum
                  ORDER BY Y.AssessDate DESC, Y.ARRNum DESC LIMIT 1);

CREATE TEMP TABLE demo_charges AS
SELECT B.IdNum, B.RevenueID, SUM(B.Amount) AS Amount
FROM BILLING.tbBillDailyBill B
WHERE B.RevenueID NOT IN ('PP', 'QF', 'CP', 'SS')
GROUP BY B.IdNum, B.RevenueID;

-- A special arrangement on a few admissions still in the hospital (at least
-- one where any has a record): the family's counterpart is about a third of
-- the hospital's charges.
UPDATE main.tbQELAssessmentReferral
SET IsSpecial = 1,
    NC = (SELECT round(SUM(C.Amount) * 0.3 / 100) * 100 FROM demo_charges C
          WHERE C.IdNum = main.tbQELAssessmentReferral.IDNum AND C.RevenueID <> 'MD')
WHERE ARRNum IN (SELECT ARRNum FROM demo_latest WHERE InPatient = 1 AND DcrDate IS NULL
                 AND (ARRNum % 4 = 1 OR ARRNum = (SELECT MIN(ARRNum) FROM demo_latest
                                                  WHERE InPatient = 1 AND DcrDate IS NULL)));
UPDATE demo_latest SET IsSpecial = 1
WHERE ARRNum IN (SELECT ARRNum FROM main.tbQELAssessmentReferral WHERE IsSpecial = 1);

-- The assessment tool's interview beside every special arrangement.
INSERT OR IGNORE INTO main.tbQELAssessment (HospNum, IdNum, AssessDate, txtSWAssesment, txtSWRecommendations)
SELECT HospNum, IDNum, AssessDate,
       'Patient and family interviewed at the bedside; the family cannot meet the bill in full.',
       'Special arrangement: the family pays the agreed counterpart; the balance is charged to the unit.'
FROM demo_latest WHERE IsSpecial = 1;

-- Medicare's coverage: about a third of the hospital's charges of some
-- classified admissions, and the whole of one special arrangement's.
INSERT OR IGNORE INTO BILLING.tbBillPHICCoverage (IdNum, RevenueID, ClaimedAmount, CoveredAmount)
SELECT C.IdNum, C.RevenueID, C.Amount, round(C.Amount * 0.35)
FROM demo_charges C JOIN demo_latest L ON L.IDNum = C.IdNum
WHERE L.InPatient = 1 AND L.ARRNum % 3 = 2 AND C.RevenueID <> 'MD' AND C.Amount > 0;
INSERT OR REPLACE INTO BILLING.tbBillPHICCoverage (IdNum, RevenueID, ClaimedAmount, CoveredAmount)
SELECT C.IdNum, C.RevenueID, C.Amount, C.Amount
FROM demo_charges C
WHERE C.RevenueID <> 'MD' AND C.Amount > 0
  AND C.IdNum = (SELECT IDNum FROM demo_latest WHERE IsSpecial = 1 AND InPatient = 1 ORDER BY ARRNum DESC LIMIT 1);

DROP TABLE demo_charges;
)SQL";

// The unit's log of its discounts: what was discounted on, at the moment of the discount.
const char* const kLog = R"SQL(
INSERT INTO main.tbQELQFS (HospNum, IDNum, QELNum, Kind, Amount, RoomID, UserID, TransDate)
SELECT P.HospNum, P.IdNum, Q.RefNum, 'D', -SUM(CASE WHEN B.DrCr = 'D' THEN B.Amount ELSE 0 END), P.RoomID,
       'E0101', Q.At
FROM (SELECT IdNum, MAX(RefNum) AS RefNum, MIN(TransDate) AS At FROM BILLING.tbBillDailyBill
      WHERE RevenueID = 'QF' GROUP BY IdNum) Q
JOIN PATIENT_DATA.tbPatient P ON P.IdNum = Q.IdNum
JOIN BILLING.tbBillDailyBill B ON B.IdNum = Q.IdNum
GROUP BY P.HospNum, P.IdNum, Q.RefNum, P.RoomID, Q.At;
)SQL";

// At most this many admissions get a saved class discount.
constexpr int kDiscounted = 40;

// sqlite3_exec runs every statement in the string in order and stops at the first failure, leaving
// the earlier statements applied.
void run(sqlite3* db, const char* statement)
{
    char* message = nullptr;
    if (sqlite3_exec(db, statement, nullptr, nullptr, &message) != SQLITE_OK) {
        // The message is copied into a QString before sqlite3_free releases SQLite's buffer.
        const QString why = QString::fromUtf8(message);
        sqlite3_free(message);
        throw DbError(sqlite3_extended_errcode(db), QStringLiteral("Demo data"), why);
    }
}

} // namespace

// Returns zero whatever the script changed.
int create(EmbeddedConnection& connection)
{
    run(connection.handle(), kDiscounts);
    // The script drops only demo_charges. Without this line, a later CREATE TEMP TABLE demo_latest
    // on the same connection would fail because the table already exists.
    run(connection.handle(), "DROP TABLE temp.demo_latest");
    return 0;
}

// The query picks up to kDiscounted admissions. Each one's moment At must not be after the unit's
// now, must come before its first PP line, and must not be after discharge. "DcrDate IS NOT NULL"
// sorts 0 before 1, so patients still admitted come first, then the latest At, then IdNum.
int compute(EmbeddedConnection& connection, const DemoOptions& options)
{
    // The admissions the unit computes a class discount on: those whose own latest record gives a class that
    // earns one (not A, not a special arrangement) and that still holds, with no discount on a line of
    // theirs (a credit the computation would meet), saved in the unit's hours once the record is made and the charges
    // are in, and before the patient pays; the latest first.
    Recordset admissions = connection.open(sql(QStringLiteral(
        "SELECT S.IdNum, S.At FROM (SELECT P.IdNum, P.DcrDate, "
        "       demo_unit_time(max(C.Charged, X.AssessDate)) AS At, "
        "       (SELECT MIN(B.TransDate) FROM BILLING..tbBillDailyBill B WHERE B.IdNum = P.IdNum "
        "        AND B.RevenueID = 'PP') AS Paid "
        "FROM PATIENT_DATA..tbPatient P JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum "
        "JOIN tbQELAssessmentReferral X ON X.ARRNum = (SELECT Y.ARRNum FROM tbQELAssessmentReferral Y "
        "     WHERE Y.IDNum = P.IdNum ORDER BY Y.AssessDate DESC, Y.ARRNum DESC LIMIT 1) "
        "JOIN (SELECT IdNum, MAX(TransDate) AS Charged FROM BILLING..tbBillDailyBill WHERE DrCr = 'D' "
        "      GROUP BY IdNum) C ON C.IdNum = P.IdNum "
        "WHERE TRIM(ISNULL(X.ClassCode, '')) NOT IN ('', 'A') AND ISNULL(X.IsSpecial, 0) = 0 "
        "AND TRIM(ISNULL(M.QELClassification, '')) <> '' "
        "AND (M.QELDiscountExpiry IS NULL "
        "     OR substr(M.QELDiscountExpiry, 1, 10) >= substr((SELECT Now FROM temp.demo_clock), 1, 10)) "
        "AND NOT EXISTS (SELECT 1 FROM BILLING..tbBillLineAdjustment A WHERE A.IdNum = P.IdNum AND A.Discount <> 0) "
        "AND NOT EXISTS (SELECT 1 FROM BILLING..tbBillDailyBill B WHERE B.IdNum = P.IdNum AND B.RevenueID = 'QF')) S "
        "WHERE S.At <= (SELECT UnitNow FROM temp.demo_clock) AND S.At < ISNULL(S.Paid, '9999-12-31') "
        "AND S.At <= ISNULL(S.DcrDate, '9999-12-31') "
        "ORDER BY S.DcrDate IS NOT NULL, S.At DESC, S.IdNum LIMIT ?"),
        {kDiscounted}));
    // One chosen admission and the moment its discount is saved.
    struct Stay {
        QString idNum;
        QDateTime at;
    };
    // Every row is taken out before any procedure runs, so the writes below happen only after the
    // selection is complete.
    QList<Stay> stays;
    for (; !admissions.eof(); admissions.moveNext())
        stays.append({admissions.text(QStringLiteral("IdNum")), admissions.dateTime(QStringLiteral("At"))});
    int added = 0;
    // The clock is set per admission, so the rows written by these procedures carry that
    // admission's moment rather than the demo's now.
    for (const Stay& stay : stays) {
        // the program's own computation, at the moment it is saved
        embedded::setServerClock(connection.handle(), stay.at);
        connection.execute(call(QStringLiteral("Billing..sp_Billing_Get_ActualCharges_ForDiscount"),
                                {stay.idNum, QString(), 3, 1}));
        MedicareShares::send(connection, stay.idNum);
        // The count added is the number of rows this procedure returns for the admission.
        added += connection.open(call(QStringLiteral("BILLING..sp_Billing_Load_DummyDiscountTable"),
                                      {QStringLiteral("QF"), QStringLiteral("1"), 1}))
                     .recordCount();
    }
    // The clock goes back to the demo's now before the log. kLog writes one row per admission with
    // QF lines. It carries the highest QF RefNum, the time of the first QF line, and minus the sum
    // of every debit on that bill.
    embedded::setServerClock(connection.handle(), DemoClock::now(options));
    // The unit logs each discount as it saves it.
    run(connection.handle(), kLog);
    return added;
}

} // namespace DemoDiscounts
