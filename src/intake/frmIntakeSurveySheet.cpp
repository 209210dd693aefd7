/*
 * Runs the intake survey window for one patient stay: it builds the form from tables of entries,
 * loads the stay and any saved sheet, and saves everything in one transaction. Form_Load takes the
 * stay and hospital numbers from the patient list's current row into strSheetIDNum and
 * strSheetHospNum, which every loader and save step reads. The stay's demographics load first,
 * then the saved sheet and its lists, then admission or visit details that fill only boxes still
 * empty. Every control is found by object name through control, boxText and setBoxText, so the
 * names in the tables must match those the loaders and LoadIntakeExpenses use. Entry controls
 * start disabled until EnableSheet turns them on.
 */
#include "frmIntakeSurveySheet.h"

#include "IntakeTextColumns.h"
#include "LoadData.h"

#include "platform/db/AmountLimit.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"
#include "platform/db/Workstation.h"
#include "platform/ui/BoxWidths.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Forms.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FlexGridEditors.h"
#include "platform/ui/TextLimit.h"
#include "platform/ui/Twips.h"
#include "reporting/ReportEngine.h"
#include "shell/AppPath.h"
#include "shell/CaseNumber.h"
#include "shell/Globals.h"
#include "shell/ListedStay.h"
#include "shell/Lookups.h"
#include "shell/TextHelpers.h"
#include "shell/frmEmployeeListing.h"
#include "shell/frmListPatient.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// ---- controls from tables -------------------------------------------------------

enum class Kind { Line, Memo, Combo, Date, Check, Option, Button, Locked };

// One row of a control table. Kind defaults to Line, so {"name", "caption"} makes a plain text
// box.
struct Entry {
    const char* name;
    const char* caption;  // the label before a box; the text of a check box, option or button
    Kind kind = Kind::Line;
};

// Check boxes, options and buttons carry their caption on the control itself, so only these kinds
// get a separate QLabel.
bool labelled(Kind kind)
{
    return kind == Kind::Line || kind == Kind::Memo || kind == Kind::Combo || kind == Kind::Date
        || kind == Kind::Locked;
}

// The fixed lists of the sheet's combo boxes.
QStringList listOf(const QString& name)
{
    // Built once. A name not in the table gets an empty list from value(), so combos such as
    // cboClassCode start with no items here.
    static const QHash<QString, QStringList> lists{
        {QStringLiteral("cmbCS"),
         {QStringLiteral("CHILD"), QStringLiteral("SINGLE"), QStringLiteral("MARRIED"), QStringLiteral("DIVORCED"),
          QStringLiteral("WIDOW"), QStringLiteral("SEPARATED"), QStringLiteral("ANNULLED"),
          QStringLiteral("COMMON LAW")}},
        {QStringLiteral("cmbHouseAndLot"), {QStringLiteral("Owned"), QStringLiteral("Rented")}},
        {QStringLiteral("cmbLightSource"),
         {QStringLiteral("Electricity"), QStringLiteral("Kerosene"), QStringLiteral("Candle")}},
        {QStringLiteral("cmbWaterSource"),
         {QStringLiteral("Owned"), QStringLiteral("Public"), QStringLiteral("Artesian Well"),
          QStringLiteral("Water District")}},
    };
    return lists.value(name);
}

// Entry controls start disabled; Edit enables them.
QWidget* makeControl(const Entry& e)
{
    const QString name = QLatin1String(e.name);
    const QString caption = QString::fromUtf8(e.caption);
    QWidget* w = nullptr;
    switch (e.kind) {
    case Kind::Line:
        w = named<QLineEdit>(name);
        break;
    case Kind::Locked: {
        auto* box = named<QLineEdit>(name);
        box->setReadOnly(true);
        w = box;
        break;
    }
    case Kind::Memo: {
        auto* memo = named<QPlainTextEdit>(name);
        memo->setMinimumHeight(Twips::toPixels(700));
        w = memo;
        break;
    }
    case Kind::Combo: {
        auto* combo = named<QComboBox>(name);
        // The combo is editable but NoInsert keeps typed text out of the item list. Index -1 shows
        // no choice. The "Tag" property holds a code kept apart from the shown text, read by tagOf
        // and written by setTag.
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems(listOf(name));
        combo->setCurrentIndex(-1);
        combo->setProperty("Tag", QString());
        w = combo;
        break;
    }
    case Kind::Date: {
        // Starts on today's date and uses the same month/day/year form as the admission-date
        // message.
        auto* picker = named<QDateEdit>(name, QDate::currentDate());
        picker->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        picker->setCalendarPopup(true);
        w = picker;
        break;
    }
    case Kind::Check:
        w = named<QCheckBox>(name, caption);
        break;
    case Kind::Option:
        w = named<QRadioButton>(name, caption);
        break;
    case Kind::Button:
        // Returns before the disable below, so table-made buttons such as cmdListZipCodes and
        // cmdAll are usable before Edit.
        return named<QPushButton>(name, caption);
    }
    w->setEnabled(false);
    return w;
}

// Lays entries out one per row: label in column 0 (when the kind has one),
// control in column 1. Returns the controls made, in order.
QList<QWidget*> addRows(QGridLayout* grid, std::initializer_list<Entry> entries)
{
    QList<QWidget*> made;
    for (const Entry& e : entries) {
        // Each entry goes on the next free row below what the grid already holds.
        const int row = grid->rowCount();
        made.append(makeControl(e));
        if (labelled(e.kind)) {
            grid->addWidget(new QLabel(QString::fromUtf8(e.caption)), row, 0);
            grid->addWidget(made.last(), row, 1);
        } else {
            // Kinds without a label span both columns, keeping their own caption aligned with the
            // labels.
            grid->addWidget(made.last(), row, 0, 1, 2);
        }
    }
    return made;
}

// Lays entries out side by side on one row of the grid, from column 0; an
// entry with the name "" is a caption alone.
QList<QWidget*> addLine(QGridLayout* grid, std::initializer_list<Entry> entries)
{
    QList<QWidget*> made;
    const int row = grid->rowCount();
    int col = 0;
    for (const Entry& e : entries) {
        // Example: {"", "Patient Status"} puts only that caption in the next column and makes no
        // control.
        if (!*e.name) {
            grid->addWidget(new QLabel(QString::fromUtf8(e.caption)), row, col++);
            continue;
        }
        // A labelled kind with an empty caption, such as {"txtFirstname", ""}, takes one column
        // for its box and gets no label.
        if (labelled(e.kind) && *e.caption)
            grid->addWidget(new QLabel(QString::fromUtf8(e.caption)), row, col++);
        made.append(makeControl(e));
        grid->addWidget(made.last(), row, col++);
    }
    return made;
}

QGroupBox* group(const QString& title, const QString& objectName = QString())
{
    auto* box = new QGroupBox(title);
    if (!objectName.isEmpty())
        box->setObjectName(objectName);
    return box;
}

} // namespace

// ---- the window -----------------------------------------------------------------

