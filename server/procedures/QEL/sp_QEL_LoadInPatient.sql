-- In-patient admissions for the patient list.
-- A hospital number and an admission number match exactly, a last name as
-- a prefix; an empty value matches any. With all three empty the list holds
-- the patients in the hospital now (not yet discharged). Ordered by name,
-- the latest stay first. Each search runs on an index: the branch for the
-- first value given finds the stays, the other values filter them.
-- PARAMETERS: @HospNum varchar(20) = '', @LastName varchar(50) = '', @IdNum varchar(20) = ''
WITH InHit AS (
    SELECT IdNum FROM PATIENT_DATA..tbPatient
     WHERE @IdNum <> '' AND IdNum = @IdNum
    UNION ALL
    SELECT IdNum FROM PATIENT_DATA..tbPatient
     WHERE @IdNum = '' AND @HospNum <> '' AND HospNum = @HospNum
    UNION ALL
    SELECT X.IdNum FROM PATIENT_DATA..tbMaster M JOIN PATIENT_DATA..tbPatient X ON X.HospNum = M.HospNum
     WHERE @IdNum = '' AND @HospNum = '' AND @LastName <> ''
       AND M.LastName >= @LastName AND M.LastName < @LastName || char(1114111)
    UNION ALL
    SELECT IdNum FROM PATIENT_DATA..tbPatient
     WHERE @IdNum = '' AND @HospNum = '' AND @LastName = '' AND DcrDate IS NULL
)
SELECT V.IdNum AS IDNUM, V.HospNum, V.AdmDate, M.LastName, M.FirstName, M.MiddleName,
       ISNULL(R.Description, V.RoomID) AS RoomID, ISNULL(M.QELNum, '') AS QEL,
       ISNULL(M.Address, '') || CASE WHEN ISNULL(M.CityMunicipality, '') = '' THEN ''
                                   ELSE ', ' || M.CityMunicipality END AS Address,
       V.DcrDate, V.BillingDate, Compute_Age(M.BirthDate, GETDATE()) AS Age
FROM InHit H
JOIN PATIENT_DATA..tbPatient V ON V.IdNum = H.IdNum
JOIN PATIENT_DATA..tbMaster M ON M.HospNum = V.HospNum
LEFT JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = V.RoomID
WHERE (@HospNum = '' OR V.HospNum = @HospNum)
  AND (@LastName = '' OR (M.LastName >= @LastName AND M.LastName < @LastName || char(1114111)))
ORDER BY LastName, FirstName, MiddleName, AdmDate DESC;
