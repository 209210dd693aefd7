#include "DemoStory.h"
#include "DemoScript.h"

namespace DemoStory {

namespace {

// Who referred each stay's patient, and what the record of it tells (Told: 0 the family's means, 1 the
// attending physician's referral for medicines, 2 the sole earner, 3 the family or the senior citizen, 4 the
// sponsor's guarantee letter): the ER refers its own patients, a clinic its own, an admission the ward's
// people; the physician's referral is the attending physician's. Referrer is whom an intake sheet names,
// Place where.
const char* const kReferral = R"SQL(
CREATE TEMP VIEW demo_referral AS
SELECT V.IdNum, V.HospNum, V.Kind, V.Told, V.Code AS RefParty, P.ReferringParty AS Party,
       CASE WHEN V.Code = '2' THEN IFNULL((SELECT 'DR. ' || D.FirstName || ' ' || D.LastName FROM BUILD_FILE.tbCoDoctor D
                                           WHERE D.DoctorID = V.DoctorID), P.ReferringParty)
            ELSE P.ReferringParty END AS Referrer,
       CASE WHEN V.Code IN ('2', '3') THEN CASE V.Kind WHEN 'O' THEN 'Out-patient clinic' WHEN 'E' THEN 'Emergency room'
                                                       ELSE 'Ward station' END
            WHEN V.Code = '4' THEN 'Emergency room' WHEN V.Code = '5' THEN 'Out-patient clinic'
            WHEN V.Code = '6' THEN 'Barangay Hall' ELSE '' END AS Place
FROM (SELECT S.*, S.h % 5 AS Told,
             CASE WHEN S.h % 5 = 1 THEN '2'
                  WHEN 1 + (S.h * 7) % 12 NOT IN (4, 5) THEN CAST(1 + (S.h * 7) % 12 AS TEXT)
                  WHEN S.Kind = 'O' THEN '5' WHEN S.Kind = 'E' THEN '4' ELSE '2' END AS Code
      FROM (SELECT IdNum, HospNum, 'I' AS Kind, DoctorID, CAST(HospNum AS INTEGER) AS h FROM PATIENT_DATA.tbPatient
            UNION ALL
            SELECT IdNum, HospNum, OPDType, DoctorID, CAST(HospNum AS INTEGER) FROM PATIENT_DATA.tbOutPatient) S) V
LEFT JOIN main.tbQELReferringParty P ON P.Code = V.Code;
)SQL";

// The visit each classified patient's record belongs to: the last one
// assessed before the class expired, and the patient's first visit for the
// older record. The unit assesses a patient two hours after the
// arrival, or in its hours after that, a clinic's patient while the visit
// lasts, and an ER patient half an hour after the arrival while the patient
// is still in the ER: a visit it has not come to by its last working moment,
// or that ended before it could, has no record.
const char* const kStays = R"SQL(
CREATE TEMP TABLE demo_story AS
WITH V AS (
    SELECT HospNum, IdNum, AdmDate, Assessed, Kind, DcrDate FROM (
        SELECT HospNum, IdNum, AdmDate,
               CASE WHEN Kind = 'O' AND DcrDate IS NOT NULL
                    THEN strftime('%Y-%m-%d %H:%M:00.000', (julianday(AdmDate) + julianday(DcrDate)) / 2)
                    WHEN Kind = 'E' THEN demo_unit_time(strftime('%Y-%m-%d %H:%M:%f', AdmDate, '+30 minutes'))
                    ELSE demo_unit_time(strftime('%Y-%m-%d %H:%M:%f', AdmDate, '+2 hours')) END AS Assessed,
               Kind, DcrDate
        FROM (SELECT HospNum, IdNum, AdmDate, DcrDate, 'I' AS Kind FROM PATIENT_DATA.tbPatient
              UNION ALL
              SELECT HospNum, IdNum, AdmDate, DcrDate, OPDType FROM PATIENT_DATA.tbOutPatient))
    WHERE Assessed <= (SELECT UnitNow FROM temp.demo_clock)
      AND (Kind <> 'E' OR Assessed < IFNULL(DcrDate, '9999-12-31'))
),
C AS (
    SELECT V.HospNum, V.IdNum, V.AdmDate, V.Assessed, V.Kind, V.DcrDate, M.QELDiscountExpiry,
           ROW_NUMBER() OVER (PARTITION BY V.HospNum
               ORDER BY CASE WHEN V.AdmDate <= M.QELDiscountExpiry THEN 0 ELSE 1 END,
                        CASE WHEN V.AdmDate <= M.QELDiscountExpiry THEN V.AdmDate END DESC, V.AdmDate) AS rn,
           FIRST_VALUE(V.IdNum) OVER (PARTITION BY V.HospNum ORDER BY V.AdmDate) AS FirstIdNum,
           FIRST_VALUE(V.AdmDate) OVER (PARTITION BY V.HospNum ORDER BY V.AdmDate) AS FirstAdmDate,
           FIRST_VALUE(V.Assessed) OVER (PARTITION BY V.HospNum ORDER BY V.AdmDate) AS FirstAssessed,
           FIRST_VALUE(V.Kind) OVER (PARTITION BY V.HospNum ORDER BY V.AdmDate) AS FirstKind
    FROM V JOIN PATIENT_DATA.tbMaster M ON M.HospNum = V.HospNum
    WHERE M.QELNum IS NOT NULL AND date(V.Assessed) <= date(M.QELDiscountExpiry)
)
SELECT HospNum, IdNum, AdmDate, QELDiscountExpiry, FirstIdNum, FirstAdmDate, FirstAssessed, Kind, FirstKind,
       CAST(HospNum AS INTEGER) AS h,
       substr(AdmDate, 1, 10) || ' 00:00:00.000' AS Intake,
       Assessed, IFNULL(DcrDate, '9999-12-31') AS Until,
       printf('%02d', 1 + CAST(HospNum AS INTEGER) % 12) AS CategoryID,
       printf('%02d', 1 + CAST(HospNum AS INTEGER) % 12) AS FirstCategoryID, 0 AS Age
FROM C WHERE rn = 1;
CREATE INDEX temp.ix_demo_story_hosp ON demo_story (HospNum);
CREATE UNIQUE INDEX temp.ix_demo_story_id ON demo_story (IdNum);
-- Each record's category fits the patient and the visit it belongs to.
UPDATE temp.demo_story
SET CategoryID = (SELECT substr(min(printf('%02d', (K.Rank + 11 - demo_story.h % 12) % 12) || K.categoryid), 3)
                  FROM temp.demo_visit_category K WHERE K.IdNum = demo_story.IdNum),
    FirstCategoryID = (SELECT substr(min(printf('%02d', (K.Rank + 11 - demo_story.h % 12) % 12) || K.categoryid), 3)
                       FROM temp.demo_visit_category K WHERE K.IdNum = demo_story.FirstIdNum),
    Age = (SELECT V.Age FROM temp.demo_visit V WHERE V.IdNum = demo_story.IdNum);

-- One patient in three has an older record on the first visit, where the unit saw it before the class's
-- intake day: the later record is then an old case, every other a new one.
ALTER TABLE temp.demo_story ADD COLUMN Older int;
ALTER TABLE temp.demo_story ADD COLUMN CaseStatus char(1);
UPDATE temp.demo_story SET Older = (h % 3 = 0 AND FirstIdNum <> IdNum AND FirstAssessed < Intake);
UPDATE temp.demo_story SET CaseStatus = CASE WHEN Older THEN 'O' ELSE 'N' END;

-- A quarter of them have a sponsor on the visit of their record, whose fund is allocated when the record is
-- saved while the visit is open; of those with a sponsor other than the sweepstakes office, one in two is
-- endorsed to it too, a day later while the visit is still open and the unit has come to that day (one in
-- three such endorsements cancelled since).
ALTER TABLE temp.demo_story ADD COLUMN Sponsor varchar(20);
ALTER TABLE temp.demo_story ADD COLUMN Endorsed varchar(23);
UPDATE temp.demo_story
SET Sponsor = CASE h % 5 WHEN 0 THEN 'CDF-PCSO' WHEN 1 THEN 'CDF-DSWD' WHEN 2 THEN 'CDF-QCMO'
                         WHEN 3 THEN 'CDF-CONG' ELSE 'CDF-PAGC' END
WHERE h % 4 = 0 AND Assessed <= Until;
UPDATE temp.demo_story
SET Endorsed = strftime('%Y-%m-%d %H:%M:%f', Assessed, '+1 days')
WHERE h % 8 = 0 AND Sponsor <> 'CDF-PCSO'
  AND strftime('%Y-%m-%d %H:%M:%f', Assessed, '+1 days') <= min(Until, (SELECT UnitNow FROM temp.demo_clock));

-- The record tells what its stay's referral drew, the sponsor's letter only where there is one.
ALTER TABLE temp.demo_story ADD COLUMN Remark int;
UPDATE temp.demo_story
SET Remark = (SELECT CASE WHEN R.Told = 4 AND demo_story.Sponsor IS NULL THEN 0 ELSE R.Told END
              FROM temp.demo_referral R WHERE R.IdNum = demo_story.IdNum);
)SQL";

} // namespace

void draw(EmbeddedConnection& connection)
{
    runDemoScript(connection, kReferral);
    runDemoScript(connection, kStays);
}

void finish(EmbeddedConnection& connection)
{
    runDemoScript(connection, "DROP TABLE temp.demo_story; DROP VIEW temp.demo_referral;");
}

} // namespace DemoStory
