-- The sponsor funds allocated to a patient, one row per allocation.
-- PARAMETERS: @HospNum varchar(8)
SELECT A.AccountNum, ISNULL(A.RefNum, '') AS RefNum, A.AccountNum AS CompanyID, C.Company,
       A.AllocatedFund AS Amount, CONVERT(varchar(10), A.TransDate, 101) AS TransDate,
       ISNULL(CONVERT(varchar(10), A.Validity, 101), '') AS Validity, ISNULL(A.UserID, '') AS UserID
FROM BILLING..tbParsCDFAllocation A
JOIN BILLING..tbCompany C ON C.AccountNum = A.AccountNum
WHERE A.HospNum = LTRIM(RTRIM(@HospNum)) AND A.Status = 'A'
ORDER BY A.TransDate, A.AllocationID;
