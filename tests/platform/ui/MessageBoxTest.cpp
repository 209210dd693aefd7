/*
 * Checks MsgBox and InputBox against ScriptedMessages, which records each box and answers it with
 * the next scripted reply, or with the box's default when no reply is left. A box given no title
 * carries the application's title, and the style value combines button, icon and default-button
 * flags that ShownBox splits back out. The last test drives the real Qt boxes through ModalDriver,
 * whose queued action acts on each box while the call that showed it waits for an answer.
 */
#include "platform/ui/MessageBox.h"
#include "support/ModalDriver.h"
#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

namespace {

TEST(MsgBox, ABoxWithoutATitleCarriesTheApplicationsTitle)
{
    ScriptedMessages messages;
    // One reply only: it answers the first box, and the second box, left unanswered, returns its
    // only button.
    messages.reply(Msg::No);
    EXPECT_EQ(MsgBox("Save the record?", Msg::YesNo | Msg::Question), Msg::No);
    EXPECT_EQ(MsgBox("Saved.", Msg::Information, "Saving"), Msg::OK);
    const QList<ShownBox>& shown = messages.shown();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].title, "Quelcare");
    EXPECT_EQ(shown[0].buttons(), Msg::YesNo);
    EXPECT_EQ(shown[0].icon(), Msg::Question);
    EXPECT_EQ(shown[1].title, "Saving");
    EXPECT_EQ(shown[1].prompt, "Saved.");
}

TEST(MsgBox, UnansweredBoxesGetTheirDefaultButton)
{
    struct Case {
        int style;
        int result;
    };
    // The default is the first button unless a DefaultButtonN flag picks another, so YesNo with
    // DefaultButton2 gives No; an icon flag such as Critical does not change it.
    const QList<Case> cases = {
        {Msg::OKOnly, Msg::OK},
        {Msg::YesNo, Msg::Yes},
        {Msg::YesNo | Msg::DefaultButton2, Msg::No},
        {Msg::YesNoCancel | Msg::DefaultButton3, Msg::Cancel},
        {Msg::RetryCancel | Msg::Critical, Msg::Retry},
    };
    ScriptedMessages messages;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(MsgBox("?", c.style), c.result);
    }
    // Every box is recorded even though none was given a reply.
    EXPECT_EQ(messages.shown().size(), cases.size());
}

TEST(InputBox, ReturnsTheTextTypedOrNothingOnCancel)
{
    ScriptedMessages messages;
    // Replies are used in order: the first InputBox returns the typed text, and the second is
    // cancelled and returns empty, not its default "2023-".
    messages.replyInput("2024-0001");
    messages.cancelInput();
    EXPECT_EQ(InputBox("Case number:", "Case Number", "2023-"), "2024-0001");
    EXPECT_EQ(InputBox("Case number:", "Case Number", "2023-"), "");
    EXPECT_EQ(InputBox("Remarks:"), "") << "unanswered: the default text, here none";
    const QList<ShownBox>& shown = messages.shown();
    EXPECT_EQ(shown[0].title, "Case Number");
    EXPECT_EQ(shown[0].defaultText, "2023-");
    // The third box, shown with no title, also carries the application title.
    EXPECT_EQ(shown[2].title, "Quelcare");
}

// The real boxes, driven as a user would.
TEST(QtMessageService, ShowsModalBoxesWithTheButtonsAsked)
{
    // The action given to onNextModal runs on the next modal window while the call below waits for
    // that window to be answered.
    ModalDriver driver;
    driver.onNextModal([](ModalWindow& w) {
        EXPECT_EQ(w.caption(), "Confirm");
        EXPECT_EQ(w.text("qt_msgbox_label"), "Delete the record?");
        EXPECT_TRUE(w.find<QPushButton>("No")->isDefault());
        EXPECT_FALSE(w.has("Cancel"));
        w.escape();  // a Yes/No box wants an answer
        EXPECT_TRUE(w.window()->isVisible());
        w.click("Yes");
    });
    EXPECT_EQ(qtMessageService().msgBox("Delete the record?",
                                        Msg::YesNo | Msg::Question | Msg::DefaultButton2, "Confirm"),
              Msg::Yes);

    // A Retry/Cancel box does close on Escape, and the answer is Cancel.
    driver.onNextModal([](ModalWindow& w) { w.escape(); });
    EXPECT_EQ(qtMessageService().msgBox("Retry?", Msg::RetryCancel, "Retry"), Msg::Cancel);

    driver.onNextModal([](ModalWindow& w) {
        EXPECT_EQ(w.text("lblPrompt"), "Case number:");
        EXPECT_EQ(w.text("txtInput"), "2023-");
        w.type("txtInput", "2024-0001");
        w.click("cmdOK");
    });
    EXPECT_EQ(qtMessageService().inputBox("Case number:", "Case Number", "2023-"), "2024-0001");

    driver.onNextModal([](ModalWindow& w) {
        // Text typed before Cancel is discarded, so the result is empty.
        w.type("txtInput", "typed");
        w.click("cmdCancel");
    });
    EXPECT_EQ(qtMessageService().inputBox("Case number:", "Case Number", ""), "");
}

} // namespace
