-- Fills tbAdmStatistics with the in-patient counts of a period (both days
-- included), pay and service apart: admissions by kind, discharges, the
-- patients in the hospital at the period's end, and the admissions the unit
-- assessed, by class. Replaces what the last run left.
-- PARAMETERS: @StartDate datetime, @EndDate datetime
DELETE FROM PATIENT_DATA..tbAdmStatistics;
INSERT INTO PATIENT_DATA..tbAdmStatistics (StartDate, EndDate, SortOrder, Section, Item, Pay, Service, Total)
SELECT @StartDate, @EndDate, 1, 'I. ADMISSIONS',
       CASE P.AdmType WHEN 'E' THEN 'Through the emergency room' ELSE 'Direct admission' END,
       SUM(CASE WHEN ISNULL(P.PatientClass, 'P') = 'S' THEN 0 ELSE 1 END),
       SUM(CASE WHEN P.PatientClass = 'S' THEN 1 ELSE 0 END), COUNT(*)
FROM PATIENT_DATA..tbPatient P
WHERE P.AdmDate >= date(@StartDate) AND P.AdmDate < date(@EndDate, '+1 day')
GROUP BY CASE P.AdmType WHEN 'E' THEN 'Through the emergency room' ELSE 'Direct admission' END;
INSERT INTO PATIENT_DATA..tbAdmStatistics (StartDate, EndDate, SortOrder, Section, Item, Pay, Service, Total)
SELECT @StartDate, @EndDate, 2, 'II. DISCHARGES', 'Discharged',
       SUM(CASE WHEN ISNULL(P.PatientClass, 'P') = 'S' THEN 0 ELSE 1 END),
       SUM(CASE WHEN P.PatientClass = 'S' THEN 1 ELSE 0 END), COUNT(*)
FROM PATIENT_DATA..tbPatient P
WHERE P.DcrDate >= date(@StartDate) AND P.DcrDate < date(@EndDate, '+1 day')
HAVING COUNT(*) > 0;
INSERT INTO PATIENT_DATA..tbAdmStatistics (StartDate, EndDate, SortOrder, Section, Item, Pay, Service, Total)
SELECT @StartDate, @EndDate, 3, 'III. IN THE HOSPITAL AT THE END OF THE PERIOD', 'Patients',
       SUM(CASE WHEN ISNULL(P.PatientClass, 'P') = 'S' THEN 0 ELSE 1 END),
       SUM(CASE WHEN P.PatientClass = 'S' THEN 1 ELSE 0 END), COUNT(*)
FROM PATIENT_DATA..tbPatient P
WHERE P.AdmDate < date(@EndDate, '+1 day') AND (P.DcrDate IS NULL OR P.DcrDate >= date(@EndDate, '+1 day'))
HAVING COUNT(*) > 0;
INSERT INTO PATIENT_DATA..tbAdmStatistics (StartDate, EndDate, SortOrder, Section, Item, Pay, Service, Total)
SELECT @StartDate, @EndDate, 4, 'IV. ADMISSIONS ASSESSED BY THE UNIT', 'Class ' || A.ClassCode,
       SUM(CASE WHEN ISNULL(P.PatientClass, 'P') = 'S' THEN 0 ELSE 1 END),
       SUM(CASE WHEN P.PatientClass = 'S' THEN 1 ELSE 0 END), COUNT(*)
FROM PATIENT_DATA..tbPatient P
JOIN (SELECT IDNum, ClassCode FROM QEL..tbQELAssessmentReferral R
      WHERE ARRNum = (SELECT MAX(ARRNum) FROM QEL..tbQELAssessmentReferral X WHERE X.IDNum = R.IDNum)) A
  ON A.IDNum = P.IdNum
WHERE P.AdmDate >= date(@StartDate) AND P.AdmDate < date(@EndDate, '+1 day')
GROUP BY A.ClassCode;
