-- Fills tbQELERDailyCensus for a day: every emergency-room visit open that
-- day (arrived on or before it, not sent on before it). Replaces what the
-- last run left.
-- PARAMETERS: @ReportDate datetime
DELETE FROM QEL..tbQELERDailyCensus;
INSERT INTO QEL..tbQELERDailyCensus (ReportDate, IdNum, HospNum, PatientName, Sex, Age, AdmDate, DcrDate, RoomID,
    DoctorName, PatientType, ChiefComplaint, Disposition, QELNum)
SELECT @ReportDate, O.IdNum, O.HospNum,
       M.LastName || ', ' || M.FirstName || CASE WHEN ISNULL(M.MiddleName, '') = '' THEN '' ELSE ' ' || M.MiddleName END,
       M.Sex, Compute_Age(M.BirthDate, O.AdmDate), O.AdmDate, O.DcrDate, O.RoomID,
       CASE WHEN D.DoctorID IS NULL THEN '' ELSE 'DR. ' || D.FirstName || ' ' || D.LastName END,
       ISNULL(O.PatientType, 'P'), O.ChiefComplaint,
       CASE O.Disposition WHEN '1' THEN 'SENT HOME' WHEN '2' THEN 'ADMITTED' WHEN '3' THEN 'TRANSFERRED'
            WHEN '4' THEN 'ABSCONDED' WHEN '5' THEN 'EXPIRED' ELSE 'IN THE ER' END,
       M.QELNum
FROM PATIENT_DATA..tbOutPatient O
JOIN PATIENT_DATA..tbMaster M ON M.HospNum = O.HospNum
LEFT JOIN BUILD_FILE..tbCoDoctor D ON D.DoctorID = O.DoctorID
WHERE O.OPDType = 'E' AND O.AdmDate < date(@ReportDate, '+1 day')
  AND (O.DcrDate IS NULL OR O.DcrDate >= date(@ReportDate));
