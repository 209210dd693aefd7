-- The entries of the activity catalogue directly under one code, in the order
-- to show them; code '0' gives the top level. No rows for a leaf.
-- PARAMETERS: @Code varchar(20)
SELECT Code, Description
FROM QEL..tbQELActivity
WHERE ParentCode = LTRIM(RTRIM(@Code))
ORDER BY SortOrder, Code;
