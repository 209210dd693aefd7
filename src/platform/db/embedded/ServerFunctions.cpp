/*
 * Gives the embedded SQLite connections the date handling, text functions and catalog of the
 * server they stand in for. The serverdate functions read date text in the server's accepted
 * shapes into Parts, and write Parts as the "yyyy-mm-dd hh:mm:ss.mmm" text that getdate and
 * tsql_datetime return. The SQL functions convert their arguments through them.
 * registerServerFunctions installs, on one connection, the NOCASE collation, the scalar functions
 * (some under SQLite's own names, replacing the built-ins) and the eponymous virtual table
 * qel_parameters fed by EmbeddedProcedures::catalog. setServerClock re-registers getdate with a
 * fixed time, so it must come after registerServerFunctions, which registers getdate reading the
 * current clock.
 */
#include "ServerFunctions.h"

#include "EmbeddedProcedures.h"

#include <QDate>

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace serverdate {

namespace {

// Only the first three letters of a month name are compared, so "mar" and "march" both match.
const char* const monthNames[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                  "jul", "aug", "sep", "oct", "nov", "dec"};

// A cursor over a string_view. Its reads stop at the end instead of failing, and peek returns '\0'
// there.
struct Reader {
    std::string_view s;
    size_t i = 0;

    bool end() const { return i >= s.size(); }
    char peek() const { return end() ? '\0' : s[i]; }
    void blanks() { while (!end() && (s[i] == ' ' || s[i] == '\t')) ++i; }
    // Reads up to max digits; returns the count read.
    int digits(int& value, int max = 9)
    {
        int n = 0;
        value = 0;
        // A max caps the digits taken, so digits(h, 2) on "123" reads 12 and leaves the 3 for the
        // next step.
        while (!end() && n < max && std::isdigit(static_cast<unsigned char>(s[i]))) {
            value = value * 10 + (s[i] - '0');
            ++i;
            ++n;
        }
        return n;
    }
    bool take(char c)
    {
        if (peek() != c)
            return false;
        ++i;
        return true;
    }
};

int fullYear(int year, int digitCount)
{
    // Two-digit years pivot at 50: 49 gives 2049 and 50 gives 1950. Years with three or more
    // digits stand as written.
    if (digitCount > 2)
        return year;
    return year < 50 ? 2000 + year : 1900 + year;  // the server's two-digit year cutoff
}

// Reads an optional time after the date. An empty rest is midnight. "2:30PM" gives 14:30,
// "12:15AM" gives 00:15, and ".5", ".05" and ".123456" give 500, 50 and 123 ms. Succeeds only if
// nothing is left afterwards.
bool readTime(Reader& r, Parts& p)
{
    r.blanks();
    if (r.take('T'))
        r.blanks();
    if (r.end())
        return true;
    int h = 0, m = 0, sec = 0;
    // Hours may have one digit, but minutes and seconds must have exactly two: "2:5" is refused.
    if (r.digits(h, 2) == 0 || !r.take(':') || r.digits(m, 2) != 2)
        return false;
    if (r.take(':')) {
        if (r.digits(sec, 2) != 2)
            return false;
        if (r.take('.')) {
            int frac = 0;
            const int n = r.digits(frac, 3);
            if (n == 0)
                return false;
            while (!r.end() && std::isdigit(static_cast<unsigned char>(r.peek())))
                ++r.i;  // finer than milliseconds: dropped
            p.msec = n == 1 ? frac * 100 : n == 2 ? frac * 10 : frac;
        }
    }
    r.blanks();
    const char a = static_cast<char>(std::tolower(static_cast<unsigned char>(r.peek())));
    if (a == 'a' || a == 'p') {
        ++r.i;
        if (std::tolower(static_cast<unsigned char>(r.peek())) == 'm')
            ++r.i;
        // With AM or PM the hour must be 1 to 12 before it is shifted to 0 to 23.
        if (h < 1 || h > 12)
            return false;
        h = (h % 12) + (a == 'p' ? 12 : 0);
    }
    r.blanks();
    if (!r.end() && r.peek() == 'Z')
        ++r.i;
    if (h > 23 || m > 59 || sec > 59)
        return false;
    p.hour = h;
    p.minute = m;
    p.second = sec;
    return r.end();
}

}  // namespace

// Leading blanks are skipped first, then trailing blanks are cut by shortening the view while
// keeping the position. The result must be a valid date no earlier than 1753.
std::optional<Parts> parse(std::string_view text, Order order)
{
    Reader r{text};
    r.blanks();
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    r.s = text;
    Parts p;
    if (std::isalpha(static_cast<unsigned char>(r.peek()))) {
        // "Mar  5 2024  2:30PM"
        std::string name;
        while (!r.end() && std::isalpha(static_cast<unsigned char>(r.peek())))
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(r.s[r.i++])));
        int month = 0;
        for (int k = 0; k < 12; ++k) {
            // The loop does not stop at a match, but month names differ in their first three
            // letters, so at most one ever matches.
            if (name.size() >= 3 && std::strncmp(name.c_str(), monthNames[k], 3) == 0)
                month = k + 1;
        }
        if (month == 0)
            return std::nullopt;
        r.blanks();
        int d = 0, y = 0;
        if (r.digits(d, 2) == 0)
            return std::nullopt;
        r.take(',');
        r.blanks();
        // The year must have four or two digits, so "Mar 5 324" is refused.
        const int yn = r.digits(y, 4);
        if (yn != 4 && yn != 2)
            return std::nullopt;
        p.year = fullYear(y, yn);
        p.month = month;
        p.day = d;
    } else {
        int a = 0;
        const int an = r.digits(a, 8);
        if (an == 0)
            return std::nullopt;
        const char sep = r.peek();
        // A four-digit first number followed by '-', '/' or '.' is read as year, month and day,
        // with the same separator twice: "2024-03-05".
        if (an == 4 && (sep == '-' || sep == '/' || sep == '.')) {
            int m = 0, d = 0;
            ++r.i;
            if (r.digits(m, 2) == 0 || !r.take(sep) || r.digits(d, 2) == 0)
                return std::nullopt;
            p.year = a;
            p.month = m;
            p.day = d;
        } else if (an == 8) {
            // Eight digits run together are read as yyyymmdd: 20240305 gives 2024, 3 and 5.
            p.year = a / 10000;
            p.month = a / 100 % 100;
            p.day = a % 100;
        } else if (an <= 2 && (sep == '/' || sep == '-' || sep == '.')) {
            int b = 0, y = 0;
            ++r.i;
            if (r.digits(b, 2) == 0 || !r.take(sep))
                return std::nullopt;
            const int yn = r.digits(y, 4);
            if (yn != 4 && yn != 2)
                return std::nullopt;
            p.year = fullYear(y, yn);
            // For "05/03/24", MonthFirst gives 3 May 2024 and DayFirst gives 5 March 2024.
            p.month = order == Order::MonthFirst ? a : b;
            p.day = order == Order::MonthFirst ? b : a;
        } else {
            return std::nullopt;
        }
    }
    // 1753 is the earliest year accepted. QDate rejects impossible days such as 2023-02-29.
    if (!QDate::isValid(p.year, p.month, p.day) || p.year < 1753)
        return std::nullopt;
    if (!readTime(r, p))
        return std::nullopt;
    return p;
}

