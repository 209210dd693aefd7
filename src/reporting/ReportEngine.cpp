#include "ReportEngine.h"

#include "ReportPrinting.h"
#include "frmReportViewer.h"

#include "platform/report/ReportError.h"
#include "platform/ui/BusyCursor.h"
#include "shell/Globals.h"

#include <QPrinter>

std::unique_ptr<Report> gReport;

namespace {

DbError noReport(const char* what)
{
    return DbError(-1, QStringLiteral("Report"),
                   QStringLiteral("%1: no report is open.").arg(QLatin1String(what)));
}

// Ends the report's cycle however the caller's step ends.
struct ReleaseReport {
    ~ReleaseReport() { gReport.reset(); }
};

} // namespace

void OpenReport(const QString& path, const QVariantList& values)
{
    // A report that fails to open leaves no current report behind, so a
    // stale one is never shown in its place.
    gReport.reset();
    // Callers write Windows paths (folder + "\Reports\" + file); Qt takes "/" everywhere.
    std::unique_ptr<Report> report = Report::open(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')));
    report->setHospitalName(gCompany);
    // The runtime reads over the login component's connection, so the log-on
    // data carries no password.
    if (gCurrentUser)
        report->setLogOnInfo({gCurrentUser->ServerName(), gCurrentUser->Database(), gCurrentUser->UserId()});
    report->setParameterValues(values);
    gReport = std::move(report);
}

void OpenSubreport(const QString& name, const QVariantList& values)
{
    if (!gReport)
        throw noReport("OpenSubreport");
    Report& sub = gReport->subreport(name);
    // The same log-on as the main report: one user for all of its data.
    sub.setLogOnInfo(gReport->logOnInfo());
    sub.setParameterValues(values);
}

void ShowReport(bool showGroupTree, const QString& caption, bool directPrint)
{
    if (!gReport)
        throw noReport("ShowReport");
    ReleaseReport release;
    if (!gCurrentUser)
        throw DbError(-1, QStringLiteral("Report"), QStringLiteral("Nobody is logged on."));
    {
        BusyCursor busy;
        gReport->run(gCurrentUser->SQLCONNECTION());
        // The template meets its data here, before any window opens: a field
        // the data lacks is told now, not by a viewer that opens empty.
        gReport->pageCount();
    }

    if (directPrint) {
        std::unique_ptr<QPrinter> printer = makeReportPrinter();
        BusyCursor busy;
        printReport(*gReport, *printer);
        return;
    }

    // A window of its own for every report, not the registry's one object.
    auto viewer = std::make_unique<frmReportViewer>();
    viewer->ShowGroupTree = showGroupTree;
    // Set before the caption: giving the caption loads the window.
    viewer->DirectPrint = directPrint;
    viewer->setCaption(caption);
    viewer->showModal();
    if (viewer->isLoaded())
        viewer->unload();
}
