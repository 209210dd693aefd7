// The discount computation on the embedded server: what the window shows, what
// it sends to billing and what the bill holds afterwards.
#include "classification/ARRTestSupport.h"

#include "discounts/frmComputeDiscount.h"
#include "platform/report/PageTexts.h"
#include "shell/AppPath.h"
#include "shell/frmListPatient.h"
#include "shell/mdiQEL.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// Patient, admission and case number that SetUp classifies and assesses; the tests charge and
// compute against this stay unless they add another, and the case number is the reference every
// written discount line carries.
const QString kHosp = QStringLiteral("09000001");
const QString kAdm = QStringLiteral("250001");
const QString kCase = QStringLiteral("2024-900001");

class ComputeDiscountTest : public ARRTest {
protected:
    // Each test starts with the in-patient classified C1, one non-special assessment record
    // without NC for the admission, and an empty call log, so the sent() expectations count only
    // the test's own procedure calls.
    void SetUp() override
    {
        ARRTest::SetUp();
        addClassifiedInPatient(false);
        // Fixes the C1 rates the expected figures rest on: 2000 of room gives 500, 500 of
        // laboratory 250, 300 of pharmacy 120, 200 of central supply 60; under room OPD the
        // laboratory's 200 gives 40, which matches Procedures2.
        exec(QStringLiteral("UPDATE QEL..tbQELClassification SET Room = 0.25, Procedures = 0.5, Supplies = 0.3, "
                            "Medicines = 0.4, Procedures2 = 0.2, Supplies2 = 0.1, Medicines2 = 0.15 WHERE Type = 'C1'"));
        assess(kAdm, false, QVariant());
        connection_.clearCalls();
    }

    // The admission's latest assessment-and-referral record.
    void assess(const QString& idNum, bool special, const QVariant& nc, const QString& hospNum = kHosp)
    {
        // Each call inserts a new record dated now, so the latest call becomes the admission's
        // latest record; a null nc leaves NC empty, which the fallback test treats as no
        // arrangement.
        exec(QStringLiteral("INSERT INTO QEL..tbQELAssessmentReferral (HospNum, IDNum, QELNum, ClassCode, IsSpecial, NC, "
                            "AssessDate) VALUES (?, ?, ?, 'C1', ?, ?, GETDATE())"),
             {hospNum, idNum, kCase, special ? 1 : 0, nc});
    }
    // An interview of the assessment tool; its special flag follows the record.
    void interview(const QString& idNum, const QDateTime& when = QDateTime(QDate(2024, 6, 11), QTime(10, 0)))
    {
        // The interview row is inserted without IsSpecial or NC; the special-flag test shows those
        // columns taking the values of the admission's latest referral record.
        exec(QStringLiteral("INSERT INTO QEL..tbQELAssessment (HospNum, IdNum, AssessDate, txtSWAssesment) "
                            "VALUES (?, ?, ?, 'Seen.')"),
             {kHosp, idNum, when});
    }
    // The main window shown, a stay picked in its list.
    frmListPatient* pickInMainWindow(const QString& idNum = kAdm)
    {
        // The main window must be shown for the list to exist inside it; clicking the stay's row
        // makes that stay current for the menu commands.
        forms().get<mdiQEL>()->show();
        frmListPatient* list = forms().get<frmListPatient>();
        WindowDriver(list->window()).clickItem("lvwSearchPatient", idNum);
        return list;
    }
    // "View Computation of Discount" on a stay picked in the main window's list.
    WindowDriver computeFromMenu(const QString& idNum)
    {
        pickInMainWindow(idNum);
        forms().get<mdiQEL>()->menuItem(QStringLiteral("mnuComputeDiscount"))->trigger();
        return WindowDriver(forms().get<frmComputeDiscount>()->window());
    }
    // "Detailed SOA" on a stay picked in the main window's list: the viewer's lines.
    QStringList statementFromMenu(const QString& idNum)
    {
        // The path is set only for the statement command and reset to empty afterwards, so later
        // tests do not inherit it.
        setAppPath(QStringLiteral(QUELCARE_SOURCE_DIR));
        pickInMainWindow(idNum);
        ModalDriver driver;
        QStringList lines;
        // The viewer is modal, so its printed lines are read from the global report inside the
        // handler before it is closed; waitForModals returns once that handler has run.
        driver.onNextModal([&](ModalWindow& viewer) {
            lines = printedLines(*gReport);
            viewer.close();
        });
        forms().get<mdiQEL>()->menuItem(QStringLiteral("mnuViewPatientBill"))->trigger();
        driver.waitForModals();
        setAppPath({});
        return lines;
    }
    void charge(const QString& idNum, const QString& revenue, double amount)
    {
        // Numeric numbers such as 250001 go to the in-patient bill, others such as 0000901B to the
        // out-patient bill; a negative amount is booked as a credit (C), anything else as a debit
        // (D), so payments like PP never count as charges.
        const bool inPatient = Workstation::current().isNumeric(idNum);
        exec(QStringLiteral("INSERT INTO %1 (IdNum, HospNum, TransDate, RevenueID, Amount, DrCr) "
                            "VALUES (?, ?, '2024-06-10', ?, ?, ?)")
                 .arg(inPatient ? QStringLiteral("BILLING..tbBillDailyBill") : QStringLiteral("BILLING..tbBillOPDailyOut")),
             {idNum, kHosp, revenue, amount, amount < 0 ? "C" : "D"});
    }
    void medicare(const QString& revenue, double claimed, double covered, const QString& idNum = kAdm)
    {
        // Medicare coverage of one department: the shares are spread in proportion to the claimed
        // amounts, and the covered amount is what gets spread.
        exec(QStringLiteral("INSERT INTO BILLING..tbBillPHICCoverage (IdNum, RevenueID, ClaimedAmount, CoveredAmount) "
                            "VALUES (?, ?, ?, ?)"),
             {idNum, revenue, claimed, covered});
    }

    void hmo(const QString& revenue, double share, const QString& idNum = kAdm)
    {
        exec(QStringLiteral("INSERT INTO BILLING..tbBillHMOShare (IdNum, RevenueID, ItemID, HMO) VALUES (?, ?, '', ?)"),
             {idNum, revenue, share});
    }

