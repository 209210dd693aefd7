/*
 * Builds and shows the statement of account for the admission chosen in the patient list. Each
 * command reads the hospital and admission numbers from the list, refuses cash visits and an empty
 * selection, gathers the printing user's context, reads the header row through ReadHeader, then
 * turns all of it into a Printout: a report file, its positional values and its sub-reports. show
 * opens that printout. The Summarized command also runs a server preparation procedure before the
 * report opens. The Detailed command trims the numbers and picks one of four report files from the
 * client name and the admission number.
 */
#include "StatementOfAccount.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/db/Workstation.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MessageBox.h"
#include "reporting/ReportEngine.h"
#include "shell/AppPath.h"
#include "shell/Globals.h"
#include "shell/frmListPatient.h"

#include <QLocale>

namespace soa {

namespace {

// Tries the fixed US-English formats in order, and the first valid reading wins. For example,
// "1:05 PM" fails "H:mm:ss", "h:mm:ss AP" and "H:mm", then reads as 13:05 under "h:mm AP". Returns
// nullopt only when the workstation parse below also fails.
std::optional<QTime> readTime(const QString& text)
{
    const QString t = text.trimmed();
    static const QStringList forms = {QStringLiteral("H:mm:ss"), QStringLiteral("h:mm:ss AP"),
                                      QStringLiteral("H:mm"), QStringLiteral("h:mm AP"),
                                      QStringLiteral("H:mm:ss.zzz")};
    for (const QString& f : forms) {
        // A US-English locale reads "AM" and "PM" the same way whatever the workstation's own
        // locale is.
        const QTime time = QLocale(QLocale::English, QLocale::UnitedStates).toTime(t, f);
        if (time.isValid())
            return time;
    }
    // Text that none of the formats reads, such as one that also carries a date, goes to the
    // workstation's date-time parser, and only its time part is kept.
    const QDateTime dt = Workstation::current().parseDateTime(t);
    if (dt.isValid())
        return dt.time();
    return std::nullopt;
}

// "PatientName" and "OPDIdnum" are never null; the rest read null as "".
QString dateColumn(const Recordset& rs, const char* name)
{
    // The column is reformatted when it is read, so Header's date fields are already in US form
    // before any printout uses them.
    return UsDate(rs.text(QString::fromLatin1(name)));
}

} // namespace

Header ReadHeader(Connection& db, const QString& hospNum, const QString& idNum)
{
    Header h;
    Recordset rs = db.open(call(QStringLiteral("QEL..sp_QEL_PatientInfoForSOA"), {hospNum, idNum}));
    // When the procedure returns no row, the default Header comes back all empty, and both
    // printouts still build from those empty values. Only the first row is ever read.
    if (rs.eof())
        return h;
    auto text = [&rs](const char* name) { return rs.text(QString::fromLatin1(name)); };
    h.PatientName = text("PatientName");
    h.Address1 = text("Address1");
    h.Address2 = text("Address2");
    h.AccountNum = text("AccountNum");
    h.Company = text("Company");
    h.AdmDate = dateColumn(rs, "AdmDate");
    h.DcrDate = dateColumn(rs, "DcrDate");
    h.RoomID = text("RoomID");
    h.RoomRate = text("RoomRate");
    h.AdmTime = text("AdmTime");
    h.DcrTime = text("DcrTime");
    h.OPDIdnum = text("OPDIdnum");
    h.Billdate = dateColumn(rs, "Billdate");
    h.BillTime = text("BillTime");
    h.AttDr = text("AttDr");
    h.Age = text("Age");
    return h;
}

QString AccountLabel(const QString& hospNum, const QString& accountNum)
{
    const QString account = accountNum.trimmed();
    // Both sides are compared after trimming. For example, hospNum " 12345" with account "12345 "
    // gives "PERSONAL", and account " HMO1" gives "HMO1".
    return hospNum.trimmed() == account ? QStringLiteral("PERSONAL") : account;
}

QString UsDate(const QString& text)
{
    const QDateTime dt = Workstation::current().parseDateTime(text);
    // Text the workstation cannot parse comes back unchanged rather than empty.
    return dt.isValid() ? Workstation::usDate(dt.date()) : text;
}

QString AmPmTime(const QString& text)
{
    const std::optional<QTime> time = readTime(text);
    if (!time)
        return text;
    // For example, "13:05" becomes "01:05:00 PM".
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(*time, QStringLiteral("hh:mm:ss AP"));
}

Printout SummarizedPrintout(const QString& hospNum, const QString& idNum, const Header& h, const Context& c)
{
    const QString label = AccountLabel(hospNum, h.AccountNum);
    Printout p;
    p.file = QStringLiteral("SOA_Summarized_Columns_PHIC_New_Split.RPT");
    // The values are positional, so their order must match the report's parameters. The account
    // label fills two positions, and the third and last values are empty strings.
    p.values = {idNum, label, QString(), c.userCode, c.address1, h.PatientName,
                h.Address1 + QStringLiteral(", ") + h.Address2, h.AccountNum, label, hospNum,
                UsDate(h.AdmDate), UsDate(h.DcrDate), h.RoomID, h.RoomRate, AmPmTime(h.AdmTime),
                AmPmTime(h.DcrTime), c.userName, h.Age, h.AttDr, QString()};
    // Each of the three sub-reports receives the admission number as its only value.
    for (const char* name : {"BreakdownHMO.rpt", "PNSUMMARY.rpt", "ReportFooter"})
        p.subreports.append({QString::fromLatin1(name), {idNum}});
    return p;
}

Printout DetailedPrintout(const QString& hospNum, const QString& idNum, const Header& h, const Context& c)
{
    Printout p;
    // The client switch is exact: another case or a trailing blank takes the standard statement.
    if (c.clientName != QLatin1String("ZEVA")) {
        p.file = QStringLiteral("StatementOfAccountPatientsLedgerByDepartment.RPT");
        p.values = {idNum, c.address1, h.PatientName, h.Address1 + QStringLiteral(", ") + h.Address2, h.AccountNum,
                    AccountLabel(hospNum, h.AccountNum), hospNum, UsDate(h.AdmDate), UsDate(h.DcrDate), h.RoomID,
                    h.RoomRate, AmPmTime(h.AdmTime), AmPmTime(h.DcrTime), UsDate(h.Billdate), AmPmTime(h.BillTime),
                    c.userName, h.AttDr};
        for (const char* name : {"HospitalBill", "MedicalFee"})
            p.subreports.append({QString::fromLatin1(name), {idNum}});
        return p;
    }
    // A numeric admission number picks the inpatient reports. Any other number, for example
    // "A123", takes the "_opd" file with "102" as its second value.
    const bool inPatient = Workstation::current().isNumeric(idNum);
    if (inPatient && !h.OPDIdnum.isEmpty()) {
        p.file = QStringLiteral("DetailedSOAForTobrenRefNumGroupedConsolidated.rpt");
        // These client reports get the header dates and times exactly as read, without AmPmTime.
        p.values = {idNum, h.PatientName, h.Address1, h.Address2, h.AccountNum, h.Company, idNum, hospNum,
                    h.AdmDate, h.DcrDate, h.RoomID, h.RoomRate, h.AdmTime, h.DcrTime, h.OPDIdnum, QString()};
        return p;
    }
    p.file = inPatient ? QStringLiteral("DetailedSOAForTobrenRefNumGrouped.rpt")
                       : QStringLiteral("DetailedSOAForTobrenRefNumGrouped_opd.rpt");
    p.values = {idNum, inPatient ? QStringLiteral("501") : QStringLiteral("102"), h.PatientName, h.Address1,
                h.Address2, h.AccountNum, h.Company, idNum, hospNum, h.AdmDate, h.DcrDate, h.RoomID, h.RoomRate,
                h.AdmTime, h.DcrTime, false, QString()};
    return p;
}

} // namespace soa

