-- Fills tbAdmDailyAdmission for a day: every patient in the hospital that day
-- (admitted on or before it, not discharged before it), the day's own
-- admissions marked. Replaces what the last run left.
-- PARAMETERS: @ReportDate datetime
DELETE FROM PATIENT_DATA..tbAdmDailyAdmission;
INSERT INTO PATIENT_DATA..tbAdmDailyAdmission (ReportDate, IdNum, HospNum, PatientName, Sex, Age, AdmDate, RoomID,
    StationID, DoctorName, PatientClass, AdmType, AdmDiagnosis, QELNum, QELClassification, NewAdmission)
SELECT @ReportDate, P.IdNum, P.HospNum,
       M.LastName || ', ' || M.FirstName || CASE WHEN ISNULL(M.MiddleName, '') = '' THEN '' ELSE ' ' || M.MiddleName END,
       M.Sex, Compute_Age(M.BirthDate, P.AdmDate), P.AdmDate, P.RoomID, ISNULL(R.StationID, ''),
       CASE WHEN D.DoctorID IS NULL THEN '' ELSE 'DR. ' || D.FirstName || ' ' || D.LastName END,
       ISNULL(P.PatientClass, 'P'), P.AdmType, P.AdmDiagnosis, M.QELNum, M.QELClassification,
       CASE WHEN substr(P.AdmDate, 1, 10) = substr(@ReportDate, 1, 10) THEN 1 ELSE 0 END
FROM PATIENT_DATA..tbPatient P
JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum
LEFT JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = P.RoomID
LEFT JOIN BUILD_FILE..tbCoDoctor D ON D.DoctorID = P.DoctorID
WHERE P.AdmDate < date(@ReportDate, '+1 day')
  AND (P.DcrDate IS NULL OR P.DcrDate >= date(@ReportDate));
