-- The case history of an admission (else the patient's latest): the
-- documentation kept, the case status with its description, the activities
-- and whether the case is active.
-- PARAMETERS: @HospNum varchar(8), @IDNum varchar(12)
SELECT H.HospNum, H.IDNum, ISNULL(H.docs, '') AS docs, ISNULL(H.casestatus, '') AS casestatus,
       ISNULL(S.CaseStatus, '') AS casedesc, ISNULL(H.activityid, '') AS activityid,
       ISNULL(H.Active, '') AS Active
FROM tbQELCaseHistory H
LEFT JOIN tbQELActive S ON S.Code = H.casestatus
WHERE H.HospNum = LTRIM(RTRIM(@HospNum))
ORDER BY CASE WHEN H.IDNum = LTRIM(RTRIM(@IDNum)) THEN 0 ELSE 1 END, H.UpdatedDate DESC
LIMIT 1;
