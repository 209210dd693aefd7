/*
 * Lets the user pick a revenue centre, list its active items and change one item's QFS discount
 * type and percentage. Enter in txtDeptCode searches the revenue codes and lays the department
 * list over the item list; a double-click there fills the code and name boxes, loads the centre's
 * items through a stored procedure and hides the list again. Clicking, keying or searching in the
 * item list loads one item's details into the right-hand frame, reading its code and description
 * columns from the table that itemTableOf picks for the centre. Edit unlocks that frame; Save
 * checks the entries, stores them through another procedure and reloads the list. Most handlers
 * first ask listHasItems, since the item grid keeps its two design columns until FormatItemGrid
 * gives it the item layout.
 */
#include "frmBuildFile.h"

#include "platform/db/Currency.h"
#include "platform/db/Workstation.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyFilters.h"
#include "reporting/ReportEngine.h"
#include "shell/AppPath.h"
#include "shell/Globals.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Names a price table and its code and description columns; ShowItemDetails reads a details row's
// fields by these names, and txtSearch_Change builds its description search from them.
struct ItemTable {
    const char* table;
    const char* code;
    const char* description;
};

// The price file keeps the items of these centres in tables of their own;
// every other centre's items are other revenues filed under its code.
struct CentreTable {
    // Compared against the trimmed centre text typed or chosen on the form.
    const char* centre;
    ItemTable items;
};
// Searched in order and the first match wins, so each centre code should appear once.
constexpr CentreTable kCentreTables[] = {
    {"LB", {"tbCoLabExam", "LabExamID", "LabExam"}},
    {"XR", {"tbCoXrayExam", "XrayExamID", "XrayExam"}},
    {"US", {"tbCoUltraExam", "UltraExamID", "UltraExam"}},
    {"CT", {"tbCoCTExam", "CTExamID", "CTExam"}},
    {"NU", {"tbCoNucExam", "NucExamID", "NucExam"}},
    {"PT", {"tbCoPTExam", "PTExamID", "PTExam"}},
    {"PA", {"tbCoRTSExam", "RTSExamID", "RTSExam"}},
    {"HS", {"tbCoHSExam", "HSExamID", "HSExam"}},
};
// Returned for any centre not listed above, blank text included. txtSearch_Change tells it apart
// by address, so it must stay one object that is returned by reference and never copied.
constexpr ItemTable kOtherRevenue = {"tbCoOtherRevenue", "OtherRevenueID", "OtherRevenue"};

// Compared exactly: a centre code typed in small letters is an other revenue.
const ItemTable& itemTableOf(const QString& centre)
{
    // " XR " finds the X-ray tables, while "xr" falls through to kOtherRevenue.
    for (const CentreTable& c : kCentreTables) {
        if (centre.trimmed() == QLatin1String(c.centre))
            return c.items;
    }
    return kOtherRevenue;
}

// A LIKE pattern matching what starts with the text, the text's own % _ [
// taken as themselves (the statement names '\' as its escape).
QString startsWith(const QString& text)
{
    // Each backslash, %, _ or [ gets a backslash in front. "10%_A" gives "10\%\_A%", and an empty
    // text gives a lone "%" that matches every row.
    QString escaped;
    for (QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('['))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped + QLatin1Char('%');
}

// The number a stored value's text starts with (its leading digits and
// decimal point), as plain text: "1500", "0".
QString leadingNumber(const QString& text)
{
    // Reading stops at the first character that is neither a digit nor the first point: " 1500.50
    // Rs" yields "1500.50", "12.3.4" yields "12.3", and a leading sign or letter yields nothing.
    QString number;
    bool point = false;
    for (QChar c : text.trimmed()) {
        if (c.isDigit())
            number += c;
        else if (c == QLatin1Char('.') && !point)
            point = true, number += c;
        else
            break;
    }
    // When the collected text does not parse, for example when it is empty, the box shows "0".
    const std::optional<Currency> value = Currency::parse(number);
    return value ? value->toString() : QStringLiteral("0");
}

