-- Records the problems presented and the worker's assessment of an admission's
-- intake sheet, creating the sheet's row when the sheet has none yet. The six
-- flags come as '1' or '0'.
-- PARAMETERS: @IDNum varchar(12), @HospNum varchar(8), @chkHealthCondition bit, @chkFoodNutrition bit,
--             @chkEmployment bit, @chkEconomicRes bit, @chkHousing bit, @chkOthersProblem bit,
--             @txtTextSpecified varchar(500), @txtSWAssesment varchar(2000)
INSERT INTO tbQELIntakeSheet (HospNum, IDNum)
SELECT LTRIM(RTRIM(@HospNum)), LTRIM(RTRIM(@IDNum))
WHERE NOT EXISTS (SELECT 1 FROM tbQELIntakeSheet
                  WHERE HospNum = LTRIM(RTRIM(@HospNum)) AND IDNum = LTRIM(RTRIM(@IDNum)));

UPDATE tbQELIntakeSheet
SET chkHealthCondition = @chkHealthCondition, chkFoodNutrition = @chkFoodNutrition,
    chkEmployment = @chkEmployment, chkEconomicRes = @chkEconomicRes, chkHousing = @chkHousing,
    chkOthersProblem = @chkOthersProblem, txtTextSpecified = @txtTextSpecified,
    txtSWAssesment = @txtSWAssesment
WHERE HospNum = LTRIM(RTRIM(@HospNum)) AND IDNum = LTRIM(RTRIM(@IDNum));
