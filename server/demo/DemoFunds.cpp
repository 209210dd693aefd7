#include "DemoFunds.h"
#include "DemoScript.h"

namespace DemoFunds {

namespace {

const char* const kFunds = R"SQL(
INSERT OR IGNORE INTO BUILD_FILE.tbCoRevenueCode (RevenueID, ItemName, Rwith, RecordStatus) VALUES
  ('CP', 'CDF PAYMENT', 'N', 'A'), ('SS', 'SPONSOR SHARE', 'N', 'A');
UPDATE BUILD_FILE.tbCoRevenueCode
SET LGRP = CASE WHEN RevenueID IN ('PP', 'QF', 'CP', 'SS') THEN 'D' ELSE 'C' END
WHERE LGRP IS NULL;

-- Where a sponsor's fund has been used, the fund paid the bill: the payment
-- line of that visit is a CDF payment. Billing posts a CDF payment as a
-- positive credit (the bill summaries take it off as such).
UPDATE BILLING.tbBillDailyBill
SET RevenueID = 'CP', Description = 'CDF PAYMENT', Amount = -Amount,
    RefNum = (SELECT MIN(A.RefNum) FROM BILLING.tbParsCDFAllocation A
              WHERE A.IDNum = BILLING.tbBillDailyBill.IdNum AND A.Status = 'A' AND A.UtilizedFund > 0)
WHERE RevenueID = 'PP'
  AND IdNum IN (SELECT IDNum FROM BILLING.tbParsCDFAllocation WHERE Status = 'A' AND UtilizedFund > 0);
UPDATE BILLING.tbBillOPDailyOut
SET RevenueID = 'CP', Description = 'CDF PAYMENT', Amount = -Amount,
    RefNum = (SELECT MIN(A.RefNum) FROM BILLING.tbParsCDFAllocation A
              WHERE A.IDNum = BILLING.tbBillOPDailyOut.IdNum AND A.Status = 'A' AND A.UtilizedFund > 0)
WHERE RevenueID = 'PP'
  AND IdNum IN (SELECT IDNum FROM BILLING.tbParsCDFAllocation WHERE Status = 'A' AND UtilizedFund > 0);

UPDATE BILLING.tbBillDailyBill SET HemoRequest = 1
WHERE RevenueID = 'CS'
  AND IdNum IN (SELECT IdNum FROM PATIENT_DATA.tbPatient WHERE AdmDiagnosis = 'CHRONIC KIDNEY DISEASE');

INSERT INTO main.tbQELQFS (HospNum, IDNum, QELNum, Kind, Amount, RoomID, UserID, TransDate)
SELECT P.HospNum, P.IdNum, Q.RefNum, 'D', -SUM(CASE WHEN B.DrCr = 'D' THEN B.Amount ELSE 0 END), P.RoomID,
       'E0101', MAX(B.TransDate)
FROM (SELECT IdNum, MAX(RefNum) AS RefNum FROM BILLING.tbBillDailyBill WHERE RevenueID = 'QF' GROUP BY IdNum) Q
JOIN PATIENT_DATA.tbPatient P ON P.IdNum = Q.IdNum
JOIN BILLING.tbBillDailyBill B ON B.IdNum = Q.IdNum
GROUP BY P.HospNum, P.IdNum, Q.RefNum, P.RoomID;
)SQL";

} // namespace

void create(EmbeddedConnection& connection)
{
    runDemoScript(connection, kFunds);
}

} // namespace DemoFunds
