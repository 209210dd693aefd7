-- Adds a fund source under the next free code when the code is empty;
-- otherwise renames the fund source of that code and sets its status.
-- PARAMETERS: @Code varchar(10), @FundSource varchar(100), @Status varchar(1)
INSERT INTO tbQELFundSource (Code, FundSource, Status)
SELECT printf('%03d', IFNULL(L.LastCode, 0) + 1), @FundSource, CAST(@Status AS INTEGER)
FROM (SELECT MAX(CAST(Code AS INTEGER)) AS LastCode FROM tbQELFundSource) L
WHERE LTRIM(RTRIM(@Code)) = '';
UPDATE tbQELFundSource
SET FundSource = @FundSource, Status = CAST(@Status AS INTEGER)
WHERE Code = LTRIM(RTRIM(@Code)) AND LTRIM(RTRIM(@Code)) <> '';
