-- The patient of an admission or visit, for an assessment not made yet; no
-- row when the number is unknown.
-- PARAMETERS: @IDNum varchar(12)
WITH A AS (
    SELECT IdNum, HospNum, RoomID FROM PATIENT_DATA..tbPatient WHERE IdNum = LTRIM(RTRIM(@IDNum))
    UNION ALL
    SELECT IdNum, HospNum, RoomID FROM PATIENT_DATA..tbOutPatient WHERE IdNum = LTRIM(RTRIM(@IDNum))
)
SELECT M.LastName || ', ' || M.FirstName || CASE WHEN ISNULL(M.MiddleName, '') = '' THEN '' ELSE ' ' || M.MiddleName END
           AS Name,
       M.HospNum, A.RoomID, A.IdNum AS IDNum
FROM A
JOIN PATIENT_DATA..tbMaster M ON M.HospNum = A.HospNum
LIMIT 1;