void frmIntakeSurveySheet::setupUi(QWidget* window)
{
    setCaption(QStringLiteral("Quelcares"));
    // No control box: Close is the only way out, so the list always searches again.
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window->resize(Twips::toPixels(13110), Twips::toPixels(10980));

    auto* banner = new QLabel(QStringLiteral("Unified Intake Sheet Entry"));
    banner->setObjectName(QStringLiteral("lblBanner"));
    banner->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    banner->setAutoFillBackground(true);
    QPalette p = banner->palette();
    p.setColor(QPalette::Window, QColor(0x1F, 0x2A, 0x44));
    p.setColor(QPalette::WindowText, Qt::white);
    banner->setPalette(p);
    QFont f = banner->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    banner->setFont(f);
    banner->setContentsMargins(8, 6, 12, 6);

    // The identifying tab comes first (index 0); OtherIncomeAmountValid switches back to it
    // because the other-income box is there.
    auto* tabs = named<QTabWidget>(QStringLiteral("SSTab1"));
    tabs->addTab(buildIdentifyingTab(), QStringLiteral("IDENTIFYING DATA"));
    tabs->addTab(buildBackgroundTab(), QStringLiteral("BACKGROUND INFO"));
    tabs->addTab(buildOtherDataTab(), QStringLiteral("OTHER SIGNIFICANT DATA"));
    tabs->addTab(buildProblemsTab(), QStringLiteral("OTHER SIGNIFICANT DATA"));

    auto* left = new QVBoxLayout;
    left->addWidget(buildHeaderFrame());
    left->addWidget(tabs, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addWidget(buildButtonColumn());
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 6, 6);
    layout->addWidget(banner);
    layout->addLayout(body, 1);

    on(control<QPushButton>(QStringLiteral("cmdEdit")), &QPushButton::clicked, this,
       &frmIntakeSurveySheet::cmdEdit_Click);
    on(control<QPushButton>(QStringLiteral("cmdSave")), &QPushButton::clicked, this,
       &frmIntakeSurveySheet::cmdSave_Click);
    on(control<QPushButton>(QStringLiteral("cmdSavePrint")), &QPushButton::clicked, this,
       &frmIntakeSurveySheet::cmdSavePrint_Click);
    // Enter in the case number box checks who owns the typed number; Enter in the birthdate box
    // computes the age.
    onEvent<QKeyEvent>(control<QLineEdit>(QStringLiteral("txtCaseNo")), QEvent::KeyPress, this,
                       &frmIntakeSurveySheet::txtCaseNo_KeyPress);
    on(control<QPushButton>(QStringLiteral("cmdCancel")), &QPushButton::clicked, this,
       &frmIntakeSurveySheet::cmdCancel_Click);
    on(control<QPushButton>(QStringLiteral("cmdAll")), &QPushButton::clicked, this,
       &frmIntakeSurveySheet::cmdAll_Click);
    on(control<QPushButton>(QStringLiteral("cmdListZipCodes")), &QPushButton::clicked, this,
       &frmIntakeSurveySheet::cmdListZipCodes_Click);
    onEvent<QKeyEvent>(control<QLineEdit>(QStringLiteral("txtBirthdate")), QEvent::KeyPress, this,
                       &frmIntakeSurveySheet::txtBirthdate_KeyPress);
    limitIntakeSheetBoxes(window);
    // Real values show whole: addresses run to 46 letters, names of parties and employers to 40.
    BoxWidths::fit(window, {{"txtInformantAddress", 46}, {"txtInformantName", 40}, {"txtHouseStreet", 46},
                            {"txtProvince", 40}, {"txtEmployer", 40}, {"txtEmploymentAd", 46},
                            {"cboReferringParty", 40}, {"txtReferredBy", 40}, {"txtRefferAd", 46}});
    setupFamilySection();
    setupListsAndKeys();
}

QWidget* frmIntakeSurveySheet::buildHeaderFrame()
{
    auto* frame = group(QStringLiteral("Patient's Information"), QStringLiteral("Frame1"));
    // A disabled frame disables every child, whatever its own state, until EnableSheet re-enables
    // Frame1 by name.
    frame->setEnabled(false);
    auto* grid = new QGridLayout(frame);
    // Three labelled boxes give six columns on one row and return three controls in order, so
    // first.at(1) is txtCaseNo.
    const QList<QWidget*> first = addLine(grid, {{"txtAdmissionDate", "Date of Admission"}, {"txtCaseNo", "Case No."},
                                                {"txtHospitalNo", "Hospital No."}});
    addLine(grid, {{"DTDateInterviewed", "Date Interviewed ", Kind::Date}, {"", "Patient Status"},
                   {"chkActive", "&Active", Kind::Check}, {"chkSeniorCitizen", "Senior Citizen", Kind::Check},
                   {"txtWard", "W a r d/ Room #", Kind::Locked}});
    // txtClassification has an empty caption, so it sits next to the class code with no label of
    // its own.
    addLine(grid, {{"cboClassCode", "Classification", Kind::Combo}, {"txtClassification", ""},
                   {"txtExpiry", "Expiration Date:", Kind::Date}});
    addLine(grid, {{"cmbCategory", "C a t e g o r y ", Kind::Combo}, {"cbostatus", "", Kind::Combo}});
    addLine(grid, {{"txtInformantName", "Name of Informant"}, {"txtRelationsipToPatient", "Relation to Patient"}});
    addLine(grid, {{"txtInformantAddress", "Address"}, {"txtInformantContactNo", "Contact No."}});

    // The static cast holds because a Line entry is always made as a QLineEdit.
    auto* txtCaseNo = static_cast<QLineEdit*>(first.at(1));
    limitTyping(txtCaseNo, kCaseNumberLength);
    QPalette p = txtCaseNo->palette();
    // Filling the box with the tooltip background colour sets the case number apart from the other
    // boxes.
    p.setColor(QPalette::Base, p.color(QPalette::ToolTipBase));
    txtCaseNo->setPalette(p);

    // Never shown: only the admission's New/Old reaches it.
    auto* fmeStatus = group(QStringLiteral("Patient's Status"), QStringLiteral("fmeStatus"));
    auto* statusGrid = new QGridLayout(fmeStatus);
    addLine(statusGrid, {{"optNew", "New", Kind::Option}, {"optOld", "Old", Kind::Option},
                         {"optCarryover", "Carry over", Kind::Option}, {"optClosed", "Closed", Kind::Option}});
    fmeStatus->setVisible(false);
    // The hidden frame spans four columns below the header rows; LoadAdmissionDetails still checks
    // optNew or optOld in it.
    grid->addWidget(fmeStatus, grid->rowCount(), 0, 1, 4);
    return frame;
}

