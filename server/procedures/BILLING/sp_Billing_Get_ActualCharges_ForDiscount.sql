-- Starts a discount computation: the work table gets the actual charges of
-- the stay's own bill per revenue code (payments and discounts left out), and
-- the stay's keys, class and class rates are noted beside it. The class is
-- the stay's class in force (QEL..vwQELStayClass).
-- Modes: 3 the admission, 4 the admission with its matching visit @OPD, 7 a
-- visit. The matching visit is billed on its own bill, so it adds no charge.
-- @NewComputation is sent as 1; the work table is emptied either way.
-- PARAMETERS: @IdNum varchar(12), @OPD varchar(12) = '', @Mode int = 3,
--             @NewComputation int = 1
DELETE FROM BILLING..tbDummyDiscountTable;
DELETE FROM BILLING..tbDummyDiscountAdmission;
INSERT INTO BILLING..tbDummyDiscountTable (RevenueID, ActualCharges, Medicare, Discount)
SELECT B.RevenueID, SUM(B.Amount), 0, 0
FROM BILLING..vwBillCharges B
LEFT JOIN BUILD_FILE..tbCoRevenueCode R ON R.RevenueID = B.RevenueID
WHERE B.IdNum = LTRIM(RTRIM(@IdNum)) AND @Mode IN (3, 4, 7)
  AND ISNULL(R.LGRP, 'C') <> 'D'
GROUP BY B.RevenueID
HAVING SUM(B.Amount) <> 0;
WITH K AS (
    SELECT V.IdNum, V.HospNum, V.InPatient, M.QELNum, V.ClassCode
    FROM QEL..vwQELStayClass V
    LEFT JOIN PATIENT_DATA..tbMaster M ON M.HospNum = V.HospNum
    WHERE V.IdNum = LTRIM(RTRIM(@IdNum)) AND ((@Mode IN (3, 4) AND V.InPatient = 1) OR (@Mode = 7 AND V.InPatient = 0))
)
INSERT INTO BILLING..tbDummyDiscountAdmission (IdNum, OPDIdNum, HospNum, QELNum, InPatient, ClassCode, Room,
                                              Procedures, Supplies, Medicines)
SELECT LTRIM(RTRIM(@IdNum)), CASE WHEN @Mode = 4 THEN LTRIM(RTRIM(@OPD)) ELSE NULL END, K.HospNum, K.QELNum,
       ISNULL(K.InPatient, CASE WHEN @Mode = 7 THEN 0 ELSE 1 END), K.ClassCode,
       CASE WHEN K.InPatient = 1 THEN ISNULL(C.Room, 0) ELSE 0 END,
       ISNULL(CASE WHEN K.InPatient = 1 THEN C.Procedures ELSE C.Procedures2 END, 0),
       ISNULL(CASE WHEN K.InPatient = 1 THEN C.Supplies ELSE C.Supplies2 END, 0),
       ISNULL(CASE WHEN K.InPatient = 1 THEN C.Medicines ELSE C.Medicines2 END, 0)
FROM (SELECT 1 AS One) O
LEFT JOIN K ON 1 = 1
LEFT JOIN QEL..tbQELClassification C ON C.Type = K.ClassCode;
