// The intake sheet's family composition, informant, expenses and problems on
// the embedded server: typed in as a user does, saved, and back on reopening.
#include "FamilyTestSupport.h"
#include "support/GridEditorMoves.h"
#include "IntakeTestSupport.h"

#include "platform/db/Currency.h"
#include "platform/ui/FlexGridEditors.h"
#include "reporting/ReportEngine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace intaketest;
using namespace familytest;

namespace {

// Values follow the grid's visible columns in order (name, relation, age, civil status, education,
// address, occupation, income, birth date, sex), skipping hidden column 8. The birth date is the
// digits typed into the mask, so 03151972 shows as 03/15/1972. The apostrophe in the name must
// survive the save and the reload unchanged.
const Member kFather{"juan o'brien", "father", "52", "MARRIED", "high school", "5 luna st.", "driver", "8000",
                     "03151972", "m"};
// The income carries a decimal part: 8000 + 4500.50 + 0 gives the total 12500.5 that later checks
// expect, and the stored income reads back as 4500.5.
const Member kMother{"maria", "mother", "49", "MARRIED", "college", "5 luna st.", "vendor", "4500.50", "07041975",
                     "f"};
// A zero income adds nothing to the total but still counts as numeric, so the walk accepts it.
const Member kChild{"ana", "sister", "12", "CHILD", "grade 6", "5 luna st.", "student", "0", "01302012", "f"};

// Fixture for the family tab; every test starts from a patient made by the helpers and drives the
// sheet through WindowDriver.
class IntakeFamily : public IntakeSheetTest {
protected:
    // The sheet in Edit, on the tab of the family grid.
    WindowDriver openFamily(const Visit& v)
    {
        // The sheet must be in Edit before the grid accepts typing; tab 1 is the one that shows
        // the family grid.
        WindowDriver w = openForEdit(v);
        showTab(w, 1);
        return w;
    }
    // Reads the stored rows in FamilyID order and joins each row's texts with '|', so a whole
    // member compares as one string. TotalIncome is a column of every row, so the household total
    // appears once per member.
    QStringList storedMembers(const QString& hospNum)
    {
        QStringList members;
        Recordset rs = db().open(sql("SELECT MemberName, Relationship, Age, CivilStatus, Education, Address, "
                                     "Occupation, Income, TotalIncome, Sex, BirthDate FROM tbQELFamilyComposition "
                                     "WHERE HospNum = ? ORDER BY FamilyID",
                                     {hospNum}));
        // Each column goes through Recordset::toText, so NULLs and numbers compare as the same
        // texts the sheet shows.
        for (const QVariantList& r : rs.rows()) {
            QStringList texts;
            for (const QVariant& v : r)
                texts << Recordset::toText(v);
            members << texts.join('|');
        }
        return members;
    }
};

// One full round trip: three members typed by keys, informant, expenses and problems saved, saved
// again, reopened, then printed.
TEST_F(IntakeFamily, ThreeMembersInformantExpensesAndProblemsAreSavedAndComeBack)
{
    const Visit v = newPatient();
    WindowDriver w = openFamily(v);
    // A fresh sheet holds only the header row and one blank row to type into.
    ASSERT_EQ(grid(w)->rows(), 2) << "the header and one blank row";
    EXPECT_EQ(w.text("txtTotFamIncome"), "0");

    // Clicking a cell places the shared text editor txtFlx over it.
    clickCell(w, 1, 0);
    ASSERT_TRUE(w.isVisible("txtFlx"));
    typeMember(w, kFather);
    // Enter in the Sex cell of a full row appends a row and moves to its first column, so each
    // typeMember call continues where the last one ended.
    EXPECT_EQ(current(w), QPoint(2, 0)) << "the walk added a row and went on to its name";
    typeMember(w, kMother);
    typeMember(w, kChild);
    // 5 rows: the header, three members and the blank row the last member's Enter added.
    EXPECT_EQ(grid(w)->rows(), 5) << "each full row added one more";
    EXPECT_EQ(cell(w, 1, 0), "JUAN O'BRIEN") << "typed keys go in upper case";
    EXPECT_EQ(cell(w, 2, 3), "MARRIED");
    EXPECT_EQ(cell(w, 3, 9), "01/30/2012");
    // The total is recomputed as each income is entered: 8000 + 4500.5 + 0 = 12500.5.
    EXPECT_EQ(w.text("txtTotFamIncome"), "12500.5");

    w.type("txtInformantName", "Rosa Lim");
    w.type("txtInformantAddress", "12 Rizal Ave.");
    w.type("txtRelationsipToPatient", "Aunt");
    w.type("txtInformantContactNo", "0917-555-0101");
    // The expense boxes take free text; "6,000" and "about 500" must come back verbatim after the
    // reload.
    w.type("txtExpFood", "6,000");
    w.type("txtExpOthers", "about 500");
    w.type("cmbHouseAndLot", "Rented");
    // Tab 3 holds the problem checkboxes and their text boxes.
    showTab(w, 3);
    w.check("chkHousing");
    w.type("txtTextSpecified", "Evicted last month");
    w.type("txtSWAssesment", "Needs help with rent");
    w.click("cmdSave");
    // The save prompt ends with " Saved."; its start is not checked, so only the ending is
    // asserted.
    ASSERT_TRUE(messages.last().prompt.endsWith(" Saved.")) << messages.last().prompt.toStdString();

    // Typed keys are stored upper-cased, 4500.50 becomes 4500.5, every row carries the total
    // 12500.5, and the birth date is stored in MM/DD/YYYY form.
    EXPECT_EQ(storedMembers(v.hospNum),
              (QStringList{"JUAN O'BRIEN|FATHER|52|MARRIED|HIGH SCHOOL|5 LUNA ST.|DRIVER|8000|12500.5|M|03/15/1972",
                           "MARIA|MOTHER|49|MARRIED|COLLEGE|5 LUNA ST.|VENDOR|4500.5|12500.5|F|07/04/1975",
                           "ANA|SISTER|12|CHILD|GRADE 6|5 LUNA ST.|STUDENT|0|12500.5|F|01/30/2012"}));
    // The informant reads the same on the tool's side, with no age.
    Recordset informant = db().open(call("QEL..sp_qel_LoadInformant", {v.idNum}));
    // The informant is read back through the tool's procedure; its age comes back empty because
    // the sheet has no age box.
    ASSERT_EQ(informant.recordCount(), 1);
    QStringList informantTexts;
    for (const char* column : {"InformantName", "InformantAddress", "InformantRelation", "InformantTelNum",
                               "InformantAge"})
        informantTexts << informant.text(QLatin1String(column));
    EXPECT_EQ(informantTexts, (QStringList{"Rosa Lim", "12 Rizal Ave.", "Aunt", "0917-555-0101", ""}));
    // Only the box ticked on tab 3 is stored as 1; the other five problem flags stay 0.
    EXPECT_EQ(row("SELECT chkHealthCondition, chkFoodNutrition, chkEmployment, chkEconomicRes, chkHousing, "
                  "chkOthersProblem FROM tbQELIntakeSheet WHERE IDNum = ?",
                  {v.idNum}),
              (QVariantList{0, 0, 0, 0, 1, 0}));

    // Saved again: the patient keeps three members, not six.
    w.click("cmdSave");
    // The second save replaces the household instead of adding to it, so the count stays 3 rather
    // than 6.
    EXPECT_TRUE(messages.last().prompt.endsWith(" Saved."));
    EXPECT_EQ(storedMembers(v.hospNum).size(), 3);

    // Cancel leaves Edit; picking the visit again and opening rebuilds the sheet from the store.
    w.click("cmdCancel");
    pick(v, 1);
    WindowDriver again = open();
    // A loaded household has no blank row: the header plus three members.
    EXPECT_EQ(grid(again)->rows(), 4);
    EXPECT_EQ(cell(again, 2, 0), "MARIA");
    EXPECT_EQ(cell(again, 2, 7), "4500.5");
    EXPECT_EQ(cell(again, 3, 10), "F");
    EXPECT_EQ(again.text("txtTotFamIncome"), "12500.5");
    // After a load Add Members stays disabled, and Edit does not turn it back on.
    EXPECT_FALSE(again.isEnabled("cmdAdd"));
    again.click("cmdEdit");
    EXPECT_FALSE(again.isEnabled("cmdAdd")) << "Edit leaves Add Members as the load left it";
    EXPECT_EQ(again.text("txtInformantName"), "Rosa Lim");
    EXPECT_EQ(again.text("txtRelationsipToPatient"), "Aunt");
    EXPECT_EQ(again.text("txtExpFood"), "6,000");
    EXPECT_EQ(again.text("txtExpOthers"), "about 500");
    EXPECT_EQ(again.text("cmbHouseAndLot"), "Rented");
    EXPECT_TRUE(again.isChecked("chkHousing"));
    EXPECT_FALSE(again.isChecked("chkHealthCondition"));
    EXPECT_EQ(again.text("txtTextSpecified"), "Evicted last month");
    EXPECT_EQ(again.text("txtSWAssesment"), "Needs help with rent");

    // The printed sheet carries the household, its expenses, the informant and the problems.
    QStringList printed;
    // The callback runs when the report viewer opens as a modal window; it reads the data the
    // report was given and closes the viewer so that the click returns.
    ModalDriver driver;
    driver.onNextModal([&](ModalWindow& viewer) {
        // With no report built, nothing is collected and the comparison below fails on an empty
        // list.
        if (gReport) {
            const Recordset& family = gReport->subreport("Family").data("family");
            printed << QString::number(family.recordCount()) << family.text("MemberName")
                    << gReport->data("expenses").text("ExpFood") << gReport->data("informant").text("InformantName")
                    << gReport->data("problems").text("Housing") << gReport->data("problems").text("Health");
        }
        viewer.close();
    });
    again.click("cmdSavePrint");
    EXPECT_TRUE(messages.last().prompt.endsWith(" Saved."));
    // Three family rows, the first member's name, the food expense as typed, the informant, and
    // the problems printed as "X" when ticked and " " when not.
    EXPECT_EQ(printed, (QStringList{"3", "JUAN O'BRIEN", "6,000", "Rosa Lim", "X", " "}));
    // The report is released so that a later test never reads this one.
    gReport.reset();
}

// The key walk: what Enter demands in each column, where the arrows stop, and what the save stores
// for a missing date.
TEST_F(IntakeFamily, TheWalkChecksIncomeAndBirthDateAndKeepsToTheGrid)
{
    const Visit v = newPatient();
    WindowDriver w = openFamily(v);

    // A name alone makes no member: Enter in Sex has no next row and stays put.
    clickCell(w, 1, 0);
    w.type("txtFlx", "pedro");
    clickCell(w, 1, 10);
    w.key("txtFlx", Qt::Key_Return);
    EXPECT_EQ(current(w), QPoint(1, 10));
    EXPECT_EQ(grid(w)->rows(), 2);
    // Add Members also refuses a row that holds nothing but a name.
    w.click("cmdAdd");
    EXPECT_EQ(grid(w)->rows(), 2) << "Add Members needs data beyond the name";

    // A cell holds what its column holds: the age ten characters, the name a hundred.
    clickCell(w, 1, 2);
    w.type("txtFlx", "12 years old");
    EXPECT_EQ(cell(w, 1, 2), "12 YEARS O");
    // Clearing the age leaves the row holding only the name again.
    w.type("txtFlx", "");
    clickCell(w, 1, 0);
    // A single insert of 101 characters exceeds the name's limit of 100, so the whole paste is
    // refused with a message and the cell keeps its old text.
    w.find<QLineEdit>("txtFlx")->insert(QString(101, QLatin1Char('X')));
    EXPECT_TRUE(messages.last().prompt.startsWith("The text does not fit: this box holds at most 100 characters"));
    EXPECT_EQ(cell(w, 1, 0), "PEDRO") << "a paste that does not fit is refused whole";

    // An empty Income refuses Enter and keeps the editor there.
    clickCell(w, 1, 7);
    w.key("txtFlx", Qt::Key_Return);
    EXPECT_EQ(messages.last().prompt, "Please Enter Numeric Values");
    EXPECT_EQ(messages.last().icon(), Msg::Information);
    EXPECT_EQ(current(w), QPoint(1, 7));
    EXPECT_TRUE(w.isVisible("txtFlx"));
    // Refused text stays in the cell, upper-cased and selected, so the next keys replace it.
    w.type("txtFlx", "1x");
    w.key("txtFlx", Qt::Key_Return);
    EXPECT_EQ(messages.last().prompt, "Please Enter Numeric Values");
    EXPECT_EQ(current(w), QPoint(1, 7));
    EXPECT_EQ(cell(w, 1, 7), "1X") << "the refused text stays where it was typed";
    EXPECT_EQ(w.find<QLineEdit>("txtFlx")->selectedText(), "1X");

    // Right from Income reaches the hidden number; Enter there goes on to the birth date.
    w.typeKeys("1500");
    // Right reaches column 8, which is hidden, and the editor placed over it has zero width.
    w.key("txtFlx", Qt::Key_Right);
    EXPECT_EQ(current(w), QPoint(1, 8));
    EXPECT_EQ(w.find<QLineEdit>("txtFlx")->width(), 0);
    // Enter from the hidden column goes on to the birth date, where the masked box replaces the
    // text editor.
    w.key("txtFlx", Qt::Key_Return);
    EXPECT_EQ(current(w), QPoint(1, 9));
    EXPECT_TRUE(w.isVisible("mskBirthDate"));
    EXPECT_EQ(cell(w, 1, 9), "") << "placing the mask writes nothing";

    // An impossible date: the message, and the mask stays over it, holding
    // it selected, until it is put right or taken back.
    messages.clear();
    // February has no 31st day, so the date is complete but impossible.
    w.typeKeys("02312020");
    w.press(Qt::Key_Return);
    EXPECT_EQ(messages.last().prompt, "You have entered an invalid birthdate.");
    EXPECT_EQ(messages.last().icon(), Msg::Critical);
    EXPECT_EQ(messages.last().title, "Notification");
    EXPECT_EQ(cell(w, 1, 9), "02/31/2020");
    EXPECT_EQ(current(w), QPoint(1, 9));
    EXPECT_EQ(w.focused(), "mskBirthDate");
    EXPECT_EQ(w.find<QLineEdit>("mskBirthDate")->selectedText(), "02/31/2020");
    // Escape puts back the cell's empty text and hides the mask.
    w.press(Qt::Key_Escape);
    EXPECT_EQ(cell(w, 1, 9), "") << "Escape gives the cell back what it held";
    EXPECT_FALSE(w.isVisible("mskBirthDate"));
    // Left without a date, the walk goes on to Sex.
    clickCell(w, 1, 9);
    w.press(Qt::Key_Return);
    EXPECT_EQ(current(w), QPoint(1, 10));
    EXPECT_FALSE(w.isVisible("mskBirthDate"));

    // Arrows stop at the grid's edges; Left and Up move and write nothing.
    w.key("txtFlx", Qt::Key_Down);
    EXPECT_EQ(current(w), QPoint(1, 10)) << "one data row: nowhere to go down";
    w.key("txtFlx", Qt::Key_Right);
    EXPECT_EQ(current(w), QPoint(1, 10));
    // With a sex filled in, Enter now appends a row: header, this member and a new blank row.
    w.type("txtFlx", "m");
    w.key("txtFlx", Qt::Key_Return);
    EXPECT_EQ(grid(w)->rows(), 3);
    EXPECT_EQ(current(w), QPoint(2, 0));
    // Up reaches the member again and the editor shows its stored name.
    w.key("txtFlx", Qt::Key_Up);
    EXPECT_EQ(current(w), QPoint(1, 0));
    EXPECT_EQ(w.text("txtFlx"), "PEDRO");
    // Left at column 0 has no cell to move to.
    w.key("txtFlx", Qt::Key_Left);
    EXPECT_EQ(current(w), QPoint(1, 0));
    w.key("txtFlx", Qt::Key_Down);
    EXPECT_EQ(current(w), QPoint(2, 0));
    EXPECT_EQ(cell(w, 1, 0), "PEDRO");

    // The member keeps no birth date: never the day of saving.
    w.click("cmdSave");
    EXPECT_TRUE(messages.last().prompt.endsWith(" Saved."));
    EXPECT_EQ(row("SELECT MemberName, COALESCE(BirthDate, '') FROM tbQELFamilyComposition WHERE HospNum = ?",
                  {v.hospNum}),
              (QVariantList{"PEDRO", ""}));
}

// The combo and the mask open over a new member's empty cells empty: walking
// the row by Enter never gives the member the status or the birth date of the
// member typed before.
TEST_F(IntakeFamily, ANewMemberNeverTakesThePreviousMembersCivilStatusOrBirthDate)
{
    const Visit v = newPatient();
    WindowDriver w = openFamily(v);
    clickCell(w, 1, 0);
    // Only the birth date differs from the father's, so a value carried over into the next row
    // would show up as that date.
    Member lola = kFather;
    lola.birthDate = "05151952";
    typeMember(w, lola);
    ASSERT_EQ(cell(w, 1, 9), "05/15/1952");
    ASSERT_EQ(current(w), QPoint(2, 0));

    messages.clear();
    // Name, Enter past the relation, age 40, then Enter reaches Civil Status, whose editor is the
    // combo.
    w.typeKeys("pedro");
    w.press(Qt::Key_Return);
    w.press(Qt::Key_Return);
    w.typeKeys("40");
    w.press(Qt::Key_Return);
    ASSERT_EQ(w.focused(), "cmbFlx");
    // The combo opens empty over the new row and Enter leaves the cell empty.
    EXPECT_EQ(w.text("cmbFlx"), "");
    w.press(Qt::Key_Return);
    EXPECT_EQ(cell(w, 2, 3), "");
    // Enter walks columns 4 to 7; Income refuses an empty cell, so a 0 is typed there, and Enter
    // from Income skips hidden column 8 straight to the mask.
    for (int col = 4; col <= 7; ++col) {
        ASSERT_EQ(w.focused(), "txtFlx");
        if (col == 7)
            w.typeKeys("0");
        w.press(Qt::Key_Return);
    }
    ASSERT_EQ(w.focused(), "mskBirthDate");
    // The mask shows its blank pattern rather than the previous member's date.
    EXPECT_EQ(w.find<QLineEdit>("mskBirthDate")->displayText(), FlexGridEditors::blankDate());
    EXPECT_EQ(cell(w, 2, 9), "") << "opening the mask writes nothing";
    // Enter on a blank mask is taken as no date: no message, and the walk goes on to Sex.
    w.press(Qt::Key_Return);
    EXPECT_EQ(messages.count(), 0) << "no date is a date left out";
    EXPECT_EQ(current(w), QPoint(2, 10));

    w.click("cmdSave");
    EXPECT_TRUE(messages.last().prompt.endsWith(" Saved."));
    // The last stored row holds name, age 40, income 0 and total 8000 (the earlier member's 8000
    // plus 0), with empty civil status, sex and birth date.
    EXPECT_EQ(storedMembers(v.hospNum).last(), "PEDRO||40|||||0|8000||");
}

// A thousands comma is accepted as part of a number; a decimal comma or words are not.
TEST_F(IntakeFamily, AnIncomeThatIsNoNumberCountsNothingAndStopsTheSave)
{
    // A decimal comma makes no amount either, rather than one a hundred times larger.
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {{"two thousand", "TWO THOUSAND"}, {"2000,50", "2000,50"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const Visit v = newPatient();
        WindowDriver w = openFamily(v);
        clickCell(w, 1, 0);
        w.type("txtFlx", "lito");
        clickCell(w, 1, 7);
        // "2,000" is read as 2000, which confirms that a comma used as a thousands separator is
        // accepted.
        w.type("txtFlx", "2,000");
        w.key("txtFlx", Qt::Key_Return);
        EXPECT_EQ(w.text("txtTotFamIncome"), "2000");
        // The bad text is typed without Enter, so only the save's own check sees it.
        clickCell(w, 1, 7);
        w.type("txtFlx", QLatin1String(c.typed));
        messages.clear();
        // Leaving the editor recomputes the total; text that is no number counts as 0, which takes
        // the total from 2000 to 0.
        w.click("cmdSave");
        EXPECT_EQ(w.text("txtTotFamIncome"), "0") << "leaving the box recomputes";
        // The refusal names the member's number, its name and the text held, and is the only
        // message shown.
        EXPECT_EQ(messages.prompts(),
                  QStringList{QStringLiteral("Nothing was saved: the Income of member 1 (LITO) holds \"%1\". "
                                             "Please Enter Numeric Values.")
                                  .arg(QLatin1String(c.shown))});
        // The save puts the editor back on the offending cell holding the refused text.
        EXPECT_EQ(current(w), QPoint(1, 7));
        EXPECT_TRUE(w.isVisible("txtFlx"));
        EXPECT_EQ(w.text("txtFlx"), QLatin1String(c.shown));
        // No case number is taken and neither table gains a row.
        EXPECT_EQ(w.text("txtCaseNo"), "") << "no number was taken";
        EXPECT_EQ(value("SELECT count(*) FROM tbQELIntakeSheet WHERE HospNum = ?", {v.hospNum}), "0");
        EXPECT_EQ(value("SELECT count(*) FROM tbQELFamilyComposition WHERE HospNum = ?", {v.hospNum}), "0");

        // On Enter too, and the editor keeps it.
        w.key("txtFlx", Qt::Key_Return);
        EXPECT_EQ(messages.prompts().last(), "Please Enter Numeric Values");
        EXPECT_EQ(cell(w, 1, 7), QLatin1String(c.shown));
        EXPECT_EQ(current(w), QPoint(1, 7));
        // Cancel before the next case opens a fresh patient.
        w.click("cmdCancel");
    }
}

// Incomes and their total go to money parameters: beyond money an income
// was stored as 0, so the Save refuses it, and a total beyond it, first.
TEST_F(IntakeFamily, AnIncomeOrATotalBeyondMoneyStopsTheSaveNamingTheLargestAmount)
{
    // The upper bound of the money type, written as the refusal messages print it.
    const QString largest = QStringLiteral("922,337,203,685,477.5807");
    struct Case {
        QStringList incomes;
        QString refusal;  // empty: saved
        // Set when Enter already refuses the income, so the member is typed key by key instead of
        // by typeMember.
        bool refusedWhereTyped = false;
    };
    // 922337203685478 is over the bound by less than one and is refused both at Enter and at save;
    // two incomes of 500000000000000 each fit, but their sum of 1000000000000000 does not, so the
    // save refuses the total; 922337203685477 fits and is saved.
    const Case cases[] = {
        {{"922337203685478"},
         "Nothing was saved: the Income of member 1 (LITO) holds \"922337203685478\". The amount is too large: "
         "the largest it takes is " + largest + ".",
         true},
        {{"500000000000000", "500000000000000"},
         "The incomes add up to more than \"Total Family Income\" takes: the largest it takes is " + largest
             + ". Nothing was saved."},
        {{"922337203685477"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.incomes.join(' ').toStdString());
        const Visit v = newPatient();
        WindowDriver w = openFamily(v);
        clickCell(w, 1, 0);
        for (const QString& income : c.incomes) {
            Member m = kFather;
            m.name = "lito";
            m.income = income;
            // Incomes that Enter accepts are typed as whole members, so each one adds a row.
            if (!c.refusedWhereTyped) {
                typeMember(w, m);
                continue;
            }
            // Refused where it is typed: the editor holds it, and the walk waits.
            w.type("txtFlx", m.name);
            clickCell(w, 1, 7);
            w.type("txtFlx", income);
            w.key("txtFlx", Qt::Key_Return);
            EXPECT_EQ(messages.prompts(),
                      QStringList{"The amount is too large: the largest it takes is " + largest + "."});
            EXPECT_EQ(current(w), QPoint(1, 7));
            // The refused amount stays selected in the editor, so retyping replaces it.
            EXPECT_EQ(w.find<QLineEdit>("txtFlx")->selectedText(), income);
        }
        messages.clear();
        w.click("cmdSave");
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(messages.last().prompt.endsWith(" Saved."));
            // The amount is compared as a double, so the stored money's decimal places do not
            // matter.
            EXPECT_EQ(value("SELECT Income FROM tbQELFamilyComposition WHERE HospNum = ?", {v.hospNum}).toDouble(),
                      c.incomes[0].toDouble());
        } else {
            EXPECT_EQ(messages.prompts(), QStringList{c.refusal});
            EXPECT_EQ(w.text("txtCaseNo"), "") << "no number was taken";
            EXPECT_EQ(value("SELECT count(*) FROM tbQELIntakeSheet WHERE HospNum = ?", {v.hospNum}), "0");
            EXPECT_EQ(value("SELECT count(*) FROM tbQELFamilyComposition WHERE HospNum = ?", {v.hospNum}), "0");
        }
        // Cancel leaves Edit before the next case.
        w.click("cmdCancel");
    }
}

TEST_F(IntakeFamily, AStoredHouseholdLoadsUnderItsOwnHeadersAndTakesNewRows)
{
    // The household here comes from data that is already stored; the count read next sets the
    // expected grid size.
    const Visit v = savedSheet(1);
    const int stored = value("SELECT count(*) FROM tbQELFamilyComposition WHERE HospNum = ?", {v.hospNum}).toInt();
    ASSERT_GE(stored, 2);
    pick(v, 0);
    WindowDriver w = open();
    FlexGrid* g = grid(w);
    // The rows are one header plus one per stored member, with no blank row after a load.
    EXPECT_EQ(g->rows(), stored + 1);
    // The grid holds 13 columns; the eleven headers checked are the ones the sheet shows or hides
    // by name.
    EXPECT_EQ(g->cols(), 13) << "the loaded columns and the tool's Living with Child";
    const QStringList headers{"Family Members", "Rel. to Patient", "Age", "Civil Status", "Educ'l Attainment",
                              "Address", "Occupation", "Income", "Member No.", "BirthDate", "Sex"};
    for (int c = 0; c < headers.size(); ++c)
        EXPECT_EQ(g->textMatrix(0, c), headers[c]) << c;
    // Member number (8) and columns 11 and 12 are hidden; the birth date (9) stays visible.
    EXPECT_TRUE(g->isColumnHidden(8));
    EXPECT_TRUE(g->isColumnHidden(11));
    EXPECT_TRUE(g->isColumnHidden(12));
    EXPECT_FALSE(g->isColumnHidden(9));
    // The total box shows the same text as the database's sum of the stored incomes.
    EXPECT_EQ(w.text("txtTotFamIncome"),
              value("SELECT SUM(Income) FROM tbQELFamilyComposition WHERE HospNum = ?", {v.hospNum}));
    EXPECT_FALSE(w.isEnabled("cmdAdd"));

    // Enter in the last member's Sex cell still adds a row to the bound grid.
    w.click("cmdEdit");
    clickCell(w, stored, 10);
    w.key("txtFlx", Qt::Key_Return);
    EXPECT_EQ(g->rows(), stored + 2);
    EXPECT_EQ(current(w), QPoint(stored + 1, 0));
}

TEST_F(IntakeFamily, TheUnitsOwnListLoadsTheHouseholdByTheListsNumber)
{
    // The household is looked up through the unit's own list, not through a visit's number.
    const Visit v = savedSheet(3);
    ASSERT_GE(value("SELECT count(*) FROM tbQELFamilyComposition WHERE HospNum = ?", {v.hospNum}).toInt(), 2);
    pickFromUnitList(v);
    WindowDriver w = open();
    EXPECT_EQ(w.text("txtHospitalNo"), v.hospNum);
    // At least two stored members plus the header.
    EXPECT_GE(grid(w)->rows(), 3);
    EXPECT_FALSE(w.isEnabled("cmdAdd"));
}

TEST_F(IntakeFamily, ANewAdmissionStartsFromTheLatestEarlierExpenses)
{
    // The demo records expenses at the stay before the current one of patients in the hospital now.
    const QVariantList r = row(
        "SELECT C.HospNum, C.IdNum, X.ExpFood, X.TypeLightSource FROM PATIENT_DATA..tbPatient C "
        "JOIN tbQELExpensesList X ON X.HospNum = C.HospNum "
        "WHERE C.DcrDate IS NULL AND C.IdNum NOT IN (SELECT IdNum FROM tbQELExpensesList) ORDER BY C.IdNum");
    ASSERT_FALSE(r.isEmpty());
    // A visit built from the hospital number and admission number of the first row found.
    const Visit v{r[0].toString(), r[1].toString()};
    // An older stay, and one recorded after this admission, must not win.
    run("INSERT INTO tbQELExpensesList (IdNum, HospNum, ExpFood, TypeLightSource, EntryDate) "
        "VALUES ('OLD1', ?, '99', 'Candle', '2001-01-01 00:00:00.000'), "
        "('LATER1', ?, '77', 'Kerosene', '2099-01-01 00:00:00.000')",
        {v.hospNum, v.hospNum});
    pick(v, 0);
    WindowDriver w = open();
    // The boxes show the expenses of the row the query found, not those of the inserted rows.
    EXPECT_EQ(w.text("txtExpFood"), r[2].toString());
    EXPECT_EQ(w.text("cmbLightSource"), r[3].toString());
    w.click("cmdCancel");

    // Saving stores them for the new admission too.
    pick(v, 0);
    WindowDriver edit = open();
    edit.click("cmdEdit");
    edit.click("cmdSave");
    EXPECT_TRUE(messages.last().prompt.endsWith(" Saved."));
    EXPECT_EQ(value("SELECT ExpFood FROM tbQELExpensesList WHERE IdNum = ?", {v.idNum}), r[2].toString());

    // A patient with none at all opens with empty boxes.
    edit.click("cmdCancel");
    // A new patient has no expenses under any admission, so nothing is carried over.
    const Visit none = newPatient();
    pick(none, 1);
    WindowDriver empty = open();
    EXPECT_EQ(empty.text("txtExpFood"), "");
    EXPECT_EQ(empty.text("cmbWaterSource"), "");
}

// Enter over a stored member's civil status and birth date confirms them: the
// walk and the save leave both as they were.
TEST_F(IntakeFamily, EnterOverAStoredMemberKeepsItsCivilStatusAndBirthDate)
{
    const Visit v = newPatient();
    // The member is saved through the procedure with twelve values; the optional thirteenth is
    // left out.
    db().execute(call("QEL..sp_QEL_SaveFamilyComposition",
                      {v.hospNum, "LITO", "FATHER", "40", "SINGLE", "COLLEGE", "3 ROXAS ST.", "DRIVER",
                       QVariant::fromValue(*Currency::parse("7500")), QVariant::fromValue(*Currency::parse("7500")),
                       "M", "02/02/1984"}));
    WindowDriver w = openFamily(v);
    ASSERT_EQ(cell(w, 1, 0), "LITO");

    // Enter from Age opens the combo over Civil Status showing the stored value, and Enter again
    // keeps it.
    clickCell(w, 1, 2);
    w.press(Qt::Key_Return);
    ASSERT_EQ(w.focused(), "cmbFlx");
    EXPECT_EQ(w.text("cmbFlx"), "SINGLE");
    w.press(Qt::Key_Return);
    EXPECT_EQ(current(w), QPoint(1, 4));
    EXPECT_EQ(cell(w, 1, 3), "SINGLE");

    // The income is changed with thousands and decimal separators, then Enter opens the mask
    // holding the stored date.
    clickCell(w, 1, 7);
    w.typeKeys("1,500.50");
    w.press(Qt::Key_Return);
    ASSERT_EQ(w.focused(), "mskBirthDate");
    EXPECT_EQ(w.text("mskBirthDate"), "02/02/1984");
    // Enter over an unchanged stored date accepts it without a message and moves on to Sex.
    w.press(Qt::Key_Return);
    EXPECT_EQ(current(w), QPoint(1, 10));
    EXPECT_EQ(cell(w, 1, 9), "02/02/1984");
    EXPECT_TRUE(messages.prompts().isEmpty()) << messages.prompts().join('\n').toStdString();

    // The save keeps both the status and the date exactly as they were stored.
    w.click("cmdSave");
    EXPECT_TRUE(messages.last().prompt.endsWith(" Saved."));
    EXPECT_EQ(row("SELECT MemberName, CivilStatus, BirthDate FROM tbQELFamilyComposition WHERE HospNum = ?",
                  {v.hospNum}),
              (QVariantList{"LITO", "SINGLE", "02/02/1984"}));
}

TEST_F(IntakeFamily, AnInformantTheToolSavedShowsHereAndKeepsItsAge)
{
    // The tool's procedure stores the informant with an age, which the sheet has no box for.
    const Visit v = newPatient();
    db().execute(call("QEL..sp_QEL_InsertUpdateInformant",
                      {v.idNum, "Lorna Cruz", "7 Mabini St.", "Sister", "0918-222-3344", "38"}));
    WindowDriver w = openFamily(v);
    EXPECT_EQ(w.text("txtInformantName"), "Lorna Cruz");
    EXPECT_EQ(w.text("txtInformantAddress"), "7 Mabini St.");
    EXPECT_EQ(w.text("txtRelationsipToPatient"), "Sister");
    EXPECT_EQ(w.text("txtInformantContactNo"), "0918-222-3344");
    // Clearing the name and saving writes the name empty but leaves the stored age of 38 alone.
    w.type("txtInformantName", "");
    w.click("cmdSave");
    EXPECT_TRUE(messages.last().prompt.endsWith(" Saved."));
    EXPECT_EQ(row("SELECT InformantName, InformantAge FROM tbQELInformant WHERE IdNum = ?", {v.idNum}),
              (QVariantList{"", "38"}));
}

} // namespace

namespace {

// The assessment tool shares the store: the seventh value is the address
// whoever sends it, the thirteenth may be left out, and each window reads back
// what it saved in its own columns.
TEST_F(IntakeFamily, TheToolAndTheSheetEachReadBackWhatTheySaved)
{
    // The clear call receives the number with two trailing spaces; both saves that follow use the
    // plain number.
    const QString hosp = newPatient().hospNum;
    db().execute(call("QEL..sp_QEL_ClearFamilyComposition", {hosp + "  "}));
    // The child row passes empty Currency values for income and total and the thirteenth value,
    // living with child; the father row omits that value.
    db().execute(call("QEL..sp_QEL_SaveFamilyComposition",
                      {hosp, "ROSA", "DAUGHTER", "9", "CHILD", "GRADE 3", "1 MABINI ST.", "", QVariant::fromValue(Currency()),
                       QVariant::fromValue(Currency()), "", "04/01/2015", "YES"}));
    db().execute(call("QEL..sp_QEL_SaveFamilyComposition",
                      {hosp, "LITO", "FATHER", "40", "MARRIED", "COLLEGE", "3 ROXAS ST.", "DRIVER",
                       QVariant::fromValue(*Currency::parse("7500")), QVariant::fromValue(*Currency::parse("7500")),
                       "M", "02/02/1984"}));

    // Flattens any recordset row by row into '|'-joined texts by column index.
    auto texts = [](const Recordset& rs) {
        QStringList lines;
        for (int r = 0; r < rs.recordCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < rs.fieldCount(); ++c)
                cells << rs.textAt(r, c);
            lines << cells.join('|');
        }
        return lines;
    };
    // The tool's procedure renames and reorders the columns, leaves "#" empty, shows the empty
    // income as 0 and leaves living with child empty where it was omitted.
    const Recordset tool = db().open(call("QEL..sp_QEL_LoadExistFamilyComposition_AssessmentTool", {hosp}));
    EXPECT_EQ(tool.fieldNames(), (QStringList{"#", "Name", "Age", "Date of Birth", "Civil Status",
                                              "Relationship to Patient", "Education Attainment", "Occupation",
                                              "Monthly Income", "Living with Child"}));
    EXPECT_EQ(texts(tool), (QStringList{"|ROSA|9|04/01/2015|CHILD|DAUGHTER|GRADE 3||0|YES",
                                        "|LITO|40|02/02/1984|MARRIED|FATHER|COLLEGE|DRIVER|7500|"}));
    // The sheet's procedure numbers members 1 and 2 in save order and ends each row with the total
    // that its save passed: 0, then 7500.
    const Recordset sheet = db().open(call("QEL..sp_QEL_LoadExistFamilyComposition", {hosp, "X"}));
    EXPECT_EQ(texts(sheet), (QStringList{"ROSA|DAUGHTER|9|CHILD|GRADE 3|1 MABINI ST.||0|1|04/01/2015||0",
                                         "LITO|FATHER|40|MARRIED|COLLEGE|3 ROXAS ST.|DRIVER|7500|2|02/02/1984|M|7500"}));
}

} // namespace

