-- The assessment of a patient for the single-panel form: the latest record
-- of the admission (else the patient's latest record), the patient and the
-- admission's room. No row when the patient has never been assessed.
-- PARAMETERS: @HospNum varchar(8), @IDNum varchar(12)
WITH R AS (
    SELECT X.* FROM tbQELAssessmentReferral X
    WHERE X.HospNum = LTRIM(RTRIM(@HospNum))
    ORDER BY CASE WHEN X.IDNum = LTRIM(RTRIM(@IDNum)) THEN 0 ELSE 1 END, X.AssessDate DESC, X.ARRNum DESC
    LIMIT 1
),
A AS (
    SELECT RoomID FROM PATIENT_DATA..tbPatient WHERE IdNum = LTRIM(RTRIM(@IDNum))
    UNION ALL
    SELECT RoomID FROM PATIENT_DATA..tbOutPatient WHERE IdNum = LTRIM(RTRIM(@IDNum))
)
SELECT R.ClassCode AS Code,
       M.LastName || ', ' || M.FirstName || CASE WHEN ISNULL(M.MiddleName, '') = '' THEN '' ELSE ' ' || M.MiddleName END
           AS Name,
       M.HospNum, M.QELNum AS QELNumber, (SELECT RoomID FROM A LIMIT 1) AS RoomID,
       R.ExpiryDate, S.Classification, R.CategoryNum, R.Remarks,
       CASE WHEN W.EmployeeCode IS NULL THEN NULL
            ELSE W.FirstName || ' ' || CASE WHEN ISNULL(W.MiddleName, '') = '' THEN ''
                                            ELSE substr(W.MiddleName, 1, 1) || '. ' END || W.LastName END AS UserName,
       W.LicenseNumber AS lisencenumber, R.WorkerCode AS QELW, R.PCSOType AS pcsotype,
       R.IsCDF AS CDF, R.IsPCSO AS PCSO, R.IsSpecial AS special, R.IDNum, R.AssessDate
FROM R
JOIN PATIENT_DATA..tbMaster M ON M.HospNum = R.HospNum
LEFT JOIN tbQELClassificationScheme S ON S.Code = R.ClassCode
LEFT JOIN tbQELEmployee W ON W.EmployeeCode = R.WorkerCode;
