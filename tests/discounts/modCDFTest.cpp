/*
 * Exercises the CDF summary on a scripted connection and checks its results.
 * ClassifyCdfTransaction is checked case by case for the bucket and group each transaction lands
 * in. ComputeCDFSummary is driven through queries answered by FakeConnection, and its results are
 * read back from the frmCdfViewing form in the Forms registry. Those amounts are stored on the
 * form without opening it, and a later showModal displays them through formatAmount. A query the
 * fake leaves unanswered returns no rows, so each test answers only the queries it depends on.
 */
#include "support/LoggedOnSession.h"
#include "discounts/frmCdfViewing.h"
#include "discounts/modCDF.h"
#include "platform/ui/Forms.h"
#include "support/FakeConnection.h"
#include "support/ModalDriver.h"

#include <gtest/gtest.h>

#include <QLineEdit>

namespace {

// The fake matches calls on these procedure names, and the trail records them as written here.
const QString kTransactions = QStringLiteral("billing..sp_billing_search_for_patient_transactions_Tobren");
const QString kConsolidated = QStringLiteral("billing..sp_billing_search_for_patient_transactions_Tobren_Consolidated");
const QString kAllocation = QStringLiteral("Billing..sp_Pars_Load_CDF_Allocation");
const QString kUtilized = QStringLiteral("Billing..sp_Pars_Get_UtilizedCDF");

// Dereferences the parse result unchecked, so every literal passed in must parse as a Currency.
Currency money(const char* text) { return *Currency::parse(QString::fromLatin1(text)); }

Recordset transactions(const QList<QVariantList>& data)
{
    // Column order matches the tuples the tests write: revenue code, amount, location, hemo
    // request, item, DrCr, LGRP.
    return rows({"RevenueID", "Amount", "LocationID", "hemorequest", "ItemID", "DrCr", "LGRP"}, data);
}

Recordset allocation(const QList<QVariantList>& data)
{
    return rows({"NegotiatedCounterpart", "UtilizedFund"}, data);
}

// session_ is declared after fake_, so C++ builds the fake first and the session can be
// constructed on it.
class ComputeCDFSummaryTest : public ::testing::Test {
protected:
    // Reads the form from the registry that ComputeCDFSummary writes its amounts into.
    frmCdfViewing* viewing() { return forms().get<frmCdfViewing>(); }

    Forms registry_;
    FakeConnection fake_;
    LoggedOnSession session_{fake_};
};

} // namespace

TEST(ClassifyCdfTransaction, RevenueCodesLocationsAndItemsChooseTheBucket)
{
    using B = CdfBucket;
    // One classification input per row, with the expected kind and group; hemo is a QVariant so
    // null, 0, 1 and the string "1" can each be tried.
    const struct {
        const char* revenue;
        const char* location;
        QVariant hemo;
        const char* item;
        const char* drCr;
        const char* lgrp;
        CdfBucket expected;
    } cases[] = {
        {"CP", "", {}, "", "", "", {B::CdfPayment, 0}},
        {"  ra ", "", {}, "", "", "", {B::Charge, 1}},
        {"PH", "114", {}, "", "", "", {B::Charge, 16}},
        {"PC", "109", {}, "", "", "", {B::Charge, 8}},
        {"X2", "113", {}, "", "", "", {B::Charge, 14}},
        {"PH", "103", {}, "", "", "", {B::Charge, 4}},
        {"PH", "0114", {}, "", "", "", {B::Charge, 2}},
        {"CS", "22", 1, "", "", "", {B::Charge, 7}},       // the request outranks the location
        {"CS", "22", QVariant(), "", "", "", {B::Charge, 16}},
        {"NS", "022", {}, "", "", "", {B::Charge, 3}},     // locations compare as text
        {"CC", "26", 0, "", "", "", {B::Charge, 8}},
        {"X3", "31", {}, "", "", "", {B::Charge, 14}},
        {"CS", "36", QStringLiteral("1"), "", "", "", {B::Charge, 7}},
        {"OR", "", {}, "", "", "", {B::Charge, 4}},
        {"KS", "", {}, "", "", "", {B::Charge, 7}},
        {"CT", "", {}, "", "", "", {B::Charge, 8}},
        {"Y6", "", {}, "", "", "", {B::Charge, 15}},
        {"SS", "", {}, "ss3", "", "", {B::Deduction, 3}},
        {"SS", "", {}, "SS9", "P", "D", {B::Skipped, 0}},  // counts nowhere, whatever else it says
        {"Z4", "", {}, "", "", "", {B::Deduction, 4}},
        {"PY", "", {}, "", "", "", {B::Deduction, 5}},
        {"PP", "", {}, "", "", "", {B::Deduction, 7}},
        {"QF", "", {}, "", "", "", {B::Deduction, 8}},
        {"MD", "", {}, "SS1", "", "", {B::Charge, 17}},
        {"ZZ", "", {}, "SS2", "P", "D", {B::Deduction, 2}},
        {"ZZ", "", {}, "SS9", " p", "D", {B::Charge, 17}},
        {"ZZ", "", {}, "SS9", "", "d", {B::Deduction, 6}},
        {"ZZ", "", {}, "", "", "", {B::Charge, 16}},
        {"", "", {}, "", "", "", {B::Charge, 16}},
    };
    // All cases share one test, so each failure message names the revenue, location and item to
    // show which row failed.
    for (const auto& c : cases) {
        const CdfBucket got = ClassifyCdfTransaction(QString::fromLatin1(c.revenue), QString::fromLatin1(c.location),
                                                     c.hemo, QString::fromLatin1(c.item),
                                                     QString::fromLatin1(c.drCr), QString::fromLatin1(c.lgrp));
        EXPECT_EQ(got.kind, c.expected.kind) << c.revenue << " at " << c.location << " item " << c.item;
        EXPECT_EQ(got.group, c.expected.group) << c.revenue << " at " << c.location << " item " << c.item;
    }
}

