// The monthly-expenses panel on the tool's Expenditures tab: ticking, the
// amounts, the total, the save, the load and Clear All.
#include "AssessmentToolTestSupport.h"
#include "support/TextLimitChecks.h"

#include "assessment_tool/ctlATExpenses.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

using namespace tooltest;

namespace {

// Tests drive the expenses panel of the assessment tool through a WindowDriver. openExpenses adds
// the patient, opens the tool, presses Edit and turns to the Expenditures tab. Each test then
// ticks, types, presses keys, or clicks Save or Clear All. Boxes are found by indexed names, and
// amountBoxes walks ctlATExpenses::items(), so its order follows the panel's own item table.
// Stored rows are planted with storeExpenses before opening and read back with count queries,
// while FakeConnection records the exact values sent to the save procedure where a test checks
// them.
const QString kHosp = QStringLiteral("09100002");

// Wraps Form::indexedName so a test can pass a plain C string as the base name.
QString indexed(const char* base, int i)
{
    return Form::indexedName(QLatin1String(base), i);
}

class Expenses : public AssessmentToolTest {
protected:
    // The tool opened, made editable and turned to its expenses tab.
    WindowDriver openExpenses()
    {
        // The patient is added on every call, so a test that opens the panel more than once clears
        // the patient rows before each later opening.
        addPatient(kHosp, 40);
        WindowDriver w = open("B", kHosp, "880002");
        // button(1) is the tool's Edit. Without it the main tab widget stays disabled and nothing
        // on the panel can be ticked or typed.
        w.click(button(1));
        w.find<QTabWidget>("tabATMainTab")->setCurrentIndex(frmAssesmentTool::TabExpenditures);
        return w;
    }

    static QWidget* focusedWidget() { return QApplication::focusWidget(); }

    // Every amount box of the panel, in the order of its items.
    QList<QLineEdit*> amountBoxes(WindowDriver& w)
    {
        QList<QLineEdit*> boxes;
        // Each item's group picks a base name from this array by position, and its index becomes
        // the name's index. For example, group 2 with index 2 gives the Water District amount box.
        const char* bases[] = {"txtATLight", "txtATFuel", "txtATWater", "txtATOThersExpenses"};
        for (const auto& item : ctlATExpenses::items())
            boxes << w.find<QLineEdit>(indexed(bases[item.group], item.index));
        return boxes;
    }

    void storeExpenses(const QString& columns, const QVariantList& values)
    {
        QStringList marks;
        // The loop runs one past values.size() so that HospNum gets a mark as well. Three values
        // give four marks.
        for (qsizetype i = 0; i <= values.size(); ++i)
            marks << "?";
        // HospNum leads the bound values to match the column list, which starts with HospNum.
        QVariantList all = {kHosp};
        all << values;
        run(QStringLiteral("INSERT INTO tbQELMonthlyExpenses (HospNum, %1) VALUES (%2)").arg(columns, marks.join(", ")),
            all);
    }
};

} // namespace

TEST_F(Expenses, TheItemsAreLaidOutFromOneTable)
{
    WindowDriver w = openExpenses();
    EXPECT_EQ(w.text(indexed("chkATWater", 2)), "Water District");
    EXPECT_EQ(w.text(indexed("chkATOThersExpenses", 9)), "Others (Specify)");
    // Every amount box starts disabled until its tick is set.
    for (QLineEdit* box : amountBoxes(w))
        EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
    EXPECT_FALSE(w.isEnabled("txtATOThersSpecExpenses"));
    EXPECT_TRUE(w.isEnabled("txtATHealthInsurance"));
    // The first cmdATExpenses button exists but is hidden in the window; cmdATExpenses(0) is the
    // panel's Save used by later tests.
    EXPECT_FALSE(w.find(indexed("cmdATExpenses", 1))->isVisibleTo(w.window()));
    EXPECT_EQ(w.text(indexed("cmdATExpenses", 2)), "Clear All");
    // A panel opened with no stored row shows an empty total, not 0.00 Php.
    EXPECT_EQ(w.text("txtATTotalExpense"), "");
}

