// The intake sheet's recommendations grid on the embedded server: the Enter
// walk with the amount check and the fund-source picker, the rows the save
// stores, and what comes back on reopening.
#include "FamilyTestSupport.h"
#include "IntakeTestSupport.h"
#include "support/TextLimitChecks.h"
#include "support/GridEditorMoves.h"

#include "platform/report/Report.h"
#include "platform/ui/FlexGrid.h"
#include "reporting/ReportEngine.h"

#include <QApplication>
#include <QLineEdit>

using namespace intaketest;

namespace {

class IntakeRecommendations : public IntakeSheetTest {
protected:
    ModalDriver driver;

    // Opens the sheet of an out-patient visit (patient type 1) or an admission (0).
    WindowDriver openRecommendations(const Visit& v, bool editable = true, int patientType = 1)
    {
        pick(v, patientType);
        WindowDriver w = open();
        if (editable)
            w.click("cmdEdit");
        showTab(w, 3);
        return w;
    }
    static FlexGrid* grid(WindowDriver& w) { return w.find<FlexGrid>("RecommendFlexGrid"); }
    static QString cell(WindowDriver& w, int row, int col) { return grid(w)->textMatrix(row, col); }
    static QStringList rowOf(WindowDriver& w, int row)
    {
        QStringList cells;
        for (int col = 1; col <= 4; ++col)
            cells.append(cell(w, row, col));
        return cells;
    }
    // A mouse click on a cell (rows counted from 1).
    static void clickCell(WindowDriver& w, int row, int col)
    {
        familytest::clickGridCell(w, QStringLiteral("RecommendFlexGrid"), 3, row, col);
    }
    static void enter(WindowDriver& w) { w.key("txtRec", Qt::Key_Return); }
    static std::pair<int, int> current(WindowDriver& w) { return {grid(w)->row(), grid(w)->col()}; }
    // Enter in the fund-source cell, choosing the fund source in the picker.
    void chooseFundSource(WindowDriver& w, const QString& name)
    {
        driver.onNextModal([name](ModalWindow& picker) {
            picker.clickItem("MSHFlexFundSourceList", name);
            picker.click("cmdButton(2)");
        });
        enter(w);
        driver.waitForModals();
    }
    QList<QVariantList> stored(const Visit& v)
    {
        return db().open(sql("SELECT TypeofAssistance, AmountofAssistance, ModeofAssistance, FundSource "
                             "FROM tbQELRecommendations WHERE HospNum = ? AND IdNum = ? ORDER BY rowid",
                             {v.hospNum, v.idNum}))
            .rows();
    }
};

// The editor's cells are columns of 100 characters: a longer paste is refused
// whole with a word and never reaches the cell.
TEST_F(IntakeRecommendations, APasteTooLongForItsCellIsRefusedWhole)
{
    const Visit v = newPatient();
    WindowDriver w = openRecommendations(v);
    for (int col : {1, 3}) {
        SCOPED_TRACE(col);
        clickCell(w, 1, col);
        messages.clear();
        w.paste("txtRec", QString(101, QLatin1Char('a')));
        EXPECT_EQ(messages.prompts(), QStringList{tooLongPrompt(100, 101)});
        EXPECT_EQ(cell(w, 1, col), "");
        w.paste("txtRec", QString(100, QLatin1Char('B')));
        EXPECT_EQ(cell(w, 1, col), QString(100, QLatin1Char('B')));
    }
}

TEST_F(IntakeRecommendations, EnterWalksTheRowsChoosesFundSourcesAddsRowsAndTheSheetKeepsThem)
{
    const Visit v = newPatient();
    WindowDriver w = openRecommendations(v);
    ASSERT_EQ(grid(w)->rows(), 3);  // header and two blank rows
    EXPECT_FALSE(w.isVisible("txtRec"));

    clickCell(w, 1, 1);
    EXPECT_TRUE(w.isVisible("txtRec"));
    EXPECT_EQ(QApplication::focusWidget(), w.find<QLineEdit>("txtRec"));
    // A cell holds what its column does: the key past it goes nowhere, not even into the cell.
    w.type("txtRec", QString(101, QLatin1Char('a')));
    EXPECT_EQ(cell(w, 1, 1), QString(100, QLatin1Char('A')));
    w.type("txtRec", "medicines");  // typed in upper case, straight into the cell
    EXPECT_EQ(cell(w, 1, 1), "MEDICINES");
    enter(w);
    EXPECT_EQ(current(w), std::pair(1, 2));
    w.type("txtRec", "1,500.00");
    enter(w);
    w.type("txtRec", "guarantee letter");
    enter(w);
    EXPECT_EQ(current(w), std::pair(1, 4));
    EXPECT_TRUE(messages.shown().isEmpty());

    chooseFundSource(w, "DSWD AICS");
    EXPECT_EQ(rowOf(w, 1), (QStringList{"MEDICINES", "1,500.00", "GUARANTEE LETTER", "DSWD AICS"}));
    // The blank last row becomes current, at its type, with the editor over
    // it; no row is added.
    EXPECT_EQ(current(w), std::pair(2, 1));
    EXPECT_EQ(grid(w)->rows(), 3);
    EXPECT_TRUE(w.isVisible("txtRec"));
    EXPECT_EQ(gridmoves::cellUnder(grid(w), w.find<QLineEdit>("txtRec")), std::pair(2, 1));

    w.type("txtRec", "laboratory");
    enter(w);
    w.type("txtRec", "abc");
    enter(w);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().prompt, "Please Enter Numeric Values");
    EXPECT_EQ(messages.last().icon(), Msg::Information);
    EXPECT_EQ(cell(w, 2, 2), "ABC") << "the refused text stays where it was typed, to be typed over";
    EXPECT_EQ(w.find<QLineEdit>("txtRec")->selectedText(), "ABC");
    EXPECT_EQ(current(w), std::pair(2, 2));
    w.type("txtRec", "250.5");
    enter(w);
    w.type("txtRec", "cash");
    enter(w);
    chooseFundSource(w, "PCSO MEDICAL ASSISTANCE");

