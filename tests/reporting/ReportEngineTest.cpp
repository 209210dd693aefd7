/*
 * Tests the report engine end to end. OpenReport loads a template from the program's Reports
 * folder with parameter values, and ShowReport either prints directly or opens the viewer. Each
 * path is checked against the fake server's recorded calls, the printed PDF's text and page count
 * (read with pdftotext and pdfinfo), the exported workbooks and the message boxes shown. The
 * fixture logs a user on against a scripted server, copies the sample templates into a temporary
 * program folder and sends every print to printed.pdf. Most tests also check that gReport is empty
 * once a report has been shown, printed or has failed.
 */
#include "reporting/ReportEngine.h"
#include "reporting/ReportPrinting.h"
#include "reporting/frmReportViewer.h"

#include "platform/report/ReportError.h"
#include "platform/suite/PasswordHash.h"
#include "platform/ui/Forms.h"
#include "shell/AppPath.h"
#include "shell/Globals.h"
#include "support/FakeConnection.h"
#include "support/ModalDriver.h"
#include "support/ScriptedMessages.h"
#include "support/Workbooks.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <csignal>

#include <sys/resource.h>

namespace {

// The hospital's server as the login component reports it.
class ServerFake : public FakeConnection {
public:
    // logOnInfo is expected to report the server and database named here, HOSP-SQL and QEL.
    QString connectionString() const override
    {
        return QStringLiteral("DRIVER={SQL Server};SERVER=HOSP-SQL;DATABASE=QEL");
    }
};

// The hospital and patient names carry letters outside ASCII, so the PDF and workbook checks also
// cover such text.
const QString kHospital = QStringLiteral("Ospital ng Santo Niño");
const QString kPatient = QStringLiteral("PEÑA, José Niño");
// This is the server clock the GETDATE answer gives. Its date and minute, 03/05/2024 14:07, appear
// as -03-05-2024-1407 in export file names; the seconds are not used.
const QDateTime kServerTime(QDate(2024, 3, 5), QTime(14, 7, 33));

// Rows for SampleGroups: three departments, amounts with cents.
Recordset serviceRows(int perDepartment)
{
    QList<QVariantList> data;
    for (const char* dep : {"Medicine", "Pediatrics", "Surgery"}) {
        for (int i = 0; i < perDepartment; ++i) {
            // The first patient of each department is kPatient, so that name appears once per
            // department.
            const QString name = i == 0 ? kPatient : QStringLiteral("PATIENT %1, Test").arg(i);
            // data.size() is read before the row is appended, so HospNum is H plus 100000 plus the
            // row's index across all departments. With 3 per department, Surgery's row with i = 2
            // is row 8, giving H100008. The day cycles through 1 to 28, and the amount is 1000.25
            // + i.
            data.append({QString::fromLatin1(dep), name, QStringLiteral("H%1").arg(100000 + data.size()),
                         QDateTime(QDate(2024, 3, 1 + i % 28), QTime(0, 0)), 1000.25 + i});
        }
    }
    return rows({"Department", "PatientName", "HospNum", "ServiceDate", "Amount"}, data);
}

// Waits up to a minute. A timeout or a nonzero exit fails the test with the tool's error output,
// but whatever output was read is still returned.
QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString pdfText(const QString& path)
{
    // -layout keeps each printed line on one text line, so texts such as "Page 2 of N" can be
    // found whole. The "-" sends the text to standard output.
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
}

int pdfPages(const QString& path)
{
    const QString info = run(QStringLiteral("pdfinfo"), {path});
    // pdfinfo prints a "Pages: N" line; -1 means no such line was found.
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Every cell of a workbook as xlrd reads it: rows of texts (numbers as Python prints them).
QList<QStringList> xlsRows(const QString& path)
{
    QList<QStringList> out;
    for (const WorkbookRow& row : workbookRows(path))
        out.append(row.cells);
    return out;
}

bool hasRow(const QList<QStringList>& rows, const QStringList& startingWith)
{
    for (const QStringList& row : rows) {
        // mid() takes only the first cells for the comparison. A row shorter than startingWith
        // comes back shorter, so it never matches.
        if (row.mid(0, startingWith.size()) == startingWith)
            return true;
    }
    return false;
}

// Only visible top-level viewers are counted, so a viewer that has been closed but not yet deleted
// counts as gone.
int visibleViewers()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += w->objectName() == QLatin1String("frmReportViewer") && w->isVisible();
    return n;
}

QStringList filesIn(const QString& folder)
{
    // Folders are listed too, so a sub-folder made by a stray slash would show. A QDir sorts its
    // entries by name by default.
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
}

// A logged-on user on a scripted server, the program's folder in a temporary
// folder holding the sample templates, and prints going to a PDF file.
class ReportEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(appDir.isValid());
        ASSERT_TRUE(QDir(appDir.path()).mkpath(QStringLiteral("Reports")));
        for (const char* name : {"SampleGroups.rpt", "SampleForm.rpt"}) {
            ASSERT_TRUE(QFile::copy(QStringLiteral(QUELCARE_SOURCE_DIR "/Reports/") + QLatin1String(name),
                                    appDir.filePath(QStringLiteral("Reports/")) + QLatin1String(name)));
        }
        setAppPath(appDir.path());

