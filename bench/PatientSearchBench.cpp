// A last-name prefix search over a hospital-sized patient master, through our
// Connection layer beside the same query through the bare SQLite API, so the
// ratio shows what the layer costs (translation, binding, fetching every row
// into a client-side Recordset).
//
// The scale server (200,000 patients, about 500,000 admissions and visits) is
// built once and kept in the temporary folder, keyed by its size and a hash of
// the schema, so later runs reuse it.

#include "platform/db/embedded/EmbeddedConnection.h"
#include "platform/db/DbError.h"
#include "platform/db/odbc/OdbcConnection.h"
#include "server/demo/DemoData.h"

#include <benchmark/benchmark.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>

#include "BenchSupport.h"
#include "ScaleServer.h"

#include <sqlite3.h>
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const char* const kPrefix = "TAGL%";  // a rarer surname: about a thousand of 200,000 patients
const char* const kSearch =
    "SELECT HospNum, LastName, FirstName, MiddleName, BirthDate, Sex, Address "
    "FROM PATIENT_DATA..tbMaster WHERE LastName LIKE ? ORDER BY LastName, FirstName, MiddleName";

void PrefixSearch_Connection(benchmark::State& state)
{
    EmbeddedConnection& db = scaleServer();
    const Sql search = sql(QString::fromUtf8(kSearch), {QString::fromUtf8(kPrefix)});
    int rows = 0;
    for (auto _ : state) {
        Recordset rs = db.open(search);
        rows = rs.recordCount();
        benchmark::DoNotOptimize(rs);
    }
    state.counters["rows"] = rows;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * rows);
}
BENCHMARK(PrefixSearch_Connection)->Unit(benchmark::kMicrosecond);

void PrefixSearch_BareSqlite(benchmark::State& state)
{
    sqlite3* db = scaleServer().handle();
    const QByteArray text = EmbeddedConnection::translate(QString::fromUtf8(kSearch)).toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v3(db, text.constData(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db));
        return;
    }
    int rows = 0;
    for (auto _ : state) {
        sqlite3_bind_text(st, 1, kPrefix, -1, SQLITE_STATIC);
        rows = readRows(st, 7);
    }
    sqlite3_finalize(st);
    state.counters["rows"] = rows;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * rows);
}
BENCHMARK(PrefixSearch_BareSqlite)->Unit(benchmark::kMicrosecond);

// ---- pairs: each measured against its baseline in one run, interleaved ----------

// The search's statement prepared on the bare SQLite API.
class BareSearch {
public:
    explicit BareSearch(sqlite3* db)
    {
        const QByteArray text = EmbeddedConnection::translate(QString::fromUtf8(kSearch)).toUtf8();
        if (sqlite3_prepare_v3(db, text.constData(), -1, SQLITE_PREPARE_PERSISTENT, &st_, nullptr) != SQLITE_OK)
            error_ = sqlite3_errmsg(db);
    }
    ~BareSearch() { sqlite3_finalize(st_); }
    const char* error() const { return error_.empty() ? nullptr : error_.c_str(); }

    // Steps the rows, touching every column's bytes.
    int rows()
    {
        sqlite3_bind_text(st_, 1, kPrefix, -1, SQLITE_STATIC);
        return readRows(st_, 7);
    }

    // Steps the rows, making a QString of every column; the characters made.
    qsizetype texts()
    {
        sqlite3_bind_text(st_, 1, kPrefix, -1, SQLITE_STATIC);
        qsizetype chars = 0;
        while (sqlite3_step(st_) == SQLITE_ROW) {
            for (int c = 0; c < 7; ++c) {
                const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, c));
                chars += QString::fromUtf8(p, sqlite3_column_bytes(st_, c)).size();
            }
        }
        sqlite3_reset(st_);
        return chars;
    }

private:
    sqlite3_stmt* st_ = nullptr;
    std::string error_;
};

// Opens the search and reads every value once as text, as a list shows it;
// the rows.
int openAsText(Connection& db, const Sql& search)
{
    const Recordset rs = db.open(search);
    qsizetype chars = 0;
    for (int r = 0; r < rs.recordCount(); ++r) {
        for (int c = 0; c < rs.fieldCount(); ++c)
            chars += rs.textAt(r, c).size();
    }
    benchmark::DoNotOptimize(chars);
    return rs.recordCount();
}

