/*
 * Seeds the demo hospital's intake data by running one SQL script on the given connection. The
 * script fills the chief-complaint catalogue and works out each patient's barangay, employer,
 * SSS/GSIS number and work status. It then writes admission and visit histories, referring doctors
 * and watcher remarks, and finally picks up to three stays and saves an intake sheet for each. The
 * sheet step reads what the earlier statements wrote (Employer, SSSGSIS, PatientStatus,
 * tbPatientHistory), so their order in the script matters. The script expects the temp tables
 * demo_clock, demo_diagnosis, demo_complaint, demo_referral, demo_home and demo_visit_category and
 * the SQL function demo_unit_time to exist, and it drops the two temp tables it creates itself.
 */
#include "DemoIntake.h"
#include "DemoScript.h"

#include "platform/db/embedded/EmbeddedConnection.h"


namespace DemoIntake {

namespace {

// Anyone born less than 15 years before demo_clock's Now gets no employer, work status or SSS/GSIS
// number, and a student gets no SSS/GSIS number either. The SSS/GSIS number comes from HospNum
// alone and stays NULL when HospNum % 3 is 2. For HospNum 7 the call is printf('%02d-%07d-%d', 17,
// 55433, 7), which gives 17-0055433-7. An address without ', ' leaves Barangay NULL. An
// admission's history gets a treatment only when IdNum % 3 is below 2. Patterns are tried in Rank
// order, so the catch-all '%' at Rank 20 only applies when nothing else matched. An impression is
// written only for an even IdNum.
const char* const kRecords = R"SQL(
INSERT OR IGNORE INTO BUILD_FILE.tbCoChiefComplaint (ChiefComplaintID, Description) VALUES
  (1, 'FEVER'), (2, 'COUGH'), (3, 'ABDOMINAL PAIN'), (4, 'HEADACHE'), (5, 'DIFFICULTY OF BREATHING'),
  (6, 'CHEST PAIN'), (7, 'VOMITING'), (8, 'DIZZINESS');

-- What is done for a diagnosis, the first pattern it matches; what fits any illness last.
CREATE TEMP TABLE demo_treatment (Rank int PRIMARY KEY, Pattern varchar(60), Treatment varchar(100));
INSERT INTO temp.demo_treatment (Rank, Pattern, Treatment) VALUES
  (1, '%PNEUMONIA%', 'IV antibiotics, nebulisation, oxygen as needed'),
  (2, '%GASTROENTERITIS%', 'IV fluids, oral rehydration'),
  (3, '%DENGUE%', 'IV fluids, platelet count every day'),
  (4, '%HYPERTENSI%', 'Antihypertensive drugs, blood pressure monitoring'),
  (5, '%DIABETES%', 'Insulin, blood sugar monitoring, diabetic diet'),
  (6, '%URINARY TRACT%', 'IV antibiotics, more fluids by mouth'),
  (7, '%TUBERCULOSIS%', 'Anti-TB drugs under DOTS'),
  (8, '%APPENDICITIS%', 'Appendectomy, IV antibiotics, wound dressing'),
  (9, '%KIDNEY%', 'Haemodialysis twice a week, low-salt diet'),
  (10, '%CEREBROVASCULAR%', 'Antiplatelet drugs, blood pressure control, physical therapy'),
  (11, '%ASTHMA%', 'Nebulisation, steroids'),
  (12, '%HEART FAILURE%', 'Diuretics, low-salt diet, fluid restriction'),
  (13, '%LEPTOSPIROSIS%', 'IV antibiotics, kidney function monitoring'),
  (14, '%FRACTURE%', 'Immobilisation, pain relievers; open reduction if needed'),
  (15, '%BITE%', 'Wound washing, anti-rabies vaccine'),
  (16, '%WOUND%', 'Wound cleaning and suturing, wound dressing, anti-tetanus shot'),
  (17, '%LITHIASIS%', 'Pain relievers, more fluids by mouth, lithotripsy if needed'),
  (18, '%IN LABOR%', 'Delivery, oxytocin after the birth'),
  (19, 'PREGNANCY%', 'Prenatal vitamins, iron and folic acid'),
  (20, '%', 'Medical management, monitoring');

-- The barangay is the last part of the address. Who works where follows the occupation: the
-- retired, students, housewives and those without work have no employer, and nobody under 15
-- has an employer, a work status or an SSS/GSIS number.
UPDATE PATIENT_DATA.tbMaster
SET Barangay = CASE WHEN instr(Address, ', ') > 0 THEN substr(Address, instr(Address, ', ') + 2) END,
    Employer = CASE WHEN BirthDate > datetime((SELECT Now FROM temp.demo_clock), '-15 years') THEN NULL
                   WHEN Occupation IN ('FACTORY WORKER', 'SECURITY GUARD') THEN 'SAN ISIDRO RICE MILL'
                   WHEN Occupation = 'CONSTRUCTION WORKER' THEN 'PROVINCIAL ENGINEERING OFFICE'
                   WHEN Occupation IN ('TRICYCLE DRIVER', 'JEEPNEY DRIVER') THEN 'BAGONG BAYAN TRANSPORT COOPERATIVE'
                   WHEN Occupation = 'OFW' THEN 'GULF STAR CONTRACTING' END,
    EmployerAddress = CASE WHEN BirthDate > datetime((SELECT Now FROM temp.demo_clock), '-15 years') THEN NULL
                   WHEN Occupation IN ('FACTORY WORKER', 'SECURITY GUARD') THEN 'National Highway, San Isidro'
                   WHEN Occupation = 'CONSTRUCTION WORKER' THEN 'Capitol Compound'
                   WHEN Occupation IN ('TRICYCLE DRIVER', 'JEEPNEY DRIVER') THEN 'Public Market Terminal'
                   WHEN Occupation = 'OFW' THEN 'Riyadh, Saudi Arabia' END,
    SSSGSIS = CASE WHEN BirthDate > datetime((SELECT Now FROM temp.demo_clock), '-15 years') OR Occupation = 'STUDENT'
                   THEN NULL
                   WHEN CAST(HospNum AS INTEGER) % 3 <> 2 THEN printf('%02d-%07d-%d', CAST(HospNum AS INTEGER) % 90 + 10,
                   (CAST(HospNum AS INTEGER) * 7919) % 10000000, CAST(HospNum AS INTEGER) % 10) END,
    PatientStatus = CASE WHEN BirthDate > datetime((SELECT Now FROM temp.demo_clock), '-15 years') THEN NULL
                   WHEN Occupation = 'OFW' THEN 'CONTRACTUAL'
                   WHEN Occupation IN ('FACTORY WORKER', 'SECURITY GUARD', 'CONSTRUCTION WORKER')
                   THEN CASE CAST(HospNum AS INTEGER) % 2 WHEN 0 THEN 'CONTRACTUAL' ELSE 'PERMANENT' END
                   WHEN Occupation IN ('TRICYCLE DRIVER', 'JEEPNEY DRIVER', 'VENDOR', 'FARMER') THEN 'SELF-EMPLOYED'
                   WHEN Occupation = 'RETIRED' THEN 'RETIRED' ELSE 'UNEMPLOYED' END;

INSERT OR IGNORE INTO PATIENT_DATA.tbPatientHistory (IdNum, ChiefComplaint, AdmittingDiagnosis, Procedures, AdmittingImpression)
SELECT IdNum,
       IFNULL((SELECT D.History FROM temp.demo_diagnosis D WHERE D.Diagnosis = PATIENT_DATA.tbPatient.AdmDiagnosis), ''),
       AdmDiagnosis,
       CASE WHEN CAST(IdNum AS INTEGER) % 3 < 2 THEN (SELECT T.Treatment FROM temp.demo_treatment T
                                                      WHERE AdmDiagnosis LIKE T.Pattern ORDER BY T.Rank LIMIT 1) END,
       CASE WHEN CAST(IdNum AS INTEGER) % 2 = 0 THEN 'Rule out ' || AdmDiagnosis END
FROM PATIENT_DATA.tbPatient;

-- A family physician other than the attending one refers the patient.
UPDATE PATIENT_DATA.tbPatient
SET ReferringDoctor = (SELECT substr(min(printf('%02d%-5s', (CAST(substr(R.DoctorID, 2) AS INTEGER) * 7
                                                            + CAST(PATIENT_DATA.tbPatient.IdNum AS INTEGER)) % 41, R.DoctorID)
                                          || 'DR. ' || R.FirstName || ' ' || R.LastName), 8)
                       FROM BUILD_FILE.tbCoDoctor R JOIN BUILD_FILE.tbCoDoctor D ON D.DoctorID = PATIENT_DATA.tbPatient.DoctorID
                       WHERE R.Specialization = 'FAMILY MEDICINE' AND R.FirstName || ' ' || R.LastName <> D.FirstName || ' ' || D.LastName),
    Remarks = CASE CAST(IdNum AS INTEGER) % 4
                  WHEN 0 THEN (SELECT CASE WHEN M.CivilStatus = 'M' THEN 'Watcher: spouse'
                                           WHEN M.BirthDate > datetime(PATIENT_DATA.tbPatient.AdmDate, '-18 years')
                                           THEN 'Watcher: mother' ELSE 'Watcher: relative' END
                               FROM PATIENT_DATA.tbMaster M WHERE M.HospNum = PATIENT_DATA.tbPatient.HospNum)
                  WHEN 1 THEN 'No watcher' END;

-- Every fourth visit has no history. The complaint is coded where the list has it, else written out; every
-- third adds another of the diagnosis's complaints that anyone may have.
INSERT OR IGNORE INTO PATIENT_DATA.tbOutPatientHistory (IDNum, AdmDiagnosis, ChiefComplaintID1, ChiefComplaintID2,
    ChiefComplaintID3, ChiefComplaints, AdmImpression)
SELECT O.IdNum, O.AdmDiagnosis, C.ChiefComplaintID,
       CASE WHEN O.rowid % 3 = 0 THEN
           (SELECT A.ChiefComplaintID FROM temp.demo_complaint K
            JOIN BUILD_FILE.tbCoChiefComplaint A ON A.Description = K.Complaint
            WHERE K.Diagnosis = O.AdmDiagnosis AND K.MinAge = 0 AND K.Complaint <> IFNULL(O.ChiefComplaint, '')
            ORDER BY A.ChiefComplaintID LIMIT 1) END,
       NULL, CASE WHEN C.ChiefComplaintID IS NULL THEN IFNULL(O.ChiefComplaint, '') ELSE '' END,
       CASE WHEN O.rowid % 2 = 0 THEN 'For observation' END
FROM PATIENT_DATA.tbOutPatient O
LEFT JOIN BUILD_FILE.tbCoChiefComplaint C ON C.Description = O.ChiefComplaint
WHERE O.rowid % 4 <> 0;

-- Each interviewed the morning after the arrival (a sheet keeps the day only; the tool's record keeps the
-- hour, before eleven), so of a stay whose next morning the unit has worked through; the ER's patient half an
-- hour after the arrival, in the unit's hours, an hour or more before leaving the ER. A stay the unit has a
-- record of was interviewed on the day of its first record, which classified from the sheet.
CREATE TEMP TABLE demo_sheet AS
SELECT 1 AS n, HospNum, IdNum, AdmDate FROM (SELECT HospNum, IdNum, AdmDate FROM PATIENT_DATA.tbPatient
                                    WHERE DcrDate IS NULL
                                      AND strftime('%Y-%m-%d 11:00:00.000', AdmDate, '+1 day')
                                          <= (SELECT UnitNow FROM temp.demo_clock)
                                    ORDER BY AdmDate DESC, IdNum LIMIT 1);
INSERT INTO temp.demo_sheet
SELECT 2, HospNum, IdNum, AdmDate FROM (SELECT HospNum, IdNum, AdmDate, DcrDate,
                                               demo_unit_time(strftime('%Y-%m-%d %H:%M:%f', AdmDate, '+30 minutes')) AS Seen
                                        FROM PATIENT_DATA.tbOutPatient WHERE OPDType = 'E' AND IdNum NOT LIKE 'T%'
                                        AND HospNum NOT IN (SELECT HospNum FROM temp.demo_sheet))
WHERE Seen <= (SELECT UnitNow FROM temp.demo_clock)
  AND strftime('%Y-%m-%d %H:%M:%f', Seen, '+1 hours') <= IFNULL(DcrDate, '9999-12-31')
ORDER BY DcrDate IS NOT NULL, AdmDate DESC, IdNum LIMIT 1;
-- The third, a senior citizen where the unit has one on its list (of an admission: a clinic or ER visit is over
-- by the next day).
INSERT INTO temp.demo_sheet
SELECT 3, HospNum, IDNum, AssessDate FROM (SELECT A.HospNum, A.IDNum, A.AssessDate FROM main.tbQELAssessmentReferral A
                               JOIN PATIENT_DATA.tbMaster M ON M.HospNum = A.HospNum
                               WHERE A.HospNum NOT IN (SELECT HospNum FROM temp.demo_sheet)
                                 AND A.IDNum IN (SELECT IdNum FROM PATIENT_DATA.tbPatient)
                                 AND strftime('%Y-%m-%d 11:00:00.000', A.AssessDate, '+1 day')
                                     <= (SELECT UnitNow FROM temp.demo_clock)
                               ORDER BY M.BirthDate <= datetime(A.AssessDate, '-61 years') DESC, A.ARRNum DESC LIMIT 1);
ALTER TABLE temp.demo_sheet ADD COLUMN Interview varchar(23);
UPDATE temp.demo_sheet
SET Interview = IFNULL((SELECT date(MIN(R.AssessDate)) FROM main.tbQELAssessmentReferral R WHERE R.IDNum = temp.demo_sheet.IdNum),
                       CASE n WHEN 2 THEN date(demo_unit_time(strftime('%Y-%m-%d %H:%M:%f', AdmDate, '+30 minutes')))
                              ELSE date(AdmDate, '+1 day') END) || ' 00:00:00.000';

-- The patient's age at the interview, whether the patient has work that pays, and the class.
ALTER TABLE temp.demo_sheet ADD COLUMN Age int;
ALTER TABLE temp.demo_sheet ADD COLUMN Working int;
ALTER TABLE temp.demo_sheet ADD COLUMN Class varchar(2);
UPDATE temp.demo_sheet
SET Age = (SELECT CAST(strftime('%Y', Interview) AS INTEGER) - CAST(strftime('%Y', M.BirthDate) AS INTEGER)
                      - (strftime('%m-%d', Interview) < strftime('%m-%d', M.BirthDate))
           FROM PATIENT_DATA.tbMaster M WHERE M.HospNum = temp.demo_sheet.HospNum),
    Working = (SELECT M.PatientStatus IN ('PERMANENT', 'CONTRACTUAL', 'SELF-EMPLOYED')
               FROM PATIENT_DATA.tbMaster M WHERE M.HospNum = temp.demo_sheet.HospNum),
    Class = (SELECT TRIM(IFNULL(M.QELClassification, '')) FROM PATIENT_DATA.tbMaster M
             WHERE M.HospNum = temp.demo_sheet.HospNum);

INSERT OR IGNORE INTO main.tbQELIntakeSheet (HospNum, IDNum, InterviewDate, Code, Category, Salary, Education, Ward,
    LastName, FirstName, MiddleName, Sex, BirthDate, CivilStatus, Occupation, Age, TelNo, BirthPlace, Religion,
    Employer, ExpiryDate, Address, QELNumber, SeniorCitizen, EmployerAddress, SSSGSISNum,
    OtherSourceofIncomeDetails, OtherIncomeSourceAmount,
    ReferredBy, DateReferred, ReferralAddress, DSWDSCSR, AOCert, CertOfEmployment, TreasurerMayorOffice,
    BrgyClearance, Others, ChiefComplaint, Diagnosis, Treatment, OtherMDInfo, Resources, Expenses,
    FinancialProb, Difficulty, Aggressiveness, Refusal, IrregularCheckUp, OtherProblem, HelpingGoals, ActionTaken,
    Philhealth, InfoSource, WorkStatus, DiagnosticImpress, ReferringParty,
    chkHealthCondition, chkFoodNutrition, chkEmployment, chkEconomicRes, chkHousing, chkOthersProblem,
    txtTextSpecified, txtSWAssesment, QELW, UserID, RefPartyID, CaseStatus, CategoryID, ActiveStatus)
SELECT S.HospNum, S.IdNum, S.Interview,
       IFNULL(M.QELClassification, ''), IFNULL(K.Category, ''),
       CASE WHEN S.Working = 0 OR S.Age < 15 THEN '' WHEN S.n = 1 THEN '6,500' WHEN S.n = 2 THEN '4000' ELSE '' END,
       -- schooling by age, as the tool's list writes it
       CASE WHEN S.Age < 6 THEN 'NO FORMAL EDUCATION' WHEN S.Age < 12 THEN 'ELEMENTARY LEVEL'
            WHEN S.Age < 18 THEN 'HIGH SCHOOL LEVEL' WHEN S.Age < 22 THEN 'COLLEGE LEVEL'
            WHEN S.n = 1 THEN 'HIGH SCHOOL GRADUATE' WHEN S.n = 2 THEN 'ELEMENTARY GRADUATE' ELSE 'COLLEGE LEVEL' END,
       CASE S.n WHEN 2 THEN 'ER/OPD' ELSE '' END,
       M.LastName, M.FirstName, IFNULL(M.MiddleName, ''), CASE M.Sex WHEN 'F' THEN 'Female' ELSE 'Male' END,
       strftime('%m/%d/%Y', M.BirthDate),
       -- the civil status the sheet shows for the patient's
       CASE M.CivilStatus WHEN 'S' THEN 'SINGLE' WHEN 'M' THEN 'MARRIED' WHEN 'W' THEN 'WIDOW' WHEN 'X' THEN 'SEPARATED'
                          ELSE 'CHILD' END,
       IFNULL(M.Occupation, ''), '', IFNULL(M.TelNo, ''),
       IFNULL(M.BirthPlace, ''), IFNULL(M.Religion, ''),
       CASE WHEN S.Age < 15 THEN '' ELSE IFNULL(M.Employer, '') END,
       -- the class's expiry, as the record that gives it; a sheet without a class keeps the picker's day
       CASE WHEN S.Class <> '' THEN M.QELDiscountExpiry ELSE S.Interview END,
       IFNULL(M.Address, ''), IFNULL(M.QELNum, ''),
       -- a senior citizen by the patient's age at the interview, as the tool's sector says
       CASE WHEN S.Age >= 60 THEN 1 ELSE 0 END,
       CASE WHEN S.Age < 15 THEN '' ELSE IFNULL(M.EmployerAddress, '') END,
       CASE WHEN S.Age < 15 THEN '' ELSE IFNULL(M.SSSGSIS, '') END,
       CASE S.n WHEN 1 THEN 'Remittance from a relative abroad' WHEN 3 THEN 'Sari-sari store' ELSE '' END,
       CASE S.n WHEN 1 THEN 1500 WHEN 3 THEN 2500 END,
       -- whoever the stay's story says referred the patient, as its records name the party
       F.Referrer, date(S.AdmDate) || ' 00:00:00.000', F.Place,
       'Y', '', CASE S.n WHEN 1 THEN 'Y' ELSE '' END, '', 'Y', '',
       -- the visit's own complaint, diagnosis and treatment
       IFNULL(IFNULL(H.ChiefComplaint, V.ChiefComplaint), ''), IFNULL(IFNULL(P.AdmDiagnosis, V.AdmDiagnosis), ''),
       (SELECT T.Treatment FROM temp.demo_treatment T WHERE IFNULL(P.AdmDiagnosis, V.AdmDiagnosis) LIKE T.Pattern
        ORDER BY T.Rank LIMIT 1),
       '', 'Relatives abroad', 'Electric bill arrears',
       -- a paying family has no financial problem
       CASE WHEN S.Class IN ('A', 'B') THEN '0' WHEN S.n = 2 THEN 'Financial Problem' ELSE '1' END,
       CASE S.n WHEN 1 THEN 'Difficulty in coping with stress' ELSE '0' END,
       CASE S.n WHEN 1 THEN 'Aggressiveness/Stuborness/Demanding Traits' ELSE '0' END,
       '0', CASE S.n WHEN 3 THEN '1' ELSE '0' END, '',
       'Secure a guarantee letter for the medicines', 'Referred to the charity office',
       -- the patient's PhilHealth number, which the tool's record carries as well
       printf('%02d-%09d-%d', CAST(S.HospNum AS INTEGER) % 90 + 10, (CAST(S.HospNum AS INTEGER) * 104729) % 1000000000,
              CAST(S.HospNum AS INTEGER) % 10),
       CASE WHEN M.CivilStatus = 'M' THEN 'Patient and spouse' WHEN S.Age < 18 THEN 'Parents' ELSE 'Patient' END,
       CASE WHEN S.Age < 15 THEN '' ELSE IFNULL(M.PatientStatus, '') END,
       CASE WHEN S.n = 1 THEN '' WHEN S.Class IN ('A', 'B') THEN 'Family can pay for the medicines'
            ELSE 'Family cannot afford the medicines' END,
       F.Party,
       -- the problems presented are the family's: food for the indigent, work for one out of it or working on
       -- one's own, the means for all but the paying, the house for the poorest who rent
       1, S.Class = 'D',
       S.Age >= 18 AND (M.PatientStatus = 'SELF-EMPLOYED'
                        OR M.PatientStatus = 'UNEMPLOYED' AND IFNULL(M.Occupation, '') NOT IN ('STUDENT', 'HOUSEWIFE')),
       S.Class NOT IN ('A', 'B'),
       S.Class IN ('C3', 'D') AND (SELECT H.Rents FROM temp.demo_home H WHERE H.HospNum = S.HospNum), 0,
       'Needs maintenance medicines for a year', 'Eligible for assistance from the unit',
       (SELECT E.FirstName || ' ' || E.LastName FROM main.tbQELEmployee E ORDER BY E.EmployeeCode LIMIT 1),
       'E0101', F.RefParty,
       -- the stay's record's case status; without one, old where the unit has recorded the patient before
       IFNULL((SELECT R.CaseStatus FROM main.tbQELAssessmentReferral R WHERE R.IDNum = S.IdNum
               ORDER BY R.AssessDate, R.ARRNum LIMIT 1),
              CASE WHEN EXISTS (SELECT 1 FROM main.tbQELAssessmentReferral R WHERE R.HospNum = S.HospNum
                                AND R.AssessDate < S.Interview) THEN 'O' ELSE 'N' END),
       IFNULL(K.categoryid, ''), CASE S.n WHEN 2 THEN 'N' ELSE 'Y' END
FROM temp.demo_sheet S
JOIN PATIENT_DATA.tbMaster M ON M.HospNum = S.HospNum
JOIN temp.demo_referral F ON F.IdNum = S.IdNum
LEFT JOIN PATIENT_DATA.tbPatient P ON P.IdNum = S.IdNum
LEFT JOIN PATIENT_DATA.tbPatientHistory H ON H.IdNum = S.IdNum
LEFT JOIN PATIENT_DATA.tbOutPatient V ON V.IdNum = S.IdNum
LEFT JOIN main.tbQELCaseCategory K ON K.categoryid =
    (SELECT substr(min(printf('%02d', (C.Rank + 11 - CAST(S.HospNum AS INTEGER) % 12) % 12) || C.categoryid), 3)
     FROM temp.demo_visit_category C WHERE C.IdNum = S.IdNum);

DROP TABLE temp.demo_sheet;
DROP TABLE temp.demo_treatment;
)SQL";

} // namespace

