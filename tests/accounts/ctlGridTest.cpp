/*
 * Exercises the ctlGrid editing control inside a real, shown and active window. Each test builds a
 * fresh Host, opens the in-cell editor at a row and column, sends key presses and Return to the
 * focused widget, and then checks cell texts, editor placement and how often EnterCell,
 * ValidateEntry and AfterValidate fired. The control declines its first commit after creation, so
 * tests that look at later commits spend that refusal first. Clicking and scrolling are driven on
 * the FlexGrid view underneath, and the gridmoves helpers report which cell the editor covers.
 */
#include "accounts/ctlGrid.h"
#include "platform/ui/FlexGrid.h"
#include "support/GridEditorMoves.h"
#include "support/ModalDriver.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A host window: one grid of five columns and a button to take the focus away.
struct Host {
    // The window owns the grid and the button as Qt children, so all three are destroyed together
    // when a Host goes out of scope at the end of each case.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    ctlGrid* grid = new ctlGrid(window.get());
    QPushButton* cmdOther = new QPushButton(QStringLiteral("Other"), window.get());
    // The control's line editor, looked up by its object name once the grid exists.
    QLineEdit* entry = nullptr;
    // These counters are bumped by the lambdas connected in the constructor, so they also count
    // what spendFirstCommit raises.
    int enterCells = 0;
    int validations = 0;
    int afterValidates = 0;

    explicit Host(int cols = 5)
    {
        window->resize(800, 400);
        grid->setGeometry(10, 10, 760, 300);
        cmdOther->setGeometry(10, 330, 80, 24);
        // Columns from 1 up get a width; column 0 keeps its default and holds the automatic row
        // numbers checked in RowOperationsKeepNumbersAndColours.
        grid->setCols(cols);
        for (int c = 1; c < cols; ++c)
            grid->SetColWidth(c, 1200);
        entry = grid->findChild<QLineEdit*>(QStringLiteral("txtEntry"));
        // The lambdas capture this, so a Host must stay where it was constructed; each test keeps
        // it as a local that is never copied.
        QObject::connect(grid, &ctlGrid::EnterCell, [this](bool&) { ++enterCells; });
        QObject::connect(grid, &ctlGrid::ValidateEntry, [this](bool&) { ++validations; });
        QObject::connect(grid, &ctlGrid::AfterValidate, [this] { ++afterValidates; });
        // Showing and activating the window gives focusWidget and hasFocus real answers, which
        // keys, enter and the focus-leaving test depend on.
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
    }

    // Setting the row and column first, then ShowEntry, is what raises EnterCell and shows the
    // editor, or leaves it hidden on a locked column.
    void open(int row, int col)
    {
        grid->setRow(row);
        grid->setCol(col);
        grid->ShowEntry();
    }
    void keys(const QString& text)
    {
        for (const QChar c : text) {
            // Key code 0 with the character as text, so only the column's text filter decides
            // whether the character is accepted.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            // Sent to whatever holds focus, so typing reaches the editor only while it is focused.
            QApplication::sendEvent(QApplication::focusWidget(), &press);
        }
    }
    void enter()
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(QApplication::focusWidget(), &press);
    }
    // The control refuses its very first commit; tests of later commits spend it here.
    void spendFirstCommit()
    {
        open(1, 1);
        enter();
    }
    std::pair<int, int> editorCell() const
    {
        // Returns (-1, -1) for a hidden editor, so one comparison checks both visibility and
        // position.
        return entry->isVisible() ? std::pair{grid->Row(), grid->Col()} : std::pair{-1, -1};
    }
};

} // namespace