std::optional<Parts> parse(const QString& text, Order order)
{
    // The text is converted to UTF-8 and kept alive in utf8 for the whole call, because the view
    // points into it.
    const QByteArray utf8 = text.toUtf8();
    return parse(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())), order);
}

QString format(const Parts& p)
{
    char buf[40];
    // Fixed width, so 5 March 2024 at 14:30:07 prints as "2024-03-05 14:30:07.000", 23 characters.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", p.year, p.month, p.day, p.hour, p.minute,
                  p.second, p.msec);
    return QString::fromLatin1(buf);
}

QString format(const QDateTime& dt)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    return format(Parts{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec()});
}

QString format(const QDate& d)
{
    return format(Parts{d.year(), d.month(), d.day(), 0, 0, 0, 0});
}

QDateTime toDateTime(const Parts& p)
{
    return QDateTime(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second, p.msec));
}

// Accepts only exactly 23 characters, each a digit where the pattern has 'd' and otherwise the
// pattern's own character, so "2024-3-05 ..." is refused.
bool isCanonical(const char* s, int n)
{
    if (n != 23)
        return false;
    static const char pattern[] = "dddd-dd-dd dd:dd:dd.ddd";
    for (int i = 0; i < 23; ++i) {
        if (pattern[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(s[i])) : s[i] != pattern[i])
            return false;
    }
    return true;
}

