/*
 * Checks that a ScriptedMessages scope reports a failure when a box is shown but never looked at,
 * an answer is scripted but never used, or an answer is not one of the box's buttons, and that
 * scopes nest. failuresOf runs each case under gtest's fake reporter, so those failures come back
 * as texts instead of failing this test.
 */
#include "support/ScriptedMessages.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// The reporter's scope closes before the results are read. Each body builds its ScriptedMessages
// inside the lambda, so that object's end-of-scope checks report into the fake reporter and not
// into the real test.
QStringList failuresOf(const std::function<void()>& body)
{
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        body();
    }
    QStringList messages;
    for (int i = 0; i < results.size(); ++i)
        messages.append(QString::fromStdString(results.GetTestPartResult(i).message()));
    return messages;
}

TEST(ScriptedMessages, AnUnlookedAtOrUnusedAnswerFailsTheTest)
{
    QStringList failures = failuresOf([] {
        ScriptedMessages messages;
        MsgBox("Record saved.");
    });
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].contains("unexpected message box \"Record saved.\"")) << failures[0].toStdString();

    failures = failuresOf([] {
        ScriptedMessages messages;
        messages.reply(Msg::Yes);
        messages.replyInput("never asked");
    });
    // Two answers were scripted and no box asked for either, so there is one failure for each.
    EXPECT_EQ(failures.size(), 2);

    failures = failuresOf([] {
        ScriptedMessages messages;
        messages.reply(Msg::Retry);
        MsgBox("Delete?", Msg::YesNo);
    });
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].contains("Retry is not a button")) << failures[0].toStdString();

    // Answered or looked at: fine.
    failures = failuresOf([] {
        ScriptedMessages messages;
        messages.reply(Msg::No);
        MsgBox("Delete?", Msg::YesNo);
        MsgBox("Nothing deleted.");
        // Reading last() counts as looking at the box, so the box that took no answer is not
        // reported.
        EXPECT_EQ(messages.last().prompt, "Nothing deleted.");
    });
    EXPECT_TRUE(failures.isEmpty()) << failures.join("; ").toStdString();
}

TEST(ScriptedMessages, ScopesNestAndPutTheOuterServiceBack)
{
    ScriptedMessages outer;
    {
        ScriptedMessages inner;
        MsgBox("inner");
        // While the inner scope lives, a box reaches only that scope.
        EXPECT_EQ(inner.prompts(), QStringList{"inner"});
    }
    // Once the inner scope has ended, boxes go to the outer scope again.
    MsgBox("outer");
    EXPECT_EQ(outer.prompts(), QStringList{"outer"});
}

} // namespace
