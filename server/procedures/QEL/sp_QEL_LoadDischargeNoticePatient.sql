-- The notice of an admission with its patient, for the clearing window: the
-- open notice when there is one, else the latest, cleared or revoked by the
-- ward (a revoked one with when, by whom and why). No row when the admission
-- has no notice.
-- PARAMETERS: @IDNUM varchar(12)
WITH N AS (
    SELECT * FROM tbQELDischargeNotice
    WHERE IDNUM = LTRIM(RTRIM(@IDNUM))
    ORDER BY CASE WHEN ClearDate IS NULL AND RevokedDate IS NULL THEN 0 ELSE 1 END, NoticeDate DESC, NoticeID DESC
    LIMIT 1
),
A AS (
    SELECT IdNum, HospNum, AdmDate, RoomID, DoctorID FROM PATIENT_DATA..tbPatient
    WHERE IdNum = LTRIM(RTRIM(@IDNUM))
    UNION ALL
    SELECT IdNum, HospNum, AdmDate, ISNULL(RoomID, DepartmentID), DoctorID FROM PATIENT_DATA..tbOutPatient
    WHERE IdNum = LTRIM(RTRIM(@IDNUM))
),
A1 AS (SELECT * FROM A LIMIT 1)
SELECT M.LastName, M.FirstName, M.MiddleName, COALESCE(N.HospNum, A1.HospNum) AS HospNum, N.IDNUM,
       A1.AdmDate,
       CASE WHEN D.DoctorID IS NULL THEN NULL ELSE 'DR. ' || D.FirstName || ' ' || D.LastName END AS Doctor,
       A1.RoomID, N.NoticeDate, N.OrderedDate, N.DischargeNurse, N.Remarks, N.UserId, N.ClearDate, N.ClearRemarks,
       N.RevokedDate, N.RevokedBy, N.RevokeReason
FROM N
LEFT JOIN A1 ON 1 = 1
LEFT JOIN PATIENT_DATA..tbMaster M ON M.HospNum = COALESCE(N.HospNum, A1.HospNum)
LEFT JOIN BUILD_FILE..tbCoDoctor D ON D.DoctorID = A1.DoctorID;
