// The child and adolescent pages of the assessment tool: the questionnaire's
// shape, what a page save stores, the page switch, the grids and their cell
// editor, the dates of page I, and the round trip through the save-all.
#include "AssessmentToolTestSupport.h"
#include "support/GridEditorMoves.h"
#include "support/TextLimitChecks.h"

#include "assessment_tool/ChildQuestionnaire.h"
#include "platform/db/Workstation.h"
#include "platform/report/Report.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Twips.h"
#include "shell/AppPath.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QMouseEvent>

using namespace tooltest;

namespace {

const QString kHosp = QStringLiteral("09100007");
const QString kAdm = QStringLiteral("880007");

// Joins a control-array base name and an index through Form::indexedName, so that every lookup
// below names one member of an array such as cmbATChild, chkATChild3 or mshATChild.
QString at(const char* base, int index)
{
    return Form::indexedName(QLatin1String(base), index);
}

class ChildPages : public AssessmentToolTest {
protected:
    // The patient is added at age 10 before each test, so every row query below, which filters on
    // kHosp and kAdm, finds only what the test wrote.
    void SetUp() override { addPatient(kHosp, 10); }

    // The tool of a 10-year-old, editable, on the child tab.
    WindowDriver openChild()
    {
        // Button 1 is clicked before the tab switch; the tests then type into the child pages
        // straight away and expect those edits to be saved.
        WindowDriver w = open(QStringLiteral("A"), kHosp, kAdm);
        w.click(button(1));
        w.find<QTabWidget>("tabATMainTab")->setCurrentIndex(frmAssesmentTool::TabChild);
        return w;
    }
    WindowDriver reopen()
    {
        // Unloading first means the next window reads its answers from the database instead of
        // keeping the old window's widgets.
        tool()->unload();
        return openChild();
    }
    // A page's own Save, which says so.
    void savePage(WindowDriver& w, int page)
    {
        // The first clear keeps earlier prompts out of the check, so exactly one success prompt
        // must come from this click; the last clear lets the caller count from zero. The page here
        // is the 0-based tab index, and it is also the index of cmdSaveChild.
        messages.clear();
        w.click(at("cmdSaveChild", page));
        EXPECT_EQ(messages.prompts(), QStringList{"Data successfully saved!"});
        messages.clear();
    }
    void saveAll(WindowDriver& w)
    {
        // Button 0 is the window's save-all; like a page save, it must raise exactly one success
        // prompt.
        messages.clear();
        w.click(button(0));
        EXPECT_EQ(messages.prompts(), QStringList{"Data successfully saved!"});
        messages.clear();
    }
    // Page indexes are 0-based, while pageRow takes the stored TabNumber, which is one higher:
    // after showPage(w, 2) the page III row is read with pageRow(3).
    void showPage(WindowDriver& w, int page) { w.find<QTabWidget>("TabATChild")->setCurrentIndex(page); }

    Recordset pageRow(int tabNumber)
    {
        return db().open(sql("select * from QEL..tbQELChild_AT_CSData_Tab where Hospnum = ? and IdNum = ? and TabNumber = ?",
                             {kHosp, kAdm, tabNumber}));
    }
    // Counts rows for every admission of kHosp, so a stray row written under another IdNum would
    // still show.
    int pageRows() { return count("select count(*) from QEL..tbQELChild_AT_CSData_Tab where Hospnum = ?", {kHosp}); }
    Recordset gridRows(int grid)
    {
        // Grid rows are read through the stored procedure, not with a select, so the tests see
        // them as the window loads them; in the returned record set, column 12 holds the row tag.
        return db().open(call("QEL..sp_QEL_Child_Get_CSTableData", {kHosp, kAdm, grid, QString()}));
    }
    // A full save gives 16 rows here, one for each grid row: 5 + 3 + 3 + 3 + 2.
    int allGridRows() { return count("select count(*) from QEL..tbQELChild_AT_CSData_Grid where Hospnum = ?", {kHosp}); }

