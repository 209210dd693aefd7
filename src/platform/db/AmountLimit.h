#pragma once

#include "Currency.h"

#include <QString>

// The amounts a money or numeric(p,s) column or parameter takes, for the
// windows' checks before a save writes anything. The server refuses an amount
// beyond its column ("Arithmetic overflow error ..."), and a text beyond money
// is no Currency at all, so a window that reads unreadable text as 0 would
// store 0 in its place.
class AmountLimit {
public:
    static AmountLimit money();
    static AmountLimit numeric(int precision, int scale);
    // The same limit with nothing below 0: an amount earned or given.
    AmountLimit notNegative() const
    {
        AmountLimit limit = *this;
        limit.notNegative_ = true;
        return limit;
    }

    // Whether the text's amount fits once rounded as the column rounds it.
    // Empty text, and text that is no amount, pass: the windows' numeric
    // checks answer for those.
    bool holds(const QString& text) const;
    // The largest amount taken, in the workstation's number format
    // ("99,999,999.99"); the smallest is its negative, or 0.
    QString largest() const;
    QString smallest() const;
    // What a window says of a box that holds more (or, below the smallest,
    // less), naming the box.
    QString refusal(const QString& box, const QString& typed) const;
    // Why an amount beyond the limit is refused, where it is typed.
    QString beyond(const QString& typed) const;
    // What a window says of a box whose text is no amount at all, naming it.
    static QString notAnAmount(const QString& box, const QString& typed);

private:
    AmountLimit(qint64 beyond, qint64 largest, int scale) : beyond_(beyond), largest_(largest), scale_(scale) {}

    qint64 beyond_;   // ten-thousandths at or beyond which (either sign) an amount does not fit; 0: money's end
    qint64 largest_;  // ten-thousandths
    int scale_;
    bool notNegative_ = false;
};
