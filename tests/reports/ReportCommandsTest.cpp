/*
 * Checks every report command against the embedded demo server: which template it opens, the
 * values and sub-report values it passes, the preparing procedure it runs first, and that the
 * viewer shows rows and exports a workbook. The ReportCommandsOnDemoData fixture copies the
 * templates into a temporary application folder and logs on a demo user, and every connection that
 * user opens goes through ServerAtFixedTime, which pins GETDATE, records statements and can be
 * made to fail. Tests answer dialogs and viewers through ModalDriver handlers queued before
 * RunReportCommand or a menu trigger. Later sections match templates' count lines against printed
 * pages and exported workbooks, check the statement-of-account builders directly, and run the
 * statement menu items through the Statements fixture.
 */
#include "reports/ClientTexts.h"
#include "reports/ReportCommands.h"
#include "reports/StatementOfAccount.h"
#include "reports/frmReportDate.h"
#include "reports/frmReportDate2.h"
#include "reports/frmReportDateRange.h"

#include "platform/db/Workstation.h"
#include "platform/report/PageTexts.h"
#include "platform/report/ReportTemplate.h"
#include "platform/suite/CurrentUser.h"
#include "platform/ui/Forms.h"
#include "reporting/ReportEngine.h"
#include "server/demo/DemoUsers.h"
#include "shell/AppPath.h"
#include "shell/Globals.h"
#include "shell/Startup.h"
#include "shell/frmListPatient.h"
#include "shell/mdiQEL.h"
#include "support/EmbeddedServer.h"
#include "support/FakeConnection.h"
#include "support/ModalDriver.h"
#include "support/ScriptedMessages.h"
#include "support/Workbooks.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <optional>

namespace {

// The embedded demo server, its clock stopped at the data's today, 2:07:33 PM,
// keeping every statement run for its effect.
class ServerAtFixedTime : public Connection {
public:
    // Holds a reference to the connection without owning it; that connection must outlive the
    // wrapper.
    explicit ServerAtFixedTime(Connection& inner) : inner_(inner) {}

    // expectDelivered and the Raw texts below assume this time of 14:07:33.
    static QDateTime now() { return QDateTime(EmbeddedServer::today(), QTime(14, 7, 33)); }

