#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QtGlobal>

#include <compare>
#include <optional>

// Money: a 64-bit integer count of ten-thousandths. Conversions round to the
// nearest ten-thousandth, a tie going to the even digit, as the hospital's
// client always did. Never a binary float in between.
class Currency {
public:
    static constexpr qint64 Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(qint64 tenThousandths) { Currency c; c.raw_ = tenThousandths; return c; }
    static constexpr Currency fromInt(qint64 whole) { return fromRaw(whole * Scale); }
    static Currency fromDouble(double value);
    // The amount a text reads as, when the text is an amount (Workstation::parseAmount).
    static std::optional<Currency> parse(const QString& text);

    constexpr qint64 raw() const { return raw_; }
    double toDouble() const { return static_cast<double>(raw_) / Scale; }
    // Plain text: no grouping, as many decimals as needed ("1234.5", "-0.25", "0").
    QString toString() const;
    // Rounded to the given number of decimals (0..4), ties to even.
    Currency rounded(int decimals) const;
    // An even share: the amount divided by a whole number of parts (not 0),
    // exactly, then rounded to the given decimals (0..4) half away from zero,
    // so a half cent goes to the next cent.
    Currency share(qint64 parts, int decimals = 2) const;
    // The total shared out in proportion to the weights, each share rounded to
    // the given decimals; the last share takes what rounding left, so the
    // shares add up to the total exactly. All zero weights share nothing out
    // but the last, which takes the whole.
    static QList<Currency> spread(Currency total, const QList<Currency>& weights, int decimals = 2);

    constexpr Currency operator-() const { return fromRaw(-raw_); }
    constexpr Currency operator+(Currency o) const { return fromRaw(raw_ + o.raw_); }
    constexpr Currency operator-(Currency o) const { return fromRaw(raw_ - o.raw_); }
    Currency& operator+=(Currency o) { raw_ += o.raw_; return *this; }
    Currency& operator-=(Currency o) { raw_ -= o.raw_; return *this; }
    Currency operator*(qint64 n) const { return fromRaw(raw_ * n); }
    Currency operator*(double factor) const;
    Currency operator*(Currency o) const;
    Currency operator/(double divisor) const;

    constexpr auto operator<=>(const Currency&) const = default;
    constexpr bool isZero() const { return raw_ == 0; }

private:
    qint64 raw_ = 0;
};

Q_DECLARE_METATYPE(Currency)
