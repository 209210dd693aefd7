// The tool's demographic, classification and medical tabs: their controls,
// built from the tables below, their Save and Cancel buttons, the option codes
// and the loaders' entry points.
#include "frmAssesmentTool.h"
#include "modAssesmentToolData.h"

#include "intake/LoadData.h"
#include "platform/db/Connection.h"
#include "platform/ui/BoxWidths.h"
#include "platform/ui/LookupBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Twips.h"
#include "shell/CaseNumber.h"
#include "shell/Globals.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Builds the assessment form's demographic, classification and medical pages from static tables
// and connects their buttons to the save routines. Each table row of Field entries goes through
// layFields, which calls makeLabel and makeBox for every entry and places the results on a
// QGridLayout; each Option array becomes a set of radio buttons through addOptions. Every control
// gets an object name, and the handlers later find it again by that name, so a name in a table
// must match the string a handler looks up. Demographic and classification saves open their
// transaction inside SavedWithCaseNumber, which turns a case-number clash into a message; a
// medical save is a single stored-procedure call.
enum class Kind { Line, Multi, Combo, Caption };

// One control with the label before it (and, for the name boxes, the caption
// under it). A Caption row is a label alone.
struct Field {
    // An empty label means no label cell is added, so the control takes the column the label would
    // have used.
    const char* label;
    // The object name given to the control, or to the label itself for a Caption row; handlers and
    // loaders look controls up by it.
    const char* name;
    Kind kind = Kind::Line;
    // Fixed entries for a combo; an empty list marks a combo whose entries arrive later, which
    // changes how makeBox sizes it.
    QStringList items = {};
    // Caption placed one grid row under the control, in the control's first column.
    const char* below = nullptr;
    const char* labelName = nullptr;  // when the label has a name of its own
    // Hides both the label and the control; neither is removed from the grid.
    bool hidden = false;
    int span = 1;  // grid columns the control (a caption: its label) takes
};

const QStringList kSex{"MALE", "FEMALE"};

// The demographic page, row by row.
const QList<QList<Field>>& demographicRows()
{
    // Built once on first call, so the reference stays valid and buildDemographicTab can ask for
    // its size more than once.
    static const QList<QList<Field>> rows{
        {{"Name:", "txtATLastName", Kind::Line, {}, "Last Name"},
         {"", "txtATFirstName", Kind::Line, {}, "First Name"},
         {"", "txtATMiddleName", Kind::Line, {}, "Middle Name"},
         {"Age:", "txtATAge"},
         {"Sex:", "cmbATSex", Kind::Combo, kSex},
         {"Civil Status:", "cmbATCS", Kind::Combo,
          {"CHILD", "SINGLE", "MARRIED", "DIVORCED", "WIDOW", "SEPARATED", "ANNULLED", "COMMON LAW"}}},
        // An address takes the name boxes' width.
        {{"Permanent Address:", "txtATPermanentAddress", Kind::Line, {}, nullptr, nullptr, false, 3},
         {"Religion:", "txtATReligion"},
         {"Gender:", "cmbATGender", Kind::Combo, {"MALE", "FEMALE", "LGBTQIA+"}}},
        {{"Temporary Address:", "txtATTemporaryAddress", Kind::Line, {}, nullptr, nullptr, false, 3},
         {"Date of Birth:", "txtATDOB"},
         {"Nationality:", "txtATNationality"}},
        {{"Educational Attainment:", "txtATEducAtt", Kind::Combo}, {"Place of Birth:", "txtATBirthPlace"}},
        {{"Occupation:", "txtATOccupation"},
         {"Occupation Type:", "txtATOccupationType", Kind::Combo},
         // Over the age's column too: the short captions above it leave the
         // boxes beside them the width of a religion of real length.
         {"Other Source of Income:", "lblATOtherSourceOfIncome", Kind::Caption, {}, nullptr, nullptr, false, 2},
         {"Details:", "txtaATOtherSourceIncomeDetails"},
         {"Income:", "txtATOtherSourceOfIncome"}},
        // The household computation shows the two totals.
        {{"Monthly Income:", "txtATMonthlyIncome"},
         {"Total Household Income:", "txtATHouseIncome", Kind::Line, {}, nullptr, "lblTopInfo(41)", true},
         {"Per Capita Income:", "txtATPerCapitaIncome", Kind::Line, {}, nullptr, "lblTopInfo(42)", true}},
        {{"Philhealth Membership No. (PIN):", "txtATPIN"},
         {"Type of Living Arrangement:", "cmbATTypeofLiving", Kind::Combo,
          {"OWNED", "SHARED", "RENT", "INSTITUTIONALIZED", "HOMELESS"}}},
    };
    // Seven table rows, which become grid rows 0 to 13 in layFields.
    return rows;
}

