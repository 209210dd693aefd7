// The patient list over a hospital-sized database: a last-name search through
// the list procedure, the same rows by the bare SQLite API, the fill of the
// list control, and the whole search as the user meets it (box, procedure,
// fill, first row picked) in the real window.
//
// The scale server (200,000 patients, about 500,000 admissions and visits) is
// the one PatientSearchBench builds and keeps in the temporary folder; both
// name it the same way, so whichever runs first builds it.

#include "platform/db/embedded/EmbeddedConnection.h"
#include "platform/suite/CurrentUser.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ReportListView.h"
#include "server/demo/DemoData.h"
#include "shell/Globals.h"
#include "shell/frmListPatient.h"
#include "shell/mdiQEL.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include "BenchSupport.h"
#include "ScaleServer.h"

#include <sqlite3.h>

#include <cstdio>

namespace {


// The searches measured: the procedure, the last-name prefix.
struct Search {
    const char* procedure;
    const char* lastName;
};
const Search kSearches[] = {
    {"QEL..sp_QEL_LoadInPatient", "TAGL"},           // about 800 admissions
    {"QEL..sp_QEL_LoadAllServicePatient", "TAGL"},   // about 2,600 stays
    {"QEL..sp_QEL_LoadAllServicePatient", "SANTOS"}, // about 19,000 stays
};

void ListSearch_Procedure(benchmark::State& state)
{
    const Search& s = kSearches[state.range(0)];
    EmbeddedConnection& db = scaleServer();
    const Sql search = call(QString::fromLatin1(s.procedure), {QString(), QString::fromLatin1(s.lastName), QString()});
    int rows = 0;
    for (auto _ : state) {
        Recordset rs = db.open(search);
        rows = rs.recordCount();
        benchmark::DoNotOptimize(rs);
    }
    state.SetLabel(QStringLiteral("%1 '%2'").arg(QString::fromLatin1(s.procedure).mid(5), QString::fromLatin1(s.lastName)).toStdString());
    state.counters["rows"] = rows;
}
BENCHMARK(ListSearch_Procedure)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The procedure's statements as SQLite runs them, stepped by hand: what the
// rows cost without the server's procedure layer and the client's result set.
void ListSearch_BareSqlite(benchmark::State& state)
{
    const Search& s = kSearches[state.range(0)];
    sqlite3* db = scaleServer().handle();
    QFile file(QStringLiteral(":/server/procedures/QEL/%1.sql").arg(QString::fromLatin1(s.procedure).mid(5)));
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("procedure file missing");
        return;
    }
    const QByteArray text = EmbeddedConnection::translate(QString::fromUtf8(file.readAll())).toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v3(db, text.constData(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db));
        return;
    }
    auto bind = [&](const char* name, const char* value) {
        const int i = sqlite3_bind_parameter_index(st, name);
        if (i > 0)
            sqlite3_bind_text(st, i, value, -1, SQLITE_STATIC);
    };
    int rows = 0;
    for (auto _ : state) {
        bind("@HospNum", "");
        bind("@LastName", s.lastName);
        bind("@IdNum", "");
        rows = readRows(st, sqlite3_column_count(st));
    }
    sqlite3_finalize(st);
    state.counters["rows"] = rows;
}
BENCHMARK(ListSearch_BareSqlite)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The main window with its list, shown off screen, over a connection.
class ListWindow {
public:
    explicit ListWindow(std::shared_ptr<Connection> connection)
    {
        resetLoginState();
        gCurrentUser = std::make_unique<CurrentUser>();
        gConnection = std::move(connection);
        forms().get<mdiQEL>()->show();
        QApplication::processEvents();
    }
    ~ListWindow() { resetLoginState(); }

    frmListPatient* list() { return forms().get<frmListPatient>(); }
    void search(const char* option, const char* lastName)
    {
        list()->optPatientType(option[0] - '0')->setChecked(true);
        list()->txtLastname()->setText(QString::fromLatin1(lastName));
        list()->Global_Load_PatientList();
    }
    // The search to the list painted with its rows.
    Span searchPainted(benchmark::State& state, const char* option, const char* lastName, Span* filled = nullptr)
    {
        PaintWatch watch(list()->frame());
        const Stopwatch started;
        search(option, lastName);
        if (filled)
            *filled = started.elapsed();
        const Span taken = watch.settled(started);
        if (!watch.painted())
            state.SkipWithError("the list was not painted");
        return taken;
    }

private:
    Forms registry_;
};

std::shared_ptr<Connection> borrowed(Connection& c)
{
    return std::shared_ptr<Connection>(&c, [](Connection*) {});
}