    Recordset open(const Sql& statement) override
    {
        // A query for GETDATE() AS Tdate is answered here without reaching the server and without
        // being recorded, so every date a command takes from the server comes from now().
        if (statement.text.contains(QLatin1String("GETDATE() AS Tdate"), Qt::CaseInsensitive))
            return rows({"Tdate"}, {{now()}});
        // Recorded before the failing check, so a query that then throws still shows up in opened.
        opened.append(statement);
        // failing matches any statement whose text contains it, ignoring case. For example,
        // "sp_Adm_DailyDischarges" catches the call to patient_data..sp_Adm_DailyDischarges.
        if (failing && statement.text.contains(*failing, Qt::CaseInsensitive))
            throw DbError(-2147217900, QStringLiteral("Microsoft OLE DB Provider for SQL Server"),
                          QStringLiteral("Could not find stored procedure '%1'.").arg(*failing));
        return inner_.open(statement);
    }
    long execute(const Sql& statement) override
    {
        // Recorded first, so a failing execute still counts: the failing-step test expects exactly
        // one executed statement.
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
    // The inner connection is not closed, so the embedded server stays usable when the session
    // closes what it was given.
    void close() override {}
    QString connectionString() const override { return inner_.connectionString(); }

    // The tests clear these between commands. Only execute calls are taken as a command's
    // preparing step.
    QList<Sql> executed;
    QList<Sql> opened;
    // When unset, nothing fails.
    std::optional<QString> failing;

private:
    Connection& inner_;
};

// The dialog a command shows first. None and Patient show no dialog, so answer() queues nothing
// for them.
enum class Dlg { None, Date, Range, Date2, Worker, Patient };

struct Sub {
    // A sub-report's name as the template gives it, and the values it should receive.
    QString name;
    QVariantList values;
};

struct Row {
    const char* item;
    Dlg dialog;
    // The one statement executed before the report opens, with its values; empty when the command
    // prepares nothing.
    QString preStep;
    QVariantList preStepValues;
    QString file;
    // The report's parameter values in template order; the caption is the one the viewer should
    // show.
    QVariantList values;
    QList<Sub> subreports;
    QString caption;
};

// The dialogs' answers as the test gives them: the one-date dialog unchanged
// (the server's today and time), the period from the 1st of the month.
const QString S1 = QStringLiteral("06/15/2024");
// S and E are the period's texts. The Raw forms carry the clock's time as the dialogs hold it, and
// expectDelivered reads them back as date values.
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
    // The worker dialog's values: the period followed by the worker the picker chose.
    const QVariantList worker = {S, E, W};
    // One row per command of the first command table. Commands with a single date get the clock's
    // day, and ranges start on the 1st of the month.
    return {
        {"mnuListGrantees", Dlg::None, {}, {}, "ListofGrantees.rpt", {}, {}, "List of Grantees"},
        {"mnuAssessment", Dlg::Range, {}, {}, "ListofAssessment.rpt", {S, E}, {}, "List of Assessments"},
        {"mnuDailyAssessment", Dlg::Date, {}, {}, "DailyQELAssessment.rpt", {SRaw1}, {},
         "List of Assessments (Daily Census)"},
        {"mnuNearlyExpired", Dlg::None, {}, {}, "ForExpiration.rpt", {}, {}, "QEL Patients"},
        {"mnuListAdmissions", Dlg::Date, "Patient_data..sp_Adm_DailyAdmission", {S1}, "Admissions.rpt",
         {S1, UserCode}, {}, "Daily Admission List"},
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

// The list's patient as the printouts' table sees it: the numbers with a
// trailing blank, as a char column gives them.
struct Patient {
    QString hospNum;
    QString idNum;
};
// Set by selectAssessedInPatient and read by expectedRowsB, so that function must run after a
// patient is picked, or its patient rows carry empty numbers.
Patient gPatient;

QList<Row> expectedRowsB()
{
    const QString inIncome = QStringLiteral("Daily Service Income Report - In Patient");
    const QString erIncome = QStringLiteral("Daily Service Income Report - ER Patient");
    const QString outIncome = QStringLiteral("Daily Service Income Report - Out Patient");
    const QString unpaid = QStringLiteral("Payables/Refund Report - In Patient");
    const QVariantList outDates = {QDate(2024, 6, 1), QDate(2024, 6, 15), 3, Company, Address, outIncome};
    // The six values the income-style templates take: the period, a type number as given, the two
    // client texts and the heading.
    auto pack = [](int type, const char* heading) {
        return QVariantList{S, E, type, Company, Address, QString::fromLatin1(heading)};
    };
    // Kept with their trailing blank. Some commands pass them as they stand and others trimmed, as
    // each patient row's values show.
    const QString hosp = gPatient.hospNum;
    const QString id = gPatient.idNum;
    return {
        {"mnuPrintClassificationScheme", Dlg::None, {}, {}, "ClassificationScheme.rpt",
         {QStringLiteral("NORVALE GENERAL HOSPITAL"), QStringLiteral("QUELCARE"), QStringLiteral("12 Test Street, Norvale")},
         {}, "Classification Scheme"},
        {"mnuPsychosocial", Dlg::Date2, {}, {}, "PsychosocialToolReport.rpt",
         pack(2, "MSWD Psychosocial Tool Report - ER Patients"), {}, "MSWD Psychosocial Tool Report"},
        {"mnuServiceIncomeReportInpatient", Dlg::Date2, {}, {}, "QELDailyDischargesReport.rpt",
         pack(1, "Daily Service Income Report - In Patient"), {}, inIncome},
        {"mnuServiceIncomeReportInpatient_new", Dlg::Date2, {}, {}, "QELDailyDischargesReport_New.rpt",
         pack(1, "Daily Service Income Report - In Patient"), {}, inIncome},
        {"mnuServiceIncomeReportOutpatient", Dlg::Date2, {}, {}, "QELDailyDischargesReportOut.rpt", outDates, {},
         outIncome},
        {"mnuServiceIncomeReportERPatient", Dlg::Date2, {}, {}, "QELDailyDischargesReport.rpt",
         pack(2, "Daily Service Income Report - ER Patient"), {}, erIncome},
        {"mnuServiceIncomeReportERPatient_New", Dlg::Date2, {}, {}, "QELDailyDischargesReport_New.rpt",
         pack(2, "Daily Service Income Report - ER Patient"), {}, inIncome},
        {"mnuNorvaleIPD", Dlg::Date2, {}, {}, "QEL_Report_Norvale.rpt", pack(1, "Norvale Report - In Patients"), {},
         "Norvale Residents Report - In Patients"},
        {"mnuNorvaleIPD_SB", Dlg::Date2, {}, {}, "QELDailyDischargesReport_Norvale.rpt",
         pack(1, "Norvale Report - In Patients w/ SB Card"), {}, inIncome},
        {"mnuNorvaleOPD", Dlg::Date2, {}, {}, "QEL_Report_Norvale.rpt", pack(4, "Norvale Report - OPD Patients"), {},
         "Norvale Residents Report - OPD Patients"},
        {"mnuNorvaleOPD_SB", Dlg::Date2, {}, {}, "QELDailyDischargesReport_Norvale.rpt",
         pack(4, "Norvale Report - OPD Patients w/SB Card"), {}, "Daily Service Income Report - OPD Patient"},
        {"mnuNorvaleER", Dlg::Date2, {}, {}, "QEL_Report_Norvale.rpt", pack(2, "Norvale Report - ER Patients"), {},
         "Norvale Residents Report - ER Patients"},
        {"mnuPatientUnpaid_IPD", Dlg::Date2, {}, {}, "Checking_QEL_Report.rpt",
         pack(1, "Payables/Refund Report - In Patients"), {}, unpaid},
        {"mnuPatientUnpaid_OPD", Dlg::Date2, {}, {}, "Checking_QEL_Report.rpt",
         pack(3, "Payables/Refund Report - Out Patients"), {}, "Payables/Refund Report - Out Patients"},
        {"mnuPatientUnpaid_ER", Dlg::Date2, {}, {}, "Checking_QEL_Report.rpt",
         pack(2, "Payables/Refund Report - ER Patients"), {}, "Payables/Refund Report - ER Patients"},
        {"PrintOutPatientServiceIncome", Dlg::Date2, {}, {}, "QELDailyDischargesReportOut.rpt", outDates, {}, outIncome},
        {"mnuRePrintIntake", Dlg::Patient, {}, {}, "IntakeSheet-Final.rpt", {hosp.trimmed(), id.trimmed()}, {},
         "Intake Sheet Data"},
        {"mnuContractSlip", Dlg::Patient, {}, {}, "ContractSlip.rpt", {hosp, id}, {}, "Contract Slip"},
        {"mnuViewPatientDatasheet", Dlg::Patient, "Patient_Data..sp_Adm_PatientData", {id}, "DataSheet.rpt",
         {Address, id}, {}, "In-Patient Data Sheet"},
        {"mnuTransaction", Dlg::Patient, {}, {}, "ARRTransactionReport.rpt", {hosp.trimmed()}, {},
         "Assessment Transaction Report"},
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
        // A held value that is not text means the template's field is a date. The wanted text then
        // counts as month/day/year plus 14:07:33 when it is longer than ten characters (a Raw
        // text), and as midnight when it is exactly ten.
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
        // The templates are copied into a fresh temporary folder that becomes the application
        // path, so template lookups and exports happen there and not in the source folder.
        ASSERT_TRUE(appDir.isValid());
        ASSERT_TRUE(QDir(appDir.path()).mkpath(QStringLiteral("Reports")));
        const QDir source(QStringLiteral(QUELCARE_SOURCE_DIR "/Reports"));
        for (const QString& file : source.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(source.filePath(file), appDir.filePath(QStringLiteral("Reports/") + file)));
        setAppPath(appDir.path());
        const ClientTexts texts{QStringLiteral("QUELCARE"), QStringLiteral("NORVALE GENERAL HOSPITAL"),
                                QStringLiteral("12 Test Street, Norvale")};
        ClientTexts::override(&texts);

        // Creates the demo users with the password that logOn uses below.
        DemoUsers::create(server.db(), QStringLiteral("pw"), 1000);
        // The factory hands out the fixture's clock with a deleter that does nothing, so the
        // user's connections all run through ServerAtFixedTime and none of them frees it.
        CurrentUser::setConnectionFactory([this](const QString&) {
            return std::shared_ptr<Connection>(&clock, [](Connection*) {});
        });
        gCurrentUser = std::make_unique<CurrentUser>();
        // The department code is set before logOn, which reads it.
        gCurrentUser->PasswordDeptCode = QStringLiteral("QEL");
        ASSERT_TRUE(gCurrentUser->logOn(UserCode, QStringLiteral("pw")));
        gConnection = gCurrentUser->sharedConnection();
        // Hospital settings are read through the clock, so they come from the demo data.
        ReadHospitalSettings(clock);
    }

    void TearDown() override
    {
        // Undoes SetUp's globals, so the next test starts with no report, no user, no connection
        // factory and no text override.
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
        if (dialog == Dlg::None || dialog == Dlg::Patient)
            return;
        driver.onNextModal([this, dialog, cancel, firstDates](ModalWindow& w) {
            if (cancel) {
                w.click("cmdClose");
                return;
            }
            // firstDates leaves the dialog's own start date; a Dlg::Date dialog keeps its single
            // date in every case.
            if (!firstDates && (dialog == Dlg::Range || dialog == Dlg::Date2 || dialog == Dlg::Worker))
                w.setDate("dtStart", QDate(2024, 6, 1));
            if (dialog == Dlg::Worker)
                w.click("cmdSearch");
            w.click("cmdEnter");
        });
        // Queued after the dialog's handler, because the picker opens while that handler is
        // running, from the cmdSearch click.
        if (dialog == Dlg::Worker && !cancel)
            driver.onNextModal([](ModalWindow& picker) { picker.doubleClickItem("GridListWorkers", W); });
    }

    // An in-patient admission with an assessment, an intake sheet and bill lines, as the list holds it.
    void selectAssessedInPatient()
    {
        // The patient needs an assessment referral, an intake sheet for the same admission and
        // bill lines, so each patient printout has rows; taking the lowest IdNum keeps the pick
        // the same on every run.
        Recordset rs = server.db().open(sql(
            "select P.IdNum, P.HospNum from PATIENT_DATA..tbPatient P "
            "where exists (select 1 from QEL..tbQELAssessmentReferral A where A.HospNum = P.HospNum) "
            "and exists (select 1 from QEL..tbQELIntakeSheet S where S.HospNum = P.HospNum and S.IDNum = P.IdNum) "
            "and exists (select 1 from BILLING..tbBillDailyBill B where B.IdNum = P.IdNum) order by P.IdNum limit 1"));
        ASSERT_FALSE(rs.eof());
        // A trailing blank is appended to both numbers, as the struct above describes, before they
        // go to the patient list.
        gPatient = {rs.text("HospNum") + QStringLiteral(" "), rs.text("IdNum") + QStringLiteral(" ")};
        forms().get<frmListPatient>()->setHospNum(gPatient.hospNum);
        forms().get<frmListPatient>()->setIDNUM(gPatient.idNum);
    }

    // Reads the dates and worker the dialogs still hold after closing, through the form registry.
    // form() then rebuilds the command's values from them, so their types can be compared with the
    // table's.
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
    selectAssessedInPatient();
    const QList<Row> rows = expectedRows() + expectedRowsB();
    // The two tables together must cover every command, so a command added without a row fails
    // here.
    ASSERT_EQ(reportcommand::commandsA().size() + reportcommand::commandsB().size(), rows.size());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.item);
        const reportcommand::Command* command = reportcommand::find(QString::fromLatin1(row.item));
        ASSERT_NE(command, nullptr);
        // A template another window brings may not be in the folder yet: the command then says which file.
        if (!QFile::exists(QStringLiteral(QUELCARE_SOURCE_DIR "/Reports/") + row.file)) {
            // guarded is false because the command failed; the message must name the missing
            // template and no modal may have opened.
            EXPECT_FALSE(guarded([&] { RunReportCommand(QString::fromLatin1(row.item)); }));
            EXPECT_TRUE(messages.last().prompt.contains(row.file)) << messages.last().prompt.toStdString();
            EXPECT_EQ(driver.pending(), 0);
            messages.clear();
            continue;
        }

        // The first pass cancels the dialog: nothing may be executed, no report kept and no
        // message shown.
        if (row.dialog != Dlg::None && row.dialog != Dlg::Patient) {
            clock.executed.clear();
            answer(row.dialog, true);
            EXPECT_TRUE(guarded([&] { RunReportCommand(QString::fromLatin1(row.item)); }));
            EXPECT_TRUE(clock.executed.isEmpty());
            EXPECT_EQ(gReport, nullptr);
            EXPECT_EQ(messages.count(), 0);
        }

        clock.executed.clear();
        answer(row.dialog, false);
        // -1 stays when the viewer never opened.
        int dataRows = -1;
        int pages = 0;
        driver.onNextModal([&](ModalWindow& viewer) {
            EXPECT_EQ(viewer.caption(), row.caption);
            ASSERT_NE(gReport, nullptr);
            // Compared by its end, since the folder is the temporary application folder.
            EXPECT_TRUE(gReport->path().endsWith(QStringLiteral("/Reports/") + row.file)) << gReport->path().toStdString();
            expectDelivered(*gReport, row.values);
            QStringList fed;
            for (const Sub& sub : row.subreports) {
                SCOPED_TRACE(sub.name.toStdString());
                expectDelivered(gReport->subreport(sub.name), sub.values);
            }
            dataRows = gReport->data().recordCount();
            pages = gReport->pageCount();
            // Exporting shows the success message that the end of the loop reads.
            viewer.click("cmExport");
            viewer.close();
        });
        EXPECT_TRUE(guarded([&] { RunReportCommand(QString::fromLatin1(row.item)); }));
        // No handler left pending shows that both the dialog handler and the viewer handler ran.
        EXPECT_EQ(driver.pending(), 0);

        // The exact values with their types, formed from the dialog's answers.
        const QVariantList formed = reportcommand::form(command->values, answersOf(row.dialog));
        // Values are compared by type as well as value: mnuOut, for example, must form QDate
        // values, while the other commands form month/day/year texts.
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

        // A preparing command executes exactly one call, and its first value is a text, not a date
        // value.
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
        // Checked for every row, mnuNearlyExpired included.
        EXPECT_GE(pages, 1);
        EXPECT_TRUE(messages.last().prompt.startsWith("Report was successfully exported to "));
        // The exported file's path is whatever follows the fixed prefix of the message.
        const QString exported = messages.last().prompt.mid(QStringLiteral("Report was successfully exported to ").size());
        EXPECT_TRUE(QFile::exists(exported)) << exported.toStdString();
        messages.clear();
    }
}

TEST_F(ReportCommandsOnDemoData, AFailingPreparingStepShowsTheErrorAndOpensNoReport)
{
    // Matches the call that mnuListDischarges executes before opening its report.
    clock.failing = QStringLiteral("sp_Adm_DailyDischarges");
    answer(Dlg::Date, false);
    // The error reaches the user as one message with the DbError's text, and no report is kept.
    EXPECT_FALSE(guarded([] { RunReportCommand(QStringLiteral("mnuListDischarges")); }));
    EXPECT_EQ(gReport, nullptr);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().prompt.startsWith("Could not allocate space for object 'tbAdmDailyDischarges'."));
    // The failing call was still recorded, because execute records a statement before it throws.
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
    // day and next are the starts of today and tomorrow in the server's text form; they bind, in
    // that order, to the two placeholders of each sameDay query.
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
        // Today, then a day 200 days back, then today again: if runs added to the work table
        // instead of replacing it, it would hold more than one day's count.
        for (const QDate& d : {today, today.addDays(-200), today}) {
            // Each procedure takes its day as a US-formatted text.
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
    // Every statistics row's two parts add up to its total.
    EXPECT_EQ(count(QStringLiteral("select count(*) from PATIENT_DATA..tbAdmStatistics where Pay + Service <> Total")), 0);
}

TEST_F(ReportCommandsOnDemoData, TheReportsMenuRunsItsCommands)
{
    auto* frame = forms().get<mdiQEL>();
    frame->show();
    auto trigger = [&](const char* item) { frame->menuItem(QString::fromLatin1(item))->trigger(); };

    // A cancelled dialog first: the menu item returns with nothing pending and no message.
    answer(Dlg::Range, true);
    trigger("mnuAssessment");
    EXPECT_EQ(driver.pending(), 0);
    EXPECT_EQ(messages.count(), 0);

    QStringList shown;
    auto viewer = [&](ModalWindow& w) {
        // Caption and row count are taken while the report is still open in the viewer.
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
    // The assessments within the period the Range dialog was answered with.
    const int assessments = server.db()
                                .open(sql("select count(*) from QEL..tbQELAssessmentReferral "
                                          "where AssessDate >= '2024-06-01' and AssessDate < '2024-06-16'"))
                                .value(0)
                                .toInt();
    ASSERT_GT(assessments, 0);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], QStringLiteral("List of Assessments: %1").arg(assessments));
    EXPECT_TRUE(shown[1].startsWith("ACTIVITY COMPARISON TABLE: ")) << shown[1].toStdString();
    // The activity comparison must show at least one row.
    EXPECT_NE(shown[1], "ACTIVITY COMPARISON TABLE: 0");
    frame->unload();
}