    // Sets the list's current patient directly, without the main window, then shows the discount
    // window; processEvents lets its opening computation finish before the driver reads it.
    WindowDriver open(const QString& hospNum = kHosp, const QString& idNum = kAdm)
    {
        frmListPatient* list = forms().get<frmListPatient>();
        list->setHospNum(hospNum);
        list->setIDNUM(idNum);
        forms().get<frmComputeDiscount>()->show();
        QApplication::processEvents();
        return WindowDriver(forms().get<frmComputeDiscount>()->window());
    }
    // The grid's lines as "code|department|actual|Medicare|discount".
    static QStringList shown(const WindowDriver& w)
    {
        // Only columns 1 to 5 are read, giving "code|department|actual|Medicare|discount" with the
        // grid's own text.
        QStringList lines;
        for (int r = 0; r < w.rowCount("mshDiscount"); ++r) {
            QStringList cells;
            for (int c = 1; c <= 5; ++c)
                cells.append(w.cell("mshDiscount", r, c));
            lines.append(cells.join(QLatin1Char('|')));
        }
        return lines;
    }
    // Actual total, Medicare total, discount covered and what is left to pay, as the labels format
    // them with thousands grouping.
    static QStringList totals(const WindowDriver& w)
    {
        return {w.text("lblTotal"), w.text("lblMedicareTotal"), w.text("lblTotalCovered"), w.text("lblQFS")};
    }
    // The discount lines the bill holds: "item|amount|charges|Medicare|case".
    QStringList billLines(const QString& idNum = kAdm)
    {
        // Reads both the in-patient and the out-patient bill, so a discount written to the wrong
        // stay's bill shows up here; nulls become '' or 0 so lines compare as text, and ORDER BY 1
        // sorts them by item code.
        Recordset rs = server_.db().open(sql(
            QStringLiteral("SELECT ISNULL(ItemID,''), Amount, ISNULL(DiscountCharges,0), ISNULL(DiscountMedicare,0), "
                           "ISNULL(RefNum,'') FROM BILLING..tbBillDailyBill WHERE IdNum = ? AND RevenueID = 'QF' "
                           "UNION ALL SELECT ISNULL(ItemID,''), Amount, ISNULL(DiscountCharges,0), "
                           "ISNULL(DiscountMedicare,0), ISNULL(RefNum,'') FROM BILLING..tbBillOPDailyOut "
                           "WHERE IdNum = ? AND RevenueID = 'QF' ORDER BY 1"),
            {idNum, idNum}));
        QStringList lines;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i)
                cells.append(Recordset::toText(rs.value(i)));
            lines.append(cells.join(QLatin1Char('|')));
        }
        return lines;
    }
    // The values of every call to a procedure, in order.
    QList<QVariantList> sent(const QString& procedure)
    {
        // Keeps only the bound values of each call, in call order, so tests compare arguments and
        // count calls at once.
        QList<QVariantList> values;
        for (const auto& c : connection_.callsTo(procedure))
            values.append(c.sql.values);
        return values;
    }
    // Interleaves each amount with the code at the same position, e.g. {"150","50"} and
    // {"LB","RA"} give 150, LB, 50, RA; there must be at least as many codes as amounts, and each
    // amount must parse.
    static QVariantList money(std::initializer_list<const char*> amounts, std::initializer_list<const char*> codes)
    {
        QVariantList v;
        auto code = codes.begin();
        for (const char* a : amounts)
            v << QVariant::fromValue(*Currency::parse(QLatin1String(a))) << QString::fromLatin1(*code++);
        return v;
    }
    // Groups a flat list into consecutive pairs; an odd trailing element is dropped.
    static QList<QVariantList> pairs(const QVariantList& flat)
    {
        QList<QVariantList> out;
        for (int i = 0; i + 1 < flat.size(); i += 2)
            out.append({flat[i], flat[i + 1]});
        return out;
    }
};

} // namespace

TEST_F(ComputeDiscountTest, AClassifiedInPatientGetsTheClassDiscountShownAndWrittenToTheBill)
{
    // PP −1000 is booked as a credit and never appears in the grid; the six debits do.
    for (const auto& [code, amount] : {std::pair{"RA", 2000.0}, {"LB", 500.0}, {"PH", 300.0}, {"CS", 200.0},
                                       {"MD", 1500.0}, {"US", 100.0}, {"PP", -1000.0}})
        charge(kAdm, QLatin1String(code), amount);

    ScriptedMessages messages;
    WindowDriver w = open();
    EXPECT_EQ(w.caption(), QStringLiteral("Computation of Discount"));
    EXPECT_EQ(w.text("txtPatientName"), QStringLiteral("MAGBANUA, ROSALINDA CRUZ"));
    EXPECT_EQ(w.text("txtHospNum"), kHosp);
    EXPECT_EQ(w.text("txtIdNum"), kAdm);
    EXPECT_EQ(w.text("txtQELnum"), kCase);
    EXPECT_EQ(w.text("txtRoomID"), QStringLiteral("W201"));
    EXPECT_EQ(w.text("txtCode"), QStringLiteral("C1"));
    EXPECT_FALSE(w.isVisible("cmdIsSpecial"));
    EXPECT_TRUE(w.isEnabled("cmdRecompute"));
    EXPECT_TRUE(w.isEnabled("frameCovered"));

    // The class rates of the department on what Medicare leaves; doctors' fees
    // whole; a department of no group gets nothing.
    const QStringList computed = {"CS|CENTRAL SUPPLY|200|0|60",     "MD|DOCTORS' FEES|1500|0|1500",
                                  "LB|LABORATORY|500|0|250",         "PH|PHARMACY|300|0|120",
                                  "RA|ROOM AND BOARD|2000|0|500",    "US|ULTRASOUND|100|0|0"};
    EXPECT_EQ(shown(w), computed);
    // Total 4,600 is the six debits; covered 2,430 = 60 + 1,500 + 250 + 120 + 500 + 0, with
    // doctors' fees whole and US earning nothing; to pay is 4,600 − 2,430 = 2,170.
    EXPECT_EQ(totals(w), (QStringList{"4,600.00", "0.00", "2,430.00", "2,170.00"}));
    // Opening computes at once: one charges fetch for the admission with no ER visit beside it,
    // then one load of the class rates.
    EXPECT_EQ(sent("sp_Billing_Get_ActualCharges_ForDiscount"), (QList<QVariantList>{{kAdm, QString(), 3, 1}}));
    EXPECT_EQ(sent("sp_Billing_Load_DummyDiscountTable"), (QList<QVariantList>{{"QF", "1", 1}}));
    // Each grid line is written as a negative amount with its charges and the case number, the
    // zero US line included.
    EXPECT_EQ(billLines(), (QStringList{"CS|-60|200|0|" + kCase, "LB|-250|500|0|" + kCase, "MD|-1500|1500|0|" + kCase,
                                        "PH|-120|300|0|" + kCase, "RA|-500|2000|0|" + kCase, "US|0|100|0|" + kCase}));
    EXPECT_EQ(messages.count(), 0);

    // Opened again: the saved lines, without computing.
    forms().get<frmComputeDiscount>()->unload();
    // The 1000 of laboratory added now must not show on reopening: the saved lines are read and no
    // charges are fetched.
    connection_.clearCalls();
    charge(kAdm, QStringLiteral("LB"), 1000);
    w = open();
    EXPECT_EQ(shown(w), computed);
    EXPECT_EQ(totals(w), (QStringList{"4,600.00", "0.00", "2,430.00", "2,170.00"}));
    EXPECT_TRUE(sent("sp_Billing_Get_ActualCharges_ForDiscount").isEmpty());

    // Recompute asks; No leaves everything.
    messages.reply(Msg::No);
    w.click("cmdRecompute");
    EXPECT_EQ(messages.last().prompt, QStringLiteral("All previous computed discount will be deleted.\nDo you wish to continue?"));
    EXPECT_EQ(messages.last().style, Msg::YesNo | Msg::Critical);
    EXPECT_EQ(messages.last().title, QStringLiteral("Warning!"));
    EXPECT_TRUE(w.isEnabled("cmdRecompute"));
    EXPECT_EQ(billLines().size(), 6);

    // Yes: the saved discount goes and the bill's new charges count.
    messages.reply(Msg::Yes);
    // After Yes the saved QF lines are deleted and recomputed, so LB picks up the new 1000: 1,500
    // at half gives 750; the button is then disabled.
    w.click("cmdRecompute");
    EXPECT_EQ(sent("sp_Billing_Delete_Existing_ComputedDiscount_All"), (QList<QVariantList>{{kAdm, kAdm, "QF"}}));
    EXPECT_EQ(shown(w).at(2), QStringLiteral("LB|LABORATORY|1500|0|750"));
    EXPECT_EQ(billLines().size(), 6);
    EXPECT_FALSE(w.isEnabled("cmdRecompute"));
    messages.clear();
}

