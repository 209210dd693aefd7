#include "EmbeddedConnection.h"

#include "ColumnRules.h"
#include "DataFolder.h"
#include "DecimalFunctions.h"
#include "EmbeddedProcedures.h"
#include "NativeProcedures.h"
#include "ServerFunctions.h"
#include "SuperJournals.h"
#include "TsqlRewriter.h"

#include "platform/ui/BusyCursor.h"

#include <QDir>
#include <QCryptographicHash>
#include <QFile>
#include <QtEndian>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <iterator>
#include <limits>
#include <optional>
#include <mutex>
#include <utility>
#include <vector>

namespace {

const QString kSource = QStringLiteral("Embedded server");
constexpr int kStatementCacheLimit = 400;
constexpr int kTranslationCacheLimit = 2000;
constexpr int kProcedureCacheLimit = 1000;

// ---- result columns --------------------------------------------------------

enum class ColumnKind { Auto, DateTime, Int, BigInt, Real, Text, Blob };

ColumnKind kindOfDeclaration(const char* decl)
{
    if (!decl)
        return ColumnKind::Auto;
    QByteArray base(decl);
    const qsizetype cut = base.indexOf('(');
    if (cut >= 0)
        base.truncate(cut);
    base = base.trimmed().toLower();
    const qsizetype blank = base.indexOf(' ');
    if (blank >= 0)
        base.truncate(blank);
    static const QHash<QByteArray, ColumnKind> kinds{
        {"datetime", ColumnKind::DateTime}, {"date", ColumnKind::DateTime}, {"smalldatetime", ColumnKind::DateTime},
        {"datetime2", ColumnKind::DateTime}, {"int", ColumnKind::Int}, {"smallint", ColumnKind::Int},
        {"tinyint", ColumnKind::Int}, {"bit", ColumnKind::Int}, {"bigint", ColumnKind::BigInt},
        {"integer", ColumnKind::BigInt}, {"money", ColumnKind::Real}, {"smallmoney", ColumnKind::Real},
        {"decimal", ColumnKind::Real}, {"numeric", ColumnKind::Real}, {"float", ColumnKind::Real},
        {"real", ColumnKind::Real}, {"double", ColumnKind::Real}, {"varchar", ColumnKind::Text},
        {"nvarchar", ColumnKind::Text}, {"char", ColumnKind::Text}, {"nchar", ColumnKind::Text},
        {"text", ColumnKind::Text}, {"ntext", ColumnKind::Text}, {"sysname", ColumnKind::Text},
        {"character", ColumnKind::Text}, {"clob", ColumnKind::Text}, {"blob", ColumnKind::Blob},
        {"varbinary", ColumnKind::Blob}, {"binary", ColumnKind::Blob}, {"image", ColumnKind::Blob}};
    return kinds.value(base, ColumnKind::Auto);
}

QMetaType metaTypeOf(ColumnKind kind)
{
    switch (kind) {
    case ColumnKind::DateTime: return QMetaType::fromType<QDateTime>();
    case ColumnKind::Int: return QMetaType::fromType<int>();
    case ColumnKind::BigInt: return QMetaType::fromType<qlonglong>();
    case ColumnKind::Real: return QMetaType::fromType<double>();
    case ColumnKind::Text: return QMetaType::fromType<QString>();
    case ColumnKind::Blob: return QMetaType::fromType<QByteArray>();
    case ColumnKind::Auto: break;
    }
    return QMetaType();
}

QString columnText(sqlite3_stmt* st, int c)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
    return QString::fromUtf8(p, sqlite3_column_bytes(st, c));
}

QVariant integerValue(qint64 v, ColumnKind kind)
{
    if (kind == ColumnKind::Int && v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
        return QVariant(static_cast<int>(v));
    return QVariant(static_cast<qlonglong>(v));
}

QVariant readValue(sqlite3_stmt* st, int c, ColumnKind kind)
{
    const int type = sqlite3_column_type(st, c);
    if (type == SQLITE_NULL)
        return kind == ColumnKind::Auto ? QVariant() : QVariant(metaTypeOf(kind));
    switch (kind) {
    case ColumnKind::DateTime:
        if (type == SQLITE_TEXT) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
            const int n = sqlite3_column_bytes(st, c);
            QDateTime dt = serverdate::fromCanonical(p, n);
            if (dt.isValid())
                return dt;
            if (const auto parts = serverdate::parse(std::string_view(p, static_cast<size_t>(n))))
                return serverdate::toDateTime(*parts);
            return QString::fromUtf8(p, n);
        }
        break;
    case ColumnKind::Int:
    case ColumnKind::BigInt:
        if (type == SQLITE_INTEGER)
            return integerValue(sqlite3_column_int64(st, c), kind);
        if (type == SQLITE_TEXT) {
            bool ok = false;
            const qlonglong v = columnText(st, c).trimmed().toLongLong(&ok);
            if (ok)
                return integerValue(v, kind);
            return columnText(st, c);
        }
        break;
    case ColumnKind::Real:
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
            return sqlite3_column_double(st, c);
        if (type == SQLITE_TEXT) {
            bool ok = false;
            const double v = columnText(st, c).trimmed().toDouble(&ok);
            return ok ? QVariant(v) : QVariant(columnText(st, c));
        }
        break;
    case ColumnKind::Text:
        if (type != SQLITE_BLOB)
            return columnText(st, c);
        break;
    case ColumnKind::Blob:
    case ColumnKind::Auto:
        break;
    }
    switch (type) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(st, c)));
    case SQLITE_FLOAT:
        return sqlite3_column_double(st, c);
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(st, c)), sqlite3_column_bytes(st, c));
    default: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
        const int n = sqlite3_column_bytes(st, c);
        if (kind == ColumnKind::Auto && serverdate::isCanonical(p, n)) {
            const QDateTime dt = serverdate::fromCanonical(p, n);
            if (dt.isValid())
                return dt;
        }
        return QString::fromUtf8(p, n);
    }
    }
}

