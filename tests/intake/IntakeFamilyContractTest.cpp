// What the intake sheet's family, informant, expenses and problems send, on a
// scripted connection.
#include "FamilyTestSupport.h"
#include "IntakeTestSupport.h"
#include "support/FakeConnection.h"

#include "platform/db/Currency.h"
#include "platform/ui/FlexGridEditors.h"

#include <QCheckBox>

#include <gtest/gtest.h>

using namespace familytest;

namespace {

const QString kHosp = QStringLiteral("00100002");
const QString kAdm = QStringLiteral("240102");
const QString kClear = QStringLiteral("sp_QEL_ClearFamilyComposition");
// Procedure names whose calls the tests count, order and compare.
const QString kRow = QStringLiteral("sp_QEL_SaveFamilyComposition");

QVariant money(const char* amount)
{
    // Wraps a Currency in a QVariant so expected values compare equal to the amounts the sheet
    // sends.
    return QVariant::fromValue(*Currency::parse(QLatin1String(amount)));
}

class IntakeFamilyContract : public ::testing::Test {
protected:
    FakeConnection fake;
    // Member order makes fake exist before session is built on it.
    LoggedOnSession session{fake, QStringLiteral("E0107")};
    Forms registry;
    ScriptedMessages messages;

    // The patient search finds nobody, so the hospital-number box stays
    // empty; only the list's number (with blanks around it) names the patient.
    void SetUp() override
    {
        // The list's number is padded with blanks: the family load gets it trimmed, while expenses
        // and other data receive it padded (see the expected values below).
        forms().get<frmListPatient>()->setHospNum(QLatin1Char(' ') + kHosp + QLatin1Char(' '));
        forms().get<frmListPatient>()->setIDNUM(kAdm);
        // Supplies the output of the new-number procedure so a Save that takes a number gets one
        // without a server.
        fake.answerOutputs(QStringLiteral("QEL_GetNewQELNumber"), {QStringLiteral("2024000042")});
        // Anchored pattern that answers exactly this time query with a fixed date, so saved dates
        // do not depend on the clock.
        fake.answer(QRegularExpression(QStringLiteral("^select GETDATE\\(\\) AS Tdate$")), rows({"Tdate"}, {{QDateTime(QDate(2024, 6, 15), QTime(9, 0))}}));
    }

    frmIntakeSurveySheet* sheet() { return forms().get<frmIntakeSurveySheet>(); }
    WindowDriver openForEdit()
    {
        sheet()->show();
        WindowDriver w(sheet()->window());
        w.click("cmdEdit");
        return w;
    }
    // Values of the first call, or an empty list if the procedure never ran, so a missing call
    // fails the comparison instead of crashing.
    QVariantList sent(const QString& procedure)
    {
        const QList<FakeCall> calls = fake.callsTo(procedure);
        return calls.isEmpty() ? QVariantList() : calls.first().values();
    }
};

TEST_F(IntakeFamilyContract, OneClearThenTheNamedRowsInGridOrderUnderTheListsNumber)
{
    WindowDriver w = openForEdit();
    EXPECT_EQ(w.text("txtHospitalNo"), "");
    // The load asked by the list's number too.
    EXPECT_EQ(sent("sp_QEL_LoadExistFamilyComposition"), (QVariantList{kHosp, kAdm}));

    clickCell(w, 1, 0);
    typeMember(w, {"dela cruz, 'jun'", "son", "20", "SINGLE", "college", "bgy. 1", "crew", "6,500", "02282004", "m"});
    // No name: kept on screen, never sent.
    w.type("txtFlx", "");
    w.key("txtFlx", Qt::Key_Return);
    w.type("txtFlx", "cousin");
    clickCell(w, 2, 7);
    w.type("txtFlx", "100");
    w.key("txtFlx", Qt::Key_Return);
    w.click("cmdAdd");
    // Add gives a fourth row because row 2 holds data besides its missing name.
    ASSERT_EQ(grid(w)->rows(), 4) << "a nameless row with data still adds one";
    // A name and a civil status alone are no data: Add Members waits for more.
    clickCell(w, 3, 0);
    w.type("txtFlx", "lola");
    clickCell(w, 3, 3);
    w.select("cmbFlx", "WIDOWER");
    w.click("cmdAdd");
    EXPECT_EQ(grid(w)->rows(), 4);
    clickCell(w, 3, 9);
    EXPECT_EQ(w.text("mskBirthDate"), "//") << "the mask opens empty, not at the last member's date";
    // Enter on the empty mask leaves the date cell blank and moves to Sex in column 10.
    w.key("mskBirthDate", Qt::Key_Return); // no date is a date left out: on to Sex
    EXPECT_EQ(current(w), QPoint(3, 10));
    EXPECT_EQ(cell(w, 3, 9), "");
    w.type("txtFlx", "f");
    w.click("cmdAdd");
    ASSERT_EQ(grid(w)->rows(), 5);
    // A blank mask is saved as no date, never today's.
    clickCell(w, 4, 0);
    w.type("txtFlx", "ana");
    clickCell(w, 4, 9);
    w.type("mskBirthDate", "");
    clickCell(w, 4, 3);
    // Selecting the item already current must still write it into the cell.
    w.select("cmbFlx", "WIDOWER"); // the same item again still reaches the cell
    EXPECT_EQ(cell(w, 4, 3), "WIDOWER");
    EXPECT_EQ(w.text("txtTotFamIncome"), "6600");

    // Cleared so the trail and calls checked start at this Save.
    fake.clearCalls();
    w.click("cmdSave");
    // The patient search finds nobody, so the name in the prompt is empty.
    ASSERT_EQ(messages.last().prompt, "Record of ,  Saved.");

    const QVariant total = money("6600");
    // Text goes uppercased, "6,500" goes as 6500, "02282004" goes as 02/28/2004, a row with no
    // income sends 0, and every row carries the family total.
    const QList<QVariantList> expected{
        {kHosp, "DELA CRUZ, 'JUN'", "SON", "20", "SINGLE", "COLLEGE", "BGY. 1", "CREW", money("6500"), total, "M",
         "02/28/2004", ""},
        {kHosp, "LOLA", "", "", "WIDOWER", "", "", "", money("0"), total, "F", "", ""},
        {kHosp, "ANA", "", "", "WIDOWER", "", "", "", money("0"), total, "", "", ""},
    };
    const QList<FakeCall> rows = fake.callsTo(kRow);
    // Only named rows are sent, so the cousin row contributes no call.
    ASSERT_EQ(rows.size(), expected.size());
    for (int i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].values(), expected[i]);
    }
    EXPECT_EQ(sent(kClear), QVariantList{kHosp});
    // Clear, rows, then the informant, expenses and problems, all in the save's transaction.
    QStringList order;
    // Keeps, in trail order, each step name a call contains, so the order check ignores other
    // statements.
    for (const QString& step : fake.trail()) {
        for (const char* name : {"begin", "Clear", "SaveFamily", "Informant", "Expenses", "OtherDataPart2", "commit"})
            if (step.contains(QLatin1String(name)))
                order << QLatin1String(name);
    }
    EXPECT_EQ(order, (QStringList{"begin", "Clear", "SaveFamily", "SaveFamily", "SaveFamily", "Informant",
                                  "Expenses", "OtherDataPart2", "commit"}));
}

