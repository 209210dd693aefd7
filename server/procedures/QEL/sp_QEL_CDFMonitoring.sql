-- The charges of a patient's bills paid from one sponsor's fund: the lines of
-- the admissions and visits that sponsor's allocation was made for.
-- PARAMETERS: @HospNum varchar(8), @AccountNum varchar(15)
WITH A AS (
    SELECT DISTINCT A.IDNum, A.AccountNum, A.RefNum, C.Company
    FROM BILLING..tbParsCDFAllocation A
    JOIN BILLING..tbCompany C ON C.AccountNum = A.AccountNum
    WHERE A.HospNum = LTRIM(RTRIM(@HospNum)) AND A.AccountNum = LTRIM(RTRIM(@AccountNum))
      AND A.Status = 'A' AND A.IDNum IS NOT NULL
),
L AS (
    SELECT IdNum, RevenueID, ItemID, Description, TransDate, RefNum, Amount, LocationID, UserID, DrCr
    FROM BILLING..tbBillDailyBill
    UNION ALL
    SELECT IdNum, RevenueID, ItemID, Description, TransDate, RefNum, Amount, LocationID, UserID, DrCr
    FROM BILLING..tbBillOPDailyOut
)
SELECT L.RevenueID AS DeptCode, ISNULL(L.ItemID, '') AS ItemID, ISNULL(L.Description, '') AS Description,
       CONVERT(varchar(10), L.TransDate, 101) AS TransDate, ISNULL(L.RefNum, '') AS ChargeSlip, L.Amount,
       A.AccountNum AS CompanyID,
       ISNULL((SELECT P.RoomID FROM PATIENT_DATA..tbPatient P WHERE P.IdNum = L.IdNum),
              (SELECT O.RoomID FROM PATIENT_DATA..tbOutPatient O WHERE O.IdNum = L.IdNum)) AS RoomID,
       ISNULL(A.RefNum, '') AS RefNum, A.AccountNum AS CDFAccountNum, A.Company, ISNULL(L.UserID, '') AS UserID
FROM L
JOIN A ON A.IDNum = L.IdNum
WHERE L.DrCr = 'D' AND L.RevenueID NOT IN ('PP', 'QF', 'CP', 'SS')
ORDER BY L.TransDate;