// Covers both the main Return key and the keypad Enter key.
bool isEnter(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// Order A to E matters twice: buildExamInfoFrame chains Enter from each box to the next by index,
// and ShowItemDetails gets each rate's field by dropping the first three characters ("txtRateA"
// reads "RateA").
const char* const kRateBoxes[] = {"txtRateA", "txtRateB", "txtRateC", "txtRateD", "txtRateE"};
// The index of each caption is also its button id, the QFSType value read from a details row, and
// the type number sent on save.
const char* const kQFSTypes[] = {"No Discount", "Use Classification", "Fixed 20% Discount", "Specified Discount "};
// The only option under which the percentage box can be edited.
constexpr int kSpecified = 3;

} // namespace

// ---- Controls -------------------------------------------------------------------

void frmBuildFile::setupUi(QWidget* window)
{
    setCaption(QStringLiteral("QFS"));
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* title = named<QLabel>(QStringLiteral("lblTitle"), QStringLiteral("Edit QFS Discounts (per item)"));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    // Bold, and 1.3 times the label's default point size.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    title->setFont(titleFont);

    auto* fraSelect = named<QGroupBox>(QStringLiteral("fraSelectDepartment"), QStringLiteral("Select Department"));
    auto* txtDeptCode = named<QLineEdit>(QStringLiteral("txtDeptCode"));
    auto* txtDepartment = named<QLineEdit>(QStringLiteral("txtDepartment"));
    // Filled only from the department list, never typed into.
    txtDepartment->setReadOnly(true);
    auto* selectLayout = new QHBoxLayout(fraSelect);
    selectLayout->addWidget(new QLabel(QStringLiteral("Search Department :")));
    selectLayout->addWidget(txtDeptCode, 1);
    selectLayout->addWidget(txtDepartment, 2);

    auto* fraSearch = named<QGroupBox>(QStringLiteral("fraSearchExams"), QStringLiteral("Search Exams"));
    auto* cmbSearch = named<QComboBox>(QStringLiteral("cmbSearch"));
    // Index 0 searches by description and index 1 by code; txtSearch_Change compares against 0.
    cmbSearch->addItems({QStringLiteral("Decription"), QStringLiteral("Code")});
    auto* txtSearch = named<QLineEdit>(QStringLiteral("txtSearch"));
    auto* searchLayout = new QHBoxLayout(fraSearch);
    searchLayout->addWidget(new QLabel(QStringLiteral("Search by :")));
    searchLayout->addWidget(cmbSearch);
    searchLayout->addWidget(txtSearch, 1);

    // The department list lies over the item list while it is shown.
    auto* listArea = new QGridLayout;
    // Both frames share cell (0, 0). The department frame is added second so it lies on top, and
    // it starts hidden.
    listArea->addWidget(buildItemsFrame(), 0, 0);
    listArea->addWidget(buildDepartmentFrame(), 0, 0);

    auto* btnCancel = named<QPushButton>(QStringLiteral("btnCancel"), QStringLiteral("&Cancel"));
    auto* btnSave = named<QPushButton>(QStringLiteral("btnSave"), QStringLiteral("&Save"));
    auto* btnExit = named<QPushButton>(QStringLiteral("btnExit"), QStringLiteral("E&xit"));
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    // All three buttons are flat and none becomes an auto-default button, so each responds only to
    // its own click.
    for (QPushButton* b : {btnCancel, btnSave, btnExit}) {
        b->setFlat(true);
        b->setAutoDefault(false);
        bottom->addWidget(b);
    }

    auto* left = new QVBoxLayout;
    left->addWidget(fraSelect);
    left->addWidget(fraSearch);
    left->addLayout(listArea, 1);
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 3);
    columns->addWidget(buildExamInfoFrame(), 2);

    auto* layout = new QVBoxLayout(window);
    layout->addWidget(title);
    layout->addLayout(columns, 1);
    layout->addLayout(bottom);
    // Sizes are given in twips and converted to pixels by twips().
    window->resize(twips(15000), twips(7800));

    // Enter runs the search and is consumed; every other key goes on to the box.
    onEvent<QKeyEvent>(txtDeptCode, QEvent::KeyPress, [this](QKeyEvent* e) {
        if (!isEnter(e))
            return false;
        searchDepartment();
        return true;
    });
    // The search reruns on every change to the text, keystroke by keystroke.
    on(txtSearch, &QLineEdit::textChanged, this, &frmBuildFile::txtSearch_Change);
    onEvent<QKeyEvent>(txtSearch, QEvent::KeyPress, this, &frmBuildFile::txtSearch_KeyPress);
    on(btnCancel, &QPushButton::clicked, this, &frmBuildFile::btnCancel_Click);
    on(btnSave, &QPushButton::clicked, this, &frmBuildFile::btnSave_Click);
    on(btnExit, &QPushButton::clicked, this, &frmBuildFile::btnExit_Click);
    // Leaving Save or Cancel puts the status label back to its resting text.
    for (QPushButton* b : {btnCancel, btnSave})
        onEvent<QFocusEvent>(b, QEvent::FocusOut, [this] { setStatus(QStringLiteral("Nuclear Exams")); });
}

