-- The doctors' fees of an admission for its statement breakdown, one row per
-- doctor: the fee, what was paid and discounted on it, its part of what PHIC
-- covers of the doctors' fees, and its stored HMO share.
-- PARAMETERS: @IdNum varchar(10)
SELECT F.RevenueID, F.Description, IFNULL(A.Payment, 0) AS Payment, F.Amount, IFNULL(A.Discount, 0) AS Discount,
       IFNULL(ROUND(P.CoveredAmount * F.Amount / (SELECT SUM(T.Amount) FROM BILLING..tbBillDailyBill T
                                                 WHERE T.IdNum = @IdNum AND T.DrCr = 'D' AND T.RevenueID = 'MD'), 2),
              0) AS PHIC,
       IFNULL((SELECT SUM(H.HMO) FROM BILLING..tbBillHMOShare H
               WHERE H.IdNum = @IdNum AND H.RevenueID = F.RevenueID AND IFNULL(H.ItemID, '') = F.ItemID), 0) AS hmo,
       F.ItemID, 'D' AS DrCr, R.LGRP
FROM (SELECT B.RevenueID, IFNULL(B.ItemID, '') AS ItemID,
             IFNULL('DR. ' || MAX(D.LastName) || ', ' || MAX(D.FirstName), MAX(B.Description)) AS Description,
             SUM(B.Amount) AS Amount
      FROM BILLING..tbBillDailyBill B
      LEFT JOIN BUILD_FILE..tbCoDoctor D ON D.DoctorID = B.ItemID
      WHERE B.IdNum = @IdNum AND B.DrCr = 'D' AND B.RevenueID = 'MD'
      GROUP BY B.RevenueID, IFNULL(B.ItemID, '')) F
LEFT JOIN BILLING..tbBillLineAdjustment A ON A.IdNum = @IdNum AND A.RevenueID = F.RevenueID AND A.ItemID = F.ItemID
LEFT JOIN BILLING..tbBillPHICCoverage P ON P.IdNum = @IdNum AND P.RevenueID = F.RevenueID
LEFT JOIN BUILD_FILE..tbCoRevenueCode R ON R.RevenueID = F.RevenueID
ORDER BY F.Description, F.ItemID;
