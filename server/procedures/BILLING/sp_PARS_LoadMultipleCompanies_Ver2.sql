-- The accounts of an admission's saved partition, the primary first, then
-- the partitions in the order of their slots (Slot: where each was saved).
-- PARAMETERS: @IDNum varchar(12)
SELECT P.IsPrimary, P.AccountNum, C.Company, P.Amount, P.HospBill, P.ProfFee, P.Slot
FROM BILLING..tbParsPartition P
LEFT JOIN BILLING..tbCompany C ON C.AccountNum = P.AccountNum
WHERE P.IDNum = LTRIM(RTRIM(@IDNum))
ORDER BY P.IsPrimary DESC, P.Slot;
