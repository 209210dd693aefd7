-- The number of discharge notices the unit has not cleared yet, leaving out
-- those the ward revoked.
-- PARAMETERS: (none)
SELECT count(*) AS recCount FROM tbQELDischargeNotice WHERE ClearDate IS NULL AND RevokedDate IS NULL;
