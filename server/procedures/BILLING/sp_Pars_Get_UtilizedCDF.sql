-- How much of a patient's active sponsor-fund (CDF) allocations has been
-- used: one row, 0 when nothing was allocated.
-- PARAMETERS: @HospNum varchar(8)
SELECT LTRIM(RTRIM(@HospNum)) AS HospNum, ISNULL(SUM(A.UtilizedFund), 0) AS Amount
FROM BILLING..tbParsCDFAllocation A
WHERE A.HospNum = LTRIM(RTRIM(@HospNum)) AND A.Status = 'A';