QDateTime fromCanonical(const char* s, int n)
{
    if (!isCanonical(s, n))
        return QDateTime();
    // Reads len digits starting at offset at. isCanonical has already guaranteed that they are
    // digits.
    auto num = [s](int at, int len) {
        int v = 0;
        for (int i = 0; i < len; ++i)
            v = v * 10 + (s[at + i] - '0');
        return v;
    };
    const QDate d(num(0, 4), num(5, 2), num(8, 2));
    const QTime t(num(11, 2), num(14, 2), num(17, 2), num(20, 3));
    // The shape can be canonical while the values are not, as in "2024-02-30 ...", which gives an
    // invalid QDateTime.
    if (!d.isValid() || !t.isValid())
        return QDateTime();
    return QDateTime(d, t);
}

}  // namespace serverdate

namespace {

using serverdate::Parts;

std::string_view textOf(sqlite3_value* v)
{
    // sqlite3_value_text is called before sqlite3_value_bytes, so the byte count is that of the
    // UTF-8 text. A NULL value gives an empty view.
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? std::string_view(p, static_cast<size_t>(sqlite3_value_bytes(v))) : std::string_view();
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray b = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, because b is destroyed when the function
    // returns.
    sqlite3_result_text(ctx, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
}

// Text is parsed in the given order, and numbers are taken as days. Any other type, blob or NULL,
// gives no date.
std::optional<Parts> dateArgument(sqlite3_value* v, serverdate::Order order = serverdate::Order::MonthFirst)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_TEXT:
        return serverdate::parse(textOf(v), order);
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
        // the server reads a number as days since 1 January 1900
        const double days = sqlite3_value_double(v);
        // Fractions of a day become time: 1.5 gives 2 January 1900 at 12:00.
        const QDateTime dt = QDateTime(QDate(1900, 1, 1), QTime(0, 0)).addMSecs(static_cast<qint64>(days * 86400000.0));
        const QDate d = dt.date();
        const QTime t = dt.time();
        return Parts{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec()};
    }
    default:
        return std::nullopt;
    }
}

void getdateFunction(sqlite3_context* ctx, int, sqlite3_value**)
{
    // The user data is the fixed clock set by setServerClock. The getdate registered by
    // registerServerFunctions has none and reads the current time.
    if (const auto* fixed = static_cast<const QDateTime*>(sqlite3_user_data(ctx)))
        resultText(ctx, serverdate::format(*fixed));
    else
        resultText(ctx, serverdate::format(QDateTime::currentDateTime()));
}

// Whole years from the birth date to the as-of date; null when either is unreadable.
void computeAgeFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const auto birth = dateArgument(argv[0]);
    const auto asOf = dateArgument(argv[1]);
    if (!birth || !asOf) {
        sqlite3_result_null(ctx);
        return;
    }
    // Whole years, less one when the birthday has not yet come that year. Born 2000-05-10 and as
    // of 2024-05-09, the age is 23.
    int years = asOf->year - birth->year;
    if (asOf->month < birth->month || (asOf->month == birth->month && asOf->day < birth->day))
        --years;
    sqlite3_result_int(ctx, years);
}

// LEN: characters without the trailing blanks.
// BUILD_FILE's fn_GetChiefComplaint: a complaint id to its text, the empty
// text for an unknown id, so that a visit's complaints can be joined with ", ".
void chiefComplaintFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // The statement is prepared and finalized on every call against the calling connection. It
    // reads the BUILD_FILE schema, so that database must be attached under that name.
    sqlite3_stmt* stmt = nullptr;
    sqlite3* db = sqlite3_context_db_handle(ctx);
    if (sqlite3_prepare_v2(db, "SELECT Description FROM BUILD_FILE.tbCoChiefComplaint WHERE ChiefComplaintID = ?",
                           -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_result_error(ctx, sqlite3_errmsg(db), -1);
        return;
    }
    // The argument is bound with its own type, so it is compared as it came.
    sqlite3_bind_value(stmt, 1, argv[0]);
    // A missing row or a NULL description both yield the empty text.
    if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_type(stmt, 0) != SQLITE_NULL)
        sqlite3_result_text(ctx, reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                            sqlite3_column_bytes(stmt, 0), SQLITE_TRANSIENT);
    else
        sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
    sqlite3_finalize(stmt);
}

