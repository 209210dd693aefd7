// What every grid edited in place accepts, cell by cell: a value its column
// refuses stays where it was typed, in the cell's own editor, selected; the
// walk goes on once it is put right; and a save never stores it nor says
// "saved" over it. The window is left inactive after each message box, as on a
// display without a window manager, and the keys go where the display sends them.
#include "intake/IntakeTestSupport.h"
#include "support/GridEditorMoves.h"

#include "accounts/ctlGrid.h"
#include "accounts/frmSOABreakDown.h"
#include "assessment_tool/frmAssesmentTool.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FlexGridEditors.h"
#include "shell/TextHelpers.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>

#include <functional>

using namespace intaketest;

namespace {

enum class Window { Tool, Intake, Statement };

struct Case {
    Window window;
    const char* grid;
    int col;
    const char* typed;     // the refused value, as typed
    const char* shown;     // what its cell (the editor) then shows
    QString message;       // what is said where it is typed
    const char* fix;       // typed over it: a value the column takes ("" for none)
    const char* fixShown;
    QString saveRefusal;   // what the save says while the cell holds the refused value
    QString stored;        // the column and value the fixed save stores ("" none)
};

const QString kNumbers = QStringLiteral("Please Enter Numeric Values");
const QString kNoAge = QStringLiteral("An age is a whole number of years, 0 or more.");
const QString kNoDate = QStringLiteral("You have entered an invalid birthdate.");
const QString kBelowZero = QStringLiteral("The amount is too small: the smallest it takes is 0.");

QString nothingSaved(const char* cell, const char* row, const char* shown, const QString& why)
{
    return QStringLiteral("Nothing was saved: the %1 of %2 holds \"%3\". %4")
        .arg(QLatin1String(cell), QLatin1String(row), QLatin1String(shown), why.endsWith('.') ? why : why + '.');
}

class GridRules : public IntakeSheetTest {
protected:
    frmAssesmentTool* tool() { return forms().get<frmAssesmentTool>(); }
    frmSOABreakDown* statement() { return forms().get<frmSOABreakDown>(); }

    // The window opened editable, the grid's tab in front, and the first
    // row given a name where the rows have one.
    WindowDriver openWindow(const Case& c, const Visit& v)
    {
        switch (c.window) {
        case Window::Tool: {
            tool()->varMode = QStringLiteral("B");
            tool()->varAge = QStringLiteral("30");
            tool()->varHospnum = v.hospNum;
            tool()->varIDNum = v.idNum;
            tool()->blnEditButtonValue = false;
            tool()->show();
            WindowDriver w(tool()->window());
            w.click(QStringLiteral("cmdATButton(1)"));
            w.find<QTabWidget>("tabATMainTab")->setCurrentIndex(frmAssesmentTool::TabHousehold);
            name(w, 1, "ana");
            return w;
        }
        case Window::Intake: {
            WindowDriver w = openForEdit(v);
            const bool family = QLatin1String(c.grid) == QLatin1String("FCFlexGrid");
            showTab(w, family ? 1 : 3);
            name(w, family ? 0 : 1, family ? "lito" : "medicines");
            return w;
        }
        case Window::Statement:
            statement()->AdmissionNumber = admission_;
            statement()->show();
            return WindowDriver(statement()->window());
        }
        return WindowDriver(nullptr);
    }

    void name(WindowDriver& w, int col, const char* text)
    {
        gridmoves::clickCell(grid(w, currentGrid_), 1, col);
        gridmoves::typeOnWindow(w.window(), QLatin1String(text));
    }

    FlexGrid* grid(WindowDriver& w, const QString& name)
    {
        if (auto* control = w.window()->findChild<ctlGrid*>(name))
            return control->grid();
        return w.find<FlexGrid>(name);
    }

    // The editor laid over the grid's current cell, if one is.
    static QWidget* openEditor(FlexGrid* g)
    {
        for (auto* editors : g->window()->findChildren<FlexGridEditors*>()) {
            if (editors->grid() == g)
                return editors->visibleEditor();
        }
        return nullptr;
    }

    // An admission with charges and a doctor's fee, and the first charge line of the grid.
    void pickStatementAdmission()
    {
        admission_ = value("SELECT B.IdNum FROM BILLING..tbBillDailyBill B WHERE B.RevenueID = 'MD' "
                           "AND B.IdNum IN (SELECT IdNum FROM BILLING..tbBillDailyBill WHERE RevenueID <> 'MD') "
                           "ORDER BY B.IdNum");
        ASSERT_FALSE(admission_.isEmpty());
    }

