// The fund view through the main window: a sponsor's fund shows what billing
// paid from it, on the demo hospital.
#include "intake/MainWindowRoad.h"

using namespace intaketest;

namespace {

class FundViewRoad : public MainWindowRoad {
protected:
    // An admitted patient's current stay, with charges on its bill and no
    // sponsor of the demo's.
    Visit billedStay()
    {
        const QVariantList r = row(
            "SELECT P.HospNum, P.IdNum FROM PATIENT_DATA..tbPatient P "
            "WHERE P.DcrDate IS NULL AND P.BillingDate IS NULL "
            "AND (SELECT SUM(B.Amount) FROM BILLING..tbBillDailyBill B WHERE B.IdNum = P.IdNum AND B.DrCr = 'D') > 5000 "
            "ORDER BY P.IdNum");
        EXPECT_FALSE(r.isEmpty());
        if (r.isEmpty())
            return {};
        const Visit v{r[0].toString(), r[1].toString()};
        run("DELETE FROM BILLING..tbParsCDFAllocation WHERE HospNum = ?", {v.hospNum});
        run("DELETE FROM BILLING..tbBillDailyBill WHERE IdNum = ? AND RevenueID = 'CP'", {v.idNum});
        return v;
    }
    void allocate(const Visit& v, const char* account, const char* company, const char* ref, int allocated, int paid)
    {
        run("INSERT OR IGNORE INTO BILLING..tbCompany (AccountNum, Company) VALUES (?, ?)",
            {QLatin1String(account), QLatin1String(company)});
        run("INSERT INTO BILLING..tbParsCDFAllocation (HospNum, IDNum, AccountNum, RefNum, AllocatedFund, UtilizedFund, "
            "TransDate, UserID, Status) VALUES (?, ?, ?, ?, ?, ?, GETDATE(), 'E0101', 'A')",
            {v.hospNum, v.idNum, QLatin1String(account), QLatin1String(ref), allocated, paid});
        // billing books what the fund paid as a credit under the allocation's reference
        if (paid > 0)
            run("INSERT INTO BILLING..tbBillDailyBill (IdNum, HospNum, TransDate, RevenueID, Description, Quantity, "
                "Amount, DrCr, RefNum, LocationID, UserID) VALUES (?, ?, GETDATE(), 'CP', 'CDF PAYMENT', 1, ?, 'C', ?, "
                "'NS', 'BIL01')",
                {v.idNum, v.hospNum, paid, QLatin1String(ref)});
    }
    static int rowOf(WindowDriver& w, const QString& account)
    {
        for (int r = 0; r < w.rowCount("GridFund"); ++r) {
            if (w.cell("GridFund", r, 1) == account)
                return r;
        }
        ADD_FAILURE() << "no sponsor " << account.toStdString();
        return 0;
    }
};

} // namespace

TEST_F(FundViewRoad, EachSponsorShowsWhatItsOwnFundPaid)
{
    const Visit stay = billedStay();
    // Two sponsors paid part of the stay's bill; a third paid nothing yet.
    allocate(stay, "CDF-MAYOR", "CITY MAYOR'S OFFICE", "GL-MAYOR-1", 10000, 1500);
    allocate(stay, "CDF-PCSO", "PCSO", "EN-PCSO-1", 3000, 0);
    allocate(stay, "CDF-GOVR", "PROVINCIAL GOVERNOR'S OFFICE", "GL-GOVR-1", 5000, 2000);

    struct Case {
        const char* account;
        const char* company;
        const char* consumed;
        const char* left;
    };
    const Case cases[] = {{"CDF-MAYOR", "CITY MAYOR'S OFFICE", "1500", "8500"},
                          {"CDF-GOVR", "PROVINCIAL GOVERNOR'S OFFICE", "2000", "3000"},
                          // nothing paid: the message, and the last sponsor's figures stay
                          {"CDF-PCSO", nullptr, "2000", "3000"}};
    onWindow(stay, "mnuCDF", nullptr, [&](WindowDriver& w) {
        ASSERT_EQ(w.rowCount("GridFund"), 3);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.account);
            messages.clear();
            w.doubleClickRow("GridFund", rowOf(w, QLatin1String(c.account)));
            EXPECT_EQ(w.text("txtConsumed"), QLatin1String(c.consumed));
            EXPECT_EQ(w.text("txtFundLeft"), QLatin1String(c.left));
            if (c.company) {
                EXPECT_EQ(w.text("lblSponsorName"), QLatin1String(c.company));
                EXPECT_EQ(messages.count(), 0);
                // the one payment of its own, none of the stay's charges
                ASSERT_EQ(w.rowCount("GridMonitoring"), 1);
                EXPECT_EQ(w.cell("GridMonitoring", 0, 1), QStringLiteral("CP"));
                EXPECT_EQ(w.cell("GridMonitoring", 0, 10), QLatin1String(c.account));
            } else {
                EXPECT_EQ(messages.prompts(),
                          QStringList{QStringLiteral("No Transactions were made for this particular sponsor.")});
            }
        }
    });
}

// On the demo hospital every sponsor's fund shows, summed over its payment
// lines, what it used, and a fund that paid nothing shows no line.
TEST_F(FundViewRoad, TheDemoFundsShowWhatEachPaid)
{
    Recordset funds = db().open(sql(QStringLiteral(
        "SELECT HospNum, AccountNum, SUM(UtilizedFund) AS Used FROM BILLING..tbParsCDFAllocation WHERE Status = 'A' "
        "GROUP BY HospNum, AccountNum ORDER BY HospNum, AccountNum")));
    int paid = 0, unpaid = 0;
    for (; !funds.eof(); funds.moveNext()) {
        const QString hosp = funds.text(QStringLiteral("HospNum"));
        const QString account = funds.text(QStringLiteral("AccountNum"));
        SCOPED_TRACE((hosp + QLatin1Char(' ') + account).toStdString());
        Recordset rows = db().open(call(QStringLiteral("QEL..sp_QEL_CDFMonitoring"), {hosp, account}));
        Currency consumed;
        for (; !rows.eof(); rows.moveNext()) {
            EXPECT_EQ(rows.text(QStringLiteral("DeptCode")), QStringLiteral("CP"));
            EXPECT_EQ(rows.text(QStringLiteral("CDFAccountNum")), account);
            consumed += rows.currency(QStringLiteral("Amount"));
        }
        EXPECT_EQ(consumed, funds.currency(QStringLiteral("Used")));
        ++(consumed == Currency() ? unpaid : paid);
    }
    EXPECT_GT(paid, 0);
    EXPECT_GT(unpaid, 0);
}
