-- A patient's assessment in the unit: with @IDNum, that admission or visit
-- with its latest assessment-and-referral record, when it has a record or a
-- class in force; without it, the latest record of any of the patient's
-- out-patient or ER visits (IdNumOPD names the visit). With the patient, the
-- room of that admission and its class in force (vwQELStayClass), which is
-- the class its discount is computed under. No row when there is no such
-- record or class.
-- PARAMETERS: @HospNum varchar(8), @IDNum varchar(12) = NULL
WITH R AS (
    SELECT X.* FROM tbQELAssessmentReferral X
    WHERE X.HospNum = LTRIM(RTRIM(@HospNum))
      AND ((@IDNum IS NOT NULL AND X.IDNum = LTRIM(RTRIM(@IDNum)))
           OR (@IDNum IS NULL AND X.IDNum IN (SELECT O.IdNum FROM PATIENT_DATA..tbOutPatient O
                                              WHERE O.HospNum = X.HospNum)))
    ORDER BY X.AssessDate DESC, X.ARRNum DESC
    LIMIT 1
),
-- The stay shown, the record's else the one asked for, with its class in
-- force (read for the one stay: the view is not joined whole).
K AS (
    SELECT T.IdNum,
           (SELECT C.ClassCode FROM vwQELStayClass C
            WHERE C.IdNum = T.IdNum AND C.HospNum = LTRIM(RTRIM(@HospNum))) AS ClassCode
    FROM (SELECT ISNULL((SELECT R.IDNum FROM R), LTRIM(RTRIM(@IDNum))) AS IdNum) T
)
SELECT K.ClassCode AS Code,
       M.LastName || ', ' || M.FirstName || CASE WHEN ISNULL(M.MiddleName, '') = '' THEN '' ELSE ' ' || M.MiddleName END
           AS Name,
       M.LastName || ', ' || M.FirstName || CASE WHEN ISNULL(M.MiddleName, '') = '' THEN '' ELSE ' ' || M.MiddleName END
           AS PatientName,
       M.HospNum, M.QELNum AS QELNumber,
       ISNULL((SELECT P.RoomID FROM PATIENT_DATA..tbPatient P WHERE P.IdNum = K.IdNum),
              (SELECT O.RoomID FROM PATIENT_DATA..tbOutPatient O WHERE O.IdNum = K.IdNum)) AS RoomID,
       R.ExpiryDate, S.Classification, R.CategoryNum, R.Remarks,
       CASE WHEN W.EmployeeCode IS NULL THEN NULL
            ELSE W.FirstName || ' ' || CASE WHEN ISNULL(W.MiddleName, '') = '' THEN ''
                                            ELSE substr(W.MiddleName, 1, 1) || '. ' END || W.LastName END AS UserName,
       W.LicenseNumber AS lisencenumber, R.WorkerCode AS QELW, R.PCSOType AS pcsotype,
       R.IsCDF AS CDF, R.IsPCSO AS PCSO, R.IsSpecial AS special, K.IdNum AS IDNum, K.IdNum AS IdNumOPD, R.AssessDate
FROM K
JOIN PATIENT_DATA..tbMaster M ON M.HospNum = LTRIM(RTRIM(@HospNum))
LEFT JOIN R ON R.IDNum = K.IdNum
LEFT JOIN tbQELClassificationScheme S ON S.Code = K.ClassCode
LEFT JOIN tbQELEmployee W ON W.EmployeeCode = R.WorkerCode
WHERE R.ARRNum IS NOT NULL OR K.ClassCode IS NOT NULL;