TEST_F(ComputeDiscountTest, BillLinesThatCancelShowNoLineOfZero)
{
    // A charge, a correction and its reversal: the laboratory owes nothing.
    for (const auto& [code, amount] : {std::pair{"RA", 2000.0}, {"LB", 100.10}, {"LB", 200.20}, {"LB", -300.30}})
        charge(kAdm, QLatin1String(code), amount);

    ScriptedMessages messages;
    WindowDriver w = open();
    // 100.10 + 200.20 − 300.30 nets to zero to the cent, so only the room line remains.
    EXPECT_EQ(shown(w), QStringList{"RA|ROOM AND BOARD|2000|0|500"});
    EXPECT_EQ(totals(w), (QStringList{"2,000.00", "0.00", "500.00", "1,500.00"}));
    EXPECT_EQ(billLines(), QStringList{"RA|-500|2000|0|" + kCase});
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(ComputeDiscountTest, MedicareIsSpreadOverTheDepartmentsToTheCent)
{
    struct Case {
        const char* name;
        QList<std::tuple<const char*, double>> claimed;
        double covered;
        QVariantList shares;
    };
    // The covered amount sits on the first claim only and is spread by claimed amounts: 200 ×
    // 300/400 = 150 and 200 × 100/400 = 50; three equal claims over 100 give 33.33, 33.33 and the
    // remainder 33.34 on the last.
    const QList<Case> cases = {
        {"300 and 100 over 200", {{"LB", 300}, {"RA", 100}}, 200, money({"150", "50"}, {"LB", "RA"})},
        {"three equal over 100", {{"LB", 50}, {"PH", 50}, {"RA", 50}}, 100,
         money({"33.33", "33.33", "33.34"}, {"LB", "PH", "RA"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("DELETE FROM BILLING..tbBillPHICCoverage"));
        exec(QStringLiteral("DELETE FROM BILLING..tbBillDailyBill WHERE IdNum = ?"), {kAdm});
        bool first = true;
        for (const auto& [code, amount] : c.claimed) {
            charge(kAdm, QLatin1String(code), 1000);
            medicare(QLatin1String(code), amount, first ? c.covered : 0);
            first = false;
        }
        connection_.clearCalls();
        ScriptedMessages messages;
        WindowDriver w = open();
        messages.reply(Msg::Yes);
        w.click("cmdRecompute");
        // The same shares again on the second computation of the opening.
        const QList<QVariantList> expected = pairs(c.shares) + pairs(c.shares);
        // The opening computes once and the Yes recompute once more, so each case expects its
        // shares twice.
        EXPECT_EQ(sent("sp_Billing_Update_DummyDiscountTable"), expected);
        Currency sum;
        for (int r = 0; r < w.rowCount("mshDiscount"); ++r)
            sum += *Currency::parse(w.cell("mshDiscount", r, 4));
        EXPECT_EQ(sum, Currency::fromDouble(c.covered));
        messages.clear();
        // Unloaded so the next case opens a fresh window that computes again.
        forms().get<frmComputeDiscount>()->unload();
    }
}

TEST_F(ComputeDiscountTest, ASpecialArrangementIsSplitOverTheDepartmentsAndDoctorsFeesAreDiscountedWhole)
{
    // A special record with NC 200; the scripted answer below gives the bill per department as
    // 1000.
    assess(kAdm, true, 200);
    charge(kAdm, QStringLiteral("LB"), 600);
    charge(kAdm, QStringLiteral("RA"), 200);
    charge(kAdm, QStringLiteral("MD"), 150);
    // What the patient still owes the hospital, as billing works it out.
    connection_.answer(QStringLiteral("sp_Billing_Get_SeniorCitizenCharges_PerDepartment"),
                       Recordset({"Actual Charges"}, {QMetaType::fromType<double>()}, {{1000.0}}));
    ScriptedMessages messages;
    WindowDriver w = open();
    // The 1000 less the NC 200 leaves 800, split by department charges: LB gets 800 × 600/800 =
    // 600, RA 800 × 200/800 = 200; MD is discounted whole at 150.
    const QList<QVariantList> discounts = pairs(money({"600", "200", "150"}, {"LB", "RA", "MD"}));
    QList<QVariantList> sentDiscounts = sent("sp_Billing_Update_Discount_DummyDiscountTable");
    // Sorted by department code so the comparison does not depend on the order the calls were made
    // in.
    std::sort(sentDiscounts.begin(), sentDiscounts.end(), [](const QVariantList& a, const QVariantList& b) {
        return a[1].toString() < b[1].toString();
    });
    EXPECT_EQ(sentDiscounts, (QList<QVariantList>{discounts[0], discounts[2], discounts[1]}));
    // A split loads with "2", where class rates load with "1" as in the first test.
    EXPECT_EQ(sent("sp_Billing_Load_DummyDiscountTable"), (QList<QVariantList>{{"QF", "2", 1}}));
    EXPECT_EQ(billLines(), (QStringList{"LB|-600|600|0|" + kCase, "MD|-150|150|0|" + kCase, "RA|-200|200|0|" + kCase}));
    // Total 950 (600 + 200 + 150), all of it covered, nothing left to pay.
    EXPECT_EQ(totals(w), (QStringList{"950.00", "0.00", "950.00", "0.00"}));
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(ComputeDiscountTest, TheSplitLeavesItsRoundingOnTheLastDepartment)
{
    // NC 100 on three departments of 100 each, a 300 bill.
    assess(kAdm, true, 100);
    for (const char* code : {"LB", "PH", "RA"})
        charge(kAdm, QLatin1String(code), 100);
    ScriptedMessages messages;
    open();
    // The bill is 300; 200 over three equal departments.
    const auto values = sent("sp_Billing_Update_Discount_DummyDiscountTable");
    ASSERT_EQ(values.size(), 3);
    Currency sum;
    QList<Currency> each;
    for (const QVariantList& v : values) {
        each.append(v[0].value<Currency>());
        sum += each.last();
    }
    EXPECT_EQ(sum, Currency::fromInt(200));
    // 200 / 3 gives 66.67 for the first two; the last takes what is left, 66.66, so the sum is
    // exactly 200.
    EXPECT_EQ(each.mid(0, 2), (QList<Currency>{*Currency::parse("66.67"), *Currency::parse("66.67")}));
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(ComputeDiscountTest, WithoutAnArrangementWorthSplittingTheClassDiscountIsLoaded)
{
    struct Case {
        const char* name;
        bool special;
        QVariant nc;
    };
    // None of these is worth splitting: NC 0, no special flag, or a null NC. Each falls back to
    // class rates, loaded once on opening and once on recompute; each case adds a newer record, so
    // the case's values are the latest.
    for (const Case& c : {Case{"NC 0", true, 0}, Case{"not special", false, 500}, Case{"NC missing", true, QVariant()}}) {
        SCOPED_TRACE(c.name);
        assess(kAdm, c.special, c.nc);
        charge(kAdm, QStringLiteral("LB"), 100);
        // LB charges accumulate over the cases; only the written discount is cleared, so each
        // opening computes afresh instead of reading saved lines.
        exec(QStringLiteral("DELETE FROM BILLING..tbBillDailyBill WHERE RevenueID = 'QF'"));
        connection_.clearCalls();
        ScriptedMessages messages;
        WindowDriver w = open();
        messages.reply(Msg::Yes);
        w.click("cmdRecompute");
        EXPECT_TRUE(sent("sp_Billing_Update_Discount_DummyDiscountTable").isEmpty());
        EXPECT_EQ(sent("sp_Billing_Load_DummyDiscountTable"), (QList<QVariantList>{{"QF", "1", 1}, {"QF", "1", 1}}));
        messages.clear();
        forms().get<frmComputeDiscount>()->unload();
    }
}

TEST_F(ComputeDiscountTest, AZeroBillStopsTheComputationAndARecomputeClearsTheScreen)
{
    charge(kAdm, QStringLiteral("LB"), 400);
    ScriptedMessages messages;
    WindowDriver w = open();
    // The opening wrote a discount line for the 400 of laboratory.
    ASSERT_EQ(billLines().size(), 1);

    // Then Medicare covers the whole bill of a special arrangement.
    assess(kAdm, true, 100);
    // Medicare now covers all 400, so under the arrangement the hospital bill is zero; the
    // recompute has already deleted the old lines by then, so the bill ends with no discount and
    // the grid and labels are cleared.
    medicare(QStringLiteral("LB"), 400, 400);
    messages.reply(Msg::Yes);
    w.click("cmdRecompute");
    EXPECT_EQ(messages.last().prompt, QStringLiteral("Total Hospital Bill is zero (0) therefore no more discount is needed."));
    EXPECT_EQ(messages.last().style, Msg::Information);
    EXPECT_EQ(messages.last().title, QStringLiteral("Information"));
    EXPECT_TRUE(sent("sp_Billing_Load_DummyDiscountTable").size() == 1);  // the opening's only
    EXPECT_TRUE(billLines().isEmpty());
    EXPECT_EQ(w.rowCount("mshDiscount"), 0);
    EXPECT_EQ(w.text("lblTotalCovered"), QString());
    EXPECT_EQ(w.text("lblQFS"), QString());
    // The work table keeps the charges and the Medicare share.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM BILLING..tbDummyDiscountTable WHERE RevenueID = 'LB' "
                                   "AND ActualCharges = 400 AND Medicare = 400")),
              1);
}

TEST_F(ComputeDiscountTest, TheKindOfAdmissionChoosesTheModesWhileEachBillStandsAlone)
{
    // An ER visit on the day of admission, just before it.
    exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, RoomID, PatientClass) "
                        "VALUES ('250002', ?, '2024-06-10 10:00:00.000', 'W202', 'S')"),
         {kHosp});
    // ER visit 0000901B at 08:00, the same day and two hours before the 10:00 admission 250002;
    // 0000902B is a plain out-patient visit two days later.
    exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbOutPatient (IdNum, HospNum, AdmDate, OPDType, PatientType) "
                        "VALUES ('0000901B', ?, '2024-06-10 08:00:00.000', 'E', 'S'), "
                        "('0000902B', ?, '2024-06-12 08:00:00.000', 'O', 'S')"),
         {kHosp, kHosp});
    charge(QStringLiteral("250002"), QStringLiteral("LB"), 1000);
    charge(QStringLiteral("0000901B"), QStringLiteral("LB"), 300);
    charge(QStringLiteral("0000902B"), QStringLiteral("LB"), 80);

    struct Case {
        QString idNum;
        QVariantList fill;
        QVariantList bill;
        QString actual;
    };
    // The modes the two procedures receive: 3 and 6 for a plain admission, 4 and 7 with the ER
    // visit's number beside it, 7 and 10 for an out-patient visit. The actual column shows only
    // the stay's own charges (1000, 500, 80), never the ER's 300.
    const QList<Case> cases = {
        // The visit's charges stay on the visit's own bill.
        {"250002", {"250002", "0000901B", 4, 1}, {"250002", "0000901B", 7}, "1000"},
        {kAdm, {kAdm, "", 3, 1}, {kAdm, "", 6}, "500"},
        {"0000902B", {"0000902B", "", 7, 1}, {"0000902B", "", 10}, "80"},
    };
    charge(kAdm, QStringLiteral("LB"), 500);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.idNum.toStdString());
        // A special record with NC 10 for each stay, so the bill-per-department call is made and
        // can be checked.
        assess(c.idNum, true, 10);
        connection_.clearCalls();
        ScriptedMessages messages;
        WindowDriver w = open(kHosp, c.idNum);
        EXPECT_EQ(sent("sp_Billing_Get_ActualCharges_ForDiscount"), (QList<QVariantList>{c.fill}));
        EXPECT_EQ(sent("sp_Billing_Get_SeniorCitizenCharges_PerDepartment"), (QList<QVariantList>{c.bill}));
        EXPECT_EQ(w.cell("mshDiscount", 0, 3), c.actual);
        // Exactly one discount line lands on the chosen stay's own bill.
        EXPECT_EQ(billLines(c.idNum).size(), 1);
        forms().get<frmComputeDiscount>()->unload();
    }
}

