-- A patient's household members in the assessment tool's column order.
-- PARAMETERS: @HospNum varchar(8)
SELECT ISNULL(Address, '') AS "#", ISNULL(MemberName, '') AS "Name", ISNULL(Age, '') AS "Age",
       ISNULL(CONVERT(varchar(10), BirthDate, 101), '') AS "Date of Birth",
       ISNULL(CivilStatus, '') AS "Civil Status", ISNULL(Relationship, '') AS "Relationship to Patient",
       ISNULL(EducAttainment, '') AS "Education Attainment", ISNULL(Occupation, '') AS "Occupation",
       Income AS "Monthly Income", ISNULL(LivingWithChild, '') AS "Living with Child"
FROM tbQELFamilyComposition
WHERE HospNum = LTRIM(RTRIM(@HospNum))
ORDER BY FamilyID;
