-- The discount of one revenue code of the computation under way.
-- PARAMETERS: @Amount money, @RevenueID varchar(5)
UPDATE BILLING..tbDummyDiscountTable SET Discount = @Amount WHERE RevenueID = @RevenueID;
