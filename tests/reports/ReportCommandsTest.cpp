#include "reports/ClientTexts.h"
#include "reports/ReportCommands.h"
#include "reports/frmReportDate.h"
#include "reports/frmReportDate2.h"
#include "reports/frmReportDateRange.h"

#include "platform/db/Workstation.h"
#include "platform/suite/CurrentUser.h"
#include "platform/ui/Forms.h"
#include "reporting/ReportEngine.h"
#include "server/demo/DemoUsers.h"
#include "shell/AppPath.h"
#include "shell/Globals.h"
#include "shell/Startup.h"
#include "shell/mdiQEL.h"
#include "support/EmbeddedServer.h"
#include "support/FakeConnection.h"
#include "support/ModalDriver.h"
#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The embedded demo server, its clock stopped at the data's today, 2:07:33 PM,
// keeping every statement run for its effect.
class ServerAtFixedTime : public Connection {
public:
    explicit ServerAtFixedTime(Connection& inner) : inner_(inner) {}

    static QDateTime now() { return QDateTime(EmbeddedServer::today(), QTime(14, 7, 33)); }

    Recordset open(const Sql& statement) override
    {
        if (statement.text.contains(QLatin1String("GETDATE() AS Tdate"), Qt::CaseInsensitive))
            return rows({"Tdate"}, {{now()}});
        return inner_.open(statement);
    }
    long execute(const Sql& statement) override
    {
        executed.append(statement);
        if (failing && statement.text.contains(*failing, Qt::CaseInsensitive))
            throw DbError(-2147217900, QStringLiteral("Microsoft OLE DB Provider for SQL Server"),
                          QStringLiteral("Could not allocate space for object 'tbAdmDailyDischarges'."));
        return inner_.execute(statement);
    }
    void beginTrans() override { inner_.beginTrans(); }
    void commitTrans() override { inner_.commitTrans(); }
    void rollbackTrans() override { inner_.rollbackTrans(); }
    bool inTransaction() const override { return inner_.inTransaction(); }
    QString defaultDatabase() const override { return inner_.defaultDatabase(); }
    void setDefaultDatabase(const QString& database) override { inner_.setDefaultDatabase(database); }
    int state() const override { return inner_.state(); }
    void close() override {}
    QString connectionString() const override { return inner_.connectionString(); }

    QList<Sql> executed;
    std::optional<QString> failing;

private:
    Connection& inner_;
};

enum class Dlg { None, Date, Range, Date2, Worker };

struct Sub {
    QString name;
    QVariantList values;
};

struct Row {
    const char* item;
    Dlg dialog;
    QString preStep;
    QVariantList preStepValues;
    QString file;
    QVariantList values;
    QList<Sub> subreports;
    QString caption;
};

// The dialogs' answers as the test gives them: the one-date dialog unchanged
// (the server's today and time), the period from the 1st of the month.
const QString S1 = QStringLiteral("06/15/2024");
const QString S = QStringLiteral("06/01/2024");
const QString E = QStringLiteral("06/15/2024");
const QString SRaw1 = QStringLiteral("06/15/2024 2:07:33 PM");
const QString SRaw = QStringLiteral("06/01/2024 2:07:33 PM");
const QString ERaw = QStringLiteral("06/15/2024 2:07:33 PM");
const QString Company = QStringLiteral("BAGONG PAG-ASA GENERAL HOSPITAL");
const QString Address = QStringLiteral("1120 MAGSAYSAY BOULEVARD, SAMPALOC, MANILA");
const QString UserCode = QStringLiteral("E0101");
const QString UserName = QStringLiteral("MARIA LOURDES R. SANTOS");
const QString W = QStringLiteral("E0102");