// The search as the user meets it: the box, the procedure, the fill, the first row picked.
void ListSearch_Window(benchmark::State& state)
{
    const Search& s = kSearches[state.range(0)];
    ListWindow window(borrowed(scaleServer()));
    const char* option = QByteArray(s.procedure).contains("InPatient") ? "0" : "2";
    int rows = 0;
    for (auto _ : state) {
        window.search(option, s.lastName);
        rows = window.list()->lvwSearchPatient()->rowCount();
    }
    state.counters["rows"] = rows;
}
BENCHMARK(ListSearch_Window)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The fill of the list control from a result at hand, and the longest time
// the event loop waited while it ran (a 10 ms timer's largest gap).
void ListFill_Window(benchmark::State& state)
{
    const Search& s = kSearches[state.range(0)];
    auto prefetched = std::make_shared<FixedResultConnection>();
    prefetched->result = scaleServer().open(call(QString::fromLatin1(s.procedure),
                                                 {QString(), QString::fromLatin1(s.lastName), QString()}));
    ListWindow window(prefetched);
    qint64 longestGap = 0;
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, sinceTick.restart());
    });
    for (auto _ : state) {
        ticker.start();
        sinceTick.start();
        window.search("2", "X");
        longestGap = std::max(longestGap, sinceTick.elapsed());
        ticker.stop();
    }
    state.counters["rows"] = prefetched->result.recordCount();
    state.counters["longest_wait_ms"] = static_cast<double>(longestGap);
}
BENCHMARK(ListFill_Window)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The bare control as the list window shows it: twelve columns, on screen.
void showTwelveColumns(ReportListView& view)
{
    for (int c = 0; c < 12; ++c)
        view.addColumn(QStringLiteral("Column %1").arg(c), 100);
    view.resize(1000, 600);
    view.show();
}

// The bare control: rows of texts appended in chunks of 500.
void ReportListView_Append(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<QStringList> rows;
    for (int r = 0; r < n; ++r) {
        QStringList cells;
        for (int c = 0; c < 12; ++c)
            cells << QStringLiteral("cell %1/%2").arg(r).arg(c);
        rows.push_back(cells);
    }
    ReportListView view;
    showTwelveColumns(view);
    for (auto _ : state) {
        view.clear();
        for (int at = 0; at < n; at += 500) {
            const int end = std::min(at + 500, n);
            view.appendRows(std::vector<QStringList>(rows.begin() + at, rows.begin() + end));
        }
        QApplication::processEvents();  // the view lays out and paints
    }
    state.counters["rows"] = n;
}
BENCHMARK(ReportListView_Append)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

// ---- pairs: each measured against its baseline in one run, interleaved ----------

// The list procedure "SANTOS" beside its statements stepped by the bare engine.
void Pair_ListProcedure(benchmark::State& state)
{
    const Search& s = kSearches[2];
    EmbeddedConnection& db = scaleServer();
    QFile file(QStringLiteral(":/server/procedures/QEL/%1.sql").arg(QString::fromLatin1(s.procedure).mid(5)));
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("procedure file missing");
        return;
    }
    const QByteArray text = EmbeddedConnection::translate(QString::fromUtf8(file.readAll())).toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v3(db.handle(), text.constData(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db.handle()));
        return;
    }
    auto bind = [&](const char* name, const char* value) {
        const int i = sqlite3_bind_parameter_index(st, name);
        if (i > 0)
            sqlite3_bind_text(st, i, value, -1, SQLITE_STATIC);
    };
    const Sql search = call(QString::fromLatin1(s.procedure), {QString(), QString::fromLatin1(s.lastName), QString()});
    int rows = 0;
    runPair(state,
            [&] {
                bind("@HospNum", "");
                bind("@LastName", s.lastName);
                bind("@IdNum", "");
                rows = readRows(st, sqlite3_column_count(st));
            },
            [&] { benchmark::DoNotOptimize(db.open(search).recordCount()); });
    sqlite3_finalize(st);
    state.counters["rows"] = rows;
}
BENCHMARK(Pair_ListProcedure)->UseManualTime()->Iterations(21)->Unit(benchmark::kMillisecond);

// The whole search in the list window (procedure, fill, first row picked)
// beside the procedure alone.
void runListWindowPair(benchmark::State& state, const Search& s, EmbeddedConnection& db)
{
    ListWindow window(borrowed(db));
    const Sql search = call(QString::fromLatin1(s.procedure), {QString(), QString::fromLatin1(s.lastName), QString()});
    const char* option = QByteArray(s.procedure).contains("InPatient") ? "0" : "2";
    int rows = 0;
    // beside the user's wait, the search and fill alone (to the fill's
    // return), against the same turn's procedure
    std::vector<double> procedure, filled;
    runPair(
        state,
        [&] {
            const Stopwatch started;
            benchmark::DoNotOptimize(db.open(search).recordCount());
            const Span taken = started.elapsed();
            procedure.push_back(taken.wall);
            return taken;
        },
        [&] {
            Span fill;
            const Span taken = window.searchPainted(state, option, s.lastName, &fill);
            filled.push_back(fill.wall);
            rows = window.list()->lvwSearchPatient()->rowCount();
            if (rows == 0)
                state.SkipWithError("the search listed nothing");
            return taken;
        });
    std::vector<double> ratios;
    for (size_t i = 0; i < std::min(procedure.size(), filled.size()); ++i)
        ratios.push_back(filled[i] / procedure[i]);
    std::sort(ratios.begin(), ratios.end());
    state.counters["fill_ratio"] = ratios.empty() ? 0 : ratios[ratios.size() / 2];
    std::sort(filled.begin(), filled.end());
    state.counters["fill_ms"] = filled.empty() ? 0 : filled[filled.size() / 2] * 1e3;
    state.counters["rows"] = rows;
}

