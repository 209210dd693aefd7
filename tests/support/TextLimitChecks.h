#pragma once

#include "ModalDriver.h"
#include "ScriptedMessages.h"

#include <gtest/gtest.h>

// What a limited box says to a paste that does not fit.
inline QString tooLongPrompt(int limit, int tried)
{
    return QStringLiteral("The text does not fit: this box holds at most %1 characters, and it would have %2. "
                          "Nothing was added.")
        .arg(limit)
        .arg(tried);
}

// Empties the box, pastes one character more than it holds (refused whole,
// with a word), then exactly what it holds, which it keeps.
inline void expectBoxHolds(WindowDriver& w, ScriptedMessages& messages, const QString& box, int length,
                           QChar fill = QLatin1Char('y'))
{
    SCOPED_TRACE(box.toStdString());
    w.type(box, QString());
    messages.clear();
    w.paste(box, QString(length + 1, QLatin1Char('x')));
    EXPECT_EQ(w.text(box), QString());
    EXPECT_EQ(messages.prompts(), QStringList{tooLongPrompt(length, length + 1)});
    w.paste(box, QString(length, fill));
    EXPECT_EQ(w.text(box), QString(length, fill));
    messages.clear();
}
