/*
 * Runs the kStatements script once and adds to the summary how many clinic visits and out-patient
 * bill lines it made. The script's parts run in order and share state. demo_receipt holds the last
 * official receipt number; the cash visits advance it so the residents' receipts are numbered
 * above theirs, and it is dropped at the end. The script also reads temp objects it does not
 * create (demo_clock, demo_diagnosis, demo_referral, demo_means, demo_visit_number and the
 * function demo_unit_time), so these must exist when create runs.
 */
#include "DemoStatements.h"

#include "DemoClock.h"
#include "DemoData.h"
#include "DemoFit.h"
#include "DemoScript.h"

#include "platform/db/Sql.h"
#include "platform/db/embedded/EmbeddedConnection.h"

namespace DemoStatements {

namespace {

// Worked figures: an admission with IdNum 9 and 4000 of laboratory lines gets 1000 covered by
// PHIC. Since 9 % 7 = 2 and 9 % 3 = 0, MAXICARE also carries it and takes a fifth of each line. A
// clinic visit discharged at 10:00 gives a T-prefixed cash visit from 10:00 to 10:10, or to
// demo_clock's Now if that is sooner. With no OR-numbered payment yet, the first cash receipt is
// OR500001, and the residents' receipts are numbered above the cash ones.
const char* const kStatements = R"SQL(
INSERT OR IGNORE INTO BILLING.tbCompany (AccountNum, Company, Status) VALUES
  ('HMO-MAXI', 'MAXICARE HEALTHCARE CORP.', 'A'),
  ('HMO-INTL', 'INTELLICARE', 'A'),
  ('HMO-MEDI', 'MEDICARD PHILIPPINES', 'A');

-- Medicare pays a quarter of the hospital charges of every third admission it does not cover yet.
INSERT OR IGNORE INTO BILLING.tbBillPHICCoverage (IdNum, RevenueID, ClaimedAmount, CoveredAmount)
SELECT B.IdNum, B.RevenueID, SUM(B.Amount), ROUND(SUM(B.Amount) * 0.25, 2)
FROM BILLING.tbBillDailyBill B
WHERE CAST(B.IdNum AS INTEGER) % 3 = 0 AND B.RevenueID NOT IN ('MD', 'QF', 'PP', 'CP', 'SS') AND B.Amount > 0
  AND NOT EXISTS (SELECT 1 FROM BILLING.tbBillPHICCoverage C WHERE C.IdNum = B.IdNum)
GROUP BY B.IdNum, B.RevenueID;

-- An HMO carries the bill of every seventh admission that no sponsor holds, and pays a fifth of each line.
INSERT OR IGNORE INTO BILLING.tbparsmaster (IDNum, HospNum, AccountNum, ismultiple)
SELECT P.IdNum, P.HospNum,
       CASE CAST(P.IdNum AS INTEGER) % 3 WHEN 0 THEN 'HMO-MAXI' WHEN 1 THEN 'HMO-INTL' ELSE 'HMO-MEDI' END, 0
FROM PATIENT_DATA.tbPatient P
WHERE CAST(P.IdNum AS INTEGER) % 7 = 2
  AND NOT EXISTS (SELECT 1 FROM BILLING.tbparsmaster M WHERE M.IDNum = P.IdNum);
INSERT INTO BILLING.tbBillHMOShare (IdNum, RevenueID, ItemID, Description, Amount, HMO, DrCr)
SELECT B.IdNum, B.RevenueID, B.ItemID, B.Description, B.Amount, ROUND(B.Amount * 0.2, 2), B.DrCr
FROM BILLING.tbBillDailyBill B
JOIN BILLING.tbparsmaster M ON M.IDNum = B.IdNum AND M.AccountNum LIKE 'HMO-%'
WHERE B.RevenueID NOT IN ('QF', 'PP', 'CP', 'SS') AND B.Amount > 0;

-- Cash visits: the last finished clinic visits of a few patients, seen again
-- at the cashier's window as they leave the clinic, a quarter of an hour before
-- it closes at the latest, paid on the spot (no sponsor's fund). Nobody is in
-- two places at once: the patient has nothing else then.
CREATE TEMP TABLE demo_cash AS
SELECT 'T' || O.IdNum AS IdNum, O.IdNum AS Source, O.DcrDate AS AdmDate,
       min(strftime('%Y-%m-%d %H:%M:%f', O.DcrDate, '+10 minutes'), (SELECT Now FROM temp.demo_clock)) AS DcrDate
FROM PATIENT_DATA.tbOutPatient O
WHERE O.OPDType = 'O' AND O.DcrDate IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM BILLING.tbParsCDFAllocation A WHERE A.IDNum = O.IdNum AND A.UtilizedFund > 0)
  AND substr(O.DcrDate, 12, 5) < CASE strftime('%w', O.DcrDate) WHEN '6' THEN '11:45' ELSE '16:45' END
  AND NOT EXISTS (SELECT 1 FROM PATIENT_DATA.tbOutPatient V WHERE V.HospNum = O.HospNum AND V.IdNum <> O.IdNum
                  AND V.AdmDate < strftime('%Y-%m-%d %H:%M:%f', O.DcrDate, '+10 minutes') AND IFNULL(V.DcrDate, '9999-12-31') > O.DcrDate)
  AND NOT EXISTS (SELECT 1 FROM PATIENT_DATA.tbPatient V WHERE V.HospNum = O.HospNum
                  AND V.AdmDate < strftime('%Y-%m-%d %H:%M:%f', O.DcrDate, '+10 minutes') AND IFNULL(V.DcrDate, '9999-12-31') > O.DcrDate)
ORDER BY O.AdmDate DESC, O.IdNum LIMIT 4;
INSERT INTO PATIENT_DATA.tbOutPatient (IdNum, HospNum, AdmDate, DcrDate, BillingDate, OPDType, DepartmentID, RoomID,
    DoctorID, PatientType, ChiefComplaint, AdmDiagnosis)
SELECT C.IdNum, O.HospNum, C.AdmDate, C.DcrDate, C.DcrDate, 'O', O.DepartmentID, O.RoomID, O.DoctorID, 'P',
       O.ChiefComplaint, O.AdmDiagnosis
FROM demo_cash C JOIN PATIENT_DATA.tbOutPatient O ON O.IdNum = C.Source;
-- The last official receipt's number: new receipts follow it.
CREATE TEMP TABLE demo_receipt AS
SELECT IFNULL(MAX(CAST(substr(RefNum, 3) AS INTEGER)), 500000) AS Last
FROM (SELECT RefNum FROM BILLING.tbBillDailyBill WHERE RevenueID = 'PP' UNION ALL
      SELECT RefNum FROM BILLING.tbBillOPDailyOut WHERE RevenueID = 'PP')
WHERE RefNum GLOB 'OR[0-9]*';
-- What the cashier sells: the take-home medicine of the prescription, in a quantity no clinic bill
-- holds, paid with a receipt of its own.
CREATE TEMP TABLE demo_cash_line AS
SELECT C.IdNum, O.HospNum, C.AdmDate, C.DcrDate,
       CASE WHEN (IFNULL(D.Workup, 0) & 8) <> 0 THEN 'PH0006' ELSE 'PH0001' END AS ItemID,
       CASE WHEN (IFNULL(D.Workup, 0) & 8) <> 0 THEN 'METFORMIN 500MG TAB' ELSE 'PARACETAMOL 500MG TAB' END AS Description,
       CASE WHEN (IFNULL(D.Workup, 0) & 8) <> 0 THEN 60 ELSE 20 END AS Quantity,
       CASE WHEN (IFNULL(D.Workup, 0) & 8) <> 0 THEN 240 ELSE 100 END AS Amount,
       'OR' || ((SELECT Last FROM temp.demo_receipt) + ROW_NUMBER() OVER (ORDER BY C.IdNum)) AS Receipt
FROM demo_cash C JOIN PATIENT_DATA.tbOutPatient O ON O.IdNum = C.Source
LEFT JOIN temp.demo_diagnosis D ON D.Diagnosis = O.AdmDiagnosis;
INSERT INTO BILLING.tbBillOPDailyOut (IdNum, HospNum, TransDate, RevenueID, ItemID, Description, Quantity, Amount,
    DrCr, RefNum, LocationID, UserID)
SELECT IdNum, HospNum, AdmDate, 'PH', ItemID, Description, Quantity, Amount, 'D', NULL, 'CASH', 'BIL02'
FROM temp.demo_cash_line
UNION ALL
SELECT IdNum, HospNum, DcrDate, 'PP', NULL, 'PAYMENT - OFFICIAL RECEIPT', 1, -Amount, 'C', Receipt, 'CASH', 'BIL02'
FROM temp.demo_cash_line;
UPDATE temp.demo_receipt SET Last = Last + (SELECT count(*) FROM temp.demo_cash_line);
DROP TABLE temp.demo_cash_line;
DROP TABLE temp.demo_cash;

-- The psychosocial assessment of the day's last emergency-room patients whom
-- the unit saw in its hours while they were in the ER; none who died (a death
-- ends a class, it does not give one again).
INSERT INTO main.tbQELAssessmentReferral (HospNum, IDNum, QELNum, ClassCode, CaseCategory, CaseCategoryID,
    ParentCategoryID, ReferringPartyID, Remarks, IntakeDate, ExpiryDate, WorkerCode, UserID, Active, CaseStatus,
    AssessDate)
SELECT E.HospNum, E.IdNum, M.QELNum, M.QELClassification, 'EMERGENCY CASE', '08', '04', F.RefParty,
       'Seen in the emergency room; ' || W.Means || '.', E.AdmDate,
       -- a class that has lapsed is given again for half a year
       CASE WHEN TRIM(IFNULL(M.QELClassification, '')) <> '' AND IFNULL(M.QELDiscountExpiry, '') < date(E.Seen)
            THEN date(E.Seen, '+6 months') || ' 00:00:00.000' ELSE M.QELDiscountExpiry END,
       'E0102', 'E0102', 'Y',
       CASE WHEN EXISTS (SELECT 1 FROM main.tbQELAssessmentReferral R WHERE R.HospNum = E.HospNum) THEN 'O' ELSE 'N' END,
       E.Seen
FROM (SELECT O.*, demo_unit_time(strftime('%Y-%m-%d %H:%M:%f', O.AdmDate, '+30 minutes')) AS Seen
      FROM PATIENT_DATA.tbOutPatient O
      WHERE O.OPDType = 'E' AND O.IdNum NOT LIKE 'T%'
        AND NOT EXISTS (SELECT 1 FROM PATIENT_DATA.tbOutPatient D WHERE D.HospNum = O.HospNum AND D.Disposition = '5')
        AND NOT EXISTS (SELECT 1 FROM main.tbQELAssessmentReferral A WHERE A.IDNum = O.IdNum)) E
JOIN PATIENT_DATA.tbMaster M ON M.HospNum = E.HospNum
JOIN temp.demo_referral F ON F.IdNum = E.IdNum
JOIN temp.demo_means W ON W.Class = TRIM(IFNULL(M.QELClassification, ''))
WHERE E.Seen <= (SELECT UnitNow FROM temp.demo_clock) AND E.Seen < IFNULL(E.DcrDate, '9999-12-31')
ORDER BY E.AdmDate DESC, E.IdNum LIMIT 2;
-- the patient's class runs from the latest record, as a save leaves it
UPDATE PATIENT_DATA.tbMaster
SET QELDiscountExpiry = X.ExpiryDate, QELDiscountValidity = substr(X.IntakeDate, 1, 10) || ' 00:00:00.000'
FROM main.tbQELAssessmentReferral X
WHERE X.HospNum = PATIENT_DATA.tbMaster.HospNum
  AND X.Remarks LIKE 'Seen in the emergency room; %'
  AND X.ExpiryDate IS NOT NULL AND X.ExpiryDate <> IFNULL(PATIENT_DATA.tbMaster.QELDiscountExpiry, '')
  AND X.ARRNum = (SELECT Y.ARRNum FROM main.tbQELAssessmentReferral Y WHERE Y.HospNum = X.HospNum
                  ORDER BY Y.AssessDate DESC, Y.ARRNum DESC LIMIT 1);

-- A clinic visit for two of the residents' city's card holders at the clinics'
-- opening on the day the generator kept their numbers for: alive, elsewhere at
-- no time of it and of the age of a clinic seen that day, whose doctor sees them.
CREATE TEMP TABLE demo_resident AS
WITH T AS (SELECT substr(At, 1, 10) AS Day, At AS AdmDate,
                  min(strftime('%Y-%m-%d %H:%M:%f', At, '+45 minutes'), (SELECT Now FROM temp.demo_clock)) AS DcrDate
           FROM temp.demo_visit_number WHERE Kind = 'R' LIMIT 1)
SELECT ROW_NUMBER() OVER (ORDER BY M.HospNum) AS n, CAST(NULL AS varchar(10)) AS IdNum, M.HospNum, T.AdmDate, T.DcrDate,
       (SELECT O.IdNum FROM PATIENT_DATA.tbOutPatient O
        WHERE O.OPDType = 'O' AND O.IdNum NOT LIKE 'T%' AND O.AdmDate >= T.Day AND O.AdmDate < date(T.Day, '+1 day')
          AND NOT EXISTS (SELECT 1 FROM BILLING.tbParsCDFAllocation A WHERE A.IDNum = O.IdNum AND A.UtilizedFund > 0)
          AND CASE O.DepartmentID WHEN 'OPD-PED' THEN M.BirthDate > datetime(T.AdmDate, '-18 years')
                                  WHEN 'OPD-OB' THEN M.Sex = 'F' AND M.BirthDate <= datetime(T.AdmDate, '-15 years')
                                                     AND M.BirthDate > datetime(T.AdmDate, '-50 years')
                                  WHEN 'OPD-IM' THEN M.BirthDate <= datetime(T.AdmDate, '-18 years') ELSE 1 END
        ORDER BY O.AdmDate DESC, O.IdNum LIMIT 1) AS Source
FROM PATIENT_DATA.tbMaster M, T
WHERE M.CityMunicipality = (SELECT ResidentsCity FROM PATIENT_DATA.tbHospitalInfo LIMIT 1)
  AND IFNULL(M.QELNum, '') <> '' AND M.DateRegistered <= T.AdmDate
  AND NOT EXISTS (SELECT 1 FROM PATIENT_DATA.tbPatient V WHERE V.HospNum = M.HospNum
                  AND V.AdmDate < T.DcrDate AND IFNULL(V.DcrDate, '9999-12-31') > T.AdmDate)
  AND NOT EXISTS (SELECT 1 FROM PATIENT_DATA.tbOutPatient V WHERE V.HospNum = M.HospNum
                  AND (V.AdmDate < T.DcrDate AND IFNULL(V.DcrDate, '9999-12-31') > T.AdmDate OR V.Disposition = '5'))
ORDER BY M.HospNum LIMIT 2;
DELETE FROM temp.demo_resident WHERE Source IS NULL;
-- each takes a number kept for the moment, in turn
UPDATE temp.demo_resident
SET IdNum = (SELECT K.IdNum FROM temp.demo_visit_number K
             WHERE K.Kind = 'R' AND (SELECT count(*) FROM temp.demo_visit_number J
                                     WHERE J.Kind = 'R' AND J.IdNum < K.IdNum) = temp.demo_resident.n - 1);
INSERT INTO PATIENT_DATA.tbOutPatient (IdNum, HospNum, AdmDate, DcrDate, BillingDate, OPDType, DepartmentID, RoomID,
    DoctorID, PatientType, ChiefComplaint, AdmDiagnosis)
SELECT R.IdNum, R.HospNum, R.AdmDate, R.DcrDate, R.DcrDate, 'O', O.DepartmentID, O.RoomID, O.DoctorID, 'S',
       O.ChiefComplaint, O.AdmDiagnosis
FROM demo_resident R JOIN PATIENT_DATA.tbOutPatient O ON O.IdNum = R.Source;
INSERT INTO BILLING.tbBillOPDailyOut (IdNum, HospNum, TransDate, RevenueID, ItemID, Description, Quantity, Amount,
    DrCr, RefNum, LocationID, UserID)
SELECT R.IdNum, R.HospNum, min(strftime('%Y-%m-%d %H:%M:%f', R.AdmDate, '+20 minutes'), R.DcrDate), B.RevenueID,
       B.ItemID, B.Description, B.Quantity, B.Amount, B.DrCr,
       -- each pays with a receipt of its own
       CASE WHEN B.RevenueID = 'PP' THEN 'OR' || ((SELECT Last FROM temp.demo_receipt)
                                                   + ROW_NUMBER() OVER (ORDER BY R.IdNum, B.TransNum))
            WHEN B.RefNum IS NULL THEN NULL ELSE 'R' || B.RefNum END, B.LocationID, B.UserID
FROM demo_resident R JOIN BILLING.tbBillOPDailyOut B ON B.IdNum = R.Source;
DROP TABLE temp.demo_resident;
DROP TABLE temp.demo_receipt;
)SQL";

// Runs a one-column query and returns its first value, or 0 when the query yields no row.
int count(EmbeddedConnection& db, const char* statement)
{
    // The statement text is read as Latin-1, so the queries passed here must stay plain ASCII.
    Recordset rs = db.open(sql(QString::fromLatin1(statement)));
    return rs.eof() ? 0 : rs.value(0).toInt();
}

} // namespace

