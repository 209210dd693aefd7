-- What the patient still owes on the hospital's own charges: the charges
-- without doctors' fees, payments and discounts, less Medicare's coverage of
-- them, never below 0. Modes: 6 the admission, 7 the admission and its
-- matching visit @OPD, 10 a visit.
-- PARAMETERS: @IdNum varchar(12), @OPD varchar(12) = '', @Mode int = 6
SELECT MAX(ISNULL((
    SELECT SUM(B.Amount)
    FROM (
        SELECT RevenueID, Amount FROM BILLING..tbBillDailyBill
        WHERE @Mode IN (6, 7) AND IdNum = LTRIM(RTRIM(@IdNum))
        UNION ALL
        SELECT RevenueID, Amount FROM BILLING..tbBillOPDailyOut
        WHERE (@Mode = 7 AND IdNum = LTRIM(RTRIM(@OPD))) OR (@Mode = 10 AND IdNum = LTRIM(RTRIM(@IdNum)))
    ) B
    LEFT JOIN BUILD_FILE..tbCoRevenueCode R ON R.RevenueID = B.RevenueID
    WHERE B.RevenueID NOT IN ('PP', 'QF', 'CP', 'SS', 'MD') AND ISNULL(R.LGRP, 'C') <> 'D'), 0)
  - ISNULL((SELECT SUM(CoveredAmount) FROM BILLING..tbBillPHICCoverage
            WHERE IdNum = LTRIM(RTRIM(@IdNum)) AND RevenueID <> 'MD'), 0), 0) AS [Actual Charges];
