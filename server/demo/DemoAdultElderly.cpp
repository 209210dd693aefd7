/*
 * Fills the assessment tool's adult and elderly pages for the demo hospital by running three SQL
 * scripts in a fixed order through runDemoScript. The first script builds temp.demo_at_age, which
 * has one row per interview (HospNum, IdNum). Each row carries the patient's age on the earliest
 * AssessDate, the smallest assessment rowid as r, and the master record's sex, civil status and
 * occupation. The adult script reads that table for ages 18 up to but not including 60. It rates
 * areas into a scratch table and packs combo and check values into pipe-joined strings. The
 * elderly script reads it for ages 60 and over, works out each household and caregiver, and then
 * drops demo_at_age. Both write with INSERT OR IGNORE, so a row already stored for an interview
 * stays as it was.
 */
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

// An adult's page follows the person. The roles are those of the household the unit recorded (a spouse,
// children, parents, brothers and sisters), of the patient's work or schooling and of the stay (in-patient,
// out-patient, ER). The problems rated are those of the stay's story: being in the ward, out of work or
// working on one's own, the family's means by the class its record gave (temp.demo_means: none for the
// paying), the house it rents, and what the intake sheet of the stay presented. A problem is rated with a
// severity, a duration and a coping no better than the severity allows; an area without one is left
// blank, and "No Social Interaction Problem" or "No Problem in Economic/Basic/Needs System" is ticked
// only where no role, or no economic area, has one.
const char* const kAdults = R"SQL(
CREATE TEMP TABLE demo_adult AS
SELECT G.HospNum, G.IdNum, G.r, IFNULL(G.Occupation, 'NONE') AS Occupation, IFNULL(M.PatientStatus, '') AS Status,
       CASE WHEN EXISTS (SELECT 1 FROM PATIENT_DATA.tbPatient P WHERE P.IdNum = G.IdNum) THEN 'I'
            ELSE (SELECT O.OPDType FROM PATIENT_DATA.tbOutPatient O WHERE O.IdNum = G.IdNum) END AS Kind,
       IFNULL((SELECT TRIM(IFNULL(Y.ClassCode, '')) FROM main.tbQELAssessmentReferral Y WHERE Y.IDNum = G.IdNum
               ORDER BY Y.AssessDate DESC, Y.ARRNum DESC LIMIT 1), TRIM(IFNULL(M.QELClassification, ''))) AS Class,
       EXISTS (SELECT 1 FROM main.tbQELFamilyComposition F WHERE F.HospNum = G.HospNum
               AND F.Relationship IN ('WIFE', 'HUSBAND', 'SPOUSE')) AS Spouse,
       EXISTS (SELECT 1 FROM main.tbQELFamilyComposition F WHERE F.HospNum = G.HospNum
               AND F.Relationship IN ('SON', 'DAUGHTER', 'CHILD')) AS Parent,
       EXISTS (SELECT 1 FROM main.tbQELFamilyComposition F WHERE F.HospNum = G.HospNum
               AND F.Relationship IN ('SON', 'DAUGHTER', 'CHILD') AND CAST(F.Age AS INTEGER) < 18) AS YoungChildren,
       EXISTS (SELECT 1 FROM main.tbQELFamilyComposition F WHERE F.HospNum = G.HospNum
               AND F.Relationship IN ('MOTHER', 'FATHER', 'PARENT')) AS Child,
       EXISTS (SELECT 1 FROM main.tbQELFamilyComposition F WHERE F.HospNum = G.HospNum
               AND F.Relationship IN ('BROTHER', 'SISTER', 'SIBLING')) AS Sibling,
       H.Rents, IFNULL(S.chkFoodNutrition, 0) AS SheetFood, IFNULL(S.chkEmployment, 0) AS SheetWork,
       IFNULL(S.chkEconomicRes, 0) AS SheetMeans, IFNULL(S.chkHousing, 0) AS SheetHouse