    // The filled last row gets a row after it; every row is numbered.
    ASSERT_EQ(grid(w)->rows(), 4);
    EXPECT_EQ(current(w), std::pair(3, 1));
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(cell(w, row, 0), QString::number(row));
    EXPECT_EQ(rowOf(w, 2), (QStringList{"LABORATORY", "250.5", "CASH", "PCSO MEDICAL ASSISTANCE"}));

    messages.clear();
    w.click("cmdSave");
    EXPECT_EQ(messages.prompts().size(), 2);  // the new case number, then saved
    EXPECT_EQ(stored(v), (QList<QVariantList>{{"MEDICINES", 1500, "GUARANTEE LETTER", "DSWD AICS"},
                                              {"LABORATORY", 250.5, "CASH", "PCSO MEDICAL ASSISTANCE"}}));
    w.click("cmdCancel");

    WindowDriver again = openRecommendations(v, false);
    ASSERT_EQ(grid(again)->rows(), 4);  // the two saved rows and a blank one
    EXPECT_EQ(rowOf(again, 1), (QStringList{"MEDICINES", "1500.00", "GUARANTEE LETTER", "DSWD AICS"}));
    EXPECT_EQ(rowOf(again, 2), (QStringList{"LABORATORY", "250.50", "CASH", "PCSO MEDICAL ASSISTANCE"}));
    EXPECT_EQ(rowOf(again, 3), (QStringList{"", "", "", ""}));
    EXPECT_EQ(cell(again, 0, 2), "Amount of Assistance");
    EXPECT_FALSE(again.isEnabled("cmdAdd"));

