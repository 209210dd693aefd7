-- The doctors' fee lines on one account of an admission: a partition
-- account's moved lines, or for the primary account what is left of each
-- doctor's fees after the moves. Columns: doctor, description, amount, and
-- the account the line came from.
-- PARAMETERS: @IDNum varchar(12), @AccountNum varchar(15)
WITH Fees AS (
    SELECT ItemID AS DoctorID, MAX(Description) AS Description, SUM(Amount) AS Amount
    FROM (SELECT ItemID, Description, Amount FROM BILLING..tbBillDailyBill
          WHERE IdNum = LTRIM(RTRIM(@IDNum)) AND RevenueID = 'MD'
          UNION ALL
          SELECT ItemID, Description, Amount FROM BILLING..tbBillOPDailyOut
          WHERE IdNum = LTRIM(RTRIM(@IDNum)) AND RevenueID = 'MD')
    GROUP BY ItemID
),
Moved AS (
    SELECT DoctorID, SUM(Amount) AS Amount FROM BILLING..tbParsProfFee
    WHERE IDNum = LTRIM(RTRIM(@IDNum)) GROUP BY DoctorID
),
PrimaryAccount AS (
    SELECT AccountNum FROM (
        SELECT AccountNum FROM BILLING..tbParsPartition WHERE IDNum = LTRIM(RTRIM(@IDNum)) AND IsPrimary = 1
        UNION ALL
        SELECT MIN(AccountNum) FROM BILLING..tbparsmaster WHERE IDNum = LTRIM(RTRIM(@IDNum))
        AND NOT EXISTS (SELECT 1 FROM BILLING..tbParsPartition WHERE IDNum = LTRIM(RTRIM(@IDNum)) AND IsPrimary = 1))
    WHERE AccountNum IS NOT NULL
)
SELECT F.DoctorID AS Code, F.Description, F.Amount - IFNULL(M.Amount, 0) AS Amount, '' AS FromAccount
FROM Fees F LEFT JOIN Moved M ON M.DoctorID = F.DoctorID
WHERE @AccountNum IN (SELECT AccountNum FROM PrimaryAccount)
  AND F.Amount - IFNULL(M.Amount, 0) > 0
UNION ALL
SELECT P.DoctorID, IFNULL(F.Description, 'PROFESSIONAL FEE'), P.Amount, IFNULL(P.PrimaryAccount, '')
FROM BILLING..tbParsProfFee P LEFT JOIN Fees F ON F.DoctorID = P.DoctorID
WHERE P.IDNum = LTRIM(RTRIM(@IDNum)) AND P.AccountNum = @AccountNum
  AND @AccountNum NOT IN (SELECT AccountNum FROM PrimaryAccount)
ORDER BY 1;
