-- Gives the patient a new case number; the number replaced is logged. The
-- unit's discount lines ('QF') of the patient's stays still in hospital are
-- referenced by the case number and take the new one, so that what looks them
-- up by the patient's number (the record's save) still finds them; a
-- discharged stay's bill stays as it was settled.
-- PARAMETERS: @HospNum varchar(8), @QELNum varchar(15)

-- A number another patient owns is refused, with the owner's name, before
-- anything is written; the patient's own number passes. RAISERROR stops the
-- statement at the owner's row, which is never changed. (On SQL Server: the
-- owner read WITH (UPDLOCK, HOLDLOCK), then RAISERROR(..., 16, 1) and RETURN.)
UPDATE PATIENT_DATA..tbMaster
SET QELNum = RAISERROR('The CaseNumber already exists and is owned by ' || LastName || ', ' || FirstName
                       || CASE WHEN ISNULL(MiddleName, '') = '' THEN '' ELSE ' ' || MiddleName END, 16, 1)
WHERE QELNum = LTRIM(RTRIM(@QELNum)) AND LTRIM(RTRIM(@QELNum)) <> '' AND HospNum <> LTRIM(RTRIM(@HospNum))
  AND NOT EXISTS (SELECT 1 FROM PATIENT_DATA..tbMaster M
                  WHERE M.HospNum = LTRIM(RTRIM(@HospNum)) AND M.QELNum = LTRIM(RTRIM(@QELNum)));

INSERT INTO tbQELNumberLog (HospNum, Action, OldQELNum, NewQELNum, QELClassification, UserID, LogDate)
SELECT HospNum, 'C', QELNum, LTRIM(RTRIM(@QELNum)), QELClassification, NULL, GETDATE()
FROM PATIENT_DATA..tbMaster
WHERE HospNum = LTRIM(RTRIM(@HospNum)) AND ISNULL(QELNum, '') <> LTRIM(RTRIM(@QELNum));
UPDATE BILLING..tbBillDailyBill
SET RefNum = LTRIM(RTRIM(@QELNum))
WHERE RevenueID = 'QF'
  AND IdNum IN (SELECT IdNum FROM PATIENT_DATA..tbPatient WHERE HospNum = LTRIM(RTRIM(@HospNum)) AND DcrDate IS NULL)
  AND ISNULL(RefNum, '') = (SELECT ISNULL(QELNum, '') FROM PATIENT_DATA..tbMaster WHERE HospNum = LTRIM(RTRIM(@HospNum)));
UPDATE BILLING..tbBillOPDailyOut
SET RefNum = LTRIM(RTRIM(@QELNum))
WHERE RevenueID = 'QF'
  AND IdNum IN (SELECT IdNum FROM PATIENT_DATA..tbOutPatient WHERE HospNum = LTRIM(RTRIM(@HospNum)) AND DcrDate IS NULL)
  AND ISNULL(RefNum, '') = (SELECT ISNULL(QELNum, '') FROM PATIENT_DATA..tbMaster WHERE HospNum = LTRIM(RTRIM(@HospNum)));
UPDATE PATIENT_DATA..tbMaster
SET QELNum = LTRIM(RTRIM(@QELNum))
WHERE HospNum = LTRIM(RTRIM(@HospNum));
