/*
 * Sets the range of amounts a money or numeric(p,s) column takes, in Currency's ten-thousandths,
 * and checks typed text against it before a save. holds() reads the text through Workstation and
 * Currency::parse and compares its size with beyond_; largest() and smallest() format the limit
 * for messages. refusal() and beyond() pick the too-small or the too-large wording by the sign of
 * the typed amount, and notAnAmount() covers text that is no amount at all.
 */
#include "AmountLimit.h"

#include "Workstation.h"

#include <limits>

namespace {

// 10 raised to n by repeated multiplication; callers keep n at most 18, where it still fits in
// qint64.
qint64 powerOfTen(int n)
{
    qint64 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

} // namespace

AmountLimit AmountLimit::money()
{
    // A beyond_ of 0 means no bound of its own, so holds() accepts any amount Currency::parse can
    // read.
    return AmountLimit(0, std::numeric_limits<qint64>::max(), 4);
}

AmountLimit AmountLimit::numeric(int precision, int scale)
{
    scale = qBound(0, scale, 4);
    const int whole = precision - scale;
    // A whole part above 14 digits would need 10^19 or more ten-thousandths, which is past qint64;
    // a precision below the scale also falls back to money's range.
    if (whole < 0 || whole > 14)
        return AmountLimit(0, std::numeric_limits<qint64>::max(), scale);  // money ends first
    // rounded half away from zero to the scale: half a step below the power
    // of ten already reaches it
    const qint64 halfStep = scale < 4 ? powerOfTen(4 - scale) / 2 : 0;
    // For numeric(10,2): whole is 8 and 10^12 ten-thousandths is 100,000,000. Beyond is 10^12 -
    // 50, because 99,999,999.995 rounds up to 100,000,000.00. Largest is 10^12 - 100, which is
    // 99,999,999.99. At scale 4 the half step is 0, so beyond is the power itself and largest is
    // one ten-thousandth below it.
    return AmountLimit(powerOfTen(whole + 4) - halfStep, powerOfTen(whole + 4) - powerOfTen(4 - scale), scale);
}

bool AmountLimit::holds(const QString& text) const
{
    if (!Workstation::current().isAmount(text))
        return true;
    const std::optional<Currency> amount = Currency::parse(text);
    if (!amount)
        return false;  // beyond money
    if (notNegative_ && amount->raw() < 0)
        return false;
    // The limit is symmetric, so only the size is compared; a negative amount under notNegative()
    // has already been refused.
    const qint64 raw = amount->raw() < 0 ? -amount->raw() : amount->raw();
    return beyond_ == 0 || raw < beyond_;
}

QString AmountLimit::largest() const
{
    QString picture = QStringLiteral("#,##0");
    // Scale 2 gives the picture "#,##0.00"; scale 0 leaves "#,##0".
    if (scale_ > 0)
        picture += QLatin1Char('.') + QString(scale_, QLatin1Char('0'));
    return Workstation::current().formatNumber(Currency::fromRaw(largest_), picture);
}

QString AmountLimit::smallest() const
{
    // Without notNegative() the smallest is the largest with a minus sign in front.
    return notNegative_ ? QStringLiteral("0") : QLatin1Char('-') + largest();
}

QString AmountLimit::refusal(const QString& box, const QString& typed) const
{
    const std::optional<Workstation::Decimal> amount = Workstation::current().parseAmount(typed);
    // Only a negative amount gets the too-small wording. Any other text, including text
    // Workstation cannot parse, gets the too-large one.
    if (amount && amount->negative)
        return QStringLiteral("The amount in \"%1\" (\"%2\") is too small: the smallest it takes is %3. "
                              "Nothing was saved.")
            .arg(box, typed.trimmed(), smallest());
    return QStringLiteral("The amount in \"%1\" (\"%2\") is too large: the largest it takes is %3. Nothing was saved.")
        .arg(box, typed.trimmed(), largest());
}

QString AmountLimit::beyond(const QString& typed) const
{
    const std::optional<Workstation::Decimal> amount = Workstation::current().parseAmount(typed);
    if (amount && amount->negative)
        return QStringLiteral("The amount is too small: the smallest it takes is %1.").arg(smallest());
    return QStringLiteral("The amount is too large: the largest it takes is %1.").arg(largest());
}

QString AmountLimit::notAnAmount(const QString& box, const QString& typed)
{
    return QStringLiteral("Please Enter Numeric Values in \"%1\" (it holds \"%2\"). Nothing was saved.")
        .arg(box, typed.trimmed());
}
