-- Forgets the stored HMO and company shares of an admission before they are saved again.
-- PARAMETERS: @IdNum varchar(10)
DELETE FROM BILLING..tbBillHMOShare WHERE IdNum = @IdNum;
