-- The current class and category of an admission or visit, from its latest
-- assessment-and-referral record, with the patient's case number; no row
-- when the admission was never classified.
-- PARAMETERS: @IDNum varchar(20)
SELECT ISNULL(S.Classification, '') AS Classification, ISNULL(R.ClassCode, '') AS classificationid,
       ISNULL(R.CaseCategory, '') AS Category, ISNULL(R.CaseCategoryID, '') AS categoryid,
       COALESCE(NULLIF(M.QELNum, ''), R.QELNum, '') AS QEL
FROM tbQELAssessmentReferral R
LEFT JOIN tbQELClassificationScheme S ON S.Code = R.ClassCode
LEFT JOIN PATIENT_DATA..tbMaster M ON M.HospNum = R.HospNum
WHERE R.IDNum = LTRIM(RTRIM(@IDNum))
ORDER BY R.AssessDate DESC, R.ARRNum DESC
LIMIT 1;
