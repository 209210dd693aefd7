#pragma once

#include "platform/db/Connection.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

// Answers every call with one fixed result, so that a benchmark measures what
// the client does with the rows alone.
class FixedResultConnection : public Connection {
public:
    Recordset result;
    Recordset open(const Sql&) override { return result; }
    long execute(const Sql&) override { return 0; }
    void beginTrans() override {}
    void commitTrans() override {}
    void rollbackTrans() override {}
    bool inTransaction() const override { return false; }
    QString defaultDatabase() const override { return QStringLiteral("QEL"); }
    void setDefaultDatabase(const QString&) override {}
    int state() const override { return StateOpen; }
    void close() override {}
    QString connectionString() const override { return QStringLiteral("fixed"); }
};

// Steps a bound statement to its end reading the first `columns` columns of
// every row as text, then resets it; the number of rows.
inline int readRows(sqlite3_stmt* st, int columns)
{
    int rows = 0;
    size_t bytes = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c) {
            benchmark::DoNotOptimize(sqlite3_column_text(st, c));
            bytes += static_cast<size_t>(sqlite3_column_bytes(st, c));
        }
        ++rows;
    }
    sqlite3_reset(st);
    benchmark::DoNotOptimize(bytes);
    return rows;
}

// Runs two variants of one task in turns (baseline first, then measured first,
// and so on) and reports the median time of each and the median of the ratios
// measured / baseline taken pair by pair: a load that drifts over the run
// weighs on both alike. Register with ->UseManualTime()->Iterations(n).
template <class Baseline, class Measured>
void runPair(benchmark::State& state, Baseline&& baseline, Measured&& measured)
{
    auto seconds = [](auto&& task) {
        const auto start = std::chrono::steady_clock::now();
        task();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    auto median = [](std::vector<double> v) {
        if (v.empty())
            return 0.0;
        std::sort(v.begin(), v.end());
        const size_t mid = v.size() / 2;
        return v.size() % 2 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
    };
    baseline();  // warm both before measuring
    measured();
    std::vector<double> a, b, ratios;
    bool measuredFirst = false;
    for (auto _ : state) {
        double ta = 0, tb = 0;
        if (measuredFirst) {
            tb = seconds(measured);
            ta = seconds(baseline);
        } else {
            ta = seconds(baseline);
            tb = seconds(measured);
        }
        measuredFirst = !measuredFirst;
        a.push_back(ta);
        b.push_back(tb);
        ratios.push_back(tb / ta);
        state.SetIterationTime(ta + tb);
    }
    state.counters["baseline_ms"] = median(a) * 1e3;
    state.counters["measured_ms"] = median(b) * 1e3;
    state.counters["ratio"] = median(ratios);
}

// The reports paint with fonts: a GUI application, offscreen unless the
// environment names a platform.
inline void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "quelcare_bench";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);  // lives as long as the process
}
