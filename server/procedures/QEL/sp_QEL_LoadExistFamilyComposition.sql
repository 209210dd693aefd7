-- A patient's household members in the intake sheet's grid order, with the
-- saved total family income; rows are kept per hospital number, so the
-- admission number does not narrow them. A member without a member number
-- on record shows its place in the list.
-- PARAMETERS: @HospNum varchar(8), @IDNum varchar(12) = ''
SELECT ISNULL(MemberName, '') AS MemberName, ISNULL(Relationship, '') AS Relationship,
       ISNULL(Age, '') AS Age, ISNULL(CivilStatus, '') AS CivilStatus, ISNULL(Education, '') AS Education,
       ISNULL(Address, '') AS Address, ISNULL(Occupation, '') AS Occupation, Income,
       ISNULL(MemberNo, CAST((SELECT COUNT(*) FROM tbQELFamilyComposition E
                              WHERE E.HospNum = F.HospNum AND E.FamilyID <= F.FamilyID) AS varchar(10)))
           AS MemberNo,
       ISNULL(BirthDate, '') AS BirthDate, ISNULL(Sex, '') AS Sex, TotalIncome
FROM tbQELFamilyComposition F
WHERE HospNum = LTRIM(RTRIM(@HospNum))
ORDER BY FamilyID;
