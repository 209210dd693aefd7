#pragma once

#include "platform/ui/Form.h"

#include <QDate>
#include <QStringList>
#include <QVariantList>

class FlexGridEditors;
class QKeyEvent;

// The unified intake sheet of the current patient's admission or visit. The
// main window shows it modally while the patient list holds a patient; it
// reads the patient from the list itself and opens read-only until Edit.
//
//   if (!forms().get<frmListPatient>()->HospNum().isEmpty())
//       forms().get<frmIntakeSurveySheet>()->showModal();
//
// Close drops unsaved edits without a question and has the list search again.
class frmIntakeSurveySheet : public Form {
    Q_OBJECT
public:
    // The admission or visit number of the sheet, set at load.
    QString strIntakeSheetIDNum;
    // Set by the fund-source picker: whether a fund source was chosen.
    bool blnSelected = false;
    // The family grid's incomes summed into the total-family-income box.
    void Compute_Total();

    // Text of a text box, combo box or multi-line box of the sheet.
    QString boxText(const QString& name);
    void setBoxText(const QString& name, const QString& text);
    // Code kept with the current text of a look-up combo box.
    QString tagOf(const QString& name);
    void setTag(const QString& name, const QString& code);
    void setPickerDate(const QString& name, const QDate& date);

    // The values of the save's three procedures, in their argument order,
    // from the controls as they stand.
    QVariantList IntakeSheetValues();
    QVariantList OtherPatientInfoValues();
    QVariantList PatientDataValues();

protected:
    void setupUi(QWidget* window) override;
    void Form_Load() override;

private:
    // The sheet, frame by frame.
    QWidget* buildHeaderFrame();
    QWidget* buildIdentifyingTab();
    QWidget* buildBackgroundTab();
    QWidget* buildOtherDataTab();
    QWidget* buildProblemsTab();
    QWidget* buildButtonColumn();

    void cmdEdit_Click() { EnableSheet(); }
    void cmdSave_Click() { Save(); }
    void cmdSavePrint_Click();
    bool txtCaseNo_KeyPress(QKeyEvent* event);
    // Writes the whole sheet in one transaction; blnSaved tells whether it did.
    void Save();
    // False (after saying so) when the sheet has no admission or visit to be saved under.
    bool StayToSaveUnder();
    void saveInTransaction();
    // Refuses (and empties) a case number that another hospital number owns.
    void CheckCaseNumberOwner();
    void cmdCancel_Click();
    void cmdAll_Click();
    void cmdListZipCodes_Click() { SearchZipCode(); }
    bool txtBirthdate_KeyPress(QKeyEvent* event);
    void EnableSheet();

    void LoadInpatientDemographics() { loadDemographics(true); }
    void LoadOutpatientDemographics() { loadDemographics(false); }
    void loadDemographics(bool inPatient);
    void LoadAdmissionDetails();
    void LoadOutpatientDetails();
    void LoadSavedHeader();
    void LoadCurrentClassification();

    // Filled by the sections that plug into the load; nothing until then.
    void FormatFamilyGrid();
    void FormatRecommendationGrid();
    void LoadCategoryList();
    void LoadClassCodes();
    void LoadCaseStatusList();
    void LoadReferringPartyList();
    void LoadIntakeFamilyComposition();
    void SearchZipCode();

    // The sections' savers, run by Save in this order inside its transaction.
    void SaveFamilyCompositionRows();
    void SaveInformant();
    void SaveHouseholdExpenses();
    void SaveProblemsPresented();
    void SaveRecommendations();

    // The family grid and its editors (frmIntakeSurveySheet_Family.cpp).
    void setupFamilySection();
    FlexGridEditors* familyEditors();
    void FCFlexGrid_Click();
    void familyEditorKey(QWidget* editor, int key, bool& handled);
    void familyEditorLeft(QWidget* editor);
    void txtFlx_Enter();
    bool txtFlx_Arrow(int key);
    void cmbFlx_Enter();
    void mskBirthDate_Enter();
    void moveFamilyCell(int row, int col);
    void AddFamilyMemberRow(int row);
    bool FamilyRowHasData(int row);
    void cmdAdd_Click();
    // Refuses a save while an Income cell holds something other than a number.
    bool FamilyIncomesTotalFits();
    // The admission date holds a date (kept as mm/dd/yyyy) or nothing; else says so.
    bool AdmissionDateValid();
    // The same for the other-income amount (a money column), naming the box.
    bool OtherIncomeAmountValid();
    QVariant OtherIncomeAmountValue();

    // Fills the box only while it holds no text at all; blanks count as text.
    void fillIfEmpty(const QString& name, const QString& text);

    QString strSheetIDNum;
    QString strSheetHospNum;
    // Opened on a row of the unit's own list that names no admission or visit.
    bool blnNoStayToSave = false;
    QString strWorkerCode;
    QStringList arrClassification;
    bool blnSaved = false;
    bool blnCaseNoTaken = false;

    // ---- look-up lists, Enter keys, zip code and recommendations (frmIntakeSurveySheet_Lists.cpp)
    void setupListsAndKeys();
    // False (after saying so) when a recommendation to be saved holds an
    // amount that is not a number; the editor then stands on that cell.
    void fillList(const QString& combo, const QStringList& entries);
    void lookUpTag(const QString& combo, const QString& statement, const QString& codeColumn);
    void cboClassCode_Click(int index);
    void cboReferringParty_Click() { cboReferringParty_Validate(); }
    void cboReferringParty_Validate();
    void cbostatus_Validate();
    void cmbCategory_Validate();
    bool enterKey(const QString& box, QKeyEvent* event);
    void RecommendFlexGrid_Click();
    // `focusBefore`: the control that had the focus before the current cell moved.
    void placeRecommendEditor(QWidget* focusBefore);
    void txtRec_Return();
    bool txtRec_Arrow(int key);
    void AddRecommendationRow();
    QList<int> recommendationRowsToSave();
};
