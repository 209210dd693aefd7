#include "DemoFamily.h"
#include "DemoFit.h"
#include "DemoScript.h"

#include "platform/db/embedded/EmbeddedConnection.h"

namespace DemoFamily {

namespace {

const char* const kHouseholds = R"SQL(
-- Ages as of the patient's last interview (the unit's, an intake sheet or a tool record), the one
-- that stores the household.
CREATE TEMP TABLE demo_household AS
SELECT M.HospNum, M.LastName, IFNULL(M.Address, '') AS Address, CAST(M.HospNum AS INTEGER) AS n,
       2 + CAST(M.HospNum AS INTEGER) % 3 AS Members, I.At AS AsOf
FROM PATIENT_DATA.tbMaster M
JOIN (SELECT HospNum, MAX(At) AS At
      FROM (SELECT HospNum, AssessDate AS At FROM main.tbQELAssessment
            UNION ALL SELECT HospNum, InterviewDate FROM main.tbQELIntakeSheet
            UNION ALL SELECT HospNum, InterviewDate FROM main.tbQELAssessmentToolRecord)
      WHERE At IS NOT NULL GROUP BY HospNum) I ON I.HospNum = M.HospNum
WHERE M.HospNum IN (SELECT HospNum FROM main.tbQELIntakeSheet) OR CAST(M.HospNum AS INTEGER) % 10 = 3;
)SQL";

const char* const kMembers = R"SQL(
INSERT INTO main.tbQELFamilyComposition (HospNum, MemberName, Relationship, Age, CivilStatus, Education, Address,
    Occupation, Income, TotalIncome, Sex, BirthDate)
SELECT H.HospNum, F.First || ' ' || H.LastName,
       CASE F.Role WHEN 'SPOUSE' THEN CASE F.Sex WHEN 'F' THEN 'WIFE' ELSE 'HUSBAND' END
                   WHEN 'CHILD' THEN CASE F.Sex WHEN 'F' THEN 'DAUGHTER' ELSE 'SON' END
                   WHEN 'PARENT' THEN CASE F.Sex WHEN 'F' THEN 'MOTHER' ELSE 'FATHER' END
                   WHEN 'SIBLING' THEN CASE F.Sex WHEN 'F' THEN 'SISTER' ELSE 'BROTHER' END
                   ELSE CASE F.Sex WHEN 'F' THEN 'GRANDDAUGHTER' ELSE 'GRANDSON' END END,
       -- the intake sheet's grid lists a widow and a widower
       CAST(F.Age AS varchar),
       CASE F.CivilStatus WHEN 'WIDOWED' THEN CASE F.Sex WHEN 'F' THEN 'WIDOW' ELSE 'WIDOWER' END ELSE F.CivilStatus END,
       F.Education, H.Address, F.Occupation, F.Income, 0, F.Sex, F.BirthDate
FROM temp.demo_household H
JOIN temp.demo_member F ON F.HospNum = H.HospNum
ORDER BY H.HospNum, F.k;
DROP TABLE temp.demo_member;

UPDATE main.tbQELFamilyComposition
SET TotalIncome = (SELECT SUM(F.Income) FROM main.tbQELFamilyComposition F
                   WHERE F.HospNum = main.tbQELFamilyComposition.HospNum)
WHERE HospNum IN (SELECT HospNum FROM temp.demo_household);

DROP TABLE temp.demo_household;

INSERT OR IGNORE INTO main.tbQELInformant (IdNum, InformantName, InformantAddress, InformantRelation,
    InformantTelNum, InformantAge)
SELECT S.IDNum, F.MemberName, F.Address, F.Relationship,
       printf('0917-555-%04d', CAST(S.HospNum AS INTEGER) % 10000), NULL
FROM main.tbQELIntakeSheet S
JOIN main.tbQELFamilyComposition F ON F.HospNum = S.HospNum
WHERE F.FamilyID = (SELECT MIN(E.FamilyID) FROM main.tbQELFamilyComposition E WHERE E.HospNum = S.HospNum);

INSERT OR IGNORE INTO main.tbQELExpensesList (IdNum, HospNum, ExpHouseAndLot, ExpLight, ExpWater, TypeHouseAndLot,
    TypeLightSource, TypeWaterSource, ExpFood, ExpEducation, ExpClothing, ExpTranspo, ExpHouseHelp, ExpMedical,
    ExpInsurance, ExpOthers, EntryDate)
