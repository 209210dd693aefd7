#include "DemoAdultElderly.h"

#include "DemoScript.h"

namespace DemoAdultElderly {

namespace {

// The interviews by the patient's age on the day; r varies the answers.
const char* const kInterviews = R"SQL(
CREATE TEMP TABLE demo_at_age AS
SELECT A.HospNum, A.IdNum, MIN(A.rowid) AS r, MAX(M.Sex) AS Sex, MAX(M.CivilStatus) AS Civil,
       IFNULL(MAX(M.Occupation), 'NONE') AS Occupation, MIN(A.AssessDate) AS At,
       (julianday(MIN(A.AssessDate)) - julianday(M.BirthDate)) / 365.25 AS Age
FROM main.tbQELAssessment A JOIN PATIENT_DATA.tbMaster M ON M.HospNum = A.HospNum
WHERE M.BirthDate IS NOT NULL
GROUP BY A.HospNum, A.IdNum;
)SQL";

// Ratings: most areas rated, one in four left without a choice; the
// interaction boxes (21, 25, 29, 33, 37) use their eight items.
const char* const kAdults = R"SQL(
WITH RECURSIVE
adults AS (SELECT HospNum, IdNum, r FROM temp.demo_at_age WHERE Age >= 18 AND Age < 60),
cmb(HospNum, IdNum, r, i, s) AS (
    SELECT HospNum, IdNum, r, 0, '' FROM adults
    UNION ALL
    SELECT HospNum, IdNum, r, i + 1,
           s || '|' || CASE
               WHEN (i / 3 + r) % 4 = 0 THEN ' '
               WHEN i IN (21, 25, 29, 33, 37) THEN CAST((i + r) % 8 AS TEXT)
               ELSE CAST((i * 7 + r) % 6 AS TEXT) END
    FROM cmb WHERE i < 78
),
chk(HospNum, IdNum, r, i, s) AS (
    SELECT HospNum, IdNum, r, 0, '' FROM adults
    UNION ALL
    SELECT HospNum, IdNum, r, i + 1, s || '|' || CASE WHEN (i * 3 + r) % 5 = 0 THEN '1' ELSE '0' END
    FROM chk WHERE i < 37
)
INSERT OR IGNORE INTO main.tbQELAdult_AT_Data (HospNum, IdNum, OtherText1, OtherText2, OtherText3, OtherText4,
    OtherText5, OtherText6, OtherText7, OtherText8, OtherText9, OtherText10, OtherText11, OtherText12,
    CmbValues, ChkValues)
SELECT a.HospNum, a.IdNum,
       CASE a.r % 3 WHEN 0 THEN 'Barangay health center opens twice a week' ELSE '' END,
       CASE a.r % 4 WHEN 1 THEN 'Grandmother raising the children' ELSE '' END,
       CASE a.r % 2 WHEN 0 THEN 'Church choir' ELSE '' END,
       CASE a.r % 3 WHEN 1 THEN 'Tricycle driver' ELSE '' END,
       '', '', CASE a.r % 5 WHEN 2 THEN 'Flooding every rainy season' ELSE '' END,
       CASE a.r % 3 WHEN 2 THEN 'Rice from the neighbours' ELSE '' END,
       CASE a.r % 4 WHEN 3 THEN 'Rents one room for six' ELSE '' END,
       CASE a.r % 2 WHEN 1 THEN 'Seasonal farm work' ELSE '' END, '',
       CASE a.r % 3 WHEN 0 THEN 'Two rides to the hospital' ELSE '' END,
       c.s, k.s
FROM adults a
JOIN cmb c ON c.HospNum = a.HospNum AND c.IdNum = a.IdNum AND c.i = 78
JOIN chk k ON k.HospNum = a.HospNum AND k.IdNum = a.IdNum AND k.i = 37;
)SQL";

