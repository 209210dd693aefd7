// Every period report that prints money, run from its menu item over one small
// period: each total on the viewer's pages is the money of what the report
// lists, summed from the billing tables, and each bill's figures are those of
// the patient's statement of account.
#include "reports/ReportCommands.h"
#include "reports/StatementOfAccount.h"

#include "platform/db/Sql.h"
#include "platform/report/PageTexts.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Guard.h"
#include "reporting/ReportEngine.h"
#include "shell/AppPath.h"
#include "shell/frmListPatient.h"
#include "support/EmbeddedServer.h"
#include "support/LoggedOnSession.h"
#include "support/ModalDriver.h"
#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

namespace {

// A patient as withThePeriod writes it to tbMaster. The name is split at ", " into last and first
// name. The resident flag picks the city: NORVALE, with a QELNum made from the hospital number's
// last four digits, or MANILA with a null QELNum.
struct Patient {
    const char* hospNum;
    const char* name;
    bool resident;  // a card holder living in the residents' city
};
// Two residents and one non-resident. The residents-only rows therefore drop LIM, JOSE's stays
// 240002, 0000102B and 0000202B.
const Patient kPatients[] = {
    {"00100001", "REYES, PEDRO", true},
    {"00100002", "RAMOS, ANA", true},
    {"00100003", "LIM, JOSE", false},
};

// 1 admission, 2 emergency room, 3 clinic visit.
struct Stay {
    // The key stayOf searches by; every Line and Share names its stay by it.
    const char* idNum;
    const char* hospNum;
    // Type 1 goes to tbPatient, others to tbOutPatient with OPDType E for 2 and O for 3. It also
    // picks the bill table each of the stay's lines is written to.
    int type;
    // Datetimes as SQL text. The discharge time is compared as a string with "2024-06-01" for the
    // discharged-bills row, which orders correctly only because the text is year-first with fixed
    // width.
    const char* admitted;
    const char* discharged;
    // Read only as a footer label, by the rows that group by days then service.
    const char* daysGroup;
    // Written as PatientClass or PatientType; byClass prints "S" as SERVICE and anything else as
    // PAY.
    const char* payClass;
};
// 240001 starts before the period and ends inside it. 0000203B lies wholly before it, so its only
// line falls outside every window the test reads.
const Stay kStays[] = {
    {"240001", "00100001", 1, "2024-05-30 08:00:00", "2024-06-04 10:00:00", "4 - 7 DAYS", "S"},
    {"240002", "00100003", 1, "2024-06-02 09:00:00", "2024-06-12 15:00:00", "8 DAYS AND MORE", "P"},
    {"240003", "00100002", 1, "2024-06-10 13:00:00", "2024-06-12 11:00:00", "1 - 3 DAYS", "S"},
    {"0000101B", "00100001", 2, "2024-06-03 21:00:00", "2024-06-03 23:30:00", "1 - 3 DAYS", "S"},
    {"0000102B", "00100003", 2, "2024-06-05 02:00:00", "2024-06-05 04:00:00", "1 - 3 DAYS", "P"},
    {"0000201B", "00100002", 3, "2024-06-06 09:00:00", "2024-06-06 11:00:00", "1 - 3 DAYS", "S"},
    {"0000202B", "00100003", 3, "2024-06-07 10:00:00", "2024-06-07 10:30:00", "1 - 3 DAYS", "P"},
    {"0000203B", "00100002", 3, "2024-05-20 10:00:00", "2024-05-20 10:30:00", "1 - 3 DAYS", "S"},  // before the period
};

// Revenue code to the name written to tbCoRevenueCode. Charge records take their service label
// from here with at(), so a charge under a code missing from this map throws.
const std::map<QString, QString> kServices = {
    {"RA", "ROOM AND BOARD"}, {"LB", "LABORATORY"}, {"PH", "PHARMACY"}, {"MD", "DOCTORS' FEES"},
    {"ER", "EMERGENCY ROOM"}, {"OP", "OUT-PATIENT CLINIC"}, {"QF", "MEDICAL SOCIAL SERVICE DISCOUNT"},
    {"PP", "PAYMENT"}, {"CP", "CDF PAYMENT"}};

// A bill line as billing writes it: a charge is a debit; the unit's discount,
// a line's discount and a cash receipt are negative credits, a sponsor's fund
// (CP) a positive one.
struct Line {
    // Must name a stay in kStays, or stayOf throws while seeding.
    const char* idNum;
    const char* day;
    const char* revenue;
    // Null for fund, payment and social-service lines; it is written as a NULL ItemID.
    const char* item;
    const char* description;
    // Stored with its sign as given; only rows with DrCr "D" are read back as charges.
    double amount;
    const char* drCr;
};
// For 240001: 5,850.00 of debits, less 870.00 of discounts, 1,100.00 of PHIC and HMO shares and
// 2,000.00 of fund and cash, leaves the 188000 centavos the test expects. Only the five debits
// from 2024-06-01 on, 4,350.00, are charges in the period.
const Line kLines[] = {
    // An admission with every kind of line, a night of it before the period; it owes 1,880.00.
    {"240001", "2024-05-30", "RA", "R101", "ROOM AND BOARD", 1500, "D"},
    {"240001", "2024-06-01", "RA", "R101", "ROOM AND BOARD", 1500, "D"},
    {"240001", "2024-06-02", "LB", "L01", "CBC", 500, "D"},
    {"240001", "2024-06-02", "PH", "P01", "PARACETAMOL", 200, "D"},
    {"240001", "2024-06-02", "PH", "P01", "DISCOUNT: PARACETAMOL", -50, "C"},
    {"240001", "2024-06-03", "LB", "L02", "URINALYSIS", 150, "D"},
    {"240001", "2024-06-03", "MD", "D001", "PROFESSIONAL FEE", 2000, "D"},
    {"240001", "2024-06-03", "MD", "D001", "DOCTOR'S DISCOUNT", -420, "C"},
    {"240001", "2024-06-04", "QF", nullptr, "MEDICAL SOCIAL SERVICE DISCOUNT", -400, "C"},
    {"240001", "2024-06-04", "CP", nullptr, "CDF PAYMENT", 1000, "C"},
    {"240001", "2024-06-04", "PP", nullptr, "PAYMENT - OFFICIAL RECEIPT", -1000, "C"},
    // Settled: the HMO pays 500.00 and the cash the rest.
    {"240002", "2024-06-02", "RA", "R102", "ROOM AND BOARD", 1500, "D"},
    {"240002", "2024-06-05", "LB", "L01", "CBC", 600, "D"},
    {"240002", "2024-06-06", "PH", "P02", "AMOXICILLIN", 300, "D"},
    {"240002", "2024-06-06", "PH", "P02", "DISCOUNT: AMOXICILLIN", -30, "C"},
    {"240002", "2024-06-07", "MD", "D002", "PROFESSIONAL FEE", 1500, "D"},
    {"240002", "2024-06-07", "MD", "D002", "DOCTOR'S DISCOUNT", -100, "C"},
    {"240002", "2024-06-12", "QF", nullptr, "MEDICAL SOCIAL SERVICE DISCOUNT", -200, "C"},
    {"240002", "2024-06-12", "CP", nullptr, "CDF PAYMENT", 500, "C"},
    {"240002", "2024-06-12", "PP", nullptr, "PAYMENT - OFFICIAL RECEIPT", -2570, "C"},
    // Paid in full before PHIC's share came: 60.00 to refund.
    {"240003", "2024-06-10", "RA", "R103", "ROOM AND BOARD", 1000, "D"},
    {"240003", "2024-06-11", "LB", "L02", "URINALYSIS", 400, "D"},
    {"240003", "2024-06-11", "PH", "P01", "PARACETAMOL", 100, "D"},
    {"240003", "2024-06-11", "PH", "P01", "DISCOUNT: PARACETAMOL", -10, "C"},
    {"240003", "2024-06-11", "MD", "D001", "PROFESSIONAL FEE", 1000, "D"},
    {"240003", "2024-06-11", "MD", "D001", "DOCTOR'S DISCOUNT", -100, "C"},
    {"240003", "2024-06-12", "QF", nullptr, "MEDICAL SOCIAL SERVICE DISCOUNT", -150, "C"},
    {"240003", "2024-06-12", "CP", nullptr, "CDF PAYMENT", 200, "C"},
    {"240003", "2024-06-12", "PP", nullptr, "PAYMENT - OFFICIAL RECEIPT", -1500, "C"},
    // An ER visit with every kind of line; it owes 630.00.
    {"0000101B", "2024-06-03", "ER", "E01", "EMERGENCY ROOM FEE", 500, "D"},
    {"0000101B", "2024-06-03", "LB", "L01", "CBC", 300, "D"},
    {"0000101B", "2024-06-03", "PH", "P01", "PARACETAMOL", 200, "D"},
    {"0000101B", "2024-06-03", "PH", "P01", "DISCOUNT: PARACETAMOL", -20, "C"},
    {"0000101B", "2024-06-03", "MD", "D003", "PROFESSIONAL FEE", 1000, "D"},
    {"0000101B", "2024-06-03", "MD", "D003", "DOCTOR'S DISCOUNT", -100, "C"},
    {"0000101B", "2024-06-03", "QF", nullptr, "MEDICAL SOCIAL SERVICE DISCOUNT", -100, "C"},
    {"0000101B", "2024-06-03", "CP", nullptr, "CDF PAYMENT", 300, "C"},
    {"0000101B", "2024-06-03", "PP", nullptr, "PAYMENT - OFFICIAL RECEIPT", -500, "C"},
    // Settled by the HMO and the cash.
    {"0000102B", "2024-06-05", "ER", "E01", "EMERGENCY ROOM FEE", 500, "D"},
    {"0000102B", "2024-06-05", "LB", "L01", "CBC", 250, "D"},
    {"0000102B", "2024-06-05", "MD", "D003", "PROFESSIONAL FEE", 800, "D"},
    {"0000102B", "2024-06-05", "PP", nullptr, "PAYMENT - OFFICIAL RECEIPT", -1300, "C"},
    // A clinic visit with every kind of line; it owes 725.00.
    {"0000201B", "2024-06-06", "OP", "O01", "CONSULTATION", 300, "D"},
    {"0000201B", "2024-06-06", "LB", "L01", "CBC", 400, "D"},
    {"0000201B", "2024-06-06", "PH", "P02", "AMOXICILLIN", 150, "D"},
    {"0000201B", "2024-06-06", "PH", "P02", "DISCOUNT: AMOXICILLIN", -15, "C"},
    {"0000201B", "2024-06-06", "MD", "D004", "PROFESSIONAL FEE", 500, "D"},
    {"0000201B", "2024-06-06", "MD", "D004", "DOCTOR'S DISCOUNT", -50, "C"},
    {"0000201B", "2024-06-06", "QF", nullptr, "MEDICAL SOCIAL SERVICE DISCOUNT", -60, "C"},
    {"0000201B", "2024-06-06", "CP", nullptr, "CDF PAYMENT", 100, "C"},
    {"0000201B", "2024-06-06", "PP", nullptr, "PAYMENT - OFFICIAL RECEIPT", -200, "C"},
    // Settled by the HMO and the cash.
    {"0000202B", "2024-06-07", "OP", "O01", "CONSULTATION", 300, "D"},
    {"0000202B", "2024-06-07", "LB", "L02", "URINALYSIS", 200, "D"},
    {"0000202B", "2024-06-07", "PP", nullptr, "PAYMENT - OFFICIAL RECEIPT", -300, "C"},
    // Unpaid, but before the period.
    {"0000203B", "2024-05-20", "OP", "O01", "CONSULTATION", 300, "D"},
};

// A third party's share of one stay's service. A nonzero phic goes to tbBillPHICCoverage as both
// claimed and covered, without the item. A nonzero hmo goes to tbBillHMOShare with the item; a
// zero skips that table.
struct Share {
    const char* idNum;
    const char* revenue;
    const char* item;
    double phic;
    double hmo;
};
// 0000201B's CBC carries both kinds, 100.00 each, so one Share can write two rows.
const Share kShares[] = {
    {"240001", "RA", "R101", 800, 0},   {"240001", "LB", "L01", 0, 300},  {"240002", "LB", "L01", 0, 500},
    {"240003", "RA", "R103", 600, 0},   {"0000101B", "LB", "L01", 200, 0}, {"0000101B", "MD", "D003", 0, 150},
    {"0000102B", "MD", "D003", 0, 250}, {"0000201B", "LB", "L01", 100, 100}, {"0000202B", "LB", "L02", 0, 200},
};

// Linear search over kStays. An unknown id throws std::out_of_range, which fails the running test
// instead of yielding a default stay.
const Stay& stayOf(const QString& idNum)
{
    for (const Stay& s : kStays)
        if (idNum == QLatin1String(s.idNum))
            return s;
    throw std::out_of_range(idNum.toStdString());
}
// Same search and failure over kPatients, keyed by hospital number.
const Patient& patientOf(const QString& hospNum)
{
    for (const Patient& p : kPatients)
        if (hospNum == QLatin1String(p.hospNum))
            return p;
    throw std::out_of_range(hospNum.toStdString());
}

// Seeds the empty server: hospital info, revenue names, patients, stays, bill lines and shares. It
// takes the connection and hands it back so it can initialise the fixture's member. Each line's
// table follows its stay's type: admissions to tbBillDailyBill, the other stays to
// tbBillOPDailyOut.
std::unique_ptr<EmbeddedConnection> withThePeriod(std::unique_ptr<EmbeddedConnection> db)
{
    // Captures the connection by reference and binds values to the statement's ? markers in order.
    auto run = [&](const char* statement, const QVariantList& values = {}) {
        db->execute(sql(QString::fromLatin1(statement), values));
    };
    // ResidentsCity matches the CityMunicipality given to resident patients.
    run("INSERT INTO PATIENT_DATA..tbHospitalInfo (Company, Address1, ResidentsCity) "
        "VALUES ('NORVALE GENERAL HOSPITAL', '12 TEST STREET, NORVALE', 'NORVALE')");
    for (const auto& [code, name] : kServices)
        run("INSERT INTO BUILD_FILE..tbCoRevenueCode (RevenueID, ItemName) VALUES (?, ?)", {code, name});
    for (const Patient& p : kPatients) {
        const QString name = QString::fromLatin1(p.name);
        // For example "REYES, PEDRO", 00100001, resident, becomes REYES / PEDRO / NORVALE /
        // Q24-0001.
        run("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, CityMunicipality, QELNum) "
            "VALUES (?, ?, ?, ?, ?)",
            {QLatin1String(p.hospNum), name.section(QStringLiteral(", "), 0, 0), name.section(QStringLiteral(", "), 1),
             p.resident ? QStringLiteral("NORVALE") : QStringLiteral("MANILA"),
             p.resident ? QVariant(QStringLiteral("Q24-") + QLatin1String(p.hospNum).right(4)) : QVariant()});
    }
    for (const Stay& s : kStays) {
        // Admissions and outpatient stays live in different tables with different columns.
        if (s.type == 1)
            run("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, DcrDate, PatientClass) "
                "VALUES (?, ?, ?, ?, ?)",
                {QLatin1String(s.idNum), QLatin1String(s.hospNum), QLatin1String(s.admitted),
                 QLatin1String(s.discharged), QLatin1String(s.payClass)});
        else
            run("INSERT INTO PATIENT_DATA..tbOutPatient (IdNum, HospNum, AdmDate, DcrDate, OPDType, PatientType) "
                "VALUES (?, ?, ?, ?, ?, ?)",
                {QLatin1String(s.idNum), QLatin1String(s.hospNum), QLatin1String(s.admitted),
                 QLatin1String(s.discharged), s.type == 2 ? QStringLiteral("E") : QStringLiteral("O"),
                 QLatin1String(s.payClass)});
    }
    // Each line gets its stay's hospital number and a 10:00:00 time on its day, so "2024-06-15"
    // still falls before the charge window's exclusive 2024-06-16 bound.
    for (const Line& l : kLines) {
        const Stay& s = stayOf(QLatin1String(l.idNum));
        const QString table = s.type == 1 ? QStringLiteral("tbBillDailyBill") : QStringLiteral("tbBillOPDailyOut");
        // Uses execute directly because the table name is spliced in with arg(), which the run
        // helper's fixed text cannot do.
        db->execute(sql(QStringLiteral("INSERT INTO BILLING..%1 (IdNum, HospNum, TransDate, RevenueID, ItemID, "
                                       "Description, Quantity, Amount, DrCr) VALUES (?, ?, ?, ?, ?, ?, 1, ?, ?)")
                            .arg(table),
                        {QLatin1String(l.idNum), QLatin1String(s.hospNum), QLatin1String(l.day) + " 10:00:00",
                         QLatin1String(l.revenue), l.item ? QVariant(QLatin1String(l.item)) : QVariant(),
                         QLatin1String(l.description), l.amount, QLatin1String(l.drCr)}));
    }
    for (const Share& sh : kShares) {
        // A zero share writes no row, so no stay gets an empty coverage line.
        if (sh.phic != 0)
            run("INSERT INTO BILLING..tbBillPHICCoverage (IdNum, RevenueID, ClaimedAmount, CoveredAmount) "
                "VALUES (?, ?, ?, ?)",
                {QLatin1String(sh.idNum), QLatin1String(sh.revenue), sh.phic, sh.phic});
        // The same figure fills both Amount and HMO.
        if (sh.hmo != 0)
            run("INSERT INTO BILLING..tbBillHMOShare (IdNum, RevenueID, ItemID, Amount, HMO, DrCr) "
                "VALUES (?, ?, ?, ?, ?, 'D')",
                {QLatin1String(sh.idNum), QLatin1String(sh.revenue), QLatin1String(sh.item), sh.hmo, sh.hmo});
    }
    // Ownership returns to the caller; db is empty if a seeding statement threw first.
    return db;
}

// Money as the reports print it, in centavos.
qint64 centavos(const QString& printed)
{
    // Removes thousands separators, e.g. "1,880.00" becomes 1880.00 and then 188000; "-60.00"
    // becomes -6000.
    QString digits = printed;
    digits.remove(QLatin1Char(','));
    // Rounding absorbs the binary error of values such as 0.1 times 100.
    return qRound64(digits.toDouble() * 100);
}
// The inverse of centavos: 188000 gives "1,880.00", -6000 gives "-60.00", 5 gives "0.05".
QString money(qint64 c)
{
    // The English locale groups thousands with commas. The sign is taken off first so it is
    // printed once, before the whole part.
    const QString whole = QLocale(QLocale::English).toString(qAbs(c) / 100);
    return (c < 0 ? QStringLiteral("-") : QString()) + whole + QLatin1Char('.')
           + QStringLiteral("%1").arg(qAbs(c) % 100, 2, 10, QLatin1Char('0'));
}

// One thing a report lists: a charge line, or a bill with its six figures
// (charges, discount, PHIC, HMO, payments, balance); its footer label at each
// level of groups, "{n}" standing for the group's count.
struct Listed {
    QString idNum;  // a bill's, for its printed row; empty for a charge
    // One value for a charge, six for a bill in the statement's order with the balance last. Every
    // record of a report must have as many as the first, which sets the width.
    std::vector<qint64> amounts;
    // Outermost label first; all records of one report have the same number of levels.
    QStringList groups;
};

// The footers a report of these records prints: each group's, then the grand total's.
QStringList footersOf(const std::vector<Listed>& records, const QString& grandLabel)
{
    // Rebuilds what a report's footers must read from the records alone. Each footer is its label,
    // then one summed money column per amount. For example, the admissions' four in-period
    // LABORATORY charges give "Total LABORATORY (4 lines) 1,650.00". All thirteen give "Grand
    // Total (13 lines) 10,750.00".
    QStringList out;
    // The first record sets the number of levels and columns; an empty list yields no footers at
    // all.
    const int levels = records.empty() ? 0 : static_cast<int>(records.front().groups.size());
    const size_t width = records.empty() ? 0 : records.front().amounts.size();
    auto footer = [&](const QString& label, const std::vector<const Listed*>& members) {
        // {n} becomes the member count, so "({n} bills)" over two bills reads "(2 bills)".
        QStringList words{QString(label).replace(QStringLiteral("{n}"), QString::number(members.size()))};
        for (size_t k = 0; k < width; ++k) {
            qint64 sum = 0;
            for (const Listed* r : members)
                sum += r->amounts[k];
            words << money(sum);
        }
        out << words.join(QLatin1Char(' '));
    };
    for (int level = 0; level < levels; ++level) {
        // A group is the run of records sharing every label down to this level.
        std::map<QStringList, std::vector<const Listed*>> groups;
        for (const Listed& r : records)
            groups[r.groups.mid(0, level + 1)].push_back(&r);
        for (const auto& [path, members] : groups)
            footer(path.last(), members);
    }
    std::vector<const Listed*> all;
    for (const Listed& r : records)
        all.push_back(&r);
    // The grand total needs at least one record, matching the early return of nothing for an empty
    // list.
    if (!records.empty())
        footer(grandLabel, all);
    // Sorted because only the set of footers is compared; the test sorts the printed ones the same
    // way.
    out.sort();
    return out;
}

// Charges are debit lines in the period. UnpaidBills are stays with any line in the period and a
// nonzero balance. DischargedBills are stays discharged on or after 2024-06-01.
enum class Lists { Charges, UnpaidBills, DischargedBills };

// What one menu item must print: whose records it lists, how it groups them, and its grand-total
// label.
struct MoneyRow {
    // Passed to RunReportCommand and matched against the names in the command lists.
    const char* item;
    int patientType;   // 1 admissions, 2 ER, 3 clinics, 4 clinics (residents)
    Lists lists;
    // Drops records whose patient is not a resident.
    bool residentsOnly;
    // The footer labels of a record's groups, outermost first, from its stay and
    // its service (a charge) or its printed balance (a bill).
    std::function<QStringList(const Stay&, const QString& serviceOrBalance)> groups;
    QString grandLabel;
};

} // namespace

