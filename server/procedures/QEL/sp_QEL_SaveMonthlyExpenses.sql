-- Keeps one row of monthly expenses per patient. The total arrives as the
-- panel shows it ("1500.00 Php") and is stored as its number.
-- PARAMETERS: @HospNum varchar(8), @Electric money, @Candle money, @Kerosine money, @OtherLight money,
--             @Gas money, @Firewood money, @Charcoal money, @OtherFuel money,
--             @ArtesianWell money, @WaterPublic money, @WaterDistrict money, @Delivery money, @OtherWater money,
--             @Insurance varchar(200), @Rent money, @Food money, @TuitionFee money, @Clothing money,
--             @TranspoAllowance money, @Communication money, @Househelp money, @MedicalExpenditure money,
--             @InsurancePremium money, @OtherAmount money, @Other varchar(200), @TotalMonthlyExpenditure varchar(30)
DELETE FROM tbQELMonthlyExpenses WHERE HospNum = @HospNum;
INSERT INTO tbQELMonthlyExpenses (HospNum, Electric, Candle, Kerosine, OtherLight, Gas, Firewood, Charcoal, OtherFuel,
    ArtesianWell, WaterPublic, WaterDistrict, Delivery, OtherWater, Insurance, Rent, Food, TuitionFee, Clothing,
    TranspoAllowance, Communication, Househelp, MedicalExpenditure, InsurancePremium, OtherAmount, Other,
    TotalMonthlyExpenditure, LastUpdate)
VALUES (@HospNum, @Electric, @Candle, @Kerosine, @OtherLight, @Gas, @Firewood, @Charcoal, @OtherFuel,
    @ArtesianWell, @WaterPublic, @WaterDistrict, @Delivery, @OtherWater, @Insurance, @Rent, @Food, @TuitionFee,
    @Clothing, @TranspoAllowance, @Communication, @Househelp, @MedicalExpenditure, @InsurancePremium, @OtherAmount,
    @Other, CAST(REPLACE(REPLACE(LTRIM(RTRIM(@TotalMonthlyExpenditure)), 'Php', ''), ' ', '') AS money), GETDATE());
