/*
 * Seeds the assessment lookups and sponsor companies, then writes assessment-and-referral records,
 * case histories and sponsor allocations from temp.demo_story. The record script also reads
 * temp.demo_referral and temp.demo_means, so all three temp tables must exist before create is
 * called. create runs lookups, then records, then sponsors. number is separate: it renumbers every
 * record present at the time it is called, by assessment date.
 */
#include "DemoAssessments.h"
#include "DemoScript.h"

namespace DemoAssessments {

namespace {

// The records script inner-joins tbQELCaseCategory on categoryid, so a story whose category is
// missing from this list gets no record. Each category points at a parent category; for example,
// '11' SOLO PARENT belongs to '05' SPECIAL GROUPS. Entries with Status 'I' are retired.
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

// A story marked Older first gets an earlier record on FirstIdNum. That record's class is one step
// better (D becomes C3, C3 becomes C2, C2 becomes C1), and it expires the day before the current
// intake. The worker code is 'E010' followed by 1 + h % 6; for h=8 that is E0103. The earlier
// record uses h+1, giving E0104. NC is (h % 5) * 500, so h=7 gives 1000. Card holders with no
// story lose their class and case number.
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
FROM temp.demo_story D
JOIN PATIENT_DATA.tbMaster M ON M.HospNum = D.HospNum
JOIN main.tbQELCaseCategory K ON K.categoryid = D.FirstCategoryID
WHERE D.Older;

INSERT INTO main.tbQELAssessmentReferral (HospNum, IDNum, QELNum, ClassCode, CaseCategory, CaseCategoryID,
    ParentCategoryID, ReferringPartyID, Remarks, IntakeDate, ExpiryDate, WorkerCode, UserID, IsPCSO, PCSOType,
    IsCDF, IsSpecial, NC, Active, CaseStatus, ServiceID, AssessDate)
SELECT D.HospNum, D.IdNum, M.QELNum, M.QELClassification, K.Category, K.categoryid, K.parentcategoryid,
       (SELECT R.RefParty FROM temp.demo_referral R WHERE R.IdNum = D.IdNum),
       CASE D.Remark
           WHEN 0 THEN 'Patient and family interviewed; ' || (SELECT W.Means FROM temp.demo_means W
                                                                WHERE W.Class = TRIM(IFNULL(M.QELClassification, ''))) || '.'
           WHEN 1 THEN 'Referred by the attending physician for assistance with medicines.'
           WHEN 2 THEN 'Sole earner is a tricycle driver with five dependents.'
           WHEN 3 THEN CASE WHEN D.Age >= 60 THEN 'Senior citizen living with a married daughter; no pension.'
                            ELSE 'Family of five lives on one daily wage.' END
           ELSE 'For follow-up of the sponsor''s guarantee letter.' END,
       D.Intake, D.QELDiscountExpiry,
       'E010' || (1 + D.h % 6), 'E010' || (1 + D.h % 6),
       -- PCSO where the sweepstakes office sponsors or endorses the stay, c/o sponsor where another does
       CASE WHEN D.Sponsor = 'CDF-PCSO' OR D.Endorsed IS NOT NULL THEN 1 ELSE 0 END,
       CASE WHEN D.Sponsor = 'CDF-PCSO' OR D.Endorsed IS NOT NULL THEN substr('EGC', 1 + D.h % 3, 1) END,
       CASE WHEN D.Sponsor <> 'CDF-PCSO' THEN 1 ELSE 0 END,
       CASE WHEN D.h % 11 = 0 THEN 1 ELSE 0 END,
       (D.h % 5) * 500,
       'Y', D.CaseStatus,
       '1.1.1|1.1.3|' || CASE D.h % 4 WHEN 0 THEN '1.3.1|' WHEN 1 THEN '1.2.1|1.3.2.1|'
                                      WHEN 2 THEN '1.4.2.1|' ELSE '1.5.1|1.6.1|' END,
       D.Assessed
FROM temp.demo_story D
JOIN PATIENT_DATA.tbMaster M ON M.HospNum = D.HospNum
JOIN main.tbQELCaseCategory K ON K.categoryid = D.CategoryID;

UPDATE PATIENT_DATA.tbMaster
SET QELDiscountValidity = D.Intake
FROM temp.demo_story D
WHERE D.HospNum = PATIENT_DATA.tbMaster.HospNum;

-- A class comes from the record that gives it: a card holder the unit has not assessed (every visit came
-- after its last working moment, or left the ER before it came) holds no class and no case number yet.
UPDATE PATIENT_DATA.tbMaster
SET QELNum = NULL, QELClassification = NULL, QELDiscountExpiry = NULL
WHERE QELNum IS NOT NULL AND HospNum NOT IN (SELECT HospNum FROM temp.demo_story);

INSERT OR REPLACE INTO main.tbQELCaseHistory (HospNum, IDNum, docs, casestatus, activityid, Active, UpdatedBy, UpdatedDate)
SELECT D.HospNum, D.IdNum,
       CASE D.h % 3 WHEN 0 THEN '1|1|1|1|0|0|0|0|1|0|0|0|0|0|0|0|1|0'
                    WHEN 1 THEN '1|0|1|0|1|0|0|0|0|0|0|1|1|0|0|0|1|0'
                    ELSE '1|1|0|0|0|0|2|0|0|1|1|0|0|1|0|0|0|0' END,
       D.CaseStatus,
       '1.1.1|1.2.1|' || CASE D.h % 2 WHEN 0 THEN '1.3.1|' ELSE '1.4.1|1.5.1|' END,
       'Y', 'E010' || (1 + D.h % 6), D.Assessed
FROM temp.demo_story D;
)SQL";

// The sponsors the stories drew: one allocation, partly used, when the record is saved, and the sweepstakes
// office's endorsement where there is one.
const char* const kSponsors = R"SQL(
INSERT OR IGNORE INTO BILLING.tbparsmaster (IDNum, HospNum, AccountNum, ismultiple)
SELECT D.IdNum, D.HospNum, D.Sponsor, 0 FROM temp.demo_story D WHERE D.Sponsor IS NOT NULL;

INSERT INTO BILLING.tbParsCDFAllocation (HospNum, IDNum, AccountNum, RefNum, AllocatedFund, UtilizedFund,
    TransDate, Validity, UserID, Status)
SELECT D.HospNum, D.IdNum, D.Sponsor, 'GL-' || printf('%06d', D.h), 5000 + (D.h % 10) * 2500,
       (1 + D.h % 3) * 1500, D.Assessed, D.QELDiscountExpiry, 'E010' || (1 + D.h % 6), 'A'
FROM temp.demo_story D WHERE D.Sponsor IS NOT NULL;

INSERT INTO BILLING.tbParsCDFAllocation (HospNum, IDNum, AccountNum, RefNum, AllocatedFund, UtilizedFund,
    TransDate, Validity, UserID, Status)
SELECT D.HospNum, D.IdNum, 'CDF-PCSO', 'EN-' || printf('%06d', D.h), 10000, 0, D.Endorsed,
       D.QELDiscountExpiry, 'E0101', CASE WHEN D.h % 3 = 0 THEN 'C' ELSE 'A' END
FROM temp.demo_story D WHERE D.Endorsed IS NOT NULL;
)SQL";

// Ties in AssessDate are broken by the old ARRNum. For example, Old 3 assessed first and Old 1
// assessed later get New 1 and New 2. Setting 3 to 1 directly would clash with the row still
// holding 1. Going 3 → -1 and 1 → -2, then flipping the sign, avoids the clash.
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
    // Every existing record is renumbered, so a number stored elsewhere before this call will no
    // longer match.
    runDemoScript(connection, kNumbers);
}

void create(EmbeddedConnection& connection)
{
    // The lookups go first because the record inserts join tbQELCaseCategory on categoryid.
    runDemoScript(connection, kLookups);
    runDemoScript(connection, kRecords);
    // The sponsor allocations read demo_story's Sponsor and Endorsed values and are independent of
    // the inserted records. The parsmaster insert uses INSERT OR IGNORE, but both allocation
    // inserts add rows every time they run.
    runDemoScript(connection, kSponsors);
}

} // namespace DemoAssessments
