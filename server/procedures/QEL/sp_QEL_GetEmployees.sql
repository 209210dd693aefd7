-- The unit's active staff whose code, last name, first name or "last, first"
-- name starts with the search text (blanks around it ignored, any case); all
-- of them for an empty text. Ordered by name.
-- PARAMETERS: @SearchText varchar(60) = ''
SELECT EmployeeCode,
       LastName || ', ' || FirstName
           || CASE WHEN IFNULL(MiddleName, '') = '' THEN '' ELSE ' ' || substr(MiddleName, 1, 1) || '.' END
           AS EmployeeName
FROM QEL..tbQELEmployee
WHERE Status = 'A'
  AND (LTRIM(RTRIM(@SearchText)) = ''
       OR instr(upper(EmployeeCode), upper(LTRIM(RTRIM(@SearchText)))) = 1
       OR instr(upper(LastName), upper(LTRIM(RTRIM(@SearchText)))) = 1
       OR instr(upper(FirstName), upper(LTRIM(RTRIM(@SearchText)))) = 1
       OR instr(upper(LastName || ', ' || FirstName), upper(LTRIM(RTRIM(@SearchText)))) = 1)
ORDER BY LastName, FirstName, EmployeeCode;