QWidget* frmBuildFile::buildDepartmentFrame()
{
    auto* fmeDepartment = named<QGroupBox>(QStringLiteral("fmeDepartment"));
    auto* grid = named<FlexGrid>(QStringLiteral("grdDepartment"));
    // One fixed column: the blank first column of the department format.
    grid->setFixedCols(1);
    auto* layout = new QVBoxLayout(fmeDepartment);
    layout->addWidget(grid);
    fmeDepartment->setAutoFillBackground(true);
    fmeDepartment->hide();
    // A double-click picks the centre; single clicks only select.
    on(grid, &FlexGrid::rowDoubleClicked, this, &frmBuildFile::grdDepartment_DblClick);
    return fmeDepartment;
}

QWidget* frmBuildFile::buildItemsFrame()
{
    auto* fraList = named<QGroupBox>(QStringLiteral("fraListOfExams"), QStringLiteral("List of Exams"));
    auto* grid = named<FlexGrid>(QStringLiteral("grdExams"));
    grid->setFixedCols(0);
    // Its design size: no code column until a centre's items come.
    grid->setColumnCount(2);
    grid->setRowCount(1);
    // As wide as its columns ask once a centre's items come (FlexGrid), so
    // that the rates and the status lie in view.
    grid->setMinimumHeight(twips(3500));

    auto* buttons = new QHBoxLayout;
    const char* const names[][2] = {
        {"btnEdit", "F7=Edit"}, {"btnNew", "F8=New"}, {"btnRefresh", "F5=Refresh"}, {"btnPrint", "F9=Print"}};
    // Filled in the order of names, so index 0 is Edit, 2 is Refresh and 3 is Print in the
    // connections below.
    QPushButton* listButtons[4];
    for (int i = 0; i < 4; ++i) {
        auto* b = named<QPushButton>(QString::fromLatin1(names[i][0]), QString::fromLatin1(names[i][1]));
        b->setFlat(true);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        listButtons[i] = b;
    }
    buttons->addWidget(named<QLabel>(QStringLiteral("lblStatus"), QStringLiteral("Status : ")), 1);

    auto* layout = new QVBoxLayout(fraList);
    layout->addWidget(grid, 1);
    layout->addLayout(buttons);

    on(grid, &FlexGrid::rowClicked, this, &frmBuildFile::grdExams_Click);
    onEvent<QKeyEvent>(grid, QEvent::KeyPress, this, &frmBuildFile::grdExams_KeyDown);
    on(listButtons[0], &QPushButton::clicked, this, &frmBuildFile::btnEdit_Click);
    on(listButtons[2], &QPushButton::clicked, this, &frmBuildFile::btnRefresh_Click);
    on(listButtons[3], &QPushButton::clicked, this, &frmBuildFile::btnPrint_Click);
    return fraList;
}