        // Every connection string gets the same fake, so the log-on and the reports all use it and
        // its recorded calls.
        CurrentUser::setConnectionFactory([fake = fake](const QString&) -> std::shared_ptr<Connection> { return fake; });
        fake->answer("tbSuiteUsers", rows({"EmployeeCode", "EmployeeName", "PasswordHash", "Active"},
                                          {{"msw01", "Ana Cruz", PasswordHash::make("msw01-pw", 1000), 1}}));
        fake->answer("tbSuiteUserRights", rows({"RightCode"}, {{"QEL"}}));
        // The log-on must succeed here, because the reports read the current user's code for their
        // log-on information.
        gCurrentUser = std::make_unique<CurrentUser>();
        gCurrentUser->PasswordDeptCode = QStringLiteral("QEL");
        ASSERT_TRUE(gCurrentUser->logOn("msw01", "msw01-pw")) << gCurrentUser->lastError().toStdString();
        gCompany = kHospital;

        // Three rows per department make 9 rows in all, the default data for every report.
        fake->answer("tbServiceIncome", serviceRows(3));
        fake->answer("GETDATE", rows({"Tdate"}, {{kServerTime}}));
        // The log-on's calls are cleared, so each test sees only the calls its report makes.
        fake->clearCalls();

        // Each print builds a new high-resolution PDF printer writing to printed.pdf in the
        // temporary folder, so no real printer is ever used.
        setReportPrinterFactory([path = printed()] {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(path);
            return printer;
        });
    }

    // The globals outlive the fixture. Each one is reset here, or a later test would start with
    // this test's report, user, printer or print dialog.
    void TearDown() override
    {
        gReport.reset();
        resetLoginState();
        CurrentUser::setConnectionFactory({});
        setAppPath({});
        setReportPrinterFactory({});
        setReportPrintDialog({});
    }

    // As the program's callers write it.
    QString reportPath(const QString& file) const { return AppPath() + "\\Reports\\" + file; }
    // Direct prints and the viewer's Print button both write to this file.
    QString printed() const { return appDir.filePath(QStringLiteral("printed.pdf")); }
    // Exports go to the Exported folder under the program's folder, which the export creates.
    QString exported() const { return appDir.filePath(QStringLiteral("Exported")); }

    // Opens SampleGroups and shows it in the viewer, handing the window to the action.
    void showGroups(const QString& caption, ModalDriver::Action action)
    {
        // The four values go, in order, to StartDate, EndDate, PatientType and PreparedBy.
        OpenReport(reportPath("SampleGroups.rpt"),
                   {"03/01/2024", "03/31/2024", 1, "Ana Cruz"});
        // The driver runs the action once the next modal window opens, which is the viewer shown
        // by this call.
        ModalDriver driver;
        driver.onNextModal(std::move(action));
        // guarded is expected to be true for a show that ends without an error being told.
        EXPECT_TRUE(guarded([&] { ShowReport(false, caption, false); }));
    }

    QTemporaryDir appDir;
    Forms registry;
    std::shared_ptr<ServerFake> fake = std::make_shared<ServerFake>();
};

} // namespace

