/*
 * Tests the item-discount editor window by driving it as a user would: typing, clicking and
 * pressing keys through a WindowDriver, then checking the window's boxes and grids, the rows on
 * the server and the message boxes raised. The ItemDiscounts fixture runs against an embedded
 * database server and seeds extra rows with exec(). The ItemDiscountsRoad tests come in through
 * the password dialog with GetForm set to 1, and a ModalDriver handles each modal window in the
 * order its handlers were queued. ItemDiscountsContract swaps the server for a FakeConnection with
 * scripted answers and checks the values the window passes to its stored procedures. Most tests
 * must pick a revenue centre before the item list, search or Edit do anything.
 */
#include "accounts/frmBuildFile.h"

#include "platform/db/Currency.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "reporting/ReportEngine.h"
#include "shell/Globals.h"
#include "shell/frmDeletePassword.h"
#include "support/EmbeddedServer.h"
#include "support/FakeConnection.h"
#include "support/LoggedOnSession.h"
#include "support/ModalDriver.h"
#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QLineEdit>

namespace {

// Every test reaches the editor through the current Forms registry, and the looping tests call
// unload() on it between cases.
frmBuildFile* editor()
{
    return forms().get<frmBuildFile>();
}

class ItemDiscounts : public ::testing::Test {
protected:
    // Shows the editor and wraps its top-level window, so each test or loop case starts from the
    // window's opening state.
    WindowDriver open()
    {
        editor()->show();
        return WindowDriver(editor()->window());
    }

    // Finds the centre as a user would and double-clicks it in the department list.
    void chooseCentre(WindowDriver& w, const QString& typed, const QString& code)
    {
        w.type("txtDeptCode", typed);
        w.key("txtDeptCode", Qt::Key_Return);
        // The typed text rides on the failure message. Because this is an ASSERT inside a void
        // helper, a failure returns only from the helper, and the calling test goes on.
        ASSERT_TRUE(w.isVisible("fmeDepartment")) << typed.toStdString();
        w.doubleClickItem("grdDepartment", code);
        // The frame closing confirms the double-click took the centre rather than leaving the list
        // open.
        ASSERT_FALSE(w.isVisible("fmeDepartment"));
    }

    // The stored QFS type and rate of an item.
    std::pair<QString, QString> stored(const QString& table, const QString& codeColumn, const QString& code)
    {
        // The table and column are spliced into the text while the code is bound as a parameter.
        // The rate is cast to varchar so tests compare the server's own text form, for example
        // "0.2" or "0.15".
        Recordset rs = server.db().open(sql(QStringLiteral("SELECT QFSType, CAST(QFSRate AS varchar) AS Rate FROM "
                                                           "BUILD_FILE..%1 WHERE %2 = ?")
                                                .arg(table, codeColumn),
                                            {code}));
        return {rs.text("QFSType"), rs.text("Rate")};
    }

    // Seeds or changes rows in BUILD_FILE before the window reads them.
    void exec(const QString& statement) { server.db().execute(sql(statement)); }

