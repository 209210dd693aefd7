-- Stores the QFS type and rate of one item of a revenue centre; the centre's
-- code picks the table as in sp_Bui_Find_Revenue_Center_Items_Active.
-- PARAMETERS: @RevenueID varchar(5), @ItemID varchar(15), @QFSType varchar(1),
--             @QFSRate decimal(5,4)
UPDATE BUILD_FILE..tbCoLabExam SET QFSType = @QFSType, QFSRate = @QFSRate
WHERE @RevenueID = 'LB' AND LabExamID = @ItemID;
UPDATE BUILD_FILE..tbCoXrayExam SET QFSType = @QFSType, QFSRate = @QFSRate
WHERE @RevenueID = 'XR' AND XrayExamID = @ItemID;
UPDATE BUILD_FILE..tbCoUltraExam SET QFSType = @QFSType, QFSRate = @QFSRate
WHERE @RevenueID = 'US' AND UltraExamID = @ItemID;
UPDATE BUILD_FILE..tbCoCTExam SET QFSType = @QFSType, QFSRate = @QFSRate
WHERE @RevenueID = 'CT' AND CTExamID = @ItemID;
UPDATE BUILD_FILE..tbCoNucExam SET QFSType = @QFSType, QFSRate = @QFSRate
WHERE @RevenueID = 'NU' AND NucExamID = @ItemID;
UPDATE BUILD_FILE..tbCoPTExam SET QFSType = @QFSType, QFSRate = @QFSRate
WHERE @RevenueID = 'PT' AND PTExamID = @ItemID;
UPDATE BUILD_FILE..tbCoRTSExam SET QFSType = @QFSType, QFSRate = @QFSRate
WHERE @RevenueID = 'PA' AND RTSExamID = @ItemID;
UPDATE BUILD_FILE..tbCoHSExam SET QFSType = @QFSType, QFSRate = @QFSRate
WHERE @RevenueID = 'HS' AND HSExamID = @ItemID;
UPDATE BUILD_FILE..tbCoOtherRevenue SET QFSType = @QFSType, QFSRate = @QFSRate
WHERE @RevenueID NOT IN ('LB', 'XR', 'US', 'CT', 'NU', 'PT', 'PA', 'HS') AND OthersectionId = @RevenueID AND OtherRevenueID = @ItemID;
