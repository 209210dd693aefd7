#pragma once

#include <QString>
#include <QVariantList>

// The assessment tool's loaders and record saves. Each works on the one tool
// window (forms().get<frmAssesmentTool>()): the loaders fill its controls from
// the patient-search component and the unit's saved rows, the saves build
// their statements from what its controls and variables hold at that moment.
namespace modAssesmentToolData {

// The patient master into the demographic page, and the interview date and
// time set to now. Nothing changes when the master is not found.
void LoadPatientMaster(const QString& hospNum);
// In-patient admission date, time, ward and admitting diagnosis.
void LoadAdmission(const QString& idNum);
// Out-patient or ER visit date, time, the ward "ER/OPD", and the admitting
// diagnosis of the out-patient history when the box is still empty.
void LoadOutpatientVisit(const QString& visitNum);
// What the intake sheet and the tool's own saves stored for the admission.
void LoadIntakeData(const QString& hospNum, const QString& idNum);
void EmptyStub(const QString& code, const QString& category);
void LoadInformant(const QString& idNum);
void LoadReferral(const QString& idNum);

// Puts into the case number box the number the save stores (CaseNumberToSave):
// the patient's own, else the box's, else, when create is true, a new one.
// Call it inside the save's transaction.
void TakeCaseNumber(bool create);

void SaveAssessmentData();
void SavePatientDemography();
void SaveInformantAndReferral();

// The values of each statement, in the procedure's order.
QVariantList AssessmentDataValues();
QVariantList PatientDemographyValues();
QVariantList MedicalDataValues(const QString& hospNum, const QString& idNum);
QVariantList InformantValues();
QVariantList ReferralValues();

// The text of a box of the tool (line, multi-line or combo box).
QString Text(const QString& name);
void SetText(const QString& name, const QString& text);

// Puts the case number box back as it was when a save fails on its way out
// of this scope: a rolled-back save gives its new case number back, and the
// box must not keep it for the next save.
class CaseNumberBox {
public:
    CaseNumberBox();
    ~CaseNumberBox();
    CaseNumberBox(const CaseNumberBox&) = delete;
    CaseNumberBox& operator=(const CaseNumberBox&) = delete;

private:
    QString before_;
    int exceptions_;
};

// "mm/dd/yyyy" or "HH:mm:ss" when the text reads as a date or a time, else
// the text as it stands.
QString StatementDate(const QString& text);
QString StatementTime(const QString& text);

} // namespace modAssesmentToolData
