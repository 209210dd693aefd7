#pragma once

#include <QString>

// The most characters of a case number: the server hands out no longer ones and
// the intake sheet and tool record hold no more (the patient master takes 15).
constexpr int kCaseNumberLength = 10;

// "The case number <n> has <k> characters; a case number has at most 10."
QString CaseNumberTooLong(const QString& number);
