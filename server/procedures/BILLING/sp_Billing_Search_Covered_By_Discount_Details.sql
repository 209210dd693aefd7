-- The covered bill lines of a visit for one charge group (codes 111-118:
-- 111 room ... 115 CT scan, 116 blood ... 118 lithotripsy), in the columns of
-- the unit's covered-charges list.
-- PARAMETERS: @IDNum varchar(12), @Group varchar(5)
SELECT '' AS Blank, CONVERT(varchar(10), TransDate, 101) AS Date, ISNULL(RefNum, '') AS RefNum,
       ISNULL(Description, '') AS Description, ISNULL(Quantity, 1) AS Quantity, Amount
FROM BILLING..tbBillOPDailyOut
WHERE IdNum = LTRIM(RTRIM(@IDNum)) AND DrCr = 'D'
  AND 111 + CASE
        WHEN RevenueID = 'RA' THEN 0
        WHEN RevenueID IN ('RN', 'PH', 'RM', 'XD', 'CN', 'UM') THEN 1
        WHEN RevenueID IN ('XS', 'CU', 'UU', 'RU', 'CS', 'KS', 'OS') THEN 2
        WHEN RevenueID IN ('LB', 'PA', 'NU', 'NE', 'XR', 'UL', 'HS', 'PT', 'DI', 'OR') THEN 3
        WHEN RevenueID = 'CT' THEN 4
        WHEN RevenueID = 'BB' THEN 5
        WHEN RevenueID = 'ER' THEN 6
        WHEN RevenueID = 'LT' THEN 7
        ELSE NULL END = CAST(LTRIM(RTRIM(@Group)) AS integer)
ORDER BY TransDate, RefNum;
