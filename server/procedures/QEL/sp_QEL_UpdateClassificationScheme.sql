-- Adds the class of a key it does not hold, replaces the class of a key it
-- holds; the scheme row and the fractions row change together. A class code
-- that another class already has fails on the tables' unique keys.
-- PARAMETERS: @Type varchar(10), @Code varchar(5),
--             @IPDProcedures decimal(9,4), @IPDMedicines decimal(9,4), @IPDSupplies decimal(9,4),
--             @IPDRoom decimal(9,4),
--             @OPDProcedures decimal(9,4), @OPDMedicines decimal(9,4), @OPDSupplies decimal(9,4),
--             @Classification varchar(50), @PerCapitalIncome varchar(100),
--             @LevelPerDependents varchar(2000), @PFRF varchar(200),
--             @IPD varchar(200), @OPD varchar(200)
DELETE FROM QEL..tbQELClassification WHERE SchemeType = LTRIM(RTRIM(@Type));
DELETE FROM QEL..tbQELClassificationScheme WHERE Type = LTRIM(RTRIM(@Type));
INSERT INTO QEL..tbQELClassificationScheme
    (Type, Code, Classification, PerCapitalIncome, LevelPerDependents, PFRF, OPD, IPD)
VALUES (LTRIM(RTRIM(@Type)), LTRIM(RTRIM(@Code)), @Classification, @PerCapitalIncome,
        @LevelPerDependents, @PFRF, @OPD, @IPD);
INSERT INTO QEL..tbQELClassification
    (Type, Code, SchemeType, Room, Procedures, Supplies, Medicines, Procedures2, Supplies2, Medicines2)
VALUES (LTRIM(RTRIM(@Code)), LTRIM(RTRIM(@Code)), LTRIM(RTRIM(@Type)), @IPDRoom, @IPDProcedures,
        @IPDSupplies, @IPDMedicines, @OPDProcedures, @OPDSupplies, @OPDMedicines);
