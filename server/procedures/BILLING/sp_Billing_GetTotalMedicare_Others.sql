-- What Medicare covers of an admission's hospital charges (doctors' fees
-- aside); no row when Medicare covers nothing of it.
-- PARAMETERS: @IdNum varchar(12)
SELECT SUM(CoveredAmount) AS Amount
FROM BILLING..tbBillPHICCoverage
WHERE IdNum = LTRIM(RTRIM(@IdNum)) AND RevenueID <> 'MD'
HAVING COUNT(*) > 0;
