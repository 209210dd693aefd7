/*
 * Exercises FlexGridEditors, which shows one editor widget over the grid's current cell and writes
 * the editor's text back into that cell. EditorWindow builds a five-column grid with a text box, a
 * list combo and a date mask, maps columns 2 and 4 to the combo and the mask, and leaves the other
 * columns to the text box. Each test moves the current cell, calls place() and then drives keys or
 * choices through WindowDriver. It then checks the cell text, the editor's geometry and focus, and
 * the signals FlexGridEditors emits.
 */
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FlexGridEditors.h"
#include "support/ModalDriver.h"
#include "support/DropDowns.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A window with a family-style grid and its three hidden editors.
struct EditorWindow {
    // Declared first so that it exists before the members below pass window.get() as their parent,
    // because members are initialised in declaration order. Every widget is its child and is
    // destroyed with it.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    FlexGrid* grid = new FlexGrid(window.get());
    QLineEdit* txtFlx = new QLineEdit(window.get());
    QComboBox* cmbFlx = new QComboBox(window.get());
    QLineEdit* mskBirthDate = new QLineEdit(window.get());
    QPushButton* cmdOther = new QPushButton(QStringLiteral("Other"), window.get());
    // Declared after the grid so that it can be handed a grid that already exists; the constructor
    // registers the three editors on it.
    FlexGridEditors* editors = new FlexGridEditors(grid, window.get());

    EditorWindow()
    {
        window->resize(900, 400);
        grid->setObjectName(QStringLiteral("FCFlexGrid"));
        txtFlx->setObjectName(QStringLiteral("txtFlx"));
        cmbFlx->setObjectName(QStringLiteral("cmbFlx"));
        mskBirthDate->setObjectName(QStringLiteral("mskBirthDate"));
        cmdOther->setObjectName(QStringLiteral("cmdOther"));
        grid->setGeometry(30, 40, 800, 300);
        cmdOther->setGeometry(30, 360, 80, 24);
        grid->setFormatString(QStringLiteral("Name|Age|Civil Status|Number|Birthdate"));
        // The zero width of column 3 makes it the hidden column that the first test places a
        // zero-wide editor over.
        grid->setColWidths({2000, 600, 1300, 0, 1800});
        grid->setRows(3);
        cmbFlx->addItems({QStringLiteral("SINGLE"), QStringLiteral("MARRIED")});
        // No setColumnEditor call names the text box, yet the tests get it for columns 0, 1 and 3.
        // It therefore serves every column that has no editor of its own.
        editors->addTextBox(txtFlx, FlexGridEditors::Options().upperCased());
        // The offsets lift the combo above the cell's top, and ownHeight keeps the combo's height
        // in place of the cell's. With keepsItsText the combo keeps its last choice when it is
        // placed over another cell, as the second test shows.
        editors->addComboBox(cmbFlx, FlexGridEditors::Options().offsets(0, -20).ownHeight().keepsItsText());
        editors->addDateMask(mskBirthDate, FlexGridEditors::Options().keepsItsText());
        editors->setColumnEditor(2, cmbFlx);
        editors->setColumnEditor(4, mskBirthDate);
        // The window is shown, activated and made the active window because a widget only reports
        // hasFocus() inside the active window, and the focus checks depend on that.
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
    }

    // setCurrentCell counts data rows from zero, while textMatrix and row() count the header as
    // row 0. So placeAt(2, 0) edits textMatrix(2, 0). Returns the editor that place() showed, or
    // nullptr.
    QWidget* placeAt(int row, int col)
    {
        grid->setCurrentCell(row - 1, col);
        return editors->place();
    }
};

} // namespace

