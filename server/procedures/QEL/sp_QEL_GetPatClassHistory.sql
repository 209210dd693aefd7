-- The class history of an admission, oldest first, so the latest entry is
-- the last row. Transdate is "mm/dd/yyyy hh:mm:ss", the form the history
-- deletion takes back.
-- PARAMETERS: @IDNum varchar(12)
SELECT strftime('%m/%d/%Y %H:%M:%S', H.TransDate) AS Transdate,
       H.Class,
       H.UserID,
       COALESCE(E.FirstName || ' ' || E.LastName, U.EmployeeName, '') AS UserName
FROM tbQELPatClassHistory H
LEFT JOIN tbQELEmployee E ON E.EmployeeCode = H.UserID
LEFT JOIN PATIENT_DATA..tbSuiteUsers U ON U.EmployeeCode = H.UserID
WHERE H.IDNum = LTRIM(RTRIM(@IDNum))
ORDER BY H.TransDate, H.HistoryID;
