-- Stores one household member. The intake sheet and the assessment tool each
-- send what their own grid holds and, for a member they loaded, what the
-- other window stored of it (address, sex and total income; living with the
-- child): the seventh value is always the address. The thirteenth may be
-- left out.
-- PARAMETERS: @HospNum varchar(8), @MemberName varchar(100), @Relationship varchar(60),
--             @Age varchar(10), @CivilStatus varchar(30), @Education varchar(100),
--             @Address varchar(200), @Occupation varchar(100), @Income money,
--             @TotalIncome money, @Sex varchar(10), @BirthDate varchar(10),
--             @LivingWithChild varchar(30) = NULL
INSERT INTO tbQELFamilyComposition (HospNum, MemberName, Relationship, Age, CivilStatus, Education,
                                    Address, Occupation, Income, TotalIncome, Sex, BirthDate, LivingWithChild)
VALUES (LTRIM(RTRIM(@HospNum)), @MemberName, @Relationship, @Age, @CivilStatus, @Education, @Address,
        @Occupation, ISNULL(@Income, 0), ISNULL(@TotalIncome, 0), @Sex, @BirthDate, @LivingWithChild);
