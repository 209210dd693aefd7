-- Finishes the computation under way and returns its lines: revenue code,
-- department, actual charges, Medicare share, discount. Mode 1 discounts each
-- line by the class rate of its department on what Medicare leaves (doctors'
-- fees whole), never past what Medicare and the HMOs leave of the line; mode
-- 2 keeps the discounts already set (a special arrangement). Either way
-- doctors' fees are discounted by no more than PHIC and the HMOs leave of them, and a stay without a class in force gets no
-- discount at all. With @Save 1 the lines replace the admission's discount
-- lines (@RevenueID) in its bill, under its case number; without a class in
-- force its old lines go and none come.
-- PARAMETERS: @RevenueID varchar(5) = 'QF', @Mode int = 1, @Save int = 1
UPDATE BILLING..tbDummyDiscountTable
SET Discount = round(MAX(ActualCharges - ISNULL(Medicare, 0), 0) * CASE
        WHEN RevenueID = 'MD' THEN 1
        WHEN RevenueID = 'RA' THEN (SELECT Room FROM BILLING..tbDummyDiscountAdmission)
        WHEN RevenueID IN ('XS', 'CU', 'UU', 'RU', 'CS', 'KS', 'OS')
            THEN (SELECT Supplies FROM BILLING..tbDummyDiscountAdmission)
        WHEN RevenueID IN ('RN', 'PH', 'RM', 'XD', 'CN', 'UM')
            THEN (SELECT Medicines FROM BILLING..tbDummyDiscountAdmission)
        WHEN RevenueID IN ('LB', 'PA', 'NU', 'NE', 'XR', 'CT', 'UL', 'HS', 'PT', 'DI', 'OR')
            THEN (SELECT Procedures FROM BILLING..tbDummyDiscountAdmission)
        ELSE 0 END, 2)
WHERE @Mode = 1;
UPDATE BILLING..tbDummyDiscountTable SET Discount = ISNULL(Discount, 0), Medicare = ISNULL(Medicare, 0);
UPDATE BILLING..tbDummyDiscountTable
SET Discount = MIN(Discount, MAX(ActualCharges - Medicare
    - ISNULL((SELECT SUM(H.HMO) FROM BILLING..tbBillHMOShare H
              JOIN BILLING..tbDummyDiscountAdmission K ON H.IdNum = K.IdNum
              WHERE H.RevenueID = BILLING..tbDummyDiscountTable.RevenueID), 0), 0))
WHERE @Mode = 1 AND RevenueID <> 'MD';
UPDATE BILLING..tbDummyDiscountTable
SET Discount = MIN(Discount, MAX(ActualCharges
    - ISNULL((SELECT SUM(P.CoveredAmount) FROM BILLING..tbBillPHICCoverage P
              JOIN BILLING..tbDummyDiscountAdmission K ON P.IdNum = K.IdNum WHERE P.RevenueID = 'MD'), 0)
    - ISNULL((SELECT SUM(H.HMO) FROM BILLING..tbBillHMOShare H
              JOIN BILLING..tbDummyDiscountAdmission K ON H.IdNum = K.IdNum WHERE H.RevenueID = 'MD'), 0), 0))
WHERE RevenueID = 'MD';
UPDATE BILLING..tbDummyDiscountTable SET Discount = 0
WHERE NOT EXISTS (SELECT 1 FROM BILLING..tbDummyDiscountAdmission WHERE LTRIM(RTRIM(ISNULL(ClassCode, ''))) <> '');
DELETE FROM BILLING..tbBillDailyBill
WHERE @Save = 1 AND RevenueID = @RevenueID
  AND IdNum IN (SELECT IdNum FROM BILLING..tbDummyDiscountAdmission WHERE InPatient = 1);
DELETE FROM BILLING..tbBillOPDailyOut
WHERE @Save = 1 AND RevenueID = @RevenueID
  AND IdNum IN (SELECT IdNum FROM BILLING..tbDummyDiscountAdmission WHERE InPatient = 0);
INSERT INTO BILLING..tbBillDailyBill (IdNum, HospNum, TransDate, RevenueID, ItemID, Description, Quantity, Amount,
                                      DrCr, RefNum, DiscountCharges, DiscountMedicare)
SELECT K.IdNum, K.HospNum, GETDATE(), @RevenueID, D.RevenueID, ISNULL(R.ItemName, D.RevenueID), 1, 0 - D.Discount, 'C',
       K.QELNum, D.ActualCharges, D.Medicare
FROM BILLING..tbDummyDiscountTable D
JOIN BILLING..tbDummyDiscountAdmission K ON K.InPatient = 1
LEFT JOIN BUILD_FILE..tbCoRevenueCode R ON R.RevenueID = D.RevenueID
WHERE @Save = 1 AND LTRIM(RTRIM(ISNULL(K.ClassCode, ''))) <> ''
ORDER BY ISNULL(R.ItemName, D.RevenueID), D.RevenueID;
INSERT INTO BILLING..tbBillOPDailyOut (IdNum, HospNum, TransDate, RevenueID, ItemID, Description, Quantity, Amount,
                                       DrCr, RefNum, DiscountCharges, DiscountMedicare)
SELECT K.IdNum, K.HospNum, GETDATE(), @RevenueID, D.RevenueID, ISNULL(R.ItemName, D.RevenueID), 1, 0 - D.Discount, 'C',
       K.QELNum, D.ActualCharges, D.Medicare
FROM BILLING..tbDummyDiscountTable D
JOIN BILLING..tbDummyDiscountAdmission K ON K.InPatient = 0
LEFT JOIN BUILD_FILE..tbCoRevenueCode R ON R.RevenueID = D.RevenueID
WHERE @Save = 1 AND LTRIM(RTRIM(ISNULL(K.ClassCode, ''))) <> ''
ORDER BY ISNULL(R.ItemName, D.RevenueID), D.RevenueID;
SELECT D.RevenueID, ISNULL(R.ItemName, D.RevenueID) AS Department, D.ActualCharges AS [Actual Charges],
       D.Medicare, D.Discount
FROM BILLING..tbDummyDiscountTable D
LEFT JOIN BUILD_FILE..tbCoRevenueCode R ON R.RevenueID = D.RevenueID
ORDER BY ISNULL(R.ItemName, D.RevenueID), D.RevenueID;