// Each test gets a seeded embedded server. The session, form registry, scripted messages and modal
// driver are built after it, in member order, around that server. TearDown drops gReport and
// clears the app path SetUp set.
class ReportMoney : public ::testing::Test {
protected:
    void SetUp() override { setAppPath(QStringLiteral(QUELCARE_SOURCE_DIR)); }
    void TearDown() override
    {
        gReport.reset();
        setAppPath({});
    }

    // Runs a menu item over the period (its date dialog answered); the viewer's pages as read.
    QStringList printed(const char* item)
    {
        // Modal handlers run in the order queued: first the report's date dialog, answered with 1
        // to 15 June, then the viewer.
        driver.onNextModal([](ModalWindow& w) {
            w.setDate("dtStart", QDate(2024, 6, 1));
            w.setDate("dtEnd", QDate(2024, 6, 15));
            w.click("cmdEnter");
        });
        QStringList lines;
        // Reads the pages before closing the viewer, while gReport still holds the run report.
        driver.onNextModal([&](ModalWindow& viewer) {
            lines = printedLines(*gReport);
            viewer.close();
        });
        EXPECT_TRUE(guarded([&] { RunReportCommand(QString::fromLatin1(item)); }));
        // Zero pending means both queued modals appeared; a missing date dialog or viewer fails
        // here.
        EXPECT_EQ(driver.pending(), 0);
        EXPECT_EQ(messages.count(), 0);
        return lines;
    }

