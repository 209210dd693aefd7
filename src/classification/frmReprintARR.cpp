/*
 * Searches assessment-and-referral records through the reprint procedure and prints the row that
 * was clicked. Form_Load resets the chosen fields and, when the patient list has a current
 * hospital number, searches by it at once; pressing Enter in the search box searches again. A row
 * click copies the hospital and admission numbers, the user name and the licence into the chosen
 * fields. Print passes these four, plus an empty fifth value, to the ARR report. RePrintARR skips
 * the form when a patient is current and prints straight away.
 */
#include "frmReprintARR.h"

#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "reporting/ReportEngine.h"
#include "shell/AppPath.h"
#include "shell/Globals.h"
#include "shell/frmListPatient.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Both print paths append this to AppPath(), so the report is looked up under the application
// folder.
const QString kARRReport = QStringLiteral("\\Reports\\ARR_New.rpt");
const QString kARRCaption = QStringLiteral("Assessment and Referal report");

} // namespace

QLineEdit* frmReprintARR::txtSearch() { return control<QLineEdit>(QStringLiteral("txtSearch")); }
FlexGrid* frmReprintARR::GridAssessment() { return control<FlexGrid>(QStringLiteral("GridAssessment")); }

void frmReprintARR::setupUi(QWidget* window)
{
    setCaption(QStringLiteral("Quelcare "));
    // A picker: Escape closes it, nothing typed is lost.
    setEscapeCloses(true);
    auto* heading = new QLabel(QStringLiteral("Reprint Assessment and Referral "));
    QFont f = heading->font();
    f.setPointSize(13);
    f.setBold(true);
    heading->setFont(f);

    auto* txtSearch = named<QLineEdit>(QStringLiteral("txtSearch"));
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(new QLabel(QStringLiteral("Search Text :")));
    searchRow->addWidget(txtSearch, 1);

    auto* results = new QGroupBox(QStringLiteral("Search Results :"));
    auto* grid = named<FlexGrid>(QStringLiteral("GridAssessment"));
    grid->setFixedCols(1);
    auto* rl = new QVBoxLayout(results);
    rl->addWidget(grid);

    auto* btnPrint = named<QPushButton>(QStringLiteral("btnPrint"), QStringLiteral("    &Print"));
    auto* btnClose = named<QPushButton>(QStringLiteral("btnClose"), QStringLiteral("    &Close"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnPrint);
    buttons->addWidget(btnClose);

    auto* layout = new QVBoxLayout(window);
    layout->addWidget(heading);
    layout->addLayout(searchRow);
    layout->addWidget(results, 1);
    layout->addLayout(buttons);

    // Only Return and Enter are consumed; every other key reaches the search box as usual.
    onEvent<QKeyEvent>(txtSearch, QEvent::KeyPress, [this](QKeyEvent* e) {
        bool handled = false;
        txtSearch_KeyPress(e, handled);
        return handled;
    });
    on(grid, &FlexGrid::rowClicked, this, &frmReprintARR::GridAssessment_Click);
    // A click and a double-click do the same thing: they choose the row.
    on(grid, &FlexGrid::rowDoubleClicked, this, &frmReprintARR::GridAssessment_Click);
    on(btnPrint, &QPushButton::clicked, this, &frmReprintARR::btnPrint_Click);
    on(btnClose, &QPushButton::clicked, this, &frmReprintARR::btnClose_Click);
    window->resize(1000, 460);
    // The grid gets its headings before any search, so they show even when the first search finds
    // nothing.
    FormatReprintGrid();
}

void frmReprintARR::Form_Load()
{
    // The previous opening's results and choice are dropped, so a row chosen last time cannot be
    // printed.
    rsResult_ = Recordset();
    // The current patient's hospital number becomes the starting search text.
    chosenHospNum_ = forms().get<frmListPatient>()->HospNum();
    chosenIdNum_.clear();
    chosenUserName_.clear();
    chosenLicence_.clear();
    rowChosen_ = false;
    // The current patient's records are listed at once.
    if (!chosenHospNum_.trimmed().isEmpty()) {
        txtSearch()->setText(chosenHospNum_.trimmed());
        Search();
    }
}

void frmReprintARR::Form_Unload(bool&)
{
    // The results are released so the recordset is not held while the form is closed.
    rsResult_ = Recordset();
}

void frmReprintARR::txtSearch_KeyPress(QKeyEvent* event, bool& handled)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return;
    handled = true;
    Search();
}