// The canonical server text of a date ("yyyy-mm-dd hh:mm:ss.mmm") as a
// result cell's packed fields; nothing for any other text or a date that
// cannot be. A large result has a date in every row: the shape is checked
// eight characters at a time, not one.
std::optional<quint64> packedCanonical(const char* s, int n)
{
    if (n != 23)
        return std::nullopt;
    struct Shape {
        quint64 digits;      // 0xff on each digit
        quint64 separators;  // the separators' characters, 0 on each digit
    };
    // little-endian words of the text: "yyyy-mm-", "dd hh:mi", ":ss.mmm"
    static constexpr Shape kShapes[3] = {
        {0x00ffff00ffffffffull, 0x2d00002d00000000ull},
        {0xffff00ffff00ffffull, 0x00003a0000200000ull},
        {0x00ffffff00ffff00ull, 0x000000002e00003aull},
    };
    for (int i = 0; i < 3; ++i) {
        quint64 w = 0;
        std::memcpy(&w, s + 8 * i, i < 2 ? 8 : 7);
        w = qFromLittleEndian(w);
        const quint64 digits = kShapes[i].digits;
        const quint64 high = digits & 0x8080808080808080ull;
        // separators in place; digits ASCII, at least '0' (the high bit set
        // first: no borrow) and at most '9' (below 0x80: no carry)
        if ((w & ~digits) != kShapes[i].separators || (w & high) != 0
            || (((w | high) - (digits & 0x3030303030303030ull)) & high) != high
            || ((w + (digits & 0x4646464646464646ull)) & high) != 0)
            return std::nullopt;
    }
    auto two = [s](int at) { return (s[at] - '0') * 10 + (s[at + 1] - '0'); };
    const int year = two(0) * 100 + two(2);
    const int month = two(5), day = two(8), hour = two(11), minute = two(14), second = two(17);
    const int msec = two(20) * 10 + (s[22] - '0');
    static constexpr int kDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    // as QDate and QTime have them: there is no year 0
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > kDays[month] + (month == 2 && leap) || hour > 23
        || minute > 59 || second > 59)
        return std::nullopt;
    return RecordsetCell::pack(DateTimeParts{year, month, day, hour, minute, second, msec});
}

// Keeps a value as the engine gave it; decoding waits until it is read. Rare
// shapes (numbers stored as text, dates in other forms) are decoded now.
// The cell is found once and read through its value: each sqlite3_column_*
// call would look it up again. (A connection serves one thread at a time and
// has no mutex, so reading the unprotected value is safe.)
[[gnu::noinline]] void appendDecoded(RecordsetBuilder& out, sqlite3_stmt* st, int c, ColumnKind kind)
{
    out.value(readValue(st, c, kind));
}

// Every row of a result passes here once a column: what it calls is laid
// out in place (flatten), the rare decoding apart.
[[gnu::flatten]] void appendValue(RecordsetBuilder& out, sqlite3_stmt* st, int c, ColumnKind kind)
{
    sqlite3_value* v = sqlite3_column_value(st, c);
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_NULL) {
        out.null(kind != ColumnKind::Auto);
        return;
    }
    auto textBytes = [&] { return reinterpret_cast<const char*>(sqlite3_value_text(v)); };
    switch (kind) {
    case ColumnKind::DateTime:
        if (type == SQLITE_TEXT) {
            const char* p = textBytes();
            if (const auto packed = packedCanonical(p, sqlite3_value_bytes(v))) {
                out.packedDate(*packed);
                return;
            }
        }
        break;
    case ColumnKind::Int:
    case ColumnKind::BigInt:
        if (type == SQLITE_INTEGER) {
            const qint64 n = sqlite3_value_int64(v);
            out.integer(n, kind == ColumnKind::Int && n >= std::numeric_limits<int>::min()
                               && n <= std::numeric_limits<int>::max());
            return;
        }
        break;
    case ColumnKind::Real:
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
            out.real(sqlite3_value_double(v));
            return;
        }
        break;
    case ColumnKind::Text:
        if (type != SQLITE_BLOB) {
            const char* p = textBytes();
            out.text(p, sqlite3_value_bytes(v));
            return;
        }
        break;
    case ColumnKind::Blob:
    case ColumnKind::Auto:
        switch (type) {
        case SQLITE_INTEGER:
            out.integer(sqlite3_value_int64(v), false);
            return;
        case SQLITE_FLOAT:
            out.real(sqlite3_value_double(v));
            return;
        case SQLITE_BLOB: {
            const void* p = sqlite3_value_blob(v);
            out.blob(p, sqlite3_value_bytes(v));
            return;
        }
        default: {
            const char* p = textBytes();
            const int n = sqlite3_value_bytes(v);
            const auto packed = kind == ColumnKind::Auto ? packedCanonical(p, n) : std::nullopt;
            if (packed)
                out.packedDate(*packed);
            else
                out.text(p, n);
            return;
        }
        }
    }
    appendDecoded(out, st, c, kind);
}

// ---- waiting for another workstation -----------------------------------------

EmbeddedConnection::BusyHook& busyHook()
{
    static EmbeddedConnection::BusyHook hook;
    return hook;
}

// SQLite's own timed wait (short sleeps, growing), or the hook in its place.
int waitOrGiveUp(const EmbeddedConnection& connection, int attempt)
{
    if (const auto& hook = busyHook())
        return hook(connection, attempt) ? 1 : 0;
    static constexpr int delays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    constexpr int steps = int(std::size(delays));
    int waited = 0;
    for (int i = 0; i < std::min(attempt, steps); ++i)
        waited += delays[i];
    if (attempt > steps)
        waited += (attempt - steps) * delays[steps - 1];
    int delay = attempt < steps ? delays[attempt] : delays[steps - 1];
    if (waited + delay > EmbeddedConnection::kBusyTimeoutMs)
        delay = EmbeddedConnection::kBusyTimeoutMs - waited;
    if (delay <= 0)
        return 0;
    sqlite3_sleep(delay);
    return 1;
}

// Every date read becomes a local-time QDateTime. With TZ unset, glibc reads
// /etc/localtime again for each such conversion (a stat per date: half the
// cost of a large result). Naming the same zone in TZ lets it read it once.
void settleTimeZone()
{
#ifdef Q_OS_LINUX
    static std::once_flag once;
    std::call_once(once, [] {
        if (!qEnvironmentVariableIsSet("TZ") && QFile::exists(QStringLiteral("/etc/localtime"))) {
            qputenv("TZ", ":/etc/localtime");
            tzset();
        }
    });
#endif
}

// ---- values ----------------------------------------------------------------

void bindText(sqlite3_stmt* st, int i, const QString& s)
{
    const QByteArray b = s.toUtf8();
    sqlite3_bind_text(st, i, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
}

// A value that binds NULL: null, or a date or time that is none (QVariant
// does not count those as null).
bool isNone(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return true;
    switch (v.metaType().id()) {
    case QMetaType::QDate: return !v.toDate().isValid();
    case QMetaType::QDateTime: return !v.toDateTime().isValid();
    case QMetaType::QTime: return !v.toTime().isValid();
    default: return false;
    }
}

void bindValue(sqlite3_stmt* st, int i, const QVariant& v)
{
    if (isNone(v)) {
        sqlite3_bind_null(st, i);
        return;
    }
    if (v.metaType() == QMetaType::fromType<Currency>()) {
        sqlite3_bind_double(st, i, v.value<Currency>().toDouble());
        return;
    }
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        sqlite3_bind_int(st, i, v.toBool() ? 1 : 0);
        break;
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
        sqlite3_bind_int64(st, i, v.toLongLong());
        break;
    case QMetaType::Double: case QMetaType::Float:
        sqlite3_bind_double(st, i, v.toDouble());
        break;
    case QMetaType::QDate:
        bindText(st, i, serverdate::format(v.toDate()));
        break;
    case QMetaType::QDateTime:
        bindText(st, i, serverdate::format(v.toDateTime()));
        break;
    case QMetaType::QTime:
        bindText(st, i, v.toTime().toString(QStringLiteral("HH:mm:ss.zzz")));
        break;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(st, i, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
        break;
    }
    default:
        bindText(st, i, v.toString());
        break;
    }
}

