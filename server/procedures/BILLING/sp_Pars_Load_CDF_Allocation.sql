-- A patient's active sponsor-fund (CDF) allocations: the amount each sponsor
-- committed (the negotiated counterpart) and how much of it has been used.
-- PARAMETERS: @HospNum varchar(8)
SELECT A.AllocationID, A.AccountNum, C.Company, ISNULL(A.IDNum, '') AS IDNum, ISNULL(A.RefNum, '') AS RefNum,
       A.AllocatedFund AS NegotiatedCounterpart, A.UtilizedFund, A.TransDate, A.Validity
FROM BILLING..tbParsCDFAllocation A
LEFT JOIN BILLING..tbCompany C ON C.AccountNum = A.AccountNum
WHERE A.HospNum = LTRIM(RTRIM(@HospNum)) AND A.Status = 'A'
ORDER BY A.TransDate, A.AllocationID;