TEST_F(ReportCommandsOnDemoData, EveryVisibleItemShowsRowsAtTheDialogsFirstDates)
{
    // Items left out of this check.
    const QStringList hidden = {"mnuListGrantees", "mnuDailyAssessment", "mnuNearlyExpired", "mnuAbsconReport",
                                "mnuExpiredPatientER", "mnuERNorvale_SB", "mnuMonthlyPerformanceReport",
                                "mnuMonthlyBillingStatement", "mnuInG", "mnuERG", "PrintGranteeList"};
    // Of the second table only these stand in visible menus; the patient's printouts have no dates.
    const QStringList visibleB = {"mnuPsychosocial", "mnuPatientUnpaid_IPD", "mnuPatientUnpaid_OPD",
                                  "mnuPatientUnpaid_ER"};
    QList<Row> rows = expectedRows();
    for (const Row& row : expectedRowsB()) {
        if (visibleB.contains(QString::fromLatin1(row.item)))
            rows.append(row);
    }
    int visible = 0;
    for (const Row& row : rows) {
        if (hidden.contains(QString::fromLatin1(row.item)))
            continue;
        SCOPED_TRACE(row.item);
        ++visible;
        // true keeps each dialog's own start date instead of the 1st of the month.
        answer(row.dialog, false, true);
        int dataRows = 0;
        driver.onNextModal([&](ModalWindow& viewer) {
            dataRows = gReport->data().recordCount();
            viewer.close();
        });
        EXPECT_TRUE(guarded([&] { RunReportCommand(QString::fromLatin1(row.item)); }));
        EXPECT_GT(dataRows, 0);
    }
    // The first table's 31 rows, less the 11 hidden ones, plus the four listed from the second
    // table, give 24.
    EXPECT_EQ(visible, 24);
}