// The search through Connection::open beside the bare engine stepping the rows.
void Pair_PrefixSearch(benchmark::State& state)
{
    EmbeddedConnection& db = scaleServer();
    BareSearch bare(db.handle());
    if (bare.error()) {
        state.SkipWithError(bare.error());
        return;
    }
    const Sql search = sql(QString::fromUtf8(kSearch), {QString::fromUtf8(kPrefix)});
    int rows = 0;
    runPair(state, [&] { rows = bare.rows(); }, [&] { benchmark::DoNotOptimize(db.open(search).recordCount()); });
    state.counters["rows"] = rows;
}
BENCHMARK(Pair_PrefixSearch)->UseManualTime()->Iterations(61)->Unit(benchmark::kMillisecond);

// The same with every value then read once as text, beside the bare engine
// making a QString of every column.
void Pair_PrefixSearchText(benchmark::State& state)
{
    EmbeddedConnection& db = scaleServer();
    BareSearch bare(db.handle());
    if (bare.error()) {
        state.SkipWithError(bare.error());
        return;
    }
    const Sql search = sql(QString::fromUtf8(kSearch), {QString::fromUtf8(kPrefix)});
    int rows = 0;
    runPair(state, [&] { benchmark::DoNotOptimize(bare.texts()); }, [&] { rows = openAsText(db, search); });
    state.counters["rows"] = rows;
}
BENCHMARK(Pair_PrefixSearchText)->UseManualTime()->Iterations(61)->Unit(benchmark::kMillisecond);

// The patients' file reached through the SQLite ODBC driver, with the page
// cache the embedded connection has (8 MB; the driver's own is 2 MB, and a
// search would re-read its pages).
const char* const kSameCache = "PRAGMA cache_size = -8000";

QString patientFile(EmbeddedConnection& db)
{
    return QDir(db.folder()).filePath(QStringLiteral("PATIENT_DATA.db"));
}

// The search as the ODBC connection sends it: the file is the only database.
QString directSearch()
{
    QString direct = QString::fromUtf8(kSearch);
    direct.replace(QStringLiteral("PATIENT_DATA..tbMaster"), QStringLiteral("tbMaster"));
    return direct;
}

std::unique_ptr<OdbcConnection> openOdbc(EmbeddedConnection& db, benchmark::State& state)
{
    try {
        auto odbc = OdbcConnection::open(QStringLiteral("DRIVER={SQLite3};Database=%1").arg(patientFile(db)));
        odbc->execute(sql(QString::fromUtf8(kSameCache)));
        return odbc;
    } catch (const DbError& e) {
        state.SkipWithError(e.what());
        return nullptr;
    }
}

// The search through the ODBC backend (the SQLite ODBC driver over the same
// database file) beside the embedded backend: what the path to the hospital's
// server costs before the network.
void Pair_PrefixSearchOdbc(benchmark::State& state)
{
    EmbeddedConnection& db = scaleServer();
    std::unique_ptr<OdbcConnection> odbc = openOdbc(db, state);
    if (!odbc)
        return;
    const Sql embedded = sql(QString::fromUtf8(kSearch), {QString::fromUtf8(kPrefix)});
    const Sql overOdbc = sql(directSearch(), {QString::fromUtf8(kPrefix)});
    int rows = 0, odbcRows = 0;
    runPair(state, [&] { rows = db.open(embedded).recordCount(); },
            [&] { odbcRows = odbc->open(overOdbc).recordCount(); });
    if (rows != odbcRows)
        state.SkipWithError("the backends found different rows");
    state.counters["rows"] = rows;
}
BENCHMARK(Pair_PrefixSearchOdbc)->UseManualTime()->Iterations(21)->Unit(benchmark::kMillisecond);

// The search on the bare ODBC API: a connection of its own to the same file
// through the same driver, the statement prepared and its parameter bound
// once, every column bound as text, 64 rows a fetch.
class RawOdbcSearch {
public:
    static constexpr int kColumns = 7;
    static constexpr int kRows = 64;
    static constexpr SQLLEN kWidth = 256;

