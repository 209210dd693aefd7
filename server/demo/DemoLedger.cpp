/*
 * Reconciles the demo bills' sponsor shares and payments with two SQL scripts. cap clamps each
 * department's PHIC coverage and HMO shares to what the department charges, and it must run before
 * the discounts are computed. create then trims line adjustments to what each line and stay leave
 * and posts their discount credits and professional-fee receipts. It spreads the active CDF
 * allocations over what each bill owes, in allocation order, and sets each bill's cash receipt to
 * the remainder, deleting receipts that come to zero. Both scripts build temp tables from the
 * BILLING and PATIENT_DATA data and drop them at the end, and create also reads demo_clock.
 */
#include "DemoLedger.h"
#include "DemoScript.h"

#include "platform/db/embedded/EmbeddedConnection.h"

namespace DemoLedger {

namespace {

// PHIC covers and the HMOs pay no more of a department than it charges: before the discounts are computed.
const char* const kCaps = R"SQL(
-- An admission's departments: charges, what PHIC covers, what HMOs pay.
CREATE TEMP TABLE demo_dept AS
SELECT IdNum, RevenueID, SUM(Amount) AS Charged, 0 AS PHIC, 0 AS HMO
FROM BILLING.tbBillDailyBill WHERE DrCr = 'D' GROUP BY IdNum, RevenueID;
CREATE UNIQUE INDEX temp.ix_demo_dept ON demo_dept (IdNum, RevenueID);

UPDATE BILLING.tbBillPHICCoverage SET CoveredAmount = D.Charged
FROM temp.demo_dept D
WHERE D.IdNum = BILLING.tbBillPHICCoverage.IdNum AND D.RevenueID = BILLING.tbBillPHICCoverage.RevenueID
  AND BILLING.tbBillPHICCoverage.CoveredAmount > D.Charged;
UPDATE temp.demo_dept SET PHIC = C.CoveredAmount
FROM BILLING.tbBillPHICCoverage C WHERE C.IdNum = demo_dept.IdNum AND C.RevenueID = demo_dept.RevenueID;

CREATE TEMP TABLE demo_hmo AS
SELECT IdNum, RevenueID, SUM(HMO) AS HMO FROM BILLING.tbBillHMOShare GROUP BY IdNum, RevenueID;
UPDATE temp.demo_dept SET HMO = H.HMO
FROM temp.demo_hmo H WHERE H.IdNum = demo_dept.IdNum AND H.RevenueID = demo_dept.RevenueID;
UPDATE BILLING.tbBillHMOShare
SET HMO = CAST(BILLING.tbBillHMOShare.HMO * (D.Charged - D.PHIC) / D.HMO * 100 AS INTEGER) / 100.0,
    Excess = CASE WHEN Excess IS NULL THEN NULL
                  ELSE Excess + BILLING.tbBillHMOShare.HMO
                       - CAST(BILLING.tbBillHMOShare.HMO * (D.Charged - D.PHIC) / D.HMO * 100 AS INTEGER) / 100.0 END
FROM temp.demo_dept D
WHERE D.IdNum = BILLING.tbBillHMOShare.IdNum AND D.RevenueID = BILLING.tbBillHMOShare.RevenueID
  AND D.HMO > D.Charged - D.PHIC;
DROP TABLE temp.demo_hmo;
UPDATE temp.demo_dept SET HMO = H.HMO
FROM (SELECT IdNum, RevenueID, SUM(HMO) AS HMO FROM BILLING.tbBillHMOShare GROUP BY IdNum, RevenueID) H
WHERE H.IdNum = demo_dept.IdNum AND H.RevenueID = demo_dept.RevenueID;

DROP TABLE temp.demo_dept;
)SQL";

// Amounts are kept to the centavo; a share cut to fit is cut down, never up.
const char* const kLedger = R"SQL(
-- Every bill, and the moment its cash was taken (its receipt, the one payment line of no item) if it was.
CREATE TEMP TABLE demo_bill AS
SELECT P.IdNum, P.HospNum, 1 AS InPatient, P.DcrDate,
       (SELECT MAX(B.TransDate) FROM BILLING.tbBillDailyBill B
        WHERE B.IdNum = P.IdNum AND B.RevenueID = 'PP' AND B.ItemID IS NULL) AS Settled
FROM PATIENT_DATA.tbPatient P
UNION ALL
SELECT O.IdNum, O.HospNum, 0, O.DcrDate,
       (SELECT MAX(B.TransDate) FROM BILLING.tbBillOPDailyOut B
        WHERE B.IdNum = O.IdNum AND B.RevenueID = 'PP' AND B.ItemID IS NULL)
FROM PATIENT_DATA.tbOutPatient O;
CREATE UNIQUE INDEX temp.ix_demo_bill ON demo_bill (IdNum);

-- An admission's departments: charges, what PHIC covers, what HMOs pay, the unit's computed discount.
CREATE TEMP TABLE demo_dept AS
SELECT IdNum, RevenueID, SUM(Amount) AS Charged, 0 AS PHIC, 0 AS HMO, 0 AS Discount
FROM BILLING.tbBillDailyBill WHERE DrCr = 'D' GROUP BY IdNum, RevenueID;
CREATE UNIQUE INDEX temp.ix_demo_dept ON demo_dept (IdNum, RevenueID);
UPDATE temp.demo_dept SET PHIC = C.CoveredAmount
FROM BILLING.tbBillPHICCoverage C WHERE C.IdNum = demo_dept.IdNum AND C.RevenueID = demo_dept.RevenueID;
UPDATE temp.demo_dept SET HMO = H.HMO
FROM (SELECT IdNum, RevenueID, SUM(HMO) AS HMO FROM BILLING.tbBillHMOShare GROUP BY IdNum, RevenueID) H
WHERE H.IdNum = demo_dept.IdNum AND H.RevenueID = demo_dept.RevenueID;
UPDATE temp.demo_dept SET Discount = Q.Discount
FROM (SELECT IdNum, ItemID, -SUM(Amount) AS Discount FROM BILLING.tbBillDailyBill
      WHERE RevenueID = 'QF' AND ItemID IS NOT NULL GROUP BY IdNum, ItemID) Q
WHERE Q.IdNum = demo_dept.IdNum AND Q.ItemID = demo_dept.RevenueID;
CREATE TEMP TABLE demo_stay AS
SELECT IdNum, SUM(Charged - PHIC - HMO - Discount) AS Open FROM temp.demo_dept GROUP BY IdNum;
CREATE UNIQUE INDEX temp.ix_demo_stay ON demo_stay (IdNum);

-- A line's adjustments take no more than its HMO share and its part of PHIC and the computed discount
-- leave of it, and all of a stay's no more than the stay leaves.
CREATE TEMP TABLE demo_adj AS
SELECT A.IdNum, A.RevenueID, A.ItemID, A.Payment, A.Discount, L.Amount AS Line, L.Charged AS At, L.Description,
       L.Amount - IFNULL((SELECT SUM(H.HMO) FROM BILLING.tbBillHMOShare H WHERE H.IdNum = A.IdNum
                          AND H.RevenueID = A.RevenueID AND H.ItemID = A.ItemID), 0)
       - round(L.Amount * (D.PHIC + D.Discount) / D.Charged, 2) AS Room
FROM BILLING.tbBillLineAdjustment A
JOIN temp.demo_dept D ON D.IdNum = A.IdNum AND D.RevenueID = A.RevenueID
JOIN (SELECT B.IdNum, B.RevenueID, B.ItemID, SUM(B.Amount) AS Amount, MAX(B.TransDate) AS Charged,
             MAX(B.Description) AS Description
      FROM BILLING.tbBillLineAdjustment X
      JOIN BILLING.tbBillDailyBill B ON B.IdNum = X.IdNum AND B.RevenueID = X.RevenueID AND B.ItemID = X.ItemID
      WHERE B.DrCr = 'D' GROUP BY B.IdNum, B.RevenueID, B.ItemID) L
  ON L.IdNum = A.IdNum AND L.RevenueID = A.RevenueID AND L.ItemID = A.ItemID;
UPDATE temp.demo_adj
SET Payment = CAST(Payment * max(0, Room) / (Payment + Discount) * 100 AS INTEGER) / 100.0,
    Discount = CAST(Discount * max(0, Room) / (Payment + Discount) * 100 AS INTEGER) / 100.0
WHERE Payment + Discount > max(0, Room);
UPDATE temp.demo_adj
SET Payment = CAST(Payment * T.Part * 100 AS INTEGER) / 100.0, Discount = CAST(Discount * T.Part * 100 AS INTEGER) / 100.0
FROM (SELECT A.IdNum, max(0, S.Open) / SUM(A.Payment + A.Discount) AS Part
      FROM temp.demo_adj A JOIN temp.demo_stay S ON S.IdNum = A.IdNum
      GROUP BY A.IdNum, S.Open HAVING SUM(A.Payment + A.Discount) > max(0, S.Open)) T
WHERE T.IdNum = demo_adj.IdNum;
UPDATE BILLING.tbBillLineAdjustment SET Payment = A.Payment, Discount = A.Discount
FROM temp.demo_adj A
WHERE A.IdNum = BILLING.tbBillLineAdjustment.IdNum AND A.RevenueID = BILLING.tbBillLineAdjustment.RevenueID
  AND A.ItemID = BILLING.tbBillLineAdjustment.ItemID;

-- On the bill: a line's discount as a credit to it, with it; a payment on a fee as its own receipt,
-- a day after the charge, by the time the stay was settled (of a bill still open whose day has not come,
-- halfway between the charge and the moment).
CREATE TEMP TABLE demo_receipt AS
SELECT IFNULL(MAX(CAST(substr(RefNum, 3) AS INTEGER)), 500000) AS Last
FROM (SELECT RefNum FROM BILLING.tbBillDailyBill WHERE RevenueID = 'PP' UNION ALL
      SELECT RefNum FROM BILLING.tbBillOPDailyOut WHERE RevenueID = 'PP')
WHERE RefNum GLOB 'OR[0-9]*';
INSERT INTO BILLING.tbBillDailyBill (IdNum, HospNum, TransDate, RevenueID, ItemID, Description, Quantity, Amount, DrCr,
                                     RefNum, LocationID, UserID)
SELECT A.IdNum, B.HospNum, A.At, A.RevenueID, A.ItemID,
       CASE WHEN A.RevenueID = 'MD' THEN 'DOCTOR''S DISCOUNT' ELSE 'DISCOUNT: ' || A.Description END,
       1, -A.Discount, 'C', NULL, 'NS', 'BIL01'
FROM temp.demo_adj A JOIN temp.demo_bill B ON B.IdNum = A.IdNum
WHERE A.Discount > 0
ORDER BY A.IdNum, A.RevenueID, A.ItemID;
INSERT INTO BILLING.tbBillDailyBill (IdNum, HospNum, TransDate, RevenueID, ItemID, Description, Quantity, Amount, DrCr,
                                     RefNum, LocationID, UserID)
SELECT A.IdNum, B.HospNum,
       min(strftime('%Y-%m-%d %H:%M:%f', A.At, '+1 days'),
           IFNULL(B.Settled, strftime('%Y-%m-%d %H:%M:%S.000',
                                      (julianday(A.At) + julianday((SELECT Now FROM temp.demo_clock))) / 2))),
       'PP', A.ItemID, 'PAYMENT - PROFESSIONAL FEE', 1, -A.Payment, 'C',
       'OR' || ((SELECT Last FROM temp.demo_receipt) + ROW_NUMBER() OVER (ORDER BY A.IdNum, A.RevenueID, A.ItemID)),
       'NS', 'BIL01'
FROM temp.demo_adj A JOIN temp.demo_bill B ON B.IdNum = A.IdNum
WHERE A.Payment > 0
ORDER BY A.IdNum, A.RevenueID, A.ItemID;

-- What each bill owes before the sponsors' funds and its cash.
CREATE TEMP TABLE demo_owed AS
SELECT B.IdNum, B.InPatient, B.DcrDate, B.Settled,
       IFNULL((SELECT SUM(CASE WHEN L.DrCr = 'C' THEN -abs(L.Amount) ELSE L.Amount END) FROM BILLING.tbBillDailyBill L
               WHERE B.InPatient = 1 AND L.IdNum = B.IdNum AND NOT (L.RevenueID = 'PP' AND L.ItemID IS NULL)), 0)
       + IFNULL((SELECT SUM(CASE WHEN L.DrCr = 'C' THEN -abs(L.Amount) ELSE L.Amount END) FROM BILLING.tbBillOPDailyOut L
                 WHERE B.InPatient = 0 AND L.IdNum = B.IdNum AND NOT (L.RevenueID = 'PP' AND L.ItemID IS NULL)), 0)
       - IFNULL((SELECT SUM(D.PHIC + D.HMO) FROM temp.demo_dept D WHERE D.IdNum = B.IdNum), 0) AS Owed,
       0 AS Funded
FROM temp.demo_bill B;
CREATE UNIQUE INDEX temp.ix_demo_owed ON demo_owed (IdNum);

-- A fund pays a bill once it was allocated and while the bill was open: a settled stay at its
-- settling, a visit's when both are done (its cash follows the fund), an open bill as the fund comes.
UPDATE BILLING.tbParsCDFAllocation SET UtilizedFund = 0 WHERE Status <> 'A' AND UtilizedFund <> 0;
CREATE TEMP TABLE demo_fund AS
SELECT A.AllocationID, A.IDNum, A.RefNum, A.UtilizedFund AS Used, O.InPatient, O.Owed,
       CASE WHEN O.InPatient = 1 AND O.Settled IS NOT NULL THEN CASE WHEN A.TransDate <= O.Settled THEN O.Settled END
            WHEN O.DcrDate IS NULL THEN A.TransDate
            WHEN max(A.TransDate, IFNULL(O.Settled, A.TransDate)) <= O.DcrDate
                THEN max(A.TransDate, IFNULL(O.Settled, A.TransDate)) END AS PaidAt
FROM BILLING.tbParsCDFAllocation A JOIN temp.demo_owed O ON O.IdNum = A.IDNum
WHERE A.Status = 'A' AND A.UtilizedFund > 0;
CREATE INDEX temp.ix_demo_fund ON demo_fund (IDNum, AllocationID);
UPDATE temp.demo_fund
SET Used = CASE WHEN PaidAt IS NULL THEN 0
                ELSE round(min(Used, max(0, Owed - (SELECT IFNULL(SUM(E.Used), 0) FROM temp.demo_fund E
                                                    WHERE E.IDNum = demo_fund.IDNum
                                                      AND E.AllocationID < demo_fund.AllocationID))), 2) END;
UPDATE BILLING.tbParsCDFAllocation SET UtilizedFund = F.Used
FROM temp.demo_fund F WHERE F.AllocationID = BILLING.tbParsCDFAllocation.AllocationID;
UPDATE BILLING.tbParsCDFAllocation SET UtilizedFund = 0
WHERE UtilizedFund > 0 AND NOT EXISTS (SELECT 1 FROM temp.demo_owed O WHERE O.IdNum = BILLING.tbParsCDFAllocation.IDNum);
DELETE FROM temp.demo_fund WHERE Used = 0;
INSERT INTO BILLING.tbBillDailyBill (IdNum, HospNum, TransDate, RevenueID, Description, Quantity, Amount, DrCr, RefNum,
                                     LocationID, UserID)
SELECT F.IDNum, B.HospNum, F.PaidAt, 'CP', 'CDF PAYMENT', 1, F.Used, 'C', F.RefNum, 'NS', 'BIL01'
FROM temp.demo_fund F JOIN temp.demo_bill B ON B.IdNum = F.IDNum
WHERE F.InPatient = 1 ORDER BY F.IDNum, F.AllocationID;
INSERT INTO BILLING.tbBillOPDailyOut (IdNum, HospNum, TransDate, RevenueID, Description, Quantity, Amount, DrCr, RefNum,
                                      LocationID, UserID)
SELECT F.IDNum, B.HospNum, F.PaidAt, 'CP', 'CDF PAYMENT', 1, F.Used, 'C', F.RefNum,
       IFNULL((SELECT L.LocationID FROM BILLING.tbBillOPDailyOut L WHERE L.IdNum = F.IDNum LIMIT 1), 'OPD'), 'BIL02'
FROM temp.demo_fund F JOIN temp.demo_bill B ON B.IdNum = F.IDNum
WHERE F.InPatient = 0 ORDER BY F.IDNum, F.AllocationID;
UPDATE temp.demo_owed SET Funded = F.Used
FROM (SELECT IDNum, SUM(Used) AS Used FROM temp.demo_fund GROUP BY IDNum) F WHERE F.IDNum = demo_owed.IdNum;
UPDATE BILLING.tbBillOPDailyOut SET TransDate = F.PaidAt
FROM (SELECT IDNum, MAX(PaidAt) AS PaidAt FROM temp.demo_fund GROUP BY IDNum) F
WHERE F.IDNum = BILLING.tbBillOPDailyOut.IdNum AND BILLING.tbBillOPDailyOut.RevenueID = 'PP'
  AND BILLING.tbBillOPDailyOut.ItemID IS NULL AND BILLING.tbBillOPDailyOut.TransDate < F.PaidAt;

-- The cash: a settled bill's receipt pays what is left.
UPDATE BILLING.tbBillDailyBill SET Amount = -round(O.Owed - O.Funded, 2)
FROM temp.demo_owed O
WHERE O.IdNum = BILLING.tbBillDailyBill.IdNum AND BILLING.tbBillDailyBill.RevenueID = 'PP'
  AND BILLING.tbBillDailyBill.ItemID IS NULL;
UPDATE BILLING.tbBillOPDailyOut SET Amount = -round(O.Owed - O.Funded, 2)
FROM temp.demo_owed O
WHERE O.IdNum = BILLING.tbBillOPDailyOut.IdNum AND BILLING.tbBillOPDailyOut.RevenueID = 'PP'
  AND BILLING.tbBillOPDailyOut.ItemID IS NULL;
DELETE FROM BILLING.tbBillDailyBill WHERE RevenueID = 'PP' AND ItemID IS NULL AND Amount = 0;
DELETE FROM BILLING.tbBillOPDailyOut WHERE RevenueID = 'PP' AND ItemID IS NULL AND Amount = 0;

DROP TABLE temp.demo_fund; DROP TABLE temp.demo_owed; DROP TABLE temp.demo_receipt; DROP TABLE temp.demo_adj;
DROP TABLE temp.demo_stay; DROP TABLE temp.demo_dept; DROP TABLE temp.demo_bill;
)SQL";

} // namespace

