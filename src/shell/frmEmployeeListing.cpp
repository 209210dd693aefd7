/*
 * Lets the user pick an employee from a grid filled by QEL..sp_QEL_GetEmployees on the shared
 * connection. Form_Load sets up the grid's three columns and searches once. Each key that types a
 * character searches again. Select or a double-click copies the current row's code into
 * WorkerCode, sets Chosen and closes the window. PickWorker() shows the window modally, then looks
 * the code up with QEL..sp_QEL_GetEmployeeName.
 */
#include "frmEmployeeListing.h"

#include "Globals.h"

#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The keys that produce a character (Enter, Backspace and Escape included):
// the ones the search follows. Arrows, Delete and the like do not search.
bool typesCharacter(const QKeyEvent* e)
{
    // Return, Enter, Backspace and Escape always search; Delete, Tab and Backtab never do, even
    // when the key event carries text.
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Backspace:
    case Qt::Key_Escape:
        return true;
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return false;
    default:
        // Any other key searches only when it carries text, so arrows and function keys leave the
        // list alone.
        return !e->text().isEmpty();
    }
}

} // namespace

QLineEdit* frmEmployeeListing::txtSearch()
{
    return control<QLineEdit>(QStringLiteral("txtSearch"));
}

FlexGrid* frmEmployeeListing::GridListWorkers()
{
    return control<FlexGrid>(QStringLiteral("GridListWorkers"));
}

void frmEmployeeListing::setupUi(QWidget* window)
{
    setCaption(QStringLiteral("Quelcare"));
    window->resize(twips(5115), twips(6315));

    auto* heading = new QLabel(QStringLiteral("List of QEL Employees"));
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.3);
    heading->setFont(headingFont);

    auto* lblSearch = new QLabel(QStringLiteral("Search Text :"));
    auto* txtSearch = named<QLineEdit>(QStringLiteral("txtSearch"));
    lblSearch->setBuddy(txtSearch);
    auto* btnSearch = named<QToolButton>(QStringLiteral("btnSearch"));
    btnSearch->setIcon(window->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    btnSearch->setToolTip(QStringLiteral("Search"));

    auto* frame = new QGroupBox(QStringLiteral("Search Results"));
    auto* grid = named<FlexGrid>(QStringLiteral("GridListWorkers"));
    auto* lblCount = new QLabel(QStringLiteral("No. of Records Listed :"));
    auto* txtRecCount = named<QLineEdit>(QStringLiteral("txtRecCount"));
    txtRecCount->setReadOnly(true);
    // The record count is display only and never takes the focus.
    txtRecCount->setFocusPolicy(Qt::NoFocus);
    auto* inFrame = new QGridLayout(frame);
    inFrame->addWidget(grid, 0, 0, 1, 2);
    inFrame->addWidget(lblCount, 1, 0, Qt::AlignRight);
    inFrame->addWidget(txtRecCount, 1, 1);
    inFrame->setColumnStretch(0, 1);

    auto* cmdSelect = named<QPushButton>(QStringLiteral("cmdSelect"), QStringLiteral("&Select"));
    auto* cmdClose = named<QPushButton>(QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    cmdSelect->setAutoDefault(false);
    cmdClose->setAutoDefault(false);

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(lblSearch);
    searchRow->addWidget(txtSearch, 1);
    searchRow->addWidget(btnSearch);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(heading);
    layout->addLayout(searchRow);
    layout->addWidget(frame, 1);
    layout->addLayout(buttons);

    on(btnSearch, &QToolButton::clicked, this, &frmEmployeeListing::btnSearch_Click);
    onEvent<QKeyEvent>(txtSearch, QEvent::KeyPress, this, &frmEmployeeListing::txtSearch_KeyPress);
    on(grid, &FlexGrid::rowDoubleClicked, this, &frmEmployeeListing::GridListWorkers_DblClick);
    on(cmdSelect, &QPushButton::clicked, this, &frmEmployeeListing::cmdSelect_Click);
    on(cmdClose, &QPushButton::clicked, this, &frmEmployeeListing::cmdClose_Click);
}

void frmEmployeeListing::Form_Load()
{
    // Chosen starts false on every load while WorkerCode is left as it was, so a choice made in an
    // earlier opening is not taken for one made in this opening.
    Chosen = false;
    FlexGrid* grid = GridListWorkers();
    grid->clearRows();
    grid->setFormatString(QStringLiteral(" |EmployeeID|Employee Name"));
    grid->setFixedCols(1);
    // Column 0 is the narrow fixed column; the code sits in column 1 and the name in column 2.
    grid->setColWidths({100, 1100, 3000});
    Search();
}

void frmEmployeeListing::txtSearch_KeyPress(QKeyEvent* event)
{
    // Runs before the key reaches the box: the list follows the typing one key
    // behind, and Enter searches with the whole text.
    if (typesCharacter(event))
        Search();
}

void frmEmployeeListing::Search()
{
    // The text goes as typed: no trimming, and a quote is only a character.
    Recordset rs = db().open(call(QStringLiteral("QEL..sp_QEL_GetEmployees"), {txtSearch()->text()}));
    FlexGrid* grid = GridListWorkers();
    // Nothing found: the grid keeps what it showed.
    if (rs.recordCount() > 0)
        grid->bind(rs);
    // The current row is set beside the result's row count, e.g. "2 of 15".
    control<QLineEdit>(QStringLiteral("txtRecCount"))
        ->setText(QStringLiteral("%1 of %2").arg(grid->row()).arg(rs.recordCount()));
}

void frmEmployeeListing::cmdSelect_Click()
{
    FlexGrid* grid = GridListWorkers();
    // Row 0 means no row is current: nothing is stored and the window stays open.
    if (grid->row() == 0)
        return;
    // Column 1 holds the EmployeeID.
    WorkerCode = grid->textMatrix(grid->row(), 1);
    Chosen = true;
    unload();
}

WorkerChoice PickWorker(bool onlyANewChoice)
{
    auto* picker = forms().get<frmEmployeeListing>();
    picker->showModal();
    // The code is copied even when nothing was chosen, so it carries the last code chosen in the
    // run.
    WorkerChoice choice{picker->WorkerCode, {}, picker->Chosen};
    // Without onlyANewChoice, the look-up runs on the kept code, which is empty until a first
    // choice has been made.
    if (onlyANewChoice && !choice.chosen)
        return choice;
    choice.worker = db().open(call(QStringLiteral("QEL..sp_QEL_GetEmployeeName"), {choice.code}));
    // The recordset is returned at EOF after the message, so callers check eof() before reading
    // it.
    if (choice.worker.eof())
        MsgBox(QStringLiteral("Employee No Longer Exists."), Msg::Exclamation, QStringLiteral("MESSAGE"));
    return choice;
}