    explicit RawOdbcSearch(const QString& file)
    {
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_);
        SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_);
        const QByteArray connect = QStringLiteral("DRIVER={SQLite3};Database=%1").arg(file).toUtf8();
        if (!SQL_SUCCEEDED(SQLDriverConnect(dbc_, nullptr, (SQLCHAR*)connect.constData(), SQL_NTS, nullptr, 0,
                                            nullptr, SQL_DRIVER_NOPROMPT))) {
            error_ = "the SQLite ODBC driver did not connect";
            return;
        }
        SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &st_);
        SQLExecDirect(st_, (SQLCHAR*)kSameCache, SQL_NTS);
        SQLFreeStmt(st_, SQL_CLOSE);
        const QByteArray text = directSearch().toUtf8();
        if (!SQL_SUCCEEDED(SQLPrepare(st_, (SQLCHAR*)text.constData(), SQL_NTS))) {
            error_ = "the search did not prepare";
            return;
        }
        SQLBindParameter(st_, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 50, 0, const_cast<char*>(kPrefix), 0,
                         &prefixLength_);
        SQLSetStmtAttr(st_, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN(kRows)), 0);
        SQLSetStmtAttr(st_, SQL_ATTR_ROWS_FETCHED_PTR, &fetched_, 0);
        for (int c = 0; c < kColumns; ++c)
            SQLBindCol(st_, SQLUSMALLINT(c + 1), SQL_C_CHAR, &text_[size_t(c) * kRows * kWidth], kWidth,
                       &lengths_[size_t(c) * kRows]);
    }
    ~RawOdbcSearch()
    {
        if (st_)
            SQLFreeHandle(SQL_HANDLE_STMT, st_);
        SQLDisconnect(dbc_);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
        SQLFreeHandle(SQL_HANDLE_ENV, env_);
    }
    const char* error() const { return error_; }

    // Runs the search and fetches every row; the rows (-1 on a failure).
    int rows()
    {
        if (!SQL_SUCCEEDED(SQLExecute(st_)))
            return -1;
        int rows = 0;
        size_t bytes = 0;
        SQLRETURN r;
        while (SQL_SUCCEEDED(r = SQLFetchScroll(st_, SQL_FETCH_NEXT, 0))) {
            for (SQLULEN i = 0; i < fetched_; ++i) {
                for (int c = 0; c < kColumns; ++c)
                    bytes += size_t(std::max<SQLLEN>(lengths_[size_t(c) * kRows + i], 0));
            }
            rows += int(fetched_);
        }
        SQLFreeStmt(st_, SQL_CLOSE);
        benchmark::DoNotOptimize(bytes);
        return r == SQL_NO_DATA ? rows : -1;
    }

private:
    SQLHENV env_ = nullptr;
    SQLHDBC dbc_ = nullptr;
    SQLHSTMT st_ = nullptr;
    SQLLEN prefixLength_ = SQL_NTS;
    SQLULEN fetched_ = 0;
    std::vector<char> text_ = std::vector<char>(size_t(kColumns) * kRows * kWidth);
    std::vector<SQLLEN> lengths_ = std::vector<SQLLEN>(size_t(kColumns) * kRows);
    const char* error_ = nullptr;
};

// OdbcConnection reading the search and every value as text (what the patient
// list does) beside the bare ODBC API reading it on the same driver and file.
void Pair_OdbcRaw(benchmark::State& state)
{
    EmbeddedConnection& db = scaleServer();
    std::unique_ptr<OdbcConnection> odbc = openOdbc(db, state);
    if (!odbc)
        return;
    RawOdbcSearch raw(patientFile(db));
    if (raw.error()) {
        state.SkipWithError(raw.error());
        return;
    }
    const Sql search = sql(directSearch(), {QString::fromUtf8(kPrefix)});
    int rawRows = 0, rows = 0;
    runPair(state, [&] { rawRows = raw.rows(); }, [&] { rows = openAsText(*odbc, search); });
    if (rawRows != rows)
        state.SkipWithError("the raw read and the connection found different rows");
    state.counters["rows"] = rows;
}
BENCHMARK(Pair_OdbcRaw)->UseManualTime()->Iterations(31)->Unit(benchmark::kMillisecond);

// A fresh demo server (300 patients) in memory: what a first start costs.
void DemoServer_Create(benchmark::State& state)
{
    for (auto _ : state) {
        auto c = EmbeddedConnection::open(QStringLiteral(":memory:"));
        benchmark::DoNotOptimize(DemoData::generate(*c, DemoOptions::demo()));
    }
}
BENCHMARK(DemoServer_Create)->Unit(benchmark::kMillisecond);

}  // namespace
