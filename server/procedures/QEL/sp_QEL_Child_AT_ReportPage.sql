-- One page of an admission's child assessment for its report: the stored row
-- with the packed answers split into Cmb0, Cmb1, ... (the texts) and Chk0,
-- Chk1, ... ("X" ticked, "-" grey, blank clear). No row when the page was never saved.
-- PARAMETERS: @Hospnum varchar(8), @IdNum varchar(12), @TabNumber int
WITH RECURSIVE
  Pg AS (SELECT * FROM tbQELChild_AT_CSData_Tab
         WHERE Hospnum = @Hospnum AND IdNum = @IdNum AND TabNumber = @TabNumber),
  Cmb(N, V, Rest) AS (SELECT -1, '', substr(cmbATChildTab, 2) || '|' FROM Pg WHERE cmbATChildTab LIKE '|%'
                      UNION ALL
                      SELECT N + 1, substr(Rest, 1, instr(Rest, '|') - 1), substr(Rest, instr(Rest, '|') + 1)
                      FROM Cmb WHERE Rest <> ''),
  Chk(N, V, Rest) AS (SELECT -1, '', substr(chkATChildTab, 2) || '|' FROM Pg WHERE chkATChildTab LIKE '|%'
                      UNION ALL
                      SELECT N + 1, substr(Rest, 1, instr(Rest, '|') - 1), substr(Rest, instr(Rest, '|') + 1)
                      FROM Chk WHERE Rest <> '')