QWidget* frmIntakeSurveySheet::buildIdentifyingTab()
{
    auto* page = new QWidget;
    auto* personal = group(QStringLiteral("Personal Data"));

    auto* leftGrid = new QGridLayout;
    addLine(leftGrid, {{"txtLastname", "Name"}, {"txtFirstname", ""}, {"txtMiddle", ""}});
    auto* nameCaptions = new QHBoxLayout;
    for (const char* c : {"Lastname", "Firstname", "Middlename "})
        nameCaptions->addWidget(new QLabel(QLatin1String(c)));
    // The captions sit in columns 1 to 3, under the three name boxes of the row above.
    leftGrid->addLayout(nameCaptions, leftGrid->rowCount(), 1, 1, 3);
    addLine(leftGrid, {{"txtAge", "Age "}});

    auto* fmeSex = group(QStringLiteral("Sex"), QStringLiteral("fmeSex"));
    auto* sexGrid = new QGridLayout(fmeSex);
    addLine(sexGrid, {{"optSexMale", "Male", Kind::Option}, {"optSexFemale", "Female", Kind::Option}});
    auto* fraCivilStatus = group(QStringLiteral("Civil Status"), QStringLiteral("fraCivilStatus"));
    auto* csGrid = new QGridLayout(fraCivilStatus);
    // The civil-status box has no label; the group title names it.
    addLine(csGrid, {{"cmbCS", "", Kind::Combo}});
    auto* sexAndStatus = new QHBoxLayout;
    sexAndStatus->addWidget(fmeSex);
    sexAndStatus->addWidget(fraCivilStatus);
    leftGrid->addLayout(sexAndStatus, leftGrid->rowCount(), 0, 1, 4);

    auto* rest = new QGridLayout;
    addRows(rest, {{"txtBirthdate", "B i r t h d a y"}, {"txtBirthPlace", "Birthplace"},
                   {"txtHouseStreet", "House Street:"}, {"txtBarangay", "Barangay:"}});
    // The zip row holds a box, an enabled "..." button and a read-only box that shows "Town,
    // Province" as loadDemographics writes it.
    const int zipRow = rest->rowCount();
    rest->addWidget(new QLabel(QStringLiteral("Town/Province:")), zipRow, 0);
    auto* zip = new QHBoxLayout;
    zip->addWidget(makeControl({"txtZipCode", ""}));
    zip->addWidget(makeControl({"cmdListZipCodes", "...", Kind::Button}));
    zip->addWidget(makeControl({"txtProvince", "", Kind::Locked}), 2);
    rest->addLayout(zip, zipRow, 1);
    addRows(rest, {{"txtTelNo", "Telephone No."}});
    leftGrid->addLayout(rest, leftGrid->rowCount(), 0, 1, 4);
    // The final stretch row keeps the rows above at their natural height.
    leftGrid->setRowStretch(leftGrid->rowCount(), 1);

    auto* rightGrid = new QGridLayout;
    addRows(rightGrid, {{"txtEducation", "Education"}, {"txtOccupation", "Occupation"}, {"txtReligion", "Religion"},
                        {"txtEmployer", "Employer"}, {"txtStatus", "S t a t u s"},
                        {"txtEmploymentAd", "Place of Employment"}, {"txtSalary", "S a l a r y"},
                        {"txtSSSMember", "SSS/GSIS Member"}, {"txtPhilhealth", "PhilHealth"},
                        {"txtSourceInfo", "Source of Information"},
                        {"txtUISOtherSourceIncomeDetails", "Other Income Source"},
                        {"txtIUSOtherSourceIncomeAmount", "Other Income Amount"}});
    rightGrid->setRowStretch(rightGrid->rowCount(), 1);

    auto* personalLayout = new QHBoxLayout(personal);
    personalLayout->addLayout(leftGrid, 1);
    personalLayout->addLayout(rightGrid, 1);

    auto* referral = group(QStringLiteral("Referral Statement and Supporting Documents"));
    auto* referralGrid = new QGridLayout;
    // The referral date too waits for Edit: a sheet opened to be read cannot change.
    addRows(referralGrid, {{"cboReferringParty", "Referring Party", Kind::Combo}, {"txtReferredBy", "Referred by"},
                           {"DTDateReferred", "Date Referred", Kind::Date},
                           {"txtRefferAd", "Referring Party Address "}});
    auto* documents = group(QStringLiteral("Documents"), QStringLiteral("Frame5"));
    auto* documentGrid = new QGridLayout(documents);
    addLine(documentGrid, {{"txtDocDSWD", "DSWD-SCCR"}, {"txtDocAOCert", "AO Cert."},
                           {"txtDocCertEmploy", "Cert. of Employement"}});
    addLine(documentGrid, {{"txtDocMayorOff", "Treasurer/Mayor's Office"}, {"txtDocBrgyClear", "Barangay Clearance"},
                           {"txtDocOthers", "Others"}});
    auto* referralLayout = new QHBoxLayout(referral);
    referralLayout->addLayout(referralGrid, 1);
    referralLayout->addWidget(documents, 2);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(personal, 1);
    layout->addWidget(referral);
    return page;
}

