-- Elderly pages @FromPage to @ToPage (1 to 15) of an admission for print: one
-- row per question with its answer; ticked boxes and the chosen option give
-- their captions. A page never saved prints its questions unanswered.
-- PARAMETERS: @HospNum varchar(8), @IdNum varchar(12), @FromPage int, @ToPage int
WITH RECURSIVE
D AS (SELECT * FROM tbQELElder_AT_Data WHERE HospNum = @HospNum AND IdNum = @IdNum LIMIT 1),
P(page, txt) AS (
    SELECT 1, Text1 FROM D UNION ALL SELECT 2, Text2 FROM D UNION ALL SELECT 3, Text3 FROM D
    UNION ALL SELECT 4, Text4 FROM D UNION ALL SELECT 5, Text5 FROM D UNION ALL SELECT 6, Text6 FROM D
    UNION ALL SELECT 7, Text7 FROM D UNION ALL SELECT 8, Text8 FROM D UNION ALL SELECT 9, Text9 FROM D
    UNION ALL SELECT 10, Text10 FROM D UNION ALL SELECT 11, Text11 FROM D UNION ALL SELECT 12, Text12 FROM D
    UNION ALL SELECT 13, Text13 FROM D UNION ALL SELECT 14, Text14 FROM D UNION ALL SELECT 15, Text15 FROM D
),
S(page, k, piece, rest) AS (
    SELECT page, -1, NULL, ifnull(txt, '') || '|' FROM P WHERE page BETWEEN @FromPage AND @ToPage
    UNION ALL
    SELECT page, k + 1, substr(rest, 1, instr(rest, '|') - 1), substr(rest, instr(rest, '|') + 1) FROM S WHERE rest <> ''
),
V AS (
    SELECT I.Page, I.Seq, I.Question, I.Position,
           CASE WHEN I.Choice IS NULL THEN S.piece
                WHEN I.OptionValue <> '' THEN CASE WHEN trim(S.piece) = I.OptionValue THEN I.Choice END
                WHEN trim(S.piece) = '1' THEN I.Choice END AS Answer
    FROM tbQELElder_AT_Items I
    LEFT JOIN S ON S.page = I.Page AND S.k = I.Position
    WHERE I.Page BETWEEN @FromPage AND @ToPage
)
SELECT V.Page, T.Title AS PageTitle, V.Seq, V.Question, ifnull(group_concat(V.Answer, ', '), '') AS Answer
FROM V JOIN tbQELElder_AT_Pages T ON T.Page = V.Page
GROUP BY V.Page, T.Title, V.Seq, V.Question
ORDER BY V.Page, V.Seq;