TEST_F(Expenses, TickingTypingAndUntickingKeepTheTotal)
{
    WindowDriver w = openExpenses();
    w.check(indexed("chkATWater", 2));
    EXPECT_TRUE(w.isEnabled(indexed("txtATWater", 2)));
    EXPECT_EQ(w.text("txtATTotalExpense"), "");  // ticking alone computes nothing
    w.type(indexed("txtATWater", 2), "250");
    w.key(indexed("txtATWater", 2), Qt::Key_Return);
    // Enter in an amount box computes the total with two decimals and the Php suffix, and moves
    // the focus off the box.
    EXPECT_EQ(w.text("txtATTotalExpense"), "250.00 Php");
    EXPECT_NE(focusedWidget(), w.find(indexed("txtATWater", 2)));

    // Unticking empties and disables the box and recomputes. The total becomes 0.00 Php rather
    // than empty, and the focus does not stay on the tick.
    w.check(indexed("chkATWater", 2), false);
    EXPECT_EQ(w.text(indexed("txtATWater", 2)), "");
    EXPECT_FALSE(w.isEnabled(indexed("txtATWater", 2)));
    EXPECT_EQ(w.text("txtATTotalExpense"), "0.00 Php");
    EXPECT_NE(focusedWidget(), w.find(indexed("chkATWater", 2)));

    // A light source unticked recomputes where the focus stands.
    w.check(indexed("chkATLight", 0));
    w.type(indexed("txtATLight", 0), "120.5");
    w.key(indexed("txtATLight", 0), Qt::Key_Return);
    EXPECT_EQ(w.text("txtATTotalExpense"), "120.50 Php");
    w.find(indexed("chkATLight", 0))->setFocus();
    w.check(indexed("chkATLight", 0), false);
    EXPECT_EQ(w.text("txtATTotalExpense"), "0.00 Php");
    // Unlike the water tick, the light tick keeps the focus it had when it was unticked.
    EXPECT_EQ(focusedWidget(), w.find(indexed("chkATLight", 0)));

    // Others (Specify) opens and closes its text with it.
    w.check(indexed("chkATOThersExpenses", 9));
    EXPECT_TRUE(w.isEnabled("txtATOThersSpecExpenses"));
    w.type("txtATOThersSpecExpenses", "PET FOOD");
    w.check(indexed("chkATOThersExpenses", 9), false);
    EXPECT_FALSE(w.isEnabled("txtATOThersSpecExpenses"));
    EXPECT_EQ(w.text("txtATOThersSpecExpenses"), "");
}

TEST_F(Expenses, AKeyOnATickMovesOnWithTheTotal)
{
    WindowDriver w = openExpenses();
    w.check(indexed("chkATFuel", 0));
    w.type(indexed("txtATFuel", 0), "80");
    // Space on the second, unticked fuel tick computes the total from the box typed before it. It
    // moves the focus on and leaves that tick unticked.
    w.key(indexed("chkATFuel", 1), Qt::Key_Space);
    EXPECT_EQ(w.text("txtATTotalExpense"), "80.00 Php");
    EXPECT_NE(focusedWidget(), w.find(indexed("chkATFuel", 1)));
    EXPECT_FALSE(w.isChecked(indexed("chkATFuel", 1)));
}

