-- The gross of an admission's charges so far (every debit line).
-- PARAMETERS: @IdNum varchar(10)
SELECT SUM(Amount) AS Amount FROM BILLING..tbBillDailyBill WHERE IdNum = @IdNum AND DrCr = 'D';