// The index is both the number in the button's object name and the number the classification codes
// are built from.
struct Option {
    int index;
    const char* caption;
    // A button with shown false is created and named but hidden, so it can still be checked in
    // code and still takes its grid slot.
    bool shown = true;
};

// The indexes 4 to 9 must stay in step with the loop bounds in AT_For_PatientClassification, which
// scans exactly that range.
const Option kMainClasses[] = {
    {4, "Basic Accomodation"}, {5, "Non Basic Accomodation"}, {6, "Financially Incapable/Incapacitated"},
    {7, "INC", false},         {8, "Indigent"},               {9, "Financially Capable/Capacitated"},
};
// Scanned as 1 to 3 by AT_For_PatientClassification.
const Option kSubClasses[] = {{1, "C1"}, {2, "C2"}, {3, "C3"}};
// Index 14 is the one optATMembership_Click treats as "Others", enabling the free-text box; the
// scan in AT_For_PatientClassification covers 0 to 14.
const Option kMemberships[] = {
    {0, "Artisanal Fisher Folk"},
    {1, "Farmer anf Landless Rural Worker"},
    {2, "Urban Poor"},
    {3, "Indegenous People"},
    {4, "Senior Citizen"},
    {5, "Formal Labor and Migrant Worker"},
    {6, "Workers in Informal Sector"},
    {7, "PWD"},
    {8, "Victims of Disaster and Calamity"},
    {9, "Solo Parent", false},
    {10, "4Ps", false},
    {11, "Barangay Official", false},
    {12, "Barangay Health Worker", false},
    {13, "Hospital Employee", false},
    {14, "Others (Specify)"},
};
// Scanned as 0 to 1 by AT_For_PHICMembership.
const Option kPhilHealth[] = {{0, "Direct Contributor"}, {1, "Indirect Contributor"}};

// The medical tab's frames; the first six show in every mode.
struct MedicalFrame {
    // Decides where the frame is placed (index / 4 down, index % 4 across) and whether it starts
    // visible.
    int index;
    const char* title;
    // Each box becomes its own table row, so labelled boxes stack one under another inside the
    // frame.
    QList<Field> boxes;
};

const QList<MedicalFrame>& medicalFrames()
{
    static const QList<MedicalFrame> frames{
        {0, "Admitting Diagnosis", {{"", "txtATMedDataAdmDiag", Kind::Multi}}},
        {1, "Previous Treatment/Duration", {{"", "txtATMedDataPrevTreatment", Kind::Multi}}},
        {2, "Health Accessibility Problem", {{"", "txtATMedDataAccess", Kind::Multi}}},
        {3, "Final Diagnosis", {{"", "txtATMedDataFinalDiag", Kind::Multi}}},
        {4, "Present Treatment Plan", {{"", "txtATMedDataPresentTreatment", Kind::Multi}}},
        {5, "Duration of Problems/Symptoms", {{"", "txtATMedDataProblemsSymptoms", Kind::Multi}}},
        {6, "", {{"Primary Care Physician:", "txtATMedDataPhysician"}, {"Last Visit:", "txtATMedDataLastVisit"}}},
        {7, "Reason for Referral", {{"", "txtATMedDataRefReason", Kind::Multi}}},
        {8, "Prognosis", {{"", "txtATMedDataPrognosis", Kind::Multi}}},
        {9, "Medications", {{"", "txtATMedDataMedications", Kind::Multi}}},
        {10,
         "",
         {{"Are there any barriers in receiving health care? ", "txtATmedDataBarriers", Kind::Multi},
          {"In the past 6 months, how many times have you:", "lblATMedDataPast6Months", Kind::Caption},
          {"Fallen", "txtATMedDataFallen"},
          {"Sought ER Care", "txtATMedDataERCare"},
          {"Been Hospitalized", "txtATBeenHosp"},
          {"Placed in a Skilled Nursing Facility", "txtATPlacedinFacility"},
          {"Sought Mental Health Care", "txtATSoughtMentalCare"}}},
    };
    return frames;
}

