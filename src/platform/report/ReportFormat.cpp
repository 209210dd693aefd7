/*
 * Turns report field values into text and numbers. A format is a number picture when it holds only
 * '#', '0', ',' and '.' with at least one digit mark, and a date picture when it is anything else
 * that is not empty. DatePicture parses a date picture into tokens once, so many values format
 * without parsing it again. The converters read QVariants as amounts, doubles, date-times and
 * spreadsheet serial dates, using the current Workstation for numeric and date text. formatValue()
 * ties these together: it applies the picture the format calls for and falls back to
 * Recordset::toText when the value cannot take it.
 */
#include "ReportFormat.h"

#include "platform/db/DateWriter.h"
#include "platform/db/Recordset.h"
#include "platform/db/Workstation.h"

#include <QLocale>

namespace ReportFormat {

// Accepts only '#', '0', ',' and '.', and needs at least one '#' or '0': "##,##0.00" is a number
// picture, while ",." and "mm/dd" are not.
bool isNumberPicture(const QString& format)
{
    if (format.isEmpty())
        return false;
    bool digit = false;
    for (QChar c : format) {
        if (c == QLatin1Char('#') || c == QLatin1Char('0'))
            digit = true;
        else if (c != QLatin1Char(',') && c != QLatin1Char('.'))
            return false;
    }
    return digit;
}

// Any non-empty format that fails the number test counts as a date picture, so plain text also
// lands here and its unknown letters come out as literals.
bool isDatePicture(const QString& format)
{
    return !format.isEmpty() && !isNumberPicture(format);
}

namespace {

using Token = DatePicture::Token;

// Reads the picture from left to right. Quoted text and backslash escapes become literals, and
// AM/PM or A/P in any case becomes an AmPm token. A run of one of d, m, y, h, n or s in any case
// becomes a single token whose count is the run's length. A second pass then settles each m run as
// month or minute.
QList<Token> tokenize(const QString& p)
{
    QList<Token> out;
    // Appends to the previous token when it is already a literal, so ", " in "mmmm d, yyyy"
    // becomes one literal token rather than two.
    auto literal = [&out](const QString& s) {
        if (!out.isEmpty() && out.last().kind == Token::Literal)
            out.last().text += s;
        else
            out.append(Token{Token::Literal, 0, s});
    };
    const int n = static_cast<int>(p.size());
    for (int i = 0; i < n;) {
        const QChar c = p[i];
        const QChar lc = c.toLower();
        // An unclosed quote takes the rest of the picture as literal text.
        if (c == QLatin1Char('"')) {
            const int end = static_cast<int>(p.indexOf(QLatin1Char('"'), i + 1));
            literal(p.mid(i + 1, end < 0 ? -1 : end - i - 1));
            i = end < 0 ? n : end + 1;
            continue;
        }
        // A backslash at the very end has nothing to escape, so it falls through and is kept as a
        // literal backslash.
        if (c == QLatin1Char('\\') && i + 1 < n) {
            literal(p.mid(i + 1, 1));
            i += 2;
            continue;
        }
        // AM/PM is tested before the letter runs, so its 'm' is never read as a month or minute.
        if (p.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            out.append(Token{Token::AmPm, 0, p.mid(i, 5)});
            i += 5;
            continue;
        }
        if (p.mid(i, 3).compare(QLatin1String("A/P"), Qt::CaseInsensitive) == 0) {
            out.append(Token{Token::AmPm, 0, p.mid(i, 3)});
            i += 3;
            continue;
        }
        Token::Kind kind = Token::Literal;
        switch (lc.unicode()) {
        case 'd': kind = Token::Day; break;
        case 'm': kind = Token::MonthOrMinute; break;
        case 'y': kind = Token::Year; break;
        case 'h': kind = Token::Hour; break;
        case 'n': kind = Token::Minute; break;
        case 's': kind = Token::Second; break;
        default: break;
        }
        if (kind == Token::Literal) {
            literal(QString(c));
            ++i;
            continue;
        }
        // The run counts the same letter in either case: "MMmm" is one run with a count of 4.
        int j = i;
        while (j < n && p[j].toLower() == lc)
            ++j;
        out.append(Token{kind, j - i, {}});
        i = j;
    }
    // m and mm stand for minutes right after an hour or right before seconds.
    for (int i = 0; i < out.size(); ++i) {
        Token& t = out[i];
        if (t.kind != Token::MonthOrMinute)
            continue;
        bool minute = false;
        // Only runs of one or two m can be minutes; mmm and longer always name the month.
        if (t.count <= 2) {
            // Looks back past literals to the nearest other token; an hour there makes this run a
            // minute, as in "h:mm".
            for (int k = i - 1; k >= 0; --k) {
                if (out[k].kind == Token::Literal)
                    continue;
                minute = out[k].kind == Token::Hour;
                break;
            }
            // Otherwise looks ahead past literals; a second there, as in "mm:ss", also makes it a
            // minute.
            for (int k = i + 1; !minute && k < out.size(); ++k) {
                if (out[k].kind == Token::Literal)
                    continue;
                minute = out[k].kind == Token::Second;
                break;
            }
        }
        // After this pass no MonthOrMinute token is left, which is why format() and widest() do
        // nothing for that kind.
        t.kind = minute ? Token::Minute : Token::Month;
    }
    return out;
}

// Digits written by hand: a report formats tens of thousands of dates.
void digits(QString& out, int v, int width)
{
    // Writes the digits of the magnitude into buf in reverse order, then the sign, then zero
    // padding up to width, then the digits in reading order. For example, (7, 2) gives "07" and
    // (-5, 3) gives "-005", because the width does not count the sign.
    char buf[12];
    int n = 0;
    unsigned u = static_cast<unsigned>(v < 0 ? -v : v);
    do {
        buf[n++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u > 0 && n < 11);
    if (v < 0)
        out += QLatin1Char('-');
    for (int k = n; k < width; ++k)
        out += QLatin1Char('0');
    while (n > 0)
        out += QLatin1Char(buf[--n]);
}

} // namespace

// twelve_ turns on when any AmPm token exists, and then format() prints hours on a 12-hour clock.
DatePicture::DatePicture(const QString& picture) : tokens_(tokenize(picture))
{
    for (const Token& t : tokens_)
        twelve_ = twelve_ || t.kind == Token::AmPm;
}

// Appends each token in order. Day and month names come from the C locale, so they do not follow
// the system language.
QString DatePicture::format(const DateTimeParts& v) const
{
    const QLocale c = QLocale::c();
    QString out;
    out.reserve(16);
    for (const Token& t : tokens_) {
        switch (t.kind) {
        case Token::Literal: out += t.text; break;
        // d and dd give the day as digits ("5", "05"), ddd and dddd the short and long weekday
        // name, and five or more d the Workstation's short date.
        case Token::Day:
            if (t.count <= 2) digits(out, v.day, t.count);
            else if (t.count == 3) out += c.dayName(QDate(v.year, v.month, v.day).dayOfWeek(), QLocale::ShortFormat);
            else if (t.count == 4) out += c.dayName(QDate(v.year, v.month, v.day).dayOfWeek(), QLocale::LongFormat);
            else out += Workstation::current().shortDate(QDate(v.year, v.month, v.day));
            break;
        case Token::Month:
            if (t.count <= 2) digits(out, v.month, t.count);
            else if (t.count == 3) out += c.monthName(v.month, QLocale::ShortFormat);
            else out += c.monthName(v.month, QLocale::LongFormat);
            break;
        // y and yy give the last two digits padded to two, so the year 5 gives "05"; three or more
        // y give the year padded to four digits.
        case Token::Year:
            if (t.count <= 2) digits(out, v.year % 100, 2);
            else digits(out, v.year, 4);
            break;
        // On a 12-hour clock, hour 0 becomes 12 and hour 13 becomes 1; h adds no padding, and hh
        // or longer pads to two digits.
        case Token::Hour: {
            int h = v.hour;
            if (twelve_) {
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            digits(out, h, t.count == 1 ? 1 : 2);
            break;
        }
        case Token::Minute: digits(out, v.minute, t.count == 1 ? 1 : 2); break;
        case Token::Second: digits(out, v.second, t.count == 1 ? 1 : 2); break;
        // The case of the pattern's first letter sets the output case, so "am/pm" gives "pm" and
        // "A/P" gives "P"; a three-character pattern is the one-letter A/P form.
        case Token::AmPm: {
            const bool pm = v.hour >= 12;
            const bool lower = t.text[0].isLower();
            QString s = t.text.size() == 3 ? QString(pm ? QLatin1Char('P') : QLatin1Char('A'))
                                           : QString(pm ? QStringLiteral("PM") : QStringLiteral("AM"));
            out += lower ? s.toLower() : s;
            break;
        }
        case Token::MonthOrMinute: break;
        }
    }
    return out;
}

// Adds up an upper bound for each token. Every digit field counts two digits, or four for a long
// year, at the widest digit's width; names count the widest of the seven weekdays or twelve
// months; AM/PM counts the wider mark. With every digit 5 pt wide, "mm/dd/yyyy" gives 10 + w("/")
// + 10 + w("/") + 20.
double DatePicture::widest(const std::function<double(const QString&)>& width) const
{
    const QLocale c = QLocale::c();
    double digit = 0;
    for (char d = '0'; d <= '9'; ++d)
        digit = std::max(digit, width(QString(QLatin1Char(d))));
    auto widestOf = [&](auto name, int from, int to) {
        double w = 0;
        for (int i = from; i <= to; ++i)
            w = std::max(w, width(name(i)));
        return w;
    };
    double total = 0;
    for (const Token& t : tokens_) {
        switch (t.kind) {
        case Token::Literal: total += width(t.text); break;
        case Token::Day:
            // A single d still counts two digits, because days reach two digits.
            if (t.count <= 2) total += 2 * digit;
            else if (t.count <= 4)
                total += widestOf([&](int d) { return c.dayName(d, t.count == 3 ? QLocale::ShortFormat : QLocale::LongFormat); }, 1, 7);
            else return -1;
            break;
        case Token::Month:
            if (t.count <= 2) total += 2 * digit;
            else
                total += widestOf([&](int m) { return c.monthName(m, t.count == 3 ? QLocale::ShortFormat : QLocale::LongFormat); }, 1, 12);
            break;
        case Token::Year: total += (t.count <= 2 ? 2 : 4) * digit; break;
        case Token::Hour:
        case Token::Minute:
        case Token::Second: total += 2 * digit; break;
        case Token::AmPm: {
            const bool lower = t.text[0].isLower();
            const QStringList marks = t.text.size() == 3 ? QStringList{QStringLiteral("A"), QStringLiteral("P")}
                                                         : QStringList{QStringLiteral("AM"), QStringLiteral("PM")};
            double w = 0;
            for (const QString& m : marks)
                w = std::max(w, width(lower ? m.toLower() : m));
            total += w;
            break;
        }
        case Token::MonthOrMinute: break;
        }
    }
    return total;
}

// An invalid date-time gives empty text. The picture is parsed again on each call, so code that
// formats many values keeps a DatePicture instead.
QString formatDate(const QDateTime& value, const QString& picture)
{
    if (!value.isValid())
        return QString();
    return DatePicture(picture).format(DateTimeParts::of(value));
}

// Only stored numeric types and Currency count as numbers; numeric text does not, which lets
// callers tell real numbers from digits inside a string.
bool isNumberType(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return false;
    if (v.metaType() == QMetaType::fromType<Currency>())
        return true;
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Double: case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool isDateType(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return false;
    const int id = v.metaType().id();
    return id == QMetaType::QDate || id == QMetaType::QDateTime;
}

// Integers convert exactly, doubles go through Currency::fromDouble, and text or byte arrays go
// through Currency::parse, whose empty result is passed straight on. Null and all other types give
// empty.
std::optional<Currency> toAmount(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>();
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::UShort:
        return Currency::fromInt(v.toLongLong());
    case QMetaType::Double: case QMetaType::Float:
        return Currency::fromDouble(v.toDouble());
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return Currency::parse(v.toString());
    default:
        return std::nullopt;
    }
}

// Currency gives its double, stored numbers give theirs, and text is read by the Workstation's
// numeric test.
std::optional<double> toNumber(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>().toDouble();
    if (isNumberType(v))
        return v.toDouble();
    if (v.metaType().id() == QMetaType::QString || v.metaType().id() == QMetaType::QByteArray)
        return Workstation::current().toNumber(v.toString());
    return std::nullopt;
}

// A bare date becomes midnight of that day and text is read by the Workstation; any other type
// gives an invalid QDateTime.
QDateTime toDateTime(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QDateTime();
    switch (v.metaType().id()) {
    case QMetaType::QDateTime: return v.toDateTime();
    case QMetaType::QDate: return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QString:
    case QMetaType::QByteArray: return Workstation::current().parseDateTime(v.toString());
    default: return QDateTime();
    }
}

// Whole days from the epoch plus the time as a fraction of 86,400,000 ms: the epoch itself gives
// 0, and noon two days later gives 2.5.
double toSerialDate(const QDateTime& value)
{
    static const QDate epoch(1899, 12, 30);
    const double days = static_cast<double>(epoch.daysTo(value.date()));
    return days + value.time().msecsSinceStartOfDay() / 86400000.0;
}

// With a number picture, doubles and floats go to formatNumber as doubles, while other numbers and
// numeric text go as exact amounts. With a date picture, date values and date text are formatted.
// Anything that cannot take its picture, and any value with no format, falls back to
// Recordset::toText; null gives empty.
QString formatValue(const QVariant& value, const QString& format)
{
    if (!value.isValid() || value.isNull())
        return QString();
    if (isNumberPicture(format)) {
        const Workstation& ws = Workstation::current();
        if (value.metaType().id() == QMetaType::Double || value.metaType().id() == QMetaType::Float)
            return ws.formatNumber(value.toDouble(), format);
        if (const auto amount = toAmount(value))
            return ws.formatNumber(*amount, format);
        return Recordset::toText(value);
    }
    if (isDatePicture(format)) {
        const QDateTime dt = toDateTime(value);
        if (dt.isValid())
            return formatDate(dt, format);
        return Recordset::toText(value);
    }
    return Recordset::toText(value);
}

} // namespace ReportFormat