QList<Row> expectedRows()
{
    const QString census = QStringLiteral("List of Admitted Patients (Census)");
    const QString inIncome = QStringLiteral("Daily Service Income Report - In Patient");
    const QString erIncome = QStringLiteral("Daily Service Income Report - ER Patient");
    const QString outIncome = QStringLiteral("Daily Service Income Report - Out Patient");
    const QVariantList worker = {S, E, W};
    return {
        {"mnuListGrantees", Dlg::None, {}, {}, "ListofGrantees.rpt", {}, {}, "List of Grantees"},
        {"mnuAssessment", Dlg::Range, {}, {}, "ListofAssessment.rpt", {S, E}, {}, "List of Assessments"},
        {"mnuDailyAssessment", Dlg::Date, {}, {}, "DailyQELAssessment.rpt", {SRaw1}, {},
         "List of Assessments (Daily Census)"},
        {"mnuNearlyExpired", Dlg::None, {}, {}, "ForExpiration.rpt", {}, {}, "QEL Patients"},
        {"mnuListAdmissions", Dlg::Date, "Patient_data..sp_Adm_DailyAdmission", {S1}, "Admissions.rpt",
         {S1, UserCode}, {}, "DailyDischargeList"},
        {"mnuListDischarges", Dlg::Date, "patient_data..sp_Adm_DailyDischarges", {S1}, "DailyDischargeList.rpt",
         {S1, UserCode}, {}, "DailyDischargeList"},
        {"mnuCensus", Dlg::Date, "Patient_Data..sp_Adm_DailyAdmission", {S1}, "Daily_Report_Admission.rpt",
         {S1, UserCode}, {}, census},
        {"mnuDailyERCensus", Dlg::Date, "QEL..sp_QEL_getERDailyCensus", {S1}, "ER_Census_LikeAdmitting.rpt", {S1}, {},
         census},
        {"mnuERAdmission", Dlg::Range, {}, {}, "ERAdmission.rpt", {S, E}, {}, "Daily ER Admisison Report"},
        {"mnuDischarges", Dlg::Range, {}, {}, "ERDischargeReport.rpt", {S, E}, {}, "Daily ER Discharges Report"},
        {"mnuAbsconReport", Dlg::Date, {}, {}, "ERAdmission.rpt", {QStringLiteral("4"), S1}, {},
         "Absconded Patients Report"},
        {"mnuExpiredPatientER", Dlg::Date, {}, {}, "Expired Patient.rpt", {S1, S1}, {}, "Expired Patient Report (ER)"},
        {"mnuAdmCensusService", Dlg::Date, "Patient_Data..sp_Adm_DailyAdmission", {S1},
         "Daily_Report_AdmissionService.rpt", {S1, UserCode}, {}, census},
        {"mnuERCensusService", Dlg::Date, "QEL..sp_QEL_getERDailyCensus", {S1}, "ER_Census_Service.rpt", {S1}, {},
         census},
        {"mnuDischargeNoticeReport", Dlg::Date, {}, {}, "DischargeNoticeMonitoring.rpt",
         {ServerAtFixedTime::now()}, {}, "Discharge Notice Monitoring Report"},
        {"mnuDischargeNoticeRevoked", Dlg::Date2, {}, {}, "DischargeRevoked.rpt", {SRaw, ERaw}, {},
         "Revoked Discharge Notice Monitoring Report"},
        {"mnuERNorvale_SB", Dlg::Date2, {}, {}, "QELDailyDischargesReport_Norvale.rpt",
         {S, E, 2, Company, Address, QStringLiteral("Norvale Report - ER Patients w/ SB Cards")}, {}, erIncome},
        {"mnuERCensus", Dlg::Date2, {}, {}, "ER_Census_Report_new.RPT", {S, E}, {}, "ER Census Report"},
        {"mnuERDischarges", Dlg::Date2, {}, {}, "ER_Discharges_Report_New.RPT", {S, E}, {}, "ER Discharges Report"},
        {"mnuMonthlyPerformanceReport", Dlg::Worker, {}, {}, "MonthlyPerformance.rpt",
         {Company, Address, UserName, S, E, W},
         {{"I.SourceOfReferral", worker},
          {"II.Caseload", worker},
          {"III.CaseloadPerCategory", worker},
          {"IV.Services", worker},
          {"documentation", {S, E, W, UserCode}}},
         "Monthly Performance Report"},
        {"mnuMonthlyBillingStatement", Dlg::Range, {}, {}, "BillingStatement_Summary.rpt", {S, E}, {},
         "Monthly Billing Statement"},
        {"mnuMonthlyStatReportInPatient", Dlg::Range, "Patient_data..sp_Adm_Statistics", {S, E},
         "Statistical_Inpatient.rpt", {}, {}, "Monthly Statistical Report INPATIENT"},
        {"mnuMonthlyStatReportOutPatient", Dlg::Range, {}, {}, "Statistical_Outpatient.rpt", {S, E}, {},
         "Monthly Statistical Report OUTPATIENT"},
        {"mnuIn", Dlg::Date2, {}, {}, "SummaryIncome.rpt", {S, E, 1, Company, Address, inIncome}, {}, inIncome},
        {"mnuInG", Dlg::Date2, {}, {}, "SummaryIncomeGrouped.rpt", {S, E, 1, Company, Address, inIncome}, {},
         inIncome},
        {"mnuOut", Dlg::Date2, {}, {}, "SummaryIncomeOutPatient.rpt",
         {QDate(2024, 6, 1), QDate(2024, 6, 15), 3, Company, Address, outIncome}, {}, outIncome},
        {"mnuER", Dlg::Date2, {}, {}, "SummaryIncome.rpt", {S, E, 2, Company, Address, erIncome}, {}, erIncome},
        {"mnuERG", Dlg::Date2, {}, {}, "SummaryIncomeGrouped.rpt", {S, E, 2, Company, Address, erIncome}, {},
         erIncome},
        {"mnuactivity", Dlg::Worker, {}, {}, "ActivityComparison.rpt", {UserName, S, E, W}, {},
         "ACTIVITY COMPARISON TABLE"},
        {"mnuMAIFIP", Dlg::Range, {}, {}, "MAIFIP.rpt", {S, E}, {}, "MAIFIP"},
        {"PrintGranteeList", Dlg::None, {}, {}, "ViewPatients.rpt",
         {QStringLiteral("QUELCARE"), QStringLiteral("12 Test Street, Norvale"), QStringLiteral("2")}, {},
         "View List of Grantees"},
    };
}

