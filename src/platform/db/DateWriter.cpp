/*
 * Writes dates and times by a Qt date/time format string. DateTimeParts holds the fields of a
 * QDateTime. The DateWriter constructor reads the format once into tokens for the fields it
 * handles: day, month, 2- or 4-digit year, hours, minutes, seconds, milliseconds, AP/ap, and
 * non-letter literals. Any other letter, any quote, or any unhandled run length sets byQt_ and
 * leaves no tokens. append() writes the tokens' digits straight into the QString's buffer, and
 * hands the whole format to QLocale::c() when writes(p) is false.
 */
#include "DateWriter.h"

#include <QLocale>

DateTimeParts DateTimeParts::of(const QDateTime& dt)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    return DateTimeParts{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec()};
}

DateTimeParts DateTimeParts::of(const QDate& d)
{
    // A date alone stands for its midnight.
    return DateTimeParts{d.year(), d.month(), d.day(), 0, 0, 0, 0};
}

bool DateTimeParts::isValid() const
{
    return QDate::isValid(year, month, day) && QTime::isValid(hour, minute, second, msec);
}

QDateTime DateTimeParts::toDateTime() const
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, msec));
}

namespace {

int runLength(const QString& s, qsizetype at)
{
    // Counts how many times the character at `at` repeats from there; it is always at least 1, so
    // "yyyy-MM" at 0 gives 4.
    int n = 1;
    while (at + n < s.size() && s[at + n] == s[at])
        ++n;
    return n;
}

// Writes v with at least `width` digits; v is at most 9999.
inline char16_t* writeNumber(char16_t* to, int v, int width)
{
    // the usual fields: one or two digits, or a year of four
    if (width <= 2 && v >= 0 && v < 100) {
        // Width 1 writes a single digit only below 10; a value of 10 or more takes two digits
        // either way.
        if (v < 10 && width < 2) {
            *to = static_cast<char16_t>(u'0' + v);
            return to + 1;
        }
        to[0] = static_cast<char16_t>(u'0' + v / 10);
        to[1] = static_cast<char16_t>(u'0' + v % 10);
        return to + 2;
    }
    if (width == 4 && v >= 1000 && v <= 9999) {
        to[0] = static_cast<char16_t>(u'0' + v / 1000);
        to[1] = static_cast<char16_t>(u'0' + v / 100 % 10);
        to[2] = static_cast<char16_t>(u'0' + v / 10 % 10);
        to[3] = static_cast<char16_t>(u'0' + v % 10);
        return to + 4;
    }
    // The general case writes the digits backwards and then left-pads them to the width:
    // milliseconds 7 at width 3 give "007", and a year of 999 at width 4 gives "0999".
    char16_t digits[8];
    int n = 0;
    do {
        digits[n++] = static_cast<char16_t>(u'0' + v % 10);
        v /= 10;
    } while (v > 0 && n < 8);
    for (int pad = n; pad < width; ++pad)
        *to++ = u'0';
    while (n > 0)
        *to++ = digits[--n];
    return to;
}

} // namespace

