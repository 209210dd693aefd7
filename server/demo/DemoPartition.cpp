/*
 * Seeds the demo's company accounts in one SQL script, assigns accounts to some admissions still
 * in the hospital and saves multi-account partitions for the first two of them. Temporary tables
 * pick the admissions and carry their moments and bill totals from one statement to the next; they
 * are dropped at the end.
 */
#include "DemoPartition.h"
#include "DemoScript.h"

namespace DemoPartition {

namespace {

// Admissions qualify if they have no discharge, a doctor's line and no account yet. They are
// numbered by IdNum, the even ones past the sixth are dropped, and every third gets the employer,
// e.g. k 3 and 6. An admission whose clamped moment falls before its admission gets an account but
// no partition. The hospital bill excludes MD and PP lines. The primary slot takes what is left
// after the rounded half, so both slots sum to bill plus fees: a bill of 2500 with 800 in fees
// splits 1250 and 2050. Only the non-primary ledger line of the higher k is invoiced.
const char* const kPartitions = R"SQL(
INSERT OR IGNORE INTO BILLING.tbCompany (AccountNum, Company, Status) VALUES
  ('HMO-MAXI', 'MAXICARE HEALTHCARE CORP.', 'A'),
  ('HMO-INTL', 'INTELLICARE', 'A'),
  ('HMO-MEDI', 'MEDICARD PHILIPPINES', 'A'),
  ('EMP-MWSS', 'METROPOLITAN WATERWORKS AND SEWERAGE', 'A'),
  ('EMP-PLDT', 'PHILIPPINE LONG DISTANCE TELEPHONE CO.', 'A'),
  ('HMO-OLD1', 'PHILAMCARE HEALTH SYSTEMS (CLOSED)', 'I'),
  ('EMP-OLD2', 'NATIONAL STEEL CORPORATION (CLOSED)', 'I');

-- Half the admissions still in the hospital (all of the first six) are charged to a company.
CREATE TEMP TABLE demo_acct AS
SELECT P.IdNum, P.HospNum, P.AdmDate, ROW_NUMBER() OVER (ORDER BY P.IdNum) AS k,
       min(demo_unit_time(max(P.AdmDate, strftime('%Y-%m-%d %H:%M:%f', (SELECT Now FROM temp.demo_clock), '-1 hours'))),
           (SELECT UnitNow FROM temp.demo_clock)) AS At
FROM PATIENT_DATA.tbPatient P
WHERE P.DcrDate IS NULL
  AND EXISTS (SELECT 1 FROM BILLING.tbBillDailyBill B WHERE B.IdNum = P.IdNum AND B.RevenueID = 'MD')
  AND NOT EXISTS (SELECT 1 FROM BILLING.tbparsmaster M WHERE M.IDNum = P.IdNum);
DELETE FROM temp.demo_acct WHERE k % 2 = 0 AND k > 6;

INSERT OR IGNORE INTO BILLING.tbparsmaster (IDNum, HospNum, AccountNum, ismultiple)
SELECT IdNum, HospNum, CASE k % 3 WHEN 0 THEN 'EMP-MWSS' ELSE 'HMO-MAXI' END, 0
FROM temp.demo_acct;

-- The first two are partitioned, an hour before the moment the data is made
-- (not before the admission), in the unit's hours and no later than its last
-- working moment: half the bill and a doctor's whole line to an HMO; the
-- second also has its HMO ledger line invoiced already.
CREATE TEMP TABLE demo_part AS
SELECT A.IdNum, A.HospNum, M.AccountNum AS PrimaryAccount, A.k, A.At,
       (SELECT SUM(Amount) FROM BILLING.tbBillDailyBill B WHERE B.IdNum = A.IdNum AND B.RevenueID NOT IN ('MD', 'PP')) AS Bill,
       (SELECT SUM(Amount) FROM BILLING.tbBillDailyBill B WHERE B.IdNum = A.IdNum AND B.RevenueID = 'MD') AS Fees,
       (SELECT ItemID FROM BILLING.tbBillDailyBill B WHERE B.IdNum = A.IdNum AND B.RevenueID = 'MD' ORDER BY TransNum LIMIT 1) AS Doctor
FROM temp.demo_acct A JOIN BILLING.tbparsmaster M ON M.IDNum = A.IdNum
WHERE A.At >= A.AdmDate
ORDER BY A.k LIMIT 2;

INSERT INTO BILLING.tbParsPartition (IDNum, Slot, IsPrimary, AccountNum, Amount, HospBill, ProfFee, UserID, TransDate)
SELECT IdNum, 3, 1, PrimaryAccount, Bill - round(Bill / 2, 2), Bill - round(Bill / 2, 2), 0, 'E0102', At
FROM temp.demo_part;
INSERT INTO BILLING.tbParsPartition (IDNum, Slot, IsPrimary, AccountNum, Amount, HospBill, ProfFee, UserID, TransDate)
SELECT IdNum, 0, 0, 'HMO-INTL', round(Bill / 2, 2) + Fees, round(Bill / 2, 2), Fees, 'E0102', At
FROM temp.demo_part;
INSERT INTO BILLING.tbParsProfFee (IDNum, DoctorID, AccountNum, PrimaryAccount, Amount, UserID, TransDate)
SELECT IdNum, Doctor, 'HMO-INTL', PrimaryAccount, Fees, 'E0102', At
FROM temp.demo_part;
UPDATE BILLING.tbparsmaster SET ismultiple = 1 WHERE IDNum IN (SELECT IdNum FROM temp.demo_part);
INSERT INTO BILLING.tbparsledger (IDNum, AccountNum, Amount, InvoiceNum, TransDate)
SELECT P.IDNum, P.AccountNum, P.Amount,
       CASE WHEN D.k = (SELECT MAX(k) FROM temp.demo_part) AND P.IsPrimary = 0 THEN 'INV-000' || D.k END,
       D.At
FROM BILLING.tbParsPartition P JOIN temp.demo_part D ON D.IdNum = P.IDNum;

INSERT OR IGNORE INTO BILLING.tbFinancialUserSettings (UserID, FormType, ResetPartation) VALUES
  ('E0101', '2', 1), ('E0102', '2', 0), ('E0103', '2', NULL);

DROP TABLE temp.demo_part;
DROP TABLE temp.demo_acct;
)SQL";

} // namespace

// Runs the script as one batch; company, account and user-setting rows use INSERT OR IGNORE, so
// rows already there keep their values.
void create(EmbeddedConnection& connection)
{
    runDemoScript(connection, kPartitions);
}

} // namespace DemoPartition