// "SANTOS", all services: about 19,000 stays.
void Pair_ListWindow(benchmark::State& state)
{
    runListWindowPair(state, kSearches[2], scaleServer());
}
BENCHMARK(Pair_ListWindow)->UseManualTime()->Iterations(21)->Unit(benchmark::kMillisecond);

// A small search, the in-patients "TAGL": about 800 admissions.
void Pair_ListWindowSmall(benchmark::State& state)
{
    runListWindowPair(state, kSearches[0], scaleServer());
}
BENCHMARK(Pair_ListWindowSmall)->UseManualTime()->Iterations(31)->Unit(benchmark::kMillisecond);

// The same search in a smaller hospital's database (50,000 patients): about
// 180 admissions, where what the window adds to any search weighs most.
void Pair_ListWindowSmallHospital(benchmark::State& state)
{
    runListWindowPair(state, kSearches[0], scaleServer(50000));
}
BENCHMARK(Pair_ListWindowSmallHospital)->UseManualTime()->Iterations(41)->Unit(benchmark::kMillisecond);

// 40,000 rows filled in chunks of 500 (the window painting every 50 ms, as
// the list window lets it) into a list sorted by a column whose texts come in
// no order, beside the same fill unsorted.
void Pair_SortedFill(benchmark::State& state)
{
    constexpr int kRows = 40000;
    std::vector<QStringList> rows;
    rows.reserve(kRows);
    quint32 seed = 12345;
    for (int r = 0; r < kRows; ++r) {
        seed = seed * 1103515245u + 12345u;
        QStringList cells;
        cells << QStringLiteral("%1").arg(r, 8, 10, QLatin1Char('0'))
              << QStringLiteral("NAME %1").arg((seed >> 8) % 100000, 5, 10, QLatin1Char('0'));
        for (int c = 2; c < 12; ++c)
            cells << QStringLiteral("cell %1/%2").arg(r).arg(c);
        rows.push_back(cells);
    }
    ReportListView view;
    showTwelveColumns(view);
    // The rows at hand as a fill writes them, a chunk each (made before the
    // timed turn, as the strings above are).
    auto chunks = [&] {
        std::vector<ReportListRows> out;
        for (int at = 0; at < kRows; at += 500)
            out.emplace_back(std::vector<QStringList>(rows.begin() + at, rows.begin() + std::min(at + 500, kRows)));
        return out;
    };
    auto fill = [&](bool sorted, std::vector<ReportListRows>& made) {
        view.clear();
        view.setSortKey(1);
        view.setSorted(sorted);
        QElapsedTimer sincePaint;
        sincePaint.start();
        for (ReportListRows& chunk : made) {
            view.appendRows(std::move(chunk));
            if (sincePaint.elapsed() >= 50) {
                QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
                sincePaint.restart();
            }
        }
        view.selectRow(0);
    };
    // each side ends with the view painted
    auto painted = [&](bool sorted) {
        std::vector<ReportListRows> made = chunks();
        PaintWatch watch(&view);
        const Stopwatch started;
        fill(sorted, made);
        const Span taken = watch.settled(started);
        if (!watch.painted())
            state.SkipWithError("the view was not painted");
        return taken;
    };
    runPair(state, [&] { return painted(false); }, [&] { return painted(true); });
    state.counters["rows"] = view.rowCount();
}
BENCHMARK(Pair_SortedFill)->UseManualTime()->Iterations(11)->Unit(benchmark::kMillisecond);

// The list window's fill of about 40,000 stays (a result at hand, so the
// search itself does not count) into the list sorted by last name, as after
// a click on its header, beside the same fill unsorted.
void Pair_SortedWindowFill(benchmark::State& state)
{
    auto prefetched = std::make_shared<FixedResultConnection>();
    for (const char* prefix : {"S", "M", "B", "C", "A"}) {
        prefetched->result = scaleServer().open(call(QStringLiteral("QEL..sp_QEL_LoadAllServicePatient"),
                                                     {QString(), QString::fromLatin1(prefix), QString()}));
        if (prefetched->result.recordCount() >= 40000)
            break;
    }
    ListWindow window(prefetched);
    ReportListView* list = window.list()->lvwSearchPatient();
    auto fill = [&](bool sorted) {
        list->setSortKey(3);
        list->setSorted(sorted);
        return window.searchPainted(state, "2", "X");
    };
    runPair(state, [&] { fill(false); }, [&] { fill(true); });
    state.counters["rows"] = list->rowCount();
}
BENCHMARK(Pair_SortedWindowFill)->UseManualTime()->Iterations(11)->Unit(benchmark::kMillisecond);

}  // namespace
