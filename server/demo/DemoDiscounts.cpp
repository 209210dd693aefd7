#include "DemoDiscounts.h"

#include "platform/db/embedded/EmbeddedConnection.h"

#include <sqlite3.h>

namespace DemoDiscounts {

namespace {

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

void run(sqlite3* db, const char* statement)
{
    char* message = nullptr;
    if (sqlite3_exec(db, statement, nullptr, nullptr, &message) != SQLITE_OK) {
        const QString why = QString::fromUtf8(message);
        sqlite3_free(message);
        throw DbError(sqlite3_extended_errcode(db), QStringLiteral("Demo data"), why);
    }
}

} // namespace

int create(EmbeddedConnection& connection)
{
    run(connection.handle(), kDiscounts);
    // The class discount computed and saved on a few admissions of patients
    // whose class still holds and held when the stay began (the stay's own
    // record's, else the patient's from its first day to its expiry), as the
    // discount window does it: current
    // ones first, then those the unit's latest records are on, and only where
    // the unit has been at work since their last charge and before the
    // discharge, its lines dated then.
    Recordset admissions = connection.open(sql(QStringLiteral(
        "SELECT P.IdNum FROM PATIENT_DATA..tbPatient P JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum "
        "JOIN (SELECT IdNum, demo_unit_time(MAX(TransDate)) AS At FROM BILLING..tbBillDailyBill WHERE DrCr = 'D' "
        "      GROUP BY IdNum) C ON C.IdNum = P.IdNum "
        "LEFT JOIN temp.demo_latest L ON L.IDNum = P.IdNum "
        "LEFT JOIN tbQELAssessmentReferral X ON X.ARRNum = L.ARRNum "
        "WHERE ISNULL(L.IsSpecial, 0) = 0 AND TRIM(ISNULL(M.QELClassification, '')) <> '' "
        "AND (M.QELDiscountExpiry IS NULL "
        "     OR substr(M.QELDiscountExpiry, 1, 10) >= substr((SELECT Now FROM temp.demo_clock), 1, 10)) "
        "AND (TRIM(ISNULL(X.ClassCode, '')) <> '' "
        "     OR ((M.QELDiscountValidity IS NULL OR substr(M.QELDiscountValidity, 1, 10) <= substr(P.AdmDate, 1, 10)) "
        "         AND (M.QELDiscountExpiry IS NULL OR substr(M.QELDiscountExpiry, 1, 10) >= substr(P.AdmDate, 1, 10)))) "
        "AND C.At <= (SELECT UnitNow FROM temp.demo_clock) AND (P.DcrDate IS NULL OR C.At <= P.DcrDate) "
        "AND NOT EXISTS (SELECT 1 FROM BILLING..tbBillDailyBill B WHERE B.IdNum = P.IdNum AND B.RevenueID = 'QF') "
        "ORDER BY P.DcrDate IS NOT NULL, L.ARRNum IS NULL, L.ARRNum, P.IdNum LIMIT 3")));
    int added = 0;
    for (; !admissions.eof(); admissions.moveNext()) {
        const QString idNum = admissions.text(0);
        connection.execute(call(QStringLiteral("Billing..sp_Billing_Get_ActualCharges_ForDiscount"),
                                {idNum, QString(), 3, 1}));
        added += connection.open(call(QStringLiteral("BILLING..sp_Billing_Load_DummyDiscountTable"),
                                      {QStringLiteral("QF"), QStringLiteral("1"), 1}))
                     .recordCount();
        connection.execute(sql(QStringLiteral("UPDATE BILLING..tbBillDailyBill SET TransDate = "
                                              "(SELECT demo_unit_time(MAX(B.TransDate)) FROM BILLING..tbBillDailyBill B "
                                              " WHERE B.IdNum = ? AND B.DrCr = 'D') "
                                              "WHERE IdNum = ? AND RevenueID = 'QF'"),
                               {idNum, idNum}));
    }
    run(connection.handle(), "DROP TABLE temp.demo_latest");
    return added;
}

} // namespace DemoDiscounts