// The referring doctor is the family physician, with a name other than the attending doctor's, who
// has the smallest (number after the DoctorID's first character × 7 + IdNum) % 41. A two-digit key
// and a five-wide DoctorID are printed in front of the name so that min() picks by that key, and
// substr(..., 8) then cuts them off, leaving 'DR. First Last'. Remarks are set only when IdNum % 4
// is 0 or 1 and are NULL otherwise. A visit history skips every rowid divisible by 4. It writes
// the complaint text only when the catalogue has no code for it, and it adds a second code only
// for every third rowid.
void create(EmbeddedConnection& connection)
{
    // Sheet 1 is the latest still-admitted in-patient whose next day at 11:00 is not after
    // UnitNow. Sheet 2 is an ER visit of another patient whose IdNum does not start with T, seen
    // half an hour after arrival (through demo_unit_time) and at least an hour before discharge,
    // with open visits first. Sheet 3 is an admission on the unit's list for a third patient,
    // those 61 or older at assessment first, then the highest ARRNum. Any of the three may be
    // absent. A stay with no demo_referral row gets no sheet. Age drops a year when the birthday
    // comes after the interview's month and day: born 08-15 and interviewed 03-01 sixty-four years
    // later gives 63.
    runDemoScript(connection, kRecords);
}

} // namespace DemoIntake
