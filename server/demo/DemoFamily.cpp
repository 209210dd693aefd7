/*
 * Builds the demo households that intake sheets and tool records store, and later re-ages them.
 * create runs three steps in a fixed order on one connection. kHouseholds fills
 * temp.demo_household, DemoFit::householdMembers turns it into temp.demo_member, and kMembers
 * stores those members, drops both temp tables and derives addresses, informants and expense lists
 * from them. kMembers reads temp.demo_expense_list, so DemoFit::start must have run. settleAges is
 * a separate pass over what is stored by then.
 */
#include "DemoFamily.h"
#include "DemoFit.h"
#include "DemoScript.h"

#include "platform/db/embedded/EmbeddedConnection.h"

namespace DemoFamily {

namespace {

// Takes every patient with an intake sheet, plus those whose HospNum as an integer ends in 3. The
// inner join keeps only patients with at least one dated assessment, intake sheet or tool record,
// and AsOf is the latest such date. Members is 2 + n % 3, so 2 to 4: HospNum 0000123 gives 123 % 3
// = 0 and 2 members. An empty string stands in for a NULL address so that members copy text.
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

// TotalIncome is inserted as 0 and then set to the sum of Income over the household's rows, so
// every row of a household carries one total. For odd-rowid tool records, the lowest-FamilyID
// sibling or child of 18 or more gets one of three places, chosen by rowid % 3. The record's
// TemporaryAddress then reads 'c/o <relation>, <place>'. When no member qualifies, FamilyID is
// NULL and neither update matches.
const char* const kMembers = R"SQL(
INSERT INTO main.tbQELFamilyComposition (HospNum, MemberName, Relationship, Age, CivilStatus, Education, Address,
    Occupation, Income, TotalIncome, Sex, BirthDate)
SELECT H.HospNum, F.First || ' ' || H.LastName, F.Relation,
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

-- Every other patient the tool interviewed stays near the hospital with a grown brother, sister, son or
-- daughter of the household, who lives there: the tool's temporary address is in that one's care.
CREATE TEMP TABLE demo_stay_with AS
SELECT T.IDNum, CASE T.rowid % 3 WHEN 0 THEN 'Purok 3, San Roque' WHEN 1 THEN 'Sitio Malinis, Bagong Silang'
                                 ELSE 'Purok 5, Santa Cruz' END AS Place,
       (SELECT F.FamilyID FROM main.tbQELFamilyComposition F WHERE F.HospNum = T.HospNum
        AND F.Relationship IN ('BROTHER', 'SISTER', 'SON', 'DAUGHTER') AND CAST(F.Age AS INTEGER) >= 18
        ORDER BY F.FamilyID LIMIT 1) AS FamilyID
FROM main.tbQELAssessmentToolRecord T WHERE T.rowid % 2 = 1;
UPDATE main.tbQELFamilyComposition SET Address = W.Place
FROM temp.demo_stay_with W WHERE W.FamilyID = main.tbQELFamilyComposition.FamilyID;
UPDATE main.tbQELAssessmentToolRecord SET TemporaryAddress = 'c/o ' || lower(F.Relationship) || ', ' || W.Place
FROM temp.demo_stay_with W JOIN main.tbQELFamilyComposition F ON F.FamilyID = W.FamilyID
WHERE W.IDNum = main.tbQELAssessmentToolRecord.IDNum;
DROP TABLE temp.demo_stay_with;

INSERT OR IGNORE INTO main.tbQELInformant (IdNum, InformantName, InformantAddress, InformantRelation,
    InformantTelNum, InformantAge)
SELECT S.IDNum, F.MemberName, F.Address, F.Relationship,
       printf('0917-555-%04d', CAST(S.HospNum AS INTEGER) % 10000), NULL
FROM main.tbQELIntakeSheet S
JOIN main.tbQELFamilyComposition F ON F.HospNum = S.HospNum
WHERE F.FamilyID = (SELECT MIN(E.FamilyID) FROM main.tbQELFamilyComposition E WHERE E.HospNum = S.HospNum);

-- The household's expenses as the sheet's interview listed them, when the tool's interview of the same
-- visit was held.
INSERT OR IGNORE INTO main.tbQELExpensesList (IdNum, HospNum, ExpHouseAndLot, ExpLight, ExpWater, TypeHouseAndLot,
    TypeLightSource, TypeWaterSource, ExpFood, ExpEducation, ExpClothing, ExpTranspo, ExpHouseHelp, ExpMedical,
    ExpInsurance, ExpOthers, EntryDate)
SELECT S.IDNum, S.HospNum, E.ExpHouseAndLot, E.ExpLight, E.ExpWater, E.TypeHouseAndLot, E.TypeLightSource, E.TypeWaterSource,
       E.ExpFood, E.ExpEducation, E.ExpClothing, E.ExpTranspo, E.ExpHouseHelp, E.ExpMedical, E.ExpInsurance, E.ExpOthers,
       IFNULL((SELECT T.InterviewDate FROM main.tbQELAssessmentToolRecord T WHERE T.IDNum = S.IDNum AND T.HospNum = S.HospNum),
              min(demo_unit_time(S.InterviewDate), (SELECT UnitNow FROM temp.demo_clock)))
FROM main.tbQELIntakeSheet S JOIN temp.demo_expense_list E ON E.HospNum = S.HospNum;
)SQL";

// The unique index makes a second row for one HospNum fail, so the UPDATE ... FROM finds one date
// per member. Age is the year difference, less one when the interview's mm-dd sorts before the
// birthday. For example, a member born on 07/15 forty years before an interview on 03-02 gets 40 -
// 1 = 39. Only BirthDate values shaped mm/dd/yyyy are re-aged; other rows keep their stored Age.
const char* const kAges = R"SQL(
CREATE TEMP TABLE demo_interviewed AS
SELECT HospNum, MAX(At) AS At
FROM (SELECT HospNum, AssessDate AS At FROM main.tbQELAssessment
      UNION ALL SELECT HospNum, InterviewDate FROM main.tbQELIntakeSheet
      UNION ALL SELECT HospNum, InterviewDate FROM main.tbQELAssessmentToolRecord)
WHERE HospNum IN (SELECT HospNum FROM main.tbQELFamilyComposition) AND At IS NOT NULL
GROUP BY HospNum;
-- a child nobody interviewed, whose household its records tell, as of the last of them
INSERT INTO temp.demo_interviewed
SELECT R.HospNum, MAX(R.AssessDate) FROM main.tbQELAssessmentReferral R
WHERE R.HospNum IN (SELECT HospNum FROM main.tbQELFamilyComposition)
  AND R.HospNum NOT IN (SELECT HospNum FROM temp.demo_interviewed)
GROUP BY R.HospNum;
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

// Each run rebuilds and drops temp.demo_interviewed and recomputes Age from BirthDate, not from
// the stored Age, so running it again gives the same ages.
void settleAges(EmbeddedConnection& connection)
{
    runDemoScript(connection, kAges);
}

void create(EmbeddedConnection& connection)
{
    runDemoScript(connection, kHouseholds);
    DemoFit::householdMembers(connection);
    // Each intake sheet's informant is the member with the lowest FamilyID, with a number built
    // from HospNum % 10000 padded to four digits. INSERT OR IGNORE skips rows that clash with a
    // constraint already held. The expense list is dated by the same visit's tool interview when
    // there is one, else by the sheet's unit time capped at temp.demo_clock's UnitNow.
    runDemoScript(connection, kMembers);
}

} // namespace DemoFamily