QWidget* makeBox(const Field& f)
{
    const QString name = QLatin1String(f.name);
    switch (f.kind) {
    case Kind::Multi: {
        auto* box = named<QPlainTextEdit>(name);
        // About half an inch at the usual 1440 twips per inch, giving a multi-line box a few
        // visible lines.
        box->setMinimumHeight(Twips::toPixels(700));
        return box;
    }
    case Kind::Combo: {
        // The text is what is saved; the loaders put any text in.
        auto* box = named<LookupBox>(name);
        box->addItems(f.items);
        // Starts with no entry chosen, so an untouched combo reads as empty rather than as its
        // first item.
        box->setCurrentIndex(-1);
        // A fixed list is as wide as its longest entry; a looked-up one widens
        // to its entries when they come.
        if (f.items.isEmpty())
            box->setMinimumWidth(Twips::toPixels(2000));
        else
            BoxWidths::fitEntries(box);
        return box;
    }
    case Kind::Caption:
        // A caption has no control; layFields relies on this null to skip placing one.
        return nullptr;
    case Kind::Line:
        // Falls out of the switch to the single-line box below.
        break;
    }
    auto* box = named<QLineEdit>(name);
    box->setMinimumWidth(Twips::toPixels(1200));
    return box;
}

// Names the label after its control unless labelName says otherwise, e.g. "txtATAge" gives
// "lbltxtATAge", while the household total gets "lblTopInfo(41)".
QLabel* makeLabel(const Field& f)
{
    auto* label = new QLabel(QLatin1String(f.label));
    if (f.kind == Kind::Caption)
        label->setObjectName(QLatin1String(f.name));
    else
        label->setObjectName(f.labelName ? QLatin1String(f.labelName) : QStringLiteral("lbl") + QLatin1String(f.name));
    return label;
}

// Lays the fields of a table out on a grid, two grid rows per table row: the
// controls, and the captions under them.
void layFields(QGridLayout* grid, const QList<QList<Field>>& rows)
{
    // Table row r uses grid row 2r for labels and controls and 2r+1 for captions beneath them.
    for (int r = 0; r < rows.size(); ++r) {
        int col = 0;
        for (const Field& f : rows[r]) {
            // A field with an empty label adds nothing here, which is how the First and Middle
            // Name boxes sit in columns 2 and 3 right after Last Name in column 1.
            if (*f.label || f.kind == Kind::Caption) {
                QLabel* label = makeLabel(f);
                label->setVisible(!f.hidden);
                // Only a caption widens its label; every other label takes one column and the
                // control takes the span. For example, Permanent Address puts its label in column
                // 0 and its box in columns 1 to 3, under the three name boxes.
                const int labelSpan = f.kind == Kind::Caption ? f.span : 1;
                grid->addWidget(label, 2 * r, col, 1, labelSpan);
                col += labelSpan;
            }
            if (QWidget* box = makeBox(f)) {
                box->setVisible(!f.hidden);
                grid->addWidget(box, 2 * r, col, 1, f.span);
                if (f.below)
                    grid->addWidget(new QLabel(QLatin1String(f.below)), 2 * r + 1, col);
                // A hidden control still advances the column, so the columns of later fields do
                // not depend on what is shown.
                col += f.span;
            }
        }
    }
}

