-- The classification scheme, one row per class, in the columns of the scheme
-- editor's grid: the class, its texts, the two summaries, the seven discount
-- fractions and the row's key last.
-- PARAMETERS: (none)
SELECT S.Code, S.Classification, S.PerCapitalIncome, S.LevelPerDependents, S.PFRF AS [PF/RF],
       S.OPD, S.IPD,
       C.Procedures AS IPDProcedures, C.Medicines AS IPDMedicines, C.Supplies AS IPDSupplies,
       C.Room AS IPDRoom,
       C.Procedures2 AS OPDProcedures, C.Medicines2 AS OPDMedicines, C.Supplies2 AS OPDSupplies,
       S.Type
FROM QEL..tbQELClassificationScheme S
LEFT JOIN QEL..tbQELClassification C ON C.SchemeType = S.Type
ORDER BY S.Code;