QString plainNumber(double v)
{
    return QString::number(v, 'g', 15);
}

// An argument as the server converts it to the parameter's declared type.
QVariant convertArgument(const QVariant& v, const ParameterType& type)
{
    if (isNone(v))
        return QVariant();
    const bool isCurrency = v.metaType() == QMetaType::fromType<Currency>();
    const int id = v.metaType().id();
    const bool isNumber = id == QMetaType::Int || id == QMetaType::UInt || id == QMetaType::LongLong
        || id == QMetaType::ULongLong || id == QMetaType::Short || id == QMetaType::UShort || id == QMetaType::Long
        || id == QMetaType::ULong || id == QMetaType::Double || id == QMetaType::Float || id == QMetaType::Bool;
    auto conversionError = [&](const char* to) {
        return DbError(8114, kSource, QStringLiteral("Error converting data type %1 to %2.")
                                          .arg(QLatin1String(isNumber ? "numeric" : "varchar"), QLatin1String(to)));
    };
    using Kind = ParameterType::Kind;
    if (type.kind == Kind::Text) {
        QString s;
        if (isCurrency)
            s = v.value<Currency>().toString();
        else if (id == QMetaType::QDate)
            s = serverdate::format(v.toDate());
        else if (id == QMetaType::QDateTime)
            s = serverdate::format(v.toDateTime());
        else if (id == QMetaType::Bool)
            s = v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        else if (id == QMetaType::Double || id == QMetaType::Float)
            s = plainNumber(v.toDouble());
        else
            s = v.toString();
        const int length = type.length;
        if (length > 0 && s.size() > length)
            s.truncate(length);  // the server cuts an argument to its parameter's length
        return s;
    }
    // a number beyond the parameter's type fails as a column refuses it
    const auto& range = type.range;
    auto fitted = [&](double d) {
        if (!range)
            return d;
        if (d >= range->above || d <= range->below || std::isnan(d))
            throw DbError(8115, kSource, range->overflow);
        return range->whole ? std::trunc(d) : embedded::scaled(d, range->scale);
    };
    if (type.kind == Kind::Integer) {
        if (isCurrency)
            return static_cast<qlonglong>(fitted(v.value<Currency>().toDouble()));
        if (isNumber && id != QMetaType::LongLong && id != QMetaType::ULongLong)
            return type.isBit() ? QVariant(v.toDouble() != 0 ? 1 : 0) : QVariant(static_cast<qlonglong>(fitted(v.toDouble())));
        const QString s = v.toString().trimmed();
        if (s.isEmpty())
            return 0;
        if (type.isBit()) {
            if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                return 1;
            if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
                return 0;
        }
        bool ok = false;
        const qlonglong n = s.toLongLong(&ok);
        static const QRegularExpression digits(QStringLiteral("^[-+]?[0-9]+$"));
        if (!ok) {
            if (range && digits.match(s).hasMatch())  // beyond even a bigint
                throw DbError(8115, kSource, range->overflow);
            throw conversionError(type.isBit() ? "bit" : "int");
        }
        if (type.isBit())
            return n != 0 ? 1 : 0;
        // every qlonglong fits a bigint (whose end, 2^63, is no qlonglong)
        if (range && !type.isBigint()
            && (static_cast<double>(n) >= range->above || static_cast<double>(n) <= range->below))
            throw DbError(8115, kSource, range->overflow);
        return n;
    }
    if (type.kind == Kind::Real) {
        if (isCurrency)
            return fitted(v.value<Currency>().toDouble());
        if (isNumber)
            return fitted(v.toDouble());
        QString s = v.toString().trimmed();
        if (s.isEmpty() && type.isMoney())
            return 0.0;
        s.remove(QLatin1Char(','));
        bool ok = false;
        const double d = s.toDouble(&ok);
        if (!ok)
            throw conversionError(type.isMoney() ? "money" : "numeric");
        return fitted(d);
    }
    if (type.kind == Kind::Date) {
        if (id == QMetaType::QDate)
            return serverdate::format(v.toDate());
        if (id == QMetaType::QDateTime)
            return serverdate::format(v.toDateTime());
        const QString s = v.toString().trimmed();
        if (s.isEmpty())
            return serverdate::format(serverdate::Parts{});
        const auto parts = serverdate::parse(s);
        if (!parts)
            throw conversionError("datetime");
        return serverdate::format(*parts);
    }
    return v;
}

// A savepoint's statements, written once.
struct Savepoint {
    explicit Savepoint(const QString& name)
        : begin(QStringLiteral("SAVEPOINT ") + name), release(QStringLiteral("RELEASE ") + name),
          rollbackTo(QStringLiteral("ROLLBACK TO ") + name)
    {
    }
    QString begin;
    QString release;
    QString rollbackTo;
};
const Savepoint kCallSavepoint(QStringLiteral("qel_call"));
const Savepoint kBatchSavepoint(QStringLiteral("qel_batch"));

// What a failure names: a statement, or a call and which of its statements.
// The text is made only when something fails.
class Where {
public:
    Where(const QString& text) : text_(&text) {}
    Where(const Sql& statement) : statement_(&statement) {}
    Where(const QString& procedure, const QVariantList& args, int step = 0)
        : text_(&procedure), args_(&args), step_(step)
    {
    }
    QString text() const
    {
        if (statement_)
            return statement_->describe();
        if (!args_)
            return *text_;
        const QString call = Sql{Sql::Kind::Procedure, *text_, *args_}.describe();
        return step_ > 0 ? QStringLiteral("%1, statement %2").arg(call).arg(step_) : call;
    }

private:
    const QString* text_ = nullptr;
    const Sql* statement_ = nullptr;
    const QVariantList* args_ = nullptr;
    int step_ = 0;
};

}  // namespace

// ---- the connection's inner workings ----------------------------------------

struct EmbeddedConnection::Impl {
    explicit Impl(EmbeddedConnection* c) : self(c) {}

    EmbeddedConnection* self;
    QHash<QString, sqlite3_stmt*> statements;  // by SQLite text; an entry in use is taken out
    QHash<QString, std::shared_ptr<const tsql::Translation>> translations;
    // A procedure as this connection calls it, by the name the client wrote.
    struct KnownProcedure {
        std::uint64_t generation = 0;  // EmbeddedProcedures::generation() when looked up
        ProcedureHandle procedure;
        struct Statement {
            std::optional<std::vector<int>> markers;  // markersOf
            sqlite3_stmt* prepared = nullptr;         // kept between calls; taken out while in use
        };
        std::vector<Statement> statements;
        KnownProcedure() = default;
        KnownProcedure(const KnownProcedure&) = delete;
        KnownProcedure& operator=(const KnownProcedure&) = delete;
        ~KnownProcedure() { finalize(); }
        void finalize()
        {
            for (Statement& s : statements) {
                sqlite3_finalize(s.prepared);
                s.prepared = nullptr;
            }
        }
    };
    QHash<QString, std::shared_ptr<KnownProcedure>> procedures;
    TransactionNesting nesting;
    int callDepth = 0;
    // Shown from a call's first wait for another workstation to its end.
    std::optional<BusyCursor> waitCursor;