SELECT Pg.*,
       ISNULL((SELECT V FROM Cmb WHERE N = 0), '') AS Cmb0,
       ISNULL((SELECT V FROM Cmb WHERE N = 1), '') AS Cmb1,
       ISNULL((SELECT V FROM Cmb WHERE N = 2), '') AS Cmb2,
       ISNULL((SELECT V FROM Cmb WHERE N = 3), '') AS Cmb3,
       ISNULL((SELECT V FROM Cmb WHERE N = 4), '') AS Cmb4,
       ISNULL((SELECT V FROM Cmb WHERE N = 5), '') AS Cmb5,
       ISNULL((SELECT V FROM Cmb WHERE N = 6), '') AS Cmb6,
       ISNULL((SELECT V FROM Cmb WHERE N = 7), '') AS Cmb7,
       ISNULL((SELECT V FROM Cmb WHERE N = 8), '') AS Cmb8,
       ISNULL((SELECT V FROM Cmb WHERE N = 9), '') AS Cmb9,
       ISNULL((SELECT V FROM Cmb WHERE N = 10), '') AS Cmb10,
       ISNULL((SELECT V FROM Cmb WHERE N = 11), '') AS Cmb11,
       ISNULL((SELECT V FROM Cmb WHERE N = 12), '') AS Cmb12,
       ISNULL((SELECT V FROM Cmb WHERE N = 13), '') AS Cmb13,
       ISNULL((SELECT V FROM Cmb WHERE N = 14), '') AS Cmb14,
       ISNULL((SELECT V FROM Cmb WHERE N = 15), '') AS Cmb15,
       ISNULL((SELECT V FROM Cmb WHERE N = 16), '') AS Cmb16,
       ISNULL((SELECT V FROM Cmb WHERE N = 17), '') AS Cmb17,
       ISNULL((SELECT V FROM Cmb WHERE N = 18), '') AS Cmb18,
       ISNULL((SELECT V FROM Cmb WHERE N = 19), '') AS Cmb19,
       ISNULL((SELECT V FROM Cmb WHERE N = 20), '') AS Cmb20,
       ISNULL((SELECT V FROM Cmb WHERE N = 21), '') AS Cmb21,
       ISNULL((SELECT V FROM Cmb WHERE N = 22), '') AS Cmb22,
       ISNULL((SELECT V FROM Cmb WHERE N = 23), '') AS Cmb23,
       ISNULL((SELECT V FROM Cmb WHERE N = 24), '') AS Cmb24,
       ISNULL((SELECT V FROM Cmb WHERE N = 25), '') AS Cmb25,
       ISNULL((SELECT V FROM Cmb WHERE N = 26), '') AS Cmb26,
       ISNULL((SELECT V FROM Cmb WHERE N = 27), '') AS Cmb27,
       CASE (SELECT V FROM Chk WHERE N = 0) WHEN '1' THEN 'X' WHEN '2' THEN '-' ELSE ' ' END AS Chk0,
       CASE (SELECT V FROM Chk WHERE N = 1) WHEN '1' THEN 'X' WHEN '2' THEN '-' ELSE ' ' END AS Chk1,
       CASE (SELECT V FROM Chk WHERE N = 2) WHEN '1' THEN 'X' WHEN '2' THEN '-' ELSE ' ' END AS Chk2,
       CASE (SELECT V FROM Chk WHERE N = 3) WHEN '1' THEN 'X' WHEN '2' THEN '-' ELSE ' ' END AS Chk3,
       CASE (SELECT V FROM Chk WHERE N = 4) WHEN '1' THEN 'X' WHEN '2' THEN '-' ELSE ' ' END AS Chk4,
       CASE (SELECT V FROM Chk WHERE N = 5) WHEN '1' THEN 'X' WHEN '2' THEN '-' ELSE ' ' END AS Chk5,
       CASE (SELECT V FROM Chk WHERE N = 6) WHEN '1' THEN 'X' WHEN '2' THEN '-' ELSE ' ' END AS Chk6,
       CASE (SELECT V FROM Chk WHERE N = 7) WHEN '1' THEN 'X' WHEN '2' THEN '-' ELSE ' ' END AS Chk7,
       CASE (SELECT V FROM Chk WHERE N = 8) WHEN '1' THEN 'X' WHEN '2' THEN '-' ELSE ' ' END AS Chk8,
       CASE (SELECT V FROM Chk WHERE N = 9) WHEN '1' THEN 'X' WHEN '2' THEN '-' ELSE ' ' END AS Chk9,
       CASE (SELECT V FROM Chk WHERE N = 10) WHEN '1' THEN 'X' WHEN '2' THEN '-' ELSE ' ' END AS Chk10,
       CASE (SELECT V FROM Chk WHERE N = 11) WHEN '1' THEN 'X' WHEN '2' THEN '-' ELSE ' ' END AS Chk11,
       CASE (SELECT V FROM Chk WHERE N = 12) WHEN '1' THEN 'X' WHEN '2' THEN '-' ELSE ' ' END AS Chk12,
       CASE (SELECT V FROM Chk WHERE N = 13) WHEN '1' THEN 'X' WHEN '2' THEN '-' ELSE ' ' END AS Chk13,
       CASE (SELECT V FROM Chk WHERE N = 14) WHEN '1' THEN 'X' WHEN '2' THEN '-' ELSE ' ' END AS Chk14,
       CASE (SELECT V FROM Chk WHERE N = 15) WHEN '1' THEN 'X' WHEN '2' THEN '-' ELSE ' ' END AS Chk15,
       CASE (SELECT V FROM Chk WHERE N = 16) WHEN '1' THEN 'X' WHEN '2' THEN '-' ELSE ' ' END AS Chk16,
       CASE (SELECT V FROM Chk WHERE N = 17) WHEN '1' THEN 'X' WHEN '2' THEN '-' ELSE ' ' END AS Chk17,
       CASE (SELECT V FROM Chk WHERE N = 18) WHEN '1' THEN 'X' WHEN '2' THEN '-' ELSE ' ' END AS Chk18,
       CASE (SELECT V FROM Chk WHERE N = 19) WHEN '1' THEN 'X' WHEN '2' THEN '-' ELSE ' ' END AS Chk19,
       CASE (SELECT V FROM Chk WHERE N = 20) WHEN '1' THEN 'X' WHEN '2' THEN '-' ELSE ' ' END AS Chk20,
       CASE (SELECT V FROM Chk WHERE N = 21) WHEN '1' THEN 'X' WHEN '2' THEN '-' ELSE ' ' END AS Chk21,
       CASE (SELECT V FROM Chk WHERE N = 22) WHEN '1' THEN 'X' WHEN '2' THEN '-' ELSE ' ' END AS Chk22,
       CASE (SELECT V FROM Chk WHERE N = 23) WHEN '1' THEN 'X' WHEN '2' THEN '-' ELSE ' ' END AS Chk23,
       CASE (SELECT V FROM Chk WHERE N = 24) WHEN '1' THEN 'X' WHEN '2' THEN '-' ELSE ' ' END AS Chk24
FROM Pg;
