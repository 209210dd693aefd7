-- The adult findings of an admission for print: one row per problem area of
-- pages A to D, its ratings as their list texts, the roles and situations
-- ticked under it and its "others" text. A rating that is not a position of
-- its list prints empty. No rows when the admission has no findings.
-- PARAMETERS: @HospNum varchar(8), @IdNum varchar(12)
WITH RECURSIVE
D AS (SELECT * FROM tbQELAdult_AT_Data WHERE HospNum = @HospNum AND IdNum = @IdNum LIMIT 1),
cmb(k, piece, rest) AS (
    SELECT -1, NULL, ifnull(CmbValues, '') || '|' FROM D
    UNION ALL
    SELECT k + 1, substr(rest, 1, instr(rest, '|') - 1), substr(rest, instr(rest, '|') + 1) FROM cmb WHERE rest <> ''
),
chk(k, piece, rest) AS (
    SELECT -1, NULL, ifnull(ChkValues, '') || '|' FROM D
    UNION ALL
    SELECT k + 1, substr(rest, 1, instr(rest, '|') - 1), substr(rest, instr(rest, '|') + 1) FROM chk WHERE rest <> ''
),
rated(box, pos) AS (
    SELECT k - 1, CAST(trim(piece) AS INTEGER) FROM cmb
    WHERE k >= 1 AND trim(piece) <> '' AND trim(piece) NOT GLOB '*[^0-9]*'
),
ticked(box) AS (SELECT k - 1 FROM chk WHERE k >= 1 AND trim(piece) = '1')
SELECT A.Page, A.Seq,
       CASE A.Page WHEN 'A' THEN 'A. Health and Mental Health'
                   WHEN 'B' THEN 'B. Assesment of Social Functioning'
                   WHEN 'C' THEN 'C. Safety'
                   ELSE 'D. Problems in the Environment' END AS PageTitle,
       A.Caption AS Area,
       ifnull((SELECT L.ItemText FROM rated R JOIN tbQELAdult_AT_ListItems L ON L.List = 'I' AND L.Position = R.pos
               WHERE R.box = A.InteractionBox), '') AS Interaction,
       ifnull((SELECT CASE WHEN R.pos = 4 AND R.box IN (3, 6, 9, 12, 15, 18) THEN '5. very High' ELSE L.ItemText END
               FROM rated R JOIN tbQELAdult_AT_ListItems L ON L.List = 'S' AND L.Position = R.pos
               WHERE R.box = A.SeverityBox), '') AS Severity,
       ifnull((SELECT L.ItemText FROM rated R JOIN tbQELAdult_AT_ListItems L ON L.List = 'D' AND L.Position = R.pos
               WHERE R.box = A.DurationBox), '') AS Duration,
       ifnull((SELECT L.ItemText FROM rated R JOIN tbQELAdult_AT_ListItems L ON L.List = 'C' AND L.Position = R.pos
               WHERE R.box = A.CopingBox), '') AS Coping,
       ifnull((SELECT group_concat(C.Caption, ', ') FROM tbQELAdult_AT_Checks C JOIN ticked T ON T.box = C.ChkIndex
               WHERE C.AreaSeq = A.Seq), '') AS Ticked,
       ifnull(CASE A.SpecNo WHEN 1 THEN D.OtherText1 WHEN 2 THEN D.OtherText2 WHEN 3 THEN D.OtherText3
                            WHEN 4 THEN D.OtherText4 WHEN 5 THEN D.OtherText5 WHEN 6 THEN D.OtherText6
                            WHEN 7 THEN D.OtherText7 WHEN 8 THEN D.OtherText8 WHEN 9 THEN D.OtherText9
                            WHEN 10 THEN D.OtherText10 WHEN 11 THEN D.OtherText11 WHEN 12 THEN D.OtherText12 END,
              '') AS Others
FROM tbQELAdult_AT_Areas A CROSS JOIN D
ORDER BY A.Seq;
