-- Saves the demographic page of the assessment tool's record of an admission
-- or visit, creating the record on its first save. The interview date comes
-- twice; of the two class codes the one chosen is kept. A case number becomes
-- the patient's when the patient has none yet.
-- PARAMETERS: @HospNum varchar(8), @IDNum varchar(12), @LastName varchar(50), @FirstName varchar(50),
--             @MiddleName varchar(50), @Sex varchar(10), @BirthDate varchar(20), @CivilStatus varchar(20),
--             @Occupation varchar(100), @Age varchar(10), @BirthPlace varchar(150), @Religion varchar(60),
--             @AdmissionDate varchar(30), @InterviewDate datetime, @MainClass varchar(2), @SubClass varchar(2),
--             @Education varchar(100), @Ward varchar(20), @Salary varchar(30), @InterviewDate2 datetime,
--             @QELNumber varchar(10), @TemporaryAddress varchar(300), @OtherSectorialMembership varchar(2),
--             @PermanentAddress varchar(300), @Gender varchar(20), @OccupationType varchar(100),
--             @HouseIncome varchar(30), @OtherIncomeSource varchar(30), @IncomePerCapita varchar(30),
--             @PHICPIN varchar(30), @LivingType varchar(30), @PHICMembership varchar(1),
--             @SecMemClassOthers varchar(100), @OtherSourceofIncomeDetails varchar(200),
--             @WardType varchar(1), @Nationality varchar(50)

-- A number another patient owns is refused, with the owner's name, before
-- anything is written; the patient's own number passes. RAISERROR stops the
-- statement at the owner's row, which is never changed. (On SQL Server: the
-- owner read WITH (UPDLOCK, HOLDLOCK), then RAISERROR(..., 16, 1) and RETURN.)
UPDATE PATIENT_DATA..tbMaster
SET QELNum = RAISERROR('The CaseNumber already exists and is owned by ' || LastName || ', ' || FirstName
                       || CASE WHEN ISNULL(MiddleName, '') = '' THEN '' ELSE ' ' || MiddleName END, 16, 1)
WHERE QELNum = LTRIM(RTRIM(@QELNumber)) AND LTRIM(RTRIM(@QELNumber)) <> '' AND HospNum <> LTRIM(RTRIM(@HospNum))
  AND NOT EXISTS (SELECT 1 FROM PATIENT_DATA..tbMaster M
                  WHERE M.HospNum = LTRIM(RTRIM(@HospNum)) AND M.QELNum = LTRIM(RTRIM(@QELNumber)));

INSERT INTO tbQELAssessmentToolRecord (HospNum, IDNum)
SELECT LTRIM(RTRIM(@HospNum)), LTRIM(RTRIM(@IDNum))
WHERE NOT EXISTS (SELECT 1 FROM tbQELAssessmentToolRecord
                  WHERE HospNum = LTRIM(RTRIM(@HospNum)) AND IDNum = LTRIM(RTRIM(@IDNum)));

UPDATE tbQELAssessmentToolRecord
SET LastName = @LastName, FirstName = @FirstName, MiddleName = @MiddleName, Sex = @Sex,
    BirthDate = @BirthDate, CivilStatus = @CivilStatus, Occupation = @Occupation, Age = @Age,
    BirthPlace = @BirthPlace, Religion = @Religion, AdmissionDate = @AdmissionDate,
    InterviewDate = @InterviewDate, ClassCode = ISNULL(NULLIF(@MainClass, ''), @SubClass),
    Education = @Education, Ward = @Ward, Salary = @Salary, QELNumber = LTRIM(RTRIM(@QELNumber)),
    TemporaryAddress = @TemporaryAddress, OtherSectorialMembership = @OtherSectorialMembership,
    PermanentAddress = @PermanentAddress, Gender = @Gender, OccupationType = @OccupationType,
    HouseIncome = @HouseIncome, OtherIncomeSource = @OtherIncomeSource, IncomePerCapita = @IncomePerCapita,
    PHICPIN = @PHICPIN, LivingType = @LivingType, PHICMembership = @PHICMembership,
    SecMemClassOthers = @SecMemClassOthers, OtherSourceofIncomeDetails = @OtherSourceofIncomeDetails,
    WardType = @WardType, Nationality = @Nationality
WHERE HospNum = LTRIM(RTRIM(@HospNum)) AND IDNum = LTRIM(RTRIM(@IDNum));

UPDATE PATIENT_DATA..tbMaster
SET QELNum = LTRIM(RTRIM(@QELNumber))
WHERE HospNum = LTRIM(RTRIM(@HospNum)) AND LTRIM(RTRIM(@QELNumber)) <> ''
  AND ISNULL(LTRIM(RTRIM(QELNum)), '') = '';