    // A click on a cell as the mouse gives it: the grid takes the focus first.
    static void clickCell(FlexGrid* grid, int row, int col)
    {
        grid->setFocus(Qt::MouseFocusReason);
        // visualRect is in viewport coordinates, so the events go to the viewport, not the grid.
        // The release carries NoButton because no button is still held once it has been released.
        const QPointF center = grid->visualRect(grid->model()->index(row, col)).center();
        const QPointF global = grid->viewport()->mapToGlobal(center);
        QMouseEvent press(QEvent::MouseButtonPress, center, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, center, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &release);
    }
    // What a user does to fill a cell: click it and type.
    static void typeInCell(WindowDriver& w, int grid, int row, int col, const QString& text)
    {
        clickCell(w.find<FlexGrid>(at("mshATChild", grid)), row, col);
        // A failed assert returns only from this helper, but it stops the text from being typed
        // into whatever control happens to hold the focus.
        ASSERT_TRUE(w.isVisible(at("txtATChildMSHFlex", grid)));
        w.type(at("txtATChildMSHFlex", grid), text);
    }
};

} // namespace

TEST_F(ChildPages, TheQuestionnaireStandsUnderItsNames)
{
    WindowDriver w = openChild();
    const struct {
        const char* suffix;
        int combos, checks, texts;
    } pages[] = {{"", 12, 24, 27}, {"2", 26, 12, 21}, {"3", 6, 12, 20}, {"4", 28, 25, 44}, {"5", 0, 0, 8}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.suffix);
        const QString s = QLatin1String(p.suffix);
        for (int i = 0; i < p.combos; ++i)
            EXPECT_TRUE(w.find<QComboBox>(Form::indexedName("cmbATChild" + s, i))->isEditable()) << i;
        EXPECT_FALSE(w.has(Form::indexedName("cmbATChild" + s, p.combos)));
        for (int i = 0; i < p.checks; ++i)
            EXPECT_TRUE(w.has(Form::indexedName("chkATChild" + s, i))) << i;
        EXPECT_FALSE(w.has(Form::indexedName("chkATChild" + s, p.checks)));
        for (int i = 0; i < p.texts; ++i)
            EXPECT_TRUE(w.has(Form::indexedName("txtATChildAns" + s, i))) << i;
        EXPECT_FALSE(w.has(Form::indexedName("txtATChildAns" + s, p.texts)));
    }
    // Page I shows eleven of its twelve combo boxes.
    int shown = 0;
    for (int i = 0; i < 12; ++i)
        shown += w.find<QComboBox>(at("cmbATChild", i))->isVisible() ? 1 : 0;
    // Combo 0 is the hidden one, which is why packed combo texts always carry an empty first
    // value.
    EXPECT_EQ(shown, 11);
    EXPECT_FALSE(w.find<QComboBox>(at("cmbATChild", 0))->isVisible());
    EXPECT_EQ(w.items(at("cmbATChild", 7)).size(), 10);
    EXPECT_EQ(w.find<QComboBox>(at("cmbATChild", 7))->toolTip(), "1 - Most Severe / 10 - Least Severe");
    EXPECT_EQ(w.items(at("cmbATChild4", 4)), (QStringList{"Yes", "No", "Do not know"}));
    // The age boxes of section Q stand inside their caption.
    auto* from = w.find<QLineEdit>(at("txtATChildAns4", 42));
    // The two age boxes are children of the label, and the runs of spaces in its caption leave the
    // gaps they sit in.
    auto* gapLabel = qobject_cast<QLabel*>(from->parentWidget());
    ASSERT_TRUE(gapLabel);
    EXPECT_EQ(gapLabel->text(), "From                  age to                 age");
    EXPECT_EQ(w.find<QLineEdit>(at("txtATChildAns4", 43))->parentWidget(), gapLabel);

    QStringList captions;
    for (auto* label : w.find("fraATChildI")->findChildren<QLabel*>())
        captions << label->text();
    EXPECT_TRUE(captions.contains("1. How would you describe your child's  overall health?"));
    EXPECT_TRUE(captions.contains("Currently receiving reatment?"));

    // These row counts add up to the 16 grid rows that every full save writes. Column 11 is hidden
    // in every grid, so only columns 0 to 10 show.
    const int rows[] = {5, 3, 3, 3, 2};
    for (int g = 0; g < 5; ++g) {
        auto* grid = w.find<FlexGrid>(at("mshATChild", g));
        EXPECT_EQ(grid->rowCount(), rows[g]) << g;
        EXPECT_EQ(grid->columnCount(), 12) << g;
        EXPECT_TRUE(grid->isColumnHidden(11)) << g;
    }
    EXPECT_EQ(w.text(at("txtATChildMSHFlexFixed", 0)), "Self");
    EXPECT_EQ(w.text(at("txtATChildMSHFlexFixed", 1)), "Others");
    // These fixed boxes give grid 4's row captions; the report shows the first one again as the
    // RowLabel of grid4's first row.
    EXPECT_FALSE(w.isEnabled(at("txtATChildMSHFlexFixed", 1)));
    for (const char* bar : {"vscrATChildI", "vscrATChildII", "vscrATChildIII", "vscrATChildIV", "vscrATChildV"})
        EXPECT_EQ(w.find<QScrollBar>(QLatin1String(bar))->minimum(), 0) << bar;
}

