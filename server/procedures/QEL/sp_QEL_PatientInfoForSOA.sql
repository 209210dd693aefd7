-- The heading of a statement of account: the patient, the account the bill is
-- charged to (the patient's own hospital number when nobody else pays), the
-- stay with its room and attending doctor, and the emergency-room visit the
-- admission came from. No row when the admission or visit is unknown.
-- PARAMETERS: @HospNum varchar(8), @IDNum varchar(12)
WITH A AS (
    SELECT IdNum, HospNum, AdmDate, DcrDate, BillingDate, RoomID, DoctorID FROM PATIENT_DATA..tbPatient
    WHERE IdNum = LTRIM(RTRIM(@IDNum))
    UNION ALL
    SELECT IdNum, HospNum, AdmDate, DcrDate, BillingDate, RoomID, DoctorID FROM PATIENT_DATA..tbOutPatient
    WHERE IdNum = LTRIM(RTRIM(@IDNum))
)
SELECT M.LastName || ', ' || M.FirstName || CASE WHEN ISNULL(M.MiddleName, '') = '' THEN '' ELSE ' ' || M.MiddleName END
           AS PatientName,
       M.Address AS Address1,
       ISNULL(M.CityMunicipality, '') || CASE WHEN ISNULL(M.Province, '') = '' THEN '' ELSE ', ' || M.Province END
           AS Address2,
       ISNULL((SELECT AccountNum FROM BILLING..tbparsmaster P WHERE P.IDNum = A.IdNum ORDER BY P.AccountNum LIMIT 1),
              M.HospNum) AS AccountNum,
       ISNULL((SELECT C.Company FROM BILLING..tbparsmaster P JOIN BILLING..tbCompany C ON C.AccountNum = P.AccountNum
               WHERE P.IDNum = A.IdNum ORDER BY P.AccountNum LIMIT 1), 'PERSONAL') AS Company,
       A.AdmDate, A.DcrDate, A.RoomID, R.RoomRate,
       substr(A.AdmDate, 12, 8) AS AdmTime, substr(A.DcrDate, 12, 8) AS DcrTime,
       ISNULL((SELECT O.IdNum FROM PATIENT_DATA..tbOutPatient O
               WHERE O.HospNum = A.HospNum AND O.OPDType = 'E' AND substr(O.AdmDate, 1, 10) = substr(A.AdmDate, 1, 10)
                 AND O.AdmDate <= A.AdmDate AND O.IdNum <> A.IdNum
               ORDER BY O.AdmDate DESC LIMIT 1), '') AS OPDIdnum,
       A.BillingDate AS Billdate, substr(A.BillingDate, 12, 8) AS BillTime,
       CASE WHEN D.DoctorID IS NULL THEN A.DoctorID ELSE 'DR. ' || D.FirstName || ' ' || D.LastName END AS AttDr,
       Compute_Age(M.BirthDate, A.AdmDate) AS Age
FROM A
JOIN PATIENT_DATA..tbMaster M ON M.HospNum = A.HospNum
LEFT JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = A.RoomID
LEFT JOIN BUILD_FILE..tbCoDoctor D ON D.DoctorID = A.DoctorID
WHERE A.HospNum = LTRIM(RTRIM(@HospNum))
LIMIT 1;
