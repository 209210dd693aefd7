-- Every save of a patient's assessment-and-referral records, the oldest first.
-- A record without a worker says so, with who saved it.
-- PARAMETERS: @HospNum varchar(8)
SELECT R.AssessDate, R.IDNum, ISNULL(R.QELNum, '') AS QELNum, ISNULL(R.ClassCode, '') AS ClassCode,
       ISNULL(R.CaseCategory, '') AS Category, ISNULL(F.ReferringParty, '') AS ReferringParty,
       R.IntakeDate, R.ExpiryDate, ISNULL(R.NC, 0) AS NC,
       CASE WHEN R.IsSpecial = 1 THEN 'Y' ELSE '' END AS Special,
       CASE WHEN LTRIM(RTRIM(ISNULL(R.WorkerCode, ''))) <> ''
            THEN ISNULL(W.LastName || ', ' || W.FirstName, LTRIM(RTRIM(R.WorkerCode)))
            ELSE 'None named' || ISNULL(' (saved by ' || NULLIF(ISNULL(U.LastName || ', ' || U.FirstName,
                 ISNULL(S.EmployeeName, LTRIM(RTRIM(ISNULL(R.UserID, ''))))), '') || ')', '') END AS Worker,
       ISNULL(R.UserID, '') AS EncodedBy, ISNULL(R.Remarks, '') AS Remarks
FROM tbQELAssessmentReferral R
LEFT JOIN tbQELReferringParty F ON F.Code = R.ReferringPartyID
LEFT JOIN tbQELEmployee W ON W.EmployeeCode = R.WorkerCode
LEFT JOIN tbQELEmployee U ON U.EmployeeCode = R.UserID
LEFT JOIN PATIENT_DATA..tbSuiteUsers S ON S.EmployeeCode = R.UserID
WHERE R.HospNum = LTRIM(RTRIM(@HospNum))
ORDER BY R.AssessDate, R.ARRNum;