// The value a parameter field of the template holds: a date field reads a
// "mm/dd/yyyy" text as a date, the others keep what they were given.
void expectDelivered(const Report& report, const QVariantList& expected)
{
    for (int i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const QVariant held = report.parameterValue(i);
        const QVariant& want = expected.at(i);
        if (want.typeId() == QMetaType::QString && held.typeId() != QMetaType::QString)
            EXPECT_EQ(held.toDateTime(), QDateTime(QDate::fromString(want.toString().left(10), "MM/dd/yyyy"),
                                                   want.toString().size() > 10 ? QTime(14, 7, 33) : QTime(0, 0)));
        else
            EXPECT_EQ(held, want);
    }
}

class ReportCommandsOnDemoData : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(appDir.isValid());
        ASSERT_TRUE(QDir(appDir.path()).mkpath(QStringLiteral("Reports")));
        const QDir source(QStringLiteral(QUELCARE_SOURCE_DIR "/Reports"));
        for (const QString& file : source.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(source.filePath(file), appDir.filePath(QStringLiteral("Reports/") + file)));
        setAppPath(appDir.path());
        const ClientTexts texts{QStringLiteral("QUELCARE"), QStringLiteral("NORVALE GENERAL HOSPITAL"),
                                QStringLiteral("12 Test Street, Norvale")};
        ClientTexts::override(&texts);

        DemoUsers::create(server.db(), QStringLiteral("pw"), 1000);
        CurrentUser::setConnectionFactory([this](const QString&) {
            return std::shared_ptr<Connection>(&clock, [](Connection*) {});
        });
        gCurrentUser = std::make_unique<CurrentUser>();
        gCurrentUser->PasswordDeptCode = QStringLiteral("QEL");
        ASSERT_TRUE(gCurrentUser->logOn(UserCode, QStringLiteral("pw")));
        gConnection = gCurrentUser->sharedConnection();
        ReadHospitalSettings(clock);
    }

    void TearDown() override
    {
        gReport.reset();
        resetLoginState();
        CurrentUser::setConnectionFactory(nullptr);
        ClientTexts::override(nullptr);
        setAppPath({});
    }

    // Answers the command's dialog as the test does (the period from the 1st
    // of the month unless firstDates); Close when cancel.
    void answer(Dlg dialog, bool cancel, bool firstDates = false)
    {
        if (dialog == Dlg::None)
            return;
        driver.onNextModal([this, dialog, cancel, firstDates](ModalWindow& w) {
            if (cancel) {
                w.click("cmdClose");
                return;
            }
            if (!firstDates && (dialog == Dlg::Range || dialog == Dlg::Date2 || dialog == Dlg::Worker))
                w.setDate("dtStart", QDate(2024, 6, 1));
            if (dialog == Dlg::Worker)
                w.click("cmdSearch");
            w.click("cmdEnter");
        });
        if (dialog == Dlg::Worker && !cancel)
            driver.onNextModal([](ModalWindow& picker) { picker.doubleClickItem("GridListWorkers", W); });
    }

    reportcommand::Answers answersOf(Dlg dialog)
    {
        reportcommand::Answers a;
        if (dialog == Dlg::Date)
            a.startdate = forms().get<frmReportDate>()->startdate();
        if (dialog == Dlg::Range) {
            a.startdate = forms().get<frmReportDateRange>()->startdate();
            a.enddate = forms().get<frmReportDateRange>()->enddate();
        }
        if (dialog == Dlg::Date2 || dialog == Dlg::Worker) {
            auto* d = forms().get<frmReportDate2>();
            a.startdate = d->startdate();
            a.enddate = d->enddate();
            a.workerCode = d->WorkerCode();
        }
        return a;
    }

    QTemporaryDir appDir;
    EmbeddedServer server;
    ServerAtFixedTime clock{server.db()};
    Forms registry;
    ScriptedMessages messages;
    ModalDriver driver;
};

} // namespace