QWidget* frmIntakeSurveySheet::buildBackgroundTab()
{
    auto* page = new QWidget;

    auto* family = group(QStringLiteral("Family Compositon"));
    auto* FCFlexGrid = named<FlexGrid>(QStringLiteral("FCFlexGrid"));
    // The grid's cell editors: laid over a cell when it is clicked.
    auto* txtFlx = named<QLineEdit>(QStringLiteral("txtFlx"), FCFlexGrid->viewport());
    txtFlx->setVisible(false);
    txtFlx->setEnabled(false);
    auto* cmbFlx = named<QComboBox>(QStringLiteral("cmbFlx"), FCFlexGrid->viewport());
    cmbFlx->setVisible(false);
    auto* mskBirthDate = named<QLineEdit>(QStringLiteral("mskBirthDate"), FCFlexGrid->viewport());
    mskBirthDate->setVisible(false);
    // cmdAdd is made directly rather than through makeControl, so it is not disabled here, and
    // EnableSheet skips it by name.
    auto* cmdAdd = named<QPushButton>(QStringLiteral("cmdAdd"), QStringLiteral("&Add Members"));
    cmdAdd->setToolTip(QStringLiteral("Click the Button to ADD a Family Members."));
    auto* familyFoot = new QHBoxLayout;
    familyFoot->addWidget(cmdAdd);
    familyFoot->addWidget(new QLabel(QStringLiteral("Click the Button to ADD a Family Members.")));
    familyFoot->addStretch(1);
    familyFoot->addWidget(new QLabel(QStringLiteral("Total Family Income : ")));
    familyFoot->addWidget(makeControl({"txtTotFamIncome", ""}));
    auto* familyLayout = new QVBoxLayout(family);
    familyLayout->addWidget(FCFlexGrid, 1);
    familyLayout->addLayout(familyFoot);

    auto* expenses = group(QStringLiteral("List of Expenses"));
    auto* expenseGrid = new QGridLayout(expenses);
    expenseGrid->addWidget(new QLabel(QStringLiteral("Breakdown:")), 0, 0);
    // These box and combo names are the ones LoadIntakeExpenses fills from the expenses table. The
    // combos take their fixed lists from listOf.
    addLine(expenseGrid, {{"txtExpHouseAndLot", "House/Lot:"}, {"cmbHouseAndLot", "", Kind::Combo}});
    addLine(expenseGrid, {{"txtExpLight", "Light Source:"}, {"cmbLightSource", "", Kind::Combo}});
    addLine(expenseGrid, {{"txtExpWater", "Water Source:"}, {"cmbWaterSource", "", Kind::Combo}});
    addRows(expenseGrid, {{"txtExpFood", "Food:"}, {"txtExpEducation", "Education:"},
                          {"txtExpClothing", "Clothing:"}, {"txtExpTranspo", "Transportation:"},
                          {"txtExpHouseHelp", "Househelp:"}, {"txtExpMedical", "Medical (Medikal):"},
                          {"txtExpInsurance", "Insurance Premium:"}, {"txtExpOthers", "Others (Iba pa):"}});

    auto* medical = group(QStringLiteral("Medical Data"));
    auto* medicalGrid = new QGridLayout(medical);
    addRows(medicalGrid, {{"txtChiefComp", "Chief Complaint", Kind::Memo}, {"txtDiagnosis", "Diagnosis", Kind::Memo},
                          {"txtTreatment", "Treatment Done", Kind::Memo}});
    // A label with an object name, so EnableSheet enables it along with the controls.
    auto* txtOtherInfo = named<QLabel>(QStringLiteral("txtOtherInfo"), QStringLiteral("Other Information"));
    const int row = medicalGrid->rowCount();
    medicalGrid->addWidget(txtOtherInfo, row, 0);
    medicalGrid->addWidget(makeControl({"txtMDOtherInfo", "", Kind::Memo}), row, 1);

    auto* lower = new QHBoxLayout;
    lower->addWidget(expenses, 1);
    lower->addWidget(medical, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(family, 1);
    layout->addLayout(lower, 1);
    return page;
}

QWidget* frmIntakeSurveySheet::buildOtherDataTab()
{
    auto* page = new QWidget;
    auto* data = group(QStringLiteral("Other Significant Data"));

    auto* leftGrid = new QGridLayout;
    addRows(leftGrid, {{"txtOtherResources", "Other Resources"}, {"txtExpenses", "Expenses/Liabilities"}});
    auto* fmeProblem = group(QStringLiteral("Presenting Problem"), QStringLiteral("fmeProblem"));
    // The frame starts disabled as a whole; EnableSheet enables it by its name fmeProblem.
    fmeProblem->setEnabled(false);
    auto* problemGrid = new QGridLayout(fmeProblem);
    addRows(problemGrid, {{"chkFinancialProb", "Financial Problem", Kind::Check}});
    auto* emotional = group(QStringLiteral("Emotional/Adjustment Problem "));
    auto* emotionalGrid = new QGridLayout(emotional);
    addRows(emotionalGrid, {{"chkDifficultyProb", "Difficulty in coping with stress", Kind::Check},
                            {"chkAggressiveProb", "Aggressiveness/Stuborness/Demanding Traits", Kind::Check},
                            {"chkRefusalProb", "Refusal to accept treatment", Kind::Check}});
    // The emotional group spans both columns of the problem frame, under the financial check.
    problemGrid->addWidget(emotional, problemGrid->rowCount(), 0, 1, 2);
    problemGrid->addWidget(new QLabel(QStringLiteral("After Care Treatment")), problemGrid->rowCount(), 0, 1, 2);
    addRows(problemGrid, {{"optIrregular", "Irregular Check-up", Kind::Option},
                          {"txtOtherProb", "Others: Please Specify"}});
    leftGrid->addWidget(fmeProblem, leftGrid->rowCount(), 0, 1, 2);
    leftGrid->setRowStretch(leftGrid->rowCount(), 1);

    auto* rightGrid = new QGridLayout;
    addRows(rightGrid, {{"txtDiagnostic", "Diagnostic Impression", Kind::Memo},
                        {"txtGoalPlan", "Helping Goals/Plans", Kind::Memo},
                        {"txtActionTaken", "Action Taken", Kind::Memo}});

    auto* dataLayout = new QHBoxLayout(data);
    dataLayout->addLayout(leftGrid, 1);
    dataLayout->addLayout(rightGrid, 1);

    auto* worker = new QHBoxLayout;
    worker->addWidget(new QLabel(QStringLiteral("Medical Social Worker")));
    // The worker's name box comes before an enabled "..." button that runs cmdAll_Click.
    worker->addWidget(makeControl({"txtQELW", ""}), 1);
    worker->addWidget(makeControl({"cmdAll", "...", Kind::Button}));

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(data, 1);
    layout->addLayout(worker);
    return page;
}

QWidget* frmIntakeSurveySheet::buildProblemsTab()
{
    auto* page = new QWidget;
    auto* presented = group(QStringLiteral("Problem Presented"));
    auto* fraProblemPresented = group(QString(), QStringLiteral("fraProblemPresented"));
    // Unlike other groups, this frame is created without a title but with an object name, so
    // EnableSheet can find it.
    fraProblemPresented->setEnabled(false);
    auto* problemGrid = new QGridLayout(fraProblemPresented);
    addRows(problemGrid, {{"chkHealthCondition", "Health Condition of Patient (specify)", Kind::Check},
                          {"chkFoodNutrition", "Food/Nutrition (specify)", Kind::Check},
                          {"chkEmployment", "Employment (specify)", Kind::Check},
                          {"chkEconomicRes", "Economic Resources (specify)", Kind::Check},
                          {"chkHousing", "Housing (specify)", Kind::Check},
                          {"chkOthersProblem", "Others (specify)", Kind::Check}});
    // The memo sits in column 2 and spans every row the six checks take, so the specifics are
    // typed beside them.
    problemGrid->addWidget(makeControl({"txtTextSpecified", "", Kind::Memo}), 0, 2, problemGrid->rowCount(), 1);
    auto* presentedLayout = new QVBoxLayout(presented);
    presentedLayout->addWidget(fraProblemPresented);

    auto* assessment = group(QStringLiteral("Social Worker's Assesment"));
    auto* assessmentLayout = new QVBoxLayout(assessment);
    assessmentLayout->addWidget(makeControl({"txtSWAssesment", "", Kind::Memo}));

    auto* recommendations = group(QStringLiteral("Recommendations"));
    auto* RecommendFlexGrid = named<FlexGrid>(QStringLiteral("RecommendFlexGrid"));
    // The recommendation cell editor is laid over the grid's viewport and stays hidden until used.
    auto* txtRec = named<QLineEdit>(QStringLiteral("txtRec"), RecommendFlexGrid->viewport());
    txtRec->setVisible(false);
    auto* recommendationsLayout = new QVBoxLayout(recommendations);
    recommendationsLayout->addWidget(RecommendFlexGrid);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(presented);
    layout->addWidget(assessment);
    layout->addWidget(recommendations, 1);
    return page;
}

QWidget* frmIntakeSurveySheet::buildButtonColumn()
{
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    const QSize buttonSize(Twips::toPixels(1185), Twips::toPixels(555));
    // Kind::Locked here marks a button that starts disabled: Save and Save/Print stay off until
    // EnableSheet runs.
    for (const Entry& e : {Entry{"cmdEdit", "&Edit"}, Entry{"cmdSave", "&Save", Kind::Locked},
                           Entry{"cmdSavePrint", "Save/&Print", Kind::Locked},
                           Entry{"cmdCancel", "&Close"}}) {
        auto* button = named<QPushButton>(QLatin1String(e.name), QString::fromUtf8(e.caption));
        button->setMinimumSize(buttonSize);
        // Save needs Edit first.
        button->setEnabled(e.kind != Kind::Locked);
        layout->addWidget(button);
    }
    auto* note = new QLabel(QStringLiteral("NOTE : Click on the TABS above to Enter other relative data..."));
    note->setWordWrap(true);
    note->setMaximumWidth(buttonSize.width() + Twips::toPixels(300));
    layout->addSpacing(Twips::toPixels(300));
    layout->addWidget(note);
    layout->addStretch(1);
    return column;
}

// ---- boxes by name --------------------------------------------------------------

QString frmIntakeSurveySheet::boxText(const QString& name)
{
    // Only line edits, memos and combos have text here. Any other widget, such as a date picker,
    // throws FormError; dates are read through control<QDateEdit>.
    QObject* w = control<QWidget>(name);
    if (auto* line = qobject_cast<QLineEdit*>(w))
        return line->text();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
        return memo->toPlainText();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentText();
    throw FormError("not a text box: " + name.toStdString());
}

void frmIntakeSurveySheet::setBoxText(const QString& name, const QString& text)
{
    QObject* w = control<QWidget>(name);
    if (auto* line = qobject_cast<QLineEdit*>(w))
        line->setText(text);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
        memo->setPlainText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(w))
        combo->setCurrentText(text);
    else
        throw FormError("not a text box: " + name.toStdString());
}

