-- A patient's household members in the assessment tool's grid order; the
-- column names become the grid's header. Members the intake sheet saved have
-- no member number or living-with-child answer.
-- PARAMETERS: @HospNum varchar(8)
SELECT ISNULL(MemberNo, '') AS [#], ISNULL(MemberName, '') AS [Name], ISNULL(Age, '') AS [Age],
       ISNULL(BirthDate, '') AS [Date of Birth], ISNULL(CivilStatus, '') AS [Civil Status],
       ISNULL(Relationship, '') AS [Relationship to Patient], ISNULL(Education, '') AS [Education Attainment],
       ISNULL(Occupation, '') AS [Occupation], Income AS [Monthly Income],
       ISNULL(LivingWithChild, '') AS [Living with Child]
FROM tbQELFamilyComposition
WHERE HospNum = LTRIM(RTRIM(@HospNum))
ORDER BY FamilyID;
