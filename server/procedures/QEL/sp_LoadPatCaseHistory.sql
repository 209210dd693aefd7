-- The case history of an admission: the documentation kept, the case status
-- with its description, the activities and whether the case is active. An
-- admission with none yet has the case status and active flag its intake
-- sheet recorded (nothing documented, no activities); without that either,
-- the patient's latest case history.
-- PARAMETERS: @HospNum varchar(8), @IDNum varchar(12)
WITH C AS (
    SELECT H.HospNum, H.IDNum, ISNULL(H.docs, '') AS docs, ISNULL(H.casestatus, '') AS casestatus,
           ISNULL(H.activityid, '') AS activityid, ISNULL(H.Active, '') AS Active,
           CASE WHEN H.IDNum = LTRIM(RTRIM(@IDNum)) THEN 0 ELSE 2 END AS Rank, H.UpdatedDate
    FROM tbQELCaseHistory H
    WHERE H.HospNum = LTRIM(RTRIM(@HospNum))
    UNION ALL
    SELECT S.HospNum, S.IDNum, '', ISNULL(S.CaseStatus, ''), '', ISNULL(S.ActiveStatus, ''), 1, NULL
    FROM tbQELIntakeSheet S
    WHERE S.HospNum = LTRIM(RTRIM(@HospNum)) AND S.IDNum = LTRIM(RTRIM(@IDNum))
      AND (ISNULL(S.CaseStatus, '') <> '' OR ISNULL(S.ActiveStatus, '') <> '')
)
SELECT C.HospNum, C.IDNum, C.docs, C.casestatus, ISNULL(A.CaseStatus, '') AS casedesc, C.activityid, C.Active
FROM C
LEFT JOIN tbQELActive A ON A.Code = C.casestatus
ORDER BY C.Rank, C.UpdatedDate DESC
LIMIT 1;
