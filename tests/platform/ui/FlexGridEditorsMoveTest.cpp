// A window's walk from cell to cell through moveTo(): the editor stays open
// across a move between cells it serves, and what the user and the window see
// is what setting the current cell and place() leave.
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FlexGridEditors.h"
#include "support/ModalDriver.h"
#include "support/ScriptedMessages.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A family-style grid: names and ages in a text box (ages of digits only), a
// civil status from a list, a birth date in a mask.
struct MoveWindow {
    QStringList told;  // what the window heard, in order (outlives the window, which tells it on closing)
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    FlexGrid* grid = new FlexGrid(window.get());
    // The object names are what state() and the focusLost messages print.
    QLineEdit* txtFlx = new QLineEdit(window.get());
    QComboBox* cmbFlx = new QComboBox(window.get());
    QLineEdit* mskBirthDate = new QLineEdit(window.get());
    FlexGridEditors* editors = new FlexGridEditors(grid, window.get());

    MoveWindow()
    {
        window->resize(900, 400);
        grid->setObjectName(QStringLiteral("FCFlexGrid"));
        txtFlx->setObjectName(QStringLiteral("txtFlx"));
        cmbFlx->setObjectName(QStringLiteral("cmbFlx"));
        mskBirthDate->setObjectName(QStringLiteral("mskBirthDate"));
        grid->setGeometry(30, 40, 800, 300);
        grid->setFormatString(QStringLiteral("Name|Age|Civil Status|Number|Birthdate"));
        // Widths are in twips; the zero width hides "Number", so a move right from the list lands
        // on the date.
        grid->setColWidths({2000, 600, 1300, 0, 1800});
        // Row 0 is the header: textMatrix, moveTo and the printed rows count data rows from 1,
        // while setCurrentCell is given row - 1.
        grid->setRows(4);
        grid->setTextMatrix(2, 0, QStringLiteral("BEN"));
        grid->setTextMatrix(1, 1, QStringLiteral("40"));
        grid->setTextMatrix(2, 4, QStringLiteral("07/04/1975"));
        cmbFlx->addItems({QStringLiteral("SINGLE"), QStringLiteral("MARRIED")});
        editors->addTextBox(txtFlx, FlexGridEditors::Options().upperCased());
        editors->addComboBox(cmbFlx, FlexGridEditors::Options().ownHeight());
        editors->addDateMask(mskBirthDate);
        // Only columns 2 and 4 get editors of their own; the steps show the name and age columns
        // served by the text box.
        editors->setColumnEditor(2, cmbFlx);
        editors->setColumnEditor(4, mskBirthDate);
        // An empty FlexGridRefusal accepts; one with a message refuses. The text is trimmed first,
        // so "x5" is refused but " 5" and empty text pass.
        editors->setColumnRule(1, QStringLiteral("Age"), [](const QString& text) {
            for (const QChar c : text.trimmed())
                if (!c.isDigit())
                    return FlexGridRefusal(QStringLiteral("Please enter the age in whole years."));
            return FlexGridRefusal();
        });
        // The three signals are logged into told in the order they fire.
        QObject::connect(editors, &FlexGridEditors::cellLeft,
                         [this](int r, int c) { told << QStringLiteral("left %1,%2").arg(r).arg(c); });
        QObject::connect(editors, &FlexGridEditors::cellEntered,
                         [this](int r, int c) { told << QStringLiteral("entered %1,%2").arg(r).arg(c); });
        QObject::connect(editors, &FlexGridEditors::focusLost,
                         [this](QWidget* e) { told << QStringLiteral("lost ") + e->objectName(); });
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
    }

    // What the user sees and the window knows after a step.
    QString state()
    {
        QStringList s;
        QWidget* open = editors->visibleEditor();
        s << QStringLiteral("open: ") + (open ? open->objectName() : QStringLiteral("none"));
        if (open) {
            s << QStringLiteral("holds: ") + FlexGridEditors::text(open);
            if (auto* line = qobject_cast<QLineEdit*>(open))
                s << QStringLiteral("selected: ") + line->selectedText();
            // A point just inside the editor is mapped into the viewport to find the cell it lies
            // over, printed with row + 1 to match the grid's numbering.
            const QPoint at = grid->viewport()->mapFromGlobal(open->mapToGlobal(QPoint(4, 4)));
            const QModelIndex under = grid->indexAt(at);
            s << QStringLiteral("over: %1,%2").arg(under.row() + 1).arg(under.column());
        }
        const QWidget* focus = QApplication::focusWidget();
        s << QStringLiteral("focus: ") + (focus ? focus->objectName() : QStringLiteral("none"));
        s << QStringLiteral("current: %1,%2").arg(grid->row()).arg(grid->col());
        for (int r = 1; r < grid->rows(); ++r)
            for (int c = 0; c < grid->cols(); ++c)
                s << grid->textMatrix(r, c);
        s << told;
        // Clearing told makes each state show only the signals of its own step.
        told.clear();
        return s.join(QLatin1Char('|'));
    }
};