TEST_F(ComputeCDFSummaryTest, AllocationWithoutTransactions)
{
    // The transaction search is left unanswered, so it yields no rows and HospBill stays zero.
    fake_.answer(kAllocation, allocation({{5000, 1000}}));
    fake_.answer(kUtilized, rows({"Amount"}, {{1000}}));

    // Returns true here because the allocation less what was used stays positive (5000 - 1000 =
    // 4000).
    EXPECT_TRUE(ComputeCDFSummary(QStringLiteral("240001"), QStringLiteral("00100001")));

    EXPECT_EQ(viewing()->HospBill, Currency());
    EXPECT_EQ(viewing()->TotalCDF, Currency::fromInt(4000));
    EXPECT_EQ(viewing()->CDFBalance, Currency::fromInt(4000));
    EXPECT_EQ(viewing()->NetHospBill, Currency());
    EXPECT_EQ(viewing()->PaidCDF, Currency::fromInt(1000));
    // The plain search is called with the admission first and an empty second value, and
    // allocation is loaded before utilized.
    EXPECT_EQ(fake_.trail(),
              (QStringList{"open billing..sp_billing_search_for_patient_transactions_Tobren ('240001', '')",
                           "open Billing..sp_Pars_Load_CDF_Allocation ('00100001')",
                           "open Billing..sp_Pars_Get_UtilizedCDF ('00100001')"}));
    EXPECT_FALSE(viewing()->isLoaded());  // stored, not shown
}

TEST_F(ComputeCDFSummaryTest, BillOfAVisitAgainstASmallerAllocation)
{
    fake_.answer(kConsolidated, transactions({
        {"RA", 1000, "", QVariant(), "", "D", "C"},
        {"PH", 500, "114", QVariant(), "PH0001", "D", "C"},
        {"MD", 2000, "", QVariant(), "", "D", "C"},
        {"QF", -300, "", QVariant(), "", "C", "D"},
        {"CP", 200, "", QVariant(), "", "C", "D"},
        {"SS", 999, "", QVariant(), "SS9", "C", "D"},
    }));
    // "1,000.004" is read with grouping and rounded to 1,000.00, and the null used fund counts as
    // 0, so the total is 1500 + 1000 = 2500.
    fake_.answer(kAllocation, allocation({{1500, 0}, {QStringLiteral("1,000.004"), QVariant()}}));
    fake_.answer(kUtilized, rows({"Amount"}, {{700}}));

    EXPECT_TRUE(ComputeCDFSummary(QStringLiteral("0000012B"), QStringLiteral("00100002")));

    // With this pair of arguments the consolidated search runs once, with an empty first value and
    // the id second.
    ASSERT_EQ(fake_.callsTo(kConsolidated).size(), 1);
    EXPECT_EQ(fake_.callsTo(kConsolidated).at(0).values(), (QVariantList{QString(), QStringLiteral("0000012B")}));
    // Charges 3,500; deductions -300 and the CDF payment -200 come off whole.
    EXPECT_EQ(viewing()->HospBill, Currency::fromInt(3000));
    // Counterparts less what was used, to two decimals; a null counts nothing.
    EXPECT_EQ(viewing()->TotalCDF, Currency::fromInt(2500));
    // Balance is TotalCDF less HospBill: 2500 - 3000 = -500, leaving 500 of the bill as
    // NetHospBill.
    EXPECT_EQ(viewing()->CDFBalance, Currency::fromInt(-500));
    EXPECT_EQ(viewing()->NetHospBill, Currency::fromInt(500));
    // The fund used enlarges what is paid, and nothing else.
    EXPECT_EQ(viewing()->PaidCDF, Currency::fromInt(-900));
}

