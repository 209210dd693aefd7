#pragma once

#include "platform/ui/Form.h"

#include <QPoint>
#include <QString>

#include <functional>

class FlexGrid;
class FlexGridEditors;
class QComboBox;
class QTabWidget;
class ctlATExpenses;
class ctlATOtherAdult;

// The age-specific assessment of one admission or visit: "A" child or
// adolescent, "B" adult, "C" elderly. An opener sets the first members, in
// this order, then shows the tool modally:
//
//   auto* tool = forms().get<frmAssesmentTool>();
//   tool->varMode = "B"; tool->varAge = age; tool->varHospnum = hospNum;
//   tool->varIDNum = idNum; tool->blnEditButtonValue = false;
//   tool->showModal();
//
// It opens read-only; Edit makes it editable for good. Save runs every tab's
// save in one transaction with their own messages silenced and says so once;
// Save/Print then prints the age group's report templates one after another.
class frmAssesmentTool : public Form {
    Q_OBJECT
public:
    QString varHospnum;
    QString varIDNum;
    QString varAge;  // kept for the opener; nothing reads it
    QString varMode;
    // True only while the save-all runs: the tabs' own saves stay silent.
    bool blnSaveMsg = false;
    bool blnCanClose = true;
    QString strATMainClass;
    QString strATSubClass;
    QString strATMembership;
    QString strATPHICMembership;
    QString strElderAssesmentText;
    // The next elderly page save stays silent.
    bool blnNoSaveMessage = false;
    bool blnEditButtonValue = false;  // kept for the opener; nothing reads it

    void AT_LoadPatientDetails();
    // False (after saying so, unless quiet) when the tool has no admission or
    // visit to save its records under.
    bool StayToSaveUnder(bool quiet = false);
    // False, after the refusal, when the patient owns a case number longer
    // than the tool record holds.
    bool CaseNumberFits();
    // Runs a save that may make the typed case number the patient's. Run
    // outermost, a number the server refused because another patient came to
    // own it is told with the owner's name and the box emptied (false); inside
    // another save the failure goes up to that one.
    bool SavedWithCaseNumber(const std::function<void()>& save);
    void AT_For_PatientClassification();
    void AT_For_PHICMembership();
    void To_FamilyComposition_FinancialDetails();

    // The print of Save/Print: the mode's templates, each in its own viewer.
    void PrintAssessment(const QString& mode);

    // The mode's report templates in print order, and the viewers' caption.
    static QStringList ReportTemplates(const QString& mode);
    static QString ReportCaption(const QString& mode);

    // The adult findings panel on tab "Other Info (Adults)".
    ctlATOtherAdult* ctlATOtherInfoPartAdult2();

    // The tab control's pages, in order.
    enum Tab { TabDemographic, TabHousehold, TabExpenditures, TabClassification, TabMedical,
               TabAdults, TabChild, TabElderly };

protected:
    void setupUi(QWidget* window) override;
    void Form_Load() override;

private:
    QWidget* buildHeaderFrame();
    QWidget* buildDemographicTab();
    QWidget* buildHouseholdTab();
    QWidget* buildClassificationTab();
    QWidget* buildMedicalTab();
    QWidget* buildChildTab();
    QWidget* buildElderlyTab();
    // Limits the elderly questions' boxes and connects their Save buttons
    // and scroll bars.
    void connectElderlyQuestions(QWidget* tab);
    QWidget* buildButtonColumn();

    // The child pages, the elderly questions and the adult panel's ratings
    // are built with the window only in the mode that shows them (their tabs'
    // frames stand in every mode); a road that reaches them in another mode
    // builds them first, as they would have stood unanswered.
    bool ModeShows(Tab tab) const;
    // The window, its elderly questions built.
    QWidget* ElderlyRoot();

    void cmdATButton_Click(int index);
    // False when refused before anything was written; a failure throws.
    bool SaveAll();
    void SaveAllInTransaction();
    void EditTool();
    void CloseTool();

    void ShowModePages();
    void LayoutFamilyGrid();
    void PlaceFamilyEntryBox(int column, int row);
    void LayoutChildGrids();
    void LoadOccupationTypes();
    void LoadEducationalAttainments();
    void LoadReferralSourceTypes();
    void fillLookup(QComboBox* box, const QString& statement, const QString& column);

