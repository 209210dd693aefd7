-- The discharge notices that stand, for the inbox: the open ones first, then
-- the cleared ones, newest first within each. ClearDate is null while open.
-- A notice the ward revoked is no longer a discharge: it is left out, and
-- the revoked-notices report lists it instead.
-- PARAMETERS: (none)
SELECT CASE WHEN M.HospNum IS NULL THEN ''
            ELSE M.LastName || ', ' || M.FirstName
                 || CASE WHEN ISNULL(M.MiddleName, '') = '' THEN '' ELSE ' ' || M.MiddleName END END AS PatientName,
       ISNULL(COALESCE(P.RoomID, O.RoomID, O.DepartmentID), '') AS RoomID,
       N.IDNUM, N.DischargeNurse, N.NoticeDate, N.ClearDate
FROM tbQELDischargeNotice N
LEFT JOIN PATIENT_DATA..tbPatient P ON P.IdNum = N.IDNUM
LEFT JOIN PATIENT_DATA..tbOutPatient O ON O.IdNum = N.IDNUM
LEFT JOIN PATIENT_DATA..tbMaster M ON M.HospNum = COALESCE(N.HospNum, P.HospNum, O.HospNum)
WHERE N.RevokedDate IS NULL
ORDER BY CASE WHEN N.ClearDate IS NULL THEN 0 ELSE 1 END, N.NoticeDate DESC, N.NoticeID DESC;