TEST_F(ChildPages, PageThreePacksItsCombosAndChecks)
{
    const struct {
        const char* name;
        QStringList combos;  // index, text
        QList<int> ticked;
        const char* packedCombos;
        const char* packedChecks;
    } cases[] = {
        {"empty", {}, {}, "||||||", "|0|0|0|0|0|0|0|0|0|0|0|0"},
        {"two answers", {"0", "Yes", "3", "Rent"}, {1, 11}, "|Yes|||Rent||", "|0|1|0|0|0|0|0|0|0|0|0|1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no page rows and a new window, because the count below must see
        // only this case's writes.
        run("delete from QEL..tbQELChild_AT_CSData_Tab");
        messages.clear();
        WindowDriver w = openChild();
        showPage(w, 2);
        messages.clear();
        for (int i = 0; i + 1 < c.combos.size(); i += 2)
            w.type(at("cmbATChild3", c.combos[i].toInt()), c.combos[i + 1]);
        for (int t : c.ticked)
            w.check(at("chkATChild3", t));
        savePage(w, 2);
        Recordset row = pageRow(3);
        ASSERT_FALSE(row.eof());
        EXPECT_EQ(row.text("cmbATChildTab"), QLatin1String(c.packedCombos));
        EXPECT_EQ(row.text("chkATChildTab"), QLatin1String(c.packedChecks));
        // Page I, left for page III, was written silently; page III's button wrote no other page.
        EXPECT_EQ(pageRows(), 2);
        tool()->unload();
    }
}

TEST_F(ChildPages, PageFiveStoresItsTextsAndNoPackedColumns)
{
    WindowDriver w = openChild();
    // The page rows are deleted after the switch, so page I's silent save is gone and pageRows can
    // only count the page V row.
    showPage(w, 4);
    run("delete from QEL..tbQELChild_AT_CSData_Tab");
    w.type(at("txtATChildAns5", 0), "It's fine");
    savePage(w, 4);
    Recordset row = pageRow(5);
    ASSERT_EQ(row.recordCount(), 1);
    // An apostrophe in a text answer is stored as a backquote.
    EXPECT_EQ(row.text("txtATChildAns0"), "It`s fine");
    for (int n = 1; n <= 7; ++n)
        EXPECT_EQ(row.text(QStringLiteral("txtATChildAns%1").arg(n)), "") << n;
    EXPECT_TRUE(row.value(row.fieldIndex("cmbATChildTab")).isNull());
    EXPECT_TRUE(row.value(row.fieldIndex("chkATChildTab")).isNull());
    // Page V has eight texts, numbered 0 to 7, so column 8 and the two packed columns are never
    // written and stay null.
    EXPECT_TRUE(row.value(row.fieldIndex("txtATChildAns8")).isNull());
    EXPECT_EQ(pageRows(), 1);
    // Every save writes every grid row, once.
    EXPECT_EQ(allGridRows(), 16);
    savePage(w, 4);
    // A second save still leaves 16 grid rows, so the save replaces the stored rows instead of
    // adding to them.
    EXPECT_EQ(allGridRows(), 16);
}

TEST_F(ChildPages, LeavingAPageSavesItSilentlyAndReadsTheGridsBack)
{
    WindowDriver w = openChild();
    w.type(at("txtATChildAns", 0), "Healthy");
    typeInCell(w, 0, 1, 2, "Health centre");
    showPage(w, 1);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(pageRow(1).text("txtATChildAns0"), "Healthy");
    EXPECT_EQ(pageRow(1).text("cmbATChildTab"), "||||||||||||");
    EXPECT_EQ(pageRow(1).text("chkATChildTab"), QString("|0").repeated(24));
    EXPECT_EQ(allGridRows(), 16);
    EXPECT_EQ(gridRows(0).textAt(1, 2), "Health centre");

    // The server keeps grid 3's rows its own way: what the window shows after
    // the next switch is what it read back.
    run("create temp trigger keepOwnWay after insert on tbQELChild_AT_CSData_Grid when new.GridNumber = 3 "
        "begin update tbQELChild_AT_CSData_Grid set Col1 = 'as stored' where RowID = new.RowID; end");
    w.type(at("txtATChildAns2", 0), "Premature");
    showPage(w, 0);
    EXPECT_EQ(pageRow(2).text("txtATChildAns0"), "Premature");
    EXPECT_EQ(pageRows(), 2);
    EXPECT_EQ(w.cell(at("mshATChild", 3), 0, 1), "as stored");
    EXPECT_EQ(w.cell(at("mshATChild", 0), 1, 2), "Health centre");
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(ChildPages, GridRowsCarryTheirTagsAndLoadToTheFixedRowCount)
{
    WindowDriver w = openChild();
    showPage(w, 1);
    typeInCell(w, 4, 1, 0, "Yes");
    savePage(w, 1);
    QStringList tags;
    for (int g = 0; g < 5; ++g) {
        Recordset rs = gridRows(g);
        for (int r = 0; r < rs.recordCount(); ++r)
            tags << QStringLiteral("%1:%2").arg(g).arg(rs.textAt(r, 12));
    }
    // Only grid 4's rows carry tags, 1 and 2; the rows of grids 0 to 3 are all tagged 0. The tag
    // is read from column 12, past the grid's twelve columns.
    EXPECT_EQ(tags, (QStringList{"0:0", "0:0", "0:0", "0:0", "0:0", "1:0", "1:0", "1:0", "2:0", "2:0", "2:0",
                                 "3:0", "3:0", "3:0", "4:1", "4:2"}));
    EXPECT_EQ(gridRows(4).textAt(1, 0), "Yes");
    tool()->unload();

    // More rows than grid 0 shows, fewer than grid 4 has.
    run("delete from QEL..tbQELChild_AT_CSData_Grid");
    // Seven grid-0 rows are stored, but the grid keeps its five rows and shows rows 0 to 4, so
    // "condition 4" is the last one shown. Grid 4 gets one stored row and still shows two, the
    // second one empty.
    for (int r = 0; r < 7; ++r)
        run("insert into QEL..tbQELChild_AT_CSData_Grid (Hospnum, IdNum, GridNumber, RowTag, Col0) values (?, ?, 0, '0', ?)",
            {kHosp, kAdm, QStringLiteral("condition %1").arg(r)});
    run("insert into QEL..tbQELChild_AT_CSData_Grid (Hospnum, IdNum, GridNumber, RowTag, Col3) values (?, ?, 4, '1', 'Yes')",
        {kHosp, kAdm});
    w = openChild();
    auto* grid0 = w.find<FlexGrid>(at("mshATChild", 0));
    EXPECT_EQ(grid0->rowCount(), 5);
    EXPECT_EQ(w.cell(at("mshATChild", 0), 4, 0), "condition 4");
    auto* grid4 = w.find<FlexGrid>(at("mshATChild", 4));
    EXPECT_EQ(grid4->rowCount(), 2);
    EXPECT_EQ(w.cell(at("mshATChild", 4), 0, 3), "Yes");
    EXPECT_EQ(w.cell(at("mshATChild", 4), 1, 3), "");
}

TEST_F(ChildPages, QuotesAndBarsInAnswers)
{
    WindowDriver w = openChild();
    w.type(at("txtATChildAns", 4), "Mother's note");
    w.type(at("cmbATChild", 1), "Don't know");
    // The bar separates stored values: typed, it is refused.
    w.type(at("cmbATChild", 2), "Yes|No");
    // The bar is dropped as it is typed, because stored values are separated by it.
    EXPECT_EQ(w.text(at("cmbATChild", 2)), "YesNo");
    savePage(w, 0);
    EXPECT_EQ(pageRow(1).text("txtATChildAns4"), "Mother`s note");
    // Combo answers keep the apostrophe. Only the text answer above is turned into a backquote,
    // and on reload it comes back with the backquote.
    EXPECT_EQ(pageRow(1).text("cmbATChildTab"), "||Don't know|YesNo|||||||||");

    w = reopen();
    EXPECT_EQ(w.text(at("txtATChildAns", 4)), "Mother`s note");
    EXPECT_EQ(w.text(at("cmbATChild", 1)), "Don't know");

    // A packed text cut short fills what it holds and leaves the rest.
    run("update QEL..tbQELChild_AT_CSData_Tab set cmbATChildTab = '||No', chkATChildTab = '|1' where TabNumber = 1");
    w = reopen();
    EXPECT_EQ(w.text(at("cmbATChild", 1)), "No");
    EXPECT_EQ(w.text(at("cmbATChild", 2)), "");
    EXPECT_TRUE(w.isChecked(at("chkATChild", 0)));
    EXPECT_FALSE(w.isChecked(at("chkATChild", 1)));
}

TEST_F(ChildPages, PageOneDates)
{
    WindowDriver w = openChild();
    auto* hearing = w.find<DatePicker>(at("dtATChild", 0));
    EXPECT_EQ(hearing->date(), QDate::currentDate());
    // The picker shows today's date, but its value stays null until it is set, so a new assessment
    // stores no date.
    EXPECT_TRUE(hearing->value().isNull());  // a new assessment has no date yet
    w.find<DatePicker>(at("dtATChild", 1))->setValue(QDate(2024, 3, 4));
    savePage(w, 0);
    Recordset row = pageRow(1);
    EXPECT_EQ(row.text("txtATChildAns27"), "");
    EXPECT_EQ(row.text("txtATChildAns28"), Workstation::current().shortDate(QDate(2024, 3, 4)));
    EXPECT_EQ(row.text("txtATChildAns29"), "");

    // A stored row brings its dates back ticked, an empty one as today.
    w = reopen();
    for (int d = 0; d < 3; ++d) {
        auto* picker = w.find<DatePicker>(at("dtATChild", d));
        EXPECT_TRUE(picker->isChecked()) << d;
        EXPECT_EQ(picker->value(), d == 1 ? QDate(2024, 3, 4) : QDate::currentDate()) << d;
    }
}

TEST_F(ChildPages, TheCellEditorOpensTallClosesOnEscapeAndCommitsOnlyWhereItWasOpen)
{
    WindowDriver w = openChild();
    showPage(w, 1);
    auto* grid = w.find<FlexGrid>(at("mshATChild", 4));
    auto* editor = w.find<QPlainTextEdit>(at("txtATChildMSHFlex", 4));
    auto* frame = w.find("fraATChildGrid(4)");
    clickCell(grid, 0, 1);
    ASSERT_TRUE(editor->isVisible());
    // When the editor opens it is five rows tall, and the frame grows to its bottom edge plus 10
    // twips.
    EXPECT_EQ(editor->height(), 5 * grid->rowHeight(0));
    EXPECT_EQ(frame->height(), editor->y() + editor->height() + Twips::toPixels(10));
    w.type(at("txtATChildMSHFlex", 4), "Mother");
    w.key(at("txtATChildMSHFlex", 4), Qt::Key_Return, Qt::NoModifier);  // Enter takes a line break
    // The cell follows the editor as the user types, so the line break is already in the cell
    // while the editor is open.
    EXPECT_EQ(w.cell(at("mshATChild", 4), 0, 1), "Mother\n");

    // Escape closes the editor; what was typed stays in the cell.
    w.key(at("txtATChildMSHFlex", 4), Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
    // Grid 4's frame returns to its closed height of 495 twips.
    EXPECT_EQ(frame->height(), Twips::toPixels(495));
    EXPECT_EQ(w.cell(at("mshATChild", 4), 0, 1), "Mother\n");
    clickCell(grid, 0, 2);  // leaving the cell keeps it
    w.key(at("txtATChildMSHFlex", 4), Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
    // Moving by the keyboard with the editor closed takes no stale text along.
    w.key(at("mshATChild", 4), Qt::Key_Right);
    // Right moves the current cell from column 2 to column 3 without carrying the editor's text,
    // so columns 1 and 2 keep what they held.
    EXPECT_EQ(grid->currentColumn(), 3);
    EXPECT_EQ(w.cell(at("mshATChild", 4), 0, 1), "Mother\n");
    EXPECT_EQ(w.cell(at("mshATChild", 4), 0, 2), "");
    // A key typed on the grid then opens the current cell: Enter only opens
    // it, a character adds to what the cell holds.
    w.press(Qt::Key_Return);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(w.focused(), at("txtATChildMSHFlex", 4));
    EXPECT_EQ(w.cell(at("mshATChild", 4), 0, 3), "");
    w.press(Qt::Key_Escape);
    // Escape closes the editor opened by Return, and two Lefts bring the current cell back from
    // column 3 to column 1. "Son" then reopens that cell and is added after "Mother\n".
    w.press(Qt::Key_Left);
    w.press(Qt::Key_Left);
    w.typeKeys("Son");
    EXPECT_EQ(w.focused(), at("txtATChildMSHFlex", 4));
    EXPECT_EQ(w.cell(at("mshATChild", 4), 0, 1), "Mother\nSon");
    EXPECT_EQ(w.cell(at("mshATChild", 4), 0, 3), "");

    // A click on another cell commits the open edit where it was open.
    clickCell(grid, 1, 3);
    w.type(at("txtATChildMSHFlex", 4), "Uncle, cousin");
    clickCell(grid, 1, 5);
    EXPECT_EQ(w.cell(at("mshATChild", 4), 1, 3), "Uncle, cousin");
    EXPECT_EQ(w.cell(at("mshATChild", 4), 1, 5), "");
    // The editor moves to cell (1,5) and stays open there with no text, while "Uncle, cousin"
    // stays in cell (1,3).
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->toPlainText(), "");
}

// An answer typed into a grid's cell stays there however its editor is left:
// Escape (which only closes the editor), a click outside the grid, Tab, a
// click on the page's own Save; the window's Save stores it.
TEST_F(ChildPages, ATypedCellAnswerStaysHoweverItsEditorIsLeft)
{
    enum class Leave { Escape, ClickOutside, Tab, PageSave };
    const struct {
        int grid, row, col;
        Leave leave;
        const char* typed;
    } cases[] = {
        {0, 0, 1, Leave::Escape, "YES"},  // question 5: "Currently receiving treatment?"
        {0, 2, 4, Leave::ClickOutside, "REST AND DIET"},
        {1, 1, 0, Leave::Tab, "PARACETAMOL"},
        {1, 2, 3, Leave::Escape, "twice a day"},
        {2, 1, 1, Leave::PageSave, "2023, pneumonia"},
        {3, 0, 3, Leave::Escape, "NO"},
        {3, 2, 1, Leave::Tab, "School counsellor"},
        {4, 1, 5, Leave::Escape, "Diabetes"},
        {4, 0, 9, Leave::ClickOutside, "none"},
    };
    WindowDriver w = openChild();
    // Takes the focus as a mouse click does, then sends a press and a release at (4,4) in the
    // control's own coordinates.
    const auto clickOn = [](QWidget* control) {
        control->setFocus(Qt::MouseFocusReason);
        const QPointF at(4, 4);
        for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, control->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(control, &event);
        }
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "grid " << c.grid << " cell " << c.row << "," << c.col);
        const int page = c.grid < 3 ? 0 : 1;
        showPage(w, page);
        typeInCell(w, c.grid, c.row, c.col, QLatin1String(c.typed));
        switch (c.leave) {
        case Leave::Escape: w.press(Qt::Key_Escape); break;
        case Leave::ClickOutside:
            clickOn(w.find(page == 0 ? at("txtATChildAns", 0) : at("txtATChildAns2", 0)));
            break;
        case Leave::Tab: w.press(Qt::Key_Tab); break;
        case Leave::PageSave: savePage(w, page); break;
        }
        EXPECT_FALSE(w.isVisible(at("txtATChildMSHFlex", c.grid)));
        EXPECT_EQ(w.find(at("fraATChildGrid", c.grid))->height(),
                  Twips::toPixels(c.grid == 0 ? 1215 : c.grid == 4 ? 495 : 735));
        EXPECT_EQ(w.cell(at("mshATChild", c.grid), c.row, c.col), QLatin1String(c.typed));
    }
    saveAll(w);
    for (const auto& c : cases)
        EXPECT_EQ(gridRows(c.grid).textAt(c.row, c.col), QLatin1String(c.typed)) << "grid " << c.grid;
    w = reopen();
    for (const auto& c : cases)
        EXPECT_EQ(w.cell(at("mshATChild", c.grid), c.row, c.col), QLatin1String(c.typed)) << "grid " << c.grid;
}

TEST_F(ChildPages, AFailingGridCallLeavesThePageAsItWas)
{
    // The trigger aborts any insert of a grid-2 row, so the page save fails partway through its
    // grids.
    run("create temp trigger refuseGrid before insert on tbQELChild_AT_CSData_Grid "
        "when new.GridNumber = 2 begin select raise(abort, 'grid refused'); end");
    WindowDriver w = openChild();
    w.type(at("txtATChildAns", 0), "Healthy");
    w.click(at("cmdSaveChild", 0));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().prompt.contains("grid refused"));
    EXPECT_NE(messages.last().prompt, "Data successfully saved!");
    // Neither the page row nor any grid row remains, and no transaction is left open.
    EXPECT_EQ(pageRows(), 0);
    EXPECT_EQ(allGridRows(), 0);
    EXPECT_FALSE(db().inTransaction());
}

