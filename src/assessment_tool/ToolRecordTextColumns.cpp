#include "ToolRecordTextColumns.h"

#include "platform/ui/TextLimit.h"
#include "shell/CaseNumber.h"

#include <QLineEdit>

// The lengths of tbQELAssessmentToolRecord's columns, of the informant's
// (tbQELInformant), the source of referral's (tBQELPatientReferral) and the
// expenses panel's. The adult panel and the elderly pages keep their own
// tables, the family grid's editors follow the column they stand in
// (buildHouseholdTab); the option buttons and the interview date and time
// cannot grow, and the case number keeps its own rule.
void limitToolRecordBoxes(QWidget* window)
{
    // Typed like the intake sheet's: ten characters at most, while a longer
    // number the patient already owns still shows whole.
    limitTyping(window->findChild<QLineEdit*>(QStringLiteral("txtMSWDNum")), kCaseNumberLength);
    limitTexts(window, {
                           // header
                           {"txtATWard", 20},
                           // AdmissionDate (30) joins these two with a blank.
                           {"txtATAdmDate", 19},
                           {"txtAdmTime", 10},
                           {"txtReferralName", 150},
                           {"txtReferralAddress", 300},
                           {"txtReferralTelNum", 50},
                           {"txtReferralType", 100},
                           {"txtATReferralInformantName", 100},
                           {"txtATReferralRelationship", 60},
                           {"txtATReferralInformantAddress", 200},
                           {"txtATRefInfoCelNum", 50},
                           {"txtRefInfoAge", 10},
                           // demographic data
                           {"txtATLastName", 50},
                           {"txtATFirstName", 50},
                           {"txtATMiddleName", 50},
                           {"txtATAge", 10},
                           {"cmbATSex", 10},
                           {"cmbATCS", 20},
                           {"txtATPermanentAddress", 300},
                           {"txtATReligion", 60},
                           {"cmbATGender", 20},
                           {"txtATTemporaryAddress", 300},
                           {"txtATDOB", 20},
                           {"txtATNationality", 50},
                           {"txtATEducAtt", 100},
                           {"txtATBirthPlace", 150},
                           {"txtATOccupation", 100},
                           {"txtATOccupationType", 100},
                           {"txtaATOtherSourceIncomeDetails", 200},
                           {"txtATOtherSourceOfIncome", 30},
                           {"txtATMonthlyIncome", 30},
                           {"txtATHouseIncome", 30},
                           {"txtATPerCapitaIncome", 30},
                           {"txtATPIN", 30},
                           {"cmbATTypeofLiving", 30},
                           // classification
                           {"txtATMemClassOthers", 100},
                           {"txtATBeneficial", 500},
                           {"txtATAdverse", 500},
                           // expenses panel (tbQELMonthlyExpenses); its amounts are money
                           {"txtATHealthInsurance", 200},
                           {"txtATOThersSpecExpenses", 200},
                           // medical data
                           {"txtATMedDataAdmDiag", 2000},
                           {"txtATMedDataPrevTreatment", 2000},
                           {"txtATMedDataAccess", 2000},
                           {"txtATMedDataFinalDiag", 2000},
                           {"txtATMedDataPresentTreatment", 2000},
                           {"txtATMedDataProblemsSymptoms", 2000},
                           {"txtATMedDataPhysician", 200},
                           {"txtATMedDataLastVisit", 200},
                           {"txtATMedDataRefReason", 2000},
                           {"txtATMedDataPrognosis", 2000},
                           {"txtATMedDataMedications", 2000},
                           {"txtATmedDataBarriers", 2000},
                           {"txtATMedDataFallen", 20},
                           {"txtATMedDataERCare", 20},
                           {"txtATBeenHosp", 20},
                           {"txtATPlacedinFacility", 20},
                           {"txtATSoughtMentalCare", 20},
                       });
}
