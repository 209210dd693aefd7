/*
 * Tests the service picker in three layers. Road tests run on the embedded server with the demo
 * catalogues. Contract tests let ScriptedCatalogue answer the picker's catalogue reads on a fake
 * connection, so the calls themselves can be counted. A last check confirms the demo data holds
 * the branches the picker opens with. In every window test the caller sets ResultCode, runs
 * showModal, acts inside the ModalDriver callback, and then reads ResultCode, Selected, Service
 * and ServiceCode; ResultCode is a list of codes, each followed by a bar.
 */
#include "classification/frmSearchService.h"

#include "PickerDriving.h"
#include "server/demo/DemoCatalogues.h"
#include "support/EmbeddedServer.h"
#include "support/FakeConnection.h"
#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QSet>

namespace {

// The gap the picker puts between an entry's description and its code; the test rebuilds entries
// with it.
const QString kSpaces100(100, QLatin1Char(' '));

// ---- road tests on the embedded server with the demo catalogues ----------

class ServicePicker : public ::testing::Test {
protected:
    // The body runs after the members, so server is already built when the catalogues go in.
    ServicePicker() { DemoCatalogues::create(*server); }

    frmSearchService* picker() { return forms().get<frmSearchService>(); }

    std::unique_ptr<EmbeddedConnection> server = EmbeddedServer::empty();
    // Declared after server, which it is built on.
    SharedConnection shared{*server};
    Forms registry;
    ScriptedMessages messages;
    ModalDriver driver;
};

TEST_F(ServicePicker, OpensWithTheTopLevelAndTheFixedBranchesReadAndAllCollapsed)
{
    driver.onNextModal([](ModalWindow& w) {
        EXPECT_EQ(w.caption(), "Select Service");
        EXPECT_EQ(w.items("tvServices"),
                  (QStringList{"INTAKE AND PSYCHOSOCIAL ASSESSMENT", "COUNSELLING",
                               "CONCRETE SERVICES AND FINANCIAL ASSISTANCE", "REFERRAL SERVICES",
                               "DISCHARGE PLANNING", "HOME VISITATION AND OUTREACH",
                               "GROUP WORK AND HEALTH EDUCATION", "PROTECTIVE SERVICES AND ADVOCACY"}));
        auto* tree = w.find<QTreeWidget>("tvServices");
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            EXPECT_FALSE((*it)->isExpanded()) << (*it)->text(0).toStdString();
        // These branches have children before any double-click, while the two checked below start
        // empty.
        EXPECT_EQ(childrenOf(treeNode(w, "FAMILY COUNSELLING")).size(), 3);
        EXPECT_EQ(childrenOf(treeNode(w, "ASSISTANCE FROM OUTSIDE SOURCES")).size(), 6);
        EXPECT_EQ(childrenOf(treeNode(w, "WOMEN IN DIFFICULT CIRCUMSTANCES")).size(), 3);
        // Read when first double-clicked.
        EXPECT_TRUE(childrenOf(treeNode(w, "REFERRAL TO SOCIAL WELFARE AGENCIES")).isEmpty());
        EXPECT_TRUE(childrenOf(treeNode(w, "MEDICO-LEGAL CASES")).isEmpty());
        EXPECT_TRUE(w.items("lstServices").isEmpty());
        EXPECT_TRUE(w.has("txtService"));
        EXPECT_EQ(w.text("Command3"), "...");
        w.click("cmdCancel");
    });
    picker()->showModal();
    EXPECT_FALSE(picker()->Selected);
}

// Each case gives the preset, the descriptions expected in the list, and the ResultCode after OK.
// Only a code followed by a bar counts, so "1.2.1|1.3.4" keeps 1.2.1 alone. Order and repeats are
// kept, unknown and empty codes drop, blanks around a code go, and a code the tree has not read
// yet is still found.
TEST_F(ServicePicker, ThePresetCodeListFillsTheListAndOkGivesItBack)
{
    const struct {
        const char* preset;
        QStringList shown;
        const char* result;
    } cases[] = {
        {"", {}, ""},
        {"1.2.1|1.3.4|", {"CRISIS INTERVENTION", "TRANSPORTATION ASSISTANCE"}, "1.2.1|1.3.4|"},
        {"1.3.4|1.2.1|", {"TRANSPORTATION ASSISTANCE", "CRISIS INTERVENTION"}, "1.3.4|1.2.1|"},
        {"1.2.1|1.3.4", {"CRISIS INTERVENTION"}, "1.2.1|"},  // no bar after the last code
        {"1.2.1|1.2.1|", {"CRISIS INTERVENTION", "CRISIS INTERVENTION"}, "1.2.1|1.2.1|"},
        {"9.9|1.2.1||", {"CRISIS INTERVENTION"}, "1.2.1|"},  // unknown and empty codes vanish
        {" 1.8.4.2 |", {"COURT APPEARANCE"}, "1.8.4.2|"},    // not read yet in the tree
    };
    for (const auto& c : cases) {
        // Names the preset in any failure from this round.
        SCOPED_TRACE(c.preset);
        QStringList entries;
        // The entries are copied out while the window is open, because the checks after showModal
        // need them.
        driver.onNextModal([&](ModalWindow& w) {
            entries = w.items("lstServices");
            EXPECT_EQ(shownEntries(w, "lstServices"), c.shown);
            w.click("cmdOK");
        });
        picker()->ResultCode = c.preset;
        picker()->showModal();
        EXPECT_EQ(picker()->ResultCode, c.result);
        EXPECT_TRUE(picker()->Selected);
        // The code rides out of sight after 100 blanks.
        const QStringList codes = QString(c.result).split('|', Qt::SkipEmptyParts);
        ASSERT_EQ(entries.size(), codes.size());
        for (int i = 0; i < entries.size(); ++i)
            EXPECT_EQ(entries[i], c.shown[i] + kSpaces100 + codes[i]);
    }
}

TEST_F(ServicePicker, DoubleClicksAddNodesReadTheirChildrenOnceAndRefuseADuplicate)
{
    driver.onNextModal([&](ModalWindow& w) {
        // Already in the list: its children are still read, then the refusal.
        w.doubleClickNode("tvServices", "REFERRAL TO SOCIAL WELFARE AGENCIES");
        QTreeWidgetItem* referral = treeNode(w, "REFERRAL TO SOCIAL WELFARE AGENCIES");
        EXPECT_EQ(childrenOf(referral), (QStringList{"CITY SOCIAL WELFARE OFFICE", "PROVINCIAL SOCIAL WELFARE OFFICE",
                                                     "ACCREDITED NON-GOVERNMENT ORGANISATION"}));
        // The refused node is still expanded, with its children read.
        EXPECT_TRUE(referral->isExpanded());
        EXPECT_EQ(messages.prompts(), QStringList{"Item is already added in the list."});
        EXPECT_EQ(messages.last().icon(), Msg::Information);
        // The refusal is an information message under the application title.
        EXPECT_EQ(messages.last().title, applicationTitle());
        EXPECT_EQ(shownEntries(w, "lstServices"), QStringList{"REFERRAL TO SOCIAL WELFARE AGENCIES"});

        w.doubleClickNode("tvServices", "CITY SOCIAL WELFARE OFFICE");
        w.doubleClickNode("tvServices", "FAMILY COUNSELLING");
        w.doubleClickNode("tvServices", "FAMILY COUNSELLING");
        EXPECT_EQ(messages.prompts(), QStringList(2, "Item is already added in the list."));
        EXPECT_EQ(childrenOf(treeNode(w, "FAMILY COUNSELLING")).size(), 3);  // read at opening, not again
        w.doubleClickNode("tvServices", "REFERRAL TO SOCIAL WELFARE AGENCIES");
        // A second double-click on the referral node reads nothing again: it still has three
        // children.
        EXPECT_EQ(childrenOf(referral).size(), 3);
        EXPECT_EQ(messages.prompts(), QStringList(3, "Item is already added in the list."));
        EXPECT_EQ(shownEntries(w, "lstServices"),
                  (QStringList{"REFERRAL TO SOCIAL WELFARE AGENCIES", "CITY SOCIAL WELFARE OFFICE", "FAMILY COUNSELLING"}));
        w.click("cmdOK");
    });
    picker()->ResultCode = "1.4.2|";
    picker()->showModal();
    // Added nodes follow the preset code in the order clicked. Service and ServiceCode name the
    // last node double-clicked, here the refused referral node.
    EXPECT_EQ(picker()->ResultCode, "1.4.2|1.4.2.1|1.2.3|");
    EXPECT_EQ(picker()->Service, "REFERRAL TO SOCIAL WELFARE AGENCIES");
    EXPECT_EQ(picker()->ServiceCode, "1.4.2");
}

TEST_F(ServicePicker, ADoubleClickOnTheListRemovesEveryCopyOfThatCode)
{
    driver.onNextModal([](ModalWindow& w) {
        w.clickRow("lstServices", 0);  // a single click removes nothing here
        EXPECT_EQ(w.items("lstServices").size(), 3);
        // Row 2 is the second copy of 1.2.1; a double-click on it removes both copies and leaves
        // 1.3.4.
        w.doubleClickRow("lstServices", 2);
        EXPECT_EQ(shownEntries(w, "lstServices"), QStringList{"TRANSPORTATION ASSISTANCE"});
        w.click("cmdOK");
    });
    picker()->ResultCode = "1.2.1|1.3.4|1.2.1|";
    picker()->showModal();
    EXPECT_EQ(picker()->ResultCode, "1.3.4|");
}

TEST_F(ServicePicker, SelectedStaysTrueAfterOneOkAndCancelKeepsTheCallersCodes)
{
    driver.onNextModal([](ModalWindow& w) {
        w.doubleClickNode("tvServices", "GRIEF COUNSELLING");
        w.click("cmdOK");
    });
    picker()->ResultCode = "1.2.1|";
    picker()->showModal();
    EXPECT_TRUE(picker()->Selected);
    EXPECT_EQ(picker()->ResultCode, "1.2.1|1.2.2|");

    driver.onNextModal([](ModalWindow& w) {
        w.doubleClickNode("tvServices", "HOME VISIT");
        w.click("cmdCancel");
    });
    picker()->ResultCode = "1.5.1|";
    picker()->showModal();
    // Selected stays true from the earlier OK. Cancel keeps the caller's ResultCode, yet Service
    // already names HOME VISIT.
    EXPECT_TRUE(picker()->Selected);
    EXPECT_EQ(picker()->ResultCode, "1.5.1|");
    EXPECT_EQ(picker()->Service, "HOME VISIT");

    // Shown again without a preset (the main window's browser): the last codes,
    // and the close box changes nothing either.
    driver.onNextModal([](ModalWindow& w) {
        EXPECT_EQ(shownEntries(w, "lstServices"), QStringList{"DISCHARGE CONFERENCE WITH THE FAMILY"});
        w.doubleClickNode("tvServices", "HOME VISIT");
        w.close();
    });
    // With no preset set, the previous ResultCode fills the list again, and closing the window
    // drops the added node.
    picker()->showModal();
    EXPECT_EQ(picker()->ResultCode, "1.5.1|");

    // An emptied list gives an empty code list.
    driver.onNextModal([](ModalWindow& w) {
        w.doubleClickRow("lstServices", 0);
        w.click("cmdOK");
    });
    picker()->showModal();
    EXPECT_EQ(picker()->ResultCode, "");
    EXPECT_TRUE(picker()->Selected);
}

TEST_F(ServicePicker, CodesLongerThanTenCharactersStayWhole)
{
    // An eleven-character code under 1.2.1.
    server->execute(sql("insert into QEL..tbQELServiceCategory (Code, Description, ParentCode, SortOrder) "
                        "values ('1.2.1.10.11', 'DEBRIEFING AFTER A DISASTER', '1.2.1', 1)"));
    driver.onNextModal([&](ModalWindow& w) {
        EXPECT_EQ(shownEntries(w, "lstServices"), QStringList{"DEBRIEFING AFTER A DISASTER"});
        w.doubleClickNode("tvServices", "CRISIS INTERVENTION");  // reads its child
        w.doubleClickNode("tvServices", "DEBRIEFING AFTER A DISASTER");
        // The refusal shows that the double-clicked child matched the whole code already in the
        // list.
        EXPECT_EQ(messages.prompts(), QStringList{"Item is already added in the list."});
        EXPECT_EQ(shownEntries(w, "lstServices"), (QStringList{"DEBRIEFING AFTER A DISASTER", "CRISIS INTERVENTION"}));
        w.click("cmdOK");
    });
    picker()->ResultCode = "1.2.1.10.11|";
    picker()->showModal();
    EXPECT_EQ(picker()->ResultCode, "1.2.1.10.11|1.2.1|");
    EXPECT_EQ(picker()->ServiceCode, "1.2.1.10.11");
}

// ---- contract tests on a scripted catalogue ------------------------------

// A catalogue served by the fake connection: the entries under a code, plus
// rows the server adds of its own (duplicates).
class ScriptedCatalogue {
public:
    // Answers two kinds of call from one code list. The procedure call returns the codes whose
    // parent is the bound value, plus any extra rows for that parent. The table query returns the
    // one row for a known code, or none.
    ScriptedCatalogue(FakeConnection& fake, QStringList codes) : codes_(std::move(codes))
    {
        fake.answer("QEL..sp_QEL_GetService", [this](const Sql& call) {
            const QString parent = call.values.value(0).toString();
            QList<QVariantList> found;
            for (const QString& code : codes_) {
                if (parentOf(code) == parent)
                    found << QVariantList{code, description(code)};
            }
            // Extra rows come after the catalogue's own rows for that parent.
            return rows({"Code", "Description"}, found + extra.value(parent));
        });
        fake.answer("tbQELServiceCategory", [this](const Sql& statement) {
            const QString code = statement.values.value(0).toString();
            QList<QVariantList> found;
            if (codes_.contains(code))
                found << QVariantList{code, description(code)};
            return rows({"Code", "Description"}, found);
        });
    }

