/*
 * Reads an ODBC result set into a Recordset. planRead decides for each column whether it gets a
 * bound buffer or is read with SQLGetData, and how many rows one fetch brings. ResultReader's
 * constructor binds the buffers, read() fetches blocks until SQL_NO_DATA and sends each cell
 * through append, appendValue or readWhole, and the destructor unbinds so the statement handle
 * goes back as it came. A value too long for its buffer is read again whole only when a fetch
 * holds one row; otherwise read() reports ValueCut with that column. diagnostics collects the
 * driver's records for error reporting.
 */
#include "OdbcRead.h"

#include "OdbcSupport.h"

#include <QDate>
#include <QDateTime>
#include <QStringEncoder>
#include <QTime>
#include <QVarLengthArray>

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <string>
#include <vector>

namespace odbc {

namespace {

// fromWide and appendWide reinterpret SQLWCHAR buffers as char16_t, so a platform with wider ODBC
// characters fails to build here instead of reading garbage.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "ODBC wide characters are UTF-16");

// The number callers know for a provider failure that brings no code of its own.
constexpr long kUnspecifiedError = -2147467259;
// Each part of a value read with SQLGetData.
constexpr SQLLEN kPartBytes = 64 * 1024;

using Kind = ColumnPlan::Kind;

// length counts UTF-16 units, not bytes, and no terminator is looked for.
QString fromWide(const SQLWCHAR* text, qsizetype length)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text), length);
}

// Columns of these SQL types are never bound, whatever size the driver reports.
bool isLongType(int sqlType)
{
    return sqlType == SQL_LONGVARCHAR || sqlType == SQL_WLONGVARCHAR || sqlType == SQL_LONGVARBINARY;
}

// The same C type for each of Qt's types as its ODBC driver reads them with.
ColumnPlan planColumn(const ResultColumn& c, const DriverTraits& driver)
{
    ColumnPlan p;
    // The reported size is capped at kMaxBoundBytes, so a huge or unknown column size never sizes
    // a buffer on its own.
    const auto size = static_cast<qsizetype>(std::min<quint64>(c.size, quint64(kMaxBoundBytes)));
    switch (c.driverType.id()) {
    case QMetaType::LongLong:
        p = {Kind::Int64, SQL_C_SBIGINT, sizeof(SQLBIGINT)};
        break;
    case QMetaType::ULongLong:
        p = {Kind::UInt64, SQL_C_UBIGINT, sizeof(SQLUBIGINT)};
        break;
    case QMetaType::Int:
    case QMetaType::Short:
        p = {Kind::Int32, SQL_C_SLONG, sizeof(SQLINTEGER)};
        break;
    case QMetaType::UInt:
    case QMetaType::UShort:
        p = {Kind::UInt32, SQL_C_ULONG, sizeof(SQLUINTEGER)};
        break;
    case QMetaType::QDate:
        p = {Kind::Date, SQL_C_DATE, sizeof(DATE_STRUCT)};
        break;
    case QMetaType::QTime:
        p = {Kind::Time, SQL_C_TIME, sizeof(TIME_STRUCT)};
        break;
    case QMetaType::QDateTime:
        p = {Kind::Timestamp, SQL_C_TIMESTAMP, sizeof(TIMESTAMP_STRUCT)};
        break;
    case QMetaType::QByteArray:
        p = {Kind::Binary, SQL_C_BINARY, size};
        p.variable = true;
        break;
    // Example: a column of size 50 gets 102 bytes as wide text (51 units) or 151 bytes as narrow
    // UTF-8 (150 plus the terminator).
    case QMetaType::QString:
        // a UTF-16 unit of the column is at most three bytes of UTF-8
        if (driver.wideText)
            p = {Kind::WideText, SQL_C_WCHAR, (size + 1) * qsizetype(sizeof(SQLWCHAR))};
        else
            p = {Kind::Text, SQL_C_CHAR, size * 3 + 1};
        p.variable = true;
        break;
    // A few characters more than the column's size, never fewer than 40: a size of 10 gives 40, a
    // size of 60 gives 68.
    default:
        // decimals and floating numbers as text: money keeps its digits
        p = {Kind::NumberText, SQL_C_CHAR, std::max<qsizetype>(size + 8, 40)};
        p.variable = true;
        break;
    }
    // A variable column is long when its size is unknown (0), over kMaxBoundBytes, needs a buffer
    // wider than kMaxBoundBytes, or has a long SQL type; NumberText is never long.
    const bool isLong = p.kind != Kind::NumberText && p.variable
                        && (c.size == 0 || c.size > quint64(kMaxBoundBytes) || p.width > kMaxBoundBytes || isLongType(c.sqlType));
    // a value cut by its buffer is read again whole: where the driver keeps
    // no sizes, only if SQLGetData may read a bound column
    const bool cutMendable = driver.sizesKept || (driver.getDataExtensions & SQL_GD_BOUND);
    // Fixed-width columns are always bound; variable ones only when they are not long and a cut
    // value can be mended.
    p.bound = !isLong && (!p.variable || cutMendable);
    return p;
}

} // namespace

