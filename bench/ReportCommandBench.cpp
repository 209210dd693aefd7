// A real report command on the scale data: List of Assessments over periods
// holding about 5,000 and 50,000 records, as the command opens it.
#include "BenchSupport.h"
#include "ScaleServer.h"

#include "platform/db/Workstation.h"
#include "platform/db/embedded/ServerFunctions.h"
#include "platform/report/Report.h"
#include "platform/suite/CurrentUser.h"
#include "platform/suite/SuiteUsers.h"
#include "platform/ui/Forms.h"
#include "reporting/ReportEngine.h"
#include "reports/ReportCommands.h"
#include "shell/Globals.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QTimer>

#include <sqlite3.h>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace {

// The period, ending on the data's today, that holds about `records` assessments.
reportcommand::Answers periodHolding(int records)
{
    // a small database holds fewer: then the period holds them all
    const int held = static_cast<int>(
        scaleServer().open(sql(QStringLiteral("select count(*) as N from QEL..tbQELAssessmentReferral"))).number(QStringLiteral("N")));
    // The offset is the requested count, clamped to what the table holds, minus one. For 5,000
    // requested out of 200,000 held, the offset is 4,999 and the row is the 5,000th newest
    // AssessDate. For 50,000 requested out of 2,000 held, the offset is 1,999, the oldest date.
    // The max keeps the offset at 0 or above when the count is 0.
    Recordset rs = scaleServer().open(
        sql(QStringLiteral("select AssessDate from QEL..tbQELAssessmentReferral order by AssessDate desc limit 1 offset ?"),
            {std::max(std::min(records, held), 1) - 1}));
    reportcommand::Answers a;
    // Both dates are written in the workstation's short date format, as a user would type them
    // into the command's form.
    a.startdate = Workstation::current().shortDate(rs.dateTime(QStringLiteral("AssessDate")).date());
    a.enddate = Workstation::current().shortDate(scaleOptions().today);
    return a;
}

// Looks up the command by its menu name, opens the template it names from the source tree's
// Reports folder, and fills the parameters through reportcommand::form. This is the same mapping
// from answers to values that the command uses, and it runs against the shared scale server.
std::unique_ptr<Report> openAssessments(const reportcommand::Answers& answers)
{
    const reportcommand::Command* command = reportcommand::find(QStringLiteral("mnuAssessment"));
    auto report = Report::open(QStringLiteral(QUELCARE_SOURCE_DIR "/Reports/") + command->file);
    report->setParameterValues(reportcommand::form(command->values, answers));
    report->run(scaleServer());
    return report;
}

void BM_ListOfAssessmentsFirstPage(benchmark::State& state)
{
    ensureApplication();
    const reportcommand::Answers answers = periodHolding(static_cast<int>(state.range(0)));
    int rows = 0;
    for (auto _ : state) {
        auto report = openAssessments(answers);
        const QSizeF page = report->pageSizePoints();
        QImage img((page * 96.0 / 72.0).toSize(), QImage::Format_RGB32);
        QPainter p(&img);
        report->paintPage(p, 0);
        p.end();
        // Records the rows the report actually fetched, which shows how close the period came to
        // the requested count.
        rows = report->data().recordCount();
    }
    state.counters["rows"] = rows;
}

void BM_ListOfAssessmentsExportXls(benchmark::State& state)
{
    ensureApplication();
    const reportcommand::Answers answers = periodHolding(static_cast<int>(state.range(0)));
    // The export and its directory are removed when the benchmark returns; the counter reads the
    // file before then.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("List of Assessments.xls"));
    for (auto _ : state) {
        auto report = openAssessments(answers);
        report->exportXls(path);
    }
    state.counters["bytes"] = static_cast<double>(QFile(path).size());
}

