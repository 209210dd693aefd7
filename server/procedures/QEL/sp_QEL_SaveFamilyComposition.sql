-- Stores one household member. The intake sheet sends twelve values, the
-- assessment tool thirteen: the thirteenth (living with the child) is what
-- tells them apart, since the seventh is the sheet's address but the tool's
-- member number, and the tool leaves the sex empty.
-- PARAMETERS: @HospNum varchar(8), @MemberName varchar(100), @Relationship varchar(60),
--             @Age varchar(10), @CivilStatus varchar(30), @Education varchar(100),
--             @AddressOrMemberNo varchar(200), @Occupation varchar(100), @Income money,
--             @TotalIncome money, @Sex varchar(10), @BirthDate varchar(10),
--             @LivingWithChild varchar(30) = NULL
INSERT INTO tbQELFamilyComposition (HospNum, MemberName, Relationship, Age, CivilStatus, Education,
                                    Address, MemberNo, Occupation, Income, TotalIncome, Sex, BirthDate,
                                    LivingWithChild)
VALUES (LTRIM(RTRIM(@HospNum)), @MemberName, @Relationship, @Age, @CivilStatus, @Education,
        CASE WHEN @LivingWithChild IS NULL THEN @AddressOrMemberNo ELSE NULL END,
        CASE WHEN @LivingWithChild IS NULL THEN NULL ELSE @AddressOrMemberNo END,
        @Occupation, ISNULL(@Income, 0), ISNULL(@TotalIncome, 0), @Sex, @BirthDate, @LivingWithChild);
