#include "platform/ui/TextLimit.h"

#include "platform/ui/Form.h"

#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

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

TEST(TextLimit, AWindowsBoxesAreLimitedFromOneTableAndAWrongNameIsTheTablesFault)
{
    QWidget window;
    auto* line = new QLineEdit(&window);
    line->setObjectName(QStringLiteral("txtName"));
    auto* inner = new QWidget(&window);  // boxes are found at any depth
    auto* memo = new QPlainTextEdit(inner);
    memo->setObjectName(QStringLiteral("txtRemarks"));
    auto* combo = new QComboBox(inner);
    combo->setObjectName(QStringLiteral("cmbStatus"));
    combo->setEditable(true);
    limitTexts(&window, {{"txtName", 5}, {"txtRemarks", 8}, {"cmbStatus", 3}});

    expectLimited({[&] { return line->text(); }, [&](const QString& t) { line->insert(t); }}, 5);
    expectLimited({[&] { return memo->toPlainText(); }, [&](const QString& t) { memo->insertPlainText(t); }}, 8);
    expectLimited({[&] { return combo->currentText(); }, [&](const QString& t) { combo->lineEdit()->insert(t); }},
                  3);

    auto* button = new QPushButton(&window);
    button->setObjectName(QStringLiteral("cmdSave"));
    auto* list = new QComboBox(&window);  // not editable: no text to limit
    list->setObjectName(QStringLiteral("cboList"));
    for (const char* name : {"txtMissing", "cmdSave", "cboList"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(limitTexts(&window, {{name, 5}}), FormError);
    }
}
