-- Sets the pay (P) or service (S) class of an admission or visit, and adds
-- the change, with the class code when one is sent, to the admission's class
-- history. A class code sent is the admission's class from now on: its
-- assessment record (the latest of its assessments) takes it, which every
-- window and report of the admission shows and computes with, and it becomes
-- the patient's current class. The admission's earlier assessments and the
-- patient's other admissions keep theirs. The unit's discount lines ('QF')
-- of the admission's bill were computed under the class before and go with it,
-- as on the record's save: the discount computation gives the new class's
-- afresh. A special arrangement's lines, which split its counterpart whatever
-- the class, stay. An admission that does not exist changes nothing.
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
DELETE FROM BILLING..tbBillDailyBill
WHERE RevenueID = 'QF' AND IdNum = LTRIM(RTRIM(@IDNum)) AND LTRIM(RTRIM(ISNULL(@ClassCode, ''))) <> ''
  AND NOT EXISTS (SELECT 1 FROM (SELECT X.IsSpecial, X.NC FROM tbQELAssessmentReferral X
                                 WHERE X.IDNum = LTRIM(RTRIM(@IDNum))
                                 ORDER BY X.AssessDate DESC, X.ARRNum DESC LIMIT 1) S
                  WHERE S.IsSpecial = 1 AND ISNULL(S.NC, 0) <> 0);
DELETE FROM BILLING..tbBillOPDailyOut
WHERE RevenueID = 'QF' AND IdNum = LTRIM(RTRIM(@IDNum)) AND LTRIM(RTRIM(ISNULL(@ClassCode, ''))) <> ''
  AND NOT EXISTS (SELECT 1 FROM (SELECT X.IsSpecial, X.NC FROM tbQELAssessmentReferral X
                                 WHERE X.IDNum = LTRIM(RTRIM(@IDNum))
                                 ORDER BY X.AssessDate DESC, X.ARRNum DESC LIMIT 1) S
                  WHERE S.IsSpecial = 1 AND ISNULL(S.NC, 0) <> 0);
INSERT INTO tbQELPatClassHistory (IDNum, HospNum, TransDate, Class, ClassCode, UserID)
SELECT A.IdNum, A.HospNum, CONVERT(datetime, CONVERT(varchar(19), GETDATE(), 120)),
       ISNULL(@PatientClass, ''), LTRIM(RTRIM(ISNULL(@ClassCode, ''))), @UserID
FROM (SELECT IdNum, HospNum FROM PATIENT_DATA..tbPatient WHERE IdNum = LTRIM(RTRIM(@IDNum))
      UNION ALL
      SELECT IdNum, HospNum FROM PATIENT_DATA..tbOutPatient WHERE IdNum = LTRIM(RTRIM(@IDNum))) A
LIMIT 1;