    // Saved again and printed: the same two rows, on the printed sheet too.
    again.click("cmdEdit");
    messages.clear();
    QList<QVariantList> printed;
    driver.onNextModal([&](ModalWindow& viewer) {
        if (gReport)
            printed = gReport->data(QStringLiteral("recommendations")).rows();
        viewer.close();
    });
    again.click("cmdSavePrint");
    driver.waitForModals();
    EXPECT_EQ(messages.prompts().size(), 1);
    EXPECT_EQ(stored(v).size(), 2);
    ASSERT_EQ(printed.size(), 2);
    EXPECT_EQ(printed[0].value(0), "MEDICINES");
    EXPECT_EQ(printed[1].value(3), "PCSO MEDICAL ASSISTANCE");
    gReport.reset();
}

// The keyboard alone: every key goes where the focus is, and the editor has
// it at each step, the fund-source cell included.
TEST_F(IntakeRecommendations, TheKeyboardAloneWalksFromTheAssessmentThroughTwoRecommendations)
{
    const Visit v = newPatient();
    WindowDriver w = openRecommendations(v);
    w.key("txtSWAssesment", Qt::Key_Return);
    struct Step {
        const char* typed;  // then Enter; a fund source is chosen in the picker
        std::pair<int, int> next;
    };
    const Step steps[] = {
        {"medicines", {1, 2}}, {"1500", {1, 3}}, {"cash", {1, 4}}, {"DSWD AICS", {2, 1}},
        {"laboratory", {2, 2}}, {"250.50", {2, 3}}, {"guarantee letter", {2, 4}}, {"PCSO MEDICAL ASSISTANCE", {3, 1}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.typed);
        ASSERT_EQ(w.focused(), "txtRec");
        ASSERT_EQ(gridmoves::cellUnder(grid(w), w.find<QLineEdit>("txtRec")), current(w));
        if (current(w).second == 4) {
            const QString name = QLatin1String(s.typed);
            driver.onNextModal([name](ModalWindow& picker) {
                picker.clickItem("MSHFlexFundSourceList", name);
                picker.click("cmdButton(2)");
            });
            w.press(Qt::Key_Return);
            driver.waitForModals();
        } else {
            w.typeKeys(QLatin1String(s.typed));
            w.press(Qt::Key_Return);
        }
        EXPECT_EQ(current(w), s.next);
    }
    EXPECT_EQ(w.focused(), "txtRec");
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(rowOf(w, 1), (QStringList{"MEDICINES", "1500", "CASH", "DSWD AICS"}));
    EXPECT_EQ(rowOf(w, 2), (QStringList{"LABORATORY", "250.50", "GUARANTEE LETTER", "PCSO MEDICAL ASSISTANCE"}));
}