// The viewer's caption, and the exported spreadsheet's name with it, names the
// report shown, as its printed title does. The dialog and the export are
// answered with keys on the focused control.
TEST_F(ReportCommandsOnDemoData, TheCaptionAndTheExportNameTheReportShown)
{
    const struct {
        const char* item;
        Dlg dialog;
        const char* title;
        const char* caption;
        const char* exportedAs;
    } cases[] = {
        {"mnuListAdmissions", Dlg::Date, "Daily Admission List", "Daily Admission List", "Daily Admission List-"},
        {"mnuListDischarges", Dlg::Date, "Daily Discharge List", "DailyDischargeList", "DailyDischargeList-"},
        {"mnuPatientUnpaid_IPD", Dlg::Date2, "Payables/Refund Report - In Patients",
         "Payables/Refund Report - In Patient", "Payables-Refund Report - In Patient-"},
        {"mnuPatientUnpaid_OPD", Dlg::Date2, "Payables/Refund Report - Out Patients",
         "Payables/Refund Report - Out Patients", "Payables-Refund Report - Out Patients-"},
        {"mnuPatientUnpaid_ER", Dlg::Date2, "Payables/Refund Report - ER Patients",
         "Payables/Refund Report - ER Patients", "Payables-Refund Report - ER Patients-"},
        {"mnuPsychosocial", Dlg::Date2, "MSWD Psychosocial Tool Report - ER Patients", "MSWD Psychosocial Tool Report",
         "MSWD Psychosocial Tool Report-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // The dialog's first dates, taken with Enter.
        driver.onNextModal([](ModalWindow& w) { w.press(Qt::Key_Return); });
        QStringList printed;
        QString caption;
        driver.onNextModal([&](ModalWindow& viewer) {
            caption = viewer.caption();
            for (const DrawnText& t : drawnPage(*gReport, 0))
                printed << t.text;
            // Focus then Space presses the export button by keyboard instead of by click.
            viewer.find<QWidget>("cmExport")->setFocus();
            viewer.press(Qt::Key_Space);
            viewer.close();
        });
        EXPECT_TRUE(guarded([&] { RunReportCommand(QString::fromLatin1(c.item)); }));
        EXPECT_EQ(driver.pending(), 0);
        // The caption may differ from the printed title, as mnuListDischarges shows.
        EXPECT_EQ(caption, c.caption);
        EXPECT_TRUE(printed.contains(QLatin1String(c.title))) << printed.join(" | ").toStdString();
        // nothing on the page names another report
        const QString page = printed.join(QLatin1Char(' '));
        for (const char* other : {"Daily Service Income Report", "Norvale Report"})
            EXPECT_FALSE(page.contains(QLatin1String(other))) << page.toStdString();

        const QString done = QStringLiteral("Report was successfully exported to ");
        ASSERT_TRUE(messages.last().prompt.startsWith(done)) << messages.last().prompt.toStdString();
        const QFileInfo exported(messages.last().prompt.mid(done.size()));
        EXPECT_TRUE(exported.exists()) << exported.filePath().toStdString();
        // The file name starts with the caption, with "/" turned into "-" and a "-" appended:
        // "Payables/Refund Report - In Patient" gives "Payables-Refund Report - In Patient-".
        EXPECT_TRUE(exported.fileName().startsWith(QLatin1String(c.exportedAs))) << exported.fileName().toStdString();
        messages.clear();
    }
}

// ---- Count lines ---------------------------------------------------------------------

namespace {

bool isCount(const ReportExpr::Part& p)
{
    // A count is a field named RecordCount, in any letter case.
    return p.isField && p.field.compare(QLatin1String("RecordCount"), Qt::CaseInsensitive) == 0;
}

bool countsRows(const ReportExpr& e)
{
    return std::any_of(e.parts.begin(), e.parts.end(), isCount);
}

// A footer of a template as the lines it prints: its words as they stand, any
// other field as any text, the count as digits.
QRegularExpression footerPattern(const ReportExpr& e)
{
    QString re;
    for (const ReportExpr::Part& p : e.parts) {
        if (!p.isField)
            re += QRegularExpression::escape(p.literal);
        else if (isCount(p))
            re += QStringLiteral("(?<count>\\d+)");
        else
            re += QStringLiteral(".*?");
    }
    // Anchored at both ends, so a footer must match a whole label.
    return QRegularExpression(QLatin1Char('^') + re + QLatin1Char('$'));
}

// A table of a template whose footers count its rows.
struct CountingTable {
    // The header row's captions, compared with the workbook's bold row once its trailing empty
    // cells are dropped.
    QStringList captions;
    QList<QRegularExpression> groupFooters;  // outermost first
    // Set only when the table prints a closing line, labelled or summed.
    std::optional<QRegularExpression> tableFooter;
    bool everyGroupClosed = true;  // each group prints a footer
};

// The template's counting tables in the order they print, its sub-reports' where they stand.
void countingTables(const ReportTemplate& t, QList<CountingTable>& out)
{
    // Walks the sections in print order and descends into a sub-report at the section that places
    // it, matching names case-insensitively, so the tables come out in the order they print.
    for (const ReportSection& s : t.sections) {
        if (s.kind == ReportSection::Subreport) {
            for (const auto& [name, sub] : t.subreports) {
                if (name.compare(s.subreport, Qt::CaseInsensitive) == 0)
                    countingTables(*sub, out);
            }
        }
        if (s.kind != ReportSection::Table)
            continue;
        CountingTable c;
        // A table counts when its total label, or any given group footer, holds a RecordCount
        // field.
        bool counts = s.totalLabelGiven && countsRows(s.totalLabel);
        for (const ReportColumn& column : s.tableColumns)
            c.captions << column.caption;
        for (const ReportGroup& g : s.groups) {
            c.groupFooters << footerPattern(g.footer);
            // A group prints a closing line when it has a footer of its own or the table sums
            // columns.
            c.everyGroupClosed = c.everyGroupClosed && (g.footerGiven || !s.totals.isEmpty());
            counts = counts || (g.footerGiven && countsRows(g.footer));
        }
        // The label is the given total label, or "Total" for a table without groups and "Grand
        // Total" for one with groups.
        if (s.grandTotal && (s.totalLabelGiven || !s.totals.isEmpty()))
            c.tableFooter = footerPattern(s.totalLabelGiven ? s.totalLabel
                                                            : ReportExpr::literal(s.groups.isEmpty() ? QStringLiteral("Total")
                                                                                                  : QStringLiteral("Grand Total")));
        // Tables with no count anywhere are left out.
        if (counts)
            out << c;
    }
}

// What an exported table lists: its footer lines in order, how many of each
// group's, its detail rows, and each footer whose count is not the number of
// rows it closes.
struct Listed {
    QStringList footers;
    // How many footers closed each group level, outermost first.
    QList<int> groupFooters;
    bool tableFooter = false;
    int rows = 0;
    QStringList faults;
};

// Reads the table from its caption row at or after row `from`; returns the row after it.
int readTable(const QList<WorkbookRow>& rows, int from, const CountingTable& t, Listed& out)
{
    // Drops trailing empty cells, so a caption row compares equal whatever the workbook's width.
    auto filled = [](QStringList cells) {
        while (!cells.isEmpty() && cells.last().isEmpty())
            cells.removeLast();
        return cells;
    };
    int r = from;
    // Skips to the first bold row at or after from whose cells equal the captions.
    while (r < rows.size() && !(rows[r].bold && filled(rows[r].cells) == t.captions))
        ++r;
    // Without one, the fault is recorded and the end of the rows is returned, so any later table
    // also finds nothing.
    if (r == rows.size()) {
        out.faults << QStringLiteral("no table under the captions ") + t.captions.join(QStringLiteral(" | "));
        return r;
    }
    const int levels = static_cast<int>(t.groupFooters.size());
    QList<int> inGroup(levels, 0);
    out.groupFooters = QList<int>(levels, 0);
    int open = 0;
    // Matches the label against a footer pattern and records it. When the pattern has a count,
    // that count must equal the rows counted; a mismatch is recorded as a fault but the footer
    // still closes.
    auto closes = [&](const QRegularExpression& footer, const QString& label, int counted) {
        const QRegularExpressionMatch m = footer.match(label);
        if (!m.hasMatch())
            return false;
        out.footers << label;
        if (m.capturedStart(QStringLiteral("count")) >= 0 && m.captured(QStringLiteral("count")).toInt() != counted)
            out.faults << QStringLiteral("\"%1\" closes %2 rows").arg(label).arg(counted);
        return true;
    };
    // The first empty row ends the table.
    for (++r; r < rows.size() && !rows[r].isEmpty(); ++r) {
        const WorkbookRow& row = rows[r];
        if (!row.bold) {
            // A detail row counts toward the table and toward every open group level.
            ++out.rows;
            for (int l = 0; l < open; ++l)
                ++inGroup[l];
            continue;
        }
        const QString label = row.cells.value(0);
        // Example with one group level: a bold "Ward A" matches neither footer and opens level 0,
        // two detail rows make its count 2, a bold "Count: 2" closes it, and a bold "Total: 2"
        // with no group open matches the table footer and ends the read.
        if (open > 0 && closes(t.groupFooters[open - 1], label, inGroup[open - 1])) {
            ++out.groupFooters[--open];
        } else if (open == 0 && t.tableFooter && closes(*t.tableFooter, label, out.rows)) {
            out.tableFooter = true;
            return r + 1;
        } else if (open < levels) {
            inGroup[open++] = 0;  // a group's heading
        } else {
            // A bold row below the deepest level that closes nothing.
            out.faults << QStringLiteral("\"%1\" stands where a footer belongs").arg(label);
        }
    }
    if (open > 0)
        out.faults << QStringLiteral("a group ends without its footer");
    return r;
}

// Whether a footer starts at line i: its label, followed by its sums if any,
// and where the label is longer than the room before the sums, the rest of
// it on the lines below.
bool footerAt(const QStringList& lines, int i, QString label)
{
    // Example: label "Grand Total of Patients" and line i "Grand Total 12". The whole label fails,
    // so words are dropped from the end until "Grand Total" matches followed by a blank, and "of
    // Patients" must then begin line i+1.
    for (; i < lines.size() && !label.isEmpty(); ++i) {
        QString part = label;
        while (!part.isEmpty() && lines[i] != part && !lines[i].startsWith(part + QLatin1Char(' ')))
            part.truncate(std::max<qsizetype>(part.lastIndexOf(QLatin1Char(' ')), 0));
        if (part.isEmpty())
            return false;
        // The matched words are removed, and the rest must start the next line.
        label = label.mid(part.size()).trimmed();
    }
    return label.isEmpty();
}

// The footers the lines lack, of those given in order.
QStringList footersMissing(const QStringList& lines, const QStringList& footers)
{
    // Each footer is sought from the line after the previous one found. A missing footer does not
    // move the start, so the next footer is still sought from there.
    QStringList missing;
    int at = 0;
    for (const QString& footer : footers) {
        int i = at;
        while (i < lines.size() && !footerAt(lines, i, footer))
            ++i;
        if (i == lines.size())
            missing << footer;
        else
            at = i + 1;
    }
    return missing;
}

} // namespace

// Every count line a template gives, in a group's footer or at the table's
// end, prints with the rows it counts, whether or not the table also sums a
// column: on the viewer's pages and in the exported workbook alike.
TEST_F(ReportCommandsOnDemoData, EveryCountLineCountsTheRowsListedOnThePagesAndInTheExport)
{
    // expectedRowsB reads gPatient, so the patient is picked before the catalogue is built.
    selectAssessedInPatient();
    // The nearly-expired list counts from the real today: two classes lapse within its month.
    server.db().execute(sql("update PATIENT_DATA..tbMaster set QELDiscountExpiry = ? where HospNum in "
                            "(select HospNum from PATIENT_DATA..tbMaster where isnull(QELNum, '') <> '' "
                            "order by HospNum limit 2)",
                            {QDateTime(QDate::currentDate().addDays(10), QTime(0, 0))}));

    const struct {
        const char* file;
        const char* item;  // the command that opens it
    } cases[] = {
        {"ListofAssessment.rpt", "mnuAssessment"},
        {"DailyQELAssessment.rpt", "mnuDailyAssessment"},
        {"ListofGrantees.rpt", "mnuListGrantees"},
        {"ViewPatients.rpt", "PrintGranteeList"},
        {"ForExpiration.rpt", "mnuNearlyExpired"},
        {"Admissions.rpt", "mnuListAdmissions"},
        {"DailyDischargeList.rpt", "mnuListDischarges"},
        {"Daily_Report_Admission.rpt", "mnuCensus"},
        {"Daily_Report_AdmissionService.rpt", "mnuAdmCensusService"},
        {"ER_Census_LikeAdmitting.rpt", "mnuDailyERCensus"},
        {"ER_Census_Service.rpt", "mnuERCensusService"},
        {"ERAdmission.rpt", "mnuERAdmission"},
        {"ERDischargeReport.rpt", "mnuDischarges"},
        {"Expired Patient.rpt", "mnuExpiredPatientER"},
        {"DischargeNoticeMonitoring.rpt", "mnuDischargeNoticeReport"},
        {"DischargeRevoked.rpt", "mnuDischargeNoticeRevoked"},
        {"ER_Census_Report_new.RPT", "mnuERCensus"},
        {"ER_Discharges_Report_New.RPT", "mnuERDischarges"},
        {"MonthlyPerformance.rpt", "mnuMonthlyPerformanceReport"},
        {"BillingStatement_Summary.rpt", "mnuMonthlyBillingStatement"},
        {"SummaryIncome.rpt", "mnuIn"},
        {"SummaryIncomeGrouped.rpt", "mnuInG"},
        {"SummaryIncomeOutPatient.rpt", "mnuOut"},
        {"PsychosocialToolReport.rpt", "mnuPsychosocial"},
        {"QELDailyDischargesReport.rpt", "mnuServiceIncomeReportInpatient"},
        {"QELDailyDischargesReport_New.rpt", "mnuServiceIncomeReportInpatient_new"},
        {"QELDailyDischargesReportOut.rpt", "mnuServiceIncomeReportOutpatient"},
        {"QEL_Report_Norvale.rpt", "mnuNorvaleIPD"},
        {"QELDailyDischargesReport_Norvale.rpt", "mnuNorvaleIPD_SB"},
        {"Checking_QEL_Report.rpt", "mnuPatientUnpaid_IPD"},
    };

    // Every template with a count line is here but the format's sample, which no command opens.
    const QDir reports(QStringLiteral(QUELCARE_SOURCE_DIR "/Reports"));
    QStringList counting;
    // Every template in the source folder is loaded, and those with a counting table, bar the
    // sample, must be exactly the cases' files, both lists sorted by name.
    for (const QString& file : reports.entryList(QDir::Files, QDir::Name)) {
        QList<CountingTable> tables;
        countingTables(*ReportTemplate::load(reports.filePath(file)), tables);
        if (!tables.isEmpty() && file != QLatin1String("SampleGroups.rpt"))
            counting << file;
    }
    QStringList covered;
    for (const auto& c : cases)
        covered << QString::fromLatin1(c.file);
    covered.sort();
    EXPECT_EQ(covered, counting);

    const QList<Row> catalogue = expectedRows() + expectedRowsB();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The case's item is looked up in the catalogue to get its dialog, and the catalogue must
        // name the same file.
        const auto row = std::find_if(catalogue.begin(), catalogue.end(),
                                      [&](const Row& r) { return QLatin1String(r.item) == QLatin1String(c.item); });
        ASSERT_NE(row, catalogue.end());
        ASSERT_EQ(row->file, QString::fromLatin1(c.file));

        answer(row->dialog, false);
        QList<CountingTable> tables;
        QStringList pages;
        driver.onNextModal([&](ModalWindow& viewer) {
            // Read inside the viewer handler, while gReport is still set.
            countingTables(gReport->definition(), tables);
            pages = printedLines(*gReport);
            viewer.click("cmExport");
            viewer.close();
        });
        EXPECT_TRUE(guarded([&] { RunReportCommand(QString::fromLatin1(c.item)); }));
        const QString done = QStringLiteral("Report was successfully exported to ");
        ASSERT_TRUE(messages.last().prompt.startsWith(done)) << messages.last().prompt.toStdString();
        const QList<WorkbookRow> workbook = workbookRows(messages.last().prompt.mid(done.size()));
        messages.clear();
        ASSERT_FALSE(tables.isEmpty());

        QStringList footers;
        // from carries over between tables, so each one is sought below the previous one in the
        // workbook.
        int from = 0;
        for (const CountingTable& t : tables) {
            // A table with a group that prints no footer can't be read by readTable.
            ASSERT_TRUE(t.everyGroupClosed);
            Listed listed;
            from = readTable(workbook, from, t, listed);
            EXPECT_EQ(listed.faults, QStringList());
            EXPECT_GT(listed.rows, 0);
            // The workbook shows a table footer exactly when the template gives one.
            EXPECT_EQ(listed.tableFooter, t.tableFooter.has_value());
            for (int l = 0; l < listed.groupFooters.size(); ++l)
                EXPECT_GT(listed.groupFooters[l], 0) << "group " << l;
            // The footers are gathered in workbook order, and each must then appear on the pages
            // in that same order.
            footers << listed.footers;
        }
        EXPECT_EQ(footersMissing(pages, footers), QStringList()) << pages.join(QLatin1Char('\n')).toStdString();
    }
}