// The arrays are static, so the pointers stay valid for as long as the program runs.
template<size_t N>
QList<const Option*> pointers(const Option (&options)[N])
{
    QList<const Option*> list;
    for (const Option& o : options)
        list << &o;
    return list;
}

void addOptions(QGridLayout* grid, const QString& base, const QList<const Option*>& options, int firstRow,
                int perColumn)
{
    // k counts hidden options too, so a hidden button keeps its slot and the buttons after it do
    // not shift.
    int k = 0;
    for (const Option* o : options) {
        auto* button = named<QRadioButton>(Form::indexedName(base, o->index), QLatin1String(o->caption));
        button->setVisible(o->shown);
        // Fills column by column: with perColumn 8 the fifteen memberships put k 0 to 7 in column
        // 0 and k 8 to 14 in column 1, so "Others" (k 14) lands at row 6, column 1. With perColumn
        // 1 the two PhilHealth options sit side by side.
        grid->addWidget(button, firstRow + k % perColumn, k / perColumn);
        ++k;
    }
}

// Save (index 0) and Cancel (index 1), both answered by the tab's one handler.
template<class Handler>
QHBoxLayout* saveCancelButtons(const QString& base, Handler handler)
{
    // The leading stretch pushes both buttons to the right edge.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    int index = 0;
    for (const char* caption : {"Save", "Cancel"}) {
        auto* button = named<QPushButton>(Form::indexedName(base, index), QLatin1String(caption));
        // The handler is copied into each lambda and index is captured by value, so Save always
        // passes 0 and Cancel 1.
        on(button, &QPushButton::clicked, [handler, index] { handler(index); });
        buttons->addWidget(button);
        ++index;
    }
    return buttons;
}

} // namespace

// ---- the tabs ---------------------------------------------------------------------

QWidget* frmAssesmentTool::buildDemographicTab()
{
    auto* page = new QWidget;
    auto* frame = new QGroupBox;
    frame->setObjectName(QStringLiteral("Frame2"));
    auto* grid = new QGridLayout(frame);
    // Fills grid rows 0 to 13 from the seven table rows.
    layFields(grid, demographicRows());

    auto* phic = new QGroupBox(QStringLiteral("Philhealth Membership:"));
    phic->setObjectName(QStringLiteral("fraATPHMembership"));
    auto* phicLayout = new QGridLayout(phic);
    addOptions(phicLayout, QStringLiteral("optATPHICMem"), pointers(kPhilHealth), 0, 1);
    // Row 2 × 7 = 14 is the first free row after the last caption row, and the frame spans the
    // first four columns.
    grid->addWidget(phic, 2 * demographicRows().size(), 0, 1, 4);
    // Stretching an empty column past the fields gives spare width to it, so the fields keep their
    // own widths and stay packed to the left.
    grid->setColumnStretch(grid->columnCount(), 1);
    // The row after the PhilHealth frame takes the spare height, so the fields stay packed at the
    // top.
    grid->setRowStretch(2 * demographicRows().size() + 1, 1);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(frame, 1);
    layout->addLayout(saveCancelButtons(QStringLiteral("cmdATDemographics"), [this](int i) { cmdATDemographics_Click(i); }));
    return page;
}