// The work history follows the patient's occupation: a retired patient's former work varies (the
// government's pay a GSIS pension, the others an SSS one), a housewife kept house, the others still work.
// The family and the caregiver are those of the household the unit recorded, as they were at the
// interview: the children at home (and, for one who married, some living elsewhere), the caregiver the
// adult of it who looks after the patient, a daughter or son first, then the spouse, a brother or sister,
// a grandchild.
const char* const kElderly = R"SQL(
CREATE TEMP TABLE demo_work AS
SELECT HospNum, IdNum, Occupation = 'RETIRED' AS Retired,
       CASE WHEN Occupation <> 'RETIRED' THEN NULL WHEN r % 4 = 0 THEN 'Public school teacher for 30 years'
            WHEN r % 4 = 1 THEN 'Clerk at the municipal hall for 25 years'
            WHEN r % 4 = 2 THEN 'Machinist at a rice mill for 28 years' ELSE 'Bus conductor for 27 years' END AS Former,
       CASE Occupation WHEN 'OFW' THEN 'Overseas worker' WHEN 'NONE' THEN NULL
                       ELSE substr(Occupation, 1, 1) || lower(substr(Occupation, 2)) END AS Work
FROM temp.demo_at_age WHERE Age >= 60;
CREATE UNIQUE INDEX temp.ix_demo_work ON demo_work (HospNum, IdNum);

-- The household at the interview: members born by then, with their age.
CREATE TEMP TABLE demo_elder_member AS
SELECT G.HospNum, G.IdNum, F.FamilyID, F.MemberName, F.Relationship, F.Occupation,
       CAST(strftime('%Y', G.At) AS INTEGER) - CAST(substr(F.BirthDate, 7, 4) AS INTEGER)
           - (strftime('%m-%d', G.At) < substr(F.BirthDate, 1, 2) || '-' || substr(F.BirthDate, 4, 2)) AS Age
FROM temp.demo_at_age G JOIN main.tbQELFamilyComposition F ON F.HospNum = G.HospNum
WHERE G.Age >= 60
  AND substr(F.BirthDate, 7, 4) || '-' || substr(F.BirthDate, 1, 2) || '-' || substr(F.BirthDate, 4, 2) <= date(G.At);
CREATE INDEX temp.ix_demo_elder_member ON demo_elder_member (HospNum, IdNum);
CREATE TEMP TABLE demo_elder_family AS
SELECT G.HospNum, G.IdNum,
       (SELECT count(*) FROM temp.demo_elder_member E WHERE E.HospNum = G.HospNum AND E.IdNum = G.IdNum
        AND E.Relationship IN ('SON', 'DAUGHTER', 'CHILD')) AS Home,
       CASE WHEN G.Civil = 'S' THEN 0 ELSE G.r % 3 END AS Away,
       (SELECT group_concat(lower(E.Relationship), ', ') FROM temp.demo_elder_member E
        WHERE E.HospNum = G.HospNum AND E.IdNum = G.IdNum) AS Members,
       (SELECT E.FamilyID FROM temp.demo_elder_member E WHERE E.HospNum = G.HospNum AND E.IdNum = G.IdNum
        AND E.Age BETWEEN 18 AND 75
        ORDER BY CASE WHEN E.Relationship IN ('DAUGHTER', 'SON', 'CHILD') THEN 0
                      WHEN E.Relationship IN ('WIFE', 'HUSBAND', 'SPOUSE') THEN 1
                      WHEN E.Relationship IN ('SISTER', 'BROTHER', 'SIBLING') THEN 2 ELSE 3 END,
                 E.Relationship <> 'DAUGHTER', E.Age DESC, E.FamilyID LIMIT 1) AS Carer
FROM temp.demo_at_age G WHERE G.Age >= 60;
CREATE TEMP TABLE demo_carer AS
SELECT Y.HospNum, Y.IdNum, Y.Home, Y.Away, Y.Home + Y.Away AS Children, Y.Members, E.MemberName AS Name, E.Age,
       substr(E.Relationship, 1, 1) || lower(substr(E.Relationship, 2)) AS Relation, lower(E.Relationship) AS Who,
       CASE WHEN E.Occupation IN ('PENSIONER', 'NONE') THEN 'Keeps the house'
            WHEN E.Occupation = 'STUDENT' THEN 'Studies'
            ELSE 'Works as a ' || lower(E.Occupation) END AS Duties
FROM temp.demo_elder_family Y LEFT JOIN temp.demo_elder_member E ON E.FamilyID = Y.Carer
 AND E.HospNum = Y.HospNum AND E.IdNum = Y.IdNum;
