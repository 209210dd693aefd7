// The desktop's keyboard and mouse habits, in every window that has the
// control: Tab and Shift+Tab leave a grid (from the grid or from its cell's
// editor) and a multi-line box for the next and the previous control, and a
// click on a part of a date picker selects that part, so typed digits replace it.
// Keys go where the display sends them, each with the text a keyboard gives it.
#include "classification/AssessmentDriving.h"
#include "intake/IntakeTestSupport.h"
#include "support/GridEditorMoves.h"

#include "assessment_tool/frmAssesmentTool.h"
#include "classification/frmARR.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FlexGridEditors.h"
#include "platform/ui/Form.h"
#include "shell/frmEmployeeListing.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>

using namespace intaketest;

namespace {

enum class Window { Intake, ChildTool, AdultTool, ElderlyTool, Record, SinglePanel, WorkerPicker };

const char* describe(Window w)
{
    switch (w) {
    case Window::Intake: return "intake sheet";
    case Window::ChildTool: return "tool, child";
    case Window::AdultTool: return "tool, adult";
    case Window::ElderlyTool: return "tool, elderly";
    case Window::Record: return "assessment and referral";
    case Window::SinglePanel: return "single-panel form";
    case Window::WorkerPicker: return "worker picker";
    }
    return "";
}

QString nameOf(const QWidget* w)
{
    if (!w)
        return QStringLiteral("nobody");
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

class DesktopHabits : public IntakeSheetTest {
protected:
    frmAssesmentTool* tool() { return forms().get<frmAssesmentTool>(); }

    WindowDriver openWindow(Window which)
    {
        const Visit v = newPatient();
        switch (which) {
        case Window::Intake:
            return openForEdit(v);
        case Window::ChildTool:
        case Window::AdultTool:
        case Window::ElderlyTool: {
            const bool child = which == Window::ChildTool;
            tool()->varMode = child ? QStringLiteral("A") : which == Window::AdultTool ? QStringLiteral("B") : QStringLiteral("C");
            tool()->varAge = child ? QStringLiteral("10") : which == Window::AdultTool ? QStringLiteral("30") : QStringLiteral("70");
            tool()->varHospnum = v.hospNum;
            tool()->varIDNum = v.idNum;
            tool()->blnEditButtonValue = false;
            tool()->show();
            WindowDriver w(tool()->window());
            w.click(QStringLiteral("cmdATButton(1)"));
            return w;
        }
        case Window::Record: {
            auto* record = forms().get<frmARR>();
            record->HospNum = v.hospNum;
            record->IDNUM = v.idNum;
            record->show();
            QApplication::processEvents();
            return WindowDriver(record->window());
        }
        case Window::SinglePanel:
            return openAssessment(v.hospNum, v.idNum);
        case Window::WorkerPicker:
            forms().get<frmEmployeeListing>()->show();
            return WindowDriver(forms().get<frmEmployeeListing>()->window());
        }
        return WindowDriver(nullptr);
    }

    void closeWindows()
    {
        for (Form* f : std::initializer_list<Form*>{sheet(), tool(), forms().get<frmARR>(), forms().get<frmAssessment>(),
                                                     forms().get<frmEmployeeListing>()}) {
            if (f->isLoaded())
                f->unload();
        }
        messages.clear();
    }

    static void activate(QWidget* window)
    {
        window->activateWindow();
        QApplication::setActiveWindow(window);
    }

    // A key as the keyboard gives it, to the control the window's focus is on.
    static void keyOnWindow(WindowDriver& w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        activate(w.window());
        const QString text = key == Qt::Key_Tab || key == Qt::Key_Backtab ? QStringLiteral("\t") : QString();
        gridmoves::pressOnWindow(w.window(), key, modifiers, text);
        QApplication::processEvents();
    }
};

// ---- Tab and Shift+Tab -----------------------------------------------------------

struct TabCase {
    Window window;
    const char* control;
    int row = 0;              // a grid's cell (rows from 1), the editor opened over it when `typed` is given
    int col = 0;
    const char* typed = nullptr;
    const char* next = nullptr; // the control Tab goes to, where the window orders it
};

TEST_F(DesktopHabits, TabAndShiftTabLeaveEveryGridAndMultiLineBox)
{
    const TabCase cases[] = {
        {Window::Intake, "FCFlexGrid", 1, 1},
        {Window::Intake, "FCFlexGrid", 1, 0, "LITO"},
        {Window::Intake, "RecommendFlexGrid", 1, 1},
        {Window::Intake, "RecommendFlexGrid", 1, 3, "MONTHLY"},
        {Window::Intake, "txtDiagnostic"},
        {Window::ChildTool, "mshATChild(0)", 2, 1, "YES"},
        {Window::ChildTool, "txtATChildAns(0)"},
        {Window::AdultTool, "FCFlexGrid", 1, 2},
        {Window::AdultTool, "FCFlexGrid", 1, 1, "ANA"},
        {Window::AdultTool, "FCFlexGrid", 1, 4, "SINGLE"},
        {Window::AdultTool, "txtATAdultAssesment"},
        {Window::ElderlyTool, "rtfElderlyForm"},
        {Window::Record, "txtRemarks", 0, 0, nullptr, "txtNC"},
        {Window::SinglePanel, "txtRemarks"},
        {Window::WorkerPicker, "GridListWorkers", 1, 1},
    };
    for (const TabCase& c : cases) {
        SCOPED_TRACE(testing::Message() << describe(c.window) << ": " << c.control << (c.typed ? " (editor open)" : ""));
        WindowDriver w = openWindow(c.window);
        QWidget* control = w.find(QLatin1String(c.control));
        bringIntoView(control);
        auto* grid = qobject_cast<FlexGrid*>(control);
        auto* box = qobject_cast<QPlainTextEdit*>(control);
        ASSERT_TRUE(grid || box);
        const QString text = QStringLiteral("Seen with the mother.");
        activate(w.window());
        if (box) {
            box->setPlainText(text);
            box->setFocus(Qt::MouseFocusReason);
        } else if (c.typed) {
            gridmoves::clickCell(grid, c.row, c.col);
            gridmoves::typeOnWindow(w.window(), QLatin1String(c.typed));
            ASSERT_EQ(grid->textMatrix(c.row, c.col), QLatin1String(c.typed));
        } else {
            grid->setCurrentCell(c.row - 1, c.col);
            grid->setFocus(Qt::MouseFocusReason);
        }
        // The grid with its editors, or the box, is one stop of Tab.
        const auto inside = [&] {
            const QWidget* f = QApplication::focusWidget();
            if (!f)
                return false;
            if (f == control || control->isAncestorOf(f))
                return true;
            if (auto* editors = grid ? grid->findChild<FlexGridEditors*>() : nullptr) {
                for (int col = 0; col < grid->cols(); ++col) {
                    const QWidget* e = editors->editorFor(col);
                    if (e && (e == f || e->isAncestorOf(f)))
                        return true;
                }
            }
            return false;
        };
        ASSERT_TRUE(inside()) << "the focus is on " << nameOf(QApplication::focusWidget()).toStdString();
        const std::pair cell{grid ? grid->row() : 0, grid ? grid->col() : 0};
        const auto unchanged = [&](const char* after) {
            SCOPED_TRACE(after);
            if (grid) {
                EXPECT_EQ((std::pair{grid->row(), grid->col()}), cell) << "the keys moved the current cell";
                if (c.typed)
                    EXPECT_EQ(grid->textMatrix(c.row, c.col), QLatin1String(c.typed));
            } else {
                EXPECT_EQ(box->toPlainText(), text) << "the box took a key as text";
            }
        };

        keyOnWindow(w, Qt::Key_Tab);
        EXPECT_FALSE(inside()) << "Tab left the focus on " << nameOf(QApplication::focusWidget()).toStdString();
        EXPECT_NE(QApplication::focusWidget(), nullptr);
        if (c.next)
            EXPECT_EQ(w.focused(), QLatin1String(c.next));
        unchanged("Tab");
        keyOnWindow(w, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_TRUE(inside()) << "Shift+Tab did not come back, the focus is on "
                              << nameOf(QApplication::focusWidget()).toStdString();
        unchanged("Tab, Shift+Tab");
        keyOnWindow(w, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_FALSE(inside()) << "Shift+Tab left the focus on " << nameOf(QApplication::focusWidget()).toStdString();
        unchanged("Tab, Shift+Tab, Shift+Tab");
        keyOnWindow(w, Qt::Key_Tab);
        EXPECT_TRUE(inside()) << "Tab did not come back, the focus is on "
                              << nameOf(QApplication::focusWidget()).toStdString();
        unchanged("Tab, Shift+Tab, Shift+Tab, Tab");
        closeWindows();
    }
}

// ---- date pickers ----------------------------------------------------------------

struct PickerCase {
    Window window;
    const char* picker;
};

// A mouse click on the character at `index` of the picker's text: the cursor
// lands before it, inside the part.
void clickAt(QDateTimeEdit* picker, int index)
{
    auto* box = picker->findChild<QLineEdit*>();
    ASSERT_NE(box, nullptr);
    const int y = box->height() / 2;
    int x = 0;
    while (x < box->width() && box->cursorPositionAt(QPoint(x, y)) < index)
        ++x;
    ASSERT_EQ(box->cursorPositionAt(QPoint(x, y)), index) << "no place to click in " << box->text().toStdString();
    picker->setFocus(Qt::MouseFocusReason);
    const QPointF at(x, y);
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, box->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(box, &event);
    }
}

TEST_F(DesktopHabits, AClickOnAPartOfADatePickerSelectsItAndTypedDigitsReplaceIt)
{
    const PickerCase pickers[] = {
        {Window::Intake, "txtExpiry"},          {Window::Intake, "DTDateInterviewed"},
        {Window::Intake, "DTDateReferred"},     {Window::ChildTool, "dtpATDateInterview"},
        {Window::ChildTool, "dtATChild(0)"},    {Window::SinglePanel, "dtExpirationDate"},
    };
    // On 12/14/2026: the part clicked (0 month, 1 day, 2 year), how many
    // clicks, the digits typed and the date they make.
    const struct {
        int part;
        int clicks;
        const char* typed;
        QDate made;
    } sequences[] = {
        {0, 1, "7", QDate(2026, 7, 14)},
        {0, 1, "06142027", QDate(2027, 6, 14)},
        {1, 2, "9", QDate(2026, 12, 9)},
        {2, 1, "2031", QDate(2031, 12, 14)},
    };
    for (const PickerCase& p : pickers) {
        SCOPED_TRACE(testing::Message() << describe(p.window) << ": " << p.picker);
        WindowDriver w = openWindow(p.window);
        auto* picker = w.find<QDateTimeEdit>(QLatin1String(p.picker));
        bringIntoView(picker);
        ASSERT_TRUE(picker->isEnabled());
        for (const auto& s : sequences) {
            SCOPED_TRACE(testing::Message() << "part " << s.part << " clicked " << s.clicks << ", typed " << s.typed);
            if (auto* checkable = qobject_cast<DatePicker*>(picker))
                checkable->setValue(QDate(2026, 12, 14));
            else
                picker->setDate(QDate(2026, 12, 14));
            ASSERT_EQ(picker->date(), QDate(2026, 12, 14));
            activate(w.window());
            const int index = picker->text().indexOf(s.part == 0 ? QStringLiteral("12") : s.part == 1 ? QStringLiteral("14")
                                                                                                        : QStringLiteral("2026"));
            for (int i = 0; i < s.clicks; ++i)
                clickAt(picker, index + 1);
            w.typeKeys(QLatin1String(s.typed));
            EXPECT_EQ(picker->date(), s.made) << "the picker shows " << picker->text().toStdString();
        }
        closeWindows();
    }
}

TEST_F(DesktopHabits, AClickOnAPartOfATimeSelectsItToo)
{
    WindowDriver w = openWindow(Window::AdultTool);
    auto* time = w.find<QDateTimeEdit>("dtpATTimeInterview");
    time->setTime(QTime(10, 20, 30));
    activate(w.window());
    clickAt(time, time->text().indexOf(QStringLiteral("20")) + 1);
    w.typeKeys(QStringLiteral("45"));
    EXPECT_EQ(time->time(), QTime(10, 45, 30)) << time->text().toStdString();
    closeWindows();
}

} // namespace
