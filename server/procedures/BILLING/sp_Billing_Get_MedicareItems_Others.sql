-- The charges claimed from Medicare on an admission per revenue code
-- (doctors' fees aside), over which its coverage is spread.
-- PARAMETERS: @IdNum varchar(12)
SELECT RevenueID, ClaimedAmount AS Amount
FROM BILLING..tbBillPHICCoverage
WHERE IdNum = LTRIM(RTRIM(@IdNum)) AND RevenueID <> 'MD'
ORDER BY RevenueID;
