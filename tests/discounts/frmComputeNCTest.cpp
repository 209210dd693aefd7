// The negotiated counterpart and the sponsor-fund view on the embedded server.
#include "classification/ARRTestSupport.h"

#include "discounts/clsQEL.h"
#include "discounts/frmComputeNC.h"
#include "discounts/frmViewPatientFund.h"
#include "shell/frmListPatient.h"

#include <QRadioButton>

namespace {

const QString kHosp = QStringLiteral("09000001");
const QString kAdm = QStringLiteral("250001");

class ComputeNCTest : public ARRTest {
protected:
    void SetUp() override
    {
        ARRTest::SetUp();
        addClassifiedInPatient(false);
        exec(QStringLiteral("UPDATE QEL..tbQELClassification SET Room = 0.25, Procedures = 0.3, Supplies = 0.1, "
                            "Medicines = 0.4 WHERE Type = 'C1'"));
        exec(QStringLiteral("INSERT INTO QEL..tbQELAssessmentReferral (HospNum, IDNum, QELNum, ClassCode, AssessDate) "
                            "VALUES (?, ?, '2024-900001', 'C1', GETDATE())"),
             {kHosp, kAdm});
    }
    void charge(const QString& revenue, const QString& amount)
    {
        exec(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (IdNum, HospNum, TransDate, RevenueID, Description, "
                            "Amount, DrCr) VALUES (?, ?, '2024-06-10', ?, 'ITEM', ?, 'D')"),
             {kAdm, kHosp, revenue, amount});
    }
    void open(int option, const std::function<void(ModalWindow&)>& act)
    {
        frmListPatient* list = forms().get<frmListPatient>();
        list->optPatientType(option)->setChecked(true);
        list->setHospNum(kHosp);
        list->setIDNUM(kAdm);
        if (act)
            driver.onNextModal([act](ModalWindow& w) {
                act(w);
                if (w.window()->isVisible())
                    w.close();
            });
        forms().get<frmComputeNC>()->showModal();
    }