// The ER census says of each visit when the patient left the emergency room
// (the day and time the visit was closed), or that the patient is still there.
TEST_F(ReportCommandsOnDemoData, TheERCensusSaysWhenEachPatientLeft)
{
    std::map<QString, QString> expected;  // visit number: its status
    Recordset visits = server.db().open(sql("select IdNum, DcrDate from PATIENT_DATA..tbOutPatient "
                                            "where OPDType = 'E' and AdmDate >= '2024-06-01' and AdmDate < '2024-06-16'"));
    int left = 0;
    for (; !visits.eof(); visits.moveNext()) {
        const QDateTime out = visits.dateTime("DcrDate");
        // left counts the discharged visits; the two checks below require both kinds, so each
        // status text gets tested.
        left += out.isValid();
        expected[visits.text("IdNum")] =
            out.isValid() ? QStringLiteral("SENT ON ") + out.toString(QStringLiteral("MM/dd/yyyy HH:mm"))
                          : QStringLiteral("IN THE ER");
    }
    ASSERT_GT(left, 0);
    ASSERT_LT(left, static_cast<int>(expected.size()));

    answer(Dlg::Date2, false);
    QStringList pages;
    driver.onNextModal([&](ModalWindow& viewer) {
        EXPECT_EQ(viewer.caption(), "ER Census Report");
        pages = printedLines(*gReport);
        viewer.click("cmExport");
        viewer.close();
    });
    EXPECT_TRUE(guarded([] { RunReportCommand(QStringLiteral("mnuERCensus")); }));
    const QString done = QStringLiteral("Report was successfully exported to ");
    ASSERT_TRUE(messages.last().prompt.startsWith(done)) << messages.last().prompt.toStdString();
    const QList<WorkbookRow> workbook = workbookRows(messages.last().prompt.mid(done.size()));

    // In the workbook: each visit under its number, with its status.
    std::map<QString, QString> listed;
    int visitColumn = -1, statusColumn = -1;
    for (const WorkbookRow& row : workbook) {
        // A bold row holding "Visit No." fixes the two columns; the non-bold, non-empty rows after
        // it are visits.
        if (row.bold && row.cells.contains(QLatin1String("Visit No."))) {
            visitColumn = static_cast<int>(row.cells.indexOf(QLatin1String("Visit No.")));
            statusColumn = static_cast<int>(row.cells.indexOf(QLatin1String("Status")));
        } else if (!row.bold && visitColumn >= 0 && !row.isEmpty()) {
            listed[row.cells.value(visitColumn)] = row.cells.value(statusColumn);
        }
    }
    EXPECT_EQ(listed, expected);

    // On the pages: each visit's line reads its status whole, and no "SENT ON" goes without its time.
    for (const auto& [visit, status] : expected) {
        // The visit number with a blank on each side, so the filter matches it only as a whole
        // word; exactly one page line may hold it.
        const QStringList lines = pages.filter(QLatin1Char(' ') + visit + QLatin1Char(' '));
        ASSERT_EQ(lines.size(), 1) << visit.toStdString();
        EXPECT_TRUE(lines[0].contains(status)) << lines[0].toStdString();
    }
    // Matches a "SENT ON" that is not followed by a blank and a month/day/year date with an HH:mm
    // time.
    const QRegularExpression bare(QStringLiteral("SENT ON(?! \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d)"));
    EXPECT_EQ(pages.filter(bare), QStringList());
}

