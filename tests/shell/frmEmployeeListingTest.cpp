/*
 * Tests frmEmployeeListing, a modal picker that lists active employees in a grid, searches them
 * and leaves the chosen code in WorkerCode. Most tests use an embedded server with seeded staff
 * and drive the window through queued ModalDriver actions. The last test replaces the global
 * connection with a FakeConnection to record every search sent. WorkerCode is read after showModal
 * returns and keeps its value across showings of the same form.
 */
#include "shell/frmEmployeeListing.h"

#include "platform/ui/Forms.h"
#include "shell/Globals.h"
#include "support/EmbeddedServer.h"
#include "support/FakeConnection.h"
#include "support/LoggedOnSession.h"
#include "support/ModalDriver.h"
#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>

namespace {

// The employee codes the grid lists, top to bottom.
QStringList listedCodes(ModalWindow& w)
{
    QStringList codes;
    // Column 1 holds the employee code; column 2 holds the displayed name in the form "LAST, FIRST
    // M.".
    for (int row = 0; row < w.rowCount("GridListWorkers"); ++row)
        codes << w.cell("GridListWorkers", row, 1);
    return codes;
}

class WorkerPicker : public ::testing::Test {
protected:
    frmEmployeeListing* picker() { return forms().get<frmEmployeeListing>(); }