TEST_F(ReportCommandsOnDemoData, EveryCommandClosesSilentlyOrRunsItsReportOverTheDemoData)
{
    const QList<Row> rows = expectedRows();
    ASSERT_EQ(reportcommand::commandsA().size(), rows.size());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.item);
        const reportcommand::Command* command = reportcommand::find(QString::fromLatin1(row.item));
        ASSERT_NE(command, nullptr);

        if (row.dialog != Dlg::None) {
            clock.executed.clear();
            answer(row.dialog, true);
            EXPECT_TRUE(guarded([&] { RunReportCommand(QString::fromLatin1(row.item)); }));
            EXPECT_TRUE(clock.executed.isEmpty());
            EXPECT_EQ(gReport, nullptr);
            EXPECT_EQ(messages.count(), 0);
        }

        clock.executed.clear();
        answer(row.dialog, false);
        int dataRows = -1;
        int pages = 0;
        driver.onNextModal([&](ModalWindow& viewer) {
            EXPECT_EQ(viewer.caption(), row.caption);
            ASSERT_NE(gReport, nullptr);
            EXPECT_TRUE(gReport->path().endsWith(QStringLiteral("/Reports/") + row.file)) << gReport->path().toStdString();
            expectDelivered(*gReport, row.values);
            QStringList fed;
            for (const Sub& sub : row.subreports) {
                SCOPED_TRACE(sub.name.toStdString());
                expectDelivered(gReport->subreport(sub.name), sub.values);
            }
            dataRows = gReport->data().recordCount();
            pages = gReport->pageCount();
            viewer.click("cmExport");
            viewer.close();
        });
        EXPECT_TRUE(guarded([&] { RunReportCommand(QString::fromLatin1(row.item)); }));
        EXPECT_EQ(driver.pending(), 0);

        // The exact values with their types, formed from the dialog's answers.
        const QVariantList formed = reportcommand::form(command->values, answersOf(row.dialog));
        ASSERT_EQ(formed.size(), row.values.size());
        for (int i = 0; i < formed.size(); ++i) {
            EXPECT_EQ(formed.at(i).typeId(), row.values.at(i).typeId()) << "value " << i;
            EXPECT_EQ(formed.at(i), row.values.at(i)) << "value " << i;
        }
        ASSERT_EQ(command->subreports.size(), row.subreports.size());
        for (int k = 0; k < row.subreports.size(); ++k) {
            EXPECT_EQ(command->subreports.at(k).name, row.subreports.at(k).name);
            EXPECT_EQ(reportcommand::form(command->subreports.at(k).values, answersOf(row.dialog)),
                      row.subreports.at(k).values);
        }

        if (row.preStep.isEmpty()) {
            EXPECT_TRUE(clock.executed.isEmpty());
        } else {
            ASSERT_EQ(clock.executed.size(), 1);
            EXPECT_TRUE(clock.executed.at(0).isCall());
            EXPECT_EQ(clock.executed.at(0).text, row.preStep);
            EXPECT_EQ(clock.executed.at(0).values, row.preStepValues);
            EXPECT_EQ(clock.executed.at(0).values.value(0).typeId(), QMetaType::QString);
        }
        // Nearly expired classes are counted from the server's real today; the rest has rows at the data's today.
        if (QString::fromLatin1(row.item) != QLatin1String("mnuNearlyExpired"))
            EXPECT_GT(dataRows, 0);
        EXPECT_GE(pages, 1);
        EXPECT_TRUE(messages.last().prompt.startsWith("Report was successfully exported to "));
        const QString exported = messages.last().prompt.mid(QStringLiteral("Report was successfully exported to ").size());
        EXPECT_TRUE(QFile::exists(exported)) << exported.toStdString();
        messages.clear();
    }
}

