// The totals the printed reports close with: the detailed statement down to
// its balance, the monthly in-patient figures without a sum of unlike counts,
// the transmittal counting patients rather than lines.
#include "platform/db/Sql.h"
#include "platform/report/PageTexts.h"
#include "platform/report/Report.h"
#include "support/EmbeddedServer.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <map>
#include <vector>

namespace {

// Each test starts from an empty embedded server. It inserts rows with run, then opens a report
// template from the Reports folder, fills its parameters by position and runs it on that server.
class ReportTotals : public ::testing::Test {
protected:
    std::unique_ptr<EmbeddedConnection> server = EmbeddedServer::empty();

    void run(const QString& statement, const QVariantList& values = {}) { server->execute(sql(statement, values)); }

    // values fill the template's parameters by position.
    std::unique_ptr<Report> print(const char* file, const QVariantList& values)
    {
        auto report = Report::open(QStringLiteral(QUELCARE_SOURCE_DIR "/Reports/") + QLatin1String(file));
        report->setParameterValues(values);
        report->run(*server);
        return report;
    }

    static QStringList lines(const Report& r) { return printedLines(r); }

    // One account's bill: 5,400.00 of charges and fees (a returned item is a
    // credit against its department), less 700.00 discount, 800.00 PHIC,
    // 300.00 HMO share and 1,000.00 paid, leaves 2,600.00 due.
    void bill(const char* table, const QString& idNum)
    {
        // Every amount here is positive and DrCr alone marks a credit. The returned CBC leaves LB
        // at 400.00, and hospital charges are 400.00 plus 3,000.00 room, that is 3,400.00. Every
        // row uses hospital number 00100001 on 2024-06-01, whatever the table.
        for (const auto& [revenue, description, amount, drCr] :
             {std::tuple{"LB", "CBC", 500, "D"}, std::tuple{"LB", "CBC, RETURNED", 100, "C"},
              std::tuple{"RB", "ROOM AND BOARD", 3000, "D"}, std::tuple{"MD", "PROFESSIONAL FEE", 2000, "D"},
              std::tuple{"QF", "CLASS DISCOUNT", 700, "C"}, std::tuple{"PP", "PARTIAL PAYMENT", 1000, "C"}})
            run(QStringLiteral("INSERT INTO BILLING..%1 (IdNum, HospNum, TransDate, RevenueID, Description, Quantity, "
                               "Amount, DrCr) VALUES (?, '00100001', '2024-06-01', ?, ?, 1, ?, ?)")
                    .arg(QLatin1String(table)),
                {idNum, QLatin1String(revenue), QLatin1String(description), amount, QLatin1String(drCr)});
        // PHIC covers 800.00 of the room.
        run("INSERT INTO BILLING..tbBillPHICCoverage (IdNum, RevenueID, ClaimedAmount, CoveredAmount) "
            "VALUES (?, 'RB', 800, 800)",
            {idNum});
        // The HMO takes 300.00 of the 500.00 CBC.
        run("INSERT INTO BILLING..tbBillHMOShare (IdNum, RevenueID, Description, Amount, HMO, DrCr) "
            "VALUES (?, 'LB', 'CBC', 500, 300, 'D')",
            {idNum});
    }
};

} // namespace

