/*
 * Runs the fund-source window: a picker of active fund sources and an editor of all of them,
 * stacked in one grid cell so only one shows at a time. setupUi builds both panels and routes
 * seven indexed buttons, three indexed text boxes and the two grids to the handlers below. Both
 * lists are filled through fillList with a parameterized LIKE search. Choosing a picker row writes
 * gSelectedFundSource, sets the intake sheet's blnSelected and unloads; Form_Load clears
 * blnSelected first, so leaving by Close reports no choice. Saving in the editor goes through a
 * stored procedure and then searches the full list again.
 */
#include "frmFundSourcesList.h"

#include "frmIntakeSurveySheet.h"

#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TextLimit.h"
#include "shell/Globals.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The picker's format goes with the two widths in SearchActiveFundSources; the full list's format
// adds the Active column that SearchAllFundSources rewrites as True/False.
const char* const kActiveFormat = "Code |<Fund Source |";
const char* const kAllFormat = "Code |<Fund Source |<Active ";

// The main Return key and the keypad Enter both count, so either one searches or picks.
bool isEnter(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// A status bit as a grid shows a Boolean field.
QString trueOrFalse(const QString& value)
{
    // Example: "1", "-1" and "TRUE" give "True"; "0", "" and "abc" give "False", because toInt
    // yields 0 when the text is not a number.
    const QString v = value.trimmed();
    const bool on = v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || (v.toInt() != 0);
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

void frmFundSourcesList::setupUi(QWidget* window)
{
    setCaption(QStringLiteral("List of Fund Sources"));
    // Escape closes the picker, never the editor with a name being typed.
    setEscapeCloses(true);
    // The size is given in twips and converted, like the other forms' sizes.
    window->resize(twips(7485), twips(5100));
    QPalette p = window->palette();
    p.setColor(QPalette::Window, Qt::white);
    window->setPalette(p);
    // Without auto-fill the white Window colour in the palette would not be painted behind the
    // panels.
    window->setAutoFillBackground(true);

    // Each button is named by Form::indexedName, so cmdButton(index) finds it again. Indices: 0
    // Close, 1 Add/Edit, 2 Select, 3 picker Search, 4 Save, 5 editor Close/Clear, 6 editor Search.
    auto button = [](int index, const char* caption) {
        auto* b = named<QPushButton>(Form::indexedName(QStringLiteral("cmdButton"), index), QString::fromUtf8(caption));
        // A button with the focus shows it and takes Enter; Enter elsewhere
        // presses no button.
        b->setAutoDefault(true);
        return b;
    };
    // Index 0 is the code box, 1 the name box and 2 the editor's search box, all reached later
    // through txtFundSourceName(index).
    auto textBox = [](int index) { return named<QLineEdit>(Form::indexedName(QStringLiteral("txtFundSourceName"), index)); };

    // The picker.
    auto* fraFundSources = named<QGroupBox>(QStringLiteral("fraFundSources"), QStringLiteral("FUND SOURCES"));
    auto* txtSearchBox = named<QLineEdit>(QStringLiteral("txtSearchBox"));
    auto* pickerList = named<FlexGrid>(QStringLiteral("MSHFlexFundSourceList"));
    auto* pickerSearch = new QHBoxLayout;
    pickerSearch->addWidget(txtSearchBox, 1);
    pickerSearch->addWidget(button(3, "Search"));
    auto* pickerButtons = new QHBoxLayout;
    pickerButtons->addWidget(button(1, "Add/Edit"));
    pickerButtons->addStretch(1);
    pickerButtons->addWidget(button(2, "Select"));
    pickerButtons->addWidget(button(0, "Close"));
    auto* pickerLayout = new QVBoxLayout(fraFundSources);
    pickerLayout->addLayout(pickerSearch);
    pickerLayout->addWidget(pickerList, 1);
    pickerLayout->addLayout(pickerButtons);

    // The editor of every fund source, in the same place.
    auto* fraFundSourceListAll = named<QFrame>(QStringLiteral("fraFundSourceListAll"));
    fraFundSourceListAll->setFrameShape(QFrame::NoFrame);
    auto* allList = named<FlexGrid>(QStringLiteral("MSHFlexFundSourceListAll"));
    auto* allSearch = new QHBoxLayout;
    allSearch->addWidget(textBox(2), 1);
    allSearch->addWidget(button(6, "Search"));
    auto* fraAddEditFundSource = named<QGroupBox>(QStringLiteral("fraAddEditFundSource"));
    auto* editGrid = new QGridLayout(fraAddEditFundSource);
    QLineEdit* code = textBox(0);
    code->setEnabled(false);  // codes are given by the server
    code->setAlignment(Qt::AlignCenter);
    editGrid->addWidget(new QLabel(QStringLiteral("Fund Source")), 0, 0);
    QLineEdit* name = textBox(1);
    limitText(name, 100);  // FundSource varchar(100)
    editGrid->addWidget(name, 0, 1, 1, 3);
    editGrid->addWidget(new QLabel(QStringLiteral("Code")), 1, 0);
    editGrid->addWidget(code, 1, 1);
    editGrid->addWidget(named<QCheckBox>(QStringLiteral("chkStatus"), QStringLiteral("Status")), 1, 2);
    auto* editButtons = new QHBoxLayout;
    editButtons->addStretch(1);
    editButtons->addWidget(button(4, "Save"));
    editButtons->addWidget(button(5, "Close"));
    editGrid->addLayout(editButtons, 2, 0, 1, 4);
    editGrid->setColumnStretch(3, 1);
    auto* allLayout = new QVBoxLayout(fraFundSourceListAll);
    allLayout->setContentsMargins(0, 0, 0, 0);
    allLayout->addLayout(allSearch);
    allLayout->addWidget(allList, 1);
    allLayout->addWidget(fraAddEditFundSource);
    // Starting hidden makes the picker the panel that shows first; ShowFundSourcePanel swaps the
    // two.
    fraFundSourceListAll->setVisible(false);

    // Both panels sit in cell (0,0), so visibility alone decides which one is seen, and they share
    // the same space.
    auto* layout = new QGridLayout(window);
    layout->addWidget(fraFundSources, 0, 0);
    layout->addWidget(fraFundSourceListAll, 0, 0);

    // The index is captured by value, so each button reaches cmdButton_Click with its own number.
    for (int i = 0; i <= 6; ++i)
        on(cmdButton(i), &QPushButton::clicked, [this, i] { cmdButton_Click(i); });
    // Enter in the code or name box also runs the full-list search, with the text of the editor's
    // search box (index 2) rather than the box typed in.
    for (int i = 0; i <= 2; ++i)
        onEvent<QKeyEvent>(control<QLineEdit>(QStringLiteral("txtFundSourceName"), i), QEvent::KeyPress, this,
                           &frmFundSourcesList::txtFundSourceName_KeyPress);
    onEvent<QKeyEvent>(txtSearchBox, QEvent::KeyPress, this, &frmFundSourcesList::txtSearchBox_KeyDown);
    on(pickerList, &FlexGrid::rowDoubleClicked, this, &frmFundSourcesList::MSHFlexFundSourceList_DblClick);
    on(allList, &FlexGrid::rowDoubleClicked, this, &frmFundSourcesList::MSHFlexFundSourceListAll_DblClick);
    // Enter on a list's highlighted row does what a double-click does; Tab
    // leaves the list for the next control instead of walking its cells.
    for (FlexGrid* list : {pickerList, allList}) {
        list->setTabKeyNavigation(false);
        onEvent<QKeyEvent>(list, QEvent::KeyPress, [this, list](QKeyEvent* event) {
            // A row below 1 is the header or no row. Returning false lets the grid handle Enter
            // itself.
            if (!isEnter(event) || list->row() < 1)
                return false;
            // The lambda is shared by both grids, so the object name decides which double-click
            // handler runs.
            if (list->objectName() == QLatin1String("MSHFlexFundSourceList"))
                MSHFlexFundSourceList_DblClick();
            else
                MSHFlexFundSourceListAll_DblClick();
            // True marks the Enter key as handled by the list.
            return true;
        });
    }
}

QLineEdit* frmFundSourcesList::txtFundSourceName(int index)
{
    return control<QLineEdit>(QStringLiteral("txtFundSourceName"), index);
}

QPushButton* frmFundSourcesList::cmdButton(int index)
{
    return control<QPushButton>(QStringLiteral("cmdButton"), index);
}

void frmFundSourcesList::Form_Load()
{
    // On first load the search box is empty, so the pattern is "%%" and every active fund source
    // is listed.
    SearchActiveFundSources(control<QLineEdit>(QStringLiteral("txtSearchBox"))->text());
    // Only a pick sets this back to true, so a caller that finds it false knows the window closed
    // without a choice.
    forms().get<frmIntakeSurveySheet>()->blnSelected = false;
}

void frmFundSourcesList::cmdButton_Click(int index)
{
    switch (index) {
    case 0: unload(); break;
    // False opens the editor; true (button 5) either clears the editor or returns to the picker,
    // depending on that button's caption.
    case 1: ShowFundSourcePanel(false); break;
    case 2: MSHFlexFundSourceList_DblClick(); break;
    case 3: SearchActiveFundSources(control<QLineEdit>(QStringLiteral("txtSearchBox"))->text()); break;
    case 4: SaveFundSource(); break;
    case 5: ShowFundSourcePanel(true); break;
    case 6: SearchAllFundSources(txtFundSourceName(2)->text()); break;
    default: break;
    }
}

void frmFundSourcesList::fillList(FlexGrid* list, const QString& format, const QList<int>& widths,
                                  const QString& statement, const QString& searchText)
{
    // The list is reset to a header plus one blank row and disabled before the query, so an empty
    // result leaves it in that state.
    list->clearRows();
    list->setRows(2);
    list->setFormatString(format);
    list->setColumnCount(static_cast<int>(widths.size()));
    list->setColWidths(widths);
    list->setEnabled(false);
    // The search text is data: it can only narrow the list.
    Recordset rs = db().open(sql(statement, {QLatin1Char('%') + searchText + QLatin1Char('%')}));
    if (rs.eof())
        return;
    list->bind(rs);
    // The header cells take the recordset's column names, which are the SQL aliases (for example
    // "Fund Sources"), up to whichever is fewer, fields or grid columns.
    for (int c = 0; c < rs.fieldCount() && c < list->cols(); ++c)
        list->setTextMatrix(0, c, rs.fieldName(c));
    // Rows minus the header. A single data row counts only when its name column is filled.
    // Example: 3 matches give 4 rows, so rows is 3 and the list is enabled.
    const int rows = list->rows() - 1;
    if (rows > 1 || (rows == 1 && !list->textMatrix(1, 1).isEmpty())) {
        list->setEnabled(true);
        list->setCurrentCell(0, 0);
        // Focus moves into the filled list so the keyboard can move through it at once.
        list->setFocus();
    } else {
        // An empty result, or one blank row, is reset to a single blank row and the list stays
        // disabled.
        list->clearRows();
        list->setRows(2);
    }
}

void frmFundSourcesList::SearchActiveFundSources(const QString& searchText)
{
    // Only rows with Status = 1 are listed. Column 1 holds the name that a pick returns.
    fillList(control<FlexGrid>(QStringLiteral("MSHFlexFundSourceList")), QLatin1String(kActiveFormat), {1000, 4300},
             QStringLiteral("SELECT Code, FundSource [Fund Sources] FROM QEL..tbQELFundSource "
                            "where FundSource like ? and Status = 1"),
             searchText);
}

void frmFundSourcesList::SearchAllFundSources(const QString& searchText)
{
    auto* list = control<FlexGrid>(QStringLiteral("MSHFlexFundSourceListAll"));
    // Every fund source is listed whatever its status, with the status as a third column.
    fillList(list, QLatin1String(kAllFormat), {750, 3000, 750},
             QStringLiteral("SELECT Code, FundSource [Fund Sources], Status [Active] FROM QEL..tbQELFundSource "
                            "where FundSource like ?"),
             searchText);
    // Blank rows (empty code) are skipped. The rewrite gives MSHFlexFundSourceListAll_DblClick the
    // "True" it compares against.
    for (int r = 1; r < list->rows(); ++r) {
        if (!list->textMatrix(r, 0).isEmpty())
            list->setTextMatrix(r, 2, trueOrFalse(list->textMatrix(r, 2)));
    }
}

void frmFundSourcesList::MSHFlexFundSourceList_DblClick()
{
    auto* list = control<FlexGrid>(QStringLiteral("MSHFlexFundSourceList"));
    // An empty list has no current row: its choice is an empty name.
    gSelectedFundSource = list->row() > 0 ? list->textMatrix(list->row(), 1) : QString();
    forms().get<frmIntakeSurveySheet>()->blnSelected = true;
    unload();
}

void frmFundSourcesList::MSHFlexFundSourceListAll_DblClick()
{
    auto* list = control<FlexGrid>(QStringLiteral("MSHFlexFundSourceListAll"));
    auto* chkStatus = control<QCheckBox>(QStringLiteral("chkStatus"));
    // The box is unchecked first, so a row whose status cell is not "True" shows it unticked.
    chkStatus->setChecked(false);
    // Once a row is being edited, button 5 reads Clear, so its next press empties the boxes
    // instead of leaving the editor.
    if (cmdButton(5)->text() == QLatin1String("Close"))
        cmdButton(5)->setText(QStringLiteral("Clear"));
    const int row = list->row();
    // The caption has already switched even when no data row is current; the boxes keep what they
    // held.
    if (row < 1)
        return;
    txtFundSourceName(0)->setText(list->textMatrix(row, 0));
    txtFundSourceName(1)->setText(list->textMatrix(row, 1));
    chkStatus->setChecked(list->textMatrix(row, 2) == QLatin1String("True"));
}

bool frmFundSourcesList::txtFundSourceName_KeyPress(QKeyEvent* event)
{
    // Returns false so the key still reaches the box.
    if (isEnter(event))
        SearchAllFundSources(txtFundSourceName(2)->text());
    return false;
}

bool frmFundSourcesList::txtSearchBox_KeyDown(QKeyEvent* event)
{
    if (isEnter(event))
        SearchActiveFundSources(control<QLineEdit>(QStringLiteral("txtSearchBox"))->text());
    return false;
}

void frmFundSourcesList::clearEditBoxes()
{
    txtFundSourceName(0)->clear();
    txtFundSourceName(1)->clear();
    control<QCheckBox>(QStringLiteral("chkStatus"))->setChecked(false);
}

void frmFundSourcesList::SaveFundSource()
{
    // An empty name sends nothing to the server.
    const QString name = txtFundSourceName(1)->text();
    if (name.isEmpty()) {
        MsgBox(QStringLiteral("No data was Saved."), Msg::Information, QStringLiteral("Message"));
        return;
    }
    // Names are kept with a back quote for a quote, as the unit's lists always held them.
    QString stored = name;
    // Example: a name typed with an apostrophe is stored with a back quote in its place.
    stored.replace(QLatin1Char('\''), QLatin1Char('`'));
    // The code box is empty unless a row was double-clicked. The status goes as "1" or "0".
    db().execute(call(QStringLiteral("QEL..sp_QEL_SaveFundSource"),
                      {txtFundSourceName(0)->text(), stored,
                       control<QCheckBox>(QStringLiteral("chkStatus"))->isChecked() ? QStringLiteral("1")
                                                                                    : QStringLiteral("0")}));
    MsgBox(QStringLiteral("Saved!"), Msg::Information, QStringLiteral("Message"));
    clearEditBoxes();
    // The full list is searched again with the editor's search text, so the saved row appears only
    // if it matches that text.
    SearchAllFundSources(txtFundSourceName(2)->text());
}

void frmFundSourcesList::ShowFundSourcePanel(bool closeOrClear)
{
    auto* picker = control<QWidget>(QStringLiteral("fraFundSources"));
    auto* editor = control<QWidget>(QStringLiteral("fraFundSourceListAll"));
    if (!closeOrClear) {
        // An empty search gives "%%", so the editor opens on every fund source.
        SearchAllFundSources(QString());
        picker->setVisible(false);
        editor->setVisible(true);
        // While the editor shows, Escape does not close the window.
        setEscapeCloses(false);
        return;
    }
    // Clear only empties the boxes and turns the caption back to Close; the editor stays open.
    if (cmdButton(5)->text() == QLatin1String("Clear")) {
        cmdButton(5)->setText(QStringLiteral("Close"));
        clearEditBoxes();
        return;
    }
    editor->setVisible(false);
    picker->setVisible(true);
    setEscapeCloses(true);
}
