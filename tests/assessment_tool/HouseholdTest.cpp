// The tool's household tab: the walk of Enter through a member's row, the
// household figures, Remove, the family save and load.
#include "AssessmentToolTestSupport.h"
#include "support/TextLimitChecks.h"
#include "support/GridEditorMoves.h"

#include "support/FakeConnection.h"

#include "platform/ui/FlexGrid.h"
#include "platform/ui/FlexGridEditors.h"
#include "platform/report/Report.h"
#include "shell/AppPath.h"
#include "shell/Globals.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

using namespace tooltest;

namespace {

const QString kHosp = QStringLiteral("09100001");

class Household : public AssessmentToolTest {
protected:
    // The tool opened, made editable and turned to its household tab.
    WindowDriver openHousehold(const QString& mode)
    {
        addPatient(kHosp, mode == QLatin1String("A") ? 9 : 40);
        WindowDriver w = open(mode, kHosp, "880001");
        w.click(button(1));
        w.find<QTabWidget>("tabATMainTab")->setCurrentIndex(frmAssesmentTool::TabHousehold);
        return w;
    }

    FlexGrid* grid(WindowDriver& w) { return w.find<FlexGrid>("FCFlexGrid"); }
    QWidget* familyEditorShown(WindowDriver& w) { return grid(w)->findChild<FlexGridEditors*>()->visibleEditor(); }

    // A data cell (rows from 1) clicked with the mouse.
    void clickCell(WindowDriver& w, int row, int col) { w.clickCell("FCFlexGrid", row - 1, col); }

    // The editor that has the focus, by its name (a typed combo's own line edit counts as the combo).
    static QString focused()
    {
        QWidget* f = QApplication::focusWidget();
        if (f && f->objectName().isEmpty() && qobject_cast<QComboBox*>(f->parentWidget()))
            f = f->parentWidget();
        return f ? f->objectName() : QString();
    }

    // Types each value into the editor that has the focus and presses Enter, as a user walks a row.
    void walk(WindowDriver& w, const QStringList& values)
    {
        for (const QString& value : values) {
            const QString editor = focused();
            ASSERT_FALSE(editor.isEmpty()) << "no editor has the focus before " << value.toStdString();
            if (!value.isEmpty())
                w.type(editor, value);
            w.key(editor, Qt::Key_Return);
        }
    }

    // One member typed through the row, from its Name cell.
    void enterMember(WindowDriver& w, int row, const QString& name, const QString& income, const QString& mode = "B")
    {
        clickCell(w, row, 1);
        QStringList values = {name, "30", "01151990", "MARRIED", "SON", "HIGH SCHOOL", "DRIVER", income};
        if (mode == QLatin1String("A"))
            values << "YES";
        walk(w, values);
    }

    void storeMember(const QString& number, const QString& name, const QVariant& income)
    {
        run("INSERT INTO tbQELFamilyComposition (HospNum, MemberName, MemberNo, Age, Income, BirthDate) "
            "VALUES (?, ?, ?, '40', ?, '02/03/1984')",
            {kHosp, name, number, income});
    }

    QStringList row(WindowDriver& w, int r)
    {
        QStringList cells;
        for (int c = 0; c < grid(w)->cols(); ++c)
            cells << grid(w)->textMatrix(r, c);
        return cells;
    }
};

} // namespace

