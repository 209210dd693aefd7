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

#include <cstdio>
#include <string>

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
    runPair(state, [&] { benchmark::DoNotOptimize(bare.texts()); },
            [&] {
                const Recordset rs = db.open(search);
                qsizetype chars = 0;
                for (int r = 0; r < rs.recordCount(); ++r) {
                    for (int c = 0; c < rs.fieldCount(); ++c)
                        chars += rs.textAt(r, c).size();
                }
                rows = rs.recordCount();
                benchmark::DoNotOptimize(chars);
            });
    state.counters["rows"] = rows;
}
BENCHMARK(Pair_PrefixSearchText)->UseManualTime()->Iterations(61)->Unit(benchmark::kMillisecond);

// The search through the ODBC backend (the SQLite ODBC driver over the same
// database file) beside the embedded backend: what the path to the hospital's
// server costs before the network.
void Pair_PrefixSearchOdbc(benchmark::State& state)
{
    EmbeddedConnection& db = scaleServer();
    std::unique_ptr<OdbcConnection> odbc;
    try {
        odbc = OdbcConnection::open(QStringLiteral("DRIVER={SQLite3};Database=%1")
                                        .arg(QDir(db.folder()).filePath(QStringLiteral("PATIENT_DATA.db"))));
    } catch (const DbError& e) {
        state.SkipWithError(e.what());
        return;
    }
    QString direct = QString::fromUtf8(kSearch);
    direct.replace(QStringLiteral("PATIENT_DATA..tbMaster"), QStringLiteral("tbMaster"));
    const Sql embedded = sql(QString::fromUtf8(kSearch), {QString::fromUtf8(kPrefix)});
    const Sql overOdbc = sql(direct, {QString::fromUtf8(kPrefix)});
    int rows = 0, odbcRows = 0;
    runPair(state, [&] { rows = db.open(embedded).recordCount(); },
            [&] { odbcRows = odbc->open(overOdbc).recordCount(); });
    if (rows != odbcRows)
        state.SkipWithError("the backends found different rows");
    state.counters["rows"] = rows;
}
BENCHMARK(Pair_PrefixSearchOdbc)->UseManualTime()->Iterations(21)->Unit(benchmark::kMillisecond);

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
