-- Prepares the summarized statement of an admission for one user: its bill
-- lines summed by revenue code (credits taken off), with what Medicare (PHIC) and the HMOs or
-- companies pay of each. @OPDIDNum adds a second bill (the visit the
-- admission came from) when given; @Mode 'N' is the plain statement.
-- PARAMETERS: @IDNum varchar(12), @OPDIDNum varchar(12) = '', @Mode char(1) = 'N', @UserID varchar(10) = ''
DELETE FROM BILLING..tbPARSSOAPrepared WHERE IdNum = LTRIM(RTRIM(@IDNum)) AND UserID = @UserID;
INSERT INTO BILLING..tbPARSSOAPrepared (IdNum, UserID, LineGroup, GroupName, RevenueID, Department, Amount, PHIC, HMO,
    Balance)
SELECT LTRIM(RTRIM(@IDNum)), @UserID, G.LineGroup,
       CASE G.LineGroup WHEN 1 THEN 'HOSPITAL CHARGES' WHEN 2 THEN 'PROFESSIONAL FEES' WHEN 3 THEN 'DISCOUNTS'
            ELSE 'PAYMENTS' END,
       G.RevenueID, ISNULL(R.ItemName, G.RevenueID), G.Amount, G.PHIC, G.HMO, G.Amount - G.PHIC - G.HMO
FROM (
    SELECT CASE WHEN L.RevenueID = 'MD' THEN 2 WHEN L.RevenueID = 'QF' THEN 3 WHEN L.RevenueID IN ('PP', 'CP', 'SS') THEN 4 ELSE 1 END
               AS LineGroup,
           L.RevenueID, SUM(L.Amount) AS Amount,
           ISNULL((SELECT SUM(C.CoveredAmount) FROM BILLING..tbBillPHICCoverage C
                   WHERE C.IdNum = LTRIM(RTRIM(@IDNum)) AND C.RevenueID = L.RevenueID), 0) AS PHIC,
           ISNULL((SELECT SUM(H.HMO) FROM BILLING..tbBillHMOShare H
                   WHERE H.IdNum = LTRIM(RTRIM(@IDNum)) AND H.RevenueID = L.RevenueID), 0) AS HMO
    FROM (
        SELECT RevenueID, CASE WHEN DrCr = 'C' THEN -ABS(Amount) ELSE Amount END AS Amount FROM BILLING..tbBillDailyBill WHERE IdNum = LTRIM(RTRIM(@IDNum))
        UNION ALL
        SELECT RevenueID, CASE WHEN DrCr = 'C' THEN -ABS(Amount) ELSE Amount END AS Amount FROM BILLING..tbBillOPDailyOut WHERE IdNum = LTRIM(RTRIM(@IDNum))
        UNION ALL
        SELECT RevenueID, CASE WHEN DrCr = 'C' THEN -ABS(Amount) ELSE Amount END AS Amount FROM BILLING..tbBillOPDailyOut
        WHERE ISNULL(@OPDIDNum, '') <> '' AND IdNum = LTRIM(RTRIM(@OPDIDNum))
    ) L
    GROUP BY L.RevenueID
) G
LEFT JOIN BUILD_FILE..tbCoRevenueCode R ON R.RevenueID = G.RevenueID;
