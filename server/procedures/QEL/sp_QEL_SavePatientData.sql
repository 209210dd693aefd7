-- Saves a patient's case record. Two forms share it, told apart by the
-- number of values: the intake sheet sends 13, the single-panel assessment 16.
--
--   value  intake sheet (13)        single-panel assessment (16)
--   7      interview date           remarks
--   8      expiry date              assessment date
--   9      social worker's name     expiry date
--   10     user                     social worker's code
--   11     referring-party code     user
--   12     case-status code         PCSO flag ('1')
--   13     active flag (Y/N)        sponsor flag ('1')
--   14-16  -                        special flag, NC, PCSO type
--
-- The intake form keeps the case record on the admission's intake sheet; the
-- assessment form adds a row to the assessment records and sets the class
-- on the patient master. Both make a non-blank case number the patient's;
-- the intake form only when the patient has none yet (a number the patient
-- owns changes through sp_QEL_UpdateQELNumber, which logs it).
-- PARAMETERS: @HospNum varchar(8), @IDNum varchar(12), @QELNum varchar(15), @ClassCode varchar(5),
--             @CaseCategory varchar(100), @CategoryNum varchar(5), @Value7 varchar(4000),
--             @Value8 varchar(30), @Value9 varchar(100), @Value10 varchar(10), @Value11 varchar(10),
--             @Value12 varchar(5), @Value13 varchar(1),
--             @IsSpecial varchar(1) = NULL, @NC money = NULL, @PCSOType varchar(1) = NULL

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

INSERT INTO tbQELIntakeSheet (HospNum, IDNum)
SELECT LTRIM(RTRIM(@HospNum)), LTRIM(RTRIM(@IDNum))
WHERE @NC IS NULL
  AND NOT EXISTS (SELECT 1 FROM tbQELIntakeSheet
                  WHERE HospNum = LTRIM(RTRIM(@HospNum)) AND IDNum = LTRIM(RTRIM(@IDNum)));

UPDATE tbQELIntakeSheet
SET QELNumber = @QELNum, Code = @ClassCode, Category = @CaseCategory, CategoryID = @CategoryNum,
    InterviewDate = NULLIF(@Value7, ''), ExpiryDate = NULLIF(@Value8, ''), QELW = @Value9, UserID = @Value10,
    RefPartyID = @Value11, CaseStatus = @Value12, ActiveStatus = @Value13
WHERE @NC IS NULL AND HospNum = LTRIM(RTRIM(@HospNum)) AND IDNum = LTRIM(RTRIM(@IDNum));

INSERT INTO tbQELAssessmentReferral (HospNum, IDNum, QELNum, ClassCode, CaseCategory, CategoryNum, Remarks,
    IntakeDate, ExpiryDate, WorkerCode, UserID, IsPCSO, PCSOType, IsCDF, IsSpecial, NC, AssessDate)
SELECT LTRIM(RTRIM(@HospNum)), LTRIM(RTRIM(@IDNum)), LTRIM(RTRIM(@QELNum)), @ClassCode, @CaseCategory,
    NULLIF(@CategoryNum, ''), @Value7, NULLIF(@Value8, ''), NULLIF(@Value9, ''), @Value10, @Value11,
    CASE WHEN @Value12 = '1' THEN 1 ELSE 0 END, NULLIF(@PCSOType, ''),
    CASE WHEN @Value13 = '1' THEN 1 ELSE 0 END, CASE WHEN @IsSpecial = '1' THEN 1 ELSE 0 END,
    @NC, GETDATE()
WHERE @NC IS NOT NULL;

UPDATE PATIENT_DATA..tbMaster
SET QELClassification = @ClassCode,
    QELDiscountValidity = NULLIF(@Value8, ''),
    QELDiscountExpiry = NULLIF(@Value9, '')
WHERE @NC IS NOT NULL AND HospNum = LTRIM(RTRIM(@HospNum));

UPDATE PATIENT_DATA..tbMaster
SET QELNum = LTRIM(RTRIM(@QELNum))
WHERE LTRIM(RTRIM(@QELNum)) <> '' AND HospNum = LTRIM(RTRIM(@HospNum))
  AND (@NC IS NOT NULL OR ISNULL(LTRIM(RTRIM(QELNum)), '') = '');