DateWriter::DateWriter(const QString& qtFormat) : format_(qtFormat)
{
    // Stops at the first part this writer does not handle, since Qt then writes the whole format.
    for (qsizetype i = 0; i < format_.size() && !byQt_;) {
        const QChar c = format_[i];
        const int n = runLength(format_, i);
        // Adds a field token and moves past the whole run it came from.
        auto take = [&](Field f, int length) {
            tokens_.append(Token{f, QChar()});
            i += length;
        };
        switch (c.unicode()) {
        case u'd':
            if (n > 2) byQt_ = true; else take(n == 1 ? Field::Day : Field::Day2, n);
            break;
        case u'M':
            if (n > 2) byQt_ = true; else take(n == 1 ? Field::Month : Field::Month2, n);
            break;
        case u'y':
            // Only "yy" and "yyyy" are written here; "y" and "yyy" go to Qt.
            if (n != 2 && n != 4) byQt_ = true; else take(n == 2 ? Field::Year2 : Field::Year4, n);
            break;
        case u'h':
            if (n > 2) byQt_ = true; else take(n == 1 ? Field::Hour : Field::Hour2, n);
            break;
        case u'H':
            if (n > 2) byQt_ = true; else take(n == 1 ? Field::Hour24 : Field::Hour24_2, n);
            break;
        case u'm':
            if (n > 2) byQt_ = true; else take(n == 1 ? Field::Minute : Field::Minute2, n);
            break;
        case u's':
            if (n > 2) byQt_ = true; else take(n == 1 ? Field::Second : Field::Second2, n);
            break;
        case u'z':
            if (n != 3) byQt_ = true; else take(Field::Msec3, n);
            break;
        case u'A':
        case u'a': {
            const QChar p = c == u'A' ? QChar(u'P') : QChar(u'p');
            // A single 'A' must be directly followed by 'P' (or 'a' by 'p'); the token then takes
            // both characters.
            if (n != 1 || i + 1 >= format_.size() || format_[i + 1] != p) {
                byQt_ = true;
            } else {
                take(c == u'A' ? Field::AmPm : Field::ampm, 2);
                // Set for the whole format, so every 'h' field turns to 12-hour, wherever it
                // stands.
                twelveHour_ = true;
            }
            break;
        }
        default:
            // Qt reads other letters and quotes in ways of its own.
            if (c.isLetter() || c == u'\'') {
                byQt_ = true;
            } else {
                // Each non-letter character becomes its own one-character literal token.
                tokens_.append(Token{Field::Literal, c});
                ++i;
            }
            break;
        }
    }
    if (byQt_)
        tokens_.clear();
}

QString DateWriter::write(const DateTimeParts& p) const
{
    QString out;
    out.reserve(byQt_ ? format_.size() + 4 : maxLength());
    append(out, p);
    return out;
}

void DateWriter::append(QString& out, const DateTimeParts& p) const
{
    if (!writes(p)) {
        out += QLocale::c().toString(p.toDateTime(), format_);
        return;
    }
    const qsizetype at = out.size();
    // The string grows by maxLength() first, so writeTo can write through a raw pointer. It is
    // then cut back to where writing ended, which requires that maxLength() is never below what
    // the tokens write.
    out.resize(at + maxLength());
    char16_t* begin = reinterpret_cast<char16_t*>(out.data());
    out.truncate(writeTo(begin + at, p) - begin);
}

char16_t* DateWriter::writeTo(char16_t* to, const DateTimeParts& p) const
{
    // Hour 0 becomes 12, 13 becomes 1, and 12 stays 12.
    const int hour12 = p.hour % 12 == 0 ? 12 : p.hour % 12;
    const int hour = twelveHour_ ? hour12 : p.hour;
    for (const Token& t : tokens_) {
        switch (t.field) {
        case Field::Literal: *to++ = t.literal.unicode(); break;
        case Field::Day: to = writeNumber(to, p.day, 1); break;
        case Field::Day2: to = writeNumber(to, p.day, 2); break;
        case Field::Month: to = writeNumber(to, p.month, 1); break;
        case Field::Month2: to = writeNumber(to, p.month, 2); break;
        // Only the last two digits are written, so a year ending in 05 writes "05".
        case Field::Year2: to = writeNumber(to, p.year % 100, 2); break;
        case Field::Year4: to = writeNumber(to, p.year, 4); break;
        case Field::Hour: to = writeNumber(to, hour, 1); break;
        case Field::Hour2: to = writeNumber(to, hour, 2); break;
        case Field::Hour24: to = writeNumber(to, p.hour, 1); break;
        case Field::Hour24_2: to = writeNumber(to, p.hour, 2); break;
        case Field::Minute: to = writeNumber(to, p.minute, 1); break;
        case Field::Minute2: to = writeNumber(to, p.minute, 2); break;
        case Field::Second: to = writeNumber(to, p.second, 1); break;
        case Field::Second2: to = writeNumber(to, p.second, 2); break;
        case Field::Msec3: to = writeNumber(to, p.msec, 3); break;
        case Field::AmPm:
        case Field::ampm: {
            const bool upper = t.field == Field::AmPm;
            *to++ = p.hour < 12 ? (upper ? u'A' : u'a') : (upper ? u'P' : u'p');
            *to++ = upper ? u'M' : u'm';
            break;
        }
        }
    }
    return to;
}
