-- Admissions and visits of every kind (in-patient, out-patient, emergency
-- room) for the patient list.
-- A hospital number and an admission number match exactly, a last name as
-- a prefix; an empty value matches any. With all three empty the list holds
-- the patients in the hospital now (not yet discharged). Ordered by name,
-- the latest stay first. One branch runs for the values given, each on an
-- index: the admission number, else the hospital number, else the name.
-- PARAMETERS: @HospNum varchar(20) = '', @LastName varchar(50) = '', @IdNum varchar(20) = ''
-- admission number
SELECT V.IdNum AS IDNUM, V.HospNum, V.AdmDate, M.LastName, M.FirstName, M.MiddleName,
       ISNULL(R.Description, V.RoomID) AS RoomID, ISNULL(M.QELNum, '') AS QEL,
       ISNULL(M.Address, '') || CASE WHEN ISNULL(M.CityMunicipality, '') = '' THEN ''
                                   ELSE ', ' || M.CityMunicipality END AS Address,
       V.DcrDate, V.BillingDate, Compute_Age(M.BirthDate, GETDATE()) AS Age
FROM PATIENT_DATA..tbPatient V
JOIN PATIENT_DATA..tbMaster M ON M.HospNum = V.HospNum
LEFT JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = V.RoomID
WHERE @IdNum <> '' AND V.IdNum = @IdNum
  AND (@HospNum = '' OR V.HospNum = @HospNum)
  AND (@LastName = '' OR (M.LastName >= @LastName AND M.LastName < @LastName || char(1114111)))
UNION ALL
-- hospital number
SELECT V.IdNum AS IDNUM, V.HospNum, V.AdmDate, M.LastName, M.FirstName, M.MiddleName,
       ISNULL(R.Description, V.RoomID) AS RoomID, ISNULL(M.QELNum, '') AS QEL,
       ISNULL(M.Address, '') || CASE WHEN ISNULL(M.CityMunicipality, '') = '' THEN ''
                                   ELSE ', ' || M.CityMunicipality END AS Address,
       V.DcrDate, V.BillingDate, Compute_Age(M.BirthDate, GETDATE()) AS Age
FROM PATIENT_DATA..tbPatient V
JOIN PATIENT_DATA..tbMaster M ON M.HospNum = V.HospNum
LEFT JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = V.RoomID
WHERE @IdNum = '' AND @HospNum <> '' AND V.HospNum = @HospNum
  AND (@LastName = '' OR (M.LastName >= @LastName AND M.LastName < @LastName || char(1114111)))
UNION ALL
-- last name
SELECT V.IdNum AS IDNUM, V.HospNum, V.AdmDate, M.LastName, M.FirstName, M.MiddleName,
       ISNULL(R.Description, V.RoomID) AS RoomID, ISNULL(M.QELNum, '') AS QEL,
       ISNULL(M.Address, '') || CASE WHEN ISNULL(M.CityMunicipality, '') = '' THEN ''
                                   ELSE ', ' || M.CityMunicipality END AS Address,
       V.DcrDate, V.BillingDate, Compute_Age(M.BirthDate, GETDATE()) AS Age
FROM PATIENT_DATA..tbMaster M
CROSS JOIN PATIENT_DATA..tbPatient V
LEFT JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = V.RoomID
WHERE @IdNum = '' AND @HospNum = '' AND @LastName <> ''
  AND M.LastName >= @LastName AND M.LastName < @LastName || char(1114111)
  AND V.HospNum = M.HospNum
UNION ALL
-- nothing given: in the hospital now
SELECT V.IdNum AS IDNUM, V.HospNum, V.AdmDate, M.LastName, M.FirstName, M.MiddleName,
       ISNULL(R.Description, V.RoomID) AS RoomID, ISNULL(M.QELNum, '') AS QEL,
       ISNULL(M.Address, '') || CASE WHEN ISNULL(M.CityMunicipality, '') = '' THEN ''
                                   ELSE ', ' || M.CityMunicipality END AS Address,
       V.DcrDate, V.BillingDate, Compute_Age(M.BirthDate, GETDATE()) AS Age