TEST_F(ReportTotals, TheDetailedStatementEndsWithTheBalanceItsLinesAddUpTo)
{
    bill("tbBillDailyBill", QStringLiteral("240001"));

    // Seventeen parameters; only the first, the stay's id, is set and the rest stay null.
    QVariantList values(17);
    values[0] = QStringLiteral("240001");
    auto report = print("StatementOfAccountPatientsLedgerByDepartment.RPT", values);
    const QStringList printed = lines(*report);

    // Department, section and summary totals must all appear, down to 2,600.00 due.
    for (const char* line : {"Total LB 400.00", "Total Hospital Charges 3,400.00", "Total Professional Fees 2,000.00",
                             "TOTAL HOSPITAL CHARGES 3,400.00", "TOTAL PROFESSIONAL FEES 2,000.00",
                             "LESS: CLASS DISCOUNT -700.00", "LESS: MEDICARE (PHIC) -800.00",
                             "LESS: HMO / COMPANY SHARES -300.00", "LESS: PAYMENTS -1,000.00", "BALANCE DUE 2,600.00"})
        EXPECT_TRUE(printed.contains(QLatin1String(line))) << line << " not in:\n"
                                                            << printed.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ReportTotals, EveryStatementTakesOffWhatItDeductsDownToTheBalanceDue)
{
    const QString admission = QStringLiteral("240001");
    const QString visit = QStringLiteral("0000456B");
    // valueCount sizes the parameter list; values sets chosen positions, the rest being empty
    // strings; bills names the table and stay of each bill to seed.
    struct Row {
        const char* file;
        int valueCount;
        std::map<int, QVariant> values;
        std::vector<std::pair<const char*, QString>> bills;
        std::vector<const char*> expected;
    };
    // The consolidated row seeds two identical bills, so each deduction and the balance double:
    // 1,600.00, 600.00 and 5,200.00. In the summarized row, 3,700.00 is 5,400.00 less the 700.00
    // discount and 1,000.00 paid; less PHIC and HMO it is 2,600.00.
    const std::vector<Row> rows{
        {"DetailedSOAForTobrenRefNumGrouped.rpt", 17, {{0, admission}, {1, QStringLiteral("501")}, {15, false}},
         {{"tbBillDailyBill", admission}},
         {"Total LESS: MEDICARE (PHIC) -800.00", "Total LESS: HMO / COMPANY SHARES -300.00", "BALANCE DUE 2,600.00"}},
        {"DetailedSOAForTobrenRefNumGrouped_opd.rpt", 17, {{0, visit}, {1, QStringLiteral("102")}, {15, false}},
         {{"tbBillOPDailyOut", visit}},
         {"Total LESS: MEDICARE (PHIC) -800.00", "Total LESS: HMO / COMPANY SHARES -300.00", "BALANCE DUE 2,600.00"}},
        // The admission's bill and its emergency-room visit's, each with its own shares.
        {"DetailedSOAForTobrenRefNumGroupedConsolidated.rpt", 16, {{0, admission}, {14, visit}},
         {{"tbBillDailyBill", admission}, {"tbBillOPDailyOut", visit}},
         {"Total LESS: MEDICARE (PHIC) -1,600.00", "Total LESS: HMO / COMPANY SHARES -600.00",
          "BALANCE DUE 5,200.00"}},
        // The footer's amount due agrees with the balance column.
        {"SOA_Summarized_Columns_PHIC_New_Split.RPT", 20, {{0, admission}, {3, QStringLiteral("ADMIN")}},
         {{"tbBillDailyBill", admission}},
         {"BALANCE DUE 3,700.00 800.00 300.00 2,600.00", "Amount due on the hospital's books: 2,600.00"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        // A fresh server per row, so bills from earlier rows do not add up.
        server = EmbeddedServer::empty();
        for (const auto& [table, idNum] : row.bills)
            bill(table, idNum);
        // The stored procedure runs against the seeded bills before each template prints.
        server->execute(call(QStringLiteral("BILLING..sp_PARS_LoadSOA_PHIC_SPLIT"),
                             {admission, QString(), QStringLiteral("N"), QStringLiteral("ADMIN")}));
        QVariantList values(row.valueCount, QString());
        for (const auto& [index, value] : row.values)
            values[index] = value;

        const QStringList printed = lines(*print(row.file, values));
        // Collects every absent line so one failure shows them all with the page.
        QStringList missing;
        for (const char* line : row.expected)
            if (!printed.contains(QLatin1String(line)))
                missing.append(QLatin1String(line));
        EXPECT_EQ(missing, QStringList()) << printed.join(QLatin1Char('\n')).toStdString();
    }
}

TEST_F(ReportTotals, MonthlyInPatientFiguresTotalEachSectionAlone)
{
    // Admissions give Pay 4+3=7, Service 5+7=12, total 19; discharges give 30, 20 and 50. Each
    // row's Total is Pay plus Service.
    for (const auto& [order, section, item, pay, service] :
         {std::tuple{1, "I. ADMISSIONS", "Direct admission", 4, 5},
          std::tuple{1, "I. ADMISSIONS", "Through the ER", 3, 7},
          std::tuple{2, "II. DISCHARGES", "Discharged", 30, 20}})
        run("INSERT INTO PATIENT_DATA..tbAdmStatistics (StartDate, EndDate, SortOrder, Section, Item, Pay, Service, "
            "Total) VALUES ('2024-06-01', '2024-06-30', ?, ?, ?, ?, ?, ?)",
            {order, QLatin1String(section), QLatin1String(item), pay, service, pay + service});

    const QStringList printed = lines(*print("Statistical_Inpatient.rpt", {}));
    const std::string page = printed.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("Total 7 12 19"))) << page;
    EXPECT_TRUE(printed.contains(QStringLiteral("Total 30 20 50"))) << page;
    // Admissions and discharges added together mean nothing.
    EXPECT_EQ(printed.filter(QStringLiteral("37 32 69")), QStringList()) << page;
    // three lines and two totals
    EXPECT_EQ(printed.filter(QRegularExpression(QStringLiteral(" \\d+ \\d+ \\d+$"))).size(), 5) << page;
}

// DELA ROSA gets three allocations and TORRES one. Social welfare's 3,000.00 comes from three
// allocations to two patients; the grand total's 4,000.00 from four allocations to two patients.
TEST_F(ReportTotals, TheTransmittalCountsEachPatientOnce)
{
    run("INSERT INTO BILLING..tbCompany (AccountNum, Company) VALUES ('CDF-DSWD', 'SOCIAL WELFARE'), "
        "('CDF-PCSO', 'CHARITY OFFICE')");
    run("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) "
        "VALUES ('00100001', 'DELA ROSA', 'MYLENE'), ('00100002', 'TORRES', 'LOURDES')");
    // DELA ROSA twice from one sponsor and once from the other.
    for (const auto& [hospNum, account, day] :
         {std::tuple{"00100001", "CDF-DSWD", 3}, std::tuple{"00100001", "CDF-DSWD", 5},
          std::tuple{"00100002", "CDF-DSWD", 6}, std::tuple{"00100001", "CDF-PCSO", 7}})
        run("INSERT INTO BILLING..tbParsCDFAllocation (HospNum, AccountNum, AllocatedFund, TransDate, Status) "
            "VALUES (?, ?, 1000, ?, 'A')",
            {QLatin1String(hospNum), QLatin1String(account), QDate(2024, 6, day)});

    // Its two parameters are the period's first and last day.
    const QStringList printed = lines(*print("MAIFIP.rpt", {QDate(2024, 6, 1), QDate(2024, 6, 30)}));
    for (const char* line : {"Total SOCIAL WELFARE (2 patients) 3,000.00 0.00",
                             "Total CHARITY OFFICE (1 patient) 1,000.00 0.00",
                             "Grand Total (2 patients) 4,000.00 0.00"})
        EXPECT_TRUE(printed.contains(QLatin1String(line))) << line << " not in:\n"
                                                            << printed.join(QLatin1Char('\n')).toStdString();
}
