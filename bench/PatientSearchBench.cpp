// A last-name prefix search over a hospital-sized patient master, through our
// Connection layer beside the same query through the bare SQLite API, so the
// ratio shows what the layer costs (translation, binding, fetching every row
// into a client-side Recordset).
//
// The scale server (200,000 patients, about 500,000 admissions and visits) is
// built once and kept in the temporary folder, keyed by its size and a hash of
// the schema, so later runs reuse it.

#include "platform/db/embedded/EmbeddedConnection.h"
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