TEST_F(Expenses, TextThatIsNoNumberEmptiesTheBox)
{
    const struct {
        const char* box;
        const char* tick;
        const char* total;  // after "12a" over an earlier total of 50.00 Php
    } cases[] = {
        {"txtATLight(1)", "chkATLight(1)", "50.00 Php"},  // a light box leaves the total for later
        {"txtATFuel(2)", "chkATFuel(2)", "0.00 Php"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        // Each pass clears the patient rows, since openExpenses adds the patient again.
        run("DELETE FROM PATIENT_DATA..tbMaster");
        WindowDriver w = openExpenses();
        w.check(QLatin1String(c.tick));
        w.type(QLatin1String(c.box), "50");
        w.key(QLatin1String(c.box), Qt::Key_Return);
        // ASSERT stops the pass if the starting total is wrong, because the expected totals after
        // "12a" are measured from 50.00 Php.
        ASSERT_EQ(w.text("txtATTotalExpense"), "50.00 Php");
        w.type(QLatin1String(c.box), "12a");
        // Text that is no number empties the box as it is typed.
        EXPECT_EQ(w.text(QLatin1String(c.box)), "");
        EXPECT_EQ(w.text("txtATTotalExpense"), QLatin1String(c.total));
        // A lone sign is no number yet: it goes before the digits come.
        w.type(QLatin1String(c.box), "-7.5");
        // The minus is lost: the box empties after "-" alone, and the digits typed after it remain
        // as "7.5".
        EXPECT_EQ(w.text(QLatin1String(c.box)), "7.5");
        // Unloading closes the window so the next pass opens a fresh one.
        tool()->unload();
    }
}

TEST_F(Expenses, SavingEveryBoxEmptySendsZerosAndTheComputedTotal)
{
    WindowDriver w = openExpenses();
    // The apostrophe is sent to the save procedure unchanged, as the expected values show.
    w.type("txtATHealthInsurance", "O'NEIL MUTUAL");
    FakeConnection fake;
    {
        // The fake takes the place of the connection only while inPlace lives, so only the Save
        // click is recorded.
        FakeInPlace inPlace(fake);
        w.click(indexed("cmdATExpenses", 0));
    }
    const QList<FakeCall> saves = fake.callsTo("sp_QEL_SaveMonthlyExpenses");
    ASSERT_EQ(saves.size(), 1);
    QVariantList expected = {kHosp};
    // The values sent are HospNum, 13 amounts, the insurance text, 10 more amounts, the others
    // text and the total, 27 in all. Every empty amount is sent as "0".
    for (int i = 0; i < 13; ++i)
        expected << "0";
    expected << "O'NEIL MUTUAL";
    for (int i = 0; i < 10; ++i)
        expected << "0";
    expected << "" << "0.00 Php";
    EXPECT_EQ(saves[0].values(), expected);
    // The save ends in a commit.
    EXPECT_EQ(fake.trail().last(), "commit");
    EXPECT_EQ(messages.prompts(), QStringList{"Data successfully saved!"});
    EXPECT_EQ(messages.last().icon(), Msg::Information);
}

TEST_F(Expenses, WhatIsSavedComesBackWithItsCents)
{
    WindowDriver w = openExpenses();
    w.check(indexed("chkATWater", 2));
    w.type(indexed("txtATWater", 2), "250");
    w.check(indexed("chkATOThersExpenses", 1));
    w.type(indexed("txtATOThersExpenses", 1), "1250.50");
    w.check(indexed("chkATOThersExpenses", 9));
    w.type(indexed("txtATOThersExpenses", 9), "100");
    w.type("txtATOThersSpecExpenses", "PET FOOD");
    w.click(indexed("cmdATExpenses", 0));
    EXPECT_EQ(messages.prompts(), QStringList{"Data successfully saved!"});
    // The total is 250 + 1250.50 + 100 = 1600.50. It is computed on Save even though Enter was
    // never pressed in any box.
    EXPECT_EQ(w.text("txtATTotalExpense"), "1600.50 Php");
    // Item 9's amount goes to OtherAmount and its text to Other, and the unticked electric amount
    // is stored as 0.
    EXPECT_EQ(count("SELECT count(*) FROM tbQELMonthlyExpenses WHERE HospNum = ? AND WaterDistrict = 250 "
                    "AND Food = 1250.5 AND OtherAmount = 100 AND Other = 'PET FOOD' "
                    "AND TotalMonthlyExpenditure = 1600.5 AND Electric = 0",
                    {kHosp}),
              1);
    tool()->unload();

    // Reopening reads the row back. Amounts show as their stored numbers, so 1250.50 returns as
    // "1250.5", while the total keeps two decimals.
    WindowDriver again = open("B", kHosp, "880002");
    EXPECT_EQ(again.text("txtATTotalExpense"), "1600.50 Php");
    EXPECT_EQ(again.text(indexed("txtATWater", 2)), "250");
    EXPECT_EQ(again.text(indexed("txtATOThersExpenses", 1)), "1250.5");
    EXPECT_TRUE(again.isChecked(indexed("chkATOThersExpenses", 9)));
    EXPECT_EQ(again.text("txtATOThersSpecExpenses"), "PET FOOD");
}

// An amount beyond money was stored as 0: the panel's Save and the tool's
// both refuse it before writing anything, on the panel's tab.
TEST_F(Expenses, AnAmountBeyondMoneyIsRefusedAtSaveAndNothingIsWritten)
{
    struct Case {
        const char* tick;
        const char* box;
        const char* named;
        QString save;
    };
    // Two cases use the panel's Save and one the tool's button(0). named is the label the refusal
    // quotes for each box.
    const Case cases[] = {
        {"chkATLight(0)", "txtATLight(0)", "Light Source: Electric", indexed("cmdATExpenses", 0)},
        {"chkATWater(4)", "txtATWater(4)", "Water Source: Others", indexed("cmdATExpenses", 0)},
        {"chkATOThersExpenses(1)", "txtATOThersExpenses(1)", "Other Expenditures: Food and Water", button(0)},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        if (!first)
            run("DELETE FROM PATIENT_DATA..tbMaster WHERE HospNum = ?", {kHosp});
        first = false;
        WindowDriver w = openExpenses();
        w.check(QLatin1String(c.tick));
        // A 16-digit amount, above the largest amount the refusal names.
        w.type(QLatin1String(c.box), "1000000000000000");
        if (c.save == button(0))  // the tool's Save: from another tab
            w.find<QTabWidget>("tabATMainTab")->setCurrentIndex(frmAssesmentTool::TabDemographic);
        // Messages from opening are dropped, so the prompt list holds only the refusal.
        messages.clear();
        w.click(c.save);
        EXPECT_EQ(messages.prompts(),
                  QStringList{QStringLiteral("The amount in \"%1\" (\"1000000000000000\") is too large: the largest it "
                                             "takes is 922,337,203,685,477.5807. Nothing was saved.")
                                  .arg(QLatin1String(c.named))});
        // Both saves bring the panel's tab forward and put the focus on the offending box.
        EXPECT_EQ(w.find<QTabWidget>("tabATMainTab")->currentIndex(), frmAssesmentTool::TabExpenditures);
        EXPECT_EQ(focusedWidget(), w.find<QLineEdit>(QLatin1String(c.box)));
        EXPECT_EQ(count("SELECT count(*) FROM tbQELMonthlyExpenses WHERE HospNum = ?", {kHosp}), 0);
        // The save-all writes no family composition either, so the refusal comes before any table
        // is written.
        EXPECT_EQ(count("SELECT count(*) FROM tbQELFamilyComposition WHERE HospNum = ?", {kHosp}), 0);
        tool()->unload();
    }
}

TEST_F(Expenses, AStoredRowShowsItsAmountsAndTicksThoseNotZero)
{
    // Electric is the only amount stored; amount columns left out of the insert load as 0 in their
    // boxes.
    storeExpenses("Electric, Insurance, TotalMonthlyExpenditure", {120, "PHILHEALTH", 120});
    WindowDriver w = openExpenses();
    EXPECT_EQ(w.text(indexed("txtATLight", 0)), "120");
    EXPECT_TRUE(w.isChecked(indexed("chkATLight", 0)));
    EXPECT_TRUE(w.isEnabled(indexed("txtATLight", 0)));
    int zeros = 0;
    // Every box past the electric one must show "0" and stay disabled, so a zero amount loads
    // without ticking its item. There are 22 such boxes.
    for (QLineEdit* box : amountBoxes(w).mid(1)) {
        zeros += box->text() == QLatin1String("0") && !box->isEnabled();
    }
    EXPECT_EQ(zeros, 22);
    EXPECT_EQ(w.text("txtATHealthInsurance"), "PHILHEALTH");
    // The total comes from the stored TotalMonthlyExpenditure, shown with two decimals.
    EXPECT_EQ(w.text("txtATTotalExpense"), "120.00 Php");
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(Expenses, ClearAllEmptiesEverythingAndSavesNothing)
{
    // The stored total 470 is 120 + 300 + 50.
    storeExpenses("Electric, Gas, OtherAmount, Other, Insurance, TotalMonthlyExpenditure",
                  {120, 300, 50, "RENT OF TOOLS", "PHILHEALTH", 470});
    WindowDriver w = openExpenses();
    // The load ticks the fuel item from its Gas amount, so the later unticked check shows that
    // Clear All undid it.
    ASSERT_TRUE(w.isChecked(indexed("chkATFuel", 0)));
    w.click(indexed("cmdATExpenses", 2));
    for (QLineEdit* box : amountBoxes(w)) {
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_EQ(box->text(), "");
        EXPECT_FALSE(box->isEnabled());
    }
    for (const char* tick : {"chkATLight(0)", "chkATFuel(0)", "chkATOThersExpenses(9)"})
        EXPECT_FALSE(w.isChecked(QLatin1String(tick))) << tick;
    EXPECT_EQ(w.text("txtATOThersSpecExpenses"), "");
    EXPECT_EQ(w.text("txtATHealthInsurance"), "");
    EXPECT_EQ(w.text("txtATTotalExpense"), "");
    // Clear All only empties the screen; the stored row is still there.
    EXPECT_EQ(count("SELECT count(*) FROM tbQELMonthlyExpenses WHERE Electric = 120 AND TotalMonthlyExpenditure = 470"),
              1);
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(Expenses, TheSaveAllSavesThePanelTwiceAndSilently)
{
    WindowDriver w = openExpenses();
    w.check(indexed("chkATLight", 0));
    w.type(indexed("txtATLight", 0), "99");
    FakeConnection fake;
    // The save-all asks QEL_GetNewQELNumber for an output value; the fake answers it so the save
    // can go on.
    fake.answerOutputs("QEL_GetNewQELNumber", {QStringLiteral("2026-000001")});
    {
        FakeInPlace inPlace(fake);
        w.click(button(0));
    }
    const QList<FakeCall> saves = fake.callsTo("sp_QEL_SaveMonthlyExpenses");
    // One save-all calls the panel's save twice. The first call carries the typed amount "99"
    // right after HospNum. The second carries the total in its last place, position 26.
    ASSERT_EQ(saves.size(), 2);
    EXPECT_EQ(saves[0].values().at(1), "99");
    EXPECT_EQ(saves[1].values().at(26), "99.00 Php");
    EXPECT_EQ(messages.prompts(), QStringList{"Data successfully saved!"});
}

TEST_F(Expenses, TheTextBoxesHoldWhatTheirColumnsHold)
{
    WindowDriver w = openExpenses();
    // expectBoxHolds fills the box to 200 characters. For the insurance box the fill is 'y', as
    // the stored count below expects.
    expectBoxHolds(w, messages, "txtATHealthInsurance", 200);
    // The others text opens only once item 9 is ticked.
    w.check(indexed("chkATOThersExpenses", 9));
    expectBoxHolds(w, messages, "txtATOThersSpecExpenses", 200, QLatin1Char('z'));
    w.click(indexed("cmdATExpenses", 0));
    EXPECT_EQ(messages.prompts(), QStringList{"Data successfully saved!"});
    // Both 200-character texts are stored whole.
    EXPECT_EQ(count("SELECT count(*) FROM tbQELMonthlyExpenses WHERE HospNum = ? AND Insurance = ? AND Other = ?",
                    {kHosp, QString(200, QLatin1Char('y')), QString(200, QLatin1Char('z'))}),
              1);
}

// An amount with thousands separators counts as the user means it; one that
// is no amount ("1500,50", a decimal comma) is refused, named, on Enter and
// at Save, rather than counted or stored as another number.
TEST_F(Expenses, AmountsCountAsTheUserMeansThemAndTextThatIsNoAmountIsRefused)
{
    const QString box = indexed("txtATWater", 2);
    // A case with a null total is refused; stored is the number the row must hold when the amount
    // is accepted.
    const struct {
        const char* typed;
        const char* total;  // null: refused
        double stored;
    } cases[] = {
        {"1,500.50", "1500.50 Php", 1500.5},
        {"12,345", "12345.00 Php", 12345},
        {"1500,50", nullptr, 0},
        {"1,5,0,0", nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each pass clears the patient and expense rows, so the counts concern this pass only.
        run("DELETE FROM PATIENT_DATA..tbMaster");
        run("DELETE FROM tbQELMonthlyExpenses");
        messages.clear();
        WindowDriver w = openExpenses();
        w.check(indexed("chkATWater", 2));
        w.type(box, QLatin1String(c.typed));
        // Enter comes before Save, so a refused amount prompts twice. It prompts once on Enter and
        // once at Save, where "Nothing was saved." is added.
        w.key(box, Qt::Key_Return);
        w.click(indexed("cmdATExpenses", 0));
        if (c.total) {
            EXPECT_EQ(w.text("txtATTotalExpense"), QLatin1String(c.total));
            EXPECT_EQ(messages.prompts(), QStringList{"Data successfully saved!"});
            EXPECT_EQ(count("SELECT count(*) FROM tbQELMonthlyExpenses WHERE HospNum = ? AND WaterDistrict = ? "
                            "AND TotalMonthlyExpenditure = ?",
                            {kHosp, c.stored, c.stored}),
                      1);
        } else {
            const QString refusal = QStringLiteral("Please Enter Numeric Values in \"Water Source: Water District\" "
                                                   "(it holds \"%1\").")
                                        .arg(QLatin1String(c.typed));
            EXPECT_EQ(messages.prompts(), (QStringList{refusal, refusal + " Nothing was saved."}));
            EXPECT_EQ(w.text("txtATTotalExpense"), "");
            // The refused text stays in the box, and the focus returns to it.
            EXPECT_EQ(w.text(box), QLatin1String(c.typed)) << "the box keeps what was typed";
            EXPECT_EQ(focusedWidget(), w.find(box));
            EXPECT_EQ(count("SELECT count(*) FROM tbQELMonthlyExpenses"), 0);
        }
        tool()->unload();
    }
}

TEST_F(Expenses, TheToolsSaveRefusesAnExpenseThatIsNoAmountBeforeWritingAnything)
{
    WindowDriver w = openExpenses();
    w.check(indexed("chkATFuel", 0));
    // The amount is typed with no Enter, so the only prompt is the save's.
    w.type(indexed("txtATFuel", 0), "1500,50");
    // The save starts from another tab; the refusal must bring the Expenditures tab back.
    w.find<QTabWidget>("tabATMainTab")->setCurrentIndex(frmAssesmentTool::TabHousehold);
    w.click(button(0));
    EXPECT_EQ(messages.prompts(), QStringList{"Please Enter Numeric Values in \"Fuel Source: Gas\" (it holds "
                                              "\"1500,50\"). Nothing was saved."});
    EXPECT_EQ(w.find<QTabWidget>("tabATMainTab")->currentIndex(), frmAssesmentTool::TabExpenditures);
    EXPECT_EQ(focusedWidget(), w.find(indexed("txtATFuel", 0)));
    EXPECT_EQ(count("SELECT count(*) FROM tbQELMonthlyExpenses WHERE HospNum = ?", {kHosp}), 0);
    // No assessment tool record is written either, so the refusal comes before the tool writes
    // anything.
    EXPECT_EQ(count("SELECT count(*) FROM tbQELAssessmentToolRecord WHERE HospNum = ?", {kHosp}), 0);
}
