#include "DemoAdultElderly.h"

#include "DemoScript.h"

namespace DemoAdultElderly {

namespace {

// The interviews by the patient's age on the day; r varies the answers.
const char* const kInterviews = R"SQL(
CREATE TEMP TABLE demo_at_age AS
SELECT A.HospNum, A.IdNum, MIN(A.rowid) AS r, MAX(M.Sex) AS Sex, MAX(M.CivilStatus) AS Civil,
       IFNULL(MAX(M.Occupation), 'NONE') AS Occupation,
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

INSERT OR IGNORE INTO main.tbQELElder_AT_Data (HospNum, IdNum, Text1, Text2, Text3, Text4, Text5, Text6, Text7,
    Text8, Text9, Text10, Text11, Text12, Text13, Text14, Text15, Text16)
SELECT HospNum, IdNum,
    '|Children visit every week|Close family, little money|'
        || CASE Civil WHEN 'M' THEN 'Married' WHEN 'W' THEN 'Widowed' WHEN 'X' THEN 'Separated' ELSE 'Never married' END
        || '|' || CASE Civil WHEN 'M' THEN 'Spouse has diabetes, walks with a cane' ELSE '' END
        || '|' || (2 + r % 4) || '|Two in the city, one abroad|Good, calls often|Warm; a genogram was drawn|Eldest daughter, 0917 555 0' || (r % 90 + 10),
    '|Neighbours and ' || CASE WHEN W.Retired THEN 'former co-workers' ELSE 'friends from the market' END
        || '|Parish senior citizens group|' || CASE WHEN r % 3 = 0 AND Civil = 'W' THEN CASE Sex WHEN 'F' THEN 'Lost her husband last year' ELSE 'Lost his wife last year' END
                                                     WHEN r % 3 = 1 THEN 'Lost a close friend last year' ELSE '' END,
    '|Eldest daughter|' || (40 + r % 15) || '|Daughter|Hypertensive|Daily, evenings|Bathing, meals, medicines|Works as a clerk, two children|Tiring but manageable|None|Yes, with help from a niece|Lifting from bed|Neat, cooperative',
    '|Daughter and her family|Two-storey house|Yes, twelve steps|With a cane|Walker|Needs help with bathing|Not applicable|Yes|' || (r % 5),
    '|Concrete bungalow, three rooms|One entrance, two steps, no rail|Narrow doorway, old wiring|None|Near the toilet, no night light|One bathroom, no grab bars|Outside, hand wash|Crowded, loose rugs|Storage room|Steps at the door|Yes, a small room|Yes, the daughter''s number|Only with help',
    '|Gardening|Less than before|Knee pain|Potted plants on a table',
    '|Less salt since the stroke|No|Rice, fish, vegetables|Loose dentures|No|No|Sometimes short at month end|No|Lost 3 kg|With help|No|Yes, for the heart|Low-salt diet|Yes|Porridge, fish and rice'
        || '|' || (r % 2) || '|0|0|0|0|' || ((r + 1) % 2),
    '|Roman Catholic|Daily prayer gives strength|Yes, the parish visits|Accepts aging as God''s will|Yes|A trial to be endured with faith|Sunday mass with the family',
    CASE WHEN W.Retired THEN '|' || W.Former || '|Yes|At ' || (60 + r % 2 * 5) || '|Yes|Cannot travel as planned|'
                             || CASE WHEN W.Former LIKE '%teacher%' THEN 'Misses teaching, tutors grandchildren'
                                     ELSE 'Helps with the grandchildren' END
         WHEN Occupation = 'HOUSEWIFE' THEN '|Kept house and raised the children|Yes|Not applicable|Not applicable|Not applicable|Cooks for the family'
         WHEN W.Work IS NULL THEN '|Odd jobs when there was work; no regular employer|Not much|Not applicable|Not applicable|Not applicable|Stays at home'
         ELSE '|' || W.Work || ' for most of the working life|Yes|Still working|Not applicable|Works fewer days now|Works when able' END,
    CASE WHEN W.Retired THEN '|Pension and children''s support|'
                             || CASE WHEN r % 4 < 2 THEN 'Government retirement (GSIS)' ELSE 'SSS retirement' END
                             || '|' || (5000 + (r % 10) * 500) || ' a month'
         WHEN W.Work IS NULL OR Occupation = 'HOUSEWIFE' THEN '|Children''s support|None|None'
         ELSE '|Own earnings and children''s support|None|None' END
        || '|None|' || CASE r % 2 WHEN 0 THEN 'Yes' ELSE 'Applied' END,
    '|None|The eldest daughter|No|Yes|Talked with the children last year',
    '|Eating, dressing|The daughter|Fears being a burden|Some of them'
        || '|1|' || (r % 2) || '|1|1|0|1|1|0|0|0|1' || '|1|0|0|0|0|0|0|0|0',
    '|No|None|None|Not applicable|None|No|' || CASE WHEN W.Retired THEN 'Sad since retirement' ELSE 'Sad since the illness' END,
    '|0|0|0|0|0|0|0|0|0|0|0|0|0|0|' || (r % 2) || '|0|0|0|0|0|0|0|0|0|0|0|0',
    '|0|' || (r % 2) || '|0|0|1|0|0|0|0|0|1|0|0|0|1',
    CASE WHEN Civil <> 'M' OR r % 2 = 0 THEN 'Elderly patient cared for by a daughter; the family can meet daily needs but not the hospital bill. Recommend assistance with medicines and a home visit.'
               ELSE CASE WHEN W.Retired THEN 'Retired ' || lower(substr(W.Former, 1, instr(W.Former, ' for ') - 1))
                                             || ' with a small pension'
                         WHEN Occupation = 'HOUSEWIFE' THEN 'Housewife who depends on her children'
                         WHEN W.Work IS NULL THEN 'Elderly patient without work or pension'
                         ELSE W.Work || ' who still works for a small income' END
                    || '; the spouse needs care as well. Recommend referral to the senior citizens office.' END
FROM temp.demo_at_age JOIN temp.demo_work W USING (HospNum, IdNum);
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
