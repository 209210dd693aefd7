-- The company accounts an admission or visit is charged to; no row when it
-- has none.
-- PARAMETERS: @IDNum varchar(12)
SELECT P.IDNum, P.AccountNum, C.Company
FROM BILLING..tbparsmaster P
JOIN BILLING..tbCompany C ON C.AccountNum = P.AccountNum
WHERE P.IDNum = @IDNum;
