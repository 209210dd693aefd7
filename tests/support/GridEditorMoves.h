#pragma once

// The rule every grid edited through FlexGridEditors keeps: whatever moves the
// current cell or the focus while an editor is open (Tab, Shift+Tab, an arrow,
// a click on another cell, scrolling), what was typed stays in the cell it was
// typed in, and the editor either stands over the current cell or is closed;
// Tab and Shift+Tab leave the grid.

#include "support/ModalDriver.h"

#include "platform/ui/FlexGrid.h"
#include "platform/ui/FlexGridEditors.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QWindow>

#include <algorithm>

namespace gridmoves {

enum class Move { Tab, BackTab, Arrow, Click, ScrollStep, ScrollAway };

inline const char* describe(Move m)
{
    switch (m) {
    case Move::Tab: return "Tab";
    case Move::BackTab: return "Shift+Tab";
    case Move::Arrow: return "Down arrow";
    case Move::Click: return "click on another cell";
    case Move::ScrollStep: return "scroll by a step";
    case Move::ScrollAway: return "scroll the cell out of view";
    }
    return "";
}

inline constexpr Move kMoves[] = {Move::Tab, Move::BackTab, Move::Arrow, Move::Click, Move::ScrollStep,
                                  Move::ScrollAway};

// A mouse click on a data cell (rows from 1): the grid takes the focus, then the cell.
inline void clickCell(FlexGrid* grid, int row, int col)
{
    grid->window()->activateWindow();
    QApplication::setActiveWindow(grid->window());
    grid->setFocus(Qt::MouseFocusReason);
    const QModelIndex index = grid->model()->index(row - 1, col);
    grid->scrollTo(index);
    const QPoint at = grid->visualRect(index).center();
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &event);
    }
}

// The cell under the editor's top left corner (rows from 1; {0, -1} when none).
inline std::pair<int, int> cellUnder(FlexGrid* grid, const QWidget* editor)
{
    const QPoint probe = grid->viewport()->mapFromGlobal(editor->mapToGlobal(QPoint(4, 4)));
    const QModelIndex at = grid->indexAt(probe);
    return at.isValid() ? std::pair{at.row() + 1, at.column()} : std::pair{0, -1};
}

// Cells holding the text.
inline int cellsHolding(FlexGrid* grid, const QString& text)
{
    int n = 0;
    for (int r = 1; r < grid->rows(); ++r)
        for (int c = 0; c < grid->cols(); ++c)
            n += grid->textMatrix(r, c).startsWith(text);
    return n;
}

inline bool hasFocus(const QWidget* editor)
{
    const QWidget* f = QApplication::focusWidget();
    return f && (f == editor || editor->isAncestorOf(f));
}

// Keys as the display delivers them to a window, active or not: to the control
// that holds the window's focus. (On a display without a window manager the
// window stays inactive after a message box closes: no control of it has the
// application's focus, and the keys still reach the window.)
inline void pressOnWindow(QWidget* window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                          const QString& text = {})
{
    for (auto type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, modifiers, text);
        QApplication::sendEvent(window->windowHandle(), &event);
    }
}

inline void typeOnWindow(QWidget* window, const QString& text)
{
    for (const QChar c : text)
        pressOnWindow(window, c.toUpper().unicode(), Qt::NoModifier, QString(c));  // Latin-1 key codes: the upper-case code
}

// Makes the move while an editor over (row, col) has the focus: the keys go
// to the focused control, the click to the cell below and right of it.
inline void makeMove(FlexGrid* grid, int row, int col, Move move)
{
    const auto press = [](int key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        if (QWidget* focus = QApplication::focusWidget())
            QApplication::sendEvent(focus, &event);
    };
    QScrollBar* bar = grid->verticalScrollBar();
    switch (move) {
    case Move::Tab:
        press(Qt::Key_Tab, Qt::NoModifier);
        break;
    case Move::BackTab:
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        break;
    case Move::Arrow:
        press(Qt::Key_Down, Qt::NoModifier);
        break;
    case Move::Click:
        clickCell(grid, row + 1, col + 1);
        break;
    case Move::ScrollStep:
        bar->setValue(bar->value() + bar->singleStep());
        break;
    case Move::ScrollAway:
        bar->setValue(bar->maximum());
        break;
    }
    QApplication::processEvents();
}

// Clicks the cell (row, col), types into the editor the window lays over it,
// makes the move and checks the rule; when an editor is then open with the
// focus, the user types on, and that goes into the cell it stands over.
// The grid gets rows enough to scroll; `tag` keeps each case's texts apart.
inline void checkMove(WindowDriver& w, FlexGrid* grid, int row, int col, Move move, int tag = 0)
{
    SCOPED_TRACE(describe(move));
    auto* editors = grid->findChild<FlexGridEditors*>();
    ASSERT_NE(editors, nullptr);
    if (grid->rows() < 40)
        grid->setRows(40);
    clickCell(grid, row, col);
    QWidget* editor = editors->visibleEditor();
    ASSERT_NE(editor, nullptr) << "no editor opened over " << row << "," << col;
    const QString first = QStringLiteral("MEDICINES%1").arg(tag);
    w.type(editor->objectName(), first);
    ASSERT_EQ(grid->textMatrix(row, col), first);

    makeMove(grid, row, col, move);

    EXPECT_TRUE(grid->textMatrix(row, col).startsWith(first)) << "the text left the cell it was typed in";
    EXPECT_EQ(cellsHolding(grid, first), 1);
    if (move == Move::Tab || move == Move::BackTab) {
        // Tab leaves the grid for the next (or the previous) control: the
        // current cell stays where it was, and the grid's editors are no stops.
        EXPECT_EQ((std::pair{grid->row(), grid->col()}), (std::pair{row, col})) << "Tab moved the current cell";
        const QWidget* focus = QApplication::focusWidget();
        bool onEditor = false;
        for (int c = 0; c < grid->cols(); ++c) {
            const QWidget* e = editors->editorFor(c);
            onEditor = onEditor || (e && focus && (e == focus || e->isAncestorOf(focus)));
        }
        EXPECT_TRUE(focus && focus != grid && !grid->isAncestorOf(focus) && !onEditor)
            << "the focus stayed with the grid, on " << (focus ? focus->objectName().toStdString() : "nobody");
        return;
    }
    QWidget* open = editors->visibleEditor();
    if (!open)
        return;
    const std::pair current{grid->row(), grid->col()};
    EXPECT_EQ(cellUnder(grid, open), current) << "the editor stands over another cell than the current one";
    if (!hasFocus(open))
        return;
    const QString more = QStringLiteral("ABC%1").arg(tag);
    // A column of ages, amounts or dates takes no such text: typed there, it
    // would hold the editor until put right (another rule, checked on its own).
    if (editors->refusal(current.second, more).refused())
        return;
    w.type(open->objectName(), more);
    EXPECT_EQ(grid->textMatrix(current.first, current.second), more);
    if (current != std::pair{row, col}) {
        EXPECT_TRUE(grid->textMatrix(row, col).startsWith(first));
    }
    EXPECT_EQ(cellsHolding(grid, more), 1);
}

} // namespace gridmoves