ReadPlan planRead(const QList<ResultColumn>& columns, const DriverTraits& driver)
{
    ReadPlan plan;
    plan.columns.reserve(columns.size());
    bool unbound = false;
    bool mayBeCut = false;
    for (const ResultColumn& c : columns) {
        ColumnPlan p = planColumn(c, driver);
        // without SQL_GD_ANY_COLUMN, SQLGetData reads only after the last bound column
        if (unbound && !(driver.getDataExtensions & SQL_GD_ANY_COLUMN))
            p.bound = false;
        // Once one column is unbound, every later one is unbound too unless the driver allows
        // SQLGetData on any column.
        unbound = unbound || !p.bound;
        // A bound variable column whose driver keeps no sizes may arrive cut, which needs a
        // one-row fetch to mend.
        mayBeCut = mayBeCut || (p.bound && p.variable && !driver.sizesKept);
        plan.columns.append(p);
    }
    // One row per fetch whenever readWhole may run, since SQLGetData reads the cursor's current
    // row; otherwise kRowsPerFetch rows come at once.
    plan.rowsPerFetch = unbound || mayBeCut ? 1 : kRowsPerFetch;
    return plan;
}

QList<DbErrorItem> diagnostics(short handleType, void* handle)
{
    QList<DbErrorItem> items;
    if (!handle)
        return items;
    // Records are numbered from 1; the loop ends at the first call that does not succeed
    // (SQL_NO_DATA once the records run out) or after 99.
    for (SQLSMALLINT record = 1; record < 100; ++record) {
        SQLWCHAR state[SQL_SQLSTATE_SIZE + 1] = {};
        SQLINTEGER native = 0;
        QVarLengthArray<SQLWCHAR, 512> message(512);
        SQLSMALLINT length = 0;
        SQLRETURN r = SQLGetDiagRecW(handleType, handle, record, state, &native, message.data(),
                                     SQLSMALLINT(message.size()), &length);
        // A message longer than the buffer comes back truncated with its full length, so the
        // buffer grows to length plus a terminator and the record is read again.
        if (r == SQL_SUCCESS_WITH_INFO && length >= message.size()) {
            message.resize(length + 1);
            r = SQLGetDiagRecW(handleType, handle, record, state, &native, message.data(),
                               SQLSMALLINT(message.size()), &length);
        }
        if (!SQL_SUCCEEDED(r))
            break;
        // The length is clamped to the buffer, less its terminator, in case the driver reports
        // more than it wrote.
        const QString text = fromWide(message.data(), qBound(qsizetype(0), qsizetype(length), message.size() - 1)).trimmed();
        // A native code of 0 becomes kUnspecifiedError, as in the connection's own errors.
        items.append(DbErrorItem{native != 0 ? long(native) : kUnspecifiedError, QStringLiteral("ODBC"), text,
                                 fromWide(state, SQL_SQLSTATE_SIZE)});
    }
    return items;
}

// ---- the reader ------------------------------------------------------------------

