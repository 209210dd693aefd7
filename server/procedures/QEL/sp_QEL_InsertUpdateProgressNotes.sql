-- Saves a progress note: note number 0 adds a new note under the next
-- number; another number rewrites that note unless it was revoked.
-- PARAMETERS: @TransNum int, @HospNum varchar(8), @IDNum varchar(12), @TransDate datetime,
--             @Informant varchar(100), @Venue varchar(100), @Purpose varchar(4000),
--             @Action varchar(4000), @Result varchar(4000), @Plan varchar(4000), @UserID varchar(10)
INSERT INTO tbQELProgressNotes (TransNum, HospNum, IDNum, TransDate, Informant, Venue, Purpose, ActionTaken,
                                Result, Plan, UserID, EntryDate)
SELECT (SELECT ISNULL(MAX(TransNum), 0) + 1 FROM tbQELProgressNotes), LTRIM(RTRIM(@HospNum)), LTRIM(RTRIM(@IDNum)),
       @TransDate, @Informant, @Venue, @Purpose, @Action, @Result, @Plan, @UserID, GETDATE()
WHERE ISNULL(@TransNum, 0) = 0;
UPDATE tbQELProgressNotes
SET TransDate = @TransDate, Informant = @Informant, Venue = @Venue, Purpose = @Purpose, ActionTaken = @Action,
    Result = @Result, Plan = @Plan, UserID = @UserID, EntryDate = GETDATE()
WHERE ISNULL(@TransNum, 0) <> 0 AND TransNum = @TransNum AND ISNULL(PNStatus, '') <> 'R';