TEST_F(ComputeDiscountTest, ASpecialAssessmentShowsTheClassRatesOnScreenWhileBillingKeepsTheSplit)
{
    // A special record with NC 300 plus an interview, so the NC panel has something to show.
    assess(kAdm, true, 300);
    interview(kAdm);
    for (const auto& [code, amount] : {std::pair{"RA", 400.0}, {"LB", 200.0}, {"MD", 150.0}, {"US", 100.0}})
        charge(kAdm, QLatin1String(code), amount);

    struct Case {
        const char* room;
        const char* lab;    // LB 200 at the procedures rate
        const char* roomRate;  // RA 400 at the room rate
    };
    // The room as stored: exactly "OPD" gives the laboratory 40 of 200 and the room nothing; "opd"
    // and " OPD" do not match and get the regular rates, 100 of each.
    for (const Case& c : {Case{"OPD", "40", "0"}, Case{"opd", "100", "100"}, Case{" OPD", "100", "100"}}) {
        SCOPED_TRACE(c.room);
        exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET RoomID = ? WHERE IdNum = ?"), {c.room, kAdm});
        exec(QStringLiteral("DELETE FROM BILLING..tbBillDailyBill WHERE RevenueID = 'QF'"));
        ScriptedMessages messages;
        WindowDriver w = open();
        EXPECT_TRUE(w.isVisible("cmdIsSpecial"));
        EXPECT_EQ(shown(w), (QStringList{QStringLiteral("MD|DOCTORS' FEES|150|0|150"),
                                         QStringLiteral("LB|LABORATORY|200|0|") + c.lab,
                                         QStringLiteral("RA|ROOM AND BOARD|400|0|") + c.roomRate,
                                         QStringLiteral("US|ULTRASOUND|100|0|0")}));
        // Billing holds the split: the bill (700) less the NC, doctors' fees whole.
        Currency billed;
        // Billing holds the split whatever the screen shows: RA 400 + LB 200 + US 100 = 700, less
        // NC 300 is 400, plus MD 150 whole, so the QF amounts sum to −550.
        for (const QString& line : billLines())
            billed += *Currency::parse(line.section(QLatin1Char('|'), 1, 1));
        EXPECT_EQ(billed, -Currency::fromInt(400 + 150));

        // The NC panel comes into view with the assessment's NC.
        EXPECT_FALSE(w.isVisible("txtNC"));
        w.click("cmdIsSpecial");
        EXPECT_TRUE(w.isVisible("txtNC"));
        EXPECT_EQ(w.text("txtNC"), QStringLiteral("300"));
        // The special panel shows the same 550 the bill holds.
        EXPECT_EQ(w.text("txtQFSSpecial"), QStringLiteral("550"));
        forms().get<frmComputeDiscount>()->unload();
    }
}

