#include "Workstation.h"

#include <QLocale>
#include <QStringList>

#include <cmath>

Workstation& Workstation::current()
{
    // A function-local static is created on the first call and initialised once even with several
    // threads, so setter changes are seen by every later caller.
    static Workstation ws;
    return ws;
}

void Workstation::setSeparators(QChar decimalPoint, QChar groupSeparator)
{
    decimalPoint_ = decimalPoint;
    groupSeparator_ = groupSeparator;
}

std::optional<Workstation::Decimal> Workstation::parseDecimal(const QString& text) const
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    Decimal d;
    int i = 0;
    if (t[0] == QLatin1Char('+') || t[0] == QLatin1Char('-')) {
        d.negative = t[0] == QLatin1Char('-');
        ++i;
    }
    bool seenPoint = false;
    int digits = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        // Only ASCII digits count; other Unicode digits that isDigit accepts fall to the refusal
        // below.
        if (c.isDigit() && c.unicode() < 128) {
            (seenPoint ? d.fractionDigits : d.integerDigits) += c;
            ++digits;
        } else if (c == decimalPoint_ && !seenPoint) {
            seenPoint = true;
        } else if (c == groupSeparator_ && !seenPoint && !d.integerDigits.isEmpty()) {
            // Separators are not checked for their places, so an amount
            // being typed ("1," on the way to "1,500") stays numeric.
        } else {
            // Any other character refuses the text, including a second decimal point, a separator
            // after the point, or a leading separator: "1.2.3" and ",5" are not numeric.
            return std::nullopt;
        }
    }
    // A lone sign or point, such as "-" or ".", has no digits and is not numeric.
    if (digits == 0)
        return std::nullopt;
    return d;
}

std::optional<Workstation::Decimal> Workstation::parseAmount(const QString& text) const
{
    auto d = parseDecimal(text);
    if (!d)
        return d;
    QString whole = text.trimmed();
    if (const qsizetype point = whole.indexOf(decimalPoint_); point >= 0)
        whole.truncate(point);
    if (!whole.contains(groupSeparator_))
        return d;
    const QStringList groups = whole.split(groupSeparator_);
    // The first group holds the sign too.
    const qsizetype lead = groups.front().size() - (whole.startsWith(QLatin1Char('+')) || whole.startsWith(QLatin1Char('-')));
    if (lead < 1 || lead > 3)
        return std::nullopt;
    for (qsizetype i = 1; i < groups.size(); ++i) {
        if (groups.at(i).size() != 3)
            return std::nullopt;
    }
    return d;
}

std::optional<double> Workstation::toNumber(const QString& text) const
{
    const auto d = parseDecimal(text);
    if (!d)
        return std::nullopt;
    QString s = d->integerDigits.isEmpty() ? QStringLiteral("0") : d->integerDigits;
    if (!d->fractionDigits.isEmpty())
        s += QLatin1Char('.') + d->fractionDigits;
    bool ok = false;
    const double v = s.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return d->negative ? -v : v;
}

namespace {

struct Picture {
    int minInt = 1;
    int decimals = 0;
    bool grouping = false;
};

// '0's before the point set the minimum whole digits, and both '0' and '#' after it count as fixed
// decimals. "##,###,###,##0.00" gives minInt 1, two decimals and grouping on.
Picture readPicture(const QString& picture)
{
    Picture p;
    const int dot = picture.indexOf(QLatin1Char('.'));
    const QString intPart = dot < 0 ? picture : picture.left(dot);
    const QString fracPart = dot < 0 ? QString() : picture.mid(dot + 1);
    p.grouping = intPart.contains(QLatin1Char(','));
    p.minInt = static_cast<int>(intPart.count(QLatin1Char('0')));
    p.decimals = static_cast<int>(fracPart.count(QLatin1Char('0')) + fracPart.count(QLatin1Char('#')));
    return p;
}

QString group(const QString& digits, QChar sep)
{
    QString out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        // A separator goes before digit i when the digits left are a multiple of three: "1234567"
        // becomes "1,234,567".
        if (i > 0 && (n - i) % 3 == 0)
            out += sep;
        out += digits[i];
    }
    return out;
}

} // namespace

QString Workstation::formatNumber(Currency value, const QString& picture) const
{
    const Picture p = readPicture(picture);
    // The value is rounded to the picture's decimals, capped at four, before it is split into
    // whole and fraction.
    const Currency r = value.rounded(qMin(p.decimals, 4));
    const qint64 a = r.raw() < 0 ? -r.raw() : r.raw();
    QString intDigits = QString::number(a / Currency::Scale);
    // The remainder is padded to four digits: 500 gives "0500", which two decimals cut to "05".
    QString frac = QStringLiteral("%1").arg(a % Currency::Scale, 4, 10, QLatin1Char('0'));
    frac = frac.left(p.decimals).leftJustified(p.decimals, QLatin1Char('0'));
    // A picture with no '0' before the point, such as "#.00", prints 0.5 as ".50".
    if (intDigits == QLatin1String("0") && p.minInt == 0)
        intDigits.clear();
    while (intDigits.size() < p.minInt)
        intDigits.prepend(QLatin1Char('0'));
    QString s = p.grouping ? group(intDigits, groupSeparator_) : intDigits;
    if (p.decimals > 0)
        s += decimalPoint_ + frac;
    // The sign comes from the rounded value, so an amount that rounds to zero prints without "-".
    if (r.raw() < 0)
        s.prepend(QLatin1Char('-'));
    return s;
}

