-- The active items of a revenue centre, by description, in the eleven columns
-- the item list shows: a spare column, description, code, section, the five
-- rates, the QFS rate and the status. The eight centres with a table of their
-- own are told by their exact code; every other code is a section of the
-- other revenues.
-- PARAMETERS: @RevenueID varchar(5)
SELECT dumm, ExamDescription, ExamCode, NucSectionID, RateA, RateB, RateC, RateD, RateE, FixRate, Status
FROM (
SELECT 'LB' AS dumm, LabExam AS ExamDescription, LabExamID AS ExamCode, 'LB' AS NucSectionID,
       RateA, RateB, RateC, RateD, RateE, QFSRate AS FixRate, RecordStatus AS Status
  FROM BUILD_FILE..tbCoLabExam WHERE @RevenueID = 'LB' AND RecordStatus = 'A'
UNION ALL
SELECT 'XR', XrayExam, XrayExamID, 'XR', RateA, RateB, RateC, RateD, RateE, QFSRate, RecordStatus
  FROM BUILD_FILE..tbCoXrayExam WHERE @RevenueID = 'XR' AND RecordStatus = 'A'
UNION ALL
SELECT 'US', UltraExam, UltraExamID, 'US', RateA, RateB, RateC, RateD, RateE, QFSRate, RecordStatus
  FROM BUILD_FILE..tbCoUltraExam WHERE @RevenueID = 'US' AND RecordStatus = 'A'
UNION ALL
SELECT 'CT', CTExam, CTExamID, 'CT', RateA, RateB, RateC, RateD, RateE, QFSRate, RecordStatus
  FROM BUILD_FILE..tbCoCTExam WHERE @RevenueID = 'CT' AND RecordStatus = 'A'
UNION ALL
SELECT 'NU', NucExam, NucExamID, 'NU', RateA, RateB, RateC, RateD, RateE, QFSRate, RecordStatus
  FROM BUILD_FILE..tbCoNucExam WHERE @RevenueID = 'NU' AND RecordStatus = 'A'
UNION ALL
SELECT 'PT', PTExam, PTExamID, 'PT', RateA, RateB, RateC, RateD, RateE, QFSRate, RecordStatus
  FROM BUILD_FILE..tbCoPTExam WHERE @RevenueID = 'PT' AND RecordStatus = 'A'
UNION ALL
SELECT 'PA', RTSExam, RTSExamID, 'PA', RateA, RateB, RateC, RateD, RateE, QFSRate, RecordStatus
  FROM BUILD_FILE..tbCoRTSExam WHERE @RevenueID = 'PA' AND RecordStatus = 'A'
UNION ALL
SELECT 'HS', HSExam, HSExamID, 'HS', RateA, RateB, RateC, RateD, RateE, QFSRate, RecordStatus
  FROM BUILD_FILE..tbCoHSExam WHERE @RevenueID = 'HS' AND RecordStatus = 'A'
UNION ALL
SELECT OthersectionId, OtherRevenue, OtherRevenueID, OthersectionId, RateA, RateB, RateC, RateD, RateE,
       QFSRate, RecordStatus
  FROM BUILD_FILE..tbCoOtherRevenue
  WHERE @RevenueID NOT IN ('LB', 'XR', 'US', 'CT', 'NU', 'PT', 'PA', 'HS') AND OthersectionId = @RevenueID AND RecordStatus = 'A'
) ORDER BY ExamDescription, ExamCode;
