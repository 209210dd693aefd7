-- Takes a case number off every patient that holds it, logging who did it.
-- An empty number deletes nothing.
-- PARAMETERS: @QELNum varchar(15), @UserID varchar(10)
INSERT INTO tbQELNumberLog (HospNum, Action, OldQELNum, NewQELNum, QELClassification, UserID, LogDate)
SELECT HospNum, 'D', QELNum, NULL, QELClassification, @UserID, GETDATE()
FROM PATIENT_DATA..tbMaster
WHERE LTRIM(RTRIM(@QELNum)) <> '' AND QELNum = LTRIM(RTRIM(@QELNum));
UPDATE PATIENT_DATA..tbMaster
SET QELNum = NULL
WHERE LTRIM(RTRIM(@QELNum)) <> '' AND QELNum = LTRIM(RTRIM(@QELNum));
