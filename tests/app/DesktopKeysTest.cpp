// The desktop's keyboard and mouse habits, in every window that has the
// control: Tab and Shift+Tab leave a grid (from the grid or from its cell's
// editor) and a multi-line box for the next and the previous control, and a
// click on a part of a date picker selects that part, so typed digits replace it.
// Escape closes no window a user types in, and a tab bar walks only the tabs
// its window shows.
// Keys go where the display sends them, each with the text a keyboard gives it.
#include "classification/AssessmentDriving.h"
#include "intake/IntakeTestSupport.h"
#include "support/GridEditorMoves.h"

#include "accounts/frmBuildFile.h"
#include "assessment_tool/frmAssesmentTool.h"
#include "classification/frmARR.h"
#include "classification/frmClassificationScheme.h"
#include "classification/frmDeleteQELNum.h"
#include "classification/frmEditClass.h"
#include "classification/frmEditQELNumber.h"
#include "classification/frmOPDRates.h"
#include "classification/frmSearchService.h"
#include "discounts/frmComputeNC.h"
#include "intake/frmFundSourcesList.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FlexGridEditors.h"
#include "platform/ui/Form.h"
#include "reports/frmClearPatient.h"
#include "reports/frmDischargeNotice.h"
#include "reports/frmProgressNotes.h"
#include "shell/frmEmployeeListing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QWheelEvent>

#include <functional>

using namespace intaketest;

