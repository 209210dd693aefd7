/*
 * Turns the partition window's box texts into amounts and amounts back into text. A full parse in
 * the workstation's format is tried first, and only a text it rejects is read up to its first
 * stray character. Both results are rounded to two decimals, and amounts are written either
 * grouped or plain.
 */
#include "PartitionAmounts.h"

#include "platform/db/Workstation.h"

#include <limits>

namespace PartitionAmounts {

Currency leadingValue(const QString& text)
{
    bool negative = false;
    bool sawSign = false;
    bool sawPoint = false;
    bool sawDigit = false;
    qint64 whole = 0;
    qint64 fraction = 0;  // ten-thousandths
    // Each decimal digit adds place ten-thousandths, and place shrinks tenfold. The fifth decimal
    // only decides rounding: "12.34567" gives fraction 3456, rounds up, and ends at raw 123457.
    qint64 place = Currency::Scale / 10;
    bool roundUp = false;
    for (const QChar c : text) {
        if (c == QLatin1Char(' '))
            continue;
        if (!sawSign && !sawDigit && !sawPoint && (c == QLatin1Char('-') || c == QLatin1Char('+'))) {
            sawSign = true;
            negative = c == QLatin1Char('-');
        } else if (c.isDigit() && c.unicode() < 128) {
            sawDigit = true;
            const int d = c.digitValue();
            // The bound keeps whole*Scale plus a full fraction and the rounding unit inside
            // qint64.
            if (!sawPoint) {
                // beyond money: the digits that fit (Save refuses the text)
                if (whole > (std::numeric_limits<qint64>::max() / Currency::Scale - 1 - d) / 10)
                    break;
                whole = whole * 10 + d;
            } else if (place > 0) {
                fraction += d * place;
                place /= 10;
            } else if (place == 0) {
                roundUp = d >= 5;
                place = -1;
            }
        } else if (c == QLatin1Char('.') && !sawPoint) {
            sawPoint = true;
        } else {
            break;
        }
    }
    if (!sawDigit)
        return Currency();
    qint64 raw = whole * Currency::Scale + fraction + (roundUp ? 1 : 0);
    return Currency::fromRaw(negative ? -raw : raw);
}

Currency shownAmount(const QString& text)
{
    if (const std::optional<Currency> c = Currency::parse(text))
        return c->rounded(2);
    return leadingValue(text).rounded(2);
}

QString grouped(Currency amount)
{
    return Workstation::current().formatAmount(amount);
}

QString plain(Currency amount)
{
    return amount.toString();
}

} // namespace PartitionAmounts