SELECT S.IDNum, S.HospNum,
       CASE WHEN CAST(S.HospNum AS INTEGER) % 2 = 0 THEN '2,500' ELSE '' END, '850', '300',
       CASE WHEN CAST(S.HospNum AS INTEGER) % 2 = 0 THEN 'Rented' ELSE 'Owned' END, 'Electricity', 'Water District',
       '6000', '1500', '500', '1200', '', '800', '', 'Church offering',
       min(demo_unit_time(S.InterviewDate), (SELECT UnitNow FROM temp.demo_clock))
FROM main.tbQELIntakeSheet S;

-- The stay before the current one of every patient in the hospital now.
CREATE TEMP TABLE demo_stay AS
SELECT IdNum, HospNum, AdmDate FROM PATIENT_DATA.tbPatient
UNION ALL SELECT IdNum, HospNum, AdmDate FROM PATIENT_DATA.tbOutPatient;
CREATE INDEX temp.ix_demo_stay ON demo_stay (HospNum, AdmDate);

INSERT OR IGNORE INTO main.tbQELExpensesList (IdNum, HospNum, ExpHouseAndLot, ExpLight, ExpWater, TypeHouseAndLot,
    TypeLightSource, TypeWaterSource, ExpFood, ExpEducation, ExpClothing, ExpTranspo, ExpHouseHelp, ExpMedical,
    ExpInsurance, ExpOthers, EntryDate)
SELECT S.IdNum, S.HospNum, '1800', '600', '250', 'Rented', 'Kerosene', 'Public', '4500', '700', '300', '900',
       '', '500', '', '', demo_unit_time(S.AdmDate)
FROM PATIENT_DATA.tbPatient C
JOIN temp.demo_stay S ON S.HospNum = C.HospNum
 AND S.AdmDate = (SELECT MAX(W.AdmDate) FROM temp.demo_stay W WHERE W.HospNum = C.HospNum AND W.AdmDate < C.AdmDate)
WHERE C.DcrDate IS NULL AND demo_unit_time(S.AdmDate) <= (SELECT UnitNow FROM temp.demo_clock)
  AND NOT EXISTS (SELECT 1 FROM main.tbQELExpensesList X WHERE X.HospNum = C.HospNum);

DROP TABLE temp.demo_stay;
)SQL";

const char* const kAges = R"SQL(
CREATE TEMP TABLE demo_interviewed AS
SELECT HospNum, MAX(At) AS At
FROM (SELECT HospNum, AssessDate AS At FROM main.tbQELAssessment
      UNION ALL SELECT HospNum, InterviewDate FROM main.tbQELIntakeSheet
      UNION ALL SELECT HospNum, InterviewDate FROM main.tbQELAssessmentToolRecord)
WHERE HospNum IN (SELECT HospNum FROM main.tbQELFamilyComposition) AND At IS NOT NULL
GROUP BY HospNum;
CREATE UNIQUE INDEX temp.ix_demo_interviewed ON demo_interviewed (HospNum);

DELETE FROM main.tbQELFamilyComposition WHERE HospNum NOT IN (SELECT HospNum FROM temp.demo_interviewed);
UPDATE main.tbQELFamilyComposition
SET Age = CAST(CAST(strftime('%Y', I.At) AS INTEGER) - CAST(substr(BirthDate, 7, 4) AS INTEGER)
               - (strftime('%m-%d', I.At) < substr(BirthDate, 1, 2) || '-' || substr(BirthDate, 4, 2)) AS varchar)
FROM temp.demo_interviewed I
WHERE I.HospNum = main.tbQELFamilyComposition.HospNum AND BirthDate GLOB '[0-9][0-9]/[0-9][0-9]/[0-9][0-9][0-9][0-9]';
DROP TABLE temp.demo_interviewed;
)SQL";

} // namespace

void settleAges(EmbeddedConnection& connection)
{
    runDemoScript(connection, kAges);
}

void create(EmbeddedConnection& connection)
{
    runDemoScript(connection, kHouseholds);
    DemoFit::householdMembers(connection);
    runDemoScript(connection, kMembers);
}

} // namespace DemoFamily