namespace {

// Each value names a window the tests open through openWindow(); ChildTool, AdultTool and
// ElderlyTool are the same tool form, opened in three different modes.
enum class Window { Intake, ChildTool, AdultTool, ElderlyTool, Record, SinglePanel, WorkerPicker };

// Gives the label that SCOPED_TRACE prints, so a failure names the window it came from. The empty
// string after the switch is reached only for a value outside the enum.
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

// Names a widget in failure messages: its object name, or its class name when the object name is
// empty, and "nobody" for null, so a message stays readable when the focus has gone nowhere.
QString nameOf(const QWidget* w)
{
    if (!w)
        return QStringLiteral("nobody");
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// Fixture built on the intake sheet fixture. It opens each window on a fresh patient, sends keys
// through the window as a keyboard would, and closes every window between cases, so that one
// case's focus, forms and messages do not carry into the next.
class DesktopHabits : public IntakeSheetTest {
protected:
    frmAssesmentTool* tool() { return forms().get<frmAssesmentTool>(); }

    // Every call first makes a new patient visit, even for the worker picker, which does not use
    // it. It then shows the chosen window and returns a driver on that window's top level.
    WindowDriver openWindow(Window which)
    {
        const Visit v = newPatient();
        switch (which) {
        case Window::Intake:
            return openForEdit(v);
        case Window::ChildTool:
        case Window::AdultTool:
        case Window::ElderlyTool: {
            // The mode and the age are set as a pair before show(): the child case gets "A" and
            // "10", the adult "B" and "30", and the elderly "C" and "70".
            const bool child = which == Window::ChildTool;
            tool()->varMode = child ? QStringLiteral("A") : which == Window::AdultTool ? QStringLiteral("B") : QStringLiteral("C");
            tool()->varAge = child ? QStringLiteral("10") : which == Window::AdultTool ? QStringLiteral("30") : QStringLiteral("70");
            tool()->varHospnum = v.hospNum;
            tool()->varIDNum = v.idNum;
            tool()->blnEditButtonValue = false;
            tool()->show();
            WindowDriver w(tool()->window());
            // Every tool case is driven through cmdATButton(1) before the driver is handed back,
            // so each starts from the state that click leaves.
            w.click(QStringLiteral("cmdATButton(1)"));
            return w;
        }
        case Window::Record: {
            auto* record = forms().get<frmARR>();
            record->HospNum = v.hospNum;
            record->IDNUM = v.idNum;
            record->show();
            // Pending events run here so that the record window has finished showing before the
            // driver looks up its controls.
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

    // Every window but the patient list, the last opened first.
    void closeWindows()
    {
        // The list is copied before the loop, so unloading forms cannot shift the walk. Walking it
        // in reverse unloads the last opened form first. isLoaded() is checked again at each step,
        // so a form that is no longer loaded when its turn comes is skipped.
        const QList<Form*> open = registry.loaded();
        for (auto f = open.rbegin(); f != open.rend(); ++f) {
            if ((*f)->isLoaded() && *f != list())
                (*f)->unload();
        }
        // Clearing the messages means the next case counts only the messages of its own window.
        messages.clear();
    }

    // Activates the window both through the widget and application-wide, so that keys sent to the
    // active window reach this window rather than one opened earlier.
    static void activate(QWidget* window)
    {
        window->activateWindow();
        QApplication::setActiveWindow(window);
    }

    // A key as the keyboard gives it, to the control the window's focus is on.
    static void keyOnWindow(WindowDriver& w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        activate(w.window());
        // Tab and Shift+Tab (Key_Backtab) both carry "\t" as their text, as a real keyboard gives
        // it; every other key is sent with no text.
        const QString text = key == Qt::Key_Tab || key == Qt::Key_Backtab ? QStringLiteral("\t") : QString();
        // The key goes to the window rather than to a chosen control, so it reaches whichever
        // control holds the focus, as the display would route it.
        gridmoves::pressOnWindow(w.window(), key, modifiers, text);
        QApplication::processEvents();
    }
};

// ---- Tab and Shift+Tab -----------------------------------------------------------

struct TabCase {
    Window window;
    // Object name of the grid or multi-line box that holds the focus before the keys are pressed.
    const char* control;
    int row = 0;              // a grid's cell (rows from 1), the editor opened over it when `typed` is given
    int col = 0;
    const char* typed = nullptr;
    const char* next = nullptr; // the control Tab goes to, where the window orders it
};

TEST_F(DesktopHabits, TabAndShiftTabLeaveEveryGridAndMultiLineBox)
{
    // Cases with a `typed` value first open a cell editor, so Tab and Shift+Tab are checked from
    // inside the editor as well as from the bare grid. Only the record case names the control that
    // Tab must reach.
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
        // Only grids and plain-text boxes are covered; any other kind of control fails its case at
        // once.
        ASSERT_TRUE(grid || box);
        const QString text = QStringLiteral("Seen with the mother.");
        activate(w.window());
        // There are three starting points: a box given text and the focus, a grid cell clicked and
        // typed into so that its editor is open, or a grid given a current cell and the focus.
        if (box) {
            box->setPlainText(text);
            box->setFocus(Qt::MouseFocusReason);
        } else if (c.typed) {
            gridmoves::clickCell(grid, c.row, c.col);
            gridmoves::typeOnWindow(w.window(), QLatin1String(c.typed));
            // The cell must already hold the typed text, so the editor is known to be open with
            // content before any Tab is pressed.
            ASSERT_EQ(grid->textMatrix(c.row, c.col), QLatin1String(c.typed));
        } else {
            // setCurrentCell is given the row minus one, while clickCell and textMatrix take the
            // row as the case gives it; for a case row of 1 this is setCurrentCell(0, col).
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
            // For a box, grid is null, so the editor search is skipped and only the box and its
            // children count.
            if (auto* editors = grid ? grid->findChild<FlexGridEditors*>() : nullptr) {
                for (int col = 0; col < grid->cols(); ++col) {
                    const QWidget* e = editors->editorFor(col);
                    if (e && (e == f || e->isAncestorOf(f)))
                        return true;
                }
            }
            return false;
        };
        // The focus must start inside the control; otherwise the checks below, where Tab leaves
        // and Shift+Tab comes back, would prove nothing.
        ASSERT_TRUE(inside()) << "the focus is on " << nameOf(QApplication::focusWidget()).toStdString();
        // The current cell is taken after the focus is set, and it is compared again after every
        // key.
        const std::pair cell{grid ? grid->row() : 0, grid ? grid->col() : 0};
        // Tab must move only the focus. The current cell, the typed cell text and the box text
        // must all stay as they were, so a box that inserted a tab character, or a grid that moved
        // its cell instead of letting the focus go, fails here.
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

        // The sequence is Tab out, Shift+Tab back in, Shift+Tab out on the other side, then Tab
        // back in. This shows that the control is one stop in both directions and that neither key
        // gets stuck inside it.
        keyOnWindow(w, Qt::Key_Tab);
        EXPECT_FALSE(inside()) << "Tab left the focus on " << nameOf(QApplication::focusWidget()).toStdString();
        EXPECT_NE(QApplication::focusWidget(), nullptr);
        // Checked only where the case names the control that Tab must reach.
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
        // Each case closes its windows, so the next openWindow() starts with no leftover focus or
        // form.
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
    // If no x gives exactly that cursor position, for example because the text is clipped, the
    // case fails instead of clicking somewhere else.
    ASSERT_EQ(box->cursorPositionAt(QPoint(x, y)), index) << "no place to click in " << box->text().toStdString();
    // The picker takes the focus, with the mouse as its reason, before the press, as it would from
    // a real click.
    picker->setFocus(Qt::MouseFocusReason);
    const QPointF at(x, y);
    // Sends a press and then a release straight to the line edit. The buttons held are the left
    // button on the press and none on the release, as in a real click.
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
            // Pickers of the DatePicker type are set through setValue() and all others through
            // setDate(), so that every sequence starts from the same date, as the assert that
            // follows checks.
            if (auto* checkable = qobject_cast<DatePicker*>(picker))
                checkable->setValue(QDate(2026, 12, 14));
            else
                picker->setDate(QDate(2026, 12, 14));
            ASSERT_EQ(picker->date(), QDate(2026, 12, 14));
            activate(w.window());
            // The click goes one character past the start of the part's text, which puts the
            // cursor inside that part; "12" found at index 0 is clicked at 1.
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

// From 10:20:30, clicking inside the minutes and typing "45" must give 10:45:30, leaving the hours
// and the seconds as they were.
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

// ---- Escape ------------------------------------------------------------------

// A window a user types in, opened with what it needs, made ready for typing,
// and the control typed in.
struct EscapeCase {
    const char* window;
    // The opener is handed the check to run instead of returning a driver, so that a window shown
    // inside a modal loop can be checked while that loop is still running.
    std::function<void(const std::function<void(WindowDriver&)>&)> open;
    // May be null; otherwise it runs before the typing, to bring the window into the state where
    // the control takes text.
    std::function<void(WindowDriver&)> prepare;
    const char* control;
    const char* typed;
};

TEST_F(DesktopHabits, EscapeLeavesEveryWindowAUserTypesInOpenWithWhatWasTyped)
{
    // SQLite's total_changes() counts the rows that the connection has changed. Reading it before
    // and after Escape shows whether Escape wrote anything through that connection.
    const QString changes = QStringLiteral("SELECT total_changes()");
    // Expects exactly two columns. On any other count it records a failure and returns an empty
    // Visit, so the remaining cases still run.
    const auto visit = [&](const char* statement) {
        const QVariantList r = row(QLatin1String(statement));
        EXPECT_EQ(r.size(), 2) << statement;
        return r.size() == 2 ? Visit{r[0].toString(), r[1].toString()} : Visit{};
    };
    // An in-patient admission with its record, and one with progress notes.
    const Visit classified = visit("SELECT P.HospNum, P.IdNum FROM PATIENT_DATA..tbPatient P "
                                   "JOIN tbQELAssessmentReferral A ON A.IDNum = P.IdNum ORDER BY P.IdNum LIMIT 1");
    const Visit noted = visit("SELECT HospNum, IDNum FROM tbQELProgressNotes WHERE PNStatus IS NULL "
                              "ORDER BY HospNum, IDNum LIMIT 1");
    const QString noticed = value(QStringLiteral("SELECT IDNUM FROM tbQELDischargeNotice WHERE ClearDate IS NULL "
                                                 "AND RevokedDate IS NULL ORDER BY NoticeID LIMIT 1"));
    // The discharge notice case has to select a notice that is neither cleared nor revoked, so the
    // test stops here when there is none.
    ASSERT_FALSE(noticed.isEmpty());

    // Sets the patient list form's hospital number and IDNUM to the visit before the window that
    // follows is shown.
    const auto choose = [](const Visit& visit) {
        frmListPatient* list = forms().get<frmListPatient>();
        list->setHospNum(visit.hospNum);
        list->setIDNUM(visit.idNum);
    };
    // Shown as its command shows it, without the modal loop.
    const auto shown = [](Form* form) {
        // The form pointer is taken when the case table is built, before any case opens its
        // window; only show() waits until the case runs.
        return [form](const std::function<void(WindowDriver&)>& act) {
            form->show();
            QApplication::processEvents();
            WindowDriver w(form->window());
            act(w);
        };
    };
    // Unlike shown(), this postpones openWindow(), and with it the new patient visit, until the
    // case runs.
    const auto opened = [this](Window which) {
        return [this, which](const std::function<void(WindowDriver&)>& act) {
            WindowDriver w = openWindow(which);
            act(w);
        };
    };
    // Returns the first entry that starts with the prefix. When none does, it records a failure
    // and returns an empty string, so the select that follows is given nothing.
    const auto firstItem = [](WindowDriver& w, const char* combo, const char* start) {
        for (const QString& item : w.items(QLatin1String(combo))) {
            if (item.startsWith(QLatin1String(start)))
                return item;
        }
        ADD_FAILURE() << combo << " has no entry " << start;
        return QString();
    };

    const EscapeCase cases[] = {
        {"intake sheet", opened(Window::Intake), nullptr, "txtDiagnostic", "Seen with the mother"},
        {"assessment tool", opened(Window::AdultTool), nullptr, "txtATAdultAssesment", "Good overall"},
        {"single-panel form", opened(Window::SinglePanel), nullptr, "txtRemarks", "Father is a vendor"},
        {"assessment and referral, remarks", opened(Window::Record),
         [&](WindowDriver& w) { w.select("cboClassification", firstItem(w, "cboClassification", "C1")); }, "txtRemarks",
         "Father is a vendor"},
        {"assessment and referral, validity", opened(Window::Record),
         [&](WindowDriver& w) { w.select("cboClassification", firstItem(w, "cboClassification", "C1")); }, "mskRange1", "12"},
        {"progress notes",
         [&](const auto& act) {
             auto* notes = forms().get<frmProgressNotes>();
             notes->varHospnum = noted.hospNum;
             notes->varIDNum = noted.idNum;
             shown(notes)(act);
         },
         [](WindowDriver& w) { w.click(QStringLiteral("cmdPNButton(4)")); }, "txtPNPurpose", "Check the family's means"},
        {"edit case number",
         [&](const auto& act) {
             choose(classified);
             shown(forms().get<frmEditQELNumber>())(act);
         },
         nullptr, "txtNewQELNo", "2026-00777"},
        {"delete case number", shown(forms().get<frmDeleteQELNum>()), nullptr, "txtQELNum", "2026-00777"},
        {"classification scheme", shown(forms().get<frmClassificationScheme>()),
         [](WindowDriver& w) { w.click(QStringLiteral("fltNew")); }, "txtClassification", "SPECIAL CASE"},
        {"OPS rates", shown(forms().get<frmOPDRates>()),
         [](WindowDriver& w) {
             w.clickRow(QStringLiteral("grdRates"), 0);
             w.click(QStringLiteral("cmdEdit"));
         },
         "txtPrice", "999"},
        {"class editor",
         [&](const auto& act) {
             choose(classified);
             shown(forms().get<frmEditClass>())(act);
         },
         [](WindowDriver& w) { w.click(QStringLiteral("optClass(1)")); }, "cmbClassification", "SUB"},
        {"item discounts", shown(forms().get<frmBuildFile>()), nullptr, "txtDeptCode", "LB"},
        {"negotiated counterpart",
         [&](const auto& act) {
             choose(classified);
             shown(forms().get<frmComputeNC>())(act);
         },
         nullptr, "txtBloodDiscount", "0.5"},
        {"fund sources, editor", shown(forms().get<frmFundSourcesList>()),
         [](WindowDriver& w) { w.click(QStringLiteral("cmdButton(1)")); }, "txtFundSourceName(1)", "PCSO"},
        {"services picker", shown(forms().get<frmSearchService>()), nullptr, "txtService", "XRAY"},
        {"worker picker", opened(Window::WorkerPicker), nullptr, "txtSearch", "SANTOS"},
        {"clearing a discharge notice",
         [&](const auto& act) {
             // The handlers run in the order the modal windows appear. The first picks the notice
             // in the request list and selects it; the second runs the check on the clearing
             // window and then unloads the clearing form from inside the handler, before
             // ShowDischargeNotice() returns.
             ModalDriver driver;
             driver.onNextModal([&](ModalWindow& inbox) {
                 inbox.clickItem(QStringLiteral("lvwRequest"), noticed);
                 inbox.click(QStringLiteral("cmdSelect"));
             });
             driver.onNextModal([&](ModalWindow& w) {
                 act(w);
                 forms().get<frmClearPatient>()->unload();
             });
             ShowDischargeNotice();
         },
         nullptr, "txtClearRemarks", "Family informed"},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.window);
        // Set only after Escape has been pressed. An opener that never calls its callback, or that
        // throws before doing so, leaves it false, and the case is reported as not opened.
        bool checked = false;
        const auto escapeOn = [&](WindowDriver& w) {
            if (c.prepare)
                c.prepare(w);
            bringIntoView(w.find(QLatin1String(c.control)));
            // The control's text is read before and after typing. Text that did not change means
            // the Escape check would prove nothing, so that case stops.
            const QString before = w.text(QLatin1String(c.control));
            w.type(QLatin1String(c.control), QLatin1String(c.typed));
            const QString typed = w.text(QLatin1String(c.control));
            ASSERT_NE(typed, before) << "the typing did not reach " << c.control;
            // The message count and the change counter are both read just before Escape, so
            // anything that Escape causes shows up as a difference.
            const int asked = messages.count();
            const QString written = value(changes);
            // A QPointer becomes null if the window is deleted, so a window that Escape destroys
            // is caught as well as one that it only hides.
            QPointer<QWidget> window = w.window();
            w.press(Qt::Key_Escape);
            QApplication::processEvents();
            checked = true;
            ASSERT_TRUE(window && window->isVisible()) << "Escape closed the window";
            EXPECT_EQ(w.text(QLatin1String(c.control)), typed);
            // The streamed message is built only when the counts differ, so messages.last() is
            // read only when at least one new message exists.
            EXPECT_EQ(messages.count(), asked) << "Escape asked " << messages.last().prompt.toStdString();
            EXPECT_EQ(value(changes), written) << "Escape wrote to the database";
        };
        // An exception while opening a window counts as a failure of that case, and the loop goes
        // on to the next window.
        try {
            c.open(escapeOn);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        EXPECT_TRUE(checked) << "the window did not open";
        closeWindows();
    }
}

// ---- the tool's tab bars ---------------------------------------------------------

// Each way of walking a tab bar: the keys that go forward and back, and
// whether the walk goes round from the last tab shown to the first.
struct TabWalk {
    const char* name;
    // One step forward or back; the arrow and Ctrl+Tab walks go through the window's focus, while
    // the wheel walk sends its event to the bar itself.
    std::function<void(WindowDriver&, QTabBar*, bool forward)> step;
    bool wraps;
};

TEST_F(DesktopHabits, TheToolsTabBarWalksOnlyTheTabsItsModeShows)
{
    // Only Ctrl+Tab wraps from the last shown tab to the first; the arrow keys and the wheel stop
    // at either end.
    const TabWalk walks[] = {
        {"arrows",
         [](WindowDriver& w, QTabBar*, bool forward) { keyOnWindow(w, forward ? Qt::Key_Right : Qt::Key_Left); }, false},
        {"Ctrl+Tab",
         [](WindowDriver& w, QTabBar*, bool forward) {
             if (forward)
                 keyOnWindow(w, Qt::Key_Tab, Qt::ControlModifier);
             else
                 keyOnWindow(w, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
         },
         true},
        {"mouse wheel",
         [](WindowDriver&, QTabBar* bar, bool forward) {
             const QPointF at = bar->tabRect(bar->currentIndex()).center();
             // An angle delta of -120 is taken here as a step forward and +120 as a step back.
             QWheelEvent wheel(at, bar->mapToGlobal(at), QPoint(), QPoint(0, forward ? -120 : 120), Qt::NoButton,
                               Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(bar, &wheel);
         },
         false},
    };
    for (Window mode : {Window::ChildTool, Window::AdultTool, Window::ElderlyTool}) {
        WindowDriver w = openWindow(mode);
        auto* tabs = w.find<QTabWidget>("tabATMainTab");
        QTabBar* bar = tabs->tabBar();
        QList<int> shown;
        for (int i = 0; i < bar->count(); ++i) {
            if (bar->isTabVisible(i))
                shown.append(i);
        }
        // Each mode must hide at least one tab; otherwise the walk could not show that hidden tabs
        // are skipped.
        ASSERT_LT(shown.size(), bar->count()) << describe(mode) << " hides no tab";
        QList<int> back(shown.rbegin(), shown.rend());
        for (const TabWalk& walk : walks) {
            SCOPED_TRACE(testing::Message() << describe(mode) << ", " << walk.name);
            // Each walk starts on the first shown tab, with the focus on the bar as if Tab had
            // reached it.
            tabs->setCurrentIndex(shown.first());
            activate(w.window());
            bar->setFocus(Qt::TabFocusReason);
            // Taking one step fewer than the number of shown tabs visits each of them once. With
            // shown tabs {0, 2, 3}, the forward walk must reach 0, 2, 3 and the backward walk 3,
            // 2, 0.
            for (bool forward : {true, false}) {
                QList<int> reached{tabs->currentIndex()};
                for (int i = 1; i < shown.size(); ++i) {
                    walk.step(w, bar, forward);
                    const int at = tabs->currentIndex();
                    EXPECT_TRUE(bar->isTabVisible(at)) << "reached the hidden tab " << at << " \""
                                                       << bar->tabText(at).toStdString() << "\"";
                    EXPECT_TRUE(tabs->currentWidget()->isVisible()) << "no page shown at tab " << at;
                    reached.append(at);
                }
                EXPECT_EQ(reached, forward ? shown : back);
                // At the last tab shown the walk stops, or goes round to the first.
                walk.step(w, bar, forward);
                EXPECT_EQ(tabs->currentIndex(), walk.wraps ? reached.first() : reached.last());
                // The current tab is put back at the end of the walk, so the backward walk starts
                // there whether or not the extra step wrapped.
                tabs->setCurrentIndex(reached.last());
            }
        }
        closeWindows();
    }
}

// A control takes a typed character when the character changes what it
// holds: text for a box, the entry for a list, the tick for an option.
bool takesTypedCharacter(WindowDriver& w, QWidget* control)
{
    const auto state = [control]() -> QString {
        if (auto* line = qobject_cast<QLineEdit*>(control))
            return line->text();
        if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
            return plain->toPlainText();
        if (auto* combo = qobject_cast<QComboBox*>(control))
            return combo->currentText();
        if (auto* date = qobject_cast<QDateTimeEdit*>(control))
            return date->text();
        if (auto* button = qobject_cast<QAbstractButton*>(control); button && button->isCheckable())
            return button->isChecked() ? QStringLiteral("on") : QStringLiteral("off");
        return QStringLiteral("-");
    };
    const QString before = state();
    QString key = QStringLiteral("G");
    // A non-editable list gets the first letter of some other entry whose letter differs from the
    // start of the current text, so typing it moves to a different entry. Buttons get a space,
    // date pickers get "1", and every other control, editable lists included, gets "G".
    if (auto* combo = qobject_cast<QComboBox*>(control); combo && !combo->isEditable()) {
        for (int i = 0; i < combo->count(); ++i) {
            const QString entry = combo->itemText(i).trimmed();
            if (i != combo->currentIndex() && !entry.isEmpty() && !combo->currentText().startsWith(entry.left(1))) {
                key = entry.left(1);
                break;
            }
        }
    } else if (qobject_cast<QAbstractButton*>(control)) {
        key = QStringLiteral(" ");
    } else if (qobject_cast<QDateTimeEdit*>(control)) {
        key = QStringLiteral("1");
    }
    gridmoves::typeOnWindow(w.window(), key);
    QApplication::processEvents();
    return state() != QLatin1String("-") && state() != before;
}

// Four Tab presses starting from the tab bar. Each stop must lie on the current page, be visible
// and not clipped, and take a typed character. The character stays in the control when the next
// Tab is pressed.
TEST_F(DesktopHabits, EveryTabStopOfAChildPageAndOfTheAdultPanelTakesWhatIsTyped)
{
    const struct {
        Window mode;
        const char* pages;
    } starts[] = {{Window::ChildTool, "TabATChild"}, {Window::AdultTool, "tabATAdult"}};
    for (const auto& start : starts) {
        SCOPED_TRACE(describe(start.mode));
        WindowDriver w = openWindow(start.mode);
        auto* pages = w.find<QTabWidget>(QLatin1String(start.pages));
        bringIntoView(pages);
        pages->setCurrentIndex(0);
        activate(w.window());
        // With the focus on the tab bar, the first Tab goes to the first control on the page.
        pages->tabBar()->setFocus(Qt::TabFocusReason);
        for (int stop = 1; stop <= 4; ++stop) {
            SCOPED_TRACE(testing::Message() << "Tab " << stop);
            keyOnWindow(w, Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            const std::string name = nameOf(focus).toStdString();
            EXPECT_TRUE(pages->currentWidget()->isAncestorOf(focus)) << name << " is not on the page";
            EXPECT_TRUE(focus->isVisible() && !focus->visibleRegion().isEmpty()) << name << " cannot be seen";
            EXPECT_TRUE(takesTypedCharacter(w, focus)) << name << " takes no typed character";
        }
        closeWindows();
    }
}

} // namespace