TEST_F(IntakeFamily, MovingTheCurrentCellNeverLeavesTheEditorWritingElsewhere)
{
    // A fresh patient in Edit on the family tab, as openFamily would give.
    WindowDriver w = openForEdit(newPatient());
    showTab(w, 1);
    int i = 0;
    // Each move is checked on its own row, three rows apart from row 3, together with its index.
    for (const gridmoves::Move move : gridmoves::kMoves) {
        gridmoves::checkMove(w, familytest::grid(w), 3 + 3 * i, 1, move, i);
        ++i;
    }
}

// Up and Down in the birth-date box open the neighbour's birth-date box with
// its date selected; Escape closes a cell's editor, keeping what was typed
// ("W" typed over PARENT), and puts back only a date begun that is none.
TEST_F(IntakeFamily, UpAndDownOpenTheNeighboursBirthDateAndEscapeKeepsWhatWasTyped)
{
    const Visit v = newPatient();
    WindowDriver w = openFamily(v);
    clickCell(w, 1, 0);
    Member father = kFather;
    // The relation is changed so that the "W" typed later visibly replaces the stored PARENT.
    father.relation = "parent";
    typeMember(w, father);
    typeMember(w, kMother);
    ASSERT_EQ(cell(w, 1, 9), "03/15/1972");
    ASSERT_EQ(cell(w, 2, 9), "07/04/1975");

    // Down from an open mask moves to the next row's birth date and opens the mask there with the
    // whole date selected.
    clickCell(w, 1, 9);
    w.press(Qt::Key_Down);
    EXPECT_EQ(current(w), QPoint(2, 9));
    ASSERT_EQ(w.focused(), "mskBirthDate");
    EXPECT_EQ(w.find<QLineEdit>("mskBirthDate")->selectedText(), "07/04/1975");
    // The typed digit replaces the selection, leaving a begun date that is not a full date.
    w.typeKeys("0");
    EXPECT_EQ(cell(w, 2, 9), "0 /  /    ");
    // Escape restores that incomplete date's old value, hides the mask and gives focus back to the
    // grid.
    w.press(Qt::Key_Escape);
    EXPECT_EQ(cell(w, 2, 9), "07/04/1975");
    EXPECT_FALSE(w.isVisible("mskBirthDate"));
    EXPECT_EQ(w.focused(), "FCFlexGrid");

    clickCell(w, 2, 9);
    w.press(Qt::Key_Up);
    EXPECT_EQ(current(w), QPoint(1, 9));
    ASSERT_EQ(w.focused(), "mskBirthDate");
    EXPECT_EQ(w.find<QLineEdit>("mskBirthDate")->selectedText(), "03/15/1972");
    // Up from the first row stays put and leaves the row below unchanged.
    w.press(Qt::Key_Up);
    EXPECT_EQ(current(w), QPoint(1, 9)) << "no row above the first";
    EXPECT_EQ(cell(w, 2, 9), "07/04/1975");

    // In a text cell Escape closes the editor but keeps the typed "W".
    clickCell(w, 1, 1);
    w.typeKeys("w");
    EXPECT_EQ(cell(w, 1, 1), "W");
    w.press(Qt::Key_Escape);
    EXPECT_EQ(cell(w, 1, 1), "W") << "Escape keeps what was typed";
    EXPECT_FALSE(w.isVisible("txtFlx"));
    EXPECT_EQ(messages.count(), 0);

    w.click("cmdSave");
    EXPECT_TRUE(messages.last().prompt.endsWith(" Saved."));
    // Two members are stored: the first with relation W and its own date, the second keeping the
    // date that Escape put back.
    const QStringList stored = storedMembers(v.hospNum);
    ASSERT_EQ(stored.size(), 2);
    EXPECT_TRUE(stored[0].startsWith("JUAN O'BRIEN|W|")) << stored[0].toStdString();
    EXPECT_TRUE(stored[0].endsWith("|03/15/1972")) << stored[0].toStdString();
    EXPECT_TRUE(stored[1].endsWith("|07/04/1975")) << stored[1].toStdString();
}