TEST_F(ChildPages, SaveAllWritesEveryPageAndReopensWithAllAnswers)
{
    WindowDriver w = openChild();
    w.type(at("cmbATChild", 3), "Yes");
    w.check(at("chkATChild", 23));
    typeInCell(w, 0, 0, 0, "Asthma");
    showPage(w, 1);
    typeInCell(w, 4, 1, 8, "Yes");
    w.type(at("cmbATChild2", 25), "6");
    showPage(w, 2);
    w.type(at("txtATChildAns3", 19), "Six in two rooms");
    showPage(w, 3);
    // Section Q's age boxes are stored as the page IV columns txtATChildAns42 and txtATChildAns43.
    w.type(at("txtATChildAns4", 42), "3");
    w.type(at("txtATChildAns4", 43), "5");
    showPage(w, 4);
    w.type(at("txtATChildAns5", 7), "Needs maintenance medicines");
    saveAll(w);
    EXPECT_EQ(pageRows(), 5);
    EXPECT_EQ(allGridRows(), 16);
    EXPECT_EQ(pageRow(4).text("txtATChildAns42"), "3");
    EXPECT_EQ(pageRow(4).text("txtATChildAns43"), "5");

    w = reopen();
    EXPECT_EQ(w.text(at("cmbATChild", 3)), "Yes");
    EXPECT_TRUE(w.isChecked(at("chkATChild", 23)));
    EXPECT_EQ(w.cell(at("mshATChild", 0), 0, 0), "Asthma");
    EXPECT_EQ(w.cell(at("mshATChild", 4), 1, 8), "Yes");
    EXPECT_EQ(w.text(at("cmbATChild2", 25)), "6");
    EXPECT_EQ(w.text(at("txtATChildAns3", 19)), "Six in two rooms");
    EXPECT_EQ(w.text(at("txtATChildAns4", 43)), "5");
    EXPECT_EQ(w.text(at("txtATChildAns5", 7)), "Needs maintenance medicines");
}

