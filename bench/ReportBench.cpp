// Rendering and exporting reports of 5,000 and 50,000 rows.
#include "BenchSupport.h"

#include "platform/db/Connection.h"
#include "platform/report/Report.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace {

// The query's two markers take StartDate and EndDate in the order `args` lists them. The rows come
// from the fixture's FixedResultConnection, whose result the fixture sets.
const char* const Template = R"RPT(
[report]
title = Service Income by Department
subtitle = For the period {StartDate:mm/dd/yyyy} to {EndDate:mm/dd/yyyy}
page = Letter portrait
margins = 0.5in

[parameters]
StartDate = date
EndDate = date

[data main]
sql = select Department, PatientName, HospNum, ServiceDate, Amount from BILLING..tbServiceIncome
      where ServiceDate between ? and ? order by Department, ServiceDate
args = StartDate, EndDate

[table]
group = Department | Department: {Department} | Total for {Department} ({RecordCount} services)
column = PatientName | Patient Name | 3
column = HospNum | Hospital No. | 1in
column = ServiceDate | Date | 1in | center | mm/dd/yyyy
column = Amount | Amount | 1.3in | right | ##,###,###,##0.00
total = HospNum | count
total = Amount | sum
)RPT";

struct Fixture {
    // The directory holds the template and the exported files, and it is removed along with the
    // fixture.
    QTemporaryDir dir;
    QString templatePath;
    FixedResultConnection db;

    explicit Fixture(int rowCount)
    {
        ensureApplication();
        // A small run caps the rows at 300, so both sizes render the same small report.
        if (smallRun())
            rowCount = std::min(rowCount, 300);
        templatePath = dir.filePath(QStringLiteral("BenchServiceIncome.rpt"));
        QFile f(templatePath);
        f.open(QIODevice::WriteOnly);
        f.write(Template);
        f.close();
        QList<QVariantList> rows;
        rows.reserve(rowCount);
        // Splits the rows into 20 runs of consecutive departments. With 5,000 rows that is 250
        // each, named "Department 00" to "Department 19". Below 20 rows the divisor becomes 1, so
        // each row gets its own department. The rows come out already in department order, as the
        // template's `order by` expects.
        const int perDepartment = std::max(rowCount / 20, 1);
        for (int i = 0; i < rowCount; ++i) {
            // Dates cycle through March 1 to 28. Amounts repeat every 997 rows; for i = 2 the
            // amount is 1000.25 + 2 × 3.5 = 1007.25.
            rows.append({QStringLiteral("Department %1").arg(i / perDepartment, 2, 10, QLatin1Char('0')),
                         QStringLiteral("DELA CRUZ %1, Juan Niño").arg(i),
                         QStringLiteral("H%1").arg(100000 + i),
                         QDateTime(QDate(2024, 3, 1 + i % 28), QTime(0, 0)),
                         1000.25 + (i % 997) * 3.5});
        }
        db.result = Recordset({QStringLiteral("Department"), QStringLiteral("PatientName"), QStringLiteral("HospNum"),
                             QStringLiteral("ServiceDate"), QStringLiteral("Amount")},
                            {}, rows);
    }

    // Every benchmark turn calls this, so opening and parsing the template, fetching the rows and
    // laying out the pages all fall inside the timing. The dates are given in the template's
    // parameter order.
    std::unique_ptr<Report> report()
    {
        auto r = Report::open(templatePath);
        r->setParameterValues({QStringLiteral("03/01/2024"), QStringLiteral("03/31/2024")});
        r->setHospitalName(QStringLiteral("Ospital ng Santo Niño"));
        r->run(db);
        return r;
    }
};

// Converts points to pixels at 96 dpi: a Letter page of 612 × 792 points becomes 816 × 1056
// pixels. The dots per meter are round(96 / 0.0254) = 3780, so a painter on the image also sees 96
// dpi.
QImage pageImage(const Report& r)
{
    const QSizeF page = r.pageSizePoints();
    QImage img((page * 96.0 / 72.0).toSize(), QImage::Format_RGB32);
    const int dpm = qRound(96 / 0.0254);
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    return img;
}

// Open, fetch, lay out and paint the first page: what the viewer waits for.
void BM_ReportFirstPage(benchmark::State& state)
{
    Fixture fx(static_cast<int>(state.range(0)));
    int pages = 0;
    for (auto _ : state) {
        auto r = fx.report();
        QImage img = pageImage(*r);
        QPainter p(&img);
        r->paintPage(p, 0);
        p.end();
        // pageCount is read after painting, so it reports the paged layout of the last turn.
        pages = r->pageCount();
    }
    state.counters["pages"] = pages;
}

// Paints every page onto the one image, each over the last, so the timing covers painting rather
// than keeping images.
void BM_ReportAllPages(benchmark::State& state)
{
    Fixture fx(static_cast<int>(state.range(0)));
    int pages = 0;
    for (auto _ : state) {
        auto r = fx.report();
        QImage img = pageImage(*r);
        QPainter p(&img);
        pages = r->pageCount();
        for (int i = 0; i < pages; ++i)
            r->paintPage(p, i);
        p.end();
    }
    state.counters["pages"] = pages;
}

void BM_ReportExportXls(benchmark::State& state)
{
    Fixture fx(static_cast<int>(state.range(0)));
    const QString path = fx.dir.filePath(QStringLiteral("Exported/bench.xls"));
    for (auto _ : state) {
        auto r = fx.report();
        r->exportXls(path);
    }
    // The file from the last turn; QFile::size gives 0 if no file was written.
    state.counters["bytes"] = static_cast<double>(QFile(path).size());
}

void BM_ReportExportPdf(benchmark::State& state)
{
    Fixture fx(static_cast<int>(state.range(0)));
    const QString path = fx.dir.filePath(QStringLiteral("Exported/bench.pdf"));
    for (auto _ : state) {
        auto r = fx.report();
        r->exportPdf(path);
    }
    state.counters["bytes"] = static_cast<double>(QFile(path).size());
}

} // namespace

// Each benchmark runs at 5,000 and at 50,000 rows; a small run caps both at 300.
BENCHMARK(BM_ReportFirstPage)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportAllPages)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportExportXls)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportExportPdf)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