TEST_F(ComputeDiscountTest, LargeTotalsAreGroupedAndToPayIgnoresMedicare)
{
    charge(kAdm, QStringLiteral("OX"), 1234567.5);
    medicare(QStringLiteral("OX"), 1000, 1000);
    ScriptedMessages messages;
    WindowDriver w = open();
    // OX belongs to no group, so nothing is covered; to pay is the actual total less the discount
    // only, so Medicare's 1,000.00 does not reduce it.
    EXPECT_EQ(totals(w), (QStringList{"1,234,567.50", "1,000.00", "0.00", "1,234,567.50"}));
}

// The header names the class the lines are computed under: the patient's, which holds.
TEST_F(ComputeDiscountTest, AnAdmissionWithoutARecordIsShownWithThePatientsClass)
{
    // Another admission of the same patient, assessed only through the tool.
    exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, RoomID, PatientClass) "
                        "VALUES ('250009', ?, '2024-06-12 10:00:00.000', 'W209', 'S')"),
         {kHosp});
    // 250009 has only an interview, marked special by hand. The header still takes C1 and the case
    // number from the patient, and the lines use class rates, 200 of laboratory at half is 100 and
    // MD 50 whole, not a split.
    interview(QStringLiteral("250009"));
    exec(QStringLiteral("UPDATE QEL..tbQELAssessment SET IsSpecial = 1 WHERE IdNum = '250009'"));
    charge(QStringLiteral("250009"), QStringLiteral("LB"), 200);
    charge(QStringLiteral("250009"), QStringLiteral("MD"), 50);
    ScriptedMessages messages;
    WindowDriver w = open(kHosp, QStringLiteral("250009"));
    EXPECT_EQ(w.text("txtPatientName"), QStringLiteral("MAGBANUA, ROSALINDA CRUZ"));
    EXPECT_EQ(w.text("txtHospNum"), kHosp);
    EXPECT_EQ(w.text("txtRoomID"), QStringLiteral("W209"));
    EXPECT_EQ(w.text("txtIdNum"), QStringLiteral("250009"));
    EXPECT_EQ(w.text("txtQELnum"), QStringLiteral("2024-900001"));
    EXPECT_EQ(w.text("txtCode"), QStringLiteral("C1"));
    EXPECT_EQ(shown(w), (QStringList{"MD|DOCTORS' FEES|50|0|50", "LB|LABORATORY|200|0|100"}));
}

TEST_F(ComputeDiscountTest, AFailingStepRollsTheWholeComputationBack)
{
    charge(kAdm, QStringLiteral("LB"), 400);
    ScriptedMessages messages;
    WindowDriver w = open();
    const QStringList before = shown(w);
    ASSERT_EQ(billLines().size(), 1);

    // The load fails after the recompute's delete has run, so both must be undone together.
    connection_.failOn(QStringLiteral("sp_Billing_Load_DummyDiscountTable"), QStringLiteral("Deadlock victim."));
    messages.reply(Msg::Yes);
    w.click("cmdRecompute");
    EXPECT_TRUE(messages.last().prompt.contains(QStringLiteral("Deadlock victim.")));
    EXPECT_EQ(billLines().size(), 1);  // the delete went back too
    EXPECT_EQ(shown(w), before);
    // Exactly one rollback appears in the connection's trail.
    EXPECT_EQ(connection_.trail().filter(QStringLiteral("rollback")).size(), 1);
}

