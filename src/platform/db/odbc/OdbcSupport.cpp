/*
 * Prepares what crosses the ODBC boundary without touching a driver. It checks procedure names
 * character by character and builds EXEC text from them, turns values into what gets bound, and
 * reads output buffers back. It parses the driver's decimal text into Currency with rounding and
 * picks a conversion for each result column's values. It also sorts diagnostic records into busy
 * or disk-full by SQLSTATE and native number, and masks password values found by a small
 * connection-string scanner. The functions share no state; each works on its arguments alone.
 */
#include "OdbcSupport.h"

#include <QStringList>

#include <sql.h>
#include <sqlext.h>

#include <limits>

namespace odbc {

namespace {

bool isIdentifierChar(QChar c)
{
    // ASCII ranges only, so accented letters and other Unicode letters or digits make a name not
    // plain.
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
           || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_');
}

bool isNamePart(QString part)
{
    // One pair of enclosing brackets is stripped before the check; "[]" (size 2) keeps its
    // brackets and so fails, as does any part with brackets inside it.
    if (part.startsWith(QLatin1Char('[')) && part.endsWith(QLatin1Char(']')) && part.size() > 2)
        part = part.mid(1, part.size() - 2);
    return isPlainIdentifier(part);
}

// Values of the connection string's password keys; braces quote a value that
// holds ';' and "}}" stands for '}'.
QStringList passwords(const QString& connectionString)
{
    QStringList found;
    const QString& s = connectionString;
    // Scans key=value pairs left to right; i always moves past the pair's ';' or to the end, so
    // the loop finishes.
    qsizetype i = 0;
    while (i < s.size()) {
        const qsizetype eq = s.indexOf(QLatin1Char('='), i);
        if (eq < 0)
            break;
        const QString key = s.mid(i, eq - i).trimmed();
        QString value;
        qsizetype j = eq + 1;
        while (j < s.size() && s[j].isSpace())
            ++j;
        // Braced value: PWD={a;}}b};UID=x gives a;}b, with the ';' kept as data, the doubled brace
        // collapsed and the single '}' ending the value. Anything after the closing brace up to
        // the next ';' is skipped.
        if (j < s.size() && s[j] == QLatin1Char('{')) {
            ++j;
            while (j < s.size()) {
                if (s[j] == QLatin1Char('}')) {
                    if (j + 1 < s.size() && s[j + 1] == QLatin1Char('}')) {
                        value += QLatin1Char('}');
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                value += s[j++];
            }
            const qsizetype semi = s.indexOf(QLatin1Char(';'), j);
            i = semi < 0 ? s.size() : semi + 1;
        } else {
            // An unbraced value runs to the next ';' or the end and is trimmed.
            const qsizetype semi = s.indexOf(QLatin1Char(';'), j);
            value = s.mid(j, semi < 0 ? -1 : semi - j).trimmed();
            i = semi < 0 ? s.size() : semi + 1;
        }
        if (key.compare(QLatin1String("PWD"), Qt::CaseInsensitive) == 0
            || key.compare(QLatin1String("PASSWORD"), Qt::CaseInsensitive) == 0) {
            // Empty values are left out, so masking never searches for an empty string.
            if (!value.isEmpty())
                found.append(value);
        }
    }
    return found;
}

} // namespace

bool isPlainIdentifier(const QString& name)
{
    if (name.isEmpty())
        return false;
    for (QChar c : name) {
        if (!isIdentifierChar(c))
            return false;
    }
    return true;
}

bool isProcedureName(const QString& name)
{
    const QStringList parts = name.split(QLatin1Char('.'));
    // Splitting "DB..proc" gives three parts with an empty middle; more than three parts fails,
    // and the first and last parts must always be names, so an empty name or one ending in a dot
    // fails here.
    if (parts.size() > 3 || !isNamePart(parts.first()) || !isNamePart(parts.last()))
        return false;
    // only the owner may be left out ("DB..proc")
    return parts.size() < 3 || parts[1].isEmpty() || isNamePart(parts[1]);
}

std::optional<QString> procedureCallText(const QString& procedure, qsizetype argCount, bool noCount,
                                         qsizetype outputCount)
{
    // The trimmed name is both what is checked and what goes into the text.
    const QString name = procedure.trimmed();
    if (!isProcedureName(name))
        return std::nullopt;
    QString text = QStringLiteral("EXEC ") + name;
    // Input markers come first, then outputs: argCount 2 and outputCount 1 give "EXEC p ?, ?, ?
    // OUTPUT"; with no markers nothing follows the name.
    QStringList markers(argCount, QStringLiteral("?"));
    markers += QStringList(outputCount, QStringLiteral("? OUTPUT"));
    if (!markers.isEmpty())
        text += QLatin1Char(' ') + markers.join(QStringLiteral(", "));
    // A batch sent without parameters keeps its SET for the session, so put
    // it back: plain statements still report the rows they touch.
    if (noCount)
        text = QStringLiteral("SET NOCOUNT ON; ") + text + QStringLiteral("; SET NOCOUNT OFF");
    return text;
}

QVariant toBindValue(const QVariant& value)
{
    // An invalid variant becomes a QString-typed null, so the driver still has a type to bind.
    if (!value.isValid())
        return QVariant(QMetaType::fromType<QString>());
    if (value.metaType() == QMetaType::fromType<Currency>()) {
        // as decimal text: the server converts it to money exactly, a double would not
        if (value.isNull())
            return QVariant(QMetaType::fromType<QString>());
        return value.value<Currency>().toString();
    }
    // A variant that is not null itself but holds a null string is sent as empty text rather than
    // NULL.
    if (value.metaType() == QMetaType::fromType<QString>() && !value.isNull()
        && value.toString().isNull())
        return QVariant(QStringLiteral(""));
    return value;
}

QVariant outputBuffer(const OutputParameter& parameter)
{
    if (parameter.type == QMetaType::fromType<QString>())
        return QString(qMax(parameter.size, 1) + 1, QChar(0));  // room for the terminator
    return QVariant(parameter.type);
}

QVariant outputValue(const QVariant& bound, const OutputParameter& parameter)
{
    if (!bound.isValid() || bound.isNull())
        return QVariant(parameter.type);
    if (parameter.type != QMetaType::fromType<QString>())
        return bound;
    QString text = bound.toString();
    // The driver writes into the preallocated buffer, so the NULs after its terminator are cut
    // off.
    const qsizetype end = text.indexOf(QChar(0));
    if (end >= 0)
        text.truncate(end);
    return text;
}

std::optional<Currency> currencyFromDriverText(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    // One leading sign at most; it is applied at the end, to the rounded magnitude.
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        negative = t[i++] == QLatin1Char('-');
    __int128 raw = 0;
    int digits = 0;
    int decimals = 0;
    bool point = false;
    int nextDigit = -1;   // the fifth decimal, which decides the rounding
    bool pastNext = false; // any non-zero digit after it
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == QLatin1Char('.') && !point) {
            point = true;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        const int d = c.unicode() - '0';
        ++digits;
        // Integer digits and the first four decimals go into raw; the fifth decimal is kept for
        // rounding, and later ones only record whether any is non-zero.
        if (!point || decimals < 4) {
            raw = raw * 10 + d;
            if (point)
                ++decimals;
            // Checked on each digit, so a long integer part is refused long before __int128 could
            // overflow.
            if (raw > std::numeric_limits<qint64>::max())
                return std::nullopt;
        } else if (nextDigit < 0) {
            nextDigit = d;
        } else if (d != 0) {
            pastNext = true;
        }
    }
    // A sign or point alone, like "-" or ".", has no digit and is refused; a second '.' fails the
    // digit check above.
    if (digits == 0)
        return std::nullopt;
    // Pads to four decimals: ".5" becomes raw 5000, "12" becomes 120000.
    for (; decimals < 4; ++decimals)
        raw *= 10;
    // Half to even on the magnitude: "1.23455" gives raw 12345 and next digit 5 with nothing
    // after, odd, so 12346; "1.23465" stays 12346; "1.234551" rounds up because a non-zero digit
    // follows.
    if (nextDigit > 5 || (nextDigit == 5 && (pastNext || (raw & 1))))
        ++raw;
    // Rounding can push raw one past the range, so it is checked again.
    if (raw > std::numeric_limits<qint64>::max())
        return std::nullopt;
    return Currency::fromRaw(static_cast<qint64>(negative ? -raw : raw));
}

ColumnReader ColumnReader::forColumn(int sqlType, QMetaType driverType, int scale)
{
    ColumnReader r;
    r.type_ = driverType;
    // Decimal types choose by scale: decimal(10,0) reads as qlonglong, decimal(19,4) as Currency,
    // decimal(12,6) as double.
    if (sqlType == SQL_DECIMAL || sqlType == SQL_NUMERIC) {
        // money is decimal(19,4); whole decimals are keys and counts
        if (scale <= 0) {
            r.kind_ = Kind::Whole;
            r.type_ = QMetaType::fromType<qlonglong>();
        } else if (scale <= 4) {
            r.kind_ = Kind::Money;
            r.type_ = QMetaType::fromType<Currency>();
        } else {
            r.kind_ = Kind::Real;
            r.type_ = QMetaType::fromType<double>();
        }
    } else if (sqlType == SQL_BIT) {
        r.kind_ = Kind::Bit;
        r.type_ = QMetaType::fromType<bool>();
    } else if (driverType == QMetaType::fromType<double>() || driverType == QMetaType::fromType<float>()) {
        r.kind_ = Kind::Real;
        r.type_ = QMetaType::fromType<double>();
    }
    return r;
}

QVariant ColumnReader::read(const QVariant& v) const
{
    // NULL is handled first, so no branch below sees an empty value.
    if (!v.isValid() || v.isNull())
        return QVariant();
    const bool isText = v.metaType() == QMetaType::fromType<QString>();
    switch (kind_) {
    case Kind::AsIs:
        return v;
    case Kind::Bit:
        return v.toBool();
    case Kind::Money:
        // Text goes through the exact decimal parser; a non-text value passes through double and
        // may lose digits.
        if (isText) {
            if (const auto c = currencyFromDriverText(v.toString()))
                return QVariant::fromValue(*c);
        } else if (v.canConvert<double>()) {
            return QVariant::fromValue(Currency::fromDouble(v.toDouble()));
        }
        // Also reached for text the parser refuses; the double conversion at the end returns the
        // original value if it fails too.
        break;  // too large for money: read as a number
    case Kind::Whole: {
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        // A whole value that does not fit qlonglong falls to the double conversion below.
        if (ok)
            return n;
        break;
    }
    case Kind::Real:
        break;
    }
    bool ok = false;
    // Text is trimmed before parsing; on failure the driver's value comes back unchanged rather
    // than as an invalid variant.
    const double d = isText ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
    return ok ? QVariant(d) : v;
}

QString maskSecrets(QString text, const QString& connectionString)
{
    // Each password value is replaced wherever it occurs, matching case.
    for (const QString& secret : passwords(connectionString))
        text.replace(secret, QStringLiteral("****"));
    return text;
}

bool isBusy(const DbErrorItem& item, bool sqlServer)
{
    // Qt's driver asks for ODBC 2 behaviour, where a timeout is S1T00.
    static const QStringList states{QStringLiteral("HYT00"), QStringLiteral("HYT01"), QStringLiteral("S1T00"),
                                    QStringLiteral("40001")};
    if (states.contains(item.sqlState))
        return true;
    if (sqlServer)
        return item.number == 1205 || item.number == 1222;
    return item.number == 5;  // SQLITE_BUSY
}

bool isDiskFull(const DbErrorItem& item, bool sqlServer)
{
    if (sqlServer)
        return item.number == 1105 || item.number == 9002;
    return item.number == 13;  // SQLITE_FULL
}

} // namespace odbc
