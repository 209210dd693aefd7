-- The patient and the admission (or visit) for the progress-notes header.
-- No row for an unknown patient; the admission's columns stay null when the
-- admission is not found. The sex (M or F), age and civil status are those
-- the admission's intake sheet saved, else the patient master's.
-- PARAMETERS: @HospNum varchar(8), @IDNum varchar(12)
WITH A AS (
    SELECT IdNum, AdmDate, RoomID, DoctorID, AdmDiagnosis FROM PATIENT_DATA..tbPatient
    WHERE IdNum = LTRIM(RTRIM(@IDNum)) AND HospNum = LTRIM(RTRIM(@HospNum))
    UNION ALL
    SELECT IdNum, AdmDate, ISNULL(RoomID, DepartmentID), DoctorID, ISNULL(AdmDiagnosis, ChiefComplaint)
    FROM PATIENT_DATA..tbOutPatient
    WHERE IdNum = LTRIM(RTRIM(@IDNum)) AND HospNum = LTRIM(RTRIM(@HospNum))
),
A1 AS (SELECT * FROM A LIMIT 1)
SELECT M.LastName || ', ' || M.FirstName
           || CASE WHEN ISNULL(M.MiddleName, '') = '' THEN '' ELSE ' ' || M.MiddleName END AS Name,
       CASE UPPER(LTRIM(RTRIM(ISNULL(I.Sex, '')))) WHEN 'MALE' THEN 'M' WHEN 'FEMALE' THEN 'F' ELSE M.Sex END AS Sex,
       ISNULL(NULLIF(I.Age, ''), Compute_Age(M.BirthDate, GETDATE())) AS Age,
       ISNULL(NULLIF(I.CivilStatus, ''), ISNULL(CS.CivilStatus, '')) AS CivilStatus,
       CASE WHEN ISNULL(M.QELClassification, '') = '' THEN ''
            ELSE M.QELClassification || ISNULL(' - ' || S.Classification, '') END AS Classification,
       A1.RoomID, A1.AdmDate,
       CASE WHEN D.DoctorID IS NULL THEN NULL ELSE 'DR. ' || D.FirstName || ' ' || D.LastName END AS AttDr,
       M.QELNum, A1.AdmDiagnosis AS AdmDx
FROM PATIENT_DATA..tbMaster M
LEFT JOIN tbQELIntakeSheet I ON I.HospNum = M.HospNum AND I.IDNum = LTRIM(RTRIM(@IDNum))
LEFT JOIN tbQELCivilStatus CS ON CS.Code = M.CivilStatus
LEFT JOIN A1 ON 1 = 1
LEFT JOIN tbQELClassificationScheme S ON S.Code = M.QELClassification
LEFT JOIN BUILD_FILE..tbCoDoctor D ON D.DoctorID = A1.DoctorID
WHERE M.HospNum = LTRIM(RTRIM(@HospNum));