TEST_F(ComputeDiscountTest, SharesThatWouldDivideByZeroAreNotSentAndTheUserIsTold)
{
    // Medicare items that add up to 0.
    charge(kAdm, QStringLiteral("LB"), 400);
    // Claimed 0 but covered 100: spreading by claims would divide by zero, so no share is sent and
    // the user is told, while the class discount is still written.
    medicare(QStringLiteral("LB"), 0, 100);
    ScriptedMessages messages;
    WindowDriver w = open();
    EXPECT_TRUE(messages.last().prompt.startsWith(QStringLiteral("The Medicare items of this admission add up to zero")));
    EXPECT_TRUE(sent("sp_Billing_Update_DummyDiscountTable").isEmpty());
    EXPECT_EQ(billLines().size(), 1);

    // Departments without doctors' fees that add up to 0 under an arrangement.
    exec(QStringLiteral("DELETE FROM BILLING..tbBillPHICCoverage"));
    // Net department charges become LB 0, PH −300 and RA 300, summing to zero without MD; the
    // split over them would divide by zero, so it is skipped and the class rates load with "1".
    charge(kAdm, QStringLiteral("PH"), -400);
    charge(kAdm, QStringLiteral("LB"), -400);
    charge(kAdm, QStringLiteral("RA"), 300);
    charge(kAdm, QStringLiteral("PH"), 100);
    assess(kAdm, true, 10);
    connection_.answer(QStringLiteral("sp_Billing_Get_SeniorCitizenCharges_PerDepartment"),
                       Recordset({"Actual Charges"}, {QMetaType::fromType<double>()}, {{500.0}}));
    messages.clear();
    messages.reply(Msg::Yes);
    w.click("cmdRecompute");
    EXPECT_TRUE(messages.last().prompt.startsWith(QStringLiteral("The charges without doctors' fees add up to zero")));
    EXPECT_TRUE(sent("sp_Billing_Update_Discount_DummyDiscountTable").isEmpty());
    EXPECT_EQ(sent("sp_Billing_Load_DummyDiscountTable").last(), (QVariantList{"QF", "1", 1}));
}

TEST_F(ComputeDiscountTest, TheWindowKeepsItsPatientAndClosingHandsBackAFreshList)
{
    charge(kAdm, QStringLiteral("LB"), 100);
    ScriptedMessages messages;
    forms().get<mdiQEL>()->show();
    frmListPatient* list = forms().get<frmListPatient>();
    WindowDriver w = open();
    ASSERT_TRUE(list->isLoaded());

    // The command again, with another patient in the list: the same window, same patient.
    list->setIDNUM(QStringLiteral("240001"));
    forms().get<frmComputeDiscount>()->show();
    EXPECT_EQ(w.text("txtIdNum"), kAdm);
    EXPECT_EQ(connection_.callsTo(QStringLiteral("sp_QEL_GetPatientInfo")).size(), 1);

    // Exit unloads the window and leaves the list loaded, visible and with no current patient.
    w.click("cmdExit");
    EXPECT_FALSE(forms().get<frmComputeDiscount>()->isLoaded());
    EXPECT_TRUE(list->isLoaded());
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->IDNUM(), QString());
    EXPECT_EQ(list->HospNum(), QString());
}

TEST_F(ComputeDiscountTest, TheToolsSpecialFlagFollowsTheLatestRecordOfTheAdmission)
{
    interview(kAdm);
    // Reads the interview row as "flag/NC", with a null NC read as 0.
    const auto special = [&] {
        Recordset rs = server_.db().open(
            sql(QStringLiteral("SELECT IsSpecial, ISNULL(NC, 0) FROM QEL..tbQELAssessment WHERE IdNum = ?"), {kAdm}));
        return QStringLiteral("%1/%2").arg(rs.text(0), rs.text(1));
    };
    EXPECT_EQ(special(), QStringLiteral("0/0"));
    // Backdating the setup's record makes the new special one the latest, and the interview row
    // follows it at once, NC edits included; once it is deleted, the row falls back to the setup's
    // non-special record.
    exec(QStringLiteral("UPDATE QEL..tbQELAssessmentReferral SET AssessDate = '2024-01-01' WHERE IDNum = ?"), {kAdm});
    assess(kAdm, true, 700);
    EXPECT_EQ(special(), QStringLiteral("1/700"));
    exec(QStringLiteral("UPDATE QEL..tbQELAssessmentReferral SET NC = 650 WHERE IsSpecial = 1"));
    EXPECT_EQ(special(), QStringLiteral("1/650"));
    exec(QStringLiteral("DELETE FROM QEL..tbQELAssessmentReferral WHERE IsSpecial = 1"));
    EXPECT_EQ(special(), QStringLiteral("0/0"));
    // A new interview takes the arrangement of the record there is.
    assess(kAdm, true, 300);
    interview(kAdm, QDateTime(QDate(2024, 6, 12), QTime(10, 0)));
    // Both interview rows now read special with NC 300: the new one takes it on insert, the older
    // one by following the latest record.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM QEL..tbQELAssessment WHERE IdNum = ? AND IsSpecial = 1 "
                                   "AND NC = 300"),
                    {kAdm}),
              2);
}

