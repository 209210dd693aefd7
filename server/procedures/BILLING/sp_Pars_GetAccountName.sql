-- A company account's name and status (A active).
-- PARAMETERS: @AccountNum varchar(15)
SELECT AccountNum, Company AS AccountName, Company, Status
FROM BILLING..tbCompany
WHERE AccountNum = @AccountNum;