    static QString description(const QString& code) { return "ENTRY " + code; }
    // Rows keyed by parent code; they make the server repeat codes under other parents, or return
    // a node with an empty code.
    QMap<QString, QList<QVariantList>> extra;

private:
    static QString parentOf(const QString& code)
    {
        // Drops the last dotted part and treats a remainder without a dot as top level. For
        // example, "1.2.3" gives "1.2", while "1.2" gives "1" and so "0".
        const QString parent = code.section('.', 0, -2);
        return parent.contains('.') ? parent : "0";
    }
    QStringList codes_;
};

// Every node the fixed list names, and a few more.
const QStringList kFullCatalogue = {
    "1.1", "1.1.1", "1.2", "1.2.1", "1.2.3", "1.2.3.1", "1.3", "1.3.2", "1.3.5", "1.4", "1.4.1", "1.4.1.1",
    "1.5", "1.6", "1.7", "1.8", "1.8.1", "1.8.2", "1.8.3", "1.8.3.1",
};

class ServicePickerContract : public ::testing::Test {
protected:
    frmSearchService* picker() { return forms().get<frmSearchService>(); }
    // The parent code bound to each recorded procedure call, in call order.
    QStringList entryListCalls()
    {
        QStringList codes;
        for (const FakeCall& c : fake.callsTo("QEL..sp_QEL_GetService"))
            codes << c.values().value(0).toString();
        return codes;
    }

