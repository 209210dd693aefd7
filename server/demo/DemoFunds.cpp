#include "DemoFunds.h"
#include "DemoScript.h"

#include "platform/db/Recordset.h"
#include "platform/db/embedded/EmbeddedConnection.h"

namespace DemoFunds {

namespace {

const char* const kFunds = R"SQL(
INSERT OR IGNORE INTO BUILD_FILE.tbCoRevenueCode (RevenueID, ItemName, Rwith, RecordStatus) VALUES
  ('CP', 'CDF PAYMENT', 'N', 'A'), ('SS', 'SPONSOR SHARE', 'N', 'A');
UPDATE BUILD_FILE.tbCoRevenueCode
SET LGRP = CASE WHEN RevenueID IN ('PP', 'QF', 'CP', 'SS') THEN 'D' ELSE 'C' END
WHERE LGRP IS NULL;

-- A fund pays no more than the bill it is used on: the charges less the unit's discount.
UPDATE BILLING.tbParsCDFAllocation
SET UtilizedFund = max(0, min(UtilizedFund,
        IFNULL((SELECT SUM(B.Amount) FROM BILLING.tbBillDailyBill B
                WHERE B.IdNum = BILLING.tbParsCDFAllocation.IDNum AND B.RevenueID NOT IN ('PP', 'CP', 'SS')), 0)
        + IFNULL((SELECT SUM(B.Amount) FROM BILLING.tbBillOPDailyOut B
                  WHERE B.IdNum = BILLING.tbParsCDFAllocation.IDNum AND B.RevenueID NOT IN ('PP', 'CP', 'SS')), 0)))
WHERE UtilizedFund > 0;

-- Where a sponsor's fund has been used on a settled bill, the fund paid what
-- was used and the family the rest: a CDF payment line of the fund used
-- beside the official receipt, which keeps what is left (none when the fund
-- paid it all). Billing posts a CDF payment as a positive credit (the bill
-- summaries take it off as such).
CREATE TEMP TABLE demo_cdf AS
SELECT IDNum, RefNum, UtilizedFund AS Used FROM BILLING.tbParsCDFAllocation WHERE Status = 'A' AND UtilizedFund > 0;
INSERT INTO BILLING.tbBillDailyBill (IdNum, HospNum, TransDate, RevenueID, Description, Quantity, Amount, DrCr, RefNum,
                                     LocationID, UserID)
SELECT B.IdNum, B.HospNum, B.TransDate, 'CP', 'CDF PAYMENT', 1, F.Used, 'C', F.RefNum, B.LocationID, B.UserID
FROM temp.demo_cdf F JOIN BILLING.tbBillDailyBill B ON B.IdNum = F.IDNum AND B.RevenueID = 'PP'
ORDER BY B.TransNum, F.RefNum;
INSERT INTO BILLING.tbBillOPDailyOut (IdNum, HospNum, TransDate, RevenueID, Description, Quantity, Amount, DrCr, RefNum,
                                      LocationID, UserID)
SELECT B.IdNum, B.HospNum, B.TransDate, 'CP', 'CDF PAYMENT', 1, F.Used, 'C', F.RefNum, B.LocationID, B.UserID
FROM temp.demo_cdf F JOIN BILLING.tbBillOPDailyOut B ON B.IdNum = F.IDNum AND B.RevenueID = 'PP'
ORDER BY B.TransNum, F.RefNum;
UPDATE BILLING.tbBillDailyBill
SET Amount = Amount + (SELECT SUM(F.Used) FROM temp.demo_cdf F WHERE F.IDNum = BILLING.tbBillDailyBill.IdNum)
WHERE RevenueID = 'PP' AND IdNum IN (SELECT IDNum FROM temp.demo_cdf);
UPDATE BILLING.tbBillOPDailyOut
SET Amount = Amount + (SELECT SUM(F.Used) FROM temp.demo_cdf F WHERE F.IDNum = BILLING.tbBillOPDailyOut.IdNum)
WHERE RevenueID = 'PP' AND IdNum IN (SELECT IDNum FROM temp.demo_cdf);
DELETE FROM BILLING.tbBillDailyBill WHERE RevenueID = 'PP' AND Amount = 0 AND IdNum IN (SELECT IDNum FROM temp.demo_cdf);
DELETE FROM BILLING.tbBillOPDailyOut WHERE RevenueID = 'PP' AND Amount = 0 AND IdNum IN (SELECT IDNum FROM temp.demo_cdf);
DROP TABLE temp.demo_cdf;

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

int create(EmbeddedConnection& connection)
{
    const Sql lines = sql(QStringLiteral("SELECT (SELECT count(*) FROM BILLING..tbBillDailyBill) + "
                                         "(SELECT count(*) FROM BILLING..tbBillOPDailyOut)"));
    const int before = connection.open(lines).value(0).toInt();
    runDemoScript(connection, kFunds);
    return connection.open(lines).value(0).toInt() - before;
}

} // namespace DemoFunds