// The editor opens with the start text wholly selected. A refused key leaves that selection in
// place: "." on a signed column keeps "1.50". On a signed column, "x" and a second "." are dropped
// while signs and spaces stay. Unsigned drops "-" and letters, date drops "-" and letters, upper
// case raises letters only, and filter value 7 passes everything through.
TEST(ctlGrid, FiltersTypedKeysByColumn)
{
    struct Case {
        qint32 filter;
        QString start; // in the editor, wholly selected
        QString typed;
        QString shown;
    };
    const Case cases[] = {
        {ctlGrid::FilterSigned, QStringLiteral("1.50"), QStringLiteral("."), QStringLiteral("1.50")},
        {ctlGrid::FilterSigned, QString(), QStringLiteral("+-5+5-x. .3"), QStringLiteral("+-5+5-. 3")},
        {ctlGrid::FilterUnsigned, QString(), QStringLiteral("-+1a.5"), QStringLiteral("+1.5")},
        {ctlGrid::FilterDate, QString(), QStringLiteral("1/2-a/2024"), QStringLiteral("1/2/2024")},
        {ctlGrid::FilterUpperCase, QString(), QStringLiteral("abc 1'"), QStringLiteral("ABC 1'")},
        {ctlGrid::FilterNone, QString(), QStringLiteral("abc"), QStringLiteral("abc")},
        {7, QString(), QStringLiteral("a.b"), QStringLiteral("a.b")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // A fresh Host per case, so every case starts with the control's first commit unspent.
        Host h;
        h.grid->SetColumnFilter(2, c.filter);
        h.grid->SetText(1, 2, c.start);
        h.open(1, 2);
        ASSERT_TRUE(h.entry->isVisible());
        EXPECT_EQ(h.entry->selectedText(), c.start);
        h.keys(c.typed);
        EXPECT_EQ(h.grid->TextEntry(), c.shown);
    }
}

// setTextEntry fills the editor directly, and Return is pressed twice. The second press stores the
// text by filter: signed "1234.5" becomes "1,234.50", while "5+5" is stored as typed. Date
// "1/2/2024" is padded to "01/02/2024", but "31/31/2024" is kept as typed. An empty entry over
// "OLD" clears the cell either way; ValidateEntry runs for it only when ValidateBlank is on.
TEST(ctlGrid, CommitsFromTheSecondRequestAndStoresByFilter)
{
    struct Case {
        qint32 filter;
        bool blanks;
        QString cellBefore;
        QString typed;
        QString stored;
        int validations;
    };
    const Case cases[] = {
        {ctlGrid::FilterSigned, false, {}, QStringLiteral("1234.5"), QStringLiteral("1,234.50"), 1},
        {ctlGrid::FilterSigned, false, {}, QStringLiteral("5+5"), QStringLiteral("5+5"), 1},
        {ctlGrid::FilterDate, false, {}, QStringLiteral("1/2/2024"), QStringLiteral("01/02/2024"), 1},
        {ctlGrid::FilterDate, false, {}, QStringLiteral("31/31/2024"), QStringLiteral("31/31/2024"), 1},
        {ctlGrid::FilterNone, false, QStringLiteral("OLD"), QString(), QString(), 0},
        {ctlGrid::FilterNone, true, QStringLiteral("OLD"), QString(), QString(), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        Host h;
        h.grid->SetColumnFilter(1, c.filter);
        // ValidateBlank on column 1 decides whether an empty entry is passed through
        // ValidateEntry.
        h.grid->ValidateBlank(1, c.blanks);
        h.grid->SetText(1, 1, c.cellBefore);
        h.open(1, 1);
        h.grid->setTextEntry(c.typed);
        h.enter(); // the first request after creation is refused
        EXPECT_EQ(h.grid->GetText(1, 1), c.cellBefore);
        EXPECT_EQ(h.grid->TextEntry(), c.typed);
        EXPECT_EQ(h.afterValidates, 0);
        h.enter();
        EXPECT_EQ(h.grid->GetText(1, 1), c.stored);
        EXPECT_EQ(h.validations, c.validations);
        EXPECT_EQ(h.afterValidates, 1);
    }
}

// Setting cancel in ValidateEntry leaves the cell unchanged and keeps the editor open on the same
// cell with its text. Text changed inside the handler is what gets stored: "YES" is stored as
// "YES!".
TEST(ctlGrid, HostMayRewriteOrRefuseAnEntry)
{
    Host h;
    h.spendFirstCommit();
    // Connected after the spent commit, so the handler only sees the two commits made here.
    QObject::connect(h.grid, &ctlGrid::ValidateEntry, [&](bool& cancel) {
        if (h.grid->TextEntry() == QLatin1String("NO"))
            cancel = true;
        else
            h.grid->setTextEntry(h.grid->TextEntry() + QStringLiteral("!"));
    });
    h.open(2, 1);
    h.keys(QStringLiteral("NO"));
    h.enter();
    EXPECT_EQ(h.grid->GetText(2, 1), QString());
    EXPECT_EQ(h.grid->TextEntry(), QStringLiteral("NO"));
    EXPECT_EQ(h.editorCell(), (std::pair{2, 1}));
    h.grid->setTextEntry(QStringLiteral("YES"));
    h.enter();
    EXPECT_EQ(h.grid->GetText(2, 1), QStringLiteral("YES!"));
}

// Example: in the refused-cells case, Enter at (1,3) tries (1,4), which is refused. It then wraps
// to (2,1), also refused, and lands on (2,2). Starting from (5,1) with columns 2 to 4 locked, row
// 5 has no open cell left, so a sixth data row is appended and Rows goes from 6 to 7. A
// SetNextColumn naming a locked column moves on to the next open one.
TEST(ctlGrid, EnterAdvancesToTheNextCellTheHostAccepts)
{
    struct Case {
        const char* name;
        QList<int> locked;
        int fromRow;
        int fromCol;
        int nextColumn; // set in AfterValidate, -1 none
        QList<std::pair<int, int>> refused;
        std::pair<int, int> lands;
        int rowsAfter;
    };
    const Case cases[] = {
        {"skips locked columns", {2, 3}, 1, 1, -1, {}, {1, 4}, 6},
        {"wraps to the next row", {}, 2, 4, -1, {}, {3, 1}, 6},
        {"appends a row after the last", {2, 3, 4}, 5, 1, -1, {}, {6, 1}, 7},
        {"override to an open column", {}, 1, 2, 4, {}, {1, 4}, 6},
        {"override to a locked column", {3}, 1, 1, 3, {}, {1, 4}, 6},
        {"refused cells are passed over", {}, 1, 3, -1, {{1, 4}, {2, 1}}, {2, 2}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Host h;
        for (int col : c.locked)
            h.grid->SetColumnLock(col, true);
        h.spendFirstCommit();
        // Captures the case by reference, so it reads this iteration's nextColumn.
        QObject::connect(h.grid, &ctlGrid::AfterValidate, [&] {
            if (c.nextColumn >= 0)
                h.grid->SetNextColumn(c.nextColumn);
        });
        QList<std::pair<int, int>> entered;
        QObject::connect(h.grid, &ctlGrid::EnterCell, [&](bool& cancel) {
            entered << std::pair{h.grid->Row(), h.grid->Col()};
            cancel = c.refused.contains(std::pair{h.grid->Row(), h.grid->Col()});
        });
        h.open(c.fromRow, c.fromCol);
        // Clears what the opening itself recorded, so the count below covers only the advance and
        // the opening of the landing cell.
        entered.clear();
        h.keys(QStringLiteral("7"));
        h.enter();
        EXPECT_EQ(h.grid->GetText(c.fromRow, c.fromCol), QStringLiteral("7"));
        EXPECT_EQ(h.editorCell(), c.lands);
        EXPECT_EQ(h.grid->Rows(), c.rowsAfter);
        EXPECT_EQ(entered.count(c.lands), 2) << "once by the advance, once by the opening";
        EXPECT_TRUE(h.entry->hasFocus());

        // The override is used once: the next Enter moves on by one column.
        if (c.nextColumn >= 0) {
            // Unlocks the landing column, then disconnects every AfterValidate slot, the Host
            // counter included, so no override is set again. From (1,4) in five columns, the next
            // Enter then wraps to (2,1).
            h.grid->SetColumnLock(c.lands.second, false);
            QObject::disconnect(h.grid, &ctlGrid::AfterValidate, nullptr, nullptr);
            h.keys(QStringLiteral("8"));
            h.enter();
            EXPECT_EQ(h.editorCell(), (std::pair{2, 1}));
        }
    }
}

// From the last cell with every EnterCell refused, the value is still stored and one row is
// appended. The advance then stops with the editor hidden.
TEST(ctlGrid, EnterAdvanceStopsWhenTheHostRefusesEveryCell)
{
    Host h;
    h.spendFirstCommit();
    h.open(5, 4);
    QObject::connect(h.grid, &ctlGrid::EnterCell, [](bool& cancel) { cancel = true; });
    h.keys(QStringLiteral("9"));
    h.enter();
    EXPECT_EQ(h.grid->GetText(5, 4), QStringLiteral("9"));
    EXPECT_FALSE(h.entry->isVisible());
    EXPECT_EQ(h.grid->Rows(), 7) << "one row appended, then the advance gives up";
}

// Moving focus away hides the editor, discards the typing and skips AfterValidate. Opening a
// locked column shows no editor but still emits FocusEntry.
TEST(ctlGrid, EditorClosesWithoutCommitWhenTheFocusLeavesOrALockedColumnIsOpened)
{
    Host h;
    h.spendFirstCommit();
    h.grid->SetColumnLock(3, true);
    h.grid->SetText(2, 1, QStringLiteral("KEEP"));
    h.open(2, 1);
    h.keys(QStringLiteral("LOST"));
    h.cmdOther->setFocus();
    EXPECT_FALSE(h.entry->isVisible());
    EXPECT_EQ(h.grid->GetText(2, 1), QStringLiteral("KEEP"));
    EXPECT_EQ(h.afterValidates, 0);

    int focusEntries = 0;
    QObject::connect(h.grid, &ctlGrid::FocusEntry, [&] { ++focusEntries; });
    h.open(2, 3);
    EXPECT_FALSE(h.entry->isVisible());
    EXPECT_EQ(focusEntries, 1) << "raised on a locked column too";
}

// No commit is spent here, so the first scroll away is the refused first commit: the view scrolls
// back and the editor stays over row 2. The second scroll away is accepted, storing the text and
// hiding both the editor and the browse button.
TEST(ctlGrid, AnEntryRefusedAsItsCellScrollsAwayBringsTheCellBackAndAClickOnTheGridCommitsIt)
{
    Host h;
    h.grid->setRows(60);
    h.grid->SetColumnBrowse(1, true);
    auto* cmdEntry = h.grid->findChild<QPushButton*>(QStringLiteral("cmdEntry"));
    h.open(2, 1);
    h.keys(QStringLiteral("SCROLLED"));
    // The very first commit is refused: the cell comes back into view, the entry still open over it.
    h.grid->grid()->verticalScrollBar()->setValue(40);
    EXPECT_EQ(h.editorCell(), (std::pair{2, 1}));
    EXPECT_TRUE(h.grid->RowIsVisible(2));
    EXPECT_EQ(gridmoves::cellUnder(h.grid->grid(), h.entry), (std::pair{2, 1}));
    EXPECT_EQ(h.entry->geometry().right() + 1, cmdEntry->geometry().left()) << "the browse button goes with it";
    EXPECT_EQ(h.entry->y(), cmdEntry->y());
    EXPECT_EQ(h.grid->TextEntry(), QStringLiteral("SCROLLED"));
    EXPECT_EQ(h.grid->GetText(2, 1), QString());
    h.grid->grid()->verticalScrollBar()->setValue(40);
    EXPECT_FALSE(h.entry->isVisible());
    EXPECT_FALSE(cmdEntry->isVisible());
    EXPECT_EQ(h.grid->GetText(2, 1), QStringLiteral("SCROLLED"));
    EXPECT_EQ(h.afterValidates, 1);
    // Scrolls back to the top so row 2 is in view again for the next opening.
    h.grid->grid()->verticalScrollBar()->setValue(0);

    // A click on another cell validates the entry before the editor moves there.
    h.open(2, 1);
    h.keys(QStringLiteral("CLICKED"));
    FlexGrid* view = h.grid->grid();
    // View model row 3 is the control's row 4, as the editorCell check after the click shows.
    const QPoint at = view->visualRect(view->model()->index(3, 2)).center();
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        // Focus is given with the mouse reason before each event, as a real click would do.
        view->setFocus(Qt::MouseFocusReason);
        QApplication::sendEvent(view->viewport(), &event);
    }
    EXPECT_EQ(h.grid->GetText(2, 1), QStringLiteral("CLICKED"));
    EXPECT_EQ(h.afterValidates, 2);
    EXPECT_EQ(h.editorCell(), (std::pair{4, 2}));
    EXPECT_EQ(h.grid->TextEntry(), QString());
}

// The editor and the browse button share the column's width, with the button at its right edge.
// Browse runs the host's handler, and the editor then shows the text that handler put in the cell.
// A width of 1200 reads back only within 30 of itself, while 0 reads back as exactly 0.
TEST(ctlGrid, BrowseButtonSitsAtTheRightOfABrowseColumn)
{
    Host h;
    h.grid->SetColumnBrowse(2, true);
    auto* cmdEntry = h.grid->findChild<QPushButton*>(QStringLiteral("cmdEntry"));
    int browsed = 0;
    QObject::connect(h.grid, &ctlGrid::Browse, [&] {
        ++browsed;
        h.grid->SetText(h.grid->Row(), h.grid->Col(), QStringLiteral("PICKED"));
    });
    h.open(1, 2);
    ASSERT_TRUE(cmdEntry->isVisible());
    EXPECT_EQ(h.entry->geometry().right() + 1, cmdEntry->geometry().left());
    EXPECT_EQ(h.entry->width() + cmdEntry->width(), h.grid->grid()->columnWidth(2));
    h.keys(QStringLiteral("TYPED"));
    cmdEntry->click();
    EXPECT_EQ(browsed, 1);
    EXPECT_EQ(h.grid->TextEntry(), QStringLiteral("PICKED"));
    h.open(1, 1);
    EXPECT_FALSE(cmdEntry->isVisible());

    EXPECT_NEAR(h.grid->GetColWidth(2), 1200, 30);
    h.grid->SetColWidth(3, 0);
    EXPECT_EQ(h.grid->GetColWidth(3), 0);
}

TEST(ctlGrid, RowOperationsKeepNumbersAndColours)
{
    Host h(3);
    h.grid->SetText(0, 0, QStringLiteral("#"));
    for (int r = 1; r <= 5; ++r)
        h.grid->SetText(r, 1, QStringLiteral("R%1").arg(r));
    // Column 0 numbers the rows by itself, since only row 0's "#" was set there.
    EXPECT_EQ(h.grid->GetText(4, 0), QStringLiteral("4"));

    // Removing a middle row shifts later rows up and renumbers them.
    h.grid->RemoveRow(2);
    EXPECT_EQ(h.grid->Rows(), 5);
    for (int r = 1; r < 5; ++r)
        EXPECT_EQ(h.grid->GetText(r, 0), QString::number(r));
    EXPECT_EQ(h.grid->GetText(2, 1), QStringLiteral("R3"));

    h.grid->SetText(4, 2, QStringLiteral("X"));
    h.grid->RemoveRow(4); // the last row stays, emptied but for its number
    EXPECT_EQ(h.grid->Rows(), 5);
    EXPECT_EQ(h.grid->GetText(4, 0), QStringLiteral("4"));
    EXPECT_EQ(h.grid->GetText(4, 1), QString());
    EXPECT_EQ(h.grid->GetText(4, 2), QString());

    // An inserted row is blank and shifts data down, but numbers stay with positions, so the new
    // last row, 5, has none.
    h.grid->InsertRow(1);
    EXPECT_EQ(h.grid->Rows(), 6);
    EXPECT_EQ(h.grid->GetText(1, 1), QString());
    EXPECT_EQ(h.grid->GetText(2, 1), QStringLiteral("R1"));
    EXPECT_EQ(h.grid->GetText(5, 0), QString()) << "numbers stay by position";

    FlexGrid* g = h.grid->grid();
    h.grid->setRow(1);
    h.grid->setCol(1);
    // Rows 0 and 6 lie outside the data rows of this six-row grid; they paint nothing and keep the
    // current cell.
    h.grid->SetRowBackColor(0, Qt::cyan);
    h.grid->SetRowBackColor(6, Qt::cyan);
    EXPECT_EQ(std::pair(h.grid->Row(), h.grid->Col()), std::pair(1, 1));
    for (int r = 0; r < g->rowCount(); ++r)
        EXPECT_EQ(g->item(r, 1) ? g->item(r, 1)->background().style() : Qt::NoBrush, Qt::NoBrush);
    // Control row 3 paints view row 2 from column 1 on, and it leaves the current cell at (3,2),
    // the last column of this three-column grid.
    h.grid->SetRowBackColor(3, Qt::cyan);
    EXPECT_EQ(g->item(2, 1)->background().color(), QColor(Qt::cyan));
    EXPECT_EQ(g->item(2, 2)->background().color(), QColor(Qt::cyan));
    EXPECT_EQ(g->item(2, 0)->background().style(), Qt::NoBrush) << "column 0 keeps its colour";
    EXPECT_EQ(std::pair(h.grid->Row(), h.grid->Col()), std::pair(3, 2));
}

// For every move in gridmoves::kMoves, typing at (3,2) must never appear in any other cell. A
// visible editor must lie over the current cell.
TEST(ctlGrid, WhateverMovesTheCellTheEntryNeverWritesElsewhere)
{
    using gridmoves::Move;
    for (const Move move : gridmoves::kMoves) {
        SCOPED_TRACE(gridmoves::describe(move));
        Host h;
        h.spendFirstCommit();
        h.grid->setRows(60);
        FlexGrid* view = h.grid->grid();
        h.open(3, 2);
        h.keys(QStringLiteral("TYPED"));
        gridmoves::makeMove(view, 3, 2, move);
        // What was typed is in its own cell once committed, or nowhere.
        for (int r = 1; r < h.grid->Rows(); ++r) {
            for (int c = 1; c < h.grid->Cols(); ++c) {
                if (r != 3 || c != 2)
                    EXPECT_NE(h.grid->GetText(r, c), QStringLiteral("TYPED")) << r << "," << c;
            }
        }
        if (h.entry->isVisible())
            EXPECT_EQ(gridmoves::cellUnder(view, h.entry), (std::pair{h.grid->Row(), h.grid->Col()}));
        // Only the two scroll moves have further checks on where the typing ended up.
        if (move != Move::ScrollStep && move != Move::ScrollAway)
            continue;
        // Scrolling moves no cell: the typing is kept, in the editor still over
        // its cell or, once that cell left the view, committed there.
        if (move == Move::ScrollStep) {
            EXPECT_EQ(h.editorCell(), (std::pair{3, 2}));
            EXPECT_EQ(h.grid->TextEntry(), QStringLiteral("TYPED"));
            h.enter();
        } else {
            EXPECT_FALSE(h.entry->isVisible());
            EXPECT_EQ(h.afterValidates, 1) << "committed as it left the view";
        }
        EXPECT_EQ(h.grid->GetText(3, 2), QStringLiteral("TYPED"));
    }
}
