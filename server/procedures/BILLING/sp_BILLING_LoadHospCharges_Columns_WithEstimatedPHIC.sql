-- The hospital charges of sp_BILLING_LoadHospCharges_Columns, with the PHIC
-- a type is expected to cover before the claim is filed (its estimate where
-- there is one, else the filed amount) on each type's TransType 1 line.
-- PARAMETERS: @IdNum varchar(10)
SELECT MedicareType, TransType, PHIC, RevenueID, Description, Amount, Discount, hmo, ItemID, DrCr, LGRP
FROM (
    SELECT M.MedicareType, '0' AS TransType, 0 AS PHIC, L.RevenueID, L.Description, L.Amount,
           IFNULL(A.Discount, 0) AS Discount,
           IFNULL((SELECT SUM(H.HMO) FROM BILLING..tbBillHMOShare H
                   WHERE H.IdNum = @IdNum AND H.RevenueID = L.RevenueID AND IFNULL(H.ItemID, '') = L.ItemID), 0) AS hmo,
           L.ItemID, 'D' AS DrCr, R.LGRP
    FROM (SELECT B.RevenueID, IFNULL(B.ItemID, '') AS ItemID, MAX(B.Description) AS Description,
                 SUM(B.Amount) AS Amount
          FROM BILLING..tbBillDailyBill B
          WHERE B.IdNum = @IdNum AND B.DrCr = 'D' AND B.RevenueID NOT IN ('MD', 'PP', 'QF')
          GROUP BY B.RevenueID, IFNULL(B.ItemID, '')) L
    LEFT JOIN BILLING..tbBillRevenueMedicare M ON M.RevenueID = L.RevenueID
    LEFT JOIN BILLING..tbBillLineAdjustment A ON A.IdNum = @IdNum AND A.RevenueID = L.RevenueID AND A.ItemID = L.ItemID
    LEFT JOIN BUILD_FILE..tbCoRevenueCode R ON R.RevenueID = L.RevenueID
    UNION ALL
    SELECT M.MedicareType, '1', SUM(IFNULL(P.EstimatedAmount, P.CoveredAmount)), NULL, NULL, 0, 0, 0, NULL, NULL, NULL
    FROM BILLING..tbBillPHICCoverage P
    JOIN BILLING..tbBillRevenueMedicare M ON M.RevenueID = P.RevenueID
    WHERE P.IdNum = @IdNum
    GROUP BY M.MedicareType
) S
ORDER BY MedicareType IS NULL, MedicareType, TransType DESC, Description, ItemID;
