-- The emergency-room visit an in-patient admission came from: the patient's
-- last ER visit on the day of admission. No row when there is none.
-- PARAMETERS: @IDNum varchar(12)
SELECT O.IdNum AS OPDIdnum
FROM PATIENT_DATA..tbPatient P
JOIN PATIENT_DATA..tbOutPatient O
  ON O.HospNum = P.HospNum AND O.OPDType = 'E'
 AND substr(O.AdmDate, 1, 10) = substr(P.AdmDate, 1, 10)
 AND O.AdmDate <= P.AdmDate
WHERE P.IdNum = @IDNum
ORDER BY O.AdmDate DESC
LIMIT 1;