QString Workstation::formatNumber(double value, const QString& picture) const
{
    const Picture p = readPicture(picture);
    // Above four decimals or at 9e14 and beyond, the value is written from double text instead; on
    // that path minInt is not applied.
    if (p.decimals <= 4 && std::fabs(value) < 9.0e14)
        return formatNumber(Currency::fromDouble(value), picture);
    QString s = QString::number(std::fabs(value), 'f', p.decimals);
    QString intDigits = s.section(QLatin1Char('.'), 0, 0);
    const QString frac = s.section(QLatin1Char('.'), 1);
    QString out = p.grouping ? group(intDigits, groupSeparator_) : intDigits;
    if (p.decimals > 0)
        out += decimalPoint_ + frac;
    return value < 0 ? QLatin1Char('-') + out : out;
}

QString Workstation::plainNumber(double value) const
{
    // Whole values below 1e15 print as integers: 1500.0 gives "1500".
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    QString s = QString::number(value, 'g', 15);
    // An exponent form such as "1e+20" is rewritten with fixed decimals and its trailing zeros and
    // point stripped, giving "100000000000000000000".
    if (s.contains(QLatin1Char('e'))) {
        s = QString::number(value, 'f', 15);
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    if (decimalPoint_ != QLatin1Char('.'))
        s.replace(QLatin1Char('.'), decimalPoint_);
    return s;
}

void Workstation::setShortDateFormat(const QString& qtFormat)
{
    shortDateFormat_ = qtFormat;
    // The writer is rebuilt from the same format, so shortDate and generalDate follow it from now
    // on.
    shortDateWriter_ = DateWriter(qtFormat);
}

QString Workstation::shortDate(const QDate& d) const
{
    return d.isValid() ? shortDateWriter_.write(DateTimeParts::of(d)) : QString();
}

QString Workstation::generalDate(const QDateTime& dt) const
{
    if (!dt.isValid())
        return QString();
    return generalDate(DateTimeParts::of(dt));
}

QString Workstation::generalDate(const DateTimeParts& p) const
{
    QString out;
    appendGeneralDate(out, p);
    return out;
}

void Workstation::appendGeneralDate(QString& out, const DateTimeParts& p) const
{
    // The fast path applies when both writers accept p. It sizes the buffer for the longest date,
    // a space and the longest time, writes straight into it, then truncates to the real end. At
    // midnight only the date is written.
    if (shortDateWriter_.writes(p) && timeWriter_.writes(p)) {
        // both parts in one go: a list writes a date on most rows
        const qsizetype at = out.size();
        out.resize(at + shortDateWriter_.maxLength() + 1 + timeWriter_.maxLength());
        // QString stores 16-bit units, so its data can be written as char16_t.
        char16_t* begin = reinterpret_cast<char16_t*>(out.data());
        char16_t* to = shortDateWriter_.writeTo(begin + at, p);
        if (!p.isMidnight()) {
            *to++ = u' ';
            to = timeWriter_.writeTo(to, p);
        }
        out.truncate(to - begin);
        return;
    }
    shortDateWriter_.append(out, p);
    if (p.isMidnight())
        return;
    out.append(QLatin1Char(' '));
    timeWriter_.append(out, p);
}

QDateTime Workstation::parseDateTime(const QString& text) const
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QDateTime();
    // ISO forms are tried first, with the longer forms before their shorter prefixes; "yyyy-MM-dd"
    // alone gives midnight.
    static const QStringList isoForms = {
        QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"), QStringLiteral("yyyy-MM-dd HH:mm:ss"),
        QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"), QStringLiteral("yyyy-MM-ddTHH:mm:ss"),
        QStringLiteral("yyyy-MM-dd HH:mm"), QStringLiteral("yyyy-MM-dd"),
    };
    for (const QString& f : isoForms) {
        QDateTime dt = QDateTime::fromString(t, f);
        if (dt.isValid())
            return dt;
    }
    // This list is not static because shortDateFormat_ can change between calls.
    const QStringList dateForms = {shortDateFormat_, QStringLiteral("M/d/yyyy"), QStringLiteral("yyyy/MM/dd")};
    static const QStringList timeForms = {
        QStringLiteral("h:mm:ss AP"), QStringLiteral("h:mm AP"), QStringLiteral("H:mm:ss"),
        QStringLiteral("H:mm"), QStringLiteral("HH:mm:ss.zzz"),
    };
    // Splits at the first space: everything after it is read as the time.
    const int space = static_cast<int>(t.indexOf(QLatin1Char(' ')));
    const QString datePart = space < 0 ? t : t.left(space);
    const QString timePart = space < 0 ? QString() : t.mid(space + 1).trimmed();
    QDate date;
    for (const QString& f : dateForms) {
        date = QDate::fromString(datePart, f);
        if (date.isValid())
            break;
    }
    if (!date.isValid())
        return QDateTime();
    if (timePart.isEmpty())
        return QDateTime(date, QTime(0, 0));
    for (const QString& f : timeForms) {
        // Uppercasing lets "pm" match AP, and the C locale makes the markers AM and PM.
        const QTime tm = QLocale::c().toTime(timePart.toUpper(), f);
        if (tm.isValid())
            return QDateTime(date, tm);
    }
    // A time part that no form reads fails the whole text rather than being dropped.
    return QDateTime();
}