TEST_F(IntakeFamilyContract, InformantExpensesAndProblemsGoAsTyped)
{
    WindowDriver w = openForEdit();
    const QStringList expenseBoxes{"txtExpHouseAndLot", "txtExpLight", "txtExpWater", "cmbHouseAndLot",
                                   "cmbLightSource", "cmbWaterSource", "txtExpFood", "txtExpEducation",
                                   "txtExpClothing", "txtExpTranspo", "txtExpHouseHelp", "txtExpMedical",
                                   "txtExpInsurance", "txtExpOthers"};
    // Starts the expected list with the admission and the padded number, then appends each typed
    // value in box order.
    QVariantList expenses{kAdm, QLatin1Char(' ') + kHosp + QLatin1Char(' ')};
    for (const QString& box : expenseBoxes) {
        intaketest::showTabOf(w, box);
        // The food box gets grouping and text, and other boxes get a quoted word, to show that
        // expenses go as typed, quotes included.
        const QString typed = box == "txtExpFood" ? "1,500 pesos" : box.mid(3) + " 'x'";
        w.type(box, typed);
        expenses << typed;
    }
    intaketest::showTabOf(w, "chkHousing");
    w.check("chkHousing");
    // With one box checked and one partially checked, exactly one flag in the expected list goes
    // as "1".
    w.find<QCheckBox>("chkFoodNutrition")->setTristate(true);
    w.find<QCheckBox>("chkFoodNutrition")->setCheckState(Qt::PartiallyChecked);
    w.type("txtTextSpecified", "O'Hara's rent");
    w.click("cmdSave");
    ASSERT_TRUE(messages.last().prompt.endsWith(" Saved."));

    // Empty informant boxes still go, as empty texts.
    EXPECT_EQ(sent("sp_QEL_InsertUpdateInformant"), (QVariantList{kAdm, "", "", "", ""}));
    EXPECT_EQ(sent("sp_QEL_InsertUpdateExpenses"), expenses);
    EXPECT_EQ(sent("sp_QEL_InsertUpdateOtherDataPart2"),
              (QVariantList{kAdm, QLatin1Char(' ') + kHosp + QLatin1Char(' '), "0", "0", "0", "0", "1", "0",
                            "O'Hara's rent", ""}));
}

TEST_F(IntakeFamilyContract, AFailingRowRollsTheWholeSaveBack)
{
    WindowDriver w = openForEdit();
    clickCell(w, 1, 0);
    w.type("txtFlx", "pedro");
    // The row procedure fails with a server error, so the save must stop partway through the
    // family rows.
    fake.failOn(kRow, -2147217900, QStringLiteral("String or binary data would be truncated."));
    fake.clearCalls();
    w.click("cmdSave");

    const QStringList trail = fake.trail();
    EXPECT_TRUE(trail.contains("rollback")) << trail.join('\n').toStdString();
    EXPECT_FALSE(trail.contains("commit"));
    // The informant is sent after the rows, so its absence shows nothing ran past the failure.
    EXPECT_TRUE(fake.callsTo("sp_QEL_InsertUpdateInformant").isEmpty()) << "nothing after the failing row";
    EXPECT_TRUE(messages.last().prompt.contains("String or binary data would be truncated."));
    EXPECT_EQ(messages.last().title, "Notification");
    // The case number taken during the failed save is undone along with everything else, so the
    // box is left empty.
    EXPECT_EQ(w.text("txtCaseNo"), "") << "the number taken went back with the rest";
}

} // namespace
