-- What the intake sheet and the assessment tool saved for a patient's
-- admission or visit, as the tool reads it back; no row when neither was
-- saved. A value of the tool's own record wins over the sheet's unless it is
-- empty. The ward is the tool's own: the sheet's is the admission's room as
-- it was. The sheet's other income comes as the tool's box takes an amount:
-- two decimals, more only where the amount has them. Blanks around either
-- number do not matter.
-- PARAMETERS: @HospNum varchar(20), @IDNum varchar(20)
SELECT ISNULL(NULLIF(T.QELNumber, ''), S.QELNumber) AS QELNumber,
       ISNULL(NULLIF(T.Education, ''), S.Education) AS Education,
       ISNULL(T.InterviewDate, S.InterviewDate) AS InterviewDate,
       T.InterviewDate AS ToolInterviewDate,
       S.Code, S.Category,
       ISNULL(NULLIF(T.Salary, ''), S.Salary) AS Salary,
       T.Gender,
       ISNULL(NULLIF(T.Occupation, ''), S.Occupation) AS Occupation,
       T.OccupationType, T.HouseIncome, T.IncomePerCapita,
       ISNULL(NULLIF(T.OtherIncomeSource, ''),
              CASE WHEN S.OtherIncomeSourceAmount IS NULL THEN NULL
                   WHEN round(S.OtherIncomeSourceAmount, 2) = S.OtherIncomeSourceAmount
                        THEN printf('%.2f', S.OtherIncomeSourceAmount)
                   ELSE rtrim(printf('%.4f', S.OtherIncomeSourceAmount), '0') END) AS OtherIncomeSource,
       S.Philhealth, T.PHICPIN, T.LivingType, T.SecMemClassOthers, T.Beneficial, T.Adverse,
       ISNULL(NULLIF(T.OtherSourceofIncomeDetails, ''), S.OtherSourceofIncomeDetails) AS OtherSourceofIncomeDetails,
       T.WardType, T.ClassCode, T.OtherSectorialMembership, T.PHICMembership,
       ISNULL(NULLIF(T.BirthPlace, ''), S.BirthPlace) AS BirthPlace,
       ISNULL(NULLIF(T.PermanentAddress, ''), S.Address) AS PermanentAddress,
       T.TemporaryAddress, T.Nationality,
       ISNULL(NULLIF(T.LastName, ''), S.LastName) AS LastName,
       ISNULL(NULLIF(T.FirstName, ''), S.FirstName) AS FirstName,
       ISNULL(NULLIF(T.MiddleName, ''), S.MiddleName) AS MiddleName,
       ISNULL(NULLIF(T.Age, ''), S.Age) AS Age,
       -- the sheet's "Male" and "Female" as the tool's list words them
       ISNULL(NULLIF(T.Sex, ''), CASE WHEN UPPER(LTRIM(RTRIM(ISNULL(S.Sex, '')))) IN ('MALE', 'FEMALE')
                                      THEN UPPER(LTRIM(RTRIM(S.Sex))) END) AS Sex,
       ISNULL(NULLIF(T.CivilStatus, ''), S.CivilStatus) AS CivilStatus,
       ISNULL(NULLIF(T.BirthDate, ''), S.BirthDate) AS BirthDate,
       ISNULL(NULLIF(T.Religion, ''), S.Religion) AS Religion,
       T.Ward,
       T.PresentTreatmentPlan, T.ATMedDataPrevTreatment, T.ProbSympDuration, T.HealthAccessibility,
       T.ATMedDataRefReason, T.ATMedDataPrognosis, T.ATMedDataMedications, T.ATMedDataPhysician,
       T.ATMedDataLastVisit, T.ATmedDataBarriers, T.ATMedDataFallen, T.ATMedDataERCare, T.ATBeenHosp,
       T.ATPlacedinFacility, T.ATSoughtMentalCare, T.ATMedDataFinalDiag
FROM (SELECT LTRIM(RTRIM(@HospNum)) AS HospNum, LTRIM(RTRIM(@IDNum)) AS IDNum) K
LEFT JOIN tbQELAssessmentToolRecord T ON T.HospNum = K.HospNum AND T.IDNum = K.IDNum
LEFT JOIN tbQELIntakeSheet S ON S.HospNum = K.HospNum AND S.IDNum = K.IDNum
WHERE T.HospNum IS NOT NULL OR S.HospNum IS NOT NULL;
