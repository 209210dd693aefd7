-- Sets the pay (P) or service (S) class of an admission or visit, and adds
-- the change, with the class code when one is sent, to the admission's class
-- history. A class code sent is the admission's class from now on: its
-- assessment record (the latest of its assessments) takes it, which every
-- window and report of the admission shows and computes with, and it becomes
-- the patient's current class. The admission's earlier assessments and the
-- patient's other admissions keep theirs. An admission that does not exist
-- changes nothing.
-- PARAMETERS: @IDNum varchar(12), @PatientClass varchar(1), @UserID varchar(10),
--             @ClassCode varchar(5) = ''
UPDATE PATIENT_DATA..tbPatient SET PatientClass = @PatientClass WHERE IdNum = LTRIM(RTRIM(@IDNum));
UPDATE PATIENT_DATA..tbOutPatient SET PatientType = @PatientClass WHERE IdNum = LTRIM(RTRIM(@IDNum));
UPDATE PATIENT_DATA..tbMaster SET QELClassification = UPPER(LTRIM(RTRIM(@ClassCode)))
WHERE LTRIM(RTRIM(ISNULL(@ClassCode, ''))) <> ''
  AND HospNum IN (SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IdNum = LTRIM(RTRIM(@IDNum))
                  UNION ALL
                  SELECT HospNum FROM PATIENT_DATA..tbOutPatient WHERE IdNum = LTRIM(RTRIM(@IDNum)));
UPDATE tbQELAssessmentReferral SET ClassCode = UPPER(LTRIM(RTRIM(@ClassCode)))
WHERE LTRIM(RTRIM(ISNULL(@ClassCode, ''))) <> ''
  AND ARRNum = (SELECT X.ARRNum FROM tbQELAssessmentReferral X WHERE X.IDNum = LTRIM(RTRIM(@IDNum))
                ORDER BY X.AssessDate DESC, X.ARRNum DESC LIMIT 1);
INSERT INTO tbQELPatClassHistory (IDNum, HospNum, TransDate, Class, ClassCode, UserID)
SELECT A.IdNum, A.HospNum, CONVERT(datetime, CONVERT(varchar(19), GETDATE(), 120)),
       ISNULL(@PatientClass, ''), LTRIM(RTRIM(ISNULL(@ClassCode, ''))), @UserID
FROM (SELECT IdNum, HospNum FROM PATIENT_DATA..tbPatient WHERE IdNum = LTRIM(RTRIM(@IDNum))
      UNION ALL
      SELECT IdNum, HospNum FROM PATIENT_DATA..tbOutPatient WHERE IdNum = LTRIM(RTRIM(@IDNum))) A
LIMIT 1;
