-- Puts a doctor's fee line of an admission on a partition account; a line
-- sent again replaces the earlier one.
-- PARAMETERS: @IDNum varchar(12), @DoctorID varchar(15), @AccountNum varchar(15),
--             @PrimaryAccount varchar(15), @Amount money, @UserID varchar(10)
INSERT OR REPLACE INTO BILLING..tbParsProfFee (IDNum, DoctorID, AccountNum, PrimaryAccount, Amount, UserID, TransDate)
VALUES (LTRIM(RTRIM(@IDNum)), @DoctorID, @AccountNum, @PrimaryAccount, @Amount, @UserID, GETDATE());