TEST_F(ChildPages, EachPageReportShowsItsAnswersAndGrids)
{
    WindowDriver w = openChild();
    w.type(at("cmbATChild", 1), "Yes");
    w.check(at("chkATChild", 1));
    w.type(at("txtATChildAns", 0), "Healthy");
    typeInCell(w, 0, 0, 4, "Rest");
    showPage(w, 1);
    typeInCell(w, 4, 1, 2, "Yes");
    saveAll(w);

    for (int page = 1; page <= 5; ++page) {
        // Pages 1 to 5 print through AssessmentForChild2.rpt to AssessmentForChild6.rpt, so each
        // file number is one higher than the page.
        const QString file = QStringLiteral("AssessmentForChild%1.rpt").arg(page + 1);
        SCOPED_TRACE(file.toStdString());
        auto report = Report::open(AppPath() + "/Reports/" + file);
        report->setParameterValues({kHosp, kAdm});
        report->run(db());
        EXPECT_EQ(report->data("page").recordCount(), 1);
        EXPECT_GE(report->pageCount(), 1);
    }
    auto first = Report::open(AppPath() + "/Reports/AssessmentForChild2.rpt");
    first->setParameterValues({kHosp, kAdm});
    first->run(db());
    const Recordset& answers = first->data("page");
    EXPECT_EQ(answers.text("Cmb0"), "");
    EXPECT_EQ(answers.text("Cmb1"), "Yes");
    EXPECT_EQ(answers.text("Cmb11"), "");
    // A ticked check prints as "X" and an unticked one as blank.
    EXPECT_EQ(answers.text("Chk1"), "X");
    EXPECT_EQ(answers.text("Chk0").trimmed(), "");
    EXPECT_EQ(answers.text("txtATChildAns0"), "Healthy");
    EXPECT_EQ(first->data("grid0").recordCount(), 5);
    EXPECT_EQ(first->data("grid0").textAt(0, 4), "Rest");

    auto second = Report::open(AppPath() + "/Reports/AssessmentForChild3.rpt");
    second->setParameterValues({kHosp, kAdm});
    second->run(db());
    const Recordset& family = second->data("grid4");
    ASSERT_EQ(family.recordCount(), 2);
    EXPECT_EQ(family.text("RowLabel"), "Self");
    EXPECT_EQ(family.textAt(1, 2), "Yes");
}

