// The negotiated counterpart and the sponsor-fund view on the embedded server.
#include "classification/ARRTestSupport.h"

#include "discounts/clsQEL.h"
#include "discounts/frmComputeNC.h"
#include "discounts/frmViewPatientFund.h"
#include "shell/frmListPatient.h"

#include <QRadioButton>

#include <algorithm>

namespace {

// Hospital number and admission number shared by the inserts in these tests and by the
// patient-list selection that `open` makes before each window is shown.
const QString kHosp = QStringLiteral("09000001");
const QString kAdm = QStringLiteral("250001");

// Fixture for the negotiated-counterpart window: every test starts from class C1 with fixed
// fractions, and charges are added per test so that each expected figure can be traced by hand.
class ComputeNCTest : public ARRTest {
protected:
    void SetUp() override
    {
        ARRTest::SetUp();
        addClassifiedInPatient(false);
        // These fractions drive the arithmetic checked below. For example, a 1000.10 room charge
        // gives a counterpart of 1000.1 × 0.25 = 250.025, and a 500 medicine charge gives 500 ×
        // 0.4 = 200.
        exec(QStringLiteral("UPDATE QEL..tbQELClassification SET Room = 0.25, Procedures = 0.3, Supplies = 0.1, "
                            "Medicines = 0.4 WHERE Type = 'C1'"));
        // The referral ties the admission to class C1; without it the window has no class to take
        // fractions from.
        exec(QStringLiteral("INSERT INTO QEL..tbQELAssessmentReferral (HospNum, IDNum, QELNum, ClassCode, AssessDate) "
                            "VALUES (?, ?, '2024-900001', 'C1', GETDATE())"),
             {kHosp, kAdm});
    }
    // Adds one debit line dated 2024-06-10 for the admission, and its revenue id decides the group
    // it lands in. The amount goes in as text, so cases can also feed amounts that are not
    // numbers.
    void charge(const QString& revenue, const QString& amount)
    {
        exec(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (IdNum, HospNum, TransDate, RevenueID, Description, "
                            "Amount, DrCr) VALUES (?, ?, '2024-06-10', ?, 'ITEM', ?, 'D')"),
             {kAdm, kHosp, revenue, amount});
    }
    // `option` picks the patient-type radio on the list, which the window reads to choose
    // in-patient or out-patient handling.
    void open(int option, const std::function<void(ModalWindow&)>& act)
    {
        frmListPatient* list = forms().get<frmListPatient>();
        list->optPatientType(option)->setChecked(true);
        list->setHospNum(kHosp);
        list->setIDNUM(kAdm);
        // The handler has to be registered before `showModal`, because `showModal` does not return
        // until the window closes. A null `act` registers nothing and is used where the window is
        // expected to refuse before it shows.
        if (act)
            driver.onNextModal([act](ModalWindow& w) {
                act(w);
                // Closes the window if the checks left it open, so that `showModal` returns and
                // the test can go on to check messages.
                if (w.window()->isVisible())
                    w.close();
            });
        forms().get<frmComputeNC>()->showModal();
    }

