-- A patient's household members in the assessment tool's grid order; the
-- column names become the grid's header. Only members of the demo data have
-- a member number on record.
-- PARAMETERS: @HospNum varchar(8)
SELECT ISNULL(MemberNo, '') AS [#], ISNULL(MemberName, '') AS [Name], ISNULL(Age, '') AS [Age],
       ISNULL(BirthDate, '') AS [Date of Birth], ISNULL(CivilStatus, '') AS [Civil Status],
       ISNULL(Relationship, '') AS [Relationship to Patient], ISNULL(Education, '') AS [Education Attainment],
       ISNULL(Occupation, '') AS [Occupation], Income AS [Monthly Income],
       ISNULL(LivingWithChild, '') AS [Living with Child]
FROM tbQELFamilyComposition
WHERE HospNum = LTRIM(RTRIM(@HospNum))
ORDER BY FamilyID;