QWidget* frmBuildFile::buildExamInfoFrame()
{
    auto* fmeExamInfo = named<QGroupBox>(QStringLiteral("fmeExamInfo"), QStringLiteral("Exam Information"));
    auto* txtCode = named<QLineEdit>(QStringLiteral("txtCode"));
    txtCode->setReadOnly(true);
    auto* txtDecription = named<QLineEdit>(QStringLiteral("txtDecription"));
    auto* info = new QFormLayout;
    info->addRow(QStringLiteral("Code :"), txtCode);
    info->addRow(QStringLiteral("Desciption :"), txtDecription);
    onEvent<QKeyEvent>(txtDecription, QEvent::KeyPress, this, &frmBuildFile::txtDecription_KeyPress);

    auto* fraRates = named<QGroupBox>(QStringLiteral("fraRates"), QStringLiteral("Rates"));
    auto* rates = new QFormLayout(fraRates);
    const char* const captions[] = {"(A) OPD ", "(B) Ward", "(C) Private ", "(D) Suite ", "(E) Suite "};
    for (int i = 0; i < 5; ++i) {
        // Read-only and showing "0.00" until an item's details are loaded.
        auto* rate = named<QLineEdit>(QString::fromLatin1(kRateBoxes[i]), QStringLiteral("0.00"));
        rate->setReadOnly(true);
        rate->setAlignment(Qt::AlignRight);
        rates->addRow(QString::fromLatin1(captions[i]), rate);
        // The name of the box that Enter moves to; null for Rate E, so Enter there is passed on
        // rather than consumed.
        const char* next = i < 4 ? kRateBoxes[i + 1] : nullptr;
        onEvent<QKeyEvent>(rate, QEvent::KeyPress,
                           [this, rate, next](QKeyEvent* e) { return rateBox_KeyPress(rate, next, e); });
    }

    auto* fraQFS = named<QGroupBox>(QStringLiteral("fraQFS"), QStringLiteral("QFS Discount Properties"));
    auto* qfs = new QVBoxLayout(fraQFS);
    // The group keeps the options exclusive, and each button's id equals its index.
    auto* group = new QButtonGroup(fraQFS);
    for (int i = 0; i < 4; ++i) {
        auto* opt = named<QRadioButton>(indexedName(QStringLiteral("optQFSType"), i), QString::fromLatin1(kQFSTypes[i]));
        group->addButton(opt, i);
        qfs->addWidget(opt);
        // A click passes the option's index, which decides whether the percentage box stays
        // editable.
        on(opt, &QRadioButton::clicked, [this, i] { optQFSType_Click(i); });
    }
    auto* txtQFSRate = named<QLineEdit>(QStringLiteral("txtQFSRate"), QStringLiteral("0"));
    txtQFSRate->setAlignment(Qt::AlignRight);
    txtQFSRate->setMaximumWidth(twips(600));
    auto* rateRow = new QHBoxLayout;
    rateRow->addWidget(txtQFSRate);
    rateRow->addWidget(new QLabel(QStringLiteral("percent")));
    rateRow->addStretch(1);
    qfs->addLayout(rateRow);
    onEvent<QKeyEvent>(txtQFSRate, QEvent::KeyPress,
                       [this, txtQFSRate](QKeyEvent* e) { return rateBox_KeyPress(txtQFSRate, "btnSave", e); });

    auto* layout = new QVBoxLayout(fmeExamInfo);
    layout->addLayout(info);
    layout->addWidget(fraRates);
    layout->addWidget(fraQFS);
    layout->addStretch(1);
    return fmeExamInfo;
}

void frmBuildFile::Form_Load()
{
    // Starts on a description search, with the information frame locked and Save and Cancel
    // hidden.
    control<QComboBox>(QStringLiteral("cmbSearch"))->setCurrentIndex(0);
    setEditing(false);
    setStatus(QStringLiteral("Nuclear Exams"));
}

FlexGrid* frmBuildFile::grdExams()
{
    return control<FlexGrid>(QStringLiteral("grdExams"));
}

FlexGrid* frmBuildFile::grdDepartment()
{
    return control<FlexGrid>(QStringLiteral("grdDepartment"));
}

QLineEdit* frmBuildFile::box(const char* name)
{
    return control<QLineEdit>(QString::fromLatin1(name));
}

QRadioButton* frmBuildFile::optQFSType(int index)
{
    return control<QRadioButton>(QStringLiteral("optQFSType"), index);
}

void frmBuildFile::setStatus(const QString& text)
{
    control<QLabel>(QStringLiteral("lblStatus"))->setText(text);
}

