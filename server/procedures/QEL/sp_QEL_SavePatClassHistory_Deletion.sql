-- Removes the latest class history entry of an admission that has the class
-- given and a date from @DateFrom to @DateTo (to the second), and keeps the
-- removal with its reason. Fails when no entry matches.
-- PARAMETERS: @IDNum varchar(12), @Class varchar(1), @Reason varchar(500),
--             @DateFrom datetime, @DateTo datetime, @UserID varchar(10)
INSERT INTO tbQELPatClassHistoryDeletion (HistoryID, IDNum, Class, ClassCode, TransDate, EnteredBy,
                                          Reason, DeletedBy, DeletedDate)
SELECT H.HistoryID, LTRIM(RTRIM(@IDNum)), LTRIM(RTRIM(@Class)), H.ClassCode, H.TransDate, H.UserID,
       @Reason, @UserID, GETDATE()
FROM (SELECT 1 AS One) Once
LEFT JOIN (SELECT HistoryID, ClassCode, TransDate, UserID
           FROM tbQELPatClassHistory
           WHERE IDNum = LTRIM(RTRIM(@IDNum)) AND Class = LTRIM(RTRIM(@Class))
             AND LEFT(TransDate, 19) BETWEEN LEFT(@DateFrom, 19) AND LEFT(@DateTo, 19)
           ORDER BY TransDate DESC, HistoryID DESC
           LIMIT 1) H ON 1 = 1;
DELETE FROM tbQELPatClassHistory
WHERE HistoryID = (SELECT HistoryID FROM tbQELPatClassHistoryDeletion WHERE DeletionID = last_insert_rowid());