// Starts at the unit's workday and steps back one day at a time while the clinics' closing time
// that day is not after their opening, meaning they do not open. After seven steps it stops on
// that day whatever its hours.
QList<QDateTime> residentVisitsAt(const DemoOptions& options)
{
    QDate day = DemoClock::workday(options);
    for (int back = 0; back < 7 && DemoFit::clinicCloses(day) <= DemoFit::kClinicOpens; ++back)
        day = day.addDays(-1);
    // kClinicOpens counts minutes from midnight and is split into hours and minutes, so a value of
    // 510 would give 08:30 with zero seconds.
    const QDateTime opening(day, QTime(DemoFit::kClinicOpens / 60, DemoFit::kClinicOpens % 60));
    // Two equal times, one for each resident the script can add (its LIMIT 2). The script reads
    // the start from the first Kind R row only, so both visits begin at that same opening.
    return {opening, opening};
}

// Counts before and after so that the summary gets only what this script added. The cash and
// resident visits both have OPDType 'O' and add lines to tbBillOPDailyOut. The PHIC coverage, HMO
// rows and ER assessments add neither a clinic visit nor an out-patient line.
void create(EmbeddedConnection& connection, DemoSummary& summary)
{
    const char* visits = "SELECT count(*) FROM PATIENT_DATA..tbOutPatient WHERE OPDType = 'O'";
    const char* lines = "SELECT count(*) FROM BILLING..tbBillOPDailyOut";
    const int visitsBefore = count(connection, visits);
    const int linesBefore = count(connection, lines);
    // runDemoScript throws on a failing statement, so the summary is then left unchanged even
    // though the statements before the failure have already run.
    runDemoScript(connection, kStatements);
    summary.outPatientVisits += count(connection, visits) - visitsBefore;
    summary.billLines += count(connection, lines) - linesBefore;
}

} // namespace DemoStatements
