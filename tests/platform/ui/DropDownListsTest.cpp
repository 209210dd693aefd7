// Every drop-down list opens on the entry its box shows, and Enter there keeps it.
#include "platform/ui/Forms.h"
#include "support/DropDowns.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Opens the box through the support helper, which returns the text the list highlights, and checks
// that the popup really became visible before handing that text back.
QString openedOn(QComboBox* box)
{
    const QString highlighted = dropdowns::open(box);
    EXPECT_TRUE(box->view()->isVisible());
    return highlighted;
}

TEST(DropDownLists, OpenOnTheEntryTheBoxShowsAndEnterKeepsIt)
{
    // A Forms object is kept alive for the whole test, around every box built below.
    Forms registry;
    struct Case {
        const char* name;
        bool editable;
        int index;          // set first (-1: none)
        const char* text;   // then the box's text, for a box that takes text (null: none)
        const char* highlighted;
        const char* after;  // the box's text after Enter
    };
    // The third case sets no index, yet "old case" still highlights "OLD CASE", so the match
    // ignores case; in the fourth the text matches no entry, nothing is highlighted, and Enter
    // keeps the typed "REOPENED" rather than choosing an entry.
    const Case cases[] = {
        {"a chosen entry", false, 2, nullptr, "CLOSED CASE", "CLOSED CASE"},
        {"a text a loader wrote over the first entry", true, 0, "OLD CASE", "OLD CASE", "OLD CASE"},
        {"the same entry in other letters", true, -1, "old case", "OLD CASE", "OLD CASE"},
        {"a text that is no entry", true, 0, "REOPENED", "", "REOPENED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        // The layout takes over the box, and both go when the window leaves scope at the end of
        // each pass.
        auto* layout = new QVBoxLayout(&window);
        auto* box = new QComboBox;
        layout->addWidget(box);
        box->setEditable(c.editable);
        box->addItems({"NEW CASE", "OLD CASE", "CLOSED CASE"});
        // The index is set before the edit text, so in the second case index 0 still names "NEW
        // CASE" while the box shows "OLD CASE"; the expected highlight shows that the shown text,
        // not the index, decides.
        box->setCurrentIndex(c.index);
        if (c.text)
            box->setEditText(QLatin1String(c.text));
        window.show();
        QApplication::setActiveWindow(&window);

        EXPECT_EQ(openedOn(box), QLatin1String(c.highlighted));
        // Enter goes to the popup's view, and processEvents lets the popup close and the box take
        // the choice before the checks.
        QTest::keyClick(box->view(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_FALSE(box->view()->isVisible());
        EXPECT_EQ(box->currentText(), QLatin1String(c.after));
    }
}

// Moving in the list still chooses, from the entry shown or from none.
TEST(DropDownLists, AnArrowThenEnterChoosesTheNeighbour)
{
    Forms registry;
    // "REOPENED" is no entry, so the Down arrow starts from no entry; only for "NEW CASE" is the
    // neighbour known in advance.
    for (const char* shown : {"NEW CASE", "REOPENED"}) {
        SCOPED_TRACE(shown);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* box = new QComboBox;
        layout->addWidget(box);
        box->setEditable(true);
        box->addItems({"NEW CASE", "OLD CASE", "CLOSED CASE"});
        box->setEditText(QLatin1String(shown));
        window.show();
        QApplication::setActiveWindow(&window);
        openedOn(box);
        QTest::keyClick(box->view(), Qt::Key_Down);
        // The entry the arrow reached is read from the view before Enter, to compare with what the
        // box shows afterwards.
        const QString moved = box->view()->currentIndex().data().toString();
        EXPECT_FALSE(moved.isEmpty());
        QTest::keyClick(box->view(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_FALSE(box->view()->isVisible());
        EXPECT_EQ(box->currentText(), moved);
        if (QLatin1String(shown) == QLatin1String("NEW CASE"))
            EXPECT_EQ(moved, "OLD CASE");
    }
}

} // namespace
