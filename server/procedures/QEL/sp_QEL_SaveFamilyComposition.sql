-- Stores one household member. The intake sheet sends the first 12 values
-- (value 7 the member's address, 11 the sex); the assessment tool all 13
-- (value 7 its member number, 11 empty, 13 whether the member lives with the child).
-- PARAMETERS: @HospNum varchar(8), @MemberName varchar(100), @Relationship varchar(50), @Age varchar(10),
--             @CivilStatus varchar(30), @EducAttainment varchar(100), @Address varchar(200),
--             @Occupation varchar(100), @Income money, @TotalIncome money, @Sex varchar(10),
--             @BirthDate varchar(30), @LivingWithChild varchar(50) = ''
INSERT INTO tbQELFamilyComposition (HospNum, MemberName, Relationship, Age, CivilStatus, EducAttainment, Address,
                                    Occupation, Income, TotalIncome, Sex, BirthDate, LivingWithChild)
VALUES (LTRIM(RTRIM(@HospNum)), @MemberName, @Relationship, @Age, @CivilStatus, @EducAttainment, @Address,
        @Occupation, ISNULL(@Income, 0), ISNULL(@TotalIncome, 0), @Sex, CAST(NULLIF(LTRIM(RTRIM(@BirthDate)), '') AS datetime), @LivingWithChild);
