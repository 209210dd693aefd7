/*
 * Builds the assessment tool window and runs its load, save, print and close. setupUi puts a
 * header frame of interview and referral details and a tab widget of eight pages, one of them the
 * adult panel, beside a column of four buttons that share one click handler by index. varMode
 * picks the patient group: "A" child/adolescent, "B" adult, "C" elderly. It decides which tab
 * shows, what loads, which pages save and which reports print. SaveAll checks the preconditions,
 * then runs every tab's save inside one transaction while blnSaveMsg keeps the tabs' own messages
 * quiet.
 */
#include "frmAssesmentTool.h"
#include "modAssesmentToolData.h"

#include "ctlATExpenses.h"
#include "ctlATOtherAdult.h"
#include "ElderlyTextColumns.h"
#include "ToolRecordTextColumns.h"

#include "platform/db/Connection.h"
#include "platform/ui/BoxWidths.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/LookupBox.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Twips.h"
#include "reporting/ReportEngine.h"
#include "shell/AppPath.h"
#include "shell/Globals.h"
#include "shell/ListedStay.h"
#include "shell/TextHelpers.h"
#include "shell/frmListPatient.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// The base caption; ShowModePages appends " for " and the mode's word to it.
const QString kDesignCaption = QStringLiteral("Assesment Tool");

// Frame names that Form_Load scrolls back into view, once the child pages exist.
const char* const kChildFrames[] = {"fraATChildI", "fraATChildII", "fraATChildIII", "fraATChildIV", "fraATChildV"};
// Child pages are saved as 0 to 4, and elderly pages as 1 to 16.
constexpr int kChildPages = 5;
constexpr int kElderPages = 16;

// Sets the object name only when one is given, so an unnamed group keeps Qt's empty name.
QGroupBox* group(const QString& title, const QString& objectName = QString())
{
    auto* box = new QGroupBox(title);
    if (!objectName.isEmpty())
        box->setObjectName(objectName);
    return box;
}

// A caption and its box side by side on the row of a grid layout.
template<class T>
T* addPair(QGridLayout* grid, int row, int& col, const QString& caption, const QString& name)
{
    auto* label = new QLabel(caption);
    label->setObjectName(QStringLiteral("lbl") + name);
    grid->addWidget(label, row, col++);
    auto* box = named<T>(name);
    grid->addWidget(box, row, col++);
    return box;
}

} // namespace

// ---- the window -----------------------------------------------------------------

void frmAssesmentTool::setupUi(QWidget* window)
{
    setCaption(kDesignCaption);
    // No control box: the tool closes only through its own buttons.
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The window size is given in twips and converted to pixels.
    window->resize(Twips::toPixels(19200), Twips::toPixels(11000));

    auto* tabs = named<QTabWidget>(QStringLiteral("tabATMainTab"));
    // All tabs stay disabled until Edit is pressed; EditTool enables them.
    tabs->setEnabled(false);
    tabs->addTab(buildDemographicTab(), QStringLiteral("Demographic Data of Patient"));
    tabs->addTab(buildHouseholdTab(), QStringLiteral("Family/Household Composition"));
    auto* expenses = named<ctlATExpenses>(QStringLiteral("ctlATExpenses1"));
    tabs->addTab(expenses, QStringLiteral("Expenditures"));
    tabs->addTab(buildClassificationTab(), QStringLiteral("Classification System"));
    tabs->addTab(buildMedicalTab(), QStringLiteral("Medical Data of the Patient"));
    // The adult panel builds its rating pages at once only when the mode shows its tab ("B", or
    // any mode other than "A" and "C"); otherwise it builds them on first access.
    tabs->addTab(named<ctlATOtherAdult>(QStringLiteral("ctlATOtherInfoPartAdult2"),
                                        ModeShows(TabAdults) ? ctlATOtherAdult::WithRatings
                                                             : ctlATOtherAdult::RatingsWhenReached),
                 QStringLiteral("Other Info (Adults)"));
    tabs->addTab(buildChildTab(), QStringLiteral("Other Info (Child/Adolescent)"));
    tabs->addTab(buildElderlyTab(), QStringLiteral("Other Info (Elderly)"));

    auto* left = new QVBoxLayout;
    left->addWidget(buildHeaderFrame());
    left->addWidget(tabs, 1);
    auto* layout = new QHBoxLayout(window);
    layout->addLayout(left, 1);
    layout->addWidget(buildButtonColumn());
    // Runs after every tab and the header exist, so the limits reach controls on every page.
    limitToolRecordBoxes(window);
    BoxWidths::fit(window, {{"txtATPermanentAddress", 46}, {"txtATTemporaryAddress", 46}, {"txtATOccupation", 19}, {"txtATReligion", 21},
                            {"txtReferralName", 40}, {"txtReferralAddress", 46}, {"txtReferralTelNum", 21},
                            {"txtATReferralInformantName", 40}, {"txtATReferralInformantAddress", 46},
                            {"txtATRefInfoCelNum", 21}, {"txtATReferralRelationship", 15}});
}

