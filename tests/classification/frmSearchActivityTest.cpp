/*
 * Road tests of the activity picker on an embedded server filled with the demo catalogues. Each
 * test sets ResultCode, runs the picker modally, and acts on it in the ModalDriver callback.
 * Afterwards it reads Selected, ResultCode, Activity and ActivityCode.
 */
#include "classification/frmSearchActivity.h"

#include "PickerDriving.h"
#include "server/demo/DemoCatalogues.h"
#include "support/EmbeddedServer.h"
#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>

namespace {

class ActivityPicker : public ::testing::Test {
protected:
    // The constructor body runs after every member is built, so server already exists when the
    // catalogues are written.
    ActivityPicker() { DemoCatalogues::create(*server); }

    frmSearchActivity* picker() { return forms().get<frmSearchActivity>(); }

    std::unique_ptr<EmbeddedConnection> server = EmbeddedServer::empty();
    // Declared after server, which it is built on.
    SharedConnection shared{*server};
    Forms registry;
    ScriptedMessages messages;
    ModalDriver driver;
};

TEST_F(ActivityPicker, OpensOnTheActivityCatalogueWithTheLastTopNodeExpanded)
{
    driver.onNextModal([](ModalWindow& w) {
        EXPECT_EQ(w.caption(), "Servies");
        EXPECT_FALSE(w.has("lstServices"));
        EXPECT_FALSE(w.has("txtService"));
        const QStringList top = w.items("tvServices");
        ASSERT_EQ(top.size(), 8);
        EXPECT_EQ(top.first(), "CASE FINDING AND INTAKE");
        auto* tree = w.find<QTreeWidget>("tvServices");
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            EXPECT_EQ(tree->topLevelItem(i)->isExpanded(), i == 7) << i;
        QTreeWidgetItem* last = tree->topLevelItem(7);
        EXPECT_EQ(childrenOf(last), (QStringList{"MEETINGS", "TRAINING", "RESEARCH AND STATISTICS"}));
        EXPECT_FALSE(tree->visualItemRect(last->child(0)).isEmpty());
        // The two preset codes come back as their descriptions in lstactivity.
        EXPECT_EQ(shownEntries(w, "lstactivity"), (QStringList{"PATIENT INTERVIEW", "PROGRESS NOTES"}));
        w.click("cmdCancel");
    });
    picker()->ResultCode = "1.2.1|1.3.3|";
    picker()->showModal();
    EXPECT_FALSE(picker()->Selected);
    EXPECT_EQ(picker()->ResultCode, "1.2.1|1.3.3|");
}

TEST_F(ActivityPicker, AClickOrAnArrowKeyRemovesTheItemThatBecomesSelected)
{
    driver.onNextModal([&](ModalWindow& w) {
        // Unlike the service picker's list, selecting an entry here removes it, whether by a click
        // or by an arrow key.
        w.clickItem("lstactivity", "PROGRESS NOTES");
        EXPECT_EQ(shownEntries(w, "lstactivity"),
                  (QStringList{"PATIENT INTERVIEW", "FAMILY CONFERENCE", "WARD ROUNDS"}));
        // Nothing is selected after a removal: Down selects the first item.
        w.key("lstactivity", Qt::Key_Down);
        EXPECT_EQ(shownEntries(w, "lstactivity"), (QStringList{"FAMILY CONFERENCE", "WARD ROUNDS"}));
        w.key("lstactivity", Qt::Key_Down);
        EXPECT_EQ(shownEntries(w, "lstactivity"), QStringList{"WARD ROUNDS"});

        w.doubleClickNode("tvServices", "AGENCY VISIT");
        w.doubleClickNode("tvServices", "ESCORT TO COURT OR POLICE");  // its children read now
        EXPECT_EQ(childrenOf(treeNode(w, "ESCORT TO COURT OR POLICE")),
                  (QStringList{"COURT HEARING", "POLICE INVESTIGATION"}));
        w.doubleClickNode("tvServices", "WARD ROUNDS");
        // The refusal comes because WARD ROUNDS is still in the list after the removals above.
        EXPECT_EQ(messages.prompts(), QStringList{"Item is already added in the list."});
        w.click("cmdOK");
    });
    picker()->ResultCode = "1.2.1|1.3.3|1.5.1|1.1.1|";
    picker()->showModal();
    EXPECT_TRUE(picker()->Selected);
    // The result lists the remaining entry, then the two nodes added. Activity names the last node
    // double-clicked, even though that one was refused.
    EXPECT_EQ(picker()->ResultCode, "1.1.1|1.6.2|1.6.3|");
    EXPECT_EQ(picker()->Activity, "WARD ROUNDS");
    EXPECT_EQ(picker()->ActivityCode, "1.1.1");
}

} // namespace