void frmReprintARR::Search()
{
    // The old results are closed before the new query replaces them.
    rsResult_.close();
    // The trimmed search text is the procedure's only argument.
    Recordset rs = db().open(call(QStringLiteral("QEL..sp_QEL_ReprintARR"), {txtSearch()->text().trimmed()}));
    rsResult_ = rs;
    // With no rows the grid is left as it was.
    if (rs.eof())
        return;
    FormatReprintGrid();
    GridAssessment()->bind(rs);
    // Binding makes the first row current; a row is chosen by a click only.
    GridAssessment()->setRow(0);
}

void frmReprintARR::FormatReprintGrid()
{
    FlexGrid* grid = GridAssessment();
    grid->clearRows();
    grid->setFormatString(QStringLiteral(" | Hosp. Num | Adm.Num. | QEL Num. | Patient Name | Classification | Category "
                                         "| AssessDate | Remarks | User Name |LisenceNumber "));
    // There are eleven columns, indexed 0 to 10. The licence column (10) has zero width, so it is
    // hidden, yet GridAssessment_Click still reads it.
    grid->setColWidths({100, 1100, 1100, 1100, 2500, 1200, 2000, 2500, 2200, 3000, 0});
    grid->setColFreeText(8);  // remarks
}

void frmReprintARR::GridAssessment_Click(int row)
{
    FlexGrid* grid = GridAssessment();
    // Row 0 is the heading row and rows past the end are ignored, so Search's setRow(0) never
    // counts as a choice.
    if (row < 1 || row >= grid->rows())
        return;
    // Cells are stored as shown. Only the two numbers are trimmed, and only when printing; the
    // user name and licence reach the report untrimmed.
    chosenHospNum_ = grid->textMatrix(row, 1);
    chosenIdNum_ = grid->textMatrix(row, 2);
    chosenUserName_ = grid->textMatrix(row, 9);
    chosenLicence_ = grid->textMatrix(row, 10);
    rowChosen_ = true;
}

void frmReprintARR::btnPrint_Click()
{
    // Without a chosen row the report would come out blank.
    if (!rowChosen_) {
        MsgBox(QStringLiteral("Please select the record to print."), Msg::Information, QStringLiteral("Message"));
        return;
    }
    // The report parameters, in order: hospital number, admission number, user name, licence, and
    // an empty fifth value.
    const QVariantList values{chosenHospNum_.trimmed(), chosenIdNum_.trimmed(), chosenUserName_, chosenLicence_,
                              QString()};
    // The next opening starts afresh from the current patient.
    unload();
    OpenReport(AppPath() + kARRReport, values);
    ShowReport(false, kARRCaption, false);
}

void RePrintARR()
{
    auto* list = forms().get<frmListPatient>();
    const QString hospNum = list->HospNum().trimmed();
    const QString idNum = list->IDNUM().trimmed();
    // With no current patient there is nothing to print directly, so the reprint list opens
    // instead.
    if (hospNum.isEmpty()) {
        forms().get<frmReprintARR>()->showModal();
        return;
    }
    QString userName, licence;
    // Only the first row returned supplies the user name and licence. With no rows they stay empty
    // and the report still prints.
    Recordset rs = db().open(call(QStringLiteral("QEL..sp_QEL_ReprintARR"), {hospNum}));
    if (!rs.eof()) {
        userName = rs.text(QStringLiteral("UserName"));
        licence = rs.text(QStringLiteral("lisencenumber"));
    }
    OpenReport(AppPath() + kARRReport, {hospNum, idNum, userName, licence, QString()});
    ShowReport(false, kARRCaption, false);
}