// The first page of List of Assessments (about 50,000 records) on screen, as
// the command shows it (report opened, data fetched, viewer up with page 1
// painted), beside the report's query with every row stepped by bare SQLite.
void Pair_ListOfAssessmentsFirstPage(benchmark::State& state)
{
    EmbeddedConnection& db = scaleServer();
    const reportcommand::Command* command = reportcommand::find(QStringLiteral("mnuAssessment"));
    const QString path = QStringLiteral(QUELCARE_SOURCE_DIR "/Reports/") + command->file;
    const QVariantList values = reportcommand::form(command->values, periodHolding(50000));

    // the baseline: the template's statement with the same two dates
    auto report = Report::open(path);
    report->setParameterValues(values);
    const ReportDataDef& def = report->definition().data.front();
    // The template's first data statement is translated as EmbeddedConnection::translate produces
    // it, so the bare side runs the text SQLite would get rather than the template's dialect.
    const QByteArray text = EmbeddedConnection::translate(def.text).toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db.handle(), text.constData(), -1, &st, nullptr) != SQLITE_OK) {
        state.SkipWithError(sqlite3_errmsg(db.handle()));
        return;
    }
    // Each marker gets its parameter's date in serverdate::format, in the order the template lists
    // them. The texts stay in `bound` for the whole benchmark, because SQLITE_STATIC tells SQLite
    // not to copy them.
    QList<QByteArray> bound;
    for (int i = 0; i < def.args.size(); ++i)
        bound.append(serverdate::format(report->parameterValue(def.args[i].parameter).toDate()).toUtf8());
    int rows = 0;
    // Rebinds both dates and steps every row through readRows on each turn. The statement is
    // reused without finalizing, and `rows` keeps the last count.
    auto query = [&] {
        for (int i = 0; i < bound.size(); ++i)
            sqlite3_bind_text(st, i + 1, bound[i].constData(), static_cast<int>(bound[i].size()), SQLITE_STATIC);
        rows = readRows(st, sqlite3_column_count(st));
    };

    // a user logged on to the scale server, as the viewer reads through the log-on's connection
    SuiteUsers::saveUser(db, QStringLiteral("E0901"), QStringLiteral("BENCH USER"), QStringLiteral("bench-pw"),
                         QStringLiteral("QEL"), {QStringLiteral("U")}, 1000);
    // The no-op deleter lets the factory hand out the scale server without the shared pointer ever
    // deleting it; scaleServer's map still owns it.
    std::shared_ptr<Connection> shared(&db, [](Connection*) {});
    CurrentUser::setConnectionFactory([shared](const QString&) { return shared; });
    gCurrentUser = std::make_unique<CurrentUser>();
    gCurrentUser->PasswordDeptCode = QStringLiteral("QEL");
    // Logging on goes through the connection factory just set, so the saved user is found on the
    // scale server.
    if (!gCurrentUser->logOn(QStringLiteral("E0901"), QStringLiteral("bench-pw"))) {
        state.SkipWithError("log-on refused");
        return;
    }
    Forms registry;
    int pages = 0;
    // The zero-interval timer polls the top-level widgets on each pass of the event loop until the
    // viewer is visible. Then it stops, takes the span from `start` until the viewer's painting
    // settled, counts the global report's pages and closes the window.
    auto firstPage = [&]() -> Span {
        PaintWatch viewer(QStringLiteral("frmReportViewer"));
        const Stopwatch start;
        Span shown;
        QTimer closer;
        closer.setInterval(0);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->isVisible() && w->objectName() == QLatin1String("frmReportViewer")) {
                    closer.stop();
                    shown = viewer.settled(start);  // page 1 laid out and painted
                    if (!viewer.painted())
                        state.SkipWithError("the viewer was not painted");
                    pages = gReport ? gReport->pageCount() : 0;
                    w->close();
                    return;
                }
            }
        });
        closer.start();
        OpenReport(path, values);
        ShowReport(false, command->caption, false);
        return shown;
    };
    runPair(state, query, firstPage);
    // Finalizes the statement and undoes the log-on and the factory, so later benchmarks neither
    // log on as this user nor reach the scale server through it.
    sqlite3_finalize(st);
    resetLoginState();
    CurrentUser::setConnectionFactory(nullptr);
    state.counters["rows"] = rows;
    state.counters["pages"] = pages;
}
// Fifteen turns per side with manual time; the time comes from runPair, not from Google
// Benchmark's own clock.
BENCHMARK(Pair_ListOfAssessmentsFirstPage)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

} // namespace

// 5,000 and 50,000 are the requested counts passed to periodHolding; a smaller database holds
// fewer.
BENCHMARK(BM_ListOfAssessmentsFirstPage)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListOfAssessmentsExportXls)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