TEST(FlexGridEditors, PlacesEachColumnsEditorOverTheCellWithItsOffsets)
{
    EditorWindow w;
    EXPECT_FALSE(w.txtFlx->isVisible());
    EXPECT_FALSE(w.mskBirthDate->isVisible());
    // A date mask that holds no digits reads as blankDate(): its separators with a space in every
    // digit place.
    EXPECT_EQ(FlexGridEditors::text(w.mskBirthDate), FlexGridEditors::blankDate());
    EXPECT_EQ(FlexGridEditors::blankDate(), QStringLiteral("  /  /    "));

    w.grid->setTextMatrix(2, 0, QStringLiteral("ANA"));
    ASSERT_EQ(w.placeAt(2, 0), w.txtFlx);
    // The third argument maps the cell into the window's coordinates, the same coordinates as the
    // editor's geometry(), since the editor is a child of the window.
    const QRect cell = w.editors->cellRect(2, 0, w.window.get());
    EXPECT_EQ(w.txtFlx->geometry(), cell);
    // The header occupies row 0 at the grid's top, so data row 2 starts further down.
    EXPECT_GT(cell.top(), w.grid->geometry().top()) << "below the header row";
    EXPECT_EQ(cell.width(), w.grid->columnWidth(0));
    EXPECT_TRUE(w.txtFlx->isVisible());
    EXPECT_TRUE(w.txtFlx->hasFocus());
    EXPECT_EQ(w.txtFlx->text(), QStringLiteral("ANA"));
    EXPECT_EQ(w.txtFlx->selectedText(), QStringLiteral("ANA"));

    // The combo: lifted 20 twips, its own height, the other editors hidden.
    ASSERT_EQ(w.placeAt(1, 2), w.cmbFlx);
    const QRect comboCell = w.editors->cellRect(1, 2, w.window.get());
    // Only the top is shifted, by twips(-20) in y; the x position and the width still follow the
    // cell.
    EXPECT_EQ(w.cmbFlx->geometry().topLeft(), comboCell.topLeft() + QPoint(0, twips(-20)));
    EXPECT_EQ(w.cmbFlx->width(), comboCell.width());
    EXPECT_FALSE(w.txtFlx->isVisible());

    // A hidden column gets the text box zero wide, right where the column sits.
    ASSERT_EQ(w.placeAt(1, 3), w.txtFlx);
    // Column 3 has width 0, so the text box is zero wide. Its x is one pixel past the right edge
    // of column 2, which is where column 3 begins.
    EXPECT_EQ(w.txtFlx->width(), 0);
    EXPECT_EQ(w.txtFlx->x(), comboCell.right() + 1);

    // No current data row: nothing is placed.
    w.grid->setCurrentCell(-1, -1);
    EXPECT_EQ(w.editors->place(), nullptr);
    EXPECT_EQ(w.editors->visibleEditor(), nullptr);
}

TEST(FlexGridEditors, WritesTheWholeTextBackAtEachChangeAndUpperCasesTypedKeys)
{
    EditorWindow w;
    WindowDriver d(w.window.get());
    QStringList written;
    // Records each write as "row,col=text" so the test can check both the first write and the last
    // one.
    QObject::connect(w.editors, &FlexGridEditors::cellWritten,
                     [&](int r, int c, const QString& t) { written << QStringLiteral("%1,%2=%3").arg(r).arg(c).arg(t); });

    w.placeAt(1, 0);
    d.type(QStringLiteral("txtFlx"), QStringLiteral("de la cruz"));
    EXPECT_EQ(w.grid->textMatrix(1, 0), QStringLiteral("DE LA CRUZ"));
    EXPECT_EQ(written.last(), QStringLiteral("1,0=DE LA CRUZ"));
    // The first entry is a single "D", so the cell is written at each keystroke and not only when
    // editing ends.
    EXPECT_EQ(written.at(0), QStringLiteral("1,0=D")) << "each key reaches the cell";
    // insert() adds the text without key events, so upper-casing does not apply to it, yet the
    // change is still written to the cell.
    w.txtFlx->insert(QStringLiteral(" jr")); // pasted text is not upper-cased
    EXPECT_EQ(w.grid->textMatrix(1, 0), QStringLiteral("DE LA CRUZ jr"));

    w.placeAt(1, 2);
    d.select(QStringLiteral("cmbFlx"), QStringLiteral("MARRIED"));
    EXPECT_EQ(w.grid->textMatrix(1, 2), QStringLiteral("MARRIED"));
    // Keeps its last choice on the next row instead of loading the empty cell.
    w.placeAt(2, 2);
    EXPECT_EQ(w.cmbFlx->currentText(), QStringLiteral("MARRIED"));
    EXPECT_EQ(w.grid->textMatrix(2, 2), QString());
    // Choosing the item it already shows is a choice all the same.
    d.select(QStringLiteral("cmbFlx"), QStringLiteral("MARRIED"));
    EXPECT_EQ(w.grid->textMatrix(2, 2), QStringLiteral("MARRIED"));

    w.placeAt(2, 4);
    d.type(QStringLiteral("mskBirthDate"), QStringLiteral("0315"));
    // The four digits fill month and day and skip over the separators; the year places are left as
    // spaces.
    EXPECT_EQ(w.grid->textMatrix(2, 4), QStringLiteral("03/15/    "));
    d.type(QStringLiteral("mskBirthDate"), QString());
    // After an empty text is typed, the cell holds blankDate() and not an empty string.
    EXPECT_EQ(w.grid->textMatrix(2, 4), FlexGridEditors::blankDate());
}

