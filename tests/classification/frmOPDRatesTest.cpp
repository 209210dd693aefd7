/*
 * Checks the rates window against a fake connection, then once on the embedded server. The fixture
 * scripts the fake to answer the rates query with three rows and every rates UPDATE with one row
 * affected. Each contract test shows the form and drives it through a WindowDriver, then reads
 * back the recorded UPDATE calls and the prompts ScriptedMessages caught. The road test instead
 * runs the form modally, acts inside the ModalDriver callback, and reads the stored row after
 * showModal returns.
 */
#include "classification/frmOPDRates.h"

#include "support/LoggedOnSession.h"
#include "platform/db/Currency.h"
#include "platform/ui/Forms.h"
#include "support/EmbeddedServer.h"
#include "support/FakeConnection.h"
#include "support/ModalDriver.h"
#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>

namespace {

// Wraps a parsed Currency in a QVariant for the fake's rows. The parse result is dereferenced
// without a check, so only text that parses belongs here.
QVariant money(const char* text)
{
    return QVariant::fromValue(*Currency::parse(QString::fromLatin1(text)));
}

class RatesContract : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The rows cover three cases: OPS-B's status is padded with blanks, and OPS-N has a null
        // price and status I.
        fake.answer(QStringLiteral("SELECT * FROM QEL..tbQELOPSRates"),
                    rows({"Code", "Description", "Price", "Status"},
                         {{"OPS-A", "OPS CLIENT - CLASS A", money("350"), "A"},
                          {"OPS-B", "OPS CLIENT - CLASS B", money("1250.5"), " A "},
                          {"OPS-N", "OPS CLIENT - NEW", QVariant(), "I"}}));
        // One affected row is what lets an update end in "Record Saved"; the zero-row test
        // overrides it with 0.
        fake.rowsAffected(QStringLiteral("UPDATE QEL..tbQELOPSRates"), 1);
    }

    // Shown without a modal loop, so the test keeps control and drives the window directly.
    WindowDriver open()
    {
        frmOPDRates* form = forms().get<frmOPDRates>();
        form->show();
        return WindowDriver(form->window());
    }

    QList<FakeCall> updates() const { return fake.callsTo(QStringLiteral("UPDATE QEL..tbQELOPSRates")); }

    FakeConnection fake;
    // Members are built in declaration order, so fake exists before the session is built on it.
    LoggedOnSession session{fake};
    Forms registry;
    ScriptedMessages messages;
};

TEST_F(RatesContract, ARowCopiesIntoTheBoxes)
{
    WindowDriver w = open();
    EXPECT_FALSE(w.isEnabled("fraEdit"));
    EXPECT_FALSE(w.isEnabled("cmdUpdate"));
    EXPECT_FALSE(w.isEnabled("cmdCancel"));

    // A null price shows as "0" and 1250.5 keeps its single decimal. The blank-padded status still
    // checks the box.
    const struct {
        const char* code;
        const char* price;
        bool active;
    } cases[] = {{"OPS-A", "350", true}, {"OPS-B", "1250.5", true}, {"OPS-N", "0", false}};
    for (const auto& c : cases) {
        // a double-click shows the row even while the boxes take no input
        w.doubleClickItem("grdRates", QString::fromLatin1(c.code));
        EXPECT_EQ(w.text("txtCode"), QString::fromLatin1(c.code));
        EXPECT_EQ(w.text("txtPrice"), QString::fromLatin1(c.price)) << c.code;
        EXPECT_EQ(w.isChecked("chkActive"), c.active) << c.code;
    }
    EXPECT_FALSE(w.isEnabled("fraEdit"));
    EXPECT_TRUE(w.isEnabled("cmdEdit"));
}

TEST_F(RatesContract, UpdateChangesThePriceOfTheRowChosen)
{
    WindowDriver w = open();
    // A single click picks the row; Edit then opens the editing frame and disables itself.
    w.clickItem("grdRates", "OPS-B");
    w.click("cmdEdit");
    EXPECT_TRUE(w.isEnabled("fraEdit"));
    EXPECT_FALSE(w.isEnabled("cmdEdit"));
    EXPECT_EQ(w.text("txtDescription"), "OPS CLIENT - CLASS B");
    // Cancel keeps the editing state and the row
    w.click("cmdCancel");
    EXPECT_TRUE(w.isEnabled("fraEdit"));
    EXPECT_TRUE(w.isEnabled("cmdUpdate"));
    EXPECT_EQ(w.text("txtCode"), "OPS-B");

    w.type("txtCode", "OPS-A");  // an edited code box does not move the update to another rate
    w.type("txtPrice", "1,500.50");
    w.click("cmdUpdate");
    ASSERT_EQ(updates().size(), 1);
    // The bound values are the new price and the code of the row picked in the grid, not the typed
    // code. The raw Currency value carries four decimals: 1,500.50 × 10000 = 15005000.
    EXPECT_EQ(updates()[0].values(), (QVariantList{QVariant::fromValue(Currency::fromRaw(15005000)), "OPS-B"}));
    EXPECT_EQ(messages.prompts(), (QStringList{"Record Saved"}));
    EXPECT_EQ(messages.last().icon(), Msg::Information);
    EXPECT_EQ(messages.last().title, "Message");
    // After a save the frame and Update close, while Edit and Cancel stay available.
    EXPECT_FALSE(w.isEnabled("fraEdit"));
    EXPECT_FALSE(w.isEnabled("cmdUpdate"));
    EXPECT_TRUE(w.isEnabled("cmdEdit"));
    EXPECT_TRUE(w.isEnabled("cmdCancel"));
    EXPECT_EQ(w.text("txtPrice"), "1,500.50");  // the boxes keep what was saved
}