TEST_F(ReportEngineTest, ValuesReachTheParameterFieldsByPosition)
{
    const QVariant null;
    struct Case {
        const char* what;
        QVariantList values;
        QList<bool> given;  // per field: StartDate, EndDate, PatientType, PreparedBy
        QVariantList bound;  // the statement's StartDate, EndDate, PatientType
    };
    // Values fill the parameter fields by position. Fields beyond the values given stay unset and
    // bind as null, and values beyond the four fields are dropped. The text "03/05/2024" reaches
    // the statement as the date 5 March 2024, read as month/day/year.
    const Case cases[] = {
        {"no values", {}, {false, false, false, false}, {null, null, null}},
        {"more values than fields", {"03/01/2024", "03/31/2024", 1, "Ana Cruz", "extra", 7},
         {true, true, true, true}, {QDate(2024, 3, 1), QDate(2024, 3, 31), 1}},
        {"fewer values than fields", {"03/05/2024"}, {true, false, false, false}, {QDate(2024, 3, 5), null, null}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake->clearCalls();
        OpenReport(reportPath("SampleGroups.rpt"), c.values);
        ASSERT_TRUE(gReport);
        const auto fields = gReport->parameterFields();
        ASSERT_EQ(fields.size(), 4);
        for (int i = 0; i < fields.size(); ++i)
            EXPECT_EQ(fields[i].hasValue, c.given[i]) << fields[i].name.toStdString();
        // The hospital name comes from gCompany. The server and database come from the connection
        // string, and the user is the logged-on employee code.
        EXPECT_EQ(gReport->hospitalName(), kHospital);
        const ReportLogOnInfo logOn = gReport->logOnInfo();
        EXPECT_EQ(logOn.server, "HOSP-SQL");
        EXPECT_EQ(logOn.database, "QEL");
        EXPECT_EQ(logOn.user, "msw01");

        // A direct print runs the query once and then releases gReport.
        ShowReport(false, "Service Income", true);
        const auto calls = fake->callsTo("tbServiceIncome");
        ASSERT_EQ(calls.size(), 1);
        ASSERT_EQ(calls[0].values().size(), c.bound.size());
        for (int i = 0; i < c.bound.size(); ++i) {
            // A field without a value must reach the statement as a null, not as an empty or zero
            // value.
            EXPECT_EQ(calls[0].values()[i].isNull(), c.bound[i].isNull()) << "value " << i;
            if (!c.bound[i].isNull()) {
                EXPECT_EQ(calls[0].values()[i], c.bound[i]) << "value " << i;
            }
        }
        EXPECT_FALSE(gReport);
    }
}

TEST_F(ReportEngineTest, SubreportTakesItsOwnValuesAndTheMainReportsLogOn)
{
    fake->answer("sp_QEL_ReprintARR", rows({"LastName", "FirstName", "MiddleName", "HospNum", "IDNum", "BirthDate",
                                            "Address", "Classification", "Assessment"},
                                           {{"DELA CRUZ", "Juan", QVariant(), "0012345", QVariant(), QVariant(), QVariant(),
                                             QVariant(), QVariant()}}));
    fake->answer("tbQELFamily", rows({"Name", "Relation", "Age", "Income"}, {{"Maria Dela Cruz", "Wife", 40, 8000.0}}));

    OpenReport(reportPath("SampleForm.rpt"), {"0012345", "778899", "Ana Cruz", "LIC-0042", ""});
    // The subreport is opened as "family" and read back as "Family", so the name's case is not
    // expected to matter. Only the first value is expected to reach tbQELFamily.
    OpenSubreport("family", {"0012345-F", "ignored"});
    ASSERT_TRUE(gReport);
    const ReportLogOnInfo main = gReport->logOnInfo();
    const ReportLogOnInfo sub = gReport->subreport("Family").logOnInfo();
    EXPECT_EQ(sub.server, main.server);
    EXPECT_EQ(sub.database, main.database);
    EXPECT_EQ(sub.user, main.user);
    EXPECT_EQ(sub.user, "msw01");

    ShowReport(false, "Assessment and Referral", true);
    // The main procedure gets only its two values, and it runs before the subreport's query.
    EXPECT_EQ(fake->trail(), (QStringList{"open QEL..sp_QEL_ReprintARR ('0012345', '778899')",
                                          fake->callsTo("tbQELFamily").value(0).describe()}));
    ASSERT_EQ(fake->callsTo("tbQELFamily").size(), 1);
    EXPECT_EQ(fake->callsTo("tbQELFamily")[0].values(), QVariantList{"0012345-F"});
    EXPECT_TRUE(pdfText(printed()).contains("Maria Dela Cruz"));

    // Mistakes in a caller's step end in the guard's notice.
    ScriptedMessages messages;
    // The report has no values here; opening an unknown subreport must fail with a message that
    // names it.
    OpenReport(reportPath("SampleForm.rpt"), {});
    EXPECT_FALSE(guarded([] { OpenSubreport("MedicalFee", {"x"}); }));
    EXPECT_TRUE(messages.last().prompt.contains("MedicalFee")) << messages.last().describe().toStdString();
    // With no report open, both opening a subreport and showing a report are expected to fail with
    // a box.
    gReport.reset();
    EXPECT_FALSE(guarded([] { OpenSubreport("Family", {"x"}); }));
    EXPECT_FALSE(guarded([] { ShowReport(false, "Nothing", false); }));
    EXPECT_EQ(messages.count(), 3);
    EXPECT_EQ(messages.last().title, "Notification");
}

TEST_F(ReportEngineTest, MissingTemplateNamesTheFileAndTheProgramGoesOn)
{
    ScriptedMessages messages;
    // A good report is opened first, so a failed open must also drop it.
    OpenReport(reportPath("SampleGroups.rpt"), {});
    const QString missing = reportPath("ARR_New.rpt");
    EXPECT_FALSE(guarded([&] { OpenReport(missing, {"0012345"}); }));
    ASSERT_EQ(messages.count(), 1);
    // The message names the file as it lies on disk: the caller's "\Reports\" becomes a path with
    // slashes under the program's folder.
    EXPECT_TRUE(messages.last().prompt.contains(appDir.path() + "/Reports/ARR_New.rpt"))
        << messages.last().describe().toStdString();
    EXPECT_EQ(messages.last().title, "Notification");
    // No stale report is left to show in its place.
    EXPECT_FALSE(gReport);

    OpenReport(reportPath("SampleGroups.rpt"), {"03/01/2024"});
    ASSERT_TRUE(gReport);
    EXPECT_EQ(gReport->title(), "Service Income by Department");
}

TEST_F(ReportEngineTest, DirectPrintPrintsWithoutAWindowAndReleasesTheReport)
{
    // Forty rows per department, 120 in all, are enough for at least three pages.
    fake->answer("tbServiceIncome", serviceRows(40));
    OpenReport(reportPath("SampleGroups.rpt"), {"03/01/2024", "03/31/2024", 1, "Ana Cruz"});
    ShowReport(false, "Service Income", true);
    EXPECT_FALSE(gReport);
    EXPECT_EQ(visibleViewers(), 0);
    ASSERT_TRUE(QFileInfo::exists(printed()));
    EXPECT_GE(pdfPages(printed()), 3);
    const QString text = pdfText(printed());
    EXPECT_TRUE(text.contains(kHospital));
    EXPECT_TRUE(text.contains(kPatient));

    // Failures on the way tell the user and still end the report's cycle.
    ScriptedMessages messages;
    setReportPrinterFactory([] {
        auto printer = std::make_unique<QPrinter>();
        printer->setOutputFormat(QPrinter::PdfFormat);  // what Qt falls back to without a printer
        return printer;
    });
    OpenReport(reportPath("SampleGroups.rpt"), {});
    // The printer has no output file, and the expected message is that no printer is installed.
    // The report is released all the same.
    EXPECT_FALSE(guarded([] { ShowReport(false, "Service Income", true); }));
    EXPECT_TRUE(messages.last().prompt.contains("no printer is installed")) << messages.last().describe().toStdString();
    EXPECT_FALSE(gReport);

    // The server's own error text is expected in the box, for a direct print and for the viewer
    // alike, and no viewer is left open.
    fake->failOn("tbServiceIncome", -2147217865, "Invalid object name 'BILLING..tbServiceIncome'.");
    for (bool direct : {true, false}) {
        OpenReport(reportPath("SampleGroups.rpt"), {});
        EXPECT_FALSE(guarded([&] { ShowReport(false, "Service Income", direct); }));
        EXPECT_TRUE(messages.last().prompt.contains("Invalid object name")) << messages.last().describe().toStdString();
        EXPECT_FALSE(gReport);
    }
    EXPECT_EQ(visibleViewers(), 0);
}

TEST_F(ReportEngineTest, ViewerShowsTheReportMaximisedWithPagesAndZoom)
{
    fake->answer("tbServiceIncome", serviceRows(40));
    bool reportWhileOpen = false;
    int pages = 0;
    showGroups("Service Income by Department", [&](ModalWindow& w) {
        reportWhileOpen = gReport != nullptr;
        // The report is still held while the viewer is open and is released only when the viewer
        // closes.
        pages = gReport ? gReport->pageCount() : 0;
        EXPECT_EQ(w.name(), "frmReportViewer");
        EXPECT_TRUE(w.window()->windowState() & Qt::WindowMaximized);
        EXPECT_EQ(w.text("cmExport"), "Export");
        ASSERT_GE(pages, 3);
        auto* preview = w.find<QPrintPreviewWidget>("CRViewer1");
        EXPECT_EQ(preview->pageCount(), pages);
        EXPECT_EQ(w.text("lblPage"), QStringLiteral("Page 1 of %1").arg(pages));
        // On the first page Previous is disabled, and on the last page Next is disabled.
        EXPECT_FALSE(w.isEnabled("cmdPrevious"));
        w.click("cmdNext");
        EXPECT_EQ(w.text("lblPage"), QStringLiteral("Page 2 of %1").arg(pages));
        EXPECT_EQ(preview->currentPage(), 2);
        w.click("cmdLast");
        EXPECT_EQ(preview->currentPage(), pages);
        EXPECT_FALSE(w.isEnabled("cmdNext"));
        w.click("cmdPrevious");
        EXPECT_EQ(preview->currentPage(), pages - 1);
        w.click("cmdFirst");
        EXPECT_EQ(w.text("lblPage"), QStringLiteral("Page 1 of %1").arg(pages));

        const qreal before = preview->zoomFactor();
        w.click("cmdZoomIn");
        EXPECT_GT(preview->zoomFactor(), before);
        w.click("cmdZoomOut");
        // One step in and two steps out leave the zoom below where it started.
        w.click("cmdZoomOut");
        EXPECT_LT(preview->zoomFactor(), before);
        w.click("cmdFitPage");
        EXPECT_EQ(preview->zoomMode(), QPrintPreviewWidget::FitInView);
        w.click("cmdFitWidth");
        EXPECT_EQ(preview->zoomMode(), QPrintPreviewWidget::FitToWidth);
        w.close();
    });
    EXPECT_TRUE(reportWhileOpen);
    EXPECT_FALSE(gReport);
    EXPECT_EQ(visibleViewers(), 0);
    // The data is fetched once for the whole viewing; turning pages and zooming do not query
    // again.
    EXPECT_EQ(fake->callsTo("tbServiceIncome").size(), 1);
}

TEST_F(ReportEngineTest, ExportWritesTheWorkbookNamedByTheServerClock)
{
    ScriptedMessages messages;
    const QDateTime sentinel(QDate(2001, 1, 1), QTime(8, 0));
    // The export reads the clock from the server and must leave gServerDate as it was, so a
    // sentinel value is set here.
    gServerDate = sentinel;
    // Two exports in the same minute.
    fake->answerOnce("GETDATE", rows({"Tdate"}, {{QDateTime(QDate(2024, 3, 5), QTime(14, 7, 2))}}));
    fake->answerOnce("GETDATE", rows({"Tdate"}, {{QDateTime(QDate(2024, 3, 5), QTime(14, 7, 58))}}));
    ASSERT_FALSE(QFileInfo::exists(exported()));

    // The name is the caption, then the server's month-day-year and hour-minute, then the
    // extension.
    const QString file = exported() + "/List of Assessments-03-05-2024-1407.xls";
    bool writtenBeforeMessage = false;
    showGroups("List of Assessments", [&](ModalWindow& w) {
        w.click("cmExport");
        // By the time the first click returns, the file is on disk and one box has been shown.
        writtenBeforeMessage = messages.count() == 1 && QFileInfo::exists(file);
        w.click("cmExport");
        w.close();
    });

    EXPECT_TRUE(writtenBeforeMessage);
    ASSERT_EQ(messages.count(), 2);
    // the second export of the minute does not overwrite the first
    const QString second = exported() + "/List of Assessments-03-05-2024-1407-2.xls";
    const QStringList files{file, second};
    for (int i = 0; i < 2; ++i) {
        // shown() keeps the boxes in the order they appeared.
        const ShownBox box = messages.shown().at(i);
        EXPECT_EQ(box.prompt, "Report was successfully exported to " + files[i]);
        EXPECT_EQ(box.title, "Information");
        EXPECT_EQ(box.icon(), Msg::Information);
        EXPECT_EQ(box.buttons(), Msg::OKOnly);
    }
    // A name sort puts "-2.xls" first, because '-' comes before '.'.
    EXPECT_EQ(filesIn(exported()),
              (QStringList{"List of Assessments-03-05-2024-1407-2.xls", "List of Assessments-03-05-2024-1407.xls"}));
    // Each export reads the clock itself, once per click.
    EXPECT_EQ(fake->callsTo("select GETDATE() AS Tdate").size(), 2);
    EXPECT_EQ(gServerDate, sentinel);
    EXPECT_FALSE(gReport);

    const QList<QStringList> cells = xlsRows(file);
    EXPECT_TRUE(hasRow(cells, {kHospital}));
    EXPECT_TRUE(hasRow(cells, {"Service Income by Department"}));
    EXPECT_TRUE(hasRow(cells, {"Patient Name", "Hospital No.", "Date", "Amount"}));
    EXPECT_TRUE(hasRow(cells, {kPatient, "H100000"}));
    EXPECT_TRUE(hasRow(cells, {"PATIENT 2, Test", "H100008"}));
    // With 3 rows per department, the amounts are 1000.25, 1001.25 and 1002.25. Each department
    // sums to 3003.75, and three departments make 9011.25 over 9 services.
    EXPECT_TRUE(hasRow(cells, {"Grand Total (9 services)", "9.0", "", "9011.25"}));
}

TEST_F(ReportEngineTest, CaptionsAreMadeSafeForAFileName)
{
    const struct {
        const char* caption;
        const char* file;
    } cases[] = {
        {"List of Assessments", "List of Assessments"},
        {"Payables/Refund Report - In Patient", "Payables-Refund Report - In Patient"},
        {"a\\b:c*d?e\"f<g>h|i", "a-b-c-d-e-f-g-h-i"},
        {"Tab\there", "Tab-here"},
        {"Niño's Report (OPD)", "Niño's Report (OPD)"},
    };
    for (const auto& c : cases) {
        // Backslash, slash, colon, asterisk, question mark, double quote, angle brackets, bar and
        // tab each become '-'. Apostrophes, parentheses, spaces and ñ are kept.
        EXPECT_EQ(exportFileName("/opt/quelcare", QString::fromUtf8(c.caption), kServerTime, "xls"),
                  QStringLiteral("/opt/quelcare/Exported/%1-03-05-2024-1407.xls").arg(QString::fromUtf8(c.file)));
    }

    // Through the viewer: the file stays in Exported, no sub-folder appears.
    ScriptedMessages messages;
    // A slash left in the caption would make a sub-folder of Exported.
    showGroups("Payables/Refund Report - In Patient", [&](ModalWindow& w) {
        w.click("cmExport");
        w.close();
    });
    EXPECT_EQ(filesIn(exported()), QStringList{"Payables-Refund Report - In Patient-03-05-2024-1407.xls"});
    EXPECT_TRUE(messages.last().prompt.endsWith("/Exported/Payables-Refund Report - In Patient-03-05-2024-1407.xls"));
}

namespace {

// Each export said why it failed, and none said it succeeded.
void expectExportsRefused(ScriptedMessages& messages, const QString& words)
{
    // Each case clicks two exports, workbook then PDF, and each must show exactly one box.
    ASSERT_EQ(messages.count(), 2);
    for (const ShownBox& box : messages.shown()) {
        EXPECT_EQ(box.title, "Notification");
        EXPECT_TRUE(box.prompt.contains(words)) << box.describe().toStdString();
        EXPECT_FALSE(box.prompt.contains("successfully"));
    }
}

} // namespace

TEST_F(ReportEngineTest, FailingExportShowsTheErrorAndNotTheSuccess)
{
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* words;
    };
    const Case cases[] = {
        {"Exported is a file",
         [this] {
             // The empty file named Exported stays after the QFile closes, so the folder cannot be
             // made.
             QFile blocker(exported());
             ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
         },
         "/Exported/List of Assessments-03-05-2024-1407."},
        {"the server's clock cannot be read",
         [this] { fake->failOn("GETDATE", -2147467259, "Communication link failure"); },
         "Communication link failure"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The arrangement is made before the messages scope begins, so only the two export boxes
        // are counted.
        c.arrange();
        ScriptedMessages messages;
        showGroups("List of Assessments", [&](ModalWindow& w) {
            w.click("cmExport");
            w.click("cmdExportPdf");
            w.close();
        });
        expectExportsRefused(messages, QString::fromUtf8(c.words));
        // No Exported folder may appear, neither over the blocking file nor from an export that
        // could not read the clock.
        EXPECT_FALSE(QFileInfo(exported()).isDir());
        EXPECT_FALSE(gReport);
    }
}

namespace {

// Files written by this process may grow to `bytes` at most while it lives:
// a longer write fails part-way, as on a full disk.
class FileSizeLimit {
public:
    // SIGXFSZ is ignored before the soft limit is lowered, so a write past the limit returns an
    // error instead of ending the test process. Only the soft limit changes.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &before_);
        signal_ = std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of ending the process
        rlimit limit = before_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the saved limit and then the earlier signal handler.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, signal_);
    }

private:
    rlimit before_{};
    void (*signal_)(int) = nullptr;
};

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    // An empty array stands for a file that cannot be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST_F(ReportEngineTest, AnExportThatFailsPartWayLeavesNoFileAndTheEarlierOneWhole)
{
    ScriptedMessages messages;
    const QString first = exported() + "/List of Assessments-03-05-2024-1407.xls";
    QByteArray firstBytes;
    showGroups("List of Assessments", [&](ModalWindow& w) {
        // The first export succeeds. Being larger than 1024 bytes guarantees that the limit will
        // cut the next export short.
        w.click("cmExport");
        firstBytes = contentOf(first);
        ASSERT_GT(firstBytes.size(), 1024);
        // Clears the boxes so that only the two limited exports are counted.
        messages.clear();
        {
            // The limit holds only for these two clicks. The second workbook would be named "-2"
            // and the PDF gets its own name, so neither one may replace the first file.
            FileSizeLimit full(1024);
            w.click("cmExport");
            w.click("cmdExportPdf");
        }
        w.close();
    });
    // Hidden and system entries are listed too, so a temporary file left behind would show.
    expectExportsRefused(messages, "Cannot export to");
    // no part of either file, no temporary file left beside them
    EXPECT_EQ(QDir(exported()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{"List of Assessments-03-05-2024-1407.xls"});
    // The earlier export must be untouched byte for byte.
    EXPECT_EQ(contentOf(first), firstBytes);
}

TEST_F(ReportEngineTest, ViewerPrintsThroughThePrintDialogAndExportsPdf)
{
    fake->answer("tbServiceIncome", serviceRows(40));
    ScriptedMessages messages;
    QList<int> offered;
    bool accept = false;
    // The dialog is offered the report's page count, picks pages 2 to 3, and is cancelled or
    // accepted depending on the flag.
    setReportPrintDialog([&](QPrinter& printer, int pageCount, QWidget*) {
        offered.append(pageCount);
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
        return accept;
    });
    // the export reads the server's clock: the pointer shows the program busy by then
    bool busyWhileExporting = false;
    // The clock's answer also records whether the wait cursor is up when the export reads it.
    fake->answer("GETDATE", [&](const Sql&) {
        busyWhileExporting = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        return rows({"Tdate"}, {{kServerTime}});
    });
    int pages = 0;
    showGroups("Service Income", [&](ModalWindow& w) {
        pages = gReport ? gReport->pageCount() : 0;
        w.click("cmdPrint");  // cancelled
        EXPECT_FALSE(QFileInfo::exists(printed()));
        accept = true;
        w.click("cmdPrint");
        w.click("cmdExportPdf");
        w.close();
    });
    // Both the cancelled print and the accepted one offer every page of the report.
    EXPECT_EQ(offered, (QList<int>{pages, pages}));
    ASSERT_TRUE(QFileInfo::exists(printed()));
    // The range 2 to 3 prints two pages, and the first of them reads "Page 2 of N".
    EXPECT_EQ(pdfPages(printed()), 2);
    EXPECT_TRUE(pdfText(printed()).contains(QStringLiteral("Page 2 of %1").arg(pages)));

    const QString pdf = exported() + "/Service Income-03-05-2024-1407.pdf";
    EXPECT_EQ(messages.last().prompt, "Report was successfully exported to " + pdf);
    // The PDF export keeps every page, whatever range was last printed.
    EXPECT_EQ(pdfPages(pdf), pages);
    EXPECT_TRUE(busyWhileExporting);
    // The wait cursor is taken down once the export ends.
    EXPECT_FALSE(QApplication::overrideCursor());
}

TEST_F(ReportEngineTest, AFieldTheDataLacksIsToldBeforeTheViewerOpens)
{
    ScriptedMessages messages;
    // The rows lack the Amount column that the template prints.
    fake->answer("tbServiceIncome", rows({"Department", "PatientName", "HospNum", "ServiceDate"},
                                         {{"Medicine", kPatient, "H100000", QDateTime(QDate(2024, 3, 1), QTime(0, 0))}}));
    // closes a viewer that opens all the same, so that the test ends either way
    bool viewerOpened = false;
    // A zero-interval timer fires whenever the event loop runs, so a viewer that opens anyway is
    // closed and its modal loop cannot hold up the test.
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("frmReportViewer") && w->isVisible()) {
                viewerOpened = true;
                w->close();
            }
        }
    });
    closer.start();
    // The viewer path and the direct print must both refuse before anything is shown or printed.
    for (bool direct : {false, true}) {
        SCOPED_TRACE(direct ? "direct print" : "viewer");
        OpenReport(reportPath("SampleGroups.rpt"), {"03/01/2024", "03/31/2024", 1, "Ana Cruz"});
        EXPECT_FALSE(guarded([&] { ShowReport(false, "Service Income", direct); }));
        ASSERT_GE(messages.count(), 1);
        // The box names the missing field in quotes and the template file it comes from.
        EXPECT_TRUE(messages.last().prompt.contains("\"Amount\"")) << messages.last().describe().toStdString();
        EXPECT_TRUE(messages.last().prompt.contains("SampleGroups.rpt")) << messages.last().describe().toStdString();
        EXPECT_FALSE(viewerOpened);
        EXPECT_FALSE(QFileInfo::exists(printed()));
        EXPECT_FALSE(gReport);
    }
}