TEST(FlexGridEditors, AListOnlyComboKeepsACellTextThatIsNoEntryOfItsList)
{
    // A status another window stored, beside one of the list's entries.
    EditorWindow w;
    WindowDriver d(w.window.get());
    // "WIDOWED" is not in the combo's list; row 2 holds one of the list's own entries.
    w.grid->setTextMatrix(1, 2, QStringLiteral("WIDOWED"));
    w.grid->setTextMatrix(2, 2, QStringLiteral("MARRIED"));

    ASSERT_EQ(w.placeAt(1, 2), w.cmbFlx);
    // The combo shows the cell's text even though that text is no entry of its list.
    EXPECT_EQ(FlexGridEditors::text(w.cmbFlx), QStringLiteral("WIDOWED"));
    // Its list opens over the cell (the editor stays open for it) and closes on the text.
    dropdowns::open(w.cmbFlx);
    EXPECT_TRUE(w.cmbFlx->view()->isVisible());
    // Escape in the popup only closes the list. The editor stays visible and still shows
    // "WIDOWED".
    QTest::keyClick(w.cmbFlx->view(), Qt::Key_Escape);
    EXPECT_TRUE(w.cmbFlx->isVisible());
    EXPECT_EQ(w.cmbFlx->currentText(), QStringLiteral("WIDOWED"));

    // Escape closes it on what it holds.
    d.key(QStringLiteral("cmbFlx"), Qt::Key_Escape);
    EXPECT_EQ(w.grid->textMatrix(1, 2), QStringLiteral("WIDOWED"));
    ASSERT_EQ(w.placeAt(1, 2), w.cmbFlx);
    d.select(QStringLiteral("cmbFlx"), QStringLiteral("SINGLE"));
    EXPECT_EQ(w.grid->textMatrix(1, 2), QStringLiteral("SINGLE"));
    d.key(QStringLiteral("cmbFlx"), Qt::Key_Escape);
    EXPECT_EQ(w.grid->textMatrix(1, 2), QStringLiteral("SINGLE")) << "Escape keeps the entry chosen";

    // Over an entry the list is its own again: the text held for the other cell is gone.
    ASSERT_EQ(w.placeAt(2, 2), w.cmbFlx);
    EXPECT_EQ(w.cmbFlx->currentText(), QStringLiteral("MARRIED"));
    // Placing the combo over an entry leaves it with exactly its two items, so the extra "WIDOWED"
    // text is gone.
    EXPECT_EQ(d.items(QStringLiteral("cmbFlx")), (QStringList{QStringLiteral("SINGLE"), QStringLiteral("MARRIED")}));
    EXPECT_EQ(w.grid->textMatrix(1, 2), QStringLiteral("SINGLE"));
}