// Editing disables the four list buttons, shows Save and Cancel and unlocks the information frame;
// leaving editing reverses all of these.
void frmBuildFile::setEditing(bool editing)
{
    for (const char* name : {"btnEdit", "btnNew", "btnRefresh", "btnPrint"})
        control<QPushButton>(QString::fromLatin1(name))->setEnabled(!editing);
    control<QPushButton>(QStringLiteral("btnSave"))->setVisible(editing);
    control<QPushButton>(QStringLiteral("btnCancel"))->setVisible(editing);
    control<QGroupBox>(QStringLiteral("fmeExamInfo"))->setEnabled(editing);
}

bool frmBuildFile::listHasItems()
{
    // The design grid has 2 columns and the item format has 11, so a count above 2 means the item
    // layout is in place.
    return grdExams()->cols() > 2;
}

QString frmBuildFile::currentItemCode()
{
    FlexGrid* grid = grdExams();
    // Column 2 is "Exam Code" in the item format.
    return grid->textMatrix(grid->row(), 2);
}

// ---- Loading ----------------------------------------------------------------------

void frmBuildFile::FormatDepartmentGrid()
{
    // Columns are 0 blank, 1 RevenueID, 2 Description, 3 With Items (width 0, hidden) and 4
    // Status; the double-click handler reads columns 1 and 2.
    FlexGrid* grid = grdDepartment();
    grid->clear();
    grid->clearRows();
    grid->setFormatString(QStringLiteral(" | RevenueID | Description | With Items | Status "));
    grid->setColWidths({80, 1200, 3000, 0, 1000});
}

void frmBuildFile::FormatItemGrid()
{
    // The zero widths hide the dumm, NucSectionID and FixRate columns.
    FlexGrid* grid = grdExams();
    grid->clear();
    grid->clearRows();
    grid->setFormatString(QStringLiteral(" dumm | Exam Description | Exam Code | NucSectionID | Rate A | Rate B "
                                         "| Rate C| Rate D | Rate E | FixRate | Status "));
    // The code column is a little wider than it was drawn, so its caption shows whole.
    grid->setColWidths({0, 3500, 1100, 0, 1200, 1200, 1200, 1200, 1200, 0, 1100});
}

// Matches a revenue id equal to the trimmed text, or a name that starts with the text as typed.
// When nothing matches, the form stays as it was. Otherwise the department list is shown and
// rebound, and the item grid is cleared into an empty item layout.
void frmBuildFile::searchDepartment()
{
    const QString typed = box("txtDeptCode")->text();
    Recordset rs = gCurrentUser->SQLCONNECTION().open(
        sql(QStringLiteral("SELECT RevenueId, ItemName, Rwith, RecordStatus FROM BUILD_FILE..tbCoRevenueCode R"
                           " WHERE Revenueid = ? OR ItemName like ? ESCAPE '\\' "),
            {typed.trimmed(), startsWith(typed)}));
    if (rs.recordCount() == 0)
        return;
    control<QWidget>(QStringLiteral("fmeDepartment"))->show();
    FormatDepartmentGrid();
    grdDepartment()->bind(rs);
    FormatItemGrid();
}

// Column 2 of the row gives the department name and column 1 its code; the items load before the
// list is hidden.
void frmBuildFile::grdDepartment_DblClick(int row)
{
    FlexGrid* grid = grdDepartment();
    box("txtDepartment")->setText(grid->textMatrix(row, 2));
    box("txtDeptCode")->setText(grid->textMatrix(row, 1));
    LoadCentreItems(grid->textMatrix(row, 1).trimmed());
    control<QWidget>(QStringLiteral("fmeDepartment"))->hide();
}

// With no rows, the item grid keeps whatever it last showed, which may be the previous centre's
// items. The recordset is closed either way.
void frmBuildFile::LoadCentreItems(const QString& centre)
{
    Recordset rs = gCurrentUser->SQLCONNECTION().open(
        call(QStringLiteral("BUILD_FILE..sp_Bui_Find_Revenue_Center_Items_Active"), {centre.trimmed()}));
    if (rs.recordCount() > 0) {
        FormatItemGrid();
        grdExams()->bind(rs);
    }
    rs.close();
}