TEST_F(ReportEngineTest, ViewerLaysOutThePagesTheUserTurnsTo)
{
    fake->answer("tbServiceIncome", serviceRows(40));
    // How much of a page's paper is printed on, as the preview shows it.
    auto inkOn = [](QPrintPreviewWidget* preview, int page) {
        auto* view = preview->findChild<QGraphicsView*>();
        QList<QGraphicsItem*> pages = view->scene()->items();
        std::sort(pages.begin(), pages.end(), [](QGraphicsItem* a, QGraphicsItem* b) { return a->pos().y() < b->pos().y(); });
        QGraphicsItem* item = pages.value(page - 1);
        if (!item)
            return -1;
        // inside the paper's edge and shadow
        const QRectF paper = item->mapRectToScene(item->boundingRect()).adjusted(60, 60, -60, -60);
        QImage image(paper.size().toSize(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // Only the page's paper rectangle is drawn into the image, at its scene size.
        view->scene()->render(&painter, QRectF(QPointF(0, 0), paper.size()), paper);
        painter.end();
        int ink = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                ink += qGray(image.pixel(x, y)) < 128;
        }
        return ink;
    };
    int pages = 0;
    showGroups("Service Income", [&](ModalWindow& w) {
        pages = gReport ? gReport->pageCount() : 0;
        ASSERT_GE(pages, 3);
        auto* preview = w.find<QPrintPreviewWidget>("CRViewer1");
        EXPECT_EQ(preview->pageCount(), pages);
        EXPECT_GT(inkOn(preview, 1), 0);
        EXPECT_EQ(inkOn(preview, pages), 0);  // not laid out yet
        w.click("cmdLast");
        EXPECT_EQ(w.text("lblPage"), QStringLiteral("Page %1 of %2").arg(pages).arg(pages));
        // Going to the last page lays it out, so it now carries ink.
        EXPECT_GT(inkOn(preview, pages), 0);
        w.click("cmdFirst");
        EXPECT_GT(inkOn(preview, 1), 0);
        // scrolled to by the scroll bar, as well
        auto* bar = preview->findChild<QGraphicsView*>()->verticalScrollBar();
        // Scrolling to the bottom should make the last page current. processEvents lets the
        // preview handle the scroll before the checks.
        bar->setValue(bar->maximum());
        QApplication::processEvents();
        EXPECT_EQ(preview->currentPage(), pages);
        EXPECT_GT(inkOn(preview, pages), 0);
        w.close();
    });
    EXPECT_GE(pages, 3);
}