QString frmIntakeSurveySheet::tagOf(const QString& name)
{
    // The Tag exists only on combos made by makeControl, so this is meant for those names.
    return control<QComboBox>(name)->property("Tag").toString();
}

void frmIntakeSurveySheet::setTag(const QString& name, const QString& code)
{
    control<QComboBox>(name)->setProperty("Tag", code);
}

void frmIntakeSurveySheet::setPickerDate(const QString& name, const QDate& date)
{
    control<QDateEdit>(name)->setDate(date);
}

void frmIntakeSurveySheet::fillIfEmpty(const QString& name, const QString& text)
{
    // A value loaded earlier, for example from the saved sheet, wins over the stay's data.
    if (boxText(name).isEmpty())
        setBoxText(name, text);
}

// ---- load -----------------------------------------------------------------------

void frmIntakeSurveySheet::Form_Load()
{
    frmListPatient* list = forms().get<frmListPatient>();
    // Every loader and save step reads these two numbers, so they are set before anything else.
    strSheetIDNum = list->IDNUM();
    strSheetHospNum = list->HospNum();
    strIntakeSheetIDNum = strSheetIDNum;
    // StayToSaveUnder checks this flag before a save.
    blnNoStayToSave = listedRowNamesNoStay(list->PatientType(), strSheetIDNum);

    // The grids are formatted before the loaders put rows in them.
    FormatFamilyGrid();
    FormatRecommendationGrid();

    // Which loaders the list's row calls for.
    const ListedStay stay = listedStay(list->PatientType(), strSheetIDNum);
    switch (stay) {
    case ListedStay::Admission: LoadInpatientDemographics(); break;
    case ListedStay::Visit: LoadOutpatientDemographics(); break;
    case ListedStay::None: break;
    }

    // LoadSavedHeader reads txtHospitalNo, which the demographics loader has just written. When
    // the patient master is not found, that box is empty.
    LoadSavedHeader();
    LoadCategoryList();
    LoadIntakeSheet(strSheetIDNum);
    LoadIntakeFamilyComposition();
    LoadClassCodes();
    LoadCaseStatusList();
    LoadReferringPartyList();
    Compute_Total();
    LoadIntakeInformant(strSheetIDNum);
    LoadIntakeExpenses(strSheetIDNum, strSheetHospNum);
    LoadIntakeRecommendations(strSheetIDNum, strSheetHospNum);

    // The details come after the saved sheet, so fillIfEmpty keeps saved text. Fields set with
    // setBoxText (ward, chief complaint, diagnosis, admission date) always take the stay's value.
    switch (stay) {
    case ListedStay::Admission: LoadAdmissionDetails(); break;
    case ListedStay::Visit: LoadOutpatientDetails(); break;
    case ListedStay::None: break;
    }

    control<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(0);
    // Runs last, so its category, class and case number override what LoadSavedHeader put there.
    LoadCurrentClassification();
    // A patient who owns a number shows it when no saved sheet holds one.
    if (boxText(QStringLiteral("txtCaseNo")).isEmpty())
        setBoxText(QStringLiteral("txtCaseNo"), PatientCaseNumber(strSheetHospNum));
}

void frmIntakeSurveySheet::loadDemographics(bool inPatient)
{
    PatientSearch::PatientMasterObject* master = gPatientSearch->PatientMaster();
    // An unknown hospital number leaves every demographic box as the form built it.
    if (!master->LoadPatient(strSheetHospNum))
        return;

    // A sex other than "M" or "F" leaves both options unchecked.
    if (master->Sex == QLatin1String("M"))
        control<QRadioButton>(QStringLiteral("optSexMale"))->setChecked(true);
    else if (master->Sex == QLatin1String("F"))
        control<QRadioButton>(QStringLiteral("optSexFemale"))->setChecked(true);

    static const QHash<QString, QString> civilStatus{
        {QStringLiteral("1"), QStringLiteral("SINGLE")},    {QStringLiteral("2"), QStringLiteral("MARRIED")},
        {QStringLiteral("3"), QStringLiteral("WIDOW")},     {QStringLiteral("4"), QStringLiteral("SEPARATED")},
        {QStringLiteral("5"), QStringLiteral("DIVORCED")},  {QStringLiteral("6"), QStringLiteral("COMMON LAW")},
        {QStringLiteral("7"), QStringLiteral("ANNULLED")}};
    // Example: "2" gives MARRIED; an empty or unlisted code gives CHILD.
    setBoxText(QStringLiteral("cmbCS"), civilStatus.value(master->CivilStatus, QStringLiteral("CHILD")));

    const QDate today = QDate::currentDate();
    // All three pickers start on today; LoadSavedHeader later sets the expiry when one was saved.
    for (const char* picker : {"DTDateInterviewed", "DTDateReferred", "txtExpiry"})
        setPickerDate(QLatin1String(picker), today);

    setBoxText(QStringLiteral("txtHospitalNo"), master->HospitalNumber);
    setBoxText(QStringLiteral("txtLastname"), master->LastName);
    setBoxText(QStringLiteral("txtFirstname"), master->FirstName);
    setBoxText(QStringLiteral("txtMiddle"), master->MiddleName);
    setBoxText(QStringLiteral("txtAge"), master->Age);
    setBoxText(QStringLiteral("txtReligion"), master->Religion.Description);
    setBoxText(QStringLiteral("txtOccupation"), master->Occupation);
    setBoxText(QStringLiteral("txtBirthdate"), Workstation::usDate(master->BirthDate));
    setBoxText(QStringLiteral("txtBirthPlace"), master->BirthPlace);
    setBoxText(QStringLiteral("txtHouseStreet"), master->Address.HouseStreet);
    setBoxText(QStringLiteral("txtTelNo"), master->TelNumber);
    setBoxText(QStringLiteral("txtBarangay"), master->Address.Barangay);
    // Example: town Tarlac and province Tarlac give "Tarlac, Tarlac".
    setBoxText(QStringLiteral("txtProvince"), master->Address.Town + QStringLiteral(", ") + master->Address.Province);
    setBoxText(QStringLiteral("txtZipCode"), master->Address.Zipcode);
    setBoxText(QStringLiteral("txtEmployer"), master->Employer);
    setBoxText(QStringLiteral("txtStatus"), master->patientstatus);
    setBoxText(QStringLiteral("txtEmploymentAd"), master->Employer.EmployerAddress);
    setBoxText(QStringLiteral("txtSSSMember"), master->SSSGSIS);
    // Only an inpatient load copies the SSS/GSIS value into the PhilHealth box as well.
    if (inPatient)
        setBoxText(QStringLiteral("txtPhilhealth"), master->SSSGSIS);
}