// With no rows, every box keeps the previous item's values.
void frmBuildFile::ShowItemDetails(const QString& itemCode, const QString& centre)
{
    Recordset rs = gCurrentUser->SQLCONNECTION().open(
        call(QStringLiteral("BUILD_fILE..sp_Bui_Show_Item_Details"), {centre.trimmed(), itemCode.trimmed()}));
    if (rs.recordCount() == 0)
        return;
    const ItemTable& table = itemTableOf(centre);
    box("txtCode")->setText(rs.text(QString::fromLatin1(table.code)));
    box("txtDecription")->setText(rs.text(QString::fromLatin1(table.description)));
    // Each rate box takes the leading number of its column, so a stored "1500 Rs" shows as 1500.
    for (const char* rate : kRateBoxes)
        box(rate)->setText(leadingNumber(rs.text(QString::fromLatin1(rate).mid(3))));

    const QString type = rs.text(QStringLiteral("QFSType")).trimmed();
    int index = 1;  // a type the unit does not know goes by the classification
    // A stored "3" selects option 3, while "7" or an empty value leaves index 1.
    for (int i = 0; i < 4; ++i) {
        if (type == QString::number(i))
            index = i;
    }
    optQFSType(index)->setChecked(true);
    // The click handler locks the percentage box and sets it to 0 for any type other than
    // Specified. The stored rate is written over it afterwards, so this call must come first.
    optQFSType_Click(index);

    // The stored rate shows even where the type ignores it; clicking the type clears it.
    const QString stored = rs.text(QStringLiteral("QFSRate")).trimmed();
    // The rate is stored as a fraction and shown as a percentage: a stored 0.15 is multiplied by
    // 100 and shows as 15 in Currency's text form. An empty stored value shows 0.
    box("txtQFSRate")
        ->setText(stored.isEmpty() ? QStringLiteral("0")
                                   : (rs.currency(QStringLiteral("QFSRate")) * qint64(100)).toString());
}

void frmBuildFile::RefreshItems()
{
    // Reloads from the code box as it stands now, then clears the detail boxes. The percentage box
    // and the option buttons keep their values.
    LoadCentreItems(box("txtDeptCode")->text().trimmed());
    for (const char* name : {"txtCode", "txtDecription", "txtRateA", "txtRateB", "txtRateC", "txtRateD", "txtRateE"})
        box(name)->clear();
}

// ---- Choosing an item --------------------------------------------------------------

void frmBuildFile::grdExams_Click()
{
    // Ignored until the grid has the item layout; column 2 of the current row gives the code.
    if (!listHasItems())
        return;
    setStatus(QStringLiteral("Search Exams"));
    ShowItemDetails(currentItemCode(), box("txtDeptCode")->text());
}

// Every key press, arrows included, first reloads the details of the row that is current when the
// key arrives, before the grid acts on the key. F7, F5 and F9 are then consumed; any other key is
// passed on to the grid.
bool frmBuildFile::grdExams_KeyDown(QKeyEvent* event)
{
    if (!listHasItems())
        return false;
    ShowItemDetails(currentItemCode(), box("txtDeptCode")->text());
    switch (event->key()) {
    case Qt::Key_F7: btnEdit_Click(); return true;
    case Qt::Key_F5: btnRefresh_Click(); return true;
    case Qt::Key_F9: btnPrint_Click(); return true;
    default: return false;
    }
}

// By code, the typed text is taken as the item code: its details load and the rows holding that
// exact trimmed code are selected. By description, the first matching item is looked up.
void frmBuildFile::txtSearch_Change()
{
    if (!listHasItems())
        return;
    const QString text = box("txtSearch")->text();
    const QString centre = box("txtDeptCode")->text();
    if (control<QComboBox>(QStringLiteral("cmbSearch"))->currentIndex() != 0) {
        ShowItemDetails(text, centre);
        selectRowsWithCode(text.trimmed());
        return;
    }
    const ItemTable& table = itemTableOf(centre);
    // Other revenues are also narrowed to sections starting with the centre code; the exam tables
    // have no such filter.
    Sql query = &table == &kOtherRevenue
        ? sql(QStringLiteral("select Top 1 OtherRevenueID From BUILD_FILE..tbCoOtherRevenue "
                             "Where OtherRevenueid Like ? ESCAPE '\\' and OthersectionId Like ? ESCAPE '\\'"),
              {startsWith(text), startsWith(centre)})
        : sql(QStringLiteral("select Top 1 %1 From BUILD_FILE..%2 Where %3 Like ? ESCAPE '\\'")
                  .arg(QLatin1String(table.code), QLatin1String(table.table), QLatin1String(table.description)),
              {startsWith(text)});
    Recordset rs = gCurrentUser->SQLCONNECTION().open(query);
    QString found;
    if (rs.recordCount() > 0) {
        found = rs.text(0);
        ShowItemDetails(found, centre);
    }
    // When nothing is found, found stays empty, and rows whose code cell is empty get selected.
    selectRowsWithCode(found);
}