QWidget* frmAssesmentTool::buildClassificationTab()
{
    auto* page = new QWidget;

    // One group: choosing a main class clears a sub-class and the other way round.
    auto* main = new QGroupBox(QStringLiteral("Main Classification"));
    main->setObjectName(QStringLiteral("fraATMainClassification"));
    auto* mainGrid = new QGridLayout(main);
    // With perColumn 6 all six main classes fill rows 0 to 5 of column 0, and the hidden INC
    // button keeps row 3.
    addOptions(mainGrid, QStringLiteral("optATMainClass"), pointers(kMainClasses), 0, 6);
    mainGrid->addWidget(new QLabel(QStringLiteral("Sub Clasification for Non Philhealth covered admission/procedures")),
                        6, 0);
    // Starts at row 7, under the label in row 6, so the three sub-classes take rows 7 to 9.
    addOptions(mainGrid, QStringLiteral("optATSubClass"), pointers(kSubClasses), 7, 3);
    auto* subFrame = new QGroupBox(QStringLiteral("Sub Classification"));
    subFrame->setObjectName(QStringLiteral("fraATSubClass"));
    // Added to the page with no layout or buttons of its own, and hidden.
    subFrame->setVisible(false);

    auto* membership = new QGroupBox(QStringLiteral("Membership to Marginalized Sector"));
    membership->setObjectName(QStringLiteral("Frame1"));
    auto* memGrid = new QGridLayout(membership);
    addOptions(memGrid, QStringLiteral("optATMembership"), pointers(kMemberships), 0, 8);
    // Disabled until "Others" is chosen; see optATMembership_Click.
    auto* others = named<QLineEdit>(QStringLiteral("txtATMemClassOthers"));
    others->setEnabled(false);
    // Row 6, column 2 sits right beside the "Others (Specify)" button.
    memGrid->addWidget(others, 6, 2);
    // Ticked by the user or by a loader, an option runs its Click.
    for (const Option& o : kMemberships) {
        const int index = o.index;
        on(membership->findChild<QRadioButton*>(indexedName(QStringLiteral("optATMembership"), index)),
           &QRadioButton::toggled, [this, index](bool checked) {
               // The button being unchecked also emits toggled; skipping it means only the newly
               // chosen index runs optATMembership_Click.
               if (checked)
                   optATMembership_Click(index);
           });
    }

    auto* modifier = new QGroupBox(QStringLiteral("Patient Modifier"));
    modifier->setObjectName(QStringLiteral("fraATPatientMod"));
    auto* modGrid = new QGridLayout(modifier);
    // Two one-field rows, so Beneficial and Adverse stack in grid rows 0 and 2.
    layFields(modGrid, {{{"Beneficial:", "txtATBeneficial"}}, {{"Adverse:", "txtATAdverse"}}});
    modifier->setVisible(false);

    auto* frames = new QHBoxLayout;
    frames->addWidget(main);
    frames->addWidget(subFrame);
    // Only the membership frame stretches, so the classification frame keeps its natural width.
    frames->addWidget(membership, 1);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(frames);
    layout->addWidget(modifier);
    layout->addStretch(1);
    layout->addLayout(
        saveCancelButtons(QStringLiteral("cmdATClassification"), [this](int i) { cmdATClassification_Click(i); }));
    return page;
}

QWidget* frmAssesmentTool::buildMedicalTab()
{
    auto* page = new QWidget;
    auto* frames = new QGridLayout;
    // Frames 0 to 3 fill the first grid row, 4 to 7 the second and 8 to 10 the first three columns
    // of the third.
    for (const MedicalFrame& m : medicalFrames()) {
        auto* frame = new QGroupBox(QLatin1String(m.title));
        frame->setObjectName(indexedName(QStringLiteral("fraATMedicalData"), m.index));
        auto* grid = new QGridLayout(frame);
        QList<QList<Field>> rows;
        for (const Field& f : m.boxes)
            rows << QList<Field>{f};
        layFields(grid, rows);
        // The elderly frames show only in that mode.
        frame->setVisible(m.index < 6);
        frames->addWidget(frame, m.index / 4, m.index % 4);
    }
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(frames, 1);
    layout->addLayout(saveCancelButtons(QStringLiteral("cmdATMedicalData"), [this](int i) { cmdATMedicalData_Click(i); }));
    return page;
}

// ---- handlers -----------------------------------------------------------------------