    FakeConnection fake;
    SharedConnection shared{fake};
    Forms registry;
    ScriptedMessages messages;
    ModalDriver driver;
};

TEST_F(ServicePickerContract, OpeningReadsTheTopLevelTheFourteenFixedNodesThenEachPresetCode)
{
    ScriptedCatalogue catalogue(fake, kFullCatalogue);
    driver.onNextModal([&](ModalWindow& w) {
        // The top level "0" is read first, then the fourteen fixed nodes in this order; 1.4.1 is
        // not among them.
        EXPECT_EQ(entryListCalls(), (QStringList{"0", "1.1", "1.2", "1.2.3", "1.3", "1.3.2", "1.3.5", "1.4", "1.5",
                                                 "1.6", "1.7", "1.8", "1.8.1", "1.8.2", "1.8.3"}));
        QStringList looked;
        for (const FakeCall& c : fake.callsTo("tbQELServiceCategory")) {
            EXPECT_FALSE(c.isProcedure());
            looked << c.values().value(0).toString();
        }
        // Each preset code is looked up with a plain query, not the procedure. 9 finds nothing and
        // is dropped from the list.
        EXPECT_EQ(looked, (QStringList{"1.8.3.1", "9"}));
        EXPECT_EQ(shownEntries(w, "lstServices"), QStringList{"ENTRY 1.8.3.1"});

        // Forgets the opening calls, so only the double-clicks below are counted.
        fake.clearCalls();
        w.doubleClickNode("tvServices", "ENTRY 1.4.1");  // read now
        w.doubleClickNode("tvServices", "ENTRY 1.4.1");  // not again
        w.doubleClickNode("tvServices", "ENTRY 1.2.3");  // read at opening
        EXPECT_EQ(entryListCalls(), QStringList{"1.4.1"});
        EXPECT_EQ(childrenOf(treeNode(w, "ENTRY 1.4.1")), QStringList{"ENTRY 1.4.1.1"});
        // Only the second double-click on 1.4.1 is refused; 1.2.3 is added without a read.
        EXPECT_EQ(messages.prompts(), QStringList{"Item is already added in the list."});
        w.click("cmdOK");
    });
    picker()->ResultCode = "1.8.3.1|9|";
    picker()->showModal();
    EXPECT_EQ(picker()->ResultCode, "1.8.3.1|1.4.1|1.2.3|");
}

TEST_F(ServicePickerContract, MissingFixedNodesAndRepeatedCodesNeverStopTheWindow)
{
    // No 1.3 branch and no 1.8.2; the server repeats codes under other parents.
    QStringList codes = kFullCatalogue;
    // Removes the 1.3 branch and one fixed child of 1.8, so their reads must be skipped without a
    // message.
    for (const char* gone : {"1.3", "1.3.2", "1.3.5", "1.8.2"})
        codes.removeAll(gone);
    ScriptedCatalogue catalogue(fake, codes);
    // 1.4 is sent twice at the top, 1.1 and 1.2.1 reappear under 1.2, and 1.2.3 reappears under
    // 1.4.1.
    catalogue.extra["0"] = {{"1.4", "FOURTH AGAIN"}};
    catalogue.extra["1.2"] = {{"1.1", "FIRST AGAIN"}, {"1.2.1", "CHILD AGAIN"}};
    catalogue.extra["1.4.1"] = {{"1.2.3", "MOVED HERE"}};

    driver.onNextModal([&](ModalWindow& w) {
        EXPECT_EQ(messages.count(), 0);
        // The calls omit the removed codes, so here a fixed node is read only when the tree holds
        // it.
        EXPECT_EQ(entryListCalls(),
                  (QStringList{"0", "1.1", "1.2", "1.2.3", "1.4", "1.5", "1.6", "1.7", "1.8", "1.8.1", "1.8.3"}));
        EXPECT_EQ(w.items("tvServices"), (QStringList{"ENTRY 1.1", "ENTRY 1.2", "ENTRY 1.4", "ENTRY 1.5",
                                                      "ENTRY 1.6", "ENTRY 1.7", "ENTRY 1.8"}));
        // The repeats under 1.2 add nothing: 1.1 stays at the top and 1.2.1 appears once.
        EXPECT_EQ(childrenOf(treeNode(w, "ENTRY 1.2")), (QStringList{"ENTRY 1.2.1", "ENTRY 1.2.3"}));
        // Read on demand: the repeated code keeps its first place.
        w.doubleClickNode("tvServices", "ENTRY 1.4.1");
        EXPECT_EQ(childrenOf(treeNode(w, "ENTRY 1.4.1")), QStringList{"ENTRY 1.4.1.1"});
        w.doubleClickNode("tvServices", "ENTRY 1.2.3");
        w.click("cmdOK");
    });
    picker()->showModal();
    EXPECT_EQ(messages.count(), 0);
    // Both nodes are added with no refusal and no message.
    EXPECT_EQ(picker()->ResultCode, "1.4.1|1.2.3|");
}

TEST_F(ServicePickerContract, ANodeWithAnEmptyCodeNeverReadsChildren)
{
    ScriptedCatalogue catalogue(fake, kFullCatalogue);
    // A top-level node whose code is empty.
    catalogue.extra["0"] = {{"", "UNSORTED"}};
    driver.onNextModal([&](ModalWindow& w) {
        fake.clearCalls();
        w.doubleClickNode("tvServices", "UNSORTED");
        w.doubleClickNode("tvServices", "UNSORTED");
        // With an empty code no child read is sent, on the first double-click or the second.
        EXPECT_TRUE(fake.callsTo("QEL..sp_QEL_GetService").isEmpty());
        EXPECT_EQ(messages.prompts(), QStringList{"Item is already added in the list."});
        w.click("cmdOK");
    });
    picker()->showModal();
    EXPECT_EQ(picker()->Service, "UNSORTED");
    EXPECT_EQ(picker()->ServiceCode, "");
    // The empty code still gets its bar, so the result is a lone bar.
    EXPECT_EQ(picker()->ResultCode, "|");
}

} // namespace