TEST_F(ComputeDiscountTest, FromTheMenuForAClassifiedPatientWhileTheListStaysInUse)
{
    charge(kAdm, QStringLiteral("RA"), 1000);
    // An unclassified in-patient beside her.
    exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, Sex) "
                        "VALUES ('09000002', 'DIZON', 'PEDRO', 'M')"));
    addAdmission(QStringLiteral("250002"), QStringLiteral("09000002"), QStringLiteral("P"));
    ScriptedMessages messages;
    forms().get<mdiQEL>()->show();
    frmListPatient* list = forms().get<frmListPatient>();
    WindowDriver l(list->window());
    const auto pick = [&](const QString& hospNum, const QString& idNum) {
        l.type("txtHospNum", hospNum);
        // Option 0 of the patient type and the row click make the stay current; a failing ASSERT
        // leaves only the lambda, not the test.
        l.click(Form::indexedName(QStringLiteral("optPatientType"), 0));
        l.clickItem("lvwSearchPatient", idNum);
        ASSERT_EQ(list->IDNUM(), idNum);
    };
    const auto command = [] { forms().get<mdiQEL>()->menuItem(QStringLiteral("mnuComputeDiscount"))->trigger(); };

    pick(QStringLiteral("09000002"), QStringLiteral("250002"));
    command();
    // An unclassified in-patient gets this message and no discount window.
    EXPECT_EQ(messages.last().prompt, QStringLiteral("You have not yet entered a classification for the patient."));
    EXPECT_FALSE(forms().get<frmComputeDiscount>()->isLoaded());

    pick(kHosp, kAdm);
    command();
    ASSERT_TRUE(forms().get<frmComputeDiscount>()->isVisible());
    WindowDriver w(forms().get<frmComputeDiscount>()->window());
    // 1000 of room at C1's 0.25 is 250.
    EXPECT_EQ(w.text("lblTotalCovered"), QStringLiteral("250.00"));

    // Back in the list the user picks somebody else; the window keeps its patient.
    pick(QStringLiteral("09000002"), QStringLiteral("250002"));
    EXPECT_EQ(w.text("txtIdNum"), kAdm);
    messages.reply(Msg::Yes);
    w.click("cmdRecompute");
    // The recompute acts on the window's patient, not on the one now current in the list.
    EXPECT_EQ(sent("sp_Billing_Delete_Existing_ComputedDiscount_All"), (QList<QVariantList>{{kAdm, kAdm, "QF"}}));
    EXPECT_EQ(billLines().size(), 1);
    messages.clear();
}

TEST_F(ComputeDiscountTest, ASearchThatLeavesNobodyCurrentOpensNoDiscount)
{
    charge(kAdm, QStringLiteral("RA"), 1000);
    ScriptedMessages messages;
    mdiQEL* frame = forms().get<mdiQEL>();
    frmListPatient* list = pickInMainWindow();
    WindowDriver l(list->window());
    ASSERT_FALSE(list->QELID().isEmpty());
    // A new search: nobody is current, whatever was picked before.
    l.type("txtHospNum", QStringLiteral("09999999"));
    l.click("cmdSearch");
    // A search for an unknown number leaves no current patient, even though a stay was picked
    // before.
    ASSERT_TRUE(list->HospNum().isEmpty());
    frame->menuItem(QStringLiteral("mnuComputeDiscount"))->trigger();
    EXPECT_EQ(messages.last().prompt, QStringLiteral("Select patient from the list first."));
    EXPECT_FALSE(forms().get<frmComputeDiscount>()->isLoaded());
    messages.clear();
}

TEST_F(ComputeDiscountTest, CancelLeavesTheListInTheMainWindowOnTheSamePatientForTheNextCommand)
{
    charge(kAdm, QStringLiteral("RA"), 1000);
    ScriptedMessages messages;
    mdiQEL* frame = forms().get<mdiQEL>();
    frmListPatient* list = pickInMainWindow();
    WindowDriver l(list->window());
    ASSERT_EQ(list->IDNUM(), kAdm);
    // Text typed into the search box, which the fresh list must empty.
    l.type("txtHospNum", kHosp);  // a search box the fresh list empties
    frame->menuItem(QStringLiteral("mnuComputeDiscount"))->trigger();
    ASSERT_TRUE(forms().get<frmComputeDiscount>()->isVisible());

    WindowDriver(forms().get<frmComputeDiscount>()->window()).click("cmdExit");
    // Back in the event loop: the windows closed are gone.
    QApplication::processEvents();
    // Deferred deletes are flushed between event passes so the closed windows are really gone
    // before the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_FALSE(forms().get<frmComputeDiscount>()->isLoaded());

    // Inside the main window, filling it, as at start.
    auto* area = frame->control<QMdiArea>(QStringLiteral("MDIArea"));
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(area->subWindowList(), QList<QMdiSubWindow*>{qobject_cast<QMdiSubWindow*>(list->frame())});
    EXPECT_TRUE(list->frame()->isVisibleTo(frame->window()));
    // The list is the only sub-window and fills the area's viewport, as at start.
    EXPECT_EQ(list->frame()->geometry(), area->viewport()->rect());
    // Two loads: the first pick, then the fresh list's search with all three filters empty.
    EXPECT_EQ(connection_.callsTo(QStringLiteral("sp_QEL_LoadInPatient")).size(), 2) << "searched afresh";
    EXPECT_EQ(connection_.callsTo(QStringLiteral("sp_QEL_LoadInPatient")).last().sql.values,
              (QVariantList{QString(), QString(), QString()}))
        << "as at start";
    EXPECT_EQ(l.text("txtHospNum"), QString());
    // The patient stays current and highlighted.
    EXPECT_EQ(list->IDNUM(), kAdm);
    EXPECT_EQ(list->HospNum(), kHosp);
    ReportListView* rows = list->lvwSearchPatient();
    ASSERT_GE(rows->selectedRow(), 0);
    EXPECT_EQ(rows->text(rows->selectedRow(), 0), kAdm);

    ModalDriver driver;
    QString computedFor;
    driver.onNextModal([&](ModalWindow& nc) {
        computedFor = nc.text(QStringLiteral("txtIDNum"));
        nc.close();
    });
    // The next command acts on the same stay: the NC window opens on its number and there is no
    // intake-sheet message.
    frame->menuItem(QStringLiteral("mnuComputeNC"))->trigger();
    driver.waitForModals();
    EXPECT_EQ(computedFor, kAdm);
    EXPECT_FALSE(messages.prompts().contains(QStringLiteral("Patient don't have Intake Sheet")));
}