    // The six figures of a stay's detailed statement of account, as printed.
    std::vector<qint64> statement(const QString& idNum)
    {
        // Selects the stay and its patient on the patient list before DetailedSOA runs. Only the
        // viewer modal is queued, since the statement asks for no dates.
        forms().get<frmListPatient>()->setHospNum(QLatin1String(stayOf(idNum).hospNum));
        forms().get<frmListPatient>()->setIDNUM(idNum);
        QStringList lines;
        driver.onNextModal([&](ModalWindow& viewer) {
            lines = printedLines(*gReport);
            viewer.close();
        });
        EXPECT_TRUE(guarded([] { DetailedSOA(); }));
        // Finds the single line "KIND amount" with two decimals. "BALANCE DUE 1,880.00" gives
        // 188000; a missing or repeated line fails the expectation and counts as zero.
        auto figure = [&](const char* kind) -> qint64 {
            const QStringList found = lines.filter(QRegularExpression(QStringLiteral("^") +
                                                                      QRegularExpression::escape(QLatin1String(kind)) +
                                                                      QStringLiteral(" -?[0-9,]+\\.[0-9]{2}$")));
            EXPECT_EQ(found.size(), 1) << kind << " in the statement of " << idNum.toStdString();
            return found.isEmpty() ? 0 : centavos(found.first().section(QLatin1Char(' '), -1));
        };
        // The LESS lines print negative, so they are negated into positive deductions. Charges are
        // hospital charges plus professional fees. The order matches a bill's six figures, with
        // the balance last for back().
        return {figure("TOTAL HOSPITAL CHARGES") + figure("TOTAL PROFESSIONAL FEES"), -figure("LESS: CLASS DISCOUNT"),
                -figure("LESS: MEDICARE (PHIC)"), -figure("LESS: HMO / COMPANY SHARES"), -figure("LESS: PAYMENTS"),
                figure("BALANCE DUE")};
    }