TEST_F(RatesContract, APriceThatIsNoAmountIsRefused)
{
    WindowDriver w = open();
    w.clickItem("grdRates", "OPS-A");
    w.click("cmdEdit");
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {{"", "Enter the Amount"},
                 {"abc", "Please enter the amount as a number of zero or more, such as 1500.00."},
                 {"12.50.3", "Please enter the amount as a number of zero or more, such as 1500.00."},
                 {"-5", "Please enter the amount as a number of zero or more, such as 1500.00."}};
    // An empty box gets its own prompt. Letters, a second dot and a negative amount all get the
    // number prompt, and the window stays in editing after each.
    for (const auto& c : cases) {
        // Cleared each round so every case sees only its own prompt.
        messages.clear();
        w.type("txtPrice", QString::fromLatin1(c.typed));
        w.click("cmdUpdate");
        EXPECT_EQ(messages.prompts(), (QStringList{QString::fromLatin1(c.message)})) << c.typed;
        EXPECT_TRUE(w.isEnabled("fraEdit"));
        EXPECT_TRUE(w.isEnabled("cmdUpdate"));
    }
    EXPECT_TRUE(updates().isEmpty());
}

TEST_F(RatesContract, RecordSavedOnlyWhenARowChanged)
{
    // With no row affected the form still sends its one UPDATE, but reports the rate as missing
    // instead of "Record Saved".
    fake.rowsAffected(QStringLiteral("UPDATE QEL..tbQELOPSRates"), 0);
    WindowDriver w = open();
    w.clickItem("grdRates", "OPS-N");
    w.click("cmdEdit");
    w.type("txtPrice", "100");
    w.click("cmdUpdate");
    EXPECT_EQ(updates().size(), 1);
    EXPECT_EQ(messages.prompts(), (QStringList{"The rate OPS-N is no longer in the list; nothing was saved."}));
}

TEST(RatesRoad, ChangeARate)
{
    EmbeddedServer server;
    LoggedOnSession session(server.db());
    Forms registry;
    ScriptedMessages messages;
    ModalDriver driver;
    // The callback acts on the window while showModal runs; cmdClose ends it so showModal returns.
    driver.onNextModal([](ModalWindow& w) {
        EXPECT_EQ(w.rowCount("grdRates"), 8);
        w.clickItem("grdRates", "OPS-C1");
        w.click("cmdEdit");
        EXPECT_EQ(w.text("txtPrice"), "150");
        w.type("txtPrice", "175.25");
        w.type("txtDescription", "SOMETHING ELSE");
        // The description and the active flag are changed here, but the grid and the stored row
        // show that only the price is saved.
        w.check("chkActive", false);
        w.click("cmdUpdate");
        // the grid shows the new price with the stored description and status
        const int row = 2;  // in the table's order
        EXPECT_EQ(w.cell("grdRates", row, 1), "OPS-C1");
        EXPECT_EQ(w.cell("grdRates", row, 2), "OPS CLIENT - CLASS C1");
        EXPECT_EQ(w.cell("grdRates", row, 3), "175.25");
        EXPECT_EQ(w.cell("grdRates", row, 4), "A");
        EXPECT_EQ(w.text("txtDescription"), "SOMETHING ELSE");
        w.click("cmdClose");
    });
    forms().get<frmOPDRates>()->showModal();

    EXPECT_EQ(messages.prompts(), (QStringList{"Record Saved"}));
    Recordset rs = server.db().open(
        sql(QStringLiteral("SELECT Price, Description, Status FROM QEL..tbQELOPSRates WHERE Code = ?"), {"OPS-C1"}));
    EXPECT_EQ(rs.currency("Price"), Currency::fromRaw(1752500));
    EXPECT_EQ(rs.text("Description"), "OPS CLIENT - CLASS C1");
    EXPECT_EQ(rs.text("Status"), "A");
    // No other rate took the new price, so the UPDATE touched only OPS-C1's row.
    Recordset others = server.db().open(
        sql(QStringLiteral("SELECT count(*) AS n FROM QEL..tbQELOPSRates WHERE Code <> ? AND Price = 175.25"), {"OPS-C1"}));
    EXPECT_EQ(others.number("n"), 0);
}

} // namespace