// Grid rows count the header as row 0, so model row r - 1 matches grid row r. Every matching row
// is visited, so the last match ends up current, and the view scrolls only when a match lies out
// of sight.
void frmBuildFile::selectRowsWithCode(const QString& code)
{
    FlexGrid* grid = grdExams();
    for (int row = 1; row < grid->rows(); ++row) {
        if (grid->textMatrix(row, 2) != code)
            continue;
        grid->setRow(row);
        grid->selectRow(row - 1);
        const QModelIndex index = grid->model()->index(row - 1, 2);
        if (!grid->viewport()->rect().contains(grid->visualRect(index)))
            grid->scrollTo(index, QAbstractItemView::PositionAtTop);
    }
}

// ---- Keys of the boxes ---------------------------------------------------------------

bool frmBuildFile::txtSearch_KeyPress(QKeyEvent* event)
{
    // Enter moves the focus to the item list and is consumed.
    if (isEnter(event)) {
        grdExams()->setFocus();
        return true;
    }
    return typeUpperCase(box("txtSearch"), event, true);
}

bool frmBuildFile::txtDecription_KeyPress(QKeyEvent* event)
{
    // Enter moves on to the first rate box and enables Save.
    if (isEnter(event)) {
        box("txtRateA")->setFocus();
        control<QPushButton>(QStringLiteral("btnSave"))->setEnabled(true);
        return true;
    }
    return typeUpperCase(box("txtDecription"), event, false);
}

// Rate boxes take digits and a few signs: any other character erases the one
// before the caret instead.
bool frmBuildFile::rateBox_KeyPress(QLineEdit* rate, const char* next, QKeyEvent* event)
{
    // Enter is consumed only when there is a next box to move to.
    if (isEnter(event)) {
        if (next)
            control<QWidget>(QString::fromLatin1(next))->setFocus();
        return next != nullptr;
    }
    const QString typed = event->text();
    // Control keys and keys producing no single character, such as arrows, pass through untouched.
    if (typed.size() != 1 || typed.at(0).unicode() < 32)
        return false;
    const QChar c = typed.at(0);
    // Letters and anything above '9', as well as ',', '/' and a quote, are consumed; in an
    // editable box they erase the character before the caret. Space and signs like '.', '-' and
    // '+' pass through.
    if (c > QLatin1Char('9') || c == QLatin1Char(',') || c == QLatin1Char('/') || c == QLatin1Char('\'')) {
        if (!rate->isReadOnly())
            rate->backspace();
        return true;
    }
    // The discount box holds two characters.
    if (rate->objectName() == QLatin1String("txtQFSRate")
        && rate->text().size() - rate->selectedText().size() >= 2)
        return true;
    return false;
}

// Specified unlocks the box and keeps its text; every other type resets it to "0" and locks it.
void frmBuildFile::optQFSType_Click(int index)
{
    QLineEdit* rate = box("txtQFSRate");
    if (index == kSpecified) {
        rate->setReadOnly(false);
        return;
    }
    rate->setText(QStringLiteral("0"));
    rate->setReadOnly(true);
}

// ---- Buttons ---------------------------------------------------------------------------

void frmBuildFile::btnEdit_Click()
{
    // Loads the current row's details afresh before unlocking them, so editing starts from stored
    // values.
    if (!listHasItems())
        return;
    setStatus(QStringLiteral("Search Exams"));
    ShowItemDetails(currentItemCode(), box("txtDeptCode")->text());
    setEditing(true);
}

