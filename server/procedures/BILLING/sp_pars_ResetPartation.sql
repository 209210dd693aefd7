-- Undoes an admission's partition: its accounts, moved fee lines and
-- ledger lines not yet invoiced; the admission is single-account again.
-- PARAMETERS: @IDNum varchar(12), @UserID varchar(10)
DELETE FROM BILLING..tbParsPartition WHERE IDNum = LTRIM(RTRIM(@IDNum));
DELETE FROM BILLING..tbParsProfFee WHERE IDNum = LTRIM(RTRIM(@IDNum));
DELETE FROM BILLING..tbparsledger WHERE IDNum = LTRIM(RTRIM(@IDNum)) AND IFNULL(InvoiceNum, '') = '';
UPDATE BILLING..tbparsmaster SET ismultiple = 0 WHERE IDNum = LTRIM(RTRIM(@IDNum));
