-- A social worker's name as records show it and the licence number; no row
-- for an unknown code.
-- PARAMETERS: @EmployeeCode varchar(10)
SELECT E.EmployeeCode,
       E.FirstName || ' ' || CASE WHEN ISNULL(E.MiddleName, '') = '' THEN '' ELSE substr(E.MiddleName, 1, 1) || '. ' END
           || E.LastName AS EmployeeName,
       ISNULL(E.LicenseNumber, '') AS lisencenumber,
       ISNULL(E.Position, '') AS Position
FROM tbQELEmployee E
WHERE E.EmployeeCode = LTRIM(RTRIM(@EmployeeCode));