FROM temp.demo_at_age G
JOIN PATIENT_DATA.tbMaster M ON M.HospNum = G.HospNum
JOIN temp.demo_home H ON H.HospNum = G.HospNum
LEFT JOIN main.tbQELIntakeSheet S ON S.IDNum = G.IdNum AND S.HospNum = G.HospNum
WHERE G.Age >= 18 AND G.Age < 60;
ALTER TABLE temp.demo_adult ADD COLUMN Need int;
ALTER TABLE temp.demo_adult ADD COLUMN Works int;
ALTER TABLE temp.demo_adult ADD COLUMN OutOfWork int;
ALTER TABLE temp.demo_adult ADD COLUMN Food int;
ALTER TABLE temp.demo_adult ADD COLUMN House int;
ALTER TABLE temp.demo_adult ADD COLUMN Employment int;
ALTER TABLE temp.demo_adult ADD COLUMN Means int;
ALTER TABLE temp.demo_adult ADD COLUMN Fares int;
-- Need: the severity (a position in the list, 1 "2. Low" to 4 "5. Very High") the family's means call for.
UPDATE temp.demo_adult
SET Need = CASE Class WHEN 'D' THEN 4 WHEN 'C3' THEN 3 WHEN 'C2' THEN 2 WHEN 'C1' THEN 1 WHEN 'B' THEN 1
                      WHEN 'A' THEN 1 ELSE 2 END,
    Works = Status IN ('PERMANENT', 'CONTRACTUAL', 'SELF-EMPLOYED'),
    OutOfWork = Status = 'UNEMPLOYED' AND Occupation NOT IN ('STUDENT', 'HOUSEWIFE'),
    Food = Class = 'D' OR SheetFood,
    House = Rents AND Class IN ('C3', 'D') OR SheetHouse,
    Means = Class NOT IN ('A', 'B') OR SheetMeans,
    Fares = Class IN ('C2', 'C3', 'D') AND r % 3 = 0;
UPDATE temp.demo_adult
SET Employment = OutOfWork OR Status = 'SELF-EMPLOYED' OR SheetWork;

-- The rated areas: A0-A6 health services, B0-B4 the roles, C0-C6 safety, D0-D4 the economic basic needs
-- (positions: I interaction, S severity, D duration).
CREATE TEMP TABLE demo_adult_area (HospNum varchar(8), IdNum varchar(12), Area varchar(2), I int, S int, D int);
INSERT INTO temp.demo_adult_area (HospNum, IdNum, Area, I, S, D)
SELECT HospNum, IdNum, 'A1', NULL, Need - 1, 5 FROM temp.demo_adult WHERE Need >= 3
UNION ALL SELECT HospNum, IdNum, 'A2', NULL, 2, 4 FROM temp.demo_adult WHERE Fares
UNION ALL SELECT HospNum, IdNum, 'A6', NULL, 1 + r % 2, 5 FROM temp.demo_adult WHERE r % 3 = 0 AND Need >= 2
-- the family misses the patient's care or earnings while in the ward; the ward makes the patient dependent
UNION ALL SELECT HospNum, IdNum, 'B0', 2, max(Need - 1, 1), 0 FROM temp.demo_adult WHERE Kind = 'I' AND (YoungChildren OR Works AND Spouse)
UNION ALL SELECT HospNum, IdNum, 'B2', 6, max(Need, 1), CASE WHEN OutOfWork THEN 2 + r % 3 ELSE 0 END FROM temp.demo_adult
 WHERE OutOfWork OR Works AND Kind = 'I'
UNION ALL SELECT HospNum, IdNum, 'B3', 3, 1 + r % 2, 0 FROM temp.demo_adult WHERE Kind = 'I'
UNION ALL SELECT HospNum, IdNum, 'C1', NULL, 2, 4 FROM temp.demo_adult WHERE Occupation = 'CONSTRUCTION WORKER'
UNION ALL SELECT HospNum, IdNum, 'C2', NULL, max(Need - 1, 1), 5 FROM temp.demo_adult WHERE House
UNION ALL SELECT HospNum, IdNum, 'C6', NULL, 2, 5 FROM temp.demo_adult WHERE r % 5 = 2
UNION ALL SELECT HospNum, IdNum, 'D0', NULL, min(Need + r % 2, 5), 4 FROM temp.demo_adult WHERE Food
UNION ALL SELECT HospNum, IdNum, 'D1', NULL, max(Need - 1, 1), 5 FROM temp.demo_adult WHERE House
UNION ALL SELECT HospNum, IdNum, 'D2', NULL, max(Need, 1), CASE WHEN OutOfWork THEN 2 + r % 3 ELSE 4 END
 FROM temp.demo_adult WHERE Employment
