-- Every save of a patient's assessment-and-referral records, the oldest first.
-- PARAMETERS: @HospNum varchar(8)
SELECT R.AssessDate, R.IDNum, ISNULL(R.QELNum, '') AS QELNum, ISNULL(R.ClassCode, '') AS ClassCode,
       ISNULL(R.CaseCategory, '') AS Category, ISNULL(F.ReferringParty, '') AS ReferringParty,
       R.IntakeDate, R.ExpiryDate, ISNULL(R.NC, 0) AS NC,
       CASE WHEN R.IsSpecial = 1 THEN 'Y' ELSE '' END AS Special,
       ISNULL(W.LastName || ', ' || W.FirstName, ISNULL(R.WorkerCode, '')) AS Worker,
       ISNULL(R.UserID, '') AS EncodedBy, ISNULL(R.Remarks, '') AS Remarks
FROM tbQELAssessmentReferral R
LEFT JOIN tbQELReferringParty F ON F.Code = R.ReferringPartyID
LEFT JOIN tbQELEmployee W ON W.EmployeeCode = R.WorkerCode
WHERE R.HospNum = LTRIM(RTRIM(@HospNum))
ORDER BY R.AssessDate, R.ARRNum;