void frmBuildFile::btnSave_Click()
{
    const QString code = box("txtCode")->text().trimmed();
    if (code.isEmpty()) {
        MsgBox(QStringLiteral("Please choose an item in the list first."), Msg::Information, QStringLiteral("Message"));
        return;
    }
    // The last checked option wins; with none checked, type stays -1 and the save stops.
    int type = -1;
    for (int i = 0; i < 4; ++i) {
        if (optQFSType(i)->isChecked())
            type = i;
    }
    if (type < 0) {
        MsgBox(QStringLiteral("Please choose how the QFS discount applies to this item."), Msg::Information,
               QStringLiteral("Message"));
        return;
    }
    QLineEdit* rateBox = box("txtQFSRate");
    const std::optional<Currency> percent = Currency::parse(rateBox->text());
    // Accepts 0 through 99 inclusive; an entry that does not parse is refused the same way.
    if (!percent || *percent < Currency() || *percent > Currency::fromInt(99)) {
        MsgBox(QStringLiteral("Please enter the discount as a number from 0 to 99."), Msg::Critical,
               QStringLiteral("Message"));
        // The focus moves back only when the box can be edited, that is, under Specified.
        if (!rateBox->isReadOnly())
            rateBox->setFocus();
        return;
    }
    setStatus(QStringLiteral("Edit QFS"));
    // Divides the percentage by 100 to get the stored fraction, reversing ShowItemDetails: 15 is
    // stored as 0.15.
    const Currency rate = Currency::fromRaw(percent->raw() / 100);
    // Sends the trimmed centre code, the item code, the option index as text and the fraction.
    gCurrentUser->SQLCONNECTION().execute(call(QStringLiteral("BUILD_FILE..sp_Bui_UpdateQFSDiscount"),
                                               {box("txtDeptCode")->text().trimmed(), code, QString::number(type),
                                                rate.toString()}));
    MsgBox(QStringLiteral("Record Updated."), Msg::Information, QStringLiteral("Message"));
    // Reloads the list and clears the boxes before leaving editing, so the frame locks empty.
    RefreshItems();
    setEditing(false);
    grdExams()->setFocus();
}

void frmBuildFile::btnCancel_Click()
{
    // Nothing is reloaded, so the boxes keep the unsaved values until another item is chosen.
    grdExams()->setFocus();
    setEditing(false);
    setStatus(QStringLiteral("Cancel Nuclear Exams"));
}

void frmBuildFile::btnRefresh_Click()
{
    setStatus(QStringLiteral("Nuclear Exams"));
    RefreshItems();
}

void frmBuildFile::btnPrint_Click()
{
    setStatus(QStringLiteral("Print Nuclear Exams"));
    hide();
    // Back in view, no longer modal, however the report ends. Hiding ended
    // the modal wait; the window's modality changes only while it is hidden.
    struct ShowAgain {
        frmBuildFile* form;
        ~ShowAgain()
        {
            // Runs however the two report calls end, by return or by exception; a form unloaded in
            // the meantime is left alone.
            if (!form->isLoaded())
                return;
            form->frame()->setWindowModality(Qt::NonModal);
            form->show();
        }
    } showAgain{this};
    // Passes the company name and address as the report's parameters.
    OpenReport(AppPath() + QStringLiteral("\\Reports\\DiscountExams.RPT"), {gCompany, gAddress1});
    ShowReport(false, QStringLiteral("List of procedures (With their corresponding QFS Discount)"), false);
}

void frmBuildFile::btnExit_Click()
{
    unload();
}

QString frmBuildFile::NextItemNumber()
{
    // Asks the database for the last item number under gLastItemNumberKey.
    Recordset rs = gCurrentUser->SQLCONNECTION().open(call(QStringLiteral("sp_Bui_Find_Last_Item_Number"),
                                                           {gLastItemNumberKey}));
    // The stored number is cut to a whole number before adding 1: a last number of 41 gives "42".
    return QString::number(static_cast<qint64>(rs.number(QStringLiteral("lastnumber"))) + 1);
}