TEST_F(ReportCommandsOnDemoData, AFailingPreparingStepShowsTheErrorAndOpensNoReport)
{
    clock.failing = QStringLiteral("sp_Adm_DailyDischarges");
    answer(Dlg::Date, false);
    EXPECT_FALSE(guarded([] { RunReportCommand(QStringLiteral("mnuListDischarges")); }));
    EXPECT_EQ(gReport, nullptr);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().prompt.startsWith("Could not allocate space for object 'tbAdmDailyDischarges'."));
    EXPECT_EQ(clock.executed.size(), 1);
}

TEST(PreparingProcedures, EachRunReplacesTheWorkTableWithThatDaysPatients)
{
    EmbeddedServer server;
    Connection& db = server.db();
    auto count = [&](const QString& statement, const QVariantList& values = {}) {
        return db.open(sql(statement, values)).value(0).toInt();
    };
    const QDate today = EmbeddedServer::today();
    const QString day = QStringLiteral("%1 00:00:00.000").arg(today.toString(Qt::ISODate));
    const QString next = QStringLiteral("%1 00:00:00.000").arg(today.addDays(1).toString(Qt::ISODate));
    const struct {
        const char* procedure;
        const char* workTable;
        const char* sameDay;  // the day's patients counted straight from the admission tables
    } cases[] = {
        {"PATIENT_DATA..sp_Adm_DailyAdmission", "PATIENT_DATA..tbAdmDailyAdmission",
         "select count(*) from PATIENT_DATA..tbPatient where AdmDate < ? and (DcrDate is null or DcrDate >= ?)"},
        {"PATIENT_DATA..sp_Adm_DailyDischarges", "PATIENT_DATA..tbAdmDailyDischarges",
         "select count(*) from PATIENT_DATA..tbPatient where DcrDate < ? and DcrDate >= ?"},
        {"QEL..sp_QEL_getERDailyCensus", "QEL..tbQELERDailyCensus",
         "select count(*) from PATIENT_DATA..tbOutPatient where OPDType = 'E' and AdmDate < ? "
         "and (DcrDate is null or DcrDate >= ?)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.procedure);
        const int expected = count(QString::fromLatin1(c.sameDay), {next, day});
        ASSERT_GT(expected, 0);
        for (const QDate& d : {today, today.addDays(-200), today}) {
            db.execute(call(QString::fromLatin1(c.procedure), {Workstation::usDate(d)}));
        }
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(QLatin1String(c.workTable))), expected);
    }

    // The statistics of a period: admissions counted once per pay class, in the period only.
    db.execute(call(QStringLiteral("Patient_data..sp_Adm_Statistics"), {QStringLiteral("06/01/2024"), QStringLiteral("06/15/2024")}));
    db.execute(call(QStringLiteral("Patient_data..sp_Adm_Statistics"), {QStringLiteral("06/01/2024"), QStringLiteral("06/15/2024")}));
    EXPECT_EQ(count(QStringLiteral("select sum(Total) from PATIENT_DATA..tbAdmStatistics where SortOrder = 1")),
              count(QStringLiteral("select count(*) from PATIENT_DATA..tbPatient where AdmDate >= '2024-06-01' "
                                   "and AdmDate < '2024-06-16'")));
    EXPECT_EQ(count(QStringLiteral("select count(*) from PATIENT_DATA..tbAdmStatistics where Pay + Service <> Total")), 0);
}