UNION ALL SELECT HospNum, IdNum, 'D3', NULL, max(Need - r % 2, 1), 4 + r % 2 FROM temp.demo_adult WHERE Means
UNION ALL SELECT HospNum, IdNum, 'D4', NULL, 2, 5 FROM temp.demo_adult WHERE Fares;
CREATE UNIQUE INDEX temp.ix_demo_adult_area ON demo_adult_area (HospNum, IdNum, Area);

-- Each combo box's area and part: health and safety rows severity, duration, coping; the roles interaction
-- first; the economic and affectional rows severity and duration.
CREATE TEMP TABLE demo_adult_box AS
WITH RECURSIVE B(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM B WHERE i < 77)
SELECT i, CASE WHEN i < 21 THEN 'A' || (i / 3) WHEN i < 41 THEN 'B' || ((i - 21) / 4)
               WHEN i < 62 THEN 'C' || ((i - 41) / 3) WHEN i < 72 THEN 'D' || ((i - 62) / 2) ELSE 'E' || ((i - 72) / 2) END AS Area,
       CASE WHEN i < 21 OR i BETWEEN 41 AND 61 THEN substr('SDC', 1 + (CASE WHEN i < 21 THEN i ELSE i - 41 END) % 3, 1)
            WHEN i < 41 THEN substr('ISDC', 1 + (i - 21) % 4, 1) ELSE substr('SD', 1 + (i - 62) % 2, 1) END AS Part
FROM B;
CREATE UNIQUE INDEX temp.ix_demo_adult_box ON demo_adult_box (i);

WITH RECURSIVE
cmb(HospNum, IdNum, i, s) AS (
    SELECT HospNum, IdNum, 0, '' FROM temp.demo_adult
    UNION ALL
    SELECT c.HospNum, c.IdNum, c.i + 1,
           c.s || '|' || IFNULL((SELECT CASE B.Part WHEN 'I' THEN X.I WHEN 'S' THEN X.S WHEN 'D' THEN X.D
                                             -- coping: the severity's own step or the one before it
                                             ELSE max(X.S - 1 + (CAST(X.HospNum AS INTEGER) + B.i) % 2, 0) END
                                 FROM temp.demo_adult_box B
                                 JOIN temp.demo_adult_area X ON X.HospNum = c.HospNum AND X.IdNum = c.IdNum AND X.Area = B.Area
                                 WHERE B.i = c.i), ' ')
    FROM cmb c WHERE c.i < 78
),
chk(HospNum, IdNum, i, s) AS (
    SELECT HospNum, IdNum, 0, '' FROM temp.demo_adult
    UNION ALL
    SELECT k.HospNum, k.IdNum, k.i + 1,
           k.s || '|' || CASE k.i
               WHEN 0 THEN a.Parent WHEN 1 THEN a.Sibling WHEN 2 THEN a.Child WHEN 3 THEN a.Spouse
               WHEN 6 THEN a.r % 2 = 0 WHEN 7 THEN a.r % 3 = 1 WHEN 8 THEN a.r % 4 = 2
               WHEN 9 THEN a.Occupation = 'STUDENT' WHEN 10 THEN a.Works WHEN 11 THEN a.Occupation = 'HOUSEWIFE'
               WHEN 13 THEN a.Occupation = 'STUDENT'
               WHEN 15 THEN a.Kind = 'I' WHEN 16 THEN a.Kind = 'O' WHEN 17 THEN a.Kind = 'E'
               WHEN 24 THEN NOT EXISTS (SELECT 1 FROM temp.demo_adult_area X WHERE X.HospNum = a.HospNum
                                        AND X.IdNum = a.IdNum AND X.Area LIKE 'B%')
               WHEN 25 THEN a.Food WHEN 27 THEN NOT a.Food WHEN 29 THEN a.House
               WHEN 30 THEN a.OutOfWork WHEN 31 THEN a.Employment AND NOT a.OutOfWork
               WHEN 33 THEN a.Means AND a.Class IN ('C3', 'D') WHEN 34 THEN a.Means AND a.Class NOT IN ('C3', 'D')
               WHEN 36 THEN NOT EXISTS (SELECT 1 FROM temp.demo_adult_area X WHERE X.HospNum = a.HospNum
                                        AND X.IdNum = a.IdNum AND X.Area LIKE 'D%')
               ELSE 0 END
    FROM chk k JOIN temp.demo_adult a ON a.HospNum = k.HospNum AND a.IdNum = k.IdNum WHERE k.i < 37
)
INSERT OR IGNORE INTO main.tbQELAdult_AT_Data (HospNum, IdNum, OtherText1, OtherText2, OtherText3, OtherText4,
    OtherText5, OtherText6, OtherText7, OtherText8, OtherText9, OtherText10, OtherText11, OtherText12,
    CmbValues, ChkValues)
