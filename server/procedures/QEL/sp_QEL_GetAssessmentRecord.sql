-- An admission's assessment-and-referral record: the patient, the admission,
-- the latest record of the admission (else the patient's latest record) and
-- the admission's class in force (vwQELStayClass): empty once the patient's
-- class has expired (a class given without an expiry, as the class editor
-- gives it, has not). An admission without a class of its own (no record, no
-- class edit) whose intake sheet recorded a class starts from the sheet's
-- class and expiry instead. No row when the admission is unknown.
-- PARAMETERS: @IDNum varchar(12)
WITH A AS (
    SELECT IdNum, HospNum, RoomID, DoctorID FROM PATIENT_DATA..tbPatient WHERE IdNum = LTRIM(RTRIM(@IDNum))
    UNION ALL
    SELECT IdNum, HospNum, RoomID, DoctorID FROM PATIENT_DATA..tbOutPatient WHERE IdNum = LTRIM(RTRIM(@IDNum))
),
A1 AS (SELECT * FROM A LIMIT 1),
R1 AS (
    SELECT X.* FROM tbQELAssessmentReferral X JOIN A1 ON X.HospNum = A1.HospNum
    ORDER BY CASE WHEN X.IDNum = A1.IdNum THEN 0 ELSE 1 END, X.AssessDate DESC, X.ARRNum DESC
    LIMIT 1
),
S1 AS (
    SELECT LTRIM(RTRIM(S.Code)) AS Code, S.ExpiryDate
    FROM tbQELIntakeSheet S JOIN A1 ON S.HospNum = A1.HospNum AND S.IDNum = A1.IdNum
    WHERE ISNULL(LTRIM(RTRIM(S.Code)), '') <> ''
      AND NOT EXISTS (SELECT 1 FROM tbQELAssessmentReferral X WHERE X.HospNum = A1.HospNum AND X.IDNum = A1.IdNum)
      AND (SELECT V.OwnClass FROM vwQELStayClass V WHERE V.IdNum = A1.IdNum) IS NULL
),
-- The class the window starts from, with its expiry: the sheet's, else the master's.
K AS (
    SELECT M.HospNum,
           CASE WHEN S1.Code IS NULL THEN ISNULL(M.QELClassification, '') ELSE S1.Code END AS ClassCode,
           CASE WHEN S1.Code IS NULL THEN M.QELDiscountExpiry ELSE S1.ExpiryDate END AS Expiry,
           CASE WHEN S1.Code IS NULL THEN 0 ELSE 1 END AS FromSheet
    FROM A1 JOIN PATIENT_DATA..tbMaster M ON M.HospNum = A1.HospNum
    LEFT JOIN S1 ON 1 = 1
)
SELECT M.LastName, M.FirstName, ISNULL(M.MiddleName, '') AS MiddleName, M.HospNum, A1.IdNum AS IDNUM,
       ISNULL(M.QELNum, '') AS QELNum,
       CASE WHEN D.DoctorID IS NULL THEN '' ELSE 'DR. ' || D.FirstName || ' ' || D.LastName END AS DoctorName,
       ISNULL(A1.RoomID, '') AS RoomID,
       M.QELDiscountValidity, K.Expiry AS QELDiscountExpiry,
       CASE WHEN K.FromSheet = 0
            THEN ISNULL((SELECT V.ClassCode FROM vwQELStayClass V WHERE V.IdNum = A1.IdNum), '')
            WHEN K.ClassCode <> ''
                 AND (ISNULL(K.Expiry, '') = ''
                      OR substr(K.Expiry, 1, 10) >= substr(GETDATE(), 1, 10))
            THEN K.ClassCode
            ELSE '' END AS Code,
       ISNULL(R.WorkerCode, '') AS QELW,
       CASE WHEN W.EmployeeCode IS NULL THEN ''
            ELSE W.FirstName || ' ' || CASE WHEN ISNULL(W.MiddleName, '') = '' THEN ''
                                            ELSE substr(W.MiddleName, 1, 1) || '. ' END || W.LastName END AS QELWName,
       R.NC, ISNULL(R.Remarks, '') AS Remarks,
       R.IsCDF, R.IsSpecial, R.IsPCSO, ISNULL(R.PCSOType, '') AS pcsotype,
       ISNULL(R.CaseCategoryID, '') AS CaseCategory, ISNULL(R.ParentCategoryID, '') AS parentcategory,
       ISNULL(R.ReferringPartyID, '') AS ReferringPartyID, ISNULL(R.ServiceID, '') AS serviceid
FROM A1
JOIN PATIENT_DATA..tbMaster M ON M.HospNum = A1.HospNum
JOIN K ON K.HospNum = M.HospNum
LEFT JOIN BUILD_FILE..tbCoDoctor D ON D.DoctorID = A1.DoctorID
LEFT JOIN R1 R ON R.HospNum = A1.HospNum
LEFT JOIN tbQELEmployee W ON W.EmployeeCode = R.WorkerCode;
