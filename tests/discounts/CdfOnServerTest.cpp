// The sponsor-fund summary and the demo's bill side on the embedded server.
#include "discounts/frmCdfViewing.h"
#include "discounts/modCDF.h"
#include "platform/ui/Forms.h"
#include "support/EmbeddedServer.h"
#include "support/LoggedOnSession.h"

#include <gtest/gtest.h>

namespace {

class CdfOnServer : public ::testing::Test {
protected:
    void exec(const QString& statement, const QVariantList& values = {}) { server.db().execute(sql(statement, values)); }
    int count(const QString& statement, const QVariantList& values = {})
    {
        return server.db().open(sql(statement, values)).value(0).toInt();
    }
    void line(const char* table, const char* idNum, const char* revenue, int amount, const char* location = nullptr,
              QVariant hemo = QVariant())
    {
        exec(QStringLiteral("INSERT INTO BILLING..%1 (IdNum, HospNum, TransDate, RevenueID, Amount, DrCr, LocationID, "
                            "HemoRequest) VALUES (?, '09000001', '2024-06-10', ?, ?, ?, ?, ?)")
                 .arg(QLatin1String(table)),
             {QLatin1String(idNum), QLatin1String(revenue), amount, amount < 0 ? "C" : "D",
              location ? QVariant(QLatin1String(location)) : QVariant(), hemo});
    }
    frmCdfViewing* viewing() { return forms().get<frmCdfViewing>(); }

    EmbeddedServer server;
    LoggedOnSession session{server.db()};
    Forms registry;
};

} // namespace

TEST_F(CdfOnServer, TheSummaryReadsTheBillsLedgerGroupsAndTheActiveAllocations)
{
    // An in-patient bill: room, a central-supply line on a hemodialysis
    // request, a sponsor share, an unknown code of the deduction group, and
    // a CDF payment (billing posts it as a positive credit).
    line("tbBillDailyBill", "990001", "RA", 3000);
    line("tbBillDailyBill", "990001", "CS", 400, "22", 1);
    line("tbBillDailyBill", "990001", "SS", -250);  // no item: counts nowhere
    exec(QStringLiteral("INSERT OR REPLACE INTO BUILD_FILE..tbCoRevenueCode (RevenueID, ItemName, LGRP) VALUES ('WV', 'WAIVER', 'D')"));
    line("tbBillDailyBill", "990001", "WV", -500);
    line("tbBillDailyBill", "990001", "CP", 1000);
    // A visit's own bill.
    line("tbBillOPDailyOut", "0000990B", "OP", 300);
    exec(QStringLiteral("INSERT INTO BILLING..tbParsCDFAllocation (HospNum, IDNum, AccountNum, AllocatedFund, UtilizedFund, "
                        "TransDate, Status) VALUES ('09000001', '990001', 'CDF-PCSO', 6000, 1000, '2024-06-01', 'A'), "
                        "('09000001', '990001', 'CDF-DSWD', 9000, 0, '2024-06-01', 'C')"));

    EXPECT_TRUE(ComputeCDFSummary(QStringLiteral("990001"), QStringLiteral("09000001")));
    // 3,400 of charges; the waiver and the CDF payment come off.
    EXPECT_EQ(viewing()->HospBill, Currency::fromInt(1900));
    EXPECT_EQ(viewing()->TotalCDF, Currency::fromInt(5000));  // the cancelled allocation does not count
    EXPECT_EQ(viewing()->CDFBalance, Currency::fromInt(3100));
    EXPECT_EQ(viewing()->NetHospBill, Currency());
    EXPECT_EQ(viewing()->PaidCDF, Currency::fromInt(-2000));  // the payment and the fund used

    EXPECT_FALSE(ComputeCDFSummary(QStringLiteral("0000990B"), QStringLiteral("09000099")));
    EXPECT_EQ(viewing()->HospBill, Currency::fromInt(300));
    EXPECT_EQ(viewing()->NetHospBill, Currency::fromInt(300));
}

TEST_F(CdfOnServer, TheDemoHospitalHasSponsorPaymentsAndBillDiscounts)
{
    EXPECT_GT(count(QStringLiteral("SELECT count(*) FROM BILLING..tbBillDailyBill WHERE RevenueID = 'CP'"))
                  + count(QStringLiteral("SELECT count(*) FROM BILLING..tbBillOPDailyOut WHERE RevenueID = 'CP'")),
              0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM BUILD_FILE..tbCoRevenueCode WHERE LGRP IS NULL")), 0);
    // Every admission carrying the unit's discount line has its bill-based discount.
    EXPECT_EQ(count(QStringLiteral("SELECT count(DISTINCT IdNum) FROM BILLING..tbBillDailyBill WHERE RevenueID = 'QF'")),
              count(QStringLiteral("SELECT count(*) FROM QEL..tbQELQFS WHERE Kind = 'D' AND Amount < 0")));
    EXPECT_GT(count(QStringLiteral("SELECT count(*) FROM QEL..tbQELQFS")), 0);
}
