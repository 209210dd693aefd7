-- What one sponsor's fund paid of a patient's bills: the CDF payment lines
-- ('CP') billing booked against that sponsor's active allocations, each under
-- its allocation's reference on the allocation's own stay. A line's amount is
-- what the fund paid (a reversal, booked as a debit, takes it back), so the
-- lines add up to the fund's UtilizedFund. No row when the fund paid nothing.
-- PARAMETERS: @HospNum varchar(8), @AccountNum varchar(15)
WITH A AS (
    SELECT DISTINCT A.IDNum, A.AccountNum, ISNULL(A.RefNum, '') AS RefNum, C.Company
    FROM BILLING..tbParsCDFAllocation A
    JOIN BILLING..tbCompany C ON C.AccountNum = A.AccountNum
    WHERE A.HospNum = LTRIM(RTRIM(@HospNum)) AND A.AccountNum = LTRIM(RTRIM(@AccountNum))
      AND A.Status = 'A' AND A.IDNum IS NOT NULL
),
L AS (
    SELECT IdNum, RevenueID, ItemID, Description, TransDate, RefNum, Amount, UserID, DrCr, TransNum, 1 AS InPatient
    FROM BILLING..tbBillDailyBill WHERE RevenueID = 'CP'
    UNION ALL
    SELECT IdNum, RevenueID, ItemID, Description, TransDate, RefNum, Amount, UserID, DrCr, TransNum, 0
    FROM BILLING..tbBillOPDailyOut WHERE RevenueID = 'CP'
)
SELECT L.RevenueID AS DeptCode, ISNULL(L.ItemID, '') AS ItemID, ISNULL(L.Description, '') AS Description,
       CONVERT(varchar(10), L.TransDate, 101) AS TransDate, ISNULL(L.RefNum, '') AS ChargeSlip,
       CASE WHEN L.DrCr = 'D' THEN -abs(L.Amount) ELSE abs(L.Amount) END AS Amount,
       A.AccountNum AS CompanyID,
       ISNULL((SELECT P.RoomID FROM PATIENT_DATA..tbPatient P WHERE P.IdNum = L.IdNum),
              (SELECT O.RoomID FROM PATIENT_DATA..tbOutPatient O WHERE O.IdNum = L.IdNum)) AS RoomID,
       A.RefNum, A.AccountNum AS CDFAccountNum, A.Company, ISNULL(L.UserID, '') AS UserID
FROM L
JOIN A ON A.IDNum = L.IdNum AND A.RefNum = ISNULL(L.RefNum, '')
ORDER BY L.TransDate, L.InPatient DESC, L.TransNum;
