/*
 * Builds the assessment tool's records from the intake sheets in one script of three statements.
 * First, each intake sheet joined to its patient master, its temp.demo_visit row, the age computed
 * at the interview and its temp.demo_home row gives one tool record. The joins are inner, so a
 * sheet lacking any of these gets no tool record. Second, each sheet gets a referral-source row: a
 * name cycling by rowid % 3, the first active type whose id is at least 1 or 2 by rowid parity,
 * and a number ending in rowid*37 % 10000 (rowid 300 gives 1100). Third, assessment rows are
 * added, and INSERT OR IGNORE leaves rows already present untouched.
 */
#include "DemoToolRecords.h"
#include "DemoScript.h"

namespace DemoToolRecords {

namespace {

// When the stay has referral rows, the interview is the latest of three times: 15 to 59 minutes
// before the first AssessDate, the visit's AdmDate, and 07:00 that day. For rowid 2, 74 % 45 = 29,
// so it is 44 minutes before. count(*) > 0 makes the subquery NULL for a stay without referrals,
// and COALESCE then tries the next source. That is an ER outpatient's arrival plus 30 minutes
// passed through demo_unit_time, else the sheet's date plus 8 hours and rowid*37 % 180 minutes.
const char* const kRecords = R"SQL(
INSERT OR IGNORE INTO main.tbQELAssessmentToolRecord (HospNum, IDNum, QELNumber, ClassCode, InterviewDate, UserID,
    Beneficial, Adverse, LastName, FirstName, MiddleName, Occupation, BirthPlace, Education, Ward, Salary,
    TemporaryAddress, OtherSectorialMembership, PermanentAddress, Gender, HouseIncome, OtherIncomeSource,
    IncomePerCapita, PHICPIN, LivingType, PHICMembership, SecMemClassOthers, OtherSourceofIncomeDetails, WardType,
    Nationality, ATMedDataAdmDiag, ATMedDataFinalDiag, ProbSympDuration, PresentTreatmentPlan, HealthAccessibility,
    ATMedDataPrevTreatment, ATMedDataRefReason, ATMedDataPrognosis, ATMedDataMedications, ATMedDataPhysician,
    ATMedDataLastVisit, ATmedDataBarriers, ATMedDataFallen, ATMedDataERCare, ATBeenHosp, ATPlacedinFacility,
    ATSoughtMentalCare)
SELECT S.HospNum, S.IDNum, S.QELNumber,
       -- the tool's class says what the patient's says: indigent, a subsidised sub-class, able to pay
       CASE TRIM(S.Code) WHEN 'D' THEN '08' WHEN 'C1' THEN '01' WHEN 'C2' THEN '02' WHEN 'C3' THEN '03'
                         WHEN 'A' THEN '09' WHEN 'B' THEN '09' ELSE '' END,
       -- the sheet's interview: shortly before the stay's first record, which classified from it, and after
       -- the arrival, in the unit's hours; without a record at an hour of that morning (before eleven:
       -- DemoIntake), an ER patient's while in the ER
       COALESCE((SELECT CASE WHEN count(*) > 0
                             THEN max(strftime('%Y-%m-%d %H:%M:00.000', MIN(R.AssessDate),
                                               '-' || (15 + S.rowid * 37 % 45) || ' minutes'),
                                      V.AdmDate, date(MIN(R.AssessDate)) || ' 07:00:00.000') END
                 FROM main.tbQELAssessmentReferral R WHERE R.IDNum = S.IDNum),
                (SELECT demo_unit_time(strftime('%Y-%m-%d %H:%M:%f', O.AdmDate, '+30 minutes'))
                 FROM PATIENT_DATA.tbOutPatient O WHERE O.IdNum = S.IDNum AND O.OPDType = 'E'),
                strftime('%Y-%m-%d %H:%M:00.000', S.InterviewDate, '+8 hours', '+' || (S.rowid * 37 % 180) || ' minutes')),
       S.UserID,
       'Supportive family', 'Lives far from the hospital',
       S.LastName, S.FirstName, S.MiddleName, S.Occupation, S.BirthPlace, S.Education, S.Ward, S.Salary,
       -- a temporary address is given once the household is recorded (DemoFamily)
       '',
       -- the sector is the patient's: the senior citizens', the farmers', the drivers' association, the informal
       -- or the formal workers', else the urban poor's for all but the paying
       CASE WHEN G.Age >= 60 THEN '4' WHEN M.Occupation = 'FARMER' THEN '1' WHEN M.Occupation = 'TRICYCLE DRIVER' THEN '14'
            WHEN M.PatientStatus = 'SELF-EMPLOYED' THEN '6' WHEN M.PatientStatus IN ('PERMANENT', 'CONTRACTUAL') THEN '5'
            WHEN TRIM(S.Code) IN ('A', 'B') THEN '' ELSE '2' END,
       S.Address, upper(S.Sex), '', '', '',
       S.Philhealth,
       CASE WHEN H.Rents THEN 'RENT' ELSE 'OWNED' END,
       -- a direct contributor pays from work; a child is covered as a member's dependent
       CASE WHEN G.Age < 18 THEN '' WHEN M.PatientStatus IN ('PERMANENT', 'CONTRACTUAL', 'SELF-EMPLOYED') THEN '0' ELSE '1' END,
       CASE WHEN G.Age >= 60 OR IFNULL(M.Occupation, '') <> 'TRICYCLE DRIVER' THEN '' ELSE 'Tricycle drivers association' END,
       S.OtherSourceofIncomeDetails,
       CASE S.rowid % 2 WHEN 0 THEN '0' ELSE '1' END,
       'FILIPINO',
       -- the complaint's duration as its history tells it
       S.Diagnosis, '', IFNULL((SELECT D.Lasted FROM temp.demo_diagnosis D WHERE D.Diagnosis = S.Diagnosis), ''),
       'Medical management, monitoring', 'No regular health center visits',
       'Self-medication at home', 'Financial assistance for medicines', 'Fair', 'As prescribed',
       -- a family physician of the hospital's, or the town's health unit
       IFNULL((SELECT F.Name FROM (SELECT 'DR. ' || D.FirstName || ' ' || D.LastName AS Name,
                                          row_number() OVER (ORDER BY D.DoctorID) - 1 AS Turn,
                                          count(*) OVER () AS Doctors
                                   FROM BUILD_FILE.tbCoDoctor D WHERE D.Specialization = 'FAMILY MEDICINE') F
               WHERE F.Turn = S.rowid % F.Doctors),
              'Rural Health Unit physician'),
       '', 'Transportation cost',
       -- the past six months as the patient's stays tell them: a fall where the complaint began with one, care in
       -- the ER and a hospital stay (this one aside) where the patient had them
       CASE WHEN IFNULL((SELECT D.Lasted FROM temp.demo_diagnosis D WHERE D.Diagnosis = S.Diagnosis), '')
                 LIKE 'Since the fall%' THEN '1' ELSE '0' END,
       CASE WHEN EXISTS (SELECT 1 FROM PATIENT_DATA.tbOutPatient E WHERE E.HospNum = S.HospNum AND E.OPDType = 'E'
                         AND E.AdmDate >= date(S.InterviewDate, '-6 months') AND E.AdmDate < date(S.InterviewDate, '+1 day'))
            THEN '1' ELSE '0' END,
       CASE WHEN EXISTS (SELECT 1 FROM PATIENT_DATA.tbPatient P WHERE P.HospNum = S.HospNum AND P.IdNum <> S.IDNum
                         AND P.AdmDate >= date(S.InterviewDate, '-6 months') AND P.AdmDate < date(S.InterviewDate, '+1 day'))
            THEN '1' ELSE '0' END,
       '0', '0'
FROM main.tbQELIntakeSheet S
JOIN PATIENT_DATA.tbMaster M ON M.HospNum = S.HospNum
JOIN temp.demo_visit V ON V.IdNum = S.IDNum
-- the patient's age on the day of the interview
JOIN (SELECT I.IDNum, CAST(strftime('%Y', I.InterviewDate) AS INTEGER) - CAST(strftime('%Y', B.BirthDate) AS INTEGER)
                      - (strftime('%m-%d', I.InterviewDate) < strftime('%m-%d', B.BirthDate)) AS Age
      FROM main.tbQELIntakeSheet I JOIN PATIENT_DATA.tbMaster B ON B.HospNum = I.HospNum) G ON G.IDNum = S.IDNum
JOIN temp.demo_home H ON H.HospNum = S.HospNum;

INSERT OR IGNORE INTO main.tBQELPatientReferral (IDNum, ReferralName, ReferralType, ReferralAddress, ReferralContactNum)
SELECT S.IDNum,
       CASE S.rowid % 3 WHEN 0 THEN 'Barangay Health Center' WHEN 1 THEN 'Municipal Social Welfare Office'
            ELSE 'Rural Health Unit' END,
       (SELECT T.ReferralTypeName FROM main.tbQELReferralSourceType T
        WHERE T.Status = 'A' AND T.ReferralTypeID >= 1 + S.rowid % 2 ORDER BY T.ReferralTypeID LIMIT 1),
       'Poblacion', '0917-555-' || printf('%04d', S.rowid * 37 % 10000)
FROM main.tbQELIntakeSheet S;

-- The admission's assessment row takes the tool's interview, as the tool's save does.
INSERT INTO main.tbQELAssessment (HospNum, IdNum, AssessDate)
SELECT T.HospNum, T.IDNum, T.InterviewDate
FROM main.tbQELAssessmentToolRecord T
WHERE T.InterviewDate IS NOT NULL
  AND NOT EXISTS (SELECT 1 FROM main.tbQELAssessment A WHERE A.HospNum = T.HospNum AND A.IdNum = T.IDNum);
)SQL";

} // namespace

// Needs the intake sheets and the temp tables demo_visit, demo_home and demo_diagnosis to exist.
// The age join subtracts birth year from interview year, less one before the birthday: born
// 1960-08-10 and interviewed 2020-03-05 gives 60 - 1 = 59. Age decides the sector, the membership
// type and the drivers'-association note.
void create(EmbeddedConnection& connection)
{
    // The statements run in order, so the assessment rows read the InterviewDate the tool records
    // were just given.
    runDemoScript(connection, kRecords);
}

} // namespace DemoToolRecords
