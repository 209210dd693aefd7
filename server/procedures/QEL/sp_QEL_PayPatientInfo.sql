-- The patient of an admission or visit, for a record not made yet; no row
-- when the number is unknown.
-- PARAMETERS: @IDNum varchar(12)
WITH A AS (
    SELECT IdNum, HospNum, RoomID, DoctorID FROM PATIENT_DATA..tbPatient WHERE IdNum = LTRIM(RTRIM(@IDNum))
    UNION ALL
    SELECT IdNum, HospNum, RoomID, DoctorID FROM PATIENT_DATA..tbOutPatient WHERE IdNum = LTRIM(RTRIM(@IDNum))
)
SELECT M.LastName, M.FirstName, ISNULL(M.MiddleName, '') AS MiddleName, M.HospNum, A.IdNum AS IDNUM,
       CASE WHEN D.DoctorID IS NULL THEN '' ELSE 'DR. ' || D.FirstName || ' ' || D.LastName END AS DoctorName,
       ISNULL(A.RoomID, '') AS RoomID
FROM A
JOIN PATIENT_DATA..tbMaster M ON M.HospNum = A.HospNum
LEFT JOIN BUILD_FILE..tbCoDoctor D ON D.DoctorID = A.DoctorID
LIMIT 1;
