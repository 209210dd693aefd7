-- A patient's assessment-and-referral records, the latest first.
-- PARAMETERS: @HospNum varchar(8)
SELECT R.IDNum AS IDNum, ISNULL(R.ClassCode, '') AS Code, ISNULL(S.Classification, '') AS Classification,
       ISNULL(R.CaseCategory, '') AS Category,
       CONVERT(varchar(10), R.AssessDate, 101) AS AssessDate,
       ISNULL(R.Remarks, '') AS Remarks,
       ISNULL(CONVERT(varchar(10), R.ExpiryDate, 101), '') AS ExpiryDate
FROM tbQELAssessmentReferral R
LEFT JOIN tbQELClassificationScheme S ON S.Code = R.ClassCode
WHERE R.HospNum = LTRIM(RTRIM(@HospNum))
ORDER BY R.AssessDate DESC, R.ARRNum DESC;