void frmIntakeSurveySheet::LoadAdmissionDetails()
{
    // With no valid admission for the stay number, no admission detail is written.
    if (!gPatientSearch->ValidateAdmission(strSheetIDNum))
        return;
    const PatientSearch::AdmissionObject* admission = gPatientSearch->Admission();
    setBoxText(QStringLiteral("txtAdmissionDate"), Workstation::usDate(admission->AdmissionDate.date()));
    setBoxText(QStringLiteral("txtWard"), admission->Room.RoomID);
    setBoxText(QStringLiteral("txtChiefComp"), admission->History.ChiefComplaint);
    fillIfEmpty(QStringLiteral("txtMDOtherInfo"), admission->Remarks);
    fillIfEmpty(QStringLiteral("txtReferredBy"), admission->ReferringDoctor);
    setBoxText(QStringLiteral("txtDiagnosis"), admission->History.AdmittingDiagnosis);
    fillIfEmpty(QStringLiteral("txtTreatment"), admission->History.Procedures);
    fillIfEmpty(QStringLiteral("txtDiagnostic"), admission->History.AdmittingImpression);
    // New or Old follows the admission's flag. The option lives in the hidden status frame.
    control<QRadioButton>(admission->NewAdmission ? QStringLiteral("optNew") : QStringLiteral("optOld"))
        ->setChecked(true);
}

void frmIntakeSurveySheet::LoadOutpatientDetails()
{
    PatientSearch::OutPatientObject& visit = gPatientSearch->PatientClass()->clsoutpatient;
    // The date and the "ER/OPD" ward appear only when the visit opens; the history below is read
    // either way.
    if (visit.OpenOutPatient(strSheetIDNum)) {
        setBoxText(QStringLiteral("txtAdmissionDate"), Workstation::usDate(visit.AdmissionDate.date()));
        setBoxText(QStringLiteral("txtWard"), QStringLiteral("ER/OPD"));
    }
    Recordset rs = OpenOutpatientHistory(strSheetIDNum);
    if (rs.eof())
        return;
    fillIfEmpty(QStringLiteral("txtDiagnosis"), rs.text(QStringLiteral("AdmDiagnosis")));
    fillIfEmpty(QStringLiteral("txtChiefComp"), rs.text(QStringLiteral("ChiefComplaints")));
    fillIfEmpty(QStringLiteral("txtDiagnostic"), rs.text(QStringLiteral("AdmImpression")));
}

void frmIntakeSurveySheet::LoadSavedHeader()
{
    // The procedure finds the sheet with blanks around the admission number too.
    Recordset rs = db().open(call(QStringLiteral("QEL..sp_QEL_LoadExistIntakeSheet"),
                                  {boxText(QStringLiteral("txtHospitalNo")).trimmed(),
                                   QLatin1Char(' ') + strSheetIDNum + QLatin1Char(' ')}));
    if (rs.eof())
        return;
    auto text = [&rs](const char* column) { return rs.text(QLatin1String(column)); };
    // A null expiry leaves the picker on the date it already shows.
    if (!rs.isNull(QStringLiteral("ExpiryDate")))
        setPickerDate(QStringLiteral("txtExpiry"), rs.dateTime(QStringLiteral("ExpiryDate")).date());
    // Each combo gets its code as a Tag and its description as text, so the save can send codes
    // through tagOf.
    setTag(QStringLiteral("cboReferringParty"), text("refpartyid"));
    setBoxText(QStringLiteral("cboReferringParty"), text("ReferringParty"));
    setTag(QStringLiteral("cbostatus"), text("casestatus"));
    setBoxText(QStringLiteral("cbostatus"), text("Status"));
    setBoxText(QStringLiteral("cmbCategory"), text("Category"));
    setTag(QStringLiteral("cmbCategory"), text("CategoryNum"));
    setBoxText(QStringLiteral("txtDocDSWD"), text("DSWDSCSR"));
    setBoxText(QStringLiteral("txtDocAOCert"), text("AOCert"));
    setBoxText(QStringLiteral("txtDocCertEmploy"), text("CertOfEmployment"));
    setBoxText(QStringLiteral("txtDocMayorOff"), text("TreasurerMayorOffice"));
    setBoxText(QStringLiteral("txtDocBrgyClear"), text("BrgyClearance"));
    setBoxText(QStringLiteral("txtDocOthers"), text("Others"));
    setBoxText(QStringLiteral("txtOtherResources"), text("Resources"));
    setBoxText(QStringLiteral("txtExpenses"), text("Expenses"));
    // Only "Y" ticks the box; any other value, empty included, leaves it unticked.
    control<QCheckBox>(QStringLiteral("chkActive"))->setChecked(text("activestatus") == QLatin1String("Y"));
}

void frmIntakeSurveySheet::LoadCurrentClassification()
{
    Recordset rs = db().open(call(QStringLiteral("QEL..sp_SearchCategoryandClassification"), {strSheetIDNum}));
    if (rs.eof())
        return;
    setBoxText(QStringLiteral("txtClassification"), rs.text(QStringLiteral("Classification")));
    setBoxText(QStringLiteral("cboClassCode"), rs.text(QStringLiteral("classificationid")));
    setBoxText(QStringLiteral("cmbCategory"), rs.text(QStringLiteral("Category")));
    const QString categoryId = rs.text(QStringLiteral("categoryid"));
    // An empty category id is stored as "0", so PatientDataValues never sends an empty category
    // code.
    setTag(QStringLiteral("cmbCategory"), categoryId.isEmpty() ? QStringLiteral("0") : categoryId);
    // This can empty the case number; Form_Load then falls back to the number the patient owns.
    setBoxText(QStringLiteral("txtCaseNo"), rs.text(QStringLiteral("QEL")));
}

// ---- buttons and keys -----------------------------------------------------------

void frmIntakeSurveySheet::cmdCancel_Click()
{
    unload();
    // The patient list is loaded again after the sheet unloads, so it reflects any save.
    forms().get<frmListPatient>()->Global_Load_PatientList();
}

void frmIntakeSurveySheet::cmdAll_Click()
{
    const WorkerChoice choice = PickWorker(true);
    if (!choice.chosen)
        return;  // closed without a choice: the worker stays
    // The code is kept even when the worker recordset is empty; only then does the name box stay
    // as it was.
    strWorkerCode = choice.code;
    if (!choice.worker.eof())
        setBoxText(QStringLiteral("txtQELW"), choice.worker.text(QStringLiteral("EmployeeName")));
}

bool frmIntakeSurveySheet::txtBirthdate_KeyPress(QKeyEvent* event)
{
    // Keys other than Enter pass through to the box.
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    const QString birth = boxText(QStringLiteral("txtBirthdate"));
    const QString admitted = boxText(QStringLiteral("txtAdmissionDate"));
    if (!birth.isEmpty() && !admitted.isEmpty()) {
        // Only dates reach the server; anything else leaves the age as it is.
        const Workstation& ws = Workstation::current();
        const QDateTime birthDate = ws.parseDateTime(birth);
        const QDateTime admissionDate = ws.parseDateTime(admitted);
        if (birthDate.isValid() && admissionDate.isValid()) {
            // The age is computed on the server from the two dates and written only when a value
            // comes back.
            Recordset rs = db().open(sql(QStringLiteral("select PATIENT_DATA.dbo.Compute_Age(?, ?) Age "),
                                         {birthDate.date(), admissionDate.date()}));
            if (!rs.eof() && !rs.isNull(QStringLiteral("Age")))
                setBoxText(QStringLiteral("txtAge"), rs.text(QStringLiteral("Age")));
        }
    }
    // Enter always moves on to the birthplace and is consumed, whether or not an age was computed.
    control<QLineEdit>(QStringLiteral("txtBirthPlace"))->setFocus();
    return true;
}

