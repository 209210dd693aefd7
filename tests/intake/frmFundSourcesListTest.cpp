// The fund-source picker and editor on the embedded server: its three states,
// the active list against the full one, and a name with a quote.
#include "IntakeTestSupport.h"
#include "support/TextLimitChecks.h"

#include "intake/frmFundSourcesList.h"
#include "platform/ui/FlexGrid.h"
#include "shell/Globals.h"

#include <QImage>
#include <QPushButton>

using namespace intaketest;

namespace {

class FundSourcesList : public IntakeSheetTest {
protected:
    ModalDriver driver;

    // Shows the window modally and acts on it; returns once it has closed.
    void withPicker(const ModalDriver::Action& action)
    {
        driver.onNextModal(action);
        forms().get<frmFundSourcesList>()->showModal();
        driver.waitForModals();
    }
    static QStringList columnOf(ModalWindow& w, const QString& list, int col)
    {
        QStringList values;
        const auto* grid = w.find<FlexGrid>(list);
        for (int row = 1; row < grid->rows(); ++row)
            values.append(grid->textMatrix(row, col));
        return values;
    }
    QStringList names(const QString& where)
    {
        QStringList values;
        for (Recordset rs = db().open(sql("SELECT FundSource FROM tbQELFundSource " + where)); !rs.eof(); rs.moveNext())
            values.append(rs.text(0));
        return values;
    }
};

TEST_F(FundSourcesList, ThePickerListsActiveFundSourcesTheEditorAllWithTheirStatus)
{
    withPicker([this](ModalWindow& w) {
        EXPECT_EQ(w.caption(), "List of Fund Sources");
        EXPECT_TRUE(w.isVisible("fraFundSources"));
        EXPECT_FALSE(w.isVisible("fraFundSourceListAll"));
        EXPECT_EQ(columnOf(w, "MSHFlexFundSourceList", 1), names("WHERE Status = 1"));
        EXPECT_TRUE(w.isEnabled("MSHFlexFundSourceList"));
        EXPECT_EQ(w.find<FlexGrid>("MSHFlexFundSourceList")->textMatrix(0, 1), "Fund Sources");

        // Anywhere in the name, whatever the letter case.
        w.type("txtSearchBox", "fund");
        w.click("cmdButton(3)");
        EXPECT_EQ(columnOf(w, "MSHFlexFundSourceList", 1),
                  (QStringList{"CONGRESSIONAL DISTRICT FUND", "HOSPITAL CHARITY FUND"}));

        w.click("cmdButton(1)");  // Add/Edit
        EXPECT_FALSE(w.isVisible("fraFundSources"));
        EXPECT_TRUE(w.isVisible("fraFundSourceListAll"));
        EXPECT_EQ(columnOf(w, "MSHFlexFundSourceListAll", 1), names(""));
        const QStringList active = columnOf(w, "MSHFlexFundSourceListAll", 2);
        EXPECT_EQ(active.count("False"), 2);
        EXPECT_EQ(active.count("True"), names("WHERE Status = 1").size());
        EXPECT_EQ(w.find<FlexGrid>("MSHFlexFundSourceListAll")->textMatrix(0, 2), "Active");
        EXPECT_FALSE(w.isEnabled("txtFundSourceName(0)"));

        // Enter in a box of the editor searches the full list with its search box.
        w.type("txtFundSourceName(2)", "governor");
        w.key("txtFundSourceName(1)", Qt::Key_Return);
        EXPECT_EQ(columnOf(w, "MSHFlexFundSourceListAll", 1), QStringList{"PROVINCIAL GOVERNOR'S FUND"});
        w.click("cmdButton(5)");  // Close: back to the picker
        w.click("cmdButton(0)");
    });
    EXPECT_FALSE(sheet()->blnSelected);
}

TEST_F(FundSourcesList, EditingMovesThroughItsStatesAndSavesNamesWithABackQuote)
{
    gSelectedFundSource = QStringLiteral("EARLIER CHOICE");
    withPicker([this](ModalWindow& w) {
        w.click("cmdButton(1)");
        // No name: nothing is saved.
        w.click("cmdButton(4)");
        EXPECT_EQ(messages.last().prompt, "No data was Saved.");
        EXPECT_EQ(messages.last().title, "Message");

        // A new fund source: the server gives it a code.
        w.type("txtFundSourceName(1)", "O'Neil Foundation");
        w.check("chkStatus");
        w.click("cmdButton(4)");
        EXPECT_EQ(messages.last().prompt, "Saved!");
        EXPECT_EQ(messages.last().icon(), Msg::Information);
        EXPECT_EQ(value("SELECT Code || '/' || Status FROM tbQELFundSource WHERE FundSource = 'O`Neil Foundation'"),
                  "008/1");
        EXPECT_TRUE(columnOf(w, "MSHFlexFundSourceListAll", 1).contains("O`Neil Foundation"));
        EXPECT_EQ(w.text("txtFundSourceName(1)"), "");
        EXPECT_FALSE(w.isChecked("chkStatus"));

        // Editing one: Close reads Clear; Save changes the one with that code and stays.
        w.doubleClickItem("MSHFlexFundSourceListAll", "O`Neil Foundation");
        EXPECT_EQ(w.text("txtFundSourceName(0)"), "008");
        EXPECT_TRUE(w.isChecked("chkStatus"));
        EXPECT_EQ(w.text("cmdButton(5)"), "Clear");
        w.type("txtFundSourceName(1)", "O'NEIL FOUNDATION");
        w.check("chkStatus", false);
        w.click("cmdButton(4)");
        EXPECT_EQ(messages.last().prompt, "Saved!");
        EXPECT_EQ(value("SELECT FundSource || '/' || Status FROM tbQELFundSource WHERE Code = '008'"),
                  "O`NEIL FOUNDATION/0");
        EXPECT_EQ(value("SELECT COUNT(*) FROM tbQELFundSource"), "8");
        EXPECT_EQ(w.text("cmdButton(5)"), "Clear");
        EXPECT_EQ(w.text("txtFundSourceName(0)"), "");

        // Clear empties the boxes and stays; Close goes back to the picker with its old list.
        w.doubleClickItem("MSHFlexFundSourceListAll", "DSWD AICS");
        w.click("cmdButton(5)");
        EXPECT_EQ(w.text("cmdButton(5)"), "Close");
        EXPECT_EQ(w.text("txtFundSourceName(1)"), "");
        EXPECT_TRUE(w.isVisible("fraFundSourceListAll"));
        const QStringList pickerBefore = columnOf(w, "MSHFlexFundSourceList", 1);
        w.click("cmdButton(5)");
        EXPECT_TRUE(w.isVisible("fraFundSources"));
        EXPECT_EQ(columnOf(w, "MSHFlexFundSourceList", 1), pickerBefore);
        w.click("cmdButton(3)");
        EXPECT_EQ(columnOf(w, "MSHFlexFundSourceList", 1).count(), pickerBefore.count());  // now inactive

        w.doubleClickItem("MSHFlexFundSourceList", "DSWD AICS");
    });
    EXPECT_EQ(messages.count(), 3);
    EXPECT_TRUE(sheet()->blnSelected);
    EXPECT_EQ(gSelectedFundSource, "DSWD AICS");
    EXPECT_FALSE(forms().get<frmFundSourcesList>()->isLoaded());
}

TEST_F(FundSourcesList, ANameHoldsWhatItsColumnHolds)
{
    withPicker([this](ModalWindow& w) {
        w.click("cmdButton(1)");
        expectBoxHolds(w, messages, "txtFundSourceName(1)", 100, QLatin1Char('z'));
        w.click("cmdButton(4)");
        EXPECT_EQ(messages.last().prompt, "Saved!");
        EXPECT_EQ(names("WHERE length(FundSource) >= 100"), QStringList{QString(100, QLatin1Char('z'))});
        w.click("cmdButton(5)");
        w.click("cmdButton(0)");
    });
}


// The picker answers the keyboard: Enter chooses the highlighted fund source,
// Tab reaches the buttons, which show the focus and take Enter, and Escape
// closes without a choice.
TEST_F(FundSourcesList, EnterChoosesTheHighlightedRowAndEscapeClosesWithoutAChoice)
{
    QString second;
    withPicker([&](ModalWindow& w) {
        ASSERT_EQ(w.focused(), "MSHFlexFundSourceList");
        second = w.find<FlexGrid>("MSHFlexFundSourceList")->textMatrix(2, 1);
        w.press(Qt::Key_Down);
        w.press(Qt::Key_Return);
    });
    EXPECT_TRUE(sheet()->blnSelected);
    EXPECT_EQ(gSelectedFundSource, second);
    EXPECT_FALSE(forms().get<frmFundSourcesList>()->isLoaded());

    gSelectedFundSource = QStringLiteral("EARLIER CHOICE");
    withPicker([](ModalWindow& w) {
        ASSERT_EQ(w.focused(), "MSHFlexFundSourceList");
        w.press(Qt::Key_Escape);
    });
    EXPECT_FALSE(sheet()->blnSelected);
    EXPECT_EQ(gSelectedFundSource, "EARLIER CHOICE");
    EXPECT_FALSE(forms().get<frmFundSourcesList>()->isLoaded());

    // Tab leaves the list for the buttons; the focused one shows it and takes Enter.
    QString first;
    withPicker([&](ModalWindow& w) {
        first = w.find<FlexGrid>("MSHFlexFundSourceList")->textMatrix(1, 1);
        QStringList reached;
        for (int i = 0; i < 8 && w.focused() != "cmdButton(2)"; ++i) {
            w.press(Qt::Key_Tab);
            reached << w.focused();
        }
        ASSERT_EQ(w.focused(), "cmdButton(2)") << reached.join(' ').toStdString();
        auto* select = w.find<QPushButton>("cmdButton(2)");
        EXPECT_TRUE(select->isDefault()) << "the focused button is the one Enter presses";
        const QImage focusedLook = select->grab().toImage();
        w.find<QWidget>("txtSearchBox")->setFocus(Qt::TabFocusReason);
        EXPECT_NE(select->grab().toImage(), focusedLook) << "the focus does not show on the button";
        select->setFocus(Qt::TabFocusReason);
        w.press(Qt::Key_Return);
    });
    EXPECT_TRUE(sheet()->blnSelected);
    EXPECT_EQ(gSelectedFundSource, first);
}

} // namespace
