/*
 * Wraps small string and number conversions so that zero or negative counts, out-of-range
 * positions and unparsable numbers give an empty string or zero instead of an error.
 */
#include "TextHelpers.h"

#include "platform/db/Workstation.h"

QString RightText(const QString& text, qint16 count)
{
    if (count <= 0)
        return QString();
    return text.right(count);
}

QString LeftText(const QString& text, qint32 count)
{
    if (count <= 0)
        return QString();
    return text.left(count);
}

QString MidFrom(const QString& text, const QString& start)
{
    bool ok = false;
    const int from = start.trimmed().toInt(&ok);
    // Position 1 is the first character: MidFrom("abcdef", " 3") gives "cdef", while "0", "7" or
    // "x" give an empty string.
    if (!ok || from < 1 || from > text.size())
        return QString();
    return text.mid(from - 1);
}

QString Spaces(qint32 count)
{
    return count > 0 ? QString(count, QLatin1Char(' ')) : QString();
}

QString CharFromCode(qint16 code)
{
    // The 0x80-0x9F range of Windows-1252 differs from Latin-1.
    static const char16_t cp1252High[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    // Codes 0x80 to 0x9F go through the table; any other code keeps only its low byte, so 0x141
    // gives the same character as 0x41.
    if (code >= 0x80 && code <= 0x9F)
        return QString(QChar(cp1252High[code - 0x80]));
    return QString(QChar(static_cast<char16_t>(code & 0xFF)));
}

QString IntToText(qint16 number)
{
    // 7 gives " 7" and -7 gives "-7".
    return number < 0 ? QString::number(number) : QLatin1Char(' ') + QString::number(number);
}

QString CleanUpper(const QString& text)
{
    // blanks only, as the hospital's client trims; tabs and line breaks stay
    int from = 0;
    int to = static_cast<int>(text.size());
    // Only the blank is stripped, so "\t ab " becomes "\t AB".
    while (from < to && text[from] == QLatin1Char(' '))
        ++from;
    while (to > from && text[to - 1] == QLatin1Char(' '))
        --to;
    return text.mid(from, to - from).toUpper();
}

Currency ToCurrency(const QString& text)
{
    return Currency::parse(text).value_or(Currency());
}

double ToDouble(const QString& text)
{
    return Workstation::current().toNumber(text).value_or(0.0);
}
