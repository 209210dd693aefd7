-- What the patient still owes on the hospital's own charges of a stay's bill
-- before the unit's discount: the charges the bill carries (doctors' fees,
-- payments and discounts aside), less what PHIC and the HMOs pay of them,
-- never below 0. Modes: 6 the admission, 7 the admission with its matching
-- visit @OPD, 10 a visit. The matching visit is billed and paid on its own
-- bill, so it adds nothing here.
-- PARAMETERS: @IdNum varchar(12), @OPD varchar(12) = '', @Mode int = 6
SELECT MAX(ISNULL((
    SELECT SUM(B.Amount)
    FROM BILLING..vwBillCharges B
    LEFT JOIN BUILD_FILE..tbCoRevenueCode R ON R.RevenueID = B.RevenueID
    WHERE B.IdNum = LTRIM(RTRIM(@IdNum)) AND @Mode IN (6, 7, 10)
      AND B.RevenueID <> 'MD' AND ISNULL(R.LGRP, 'C') <> 'D'), 0)
  - ISNULL((SELECT SUM(CoveredAmount) FROM BILLING..tbBillPHICCoverage
            WHERE IdNum = LTRIM(RTRIM(@IdNum)) AND RevenueID <> 'MD'), 0)
  - ISNULL((SELECT SUM(HMO) FROM BILLING..tbBillHMOShare
            WHERE IdNum = LTRIM(RTRIM(@IdNum)) AND RevenueID <> 'MD'), 0), 0) AS [Actual Charges];
