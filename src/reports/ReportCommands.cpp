/*
 * Turns each report menu item into a row of data and runs every row the same way. find looks the
 * item up in two lazily built tables, and run shows the row's dialog through ask and stops quietly
 * on Close. It then forms each Value from the answers, the logged-on user, the globals, the client
 * texts or the selected patient. With those values it runs the optional preparing procedure on the
 * user's connection, opens the template and its sub-reports, and hands the caption to ShowReport.
 * Failures surface as DbError exceptions.
 */
#include "ReportCommands.h"

#include "ClientTexts.h"
#include "frmReportDate.h"
#include "frmReportDate2.h"
#include "frmReportDateRange.h"

#include "platform/db/DbError.h"
#include "platform/db/Sql.h"
#include "platform/db/Workstation.h"
#include "platform/ui/Forms.h"
#include "reporting/ReportEngine.h"
#include "shell/AppPath.h"
#include "shell/Globals.h"
#include "shell/frmListPatient.h"

namespace reportcommand {

namespace {

// Each of these carries only its form; form() supplies the real text or date when a command runs,
// so the tables hold no dates or user data of their own.
const Value S{ValueForm::S};
const Value E{ValueForm::E};
const Value SRaw{ValueForm::SRaw};
const Value ERaw{ValueForm::ERaw};
const Value SAsDate{ValueForm::SAsDate};
const Value SDate{ValueForm::SDate};
const Value EDate{ValueForm::EDate};
const Value W{ValueForm::W};
const Value UserName{ValueForm::UserName};
const Value UserCode{ValueForm::UserCode};
const Value Company{ValueForm::Company};
const Value Address1{ValueForm::Address1};
const Value HospNum{ValueForm::HospNum};
const Value IDNum{ValueForm::IDNum};
const Value HospNumTrimmed{ValueForm::HospNumTrimmed};
const Value IDNumTrimmed{ValueForm::IDNumTrimmed};

// Wraps a literal as a Fixed value, converted from UTF-8 once, when the table is built.
Value text(const char* t)
{
    return Value{ValueForm::Fixed, QVariant(QString::fromUtf8(t))};
}

// Kept as an int QVariant, so the template gets a number, unlike text("4") or text("2"), which
// pass text.
Value number(int n)
{
    return Value{ValueForm::Fixed, QVariant(n)};
}

// S, E, a patient type, the hospital's name and address, and the report's own heading.
QList<Value> sixValuePack(const Value& start, const Value& end, int patientType, const char* heading)
{
    // The order is fixed: sixValuePack(SDate, EDate, 3, heading) yields {start date, end date, 3,
    // gCompany, gAddress1, heading}.
    return {start, end, number(patientType), Company, Address1, text(heading)};
}

// Rows are aggregate-initialised in Command's field order (item, dialog, preStep, preStepValues,
// file, values, subreports, caption); a {} leaves a field empty, and an empty preStep means no
// preparing procedure.
QList<Command> buildCommandsA()
{
    const QString dailyAdmission = QStringLiteral("sp_Adm_DailyAdmission");
    const QString erCensus = QStringLiteral("QEL..sp_QEL_getERDailyCensus");
    const QString census = QStringLiteral("List of Admitted Patients (Census)");
    // period feeds the two-date rows; worker adds the dialog's worker code and goes to four of the
    // monthly performance sub-reports.
    const QList<Value> period = {S, E};
    const QList<Value> worker = {S, E, W};
    // Rows to note: mnuAbsconReport reuses mnuERAdmission's template with a fixed text ahead of
    // its single date; mnuExpiredPatientER passes its one date twice;
    // mnuMonthlyStatReportInPatient sends the period only to its preparing procedure and gives the
    // template no values; mnuMonthlyPerformanceReport opens five sub-reports after its template.
    return {
        {"mnuListGrantees", Dialog::None, {}, {}, "ListofGrantees.rpt", {}, {}, "List of Grantees"},
        {"mnuAssessment", Dialog::Range, {}, {}, "ListofAssessment.rpt", period, {}, "List of Assessments"},
        {"mnuDailyAssessment", Dialog::Date, {}, {}, "DailyQELAssessment.rpt", {SRaw}, {},
         "List of Assessments (Daily Census)"},
        {"mnuNearlyExpired", Dialog::None, {}, {}, "ForExpiration.rpt", {}, {}, "QEL Patients"},
        {"mnuListAdmissions", Dialog::Date, "Patient_data.." + dailyAdmission, {S}, "Admissions.rpt", {S, UserCode}, {},
         "Daily Admission List"},
        {"mnuListDischarges", Dialog::Date, "patient_data..sp_Adm_DailyDischarges", {S}, "DailyDischargeList.rpt",
         {S, UserCode}, {}, "DailyDischargeList"},
        {"mnuCensus", Dialog::Date, "Patient_Data.." + dailyAdmission, {S}, "Daily_Report_Admission.rpt", {S, UserCode},
         {}, census},
        {"mnuDailyERCensus", Dialog::Date, erCensus, {S}, "ER_Census_LikeAdmitting.rpt", {S}, {}, census},
        {"mnuERAdmission", Dialog::Range, {}, {}, "ERAdmission.rpt", period, {}, "Daily ER Admisison Report"},
        {"mnuDischarges", Dialog::Range, {}, {}, "ERDischargeReport.rpt", period, {}, "Daily ER Discharges Report"},
        {"mnuAbsconReport", Dialog::Date, {}, {}, "ERAdmission.rpt", {text("4"), S}, {}, "Absconded Patients Report"},
        {"mnuExpiredPatientER", Dialog::Date, {}, {}, "Expired Patient.rpt", {S, S}, {}, "Expired Patient Report (ER)"},
        {"mnuAdmCensusService", Dialog::Date, "Patient_Data.." + dailyAdmission, {S}, "Daily_Report_AdmissionService.rpt",
         {S, UserCode}, {}, census},
        {"mnuERCensusService", Dialog::Date, erCensus, {S}, "ER_Census_Service.rpt", {S}, {}, census},
        {"mnuDischargeNoticeReport", Dialog::Date, {}, {}, "DischargeNoticeMonitoring.rpt", {SAsDate}, {},
         "Discharge Notice Monitoring Report"},
        {"mnuDischargeNoticeRevoked", Dialog::Date2, {}, {}, "DischargeRevoked.rpt", {SRaw, ERaw}, {},
         "Revoked Discharge Notice Monitoring Report"},
        {"mnuERNorvale_SB", Dialog::Date2, {}, {}, "QELDailyDischargesReport_Norvale.rpt",
         sixValuePack(S, E, 2, "Norvale Report - ER Patients w/ SB Cards"), {},
         "Daily Service Income Report - ER Patient"},
        {"mnuERCensus", Dialog::Date2, {}, {}, "ER_Census_Report_new.RPT", period, {}, "ER Census Report"},
        {"mnuERDischarges", Dialog::Date2, {}, {}, "ER_Discharges_Report_New.RPT", period, {}, "ER Discharges Report"},
        {"mnuMonthlyPerformanceReport", Dialog::Date2Worker, {}, {}, "MonthlyPerformance.rpt",
         {Company, Address1, UserName, S, E, W},
         {{"I.SourceOfReferral", worker},
          {"II.Caseload", worker},
          {"III.CaseloadPerCategory", worker},
          {"IV.Services", worker},
          {"documentation", {S, E, W, UserCode}}},
         "Monthly Performance Report"},
        {"mnuMonthlyBillingStatement", Dialog::Range, {}, {}, "BillingStatement_Summary.rpt", period, {},
         "Monthly Billing Statement"},
        {"mnuMonthlyStatReportInPatient", Dialog::Range, "Patient_data..sp_Adm_Statistics", period,
         "Statistical_Inpatient.rpt", {}, {}, "Monthly Statistical Report INPATIENT"},
        {"mnuMonthlyStatReportOutPatient", Dialog::Range, {}, {}, "Statistical_Outpatient.rpt", period, {},
         "Monthly Statistical Report OUTPATIENT"},
        {"mnuIn", Dialog::Date2, {}, {}, "SummaryIncome.rpt",
         sixValuePack(S, E, 1, "Daily Service Income Report - In Patient"), {},
         "Daily Service Income Report - In Patient"},
        {"mnuInG", Dialog::Date2, {}, {}, "SummaryIncomeGrouped.rpt",
         sixValuePack(S, E, 1, "Daily Service Income Report - In Patient"), {},
         "Daily Service Income Report - In Patient"},
        {"mnuOut", Dialog::Date2, {}, {}, "SummaryIncomeOutPatient.rpt",
         sixValuePack(SDate, EDate, 3, "Daily Service Income Report - Out Patient"), {},
         "Daily Service Income Report - Out Patient"},
        {"mnuER", Dialog::Date2, {}, {}, "SummaryIncome.rpt",
         sixValuePack(S, E, 2, "Daily Service Income Report - ER Patient"), {},
         "Daily Service Income Report - ER Patient"},
        {"mnuERG", Dialog::Date2, {}, {}, "SummaryIncomeGrouped.rpt",
         sixValuePack(S, E, 2, "Daily Service Income Report - ER Patient"), {},
         "Daily Service Income Report - ER Patient"},
        {"mnuactivity", Dialog::Date2Worker, {}, {}, "ActivityComparison.rpt", {UserName, S, E, W}, {},
         "ACTIVITY COMPARISON TABLE"},
        {"mnuMAIFIP", Dialog::Range, {}, {}, "MAIFIP.rpt", period, {}, "MAIFIP"},
        // Reached by no menu item; kept with the others.
        {"PrintGranteeList", Dialog::None, {}, {}, "ViewPatients.rpt",
         {Value{ValueForm::SystemName}, Value{ValueForm::ClientAddress}, text("2")}, {}, "View List of Grantees"},
    };
}

// Same row layout as buildCommandsA; the templates named below each serve several rows that differ
// only in patient type, heading and caption.
QList<Command> buildCommandsB()
{
    const char* inIncome = "Daily Service Income Report - In Patient";
    const char* erIncome = "Daily Service Income Report - ER Patient";
    const char* outIncome = "Daily Service Income Report - Out Patient";
    const QString daily = QStringLiteral("QELDailyDischargesReport.rpt");
    const QString dailyNew = QStringLiteral("QELDailyDischargesReport_New.rpt");
    const QString dailyOut = QStringLiteral("QELDailyDischargesReportOut.rpt");
    const QString norvale = QStringLiteral("QEL_Report_Norvale.rpt");
    const QString norvaleCard = QStringLiteral("QELDailyDischargesReport_Norvale.rpt");
    // Three unpaid-bills rows share this template; their captions contain "/", which
    // exportSafeName turns into "-" when a caption becomes an export file name.
    const QString unpaid = QStringLiteral("Checking_QEL_Report.rpt");
    // The viewer's caption also names the exported spreadsheet: each unpaid-bills
    // report is captioned with the patients it lists, as its printed heading reads.
    return {
        {"mnuPrintClassificationScheme", Dialog::None, {}, {}, "ClassificationScheme.rpt",
         {Value{ValueForm::ClientHospital}, text("QUELCARE"), Value{ValueForm::ClientAddress}}, {},
         "Classification Scheme"},
        {"mnuPsychosocial", Dialog::Date2, {}, {}, "PsychosocialToolReport.rpt",
         sixValuePack(S, E, 2, "MSWD Psychosocial Tool Report - ER Patients"), {}, "MSWD Psychosocial Tool Report"},
        {"mnuServiceIncomeReportInpatient", Dialog::Date2, {}, {}, daily, sixValuePack(S, E, 1, inIncome), {},
         inIncome},
        {"mnuServiceIncomeReportInpatient_new", Dialog::Date2, {}, {}, dailyNew, sixValuePack(S, E, 1, inIncome), {},
         inIncome},
        {"mnuServiceIncomeReportOutpatient", Dialog::Date2, {}, {}, dailyOut, sixValuePack(SDate, EDate, 3, outIncome),
         {}, outIncome},
        {"mnuServiceIncomeReportERPatient", Dialog::Date2, {}, {}, daily, sixValuePack(S, E, 2, erIncome), {},
         erIncome},
        {"mnuServiceIncomeReportERPatient_New", Dialog::Date2, {}, {}, dailyNew, sixValuePack(S, E, 2, erIncome), {},
         inIncome},
        {"mnuNorvaleIPD", Dialog::Date2, {}, {}, norvale, sixValuePack(S, E, 1, "Norvale Report - In Patients"), {},
         "Norvale Residents Report - In Patients"},
        {"mnuNorvaleIPD_SB", Dialog::Date2, {}, {}, norvaleCard,
         sixValuePack(S, E, 1, "Norvale Report - In Patients w/ SB Card"), {}, inIncome},
        {"mnuNorvaleOPD", Dialog::Date2, {}, {}, norvale, sixValuePack(S, E, 4, "Norvale Report - OPD Patients"), {},
         "Norvale Residents Report - OPD Patients"},
        {"mnuNorvaleOPD_SB", Dialog::Date2, {}, {}, norvaleCard,
         sixValuePack(S, E, 4, "Norvale Report - OPD Patients w/SB Card"), {},
         "Daily Service Income Report - OPD Patient"},
        {"mnuNorvaleER", Dialog::Date2, {}, {}, norvale, sixValuePack(S, E, 2, "Norvale Report - ER Patients"), {},
         "Norvale Residents Report - ER Patients"},
        {"mnuPatientUnpaid_IPD", Dialog::Date2, {}, {}, unpaid,
         sixValuePack(S, E, 1, "Payables/Refund Report - In Patients"), {}, "Payables/Refund Report - In Patient"},
        {"mnuPatientUnpaid_OPD", Dialog::Date2, {}, {}, unpaid,
         sixValuePack(S, E, 3, "Payables/Refund Report - Out Patients"), {}, "Payables/Refund Report - Out Patients"},
        {"mnuPatientUnpaid_ER", Dialog::Date2, {}, {}, unpaid,
         sixValuePack(S, E, 2, "Payables/Refund Report - ER Patients"), {}, "Payables/Refund Report - ER Patients"},
        // Reached by no menu item; prints what the out-patient item prints.
        {"PrintOutPatientServiceIncome", Dialog::Date2, {}, {}, dailyOut, sixValuePack(SDate, EDate, 3, outIncome),
         {}, outIncome},

        // The current patient's printouts; with nobody selected they print empty numbers.
        {"mnuRePrintIntake", Dialog::Patient, {}, {}, "IntakeSheet-Final.rpt", {HospNumTrimmed, IDNumTrimmed}, {},
         "Intake Sheet Data"},
        {"mnuContractSlip", Dialog::Patient, {}, {}, "ContractSlip.rpt", {HospNum, IDNum}, {}, "Contract Slip"},
        {"mnuViewPatientDatasheet", Dialog::Patient, "Patient_Data..sp_Adm_PatientData", {IDNum}, "DataSheet.rpt",
         {Address1, IDNum}, {}, "In-Patient Data Sheet"},
        {"mnuTransaction", Dialog::Patient, {}, {}, "ARRTransactionReport.rpt", {HospNumTrimmed}, {},
         "Assessment Transaction Report"},
    };
}

// The "mm/dd/yyyy" text of a dialog's date text; empty when it holds no date.
QString usText(const QString& dialogText)
{
    // Parses with the workstation's own reading of date text and keeps only the day, so a dialog
    // text carrying a time of day still gives just the date.
    const QDateTime dt = Workstation::current().parseDateTime(dialogText);
    return dt.isValid() ? Workstation::usDate(dt.date()) : QString();
}

QVariant usDateValue(const QString& dialogText)
{
    // Round-trips through usText so the time of day is dropped; text that does not parse gives a
    // null QVariant instead of a date.
    const QDateTime dt = Workstation::current().parseDateTime(usText(dialogText));
    return dt.isValid() ? QVariant(dt.date()) : QVariant();
}

// Shows the command's dialog and reads its answers; empty when the user closed it.
std::optional<Answers> ask(Dialog dialog)
{
    // Fields a dialog does not ask for stay empty strings.
    Answers a;
    switch (dialog) {
    // Rows without a date dialog, the patient printouts among them, run at once with empty
    // answers.
    case Dialog::None:
    case Dialog::Patient:
        return a;
    case Dialog::Date: {
        // Answers are read only after showModal returns; CloseForm true stops the command before
        // anything runs.
        auto* d = forms().get<frmReportDate>();
        d->showModal();
        if (d->CloseForm())
            return std::nullopt;
        a.startdate = d->startdate();
        return a;
    }
    case Dialog::Range: {
        auto* d = forms().get<frmReportDateRange>();
        d->showModal();
        if (d->CloseForm())
            return std::nullopt;
        a.startdate = d->startdate();
        a.enddate = d->enddate();
        return a;
    }
    case Dialog::Date2:
    case Dialog::Date2Worker: {
        auto* d = forms().get<frmReportDate2>();
        // Only the worker variant shows the worker row, yet WorkerCode is read for both.
        if (dialog == Dialog::Date2Worker)
            d->showWorkerRow();
        d->showModal();
        if (d->CloseForm())
            return std::nullopt;
        a.startdate = d->startdate();
        a.enddate = d->enddate();
        a.workerCode = d->WorkerCode();
        return a;
    }
    }
    // Reached only for a Dialog value outside the cases above; treated like Close.
    return std::nullopt;
}

} // namespace

const QList<Command>& commandsA()
{
    // Built on first use and kept for the program's life (static local initialisation runs once,
    // even with concurrent callers), so pointers returned by find stay valid.
    static const QList<Command> table = buildCommandsA();
    return table;
}

const QList<Command>& commandsB()
{
    static const QList<Command> table = buildCommandsB();
    return table;
}

const Command* find(const QString& item)
{
    // commandsA is searched before commandsB and the first exact, case-sensitive match wins, so an
    // item listed in both tables would run its commandsA row.
    for (const QList<Command>* table : {&commandsA(), &commandsB()}) {
        for (const Command& c : *table) {
            if (c.item == item)
                return &c;
        }
    }
    return nullptr;
}

QVariant form(const Value& value, const Answers& answers)
{
    // Every form is read at call time, so login, globals, client settings and selected patient are
    // those current when the command runs, not when the table was built.
    switch (value.form) {
    case ValueForm::S: return usText(answers.startdate);
    case ValueForm::E: return usText(answers.enddate);
    case ValueForm::SRaw: return answers.startdate;
    case ValueForm::ERaw: return answers.enddate;
    // Unlike S, keeps the time of day: the whole dialog text is parsed and passed as a QDateTime,
    // or a null QVariant when it does not parse.
    case ValueForm::SAsDate: {
        const QDateTime dt = Workstation::current().parseDateTime(answers.startdate);
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    case ValueForm::SDate: return usDateValue(answers.startdate);
    case ValueForm::EDate: return usDateValue(answers.enddate);
    case ValueForm::W: return answers.workerCode;
    // With nobody logged on both user values become empty strings instead of failing.
    case ValueForm::UserName: return gCurrentUser ? gCurrentUser->EmployeeName() : QString();
    case ValueForm::UserCode: return gCurrentUser ? gCurrentUser->employeecode() : QString();
    case ValueForm::Company: return gCompany;
    case ValueForm::Address1: return gAddress1;
    case ValueForm::SystemName: return ClientTexts::current().systemName;
    case ValueForm::ClientAddress: return ClientTexts::current().address;
    case ValueForm::ClientHospital: return ClientTexts::current().hospitalName;
    // Taken from the patient list form's current selection; the trimmed forms drop surrounding
    // whitespace, e.g. " 12345 " becomes "12345".
    case ValueForm::HospNum: return forms().get<frmListPatient>()->HospNum();
    case ValueForm::IDNum: return forms().get<frmListPatient>()->IDNUM();
    case ValueForm::HospNumTrimmed: return forms().get<frmListPatient>()->HospNum().trimmed();
    case ValueForm::IDNumTrimmed: return forms().get<frmListPatient>()->IDNUM().trimmed();
    case ValueForm::Fixed: return value.fixed;
    }
    return {};
}

QVariantList form(const QList<Value>& values, const Answers& answers)
{
    QVariantList list;
    list.reserve(values.size());
    for (const Value& v : values)
        list.append(form(v, answers));
    return list;
}

void run(const Command& command)
{
    // A closed dialog ends the command silently: no procedure, no report, no error.
    const std::optional<Answers> answers = ask(command.dialog);
    if (!answers)
        return;
    if (!command.preStep.isEmpty()) {
        // The preparing step runs on the logged-on user's connection, so without a login it throws
        // before touching the database.
        if (!gCurrentUser)
            throw DbError(-1, QStringLiteral("Report"), QStringLiteral("Nobody is logged on."));
        // A failing preparing step throws here, before any report opens over
        // what an earlier run left in its work table.
        gCurrentUser->SQLCONNECTION().execute(call(command.preStep, form(command.preStepValues, *answers)));
    }
    // The path joins the program folder and the Reports folder with backslashes; values are formed
    // here, after the preparing step has run.
    OpenReport(AppPath() + QStringLiteral("\\Reports\\") + command.file, form(command.values, *answers));
    // Sub-reports open after the main template, in table order, each with its own formed values.
    for (const Subreport& sub : command.subreports)
        OpenSubreport(sub.name, form(sub.values, *answers));
    ShowReport(false, command.caption, false);
}

} // namespace reportcommand

void RunReportCommand(const QString& item)
{
    // An unknown item throws rather than doing nothing, and the message names it, so a misspelt
    // menu item shows up when clicked.
    const reportcommand::Command* command = reportcommand::find(item);
    if (!command)
        throw DbError(-1, QStringLiteral("Report"), QStringLiteral("No report command is named %1.").arg(item));
    reportcommand::run(*command);
}