TEST_F(ComputeDiscountTest, AClassThatNoLongerHeldOnTheStaysDateEarnsNoDiscountLineDoctorsFeesIncluded)
{
    // Another stay of hers, admitted two days ago, without a record of its own.
    const QString stay = QStringLiteral("250003");
    // Another stay of hers with no record of its own, so only the expiry on the master record
    // decides whether her class holds.
    addAdmission(stay, kHosp, QStringLiteral("S"));
    for (const auto& [code, amount] : {std::pair{"RA", 2000.0}, {"LB", 500.0}, {"MD", 1500.0}})
        charge(stay, QLatin1String(code), amount);

    struct Case {
        const char* name;
        QVariant expiry;  // of her class on the patient record
        bool holds;
    };
    // Any expiry before today fails, even one that fell after the admission (yesterday); today and
    // no expiry at all hold.
    const QList<Case> cases = {
        {"expired months before the admission", today().addDays(-90), false},
        {"expired the day before the admission", today().addDays(-3), false},
        {"expired yesterday, since the admission", today().addDays(-1), false},
        {"expiring today", today(), true},
        {"given without an expiry", QVariant(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET QELDiscountExpiry = ? WHERE HospNum = ?"), {c.expiry, kHosp});
        ScriptedMessages messages;
        if (!c.holds) {
            // The assessment window reports the expiry too; it is unloaded before the menu
            // command.
            WindowDriver record = ARRTest::open(kHosp, stay);
            EXPECT_TRUE(record.text("lblStatus").startsWith(QStringLiteral("Classification has expired last ")));
            arr()->unload();
        }

        WindowDriver w = computeFromMenu(stay);
        ASSERT_TRUE(forms().get<frmComputeDiscount>()->isVisible());
        if (c.holds) {
            // Holding: 500 × 0.5 = 250, MD 1,500 whole, 2,000 × 0.25 = 500, so 2,250.00 is
            // covered.
            EXPECT_EQ(billLines(stay), (QStringList{"LB|-250|500|0|" + kCase, "MD|-1500|1500|0|" + kCase,
                                                    "RA|-500|2000|0|" + kCase}));
            EXPECT_EQ(w.text("lblTotalCovered"), QStringLiteral("2,250.00"));
        } else {
            EXPECT_EQ(billLines(stay), QStringList());
            // Expired: every line is 0, doctors' fees included, and nothing is written to the
            // bill.
            EXPECT_EQ(shown(w), (QStringList{"MD|DOCTORS' FEES|1500|0|0", "LB|LABORATORY|500|0|0",
                                             "RA|ROOM AND BOARD|2000|0|0"}));
            EXPECT_EQ(totals(w), (QStringList{"4,000.00", "0.00", "0.00", "4,000.00"}));
        }
        EXPECT_EQ(messages.count(), 0);
        w.click("cmdExit");
        // QF lines are cleared so the next case computes afresh.
        exec(QStringLiteral("DELETE FROM BILLING..tbBillDailyBill WHERE RevenueID = 'QF'"));
    }
}

TEST_F(ComputeDiscountTest, ASpecialArrangementLeavesTheStatementOwingTheCounterpartToTheCentavo)
{
    // She came in through the ER; its fee was paid on the visit's own bill.
    const QString er = QStringLiteral("0000901B");
    const QDateTime admitted(today().addDays(-2), QTime(9, 30));
    // An ER visit three hours before the admission, discharged at admission with disposition '2';
    // its fee is paid off by PP −500 on its own bill.
    exec(QStringLiteral("INSERT INTO PATIENT_DATA..tbOutPatient (IdNum, HospNum, AdmDate, DcrDate, OPDType, PatientType, "
                        "Disposition) VALUES (?, ?, ?, ?, 'E', 'S', '2')"),
         {er, kHosp, admitted.addSecs(-3 * 3600), admitted});
    charge(er, QStringLiteral("ER"), 500);
    charge(er, QStringLiteral("PP"), -500);
    for (const auto& [code, amount] : {std::pair{"RA", 12000.0}, {"LB", 6000.10}, {"PH", 8000.35}, {"CS", 3000.0},
                                       {"MD", 10000.0}})
        charge(kAdm, QLatin1String(code), amount);
    medicare(QStringLiteral("RA"), 12000, 4000);
    medicare(QStringLiteral("PH"), 8000.35, 3140);
    hmo(QStringLiteral("RA"), 6000);
    hmo(QStringLiteral("LB"), 2472);
    hmo(QStringLiteral("MD"), 1000);
    assess(kAdm, true, 4500);

    ScriptedMessages messages;
    // Charges come to 39,000.45, of which 29,000.45 are not doctors' fees; less PHIC 7,140 and HMO
    // 8,472 that leaves 13,388.45, and less the 4,500 counterpart 8,888.45 to spread. MD 10,000
    // less HMO 1,000 gives 9,000, so 17,888.45 is covered and 21,112.00 is left to pay.
    WindowDriver w = computeFromMenu(kAdm);
    ASSERT_TRUE(forms().get<frmComputeDiscount>()->isVisible());
    // What she owes of the hospital's charges after PHIC and the HMO, less the
    // counterpart, spread over the departments; the doctor's fee as far as the HMO leaves it.
    EXPECT_EQ(totals(w), (QStringList{"39,000.45", "7,140.00", "17,888.45", "21,112.00"}));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM BILLING..tbBillDailyBill Q WHERE Q.IdNum = ? "
                                   "AND Q.RevenueID = 'QF' AND NOT EXISTS (SELECT 1 FROM BILLING..tbBillDailyBill B "
                                   "WHERE B.IdNum = Q.IdNum AND B.RevenueID = Q.ItemID AND B.DrCr = 'D')"),
                    {kAdm}),
              0)
        << "a discount of a charge the bill does not carry";
    // The ER visit's own bill gets no discount.
    EXPECT_EQ(billLines(er), QStringList());
    w.click("cmdExit");

    const QStringList statement = statementFromMenu(kAdm);
    // The balance is 39,000.45 − 7,140 − 9,472 − 17,888.45 = 4,500.00, exactly the NC.
    EXPECT_TRUE(statement.contains(QStringLiteral("LESS: CLASS DISCOUNT -17,888.45"))) << statement.join('\n').toStdString();
    EXPECT_TRUE(statement.contains(QStringLiteral("BALANCE DUE 4,500.00"))) << statement.join('\n').toStdString();
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(ComputeDiscountTest, AClassDiscountNeverTakesALinePastWhatPhicAndTheHmoLeaveOfIt)
{
    for (const auto& [code, amount] : {std::pair{"RA", 2000.0}, {"LB", 500.0}, {"MD", 1500.0}})
        charge(kAdm, QLatin1String(code), amount);
    medicare(QStringLiteral("RA"), 2000, 1000);
    hmo(QStringLiteral("RA"), 800);   // she owes 200 of the room: a quarter of what PHIC leaves would be 250
    hmo(QStringLiteral("LB"), 100);   // she owes 400: half of it stays the class's 250
    hmo(QStringLiteral("MD"), 1000);

    ScriptedMessages messages;
    WindowDriver w = computeFromMenu(kAdm);
    ASSERT_TRUE(forms().get<frmComputeDiscount>()->isVisible());
    // RA's class discount of 250 is held to the 200 she owes, and PHIC's 1000 goes to its Medicare
    // column; LB's 250 stays under the 400 she owes; MD is discounted to the 500 the HMO leaves.
    // Covered: 950.
    EXPECT_EQ(billLines(kAdm), (QStringList{"LB|-250|500|0|" + kCase, "MD|-500|1500|0|" + kCase,
                                            "RA|-200|2000|1000|" + kCase}));
    EXPECT_EQ(w.text("lblTotalCovered"), QStringLiteral("950.00"));
    EXPECT_EQ(messages.count(), 0);
}