    // Records every message box the windows raise, so tests can assert their count, their text and
    // their order.
    ScriptedMessages messages;
    // Runs the queued callback against the next modal window that opens.
    ModalDriver driver;
};

// Totals are room, procedures and medicines: 1000.1 + 1000.1 + 500 = 2500.2 billed, 250.025 +
// 300.03 + 200 = 750.055 counterpart, and 2500.2 − 750.055 = 1750.145 left for the hospital.
TEST_F(ComputeNCTest, InPatientFiguresTotalsAndItems)
{
    charge(QStringLiteral("RA"), QStringLiteral("1000.10"));
    charge(QStringLiteral("LB"), QStringLiteral("1000.10"));
    charge(QStringLiteral("PH"), QStringLiteral("500"));
    charge(QStringLiteral("ER"), QStringLiteral("700"));
    charge(QStringLiteral("LT"), QStringLiteral("15000"));
    open(0, [](ModalWindow& w) {
        // Lithotripsy's counterpart stays at 17600 here, so its bill is 15000 − 17600 = −2600. The
        // ER fraction shown (0.3) is the class's procedures fraction, and the ER bill box stays
        // empty.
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
        // Grid 1 holds the one LB line, and column 5 of grid 0 holds the room line's amount; grid
        // 5 gets no charge here, so it shows no rows.
        EXPECT_EQ(w.rowCount(QStringLiteral("flgShowItems(1)")), 1);
        EXPECT_EQ(w.cell(QStringLiteral("flgShowItems(0)"), 0, 5), QStringLiteral("1000.1"));
        EXPECT_EQ(w.rowCount(QStringLiteral("flgShowItems(5)")), 0);
        // Enter in the blood fraction recomputes to the same figures.
        w.type(QStringLiteral("txtBloodDiscount"), QStringLiteral("abc"));
        w.key(QStringLiteral("txtBloodDiscount"), Qt::Key_Return);
        EXPECT_EQ(w.text(QStringLiteral("txtTotalHospBill")), QStringLiteral("1750.145"));
    });
    // A normal computation raises no message box at all.
    EXPECT_EQ(messages.count(), 0);
}

// Option indices 2 and 3 are both refused with the admitted-only prompt, and each refusal adds one
// message.
TEST_F(ComputeNCTest, RefusalsAndAnEnteredCounterpart)
{
    open(2, nullptr);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().prompt, QStringLiteral("You can anloy generate the report for patient's admitted."));
    open(3, nullptr);
    EXPECT_EQ(messages.count(), 2);

    // No patient current (a fresh search that no longer holds them): nobody is blamed for a missing sheet.
    frmListPatient* list = forms().get<frmListPatient>();
    // Clearing both numbers with option 0 still selected leaves no current patient; the window
    // must ask for a selection and stay unloaded.
    list->optPatientType(0)->setChecked(true);
    list->setHospNum(QString());
    list->setIDNUM(QString());
    forms().get<frmComputeNC>()->showModal();
    ASSERT_EQ(messages.count(), 3);
    EXPECT_EQ(messages.last().prompt, QStringLiteral("Select patient from the list first."));
    EXPECT_FALSE(forms().get<frmComputeNC>()->isLoaded());
    // Clearing here lets the final count check only the duplicate-entry warning.
    messages.clear();

    // Two existing monitoring rows mark the counterpart as already entered. The window still opens
    // and computes, but it raises exactly one warning.
    for (int i = 0; i < 2; ++i)
        exec(QStringLiteral("INSERT INTO QEL..tbQELPatientMonitoring (IdNum, HospNum, Amount, Discount, TransDate) "
                            "VALUES (?, ?, 0, 0, GETDATE())"),
             {kAdm, kHosp});
    // With no lithotripsy charges the lithotripsy bill is 0, not 0 − 17600.
    open(0, [](ModalWindow& w) { EXPECT_EQ(w.text(QStringLiteral("txtLithotripsyBill")), QStringLiteral("0")); });
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().prompt, QStringLiteral("You Have Already Entered NC for this Patient"));
}