TEST_F(ComputeCDFSummaryTest, NoOrZeroAllocationIsFalse)
{
    // Only transactions are answered, so the allocation query returns no rows.
    fake_.answer(kTransactions, transactions({{"RA", QStringLiteral("1,500"), "", QVariant(), "", "D", "C"}}));
    EXPECT_FALSE(ComputeCDFSummary(QStringLiteral("240001"), QStringLiteral("00100001")));
    // With no allocation rows, the utilized-fund query is never made.
    EXPECT_TRUE(fake_.callsTo(kUtilized).isEmpty());
    EXPECT_EQ(viewing()->HospBill, Currency::fromInt(1500));  // an amount with grouping reads whole
    EXPECT_EQ(viewing()->TotalCDF, Currency());
    EXPECT_EQ(viewing()->CDFBalance, Currency::fromInt(-1500));
    EXPECT_EQ(viewing()->NetHospBill, Currency::fromInt(1500));

    // Counterpart equals the used fund, so TotalCDF is 0 and the result is still false, yet this
    // time the utilized query runs.
    fake_.answer(kAllocation, allocation({{2000, 2000}}));
    EXPECT_FALSE(ComputeCDFSummary(QStringLiteral("240001"), QStringLiteral("00100001")));
    // A utilized-fund answer without a row counts nothing.
    EXPECT_EQ(fake_.callsTo(kUtilized).size(), 1);
    EXPECT_EQ(viewing()->PaidCDF, Currency());
}

TEST_F(ComputeCDFSummaryTest, AFailingQueryReachesTheCaller)
{
    // The scripted failure turns the allocation query into a DbError that ComputeCDFSummary does
    // not catch.
    fake_.failOn(kAllocation, -2147217900, QStringLiteral("Invalid object name 'tbParsCDFAllocation'."));
    EXPECT_THROW(ComputeCDFSummary(QStringLiteral("240001"), QStringLiteral("00100001")), DbError);
}

TEST_F(ComputeCDFSummaryTest, TheWindowShowsTheStoredAmounts)
{
    // Total is 1034.5 - 0.5 = 1034.00 against a bill of 1234.50, so the balance is -200.50 and the
    // net bill is 200.50.
    fake_.answer(kTransactions, transactions({{"RA", QStringLiteral("1234.5"), "", QVariant(), "", "D", "C"}}));
    fake_.answer(kAllocation, allocation({{QStringLiteral("1034.5"), QStringLiteral("0.5")}}));
    ASSERT_TRUE(ComputeCDFSummary(QStringLiteral("240001"), QStringLiteral("00100001")));

    ModalDriver driver;
    QStringList shown;
    // Captures the boxes while the modal is open, then escapes so showModal returns.
    driver.onNextModal([&](ModalWindow& w) {
        shown = QStringList{w.caption(), w.text("txtHospBill"), w.text("txtTotalCDF"), w.text("txtCDFBalance"),
                            w.text("txtNetHospBill")};
        EXPECT_TRUE(w.find<QLineEdit>("txtNetHospBill")->isReadOnly());
        w.escape();
    });
    viewing()->showModal();
    // The negative balance is shown in parentheses, and every amount has two decimals and
    // thousands grouping.
    EXPECT_EQ(shown, (QStringList{"CDF", "1,234.50", "1,034.00", "(200.50)", "200.50"}));
    EXPECT_FALSE(viewing()->isLoaded());
    // The amounts outlive the window.
    EXPECT_EQ(viewing()->HospBill, money("1234.5"));
}

// formatAmount is static, so it is tested without a form or a summary.
TEST(frmCdfViewingFormat, TwoDecimalsGroupingAndParentheses)
{
    EXPECT_EQ(frmCdfViewing::formatAmount(money("1234.5")), QStringLiteral("1,234.50"));
    EXPECT_EQ(frmCdfViewing::formatAmount(money("-200")), QStringLiteral("(200.00)"));
    EXPECT_EQ(frmCdfViewing::formatAmount(money("0.5")), QStringLiteral("0.50"));
    EXPECT_EQ(frmCdfViewing::formatAmount(Currency()), QStringLiteral("0.00"));
}
