-- Sets the remarks of the user's open log-on session (the caller sends the
-- whole new text, not a remark to add).
-- PARAMETERS: @EmployeeID varchar(10), @Remarks varchar(max)
UPDATE BILLING..tbBilling_UserLogin
SET Remarks = @Remarks
WHERE EmployeeID = @EmployeeID AND LogOutDate IS NULL;
