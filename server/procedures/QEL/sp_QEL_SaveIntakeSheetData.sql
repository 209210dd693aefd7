-- Saves the identifying and personal data of an admission's intake sheet,
-- creating the sheet's row on its first save. The interview date comes twice
-- and the address twice; the six zeros carry nothing.
-- PARAMETERS: @HospNum varchar(8), @InterviewDate datetime, @Code varchar(5), @Category varchar(100),
--             @Salary varchar(100), @Education varchar(200), @Ward varchar(50), @LastName varchar(200),
--             @FirstName varchar(200), @MiddleName varchar(200), @Sex varchar(6), @BirthDate varchar(50),
--             @CivilStatus varchar(50), @Occupation varchar(200), @Age varchar(50), @TelNo varchar(100),
--             @BirthPlace varchar(300), @Religion varchar(200), @Employer varchar(300), @IDNum varchar(12),
--             @AdmissionDate varchar(50), @InterviewDate2 datetime, @ExpiryDate datetime,
--             @Address varchar(1000), @Address2 varchar(1000), @QELNumber varchar(15), @SeniorCitizen varchar(1),
--             @Zero1 int, @Zero2 int, @Zero3 int, @Zero4 int, @Zero5 int, @Zero6 int,
--             @EmployerAddress varchar(500), @SSSGSISNum varchar(100),
--             @OtherSourceofIncomeDetails varchar(500), @OtherIncomeSourceAmount money
INSERT INTO tbQELIntakeSheet (HospNum, IDNum)
SELECT LTRIM(RTRIM(@HospNum)), LTRIM(RTRIM(@IDNum))
WHERE NOT EXISTS (SELECT 1 FROM tbQELIntakeSheet
                  WHERE HospNum = LTRIM(RTRIM(@HospNum)) AND IDNum = LTRIM(RTRIM(@IDNum)));

UPDATE tbQELIntakeSheet
SET InterviewDate = @InterviewDate, Code = @Code, Category = @Category, Salary = @Salary,
    Education = @Education, Ward = @Ward, LastName = @LastName, FirstName = @FirstName,
    MiddleName = @MiddleName, Sex = @Sex, BirthDate = @BirthDate, CivilStatus = @CivilStatus,
    Occupation = @Occupation, Age = @Age, TelNo = @TelNo, BirthPlace = @BirthPlace, Religion = @Religion,
    Employer = @Employer, AdmissionDate = @AdmissionDate, ExpiryDate = @ExpiryDate, Address = @Address,
    QELNumber = @QELNumber, SeniorCitizen = CASE WHEN @SeniorCitizen = '1' THEN 1 ELSE 0 END,
    EmployerAddress = @EmployerAddress, SSSGSISNum = @SSSGSISNum,
    OtherSourceofIncomeDetails = @OtherSourceofIncomeDetails, OtherIncomeSourceAmount = @OtherIncomeSourceAmount
WHERE HospNum = LTRIM(RTRIM(@HospNum)) AND IDNum = LTRIM(RTRIM(@IDNum));