    // The charge lines posted in the period, read from the billing tables.
    std::vector<std::pair<QString, Listed>> charges()
    {
        // Debits only, from both bill tables. The window ends before 2024-06-16 so every time on
        // the 15th counts. The pair's first item is the revenue code; the record keeps its stay's
        // id until the caller has found the stay.
        std::vector<std::pair<QString, Listed>> out;
        Recordset rs = server->open(
            sql("select IdNum, RevenueID, Amount from BILLING..tbBillDailyBill where DrCr = 'D' "
                "and TransDate >= '2024-06-01' and TransDate < '2024-06-16' "
                "union all select IdNum, RevenueID, Amount from BILLING..tbBillOPDailyOut where DrCr = 'D' "
                "and TransDate >= '2024-06-01' and TransDate < '2024-06-16'"));
        for (; !rs.eof(); rs.moveNext())
            out.push_back(
                {rs.text("RevenueID"), {rs.text("IdNum"), {qRound64(rs.value("Amount").toDouble() * 100)}, {}}});
        return out;
    }
    // The stays with a line posted in the period.
    QStringList billedInThePeriod()
    {
        // Any line, debit or credit, counts. UNION drops duplicate ids, and 0000203B, with its one
        // line in May, is absent.
        QStringList out;
        Recordset rs = server->open(
            sql("select IdNum from BILLING..tbBillDailyBill "
                "where TransDate >= '2024-06-01' and TransDate < '2024-06-16' "
                "union select IdNum from BILLING..tbBillOPDailyOut "
                "where TransDate >= '2024-06-01' and TransDate < '2024-06-16'"));
        for (; !rs.eof(); rs.moveNext())
            out << rs.text("IdNum");
        return out;
    }

