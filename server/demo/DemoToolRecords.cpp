#include "DemoToolRecords.h"
#include "DemoScript.h"

namespace DemoToolRecords {

namespace {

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
       -- the sheet's interview, at an hour of that morning (before eleven: DemoIntake); an ER patient's while
       -- in the ER
       IFNULL((SELECT demo_unit_time(strftime('%Y-%m-%d %H:%M:%f', O.AdmDate, '+30 minutes'))
               FROM PATIENT_DATA.tbOutPatient O WHERE O.IdNum = S.IDNum AND O.OPDType = 'E'),
              strftime('%Y-%m-%d %H:%M:00.000', S.InterviewDate, '+8 hours', '+' || (S.rowid * 37 % 180) || ' minutes')),
       S.UserID,
       'Supportive family', 'Lives far from the hospital',
       S.LastName, S.FirstName, S.MiddleName, S.Occupation, S.BirthPlace, S.Education, S.Ward, S.Salary,
       CASE WHEN S.rowid % 2 = 0 THEN 'c/o sister, Purok 3, San Roque' ELSE '' END,
       CASE S.rowid % 3 WHEN 0 THEN '2' WHEN 1 THEN '14' ELSE '6' END,
       S.Address, upper(S.Sex), '', '', '',
       S.Philhealth,
       CASE S.rowid % 2 WHEN 0 THEN 'RENT' ELSE 'OWNED' END,
       CASE S.rowid % 2 WHEN 0 THEN '1' ELSE '0' END,
       CASE WHEN S.rowid % 3 = 1 THEN 'Tricycle drivers association' ELSE '' END,
       S.OtherSourceofIncomeDetails,
       CASE S.rowid % 2 WHEN 0 THEN '0' ELSE '1' END,
       'FILIPINO',
       S.Diagnosis, '', 'Two weeks', 'Medical management, monitoring', 'No regular health center visits',
       'Self-medication at home', 'Financial assistance for medicines', 'Fair', 'As prescribed',
       -- a family physician of the hospital's, or the town's health unit
       IFNULL((SELECT F.Name FROM (SELECT 'DR. ' || D.FirstName || ' ' || D.LastName AS Name,
                                          row_number() OVER (ORDER BY D.DoctorID) - 1 AS Turn,
                                          count(*) OVER () AS Doctors
                                   FROM BUILD_FILE.tbCoDoctor D WHERE D.Specialization = 'FAMILY MEDICINE') F
               WHERE F.Turn = S.rowid % F.Doctors),
              'Rural Health Unit physician'),
       '', 'Transportation cost', '0', '1', '1', '0', '0'
FROM main.tbQELIntakeSheet S;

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

void create(EmbeddedConnection& connection)
{
    runDemoScript(connection, kRecords);
}

} // namespace DemoToolRecords