TEST_F(ChildPages, TheDemoChildrenOpenWithTheirAnswers)
{
    // For each seeded admission this counts its page rows and its grid rows; a complete seed must
    // have 5 and 16.
    Recordset kids = db().open(sql("select Hospnum, IdNum, count(*) as Pages, (select count(*) from "
                                   "QEL..tbQELChild_AT_CSData_Grid G where G.Hospnum = T.Hospnum and G.IdNum = T.IdNum) "
                                   "as GridRows from QEL..tbQELChild_AT_CSData_Tab T group by Hospnum, IdNum"));
    ASSERT_GT(kids.recordCount(), 0);
    for (int r = 0; r < kids.recordCount(); ++r) {
        EXPECT_EQ(kids.textAt(r, 2), "5");
        EXPECT_EQ(kids.textAt(r, 3), "16");
    }
    WindowDriver w = open(QStringLiteral("A"), kids.textAt(0, 0), kids.textAt(0, 1));
    EXPECT_EQ(w.text(at("cmbATChild3", 3)), "Rent");
    // the illness of the child's stay
    const QString illness = Recordset::toText(
        db().open(sql("SELECT AdmDiagnosis FROM PATIENT_DATA..tbPatient WHERE IdNum = ? UNION ALL "
                      "SELECT AdmDiagnosis FROM PATIENT_DATA..tbOutPatient WHERE IdNum = ?",
                      {kids.textAt(0, 1), kids.textAt(0, 1)}))
            .rows()
            .value(0)
            .value(0));
    EXPECT_FALSE(illness.isEmpty());
    // The first cell of grid 0 must match that diagnosis, ignoring case.
    EXPECT_EQ(w.cell(at("mshATChild", 0), 0, 0).toUpper(), illness.toUpper());
    EXPECT_EQ(w.cell(at("mshATChild", 4), 1, 7), "Yes");
    EXPECT_TRUE(w.find<DatePicker>(at("dtATChild", 0))->isChecked());
    EXPECT_FALSE(w.text(at("txtATChildAns5", 7)).isEmpty());
}