    struct Outcome {
        Recordset result;
        bool hasResult = false;
        long changes = -1;
        QVariantList outputs;
    };

    sqlite3* db() const { return self->db_; }

    DbError sqliteError(const Where& what) const
    {
        const int code = sqlite3_extended_errcode(db());
        if ((code & 0xff) == SQLITE_BUSY)
            return busyError(code);
        if ((code & 0xff) == SQLITE_FULL)
            return DbError(code, kSource, fullDescription());
        // the folder or its files made read-only under the program (a file
        // moved or replaced under it is another matter, in SQLite's words);
        // a disk the system turned read-only fails the journal's making or a
        // write instead
        const int primary = code & 0xff;
        if ((primary == SQLITE_READONLY && code != SQLITE_READONLY_DBMOVED)
            || ((primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR) && DataFolder::onReadOnlyDisk(self->folder_)))
            return DbError(code, kSource, DataFolder::readOnlyProblem(self->folder_));
        if (code == SQLITE_CONSTRAINT_TRIGGER && std::strcmp(sqlite3_errmsg(db()), embedded::kTruncatedMessage) == 0)
            return DbError(8152, kSource, QString::fromUtf8(embedded::kTruncatedMessage));  // the server's own words
        if (code == SQLITE_CONSTRAINT_TRIGGER
            && std::strncmp(sqlite3_errmsg(db()), embedded::kOverflowPrefix, std::strlen(embedded::kOverflowPrefix)) == 0)
            return DbError(8115, kSource, QString::fromUtf8(sqlite3_errmsg(db())));
        return DbError(code, kSource,
                       QStringLiteral("%1 (in: %2)").arg(QString::fromUtf8(sqlite3_errmsg(db())), what.text()));
    }

    static DbError busyError(int code) { return DbError(code, kSource, busyDescription(), QStringLiteral("HYT00")); }

    // Ends a transaction the server still holds after a failure. A COMMIT or
    // a savepoint's release that gave up waiting leaves it open, and with it
    // the locks that stop every other workstation.
    void rollBackWhole()
    {
        if (db() && !sqlite3_get_autocommit(db()))
            sqlite3_exec(db(), "ROLLBACK", nullptr, nullptr, nullptr);
        nesting.reset();
    }

    // A prepared statement, from the cache when there; give it back with release().
    sqlite3_stmt* acquire(const QString& text, const Where& what)
    {
        const auto found = statements.find(text);
        if (found != statements.end()) {
            sqlite3_stmt* st = found.value();
            statements.erase(found);
            return st;
        }
        const QByteArray utf8 = text.toUtf8();
        sqlite3_stmt* st = nullptr;
        const char* tail = nullptr;
        if (sqlite3_prepare_v3(db(), utf8.constData(), static_cast<int>(utf8.size()) + 1, SQLITE_PREPARE_PERSISTENT,
                               &st, &tail) != SQLITE_OK)
            throw sqliteError(what);
        return st;
    }

    void release(const QString& text, sqlite3_stmt* st)
    {
        if (!st)
            return;
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        if (statements.contains(text) || !db()) {
            sqlite3_finalize(st);
            return;
        }
        if (statements.size() >= kStatementCacheLimit)
            clearStatements();
        statements.insert(text, st);
    }

    void clearStatements()
    {
        for (const std::shared_ptr<KnownProcedure>& known : std::as_const(procedures))
            known->finalize();
        for (sqlite3_stmt* st : std::as_const(statements))
            sqlite3_finalize(st);
        statements.clear();
    }

    struct Lease {
        Impl& d;
        QString text;
        sqlite3_stmt* st;
        Lease(Impl& impl, const QString& t, const Where& what) : d(impl), text(t), st(impl.acquire(t, what)) {}
        ~Lease() { d.release(text, st); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
    };

    // A procedure's statement, prepared once and kept by the procedure: no
    // look-up of its text in the cache on each call.
    struct KeptLease {
        Impl& d;
        KnownProcedure::Statement& kept;
        const QString& text;
        sqlite3_stmt* st;
        KeptLease(Impl& impl, KnownProcedure::Statement& k, const QString& t, const Where& what)
            : d(impl), kept(k), text(t), st(std::exchange(k.prepared, nullptr))
        {
            if (!st)
                st = d.acquire(text, what);
        }
        ~KeptLease()
        {
            if (!st)
                return;
            if (kept.prepared || !d.db()) {
                d.release(text, st);
                return;
            }
            // Every marker is bound again by the next call: the values' buffers serve it.
            sqlite3_reset(st);
            kept.prepared = st;
        }
        KeptLease(const KeptLease&) = delete;
        KeptLease& operator=(const KeptLease&) = delete;
    };

    std::shared_ptr<const tsql::Translation> translation(const QString& text)
    {
        const auto found = translations.constFind(text);
        if (found != translations.constEnd())
            return *found;
        auto t = std::make_shared<const tsql::Translation>(tsql::translate(text));
        if (translations.size() >= kTranslationCacheLimit)
            translations.clear();
        translations.insert(text, t);
        return t;
    }