    // The first line of a statement grid that takes a share (it has a revenue code).
    static int firstLine(ctlGrid* g)
    {
        for (int r = 1; r < g->Rows(); ++r) {
            if (!g->GetText(r, 0).isEmpty())
                return r;
        }
        return 0;
    }

    QString admission_;
    QString currentGrid_;
};

} // namespace

TEST_F(GridRules, AValueItsColumnRefusesStaysInItsEditorAndNoSaveStoresIt)
{
    const Case cases[] = {
        {Window::Tool, "FCFlexGrid", 2, "-5", "-5", kNoAge, "41", "41",
         nothingSaved("Age", "member 1 (ANA)", "-5", kNoAge), "Age = '41'"},
        {Window::Tool, "FCFlexGrid", 2, "abc", "ABC", kNumbers, "41", "41",
         nothingSaved("Age", "member 1 (ANA)", "ABC", kNumbers), "Age = '41'"},
        {Window::Tool, "FCFlexGrid", 3, "02312020", "02/31/2020", kNoDate, "01151990", "01/15/1990",
         nothingSaved("Date of Birth", "member 1 (ANA)", "02/31/2020", kNoDate), "BirthDate = '01/15/1990'"},
        {Window::Tool, "FCFlexGrid", 8, "abc", "ABC", kNumbers, "1500", "1500",
         nothingSaved("Monthly Income", "member 1 (ANA)", "ABC", kNumbers), "Income = 1500"},
        // A column without a rule keeps its free text.
        {Window::Tool, "FCFlexGrid", 5, "abc", "ABC", {}, "", "", {}, "Relationship = 'ABC'"},
        {Window::Intake, "FCFlexGrid", 7, "1x", "1X", kNumbers, "1500", "1500",
         nothingSaved("Income", "member 1 (LITO)", "1X", kNumbers), "Income = 1500"},
        {Window::Intake, "FCFlexGrid", 9, "02312020", "02/31/2020", kNoDate, "01151990", "01/15/1990",
         nothingSaved("Birthdate", "member 1 (LITO)", "02/31/2020", kNoDate), "BirthDate = '01/15/1990'"},
        {Window::Intake, "RecommendFlexGrid", 2, "about 500", "ABOUT 500", kNumbers, "500", "500",
         nothingSaved("Amount of Assistance", "recommendation 1", "ABOUT 500", kNumbers), "AmountofAssistance = 500"},
        // One member's age is one stored value: the sheet takes the tool's rule.
        {Window::Intake, "FCFlexGrid", 2, "6 mos", "6 MOS", kNumbers, "0", "0",
         nothingSaved("Age", "member 1 (LITO)", "6 MOS", kNumbers), "Age = '0'"},
        {Window::Intake, "FCFlexGrid", 2, "1.5", "1.5", kNoAge, "2", "2",
         nothingSaved("Age", "member 1 (LITO)", "1.5", kNoAge), "Age = '2'"},
        // Money a person earns or is given is 0 or more.
        {Window::Tool, "FCFlexGrid", 8, "-5", "-5", kBelowZero, "5", "5",
         nothingSaved("Monthly Income", "member 1 (ANA)", "-5", kBelowZero), "Income = 5"},
        {Window::Intake, "FCFlexGrid", 7, "-5", "-5", kBelowZero, "5", "5",
         nothingSaved("Income", "member 1 (LITO)", "-5", kBelowZero), "Income = 5"},
        {Window::Intake, "RecommendFlexGrid", 2, "-5", "-5", kBelowZero, "5", "5",
         nothingSaved("Amount of Assistance", "recommendation 1", "-5", kBelowZero), "AmountofAssistance = 5"},
        // The statement's grids commit an entry through the column's rule
        // only: a refused one never reaches its cell, and stops the Save.
        {Window::Statement, "grdHospCharges", 5, "1-2", "1-2", kNumbers, "", "", {}, {}},
        {Window::Statement, "grdProfFee", 6, "1-2", "1-2", kNumbers, "", "", {}, {}},
    };
    pickStatementAdmission();
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 column %2, \"%3\"").arg(QLatin1String(c.grid)).arg(c.col).arg(c.typed).toStdString());
        currentGrid_ = QLatin1String(c.grid);
        const Visit v = newPatient();
        messages.leaveNoWindowActive(false);
        WindowDriver w = openWindow(c, v);
        QWidget* top = w.window();
        FlexGrid* g = grid(w, currentGrid_);
        auto* statementGrid = top->findChild<ctlGrid*>(currentGrid_);
        const int row = statementGrid ? firstLine(statementGrid) : 1;
        ASSERT_GE(row, 1);
        const QString before = g->textMatrix(row, c.col);
        const auto cell = [&] { return std::pair(g->row(), g->col()); };

        gridmoves::clickCell(g, row, c.col);
        messages.clear();
        messages.leaveNoWindowActive();
        gridmoves::typeOnWindow(top, QLatin1String(c.typed));
        // The walk's key: Enter (twice in the statement's grids, whose first Enter after opening does nothing).
        gridmoves::pressOnWindow(top, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        if (statementGrid)
            gridmoves::pressOnWindow(top, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));

        if (c.message.isEmpty()) {
            EXPECT_EQ(messages.count(), 0);
            EXPECT_NE(cell(), std::pair(row, c.col)) << "a free text is taken and the walk goes on";
            EXPECT_EQ(g->textMatrix(row, c.col), QLatin1String(c.shown));
            w.click(QStringLiteral("cmdATButton(0)"));
            EXPECT_EQ(messages.prompts(), QStringList{"Data successfully saved!"});
            EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM tbQELFamilyComposition WHERE HospNum = ? AND ")
                                + c.stored, {v.hospNum}),
                      "1");
            tool()->unload();
            continue;
        }
        EXPECT_EQ(messages.prompts(), QStringList{c.message});
        ASSERT_EQ(QApplication::activeWindow(), nullptr) << "the window stays inactive after the box";
        EXPECT_EQ(cell(), std::pair(row, c.col)) << "the walk went on past a refused value";
        // The refused cell's own editor is open over it, holding the value, selected, with the window's focus.
        QWidget* editor = statementGrid ? statementGrid->findChild<QLineEdit*>(QStringLiteral("txtEntry")) : openEditor(g);
        ASSERT_NE(editor, nullptr);
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(gridmoves::cellUnder(g, editor), std::pair(row, c.col));
        ASSERT_EQ(top->focusWidget(), editor);
        EXPECT_EQ(static_cast<QLineEdit*>(editor)->selectedText(), QLatin1String(c.shown));
        if (!statementGrid) {
            EXPECT_EQ(g->textMatrix(row, c.col), QLatin1String(c.shown));
        } else {
            EXPECT_EQ(g->textMatrix(row, c.col), before) << "a refused entry never reaches its cell";
        }

        messages.clear();
        switch (c.window) {
        case Window::Tool:
            w.click(QStringLiteral("cmdATButton(0)"));
            break;
        case Window::Intake:
            w.click(QStringLiteral("cmdSave"));
            break;
        case Window::Statement: {
            const QStringList line{statementGrid->GetText(row, 0), statementGrid->GetText(row, 7)};
            const QString stored = value("SELECT count(*) || '/' || ifnull(sum(HMO), 0) FROM BILLING..tbBillHMOShare "
                                         "WHERE IdNum = ?",
                                         {admission_});
            w.click(QStringLiteral("optOptions(0)"));
            // The entry still open over the cell is what the Save meets.
            const QString name = statementGrid->GetText(row, 1).trimmed(); // the description names the line
            ASSERT_EQ(messages.prompts().size(), 1);
            EXPECT_TRUE(messages.prompts().first().startsWith(
                QStringLiteral("Nothing was saved: the HMO/Comp of line %1%2 holds \"1-2\". ")
                    .arg(row)
                    .arg(name.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(name))))
                << messages.prompts().first().toStdString();
            EXPECT_EQ(value("SELECT count(*) || '/' || ifnull(sum(HMO), 0) FROM BILLING..tbBillHMOShare WHERE IdNum = ?",
                            {admission_}),
                      stored);
            EXPECT_TRUE(top->isVisible()) << "the window stays open with the entry";
            ASSERT_TRUE(editor->isVisible());
            EXPECT_EQ(gridmoves::cellUnder(g, editor), std::pair(row, c.col));
            EXPECT_EQ(static_cast<QLineEdit*>(editor)->selectedText(), QStringLiteral("1-2"));
            EXPECT_EQ(g->textMatrix(row, c.col), before);
            statement()->unload();
            continue;
        }
        }
        EXPECT_EQ(messages.prompts(), QStringList{c.saveRefusal});
        EXPECT_EQ(value("SELECT count(*) FROM tbQELFamilyComposition WHERE HospNum = ?", {v.hospNum}), "0");
        EXPECT_EQ(value("SELECT count(*) FROM tbQELRecommendations WHERE HospNum = ?", {v.hospNum}), "0");
        EXPECT_EQ(value("SELECT count(*) FROM tbQELIntakeSheet WHERE HospNum = ?", {v.hospNum}), "0");

        // The save opened the cell again, its value selected: the next keys replace it.
        EXPECT_EQ(cell(), std::pair(row, c.col));
        editor = openEditor(g);
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(top->focusWidget(), editor);
        EXPECT_EQ(static_cast<QLineEdit*>(editor)->selectedText(), QLatin1String(c.shown));
        messages.clear();
        gridmoves::typeOnWindow(top, QLatin1String(c.fix));
        EXPECT_EQ(g->textMatrix(row, c.col), QLatin1String(c.fixShown));
        gridmoves::pressOnWindow(top, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        EXPECT_EQ(messages.count(), 0);
        EXPECT_NE(cell(), std::pair(row, c.col)) << "accepted, the walk goes on";

        const char* table = currentGrid_ == QLatin1String("RecommendFlexGrid") ? "tbQELRecommendations"
                                                                                : "tbQELFamilyComposition";
        w.click(c.window == Window::Tool ? QStringLiteral("cmdATButton(0)") : QStringLiteral("cmdSave"));
        const QStringList said = messages.prompts();  // the intake says it makes a case number first
        ASSERT_FALSE(said.isEmpty());
        EXPECT_TRUE(said.last().endsWith(c.window == Window::Tool ? "successfully saved!" : " Saved.")) << said.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM %1 WHERE HospNum = ? AND %2").arg(QLatin1String(table), c.stored),
                        {v.hospNum}),
                  "1");
        if (c.window == Window::Tool)
            tool()->unload();
        else
            w.click(QStringLiteral("cmdCancel"));
    }
}