    // Seeded before the members after it are built, since members initialise in declaration order.
    std::unique_ptr<EmbeddedConnection> server = withThePeriod(EmbeddedServer::empty());
    LoggedOnSession session{*server};
    Forms registry;
    ScriptedMessages messages;
    ModalDriver driver;
};

TEST_F(ReportMoney, EveryTotalIsTheMoneyOfWhatTheReportLists)
{
    // The patient's name as printed, "LAST, FIRST".
    auto name = [](const Stay& s) { return QString::fromLatin1(patientOf(QLatin1String(s.hospNum)).name); };
    // One footer per stay, e.g. "Total for REYES, PEDRO (240001)".
    const auto byStay = [&](const Stay& s, const QString&) {
        return QStringList{QStringLiteral("Total for %1 (%2)").arg(name(s), QLatin1String(s.idNum))};
    };
    // One footer per service with its line count.
    const auto byService = [](const Stay&, const QString& service) {
        return QStringList{QStringLiteral("Total %1 ({n} lines)").arg(service)};
    };
    // Days group outside, service inside, both counting lines.
    const auto byDaysThenService = [](const Stay& s, const QString& service) {
        return QStringList{QStringLiteral("Total for stays of %1 ({n} lines)").arg(QLatin1String(s.daysGroup)),
                           QStringLiteral("Total %1 ({n} lines)").arg(service)};
    };
    // Days and service again, without counts.
    const auto byDaysThenServiceDaily = [](const Stay& s, const QString& service) {
        return QStringList{QStringLiteral("Total for %1").arg(QLatin1String(s.daysGroup)),
                           QStringLiteral("Total %1").arg(service)};
    };
    // One footer per patient across all that patient's stays of the row's type.
    const auto byPatient = [&](const Stay& s, const QString&) {
        return QStringList{QStringLiteral("Total for %1").arg(name(s))};
    };
    // Groups by the printed balance's sign, so 240003's "-60.00" lands under refunds and 240001's
    // "1,880.00" under unpaid bills.
    const auto byBalance = [](const Stay&, const QString& balance) {
        return QStringList{balance.startsWith(QLatin1Char('-')) ? QStringLiteral("Total REFUNDS")
                                                                : QStringLiteral("Total UNPAID BILLS")};
    };
    // Service-class bills apart from pay-class ones.
    const auto byClass = [](const Stay& s, const QString&) {
        return QStringList{QStringLiteral("Total %1 ({n} bills)")
                               .arg(QLatin1String(s.payClass) == QLatin1String("S") ? "SERVICE" : "PAY")};
    };
    const QString lines = QStringLiteral("Grand Total ({n} lines)");
    // Patient type 4 lists clinic visits like type 3; only residentsOnly separates the two.
    const std::vector<MoneyRow> rows = {
        {"mnuIn", 1, Lists::Charges, false, byService, lines},
        {"mnuInG", 1, Lists::Charges, false, byDaysThenService, lines},
        {"mnuOut", 3, Lists::Charges, false, byService, lines},
        {"mnuER", 2, Lists::Charges, false, byService, lines},
        {"mnuERG", 2, Lists::Charges, false, byDaysThenService, lines},
        {"mnuServiceIncomeReportInpatient", 1, Lists::Charges, false, byStay, lines},
        {"mnuServiceIncomeReportInpatient_new", 1, Lists::Charges, false, byDaysThenServiceDaily, lines},
        {"mnuServiceIncomeReportOutpatient", 3, Lists::Charges, false, byStay, lines},
        {"PrintOutPatientServiceIncome", 3, Lists::Charges, false, byStay, lines},
        {"mnuServiceIncomeReportERPatient", 2, Lists::Charges, false, byStay, lines},
        {"mnuServiceIncomeReportERPatient_New", 2, Lists::Charges, false, byDaysThenServiceDaily, lines},
        {"mnuNorvaleIPD", 1, Lists::Charges, true, byPatient, lines},
        {"mnuNorvaleIPD_SB", 1, Lists::Charges, true, byPatient, lines},
        {"mnuNorvaleOPD", 4, Lists::Charges, true, byPatient, lines},
        {"mnuNorvaleOPD_SB", 4, Lists::Charges, true, byPatient, lines},
        {"mnuNorvaleER", 2, Lists::Charges, true, byPatient, lines},
        {"mnuERNorvale_SB", 2, Lists::Charges, true, byPatient, lines},
        {"mnuPatientUnpaid_IPD", 1, Lists::UnpaidBills, false, byBalance, "Grand Total ({n} patients)"},
        {"mnuPatientUnpaid_OPD", 3, Lists::UnpaidBills, false, byBalance, "Grand Total ({n} patients)"},
        {"mnuPatientUnpaid_ER", 2, Lists::UnpaidBills, false, byBalance, "Grand Total ({n} patients)"},
        {"mnuMonthlyBillingStatement", 1, Lists::DischargedBills, false, byClass, "Grand Total ({n} bills)"},
    };
    // Every period command whose template totals money is here, but the transmittal of sponsors' allocations.
    QStringList moneyCommands, rowItems;
    // Collects period commands whose template file both sums and prints money. Commands with no
    // dialog or a patient dialog, MAIFIP, and templates that cannot be opened are left out.
    for (const auto* commands : {&reportcommand::commandsA(), &reportcommand::commandsB()}) {
        for (const reportcommand::Command& c : *commands) {
            QFile file(QStringLiteral(QUELCARE_SOURCE_DIR "/Reports/") + c.file);
            const bool period = c.dialog != reportcommand::Dialog::None && c.dialog != reportcommand::Dialog::Patient;
            if (period && c.item != QLatin1String("mnuMAIFIP") && file.open(QIODevice::ReadOnly)) {
                const QString text = QString::fromUtf8(file.readAll());
                if (text.contains(QLatin1String("| sum")) && text.contains(QLatin1String("##0.00")))
                    moneyCommands << c.item;
            }
        }
    }
    for (const MoneyRow& row : rows)
        rowItems << QString::fromLatin1(row.item);
    moneyCommands.sort();
    rowItems.sort();
    // Stops the test unless the table has exactly one row per such command, so a new money
    // template fails here until a row is added.
    ASSERT_EQ(rowItems, moneyCommands);

    // All eight statements are printed before any report, including those no row lists.
    std::map<QString, std::vector<qint64>> statements;
    for (const Stay& s : kStays)
        statements[QLatin1String(s.idNum)] = statement(QLatin1String(s.idNum));
    // The fixture's own arithmetic: what each bill owes on its statement.
    EXPECT_EQ(statements["240001"].back(), 188000);
    // The three settled bills owe nothing, so the unpaid rows must leave them out.
    EXPECT_EQ(statements["240002"].back(), 0);
    EXPECT_EQ(statements["240003"].back(), -6000);
    EXPECT_EQ(statements["0000101B"].back(), 63000);
    EXPECT_EQ(statements["0000201B"].back(), 72500);

    // 0000203B owes 300.00 but has no line in the period, so no unpaid row lists it.
    const QStringList billed = billedInThePeriod();
    for (const MoneyRow& row : rows) {
        SCOPED_TRACE(row.item);
        // Type 4 is turned back into the clinic type it filters on.
        const int type = row.patientType == 4 ? 3 : row.patientType;
        std::vector<Listed> records;
        if (row.lists == Lists::Charges) {
            // A fresh read for each row; each charge is filtered by stay type and, for resident
            // rows, by patient.
            for (auto& [revenue, charge] : charges()) {
                const Stay& s = stayOf(charge.idNum);
                if (s.type != type || (row.residentsOnly && !patientOf(QLatin1String(s.hospNum)).resident))
                    continue;
                charge.groups = row.groups(s, kServices.at(revenue));
                // Charges are matched only through footers, never by a printed row, so the id is
                // blanked.
                charge.idNum.clear();
                records.push_back(charge);
            }
        } else {
            for (const Stay& s : kStays) {
                const QString id = QLatin1String(s.idNum);
                const std::vector<qint64>& figures = statements[id];
                // Unpaid means billed in the period and a nonzero balance, either sign; discharged
                // means out on or after 1 June.
                const bool listed = row.lists == Lists::UnpaidBills
                                        ? billed.contains(id) && figures.back() != 0
                                        : QLatin1String(s.discharged) >= QLatin1String("2024-06-01");
                if (s.type == type && listed)
                    records.push_back({id, figures, row.groups(s, money(figures.back()))});
            }
        }
        // With no records footersOf expects nothing, and the comparison could pass on an empty
        // page.
        ASSERT_FALSE(records.empty());

        const QStringList page = printed(row.item);
        const std::string shown = page.join(QLatin1Char('\n')).toStdString();
        // Every line starting "Total " or "Grand Total " is taken as a footer, so a stray one
        // fails the comparison.
        QStringList footers = page.filter(QRegularExpression(QStringLiteral("^(Grand )?Total ")));
        footers.sort();
        EXPECT_EQ(footers, footersOf(records, row.grandLabel)) << shown;

        // Each bill's row carries its statement's figures; a settled one is not among the unpaid.
        for (const Stay& s : kStays) {
            // Charge reports print no bill rows to check.
            if (s.type != type || row.lists == Lists::Charges)
                continue;
            const QString id = QLatin1String(s.idNum);
            // The id must start the line or follow a space, and be followed by a space, so it does
            // not match inside a longer token.
            const QStringList rowsOfIt = page.filter(QRegularExpression(QStringLiteral("(^| )%1 ").arg(id)));
            const auto listed =
                std::find_if(records.begin(), records.end(), [&](const Listed& r) { return r.idNum == id; });
            // An unlisted stay, such as settled 240002 in the unpaid admissions, must have no row
            // at all.
            if (listed == records.end()) {
                EXPECT_EQ(rowsOfIt, QStringList()) << id.toStdString();
                continue;
            }
            ASSERT_EQ(rowsOfIt.size(), 1) << id.toStdString() << "\n" << shown;
            QStringList expected;
            for (qint64 figure : listed->amounts)
                expected << money(figure);
            // The row must end with the statement's six figures in order, separated by single
            // spaces.
            EXPECT_TRUE(rowsOfIt.first().endsWith(expected.join(QLatin1Char(' ')))) << rowsOfIt.first().toStdString();
        }
    }
}
