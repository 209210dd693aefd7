/*
 * Does Currency's arithmetic on exact integers. Helpers divide in 128 bits and round either
 * half-to-even or half-away-from-zero. parse() turns the digits Workstation reads from a text into
 * ten-thousandths without any float in between. rounded(), share() and spread() all round to a
 * step of 10^(4 - decimals) ten-thousandths. spread() makes its last share absorb the rounding
 * remainder. Only fromDouble() and the double operators go through a double, and they round
 * half-to-even with nearbyint.
 */
#include "Currency.h"

#include "Workstation.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace {

// Round a ratio num/den (den > 0) to the nearest integer, ties to even.
__int128 divRoundHalfEven(__int128 num, __int128 den)
{
    // Working on the magnitude makes ties symmetric: 25/10 gives 2 and -25/10 gives -2, while
    // 35/10 gives 4.
    const bool neg = num < 0;
    if (neg)
        num = -num;
    __int128 q = num / den;
    const __int128 r = num % den;
    if (2 * r > den || (2 * r == den && (q & 1)))
        ++q;
    return neg ? -q : q;
}

// Round a ratio num/den (den > 0) to the nearest integer, ties away from zero.
__int128 divRoundHalfAway(__int128 num, __int128 den)
{
    // 25/10 gives 3 and -25/10 gives -3; a remainder of exactly half always goes up in size.
    const bool neg = num < 0;
    if (neg)
        num = -num;
    __int128 q = num / den;
    if (2 * (num % den) >= den)
        ++q;
    return neg ? -q : q;
}

qint64 roundHalfEven(double v)
{
    // nearbyint follows the current rounding mode, which is to-nearest-even by default
    const int old = std::fegetround();
    // The caller's rounding mode is restored afterwards, so the change never leaks out of this
    // call.
    if (old != FE_TONEAREST)
        std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(v);
    if (old != FE_TONEAREST)
        std::fesetround(old);
    return static_cast<qint64>(r);
}

} // namespace

Currency Currency::fromDouble(double value)
{
    // The doubles nearest money's ends stand for them (no double holds
    // 922,337,203,685,477.5807); a count beyond 64 bits has no integer.
    const double scaled = value * Scale;
    // 2^63 is the first double whose count has no qint64; anything from there up clamps to the
    // largest count. Anything below -2^63 clamps to the smallest, and -2^63 itself still fits.
    if (scaled >= 9223372036854775808.0)
        return fromRaw(std::numeric_limits<qint64>::max());
    if (scaled < -9223372036854775808.0)
        return fromRaw(std::numeric_limits<qint64>::min());
    return fromRaw(roundHalfEven(scaled));
}

std::optional<Currency> Currency::parse(const QString& text)
{
    const auto d = Workstation::current().parseAmount(text);
    if (!d)
        return std::nullopt;
    // Exact decimal arithmetic on the digits; the fifth decimal on decides the rounding.
    __int128 intPart = 0;
    for (QChar c : d->integerDigits) {
        intPart = intPart * 10 + (c.unicode() - '0');
        // Stops on a huge integer part before the arithmetic below gets near 128 bits.
        if (intPart > (__int128(1) << 100))
            return std::nullopt;
    }
    __int128 frac = 0;
    __int128 den = 1;
    // Only the first 24 fraction digits are read; any later ones are ignored.
    for (QChar c : d->fractionDigits.left(24)) {
        frac = frac * 10 + (c.unicode() - '0');
        den *= 10;
    }
    const __int128 num = intPart * den * Scale + frac * Scale;
    // "1.23455": num is 1*10^5*10^4 + 23455*10^4 = 1,234,550,000, and den is 10^5. That gives
    // 12345.5, a tie, so the odd 12345 becomes 12346, which is 1.2346.
    const __int128 raw = divRoundHalfEven(num, den);
    // beyond the money range: no amount, rather than one wrapped round
    if (raw > std::numeric_limits<qint64>::max())
        return std::nullopt;
    // The magnitude is at most the qint64 maximum, so negating it always fits.
    return fromRaw(d->negative ? -qint64(raw) : qint64(raw));
}

QString Currency::toString() const
{
    const qint64 a = raw_ < 0 ? -raw_ : raw_;
    QString s = QString::number(a / Scale);
    qint64 frac = a % Scale;
    if (frac) {
        // A raw of -2500 gives "0", then "2500" chopped to "25", then "-0.25".
        QString f = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0')))
            f.chop(1);
        s += QLatin1Char('.') + f;
    }
    return raw_ < 0 ? QLatin1Char('-') + s : s;
}

Currency Currency::rounded(int decimals) const
{
    decimals = qBound(0, decimals, 4);
    qint64 step = 1;
    // Two decimals give a step of 100. A raw of 12350 (1.2350) divides to 123.5, and that tie goes
    // to the even 124, giving 1.24.
    for (int i = decimals; i < 4; ++i)
        step *= 10;
    return fromRaw(qint64(divRoundHalfEven(raw_, step) * step));
}

Currency Currency::share(qint64 parts, int decimals) const
{
    // Zero parts give a zero amount rather than a division by zero.
    if (parts == 0)
        return {};
    qint64 step = 1;
    for (int i = qBound(0, decimals, 4); i < 4; ++i)
        step *= 10;
    __int128 num = raw_;
    __int128 den = static_cast<__int128>(parts) * step;
    // The signs are moved onto the numerator so the divisor stays positive, as the rounding
    // helpers need.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    // 1.00 in 3 parts at 2 decimals: 10000/300 is 33 with remainder 100, below half, so the result
    // is 0.33. 0.01 in 2 parts: 100/200 is exactly half, so it rounds up to 0.01.
    return fromRaw(qint64(divRoundHalfAway(num, den) * step));
}

QList<Currency> Currency::spread(Currency total, const QList<Currency>& weights, int decimals)
{
    // Summed in 128 bits so many large weights cannot overflow.
    __int128 sum = 0;
    for (Currency w : weights)
        sum += w.raw();
    qint64 step = 1;
    for (int i = qBound(0, decimals, 4); i < 4; ++i)
        step *= 10;
    QList<Currency> shares;
    Currency given;
    for (int i = 0; i < weights.size(); ++i) {
        // Empty weights give an empty list. The last share is the total less what the others got,
        // so the shares add up to the total exactly.
        if (i == weights.size() - 1) {
            shares.append(total - given);
            break;
        }
        __int128 num = static_cast<__int128>(total.raw()) * weights[i].raw();
        __int128 den = sum * step;
        if (den < 0) {
            num = -num;
            den = -den;
        }
        // 10.00 over weights 1, 1, 1 at 2 decimals: 10^9 / (30000*100) is 333.3, which gives 3.33
        // twice; the last share gets 3.34. A zero weight sum leaves every share but the last at 0.
        const Currency share = den == 0 ? Currency() : fromRaw(divRoundHalfEven(num, den) * step);
        shares.append(share);
        given += share;
    }
    return shares;
}

Currency Currency::operator*(double factor) const
{
    return fromRaw(roundHalfEven(static_cast<double>(raw_) * factor));
}

Currency Currency::operator*(Currency o) const
{
    // The product of two counts is in 10^-8 units, so dividing by Scale brings it back: 1.5 * 2.0
    // is 15000*20000/10000 = 30000, which is 3.0.
    return fromRaw(qint64(divRoundHalfEven(static_cast<__int128>(raw_) * o.raw_, Scale)));
}

Currency Currency::operator/(double divisor) const
{
    return fromRaw(roundHalfEven(static_cast<double>(raw_) / divisor));
}