namespace {

void savedMessage(bool silent)
{
    // The call sites pass blnSaveMsg as silent, so the message shows only while blnSaveMsg is
    // false.
    if (!silent)
        MsgBox(QStringLiteral("Data successfully saved!"), Msg::Information);
}

} // namespace

void frmAssesmentTool::AskAndClose()
{
    // Only a Yes answer unloads the form; No leaves every box as it is.
    if (MsgBox(QStringLiteral("All data will not be saved.\nDo you wish to continue?"), Msg::Critical | Msg::YesNo,
               QStringLiteral("Warning!"))
        == Msg::Yes)
        unload();
}

bool frmAssesmentTool::CaseNumberFits()
{
    // True when RefuseLongCaseNumber does not refuse the case number built from varHospnum.
    return !RefuseLongCaseNumber(PatientCaseNumber(varHospnum));
}

bool frmAssesmentTool::SavedWithCaseNumber(const std::function<void()>& save)
{
    // Inside a caller's transaction nothing is caught: a database error goes up to the caller,
    // whose transaction decides what is undone.
    if (db().inTransaction()) {
        save();
        return true;
    }
    try {
        save();
        return true;
    } catch (const DbError&) {
        // Rolled back by now, the box holding what it held before the save.
        const QString number = modAssesmentToolData::Text(QStringLiteral("txtMSWDNum"));
        const std::optional<CaseNumberOwner> owner =
            number.trimmed().isEmpty() ? std::nullopt : OtherOwnerOf(number, varHospnum);
        if (!owner)
            throw;
        MsgBox(QStringLiteral("The CaseNumber already exists and is owned by ") + owner->name, Msg::OKOnly,
               QStringLiteral("Message"));
        // Clearing the box lets the next Save take a fresh number instead of hitting the same
        // clash.
        modAssesmentToolData::SetText(QStringLiteral("txtMSWDNum"), QString());
        return false;
    }
}

void frmAssesmentTool::cmdATDemographics_Click(int index)
{
    if (index == 1) {
        AskAndClose();
        return;
    }
    // Each check stops the save on its own; IncomeBoxesFit is checked only on this page.
    if (!StayToSaveUnder() || !CaseNumberFits() || !IncomeBoxesFit())
        return;
    const bool saved = SavedWithCaseNumber([this] {
        // The case number is taken inside the save: a failed save gives it back.
        modAssesmentToolData::CaseNumberBox caseNumber;
        Transaction transaction(db());
        // The classification and PhilHealth codes are rebuilt from the buttons before any of the
        // saves run, so none from an earlier pass is carried along.
        modAssesmentToolData::TakeCaseNumber(true);
        AT_For_PatientClassification();
        AT_For_PHICMembership();
        modAssesmentToolData::SaveAssessmentData();
        modAssesmentToolData::SaveInformantAndReferral();
        modAssesmentToolData::SavePatientDemography();
        // Runs before commit, so anything it raises leaves the transaction uncommitted and goes to
        // SavedWithCaseNumber.
        CheckCaseNumberKept(varHospnum, modAssesmentToolData::Text(QStringLiteral("txtMSWDNum")));
        transaction.commit();
    });
    // False only after a case-number clash, which has already shown its own message.
    if (saved)
        savedMessage(blnSaveMsg);
}

void frmAssesmentTool::cmdATClassification_Click(int index)
{
    if (index == 1) {
        AskAndClose();
        return;
    }
    if (!StayToSaveUnder() || !CaseNumberFits())
        return;
    const bool saved = SavedWithCaseNumber([this] {
        modAssesmentToolData::CaseNumberBox caseNumber;
        Transaction transaction(db());
        // Unlike the demographic save, this passes false, skips the PhilHealth code and the
        // informant and referral saves, and saves demography before the assessment data.
        modAssesmentToolData::TakeCaseNumber(false);
        AT_For_PatientClassification();
        modAssesmentToolData::SavePatientDemography();
        modAssesmentToolData::SaveAssessmentData();
        CheckCaseNumberKept(varHospnum, modAssesmentToolData::Text(QStringLiteral("txtMSWDNum")));
        transaction.commit();
    });
    if (saved)
        savedMessage(blnSaveMsg);
}

