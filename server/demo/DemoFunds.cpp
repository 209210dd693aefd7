#include "DemoFunds.h"
#include "DemoScript.h"

#include "platform/db/embedded/EmbeddedConnection.h"

namespace DemoFunds {

namespace {

const char* const kFunds = R"SQL(
INSERT OR IGNORE INTO BUILD_FILE.tbCoRevenueCode (RevenueID, ItemName, Rwith, RecordStatus) VALUES
  ('CP', 'CDF PAYMENT', 'N', 'A'), ('SS', 'SPONSOR SHARE', 'N', 'A');
UPDATE BUILD_FILE.tbCoRevenueCode
SET LGRP = CASE WHEN RevenueID IN ('PP', 'QF', 'CP', 'SS') THEN 'D' ELSE 'C' END
WHERE LGRP IS NULL;

UPDATE BILLING.tbBillDailyBill SET HemoRequest = 1
WHERE RevenueID = 'CS'
  AND IdNum IN (SELECT IdNum FROM PATIENT_DATA.tbPatient WHERE AdmDiagnosis = 'CHRONIC KIDNEY DISEASE');

-- The unit logs its discount in its hours after the charges it discounts
-- (before a settled bill is paid: its last charge lies a day before).
INSERT INTO main.tbQELQFS (HospNum, IDNum, QELNum, Kind, Amount, RoomID, UserID, TransDate)
SELECT P.HospNum, P.IdNum, Q.RefNum, 'D', -SUM(CASE WHEN B.DrCr = 'D' THEN B.Amount ELSE 0 END), P.RoomID,
       'E0101', min(demo_unit_time(MAX(CASE WHEN B.DrCr = 'D' THEN B.TransDate END)), (SELECT UnitNow FROM temp.demo_clock))
FROM (SELECT IdNum, MAX(RefNum) AS RefNum FROM BILLING.tbBillDailyBill WHERE RevenueID = 'QF' GROUP BY IdNum) Q
JOIN PATIENT_DATA.tbPatient P ON P.IdNum = Q.IdNum
JOIN BILLING.tbBillDailyBill B ON B.IdNum = Q.IdNum
GROUP BY P.HospNum, P.IdNum, Q.RefNum, P.RoomID;
)SQL";

} // namespace

int create(EmbeddedConnection& connection)
{
    return runDemoBillScript(connection, kFunds);
}

} // namespace DemoFunds