SELECT a.HospNum, a.IdNum,
       CASE WHEN a.r % 3 = 0 AND a.Need >= 2 THEN 'Barangay health center opens twice a week' ELSE '' END,
       '', CASE a.r % 2 WHEN 0 THEN 'Church choir' ELSE '' END,
       CASE WHEN NOT a.Works THEN '' WHEN a.Occupation = 'OFW' THEN 'Overseas worker'
            ELSE substr(a.Occupation, 1, 1) || lower(substr(a.Occupation, 2)) END,
       '', '', CASE a.r % 5 WHEN 2 THEN 'Flooding every rainy season' ELSE '' END,
       CASE WHEN a.Food AND a.r % 3 = 2 THEN 'Rice from the neighbours' ELSE '' END,
       CASE WHEN a.House AND a.Rents THEN 'Rents one room' ELSE '' END,
       CASE WHEN a.Occupation = 'FARMER' THEN 'Seasonal farm work' ELSE '' END, '',
       CASE WHEN a.Fares THEN 'Two rides to the hospital' ELSE '' END,
       c.s, k.s
FROM temp.demo_adult a
JOIN cmb c ON c.HospNum = a.HospNum AND c.IdNum = a.IdNum AND c.i = 78
JOIN chk k ON k.HospNum = a.HospNum AND k.IdNum = a.IdNum AND k.i = 37;
DROP TABLE temp.demo_adult_box;
DROP TABLE temp.demo_adult_area;
DROP TABLE temp.demo_adult;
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
        || '|'
        || '|' || C.Children
        || '|' || CASE WHEN C.Children = 0 THEN 'Not applicable' WHEN C.Away = 0 THEN 'At home with the patient'
                       WHEN C.Home = 0 THEN CASE C.Away WHEN 1 THEN 'In the city' ELSE 'One in the city, one abroad' END
                       ELSE C.Home || ' at home, ' || C.Away || ' in the city' END
        || '|' || CASE WHEN C.Children = 0 THEN 'Not applicable' ELSE 'Good, calls often' END
        || '|Warm; a genogram was drawn|'
        || CASE WHEN C.Name IS NULL THEN 'Barangay health worker' ELSE C.Name END || ', 0917 555 ' || printf('%04d', r * 37 % 10000),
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

// The order of the three calls is required. demo_at_age from the first script feeds both later
// scripts, and the third script drops it at its end. The adult script also joins temp.demo_home,
// so that table must already exist on this connection when create is called.
void create(EmbeddedConnection& connection)
{
    // Age is the day difference divided by 365.25. For example, a patient born 1960-06-15 and
    // interviewed 2024-06-15 spans 23376 days, which gives 64.0. Interviews whose patient has no
    // BirthDate are filtered out here, so they get neither an adult nor an elderly page. Because r
    // is the lowest rowid of the interview's assessments, the same data always yields the same r
    // and therefore the same varied answers.
    runDemoScript(connection, kInterviews);
    // Need maps class D to 4, C3 to 3, C2 to 2, and A, B or C1 to 1; anything else gets 2. The
    // combo string is built from 78 boxes (i from 0 to 77). Each box appends "|" and then either
    // the rated value or a space when the area has no row, so the string starts with "|". For
    // example, i=25 is area B1, part substr('ISDC', 1 + 4 % 4, 1) = 'I'. The inner join on
    // demo_home means an interview without a home row gets no adult page.
    runDemoScript(connection, kAdults);
    // Household member birth dates are read as MM/DD/YYYY text, taking the year from characters 7
    // to 10. Age subtracts one when the interview's month and day come before the birthday. For
    // example, born 09/30/1990 and interviewed 2024-06-15 gives 2024 - 1990 - 1 = 33. The
    // caregiver is a member aged 18 to 75, chosen children first, then spouse, then sibling.
    // Within a group daughters come before sons, then the oldest, then the lowest FamilyID. Each
    // Text column starts with "|". Since this script drops demo_at_age, it must run last.
    runDemoScript(connection, kElderly);
}

} // namespace DemoAdultElderly