void frmAssesmentTool::cmdATMedicalData_Click(int index)
{
    if (index == 1) {
        AskAndClose();
        return;
    }
    // No case-number check and no transaction: the medical data goes out in one call keyed by
    // varHospnum and varIDNum.
    if (!StayToSaveUnder())
        return;
    SaveMedicalData(varHospnum, varIDNum);
    // Reached only when the call returns normally; an exception from it skips the message.
    savedMessage(blnSaveMsg);
}

void frmAssesmentTool::SaveMedicalData(const QString& hospNum, const QString& idNum)
{
    // All the medical values go as the arguments of one stored-procedure call, built by
    // MedicalDataValues from the two keys.
    db().execute(call(QStringLiteral("QEL..sp_QEL_SaveOtherPatientInfo_AT"),
                      modAssesmentToolData::MedicalDataValues(hospNum, idNum)));
}

void frmAssesmentTool::optATMembership_Click(int index)
{
    auto* others = control<QLineEdit>(QStringLiteral("txtATMemClassOthers"));
    others->setEnabled(index == 14);
    // Leaving "Others" clears the text, so no stale specification stays behind a different choice.
    if (index != 14)
        others->clear();
}

void frmAssesmentTool::AT_For_PatientClassification()
{
    strATMainClass.clear();
    strATSubClass.clear();
    strATMembership.clear();
    // Each scan stops at the first checked button. Main and sub codes get a leading zero, so main
    // index 4 gives "04" and sub index 2 gives "02"; the codes stay empty when no button is
    // checked.
    for (int i = 4; i <= 9 && strATMainClass.isEmpty(); ++i)
        if (control<QRadioButton>(QStringLiteral("optATMainClass"), i)->isChecked())
            strATMainClass = QStringLiteral("0%1").arg(i);
    for (int i = 1; i <= 3 && strATSubClass.isEmpty(); ++i)
        if (control<QRadioButton>(QStringLiteral("optATSubClass"), i)->isChecked())
            strATSubClass = QStringLiteral("0%1").arg(i);
    for (int i = 0; i <= 14 && strATMembership.isEmpty(); ++i)
        if (control<QRadioButton>(QStringLiteral("optATMembership"), i)->isChecked())
            strATMembership = QString::number(i);
}

void frmAssesmentTool::AT_For_PHICMembership()
{
    // Empty when neither is chosen, never a code left by an earlier patient.
    strATPHICMembership.clear();
    for (int i = 0; i <= 1; ++i)
        if (control<QRadioButton>(QStringLiteral("optATPHICMem"), i)->isChecked())
            strATPHICMembership = QString::number(i);
}

// ---- the loaders' entry points -------------------------------------------------------

void frmAssesmentTool::LoadPatientMaster(const QString& hospNum)
{
    // Each entry point below only forwards its key to the matching routine in
    // modAssesmentToolData; controls it checks still run their Click through the toggled
    // connections above.
    modAssesmentToolData::LoadPatientMaster(hospNum);
}

void frmAssesmentTool::LoadAdmission(const QString& idNum)
{
    modAssesmentToolData::LoadAdmission(idNum);
}

void frmAssesmentTool::LoadOutpatientVisit(const QString& visitNum)
{
    modAssesmentToolData::LoadOutpatientVisit(visitNum);
}

void frmAssesmentTool::LoadIntakeData(const QString& hospNum, const QString& idNum)
{
    // Takes both the hospital number and the ID number, where the other loaders take a single key.
    modAssesmentToolData::LoadIntakeData(hospNum, idNum);
}

void frmAssesmentTool::LoadInformant(const QString& idNum)
{
    modAssesmentToolData::LoadInformant(idNum);
}

void frmAssesmentTool::LoadReferral(const QString& idNum)
{
    modAssesmentToolData::LoadReferral(idNum);
}