// Editors living inside the grid's viewport, as the windows lay them out:
// the focus goes from one editor to the next without passing through the
// grid, whose Tab navigation would move the current cell.
TEST(FlexGridEditors, EditorsInsideTheGridHandOverWithoutMovingTheCell)
{
    QWidget window;
    window.resize(600, 300);
    auto* grid = new FlexGrid(&window);
    grid->setGeometry(10, 10, 560, 260);
    grid->setFormatString(QStringLiteral("Name|Status|Birthdate|Sex"));
    grid->setRows(3);
    // The editors are children of the viewport here, not of the window, so handing the focus
    // between them happens inside the grid.
    auto* text = new QLineEdit(grid->viewport());
    auto* combo = new QComboBox(grid->viewport());
    combo->addItems({QStringLiteral("SINGLE"), QStringLiteral("MARRIED")});
    auto* mask = new QLineEdit(grid->viewport());
    // Declared after window, so it is destroyed first, while the grid it refers to still exists.
    FlexGridEditors editors(grid);
    editors.addTextBox(text);
    editors.addComboBox(combo, FlexGridEditors::Options().keepsItsText());
    editors.addDateMask(mask, FlexGridEditors::Options().keepsItsText());
    editors.setColumnEditor(1, combo);
    editors.setColumnEditor(2, mask);
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);

    // Passes the focus from text box to combo to mask, then to the text box for column 3, and from
    // the text box to itself for column 0.
    for (const int col : {0, 1, 2, 3, 0}) {
        SCOPED_TRACE(col);
        grid->setCurrentCell(1, col);
        QWidget* placed = editors.place();
        ASSERT_NE(placed, nullptr);
        EXPECT_TRUE(placed->hasFocus());
        // setCurrentCell(1, col) makes row() 2. Row and column must both be unchanged after the
        // focus moved.
        EXPECT_EQ(grid->row(), 2);
        EXPECT_EQ(grid->col(), col);
        EXPECT_EQ(editors.visibleEditor(), placed);
    }
}

TEST(FlexGridEditors, HandsKeysFocusAndCellMovesToTheWindow)
{
    EditorWindow w;
    WindowDriver d(w.window.get());
    QList<int> keys;
    // handled is passed by reference. Setting it to true for every key but Left lets the window
    // consume those keys, while Left goes on to the box.
    QObject::connect(w.editors, &FlexGridEditors::keyPressed, [&](QWidget* e, int key, bool& handled) {
        EXPECT_EQ(e, w.txtFlx);
        keys << key;
        handled = key != Qt::Key_Left; // Left still moves the cursor in the box
    });
    QStringList moves;
    QObject::connect(w.editors, &FlexGridEditors::cellEntered,
                     [&](int r, int c) { moves << QStringLiteral("enter %1,%2").arg(r).arg(c); });
    QObject::connect(w.editors, &FlexGridEditors::cellLeft,
                     [&](int r, int c) { moves << QStringLiteral("leave %1,%2").arg(r).arg(c); });
    QWidget* lost = nullptr;
    QObject::connect(w.editors, &FlexGridEditors::focusLost, [&](QWidget* e) { lost = e; });

    w.placeAt(1, 0);
    // The first placement's enter event is discarded, so the list starts with the move away from
    // row 1.
    moves.clear();
    w.placeAt(2, 0);
    w.placeAt(1, 1);
    // Each move first reports leaving the old cell and then entering the new one, both with the
    // one-based rows of textMatrix.
    EXPECT_EQ(moves, (QStringList{QStringLiteral("leave 1,0"), QStringLiteral("enter 2,0"),
                                  QStringLiteral("leave 2,0"), QStringLiteral("enter 1,1")}));

    d.type(QStringLiteral("txtFlx"), QStringLiteral("42"));
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter), int(Qt::Key_Up), int(Qt::Key_Down),
                    int(Qt::Key_Right), int(Qt::Key_Left)})
        d.key(QStringLiteral("txtFlx"), key);
    // After "42" the cursor sits at 2. Right is handled and does nothing, so only the unhandled
    // Left moves it, to 1.
    EXPECT_EQ(w.txtFlx->cursorPosition(), 1) << "an unhandled Left reaches the box";
    EXPECT_EQ(w.grid->textMatrix(1, 1), QStringLiteral("42"));
    // Escape closes the editor; what was typed stays in its cell.
    d.key(QStringLiteral("txtFlx"), Qt::Key_Escape);
    // The keypad Enter arrives as Key_Return, and Escape is reported before it closes the editor.
    EXPECT_EQ(keys, (QList<int>{Qt::Key_Return, Qt::Key_Return, Qt::Key_Up, Qt::Key_Down,
                                Qt::Key_Right, Qt::Key_Left, Qt::Key_Escape}));
    EXPECT_EQ(w.grid->textMatrix(1, 1), QStringLiteral("42"));
    EXPECT_FALSE(w.txtFlx->isVisible());
    w.placeAt(1, 1);

    // Moving the focus outside the editors emits focusLost for the editor that had it and hides
    // that editor.
    w.cmdOther->setFocus();
    EXPECT_EQ(lost, w.txtFlx);
    EXPECT_FALSE(w.txtFlx->isVisible());
}