// The characters of UTF-8 text, a NUL among them.
qint64 characters(std::string_view s)
{
    qint64 n = 0;
    // Counts each byte that is not a UTF-8 continuation byte (10xxxxxx), so "é", made of C3 A9,
    // counts once. Bytes are counted up to the view's length, so an embedded NUL counts too.
    for (char c : s)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

// Where the first `count` characters of UTF-8 text end.
const char* afterCharacters(const char* p, const char* end, qint64 count)
{
    // Each step passes one lead byte and its continuation bytes. The result stops at end when the
    // text has fewer characters.
    for (; p < end && count > 0; --count) {
        ++p;
        while (p < end && (static_cast<unsigned char>(*p) & 0xC0) == 0x80)
            ++p;
    }
    return p;
}

void lenFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    std::string_view s = textOf(argv[0]);
    // Only spaces are trimmed, not tabs: "ab  " gives 2. A number is measured through its text, so
    // 123 gives 3.
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    sqlite3_result_int64(ctx, characters(s));
}

// SQLite's length() and substr() end a text at its first NUL; the server
// counts a NUL as any other character. These take their place (the column
// rules judge a text's length with them) and differ from them in that alone.
void lengthFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        sqlite3_result_null(ctx);
        return;
    case SQLITE_BLOB:
        // A blob's length is its byte count, as in SQLite's own length().
        sqlite3_result_int(ctx, sqlite3_value_bytes(argv[0]));
        return;
    default:
        sqlite3_result_int64(ctx, characters(textOf(argv[0])));
    }
}

void substrFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // Returning without setting a result makes SQLite return NULL, as substr does for a NULL
    // position or count.
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL || (argc == 3 && sqlite3_value_type(argv[2]) == SQLITE_NULL))
        return;
    const bool blob = sqlite3_value_type(argv[0]) == SQLITE_BLOB;
    const char* z = blob ? static_cast<const char*>(sqlite3_value_blob(argv[0]))
                         : reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    if (!z)
        return;
    const qint64 bytes = sqlite3_value_bytes(argv[0]);
    // A blob counts in bytes and text counts in characters, so the same arithmetic serves both.
    const qint64 len = blob ? bytes : characters(std::string_view(z, static_cast<size_t>(bytes)));
    // SQLite's own arithmetic: from p1 (1 the first, negative from the end,
    // 0 before the first), p2 of them (negative: those before p1)
    qint64 p1 = sqlite3_value_int(argv[1]);
    // Without a count, the connection's length limit stands in for "to the end".
    qint64 p2 = argc == 3 ? sqlite3_value_int(argv[2]) : sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LENGTH, -1);
    bool negP2 = false;
    if (p2 < 0) {
        p2 = -p2;
        negP2 = true;
    }
    // substr('hello', -2): p1 becomes 3, and everything from there gives "lo". A start before the
    // text shortens the count by the overshoot.
    if (p1 < 0) {
        p1 += len;
        if (p1 < 0) {
            p2 += p1;
            if (p2 < 0)
                p2 = 0;
            p1 = 0;
        }
    } else if (p1 > 0) {
        // Converts to a 0-based start: substr('hello', 2, 3) gives "ell".
        --p1;
    } else if (p2 > 0) {
        // Position 0 lies before the first character, so it takes one fewer: substr('hello', 0, 2)
        // gives "h".
        --p2;
    }
    // A negative count takes the characters before p1: substr('hello', 4, -2) moves p1 from 3 to 1
    // and gives "el".
    if (negP2) {
        p1 -= p2;
        if (p1 < 0) {
            p2 += p1;
            p1 = 0;
        }
    }
    if (blob) {
        // Blob offsets are clamped to the byte length here. Text is clamped by afterCharacters
        // stopping at its end.
        if (p1 > len)
            p1 = len;
        p2 = std::min(p2, len - p1);
        sqlite3_result_blob64(ctx, z + p1, static_cast<sqlite3_uint64>(p2), SQLITE_TRANSIENT);
        return;
    }
    const char* from = afterCharacters(z, z + bytes, p1);
    const char* to = afterCharacters(from, z + bytes, p2);
    sqlite3_result_text64(ctx, from, static_cast<sqlite3_uint64>(to - from), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// RAISERROR(message, severity, state): the statement stops with the message,
// as T-SQL's RAISERROR of an error severity stops a procedure. A procedure
// file raises it in a statement over the rows that call for the refusal.
void raiserrorFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const std::string_view message = textOf(argv[0]);
    // Only the message is used; severity and state are accepted but ignored. The message's size is
    // passed explicitly because the view need not end in a NUL.
    sqlite3_result_error(ctx, message.data(), static_cast<int>(message.size()));
}

