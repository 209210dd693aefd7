-- Assessment-and-referral records found by a hospital number, admission
-- number or case number, or by the start of the patient's name ("LAST" or
-- "LAST, FIRST"); the latest first. The worker's name and licence are never null.
-- PARAMETERS: @SearchText varchar(100)
SELECT R.HospNum AS HospNum, R.IDNum AS IDNum, ISNULL(R.QELNum, '') AS QELNum,
       M.LastName || ', ' || M.FirstName || CASE WHEN ISNULL(M.MiddleName, '') = '' THEN '' ELSE ' ' || M.MiddleName END
           AS PatientName,
       ISNULL(R.ClassCode, '') || CASE WHEN S.Classification IS NULL THEN '' ELSE ' - ' || S.Classification END
           AS Classification,
       ISNULL(R.CaseCategory, '') AS Category,
       CONVERT(varchar(10), R.AssessDate, 101) AS AssessDate,
       ISNULL(R.Remarks, '') AS Remarks,
       CASE WHEN W.EmployeeCode IS NOT NULL
                 THEN W.FirstName || ' ' || CASE WHEN ISNULL(W.MiddleName, '') = '' THEN ''
                                                 ELSE substr(W.MiddleName, 1, 1) || '. ' END || W.LastName
            ELSE ISNULL(U.EmployeeName, ISNULL(R.UserID, '')) END AS UserName,
       ISNULL(W.LicenseNumber, '') AS lisencenumber
FROM tbQELAssessmentReferral R
JOIN PATIENT_DATA..tbMaster M ON M.HospNum = R.HospNum
LEFT JOIN tbQELClassificationScheme S ON S.Code = R.ClassCode
LEFT JOIN tbQELEmployee W ON W.EmployeeCode = R.WorkerCode
LEFT JOIN PATIENT_DATA..tbSuiteUsers U ON U.EmployeeCode = R.UserID
WHERE LTRIM(RTRIM(@SearchText)) <> ''
  AND (R.HospNum = LTRIM(RTRIM(@SearchText))
       OR R.IDNum = LTRIM(RTRIM(@SearchText))
       OR R.QELNum = LTRIM(RTRIM(@SearchText))
       OR M.LastName LIKE LTRIM(RTRIM(@SearchText)) || '%'
       OR M.LastName || ', ' || M.FirstName LIKE LTRIM(RTRIM(@SearchText)) || '%')
ORDER BY R.AssessDate DESC, R.ARRNum DESC;
