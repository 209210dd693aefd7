/*
 * Adds negotiated-counterpart charges to a few recently classified stays and enters one
 * counterpart payment. The script picks up to four admissions whose class code is set and not 'A'
 * and which already have bill lines, plus up to two visits with a class code, into temp table
 * demo_nc. It then bills the extra lines their diagnosis's workup bits ask for and records a
 * counterpart for the latest admission. It reads temp.demo_clock, temp.demo_diagnosis and
 * demo_unit_time, so it must run after the generator and DemoClock::start() and before
 * DemoClock::settle().
 */
#include "DemoCounterpart.h"
#include "DemoScript.h"

#include "platform/db/embedded/EmbeddedConnection.h"

namespace DemoCounterpart {

namespace {

// Each line is billed where its Workup mask shares a bit with the diagnosis's; for dengue (Workup
// 129) only 129 & 128 is nonzero, so it gets the transfusion line, dated eight hours after
// admission but never later than Now. The counterpart's discount is 30% of the stay's summed
// debits, dated demo_unit_time of the later of the last charge and the first classification, and
// is skipped when that lies past UnitNow.
const char* const kCounterpart = R"SQL(
INSERT OR IGNORE INTO BUILD_FILE.tbCoRevenueCode (RevenueID, ItemName, Rwith, RecordStatus, LGRP) VALUES
  ('CT', 'CT SCAN', 'N', 'A', 'C'), ('BB', 'BLOOD BANK', 'N', 'A', 'C'), ('ER', 'EMERGENCY ROOM', 'N', 'A', 'C'),
  ('LT', 'LITHOTRIPSY', 'N', 'A', 'C');

CREATE TEMP TABLE demo_nc AS
SELECT X.HospNum, X.IDNum, P.AdmDate, 1 AS InPatient, P.AdmDiagnosis, MIN(X.AssessDate) AS Classified
FROM main.tbQELAssessmentReferral X
JOIN PATIENT_DATA.tbPatient P ON P.IdNum = X.IDNum
WHERE TRIM(IFNULL(X.ClassCode, '')) NOT IN ('', 'A') AND EXISTS (SELECT 1 FROM BILLING.tbBillDailyBill B WHERE B.IdNum = X.IDNum)
GROUP BY X.IDNum ORDER BY P.AdmDate DESC LIMIT 4;
INSERT INTO demo_nc
SELECT X.HospNum, X.IDNum, O.AdmDate, 0, O.AdmDiagnosis, MIN(X.AssessDate)
FROM main.tbQELAssessmentReferral X
JOIN PATIENT_DATA.tbOutPatient O ON O.IdNum = X.IDNum
WHERE X.ClassCode IS NOT NULL
GROUP BY X.IDNum ORDER BY O.AdmDate DESC LIMIT 2;

INSERT INTO BILLING.tbBillDailyBill (IdNum, HospNum, TransDate, RevenueID, ItemID, Description, Quantity, Amount,
                                     DrCr, RefNum, UserID)
SELECT N.IDNum, N.HospNum,
       min(strftime('%Y-%m-%d %H:%M:%f', N.AdmDate, '+' || L.Hours || ' hours'), (SELECT Now FROM temp.demo_clock)), L.RevenueID,
       L.ItemID, L.Description, 1, L.Amount, 'D', 'CS' || substr(N.IDNum, -4) || L.Seq, 'BIL01'
FROM demo_nc N
JOIN temp.demo_diagnosis D ON D.Diagnosis = N.AdmDiagnosis
JOIN (SELECT 2 AS Seq, 'CT' AS RevenueID, 'CT0001' AS ItemID, 'CT SCAN, CRANIAL' AS Description, 4850 AS Amount,
             6 AS Hours, 64 AS Workup
      UNION ALL SELECT 3, 'BB', 'BB0001', 'BLOOD TRANSFUSION, 1 UNIT', 1800, 8, 128
      UNION ALL SELECT 4, 'LT', 'LT0001', 'EXTRACORPOREAL SHOCK WAVE LITHOTRIPSY', 21500, 20, 32) L
  ON (D.Workup & L.Workup) <> 0
WHERE N.InPatient = 1;

INSERT INTO BILLING.tbBillOPDailyOut (IdNum, HospNum, TransDate, RevenueID, ItemID, Description, Quantity, Amount,
                                      DrCr, RefNum, UserID)
SELECT N.IDNum, N.HospNum, min(strftime('%Y-%m-%d %H:%M:%f', N.AdmDate, '+1 hours'), (SELECT Now FROM temp.demo_clock)),
       'LT', 'LT0001',
       'EXTRACORPOREAL SHOCK WAVE LITHOTRIPSY', 1, 15000, 'D', 'OS' || substr(N.IDNum, -4), 'BIL02'
FROM demo_nc N JOIN temp.demo_diagnosis D ON D.Diagnosis = N.AdmDiagnosis
WHERE N.InPatient = 0 AND (D.Workup & 32) <> 0;

-- The counterpart of the latest admission is entered already, in the unit's
-- hours after the bill's last charge and the record that classified the stay.
INSERT INTO main.tbQELPatientMonitoring (IdNum, HospNum, Amount, Discount, TransDate, UserID)
SELECT IDNum, HospNum, Amount, round(Amount * 0.3, 2), At, 'E0101'
FROM (SELECT N.IDNum, N.HospNum, N.AdmDate, SUM(B.Amount) AS Amount,
             demo_unit_time(max(MAX(B.TransDate), N.Classified)) AS At
      FROM demo_nc N JOIN BILLING.tbBillDailyBill B ON B.IdNum = N.IDNum AND B.DrCr = 'D'
      WHERE N.InPatient = 1
      GROUP BY N.IDNum, N.HospNum, N.AdmDate, N.Classified)
WHERE At <= (SELECT UnitNow FROM temp.demo_clock)
ORDER BY AdmDate DESC LIMIT 1;

DROP TABLE demo_nc;
)SQL";

} // namespace

int create(EmbeddedConnection& connection)
{
    // The count returned is added to the run's bill lines by the caller.
    return runDemoBillScript(connection, kCounterpart);
}

} // namespace DemoCounterpart
