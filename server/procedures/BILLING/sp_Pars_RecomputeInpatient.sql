-- What each account of a partitioned admission owes: the ledger lines not
-- yet invoiced are written anew from the partition.
-- PARAMETERS: @IDNum varchar(12)
DELETE FROM BILLING..tbparsledger WHERE IDNum = LTRIM(RTRIM(@IDNum)) AND IFNULL(InvoiceNum, '') = '';
INSERT INTO BILLING..tbparsledger (IDNum, AccountNum, Amount, InvoiceNum, TransDate)
SELECT IDNum, AccountNum, IFNULL(Amount, 0), NULL, GETDATE()
FROM BILLING..tbParsPartition
WHERE IDNum = LTRIM(RTRIM(@IDNum))
  AND AccountNum NOT IN (SELECT AccountNum FROM BILLING..tbparsledger
                         WHERE IDNum = LTRIM(RTRIM(@IDNum)) AND IFNULL(InvoiceNum, '') <> '');
