#pragma once

#include "platform/db/Connection.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>

#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <ctime>
#include <type_traits>
#include <utility>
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

// Time taken: on the clock, and on the processor by every thread of this
// process and every program it started and waited for (what the machine's
// load does not stretch, or much less). A side that hands work to other
// threads or programs is charged with it.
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
        cpu_ = processorTime();
    }
    Span elapsed() const
    {
        return {std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_).count(), processorTime() - cpu_};
    }

    // This process's threads and its children that have ended and been
    // waited for.
    static double processorTime()
    {
        timespec ts{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        rusage children{};
        getrusage(RUSAGE_CHILDREN, &children);
        auto seconds = [](const timeval& tv) {
            return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) * 1e-6;
        };
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9 + seconds(children.ru_utime)
               + seconds(children.ru_stime);
    }

private:
    std::chrono::steady_clock::time_point wall_;
    double cpu_ = 0;
};

// Runs two variants of one task in turns (baseline first, then measured first,
// and so on) and reports the median time of each and the median of the ratios
// measured / baseline taken pair by pair: a load that drifts over the run
// weighs on both alike. The same on the processor time of the process and
// the programs it waited for (baseline_cpu_ms, measured_cpu_ms, cpu_ratio).
// Register with ->UseManualTime()->Iterations(n). A task that returns a Span times itself,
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

// Watches the paints of one window, everything inside it included, from
// its making on: a window found by its object name, so that one not yet
// made when the watch starts (the main window a log-on opens) is seen too.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* window) : window_(window->window()) { start(); }
    explicit PaintWatch(QString windowName) : windowName_(std::move(windowName)) { start(); }
    ~PaintWatch() override { QCoreApplication::instance()->removeEventFilter(this); }

    // The time on `watch` when the user's wait ends: the window has painted
    // since the watch began, and the last of its paints is followed by
    // `settleMs` in which no event but the watch's own arrives (a layout or
    // page that a posted event or a timer finishes paints again, and counts).
    // Five seconds at most; painted() says whether it was painted at all.
    Span settled(const Stopwatch& watch, int settleMs = 30)
    {
        QTimer wake;  // wakes the wait, which otherwise sleeps on the event loop
        wake.setInterval(5);
        wake_ = &wake;
        wake.start();
        Span end = watch.elapsed();
        QElapsedTimer waited, quiet;
        waited.start();
        quiet.start();
        // the paints seen before the wait (the action's own) end it too
        bool paintedNow = paints_ > 0;
        if (paintedNow)
            end = watch.elapsed();
        while (waited.elapsed() < 5000) {
            const int paintsBefore = paints_;
            const int eventsBefore = events_;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (paints_ != paintsBefore) {
                end = watch.elapsed();
                paintedNow = true;
            }
            if (events_ != eventsBefore)
                quiet.restart();
            else if (paintedNow && quiet.elapsed() >= settleMs)
                break;
        }
        wake_ = nullptr;
        return end;
    }
    bool painted() const { return paints_ > 0; }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (receiver == wake_)
            return false;
        ++events_;
        if (event->type() == QEvent::Paint && receiver->isWidgetType() && inside(static_cast<QWidget*>(receiver)))
            ++paints_;
        return false;
    }

private:
    void start() { QCoreApplication::instance()->installEventFilter(this); }
    bool inside(QWidget* w) const
    {
        QWidget* top = w->window();
        return window_ ? top == window_ : top->objectName() == windowName_;
    }

    QWidget* window_ = nullptr;
    QString windowName_;
    QObject* wake_ = nullptr;
    int paints_ = 0;
    int events_ = 0;
};

// A window as the user meets it: shown, then painted and settled (see
// PaintWatch::settled); whether it was painted.
inline bool waitPainted(QWidget* window)
{
    PaintWatch watch(window);
    window->show();
    watch.settled(Stopwatch());
    return watch.painted();
}
