#include "IntakeTextColumns.h"

#include "platform/ui/TextLimit.h"

// The lengths of tbQELIntakeSheet's columns (and of the case record's QELW).
// Left out: the boxes the sheet fills from the admission and never saves
// (chief complaint, diagnosis, ward, dates), and the case number, which keeps
// its own ten-key rule.
void limitIntakeSheetBoxes(QWidget* window)
{
    limitTexts(window, {
                           // identifying and personal data
                           {"cboClassCode", 5},
                           {"cmbCategory", 100},
                           {"txtSalary", 30},
                           {"txtEducation", 60},
                           {"txtLastname", 50},
                           {"txtFirstname", 50},
                           {"txtMiddle", 50},
                           {"txtBirthdate", 10},
                           {"cmbCS", 20},
                           {"txtOccupation", 60},
                           {"txtAge", 10},
                           {"txtTelNo", 30},
                           {"txtBirthPlace", 100},
                           {"txtReligion", 50},
                           {"txtEmployer", 100},
                           // Address (300) joins these two with the town and province
                           // (122 at most): as long as the patient master holds them.
                           {"txtHouseStreet", 150},
                           {"txtBarangay", 60},
                           {"txtEmploymentAd", 150},
                           {"txtSSSMember", 30},
                           {"txtUISOtherSourceIncomeDetails", 100},
                           // referral and documents
                           {"cboReferringParty", 100},
                           {"txtReferredBy", 100},
                           {"txtRefferAd", 150},
                           {"txtDocDSWD", 50},
                           {"txtDocAOCert", 50},
                           {"txtDocCertEmploy", 50},
                           {"txtDocMayorOff", 50},
                           {"txtDocBrgyClear", 50},
                           {"txtDocOthers", 100},
                           {"txtPhilhealth", 30},
                           {"txtSourceInfo", 100},
                           {"txtStatus", 30},
                           // medical and other significant data
                           {"txtTreatment", 500},
                           {"txtMDOtherInfo", 500},
                           {"txtOtherResources", 500},
                           {"txtExpenses", 500},
                           {"txtOtherProb", 500},
                           {"txtDiagnostic", 1000},
                           {"txtGoalPlan", 1000},
                           {"txtActionTaken", 1000},
                           // problems presented and the worker's assessment
                           {"txtTextSpecified", 500},
                           {"txtSWAssesment", 2000},
                           {"txtQELW", 100},
                       });
}