    ScriptedMessages messages;
    ModalDriver driver;
};

TEST_F(ComputeNCTest, InPatientFiguresTotalsAndItems)
{
    charge(QStringLiteral("RA"), QStringLiteral("1000.10"));
    charge(QStringLiteral("LB"), QStringLiteral("1000.10"));
    charge(QStringLiteral("PH"), QStringLiteral("500"));
    charge(QStringLiteral("ER"), QStringLiteral("700"));
    charge(QStringLiteral("LT"), QStringLiteral("15000"));
    open(0, [](ModalWindow& w) {
        const std::pair<const char*, const char*> expected[] = {
            {"txtRmAmount", "1000.1"},   {"txtRmDiscount", "0.25"},   {"txtRmNC", "250.025"},
            {"txtProcAmount", "1000.1"}, {"txtProcNC", "300.03"},      {"txtProcBill", "700.07"},
            {"txtMedNC", "200"},         {"txtERAmount", "700"},       {"txtERDiscount", "0.3"},
            {"txtERBill", ""},           {"txtSpAmount", "0.00"},      {"txtSpNC", "0"},
            {"txtCTScanAmount", "0.00"}, {"txtCTScanNC", "0.0"},       {"txtCTScanBill", "0"},
            {"txtBloodNC", "0.00"},      {"txtBloodDiscount", "0.3"},  {"txtCtScanDiscount", "0.1"},
            {"txtLithotripsyAmount", "15000"}, {"txtLithotripsyNC", "17600"}, {"txtLithotripsyBill", "-2600"},
            {"txtLithotripsyDiscount", ""},
            // ER and lithotripsy stay out of the totals.
            {"txtTBill", "2500.2"},      {"txtTotalNC", "750.055"},    {"txtTotalHospBill", "1750.145"},
        };
        for (const auto& [box, text] : expected)
            EXPECT_EQ(w.text(QLatin1String(box)), QLatin1String(text)) << box;
        EXPECT_EQ(w.rowCount(QStringLiteral("flgShowItems(1)")), 1);
        EXPECT_EQ(w.cell(QStringLiteral("flgShowItems(0)"), 0, 5), QStringLiteral("1000.1"));
        EXPECT_EQ(w.rowCount(QStringLiteral("flgShowItems(5)")), 0);
        // Enter in the blood fraction recomputes to the same figures.
        w.type(QStringLiteral("txtBloodDiscount"), QStringLiteral("abc"));
        w.key(QStringLiteral("txtBloodDiscount"), Qt::Key_Return);
        EXPECT_EQ(w.text(QStringLiteral("txtTotalHospBill")), QStringLiteral("1750.145"));
    });
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(ComputeNCTest, RefusalsAndAnEnteredCounterpart)
{
    open(2, nullptr);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().prompt, QStringLiteral("You can anloy generate the report for patient's admitted."));
    open(3, nullptr);
    EXPECT_EQ(messages.count(), 2);

    for (int i = 0; i < 2; ++i)
        exec(QStringLiteral("INSERT INTO QEL..tbQELPatientMonitoring (IdNum, HospNum, Amount, Discount, TransDate) "
                            "VALUES (?, ?, 0, 0, GETDATE())"),
             {kAdm, kHosp});
    open(0, [](ModalWindow& w) { EXPECT_EQ(w.text(QStringLiteral("txtLithotripsyBill")), QStringLiteral("0")); });
    EXPECT_EQ(messages.count(), 3);
    EXPECT_EQ(messages.last().prompt, QStringLiteral("You Have Already Entered NC for this Patient"));
}

TEST_F(ComputeNCTest, FundViewListsSponsorsAndADoubleClickShowsConsumedAndLeft)
{
    exec(QStringLiteral("INSERT INTO BILLING..tbCompany (AccountNum, Company) VALUES ('S001', 'GOOD HEART FOUNDATION'), "
                        "('S002', 'SILENT DONOR')"));
    exec(QStringLiteral("INSERT INTO BILLING..tbParsCDFAllocation (HospNum, IDNum, AccountNum, AllocatedFund, TransDate) "
                        "VALUES (?, ?, 'S001', 1000, '2024-06-10'), (?, '999999', 'S002', 500, '2024-06-11')"),
         {kHosp, kAdm, kHosp});
    charge(QStringLiteral("LB"), QStringLiteral("100"));
    charge(QStringLiteral("PH"), QStringLiteral("250"));
    forms().get<frmListPatient>()->setHospNum(kHosp);
    forms().get<frmListPatient>()->setIDNUM(kAdm);
    driver.onNextModal([](ModalWindow& w) {
        EXPECT_EQ(w.text(QStringLiteral("txtHospNum")), kHosp);
        EXPECT_EQ(w.rowCount(QStringLiteral("GridFund")), 2);
        w.doubleClickRow(QStringLiteral("GridFund"), 0);
        EXPECT_EQ(w.text(QStringLiteral("lblSponsorName")), QStringLiteral("GOOD HEART FOUNDATION"));
        EXPECT_EQ(w.text(QStringLiteral("txtConsumed")), QStringLiteral("350"));
        EXPECT_EQ(w.text(QStringLiteral("txtFundLeft")), QStringLiteral("650"));
        // A sponsor without transactions keeps what was shown.
        w.doubleClickRow(QStringLiteral("GridFund"), 1);
        EXPECT_EQ(w.text(QStringLiteral("lblSponsorName")), QStringLiteral("GOOD HEART FOUNDATION"));
        EXPECT_EQ(w.text(QStringLiteral("txtFundLeft")), QStringLiteral("650"));
        w.close();
    });
    forms().get<frmViewPatientFund>()->showModal();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().prompt, QStringLiteral("No Transactions were made for this particular sponsor."));
}

TEST(clsQELTest, ShowPercentOverModesAndLengths)
{
    struct Case { const char* mode; const char* text; QVariant result; double dec; };
    const Case cases[] = {
        {"Up", "20%", QStringLiteral("21%"), 0.21},    {"Up", "100%", QStringLiteral("101%"), 1.01},
        {"Up", "12345", QStringLiteral("1"), 0.01},     {"Down", "0%", QStringLiteral("-1%"), -0.01},
        {"Down", "5", QStringLiteral("0"), 0},          {"None", "20%", QStringLiteral("20%"), 0.2},
    };
    for (const Case& c : cases) {
        clsQEL q;
        EXPECT_EQ(q.ShowPercent(QLatin1String(c.mode), QLatin1String(c.text)), c.result) << c.mode << c.text;
        EXPECT_DOUBLE_EQ(q.decPercent, c.dec) << c.mode << c.text;
    }
    clsQEL q;
    q.decPercent = 0.5;
    EXPECT_FALSE(q.ShowPercent(QStringLiteral("Sideways"), QStringLiteral("20%")).isValid());
    EXPECT_EQ(q.decPercent, 0.5);
}

} // namespace
