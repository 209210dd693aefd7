-- Fills tbAdmDailyDischarges with the admissions discharged on a day.
-- Replaces what the last run left.
-- PARAMETERS: @ReportDate datetime
DELETE FROM PATIENT_DATA..tbAdmDailyDischarges;
INSERT INTO PATIENT_DATA..tbAdmDailyDischarges (ReportDate, IdNum, HospNum, PatientName, AdmDate, DcrDate, RoomID,
    DoctorName, PatientClass, QELNum, QELClassification, StayDays)
SELECT @ReportDate, P.IdNum, P.HospNum,
       M.LastName || ', ' || M.FirstName || CASE WHEN ISNULL(M.MiddleName, '') = '' THEN '' ELSE ' ' || M.MiddleName END,
       P.AdmDate, P.DcrDate, P.RoomID,
       CASE WHEN D.DoctorID IS NULL THEN '' ELSE 'DR. ' || D.FirstName || ' ' || D.LastName END,
       ISNULL(P.PatientClass, 'P'), M.QELNum, M.QELClassification,
       MAX(1, CAST(julianday(substr(P.DcrDate, 1, 10)) - julianday(substr(P.AdmDate, 1, 10)) AS INTEGER))
FROM PATIENT_DATA..tbPatient P
JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum
LEFT JOIN BUILD_FILE..tbCoDoctor D ON D.DoctorID = P.DoctorID
WHERE P.DcrDate >= date(@ReportDate) AND P.DcrDate < date(@ReportDate, '+1 day');