FROM PATIENT_DATA..tbPatient V
JOIN PATIENT_DATA..tbMaster M ON M.HospNum = V.HospNum
LEFT JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = V.RoomID
WHERE @IdNum = '' AND @HospNum = '' AND @LastName = '' AND V.DcrDate IS NULL
UNION ALL
-- visit number
SELECT V.IdNum AS IDNUM, V.HospNum, V.AdmDate, M.LastName, M.FirstName, M.MiddleName,
       CASE WHEN V.OPDType = 'E' THEN ISNULL(V.RoomID, V.DepartmentID) ELSE V.DepartmentID END AS RoomID,
       ISNULL(M.QELNum, '') AS QEL,
       ISNULL(M.Address, '') || CASE WHEN ISNULL(M.CityMunicipality, '') = '' THEN ''
                                   ELSE ', ' || M.CityMunicipality END AS Address,
       V.DcrDate, V.BillingDate, Compute_Age(M.BirthDate, GETDATE()) AS Age
FROM PATIENT_DATA..tbOutPatient V
JOIN PATIENT_DATA..tbMaster M ON M.HospNum = V.HospNum
WHERE @IdNum <> '' AND V.IdNum = @IdNum
  AND (@HospNum = '' OR V.HospNum = @HospNum)
  AND (@LastName = '' OR (M.LastName >= @LastName AND M.LastName < @LastName || char(1114111)))
UNION ALL
-- hospital number
SELECT V.IdNum AS IDNUM, V.HospNum, V.AdmDate, M.LastName, M.FirstName, M.MiddleName,
       CASE WHEN V.OPDType = 'E' THEN ISNULL(V.RoomID, V.DepartmentID) ELSE V.DepartmentID END AS RoomID,
       ISNULL(M.QELNum, '') AS QEL,
       ISNULL(M.Address, '') || CASE WHEN ISNULL(M.CityMunicipality, '') = '' THEN ''
                                   ELSE ', ' || M.CityMunicipality END AS Address,
       V.DcrDate, V.BillingDate, Compute_Age(M.BirthDate, GETDATE()) AS Age
FROM PATIENT_DATA..tbOutPatient V
JOIN PATIENT_DATA..tbMaster M ON M.HospNum = V.HospNum
WHERE @IdNum = '' AND @HospNum <> '' AND V.HospNum = @HospNum
  AND (@LastName = '' OR (M.LastName >= @LastName AND M.LastName < @LastName || char(1114111)))
UNION ALL
-- last name
SELECT V.IdNum AS IDNUM, V.HospNum, V.AdmDate, M.LastName, M.FirstName, M.MiddleName,
       CASE WHEN V.OPDType = 'E' THEN ISNULL(V.RoomID, V.DepartmentID) ELSE V.DepartmentID END AS RoomID,
       ISNULL(M.QELNum, '') AS QEL,
       ISNULL(M.Address, '') || CASE WHEN ISNULL(M.CityMunicipality, '') = '' THEN ''
                                   ELSE ', ' || M.CityMunicipality END AS Address,
       V.DcrDate, V.BillingDate, Compute_Age(M.BirthDate, GETDATE()) AS Age
FROM PATIENT_DATA..tbMaster M
CROSS JOIN PATIENT_DATA..tbOutPatient V
WHERE @IdNum = '' AND @HospNum = '' AND @LastName <> ''
  AND M.LastName >= @LastName AND M.LastName < @LastName || char(1114111)
  AND V.HospNum = M.HospNum
UNION ALL
-- nothing given: in the hospital now
SELECT V.IdNum AS IDNUM, V.HospNum, V.AdmDate, M.LastName, M.FirstName, M.MiddleName,
       CASE WHEN V.OPDType = 'E' THEN ISNULL(V.RoomID, V.DepartmentID) ELSE V.DepartmentID END AS RoomID,
       ISNULL(M.QELNum, '') AS QEL,
       ISNULL(M.Address, '') || CASE WHEN ISNULL(M.CityMunicipality, '') = '' THEN ''
                                   ELSE ', ' || M.CityMunicipality END AS Address,
       V.DcrDate, V.BillingDate, Compute_Age(M.BirthDate, GETDATE()) AS Age
FROM PATIENT_DATA..tbOutPatient V
JOIN PATIENT_DATA..tbMaster M ON M.HospNum = V.HospNum
WHERE @IdNum = '' AND @HospNum = '' AND @LastName = '' AND V.DcrDate IS NULL
ORDER BY LastName, FirstName, MiddleName, AdmDate DESC;