void leftRight(sqlite3_context* ctx, sqlite3_value** argv, bool left)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // QString::left and right count UTF-16 units, and a count past the end returns the whole text.
    const QString s = QString::fromUtf8(textOf(argv[0]));
    const qint64 n = sqlite3_value_int64(argv[1]);
    if (n < 0) {
        sqlite3_result_error(ctx, "Invalid length parameter passed to the LEFT or RIGHT function.", -1);
        return;
    }
    resultText(ctx, left ? s.left(n) : s.right(n));
}

void leftFunction(sqlite3_context* ctx, int, sqlite3_value** argv) { leftRight(ctx, argv, true); }
void rightFunction(sqlite3_context* ctx, int, sqlite3_value** argv) { leftRight(ctx, argv, false); }

// Zero-pads to two digits: 5 gives "05".
QString twoDigits(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// A date as CONVERT(varchar, date, style) writes it.
QString styled(const Parts& p, int style)
{
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QString y4 = QString::number(p.year);
    const QString y2 = twoDigits(p.year % 100);
    const QString mm = twoDigits(p.month);
    const QString dd = twoDigits(p.day);
    const QString hms = twoDigits(p.hour) + QLatin1Char(':') + twoDigits(p.minute) + QLatin1Char(':') + twoDigits(p.second);
    const QString mon = QLatin1String(months[p.month - 1]);
    switch (style) {
    case 1: return mm + QLatin1Char('/') + dd + QLatin1Char('/') + y2;
    case 101: return mm + QLatin1Char('/') + dd + QLatin1Char('/') + y4;
    case 2: return y2 + QLatin1Char('.') + mm + QLatin1Char('.') + dd;
    case 102: return y4 + QLatin1Char('.') + mm + QLatin1Char('.') + dd;
    case 3: return dd + QLatin1Char('/') + mm + QLatin1Char('/') + y2;
    case 103: return dd + QLatin1Char('/') + mm + QLatin1Char('/') + y4;
    case 104: return dd + QLatin1Char('.') + mm + QLatin1Char('.') + y4;
    case 105: return dd + QLatin1Char('-') + mm + QLatin1Char('-') + y4;
    case 106: return dd + QLatin1Char(' ') + mon + QLatin1Char(' ') + y4;
    case 107: return mon + QLatin1Char(' ') + dd + QLatin1String(", ") + y4;
    case 8: case 108: return hms;
    case 10: return mm + QLatin1Char('-') + dd + QLatin1Char('-') + y2;
    case 110: return mm + QLatin1Char('-') + dd + QLatin1Char('-') + y4;
    case 111: return y4 + QLatin1Char('/') + mm + QLatin1Char('/') + dd;
    case 12: return y2 + mm + dd;
    case 112: return y4 + mm + dd;
    case 23: return y4 + QLatin1Char('-') + mm + QLatin1Char('-') + dd;
    case 20: case 120: return y4 + QLatin1Char('-') + mm + QLatin1Char('-') + dd + QLatin1Char(' ') + hms;
    case 21: case 121: return serverdate::format(p);
    default: {
        // 0 / 100: "Mar  5 2024  2:30PM"
        const int h12 = p.hour % 12 == 0 ? 12 : p.hour % 12;
        return mon + QLatin1Char(' ') + QStringLiteral("%1").arg(p.day, 2) + QLatin1Char(' ') + y4 + QLatin1Char(' ')
            + QStringLiteral("%1").arg(h12, 2) + QLatin1Char(':') + twoDigits(p.minute)
            + (p.hour < 12 ? QLatin1String("AM") : QLatin1String("PM"));
    }
    }
}

// tsql_varchar(value, length, style): CONVERT(varchar(n), value[, style]).
void varcharFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    sqlite3_value* v = argv[0];
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const int length = sqlite3_value_int(argv[1]);
    const bool hasStyle = sqlite3_value_type(argv[2]) != SQLITE_NULL;
    QString out;
    if (type == SQLITE_INTEGER) {
        out = QString::number(sqlite3_value_int64(v));
    } else if (type == SQLITE_FLOAT) {
        // Fifteen significant digits, so 0.1 prints as "0.1" and not as its binary expansion.
        out = QString::number(sqlite3_value_double(v), 'g', 15);
    } else {
        const std::string_view s = textOf(v);
        const bool canonical = serverdate::isCanonical(s.data(), static_cast<int>(s.size()));
        std::optional<Parts> date;
        // Text is read as a date only when a style is given or it is already in canonical form. A
        // canonical date without a style is written in style 0: "Mar  5 2024  2:30PM". Text that
        // does not parse passes through unchanged.
        if (hasStyle || canonical)
            date = serverdate::parse(s);
        out = date ? styled(*date, hasStyle ? sqlite3_value_int(argv[2]) : 0) : QString::fromUtf8(s);
    }
    // A negative length means no limit. Truncation counts UTF-16 units.
    if (length >= 0 && out.size() > length)
        out.truncate(length);
    resultText(ctx, out);
}