// PHIC coverage above a department's debit total is first lowered to that total, because the HMO
// limit is whatever the charges less PHIC leave. Where the HMO shares exceed that limit, each
// share is multiplied by the limit over the share total and truncated to the centavo. The amount
// cut is added to Excess when Excess is not NULL. For example, charges of 1000, PHIC of 300 and
// shares of 450 and 450 give a limit of 700, so each share becomes 350 and its Excess grows by
// 100. Departments within the limit are left as they are.
void cap(EmbeddedConnection& connection)
{
    // Changes BILLING.tbBillPHICCoverage and BILLING.tbBillHMOShare in place. The temp tables the
    // script builds are dropped before it returns, so create rebuilds its own from the capped
    // values.
    runDemoScript(connection, kCaps);
}

// A line adjustment's room is the line's debit total, less its HMO shares, less its pro-rata part
// of the department's PHIC and computed QF discount. For example, a line of 1000 with HMO 200, in
// a department whose PHIC plus discount is 300 of 1500 charged, has a room of 600, so a payment of
// 500 and a discount of 300 become 375 and 225. A negative room counts as zero. A stay's
// adjustments together are then scaled down to the stay's open amount when they exceed it. The
// trimmed values are written back to tbBillLineAdjustment before any bill line is posted.
int create(EmbeddedConnection& connection)
{
    // Receipt numbers continue after the highest numeric OR reference on either ledger, or after
    // 500000 when there is none, in order of IdNum, RevenueID and ItemID. A fee receipt is dated
    // one day after the charge, or earlier at the stay's settling; with no settling, the cap is
    // the midpoint between the charge and Now. Owed is computed after these postings, so their
    // credits reduce it. Funds then apply in AllocationID order: owing 1000, allocations of 600
    // and 700 use 600 and 400. An allocation with no payment date uses 0. The cash receipt takes
    // what is left, and a receipt of 0 is deleted.
    return runDemoBillScript(connection, kLedger);
}

} // namespace DemoLedger