struct ResultReader::State {
    // Unbound columns keep empty buffer and lengths but still use their reader.
    struct Column {
        std::vector<char> buffer;    // rowsPerFetch values of the plan's width
        std::vector<SQLLEN> lengths; // the driver's length or null mark of each
        ColumnReader reader;
    };
    std::vector<Column> columns;
    // One status per row of a fetch, written by the driver through SQL_ATTR_ROW_STATUS_PTR.
    std::vector<SQLUSMALLINT> rowStatus;
    // Written by the driver through SQL_ATTR_ROWS_FETCHED_PTR: how many rows the last fetch
    // brought.
    SQLULEN fetched = 0;
    // part, whole and utf8 are scratch buffers reused for every value instead of allocated per
    // cell.
    std::vector<char> part;   // a value read with SQLGetData
    std::string whole;        // the parts of one value
    std::string utf8;         // a wide text as UTF-8
    // Stateless, so each text converts on its own with nothing carried from the one before.
    QStringEncoder toUtf8{QStringConverter::Utf8, QStringConverter::Flag::Stateless};
};

// The driver keeps pointers into state_'s vectors, so they are sized here once and never resized
// while bound.
ResultReader::ResultReader(void* statement, const QList<ResultColumn>& columns, const DriverTraits& driver)
    : statement_(statement), plan_(planRead(columns, driver)), state_(std::make_unique<State>())
{
    const SQLHSTMT st = statement_;
    const auto rows = static_cast<size_t>(plan_.rowsPerFetch);
    state_->columns.resize(static_cast<size_t>(columns.size()));
    state_->rowStatus.resize(rows);
    SQLSetStmtAttr(st, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0);
    SQLSetStmtAttr(st, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(rows)), 0);
    SQLSetStmtAttr(st, SQL_ATTR_ROWS_FETCHED_PTR, &state_->fetched, 0);
    SQLSetStmtAttr(st, SQL_ATTR_ROW_STATUS_PTR, state_->rowStatus.data(), 0);
    for (qsizetype c = 0; c < columns.size(); ++c) {
        const ResultColumn& rc = columns[c];
        State::Column& col = state_->columns[size_t(c)];
        col.reader = ColumnReader::forColumn(rc.sqlType, rc.driverType, rc.scale);
        const ColumnPlan& p = plan_.columns[c];
        // An unbound column has no buffer; append reads it with readWhole on each row.
        if (!p.bound)
            continue;
        col.buffer.resize(rows * size_t(p.width));
        col.lengths.resize(rows);
        SQLBindCol(st, SQLUSMALLINT(c + 1), p.cType, col.buffer.data(), SQLLEN(p.width), col.lengths.data());
    }
}

// Unbinding and clearing the status and count pointers leave the handle pointing at nothing this
// object owns once it is freed.
ResultReader::~ResultReader()
{
    // the statement goes back to its owner as it came: nothing points here
    const SQLHSTMT st = statement_;
    SQLFreeStmt(st, SQL_UNBIND);
    SQLSetStmtAttr(st, SQL_ATTR_ROW_STATUS_PTR, nullptr, 0);
    SQLSetStmtAttr(st, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
    SQLSetStmtAttr(st, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(1)), 0);
}

ResultReader::Outcome ResultReader::read(QStringList names, QList<QMetaType> types)
{
    const SQLHSTMT st = statement_;
    const int width = int(plan_.columns.size());
    RecordsetBuilder out(width);
    for (;;) {
        // Reset so a fetch that writes no count leaves no count from the block before.
        state_->fetched = 0;
        const SQLRETURN r = SQLFetchScroll(st, SQL_FETCH_NEXT, 0);
        if (r == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(r))
            return Outcome::DriverFailed;
        for (qsizetype row = 0; row < qsizetype(state_->fetched); ++row) {
            // One failed row fails the whole read, even with other rows of the block good.
            if (state_->rowStatus[size_t(row)] == SQL_ROW_ERROR)
                return Outcome::DriverFailed;
            for (int c = 0; c < width; ++c) {
                // append sets cutColumn_ only for a cut value; any other false is a driver
                // failure.
                if (!append(out, c, row))
                    return cutColumn_ >= 0 ? Outcome::ValueCut : Outcome::DriverFailed;
            }
            out.endRow();
        }
    }
    // result_ is set only after every row has been read; a failed read leaves it untouched.
    result_ = out.finish(std::move(names), std::move(types));
    return Outcome::Read;
}

