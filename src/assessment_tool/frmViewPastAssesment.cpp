/*
 * Lists the assessments saved for one patient's discharged admissions and visits, and reopens a
 * chosen one in the assessment tool. setupUi builds the grid, the Select and Cancel buttons and a
 * hidden search frame, then wires their signals. Form_Load fills the grid through cmdSearch_Click
 * from varPastAssesHospnum, so that field must be set before the form loads. Select and a
 * double-click both reach MSHFlexPatient_DblClick, which reads the IDNum of the current row.
 * Cancel unloads the form and reloads the patient list.
 */
#include "frmViewPastAssesment.h"

#include "frmAssesmentTool.h"

#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Twips.h"
#include "shell/Globals.h"
#include "shell/frmListPatient.h"
#include "shell/mdiQEL.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Assessments of the patient's discharged admissions and visits. A patient
// without a middle name is still named, as "LAST, FIRST".
const char* const kPastAssessments =
    "Select '',  A.HospNum, A.IdNum, B.LastName +', '+B.FirstName+ISNULL(' '+NULLIF(B.MiddleName, ''), '') "
    "[PatientName],  \r\n"
    "C.AdmDate , C.DcrDate, a.AssessDate  \r\n"
    "from    QEL..tbQELAssessment A \r\n"
    "left outer join PATIENT_DATA..tbmaster B on A.HospNum = B.HospNum \r\n"
    "left outer join ( \r\n"
    "Select HospNum, Idnum, AdmDate, DcrDate \r\n"
    "From PATIENT_DATA..tbpatient \r\n"
    "Union All \r\n"
    "Select HospNum, Idnum, AdmDate, DcrDate \r\n"
    "From PATIENT_DATA..tboutpatient \r\n"
    ") C on A.HospNum = C.HospNum and A.IdNum = C.IdNum \r\n"
    "Where b.HospNum Is Not Null \r\n"
    "and A.HospNum = ? \r\n"
    "and C.DcrDate is not null ";

} // namespace