// Option 1 reads out-patient charges for the visit. Room (RA) and ER lines are left at 0.00, so
// the totals are 1000 + 200 + 50 = 1250 billed and 300 + 80 + 5 = 385 counterpart, which leaves
// 865; lithotripsy is 18000 − 17600 = 400.
TEST_F(ComputeNCTest, WithOutPatientOnTheVisitAndItsCodesAreUsedWithoutRoomOrER)
{
    // The list's row is the admission; the option switched on decides.
    const QString visit = QStringLiteral("V250009");
    // The visit needs its own referral, because fractions are looked up by the id that is shown,
    // not by the admission's id.
    addAdmission(visit, kHosp, QStringLiteral("S"));
    exec(QStringLiteral("INSERT INTO QEL..tbQELAssessmentReferral (HospNum, IDNum, QELNum, ClassCode, AssessDate) "
                        "VALUES (?, ?, '2024-900001', 'C1', GETDATE())"),
         {kHosp, visit});
    for (const auto& [revenue, amount] : {std::pair{"RA", "300"}, {"ER", "700"}, {"LB", "1000"}, {"PH", "200"},
                                          {"XS", "50"}, {"LT", "18000"}})
        exec(QStringLiteral("INSERT INTO BILLING..tbBillOPDailyOut (IdNum, HospNum, TransDate, RevenueID, Description, "
                            "Amount, DrCr) VALUES (?, ?, '2024-06-10', ?, 'ITEM', ?, 'D')"),
             {visit, kHosp, QLatin1String(revenue), QLatin1String(amount)});
    // Clearing recorded calls here makes the call counts below cover only the window's own work.
    connection_.clearCalls();
    open(1, [&](ModalWindow& w) {
        const std::pair<const char*, QString> expected[] = {
            {"txtIDNum", visit},          {"txtName", "MAGBANUA, ROSALINDA CRUZ"}, {"txtRoom", ""},
            {"txtRmAmount", "0.00"},      {"txtERAmount", "0.00"},     {"txtProcAmount", "1000"},
            {"txtProcNC", "300"},         {"txtMedAmount", "200"},     {"txtSpAmount", "50"},
            {"txtLithotripsyAmount", "18000"}, {"txtLithotripsyBill", "400"},
            {"txtTBill", "1250"},         {"txtTotalNC", "385"},       {"txtTotalHospBill", "865"},
        };
        for (const auto& [box, text] : expected)
            EXPECT_EQ(w.text(QLatin1String(box)), text) << box;
        EXPECT_EQ(w.rowCount(QStringLiteral("flgShowItems(0)")), 0);
        EXPECT_EQ(w.rowCount(QStringLiteral("flgShowItems(4)")), 0);
    });
    EXPECT_EQ(messages.count(), 0);
    // The patient header is fetched once, with the hospital number as its only argument.
    const auto header = connection_.callsTo(QStringLiteral("sp_QEL_GetPatientInfo"));
    ASSERT_EQ(header.size(), 1);
    EXPECT_EQ(header[0].sql.values, (QVariantList{kHosp}));
    QList<QVariantList> groups;
    for (const auto& c : connection_.callsTo(QStringLiteral("sp_QEL_GetCoveredbyDiscount")))
        groups.append(c.sql.values);
    // Four discount-coverage lookups are made in this order, each keyed by the visit id; no lookup
    // is made for the room or ER groups.
    EXPECT_EQ(groups, (QList<QVariantList>{{visit, "114"}, {visit, "113"}, {visit, "112"}, {visit, "118"}}));
}

