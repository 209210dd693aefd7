-- The bill lines of an admission or visit, room and doctors' fees last. The
-- location is the billing station asking (501 in-patient, 102 out-patient);
-- it does not narrow the lines.
-- PARAMETERS: @IDNum varchar(12), @LocationID varchar(10) = ''
SELECT T.TransNum, T.IdNum, T.HospNum, T.TransDate, T.RevenueID, T.ItemID, T.Description, T.Quantity,
       T.Amount, T.DrCr, T.RefNum, T.LocationID
FROM (
    SELECT TransNum, IdNum, HospNum, TransDate, RevenueID, ItemID, Description, Quantity, Amount, DrCr,
           RefNum, LocationID
    FROM BILLING..tbBillDailyBill WHERE IdNum = LTRIM(RTRIM(@IDNum))
    UNION ALL
    SELECT TransNum, IdNum, HospNum, TransDate, RevenueID, ItemID, Description, Quantity, Amount, DrCr,
           RefNum, LocationID
    FROM BILLING..tbBillOPDailyOut WHERE IdNum = LTRIM(RTRIM(@IDNum))
) T
ORDER BY CASE WHEN T.RevenueID IN ('RA', 'MD') THEN 1 ELSE 0 END, T.TransDate, T.TransNum;