    EmbeddedServer server;
    Forms registry;
    ScriptedMessages messages;
    ModalDriver driver;
};

TEST_F(WorkerPicker, ListsTheActiveStaffAndSelectChoosesTheCurrentRow)
{
    // An inactive employee (Status 'I') is added and must not appear in the list.
    server.db().execute(sql("insert into QEL..tbQELEmployee (EmployeeCode, LastName, FirstName, Status) "
                            "values ('E0199', 'ABAD', 'RETIRED', 'I')"));
    LoggedOnSession user(server.db());
    driver.onNextModal([](ModalWindow& w) {
        EXPECT_EQ(w.caption(), "Quelcare");
        EXPECT_EQ(listedCodes(w), (QStringList{"E0102", "E0107", "E0105", "E0108", "E0104", "E0101", "E0106",
                                               "E0103"}));
        EXPECT_EQ(w.cell("GridListWorkers", 0, 2), "DIMAANO, ROSARIO C.");
        // The count shows the current row's position and the number of rows: "1 of 8" with the
        // first row current.
        EXPECT_EQ(w.text("txtRecCount"), "1 of 8");
        // The row is picked by its name cell, choosing E0104. Select writes its code and closes
        // the form.
        w.clickItem("GridListWorkers", "PAMINTUAN, ARNEL G.");
        w.click("cmdSelect");
    });
    picker()->showModal();
    EXPECT_EQ(picker()->WorkerCode, "E0104");
    EXPECT_FALSE(picker()->isLoaded());
}

TEST_F(WorkerPicker, DoubleClickChoosesAndClosingKeepsTheEarlierChoice)
{
    LoggedOnSession user(server.db());
    driver.onNextModal([](ModalWindow& w) { w.doubleClickItem("GridListWorkers", "VILLANUEVA, JOCELYN M."); });
    picker()->showModal();
    EXPECT_EQ(picker()->WorkerCode, "E0103");
    EXPECT_FALSE(picker()->isLoaded());

    // Another row made current, then Close, then the close box: nothing chosen.
    driver.onNextModal([](ModalWindow& w) {
        // This row is made current through its code cell. Neither Close nor the close box changes
        // the code the earlier double-click chose.
        w.clickItem("GridListWorkers", "E0106");
        w.click("cmdClose");
    });
    picker()->showModal();
    EXPECT_EQ(picker()->WorkerCode, "E0103");
    driver.onNextModal([](ModalWindow& w) { w.close(); });
    picker()->showModal();
    EXPECT_EQ(picker()->WorkerCode, "E0103");
}

TEST_F(WorkerPicker, EnterSearchesCodesAndNamesAndANewSearchWithoutRowsKeepsTheList)
{
    LoggedOnSession user(server.db());
    const QStringList all = {"E0102", "E0107", "E0105", "E0108", "E0104", "E0101", "E0106", "E0103"};
    // Typing clears the box first, so its first key lists everyone again.
    const struct {
        const char* text;
        QStringList codes;
        const char* count;
    } cases[] = {
        {"vill", {"E0103"}, "1 of 1"},
        {"e0108", {"E0108"}, "1 of 1"},
        {"ros", {"E0102"}, "1 of 1"},            // first name ROSARIO
        {"santos, m", {"E0101"}, "1 of 1"},
        {"  umali ", {"E0106"}, "1 of 1"},
        {"p", {"E0104"}, "1 of 1"},
        {"zz", all, "1 of 0"},                   // "z" and "zz" find nothing: the list stays
        {"d'", {"E0102"}, "1 of 0"},             // "d" found DIMAANO; a quote is only a character
        {"", all, "1 of 8"},
    };
    driver.onNextModal([&](ModalWindow& w) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.text);
            w.type("txtSearch", c.text);
            w.key("txtSearch", Qt::Key_Return);
            EXPECT_EQ(listedCodes(w), c.codes);
            EXPECT_EQ(w.text("txtRecCount"), c.count);
        }
        w.click("cmdClose");
    });
    picker()->showModal();
    // Closing after searching chooses nothing, so WorkerCode stays empty on this fresh form.
    EXPECT_EQ(picker()->WorkerCode, "");
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(WorkerPicker, EachKeySearchesWithTheTextAsItStoodBeforeIt)
{
    FakeConnection fake;
    // The no-op deleter leaves the stack-owned fake to its own scope. Reset is declared after it,
    // so resetLoginState runs before fake is destroyed.
    gConnection = std::shared_ptr<Connection>(&fake, [](Connection*) {});
    struct Reset {
        ~Reset() { resetLoginState(); }
    } reset;
    const QList<QVariantList> staff = {{"E1", "ABAD, ANA"}, {"E2", "ACOSTA, ROMEO"}, {"E3", "BAUTISTA, JOSE"}};
    // The fake answers the search procedure with the names that start with its one bound value,
    // ignoring case.
    fake.answer("QEL..sp_QEL_GetEmployees", [&](const Sql& call) {
        QList<QVariantList> found;
        for (const QVariantList& row : staff) {
            if (row[1].toString().startsWith(call.values.value(0).toString(), Qt::CaseInsensitive))
                found << row;
        }
        return rows({"EmployeeCode", "EmployeeName"}, found);
    });

    QStringList afterTyping, afterEnter;
    QString countAfterTyping;
    driver.onNextModal([&](ModalWindow& w) {
        w.type("txtSearch", "ab");
        // This is read before Enter, so it shows the result of the search sent with the last key,
        // which carried "a", not "ab".
        afterTyping = listedCodes(w);
        countAfterTyping = w.text("txtRecCount");
        w.key("txtSearch", Qt::Key_Return);
        afterEnter = listedCodes(w);
        w.key("txtSearch", Qt::Key_Left);  // moves the cursor, types nothing: no search
        w.click("btnSearch");
        w.doubleClickItem("GridListWorkers", "ABAD, ANA");
    });
    picker()->showModal();

    QStringList searched;
    for (const FakeCall& c : fake.callsTo("QEL..sp_QEL_GetEmployees")) {
        ASSERT_EQ(c.values().size(), 1);
        searched << c.values().at(0).toString();
    }
    // Opening, "a" (sent with the empty box), "b" (sent with "a"), Enter, the button.
    EXPECT_EQ(searched, (QStringList{"", "", "a", "ab", "ab"}));
    // "a" found ABAD and ACOSTA; Enter with "ab" narrowed the list to ABAD.
    EXPECT_EQ(afterTyping, (QStringList{"E1", "E2"}));
    EXPECT_EQ(countAfterTyping, "1 of 2");
    EXPECT_EQ(afterEnter, QStringList{"E1"});
    EXPECT_EQ(picker()->WorkerCode, "E1");
}

} // namespace