// What the figures come to when a group has nothing, sums to nothing, or
// cannot be read; the window stays open and usable in every case.
TEST_F(ComputeNCTest, LithotripsyTotalsAndUnreadableFigures)
{
    // Each case lists its charges, the class code to use, the expected box texts and the single
    // message expected, which is empty when no message should appear.
    struct Case {
        const char* what;
        QList<std::pair<const char*, const char*>> charges;
        const char* classCode;
        QList<std::pair<const char*, const char*>> expected;
        QString message;
    };
    // The first two cases differ in one way: with no lithotripsy lines the bill is 0, while a line
    // summing to 0 gives 0 − 17600 = −17600.
    const Case cases[] = {
        {"lithotripsy without items", {{"LB", "100"}}, "C1",
         {{"txtLithotripsyAmount", "0.00"}, {"txtLithotripsyNC", "17600"}, {"txtLithotripsyBill", "0"}}, {}},
        {"lithotripsy items summing to nothing", {{"LT", "0"}}, "C1",
         {{"txtLithotripsyAmount", "0"}, {"txtLithotripsyNC", "17600"}, {"txtLithotripsyBill", "-17600"}}, {}},
        {"only ER and lithotripsy charges", {{"ER", "700"}, {"LT", "20000"}}, "C1",
         {{"txtERNC", "210"}, {"txtTBill", "0"}, {"txtTotalNC", "0"}, {"txtTotalHospBill", "0"}}, {}},
        {"a class without fractions", {{"LB", "1000"}}, "ZZ",
         {{"txtProcDiscount", ""}, {"txtProcNC", "0"}, {"txtProcBill", "1000"}, {"txtTBill", "1000"},
          {"txtTotalNC", "0"}, {"txtTotalHospBill", "1000"}},
         QStringLiteral("The class \"ZZ\" has no discount fractions; its counterparts are counted 0.")},
        {"an amount that is not a number", {{"LB", "abc"}, {"LB", "500"}}, "C1",
         {{"txtProcAmount", "500"}, {"txtProcNC", "150"}, {"txtTotalHospBill", "350"}},
         QStringLiteral("Some Procedures items have an amount that is not a number (abc); they are counted 0.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Charges are deleted and the class is reset on every pass, so each case sees only its own
        // lines.
        exec(QStringLiteral("DELETE FROM BILLING..tbBillDailyBill WHERE IdNum = ?"), {kAdm});
        exec(QStringLiteral("UPDATE QEL..tbQELAssessmentReferral SET ClassCode = ? WHERE IDNum = ?"),
             {QLatin1String(c.classCode), kAdm});
        for (const auto& [revenue, amount] : c.charges)
            charge(QLatin1String(revenue), QLatin1String(amount));
        messages.clear();
        bool open_ = false;
        // Starting at −1 makes the count check fail if the callback never ran.
        int items = -1;
        open(0, [&](ModalWindow& w) {
            for (const auto& [box, text] : c.expected)
                EXPECT_EQ(w.text(QLatin1String(box)), QLatin1String(text)) << box;
            // Recorded to prove that the window was not closed by any of these unusual inputs.
            open_ = w.window()->isVisible();
            items = w.rowCount(QStringLiteral("flgShowItems(1)")) + w.rowCount(QStringLiteral("flgShowItems(6)"));
        });
        EXPECT_TRUE(open_);
        // Every LB and LT line shows as a grid row, including one whose amount could not be read.
        // That is why the unreadable case expects 2 rows while its procedures amount is 500.
        EXPECT_EQ(items, int(std::count_if(c.charges.begin(), c.charges.end(), [](const auto& ch) {
                      return QLatin1String(ch.first) == QLatin1String("LB") || QLatin1String(ch.first) == QLatin1String("LT");
                  })));
        // Either no message is raised, or exactly the one the case names.
        EXPECT_EQ(messages.prompts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
}

// Consumed is the sum of the GL-1 credit payments, 100 + 250 = 350, not the 3500 of debits. Left
// is the allocation minus that: 1000 − 350 = 650.
TEST_F(ComputeNCTest, FundViewListsSponsorsAndADoubleClickShowsConsumedAndLeft)
{
    exec(QStringLiteral("INSERT INTO BILLING..tbCompany (AccountNum, Company) VALUES ('S001', 'GOOD HEART FOUNDATION'), "
                        "('S002', 'SILENT DONOR')"));
    // The second allocation belongs to another admission of the same hospital number, yet the grid
    // lists both rows, so sponsors are listed by hospital number.
    exec(QStringLiteral("INSERT INTO BILLING..tbParsCDFAllocation (HospNum, IDNum, AccountNum, RefNum, AllocatedFund, "
                        "UtilizedFund, TransDate) VALUES (?, ?, 'S001', 'GL-1', 1000, 350, '2024-06-10'), "
                        "(?, '999999', 'S002', 'GL-2', 500, 0, '2024-06-11')"),
         {kHosp, kAdm, kHosp});
    // The stay's charges are not what the fund paid: its two payments are.
    charge(QStringLiteral("LB"), QStringLiteral("1000"));
    charge(QStringLiteral("PH"), QStringLiteral("2500"));
    for (const char* paid : {"100", "250"})
        exec(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (IdNum, HospNum, TransDate, RevenueID, Description, "
                            "Amount, DrCr, RefNum) VALUES (?, ?, '2024-06-11', 'CP', 'CDF PAYMENT', ?, 'C', 'GL-1')"),
             {kAdm, kHosp, QLatin1String(paid)});
    // Only the numbers are set; this window does not depend on the patient-type option.
    forms().get<frmListPatient>()->setHospNum(kHosp);
    forms().get<frmListPatient>()->setIDNUM(kAdm);
    driver.onNextModal([](ModalWindow& w) {
        EXPECT_EQ(w.text(QStringLiteral("txtHospNum")), kHosp);
        EXPECT_EQ(w.rowCount(QStringLiteral("GridFund")), 2);
        // Double-clicking a sponsor row loads its name, its consumed amount and its remaining
        // fund.
        w.doubleClickRow(QStringLiteral("GridFund"), 0);
        EXPECT_EQ(w.text(QStringLiteral("lblSponsorName")), QStringLiteral("GOOD HEART FOUNDATION"));
        EXPECT_EQ(w.text(QStringLiteral("txtConsumed")), QStringLiteral("350"));
        EXPECT_EQ(w.text(QStringLiteral("txtFundLeft")), QStringLiteral("650"));
        // A sponsor without transactions keeps what was shown.
        w.doubleClickRow(QStringLiteral("GridFund"), 1);
        // Row 1 has no payments: the message is raised and the earlier figures stay on screen.
        EXPECT_EQ(w.text(QStringLiteral("lblSponsorName")), QStringLiteral("GOOD HEART FOUNDATION"));
        EXPECT_EQ(w.text(QStringLiteral("txtFundLeft")), QStringLiteral("650"));
        w.close();
    });
    forms().get<frmViewPatientFund>()->showModal();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().prompt, QStringLiteral("No Transactions were made for this particular sponsor."));
}

// A patient nobody assessed or classified still gets the sponsor list; an empty allocation
// and an empty transaction amount count 0, an unreadable one 0 with a word.
TEST_F(ComputeNCTest, FundViewOfAnUnassessedPatientWithAnEmptyAllocation)
{
    // Removing the referral and the classification leaves the header without a record, which
    // triggers the "not found" message.
    exec(QStringLiteral("DELETE FROM QEL..tbQELAssessmentReferral WHERE HospNum = ?"), {kHosp});
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET QELClassification = NULL WHERE HospNum = ?"), {kHosp});
    // A null allocation amount counts as 0, so the fund left is 0 − 350 = −350.
    connection_.answer(QStringLiteral("sp_QEL_GetSponsor"),
                       rows({"AccountNum", "RefNum", "CompanyID", "Company", "Amount", "TransDate", "Validity", "UserID"},
                            {{"S001", "GL-1", "S001", "GOOD HEART FOUNDATION", QVariant(), "06/10/2024", "", "E0101"}}));
    // Of these four amounts, 100 and 250 are summed, the null one counts 0, and "n/a" counts 0
    // with a message. All four rows still appear in the grid.
    connection_.answer(QStringLiteral("sp_QEL_CDFMonitoring"),
                       rows({"DeptCode", "ItemID", "Description", "TransDate", "ChargeSlip", "Amount", "CompanyID",
                             "RoomID", "RefNum", "CDFAccountNum", "Company", "UserID"},
                            {{"LB", "LB1", "CBC", "06/10/2024", "CS1", "100", "S001", "W201", "GL-1", "S001",
                              "GOOD HEART FOUNDATION", "E0101"},
                             {"PH", "PH1", "PARACETAMOL", "06/10/2024", "CS2", "250", "S001", "W201", "GL-1", "S001",
                              "GOOD HEART FOUNDATION", "E0101"},
                             {"PH", "PH2", "SALINE", "06/10/2024", "CS3", QVariant(), "S001", "W201", "GL-1", "S001",
                              "GOOD HEART FOUNDATION", "E0101"},
                             {"PH", "PH3", "GAUZE", "06/10/2024", "CS4", "n/a", "S001", "W201", "GL-1", "S001",
                              "GOOD HEART FOUNDATION", "E0101"}}));
    forms().get<frmListPatient>()->setHospNum(kHosp);
    forms().get<frmListPatient>()->setIDNUM(kAdm);
    driver.onNextModal([](ModalWindow& w) {
        // Every header box is left empty when no record was found.
        for (const char* box : {"txtPatientName", "txtHospNum", "txtQELNum", "txtClassification", "txtRoomID"})
            EXPECT_EQ(w.text(QLatin1String(box)), QString()) << box;
        ASSERT_EQ(w.rowCount(QStringLiteral("GridFund")), 1);
        w.doubleClickRow(QStringLiteral("GridFund"), 0);
        EXPECT_EQ(w.text(QStringLiteral("lblSponsorName")), QStringLiteral("GOOD HEART FOUNDATION"));
        EXPECT_EQ(w.rowCount(QStringLiteral("GridMonitoring")), 4);
        EXPECT_EQ(w.text(QStringLiteral("txtConsumed")), QStringLiteral("350"));
        EXPECT_EQ(w.text(QStringLiteral("txtFundLeft")), QStringLiteral("-350"));
        w.close();
    });
    forms().get<frmViewPatientFund>()->showModal();
    ASSERT_EQ(messages.count(), 2);
    // The "not found" message comes first, raised before the window shows; the unreadable-amount
    // message comes after the double-click.
    const ShownBox notFound = messages.shown().at(0);
    EXPECT_EQ(notFound.prompt, QStringLiteral("Record not Found. Check if the patient is assessed or classified."));
    EXPECT_EQ(notFound.icon(), Msg::Exclamation);
    EXPECT_EQ(notFound.title, QStringLiteral("Message"));
    EXPECT_EQ(messages.last().prompt,
              QStringLiteral("Some transactions have an amount that is not a number (n/a); they are counted 0."));
}

// ShowPercent steps the text up or down by one point, or leaves it as it is for "None", and it
// sets `decPercent` to the matching fraction. For example, "Up" on "20%" gives "21%" and 0.21.
TEST(clsQELTest, ShowPercentOverModesAndLengths)
{
    struct Case { const char* mode; const char* text; QVariant result; double dec; };
    // Text without a percent sign comes back without one: "Up" on 12345 gives "1", and "Down" on 5
    // gives "0".
    const Case cases[] = {
        {"Up", "20%", QStringLiteral("21%"), 0.21},    {"Up", "100%", QStringLiteral("101%"), 1.01},
        {"Up", "12345", QStringLiteral("1"), 0.01},     {"Down", "0%", QStringLiteral("-1%"), -0.01},
        {"Down", "5", QStringLiteral("0"), 0},          {"None", "20%", QStringLiteral("20%"), 0.2},
    };
    for (const Case& c : cases) {
        // A fresh object per case keeps one case's `decPercent` from carrying into the next.
        clsQEL q;
        EXPECT_EQ(q.ShowPercent(QLatin1String(c.mode), QLatin1String(c.text)), c.result) << c.mode << c.text;
        EXPECT_DOUBLE_EQ(q.decPercent, c.dec) << c.mode << c.text;
    }
    clsQEL q;
    // An unknown mode returns an invalid QVariant and leaves the preset 0.5 unchanged.
    q.decPercent = 0.5;
    EXPECT_FALSE(q.ShowPercent(QStringLiteral("Sideways"), QStringLiteral("20%")).isValid());
    EXPECT_EQ(q.decPercent, 0.5);
}

} // namespace