CREATE UNIQUE INDEX temp.ix_demo_carer ON demo_carer (HospNum, IdNum);

INSERT OR IGNORE INTO main.tbQELElder_AT_Data (HospNum, IdNum, Text1, Text2, Text3, Text4, Text5, Text6, Text7,
    Text8, Text9, Text10, Text11, Text12, Text13, Text14, Text15, Text16)
SELECT HospNum, IdNum,
    '|' || CASE WHEN C.Away > 0 THEN 'Children visit every week' WHEN C.Home > 0 THEN 'Children at home help every day'
                WHEN C.Name IS NOT NULL THEN 'The family at home helps every day' ELSE 'Neighbours look in now and then' END
        || '|Close family, little money|'
        || CASE Civil WHEN 'M' THEN 'Married' WHEN 'W' THEN 'Widowed' WHEN 'X' THEN 'Separated' ELSE 'Never married' END
        || '|' || CASE Civil WHEN 'M' THEN 'Spouse has diabetes, walks with a cane' ELSE '' END
        || '|' || C.Children
        || '|' || CASE WHEN C.Children = 0 THEN 'Not applicable' WHEN C.Away = 0 THEN 'At home with the patient'
                       WHEN C.Home = 0 THEN CASE C.Away WHEN 1 THEN 'In the city' ELSE 'One in the city, one abroad' END
                       ELSE C.Home || ' at home, ' || C.Away || ' in the city' END
        || '|' || CASE WHEN C.Children = 0 THEN 'Not applicable' ELSE 'Good, calls often' END
        || '|Warm; a genogram was drawn|'
        || CASE WHEN C.Name IS NULL THEN 'Barangay health worker' ELSE C.Name END || ', 0917 555 0' || (r % 90 + 10),
    '|Neighbours and ' || CASE WHEN W.Retired THEN 'former co-workers' ELSE 'friends from the market' END
        || '|Parish senior citizens group|' || CASE WHEN r % 3 = 0 AND Civil = 'W' THEN CASE Sex WHEN 'F' THEN 'Lost her husband last year' ELSE 'Lost his wife last year' END
                                                     WHEN r % 3 = 1 THEN 'Lost a close friend last year' ELSE '' END,
    CASE WHEN C.Name IS NULL THEN '|None||||Not applicable|Not applicable|Not applicable|Not applicable|None|Not applicable|Not applicable|Not applicable'
         ELSE '|' || C.Name || '|' || C.Age || '|' || C.Relation || '|' || CASE WHEN C.Age >= 50 THEN 'Hypertensive' ELSE 'Healthy' END
              || '|Daily, evenings|Bathing, meals, medicines|' || C.Duties
              || '|Tiring but manageable|None|Yes, with help from the family|Lifting from bed|Neat, cooperative' END,
    '|' || CASE WHEN C.Members IS NULL THEN 'Alone' ELSE upper(substr(C.Members, 1, 1)) || substr(C.Members, 2) END
        || '|Two-storey house|Yes, twelve steps|With a cane|Walker|Needs help with bathing|Not applicable|Yes|' || (r % 5),
    '|Concrete bungalow, three rooms|One entrance, two steps, no rail|Narrow doorway, old wiring|None|Near the toilet, no night light|One bathroom, no grab bars|Outside, hand wash|Crowded, loose rugs|Storage room|Steps at the door|Yes, a small room|'
        || CASE WHEN C.Name IS NULL THEN 'Yes, a neighbour''s number' ELSE 'Yes, the ' || C.Who || '''s number' END || '|Only with help',
    '|Gardening|Less than before|Knee pain|Potted plants on a table',
    '|Less salt since the stroke|No|Rice, fish, vegetables|Loose dentures|No|No|Sometimes short at month end|No|Lost 3 kg|With help|No|Yes, for the heart|Low-salt diet|Yes|Porridge, fish and rice'
        || '|' || (r % 2) || '|0|0|0|0|' || ((r + 1) % 2),
    '|Roman Catholic|Daily prayer gives strength|Yes, the parish visits|Accepts aging as God''s will|Yes|A trial to be endured with faith|Sunday mass with the family',
    CASE WHEN W.Retired THEN '|' || W.Former || '|Yes|At ' || (60 + r % 2 * 5) || '|Yes|Cannot travel as planned|'
                             || CASE WHEN C.Children = 0 THEN 'Helps the neighbours'
                                     WHEN W.Former LIKE '%teacher%' THEN 'Misses teaching, tutors grandchildren'
                                     ELSE 'Helps with the grandchildren' END
         WHEN Occupation = 'HOUSEWIFE' THEN '|Kept house' || CASE WHEN C.Children > 0 THEN ' and raised the children' ELSE '' END
                                            || '|Yes|Not applicable|Not applicable|Not applicable|Cooks for the family'
         WHEN W.Work IS NULL THEN '|Odd jobs when there was work; no regular employer|Not much|Not applicable|Not applicable|Not applicable|Stays at home'
         ELSE '|' || W.Work || ' for most of the working life|Yes|Still working|Not applicable|Works fewer days now|Works when able' END,
    CASE WHEN W.Retired THEN '|Pension and ' || CASE WHEN C.Children > 0 THEN 'children''s' ELSE 'family''s' END || ' support|'
                             || CASE WHEN r % 4 < 2 THEN 'Government retirement (GSIS)' ELSE 'SSS retirement' END
                             || '|' || (5000 + (r % 10) * 500) || ' a month'
         WHEN W.Work IS NULL OR Occupation = 'HOUSEWIFE' THEN '|' || CASE WHEN C.Children > 0 THEN 'Children''s' ELSE 'Family''s' END
                                                              || ' support|None|None'
         ELSE '|Own earnings and ' || CASE WHEN C.Children > 0 THEN 'children''s' ELSE 'family''s' END || ' support|None|None' END
        || '|None|' || CASE r % 2 WHEN 0 THEN 'Yes' ELSE 'Applied' END,
    '|None|' || CASE WHEN C.Name IS NULL THEN 'The patient' ELSE 'The ' || C.Who END || '|No|Yes|Talked with the '
        || CASE WHEN C.Children > 0 THEN 'children' ELSE 'family' END || ' last year',
    '|Eating, dressing|' || CASE WHEN C.Name IS NULL THEN 'A neighbour' ELSE 'The ' || C.Who END || '|Fears being a burden|Some of them'
        || '|1|' || (r % 2) || '|1|1|0|1|1|0|0|0|1' || '|1|0|0|0|0|0|0|0|0',
    '|No|None|None|Not applicable|None|No|' || CASE WHEN W.Retired THEN 'Sad since retirement' ELSE 'Sad since the illness' END,
    '|0|0|0|0|0|0|0|0|0|0|0|0|0|0|' || (r % 2) || '|0|0|0|0|0|0|0|0|0|0|0|0',
    '|0|' || (r % 2) || '|0|0|1|0|0|0|0|0|1|0|0|0|1',
    CASE WHEN Civil <> 'M' OR r % 2 = 0
         THEN CASE WHEN C.Name IS NULL THEN 'Elderly patient without a caregiver at home'
                   ELSE 'Elderly patient cared for by the ' || C.Who END
              || '; the family can meet daily needs but not the hospital bill. Recommend assistance with medicines and a home visit.'
         ELSE CASE WHEN W.Retired THEN 'Retired ' || lower(substr(W.Former, 1, instr(W.Former, ' for ') - 1))
                                       || ' with a small pension'
                   WHEN Occupation = 'HOUSEWIFE' THEN 'Housewife who depends on her family'
                   WHEN W.Work IS NULL THEN 'Elderly patient without work or pension'
                   ELSE W.Work || ' who still works for a small income' END
              || '; the spouse needs care as well. Recommend referral to the senior citizens office.' END
FROM temp.demo_at_age JOIN temp.demo_work W USING (HospNum, IdNum) JOIN temp.demo_carer C USING (HospNum, IdNum);
DROP TABLE temp.demo_carer;
DROP TABLE temp.demo_elder_family;
DROP TABLE temp.demo_elder_member;
DROP TABLE temp.demo_work;
DROP TABLE temp.demo_at_age;
)SQL";

} // namespace

void create(EmbeddedConnection& connection)
{
    runDemoScript(connection, kInterviews);
    runDemoScript(connection, kAdults);
    runDemoScript(connection, kElderly);
}

} // namespace DemoAdultElderly
