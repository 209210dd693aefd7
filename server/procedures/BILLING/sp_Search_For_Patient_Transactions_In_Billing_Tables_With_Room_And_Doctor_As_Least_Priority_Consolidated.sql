-- The bill lines of an in-patient admission together with those of the
-- out-patient or emergency-room visit it came from, room and doctors' fees last.
-- PARAMETERS: @IDNum varchar(12), @OPDIDNum varchar(12)
SELECT T.TransNum, T.IdNum, T.HospNum, T.TransDate, T.RevenueID, T.ItemID, T.Description, T.Quantity,
       T.Amount, T.DrCr, T.RefNum, T.LocationID
FROM (
    SELECT TransNum, IdNum, HospNum, TransDate, RevenueID, ItemID, Description, Quantity, Amount, DrCr,
           RefNum, LocationID
    FROM BILLING..tbBillDailyBill WHERE IdNum = LTRIM(RTRIM(@IDNum))
    UNION ALL
    SELECT TransNum, IdNum, HospNum, TransDate, RevenueID, ItemID, Description, Quantity, Amount, DrCr,
           RefNum, LocationID
    FROM BILLING..tbBillOPDailyOut WHERE IdNum = LTRIM(RTRIM(@OPDIDNum)) AND LTRIM(RTRIM(@OPDIDNum)) <> ''
) T
ORDER BY CASE WHEN T.RevenueID IN ('RA', 'MD') THEN 1 ELSE 0 END, T.TransDate, T.TransNum;
