#include "DemoFamily.h"
#include "DemoScript.h"

#include "platform/db/embedded/EmbeddedConnection.h"

namespace DemoFamily {

namespace {

const char* const kHouseholds = R"SQL(
CREATE TEMP TABLE demo_household AS
SELECT M.HospNum, M.LastName, IFNULL(M.Address, '') AS Address, M.Sex,
       2 + CAST(M.HospNum AS INTEGER) % 3 AS Members
FROM PATIENT_DATA.tbMaster M
WHERE M.HospNum IN (SELECT HospNum FROM main.tbQELIntakeSheet) OR CAST(M.HospNum AS INTEGER) % 10 = 3;

-- Ages count back from the latest admission, so the records agree with themselves.
INSERT INTO main.tbQELFamilyComposition (HospNum, MemberName, Relationship, Age, CivilStatus, Education, Address,
    Occupation, Income, TotalIncome, Sex, BirthDate)
SELECT H.HospNum,
       CASE WHEN T.k = 1 AND H.Sex = 'F' THEN 'RODOLFO' ELSE T.First END || ' ' || H.LastName,
       CASE WHEN T.k = 1 AND H.Sex = 'F' THEN 'HUSBAND' ELSE T.Relation END,
       CAST(T.Age AS varchar), T.CivilStatus, T.Education, H.Address,
       CASE WHEN T.k = 1 AND H.Sex = 'F' THEN 'TRICYCLE DRIVER' ELSE T.Occupation END,
       T.Income + (CAST(H.HospNum AS INTEGER) % 5) * 250 * (T.Income > 0), 0,
       CASE WHEN T.k = 1 AND H.Sex = 'F' THEN 'M' ELSE T.Sex END,
       printf('%02d/%02d/%04d', T.Month, T.Day,
              CAST(strftime('%Y', (SELECT MAX(AdmDate) FROM PATIENT_DATA.tbPatient)) AS INTEGER) - T.Age - 1)
FROM temp.demo_household H
JOIN (SELECT 1 AS k, 'MARIA' AS First, 'WIFE' AS Relation, 41 AS Age, 'MARRIED' AS CivilStatus,
             'HIGH SCHOOL GRADUATE' AS Education, 'MARKET VENDOR' AS Occupation, 4500 AS Income, 'F' AS Sex,
             3 AS Month, 14 AS Day
      UNION ALL SELECT 2, 'JOSE', 'SON', 19, 'SINGLE', 'COLLEGE LEVEL', 'SERVICE CREW', 6000, 'M', 11, 2
      UNION ALL SELECT 3, 'ANA', 'DAUGHTER', 12, 'CHILD', 'ELEMENTARY LEVEL', 'STUDENT', 0, 'F', 7, 23
      UNION ALL SELECT 4, 'LUIS', 'SON', 7, 'CHILD', 'ELEMENTARY LEVEL', 'STUDENT', 0, 'M', 1, 30) T
  ON T.k <= H.Members
ORDER BY H.HospNum, T.k;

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
       '6000', '1500', '500', '1200', '', '800', '', 'Church offering', S.InterviewDate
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
       '', '500', '', '', S.AdmDate
FROM PATIENT_DATA.tbPatient C
JOIN temp.demo_stay S ON S.HospNum = C.HospNum
 AND S.AdmDate = (SELECT MAX(W.AdmDate) FROM temp.demo_stay W WHERE W.HospNum = C.HospNum AND W.AdmDate < C.AdmDate)
WHERE C.DcrDate IS NULL
  AND NOT EXISTS (SELECT 1 FROM main.tbQELExpensesList X WHERE X.HospNum = C.HospNum);

DROP TABLE temp.demo_stay;
)SQL";

} // namespace

void create(EmbeddedConnection& connection)
{
    runDemoScript(connection, kHouseholds);
}

} // namespace DemoFamily
