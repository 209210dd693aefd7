-- The highest number behind a key among the price file's item codes (LB0006
-- for the key LB gives 6), 0 when no code starts with the key.
-- PARAMETERS: @Key varchar(15)
SELECT IFNULL(MAX(CAST(substr(Code, length(@Key) + 1) AS INTEGER)), 0) AS lastnumber
FROM (SELECT LabExamID AS Code FROM BUILD_FILE..tbCoLabExam
  UNION ALL SELECT XrayExamID AS Code FROM BUILD_FILE..tbCoXrayExam
  UNION ALL SELECT UltraExamID AS Code FROM BUILD_FILE..tbCoUltraExam
  UNION ALL SELECT CTExamID AS Code FROM BUILD_FILE..tbCoCTExam
  UNION ALL SELECT NucExamID AS Code FROM BUILD_FILE..tbCoNucExam
  UNION ALL SELECT PTExamID AS Code FROM BUILD_FILE..tbCoPTExam
  UNION ALL SELECT RTSExamID AS Code FROM BUILD_FILE..tbCoRTSExam
  UNION ALL SELECT HSExamID AS Code FROM BUILD_FILE..tbCoHSExam
  UNION ALL SELECT OtherRevenueID AS Code FROM BUILD_FILE..tbCoOtherRevenue)
WHERE upper(substr(Code, 1, length(@Key))) = upper(@Key)
  AND substr(Code, length(@Key) + 1) <> ''
  AND substr(Code, length(@Key) + 1) NOT GLOB '*[^0-9]*';
