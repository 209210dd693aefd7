-- Removes an admission's discount lines of the given revenue id from its bill
-- (@IdNum in the in-patient bill, @OPDIdNum in the out-patient bill).
-- PARAMETERS: @IdNum varchar(12), @OPDIdNum varchar(12), @RevenueID varchar(5) = 'QF'
DELETE FROM BILLING..tbBillDailyBill WHERE IdNum = LTRIM(RTRIM(@IdNum)) AND RevenueID = @RevenueID;
DELETE FROM BILLING..tbBillOPDailyOut WHERE IdNum = LTRIM(RTRIM(@OPDIdNum)) AND RevenueID = @RevenueID;
