/*
 * Checks the hospital-bills window on an embedded server that holds only the schema and the
 * revenue centres each test inserts. The tests cover how centres fill the tree, the stop at a
 * duplicate key, and that clicking a node leaves every box and grid empty. They also cover the
 * splitter between the tree and the bill grid. The splitter tests send raw mouse events to the
 * splitter image, convert pixels to twips through Twips, and measure the tree and grid after each
 * drop. SizeControls is called directly to check how it clamps the position passed to it.
 */
#include "accounts/frmShowBills.h"

#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Twips.h"
#include "support/EmbeddedServer.h"
#include "support/LoggedOnSession.h"
#include "support/ModalDriver.h"
#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTreeWidget>

namespace {

frmShowBills* bills()
{
    return forms().get<frmShowBills>();
}

QStringList childTexts(QTreeWidget* tree)
{
    QStringList texts;
    // The root is checked for null, so a tree with no root yields an empty list.
    QTreeWidgetItem* root = tree->topLevelItem(0);
    for (int i = 0; root && i < root->childCount(); ++i)
        texts << root->child(i)->text(0);
    return texts;
}

// A server with the schema and the revenue centres given, nothing else.
class BillsView : public ::testing::Test {
protected:
    void centres(std::initializer_list<std::pair<const char*, const char*>> rows)
    {
        // Codes and names are inserted exactly as given, untrimmed, so " BB" and "XR " reach the
        // form with their spaces.
        for (const auto& [code, name] : rows)
            server->execute(sql("INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, ItemName) VALUES (?, ?)",
                                {QString::fromLatin1(code), QString::fromLatin1(name)}));
    }
    WindowDriver open()
    {
        bills()->show();
        return WindowDriver(bills()->window());
    }