// tsql_datetime(value[, style]): CAST(value AS datetime), CONVERT(datetime, value, style).
void datetimeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    sqlite3_value* v = argv[0];
    if (sqlite3_value_type(v) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    serverdate::Order order = serverdate::Order::MonthFirst;
    if (argc > 1) {
        const int style = sqlite3_value_int(argv[1]);
        // These styles write day before month, so they are parsed day-first.
        if (style == 3 || style == 103 || style == 4 || style == 104 || style == 5 || style == 105)
            order = serverdate::Order::DayFirst;
    }
    if (sqlite3_value_type(v) == SQLITE_TEXT) {
        std::string_view s = textOf(v);
        // Only spaces are stripped for the empty check. parse itself also skips tabs.
        while (!s.empty() && s.front() == ' ')
            s.remove_prefix(1);
        if (s.empty()) {
            resultText(ctx, serverdate::format(Parts{}));  // the server reads '' as 1 January 1900
            return;
        }
    }
    // A blob, or text no accepted shape matches, becomes the server's conversion error, which
    // stops the statement.
    const auto p = dateArgument(v, order);
    if (!p) {
        sqlite3_result_error(ctx, "Conversion failed when converting date and/or time from character string.", -1);
        return;
    }
    resultText(ctx, serverdate::format(*p));
}

// ---- NOCASE: text compares as on the hospital's server ---------------------

// Without regard to case (ASCII letters, folded as SQLite's own NOCASE folds
// them, so indexes made with it keep their order) and as if the shorter text
// were padded with blanks: 'WARD' and 'WARD  ' are equal, as with the server's
// ANSI padding rules. Every text column is declared with it.
int compareText(void*, int n1, const void* p1, int n2, const void* p2)
{
    const auto* a = static_cast<const unsigned char*>(p1);
    const auto* b = static_cast<const unsigned char*>(p2);
    const int n = n1 < n2 ? n1 : n2;
    for (int i = 0; i < n; ++i) {
        if (a[i] == b[i])
            continue;
        const int x = a[i] >= 'A' && a[i] <= 'Z' ? a[i] + ('a' - 'A') : a[i];
        const int y = b[i] >= 'A' && b[i] <= 'Z' ? b[i] + ('a' - 'A') : b[i];
        if (x != y)
            return x - y;
    }
    // Past the common length, the longer text's extra bytes are compared with a blank: 'WARDS'
    // sorts after 'WARD' because 'S' exceeds ' '.
    for (int i = n; i < n1; ++i) {
        if (a[i] != ' ')
            return a[i] - ' ';
    }
    for (int i = n; i < n2; ++i) {
        if (b[i] != ' ')
            return ' ' - b[i];
    }
    return 0;
}

// ---- qel_parameters(database): information_schema.parameters -------------

struct ParamRow {
    // A copy of one row of the view, held as UTF-8 so xColumn can return it as is.
    QByteArray catalog, name, parameter, type;
    int ordinal;
};

// Holds nothing beyond the base. The table is zeroed so that SQLite finds zErrMsg null.
struct ParamTable {
    sqlite3_vtab base;
};

// Its rows are built in full by xFilter and read by position at, which xNext advances.
struct ParamCursor {
    sqlite3_vtab_cursor base;
    std::vector<ParamRow> rows;
    size_t at = 0;
};

// Follows the column order of the CREATE TABLE in paramConnect. The hidden db column is the
// argument in qel_parameters('QEL').
enum { ColCatalog, ColName, ColParameter, ColOrdinal, ColType, ColDatabaseArg };