namespace {

// A value in the driver's form, as Qt's driver would have made it; the cell
// that keeps it.
void appendNumberText(RecordsetBuilder& out, const ColumnReader& reader, const char* text, qsizetype size)
{
    // The column's reader turns the text into a value; whole and floating numbers go to typed
    // cells, and a text result keeps the driver's original bytes.
    const QVariant v = reader.read(QString::fromUtf8(text, size));
    switch (v.metaType().id()) {
    case QMetaType::LongLong:
        out.integer(v.toLongLong(), false);
        return;
    case QMetaType::Double:
        out.real(v.toDouble());
        return;
    case QMetaType::QString:
        out.text(text, size);
        return;
    default:
        out.value(v);
        return;
    }
}

} // namespace

bool ResultReader::append(RecordsetBuilder& out, int column, qsizetype row)
{
    const ColumnPlan& p = plan_.columns.at(column);
    if (!p.bound)
        return readWhole(out, column);
    const State::Column& col = state_->columns[size_t(column)];
    // Values of one column lie width bytes apart in its buffer: row 2 of width 40 starts at byte
    // 80.
    const char* at = col.buffer.data() + row * p.width;
    const SQLLEN length = col.lengths[size_t(row)];
    // most values of a list: a text that fit its buffer
    if (p.kind == Kind::Text && length >= 0 && length < p.width) {
        out.text(at, qsizetype(length));
        return true;
    }
    return appendValue(out, column, at, length);
}

// bytes / 2 gives the units; requiredSpace is a worst-case size, and the true length comes from
// the pointer appendToBuffer returns.
void ResultReader::appendWide(RecordsetBuilder& out, const char* data, qsizetype bytes)
{
    const QStringView text(reinterpret_cast<const char16_t*>(data), bytes / qsizetype(sizeof(SQLWCHAR)));
    std::string& utf8 = state_->utf8;
    utf8.resize(size_t(state_->toUtf8.requiredSpace(text.size())));
    char* end = state_->toUtf8.appendToBuffer(utf8.data(), text);
    out.text(utf8.data(), end - utf8.data());
}

bool ResultReader::appendValue(RecordsetBuilder& out, int column, const char* at, qint64 length)
{
    if (length == SQL_NULL_DATA) {
        out.null(false);  // a NULL reads as no value whatever the column
        return true;
    }
    const ColumnPlan& p = plan_.columns.at(column);
    const ColumnReader& reader = state_->columns[size_t(column)].reader;
    switch (p.kind) {
    case Kind::Int32:
    case Kind::UInt32: {
        const qint64 n = p.kind == Kind::Int32 ? qint64(*reinterpret_cast<const SQLINTEGER*>(at))
                                               : qint64(*reinterpret_cast<const SQLUINTEGER*>(at));
        // A bit column reads as a bool, other 32-bit columns as integers.
        if (reader.kind() == ColumnReader::Kind::Bit)
            out.value(QVariant(n != 0));
        else if (p.kind == Kind::Int32)
            out.integer(n, true);
        else
            out.value(QVariant(uint(n)));
        return true;
    }
    case Kind::Int64:
        out.integer(*reinterpret_cast<const SQLBIGINT*>(at), false);
        return true;
    case Kind::UInt64:
        out.value(QVariant(quint64(*reinterpret_cast<const SQLUBIGINT*>(at))));
        return true;
    case Kind::Date: {
        const auto* d = reinterpret_cast<const DATE_STRUCT*>(at);
        out.value(QVariant(QDate(d->year, d->month, d->day)));
        return true;
    }
    case Kind::Time: {
        const auto* t = reinterpret_cast<const TIME_STRUCT*>(at);
        out.value(QVariant(QTime(t->hour, t->minute, t->second)));
        return true;
    }
    case Kind::Timestamp: {
        const auto* t = reinterpret_cast<const TIMESTAMP_STRUCT*>(at);
        // fraction is nanoseconds; dividing by a million keeps milliseconds: 123456789 becomes
        // 123.
        const DateTimeParts parts{t->year, t->month, t->day, t->hour, t->minute, t->second, int(t->fraction / 1000000)};
        // Only a valid date with a positive year goes to the builder as parts; any other date is
        // stored as a QVariant.
        if (parts.year > 0 && parts.isValid())
            out.dateTime(parts);
        else
            out.value(QVariant(parts.toDateTime()));
        return true;
    }
    case Kind::Text:
    case Kind::WideText:
    case Kind::NumberText:
    case Kind::Binary:
        break;
    }
    // cut when it did not fit with its terminator: read again whole where
    // the cursor is on its row alone, else say so
    const bool cut = length == SQL_NO_TOTAL || (p.kind == Kind::Binary ? length > p.width : length >= p.width);
    if (cut) {
        // With several rows per fetch the cursor cannot be put back on one row for SQLGetData, so
        // the column is recorded and read() reports ValueCut.
        if (plan_.rowsPerFetch != 1) {
            cutColumn_ = column;
            return false;
        }
        return readWhole(out, column);
    }
    switch (p.kind) {
    case Kind::Text:
        out.text(at, qsizetype(length));
        break;
    case Kind::WideText:
        appendWide(out, at, qsizetype(length));
        break;
    case Kind::NumberText:
        appendNumberText(out, reader, at, qsizetype(length));
        break;
    default:
        out.blob(at, qsizetype(length));
        break;
    }
    return true;
}

