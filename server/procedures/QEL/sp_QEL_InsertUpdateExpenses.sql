-- Records the household's monthly expenses of an admission or visit, or
-- replaces them. Every value is kept as typed.
-- PARAMETERS: @IdNum varchar(12), @HospNum varchar(8), @ExpHouseAndLot varchar(50),
--             @ExpLight varchar(50), @ExpWater varchar(50), @TypeHouseAndLot varchar(50),
--             @TypeLightSource varchar(50), @TypeWaterSource varchar(50), @ExpFood varchar(50),
--             @ExpEducation varchar(50), @ExpClothing varchar(50), @ExpTranspo varchar(50),
--             @ExpHouseHelp varchar(50), @ExpMedical varchar(50), @ExpInsurance varchar(50),
--             @ExpOthers varchar(50)
INSERT INTO tbQELExpensesList (IdNum, HospNum, EntryDate)
SELECT LTRIM(RTRIM(@IdNum)), LTRIM(RTRIM(@HospNum)), GETDATE()
WHERE NOT EXISTS (SELECT 1 FROM tbQELExpensesList
                  WHERE IdNum = LTRIM(RTRIM(@IdNum)) AND HospNum = LTRIM(RTRIM(@HospNum)));

UPDATE tbQELExpensesList
SET ExpHouseAndLot = @ExpHouseAndLot, ExpLight = @ExpLight, ExpWater = @ExpWater,
    TypeHouseAndLot = @TypeHouseAndLot, TypeLightSource = @TypeLightSource,
    TypeWaterSource = @TypeWaterSource, ExpFood = @ExpFood, ExpEducation = @ExpEducation,
    ExpClothing = @ExpClothing, ExpTranspo = @ExpTranspo, ExpHouseHelp = @ExpHouseHelp,
    ExpMedical = @ExpMedical, ExpInsurance = @ExpInsurance, ExpOthers = @ExpOthers
WHERE IdNum = LTRIM(RTRIM(@IdNum)) AND HospNum = LTRIM(RTRIM(@HospNum));