    // Steps the statement to its end; keeps the rows when asked.
    void collect(sqlite3_stmt* st, bool wantRows, const Where& what, Outcome& out)
    {
        const int columns = sqlite3_column_count(st);
        if (columns == 0 || !wantRows) {
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            }
            if (rc != SQLITE_DONE)
                throw sqliteError(what);
            if (columns > 0)
                out.hasResult = true;
            return;
        }
        QStringList names;
        QList<ColumnKind> kinds;
        names.reserve(columns);
        kinds.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            names.append(QString::fromUtf8(sqlite3_column_name(st, c)));
            kinds.append(kindOfDeclaration(sqlite3_column_decltype(st, c)));
        }
        RecordsetBuilder rows(columns);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c)
                appendValue(rows, st, c, std::as_const(kinds)[c]);
            rows.endRow();
        }
        if (rc != SQLITE_DONE)
            throw sqliteError(what);
        QList<QMetaType> types;
        types.reserve(columns);
        for (int c = 0; c < columns; ++c)
            types.append(metaTypeOf(kinds[c]));
        out.result = rows.finish(std::move(names), std::move(types));
        out.hasResult = true;
    }

    void exec(const QString& text)
    {
        Lease lease(*this, text, text);
        Outcome ignored;
        collect(lease.st, false, text, ignored);
    }

    // Undoes a savepoint after a failure; the transaction may already be gone.
    void rollbackTo(const Savepoint& savepoint)
    {
        if (sqlite3_get_autocommit(db())) {
            nesting.reset();  // SQLite ended the whole transaction itself
            return;
        }
        try {
            exec(savepoint.rollbackTo);
            exec(savepoint.release);
        } catch (const DbError&) {
            // the first error is the one to report
        }
    }

    template <class F>
    Outcome atomically(const Savepoint& savepoint, F&& body)
    {
        // Outside a transaction the savepoint is one, and its release the
        // commit: when that gives up, the whole goes at once (a second
        // release would only wait again).
        const bool whole = sqlite3_get_autocommit(db());
        exec(savepoint.begin);
        try {
            Outcome out = body();
            exec(savepoint.release);
            return out;
        } catch (...) {
            if (whole)
                rollBackWhole();
            else
                rollbackTo(savepoint);
            throw;
        }
    }

    Outcome runStatements(const tsql::Translation& tr, const QVariantList& values, const Where& what, bool wantRows)
    {
        if (tr.markerCount != values.size())
            throw DbError(-1, kSource, QStringLiteral("The statement has %1 parameter marker(s) but %2 value(s) were given (in: %3)")
                                           .arg(tr.markerCount).arg(values.size()).arg(what.text()));
        auto body = [&] {
            Outcome out;
            const qint64 before = sqlite3_total_changes64(db());
            bool writes = false;
            int offset = 0;
            for (const tsql::Statement& s : tr.statements) {
                Lease lease(*this, s.text, what);
                if (!lease.st)
                    continue;
                for (int k = 0; k < s.markerCount; ++k)
                    bindValue(lease.st, k + 1, values[offset + k]);
                offset += s.markerCount;
                writes = writes || !sqlite3_stmt_readonly(lease.st);
                collect(lease.st, wantRows, what, out);
            }
            out.changes = writes ? static_cast<long>(sqlite3_total_changes64(db()) - before) : -1;
            return out;
        };
        if (tr.statements.size() > 1)
            return atomically(kBatchSavepoint, body);
        return body();
    }

    // The procedure a name finds, looked up once: again only once a procedure
    // was registered or removed since.
    std::shared_ptr<KnownProcedure> knownProcedure(const QString& procedure)
    {
        const std::uint64_t generation = EmbeddedProcedures::generation();
        const auto found = procedures.constFind(procedure);
        if (found != procedures.constEnd() && (*found)->generation == generation)
            return *found;
        const QualifiedName q = splitQualifiedName(procedure);
        const QString database = q.database.isEmpty() ? QStringLiteral("QEL") : tsql::canonicalDatabase(q.database);
        if (database.isEmpty())
            throw DbError(911, kSource, QStringLiteral("Database '%1' does not exist.").arg(q.database));
        ProcedureHandle p = EmbeddedProcedures::find(database, q.object);
        if (!p)
            throw DbError(2812, kSource, QStringLiteral("Could not find stored procedure '%1'.").arg(procedure));
        auto known = std::make_shared<KnownProcedure>();
        known->generation = generation;
        known->statements.resize(p->statements.size());
        known->procedure = std::move(p);
        if (procedures.size() >= kProcedureCacheLimit)
            procedures.clear();
        procedures.insert(procedure, known);
        return known;
    }

    // outputCount: output parameters bound after the arguments.
    Outcome callProcedure(const QString& procedure, const QVariantList& args, bool wantRows, int outputCount = 0)
    {
        // held for the whole call: a procedure written in C++ may call others
        const std::shared_ptr<KnownProcedure> known = knownProcedure(procedure);
        const ProcedureDefinition& p = *known->procedure;
        const qsizetype outputsFrom = args.size();
        if (outputsFrom + outputCount > p.parameters.size())
            throw DbError(8144, kSource, QStringLiteral("Procedure or function %1 has too many arguments specified.").arg(p.name));
        QVariantList values;
        values.reserve(p.parameters.size());
        for (int i = 0; i < p.parameters.size(); ++i) {
            const ProcedureParameter& param = p.parameters[i];
            if (i >= outputsFrom && i < outputsFrom + outputCount) {
                if (!param.output)
                    throw DbError(8162, kSource, QStringLiteral("The formal parameter \"%1\" was not declared as an OUTPUT "
                                                                "parameter, but the actual parameter passed in requested output.")
                                                     .arg(param.name));
                values.append(QVariant());
            } else if (i < args.size())
                values.append(convertArgument(args[i], p.types[i]));
            else if (param.hasDefault)
                values.append(param.defaultValue);
            else
                throw DbError(201, kSource, QStringLiteral("Procedure or function '%1' expects parameter '%2', which was not supplied.")
                                                .arg(p.name, param.name));
        }
        return atomically(kCallSavepoint, [&] {
            Outcome out;
            const qint64 before = sqlite3_total_changes64(db());
            if (p.native) {
                out.result = p.native(*self, values);
                out.hasResult = out.result.isOpen();
            } else {
                for (int n = 0; n < p.statements.size(); ++n) {
                    const Where where(procedure, args, n + 1);
                    KeptLease lease(*this, known->statements[n], p.statements[n].text, where);
                    if (!lease.st)
                        continue;
                    const std::vector<int>& markers = markersOf(*known, n, lease.st);
                    for (size_t k = 0; k < markers.size(); ++k)
                        bindValue(lease.st, int(k) + 1, values[markers[k]]);
                    Outcome step;
                    collect(lease.st, wantRows, where, step);
                    if (step.hasResult)
                        out.result = std::move(step.result), out.hasResult = true;
                }
            }
            out.changes = static_cast<long>(sqlite3_total_changes64(db()) - before);
            for (qsizetype i = outputsFrom; i < outputsFrom + outputCount; ++i)
                out.outputs.append(convertArgument(values[i], p.types[i]));
            return out;
        });
    }

    // The parameter each marker of the procedure's statement n takes, found
    // by name (any case) at the statement's first run on this connection.
    static const std::vector<int>& markersOf(KnownProcedure& known, int n, sqlite3_stmt* st)
    {
        std::optional<std::vector<int>>& mapped = known.statements[n].markers;
        if (mapped)
            return *mapped;
        const ProcedureDefinition& p = *known.procedure;
        std::vector<int> markers;
        const int count = sqlite3_bind_parameter_count(st);
        markers.reserve(count);
        for (int i = 1; i <= count; ++i) {
            const char* raw = sqlite3_bind_parameter_name(st, i);
            const QString name = raw ? QString::fromUtf8(raw) : QStringLiteral("?");
            int index = -1;
            for (int k = 0; k < p.parameters.size() && index < 0; ++k) {
                if (p.parameters[k].name.compare(name, Qt::CaseInsensitive) == 0)
                    index = k;
            }
            if (index < 0)
                throw DbError(137, kSource, QStringLiteral("Must declare the scalar variable \"%1\" (in: procedure %2).")
                                                .arg(name, p.name));
            markers.push_back(index);
        }
        mapped = std::move(markers);
        return *mapped;
    }

    Outcome run(const Sql& statement, bool wantRows)
    {
        if (statement.isCall())
            return callProcedure(statement.text, statement.values, wantRows);
        const auto tr = translation(statement.text);
        if (tr->isCall) {
            if (tr->markerCount != statement.values.size())
                throw DbError(-1, kSource, QStringLiteral("The call has %1 parameter marker(s) but %2 value(s) were given (in: %3)")
                                               .arg(tr->markerCount).arg(statement.values.size()).arg(statement.describe()));
            QVariantList args;
            for (const tsql::CallArgument& a : tr->arguments)
                args.append(a.valueIndex >= 0 ? statement.values[a.valueIndex] : a.literal);
            return callProcedure(tr->procedure, args, wantRows);
        }
        return runStatements(*tr, statement.values, Where(statement), wantRows);
    }

    // Runs a public call: errors land in the connection's list, and the list
    // starts empty with each outermost call.
    template <class F>
    auto guarded(F&& f) -> decltype(f())
    {
        const bool outer = callDepth == 0;
        if (outer)
            self->clearErrors();
        if (!db()) {
            DbErrorItem closed{3704, kSource, QStringLiteral("Operation is not allowed when the object is closed."), {}};
            self->fail(closed);
        }
        const bool hadTransaction = !sqlite3_get_autocommit(db());
        struct CursorBack {
            Impl& d;
            bool outer;
            ~CursorBack()
            {
                if (outer)
                    d.waitCursor.reset();
            }
        } cursorBack{*this, outer};
        ++callDepth;
        // A call that fails leaves no transaction open that it began itself
        // (a savepoint whose release gave up).
        auto undoOwn = [&] {
            if (outer && !hadTransaction)
                rollBackWhole();
        };
        try {
            auto r = f();
            --callDepth;
            return r;
        } catch (const DbError& e) {
            --callDepth;
            undoOwn();
            if (outer)
                self->addError(e.item());
            throw;
        } catch (const std::exception& e) {
            --callDepth;
            undoOwn();
            const DbError error(-1, kSource, QString::fromUtf8(e.what()));
            if (outer)
                self->addError(error.item());
            throw error;
        }
    }

    // ---- opening ----------------------------------------------------------

    static QString fileOf(const QString& folder, const QString& database)
    {
        if (folder.compare(QLatin1String(":memory:"), Qt::CaseInsensitive) == 0)
            return QStringLiteral(":memory:");
        return QDir(folder).filePath(database + QLatin1String(".db"));
    }

    // A file that is not a database fails at its first read: read it now,
    // so the message can name it.
    void probe(const QString& schema, const QString& file)
    {
        const QString text = QStringLiteral("SELECT count(*) FROM \"%1\".sqlite_master").arg(schema);
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db(), text.toUtf8().constData(), -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(st);
            if (rc == SQLITE_ROW)
                rc = SQLITE_OK;
        }
        DbError error = rc == SQLITE_OK ? DbError(0, {}, {}) : fileError(file);
        sqlite3_finalize(st);
        if (rc != SQLITE_OK)
            throw error;
    }

    DbError fileError(const QString& file) const
    {
        const int code = sqlite3_extended_errcode(db());
        const int primary = code & 0xff;
        const QString text = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT
                                 ? QStringLiteral("The database file %1 is damaged: %2")
                                 : QStringLiteral("The database file %1 cannot be opened: %2");
        return DbError(code, kSource,
                       text.arg(QDir::toNativeSeparators(file), QString::fromUtf8(sqlite3_errmsg(db()))));
    }

    void attach(const QString& database, const QString& file)
    {
        const QString text = QStringLiteral("ATTACH DATABASE ?1 AS %1").arg(database);
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db(), text.toUtf8().constData(), -1, &st, nullptr);
        if (rc == SQLITE_OK) {
            bindText(st, 1, file);
            rc = sqlite3_step(st);
            if (rc == SQLITE_DONE)
                rc = SQLITE_OK;
        }
        DbError error = rc == SQLITE_OK ? DbError(0, {}, {}) : fileError(file);
        sqlite3_finalize(st);
        if (rc != SQLITE_OK)
            throw error;
        probe(database, file);
    }

    // Views of QEL that read other databases: SQLite keeps them only in a
    // connection's temp schema, so each opening makes them.
    void makeSpanningViews()
    {
        for (const tsql::Tokens& t : tsql::spanningViews().statements) {
            const QString text = tsql::translateStatement(t).text;
            if (sqlite3_exec(db(), text.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
                throw sqliteError(text);
        }
    }

    bool columnExists(const QString& schema, const QString& table, const QString& column)
    {
        const QString text = QStringLiteral("SELECT 1 FROM pragma_table_info(?1, ?2) WHERE name = ?3 COLLATE NOCASE");
        Lease lease(*this, text, text);
        bindText(lease.st, 1, table);
        bindText(lease.st, 2, schema);
        bindText(lease.st, 3, column);
        const int rc = sqlite3_step(lease.st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            throw sqliteError(text);
        return rc == SQLITE_ROW;
    }

    // One schema statement with its object placed in the database; false when
    // it has nothing left to do (a column that is already there).
    bool placeInDatabase(tsql::Tokens& t, const QString& schema)
    {
        QList<int> sig;
        for (int k = 0; k < t.size(); ++k) {
            if (t[k].significant())
                sig.append(k);
        }
        auto word = [&](int i, const char* w) { return i < sig.size() && t[sig[i]].isWord(QLatin1String(w)); };
        auto qualifyAt = [&](int i) {
            if (i >= sig.size())
                return;
            if (i + 1 < sig.size() && t[sig[i + 1]].isSymbol('.'))
                return;  // already names its database
            t.insert(sig[i], tsql::Token{tsql::TokenKind::Symbol, QStringLiteral(".")});
            t.insert(sig[i], tsql::Token{tsql::TokenKind::Word, schema});
        };
        int i = 0;
        if (word(i, "create")) {
            ++i;
            while (word(i, "unique") || word(i, "temp") || word(i, "temporary"))
                ++i;
            if (!(word(i, "table") || word(i, "index") || word(i, "view") || word(i, "trigger")))
                return true;
            ++i;
            if (word(i, "if") && word(i + 1, "not") && word(i + 2, "exists"))
                i += 3;
            qualifyAt(i);
            return true;
        }
        if (word(0, "alter") && word(1, "table") && sig.size() > 2) {
            const bool dotted = sig.size() > 4 && t[sig[3]].isSymbol('.');
            const int tableAt = dotted ? 4 : 2;
            const QString table = tsql::unquoteName(t[sig[tableAt]]);
            int a = tableAt + 1;
            if (word(a, "add")) {
                ++a;
                if (word(a, "column"))
                    ++a;
                if (a < sig.size() && columnExists(schema, table, tsql::unquoteName(t[sig[a]])))
                    return false;
            }
            if (!dotted)
                qualifyAt(2);
        }
        return true;
    }

    void applySchema(const QString& database, const QString& script, const QString& where)
    {
        const QString schema = tsql::sqliteSchema(database);
        if (schema.isEmpty())
            throw DbError(911, kSource, QStringLiteral("Database '%1' does not exist.").arg(database));
        for (tsql::Tokens t : tsql::splitStatements(tsql::tokenize(script))) {
            if (!placeInDatabase(t, schema))
                continue;
            const tsql::Statement s = tsql::translateStatement(t);
            char* message = nullptr;
            if (sqlite3_exec(db(), s.text.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
                const QString why = QString::fromUtf8(message);
                sqlite3_free(message);
                const int code = sqlite3_extended_errcode(db());
                if ((code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB)
                    throw DbError(code, kSource, QStringLiteral("The database file of %1 is damaged: %2").arg(database, why));
                throw DbError(code, kSource,
                              QStringLiteral("The schema %1 cannot be applied: %2 (in: %3)").arg(where, why, s.text.simplified()));
            }
        }
        for (const QString& change : embedded::columnRuleChanges(db(), schema)) {
            if (sqlite3_exec(db(), change.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
                throw DbError(sqlite3_extended_errcode(db()), kSource,
                              QStringLiteral("The column rules of %1 cannot be applied: %2 (in: %3)")
                                  .arg(database, QString::fromUtf8(sqlite3_errmsg(db())), change));
        }
        // a schema change makes cached statements prepare again; start afresh
        clearStatements();
    }

    // ---- the schema step -----------------------------------------------------

    // The schema file a database's file is brought to, and the mark of that
    // text kept in the file's header (user_version): 0 until a schema was applied.
    struct SchemaFile {
        QString database;
        QString path;
        QString script;
        int mark = 0;
    };

    static const QList<SchemaFile>& schemaFiles()
    {
        static const QList<SchemaFile> files = [] {
            QList<SchemaFile> list;
            for (const QString& database : tsql::databases()) {
                SchemaFile f{database, QStringLiteral(":/server/schema/%1.sql").arg(database), {}, 0};
                QFile file(f.path);
                if (file.open(QIODevice::ReadOnly))
                    f.script = QString::fromUtf8(file.readAll());
                const QByteArray digest = QCryptographicHash::hash(f.script.toUtf8(), QCryptographicHash::Sha1);
                f.mark = int(qFromBigEndian<quint32>(digest.constData()) & 0x7fffffff) | 1;
                list.append(f);
            }
            return list;
        }();
        return files;
    }

    int userVersion(const QString& schema)
    {
        const QString text = QStringLiteral("PRAGMA \"%1\".user_version").arg(schema);
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(db(), text.toUtf8().constData(), -1, &st, nullptr);
        int version = 0;
        if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW)
            version = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        if (rc != SQLITE_ROW)
            throw sqliteError(text);
        return version;
    }

    // True when the file already holds the schema the program carries: its
    // mark is the script's, and its column rules are those the rules make now.
    // Reads the catalogue alone, so another workstation's read never stops it.
    bool schemaCurrent(const SchemaFile& f)
    {
        const QString schema = tsql::sqliteSchema(f.database);
        return userVersion(schema) == f.mark && embedded::columnRuleChanges(db(), schema).isEmpty();
    }

    // Opening a folder whose files hold the current schema reads nothing but
    // their catalogues and writes nothing. Otherwise the write lock first: a
    // workstation opening the folder at the same moment waits here for this
    // one's schema step (a read taken first could not wait for it), and the
    // files are looked at again under it.
    void bringSchemaUpToDate()
    {
        QList<const SchemaFile*> stale;
        for (const SchemaFile& f : schemaFiles()) {
            if (!schemaCurrent(f))
                stale.append(&f);
        }
        if (stale.isEmpty())
            return;
        if (sqlite3_exec(db(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            throw sqliteError(QStringLiteral("the schema"));
        try {
            for (const SchemaFile* f : std::as_const(stale)) {
                if (schemaCurrent(*f))
                    continue;
                applySchema(f->database, f->script, f->path);
                exec(QStringLiteral("PRAGMA \"%1\".user_version = %2").arg(tsql::sqliteSchema(f->database)).arg(f->mark));
            }
            if (sqlite3_exec(db(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
                throw sqliteError(QStringLiteral("the schema"));
        } catch (...) {
            rollBackWhole();
            throw;
        }
    }
};

// ---- public ------------------------------------------------------------------

EmbeddedConnection::EmbeddedConnection() : d_(std::make_unique<Impl>(this)) {}

EmbeddedConnection::~EmbeddedConnection()
{
    close();
}

DbError EmbeddedConnection::lastError(const QString& statement) const
{
    return d_->sqliteError(statement);
}

QString EmbeddedConnection::openingBusyDescription()
{
    return QStringLiteral("Another workstation is changing the data just now: the log-on cannot go on. "
                          "Please try again in a moment.");
}

namespace {

// An opening held up by another workstation's change past the wait: no save
// was asked for, so the log-on says it cannot go on.
DbError openingError(const DbError& e)
{
    if ((e.number() & 0xff) == SQLITE_BUSY)
        return DbError(e.number(), kSource, EmbeddedConnection::openingBusyDescription(), QStringLiteral("HYT00"));
    return e;
}

} // namespace

std::unique_ptr<EmbeddedConnection> EmbeddedConnection::open(const QString& folder)
{
    return openFiles(folder, false);
}

std::unique_ptr<EmbeddedConnection> EmbeddedConnection::create(const QString& folder)
{
    return openFiles(folder, true);
}

std::unique_ptr<EmbeddedConnection> EmbeddedConnection::openFiles(const QString& folder, bool makeFiles)
{
    settleTimeZone();
    registerNativeProcedures();
    std::unique_ptr<EmbeddedConnection> c(new EmbeddedConnection());
    c->folder_ = folder.trimmed();
    const bool memory = c->folder_.compare(QLatin1String(":memory:"), Qt::CaseInsensitive) == 0;
    if (c->folder_.isEmpty())
        throw DbError(-1, kSource, QStringLiteral("No folder was given for the embedded server's databases."));
    if (!memory && makeFiles && !QDir().mkpath(c->folder_))
        throw DbError(-1, kSource, QStringLiteral("The folder %1 cannot be created.").arg(QDir::toNativeSeparators(c->folder_)));
    // Only a build makes a file: a file lost meanwhile is refused by name, and
    // SQLite opened without leave to create makes none either, nor does its ATTACH.
    const auto refuseLost = [&] {
        const QString lost = memory || makeFiles ? QString() : DataFolder::lostFiles(c->folder_);
        if (!lost.isEmpty())
            throw DbError(SQLITE_CANTOPEN, kSource, lost);
    };
    refuseLost();

    const QString mainFile = Impl::fileOf(c->folder_, QStringLiteral("QEL"));
    // A connection belongs to one thread at a time: SQLite need not lock each call.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (memory || makeFiles ? SQLITE_OPEN_CREATE : 0);
    sqlite3* db = nullptr;
    // its super-journals as open to the folder's users as its files (ATTACH takes the same)
    const int rc = sqlite3_open_v2(mainFile.toUtf8().constData(), &db, flags, superjournals::vfsName());
    if (rc != SQLITE_OK) {
        const QString why = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        refuseLost();
        throw DbError(rc, kSource, QStringLiteral("The database file %1 cannot be opened: %2")
                                       .arg(QDir::toNativeSeparators(mainFile), why));
    }
    c->db_ = db;
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_handler(db, waitWhileBusy, c.get());
    Impl& d = *c->d_;
    try {
        d.probe(QStringLiteral("main"), mainFile);
        for (const QString& database : tsql::databases()) {
            if (database != QLatin1String("QEL"))
                d.attach(database, Impl::fileOf(c->folder_, database));
        }
    } catch (const DbError& e) {
        if ((e.number() & 0xff) == SQLITE_CANTOPEN)
            refuseLost();
        throw openingError(e);
    }
    // Foreign keys stay off as on the hospital's server. The rollback journal
    // (not a write-ahead log, which a file another tool changed may be left
    // in) keeps a transaction over several databases atomic; a commit
    // confirmed is on the disk, the journal's removal too, through a power
    // cut (EXTRA; FULL leaves the removal unsynced, and a journal back after
    // the cut undoes the save). A new set's commits need not wait for the
    // disk: it is its builder's alone until the builder has synced every file
    // (DataFolder).
    sqlite3_exec(db, "PRAGMA foreign_keys = OFF; PRAGMA temp_store = MEMORY;", nullptr, nullptr, nullptr);
    for (const QString& database : tsql::databases()) {
        const QString schema = tsql::sqliteSchema(database);
        // each on its own: one refused does not skip the others
        for (const QString& pragma : {QStringLiteral("cache_size = -8000"), QStringLiteral("journal_mode = DELETE"),
                                      makeFiles ? QStringLiteral("synchronous = OFF") : QStringLiteral("synchronous = EXTRA")}) {
            const QString text = QStringLiteral("PRAGMA %1.%2").arg(schema, pragma);
            sqlite3_exec(db, text.toUtf8().constData(), nullptr, nullptr, nullptr);
        }
    }
    embedded::registerServerFunctions(db);
    embedded::registerDecimalFunctions(db);

    try {
        d.bringSchemaUpToDate();
        d.makeSpanningViews();
    } catch (const DbError& e) {
        throw openingError(e);
    }
    return c;
}

Recordset EmbeddedConnection::open(const Sql& statement)
{
    return d_->guarded([&] {
        Impl::Outcome out = d_->run(statement, true);
        return out.hasResult ? std::move(out.result) : Recordset();
    });
}

long EmbeddedConnection::execute(const Sql& statement)
{
    return d_->guarded([&] { return d_->run(statement, false).changes; });
}

QVariantList EmbeddedConnection::executeOutputs(const Sql& procedureCall, const QList<OutputParameter>& outputs)
{
    return d_->guarded([&] {
        if (!procedureCall.isCall())
            throw DbError(-1, kSource, QStringLiteral("Output parameters need a procedure call (in: %1).")
                                           .arg(procedureCall.describe()));
        return d_->callProcedure(procedureCall.text, procedureCall.values, false, int(outputs.size())).outputs;
    });
}

void EmbeddedConnection::beginTrans()
{
    d_->guarded([&] {
        if (d_->nesting.begin() == TransactionNesting::Step::Begin) {
            try {
                // The write lock at once: a save waits for another's to end
                // instead of failing when both have read first.
                d_->exec(QStringLiteral("BEGIN IMMEDIATE"));
            } catch (...) {
                d_->nesting.reset();
                throw;
            }
        }
        return 0;
    });
}

void EmbeddedConnection::commitTrans()
{
    d_->guarded([&] {
        if (d_->nesting.depth() == 0 || sqlite3_get_autocommit(db_)) {
            d_->nesting.reset();
            throw DbError(3902, kSource, QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION."));
        }
        switch (d_->nesting.commit()) {
        case TransactionNesting::Step::Commit:
            try {
                d_->exec(QStringLiteral("COMMIT"));
            } catch (...) {
                // SQLite keeps the transaction when COMMIT gives up: nothing
                // of it is saved, and nothing of it may stay open.
                d_->rollBackWhole();
                throw;
            }
            break;
        case TransactionNesting::Step::RollbackAndFail:
            d_->exec(QStringLiteral("ROLLBACK"));
            throw DbError(3902, kSource, QStringLiteral("The transaction was rolled back: a step inside it failed. Nothing was saved."));
        default:
            break;
        }
        return 0;
    });
}

void EmbeddedConnection::rollbackTrans()
{
    d_->guarded([&] {
        if (d_->nesting.depth() == 0 && !sqlite3_get_autocommit(db_)) {
            d_->rollBackWhole();  // the server's transaction goes, whoever began it
            return 0;
        }
        if (d_->nesting.depth() == 0 || sqlite3_get_autocommit(db_)) {
            d_->nesting.reset();
            throw DbError(3903, kSource, QStringLiteral("The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION."));
        }
        if (d_->nesting.rollback() == TransactionNesting::Step::Rollback)
            d_->exec(QStringLiteral("ROLLBACK"));
        return 0;
    });
}

bool EmbeddedConnection::inTransaction() const
{
    return db_ && (d_->nesting.depth() > 0 || !sqlite3_get_autocommit(db_));
}

QString EmbeddedConnection::defaultDatabase() const
{
    return QStringLiteral("QEL");
}

void EmbeddedConnection::setDefaultDatabase(const QString& database)
{
    if (tsql::canonicalDatabase(database.trimmed()) == QLatin1String("QEL"))
        return;
    clearErrors();
    fail(DbErrorItem{-1, kSource,
                     QStringLiteral("The embedded server keeps QEL as the default database; %1 is not supported.").arg(database),
                     {}});
}

int EmbeddedConnection::state() const
{
    return db_ ? StateOpen : StateClosed;
}

void EmbeddedConnection::close()
{
    if (!db_)
        return;
    d_->clearStatements();
    sqlite3_close_v2(db_);
    db_ = nullptr;
    d_->nesting.reset();
}

QString EmbeddedConnection::connectionString() const
{
    return QStringLiteral("Embedded=") + folder_;
}

void EmbeddedConnection::applySchema(const QString& database, const QString& script)
{
    d_->guarded([&] {
        d_->applySchema(database, script, database + QLatin1String(" schema"));
        return 0;
    });
}

int EmbeddedConnection::waitWhileBusy(void* connection, int attempt)
{
    auto* self = static_cast<EmbeddedConnection*>(connection);
    Impl& d = *self->d_;
    // a call's wait (the opening is no call and shows nothing)
    if (d.callDepth > 0 && !d.waitCursor)
        d.waitCursor.emplace();
    return waitOrGiveUp(*self, attempt);
}

void EmbeddedConnection::setBusyHook(BusyHook hook)
{
    busyHook() = std::move(hook);
}

QString EmbeddedConnection::translate(const QString& tsqlStatement)
{
    const tsql::Translation t = tsql::translate(tsqlStatement);
    if (t.isCall)
        return QStringLiteral("call ") + t.procedure;
    QStringList parts;
    for (const tsql::Statement& s : t.statements)
        parts.append(s.text);
    return parts.join(QStringLiteral(";\n"));
}