TEST_F(Household, EnterWalksTheRowAndStartsTheNextMember)
{
    const struct {
        const char* mode;
        int lastColumn;
    } cases[] = {{"B", 8}, {"A", 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        run("DELETE FROM PATIENT_DATA..tbMaster");
        WindowDriver w = openHousehold(QLatin1String(c.mode));
        FlexGrid* g = grid(w);
        clickCell(w, 1, 1);
        ASSERT_EQ(focused(), "txtFamEntry");
        // Each value goes into the editor the walk puts on the next cell.
        const QStringList expectedEditors = {"txtFamEntry", "txtFamEntry", "mskBirthDate", "cmbATCSFamilyComposition",
                                             "txtFamEntry", "txtFamEntry", "txtFamEntry", "txtFamEntry", "txtFamEntry"};
        const QStringList values = {"juan", "30", "01151990", "MARRIED", "son", "HIGH SCHOOL", "DRIVER", "5000", "YES"};
        for (int col = 1; col <= c.lastColumn; ++col) {
            SCOPED_TRACE(col);
            EXPECT_EQ(focused(), expectedEditors[col - 1]);
            EXPECT_EQ(g->col(), col);
            walk(w, {values[col - 1]});
        }
        EXPECT_EQ(row(w, 1).mid(1, c.lastColumn),
                  (QStringList{"JUAN", "30", "01/15/1990", "MARRIED", "SON", "HIGH SCHOOL", "DRIVER", "5000", "YES"})
                      .mid(0, c.lastColumn));
        // The last Enter computed the figures, added a row and numbered both.
        EXPECT_EQ(g->rows(), 3);
        EXPECT_EQ(g->textMatrix(1, 0), "1");
        EXPECT_EQ(g->textMatrix(2, 0), "2");
        EXPECT_EQ(g->row(), 2);
        EXPECT_EQ(g->col(), 1);
        EXPECT_EQ(focused(), "txtFamEntry");
        EXPECT_EQ(w.text("txtATFCTotalIncome"), "5000");
        EXPECT_EQ(w.text("txtATFCFamSize"), "2");  // the new row is still blank: the patient and Juan
        EXPECT_EQ(w.text("txtATFCPerCapita"), "2500.00");
        EXPECT_EQ(messages.count(), 0);
        tool()->unload();
    }
}

// An age or an income its column refuses stays where it was typed: the
// message says why, and the editor holds the text, selected, so the next keys
// replace it; the walk goes on once the cell is accepted.
TEST_F(Household, AnAgeOrIncomeItsColumnRefusesStaysInItsEditorUntilPutRight)
{
    WindowDriver w = openHousehold("B");
    // A number that is no age is told what an age is.
    const QString noAge = QStringLiteral("An age is a whole number of years, 0 or more.");
    const struct {
        const char* typed;
        QString message;
    } ages[] = {{"thirty", "Please Enter Numeric Values"}, {"-5", noAge}, {"2.5", noAge}, {"0", ""}, {"41", ""}};
    for (const auto& c : ages) {
        SCOPED_TRACE(c.typed);
        messages.clear();
        clickCell(w, 1, 2);
        w.typeKeys(QLatin1String(c.typed));
        const QString shown = QString::fromLatin1(c.typed).toUpper();
        ASSERT_EQ(grid(w)->textMatrix(1, 2), shown);
        w.press(Qt::Key_Return);
        EXPECT_EQ(messages.prompts(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
        if (c.message.isEmpty()) {
            EXPECT_EQ(grid(w)->col(), 3);
            EXPECT_EQ(focused(), "mskBirthDate");
            continue;
        }
        EXPECT_EQ(messages.last().icon(), Msg::Information);
        EXPECT_EQ(messages.last().title, applicationTitle());
        EXPECT_EQ(grid(w)->textMatrix(1, 2), shown);
        EXPECT_EQ(std::pair(grid(w)->row(), grid(w)->col()), std::pair(1, 2));
        EXPECT_EQ(focused(), "txtFamEntry");
        EXPECT_EQ(w.find<QLineEdit>("txtFamEntry")->selectedText(), shown);
        // Tab, an arrow or a click leave it no more than Enter does.
        w.press(Qt::Key_Tab);
        EXPECT_EQ(std::pair(grid(w)->row(), grid(w)->col()), std::pair(1, 2));
        w.press(Qt::Key_Right);
        EXPECT_EQ(std::pair(grid(w)->row(), grid(w)->col()), std::pair(1, 2));
        clickCell(w, 1, 5);
        EXPECT_EQ(std::pair(grid(w)->row(), grid(w)->col()), std::pair(1, 2));
        EXPECT_EQ(messages.prompts(), QStringList(4, c.message));
        EXPECT_EQ(focused(), "txtFamEntry");
        w.typeKeys("7");
        EXPECT_EQ(grid(w)->textMatrix(1, 2), "7") << "the next key replaces the refused text";
    }

    // An income is read as the figures read it: a decimal comma is no amount, a grouped one is.
    const struct {
        const char* typed;
        bool refused;
    } incomes[] = {{"1500,50", true}, {"1,500.50", false}};
    for (const auto& c : incomes) {
        SCOPED_TRACE(c.typed);
        messages.clear();
        clickCell(w, 1, 8);
        walk(w, {QLatin1String(c.typed)});
        EXPECT_EQ(messages.prompts(), c.refused ? QStringList{"Please Enter Numeric Values"} : QStringList{});
        EXPECT_EQ(grid(w)->textMatrix(1, 8), QLatin1String(c.typed));
        EXPECT_EQ(std::pair(grid(w)->row(), grid(w)->col()), c.refused ? std::pair(1, 8) : std::pair(2, 1));
    }
    EXPECT_EQ(w.text("txtATFCTotalIncome"), "1500.5");

    clickCell(w, 1, 1);
    w.typeKeys("ANA");
    w.click("cmdATFCSave");
    EXPECT_EQ(count("SELECT count(*) FROM tbQELFamilyComposition WHERE HospNum = ? AND MemberName = 'ANA' AND Age = '41'",
                    {kHosp}),
              1);
}

// A birth date that is no date is refused where it is typed, and the mask
// holds it until it is put right; one left out is stored empty, never as the
// day of saving.
TEST_F(Household, ABirthDateThatIsNoneIsRefusedWhereTypedAndOneLeftOutIsStoredEmpty)
{
    const struct {
        const char* typed;
        const char* shown;  // empty: accepted
    } cases[] = {{"02312020", "02/31/2020"}, {"13452020", "13/45/2020"}, {"0101", "01/01/    "}, {"", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        run("DELETE FROM PATIENT_DATA..tbMaster");
        run("DELETE FROM tbQELFamilyComposition");  // a fresh row, not the member the last round saved
        messages.clear();
        WindowDriver w = openHousehold("B");
        clickCell(w, 1, 1);
        w.typeKeys("ANA");
        w.press(Qt::Key_Return);
        w.typeKeys("30");
        w.press(Qt::Key_Return);
        ASSERT_EQ(focused(), "mskBirthDate");
        w.typeKeys(QLatin1String(c.typed));
        w.press(Qt::Key_Return);
        if (*c.shown) {
            ASSERT_EQ(messages.count(), 1);
            EXPECT_EQ(messages.last().prompt, "You have entered an invalid birthdate.");
            EXPECT_EQ(messages.last().icon(), Msg::Critical);
            EXPECT_EQ(messages.last().title, "Notification");
            EXPECT_EQ(grid(w)->textMatrix(1, 3), QLatin1String(c.shown));
            EXPECT_EQ(focused(), "mskBirthDate");
            EXPECT_EQ(grid(w)->col(), 3);
            EXPECT_EQ(w.find<QLineEdit>("mskBirthDate")->selectedText(), QLatin1String(c.shown));
            // The Save refuses it too, naming the member and the cell.
            messages.clear();
            w.click("cmdATFCSave");
            EXPECT_EQ(messages.prompts(),
                      QStringList{QStringLiteral("Nothing was saved: the Date of Birth of member 1 (ANA) holds \"%1\". "
                                                 "You have entered an invalid birthdate.")
                                      .arg(QString::fromLatin1(c.shown).trimmed())});
            EXPECT_EQ(count("SELECT count(*) FROM tbQELFamilyComposition WHERE HospNum = ?", {kHosp}), 0);
            EXPECT_EQ(focused(), "mskBirthDate");
            // Put right, the walk goes on.
            w.typeKeys("01151990");
            w.press(Qt::Key_Return);
        } else {
            EXPECT_EQ(messages.count(), 0);
        }
        EXPECT_EQ(focused(), "cmbATCSFamilyComposition");
        EXPECT_EQ(grid(w)->col(), 4);

        w.click("cmdATFCSave");
        EXPECT_EQ(count("SELECT count(*) FROM tbQELFamilyComposition WHERE HospNum = ? AND MemberName = 'ANA' "
                        "AND COALESCE(BirthDate, '') = ?",
                        {kHosp, *c.shown ? "01/15/1990" : ""}),
                  1);
        tool()->unload();
    }
}

// The mask opens over a new member's empty cell empty: walking the row by
// Enter never gives the member the birth date typed for the one before.
TEST_F(Household, ANewMembersBirthDateIsNeverThePreviousMembers)
{
    WindowDriver w = openHousehold("B");
    enterMember(w, 1, "LOLA", "1000");
    ASSERT_EQ(grid(w)->textMatrix(1, 3), "01/15/1990");
    ASSERT_EQ(std::pair(grid(w)->row(), grid(w)->col()), std::pair(2, 1));
    messages.clear();
    w.typeKeys("PEDRO");
    w.press(Qt::Key_Return);
    w.typeKeys("40");
    w.press(Qt::Key_Return);
    ASSERT_EQ(focused(), "mskBirthDate");
    EXPECT_EQ(w.find<QLineEdit>("mskBirthDate")->displayText(), FlexGridEditors::blankDate());
    EXPECT_EQ(grid(w)->textMatrix(2, 3), "") << "opening the mask writes nothing";
    w.press(Qt::Key_Return);
    EXPECT_EQ(messages.count(), 0) << "no date is a date left out";
    ASSERT_EQ(focused(), "cmbATCSFamilyComposition");
    EXPECT_EQ(w.text("cmbATCSFamilyComposition"), "") << "the combo shows the new member's empty cell";
    w.press(Qt::Key_Return);
    EXPECT_EQ(grid(w)->textMatrix(2, 4), "");

    w.click("cmdATFCSave");
    EXPECT_EQ(count("SELECT count(*) FROM tbQELFamilyComposition WHERE HospNum = ? AND MemberName = 'PEDRO' "
                    "AND COALESCE(BirthDate, '') = '' AND COALESCE(CivilStatus, '') = ''",
                    {kHosp}),
              1);
    EXPECT_EQ(count("SELECT count(*) FROM tbQELFamilyComposition WHERE HospNum = ? AND BirthDate = '01/15/1990'",
                    {kHosp}),
              1);
}

// Walking a stored member's row by Enter confirms what it holds: the birth
// date and the civil status come through the walk and the save as they were,
// though the mask last held another member's date.
TEST_F(Household, EnterOverAStoredMemberKeepsItsBirthDateAndCivilStatus)
{
    run("INSERT INTO tbQELFamilyComposition (HospNum, MemberName, MemberNo, Age, CivilStatus, BirthDate) "
        "VALUES (?, 'PEDRO', '1', '40', 'WIDOWER', '02/03/1984')",
        {kHosp});
    run("INSERT INTO tbQELFamilyComposition (HospNum, MemberName, MemberNo, Age, CivilStatus, BirthDate) "
        "VALUES (?, 'MARIA', '2', '38', 'MARRIED', '11/21/1986')",
        {kHosp});
    WindowDriver w = openHousehold("B");
    ASSERT_EQ(grid(w)->rows(), 3);
    for (const int r : {1, 2}) {
        SCOPED_TRACE(r);
        clickCell(w, r, 1);
        for (const char* editor : {"txtFamEntry", "txtFamEntry", "mskBirthDate", "cmbATCSFamilyComposition"}) {
            ASSERT_EQ(focused(), editor);
            w.press(Qt::Key_Return);
        }
        EXPECT_EQ(focused(), "txtFamEntry");
        EXPECT_EQ(grid(w)->col(), 5);
    }
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(row(w, 1).mid(1, 4), (QStringList{"PEDRO", "40", "02/03/1984", "WIDOWER"}));
    EXPECT_EQ(row(w, 2).mid(1, 4), (QStringList{"MARIA", "38", "11/21/1986", "MARRIED"}));

    w.click("cmdATFCSave");
    EXPECT_EQ(count("SELECT count(*) FROM tbQELFamilyComposition WHERE HospNum = ?", {kHosp}), 2);
    for (const QVariantList& member : {QVariantList{"PEDRO", "02/03/1984", "WIDOWER"},
                                       QVariantList{"MARIA", "11/21/1986", "MARRIED"}}) {
        EXPECT_EQ(count("SELECT count(*) FROM tbQELFamilyComposition WHERE HospNum = ? AND MemberName = ? "
                        "AND BirthDate = ? AND CivilStatus = ?",
                        QVariantList{kHosp} + member),
                  1)
            << member.first().toString().toStdString();
    }
}

TEST_F(Household, LeavingTheCivilStatusWritesOnlyItsOwnCell)
{
    WindowDriver w = openHousehold("B");
    clickCell(w, 1, 1);
    walk(w, {"ANA", "30", "01151990"});
    ASSERT_EQ(focused(), "cmbATCSFamilyComposition");
    w.type("cmbATCSFamilyComposition", "LIVE-IN");
    // The user leaves the combo with the mouse, for the Age cell.
    clickCell(w, 1, 2);
    EXPECT_EQ(grid(w)->textMatrix(1, 4), "LIVE-IN");
    EXPECT_EQ(grid(w)->textMatrix(1, 3), "01/15/1990");
    EXPECT_EQ(grid(w)->textMatrix(1, 2), "30");
    EXPECT_EQ(grid(w)->textMatrix(1, 1), "ANA");
}

TEST_F(Household, TheHiddenLivingWithChildColumnOpensNoEditorOutsideAChildsTool)
{
    for (const char* mode : {"B", "A"}) {
        SCOPED_TRACE(mode);
        run("DELETE FROM PATIENT_DATA..tbMaster");
        WindowDriver w = openHousehold(QLatin1String(mode));
        FlexGrid* g = grid(w);
        g->setCurrentCell(0, 9);
        emit g->cellClicked(0, 9);
        EXPECT_EQ(w.find("txtFamEntry")->isVisible(), QLatin1String(mode) == QLatin1String("A"));
        EXPECT_FALSE(w.find("cmbATCSFamilyComposition")->isVisible());
        EXPECT_FALSE(w.find("mskBirthDate")->isVisible());
        tool()->unload();
    }
}

TEST_F(Household, FiguresCountTheHouseholdAndNeverFail)
{
    // Members typed through their rows; the walk leaves a blank row after the last one.
    const struct {
        const char* name;
        QStringList incomes;
        const char* size;
        const char* total;
        const char* perCapita;
    } cases[] = {
        {"one income and an empty one", {"5000", ""}, "3", "5000", "1666.67"},
        {"a third of a hundred", {"100", ""}, "3", "100", "33.33"},
        {"cents stay in the total", {"1000.5", "500"}, "3", "1500.5", "500.17"},
        {"whole per capita keeps two decimals", {"1500"}, "2", "1500", "750.00"},
        {"half a cent goes up", {"10000", "9500.5", "10000"}, "4", "29500.5", "7375.13"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run("DELETE FROM PATIENT_DATA..tbMaster");
        messages.clear();
        WindowDriver w = openHousehold("B");
        int r = 1;
        for (const QString& income : c.incomes) {
            enterMember(w, r, QStringLiteral("MEMBER %1").arg(r), income);
            ++r;
        }
        w.click("cmdATFCCompute");
        EXPECT_EQ(w.text("txtATFCFamSize"), QLatin1String(c.size));
        EXPECT_EQ(w.text("txtATFCTotalIncome"), QLatin1String(c.total));
        EXPECT_EQ(w.text("txtATFCPerCapita"), QLatin1String(c.perCapita));
        tool()->unload();
    }
}

TEST_F(Household, LoadedRowsCountTheLastOnlyWithAnIncome)
{
    const struct {
        const char* name;
        QVariant second;
        const char* size;
        const char* total;
    } cases[] = {{"both with incomes", 3000, "3", "8000"}, {"the last without", QVariant(), "2", "5000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run("DELETE FROM PATIENT_DATA..tbMaster");
        run("DELETE FROM tbQELFamilyComposition");
        storeMember("1", "PEDRO", 5000);
        storeMember("2", "MARIA", c.second);
        WindowDriver w = openHousehold("B");
        ASSERT_EQ(grid(w)->rows(), 3);
        EXPECT_EQ(row(w, 1).mid(0, 4), (QStringList{"1", "PEDRO", "40", "02/03/1984"}));
        w.click("cmdATFCCompute");
        EXPECT_EQ(w.text("txtATFCFamSize"), QLatin1String(c.size));
        EXPECT_EQ(w.text("txtATFCTotalIncome"), QLatin1String(c.total));
        tool()->unload();
    }
}

TEST_F(Household, ARefusedIncomeStopsReComputeAndBothSaves)
{
    const struct {
        const char* typed;
        const char* kept;
        const char* why;
    } cases[] = {{"abc", "ABC", "Please Enter Numeric Values."},
                 {"1500,50", "1500,50", "Please Enter Numeric Values."},
                 {"-5", "-5", "The amount is too small: the smallest it takes is 0."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        run("DELETE FROM PATIENT_DATA..tbMaster");
        WindowDriver w = openHousehold("B");
        enterMember(w, 1, "ANA", "2000");
        clickCell(w, 1, 8);
        w.type("txtFamEntry", QLatin1String(c.typed));
        messages.clear();
        // The figures of the walk stay: nothing is computed over the refused income, and the message names its cell.
        const QString total = w.text("txtATFCTotalIncome");
        const QString perCapita = w.text("txtATFCPerCapita");
        ASSERT_EQ(total, "2000");
        w.click("cmdATFCCompute");
        EXPECT_EQ(messages.prompts(),
                  QStringList{QStringLiteral("Nothing was computed: the Monthly Income of member 1 (ANA) holds \"%1\". %2")
                                  .arg(QLatin1String(c.kept), QLatin1String(c.why))});
        EXPECT_EQ(w.text("txtATFCTotalIncome"), total);
        EXPECT_EQ(w.text("txtATFCPerCapita"), perCapita);
        EXPECT_EQ(std::pair(grid(w)->row(), grid(w)->col()), std::pair(1, 8));
        EXPECT_EQ(focused(), "txtFamEntry");

        // Saved, it would be another number: refused before anything is written, the editor on the cell.
        for (const QString& save : {QStringLiteral("cmdATFCSave"), button(0)}) {
            SCOPED_TRACE(save.toStdString());
            if (save == button(0))  // the tool's own Save is pressed from any tab
                w.find<QTabWidget>("tabATMainTab")->setCurrentIndex(frmAssesmentTool::TabDemographic);
            messages.clear();
            w.click(save);
            EXPECT_EQ(messages.prompts(), QStringList{QStringLiteral("Nothing was saved: the Monthly Income of member 1 "
                                                                     "(ANA) holds \"%1\". %2")
                                                          .arg(QLatin1String(c.kept), QLatin1String(c.why))});
            EXPECT_EQ(w.find<QTabWidget>("tabATMainTab")->currentIndex(), frmAssesmentTool::TabHousehold);
            EXPECT_EQ(std::pair(grid(w)->row(), grid(w)->col()), std::pair(1, 8));
            EXPECT_EQ(focused(), "txtFamEntry");
            EXPECT_EQ(w.text("txtFamEntry"), QLatin1String(c.kept));
            EXPECT_EQ(w.find<QLineEdit>("txtFamEntry")->selectedText(), QLatin1String(c.kept));
            EXPECT_EQ(count("SELECT count(*) FROM tbQELFamilyComposition WHERE HospNum = ?", {kHosp}), 0);
            EXPECT_EQ(count("SELECT count(*) FROM tbQELAssessmentToolRecord WHERE HospNum = ?", {kHosp}), 0);
        }
        tool()->unload();
    }
}

TEST_F(Household, RemoveAsksFirstAndKeepsTheLastRow)
{
    WindowDriver w = openHousehold("B");
    FlexGrid* g = grid(w);
    // Nothing entered yet.
    clickCell(w, 1, 1);
    w.click("cmdATFCRemove");
    EXPECT_EQ(messages.last().prompt, "Row cannot be deleted because there are no entries yet.");
    EXPECT_EQ(messages.last().title, "Notification");
    // The only row is blanked and stays, numbered.
    w.type("txtFamEntry", "ANA");
    messages.reply(Msg::Yes);
    w.click("cmdATFCRemove");
    ASSERT_EQ(g->rows(), 2);
    EXPECT_EQ(row(w, 1), (QStringList{"1", "", "", "", "", "", "", "", "", "", "", "", ""}));

    enterMember(w, 1, "ANA", "100");
    enterMember(w, 2, "BEN", "200");
    ASSERT_EQ(g->rows(), 4);
    // A row holding only its number has no entries either.
    clickCell(w, 3, 1);
    messages.clear();
    w.click("cmdATFCRemove");
    EXPECT_EQ(messages.prompts(), QStringList{"Row cannot be deleted because there are no entries yet."});

    clickCell(w, 1, 5);
    messages.reply(Msg::No);
    w.click("cmdATFCRemove");
    EXPECT_EQ(messages.last().prompt, "Are you sure to delete the request?");
    EXPECT_EQ(messages.last().title, "Confirmation");
    EXPECT_EQ(g->rows(), 4);

    messages.reply(Msg::Yes);
    w.click("cmdATFCRemove");
    EXPECT_EQ(g->rows(), 3);
    EXPECT_EQ(g->textMatrix(1, 1), "BEN");
    EXPECT_EQ(g->textMatrix(1, 0), "1");
    EXPECT_EQ(g->textMatrix(2, 0), "2");
    EXPECT_FALSE(w.find("txtFamEntry")->isVisible());
    // Remove stores nothing and leaves the figures alone.
    EXPECT_EQ(w.text("txtATFCTotalIncome"), "300");
    EXPECT_EQ(count("SELECT count(*) FROM tbQELFamilyComposition WHERE HospNum = ?", {kHosp}), 0);
}

TEST_F(Household, SaveSendsThirteenValuesForEachNamedRow)
{
    WindowDriver w = openHousehold("A");
    enterMember(w, 1, "ANA", "2500.50", "A");
    enterMember(w, 2, "BEN", "", "A");
    clickCell(w, 3, 5);
    w.type("txtFamEntry", "NO NAME");  // a row without a name is not saved
    messages.clear();

    FakeConnection fake;
    {
        FakeInPlace inPlace(fake);
        w.click("cmdATFCSave");
    }
    EXPECT_EQ(messages.count(), 0);
    const QStringList trail = fake.trail();
    ASSERT_EQ(fake.callsTo("sp_QEL_ClearFamilyComposition").size(), 1);
    EXPECT_EQ(fake.callsTo("sp_QEL_ClearFamilyComposition").at(0).values(), QVariantList{kHosp});
    const QList<FakeCall> saves = fake.callsTo("sp_QEL_SaveFamilyComposition");
    ASSERT_EQ(saves.size(), 2);
    // New members: what the intake sheet would hold of them (address, total, sex) is empty.
    EXPECT_EQ(saves[0].values(), (QVariantList{kHosp, "ANA", "SON", "30", "MARRIED", "HIGH SCHOOL", "", "DRIVER",
                                               "2500.5", "0", "", "01/15/1990", "YES"}));
    EXPECT_EQ(saves[1].values().at(1), "BEN");
    EXPECT_EQ(saves[1].values().at(6), "") << "a row number is no address";
    EXPECT_EQ(saves[1].values().at(8), "0");  // the empty income
    // Cleared and written in one transaction.
    EXPECT_EQ(trail.first(), "begin");
    EXPECT_EQ(trail.last(), "commit");
}

// An income beyond money was stored as 0: refused where it is typed, and by
// the family save and the tool's Save before they write anything.
TEST_F(Household, AnIncomeBeyondMoneyIsRefusedAndNothingIsWritten)
{
    const QString beyond = QStringLiteral("The amount is too large: the largest it takes is 922,337,203,685,477.5807.");
    struct Case {
        QString save;
        const char* income;
    };
    const Case cases[] = {
        {"cmdATFCSave", "922337203685478"},
        {button(0), "999999999999999"},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.save.toStdString() + " " + c.income);
        if (!first)
            run("DELETE FROM PATIENT_DATA..tbMaster WHERE HospNum = ?", {kHosp});
        first = false;
        messages.clear();
        WindowDriver w = openHousehold("B");
        enterMember(w, 1, "ANA", c.income);
        EXPECT_EQ(messages.prompts(), QStringList{beyond});
        EXPECT_EQ(std::pair(grid(w)->row(), grid(w)->col()), std::pair(1, 8));
        if (c.save == button(0))  // the tool's Save: from another tab
            w.find<QTabWidget>("tabATMainTab")->setCurrentIndex(frmAssesmentTool::TabDemographic);
        messages.clear();
        w.click(c.save);
        EXPECT_EQ(messages.prompts(),
                  QStringList{QStringLiteral("Nothing was saved: the Monthly Income of member 1 (ANA) holds \"%1\". %2")
                                  .arg(QLatin1String(c.income), beyond)});
        EXPECT_EQ(w.find<QTabWidget>("tabATMainTab")->currentIndex(), frmAssesmentTool::TabHousehold);
        EXPECT_EQ(std::pair(grid(w)->row(), grid(w)->col()), std::pair(1, 8));
        EXPECT_EQ(count("SELECT count(*) FROM tbQELFamilyComposition WHERE HospNum = ?", {kHosp}), 0);
        EXPECT_EQ(count("SELECT count(*) FROM tbQELMonthlyExpenses WHERE HospNum = ?", {kHosp}), 0);
        tool()->unload();
        run("DELETE FROM tbQELFamilyComposition");
    }
}

TEST_F(Household, ASingleMemberNeverNumberedIsSentWithoutANumber)
{
    WindowDriver w = openHousehold("B");
    clickCell(w, 1, 1);
    walk(w, {"ANA"});
    FakeConnection fake;
    {
        FakeInPlace inPlace(fake);
        w.click("cmdATFCSave");
    }
    ASSERT_EQ(fake.callsTo("sp_QEL_SaveFamilyComposition").size(), 1);
    EXPECT_EQ(fake.callsTo("sp_QEL_SaveFamilyComposition").at(0).values().at(6), "");
    EXPECT_EQ(fake.callsTo("sp_QEL_SaveFamilyComposition").at(0).values().at(11), "");  // no birth date typed
}

TEST_F(Household, AFailingRowLeavesTheStoredMembersAsTheyWere)
{
    storeMember("1", "PEDRO", 5000);
    run("CREATE TEMP TRIGGER refuse_member BEFORE INSERT ON tbQELFamilyComposition "
        "WHEN NEW.MemberName = 'BEN' BEGIN SELECT RAISE(ABORT, 'member refused'); END");
    WindowDriver w = openHousehold("B");
    enterMember(w, 1, "ANA", "100");
    enterMember(w, 2, "BEN", "100");
    messages.clear();
    w.click("cmdATFCSave");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().prompt.contains("member refused"));
    EXPECT_EQ(count("SELECT count(*) FROM tbQELFamilyComposition WHERE HospNum = ?", {kHosp}), 1);
    EXPECT_EQ(count("SELECT count(*) FROM tbQELFamilyComposition WHERE MemberName = 'PEDRO'"), 1);
    EXPECT_FALSE(db().inTransaction());
}

TEST_F(Household, TheIncomeBoxesTakeNumbersOnly)
{
    WindowDriver w = openHousehold("B");
    if (!w.has("txtATMonthlyIncome") || !w.has("txtATOtherSourceOfIncome"))
        GTEST_SKIP() << "the demographic page has no income boxes yet";
    w.find<QTabWidget>("tabATMainTab")->setCurrentIndex(frmAssesmentTool::TabDemographic);
    for (const char* name : {"txtATMonthlyIncome", "txtATOtherSourceOfIncome"}) {
        SCOPED_TRACE(name);
        messages.clear();
        w.type(QLatin1String(name), "1500");
        w.key(QLatin1String(name), Qt::Key_Tab);
        EXPECT_EQ(messages.count(), 0);
        for (const char* noAmount : {"", "1500,50"}) {
            messages.clear();
            w.type(QLatin1String(name), QLatin1String(noAmount));
            w.key(QLatin1String(name), Qt::Key_Tab);
            EXPECT_EQ(messages.prompts(), QStringList{"Please Enter Numeric Values"});
            EXPECT_EQ(w.text(QLatin1String(name)), "0");
            EXPECT_EQ(focused(), QLatin1String(name));
        }
        // An income below 0 is refused and stays, selected, for the next keys.
        messages.clear();
        w.type(QLatin1String(name), "-5");
        w.key(QLatin1String(name), Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(messages.prompts(), QStringList{"The amount is too small: the smallest it takes is 0."});
        EXPECT_EQ(w.text(QLatin1String(name)), "-5");
        EXPECT_EQ(focused(), QLatin1String(name));
        EXPECT_EQ(w.find<QLineEdit>(QLatin1String(name))->selectedText(), "-5");
        w.type(QLatin1String(name), "0");
    }
}

TEST_F(Household, AChildsHouseholdAndExpensesComeBackAfterSave)
{
    WindowDriver w = openHousehold("A");
    enterMember(w, 1, "ROSA", "6000", "A");
    enterMember(w, 2, "LITO", "4000", "A");
    enterMember(w, 3, "NENA", "0", "A");
    w.click("cmdATFCCompute");
    EXPECT_EQ(w.text("txtATFCFamSize"), "4");
    EXPECT_EQ(w.text("txtATFCTotalIncome"), "10000");
    EXPECT_EQ(w.text("txtATFCPerCapita"), "2500.00");

    w.find<QTabWidget>("tabATMainTab")->setCurrentIndex(frmAssesmentTool::TabExpenditures);
    w.check("chkATWater(2)");
    w.type("txtATWater(2)", "250");
    w.key("txtATWater(2)", Qt::Key_Return);
    messages.clear();
    w.click(button(0));
    EXPECT_EQ(messages.prompts(), QStringList{"Data successfully saved!"});
    w.click(button(2));

    WindowDriver again = open("A", kHosp, "880001");
    FlexGrid* g = grid(again);
    ASSERT_EQ(g->rows(), 4);
    EXPECT_EQ(row(again, 1), (QStringList{"", "ROSA", "30", "01/15/1990", "MARRIED", "SON", "HIGH SCHOOL", "DRIVER",
                                          "6000", "YES", "", "", "0"}));
    EXPECT_EQ(g->textMatrix(3, 1), "NENA");
    EXPECT_FALSE(g->isColumnHidden(9));
    EXPECT_EQ(again.text("txtATWater(2)"), "250");
    EXPECT_TRUE(again.isChecked("chkATWater(2)"));
    EXPECT_EQ(again.text("txtATTotalExpense"), "250.00 Php");
}

TEST_F(Household, TheFirstPagesPrintTheHouseholdAndItsExpenses)
{
    addPatient(kHosp, 40);
    storeMember("1", "PEDRO", 5000);
    storeMember("2", "MARIA", 2500.5);
    run("INSERT INTO tbQELMonthlyExpenses (HospNum, Electric, WaterDistrict, TotalMonthlyExpenditure) "
        "VALUES (?, 120, 250, 370)",
        {kHosp});
    for (const char* file : {"AssessmentForChild1.rpt", "AssessmentForAdult1.rpt", "AssessmentForElderly1.rpt"}) {
        SCOPED_TRACE(file);
        auto report = Report::open(AppPath() + "/Reports/" + QLatin1String(file));
        report->setParameterValues({kHosp, QStringLiteral("880001")});
        report->run(db());
        const Report& record = report->subreport("Record");
        const Recordset& household = record.data("household");
        ASSERT_EQ(household.recordCount(), 1);
        EXPECT_EQ(household.text("HouseholdSize"), "3");
        const Recordset& members = record.data("members");
        ASSERT_EQ(members.recordCount(), 2);
        EXPECT_EQ(members.textAt(1, 0), "MARIA");
        const Recordset& expenses = record.data("expenses");
        ASSERT_EQ(expenses.recordCount(), 1);
        EXPECT_EQ(expenses.currency("TotalMonthlyExpenditure"), Currency::fromInt(370));
        EXPECT_GE(report->pageCount(), 1);
    }
}

// The cell editors hold what the cell's column holds; a longer paste is
// refused whole and never reaches the cell.
TEST_F(Household, EachCellHoldsWhatItsColumnHolds)
{
    WindowDriver w = openHousehold("B");
    const struct {
        int col;
        const char* editor;
        int length;
    } cases[] = {{1, "txtFamEntry", 100}, {5, "txtFamEntry", 60}, {7, "txtFamEntry", 100},
                 {4, "cmbATCSFamilyComposition", 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.col);
        clickCell(w, 1, c.col);
        expectBoxHolds(w, messages, c.editor, c.length, QLatin1Char('Y'));
        EXPECT_EQ(grid(w)->textMatrix(1, c.col), QString(c.length, QLatin1Char('Y')));
    }
}

TEST_F(Household, MovingTheCurrentCellNeverLeavesTheEditorWritingElsewhere)
{
    WindowDriver w = openHousehold("B");
    int i = 0;
    for (const gridmoves::Move move : gridmoves::kMoves) {
        gridmoves::checkMove(w, grid(w), 3 + 3 * i, 1, move, i);
        ++i;
    }
}

// The arrows in the text box move to the next cell and open its editor, as
// Enter does, without checking or writing anything.
TEST_F(Household, ArrowsInTheTextBoxMoveToTheNextCell)
{
    WindowDriver w = openHousehold("B");
    enterMember(w, 1, "ANA", "100");
    clickCell(w, 1, 1);
    w.press(Qt::Key_Right);
    EXPECT_EQ(std::pair(grid(w)->row(), grid(w)->col()), std::pair(1, 2));
    ASSERT_EQ(focused(), "txtFamEntry");
    w.typeKeys("31");
    EXPECT_EQ(grid(w)->textMatrix(1, 2), "31");
    EXPECT_EQ(grid(w)->textMatrix(1, 1), "ANA");
    w.press(Qt::Key_Right);
    EXPECT_EQ(focused(), "mskBirthDate");
    EXPECT_EQ(w.text("mskBirthDate"), "01/15/1990");
    clickCell(w, 2, 8);
    w.press(Qt::Key_Right);
    EXPECT_EQ(grid(w)->col(), 8) << "Monthly Income is the last cell of an adult's member";
    w.press(Qt::Key_Up);
    EXPECT_EQ(std::pair(grid(w)->row(), grid(w)->col()), std::pair(1, 8));
    EXPECT_EQ(w.text("txtFamEntry"), "100");
    w.press(Qt::Key_Left);
    EXPECT_EQ(std::pair(grid(w)->row(), grid(w)->col()), std::pair(1, 7));
    EXPECT_EQ(focused(), "txtFamEntry");
    EXPECT_EQ(messages.count(), 0);
}

// After Escape and an arrow on the grid the grid stands on the next cell
// without an editor; what the user types next goes into that cell, never to
// the grid's search by first letter ("w" to row 1's WIFE, "0" to a birth date).
TEST_F(Household, KeysTypedAfterAnArrowOnTheGridGoIntoTheNewCell)
{
    WindowDriver w = openHousehold("B");
    clickCell(w, 1, 1);
    walk(w, {"ANA", "30", "01151990", "MARRIED", "WIFE", "HIGH SCHOOL", "DRIVER", "5000"});
    const QStringList ana = row(w, 1);
    const struct {
        int from;
        const char* first;
        bool back;
        const char* keys;
        const char* shown;
        const char* editorAfterEnter;
    } cases[] = {
        {1, "PEDRO", false, "41", "41", "mskBirthDate"},
        {2, "41", false, "02031984", "02/03/1984", "cmbATCSFamilyComposition"},
        {6, "COLLEGE", true, "wife", "WIFE", "txtFamEntry"},
    };
    for (const auto& c : cases) {
        const int to = c.from + (c.back ? -1 : 1);
        SCOPED_TRACE(to);
        clickCell(w, 2, c.from);
        w.typeKeys(QLatin1String(c.first));
        w.press(Qt::Key_Escape);
        ASSERT_EQ(focused(), "FCFlexGrid");
        w.press(c.back ? Qt::Key_Left : Qt::Key_Right);
        ASSERT_EQ(std::pair(grid(w)->row(), grid(w)->col()), std::pair(2, to));
        w.typeKeys(QLatin1String(c.keys));
        EXPECT_EQ(std::pair(grid(w)->row(), grid(w)->col()), std::pair(2, to));
        EXPECT_EQ(grid(w)->textMatrix(2, to), QLatin1String(c.shown));
        EXPECT_EQ(grid(w)->textMatrix(2, c.from), QLatin1String(c.first));
        EXPECT_EQ(row(w, 1), ana);
        // Enter walks on from there, as from an editor opened by a click.
        w.press(Qt::Key_Return);
        EXPECT_EQ(std::pair(grid(w)->row(), grid(w)->col()), std::pair(2, to + 1));
        EXPECT_EQ(focused(), QLatin1String(c.editorAfterEnter));
    }
    // Enter straight after the arrow confirms the cell and walks on.
    clickCell(w, 1, 5);
    w.press(Qt::Key_Escape);
    w.press(Qt::Key_Right);
    w.press(Qt::Key_Return);
    EXPECT_EQ(std::pair(grid(w)->row(), grid(w)->col()), std::pair(1, 7));
    EXPECT_EQ(focused(), "txtFamEntry");
    EXPECT_EQ(row(w, 1), ana);
    EXPECT_EQ(messages.count(), 0);

    w.click("cmdATFCSave");
    EXPECT_EQ(count("SELECT count(*) FROM tbQELFamilyComposition WHERE HospNum = ? AND MemberName = 'PEDRO' "
                    "AND Age = '41' AND BirthDate = '02/03/1984' AND Relationship = 'WIFE' AND Education = 'COLLEGE'",
                    {kHosp}),
              1);
    EXPECT_EQ(count("SELECT count(*) FROM tbQELFamilyComposition WHERE HospNum = ? AND MemberName = 'ANA' "
                    "AND Relationship = 'WIFE' AND Education = 'HIGH SCHOOL'",
                    {kHosp}),
              1);
}

// Down and Up in the birth-date mask open the next (previous) member's mask,
// as they open the next text box from the text box.
TEST_F(Household, DownFromTheBirthDateOpensTheNextMembersBirthDate)
{
    storeMember("1", "PEDRO", 5000);
    run("INSERT INTO tbQELFamilyComposition (HospNum, MemberName, MemberNo, Age, BirthDate) "
        "VALUES (?, 'MARIA', '2', '38', '11/21/1986')",
        {kHosp});
    WindowDriver w = openHousehold("B");
    ASSERT_EQ(grid(w)->rows(), 3);
    clickCell(w, 1, 3);
    ASSERT_EQ(focused(), "mskBirthDate");
    w.press(Qt::Key_Down);
    EXPECT_EQ(std::pair(grid(w)->row(), grid(w)->col()), std::pair(2, 3));
    ASSERT_EQ(focused(), "mskBirthDate");
    EXPECT_EQ(w.text("mskBirthDate"), "11/21/1986");
    w.typeKeys("12011986");
    EXPECT_EQ(grid(w)->textMatrix(2, 3), "12/01/1986");
    w.press(Qt::Key_Up);
    EXPECT_EQ(std::pair(grid(w)->row(), grid(w)->col()), std::pair(1, 3));
    ASSERT_EQ(focused(), "mskBirthDate");
    EXPECT_EQ(w.text("mskBirthDate"), "02/03/1984");
    EXPECT_EQ(grid(w)->textMatrix(1, 3), "02/03/1984");
    // Left and Right stay within the date.
    w.press(Qt::Key_Right);
    EXPECT_EQ(std::pair(grid(w)->row(), grid(w)->col()), std::pair(1, 3));
    EXPECT_EQ(focused(), "mskBirthDate");
    EXPECT_EQ(messages.count(), 0);

    w.click("cmdATFCSave");
    EXPECT_EQ(count("SELECT count(*) FROM tbQELFamilyComposition WHERE HospNum = ? AND MemberName = 'MARIA' "
                    "AND BirthDate = '12/01/1986'",
                    {kHosp}),
              1);
    EXPECT_EQ(count("SELECT count(*) FROM tbQELFamilyComposition WHERE HospNum = ? AND MemberName = 'PEDRO' "
                    "AND BirthDate = '02/03/1984'",
                    {kHosp}),
              1);
}

// A civil status typed in lower case goes in upper case, in and out of the list.
TEST_F(Household, ACivilStatusTypedInLowerCaseIsStoredInUpperCase)
{
    for (const char* typed : {"single", "common law", "live in partner"}) {
        SCOPED_TRACE(typed);
        run("DELETE FROM PATIENT_DATA..tbMaster");
        run("DELETE FROM tbQELFamilyComposition");
        WindowDriver w = openHousehold("B");
        clickCell(w, 1, 1);
        walk(w, {"ANA", "30", "01151990"});
        ASSERT_EQ(focused(), "cmbATCSFamilyComposition");
        w.typeKeys(QLatin1String(typed));
        const QString upper = QString::fromLatin1(typed).toUpper();
        EXPECT_EQ(w.text("cmbATCSFamilyComposition"), upper);
        EXPECT_EQ(grid(w)->textMatrix(1, 4), upper);
        w.press(Qt::Key_Return);
        EXPECT_EQ(grid(w)->textMatrix(1, 4), upper);
        w.click("cmdATFCSave");
        EXPECT_EQ(count("SELECT count(*) FROM tbQELFamilyComposition WHERE HospNum = ? AND MemberName = 'ANA' "
                        "AND CivilStatus = ?",
                        {kHosp, upper}),
                  1);
        tool()->unload();
    }
}

// After a refused age the keys stay with the Age cell's own editor, also while
// the window is not active again after the box (a display without a window
// manager): no hidden editor takes them, none writes into another cell, and
// each editor opens with its own cell's value.
TEST_F(Household, AfterARefusedAgeTheKeysStayWithItsCellAlsoInAnInactiveWindow)
{
    WindowDriver w = openHousehold("B");
    QWidget* top = w.window();
    const auto at = [&] { return std::pair(grid(w)->row(), grid(w)->col()); };
    const auto press = [&](int key, Qt::KeyboardModifiers modifiers, const char* text) {
        gridmoves::pressOnWindow(top, key, modifiers, QLatin1String(text));
    };
    clickCell(w, 1, 1);
    walk(w, {"ANA"});
    ASSERT_EQ(at(), std::pair(1, 2));
    messages.leaveNoWindowActive();
    gridmoves::typeOnWindow(top, "-5");
    press(Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(messages.prompts(), QStringList{"An age is a whole number of years, 0 or more."});
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    // Shift+Tab is refused as Enter was; the next key replaces the age.
    press(Qt::Key_Backtab, Qt::ShiftModifier, "");
    EXPECT_EQ(messages.count(), 2);
    EXPECT_EQ(at(), std::pair(1, 2));
    gridmoves::typeOnWindow(top, "4");
    EXPECT_EQ(grid(w)->textMatrix(1, 2), "4");
    press(Qt::Key_Return, Qt::NoModifier, "\r");
    ASSERT_EQ(at(), std::pair(1, 3));
    EXPECT_EQ(top->focusWidget(), w.find("mskBirthDate"));
    EXPECT_EQ(w.find<QLineEdit>("mskBirthDate")->displayText(), FlexGridEditors::blankDate())
        << "the date box opens with its own empty cell";

    // Back to the age: the keys go into its cell, never to the hidden date box.
    press(Qt::Key_Escape, Qt::NoModifier, "\x1b");
    press(Qt::Key_Left, Qt::NoModifier, "");
    ASSERT_EQ(at(), std::pair(1, 2));
    EXPECT_FALSE(w.find("mskBirthDate")->isVisible());
    gridmoves::typeOnWindow(top, "3");
    EXPECT_EQ(grid(w)->textMatrix(1, 2), "3");
    EXPECT_EQ(grid(w)->textMatrix(1, 3), "");
    press(Qt::Key_Right, Qt::NoModifier, "");
    ASSERT_EQ(at(), std::pair(1, 3));
    gridmoves::typeOnWindow(top, "01151990");
    EXPECT_EQ(grid(w)->textMatrix(1, 3), "01/15/1990");
    EXPECT_EQ(grid(w)->textMatrix(1, 2), "3");
    press(Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(at(), std::pair(1, 4));
    EXPECT_EQ(messages.count(), 2);

    messages.clear();
    w.click(button(0));
    EXPECT_EQ(messages.prompts(), QStringList{"Data successfully saved!"});
    EXPECT_EQ(count("SELECT count(*) FROM tbQELFamilyComposition WHERE HospNum = ? AND MemberName = 'ANA' "
                    "AND Age = '3' AND BirthDate = '01/15/1990'",
                    {kHosp}),
              1);
}

// Escape closes the editor and keeps what was typed ("W" typed over "PARENT"
// stays); only what its column refuses (a date begun over a birth date) gives
// way to what the cell held when its editor opened.
TEST_F(Household, EscapeKeepsWhatWasTypedAndPutsBackOnlyARefusedValue)
{
    run("INSERT INTO tbQELFamilyComposition (HospNum, MemberName, MemberNo, Age, Relationship, BirthDate) "
        "VALUES (?, 'PEDRO', '1', '40', 'PARENT', '02/03/1984')",
        {kHosp});
    WindowDriver w = openHousehold("B");
    const struct {
        int col;
        const char* typed;
        const char* shown;
        const char* kept;
    } cases[] = {{5, "w", "W", "W"}, {3, "0", "0 /  /    ", "02/03/1984"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.col);
        clickCell(w, 1, c.col);
        w.typeKeys(QLatin1String(c.typed));
        ASSERT_EQ(grid(w)->textMatrix(1, c.col), QLatin1String(c.shown));
        w.press(Qt::Key_Escape);
        EXPECT_EQ(grid(w)->textMatrix(1, c.col), QLatin1String(c.kept));
        EXPECT_EQ(familyEditorShown(w), nullptr);
        EXPECT_EQ(focused(), "FCFlexGrid");
        EXPECT_EQ(std::pair(grid(w)->row(), grid(w)->col()), std::pair(1, c.col));
    }
    EXPECT_EQ(messages.count(), 0);
    w.click("cmdATFCSave");
    EXPECT_EQ(count("SELECT count(*) FROM tbQELFamilyComposition WHERE HospNum = ? AND Relationship = 'W' "
                    "AND BirthDate = '02/03/1984'",
                    {kHosp}),
              1);
}
