-- Stores an admission's partition: the primary account and up to five
-- partition accounts with their totals, hospital shares and fee shares. The
-- fee lines of the earlier partition go; the window sends them all again.
-- PARAMETERS: @IDNum varchar(12), @Account3 varchar(15), @Account0 varchar(15),
--             @Account1 varchar(15), @Account2 varchar(15), @Account4 varchar(15),
--             @Account5 varchar(15), @Total3 money, @Total0 money, @Total1 money,
--             @Total2 money, @Total4 money, @Total5 money, @UserID varchar(10),
--             @Hosp3 money, @Hosp0 money, @Hosp1 money, @Hosp2 money, @Hosp4 money,
--             @Hosp5 money, @PF3 money, @PF0 money, @PF1 money, @PF2 money,
--             @PF4 money, @PF5 money
DELETE FROM BILLING..tbParsPartition WHERE IDNum = LTRIM(RTRIM(@IDNum));
DELETE FROM BILLING..tbParsProfFee WHERE IDNum = LTRIM(RTRIM(@IDNum));
INSERT INTO BILLING..tbParsPartition (IDNum, Slot, IsPrimary, AccountNum, Amount, HospBill, ProfFee, UserID, TransDate)
SELECT LTRIM(RTRIM(@IDNum)), S.Slot, S.Slot = 3, S.AccountNum, S.Amount, S.HospBill, S.ProfFee, @UserID, GETDATE()
FROM (SELECT 3 AS Slot, @Account3 AS AccountNum, @Total3 AS Amount, @Hosp3 AS HospBill, @PF3 AS ProfFee
      UNION ALL SELECT 0, @Account0, @Total0, @Hosp0, @PF0
      UNION ALL SELECT 1, @Account1, @Total1, @Hosp1, @PF1
      UNION ALL SELECT 2, @Account2, @Total2, @Hosp2, @PF2
      UNION ALL SELECT 4, @Account4, @Total4, @Hosp4, @PF4
      UNION ALL SELECT 5, @Account5, @Total5, @Hosp5, @PF5) S
WHERE LTRIM(RTRIM(IFNULL(S.AccountNum, ''))) <> '';