namespace {

// The demo hospital carries both catalogues, with every branch the pickers
// open at start, and codes short enough for the record window's lists.
TEST(DemoCatalogues, ComeWithTheDemoHospitalAndHoldTheBranchesOpenedAtStart)
{
    EmbeddedServer server;
    DemoCatalogues::create(server.db());  // again: nothing doubles
    for (const char* table : {"QEL..tbQELServiceCategory", "QEL..tbQELActivity"}) {
        SCOPED_TRACE(table);
        Recordset all = server.db().open(sql(QString("select Code, ParentCode from %1").arg(table)));
        QSet<QString> codes;
        for (; !all.eof(); all.moveNext()) {
            const QString code = all.text("Code");
            // Every code in both tables stays within ten characters.
            EXPECT_LE(code.size(), 10) << code.toStdString();
            EXPECT_FALSE(codes.contains(code));
            codes.insert(code);
            const QString parent = all.text("ParentCode");
            // Each parent is "0" or the code's prefix up to a dot, for example 1.2.3 under 1.2.
            EXPECT_TRUE(parent == "0" || code.startsWith(parent + ".")) << code.toStdString();
        }
        EXPECT_GT(codes.size(), 40);
        // The same fourteen fixed nodes the service picker reads at opening must exist in both
        // tables.
        for (const char* key : {"1.1", "1.2", "1.2.3", "1.3", "1.3.2", "1.3.5", "1.4", "1.5", "1.6", "1.7", "1.8",
                                "1.8.1", "1.8.2", "1.8.3"})
            EXPECT_TRUE(codes.contains(key)) << key;
    }
}

} // namespace
