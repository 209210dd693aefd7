// The intake sheet's amount boxes on the embedded server: a box whose column
// is money refuses text at Save before anything is written and names itself;
// boxes kept in text columns keep what is typed; the other-income amount comes
// back as a user types an amount; a new admission's expenses never come from
// a later stay.
#include "IntakeTestSupport.h"

#include <QApplication>
#include <QDateTime>
#include <QLineEdit>

using namespace intaketest;

namespace {

class IntakeAmounts : public IntakeSheetTest {
protected:
    // Sums every counter's last number, so taking any case number raises it; IFNULL makes an empty
    // counter table read 0.
    int numbersHandedOut() { return value("SELECT IFNULL(SUM(LastNumber), 0) FROM tbQELCaseNumberCounter").toInt(); }
    // Counts sheets by hospital number; each case uses a fresh patient, so any nonzero count comes
    // from that case's save.
    int sheetsOf(const Visit& v)
    {
        return value("SELECT COUNT(*) FROM tbQELIntakeSheet WHERE HospNum = ?", {v.hospNum}).toInt();
    }
};

TEST_F(IntakeAmounts, TextInAMoneyBoxIsRefusedBeforeAnythingIsWrittenTextColumnsKeepIt)
{
    // The %1 in each message template is filled with the text exactly as typed.
    const QString refusal = QStringLiteral("Please Enter Numeric Values in \"Other Income Amount\" (it holds \"%1\"). "
                                           "Nothing was saved.");
    const QString tooLarge = QStringLiteral("The amount in \"Other Income Amount\" (\"%1\") is too large: the "
                                            "largest it takes is 922,337,203,685,477.5807. Nothing was saved.");
    const QString tooSmall = QStringLiteral("The amount in \"Other Income Amount\" (\"%1\") is too small: the "
                                            "smallest it takes is 0. Nothing was saved.");
    struct Case {
        const char* box;
        QString typed;
        // A null column means Save must refuse the text; otherwise it names the query that reads
        // back the stored text.
        const char* column;  // where a kept text is stored; null: refused
        bool beyond = false;  // a number the column cannot hold
    };
    // Only the other-income box is a money column; salary and expense boxes are text columns and
    // keep even "1500 pesos".
    const Case cases[] = {
        {"txtIUSOtherSourceIncomeAmount", "1500 pesos", nullptr},
        {"txtIUSOtherSourceIncomeAmount", "1.500,00", nullptr},
        {"txtIUSOtherSourceIncomeAmount", "1500,50", nullptr},  // a decimal comma, not 150050
        {"txtIUSOtherSourceIncomeAmount", "922337203685477.59", nullptr, true},
        {"txtIUSOtherSourceIncomeAmount", "-99999999999999999999", nullptr, true},
        {"txtIUSOtherSourceIncomeAmount", "-5", nullptr, true},  // an income is 0 or more
        {"txtSalary", "1500 pesos", "SELECT Salary FROM tbQELIntakeSheet WHERE IDNum = ?"},
        {"txtExpFood", "1500 pesos", "SELECT ExpFood FROM tbQELExpensesList WHERE IdNum = ?"},
        {"txtExpOthers", "about 500", "SELECT ExpOthers FROM tbQELExpensesList WHERE IdNum = ?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed.toStdString());
        const Visit v = newPatient();
        WindowDriver w = openForEdit(v);
        // Shows the tab holding the box so that typing reaches it.
        showTabOf(w, c.box);
        w.type(c.box, c.typed);
        // Moves to another tab so the check below can see the refusal bring the sheet back to tab
        // 0.
        showTab(w, 2);
        // Read before Save so the check can prove the refusal took no case number.
        const int handedOut = numbersHandedOut();
        // Cleared so the prompts checked are only those raised by this Save.
        messages.clear();
        w.click("cmdSave");
        if (!c.column) {
            // Plain text gets the numeric refusal; an out-of-range number starting with '-' is too
            // small and any other is too large, so "-5" and "-99999999999999999999" both read too
            // small.
            const QString& said = !c.beyond ? refusal : c.typed.startsWith(QLatin1Char('-')) ? tooSmall : tooLarge;
            EXPECT_EQ(messages.prompts(), QStringList{said.arg(c.typed)});
            EXPECT_EQ(w.find<QTabWidget>("SSTab1")->currentIndex(), 0) << "the box is shown";
            EXPECT_EQ(QApplication::focusWidget(), w.find<QLineEdit>(c.box));
            EXPECT_EQ(w.text(c.box), c.typed) << "the box keeps what was typed";
            EXPECT_EQ(w.text("txtCaseNo"), "") << "no number was taken";
            EXPECT_EQ(numbersHandedOut(), handedOut);
            EXPECT_EQ(sheetsOf(v), 0);
        } else {
            ASSERT_EQ(messages.count(), 2);
            EXPECT_TRUE(messages.last().prompt.endsWith(" Saved."));
            // A text column keeps the typed string exactly, without parsing.
            EXPECT_EQ(value(QLatin1String(c.column), {v.idNum}), c.typed);
        }
        // Cancel closes the window so the next case opens a fresh one.
        w.click("cmdCancel");
    }
}

// The same visit is reused, so each case's save overwrites the previous amount before it is read
// back.
TEST_F(IntakeAmounts, TheOtherIncomeAmountComesBackAsAUserTypesIt)
{
    const Visit v = newPatient();
    struct Case {
        QString typed;
        QVariant stored;  // null: no amount
        QString shown;
    };
    // Grouping is accepted on entry ("1,500.5" stores 1500.5). The reloaded box shows two decimals
    // without grouping, keeps a third decimal ("1500.125"), and a blank or all-space entry stores
    // null and shows empty.
    const Case cases[] = {
        {"1500", 1500.0, "1500.00"},
        {"1,500.5", 1500.5, "1500.50"},
        {"", QVariant(), ""},
        {"0", 0.0, "0.00"},
        {"1500.125", 1500.125, "1500.125"},
        {"  ", QVariant(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        WindowDriver w = openForEdit(v);
        showTabOf(w, "txtIUSOtherSourceIncomeAmount");
        w.type("txtIUSOtherSourceIncomeAmount", c.typed);
        messages.clear();
        w.click("cmdSave");
        EXPECT_TRUE(messages.last().prompt.endsWith(" Saved.")) << messages.last().prompt.toStdString();
        const QVariant stored =
            row("SELECT OtherIncomeSourceAmount FROM tbQELIntakeSheet WHERE IDNum = ?", {v.idNum}).value(0);
        // Nullness is compared first; the value is then compared as a double only when an amount
        // is expected.
        EXPECT_EQ(stored.isNull(), c.stored.isNull());
        if (!c.stored.isNull()) {
            EXPECT_DOUBLE_EQ(stored.toDouble(), c.stored.toDouble());
        }
        w.click("cmdCancel");

        // Reopened so the shown text comes from what was loaded, not from the box just typed into.
        WindowDriver again = openForEdit(v);
        EXPECT_EQ(again.text("txtIUSOtherSourceIncomeAmount"), c.shown);
        again.click("cmdCancel");
    }
}

TEST_F(IntakeAmounts, AnAdmissionNeverStartsFromTheExpensesOfALaterStay)
{
    const Visit v = newPatient();
    const QDateTime admittedAt =
        db().open(sql("SELECT AdmDate FROM PATIENT_DATA..tbOutPatient WHERE IdNum = ?", {v.idNum})).dateTime("AdmDate");
    ASSERT_TRUE(admittedAt.isValid());
    // Formats the admission date moved by whole days, so the rows below sit before or after this
    // visit.
    const auto admitted = [&](int days) { return admittedAt.addDays(days).toString("yyyy-MM-dd HH:mm:ss.zzz"); };
    // A later stay on record, saved (by its entry date) long before; and a row
    // of a stay not on record, first saved after this visit.
    run("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, RoomID) "
        "VALUES ('LATERADM1', ?, ?, 'W301')",
        {v.hospNum, admitted(1)});
    // The later stay's row has an old entry date, and the unlisted row is dated two days after
    // admission; neither may seed this admission's expenses.
    run("INSERT INTO tbQELExpensesList (IdNum, HospNum, ExpFood, TypeLightSource, EntryDate) "
        "VALUES ('LATERADM1', ?, '77', 'Kerosene', '2000-01-01 00:00:00.000'), "
        "('LATERROW1', ?, '88', 'Candle', ?)",
        {v.hospNum, v.hospNum, admitted(2)});
    pick(v, 1);
    WindowDriver w = open();
    // Both boxes are empty, so neither later row supplied food or light source.
    EXPECT_EQ(w.text("txtExpFood"), "");
    EXPECT_EQ(w.text("cmbLightSource"), "");
    w.click("cmdCancel");

    // An earlier stay's expenses are still the start.
    run("INSERT INTO tbQELExpensesList (IdNum, HospNum, ExpFood, TypeLightSource, EntryDate) "
        "VALUES ('EARLIER1', ?, '55', 'Electricity', ?)",
        {v.hospNum, admitted(-30)});
    pick(v, 1);
    WindowDriver again = open();
    EXPECT_EQ(again.text("txtExpFood"), "55");
    EXPECT_EQ(again.text("cmbLightSource"), "Electricity");
}

} // namespace