// Counts the times the editors it watches are hidden.
class HideCounter : public QObject {
public:
    int hides = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only Hide events are counted, and the base filter is called so every event still reaches
        // the editor.
        hides += event->type() == QEvent::Hide ? 1 : 0;
        return QObject::eventFilter(watched, event);
    }
};

using Step = std::function<void(MoveWindow&, WindowDriver&, bool viaMoveTo)>;

// The same step either calls moveTo, or sets the current cell and calls place(); both runs must
// leave identical states.
Step moveTo(int row, int col)
{
    return [row, col](MoveWindow& w, WindowDriver&, bool viaMoveTo) {
        if (viaMoveTo) {
            w.editors->moveTo(row, col);
        } else {
            w.grid->setCurrentCell(row - 1, col);
            w.editors->place();
        }
    };
}

// Keys typed where the focus is.
Step type(const char* text)
{
    return [text](MoveWindow&, WindowDriver& d, bool) { d.typeKeys(QLatin1String(text)); };
}

Step key(int k)
{
    return [k](MoveWindow&, WindowDriver& d, bool) { d.press(k); };
}

} // namespace

TEST(FlexGridEditorsMove, AMoveLeavesWhatACloseAndANewPlaceLeaveWithTheEditorKeptOpen)
{
    const struct {
        const char* what;
        Step step;
    } steps[] = {
        {"open over the first name", moveTo(1, 0)},
        {"type a name", type("ana")},
        {"down to a name: the box stays open", moveTo(2, 0)},
        {"type over the name", type("bert")},
        {"right to an age", moveTo(2, 1)},
        {"type what the age refuses", type("x5")},
        {"up: refused, the box stays on its cell", moveTo(1, 1)},
        {"type an age", type("5")},
        {"up to another age", moveTo(1, 1)},
        {"type over it", type("9")},
        {"Escape gives that age back", key(Qt::Key_Escape)},
        {"open the age again", moveTo(1, 1)},
        {"right to the list: another editor", moveTo(1, 2)},
        {"right past the number to the date", moveTo(1, 4)},
        {"down to a date: the mask stays open", moveTo(2, 4)},
        {"type a date over it", type("03151980")},
        {"left to the name: another editor", moveTo(2, 0)},
    };
    QStringList viaPlace;
    QStringList viaMoveTo;
    int hiddenViaPlace = 0;
    int hiddenViaMoveTo = 0;
    // Each run gets a fresh window, driver and message script, so the two lists of states can be
    // compared entry by entry.
    for (const bool useMoveTo : {false, true}) {
        ScriptedMessages messages;
        MoveWindow w;
        WindowDriver d(w.window.get());
        HideCounter counter;
        // The combo box is not watched; the "stays open" steps move the text box and the date
        // mask.
        w.txtFlx->installEventFilter(&counter);
        w.mskBirthDate->installEventFilter(&counter);
        QStringList& states = useMoveTo ? viaMoveTo : viaPlace;
        for (const auto& s : steps) {
            const int before = counter.hides;
            s.step(w, d, useMoveTo);
            states << QString::fromUtf8(s.what) + QStringLiteral(" -> ") + w.state();
            // Hides are summed only over the steps named "stays open", which move between two
            // cells served by the same editor.
            if (QString::fromUtf8(s.what).contains(QLatin1String("stays open")))
                (useMoveTo ? hiddenViaMoveTo : hiddenViaPlace) += counter.hides - before;
        }
        // The last entry lists the prompts shown, so the age refusal must be announced alike in
        // both runs.
        states << QStringLiteral("messages: ") + messages.prompts().join(QLatin1Char('/'));
    }
    ASSERT_EQ(viaPlace.size(), viaMoveTo.size());
    for (qsizetype i = 0; i < viaPlace.size(); ++i)
        EXPECT_EQ(viaMoveTo[i].toStdString(), viaPlace[i].toStdString());
    // Each cell's text opens selected, so that what is typed replaces it.
    for (const int moved : {2, 14}) {
        const QString shown = viaMoveTo[moved];
        // The held text runs from "holds: " to the next separator.
        const QString held = shown.section(QStringLiteral("holds: "), 1).section(QLatin1Char('|'), 0, 0);
        EXPECT_FALSE(held.isEmpty()) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QStringLiteral("|selected: ") + held + QLatin1Char('|'))) << shown.toStdString();
    }
    // Through place(), the editor is hidden at least once between the two cells.
    EXPECT_GT(hiddenViaPlace, 0) << "the close and the new place hide the editor between the cells";
    EXPECT_EQ(hiddenViaMoveTo, 0) << "moveTo keeps it open";
}