    // Members are built in declaration order, so the server exists before the session that takes
    // server.db(), and it is destroyed after it.
    EmbeddedServer server;
    LoggedOnSession session{server.db()};
    Forms registry;
    // Records each prompt instead of showing a box; tests read its count, prompts and last
    // message.
    ScriptedMessages messages;
};

TEST_F(ItemDiscounts, OpensBrowsingWithNothingChosen)
{
    WindowDriver w = open();
    EXPECT_EQ(w.caption(), "QFS");
    // The search combo starts on the description search; the item is named exactly as the window
    // shows it.
    EXPECT_EQ(w.text("cmbSearch"), "Decription");
    EXPECT_EQ(w.text("lblStatus"), "Nuclear Exams");
    EXPECT_FALSE(w.isVisible("btnSave"));
    EXPECT_FALSE(w.isVisible("btnCancel"));
    EXPECT_FALSE(w.isEnabled("fmeExamInfo"));
    EXPECT_FALSE(w.isVisible("fmeDepartment"));
    for (const char* b : {"btnEdit", "btnNew", "btnRefresh", "btnPrint"})
        EXPECT_TRUE(w.isEnabled(b)) << b;
}

TEST_F(ItemDiscounts, TheDepartmentSearchMatchesCodeOrNameStartTakingTypedTextAsData)
{
    // The seeded code 'Q%' and name '50% OFF COUNTER' contain a percent sign, so the cases below
    // show typed text is matched literally, not as a LIKE pattern: "%" finds nothing, while "50%"
    // finds only Q%.
    exec("INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, ItemName, Rwith) VALUES ('Q%', '50% OFF COUNTER', 'N')");
    const struct {
        const char* typed;
        QStringList codes;
    } cases[] = {
        {" XR ", {"XR"}},                     // the code, trimmed
        {"lb", {"LB"}},                       // any case, as on the server
        {"RADIO", {"XR"}},                    // the start of the name
        {"O", {"OP", "OR", "OX"}},            // every name starting so, in the table's order
        {"%", {}},                            // a percent sign is only itself
        {"50%", {"Q%"}},
        {"_ABORATORY", {}},
        {"O'BRIEN", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        WindowDriver w = open();
        w.type("txtDeptCode", QString::fromLatin1(c.typed));
        w.key("txtDeptCode", Qt::Key_Return);
        // The department frame opens only when at least one centre matches.
        EXPECT_EQ(w.isVisible("fmeDepartment"), !c.codes.isEmpty());
        if (!c.codes.isEmpty()) {
            QStringList listed;
            for (int r = 0; r < w.rowCount("grdDepartment"); ++r)
                listed << w.cell("grdDepartment", r, 1);
            // Sorted so the check ignores the grid's row order; column 1 of the department grid
            // holds the code.
            listed.sort();
            EXPECT_EQ(listed, c.codes);
        }
        // No input raises a message box, including the underscore and the single quote in
        // "O'BRIEN".
        EXPECT_EQ(messages.count(), 0);
        // Unloading between cases keeps one case's typed text and lists out of the next.
        editor()->unload();
    }
}

TEST_F(ItemDiscounts, ACentresActiveItemsFillTheListWithTheCodeInColumnTwo)
{
    WindowDriver w = open();
    chooseCentre(w, "LAB", "LB");
    EXPECT_EQ(w.text("txtDeptCode"), "LB");
    EXPECT_EQ(w.text("txtDepartment"), "LABORATORY");
    // The grid has 11 columns. Column 1 holds the description, column 2 the code and column 4 the
    // first rate, while columns 0, 3 and 9 stay hidden.
    auto* grid = w.find<FlexGrid>("grdExams");
    ASSERT_EQ(grid->cols(), 11);
    EXPECT_EQ(w.rowCount("grdExams"), 7);  // the inactive blood typing is left out
    EXPECT_EQ(w.cell("grdExams", 0, 1), "COMPLETE BLOOD COUNT");
    EXPECT_EQ(w.cell("grdExams", 0, 2), "LB0001");
    EXPECT_EQ(w.cell("grdExams", 0, 4), "250");
    for (int hidden : {0, 3, 9})
        EXPECT_TRUE(grid->isColumnHidden(hidden)) << hidden;

    // A centre without items leaves the list as it was.
    w.type("txtDeptCode", "QF");
    // "QF" is typed without Enter, so Refresh loads that centre's empty item set, and the 7 rows
    // already shown stay.
    w.click("btnRefresh");
    EXPECT_EQ(w.rowCount("grdExams"), 7);
    // A department search empties it for the centre to come.
    w.key("txtDeptCode", Qt::Key_Return);
    // The Return runs the department search, which empties the item list before any centre is
    // picked. Picking QF then loads nothing, and the column layout is kept.
    EXPECT_EQ(w.rowCount("grdExams"), 0);
    w.doubleClickItem("grdDepartment", "QF");
    EXPECT_EQ(w.rowCount("grdExams"), 0);
    EXPECT_EQ(grid->cols(), 11);
}

TEST_F(ItemDiscounts, AnItemShowsItsRatesTypeAndPercent)
{
    const struct {
        const char* centre;
        const char* item;
        QStringList rates;
        int option;
        const char* percent;
        bool rateLocked;
    } cases[] = {
        {"LB", "CREATININE", {"180", "180", "220", "250", "250"}, 2, "20", true},
        {"LB", "FASTING BLOOD SUGAR", {"150", "150", "180", "200", "200"}, 3, "15", false},
        {"LB", "LIPID PROFILE", {"650", "650", "750", "850", "850"}, 1, "0", true},  // no type, no rate
        {"XR", "SKULL SERIES", {"1100", "1100", "1300", "1500", "1500"}, 1, "0", true},  // a type the unit does not know
        {"PH", "D5LR 1L", {"95", "95", "110", "120", "120"}, 2, "0", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        WindowDriver w = open();
        chooseCentre(w, QString::fromLatin1(c.centre), QString::fromLatin1(c.centre));
        w.clickItem("grdExams", QString::fromLatin1(c.item));
        EXPECT_EQ(w.text("lblStatus"), "Search Exams");
        EXPECT_EQ(w.text("txtDecription"), QString::fromLatin1(c.item));
        QStringList rates;
        for (const char* box : {"txtRateA", "txtRateB", "txtRateC", "txtRateD", "txtRateE"})
            rates << w.text(box);
        EXPECT_EQ(rates, c.rates);
        // Exactly one of the four options must be checked: the one listed for the case.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(w.isChecked(QStringLiteral("optQFSType(%1)").arg(i)), i == c.option) << i;
        EXPECT_EQ(w.text("txtQFSRate"), QString::fromLatin1(c.percent));
        EXPECT_EQ(w.find<QLineEdit>("txtQFSRate")->isReadOnly(), c.rateLocked);
        editor()->unload();
    }
}

TEST_F(ItemDiscounts, SaveStoresTheTypeAndTheRateTheBoxShows)
{
    const struct {
        const char* what;
        const char* item;
        const char* code;
        int click;           // option clicked in editing, -1 none
        const char* typed;   // into the rate box, null for none
        const char* type;
        const char* rate;
    } cases[] = {
        {"stored rate of a fixed type kept", "CREATININE", "LB0004", -1, nullptr, "2", "0.2"},
        {"fixed 20% clicked clears the rate", "CREATININE", "LB0004", 2, nullptr, "2", "0"},
        {"specified 15", "COMPLETE BLOOD COUNT", "LB0001", 3, "15", "3", "0.15"},
        {"specified 5", "FASTING BLOOD SUGAR", "LB0003", -1, "5", "3", "0.05"},
        {"no type saves the classification", "LIPID PROFILE", "LB0007", -1, nullptr, "1", "0"},
        {"no discount", "DENGUE NS1 ANTIGEN", "LB0006", 0, nullptr, "0", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared per case so prompts() holds only this save's messages.
        messages.clear();
        WindowDriver w = open();
        chooseCentre(w, "LB", "LB");
        w.clickItem("grdExams", QString::fromLatin1(c.item));
        w.click("btnEdit");
        EXPECT_TRUE(w.isEnabled("fmeExamInfo"));
        EXPECT_TRUE(w.isVisible("btnSave"));
        EXPECT_FALSE(w.isEnabled("btnEdit"));
        EXPECT_FALSE(w.isEnabled("btnPrint"));
        if (c.click >= 0)
            w.click(QStringLiteral("optQFSType(%1)").arg(c.click));
        if (c.typed)
            w.type("txtQFSRate", QString::fromLatin1(c.typed));
        w.click("btnSave");
        EXPECT_EQ(messages.prompts(), QStringList{"Record Updated."});
        EXPECT_EQ(messages.last().title, "Message");
        EXPECT_EQ(messages.last().icon(), Msg::Information);
        // Reads the row back from the server by item code, not from the window.
        const auto [type, rate] = stored("tbCoLabExam", "LabExamID", QString::fromLatin1(c.code));
        EXPECT_EQ(type, QString::fromLatin1(c.type));
        EXPECT_EQ(rate, QString::fromLatin1(c.rate));
        // back to browsing, the boxes emptied and the list read again
        EXPECT_EQ(w.text("lblStatus"), "Nuclear Exams");  // Save lost the focus to the list
        EXPECT_FALSE(w.isVisible("btnSave"));
        EXPECT_FALSE(w.isEnabled("fmeExamInfo"));
        EXPECT_TRUE(w.isEnabled("btnEdit"));
        EXPECT_EQ(w.text("txtCode"), "");
        EXPECT_EQ(w.text("txtRateA"), "");
        // The list was read again after the save, with all 7 active lab items.
        EXPECT_EQ(w.rowCount("grdExams"), 7);
        editor()->unload();
    }
}

TEST_F(ItemDiscounts, SaveRefusesWhatCannotBeStored)
{
    WindowDriver w = open();
    // A department search readies an empty list: Edit then shows no item.
    w.type("txtDeptCode", "LB");
    w.key("txtDeptCode", Qt::Key_Return);
    w.click("btnEdit");
    ASSERT_TRUE(w.isVisible("btnSave"));
    w.click("btnSave");
    EXPECT_EQ(messages.prompts(), QStringList{"Please choose an item in the list first."});

    w.doubleClickItem("grdDepartment", "LB");
    w.clickItem("grdExams", "URINALYSIS");
    w.click("optQFSType(3)");
    // An empty box, a lone sign, a space and a negative number are all refused with the same
    // prompt. The window stays in editing, and the item's stored type 1 and rate 0 are left
    // untouched.
    for (const char* typed : {"", "-", " ", "+", "-5"}) {
        SCOPED_TRACE(typed);
        messages.clear();
        w.type("txtQFSRate", QString::fromLatin1(typed));
        w.click("btnSave");
        EXPECT_EQ(messages.prompts(), QStringList{"Please enter the discount as a number from 0 to 99."});
        EXPECT_TRUE(w.isVisible("btnSave"));
    }
    EXPECT_EQ(stored("tbCoLabExam", "LabExamID", "LB0002"), std::make_pair(QString("1"), QString("0")));
}

TEST_F(ItemDiscounts, TheRateBoxTurnsOtherKeysIntoBackspaceAndHoldsTwoCharacters)
{
    WindowDriver w = open();
    chooseCentre(w, "LB", "LB");
    w.clickItem("grdExams", "URINALYSIS");
    w.click("btnEdit");
    w.click("optQFSType(3)");
    // A non-digit acts as backspace: "1a" types 1, then erases it. "12/" leaves "1". The box keeps
    // only two characters, so "123" leaves "12". The description box upper-cases what is typed.
    w.type("txtQFSRate", "1a");
    EXPECT_EQ(w.text("txtQFSRate"), "");  // the letter erased the 1
    w.type("txtQFSRate", "12/");
    EXPECT_EQ(w.text("txtQFSRate"), "1");
    w.type("txtQFSRate", "123");
    EXPECT_EQ(w.text("txtQFSRate"), "12");
    w.type("txtDecription", "urin");
    EXPECT_EQ(w.text("txtDecription"), "URIN");
}

TEST_F(ItemDiscounts, BeforeACentreIsLoadedTheItemListDoesNothing)
{
    WindowDriver w = open();
    // With no centre loaded, the row click, F7, Edit and both searches all do nothing: no message
    // appears, the code box stays empty and the window stays browsing.
    w.clickRow("grdExams", 0);
    w.key("grdExams", Qt::Key_F7);
    w.click("btnEdit");
    w.type("txtSearch", "CBC");
    w.select("cmbSearch", "Code");
    w.type("txtSearch", "LB0001");
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(w.text("txtCode"), "");
    EXPECT_FALSE(w.isEnabled("fmeExamInfo"));
    EXPECT_EQ(w.text("lblStatus"), "Nuclear Exams");
}

TEST_F(ItemDiscounts, TheSearchFindsAnItemByDescriptionOrCode)
{
    WindowDriver w = open();
    chooseCentre(w, "LB", "LB");
    auto* grid = w.find<FlexGrid>("grdExams");

    // The search box upper-cases "deng". The first matching item, DENGUE, fills the boxes, and the
    // grid row moves to its code.
    w.type("txtSearch", "deng");
    EXPECT_EQ(w.text("txtSearch"), "DENG");
    EXPECT_EQ(w.text("txtCode"), "LB0006");
    EXPECT_EQ(grid->textMatrix(grid->row(), 2), "LB0006");

    // An empty pattern shows the first item the server gives.
    w.type("txtSearch", "");
    // An empty pattern is compared with the server's own first row for LIKE '%', so the expected
    // code follows the server's order, not the grid's.
    Recordset first = server.db().open(sql("select Top 1 LabExamID From BUILD_FILE..tbCoLabExam Where LabExam Like '%'"));
    EXPECT_EQ(w.text("txtCode"), first.text(0));

    w.select("cmbSearch", "Code");
    w.type("txtSearch", "LB0003");
    EXPECT_EQ(w.text("txtDecription"), "FASTING BLOOD SUGAR");
    EXPECT_EQ(grid->textMatrix(grid->row(), 2), "LB0003");
    EXPECT_EQ(grid->selectionModel()->selectedRows().size(), 1);
    // a code that is not there leaves the row chosen before
    w.type("txtSearch", "LB0099");
    EXPECT_EQ(grid->textMatrix(grid->row(), 2), "LB0003");

    // Enter moves on to the list
    w.key("txtSearch", Qt::Key_Return);
    EXPECT_TRUE(grid->hasFocus());
}

TEST_F(ItemDiscounts, TheCentreCodePicksTheItemTable)
{
    const char* const ownTables[][3] = {{"LB", "tbCoLabExam", "LabExam"}, {"XR", "tbCoXrayExam", "XrayExam"},
                                        {"US", "tbCoUltraExam", "UltraExam"}, {"CT", "tbCoCTExam", "CTExam"},
                                        {"NU", "tbCoNucExam", "NucExam"}, {"PT", "tbCoPTExam", "PTExam"},
                                        {"PA", "tbCoRTSExam", "RTSExam"}, {"HS", "tbCoHSExam", "HSExam"}};
    for (const auto& t : ownTables) {
        // Each own table follows one naming pattern: "LB" fills tbCoLabExam with columns LabExamID
        // and LabExam.
        exec(QStringLiteral("INSERT INTO BUILD_FILE..%1 (%2ID, %2, RateA, QFSType, QFSRate) "
                            "VALUES ('T-%3', 'TABLE ITEM %3', 10, '3', 0.1)")
                 .arg(QLatin1String(t[1]), QLatin1String(t[2]), QLatin1String(t[0])));
    }
    // The other-revenue rows are keyed by OthersectionId, so one row serves the "LB" section and
    // one serves "OR".
    exec("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, OtherRevenue, OthersectionId, RateA, QFSType) "
         "VALUES ('T-LB', 'OTHER ITEM LB', 'LB', 20, '0'), ('T-OR', 'OTHER ITEM OR', 'OR', 30, '2')");

    const struct {
        const char* centre;
        const char* code;
        const char* description;  // what the code search shows, "" nothing
        const char* byStart;      // what the description search types
    } cases[] = {
        {"LB", "T-LB", "TABLE ITEM LB", "TABLE ITEM"}, {"XR", "T-XR", "TABLE ITEM XR", "TABLE ITEM"},
        {"US", "T-US", "TABLE ITEM US", "TABLE ITEM"}, {"CT", "T-CT", "TABLE ITEM CT", "TABLE ITEM"},
        {"NU", "T-NU", "TABLE ITEM NU", "TABLE ITEM"}, {"PT", "T-PT", "TABLE ITEM PT", "TABLE ITEM"},
        {"PA", "T-PA", "TABLE ITEM PA", "TABLE ITEM"}, {"HS", "T-HS", "TABLE ITEM HS", "TABLE ITEM"},
        // the other centres' items are found by the start of their code
        {"OR", "T-OR", "OTHER ITEM OR", "T-O"},
        {"lb", "T-LB", "OTHER ITEM LB", "T-L"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.centre);
        WindowDriver w = open();
        // A centre is loaded first because the item search does nothing before one is. The centre
        // box is then overwritten without Enter, and the searches use its text.
        chooseCentre(w, "XR", "XR");
        w.type("txtDeptCode", QString::fromLatin1(c.centre));
        w.select("cmbSearch", "Code");
        w.type("txtSearch", QString::fromLatin1(c.code));
        EXPECT_EQ(w.text("txtDecription"), QString::fromLatin1(c.description));
        EXPECT_EQ(w.text("txtCode"), QString::fromLatin1(c.code));

        w.type("txtSearch", "");
        w.click("btnRefresh");
        // An ASSERT, so that a description left over from the code search cannot pass the check
        // that follows.
        ASSERT_EQ(w.text("txtDecription"), "");
        w.select("cmbSearch", "Decription");
        w.type("txtSearch", QString::fromLatin1(c.byStart));
        EXPECT_EQ(w.text("txtDecription"), QString::fromLatin1(c.description));
        editor()->unload();
    }
}

TEST_F(ItemDiscounts, FunctionKeysInTheListShowTheItemFirst)
{
    WindowDriver w = open();
    chooseCentre(w, "US", "US");
    w.find<FlexGrid>("grdExams")->setRow(2);

    // F8 only shows the item: the window stays browsing with Edit enabled.
    w.key("grdExams", Qt::Key_F8);
    EXPECT_EQ(w.text("txtCode"), "US0001");
    EXPECT_FALSE(w.isEnabled("fmeExamInfo"));
    EXPECT_TRUE(w.isEnabled("btnEdit"));
    EXPECT_EQ(w.text("lblStatus"), "Nuclear Exams");

    // F7 shows the item and enters editing. Cancel then returns to browsing but keeps the boxes
    // filled.
    w.key("grdExams", Qt::Key_F7);
    EXPECT_TRUE(w.isEnabled("fmeExamInfo"));
    EXPECT_EQ(w.text("lblStatus"), "Search Exams");
    w.click("btnCancel");
    EXPECT_EQ(w.text("lblStatus"), "Cancel Nuclear Exams");
    EXPECT_FALSE(w.isEnabled("fmeExamInfo"));
    EXPECT_EQ(w.text("txtCode"), "US0001");  // Cancel reloads nothing

    // F5 reloads the centre's two items and empties the boxes.
    w.key("grdExams", Qt::Key_F5);
    EXPECT_EQ(w.text("lblStatus"), "Nuclear Exams");
    EXPECT_EQ(w.text("txtCode"), "");
    EXPECT_EQ(w.rowCount("grdExams"), 2);
}

TEST_F(ItemDiscounts, PrintHidesTheWindowForTheListAndShowsItAgainModeless)
{
    WindowDriver w = open();
    chooseCentre(w, "LB", "LB");
    ModalDriver driver;
    bool hidden = false;
    // The handler runs while the report viewer is modal. It checks that the editor is hidden, that
    // the report has two parameters (company and first address line) and that its "items" data
    // holds the 28 active items.
    driver.onNextModal([&](ModalWindow& viewer) {
        EXPECT_EQ(viewer.caption(), "List of procedures (With their corresponding QFS Discount)");
        hidden = !editor()->isVisible();
        // An ASSERT inside the lambda returns only from the lambda, so the viewer would not be
        // closed on that path.
        ASSERT_TRUE(gReport);
        ASSERT_EQ(gReport->parameterCount(), 2);
        EXPECT_EQ(gReport->parameterValue(0), gCompany);
        EXPECT_EQ(gReport->parameterValue(1), gAddress1);
        const Recordset& items = gReport->data("items");
        EXPECT_EQ(items.recordCount(), 28);  // every active item
        QHash<QString, QVariantList> byCode;
        for (const auto& row : items.rows())
            byCode.insert(row.value(items.fieldIndex("Code")).toString(), row);
        const auto value = [&](const char* code, const char* field) {
            return byCode.value(code).value(items.fieldIndex(field));
        };
        EXPECT_EQ(value("LB0003", "CentreName"), "LABORATORY");
        EXPECT_EQ(value("LB0003", "QFSKind"), "Specified Discount");
        EXPECT_EQ(value("LB0003", "QFSPercent").toDouble(), 15);
        // The kinds map from the types: 3 is "Specified Discount" with its percent, 1 is "Use
        // Classification" and 2 is "Fixed 20% Discount" with a null percent. The inactive LB0008
        // is absent.
        EXPECT_EQ(value("XR0003", "QFSKind"), "Use Classification");
        EXPECT_EQ(value("DR0001", "QFSKind"), "Fixed 20% Discount");
        EXPECT_TRUE(value("DR0001", "QFSPercent").isNull());
        EXPECT_FALSE(byCode.contains("LB0008"));
        viewer.close();
    });
    w.click("btnPrint");
    driver.waitForModals();
    EXPECT_TRUE(hidden);
    // Once the viewer closes, the editor comes back non-modal, whereas the road tests open it
    // modally.
    EXPECT_EQ(w.text("lblStatus"), "Print Nuclear Exams");
    EXPECT_TRUE(editor()->isVisible());
    EXPECT_EQ(editor()->window()->windowModality(), Qt::NonModal);
}

TEST_F(ItemDiscounts, ExitLeavesAnEditUnsaved)
{
    WindowDriver w = open();
    chooseCentre(w, "LB", "LB");
    w.clickItem("grdExams", "URINALYSIS");
    w.click("btnEdit");
    // Option 0 is clicked but never saved, so after Exit the row still reads type 1, rate 0.
    w.click("optQFSType(0)");
    w.click("btnExit");
    EXPECT_FALSE(editor()->isLoaded());
    EXPECT_EQ(stored("tbCoLabExam", "LabExamID", "LB0002"), std::make_pair(QString("1"), QString("0")));
}

TEST_F(ItemDiscounts, TheNextItemNumberFollowsTheHighestCodeOfTheKey)
{
    const struct {
        const char* key;
        const char* next;
    } cases[] = {{"LB", "9"}, {"XR", "4"}, {"PH", "7"}, {"ZZ", "1"}};
    for (const auto& c : cases) {
        // NextItemNumber reads the global key. A key with no items, "ZZ", gives "1".
        gLastItemNumberKey = QString::fromLatin1(c.key);
        EXPECT_EQ(editor()->NextItemNumber(), QString::fromLatin1(c.next)) << c.key;
    }
    // Cleared so later tests do not inherit the key.
    gLastItemNumberKey.clear();
}

} // namespace

namespace {

// The road a user takes: the rights dialog, then the window, on the demo server.
TEST(ItemDiscountsRoad, ASocialWorkerWithRightASetsASpecifiedDiscount)
{
    EmbeddedServer server;
    LoggedOnSession session(server.db());
    Forms registry;
    ScriptedMessages messages;
    ModalDriver driver;
    // The three handlers run in the order they are queued: the password dialog, then the editor,
    // then the report viewer that Print opens from within the editor.
    driver.onNextModal([](ModalWindow& w) {
        EXPECT_EQ(w.caption(), "Password");
        // The password is the employee ID followed by the session password; GetForm = 1 makes a
        // valid password open frmBuildFile.
        w.type("txtPassword", "E0101" + LoggedOnSession::password());
        w.key("txtPassword", Qt::Key_Return);
    });
    driver.onNextModal([&](ModalWindow& w) {
        EXPECT_EQ(w.name(), "frmBuildFile");
        w.type("txtDeptCode", "radio");
        w.key("txtDeptCode", Qt::Key_Return);
        w.doubleClickItem("grdDepartment", "XR");
        w.clickItem("grdExams", "CHEST X-RAY PA");
        w.click("btnEdit");
        w.click("optQFSType(3)");
        w.type("txtQFSRate", "15");
        // Return in the rate box does not save; the Save click is still needed and raises the
        // single prompt.
        w.key("txtQFSRate", Qt::Key_Return);
        w.click("btnSave");
        EXPECT_EQ(messages.prompts(), QStringList{"Record Updated."});
        w.clickItem("grdExams", "CHEST X-RAY PA");
        EXPECT_TRUE(w.isChecked("optQFSType(3)"));
        EXPECT_EQ(w.text("txtQFSRate"), "15");
        w.click("btnPrint");
        EXPECT_TRUE(w.window()->isVisible());
        EXPECT_EQ(w.window()->windowModality(), Qt::NonModal);
        w.click("btnExit");
    });
    driver.onNextModal([](ModalWindow& viewer) {
        EXPECT_EQ(viewer.caption(), "List of procedures (With their corresponding QFS Discount)");
        viewer.close();
    });
    auto* dialog = forms().get<frmDeletePassword>();
    dialog->GetForm = 1;
    dialog->showModal();
    driver.waitForModals();
    // Three handlers ran, so the editor and the viewer both opened after the password was
    // accepted.
    EXPECT_EQ(driver.handled().size(), 3);
    Recordset rs = server.db().open(
        sql("SELECT QFSType, QFSRate FROM BUILD_FILE..tbCoXrayExam WHERE XrayExamID = ?", {"XR0001"}));
    EXPECT_EQ(rs.text("QFSType"), "3");
    // The rate is read back as a Currency and compared in its raw form.
    EXPECT_EQ(rs.currency("QFSRate"), Currency::fromRaw(1500));
}

TEST(ItemDiscountsRoad, AClerkIsRefused)
{
    EmbeddedServer server;
    // The session is logged on as E0108, whose password the dialog refuses. Escape then closes the
    // dialog after the refusal.
    LoggedOnSession session(server.db(), "E0108");
    Forms registry;
    ScriptedMessages messages;
    ModalDriver driver;
    driver.onNextModal([](ModalWindow& w) {
        w.type("txtPassword", "E0108" + LoggedOnSession::password());
        w.key("txtPassword", Qt::Key_Return);
        w.escape();
    });
    auto* dialog = forms().get<frmDeletePassword>();
    dialog->GetForm = 1;
    dialog->showModal();
    EXPECT_EQ(messages.prompts(), QStringList{"Password not valid!"});
    // The refusal leaves the editor unloaded.
    EXPECT_FALSE(forms().get<frmBuildFile>()->isLoaded());
}

} // namespace

namespace {

// What the window sends, over a scripted price file whose list repeats a code.
class ItemDiscountsContract : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fake answers each query or procedure by name. The items list repeats code A1 in its
        // first and third rows.
        fake.answer("tbCoRevenueCode", rows({"RevenueId", "ItemName", "Rwith", "RecordStatus"},
                                            {{"LB", "LABORATORY", "Y", "A"}}));
        const QStringList columns{"dumm", "ExamDescription", "ExamCode", "NucSectionID", "RateA", "RateB",
                                  "RateC", "RateD", "RateE", "FixRate", "Status"};
        fake.answer("BUILD_FILE..sp_Bui_Find_Revenue_Center_Items_Active",
                    rows(columns, {{"LB", "ALPHA", "A1", "LB", 10, 10, 10, 10, 10, 0.2, "A"},
                                   {"LB", "BETA", "B1", "LB", 20, 20, 20, 20, 20, 0, "A"},
                                   {"LB", "ALPHA AGAIN", "A1", "LB", 30, 30, 30, 30, 30, 0, "A"}}));
        fake.answer("BUILD_FILE..sp_Bui_Show_Item_Details",
                    rows({"LabExamID", "LabExam", "RateA", "RateB", "RateC", "RateD", "RateE", "QFSType", "QFSRate"},
                         {{"A1", "ALPHA", 1500.5, 10, 10, 10, "12abc", " 2 ", 0.2}}));
    }

    FakeConnection fake;
    LoggedOnSession session{fake};
    Forms registry;
    ScriptedMessages messages;
};

TEST_F(ItemDiscountsContract, TheCodeSearchKeepsTheLastMatchAndSaveSendsTypeAndRateAsText)
{
    editor()->show();
    WindowDriver w(editor()->window());
    w.type("txtDeptCode", "LB");
    w.key("txtDeptCode", Qt::Key_Return);
    w.doubleClickItem("grdDepartment", "LB");
    // The items procedure receives only the centre code.
    ASSERT_EQ(fake.callsTo("sp_Bui_Find_Revenue_Center_Items_Active").at(0).values(), QVariantList{"LB"});

    w.select("cmbSearch", "Code");
    // Cleared so last() below is the detail call made by this search.
    fake.clearCalls();
    w.type("txtSearch", "A1");
    auto* grid = w.find<FlexGrid>("grdExams");
    // The code search meets A1 twice and lands on the later row, index 3.
    EXPECT_EQ(grid->row(), 3);
    EXPECT_EQ(fake.callsTo("sp_Bui_Show_Item_Details").last().values(), (QVariantList{"LB", "A1"}));
    // rates as the plain numbers they start with
    EXPECT_EQ(w.text("txtRateA"), "1500.5");
    // "12abc" is cut to its leading number, and the stored 0.2 shows as "20".
    EXPECT_EQ(w.text("txtRateE"), "12");
    EXPECT_EQ(w.text("txtQFSRate"), "20");

    w.key("grdExams", Qt::Key_F7);
    w.click("btnSave");
    ASSERT_EQ(fake.callsTo("sp_Bui_UpdateQFSDiscount").size(), 1);
    // Save sends the centre, the code, the type trimmed to "2" and the rate "0.2", all as text, in
    // one call.
    EXPECT_EQ(fake.callsTo("sp_Bui_UpdateQFSDiscount").at(0).values(), (QVariantList{"LB", "A1", "2", "0.2"}));
    EXPECT_EQ(messages.prompts(), QStringList{"Record Updated."});
}

} // namespace