namespace {

// The cash and no-patient refusals both commands make; true when it may go on.
bool mayPrint(const QString& hospNum, const QString& idNum)
{
    // The cash test runs first, so "T123" with an empty hospital number shows the cash message.
    // The test is case-sensitive, so a leading "t" passes.
    if (idNum.startsWith(QLatin1Char('T'))) {
        MsgBox(QStringLiteral("Cannot generate SOA for Cash Patients."), Msg::OKOnly);
        return false;
    }
    if (hospNum.isEmpty()) {
        MsgBox(QStringLiteral("Please select a patient."), Msg::Information, QStringLiteral("Message"));
        return false;
    }
    return true;
}

soa::Context context()
{
    // Both commands call this only after mayPrint, so the refusal messages come before any error
    // about the login.
    if (!gCurrentUser)
        throw DbError(-1, QStringLiteral("Statement of account"), QStringLiteral("Nobody is logged on."));
    return {gCurrentUser->employeecode(), gCurrentUser->EmployeeName(), gAddress1, gClientName};
}

void show(const soa::Printout& p)
{
    // The main report opens first, then each sub-report in list order, and only after that is the
    // report shown.
    OpenReport(AppPath() + QStringLiteral("\\Reports\\") + p.file, p.values);
    for (const soa::Subreport& sub : p.subreports)
        OpenSubreport(sub.name, sub.values);
    ShowReport(false, QStringLiteral("Statement Of Accounts"), false);
}

} // namespace

void SummarizedSOA()
{
    // The list's numbers as they stand: " T123" is no cash visit here.
    auto* list = forms().get<frmListPatient>();
    const QString hospNum = list->HospNum();
    const QString idNum = list->IDNUM();
    if (!mayPrint(hospNum, idNum))
        return;
    // context throws when nobody is logged on, and that happens before any database call.
    const soa::Context who = context();
    const soa::Header header = soa::ReadHeader(db(), hospNum, idNum);
    // A failing preparation throws before the report opens over an earlier print's rows.
    gCurrentUser->SQLCONNECTION().execute(call(QStringLiteral("BILLING..sp_PARS_LoadSOA_PHIC_SPLIT"),
                                               {idNum, QString(), QStringLiteral("N"), who.userCode}));
    // The header comes from db(), while the preparation runs on the user's own SQL connection.
    show(soa::SummarizedPrintout(hospNum, idNum, header, who));
}

void DetailedSOA()
{
    auto* list = forms().get<frmListPatient>();
    // Trimming here means " T123" is refused as a cash visit, unlike in SummarizedSOA.
    const QString hospNum = list->HospNum().trimmed();
    const QString idNum = list->IDNUM().trimmed();
    if (!mayPrint(hospNum, idNum))
        return;
    const soa::Context who = context();
    const soa::Header header = soa::ReadHeader(db(), hospNum, idNum);
    show(soa::DetailedPrintout(hospNum, idNum, header, who));
}
