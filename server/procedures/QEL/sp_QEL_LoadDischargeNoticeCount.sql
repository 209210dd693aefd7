-- The number of discharge notices the unit has not cleared yet.
-- PARAMETERS: (none)
SELECT count(*) AS recCount FROM tbQELDischargeNotice WHERE ClearDate IS NULL;
