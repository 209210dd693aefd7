-- The bill lines of an admission (codes 11-18) or visit (111-118) that the
-- class discount covers, for one charge group: 1 room, 2 medicines,
-- 3 supplies, 4 procedures, 5 CT scan, 6 blood, 7 ER fee, 8 lithotripsy.
-- The amount is the sixth column.
-- PARAMETERS: @IDNum varchar(12), @Group varchar(5)
WITH L AS (
    SELECT IdNum, TransDate, RefNum, Description, Quantity, Amount, RevenueID, DrCr, 11 AS Base
    FROM BILLING..tbBillDailyBill
    UNION ALL
    SELECT IdNum, TransDate, RefNum, Description, Quantity, Amount, RevenueID, DrCr, 111
    FROM BILLING..tbBillOPDailyOut
),
G AS (
    SELECT L.*, L.Base + CASE
        WHEN RevenueID = 'RA' THEN 0
        WHEN RevenueID IN ('RN', 'PH', 'RM', 'XD', 'CN', 'UM') THEN 1
        WHEN RevenueID IN ('XS', 'CU', 'UU', 'RU', 'CS', 'KS', 'OS') THEN 2
        WHEN RevenueID IN ('LB', 'PA', 'NU', 'NE', 'XR', 'UL', 'HS', 'PT', 'DI', 'OR') THEN 3
        WHEN RevenueID = 'CT' THEN 4
        WHEN RevenueID = 'BB' THEN 5
        WHEN RevenueID = 'ER' THEN 6
        WHEN RevenueID = 'LT' THEN 7
        ELSE NULL END AS GroupCode
    FROM L
    WHERE L.IdNum = LTRIM(RTRIM(@IDNum)) AND L.DrCr = 'D'
)
SELECT '' AS Blank, CONVERT(varchar(10), TransDate, 101) AS Date, ISNULL(RefNum, '') AS RefNum,
       ISNULL(Description, '') AS Description, ISNULL(Quantity, 1) AS Quantity, Amount
FROM G
WHERE GroupCode = CAST(LTRIM(RTRIM(@Group)) AS integer)
ORDER BY TransDate, RefNum;