// The page answers go to unbounded columns; a grid cell goes to the server as
// a varchar(8000), so its editor holds that much and refuses a longer paste.
TEST_F(ChildPages, AGridCellHoldsWhatTheSaveSends)
{
    WindowDriver w = openChild();
    clickCell(w.find<FlexGrid>(at("mshATChild", 0)), 1, 2);
    // The length check leaves 8000 'y' characters in the editor, which is what the stored cell
    // must hold once the page is left.
    expectBoxHolds(w, messages, at("txtATChildMSHFlex", 0), 8000);
    showPage(w, 1);  // leaving the page puts the text into its cell and saves the page
    EXPECT_EQ(gridRows(0).textAt(1, 2), QString(8000, QLatin1Char('y')));
}

TEST_F(ChildPages, MovingTheCurrentCellNeverLeavesTheEditorWritingElsewhere)
{
    WindowDriver w = openChild();
    showPage(w, 1);
    int i = 0;
    for (const gridmoves::Move move : gridmoves::kMoves) {
        // Every move in kMoves is run on grid 4 of page II. Each call gets the move's index i and
        // a start value that grows by three per move.
        gridmoves::checkMove(w, w.find<FlexGrid>(at("mshATChild", 4)), 3 + 3 * i, 1, move, i);
        ++i;
    }
}
