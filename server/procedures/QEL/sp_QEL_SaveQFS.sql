-- Records the unit's bill-based discount amount of an admission or visit; a
-- new amount of the same kind replaces the last.
-- PARAMETERS: @HospNum varchar(8), @IDNum varchar(12), @QELNum varchar(15), @Kind varchar(1),
--             @Amount money, @UserID varchar(10), @RoomID varchar(10)
DELETE FROM tbQELQFS WHERE IDNum = LTRIM(RTRIM(@IDNum)) AND Kind = @Kind;
INSERT INTO tbQELQFS (HospNum, IDNum, QELNum, Kind, Amount, RoomID, UserID, TransDate)
VALUES (LTRIM(RTRIM(@HospNum)), LTRIM(RTRIM(@IDNum)), LTRIM(RTRIM(@QELNum)), @Kind, ISNULL(@Amount, 0),
        LTRIM(RTRIM(@RoomID)), LTRIM(RTRIM(@UserID)), GETDATE());