// The arrows are a step away from the cell like Enter and Tab: on a refused
// value each one says why and the editor stays over it, taking the next keys.
TEST_F(GridRules, ArrowsKeepTheEditorOnARefusedCell)
{
    const Case cases[] = {
        {Window::Intake, "RecommendFlexGrid", 2, "abc", "ABC", kNumbers, "5", "5", {}, {}},
        {Window::Intake, "FCFlexGrid", 7, "abc", "ABC", kNumbers, "5", "5", {}, {}},
        {Window::Tool, "FCFlexGrid", 8, "abc", "ABC", kNumbers, "5", "5", {}, {}},
    };
    for (const Case& c : cases) {
        currentGrid_ = QLatin1String(c.grid);
        const Visit v = newPatient();
        messages.leaveNoWindowActive(false);
        WindowDriver w = openWindow(c, v);
        QWidget* top = w.window();
        FlexGrid* g = grid(w, currentGrid_);
        gridmoves::clickCell(g, 1, c.col);
        messages.leaveNoWindowActive();
        gridmoves::typeOnWindow(top, QLatin1String(c.typed));
        // Keys toward a neighbour cell (the family grids have one row; the tool's income is its last column).
        const bool rows = currentGrid_ == QLatin1String("RecommendFlexGrid");
        for (const int key : rows ? QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Left}
                                  : QList<int>{Qt::Key_Left, Qt::Key_Left}) {
            SCOPED_TRACE(QStringLiteral("%1 column %2, key %3").arg(QLatin1String(c.grid)).arg(c.col).arg(key).toStdString());
            messages.clear();
            gridmoves::pressOnWindow(top, key);
            EXPECT_EQ(messages.prompts(), QStringList{c.message});
            EXPECT_EQ(std::pair(g->row(), g->col()), std::pair(1, c.col));
            QWidget* editor = openEditor(g);
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(gridmoves::cellUnder(g, editor), std::pair(1, c.col));
            EXPECT_EQ(top->focusWidget(), editor);
            EXPECT_EQ(g->textMatrix(1, c.col), QLatin1String(c.shown));
        }
        messages.clear();
        gridmoves::typeOnWindow(top, QLatin1String(c.fix));
        EXPECT_EQ(g->textMatrix(1, c.col), QLatin1String(c.fixShown)) << "the next keys replace the refused value";
        EXPECT_EQ(messages.count(), 0);
        if (c.window == Window::Tool)
            tool()->unload();
        else
            w.click(QStringLiteral("cmdCancel"));
    }
}
