-- Gives the patient a new case number; the number replaced is logged.
-- PARAMETERS: @HospNum varchar(8), @QELNum varchar(15)
INSERT INTO tbQELNumberLog (HospNum, Action, OldQELNum, NewQELNum, QELClassification, UserID, LogDate)
SELECT HospNum, 'C', QELNum, LTRIM(RTRIM(@QELNum)), QELClassification, NULL, GETDATE()
FROM PATIENT_DATA..tbMaster
WHERE HospNum = LTRIM(RTRIM(@HospNum)) AND ISNULL(QELNum, '') <> LTRIM(RTRIM(@QELNum));
UPDATE PATIENT_DATA..tbMaster
SET QELNum = LTRIM(RTRIM(@QELNum))
WHERE HospNum = LTRIM(RTRIM(@HospNum));
