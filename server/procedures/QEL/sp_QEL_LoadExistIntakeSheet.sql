-- The saved intake sheet of a patient's admission or visit, with the names of
-- its class and case status; no row when none was saved. Blanks around
-- either number do not matter.
-- PARAMETERS: @HospNum varchar(20), @IDNum varchar(20)
SELECT S.SeniorCitizen, S.QELW, S.QELNumber, S.ExpiryDate, S.InterviewDate, S.Education,
       S.Category, S.CategoryID AS CategoryNum, S.Code, ISNULL(C.Classification, '') AS Classification,
       S.WorkStatus, S.Salary, S.InfoSource, S.ReferringParty, S.RefPartyID AS refpartyid,
       S.ReferredBy, S.DateReferred, S.ReferralAddress,
       S.DSWDSCSR, S.AOCert, S.CertOfEmployment, S.TreasurerMayorOffice, S.BrgyClearance, S.Others,
       S.ChiefComplaint, S.Diagnosis, S.Treatment, S.OtherMDInfo, S.Resources, S.Expenses,
       S.OtherProblem, S.DiagnosticImpress, S.HelpingGoals, S.ActionTaken,
       S.Employer, S.EmployerAddress, S.SSSGSISNum, S.Philhealth, S.BirthPlace,
       S.LastName, S.FirstName, S.MiddleName, S.Sex, S.CivilStatus, S.BirthDate, S.Age, S.Address, S.TelNo,
       S.Occupation, S.Religion,
       S.FinancialProb, S.Difficulty, S.Aggressiveness, S.Refusal, S.IrregularCheckUp,
       S.chkHealthCondition, S.chkFoodNutrition, S.chkEmployment, S.chkEconomicRes, S.chkHousing,
       S.chkOthersProblem, S.txtTextSpecified, S.txtSWAssesment,
       S.OtherSourceofIncomeDetails, S.OtherIncomeSourceAmount,
       S.CaseStatus AS casestatus, ISNULL(A.CaseStatus, '') AS Status, S.ActiveStatus AS activestatus
FROM tbQELIntakeSheet S
LEFT JOIN tbQELClassificationScheme C ON C.Code = S.Code
LEFT JOIN tbQELActive A ON A.Code = S.CaseStatus
WHERE S.HospNum = LTRIM(RTRIM(@HospNum)) AND S.IDNum = LTRIM(RTRIM(@IDNum));
