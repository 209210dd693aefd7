-- The sponsor funds allocated to a patient, by sponsor; mode 1 lists the
-- active allocations only, any other mode the cancelled ones too.
-- PARAMETERS: @HospNum varchar(8), @Mode int = 1
SELECT C.Company AS Sponsor, A.AccountNum, ISNULL(A.RefNum, '') AS RefNum, ISNULL(A.IDNum, '') AS IDNum,
       A.AllocatedFund, A.UtilizedFund, A.AllocatedFund - A.UtilizedFund AS Balance,
       CONVERT(varchar(10), A.TransDate, 101) AS TransDate,
       ISNULL(CONVERT(varchar(10), A.Validity, 101), '') AS Validity,
       ISNULL(A.UserID, '') AS UserID,
       CASE A.Status WHEN 'A' THEN 'ACTIVE' ELSE 'CANCELLED' END AS Status
FROM BILLING..tbParsCDFAllocation A
JOIN BILLING..tbCompany C ON C.AccountNum = A.AccountNum
WHERE A.HospNum = LTRIM(RTRIM(@HospNum))
  AND (@Mode <> 1 OR A.Status = 'A')
ORDER BY A.TransDate, A.AllocationID;
