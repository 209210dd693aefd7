-- The discount lines an admission's bill already carries, in the layout of the
-- discount breakdown: revenue code, department, the charges and Medicare share
-- each was computed on, and the discount. A line posted on the whole bill
-- (no department of its own) stands against the bill's charges. No row when
-- none.
-- PARAMETERS: @IdNum varchar(12), @RevenueID varchar(5) = 'QF'
WITH C AS (
    SELECT ISNULL(SUM(B.Amount), 0) AS Charges
    FROM BILLING..vwBillCharges B
    LEFT JOIN BUILD_FILE..tbCoRevenueCode R ON R.RevenueID = B.RevenueID
    WHERE B.IdNum = LTRIM(RTRIM(@IdNum)) AND ISNULL(R.LGRP, 'C') <> 'D'
)
SELECT ISNULL(L.ItemID, L.RevenueID) AS RevenueID, ISNULL(L.Description, '') AS Department,
       ISNULL(L.DiscountCharges, CASE WHEN L.ItemID IS NULL THEN (SELECT Charges FROM C) ELSE 0 END)
           AS [Actual Charges],
       ISNULL(L.DiscountMedicare, 0) AS Medicare,
       0 - L.Amount AS Discount
FROM (
    SELECT TransNum, ItemID, RevenueID, Description, DiscountCharges, DiscountMedicare, Amount, 0 AS Bill
    FROM BILLING..tbBillDailyBill WHERE IdNum = LTRIM(RTRIM(@IdNum)) AND RevenueID = @RevenueID
    UNION ALL
    SELECT TransNum, ItemID, RevenueID, Description, DiscountCharges, DiscountMedicare, Amount, 1
    FROM BILLING..tbBillOPDailyOut WHERE IdNum = LTRIM(RTRIM(@IdNum)) AND RevenueID = @RevenueID
) L
ORDER BY L.Bill, L.TransNum;
