-- Clears the admission's open discharge notice for the user with the
-- remarks. A notice already cleared, or revoked by the ward, is left as it
-- is: the result lists the notices this call cleared, none when another user
-- was first or the discharge was called off.
-- PARAMETERS: @IdNum varchar(12), @UserId varchar(10), @Remarks varchar(250)
UPDATE tbQELDischargeNotice
SET ClearDate = GETDATE(), UserId = @UserId, ClearRemarks = @Remarks
WHERE IDNUM = LTRIM(RTRIM(@IdNum)) AND ClearDate IS NULL AND RevokedDate IS NULL
RETURNING NoticeID;
