-- Prepares the data sheet of one in-patient admission: the patient, the stay,
-- the room and the attending doctor. Replaces that admission's sheet.
-- PARAMETERS: @IDNum varchar(10)
DELETE FROM PATIENT_DATA..tbAdmPatientData WHERE IdNum = LTRIM(RTRIM(@IDNum));
INSERT INTO PATIENT_DATA..tbAdmPatientData (IdNum, HospNum, PatientName, Sex, BirthDate, Age, CivilStatus, Religion,
    Occupation, Address, TelNo, AdmDate, DcrDate, RoomID, RoomClass, DoctorName, AdmType, PatientClass, AdmDiagnosis,
    QELNum, QELClassification, AdmittedBy)
SELECT P.IdNum, P.HospNum,
       M.LastName || ', ' || M.FirstName || CASE WHEN ISNULL(M.MiddleName, '') = '' THEN '' ELSE ' ' || M.MiddleName END,
       M.Sex, M.BirthDate, Compute_Age(M.BirthDate, P.AdmDate), M.CivilStatus, M.Religion, M.Occupation,
       ISNULL(M.Address, '') || ', ' || ISNULL(M.CityMunicipality, '') || ', ' || ISNULL(M.Province, ''), M.TelNo,
       P.AdmDate, P.DcrDate, P.RoomID, R.RoomClass,
       CASE WHEN D.DoctorID IS NULL THEN ISNULL(P.DoctorID, '') ELSE 'DR. ' || D.FirstName || ' ' || D.LastName END,
       CASE P.AdmType WHEN 'E' THEN 'EMERGENCY' ELSE 'DIRECT' END,
       CASE ISNULL(P.PatientClass, 'P') WHEN 'S' THEN 'SERVICE' ELSE 'PAY' END,
       P.AdmDiagnosis, M.QELNum, M.QELClassification, P.AdmittedBy
FROM PATIENT_DATA..tbPatient P
JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum
LEFT JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = P.RoomID
LEFT JOIN BUILD_FILE..tbCoDoctor D ON D.DoctorID = P.DoctorID
WHERE P.IdNum = LTRIM(RTRIM(@IDNum));