void frmIntakeSurveySheet::EnableSheet()
{
    // Every control the sheet disabled; the add button keeps the state its loader gave it.
    for (QWidget* w : window()->findChildren<QWidget*>()) {
        const QString name = w->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || name == QLatin1String("cmdAdd"))
            continue;
        w->setEnabled(true);
    }
}

// ---- save -----------------------------------------------------------------------

namespace {

// A partly checked box is sent as "0".
QString flag(const QCheckBox* box)
{
    // a grey box is not a ticked one
    return box->checkState() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

QVariantList frmIntakeSurveySheet::IntakeSheetValues()
{
    // The values go in this order to the procedure; the interview date and the address each appear
    // twice.
    auto text = [this](const char* name) { return QVariant(boxText(QLatin1String(name))); };
    auto date = [this](const char* name) { return QVariant(control<QDateEdit>(QLatin1String(name))->date()); };
    // Example: "12 Rizal St", "San Roque" and "Town, Province" join to "12 Rizal St, San Roque,
    // Town, Province".
    const QString address = boxText(QStringLiteral("txtHouseStreet")) + QStringLiteral(", ")
        + boxText(QStringLiteral("txtBarangay")) + QStringLiteral(", ") + boxText(QStringLiteral("txtProvince"));
    const bool female = control<QRadioButton>(QStringLiteral("optSexFemale"))->isChecked();
    QVariantList values{strSheetHospNum, date("DTDateInterviewed"), text("cboClassCode"), text("cmbCategory"),
                        text("txtSalary"), text("txtEducation"), text("txtWard"), text("txtLastname"),
                        text("txtFirstname"), text("txtMiddle"),
                        female ? QStringLiteral("Female") : QStringLiteral("Male"),
                        text("txtBirthdate"), text("cmbCS"), text("txtOccupation"), text("txtAge"), text("txtTelNo"),
                        text("txtBirthPlace"), text("txtReligion"), text("txtEmployer"), strSheetIDNum,
                        text("txtAdmissionDate"), date("DTDateInterviewed"), date("txtExpiry"), address, address,
                        text("txtCaseNo"), flag(control<QCheckBox>(QStringLiteral("chkSeniorCitizen")))};
    // Six zeros follow the senior-citizen flag, before the employment and income values.
    for (int i = 0; i < 6; ++i)
        values.append(0);
    values << text("txtEmploymentAd") << text("txtSSSMember") << text("txtUISOtherSourceIncomeDetails")
           << OtherIncomeAmountValue();
    return values;
}

QVariant frmIntakeSurveySheet::OtherIncomeAmountValue()
{
    // The column is money: an empty box stays empty (null, not 0), and an
    // amount goes as a plain number whatever separators the workstation uses.
    const QString typed = boxText(QStringLiteral("txtIUSOtherSourceIncomeAmount"));
    if (typed.trimmed().isEmpty())
        return QVariant();
    const std::optional<Currency> amount = Currency::parse(typed);
    // A text that does not parse goes as typed; Save has already refused such text through
    // OtherIncomeAmountValid.
    return amount ? QVariant(amount->toString()) : QVariant(typed);
}

bool frmIntakeSurveySheet::AdmissionDateValid()
{
    const QString name = QStringLiteral("txtAdmissionDate");
    const QString typed = boxText(name);
    // An empty admission date is allowed and saved as empty.
    if (typed.trimmed().isEmpty())
        return true;
    // The date is parsed in the workstation's own format, so a typed date is accepted in that
    // format too.
    const QDateTime admitted = Workstation::current().parseDateTime(typed.trimmed());
    if (admitted.isValid()) {
        // as the admission loaders write it, and as the save stores it
        setBoxText(name, Workstation::usDate(admitted.date()));
        return true;
    }
    MsgBox(QStringLiteral("The Date of Admission \"%1\" is not a date: enter it as mm/dd/yyyy, or leave it empty. "
                          "Nothing was saved.")
               .arg(typed.trimmed()),
           Msg::Critical, QStringLiteral("Message"));
    auto* box = control<QLineEdit>(name);
    box->setFocus();
    box->selectAll();
    return false;
}

bool frmIntakeSurveySheet::OtherIncomeAmountValid()
{
    const QString name = QStringLiteral("txtIUSOtherSourceIncomeAmount");
    const QString typed = boxText(name);
    // An income is 0 or more.
    const AmountLimit earned = AmountLimit::money().notNegative();
    // Valid when empty, or when it parses as money and the non-negative limit holds it. Example:
    // "-5" parses but is refused.
    if (typed.trimmed().isEmpty() || (Currency::parse(typed) && earned.holds(typed)))
        return true;
    auto* tabs = control<QTabWidget>(QStringLiteral("SSTab1"));
    // The box is on the first tab, so that tab is brought up before the message.
    tabs->setCurrentIndex(0);
    // a number no Currency holds is beyond the money column
    MsgBox(Workstation::current().isAmount(typed)
               ? earned.refusal(QStringLiteral("Other Income Amount"), typed)
               : AmountLimit::notAnAmount(QStringLiteral("Other Income Amount"), typed),
           Msg::Information);
    auto* box = control<QLineEdit>(name);
    box->setFocus();
    box->selectAll();
    return false;
}

QVariantList frmIntakeSurveySheet::OtherPatientInfoValues()
{
    auto text = [this](const char* name) { return QVariant(boxText(QLatin1String(name))); };
    auto tick = [this](const char* name) { return QVariant(flag(control<QCheckBox>(QLatin1String(name)))); };
    // Check boxes go as "1"/"0" through flag, and the Irregular option as "1"/"0".
    QVariantList values{strSheetHospNum, strSheetIDNum, text("txtReferredBy"),
                        control<QDateEdit>(QStringLiteral("DTDateReferred"))->date(), text("txtRefferAd"),
                        text("txtDocDSWD"), text("txtDocAOCert"), text("txtDocCertEmploy"), text("txtDocMayorOff"),
                        text("txtDocBrgyClear"), text("txtDocOthers"), text("txtTreatment"), text("txtMDOtherInfo"),
                        text("txtOtherResources"), text("txtExpenses"), tick("chkFinancialProb"),
                        tick("chkDifficultyProb"), tick("chkAggressiveProb"), tick("chkRefusalProb"),
                        control<QRadioButton>(QStringLiteral("optIrregular"))->isChecked() ? QStringLiteral("1")
                                                                                          : QStringLiteral("0"),
                        text("txtOtherProb"), text("txtGoalPlan"), text("txtActionTaken"), text("txtPhilhealth"),
                        text("txtSourceInfo"), text("txtStatus"), text("txtDiagnostic"), text("cboReferringParty")};
    // Seventeen empty strings complete the values after the referring party.
    for (int i = 0; i < 17; ++i)
        values.append(QString(QStringLiteral("")));
    return values;
}

QVariantList frmIntakeSurveySheet::PatientDataValues()
{
    auto text = [this](const char* name) { return QVariant(boxText(QLatin1String(name))); };
    // a grey box counts as active
    const bool inactive = control<QCheckBox>(QStringLiteral("chkActive"))->checkState() == Qt::Unchecked;
    // The tags send the codes of category, referring party and case status beside their shown
    // text. The active status goes as "Y"/"N", the values LoadSavedHeader reads back.
    return {strSheetHospNum, strSheetIDNum, text("txtCaseNo"), text("cboClassCode"), text("cmbCategory"),
            tagOf(QStringLiteral("cmbCategory")), control<QDateEdit>(QStringLiteral("DTDateInterviewed"))->date(),
            control<QDateEdit>(QStringLiteral("txtExpiry"))->date(), text("txtQELW"), gEmployeeCode,
            tagOf(QStringLiteral("cboReferringParty")), tagOf(QStringLiteral("cbostatus")),
            inactive ? QStringLiteral("N") : QStringLiteral("Y")};
}

void frmIntakeSurveySheet::CheckCaseNumberOwner()
{
    // Reset on every check, so Save reads only the result of the latest one.
    blnCaseNoTaken = false;
    auto* caseNo = control<QLineEdit>(QStringLiteral("txtCaseNo"));
    // The list's patient: the hospital-number box stays empty when the master record was not found.
    const std::optional<CaseNumberOwner> owner = OtherOwnerOf(caseNo->text(), strSheetHospNum);
    // No other patient holds the number, so the flag stays false.
    if (!owner)
        return;
    MsgBox(QStringLiteral("The CaseNumber already exists and is owned by ") + owner->name, Msg::OKOnly,
           QStringLiteral("Message"));
    // The taken number is cleared and the box is enabled so another number can be typed.
    caseNo->clear();
    caseNo->setEnabled(true);
    blnCaseNoTaken = true;
}

bool frmIntakeSurveySheet::txtCaseNo_KeyPress(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        CheckCaseNumberOwner();
    // Returns false so Enter still reaches the box.
    return false;
}

bool frmIntakeSurveySheet::StayToSaveUnder()
{
    if (!blnNoStayToSave)
        return true;
    // The sheet and its informant are kept by the admission or visit number: saved under none,
    // they would be shown for every patient opened without one.
    SayNoStayToSaveUnder(QStringLiteral("the intake sheet"));
    return false;
}

void frmIntakeSurveySheet::Save()
{
    // Cleared first, so cmdSavePrint_Click prints only after this call has saved.
    blnSaved = false;
    if (!StayToSaveUnder())
        return;
    if (!AdmissionDateValid())
        return;
    // The family and recommendation grids hold only what their columns take.
    if (!OtherIncomeAmountValid() || !FlexGridEditors::everyCellAcceptedIn(window()) || !FamilyIncomesTotalFits())
        return;
    // The number the patient already owns, checked for length before any write.
    const QString owned = PatientCaseNumber(strSheetHospNum);
    if (RefuseLongCaseNumber(owned))
        return;
    auto* caseNo = control<QLineEdit>(QStringLiteral("txtCaseNo"));
    const QString numberBefore = caseNo->text();
    // A typed number is checked against other owners before the transaction; a taken one stops the
    // save there.
    if (!numberBefore.isEmpty()) {
        CheckCaseNumberOwner();
        if (blnCaseNoTaken)
            return;
    } else if (owned.isEmpty()) {
        // With no typed and no owned number, the user is told a number is being created;
        // CaseNumberToSave decides it inside the transaction.
        MsgBox(QStringLiteral("Creating Case/QEL Number."), Msg::Information, QStringLiteral("Message"));
    }

    try {
        // The busy cursor lasts only for the transaction; it is gone before any message in the
        // catch appears.
        BusyCursor busy;
        saveInTransaction();
    } catch (const std::exception& e) {
        // Rolled back (a failed commit too): a number handed out by this save went back with it.
        caseNo->setText(numberBefore);
        // Another workstation gave the typed number to its patient after the
        // check above: the server refused it, and the owner is told as then.
        if (!numberBefore.isEmpty()) {
            CheckCaseNumberOwner();
            if (blnCaseNoTaken)
                return;
        }
        // Database errors show their own description; any other exception shows its what() text.
        const auto* error = dynamic_cast<const DbError*>(&e);
        ShowErrorNotice(error ? error->description() : QString::fromUtf8(e.what()));
        return;
    }

    blnSaved = true;
    QString lastName = boxText(QStringLiteral("txtLastname"));
    QString firstName = boxText(QStringLiteral("txtFirstname"));
    // Name boxes left empty: the master's names the patient.
    if (lastName.isEmpty() && firstName.isEmpty()) {
        PatientSearch::PatientMasterObject* master = gPatientSearch->PatientMaster();
        QString hospNum = strSheetHospNum;
        if (master->LoadPatient(hospNum)) {
            lastName = master->LastName;
            firstName = master->FirstName;
        }
    }
    // Example: "Record of DELA CRUZ, JUAN Saved."
    MsgBox(QStringLiteral("Record of ") + lastName + QStringLiteral(", ") + firstName + QStringLiteral(" Saved."),
           Msg::OKOnly, QStringLiteral("Message"));
}

void frmIntakeSurveySheet::saveInTransaction()
{
    Connection& c = db();
    // Commit is the last step, so an exception in any write leaves the transaction uncommitted.
    Transaction transaction(c);
    // The case number is settled first so IntakeSheetValues and PatientDataValues send the number
    // this save keeps.
    setBoxText(QStringLiteral("txtCaseNo"), CaseNumberToSave(strSheetHospNum, boxText(QStringLiteral("txtCaseNo"))));
    c.execute(call(QStringLiteral("QEL..sp_QEL_SaveIntakeSheetData"), IntakeSheetValues()));
    c.execute(call(QStringLiteral("QEL..sp_QEL_SaveOtherPatientInfo"), OtherPatientInfoValues()));
    c.execute(call(QStringLiteral("QEL..sp_QEL_SavePatientData"), PatientDataValues()));
    // A warning the provider left after the writes counts as their failure.
    if (!c.errors().isEmpty())
        throw DbError(c.errors().first());
    // Checked after the three procedures and before the child rows, inside the same transaction.
    CheckCaseNumberKept(strSheetHospNum, boxText(QStringLiteral("txtCaseNo")));

    // The child rows (family, informant, expenses, problems, recommendations) are written in this
    // order, all before the commit.
    SaveFamilyCompositionRows();
    SaveInformant();
    SaveHouseholdExpenses();
    SaveProblemsPresented();
    SaveRecommendations();
    transaction.commit();
}

void frmIntakeSurveySheet::cmdSavePrint_Click()
{
    Save();
    if (!blnSaved)
        return;
    // The report opens only after a successful save, with the hospital and stay numbers as its
    // parameters.
    OpenReport(AppPath() + QStringLiteral("\\Reports\\IntakeSheet-Final.rpt"), {strSheetHospNum, strSheetIDNum});
    ShowReport(false, QStringLiteral("Intake Sheet Data"), false);
}
