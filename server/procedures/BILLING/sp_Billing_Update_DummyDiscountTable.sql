-- The Medicare share of one revenue code of the computation under way.
-- PARAMETERS: @Amount money, @RevenueID varchar(5)
UPDATE BILLING..tbDummyDiscountTable SET Medicare = @Amount WHERE RevenueID = @RevenueID;
