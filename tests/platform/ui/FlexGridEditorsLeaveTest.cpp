// An editor several cells tall, and the commit of an open edit when the
// current cell leaves the cell it is open over.
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FlexGridEditors.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A grid of notes whose editor writes only when the edit is left.
struct NotesWindow {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    FlexGrid* grid = new FlexGrid(window.get());
    QPlainTextEdit* note = new QPlainTextEdit(window.get());
    FlexGridEditors* editors = new FlexGridEditors(grid, window.get());

    NotesWindow()
    {
        window->resize(700, 300);
        grid->setGeometry(10, 10, 600, 200);
        grid->setColumnCount(3);
        grid->setRows(4);
        editors->addTextBox(note, FlexGridEditors::Options().noWriteBack().commitOnLeave().tall(5));
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
    }
    void openAt(int row, int col, const QString& text)
    {
        grid->setCurrentCell(row - 1, col);
        ASSERT_EQ(editors->place(), note);
        note->setPlainText(text);
    }
    // What a click on another cell does: the grid takes the focus, then the cell moves.
    void clickCell(int row, int col)
    {
        grid->setFocus(Qt::MouseFocusReason);
        grid->setCurrentCell(row - 1, col);
    }
    QStringList cells() const
    {
        QStringList all;
        for (int r = 1; r < grid->rows(); ++r)
            for (int c = 0; c < grid->cols(); ++c)
                all << grid->textMatrix(r, c);
        return all;
    }
};

} // namespace

TEST(FlexGridEditorsLeave, ATallEditorSpansItsCells)
{
    NotesWindow w;
    w.openAt(2, 1, QString());
    EXPECT_EQ(w.note->height(), 5 * w.grid->rowHeight(1));
    EXPECT_EQ(w.note->width(), w.grid->columnWidth(1));
}

TEST(FlexGridEditorsLeave, AClickOnAnotherCellCommitsTheOpenEditWhereItWasOpen)
{
    NotesWindow w;
    w.openAt(1, 0, QStringLiteral("Asthma"));
    EXPECT_EQ(w.grid->textMatrix(1, 0), QString()) << "this editor writes only on leaving";
    w.clickCell(2, 1);
    EXPECT_FALSE(w.note->isVisible());
    EXPECT_EQ(w.grid->textMatrix(1, 0), QStringLiteral("Asthma"));
    EXPECT_EQ(w.cells().join(QLatin1Char(',')), QStringLiteral("Asthma,,,,,,,,"));
}

TEST(FlexGridEditorsLeave, AClosedEditorWritesNowhere)
{
    const struct {
        const char* name;
        bool viaFocus;  // closed by a click elsewhere that has run its course, else hidden by the window
    } cases[] = {{"hidden", false}, {"focus left earlier", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NotesWindow w;
        w.openAt(1, 0, QStringLiteral("stale"));
        if (c.viaFocus) {
            w.grid->setFocus(Qt::MouseFocusReason);
            QApplication::processEvents();
        } else {
            w.editors->hideEditors();
        }
        // Moves by the keyboard, the first of them leaving the cell the editor was over.
        w.grid->setCurrentCell(0, 1);
        w.grid->setCurrentCell(1, 1);
        w.grid->setCurrentCell(1, 2);
        EXPECT_FALSE(w.cells().contains(QStringLiteral("stale")));
    }
}

TEST(FlexGridEditorsLeave, ScrollingTheCellOutOfViewCommitsTheOpenEditBeforeItCloses)
{
    NotesWindow w;
    w.grid->setRows(40);
    w.openAt(2, 1, QStringLiteral("Asthma"));
    QScrollBar* bar = w.grid->verticalScrollBar();
    bar->setValue(bar->value() + bar->singleStep());
    EXPECT_TRUE(w.note->isVisible()) << "one step keeps the cell in view";
    EXPECT_EQ(w.grid->textMatrix(2, 1), QString());
    bar->setValue(bar->maximum());
    EXPECT_FALSE(w.note->isVisible());
    EXPECT_EQ(w.grid->textMatrix(2, 1), QStringLiteral("Asthma"));
    EXPECT_EQ(w.cells().count(QStringLiteral("Asthma")), 1);
}
