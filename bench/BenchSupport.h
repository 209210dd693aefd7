#pragma once

#include "platform/db/Connection.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWidget>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <ctime>
#include <type_traits>
#include <vector>

// A run that checks that every benchmark runs, not how fast
// (QUELCARE_BENCH_SMALL=1, or quelcare_bench --small): a small database, small
// reports, each pair once.
bool smallRun();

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

// Time taken: on the clock, and on the processor by this thread (what the
// machine's load does not stretch, or much less).
struct Span {
    double wall = 0;  // seconds
    double cpu = 0;
};

class Stopwatch {
public:
    Stopwatch() { restart(); }
    void restart()
    {
        wall_ = std::chrono::steady_clock::now();
        cpu_ = threadCpu();
    }
    Span elapsed() const
    {
        return {std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_).count(), threadCpu() - cpu_};
    }

private:
    static double threadCpu()
    {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
    }
    std::chrono::steady_clock::time_point wall_;
    double cpu_ = 0;
};

// Runs two variants of one task in turns (baseline first, then measured first,
// and so on) and reports the median time of each and the median of the ratios
// measured / baseline taken pair by pair: a load that drifts over the run
// weighs on both alike. The same on the processor time of this thread
// (baseline_cpu_ms, measured_cpu_ms, cpu_ratio). Register with
// ->UseManualTime()->Iterations(n). A task that returns a Span times itself,
// leaving its setup out.
template <class Baseline, class Measured>
void runPair(benchmark::State& state, Baseline&& baseline, Measured&& measured)
{
    auto timed = [](auto&& task) -> Span {
        if constexpr (std::is_same_v<decltype(task()), Span>) {
            return task();
        } else {
            const Stopwatch watch;
            task();
            return watch.elapsed();
        }
    };
    auto median = [](std::vector<double> v) {
        if (v.empty())
            return 0.0;
        std::sort(v.begin(), v.end());
        const size_t mid = v.size() / 2;
        return v.size() % 2 ? v[mid] : (v[mid - 1] + v[mid]) / 2;
    };
    if (!smallRun()) {
        timed(baseline);  // warm both before measuring
        timed(measured);
    }
    std::vector<double> a, b, ratios, aCpu, bCpu, cpuRatios;
    bool measuredFirst = false;
    for (auto _ : state) {
        if (smallRun() && !a.empty()) {
            state.SetIterationTime(1e-9);
            continue;
        }
        Span ta, tb;
        if (measuredFirst) {
            tb = timed(measured);
            ta = timed(baseline);
        } else {
            ta = timed(baseline);
            tb = timed(measured);
        }
        measuredFirst = !measuredFirst;
        a.push_back(ta.wall);
        b.push_back(tb.wall);
        ratios.push_back(tb.wall / ta.wall);
        aCpu.push_back(ta.cpu);
        bCpu.push_back(tb.cpu);
        cpuRatios.push_back(ta.cpu > 0 ? tb.cpu / ta.cpu : 0);
        state.SetIterationTime(ta.wall + tb.wall);
    }
    state.counters["baseline_ms"] = median(a) * 1e3;
    state.counters["measured_ms"] = median(b) * 1e3;
    state.counters["ratio"] = median(ratios);
    state.counters["baseline_cpu_ms"] = median(aCpu) * 1e3;
    state.counters["measured_cpu_ms"] = median(bCpu) * 1e3;
    state.counters["cpu_ratio"] = median(cpuRatios);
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

// A window as the user meets it: once shown, the events its showing posted
// are handled until it has been painted (five seconds at most); whether it
// was painted.
inline bool waitPainted(QWidget* window)
{
    class PaintSeen : public QObject {
    public:
        bool seen = false;
        bool eventFilter(QObject*, QEvent* event) override
        {
            seen = seen || event->type() == QEvent::Paint;
            return false;
        }
    } paint;
    window->installEventFilter(&paint);
    QElapsedTimer waited;
    waited.start();
    while (!paint.seen && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    window->removeEventFilter(&paint);
    return paint.seen;
}