    // A server with nothing but the schema; the session is built on it afterwards, in declaration
    // order.
    std::unique_ptr<EmbeddedConnection> server = EmbeddedServer::empty();
    LoggedOnSession session{*server};
    Forms registry;
    ScriptedMessages messages;
};

TEST_F(BillsView, TheTreeHoldsOneNodePerCentreUnderTheRoot)
{
    // "XR " has a trailing space, and its node key becomes "A" plus the trimmed code, "AXR".
    centres({{"LB", "LABORATORY"}, {"XR ", "RADIOLOGY"}, {"PH", "PHARMACY"}});
    WindowDriver w = open();
    EXPECT_EQ(w.caption(), "Show Patient Hospital Bills");
    auto* tree = w.find<QTreeWidget>("tvTreeView");
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    EXPECT_EQ(root->text(0), "All Cost Centers");
    EXPECT_TRUE(root->isExpanded());
    EXPECT_EQ(root->data(0, Qt::UserRole), "A");
    EXPECT_EQ(childTexts(tree), (QStringList{"LABORATORY", "RADIOLOGY", "PHARMACY"}));
    EXPECT_EQ(root->child(1)->data(0, Qt::UserRole), "AXR");  // the code trimmed
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(BillsView, AnEmptyCentreTableLeavesTheRootAlone)
{
    WindowDriver w = open();
    auto* tree = w.find<QTreeWidget>("tvTreeView");
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 0);
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(BillsView, TwoCentresWithOneTrimmedCodeEndTheFillWithTheMessage)
{
    // " BB" trims to "BB", the key of the centre before it. The fill stops at the message, so
    // THREE never gets a node.
    centres({{"AA", "ONE"}, {"BB", "TWO"}, {" BB", "TWO AGAIN"}, {"CC", "THREE"}});
    WindowDriver w = open();
    EXPECT_EQ(messages.prompts(), QStringList{"Key is not unique in collection"});
    EXPECT_EQ(messages.last().style, Msg::OKOnly);
    EXPECT_EQ(childTexts(w.find<QTreeWidget>("tvTreeView")), (QStringList{"ONE", "TWO"}));
}

TEST_F(BillsView, ANodeClickLeavesEveryBoxAndGridEmpty)
{
    centres({{"LB", "LABORATORY"}, {"XR", "RADIOLOGY"}});
    WindowDriver w = open();
    for (const char* node : {"All Cost Centers", "LABORATORY", "RADIOLOGY"}) {
        SCOPED_TRACE(node);
        w.clickNode("tvTreeView", QString::fromLatin1(node));
        for (const char* box : {"txtPatientName", "txtHospNum", "txtPhysician", "txtQELnum", "txtRoomID",
                                "txtClassification", "Text1", "Text2"}) {
            EXPECT_EQ(w.text(box), "") << box;
            EXPECT_FALSE(w.isEnabled(box)) << box;
        }
        EXPECT_EQ(w.rowCount("GridBills"), 0);
        EXPECT_EQ(w.rowCount("MSHFlexGrid1"), 0);
    }
    EXPECT_EQ(messages.count(), 0);
}

// Drags the splitter image to x (pixels from the image's own left) and drops it there.
void drag(QWidget* image, int x, const std::function<void()>& whileDragging)
{
    // The press starts 2 pixels inside the image's left edge.
    const QPointF start(2, 10);
    QMouseEvent press(QEvent::MouseButtonPress, start, image->mapToGlobal(start), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(image, &press);
    const QPointF to(x, 10);
    // The move carries the left button as held, and whileDragging runs before the release while
    // the bar is visible.
    QMouseEvent move(QEvent::MouseMove, to, image->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(image, &move);
    whileDragging();
    QMouseEvent release(QEvent::MouseButtonRelease, to, image->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(image, &release);
}

TEST_F(BillsView, TheSplitterIsHeldInsideTheWindowWhileDraggedAndOnceDropped)
{
    WindowDriver w = open();
    auto* image = w.find<QWidget>("imgSplitter");
    auto* bar = w.find<QWidget>("picSplitter");
    auto* tree = w.find<QWidget>("tvTreeView");
    auto* grid = w.find<QWidget>("GridBills");
    // The window's frame width, in twips, sets the right-hand limits.
    const int width = static_cast<int>(Twips::fromPixels(w.window()->frameGeometry().width()));
    // The bar is held 500 twips inside either edge while dragging, and on a drop the tree width is
    // held 1500 twips inside. 150 pixels comes to 2250 twips here, within both limits, so it is
    // kept.
    const struct {
        const char* what;
        int pointer;   // pixels from the window's left
        int barAt;     // twips while dragging
        int treeWidth; // twips once dropped
    } cases[] = {
        {"far left", -10000, 500, 1500},
        {"far right", 10000, width - 500, width - 1500},
        {"between", 150, 2250, 2250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The pointer is given from the window's left, so the image's own x is subtracted to make
        // it image-relative.
        drag(image, c.pointer - image->x(), [&] {
            EXPECT_TRUE(bar->isVisible());
            EXPECT_EQ(bar->x(), twips(c.barAt));
            // half the image, in whole twips
            EXPECT_EQ(bar->width(), twips(static_cast<int>(Twips::fromPixels(image->width())) / 2));
        });
        EXPECT_FALSE(bar->isVisible());
        EXPECT_EQ(tree->width(), twips(c.treeWidth));
        EXPECT_EQ(image->x(), tree->width());
        EXPECT_EQ(grid->x(), twips(c.treeWidth + 80));
        // The grid starts 80 twips right of the tree and is 240 twips narrower than the rest. In
        // the "between" case it sits at 2330 and spans width − 2490.
        EXPECT_EQ(grid->width(), twips(width - (c.treeWidth + 240)));
        EXPECT_EQ(image->y(), tree->y());
        EXPECT_EQ(image->height(), tree->height());
    }
    // A move without a press moves nothing.
    const int before = bar->x();
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), image->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(image, &move);
    EXPECT_EQ(bar->x(), before);
}

TEST_F(BillsView, SizeControlsKeepsTheSplitter1500TwipsInsideTheEdges)
{
    WindowDriver w = open();
    const float width = static_cast<float>(Twips::fromPixels(w.window()->frameGeometry().width()));
    // x is passed by reference and clamped in place: 0 becomes 1500, 1500 and 4500 are kept, and
    // the full width becomes width − 1500.
    for (const auto& [asked, held] : {std::pair<float, float>{0, 1500}, {1500, 1500}, {4500, 4500},
                                      {width, width - 1500}}) {
        float x = asked;
        bills()->SizeControls(x);
        EXPECT_EQ(x, held) << asked;
        EXPECT_EQ(w.find<QWidget>("tvTreeView")->width(), twips(held)) << asked;
    }
}

} // namespace