void frmViewPastAssesment::setupUi(QWidget* window)
{
    setCaption(QStringLiteral("View Past Assesment"));
    // A picker: Escape closes it, nothing typed is lost.
    setEscapeCloses(true);
    // The window size is given in twips and converted to pixels, so it scales with the screen's
    // resolution.
    window->resize(Twips::toPixels(14955), Twips::toPixels(3585));

    auto* fraList = named<QWidget>(QStringLiteral("fraList"));
    auto* grid = named<FlexGrid>(QStringLiteral("MSHFlexPatient"));
    // Its width follows its columns (FlexGrid).
    grid->setMinimumHeight(Twips::toPixels(2655));
    QFont big;
    big.setFamily(QStringLiteral("MS Sans Serif"));
    big.setPointSize(12);
    big.setBold(true);
    auto* cmdSelect = named<QPushButton>(QStringLiteral("cmdSelect"), QStringLiteral("Select"));
    auto* cmdCancel = named<QPushButton>(QStringLiteral("cmdCancel"), QStringLiteral("Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // Both buttons share the bold 12-point font. The stretch added before them pushes them to the
    // right edge.
    for (QPushButton* b : {cmdSelect, cmdCancel}) {
        b->setFont(big);
        buttons->addWidget(b);
    }
    auto* listLayout = new QVBoxLayout(fraList);
    listLayout->setContentsMargins(0, 0, 0, 0);
    // Stretch factor 1 gives the grid all spare height, leaving the buttons at their natural size
    // below it.
    listLayout->addWidget(grid, 1);
    listLayout->addLayout(buttons);

    // Never shown: the list searches only when it opens.
    auto* fraSearch = named<QWidget>(QStringLiteral("fraSearch"));
    auto* searchLayout = new QVBoxLayout(fraSearch);
    searchLayout->addWidget(new QLabel(QStringLiteral("Search Patient")));
    searchLayout->addWidget(named<QLineEdit>(QStringLiteral("txtSearch")));
    searchLayout->addWidget(new QLabel(QStringLiteral("Lastname/Idnum/Hospnum")));
    auto* cmdSearch = named<QPushButton>(QStringLiteral("cmdSearch"), QStringLiteral("Search"));
    searchLayout->addWidget(cmdSearch);
    fraSearch->setVisible(false);

    auto* layout = new QVBoxLayout(window);
    layout->addWidget(fraList, 1);
    layout->addWidget(fraSearch);

    // The search button is wired even though its frame stays hidden; Form_Load runs the same
    // handler directly.
    on(cmdSearch, &QPushButton::clicked, this, &frmViewPastAssesment::cmdSearch_Click);
    on(cmdSelect, &QPushButton::clicked, this, &frmViewPastAssesment::cmdSelect_Click);
    on(cmdCancel, &QPushButton::clicked, this, &frmViewPastAssesment::cmdCancel_Click);
    on(grid, &FlexGrid::rowDoubleClicked, this, &frmViewPastAssesment::MSHFlexPatient_DblClick);
}

void frmViewPastAssesment::Form_Load()
{
    // The list is filled once, at load, from varPastAssesHospnum as the caller set it.
    cmdSearch_Click();
}

FlexGrid* frmViewPastAssesment::MSHFlexPatient()
{
    // Looks the grid up by the object name given in setupUi on every call rather than keeping a
    // pointer.
    return control<FlexGrid>(QStringLiteral("MSHFlexPatient"));
}

void frmViewPastAssesment::cmdSearch_Click()
{
    FlexGrid* grid = MSHFlexPatient();
    // Resets the grid to a header plus one empty row, disabled, so a failed or empty query leaves
    // a blank, unselectable list.
    grid->clearContents();
    grid->setRows(2);
    grid->setFormatString(QStringLiteral(
        " |<Hospnum |<IDNum |<Patient Name |<Admission Date |<Discharge Date |<Interview Date |"));
    grid->setColumnCount(7);
    // The first width is 0, hiding the empty first column that the query's leading '' fills.
    grid->setColWidths({0, 2000, 2000, 5000, 2000, 2000, 2000});
    grid->setEnabled(false);

    Recordset rs = gCurrentUser->SQLCONNECTION().open(
        sql(QString::fromLatin1(kPastAssessments), {varPastAssesHospnum}));
    if (rs.eof())
        return;
    grid->bind(rs);
    if (grid->rows() < 2)
        grid->setRows(2);
    // The grid counts as filled if bind produced more than the header and one row, or if that one
    // row has a Hospnum. Otherwise it stays disabled, so a double-click does nothing.
    if (grid->rows() > 2 || !grid->textMatrix(1, 1).isEmpty()) {
        grid->setEnabled(true);
        grid->setRow(1);
        // Focus is taken only when the grid is on screen.
        if (grid->isVisible())
            grid->setFocus();
    } else {
        grid->setRows(2);
    }
}

void frmViewPastAssesment::MSHFlexPatient_DblClick()
{
    FlexGrid* grid = MSHFlexPatient();
    // The empty row names no admission: there is nothing to open.
    const QString idNum = grid->textMatrix(grid->row(), 2);
    // A disabled grid means no rows were loaded, so Select does nothing.
    if (!grid->isEnabled() || idNum.isEmpty())
        return;
    // Without an age for the patient the tool is not opened. The age chooses the age group and is
    // passed along as it stands.
    const std::optional<QString> age = PatientAge(varPastAssesHospnum);
    if (!age)
        return;
    ShowAssessmentTool(AssessmentAgeGroup(*age, 59), *age, varPastAssesHospnum, idNum, true);
}

void frmViewPastAssesment::cmdCancel_Click()
{
    unload();
    // The patient list is reloaded after this form closes, so it shows current data when it comes
    // back.
    forms().get<frmListPatient>()->Global_Load_PatientList();
}