TEST(FlexGridEditors, AppendsARowAfterABoundResultAndScrollsItToTheTop)
{
    EditorWindow w;
    QList<QVariantList> rows;
    // 40 rows give the grid more rows than fit in its viewport, so showing the last one needs
    // scrolling.
    for (int i = 0; i < 40; ++i)
        rows.append({QStringLiteral("MEMBER %1").arg(i), i});
    w.grid->clearRows();
    w.grid->bind(Recordset({QStringLiteral("Name"), QStringLiteral("Age")}, {}, rows));
    // 40 bound rows plus the header row.
    EXPECT_EQ(w.grid->rows(), 41);

    // appendRow returns the new row's textMatrix index, 41, and leaves the last bound row
    // untouched.
    EXPECT_EQ(w.editors->appendRow(), 41);
    EXPECT_EQ(w.grid->rows(), 42);
    EXPECT_EQ(w.grid->textMatrix(41, 0), QString());
    EXPECT_EQ(w.grid->textMatrix(40, 0), QStringLiteral("MEMBER 39"));
    // A scroll bar value above zero shows that appending scrolled the grid.
    EXPECT_GT(w.grid->verticalScrollBar()->value(), 0);
    EXPECT_GE(w.grid->rowViewportPosition(40), 0) << "the new row is in view";

    // Data row 40 counted from zero is textMatrix row 41, the appended row; its editor's centre
    // must land inside the viewport.
    w.grid->setCurrentCell(40, 0);
    ASSERT_EQ(w.editors->place(), w.txtFlx);
    EXPECT_TRUE(w.grid->viewport()->rect().contains(
        w.grid->viewport()->mapFrom(w.window.get(), w.txtFlx->geometry().center())));
}

TEST(FlexGridEditors, MultiLineBoxWritesBackAndPassesUnhandledEnter)
{
    EditorWindow w;
    // A QPlainTextEdit is accepted as a text box and gets the same upper-casing option.
    auto* txtNotes = new QPlainTextEdit(w.window.get());
    txtNotes->setObjectName(QStringLiteral("txtNotes"));
    w.editors->addTextBox(txtNotes, FlexGridEditors::Options().upperCased());
    w.editors->setColumnEditor(1, txtNotes);
    WindowDriver d(w.window.get());

    ASSERT_EQ(w.placeAt(1, 1), txtNotes);
    d.type(QStringLiteral("txtNotes"), QStringLiteral("ab\ncd"));
    // The typed newline stays in the cell. No keyPressed handler is connected, so Enter reaches
    // the multi-line box, and the upper-casing applies to each letter.
    EXPECT_EQ(w.grid->textMatrix(1, 1), QStringLiteral("AB\nCD"));
}
