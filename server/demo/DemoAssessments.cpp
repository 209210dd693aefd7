#include "DemoAssessments.h"
#include "DemoScript.h"

namespace DemoAssessments {

namespace {

const char* const kLookups = R"SQL(
INSERT OR IGNORE INTO main.tbQELReferringParty (Code, ReferringParty) VALUES
  ('1', 'SELF / WALK-IN'), ('2', 'ATTENDING PHYSICIAN'), ('3', 'NURSE ON DUTY'), ('4', 'EMERGENCY ROOM'),
  ('5', 'OUT-PATIENT CLINIC'), ('6', 'BARANGAY / LOCAL GOVERNMENT'), ('7', 'SOCIAL WELFARE OFFICE'),
  ('8', 'CHARITY SWEEPSTAKES OFFICE'), ('9', 'CONGRESSIONAL OFFICE'), ('10', 'OTHER HOSPITAL'),
  ('11', 'CHURCH / NGO'), ('12', 'OTHERS');
INSERT OR IGNORE INTO main.tbQELActive (Code, CaseStatus) VALUES
  ('C', 'CLOSED CASE'), ('F', 'FOR FOLLOW-UP'), ('N', 'NEW CASE'), ('O', 'OLD CASE'), ('R', 'REFERRED OUT');
INSERT OR IGNORE INTO main.tbQELParentCategory (parentcategoryid, parentcategory, Status) VALUES
  ('01', 'MEDICAL', 'A'), ('02', 'SURGICAL', 'A'), ('03', 'OUT-PATIENT', 'A'), ('04', 'EMERGENCY ROOM', 'A'),
  ('05', 'SPECIAL GROUPS', 'A'), ('06', 'RENAL PROGRAMME (OLD)', 'I');
INSERT OR IGNORE INTO main.tbQELCaseCategory (categoryid, Category, parentcategoryid, Status) VALUES
  ('01', 'INTERNAL MEDICINE', '01', 'A'), ('02', 'PEDIATRICS', '01', 'A'), ('03', 'HEMODIALYSIS', '01', 'A'),
  ('04', 'OBSTETRICS-GYNECOLOGY', '02', 'A'), ('05', 'GENERAL SURGERY', '02', 'A'), ('06', 'ORTHOPEDICS', '02', 'A'),
  ('07', 'OUT-PATIENT CONSULTATION', '03', 'A'), ('08', 'EMERGENCY CASE', '04', 'A'),
  ('09', 'SENIOR CITIZEN', '05', 'A'), ('10', 'PERSON WITH DISABILITY', '05', 'A'),
  ('11', 'SOLO PARENT', '05', 'A'), ('12', 'ABANDONED / NEGLECTED', '05', 'A'),
  ('13', 'RENAL TRANSPLANT (OLD)', '06', 'I');
INSERT OR IGNORE INTO BILLING.tbCompany (AccountNum, Company, Status) VALUES
  ('CDF-PCSO', 'PHILIPPINE CHARITY SWEEPSTAKES OFFICE', 'A'),
  ('CDF-DSWD', 'DEPARTMENT OF SOCIAL WELFARE AND DEVELOPMENT', 'A'),
  ('CDF-QCMO', 'OFFICE OF THE CITY MAYOR - QUEZON CITY', 'A'),
  ('CDF-CONG', 'OFFICE OF THE DISTRICT REPRESENTATIVE', 'A'),
  ('CDF-PAGC', 'PHILIPPINE AMUSEMENT AND GAMING CORP.', 'A');
)SQL";

// The visit each classified patient's record belongs to: the last one
// assessed before the class expired, and the patient's first visit for the
// older record. The unit assesses a patient two hours after the
// arrival, or in its hours after that, a clinic's patient while the visit
// lasts, and an ER patient half an hour after the arrival while the patient
// is still in the ER: a visit it has not come to by its last working moment,
// or that ended before it could, has no record.
const char* const kVisits = R"SQL(
CREATE TEMP TABLE demo_arr AS
WITH V AS (
    SELECT HospNum, IdNum, AdmDate, Assessed, Kind FROM (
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
    SELECT V.HospNum, V.IdNum, V.AdmDate, V.Assessed, V.Kind, M.QELDiscountExpiry,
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
       Assessed,
       printf('%02d', 1 + CAST(HospNum AS INTEGER) % 12) AS CategoryID,
       printf('%02d', 1 + CAST(HospNum AS INTEGER) % 12) AS FirstCategoryID, 0 AS Age
FROM C WHERE rn = 1;
CREATE INDEX temp.ix_demo_arr_hosp ON demo_arr (HospNum);
CREATE INDEX temp.ix_demo_arr_id ON demo_arr (IdNum);
-- Each record's category fits the patient and the visit it belongs to.
UPDATE temp.demo_arr
SET CategoryID = (SELECT substr(min(printf('%02d', (K.Rank + 11 - demo_arr.h % 12) % 12) || K.categoryid), 3)
                  FROM temp.demo_visit_category K WHERE K.IdNum = demo_arr.IdNum),
    FirstCategoryID = (SELECT substr(min(printf('%02d', (K.Rank + 11 - demo_arr.h % 12) % 12) || K.categoryid), 3)
                       FROM temp.demo_visit_category K WHERE K.IdNum = demo_arr.FirstIdNum),
    Age = (SELECT V.Age FROM temp.demo_visit V WHERE V.IdNum = demo_arr.IdNum);
)SQL";

const char* const kRecords = R"SQL(
INSERT INTO main.tbQELAssessmentReferral (HospNum, IDNum, QELNum, ClassCode, CaseCategory, CaseCategoryID,
    ParentCategoryID, ReferringPartyID, Remarks, IntakeDate, ExpiryDate, WorkerCode, UserID, IsPCSO, PCSOType,
    IsCDF, IsSpecial, NC, Active, CaseStatus, ServiceID, AssessDate)
SELECT D.HospNum, D.FirstIdNum, M.QELNum,
       CASE M.QELClassification WHEN 'D' THEN 'C3' WHEN 'C3' THEN 'C2' WHEN 'C2' THEN 'C1' ELSE M.QELClassification END,
       K.Category, K.categoryid, K.parentcategoryid, CASE D.FirstKind WHEN 'O' THEN '5' WHEN 'E' THEN '4' ELSE '2' END,
       CASE D.FirstKind WHEN 'O' THEN 'Initial assessment at the out-patient clinic.'
                        WHEN 'E' THEN 'Initial assessment at the emergency room.' ELSE 'Initial assessment on the ward.' END,
       substr(D.FirstAdmDate, 1, 10) || ' 00:00:00.000',
       date(D.Intake, '-1 day') || ' 00:00:00.000',
       'E010' || (1 + (D.h + 1) % 6), 'E010' || (1 + (D.h + 1) % 6), 0, NULL, 0, 0, 0, 'Y', 'N',
       '1.1.1|1.1.3|', D.FirstAssessed
FROM demo_arr D
JOIN PATIENT_DATA.tbMaster M ON M.HospNum = D.HospNum
JOIN main.tbQELCaseCategory K ON K.categoryid = D.FirstCategoryID
WHERE D.h % 3 = 0 AND D.FirstIdNum <> D.IdNum AND D.FirstAssessed < D.Intake;

INSERT INTO main.tbQELAssessmentReferral (HospNum, IDNum, QELNum, ClassCode, CaseCategory, CaseCategoryID,
    ParentCategoryID, ReferringPartyID, Remarks, IntakeDate, ExpiryDate, WorkerCode, UserID, IsPCSO, PCSOType,
    IsCDF, IsSpecial, NC, Active, CaseStatus, ServiceID, AssessDate)
SELECT D.HospNum, D.IdNum, M.QELNum, M.QELClassification, K.Category, K.categoryid, K.parentcategoryid,
       -- the ER refers its own patients, a clinic its own; an admission the ward's people
       CASE WHEN 1 + (D.h * 7) % 12 NOT IN (4, 5) THEN CAST(1 + (D.h * 7) % 12 AS TEXT)
            WHEN D.Kind = 'O' THEN '5' WHEN D.Kind = 'E' THEN '4' ELSE '2' END,
       CASE D.h % 5
           WHEN 0 THEN 'Patient and family interviewed; ' || (SELECT W.Means FROM temp.demo_means W
                                                                WHERE W.Class = TRIM(IFNULL(M.QELClassification, ''))) || '.'
           WHEN 1 THEN 'Referred by the attending physician for assistance with medicines.'
           WHEN 2 THEN 'Sole earner is a tricycle driver with five dependents.'
           WHEN 3 THEN CASE WHEN D.Age >= 60 THEN 'Senior citizen living with a married daughter; no pension.'
                            ELSE 'Family of five lives on one daily wage.' END
           ELSE 'For follow-up of the sponsor''s guarantee letter.' END,
       D.Intake, D.QELDiscountExpiry,
       'E010' || (1 + D.h % 6), 'E010' || (1 + D.h % 6),
       CASE WHEN D.h % 7 = 0 THEN 1 ELSE 0 END,
       CASE WHEN D.h % 7 = 0 THEN substr('EGC', 1 + D.h % 3, 1) END,
       CASE WHEN D.h % 4 = 0 THEN 1 ELSE 0 END,
       CASE WHEN D.h % 11 = 0 THEN 1 ELSE 0 END,
       (D.h % 5) * 500,
       'Y', CASE WHEN D.h % 3 = 0 THEN 'O' ELSE 'N' END,
       '1.1.1|1.1.3|' || CASE D.h % 4 WHEN 0 THEN '1.3.1|' WHEN 1 THEN '1.2.1|1.3.2.1|'
                                      WHEN 2 THEN '1.4.2.1|' ELSE '1.5.1|1.6.1|' END,
       D.Assessed
FROM demo_arr D
JOIN PATIENT_DATA.tbMaster M ON M.HospNum = D.HospNum
JOIN main.tbQELCaseCategory K ON K.categoryid = D.CategoryID;

UPDATE PATIENT_DATA.tbMaster
SET QELDiscountValidity = D.Intake
FROM temp.demo_arr D
WHERE D.HospNum = PATIENT_DATA.tbMaster.HospNum;

-- A class comes from the record that gives it: a card holder the unit has not assessed (every visit came
-- after its last working moment, or left the ER before it came) holds no class and no case number yet.
UPDATE PATIENT_DATA.tbMaster
SET QELNum = NULL, QELClassification = NULL, QELDiscountExpiry = NULL
WHERE QELNum IS NOT NULL AND HospNum NOT IN (SELECT HospNum FROM temp.demo_arr);

INSERT OR REPLACE INTO main.tbQELCaseHistory (HospNum, IDNum, docs, casestatus, activityid, Active, UpdatedBy, UpdatedDate)
SELECT D.HospNum, D.IdNum,
       CASE D.h % 3 WHEN 0 THEN '1|1|1|1|0|0|0|0|1|0|0|0|0|0|0|0|1|0'
                    WHEN 1 THEN '1|0|1|0|1|0|0|0|0|0|0|1|1|0|0|0|1|0'
                    ELSE '1|1|0|0|0|0|2|0|0|1|1|0|0|1|0|0|0|0' END,
       CASE WHEN D.h % 3 = 0 THEN 'O' ELSE 'N' END,
       '1.1.1|1.2.1|' || CASE D.h % 2 WHEN 0 THEN '1.3.1|' ELSE '1.4.1|1.5.1|' END,
       'Y', 'E010' || (1 + D.h % 6), D.Assessed
FROM demo_arr D;
)SQL";

// A quarter of the classified patients have a sponsor on the visit of their
// record, with one allocation, partly used (two for some); a fund is
// allocated while its visit is open.
const char* const kSponsors = R"SQL(
CREATE TEMP TABLE demo_open AS
SELECT IdNum, IFNULL(DcrDate, '9999-12-31') AS Until FROM PATIENT_DATA.tbPatient
UNION ALL SELECT IdNum, IFNULL(DcrDate, '9999-12-31') FROM PATIENT_DATA.tbOutPatient;
CREATE UNIQUE INDEX temp.ix_demo_open ON demo_open (IdNum);

INSERT OR IGNORE INTO BILLING.tbparsmaster (IDNum, HospNum, AccountNum, ismultiple)
SELECT D.IdNum, D.HospNum,
       CASE D.h % 5 WHEN 0 THEN 'CDF-PCSO' WHEN 1 THEN 'CDF-DSWD' WHEN 2 THEN 'CDF-QCMO'
                    WHEN 3 THEN 'CDF-CONG' ELSE 'CDF-PAGC' END, 0
FROM demo_arr D JOIN temp.demo_open O ON O.IdNum = D.IdNum
WHERE D.h % 4 = 0 AND D.Assessed <= O.Until;

INSERT INTO BILLING.tbParsCDFAllocation (HospNum, IDNum, AccountNum, RefNum, AllocatedFund, UtilizedFund,
    TransDate, Validity, UserID, Status)
SELECT P.HospNum, P.IDNum, P.AccountNum, 'GL-' || printf('%06d', D.h), 5000 + (D.h % 10) * 2500,
       (1 + D.h % 3) * 1500, D.Assessed, D.QELDiscountExpiry, 'E010' || (1 + D.h % 6), 'A'
FROM BILLING.tbparsmaster P JOIN demo_arr D ON D.IdNum = P.IDNum;

INSERT INTO BILLING.tbParsCDFAllocation (HospNum, IDNum, AccountNum, RefNum, AllocatedFund, UtilizedFund,
    TransDate, Validity, UserID, Status)
SELECT P.HospNum, P.IDNum, 'CDF-PCSO', 'EN-' || printf('%06d', D.h), 10000, 0, E.At,
       D.QELDiscountExpiry, 'E0101',
       CASE WHEN D.h % 3 = 0 THEN 'C' ELSE 'A' END
FROM BILLING.tbparsmaster P JOIN demo_arr D ON D.IdNum = P.IDNum
JOIN temp.demo_open O ON O.IdNum = D.IdNum
JOIN (SELECT IdNum, min(strftime('%Y-%m-%d %H:%M:%f', Assessed, '+1 days'), (SELECT UnitNow FROM temp.demo_clock)) AS At
      FROM demo_arr) E ON E.IdNum = D.IdNum
WHERE D.h % 8 = 0 AND P.AccountNum <> 'CDF-PCSO' AND E.At <= O.Until;

DROP TABLE temp.demo_open;
DROP TABLE temp.demo_arr;
)SQL";

const char* const kNumbers = R"SQL(
CREATE TEMP TABLE demo_arr_number AS
SELECT ARRNum AS Old, ROW_NUMBER() OVER (ORDER BY AssessDate, ARRNum) AS New FROM main.tbQELAssessmentReferral;
CREATE UNIQUE INDEX temp.ix_demo_arr_number ON demo_arr_number (Old);
-- through the negatives, so that no number is held twice on the way
UPDATE main.tbQELAssessmentReferral SET ARRNum = -(SELECT New FROM temp.demo_arr_number WHERE Old = ARRNum);
UPDATE main.tbQELAssessmentReferral SET ARRNum = -ARRNum;
DROP TABLE temp.demo_arr_number;
)SQL";

} // namespace

void number(EmbeddedConnection& connection)
{
    runDemoScript(connection, kNumbers);
}

void create(EmbeddedConnection& connection)
{
    runDemoScript(connection, kLookups);
    runDemoScript(connection, kVisits);
    runDemoScript(connection, kRecords);
    runDemoScript(connection, kSponsors);
}

} // namespace DemoAssessments
