-- Stores the HMO or company share of one statement line. A hospital charge
-- brings its medicare type; a doctor's fee brings none.
-- PARAMETERS: @IdNum varchar(10), @RevenueID varchar(5), @ItemID varchar(15),
--             @Description varchar(150), @Amount money, @PHIC money, @HMO money,
--             @Excess money, @Discount money, @DrCr char(1), @LGRP char(1),
--             @Payment money, @MedicareType varchar(2) = NULL
INSERT INTO BILLING..tbBillHMOShare (IdNum, RevenueID, ItemID, Description, Amount, PHIC, HMO, Excess, Discount,
                                     DrCr, LGRP, Payment, MedicareType)
VALUES (@IdNum, @RevenueID, @ItemID, @Description, @Amount, @PHIC, @HMO, @Excess, @Discount,
        @DrCr, @LGRP, @Payment, @MedicareType);
