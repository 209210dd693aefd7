-- What the patient still owes on the hospital's own charges: the charges
-- without doctors' fees, payments and discounts, less Medicare's coverage of
-- them, never below 0. Modes: 6 the admission, 7 the admission and its
-- matching visit @OPD, 10 a visit.
-- PARAMETERS: @IdNum varchar(12), @OPD varchar(12) = '', @Mode int = 6
SELECT MAX(ISNULL((
    SELECT SUM(B.Amount)
    FROM BILLING..vwBillCharges B
    LEFT JOIN BUILD_FILE..tbCoRevenueCode R ON R.RevenueID = B.RevenueID
    WHERE ((B.InPatient = 1 AND @Mode IN (6, 7) AND B.IdNum = LTRIM(RTRIM(@IdNum)))
           OR (B.InPatient = 0 AND ((@Mode = 7 AND B.IdNum = LTRIM(RTRIM(@OPD)))
                                    OR (@Mode = 10 AND B.IdNum = LTRIM(RTRIM(@IdNum))))))
      AND B.RevenueID <> 'MD' AND ISNULL(R.LGRP, 'C') <> 'D'), 0)
  - ISNULL((SELECT SUM(CoveredAmount) FROM BILLING..tbBillPHICCoverage
            WHERE IdNum = LTRIM(RTRIM(@IdNum)) AND RevenueID <> 'MD'), 0), 0) AS [Actual Charges];
