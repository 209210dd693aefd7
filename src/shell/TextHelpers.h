#pragma once

#include "platform/db/Currency.h"

#include <QString>

// Small text and number conversions every window uses.

QString RightText(const QString& text, qint16 count);
QString LeftText(const QString& text, qint32 count);
// The rest of the text from a 1-based position given as text; empty past the end.
QString MidFrom(const QString& text, const QString& start);
QString Spaces(qint32 count);
// The character of a code in the workstation's ANSI code page (Windows-1252).
QString CharFromCode(qint16 code);
// Decimal text with a leading blank for zero and positive numbers.
QString IntToText(qint16 number);
QString CleanUpper(const QString& text);
// 0 when the text is not numeric.
Currency ToCurrency(const QString& text);
double ToDouble(const QString& text);