    // The loaders and the tabs' saves. The frame calls them in their order;
    // the pages they belong to fill them in.
    void LoadPatientMaster(const QString& hospNum);
    void LoadAdmission(const QString& idNum);
    void LoadOutpatientVisit(const QString& visitNum);
    void LoadIntakeData(const QString& hospNum, const QString& idNum);
    void LoadInformant(const QString& idNum);
    void LoadReferral(const QString& idNum);
    void LoadChildData(const QString& hospNum, const QString& idNum);
    void LoadElderSections(const QString& hospNum, const QString& idNum);
    void AT_Set_AdultData(const QString& hospNum, const QString& idNum);
    void LoadMonthlyExpenses();
    void LoadFamilyComposition(const QString& hospNum, const QString& mode);
    void cmdATDemographics_Click(int index);
    void Expenses_AT_Main_Save();
    void SaveFamilyComposition();
    // Whether the household's incomes and the expenses fit their money
    // columns; else says which does not, on its tab.
    bool AmountsFit();
    // The demographic page's two income boxes hold an amount or nothing; a
    // Save refuses them before anything is written, naming the box.
    bool IncomeBoxesFit();
    void cmdATClassification_Click(int index);
    void Expenses_cmdATExpenses_Click(int index);
    void cmdATMedicalData_Click(int index);
    void SaveChildPage(int index, bool suppress);
    void Adult_GotoSave_Click();
    void cmSaveText_Click(int n);
    // The expenses panel saves under this hospital number once Edit is pressed.
    void setExpensesHospnum(const QString& hospNum);

    FlexGrid* FCFlexGrid();

    // ---- household composition and income (tab 1), monthly expenses (tab 2) ----
    FlexGridEditors* familyEditors();
    ctlATExpenses* expensesPanel();
    int lastFamilyColumn() const;
    void SetFamilyColumnWidths(const QString& mode);
    void PlaceFamilyEditor();
    void FCFlexGrid_EnterCell();
    bool txtFamEntry_Enter();
    // Right, Left, Down, Up in the text box (Down, Up in the birth-date mask):
    // the editor of that cell opens.
    bool FamilyEditor_Arrow(int key);
    // Tab (or Shift+Tab) from a cell: the edit closes and the next (or the
    // previous) member cell becomes current, the grid keeping the focus.
    void StepFamilyCell(bool back);
    bool cmbATCSFamilyComposition_Enter();
    bool mskBirthDate_Enter();
    void cmbATCSFamilyComposition_LostFocus();
    void AddFamilyRow();
    void RenumberFamilyRows();
    bool FamilyRowHasEntries(int row);
    void cmdATFCCompute_Click();
    void cmdATFCSave_Click();
    void cmdATFCRemove_Click();
    void HookIncomeBoxes();
    void IncomeBox_LostFocus(const QString& name);
    // The cell the civil-status combo was last laid over (row, column).
    QPoint civilStatusCell_;


    // Demographic, classification and medical tabs (frmAssesmentTool_Records.cpp).
    void optATMembership_Click(int index);
    void SaveMedicalData(const QString& hospNum, const QString& idNum);
    void AskAndClose();
    // ---- elderly pages (frmAssesmentTool_Elderly.cpp) ----
    void SaveElderSection(int n);
    void UpsertElderText(int n);
    void ShowElderSection(int n);
    void lblATElderMenu_DblClick(int index);
    void tabATElder_Click(int tabLeft);
    void vscrATElder_Change(int frame, int value);
    // A page's text between packing and writing, and between loading and showing.
    QString elderText_;
    // Qt reports the tab shown; the page left is the one shown before.
    int elderTabShown_ = 0;

    int householdSizeAddend_ = 1;
    // Whether this loading has built the elderly questions.
    bool elderlyPagesBuilt_ = false;
    // Opened on a row of the unit's own list that names no admission or visit.
    bool blnNoStayToSave = false;

    // ---- child and adolescent pages (frmAssesmentTool_Child.cpp) ----
    // The five pages' questions into the page frames of the tab.
    void buildChildPages(QTabWidget* child);
    void fillChildPage(int page, QWidget* content);
    // Builds the questions when this opening has not, as they would stand unanswered.
    void ChildPagesReached();
    QWidget* buildChildGridFrame(int grid);
    void TabATChild_Click(int pageLeft);
    void SaveChildTab(int page);
    void SaveChildGrids();
    QString ChildPageCombos(int page);
    QString ChildPageChecks(int page);
    QString ChildDateText(int picker);
    void LoadChildGrids(const QString& hospNum, const QString& idNum);
    void LoadChildTabs();
    void LoadChildTab(int page, const QString& hospNum, const QString& idNum);
    void mshATChild_Click(int grid);
    void txtATChildMSHFlex_LostFocus(int grid);
    int childPageShown_ = 0;  // the page in front, for the save of the page left
    // Whether this loading has built the child pages' questions.
    bool childPagesBuilt_ = false;
};

// Sets the tool's opening members in the order its openers keep, then shows
// it modally; returns once it has closed.
void ShowAssessmentTool(const QString& mode, const QString& age, const QString& hospNum, const QString& idNum,
                        bool editButtonValue);
