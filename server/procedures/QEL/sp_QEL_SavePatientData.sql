-- Saves a single-panel assessment: a new row of the patient's assessment
-- records, and the case number, class, first and last day of the class on
-- the patient master.
-- PARAMETERS: @HospNum varchar(8), @IDNum varchar(12), @QELNum varchar(15), @ClassCode varchar(5),
--             @CaseCategory varchar(100), @CategoryNum varchar(5), @Remarks varchar(4000),
--             @AssessDate datetime, @ExpiryDate datetime, @WorkerCode varchar(10), @UserID varchar(10),
--             @IsPCSO varchar(1), @IsCDF varchar(1), @IsSpecial varchar(1), @NC money, @PCSOType varchar(1)
INSERT INTO tbQELAssessmentReferral (HospNum, IDNum, QELNum, ClassCode, CaseCategory, CategoryNum, Remarks,
    IntakeDate, ExpiryDate, WorkerCode, UserID, IsPCSO, PCSOType, IsCDF, IsSpecial, NC, AssessDate)
VALUES (LTRIM(RTRIM(@HospNum)), LTRIM(RTRIM(@IDNum)), LTRIM(RTRIM(@QELNum)), @ClassCode, @CaseCategory,
    NULLIF(@CategoryNum, ''), @Remarks, @AssessDate, @ExpiryDate, @WorkerCode, @UserID,
    CASE WHEN @IsPCSO = '1' THEN 1 ELSE 0 END, NULLIF(@PCSOType, ''),
    CASE WHEN @IsCDF = '1' THEN 1 ELSE 0 END, CASE WHEN @IsSpecial = '1' THEN 1 ELSE 0 END,
    ISNULL(@NC, 0), GETDATE());

UPDATE PATIENT_DATA..tbMaster
SET QELNum = CASE WHEN LTRIM(RTRIM(@QELNum)) <> '' THEN LTRIM(RTRIM(@QELNum)) ELSE QELNum END,
    QELClassification = @ClassCode,
    QELDiscountValidity = @AssessDate,
    QELDiscountExpiry = @ExpiryDate
WHERE HospNum = LTRIM(RTRIM(@HospNum));
