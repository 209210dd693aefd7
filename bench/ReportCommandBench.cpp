// A real report command on the scale data: List of Assessments over periods
// holding about 5,000 and 50,000 records, as the command opens it.
#include "BenchSupport.h"
#include "ScaleServer.h"

#include "platform/db/Workstation.h"
#include "platform/report/Report.h"
#include "reports/ReportCommands.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace {

// The period, ending on the data's today, that holds about `records` assessments.
reportcommand::Answers periodHolding(int records)
{
    Recordset rs = scaleServer().open(
        sql(QStringLiteral("select AssessDate from QEL..tbQELAssessmentReferral order by AssessDate desc limit 1 offset ?"),
            {records - 1}));
    reportcommand::Answers a;
    a.startdate = Workstation::current().shortDate(rs.dateTime(QStringLiteral("AssessDate")).date());
    a.enddate = Workstation::current().shortDate(scaleOptions().today);
    return a;
}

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
        rows = report->data().recordCount();
    }
    state.counters["rows"] = rows;
}

void BM_ListOfAssessmentsExportXls(benchmark::State& state)
{
    ensureApplication();
    const reportcommand::Answers answers = periodHolding(static_cast<int>(state.range(0)));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("List of Assessments.xls"));
    for (auto _ : state) {
        auto report = openAssessments(answers);
        report->exportXls(path);
    }
    state.counters["bytes"] = static_cast<double>(QFile(path).size());
}

} // namespace

BENCHMARK(BM_ListOfAssessmentsFirstPage)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListOfAssessmentsExportXls)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
