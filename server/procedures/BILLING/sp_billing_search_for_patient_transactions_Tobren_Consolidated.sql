-- The bill lines of an in-patient admission and of an out-patient or
-- emergency-room visit (either number may be empty) with what a bill summary
-- needs: the ledger group (LGRP) of the revenue code and the hemodialysis request.
-- PARAMETERS: @IDNum varchar(12), @OPDIDNum varchar(12) = ''
SELECT T.TransNum, T.IdNum, T.TransDate, T.RevenueID, T.ItemID, T.Description, T.Amount, T.DrCr,
       T.RefNum, T.LocationID, T.HemoRequest AS hemorequest, ISNULL(R.LGRP, '') AS LGRP
FROM (
    SELECT TransNum, IdNum, TransDate, RevenueID, ItemID, Description, Amount, DrCr, RefNum, LocationID,
           HemoRequest
    FROM BILLING..tbBillDailyBill
    WHERE LTRIM(RTRIM(@IDNum)) <> '' AND IdNum = LTRIM(RTRIM(@IDNum))
    UNION ALL
    SELECT TransNum, IdNum, TransDate, RevenueID, ItemID, Description, Amount, DrCr, RefNum, LocationID,
           HemoRequest
    FROM BILLING..tbBillOPDailyOut
    WHERE LTRIM(RTRIM(@IDNum)) <> '' AND IdNum = LTRIM(RTRIM(@IDNum))
    UNION ALL
    SELECT TransNum, IdNum, TransDate, RevenueID, ItemID, Description, Amount, DrCr, RefNum, LocationID,
           HemoRequest
    FROM BILLING..tbBillOPDailyOut
    WHERE LTRIM(RTRIM(@OPDIDNum)) <> '' AND IdNum = LTRIM(RTRIM(@OPDIDNum))
      AND LTRIM(RTRIM(@OPDIDNum)) <> LTRIM(RTRIM(@IDNum))
) T
LEFT JOIN BUILD_FILE..tbCoRevenueCode R ON R.RevenueID = T.RevenueID
ORDER BY T.TransDate, T.TransNum;
