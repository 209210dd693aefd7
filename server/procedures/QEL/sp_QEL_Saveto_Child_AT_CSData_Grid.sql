-- Adds one row to a child-assessment grid; the grid keeps its latest rows,
-- as many as it shows, so saving a grid again replaces its rows in order.
-- PARAMETERS: @Hospnum varchar(8), @IdNum varchar(12), @GridNumber int, @RowTag varchar(2),
--             @Col0 varchar(8000), @Col1 varchar(8000), @Col2 varchar(8000), @Col3 varchar(8000),
--             @Col4 varchar(8000), @Col5 varchar(8000), @Col6 varchar(8000), @Col7 varchar(8000),
--             @Col8 varchar(8000), @Col9 varchar(8000), @Col10 varchar(8000), @Col11 varchar(8000)
INSERT INTO tbQELChild_AT_CSData_Grid (Hospnum, IdNum, GridNumber, RowTag, Col0, Col1, Col2, Col3, Col4, Col5, Col6, Col7, Col8, Col9, Col10, Col11)
VALUES (@Hospnum, @IdNum, @GridNumber, @RowTag, @Col0, @Col1, @Col2, @Col3, @Col4, @Col5, @Col6, @Col7, @Col8, @Col9, @Col10, @Col11);
DELETE FROM tbQELChild_AT_CSData_Grid
WHERE Hospnum = @Hospnum AND IdNum = @IdNum AND GridNumber = @GridNumber
  AND RowID NOT IN (SELECT RowID FROM tbQELChild_AT_CSData_Grid
                    WHERE Hospnum = @Hospnum AND IdNum = @IdNum AND GridNumber = @GridNumber
                    ORDER BY RowID DESC
                    LIMIT CASE @GridNumber WHEN 0 THEN 5 WHEN 4 THEN 2 ELSE 3 END);
