#include "platform/ui/TextLimit.h"

#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// One box of either kind, driven the same way.
struct Box {
    std::function<QString()> text;
    std::function<void(const QString&)> paste;  // at the cursor, as Ctrl+V does
};

void expectLimited(const Box& box, int limit)
{
    ScriptedMessages messages;
    box.paste(QString(limit - 2, QLatin1Char('a')));
    EXPECT_EQ(messages.count(), 0);

    // a paste that does not fit is refused whole, with a word
    box.paste(QStringLiteral("xyz"));
    EXPECT_EQ(box.text(), QString(limit - 2, QLatin1Char('a')));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().prompt,
              QStringLiteral("The text does not fit: this box holds at most %1 characters, and it would have %2. "
                             "Nothing was added.")
                  .arg(limit)
                  .arg(limit + 1));

    // what fits goes in, up to the last character the column holds
    box.paste(QStringLiteral("yz"));
    EXPECT_EQ(box.text().size(), limit);
    EXPECT_TRUE(box.text().endsWith(QStringLiteral("ayz")));
    // a key past the limit does not go in (no message for each key)
    box.paste(QStringLiteral("!"));
    EXPECT_EQ(box.text().size(), limit);
    EXPECT_EQ(messages.count(), 1);
}

} // namespace

TEST(TextLimit, BoxesKeepToTheirColumnsLengthAndSayWhenAPasteDoesNotFit)
{
    for (int limit : {5, 4000}) {
        SCOPED_TRACE(limit);
        QLineEdit line;
        limitText(&line, limit);
        expectLimited({[&] { return line.text(); }, [&](const QString& t) { line.insert(t); }}, limit);

        QPlainTextEdit plain;
        limitText(&plain, limit);
        expectLimited({[&] { return plain.toPlainText(); }, [&](const QString& t) { plain.insertPlainText(t); }},
                      limit);
    }
}