TEST_F(ReportCommandsOnDemoData, TheReportsMenuRunsItsCommands)
{
    auto* frame = forms().get<mdiQEL>();
    frame->show();
    auto trigger = [&](const char* item) { frame->menuItem(QString::fromLatin1(item))->trigger(); };

    answer(Dlg::Range, true);
    trigger("mnuAssessment");
    EXPECT_EQ(driver.pending(), 0);
    EXPECT_EQ(messages.count(), 0);

    QStringList shown;
    auto viewer = [&](ModalWindow& w) {
        shown << w.caption() + QStringLiteral(": ") + QString::number(gReport->data().recordCount());
        w.close();
    };
    answer(Dlg::Range, false);
    driver.onNextModal(viewer);
    trigger("mnuAssessment");
    answer(Dlg::Worker, false);
    driver.onNextModal(viewer);
    trigger("mnuactivity");
    EXPECT_EQ(driver.pending(), 0);
    const int assessments = server.db()
                                .open(sql("select count(*) from QEL..tbQELAssessmentReferral "
                                          "where AssessDate >= '2024-06-01' and AssessDate < '2024-06-16'"))
                                .value(0)
                                .toInt();
    ASSERT_GT(assessments, 0);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], QStringLiteral("List of Assessments: %1").arg(assessments));
    EXPECT_TRUE(shown[1].startsWith("ACTIVITY COMPARISON TABLE: ")) << shown[1].toStdString();
    EXPECT_NE(shown[1], "ACTIVITY COMPARISON TABLE: 0");
    frame->unload();
}

TEST_F(ReportCommandsOnDemoData, EveryVisibleItemShowsRowsAtTheDialogsFirstDates)
{
    const QStringList hidden = {"mnuListGrantees", "mnuDailyAssessment", "mnuNearlyExpired", "mnuAbsconReport",
                                "mnuExpiredPatientER", "mnuERNorvale_SB", "mnuMonthlyPerformanceReport",
                                "mnuMonthlyBillingStatement", "mnuInG", "mnuERG", "PrintGranteeList"};
    int visible = 0;
    for (const Row& row : expectedRows()) {
        if (hidden.contains(QString::fromLatin1(row.item)))
            continue;
        SCOPED_TRACE(row.item);
        ++visible;
        answer(row.dialog, false, true);
        int dataRows = 0;
        driver.onNextModal([&](ModalWindow& viewer) {
            dataRows = gReport->data().recordCount();
            viewer.close();
        });
        EXPECT_TRUE(guarded([&] { RunReportCommand(QString::fromLatin1(row.item)); }));
        EXPECT_GT(dataRows, 0);
    }
    EXPECT_EQ(visible, 20);
}