QWidget* frmAssesmentTool::buildHeaderFrame()
{
    auto* frame = group(QString(), QStringLiteral("fraTopInfo"));
    // Disabled until Edit, like the tabs.
    frame->setEnabled(false);
    auto* grid = new QGridLayout;

    int col = 0;
    auto* date = addPair<QDateEdit>(grid, 0, col, QStringLiteral("Date of Interview:"), QStringLiteral("dtpATDateInterview"));
    date->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    date->setCalendarPopup(true);
    // The interview date and time default to the moment the window is built.
    date->setDate(QDate::currentDate());
    auto* time = addPair<QTimeEdit>(grid, 0, col, QStringLiteral("Time:"), QStringLiteral("dtpATTimeInterview"));
    time->setDisplayFormat(QStringLiteral("hh:mm:ss AP"));
    time->setTime(QTime::currentTime());
    addPair<QLineEdit>(grid, 0, col, QStringLiteral("Hospital No.:"), QStringLiteral("txtHospNum"));
    addPair<QLineEdit>(grid, 0, col, QStringLiteral("Ward:"), QStringLiteral("txtATWard"));
    // Added by hand because both ward-type radios share a single cell; they are indices 0 and 1 of
    // "optATWardType".
    grid->addWidget(new QLabel(QStringLiteral("Ward Type:")), 0, col++);
    auto* wardTypes = new QHBoxLayout;
    wardTypes->addWidget(named<QRadioButton>(indexedName(QStringLiteral("optATWardType"), 0), QStringLiteral("Basic")));
    wardTypes->addWidget(named<QRadioButton>(indexedName(QStringLiteral("optATWardType"), 1), QStringLiteral("Non Basic")));
    grid->addLayout(wardTypes, 0, col++);

    col = 0;
    addPair<QLineEdit>(grid, 1, col, QStringLiteral("Date of Admission/Consultation:"), QStringLiteral("txtATAdmDate"));
    addPair<QLineEdit>(grid, 1, col, QStringLiteral("Time:"), QStringLiteral("txtAdmTime"));
    addPair<QLineEdit>(grid, 1, col, QStringLiteral("MSWD No.:"), QStringLiteral("txtMSWDNum"));
    col += 2;
    grid->addWidget(new QLabel(QStringLiteral("Patient Type:")), 1, col++);
    // Never set nor read: the type shows on the patient list.
    auto* patientTypes = new QHBoxLayout;
    int index = 0;
    for (const char* caption : {"Inpatient", "ER", "OPD"})
        patientTypes->addWidget(named<QRadioButton>(indexedName(QStringLiteral("optATPatientType"), index++),
                                                    QLatin1String(caption)));
    grid->addLayout(patientTypes, 1, col++);

    // The names and addresses of the source of referral and of the informant
    // run long: they get a grid of their own below, with a heading row.
    auto* heading = new QLabel(QStringLiteral("SOURCE OF REFFERAL"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto* people = new QGridLayout;
    // Stacks the first grid, the referral heading and the people grid from top to bottom.
    auto* rows = new QVBoxLayout(frame);
    rows->addLayout(grid);
    rows->addWidget(heading);
    rows->addLayout(people);
    col = 0;
    addPair<QLineEdit>(people, 0, col, QStringLiteral("Name:"), QStringLiteral("txtReferralName"));
    addPair<QLineEdit>(people, 0, col, QStringLiteral("Address:"), QStringLiteral("txtReferralAddress"));
    addPair<QLineEdit>(people, 0, col, QStringLiteral("Contact No.:"), QStringLiteral("txtReferralTelNum"));
    col += 2;
    // Filled and saved, never shown.
    auto* type = addPair<LookupBox>(people, 0, col, QStringLiteral("Type:"), QStringLiteral("txtReferralType"));
    // After addPair, col points past the box, so col - 2 is the label's cell. On row 0, three
    // pairs and the skip bring col to 8; the label then goes at 8 and the box at 9, leaving col at
    // 10, and 10 - 2 gives the label.
    for (QWidget* w : {static_cast<QWidget*>(type), people->itemAtPosition(0, col - 2)->widget()})
        w->setVisible(false);

    col = 0;
    addPair<QLineEdit>(people, 1, col, QStringLiteral("Informant:"), QStringLiteral("txtATReferralInformantName"));
    addPair<QLineEdit>(people, 1, col, QStringLiteral("Address of Informant:"), QStringLiteral("txtATReferralInformantAddress"));
    addPair<QLineEdit>(people, 1, col, QStringLiteral("Contact No.:"), QStringLiteral("txtATRefInfoCelNum"));
    addPair<QLineEdit>(people, 1, col, QStringLiteral("Relation to Patient:"), QStringLiteral("txtATReferralRelationship"));
    auto* age = addPair<QLineEdit>(people, 1, col, QStringLiteral("Age:"), QStringLiteral("txtRefInfoAge"));
    age->setVisible(false);
    // The same col - 2 step hides the "Age:" label: five pairs on row 1 leave col at 10 and the
    // label at 8.
    people->itemAtPosition(1, col - 2)->widget()->setVisible(false);
    auto* unused = named<QLineEdit>(QStringLiteral("txtReferralType1"));
    unused->setVisible(false);
    people->addWidget(unused, 1, col++);
    // The layouts make every header widget a direct child of the frame, so this reaches each line
    // edit but skips the date and time editors, which are not QLineEdits.
    for (auto* box : frame->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
        box->setMinimumWidth(Twips::toPixels(1600));
    return frame;
}

QWidget* frmAssesmentTool::buildButtonColumn()
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    const QSize size(Twips::toPixels(1300), Twips::toPixels(600));
    // Top to bottom: Edit, Save/Print, Save, Close; one handler by index.
    const struct {
        int index;
        const char* caption;
        bool enabled;
    } buttons[] = {{1, "Edit", true}, {3, "Save/&Print", false}, {0, "Save", false}, {2, "Close", true}};
    for (const auto& b : buttons) {
        auto* button = named<QPushButton>(indexedName(QStringLiteral("cmdATButton"), b.index), QLatin1String(b.caption));
        button->setMinimumSize(size);
        button->setEnabled(b.enabled);
        layout->addWidget(button);
        const int index = b.index;
        // index is captured by value, so each button keeps its own case number.
        on(button, &QPushButton::clicked, [this, index] { cmdATButton_Click(index); });
    }
    layout->addStretch(1);
    return column;
}

bool frmAssesmentTool::ModeShows(Tab tab) const
{
    // Each known mode shows only its own tab.
    if (varMode == QLatin1String("A"))
        return tab == TabChild;
    if (varMode == QLatin1String("B"))
        return tab == TabAdults;
    if (varMode == QLatin1String("C"))
        return tab == TabElderly;
    // Another mode hides no tab.
    return true;
}

FlexGrid* frmAssesmentTool::FCFlexGrid()
{
    return control<FlexGrid>(QStringLiteral("FCFlexGrid"));
}

// ---- load -----------------------------------------------------------------------

void frmAssesmentTool::Form_Load()
{
    LayoutFamilyGrid();
    // Reset on every load: tab saves speak again, and Close asks nothing until something clears
    // blnCanClose.
    blnSaveMsg = false;
    blnCanClose = true;
    blnNoSaveMessage = false;
    householdSizeAddend_ = 1;
    LayoutFamilyGrid();
    // Runs before any data loads, so the tabs match the mode from the start.
    ShowModePages();
    LoadOccupationTypes();
    LoadEducationalAttainments();
    LoadReferralSourceTypes();
    AT_LoadPatientDetails();
    LoadMonthlyExpenses();
    LoadFamilyComposition(varHospnum, varMode);
    HookIncomeBoxes();
    // Puts each tab widget back on its first page.
    for (const char* tabs : {"tabATMainTab", "tabATElder", "TabATChild"})
        control<QTabWidget>(QLatin1String(tabs))->setCurrentIndex(0);
    // The content frames start at the top of their pages.
    for (const char* frame : kChildFrames) {
        // When the child pages were never built, there are no frames to scroll, so the loop stops
        // at once.
        if (!childPagesBuilt_)
            break;
        auto* content = control<QWidget>(QLatin1String(frame));
        // A widget set on a QScrollArea sits inside its viewport, so the grandparent is the scroll
        // area; anything else makes the cast yield null and is skipped.
        if (auto* scroll = qobject_cast<QScrollArea*>(content->parentWidget()->parentWidget()))
            scroll->ensureVisible(0, 0);
    }
}

void frmAssesmentTool::ShowModePages()
{
    auto* tabs = control<QTabWidget>(QStringLiteral("tabATMainTab"));
    QString word;
    // Each known mode shows exactly one of the three group tabs and hides the other two.
    if (varMode == QLatin1String("A")) {
        tabs->setTabVisible(TabAdults, false);
        tabs->setTabVisible(TabChild, true);
        tabs->setTabVisible(TabElderly, false);
        // Sets the three child dates, "dtATChild" 0 to 2, to today.
        for (int d = 0; d < 3; ++d)
            control<QDateEdit>(QStringLiteral("dtATChild"), d)->setDate(QDate::currentDate());
        word = QStringLiteral("Child/Adolescent");
    } else if (varMode == QLatin1String("B")) {
        tabs->setTabVisible(TabAdults, true);
        tabs->setTabVisible(TabChild, false);
        tabs->setTabVisible(TabElderly, false);
        control<QWidget>(QStringLiteral("fraATPatientMod"))->setVisible(true);
        word = QStringLiteral("Adult");
    } else if (varMode == QLatin1String("C")) {
        tabs->setTabVisible(TabAdults, false);
        tabs->setTabVisible(TabChild, false);
        tabs->setTabVisible(TabElderly, true);
        // Medical frames 6 to 10 are made visible only for the elderly mode.
        for (int i = 6; i <= 10; ++i)
            control<QWidget>(QStringLiteral("fraATMedicalData"), i)->setVisible(true);
        word = QStringLiteral("Elderly");
    }
    setCaption(kDesignCaption + QStringLiteral(" for ") + word);
}

void frmAssesmentTool::AT_LoadPatientDetails()
{
    const QString type = forms().get<frmListPatient>()->PatientType();
    // Later decides whether StayToSaveUnder refuses every save.
    blnNoStayToSave = listedRowNamesNoStay(type, varIDNum);
    // An admission and a visit both load the patient master record but read different stay
    // records; with no listed stay, neither is read.
    switch (listedStay(type, varIDNum)) {
    case ListedStay::Admission:
        LoadPatientMaster(varHospnum);
        LoadAdmission(varIDNum);
        break;
    case ListedStay::Visit:
        LoadPatientMaster(varHospnum);
        LoadOutpatientVisit(varIDNum);
        break;
    case ListedStay::None:
        break;
    }
    // Intake, informant and referral load in every mode; only the group data that follows depends
    // on the mode.
    LoadIntakeData(varHospnum, varIDNum);
    LoadInformant(varIDNum);
    LoadReferral(varIDNum);
    if (varMode == QLatin1String("A"))
        LoadChildData(varHospnum, varIDNum);
    else if (varMode == QLatin1String("C"))
        LoadElderSections(varHospnum, varIDNum);
    else if (varMode == QLatin1String("B"))
        AT_Set_AdultData(varHospnum, varIDNum);
}

// ---- grid layouts ---------------------------------------------------------------

void frmAssesmentTool::LayoutFamilyGrid()
{
    FlexGrid* grid = FCFlexGrid();
    grid->clearContents();
    // Two rows: the header row and one entry row.
    grid->setRows(2);
    grid->setFormatString(QStringLiteral("#| Name | Age | Date of Birth | Civil Status | Relationship to Patient "
                                         "| Education Attainment | Occupation | Monthly Income | Living with Child "));
    SetFamilyColumnWidths(varMode);
    // Places the entry box on the first data row, in the Name column; column 0 is "#".
    PlaceFamilyEntryBox(1, 1);
    LayoutChildGrids();
}

// ---- look-up lists --------------------------------------------------------------

void frmAssesmentTool::fillLookup(QComboBox* box, const QString& statement, const QString& column)
{
    // A failing list keeps what it filled; the window opens all the same.
    try {
        // Uses the current user's connection rather than db().
        Recordset rs = gCurrentUser->SQLCONNECTION().open(sql(statement));
        // An empty result leaves the box exactly as it was.
        if (rs.eof())
            return;
        box->setEditText(QString());
        for (; !rs.eof(); rs.moveNext())
            box->addItem(rs.text(column));
        // Filling the list chooses nothing.
        box->setCurrentIndex(-1);
        box->setEditText(QString());
        // Any entry chosen shows whole.
        BoxWidths::fitEntries(box);
    } catch (const DbError&) {
    }
}

void frmAssesmentTool::LoadOccupationTypes()
{
    auto* box = control<QComboBox>(QStringLiteral("txtATOccupationType"));
    // For one particular client name, the box and its label are hidden, but the list is still
    // filled.
    if (gClientName == QLatin1String("PORVA")) {
        box->setVisible(false);
        control<QLabel>(QStringLiteral("lbltxtATOccupationType"))->setVisible(false);
    }
    // Only rows with Status 'A' are listed.
    fillLookup(box, QStringLiteral("SELECT OccupationTypeName FROM QEL.dbo.tbQELOccupationType WHERE Status = 'A'"),
               QStringLiteral("OccupationTypeName"));
}

void frmAssesmentTool::LoadEducationalAttainments()
{
    fillLookup(control<QComboBox>(QStringLiteral("txtATEducAtt")),
               QStringLiteral("SELECT EducationalAttainmentName FROM QEL.dbo.tbQELEducationalAttainmentList "
                              "WHERE Status = 'A'"),
               QStringLiteral("EducationalAttainmentName"));
}

void frmAssesmentTool::LoadReferralSourceTypes()
{
    fillLookup(control<QComboBox>(QStringLiteral("txtReferralType")),
               QStringLiteral("SELECT ReferralTypeName FROM [QEL].[dbo].[tbQELReferralSourceType] WHERE Status = 'A'"),
               QStringLiteral("ReferralTypeName"));
}

// ---- buttons --------------------------------------------------------------------

void frmAssesmentTool::cmdATButton_Click(int index)
{
    // 0 Save, 1 Edit, 2 Close, 3 Save/Print, matching the indices given in buildButtonColumn.
    switch (index) {
    case 0:
        SaveAll();
        break;
    case 1:
        EditTool();
        break;
    case 2:
        CloseTool();
        break;
    case 3:
        // A refused save prints nothing; a failed one never returns here.
        if (!SaveAll())
            break;
        PrintAssessment(varMode);
        // After a save and print, Close asks nothing.
        blnCanClose = true;
        break;
    }
}

bool frmAssesmentTool::SaveAll()
{
    // Refuses the save when the listed row has no admission or visit to save under.
    if (!StayToSaveUnder())
        return false;
    // A page too long for its column stops the whole save before anything is written.
    if (varMode == QLatin1String("C") && !ElderlyTextColumns::allPagesFit(ElderlyRoot()))
        return false;
    // So does an income or expense that is no amount or beyond its column,
    // rather than being saved as another number.
    if (!AmountsFit() || !CaseNumberFits())
        return false;
    // Whatever happens, the tabs' own saves speak again afterwards.
    struct Silence {
        bool& flag;
        explicit Silence(bool& f) : flag(f) { flag = true; }
        ~Silence() { flag = false; }
    } silence(blnSaveMsg);

    // SaveAllInTransaction runs through SavedWithCaseNumber; if that reports failure, nothing more
    // happens here and no message is shown.
    if (!SavedWithCaseNumber([this] { SaveAllInTransaction(); }))
        return false;
    blnSaveMsg = false;
    // One message for the whole save, in place of the tabs' own messages.
    MsgBox(QStringLiteral("Data successfully saved!"), Msg::Information);
    return true;
}

void frmAssesmentTool::SaveAllInTransaction()
{
    // One unit of work: a step that fails leaves nothing of the others.
    Transaction transaction(db());
    modAssesmentToolData::CaseNumberBox caseNumber;
    // The shared tabs save in a fixed order before the mode's own pages.
    cmdATDemographics_Click(0);
    Expenses_AT_Main_Save();
    SaveFamilyComposition();
    cmdATClassification_Click(0);
    Expenses_cmdATExpenses_Click(0);
    cmdATMedicalData_Click(0);
    if (varMode == QLatin1String("A")) {
        for (int page = 0; page < kChildPages; ++page)
            SaveChildPage(page, blnSaveMsg);
    } else if (varMode == QLatin1String("B")) {
        // The adult panel's save opens its own Transaction, which its comment says joins this one.
        Adult_GotoSave_Click();
    } else if (varMode == QLatin1String("C")) {
        for (int page = 1; page <= kElderPages; ++page) {
            blnNoSaveMessage = true;
            cmSaveText_Click(page);
        }
    }
    // Reached only after every step has returned.
    transaction.commit();
}

bool frmAssesmentTool::StayToSaveUnder(bool quiet)
{
    // Set by AT_LoadPatientDetails; when it is false, every save goes ahead.
    if (!blnNoStayToSave)
        return true;
    // Every record of the tool but the household's is kept by the admission or visit number.
    if (!quiet)
        SayNoStayToSaveUnder(QStringLiteral("the assessment"));
    return false;
}

void frmAssesmentTool::EditTool()
{
    // Edit enables Save (0) and Save/Print (3), then disables itself (1) and unlocks the tabs and
    // the header.
    control<QPushButton>(QStringLiteral("cmdATButton"), 0)->setEnabled(true);
    control<QPushButton>(QStringLiteral("cmdATButton"), 3)->setEnabled(true);
    control<QPushButton>(QStringLiteral("cmdATButton"), 1)->setEnabled(false);
    control<QWidget>(QStringLiteral("tabATMainTab"))->setEnabled(true);
    control<QWidget>(QStringLiteral("fraTopInfo"))->setEnabled(true);
    setExpensesHospnum(varHospnum);
    blnCanClose = true;
}

void frmAssesmentTool::CloseTool()
{
    // Warns only when blnCanClose is false; any answer but Yes keeps the window open.
    if (!blnCanClose
        && MsgBox(QStringLiteral("All data will not be saved.\nDo you wish to continue?"),
                  Msg::Critical | Msg::YesNo, QStringLiteral("Warning!"))
               != Msg::Yes)
        return;
    unload();
    // Unloads first, then refreshes the patient list the tool was opened from.
    forms().get<frmListPatient>()->Global_Load_PatientList();
}

// ---- print ----------------------------------------------------------------------

QStringList frmAssesmentTool::ReportTemplates(const QString& mode)
{
    // For example, mode "B" gives AssessmentForAdult1.rpt to AssessmentForAdult3.rpt. An unknown
    // mode gives an empty list, so nothing prints.
    QString group;
    int count = 0;
    if (mode == QLatin1String("A")) {
        group = QStringLiteral("Child");
        count = 6;
    } else if (mode == QLatin1String("B")) {
        group = QStringLiteral("Adult");
        count = 3;
    } else if (mode == QLatin1String("C")) {
        group = QStringLiteral("Elderly");
        count = 3;
    }
    QStringList files;
    for (int i = 1; i <= count; ++i)
        files << QStringLiteral("AssessmentFor%1%2.rpt").arg(group).arg(i);
    return files;
}

QString frmAssesmentTool::ReportCaption(const QString& mode)
{
    if (mode == QLatin1String("A"))
        return QStringLiteral("Assessment Tool for Child/Adolescent");
    if (mode == QLatin1String("B"))
        return QStringLiteral("Assessment Tool for Adult");
    if (mode == QLatin1String("C"))
        return QStringLiteral("Assessment Tool for Elderly");
    return QString();
}

void frmAssesmentTool::PrintAssessment(const QString& mode)
{
    const QString caption = ReportCaption(mode);
    for (const QString& file : ReportTemplates(mode)) {
        // Each report gets the hospital and admission numbers as its arguments and is shown before
        // the next one opens.
        OpenReport(AppPath() + QStringLiteral("\\Reports\\") + file, {varHospnum, varIDNum});
        ShowReport(false, caption, false);
    }
}

void ShowAssessmentTool(const QString& mode, const QString& age, const QString& hospNum, const QString& idNum,
                        bool editButtonValue)
{
    auto* tool = forms().get<frmAssesmentTool>();
    // The mode, age, keys and edit flag are set on the tool before it is shown modally.
    tool->varMode = mode;
    tool->varAge = age;
    tool->varHospnum = hospNum;
    tool->varIDNum = idNum;
    tool->blnEditButtonValue = editButtonValue;
    tool->showModal();
}