// ---- Statements of account ---------------------------------------------------------

TEST(StatementPrintouts, EachBranchOpensItsTemplateWithItsValues)
{
    soa::Header h;
    h.PatientName = QStringLiteral("DELA CRUZ, JUAN");
    h.Address1 = QStringLiteral("12 RIZAL ST.");
    h.Address2 = QStringLiteral("QUEZON CITY");
    // Blanks on both sides; the summarized values keep them at position 8.
    h.AccountNum = QStringLiteral(" 00012345 ");
    h.Company = QStringLiteral("PERSONAL");
    h.AdmDate = QStringLiteral("06/03/2024");
    h.DcrDate = QString();
    h.AdmTime = QStringLiteral("13:05:00");
    // Not a time: the summarized values pass it through unchanged at position 16.
    h.DcrTime = QStringLiteral("not a time");
    h.OPDIdnum = QStringLiteral("0000456B");
    // User code, user name, address and client name; the client name is replaced in each case.
    const soa::Context who{UserCode, UserName, Address, QStringLiteral("ZEVA")};
    const QString hosp = QStringLiteral("00012345");

    const struct {
        const char* name;
        QString client;
        QString idNum;
        QString opdIdnum;
        bool summarized;
        QString file;
        int count;
        QStringList subreports;
        QList<std::pair<int, QVariant>> at;  // 1-based positions
    } cases[] = {
        {"summarized", "ZEVA", "240101", "", true, "SOA_Summarized_Columns_PHIC_New_Split.RPT", 20,
         {"BreakdownHMO.rpt", "PNSUMMARY.rpt", "ReportFooter"},
         {{1, "240101"}, {2, "PERSONAL"}, {3, ""}, {4, UserCode}, {5, Address}, {7, "12 RIZAL ST., QUEZON CITY"},
          {8, " 00012345 "}, {9, "PERSONAL"}, {10, hosp}, {11, "06/03/2024"}, {12, ""}, {15, "01:05:00 PM"},
          {16, "not a time"}, {17, UserName}, {20, ""}}},
        {"standard", "HOSPITAL", "240101", "0000456B", false, "StatementOfAccountPatientsLedgerByDepartment.RPT", 17,
         {"HospitalBill", "MedicalFee"},
         {{1, "240101"}, {2, Address}, {6, "PERSONAL"}, {7, hosp}, {12, "01:05:00 PM"}, {16, UserName}}},
        {"zeva lower case", "zeva", "240101", "0000456B", false, "StatementOfAccountPatientsLedgerByDepartment.RPT", 17,
         {"HospitalBill", "MedicalFee"}, {}},
        {"zeva trailing blank", "ZEVA ", "240101", "0000456B", false,
         "StatementOfAccountPatientsLedgerByDepartment.RPT", 17, {"HospitalBill", "MedicalFee"}, {}},
        {"zeva consolidated", "ZEVA", "240101", "0000456B", false, "DetailedSOAForTobrenRefNumGroupedConsolidated.rpt",
         16, {}, {{1, "240101"}, {2, "DELA CRUZ, JUAN"}, {7, "240101"}, {13, "13:05:00"}, {15, "0000456B"}, {16, ""}}},
        {"zeva grouped", "ZEVA", "240101", "", false, "DetailedSOAForTobrenRefNumGrouped.rpt", 17, {},
         {{2, "501"}, {14, "13:05:00"}, {16, false}, {17, ""}}},
        {"zeva out-patient", "ZEVA", "0000456B", "", false, "DetailedSOAForTobrenRefNumGrouped_opd.rpt", 17, {},
         {{2, "102"}, {16, false}, {17, ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        soa::Header header = h;
        header.OPDIdnum = c.opdIdnum;
        soa::Context context = who;
        context.clientName = c.client;
        // Example of the time formats: AdmTime 13:05:00 shows as "01:05:00 PM" in the summarized
        // and standard values but stays "13:05:00" in the consolidated and grouped ones.
        const soa::Printout p = c.summarized ? soa::SummarizedPrintout(hosp, c.idNum, header, context)
                                             : soa::DetailedPrintout(hosp, c.idNum, header, context);
        EXPECT_EQ(p.file, c.file);
        ASSERT_EQ(p.values.size(), c.count);
        QStringList names;
        for (const soa::Subreport& sub : p.subreports) {
            names << sub.name;
            // Every sub-report receives the admission number alone.
            EXPECT_EQ(sub.values, QVariantList{c.idNum});
        }
        EXPECT_EQ(names, c.subreports);
        for (const auto& [position, want] : c.at) {
            SCOPED_TRACE(position);
            EXPECT_EQ(p.values.at(position - 1).typeId(), want.typeId());
            EXPECT_EQ(p.values.at(position - 1), want);
        }
        // Only the Boolean of the grouped templates is not a text.
        for (int i = 0; i < p.values.size(); ++i) {
            // Index 15 is position 16, which holds the false Boolean of the 17-value DetailedSOA
            // templates.
            if (!(c.count == 17 && p.file.startsWith("DetailedSOA") && i == 15))
                EXPECT_EQ(p.values.at(i).typeId(), QMetaType::QString) << i;
        }
    }
    // Another account is shown as it stands.
    EXPECT_EQ(soa::AccountLabel(QStringLiteral("00012345"), QStringLiteral(" HMO-MAXI ")), "HMO-MAXI");
    // Hour 00 reads as 12 AM.
    EXPECT_EQ(soa::AmPmTime(QStringLiteral("00:30:15")), "12:30:15 AM");
    // Keeps the date part of a server datetime text, which arrives as year-month-day, and rewrites
    // it as month/day/year.
    EXPECT_EQ(soa::UsDate(QStringLiteral("2024-06-03 13:05:00.000")), "06/03/2024");
}

class Statements : public ReportCommandsOnDemoData {
protected:
    void SetUp() override
    {
        ReportCommandsOnDemoData::SetUp();
        forms().get<mdiQEL>()->show();  // the list loads with it, before a patient is chosen
    }
    void TearDown() override
    {
        forms().get<mdiQEL>()->unload();
        ReportCommandsOnDemoData::TearDown();
    }
    void select(const QString& hospNum, const QString& idNum)
    {
        forms().get<frmListPatient>()->setHospNum(hospNum);
        forms().get<frmListPatient>()->setIDNUM(idNum);
    }
    // An admission of the demo data that an HMO pays part of, with Medicare coverage when asked.
    std::pair<QString, QString> admission(const char* where)
    {
        Recordset rs = server.db().open(sql(QStringLiteral(
            "select P.HospNum, P.IdNum from PATIENT_DATA..tbPatient P where %1 order by P.IdNum limit 1")
                                                .arg(QLatin1String(where))));
        EXPECT_FALSE(rs.eof()) << where;
        return {rs.text("HospNum"), rs.text("IdNum")};
    }
    int count(const QString& statement, const QVariantList& values = {})
    {
        return server.db().open(sql(statement, values)).value(0).toInt();
    }

    struct Shown {
        QString caption;
        QString file;
        QVariantList values;
        QMap<QString, int> subreportRows;
        int rows = -1;
    };
    // Runs a menu item of the main window; what the viewer showed, when it opened.
    std::optional<Shown> run(const char* item, const QStringList& subreports = {}, bool exportIt = false)
    {
        std::optional<Shown> shown;
        driver.onNextModal([&](ModalWindow& viewer) {
            Shown s;
            s.caption = viewer.caption();
            // Only the file name, since the folder is temporary.
            s.file = gReport->path().section(QLatin1Char('/'), -1);
            for (int i = 0; i < 20; ++i)
                s.values.append(gReport->parameterValue(i));
            s.rows = gReport->data().recordCount();
            for (const QString& name : subreports)
                s.subreportRows.insert(name, gReport->subreport(name).data().recordCount());
            if (exportIt)
                viewer.click("cmExport");
            viewer.close();
            shown = s;
        });
        trigger(item);
        return shown;
    }
    void trigger(const char* item) { forms().get<mdiQEL>()->menuItem(QString::fromLatin1(item))->trigger(); }
};

TEST_F(Statements, DetailedAndSummarizedStatementsOfAnInPatientShowWithTheirSubreports)
{
    // An admission with an HMO share, coverage lines and billing rows, all of whose accounts start
    // with "HMO-".
    const auto [hosp, id] = admission("exists (select 1 from BILLING..tbBillHMOShare H where H.IdNum = P.IdNum) "
                                      "and exists (select 1 from BILLING..tbBillPHICCoverage C where C.IdNum = P.IdNum) "
                                      "and exists (select 1 from BILLING..tbparsmaster M where M.IDNum = P.IdNum) "
                                      "and not exists (select 1 from BILLING..tbparsmaster M where M.IDNum = P.IdNum "
                                      "and M.AccountNum not like 'HMO-%')");
    select(hosp, id);
    const std::optional<Shown> detailed = run("mnuViewPatientBill", {"HospitalBill", "MedicalFee"}, true);
    ASSERT_TRUE(detailed);
    EXPECT_EQ(detailed->caption, "Statement Of Accounts");
    EXPECT_EQ(detailed->file, "StatementOfAccountPatientsLedgerByDepartment.RPT");
    EXPECT_EQ(detailed->values.at(0), id);
    EXPECT_NE(detailed->values.at(2).toString(), "");  // the patient's name from the header
    // Position 6 holds the account label.
    EXPECT_TRUE(detailed->values.at(5).toString().startsWith("HMO-")) << detailed->values.at(5).toString().toStdString();
    EXPECT_GT(detailed->subreportRows.value("HospitalBill"), 0);
    EXPECT_GT(detailed->subreportRows.value("MedicalFee"), 0);
    EXPECT_TRUE(messages.last().prompt.startsWith("Report was successfully exported to "));
    EXPECT_TRUE(clock.executed.isEmpty());  // the detailed statement prepares nothing

    const std::optional<Shown> summarized = run("mnuSummarizedSOA", {"BreakdownHMO.rpt", "PNSUMMARY.rpt", "ReportFooter"});
    ASSERT_TRUE(summarized);
    EXPECT_EQ(summarized->file, "SOA_Summarized_Columns_PHIC_New_Split.RPT");
    // Nothing had been executed before, so the single entry is the summarized statement's
    // preparation.
    ASSERT_EQ(clock.executed.size(), 1);
    EXPECT_EQ(clock.executed.at(0).text, "BILLING..sp_PARS_LoadSOA_PHIC_SPLIT");
    // The admission number, an empty text, "N" and the user code.
    EXPECT_EQ(clock.executed.at(0).values, (QVariantList{id, QString(), QStringLiteral("N"), UserCode}));
    // The prepared lines are the admission's bill, with Medicare and the HMO taking their part.
    const QString prepared = QStringLiteral("select count(*) from BILLING..tbPARSSOAPrepared where IdNum = ? and UserID = ?");
    // Prepared lines are kept per admission and per user.
    const int lines = count(prepared, {id, UserCode});
    EXPECT_EQ(summarized->rows, lines);
    EXPECT_GT(count(QStringLiteral("select count(*) from BILLING..tbPARSSOAPrepared where IdNum = ? and PHIC > 0 "
                                   "and HMO > 0 and Balance = Amount - PHIC - HMO"), {id}), 0);
    EXPECT_GT(summarized->subreportRows.value("BreakdownHMO.rpt"), 0);
    EXPECT_GT(summarized->subreportRows.value("PNSUMMARY.rpt"), 0);
    EXPECT_EQ(summarized->subreportRows.value("ReportFooter"), 1);
    // A second print replaces the user's lines of that admission.
    ASSERT_TRUE(run("mnuSummarizedSOA"));
    // The count is unchanged after a second print: the lines were replaced, not added.
    EXPECT_EQ(count(prepared, {id, UserCode}), lines);
}

TEST_F(Statements, CashVisitsAndNoPatientAreRefusedBeforeAnythingRuns)
{
    const struct {
        const char* item;
        QString hosp;
        QString id;
        QString message;
    } refused[] = {
        {"mnuViewPatientBill", "00000001", "T0000123B", "Cannot generate SOA for Cash Patients."},
        {"mnuSummarizedSOA", "00000001", "T0000123B", "Cannot generate SOA for Cash Patients."},
        {"mnuSummarizedSOA", "", "T0000123B", "Cannot generate SOA for Cash Patients."},  // before the patient check
        {"mnuViewPatientBill", " ", " T0000123B", "Cannot generate SOA for Cash Patients."},  // trimmed first
        {"mnuViewPatientBill", "", "", "Please select a patient."},
        {"mnuSummarizedSOA", "", "240101", "Please select a patient."},
    };
    for (const auto& c : refused) {
        // Labels the trace with the item and the admission number.
        SCOPED_TRACE(c.item + (" " + c.id).toStdString());
        select(c.hosp, c.id);
        clock.executed.clear();
        clock.opened.clear();
        messages.clear();
        trigger(c.item);
        EXPECT_EQ(gReport, nullptr);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().prompt, c.message);
        // The patient check shows an Information box titled "Message".
        if (c.message.startsWith(QLatin1String("Please"))) {
            EXPECT_EQ(messages.last().style, Msg::Information);
            EXPECT_EQ(messages.last().title, QStringLiteral("Message"));
        } else {
            EXPECT_EQ(messages.last().style, Msg::OKOnly);  // no icon, no title of its own
        }
        // A refused command executes and opens nothing, not even the header query.
        EXPECT_TRUE(clock.executed.isEmpty());
        EXPECT_TRUE(clock.opened.isEmpty());
    }

    // A small "t" is no cash visit; the summarized statement's untrimmed " T" is none either.
    const QString cash = server.db()
                             .open(sql("select IdNum from PATIENT_DATA..tbOutPatient where IdNum like 'T%' order by IdNum"))
                             .text(0);
    // A T-prefixed visit number taken from the demo data.
    ASSERT_TRUE(cash.startsWith('T'));
    const QString hosp = server.db()
                             .open(sql("select HospNum from PATIENT_DATA..tbOutPatient where IdNum = ?", {cash}))
                             .text(0);
    // With a small "t" the detailed statement opens.
    select(hosp, QStringLiteral("t") + cash.mid(1));
    EXPECT_TRUE(run("mnuViewPatientBill"));
    select(hosp, QStringLiteral(" ") + cash);
    const std::optional<Shown> untrimmed = run("mnuSummarizedSOA");
    ASSERT_TRUE(untrimmed);
    EXPECT_EQ(untrimmed->values.at(0), QStringLiteral(" ") + cash);
    // The summarized statement passes the untrimmed number to the report and to its preparation
    // alike.
    EXPECT_EQ(clock.executed.last().values.value(0), QStringLiteral(" ") + cash);
}

TEST_F(Statements, WithoutAHeaderRowTheStatementStillPrintsEmptyValues)
{
    // Numbers that match no admission, so the header query returns no row.
    select(QStringLiteral("99999999"), QStringLiteral("999999"));
    const std::optional<Shown> shown = run("mnuSummarizedSOA");
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->values.at(1), QString());  // no account: no label
    EXPECT_EQ(shown->values.at(5), QString());
    // The two empty address lines joined with ", ".
    EXPECT_EQ(shown->values.at(6), QStringLiteral(", "));
    EXPECT_EQ(clock.executed.size(), 1);  // the preparation runs all the same

    // The client name switches the detailed statement to the grouped templates; with no visit
    // matched, the plain grouped one opens.
    gClientName = QStringLiteral("ZEVA");
    const std::optional<Shown> zeva = run("mnuViewPatientBill");
    ASSERT_TRUE(zeva);
    EXPECT_EQ(zeva->file, "DetailedSOAForTobrenRefNumGrouped.rpt");  // no matching visit
}

TEST_F(Statements, TheZevaClientPrintsTheGroupedStatementOfTheAdmissionsKind)
{
    gClientName = QStringLiteral("ZEVA");
    const struct {
        const char* where;
        const char* file;
        int opdAt;  // 0-based position of the matching visit, -1 none
    } cases[] = {
        {"exists (select 1 from PATIENT_DATA..tbOutPatient O where O.HospNum = P.HospNum and O.OPDType = 'E' "
         "and substr(O.AdmDate, 1, 10) = substr(P.AdmDate, 1, 10) and O.AdmDate <= P.AdmDate)",
         "DetailedSOAForTobrenRefNumGroupedConsolidated.rpt", 14},
        {"not exists (select 1 from PATIENT_DATA..tbOutPatient O where O.HospNum = P.HospNum and O.OPDType = 'E' "
         "and substr(O.AdmDate, 1, 10) = substr(P.AdmDate, 1, 10))",
         "DetailedSOAForTobrenRefNumGrouped.rpt", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto [hosp, id] = admission(c.where);
        select(hosp, id);
        const std::optional<Shown> shown = run("mnuViewPatientBill");
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->file, QString::fromLatin1(c.file));
        EXPECT_GT(shown->rows, 0);
        // Position 15 holds the visit number, as the consolidated case of StatementPrintouts also
        // expects.
        if (c.opdAt >= 0)
            EXPECT_TRUE(shown->values.at(c.opdAt).toString().endsWith('B'));
        else
            EXPECT_EQ(shown->values.at(1), QStringLiteral("501"));
    }
    // One query returns "IdNum|HospNum", which section() then splits.
    const QString visit = server.db().open(sql("select IdNum || '|' || HospNum from PATIENT_DATA..tbOutPatient "
                                               "where OPDType = 'E' and IdNum not like 'T%' order by IdNum")).text(0);
    select(visit.section('|', 1), visit.section('|', 0, 0));
    const std::optional<Shown> opd = run("mnuViewPatientBill");
    ASSERT_TRUE(opd);
    EXPECT_EQ(opd->file, "DetailedSOAForTobrenRefNumGrouped_opd.rpt");
    // An ER visit's statement gives "102" at position 2.
    EXPECT_EQ(opd->values.at(1), QStringLiteral("102"));
    EXPECT_GT(opd->rows, 0);
}

TEST_F(Statements, AFailingHeaderOrPreparationShowsTheErrorAndNoStatement)
{
    const auto [hosp, id] = admission("1 = 1");
    select(hosp, id);
    // The header procedure fails in open() and the preparation fails in execute().
    for (const char* failing : {"sp_QEL_PatientInfoForSOA", "sp_PARS_LoadSOA_PHIC_SPLIT"}) {
        SCOPED_TRACE(failing);
        clock.failing = QString::fromLatin1(failing);
        messages.clear();
        trigger("mnuSummarizedSOA");
        EXPECT_EQ(gReport, nullptr);
        ASSERT_EQ(messages.count(), 1);
        // The open() error names the procedure, while the execute() error carries the allocation
        // text.
        EXPECT_TRUE(messages.last().prompt.contains(QString::fromLatin1(failing))
                    || messages.last().prompt.startsWith("Could not allocate"))
            << messages.last().prompt.toStdString();
    }
}

TEST_F(Statements, ThePrintoutsOfAnInPatientPickedInTheList)
{
    const auto [hosp, id] = admission("exists (select 1 from QEL..tbQELAssessmentReferral A where A.HospNum = P.HospNum)");
    WindowDriver patients(forms().get<frmListPatient>()->window());
    // Typing the number and pressing Enter searches the list; the admission's row is then clicked.
    patients.type("txtHospNum", hosp);
    patients.key("txtHospNum", Qt::Key_Return);
    patients.clickItem("lvwSearchPatient", id);
    // Compared trimmed, since the list may hand the number back padded.
    ASSERT_EQ(forms().get<frmListPatient>()->IDNUM().trimmed(), id);

    const std::optional<Shown> sheet = run("mnuViewPatientDatasheet");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->caption, "In-Patient Data Sheet");
    EXPECT_EQ(sheet->rows, 1);
    // Preparing the data sheet wrote exactly one row for the admission.
    EXPECT_EQ(count(QStringLiteral("select count(*) from PATIENT_DATA..tbAdmPatientData where IdNum = ? and HospNum = ?"),
                    {id, hosp}),
              1);
    const std::optional<Shown> slip = run("mnuContractSlip");
    ASSERT_TRUE(slip);
    EXPECT_EQ(slip->caption, "Contract Slip");
    EXPECT_EQ(slip->rows, 1);
    const std::optional<Shown> transactions = run("mnuTransaction");
    ASSERT_TRUE(transactions);
    // The transaction report must list at least one row.
    EXPECT_GT(transactions->rows, 0);
}