// SQLGetData on the current row, in parts until the value ends; for a
// bound column the driver starts again from its first byte.
bool ResultReader::readWhole(RecordsetBuilder& out, int column)
{
    const SQLHSTMT st = statement_;
    const ColumnPlan& p = plan_.columns.at(column);
    std::vector<char>& part = state_->part;
    part.resize(size_t(kPartBytes));
    // A fixed-width value comes in one call into a buffer of its plan's width.
    if (!p.variable) {
        SQLLEN length = 0;
        if (!SQL_SUCCEEDED(SQLGetData(st, SQLUSMALLINT(column + 1), p.cType, part.data(), SQLLEN(p.width), &length)))
            return false;
        return appendValue(out, column, part.data(), length);
    }
    // The driver ends each character part with a terminator, so a part carries kPartBytes less
    // that: 65535 bytes of narrow text or 65534 of wide text.
    const qsizetype terminator = p.kind == Kind::Binary ? 0 : p.kind == Kind::WideText ? qsizetype(sizeof(SQLWCHAR)) : 1;
    const qsizetype room = kPartBytes - terminator;
    std::string& whole = state_->whole;
    whole.clear();
    for (;;) {
        SQLLEN length = 0;
        const SQLRETURN r = SQLGetData(st, SQLUSMALLINT(column + 1), p.cType, part.data(), kPartBytes, &length);
        // After the last part the driver answers SQL_NO_DATA, which ends the value with what has
        // been gathered.
        if (r == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(r))
            return false;
        if (length == SQL_NULL_DATA) {
            out.null(false);
            return true;
        }
        // SQL_SUCCESS_WITH_INFO with an unknown total, or a total over room, means the part was
        // cut and more follows.
        const bool more = r == SQL_SUCCESS_WITH_INFO && (length == SQL_NO_TOTAL || length > room);
        whole.append(part.data(), size_t(more ? room : std::min<qsizetype>(length, room)));
        if (!more)
            break;
    }
    switch (p.kind) {
    case Kind::Text:
        out.text(whole.data(), qsizetype(whole.size()));
        break;
    case Kind::WideText:
        appendWide(out, whole.data(), qsizetype(whole.size()));
        break;
    case Kind::NumberText:
        appendNumberText(out, state_->columns[size_t(column)].reader, whole.data(), qsizetype(whole.size()));
        break;
    default:
        out.blob(whole.data(), qsizetype(whole.size()));
        break;
    }
    return true;
}

} // namespace odbc
