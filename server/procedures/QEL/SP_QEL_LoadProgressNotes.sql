-- The progress notes of an admission, oldest first; revoked notes are left
-- out. The window reads the columns by position: a blank first column, the
-- note's date and time, the worker's name and code, the note number, then
-- informant, venue, purpose, action taken, result and plan.
-- PARAMETERS: @HospNum varchar(8), @IDNum varchar(12)
SELECT '' AS Mark, N.TransDate AS Transdate,
       CASE WHEN W.EmployeeCode IS NULL THEN ISNULL(N.UserID, '')
            ELSE W.FirstName || ' ' || W.LastName END AS Clerk,
       N.UserID, N.TransNum,
       ISNULL(N.Informant, '') AS FNInformant, ISNULL(N.Venue, '') AS FNVenue, ISNULL(N.Purpose, '') AS FNPurpose,
       ISNULL(N.ActionTaken, '') AS FNAction, ISNULL(N.Result, '') AS FNResult, ISNULL(N.Plan, '') AS FNPlan
FROM tbQELProgressNotes N
LEFT JOIN tbQELEmployee W ON W.EmployeeCode = N.UserID
WHERE N.HospNum = LTRIM(RTRIM(@HospNum)) AND N.IDNum = LTRIM(RTRIM(@IDNum)) AND ISNULL(N.PNStatus, '') <> 'R'
ORDER BY N.TransDate, N.TransNum;
