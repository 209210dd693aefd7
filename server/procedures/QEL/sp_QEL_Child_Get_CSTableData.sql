-- The stored rows of one child-assessment grid in grid order: the twelve cells
-- first, then the row tag. @Filter is accepted and not used.
-- PARAMETERS: @Hospnum varchar(8), @IdNum varchar(12), @GridNumber int, @Filter varchar(50) = ''
SELECT ISNULL(Col0, '') AS Col0, ISNULL(Col1, '') AS Col1, ISNULL(Col2, '') AS Col2, ISNULL(Col3, '') AS Col3, ISNULL(Col4, '') AS Col4, ISNULL(Col5, '') AS Col5, ISNULL(Col6, '') AS Col6, ISNULL(Col7, '') AS Col7, ISNULL(Col8, '') AS Col8, ISNULL(Col9, '') AS Col9, ISNULL(Col10, '') AS Col10, ISNULL(Col11, '') AS Col11, RowTag,
       CASE WHEN GridNumber = 4 THEN CASE RowTag WHEN '1' THEN 'Self' WHEN '2' THEN 'Others' ELSE '' END ELSE '' END AS RowLabel
FROM tbQELChild_AT_CSData_Grid
WHERE Hospnum = @Hospnum AND IdNum = @IdNum AND GridNumber = @GridNumber
ORDER BY RowID;
