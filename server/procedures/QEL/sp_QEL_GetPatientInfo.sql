-- A patient's assessment in the unit: with @IDNum, the latest
-- assessment-and-referral record of that admission or visit; without it, the
-- latest record of any of the patient's out-patient or ER visits (IdNumOPD
-- names the visit). With the patient, the room of that admission and the
-- class. No row when there is no such record.
-- PARAMETERS: @HospNum varchar(8), @IDNum varchar(12) = NULL
WITH R AS (
    SELECT X.* FROM tbQELAssessmentReferral X
    WHERE X.HospNum = LTRIM(RTRIM(@HospNum))
      AND ((@IDNum IS NOT NULL AND X.IDNum = LTRIM(RTRIM(@IDNum)))
           OR (@IDNum IS NULL AND X.IDNum IN (SELECT O.IdNum FROM PATIENT_DATA..tbOutPatient O
                                              WHERE O.HospNum = X.HospNum)))
    ORDER BY X.AssessDate DESC, X.ARRNum DESC
    LIMIT 1
)
SELECT R.ClassCode AS Code,
       M.LastName || ', ' || M.FirstName || CASE WHEN ISNULL(M.MiddleName, '') = '' THEN '' ELSE ' ' || M.MiddleName END
           AS Name,
       M.LastName || ', ' || M.FirstName || CASE WHEN ISNULL(M.MiddleName, '') = '' THEN '' ELSE ' ' || M.MiddleName END
           AS PatientName,
       M.HospNum, M.QELNum AS QELNumber,
       ISNULL((SELECT P.RoomID FROM PATIENT_DATA..tbPatient P WHERE P.IdNum = R.IDNum),
              (SELECT O.RoomID FROM PATIENT_DATA..tbOutPatient O WHERE O.IdNum = R.IDNum)) AS RoomID,
       R.ExpiryDate, S.Classification, R.CategoryNum, R.Remarks,
       CASE WHEN W.EmployeeCode IS NULL THEN NULL
            ELSE W.FirstName || ' ' || CASE WHEN ISNULL(W.MiddleName, '') = '' THEN ''
                                            ELSE substr(W.MiddleName, 1, 1) || '. ' END || W.LastName END AS UserName,
       W.LicenseNumber AS lisencenumber, R.WorkerCode AS QELW, R.PCSOType AS pcsotype,
       R.IsCDF AS CDF, R.IsPCSO AS PCSO, R.IsSpecial AS special, R.IDNum, R.IDNum AS IdNumOPD, R.AssessDate
FROM R
JOIN PATIENT_DATA..tbMaster M ON M.HospNum = R.HospNum
LEFT JOIN tbQELClassificationScheme S ON S.Code = R.ClassCode
LEFT JOIN tbQELEmployee W ON W.EmployeeCode = R.WorkerCode;