int paramConnect(sqlite3* db, void*, int, const char* const*, sqlite3_vtab** out, char**)
{
    const int rc = sqlite3_declare_vtab(db,
        "CREATE TABLE x(specific_catalog TEXT COLLATE NOCASE, specific_name TEXT COLLATE NOCASE, "
        "parameter_name TEXT COLLATE NOCASE, ordinal_position INTEGER, data_type TEXT, db HIDDEN)");
    // A declaration that fails leaves *out unset, and the error goes back to SQLite.
    if (rc != SQLITE_OK)
        return rc;
    auto* table = static_cast<ParamTable*>(sqlite3_malloc(sizeof(ParamTable)));
    if (!table)
        return SQLITE_NOMEM;
    std::memset(table, 0, sizeof(ParamTable));
    *out = &table->base;
    return SQLITE_OK;
}

int paramDisconnect(sqlite3_vtab* vtab)
{
    sqlite3_free(vtab);
    return SQLITE_OK;
}

// An equality on the hidden db column becomes xFilter's argument, and idxNum says whether it is
// there. A plan with that constraint not usable is refused with SQLITE_CONSTRAINT, so SQLite picks
// one where the argument is known.
int paramBestIndex(sqlite3_vtab*, sqlite3_index_info* info)
{
    int argv = 0;
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto& c = info->aConstraint[i];
        if (c.iColumn == ColDatabaseArg && c.op == SQLITE_INDEX_CONSTRAINT_EQ) {
            if (!c.usable)
                return SQLITE_CONSTRAINT;
            info->aConstraintUsage[i].argvIndex = ++argv;
            // omit stops SQLite from re-checking db = value on each row. That check would fail,
            // because xColumn returns NULL for db.
            info->aConstraintUsage[i].omit = 1;
            break;
        }
    }
    info->idxNum = argv;
    // A filtered scan is marked as cheaper, so the planner prefers passing the argument.
    info->estimatedCost = argv ? 100 : 1000;
    return SQLITE_OK;
}

int paramOpen(sqlite3_vtab*, sqlite3_vtab_cursor** out)
{
    // Allocated with new, and paramClose deletes it through the same type.
    auto* cursor = new ParamCursor();
    *out = &cursor->base;
    return SQLITE_OK;
}

int paramClose(sqlite3_vtab_cursor* cur)
{
    delete reinterpret_cast<ParamCursor*>(cur);
    return SQLITE_OK;
}

int paramFilter(sqlite3_vtab_cursor* cur, int idxNum, const char*, int argc, sqlite3_value** argv)
{
    auto* c = reinterpret_cast<ParamCursor*>(cur);
    c->rows.clear();
    c->at = 0;
    QString database;
    // Without the argument the list covers every database. An unknown database lists nothing,
    // because catalog returns an empty list for it.
    if (idxNum > 0 && argc > 0)
        database = QString::fromUtf8(textOf(argv[0]));
    // catalog can throw while it loads procedure files. Any std::exception becomes this table's
    // error message, so no exception crosses into SQLite.
    try {
        for (const auto& entry : EmbeddedProcedures::catalog(database)) {
            // Ordinals restart at 1 for each procedure.
            int ordinal = 0;
            for (const auto& p : entry.parameters) {
                // data_type keeps only the lower-cased base name: "varchar(10)" becomes "varchar".
                c->rows.push_back(ParamRow{entry.database.toUtf8(), entry.name.toUtf8(), p.name.toUtf8(),
                                           p.type.section(QLatin1Char('('), 0, 0).trimmed().toLower().toUtf8(),
                                           ++ordinal});
            }
        }
    } catch (const std::exception& e) {
        cur->pVtab->zErrMsg = sqlite3_mprintf("%s", e.what());
        return SQLITE_ERROR;
    }
    return SQLITE_OK;
}

int paramNext(sqlite3_vtab_cursor* cur)
{
    ++reinterpret_cast<ParamCursor*>(cur)->at;
    return SQLITE_OK;
}

int paramEof(sqlite3_vtab_cursor* cur)
{
    auto* c = reinterpret_cast<ParamCursor*>(cur);
    return c->at >= c->rows.size();
}