TEST_F(IntakeRecommendations, TheSaveStoresEveryRowButABlankLastOneWithAmountsAsNumbers)
{
    struct Case {
        const char* name;
        QList<QStringList> typed;  // rows 1.. of the grid, type / amount / mode / fund source
        QList<QVariantList> stored;
    };
    const QList<Case> cases{
        {"untouched", {}, {{"", 0, "", ""}}},
        {"typed into the last row", {{"", "", "", ""}, {"TRANSPORT", "1 200", "", ""}},
         {{"", 0, "", ""}, {"TRANSPORT", 1200, "", ""}}},
        {"thousands, blanks and a quote", {{"MEDICINES", "1,500.00", "MAYOR'S GL", "DSWD AICS"}, {"", "", "", ""}},
         {{"MEDICINES", 1500, "MAYOR'S GL", "DSWD AICS"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Visit v = newPatient();
        WindowDriver w = openRecommendations(v);
        for (int row = 1; row <= c.typed.size(); ++row) {
            for (int col = 1; col <= 4; ++col) {
                if (c.typed[row - 1][col - 1].isEmpty())
                    continue;
                clickCell(w, row, col);
                w.type("txtRec", c.typed[row - 1][col - 1]);
            }
        }
        w.click("cmdSave");
        EXPECT_EQ(messages.prompts().size(), 2);
        messages.clear();
        EXPECT_EQ(stored(v), c.stored);
        // A saved empty amount shows as 0.
        EXPECT_EQ(cell(w, 1, 2), c.typed.isEmpty() || c.typed[0][1].isEmpty() ? "0" : c.typed[0][1]);
        w.click("cmdCancel");
    }
}

TEST_F(IntakeRecommendations, AnAmountThatIsNotANumberIsRefusedAtSaveBeforeAnythingIsWritten)
{
    const Visit v = newPatient();
    WindowDriver w = openRecommendations(v);
    clickCell(w, 1, 1);
    w.type("txtRec", "medicines");
    clickCell(w, 1, 2);
    w.type("txtRec", "about 500");
    clickCell(w, 1, 3);  // a click leaves the cell no more than Enter does
    EXPECT_EQ(messages.prompts(), QStringList{"Please Enter Numeric Values"});
    EXPECT_EQ(current(w), std::pair(1, 2));
    messages.clear();
    showTab(w, 0);
    w.click("cmdSave");

    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().prompt, "Nothing was saved: the Amount of Assistance of recommendation 1 holds "
                                      "\"ABOUT 500\". Please Enter Numeric Values.");
    EXPECT_EQ(w.find<QTabWidget>("SSTab1")->currentIndex(), 3);
    EXPECT_EQ(current(w), std::pair(1, 2));
    EXPECT_EQ(w.text("txtRec"), "ABOUT 500");
    EXPECT_EQ(QApplication::focusWidget(), w.find<QLineEdit>("txtRec"));
    EXPECT_EQ(w.text("txtCaseNo"), "");
    EXPECT_EQ(value("SELECT COUNT(*) FROM tbQELIntakeSheet WHERE HospNum = ?", {v.hospNum}), "0");
    EXPECT_TRUE(stored(v).isEmpty());
}

// AmountofAssistance is numeric(10,2): the server refuses more, rounding
// included, so the Save does before writing.
TEST_F(IntakeRecommendations, AnAmountBeyondItsColumnIsRefusedAtSaveNamingTheLargestItTakes)
{
    const QString tooLarge = QStringLiteral("The amount is too large: the largest it takes is 99,999,999.99.");
    // An amount given is 0 or more.
    const QString tooSmall = QStringLiteral("The amount is too small: the smallest it takes is 0.");
    struct Case {
        const char* typed;
        QVariant stored;  // invalid: refused
    };
    const Case cases[] = {
        {"100000000", {}},
        {"99999999.995", {}},  // rounds to 100,000,000.00
        {"-100,000,000", {}},
        {"99999999999999999999", {}},  // beyond money too
        {"99,999,999.99", 99999999.99},
        {"99999999.994", 99999999.99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const Visit v = newPatient();
        WindowDriver w = openRecommendations(v);
        clickCell(w, 1, 1);
        w.type("txtRec", "medicines");
        clickCell(w, 1, 2);
        w.type("txtRec", c.typed);
        messages.clear();
        clickCell(w, 1, 3);
        const QString beyond = c.typed[0] == '-' ? tooSmall : tooLarge;
        // Refused where it is typed, and again by the Save.
        EXPECT_EQ(messages.prompts(), c.stored.isValid() ? QStringList{} : QStringList{beyond});
        showTab(w, 0);
        messages.clear();
        w.click("cmdSave");
        if (c.stored.isValid()) {
            EXPECT_TRUE(messages.last().prompt.endsWith(" Saved."));
            ASSERT_EQ(stored(v).size(), 1);
            EXPECT_EQ(stored(v)[0][1].toDouble(), c.stored.toDouble());
        } else {
            EXPECT_EQ(messages.prompts(), QStringList{QStringLiteral("Nothing was saved: the Amount of Assistance of "
                                                                     "recommendation 1 holds \"%1\". %2")
                                                          .arg(QLatin1String(c.typed), beyond)});
            EXPECT_EQ(w.find<QTabWidget>("SSTab1")->currentIndex(), 3);
            EXPECT_EQ(current(w), std::pair(1, 2));
            EXPECT_EQ(QApplication::focusWidget(), w.find<QLineEdit>("txtRec"));
            EXPECT_EQ(w.text("txtCaseNo"), "");
            EXPECT_EQ(value("SELECT COUNT(*) FROM tbQELIntakeSheet WHERE HospNum = ?", {v.hospNum}), "0");
            EXPECT_TRUE(stored(v).isEmpty());
        }
        w.click("cmdCancel");
    }
}

TEST_F(IntakeRecommendations, TheFundSourceCellOpensThePickerWhoseCloseOrEmptyChoiceChangesLittle)
{
    const Visit v = savedSheet(1);
    WindowDriver w = openRecommendations(v, false, 0);  // the grid works read-only too
    const QStringList before = rowOf(w, 1);
    ASSERT_FALSE(before.at(3).isEmpty());

    clickCell(w, 1, 4);
    EXPECT_TRUE(w.isVisible("txtRec"));
    EXPECT_NE(QApplication::focusWidget(), w.find<QLineEdit>("txtRec"));  // shown without the focus

    driver.onNextModal([](ModalWindow& picker) { picker.click("cmdButton(0)"); });
    enter(w);
    driver.waitForModals();
    EXPECT_EQ(rowOf(w, 1), before);
    EXPECT_EQ(current(w), std::pair(1, 4));
    EXPECT_FALSE(sheet()->blnSelected);

    // A blank row given an empty name: the numeric message, the editor placed again.
    const int blank = grid(w)->rows() - 1;
    clickCell(w, blank, 4);
    driver.onNextModal([](ModalWindow& picker) {
        picker.type("txtSearchBox", "no such fund");
        picker.key("txtSearchBox", Qt::Key_Return);
        EXPECT_FALSE(picker.isEnabled("MSHFlexFundSourceList"));
        picker.click("cmdButton(2)");
    });
    enter(w);
    driver.waitForModals();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().prompt, "Please Enter Numeric Values");
    EXPECT_TRUE(sheet()->blnSelected);
    EXPECT_EQ(current(w), std::pair(blank, 4));
    EXPECT_TRUE(w.isVisible("txtRec"));
    EXPECT_EQ(grid(w)->rows() - 1, blank);
    EXPECT_TRUE(sheet()->isLoaded());
}

} // namespace

TEST_F(IntakeRecommendations, MovingTheCurrentCellNeverLeavesTheEditorWritingElsewhere)
{
    WindowDriver w = openRecommendations(newPatient());
    int i = 0;
    for (const gridmoves::Move move : gridmoves::kMoves) {
        gridmoves::checkMove(w, grid(w), 3 + 3 * i, 1, move, i);
        ++i;
    }
}

// The Right arrow from the mode of assistance reaches the fund source as a
// click on it does: what is typed goes into its cell, and Enter there opens
// the list of fund sources.
TEST_F(IntakeRecommendations, KeysAfterTheRightArrowReachTheFundSourceAsAfterAClick)
{
    for (const bool byArrow : {true, false}) {
        SCOPED_TRACE(byArrow ? "Right arrow" : "click");
        const Visit v = newPatient();
        WindowDriver w = openRecommendations(v);
        clickCell(w, 1, 3);
        w.typeKeys("cash");
        if (byArrow)
            w.press(Qt::Key_Right);
        else
            clickCell(w, 1, 4);
        ASSERT_EQ(current(w), std::pair(1, 4));
        w.typeKeys("phil");
        EXPECT_EQ(cell(w, 1, 4), "PHIL");
        EXPECT_EQ(cell(w, 1, 3), "CASH");
        QString caption;
        driver.onNextModal([&caption](ModalWindow& picker) {
            caption = picker.caption();
            picker.click("cmdButton(0)");
        });
        w.press(Qt::Key_Return);
        driver.waitForModals();
        EXPECT_EQ(caption, "List of Fund Sources");
        EXPECT_EQ(cell(w, 1, 4), "PHIL") << "closed without a choice, the cell keeps what was typed";
        w.click("cmdCancel");
    }
}
