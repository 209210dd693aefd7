-- Sets the pay (P) or service (S) class of an admission or visit, and adds
-- the change, with the class code when one is sent, to the admission's class
-- history. A class code sent is the admission's class from now on: the
-- history entry is a class edit, and the admission's class in force
-- (vwQELStayClass) is the latest of its records and its class edits. The
-- records keep the class their workers saved. The patient's current class
-- follows the latest stay with a class of its own, so an edit of an older
-- stay beside a later classified one leaves it. The unit's discount lines
-- ('QF') of a stay still in hospital were computed under the class before and
-- go with it: the discount computation gives the new class's afresh. A
-- special arrangement's lines, which split its counterpart whatever the
-- class, stay; so does every line of a discharged stay's bill, which only
-- Recompute re-prices. An admission that does not exist changes nothing.
-- PARAMETERS: @IDNum varchar(12), @PatientClass varchar(1), @UserID varchar(10),
--             @ClassCode varchar(5) = ''
UPDATE PATIENT_DATA..tbPatient SET PatientClass = @PatientClass WHERE IdNum = LTRIM(RTRIM(@IDNum));
UPDATE PATIENT_DATA..tbOutPatient SET PatientType = @PatientClass WHERE IdNum = LTRIM(RTRIM(@IDNum));
DELETE FROM BILLING..tbBillDailyBill
WHERE RevenueID = 'QF' AND IdNum = LTRIM(RTRIM(@IDNum)) AND LTRIM(RTRIM(ISNULL(@ClassCode, ''))) <> ''
  AND IdNum IN (SELECT V.IdNum FROM vwQELStayClass V WHERE V.IdNum = LTRIM(RTRIM(@IDNum)) AND V.Discharged = 0)
  AND NOT EXISTS (SELECT 1 FROM vwQELAdmissionArrangement S
                  WHERE S.IDNum = LTRIM(RTRIM(@IDNum)) AND S.IsSpecial = 1 AND ISNULL(S.NC, 0) <> 0);
DELETE FROM BILLING..tbBillOPDailyOut
WHERE RevenueID = 'QF' AND IdNum = LTRIM(RTRIM(@IDNum)) AND LTRIM(RTRIM(ISNULL(@ClassCode, ''))) <> ''
  AND IdNum IN (SELECT V.IdNum FROM vwQELStayClass V WHERE V.IdNum = LTRIM(RTRIM(@IDNum)) AND V.Discharged = 0)
  AND NOT EXISTS (SELECT 1 FROM vwQELAdmissionArrangement S
                  WHERE S.IDNum = LTRIM(RTRIM(@IDNum)) AND S.IsSpecial = 1 AND ISNULL(S.NC, 0) <> 0);
INSERT INTO tbQELPatClassHistory (IDNum, HospNum, TransDate, Class, ClassCode, UserID)
SELECT A.IdNum, A.HospNum, GETDATE(), ISNULL(@PatientClass, ''), UPPER(LTRIM(RTRIM(ISNULL(@ClassCode, '')))), @UserID
FROM (SELECT IdNum, HospNum FROM PATIENT_DATA..tbPatient WHERE IdNum = LTRIM(RTRIM(@IDNum))
      UNION ALL
      SELECT IdNum, HospNum FROM PATIENT_DATA..tbOutPatient WHERE IdNum = LTRIM(RTRIM(@IDNum))) A
LIMIT 1;
UPDATE PATIENT_DATA..tbMaster SET QELClassification = UPPER(LTRIM(RTRIM(@ClassCode)))
WHERE LTRIM(RTRIM(ISNULL(@ClassCode, ''))) <> ''
  AND HospNum IN (SELECT V.HospNum FROM vwQELStayClass V WHERE V.IdNum = LTRIM(RTRIM(@IDNum)))
  AND NOT EXISTS (SELECT 1 FROM vwQELStayClass Later
                  WHERE Later.HospNum = (SELECT V.HospNum FROM vwQELStayClass V WHERE V.IdNum = LTRIM(RTRIM(@IDNum)))
                    AND Later.AdmDate > (SELECT V.AdmDate FROM vwQELStayClass V WHERE V.IdNum = LTRIM(RTRIM(@IDNum)))
                    AND Later.IdNum <> LTRIM(RTRIM(@IDNum)) AND Later.OwnClass IS NOT NULL);