int paramColumn(sqlite3_vtab_cursor* cur, sqlite3_context* ctx, int column)
{
    auto* c = reinterpret_cast<ParamCursor*>(cur);
    // Called only while paramEof is false, so at indexes a valid row.
    const ParamRow& r = c->rows[c->at];
    auto text = [ctx](const QByteArray& b) {
        sqlite3_result_text(ctx, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
    };
    switch (column) {
    case ColCatalog: text(r.catalog); break;
    case ColName: text(r.name); break;
    case ColParameter: text(r.parameter); break;
    case ColOrdinal: sqlite3_result_int(ctx, r.ordinal); break;
    case ColType: text(r.type); break;
    // The hidden db column is always NULL, which is why paramBestIndex sets omit.
    default: sqlite3_result_null(ctx); break;
    }
    return SQLITE_OK;
}

int paramRowid(sqlite3_vtab_cursor* cur, sqlite3_int64* rowid)
{
    *rowid = static_cast<sqlite3_int64>(reinterpret_cast<ParamCursor*>(cur)->at);
    return SQLITE_OK;
}

sqlite3_module parametersModule()
{
    sqlite3_module m;
    // Zeroing leaves every unset method null, which SQLite reads as not supported.
    std::memset(&m, 0, sizeof m);
    m.iVersion = 0;
    m.xCreate = nullptr;  // eponymous only: it exists as qel_parameters without CREATE
    m.xConnect = paramConnect;
    m.xBestIndex = paramBestIndex;
    m.xDisconnect = paramDisconnect;
    // There is no storage to remove, so destroying the table is the same as disconnecting from it.
    m.xDestroy = paramDisconnect;
    m.xOpen = paramOpen;
    m.xClose = paramClose;
    m.xFilter = paramFilter;
    m.xNext = paramNext;
    m.xEof = paramEof;
    m.xColumn = paramColumn;
    m.xRowid = paramRowid;
    return m;
}

}  // namespace

namespace embedded {

// The server reads its clock once a statement: every row of one statement
// sees the same GETDATE(). Marked deterministic, the call without arguments
// is a constant the engine works out once each time the statement runs.
constexpr int kOncePerStatement = SQLITE_UTF8 | SQLITE_DETERMINISTIC;

void setServerClock(sqlite3* db, const std::optional<QDateTime>& fixed)
{
    // The time is copied to the heap and owned by SQLite, which runs the destructor lambda when
    // getdate is replaced again or the connection closes. No time given means null user data,
    // which reads the current clock.
    void* at = fixed ? new QDateTime(*fixed) : nullptr;
    sqlite3_create_function_v2(db, "getdate", 0, kOncePerStatement, at, getdateFunction, nullptr, nullptr,
                               [](void* p) { delete static_cast<QDateTime*>(p); });
}

void registerServerFunctions(sqlite3* db)
{
    // takes the place of SQLite's own NOCASE
    sqlite3_create_collation_v2(db, "NOCASE", SQLITE_UTF8, nullptr, compareText, nullptr);
    const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // Registered without a fixed time. setServerClock replaces this on the same connection.
    sqlite3_create_function_v2(db, "getdate", 0, kOncePerStatement, nullptr, getdateFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "compute_age", 2, det, nullptr, computeAgeFunction, nullptr, nullptr, nullptr);
    // Not marked deterministic, because its result depends on table contents.
    sqlite3_create_function_v2(db, "fn_getchiefcomplaint", 1, SQLITE_UTF8, nullptr, chiefComplaintFunction, nullptr,
                               nullptr, nullptr);
    sqlite3_create_function_v2(db, "len", 1, det, nullptr, lenFunction, nullptr, nullptr, nullptr);
    // registered under SQLite's own names, they take the place of its versions
    const int plain = det | SQLITE_INNOCUOUS;
    sqlite3_create_function_v2(db, "length", 1, plain, nullptr, lengthFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "substr", 2, plain, nullptr, substrFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "substr", 3, plain, nullptr, substrFunction, nullptr, nullptr, nullptr);
    // Not deterministic, so it is never treated as a constant and is evaluated on each row that
    // calls it.
    sqlite3_create_function_v2(db, "raiserror", 3, SQLITE_UTF8, nullptr, raiserrorFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "tsql_left", 2, det, nullptr, leftFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "tsql_right", 2, det, nullptr, rightFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "tsql_varchar", 3, det, nullptr, varcharFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "tsql_datetime", 1, det, nullptr, datetimeFunction, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "tsql_datetime", 2, det, nullptr, datetimeFunction, nullptr, nullptr, nullptr);
    // A static, because SQLite keeps the module pointer for the connection's whole life, and every
    // connection shares the one module.
    static const sqlite3_module module = parametersModule();
    sqlite3_create_module_v2(db, "qel_parameters", &module, nullptr, nullptr);
}

}  // namespace embedded
