// The account partition on the demo hospital: loading a saved partition,
// entering accounts and shares, moving doctors' fees, the checks and the save
// in one transaction, the reset and the audit remarks.
#include "support/EmbeddedServer.h"
#include "support/LoggedOnSession.h"
#include "support/ModalDriver.h"
#include "support/ScriptedMessages.h"

#include "accounts/PartitionAmounts.h"
#include "accounts/frmTransferAccount.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "shell/Globals.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

using PartitionAmounts::leadingValue;
using PartitionAmounts::shownAmount;

class Partition : public EmbeddedServerTest {
protected:
    void SetUp() override
    {
        // An open session of E0101 to take the audit remarks.
        run("INSERT INTO BILLING..tbBilling_UserLogin (EmployeeID, LoginDate, Remarks) VALUES ('E0101', GETDATE(), '')");
    }
    void TearDown() override
    {
        // A test may have closed the form already, so it is unloaded only if still loaded. Pending
        // events are processed before the members are destroyed.
        if (window()->isLoaded())
            window()->unload();
        QApplication::processEvents();
    }

    QVariantList row(const QString& statement, const QVariantList& values = {})
    {
        Recordset rs = db().open(sql(statement, values));
        // An empty list when the query returns no row.
        return rs.eof() ? QVariantList() : rs.rows().first();
    }
    QString value(const QString& statement, const QVariantList& values = {})
    {
        const QVariantList r = row(statement, values);
        // "<no row>" rather than an empty string, so a missing row is visible in a failed
        // assertion.
        return r.isEmpty() ? QStringLiteral("<no row>") : Recordset::toText(r.first());
    }
    void run(const QString& statement, const QVariantList& values = {}) { db().execute(sql(statement, values)); }

    static frmTransferAccount* window() { return forms().get<frmTransferAccount>(); }

    // The demo's partitioned admission (the one without an invoice), or a
    // company-charged admission that is not partitioned.
    QString partitioned()
    {
        // IsPrimary = 0 selects a non-primary partition row, and NOT EXISTS drops admissions with
        // an invoiced ledger line.
        return value("SELECT P.IDNum FROM BILLING..tbParsPartition P WHERE P.IsPrimary = 0 AND NOT EXISTS "
                     "(SELECT 1 FROM BILLING..tbparsledger L WHERE L.IDNum = P.IDNum AND L.InvoiceNum IS NOT NULL)");
    }
    QString invoiced()
    {
        // Any admission with an invoice on its ledger; the reset test expects it to be refused.
        return value("SELECT IDNum FROM BILLING..tbparsledger WHERE InvoiceNum IS NOT NULL");
    }
    // An admission charged to a company with no partition (none of those the
    // tests type), its doctors' fees made one line of 1500 and its other
    // charges 1000.
    QString singleAccount()
    {
        // ORDER BY IDNum returns the same lowest admission on every call, which is why the looped
        // tests reset or write nothing between cases.
        const QString id = value("SELECT M.IDNum FROM BILLING..tbparsmaster M JOIN PATIENT_DATA..tbPatient P ON P.IdNum = M.IDNum "
                                 "WHERE M.AccountNum NOT LIKE 'CDF-%' AND M.AccountNum NOT IN ('HMO-INTL', 'HMO-MEDI', 'HMO-OLD1') "
                                 "AND M.ismultiple = 0 AND P.DcrDate IS NULL ORDER BY M.IDNum");
        // The admission's daily bill is replaced with two lines: a 1500 MD fee and 1000 for the
        // room, a bill of 2500.
        run("DELETE FROM BILLING..tbBillDailyBill WHERE IdNum = ?", {id});
        run("INSERT INTO BILLING..tbBillDailyBill (IdNum, HospNum, TransDate, RevenueID, ItemID, Description, Quantity, "
            "Amount, DrCr) SELECT IdNum, HospNum, AdmDate, 'MD', 'DR0001', 'PROFESSIONAL FEE', 1, 1500, 'D' "
            "FROM PATIENT_DATA..tbPatient WHERE IdNum = ?", {id});
        run("INSERT INTO BILLING..tbBillDailyBill (IdNum, HospNum, TransDate, RevenueID, ItemID, Description, Quantity, "
            "Amount, DrCr) SELECT IdNum, HospNum, AdmDate, 'RA', 'R1', 'ROOM AND BOARD', 1, 1000, 'D' "
            "FROM PATIENT_DATA..tbPatient WHERE IdNum = ?", {id});
        return id;
    }
    QString hospNumOf(const QString& idNum)
    {
        return value("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IdNum = ?", {idNum});
    }

    WindowDriver open(const QString& idNum)
    {
        // The admission and hospital numbers are set before show().
        window()->AdmissionNumber = idNum;
        window()->HospNum = hospNumOf(idNum);
        window()->show();
        return WindowDriver(window()->window());
    }

    // Types a code into an account box and leaves it for the hospital share,
    // answering the company search when it opens.
    void enterAccount(WindowDriver& w, int slot, const QString& code, const QString& choose = QString(),
                      bool expectSearch = true)
    {
        // The driver is armed before typing because leaving the box opens the company search as a
        // modal. An empty choose cancels it; otherwise the named company is double-clicked. Codes
        // that open no search pass expectSearch false.
        ModalDriver driver;
        if (expectSearch) {
            driver.onNextModal([choose](ModalWindow& search) {
                if (choose.isEmpty())
                    search.click("cmdCancel");
                else
                    search.doubleClickItem("lstCompany", choose);
            });
        }
        if (slot != frmTransferAccount::kPrimary)
            w.find<QTabWidget>("SSTab1")->setCurrentIndex(slot < 3 ? slot : slot - 1);
        w.type(Form::indexedName("txtAccount", slot), code);
        w.type("txtIDNum", QString());  // a locked box: only the focus moves
        // Processes the events from the leave, and from any search, before the caller checks the
        // boxes.
        QApplication::processEvents();
    }

    QString remarks()
    {
        // The newest open login row of E0101, whose remarks gather the form's audit notes, each
        // ending with ';'.
        return value("SELECT Remarks FROM BILLING..tbBilling_UserLogin WHERE EmployeeID = 'E0101' AND LogOutDate IS NULL "
                     "ORDER BY LoginID DESC");
    }

    LoggedOnSession session{db()};
    Forms registry;
    ScriptedMessages messages;
};

TEST_F(Partition, ASavedPartitionComesBackInItsSlotsWithTheRemainders)
{
    const QString id = partitioned();
    WindowDriver w = open(id);
    // The expected caption is a single space.
    EXPECT_EQ(w.caption(), " ");
    EXPECT_EQ(w.text("txtIDNum"), id);
    EXPECT_EQ(w.text("txtAccount(0)"), "HMO-INTL");
    EXPECT_EQ(w.text("txtCompany(0)"), "INTELLICARE");
    EXPECT_EQ(w.text("txtAccount(3)"), value("SELECT AccountNum FROM BILLING..tbParsPartition WHERE IDNum = ? AND IsPrimary = 1", {id}));
    // The primary's account box is locked.
    EXPECT_FALSE(w.isEnabled("txtAccount(3)"));
    EXPECT_TRUE(w.isEnabled("cmdAdd(0)"));
    EXPECT_FALSE(w.isEnabled("cmdAdd(1)"));
    // The bill and fees show grouped with two decimals, as the boxes computed from them after loading.
    const Currency bill = shownAmount(w.text("txtHospBill"));
    const Currency fees = shownAmount(w.text("txtProfFee"));
    EXPECT_GT(bill, Currency::fromInt(1000));
    EXPECT_EQ(w.text("txtHospBill"), PartitionAmounts::grouped(bill));
    EXPECT_EQ(w.text("txtProfFee"), PartitionAmounts::grouped(fees));
    // The partition total and the primary total add up to the bill plus the fees.
    EXPECT_EQ(shownAmount(w.text("txtTotal(0)")) + shownAmount(w.text("txtTotal(3)")), bill + fees);
    EXPECT_TRUE(w.text("txtTotal(0)").contains(QLatin1Char('.'))) << w.text("txtTotal(0)").toStdString();
    EXPECT_EQ(shownAmount(w.text("txtTotalPF(3)")), Currency());
    // The doctor's line sits on the partition, nothing left on the primary.
    EXPECT_FALSE(w.cell("grdDoctor(0)", 0, 1).isEmpty());
    EXPECT_EQ(leadingValue(w.cell("grdDoctor(0)", 0, 3)), fees);
    EXPECT_TRUE(w.cell("grdDoctor(3)", 0, 2).isEmpty());
    EXPECT_TRUE(w.isVisible("vkResetPartation"));  // E0101 may reset
    // Opening the form adds its first audit remark.
    EXPECT_EQ(remarks(), "Open Partition Account;");
}

TEST_F(Partition, AccountEntry)
{
    const QString id = singleAccount();
    WindowDriver w = open(id);
    // The first leave lists every company; cancelling it says the code does not exist.
    enterAccount(w, 1, "");
    EXPECT_EQ(messages.last().prompt, "Account Code does not exist...");
    EXPECT_EQ(messages.last().icon(), Msg::Critical);
    EXPECT_TRUE(w.text("txtAccount(1)").isEmpty());
    EXPECT_FALSE(w.isEnabled("cmdAdd(1)"));
    // An inactive company is refused.
    messages.clear();
    // A partial code; the search picks HMO-OLD1, an inactive company.
    enterAccount(w, 1, "HMO-OLD", "HMO-OLD1");
    EXPECT_EQ(messages.last().prompt, "Transfer to an INACTIVE ACCOUNT is not allowed.");
    EXPECT_EQ(messages.last().title, "Message");
    EXPECT_TRUE(w.text("txtAccount(1)").isEmpty());
    EXPECT_TRUE(w.text("txtCompany(1)").isEmpty());
    // An active one is taken and its share unlocked.
    messages.clear();
    enterAccount(w, 1, "HMO-ME", "HMO-MEDI");
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(w.text("txtAccount(1)"), "HMO-MEDI");
    EXPECT_EQ(w.text("txtCompany(1)"), "MEDICARD PHILIPPINES");
    EXPECT_TRUE(w.isEnabled("cmdAdd(1)"));
    // The patient's own hospital number passes without a search; another number is emptied silently.
    enterAccount(w, 2, hospNumOf(id), QString(), false);
    EXPECT_EQ(w.text("txtAccount(2)"), hospNumOf(id));
    EXPECT_TRUE(w.isEnabled("cmdAdd(2)"));
    enterAccount(w, 4, "99999999", QString(), false);
    EXPECT_TRUE(w.text("txtAccount(4)").isEmpty());
    EXPECT_EQ(messages.count(), 0);
    // The primary's company typed into the 4th partition is a duplicate.
    const QString primary = w.text("txtAccount(3)");
    // The primary's own code typed into slot 4, with the search choosing it.
    enterAccount(w, 4, primary, primary);
    EXPECT_EQ(messages.last().prompt, "Account Code is allready in the list..");
    EXPECT_TRUE(w.text("txtAccount(4)").isEmpty());
    QApplication::processEvents();
    // After the duplicate refusal, focus is expected on the first partition's account box.
    QWidget* focused = window()->window()->focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->objectName(), "txtAccount(0)");
    // The 2nd and 3rd partitions holding one company are not checked.
    messages.clear();
    enterAccount(w, 0, "HMO-ME", "HMO-MEDI");
    EXPECT_EQ(messages.last().prompt, "Account Code is allready in the list..");
    EXPECT_TRUE(w.text("txtAccount(1)").isEmpty());  // the pair (0, 1): the second box goes
}

TEST_F(Partition, MovingAFeeAndBackKeepsTheTotals)
{
    const QString id = singleAccount();
    WindowDriver w = open(id);
    enterAccount(w, 0, "HMO-IN", "HMO-INTL");
    ASSERT_EQ(w.text("txtAccount(0)"), "HMO-INTL");
    // Before any move, the primary grid holds the whole 1500 fee line.
    EXPECT_EQ(w.cell("grdDoctor(3)", 0, 3), "1500");
    EXPECT_EQ(w.text("txtTotalPF(3)"), "1,500.00");

    // Nothing to move without a line chosen; bad amounts warn.
    const struct {
        const char* answer;
        bool cancel;
    } refused[] = {{"", false}, {"", true}, {"0", false}, {"-5", false}, {"1500.01", false}};
    w.clickRow("grdDoctor(3)", 0);
    for (const auto& r : refused) {
        SCOPED_TRACE(r.answer);
        messages.clear();
        if (r.cancel)
            messages.cancelInput();
        else
            messages.replyInput(QString::fromLatin1(r.answer));
        w.click("cmdAdd(0)");
        EXPECT_EQ(messages.last().prompt, "Amount entered is either Zero (0) or greater than Total Amount");
        EXPECT_EQ(messages.last().title, "Warning!");
        EXPECT_EQ(w.cell("grdDoctor(3)", 0, 3), "1500");
    }
    // 500 of 1500, then the rest: the doctor's partition line grows, the primary grid empties.
    messages.replyInput("500");
    w.click("cmdAdd(0)");
    EXPECT_EQ(w.cell("grdDoctor(3)", 0, 3), "1000");
    EXPECT_EQ(w.cell("grdDoctor(0)", 0, 1), "DR0001");
    EXPECT_EQ(w.cell("grdDoctor(0)", 0, 3), "500");
    EXPECT_EQ(w.text("txtTotalPF(0)"), "500");
    EXPECT_EQ(w.text("txtTotalPF(3)"), "1000");
    EXPECT_EQ(w.text("txtTotal(3)"), "2000");  // the room's 1000 and the fee left
    // The remaining 1000 joins the partition's line, making one row of 1500, and leaves one empty
    // row in the primary grid.
    messages.replyInput("1000");
    w.click("cmdAdd(0)");
    EXPECT_EQ(w.rowCount("grdDoctor(0)"), 1);
    EXPECT_EQ(w.cell("grdDoctor(0)", 0, 3), "1500");
    EXPECT_EQ(w.rowCount("grdDoctor(3)"), 1);
    EXPECT_TRUE(w.cell("grdDoctor(3)", 0, 2).isEmpty());
    // Remove brings the whole line back into the emptied primary grid.
    w.clickRow("grdDoctor(0)", 0);
    // Remove returns the whole 1500 to the primary.
    w.click("cmdRemove(0)");
    EXPECT_EQ(w.rowCount("grdDoctor(3)"), 1);
    EXPECT_EQ(w.cell("grdDoctor(3)", 0, 3), "1500");
    EXPECT_EQ(w.text("txtTotalPF(0)"), "0");
    EXPECT_EQ(w.text("txtTotalPF(3)"), "1500");
    // Five refused attempts and two moves make seven Add remarks, so every click is noted, refused
    // ones included.
    EXPECT_EQ(remarks(), "Open Partition Account;Click Add;Click Add;Click Add;Click Add;Click Add;Click Add;"
                         "Click Add;Click Remove;");
}

TEST_F(Partition, OkChecksThenSavesAllOrNothing)
{
    const QString id = singleAccount();
    WindowDriver w = open(id);
    // With no account entered, OK refuses before any amount checks.
    w.click("cmdAccountOK");
    EXPECT_EQ(messages.last().prompt, "You cannot save blank account. Please check your entry before proceeding!");
    EXPECT_EQ(messages.last().title, "Important!");

    enterAccount(w, 0, "HMO-IN", "HMO-INTL");
    // A share of 400 of the room's 1000 leaves 600 on the primary, whose total is 600 + 1500 fee =
    // 2100.
    w.type("txtHospital(0)", "400");
    w.type("txtIDNum", QString());  // leaves the share
    EXPECT_EQ(w.text("txtTotal(0)"), "400");
    EXPECT_EQ(w.text("txtHospital(3)"), "600");
    EXPECT_EQ(w.text("txtTotal(3)"), "2100");
    w.clickRow("grdDoctor(3)", 0);
    messages.replyInput("500");
    // Moving 500 of the fee makes the partition 400 + 500 = 900 and the primary 600 + 1000 = 1600;
    // then 899.99, a cent short, is refused.
    w.click("cmdAdd(0)");

    // A total a cent off the bill is refused.
    w.find<QLineEdit>("txtTotal(0)")->setText("899.99");
    messages.clear();
    w.click("cmdAccountOK");
    EXPECT_EQ(messages.last().prompt, "Partitioned amounts is not equal to total bill!");
    w.find<QLineEdit>("txtTotal(0)")->setText("900");

    // A failing fee line rolls the whole save back and keeps the entries.
    run("CREATE TEMP TRIGGER failFee BEFORE INSERT ON tbParsProfFee BEGIN SELECT RAISE(ABORT, 'fee line refused'); END");
    messages.clear();
    w.click("cmdAccountOK");
    EXPECT_TRUE(messages.last().prompt.startsWith("There was a problem while saving the data... "));
    EXPECT_TRUE(messages.last().prompt.contains("fee line refused"));
    EXPECT_EQ(value("SELECT count(*) FROM BILLING..tbParsPartition WHERE IDNum = ?", {id}), "0");
    EXPECT_TRUE(window()->isLoaded());
    EXPECT_EQ(w.text("txtAccount(0)"), "HMO-INTL");
    // The trigger is dropped before the retry.
    run("DROP TRIGGER temp.failFee");

    messages.clear();
    w.click("cmdAccountOK");
    EXPECT_EQ(messages.last().prompt, "Account successfully transferred... ");
    EXPECT_FALSE(window()->isLoaded());
    // Amount/HospBill/ProfFee for each slot in order: 900/400/500 on the partition and
    // 1600/600/1000 on the primary.
    EXPECT_EQ(value("SELECT group_concat(AccountNum || '=' || Amount || '/' || HospBill || '/' || ProfFee, ' ') FROM "
                    "(SELECT * FROM BILLING..tbParsPartition WHERE IDNum = ? ORDER BY Slot)", {id}),
              "HMO-INTL=900/400/500 " + value("SELECT AccountNum FROM BILLING..tbparsmaster WHERE IDNum = ?", {id})
                  + "=1600/600/1000");
    EXPECT_EQ(value("SELECT DoctorID || '=' || Amount FROM BILLING..tbParsProfFee WHERE IDNum = ?", {id}), "DR0001=500");
    EXPECT_EQ(value("SELECT ismultiple FROM BILLING..tbparsmaster WHERE IDNum = ?", {id}), "1");
    // One ledger row per account.
    EXPECT_EQ(value("SELECT count(*) FROM BILLING..tbparsledger WHERE IDNum = ?", {id}), "2");
    EXPECT_TRUE(remarks().endsWith("Click Save " + id + ";Close Partition Account;")) << remarks().toStdString();

    // Saved again as loaded, the doctor's fee is not doubled.
    WindowDriver again = open(id);
    EXPECT_EQ(again.cell("grdDoctor(0)", 0, 3), "500");
    EXPECT_EQ(again.cell("grdDoctor(3)", 0, 3), "1000");
    messages.clear();
    again.click("cmdAccountOK");
    EXPECT_EQ(messages.last().prompt, "Account successfully transferred... ");
    // Saving again replaces the fee line rather than adding to it, so the sum stays 500.
    EXPECT_EQ(value("SELECT sum(Amount) FROM BILLING..tbParsProfFee WHERE IDNum = ?", {id}), "500");
}

// A hospital share beyond money added up to some other number and was saved
// so: OK refuses it first, on its tab, and writes nothing.
TEST_F(Partition, AShareBeyondMoneyIsRefusedAtOkAndNothingIsWritten)
{
    const struct {
        int slot;
        const char* named;
    } cases[] = {{0, "1st"}, {4, "4th"}};  // the 4th with no account yet: the amounts come first
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        const QString id = singleAccount();
        WindowDriver w = open(id);
        enterAccount(w, 0, "HMO-IN", "HMO-INTL");
        w.find<QTabWidget>("SSTab1")->setCurrentIndex(c.slot < 3 ? c.slot : c.slot - 1);
        const QString hospital = Form::indexedName("txtHospital", c.slot);
        // Sixteen nines exceed the largest Currency, 922,337,203,685,477.5807.
        w.type(hospital, "9999999999999999");
        w.type("txtIDNum", QString());  // leaves the share
        // Tab 3 is made current so OK must bring back the offending tab and focus.
        w.find<QTabWidget>("SSTab1")->setCurrentIndex(3);
        messages.clear();
        w.click("cmdAccountOK");
        EXPECT_EQ(messages.prompts(),
                  QStringList{QStringLiteral("The amount in \"Hosp. Bill of the %1 Partition\" (\"9999999999999999\") is "
                                             "too large: the largest it takes is 922,337,203,685,477.5807. Nothing was "
                                             "saved.")
                                  .arg(QLatin1String(c.named))});
        EXPECT_EQ(w.find<QTabWidget>("SSTab1")->currentIndex(), c.slot < 3 ? c.slot : c.slot - 1);
        EXPECT_EQ(QApplication::focusWidget(), w.find<QLineEdit>(hospital));
        EXPECT_EQ(value("SELECT count(*) FROM BILLING..tbParsPartition WHERE IDNum = ?", {id}), "0");
        // ismultiple stays 0 and no partition row exists: nothing was written.
        EXPECT_EQ(value("SELECT ismultiple FROM BILLING..tbparsmaster WHERE IDNum = ?", {id}), "0");
        w.click("cmdAccountCancel");
    }
}

// What a share box shows is what OK stores: letters never reach a share, a fee
// moves to the cent, and OK names a box whose text it would store as another
// number, writing nothing.
TEST_F(Partition, WhatAShareBoxShowsIsWhatOkStoresOrOkNamesTheBox)
{
    const QString id = singleAccount();
    WindowDriver w = open(id);
    enterAccount(w, 0, "HMO-IN", "HMO-INTL");
    // The box takes no letters, so typing "NaN" leaves it empty.
    w.type("txtHospital(0)", "NaN");
    EXPECT_EQ(w.text("txtHospital(0)"), "");

    w.clickRow("grdDoctor(3)", 0);
    messages.replyInput("500");
    w.click("cmdAdd(0)");
    messages.clear();
    // An amount finer than a cent is refused, and the fee lines keep their 500/1000 split.
    messages.replyInput("0.005");
    w.click("cmdAdd(0)");
    EXPECT_EQ(messages.last().prompt, "The amount to transfer (\"0.005\") has more than two decimals: enter it to "
                                      "the cent, e.g. 0.01.");
    EXPECT_EQ(messages.last().title, "Warning!");
    EXPECT_EQ(w.text("txtTotalPF(0)"), "500");
    EXPECT_EQ(w.cell("grdDoctor(0)", 0, 3), "500");
    EXPECT_EQ(w.cell("grdDoctor(3)", 0, 3), "1000");

    const struct {
        const char* pasted;
        const char* said;  // %1 the box, %2 what it shows
    } refused[] = {
        {"1e308", "Please Enter Numeric Values in \"%1\" (it holds \"%2\"). Nothing was saved."},
        {"400.005", "The amount in \"%1\" (\"%2\") has more than two decimals: enter it to the cent, e.g. 400.01. "
                    "Nothing was saved."},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.pasted);
        w.type("txtHospital(0)", QString());
        // A paste goes around the typing filter; the box shows the pasted text, compared ignoring
        // letter case.
        w.paste("txtHospital(0)", QLatin1String(r.pasted));
        const QString shown = w.text("txtHospital(0)");
        EXPECT_EQ(shown.toUpper(), QString::fromLatin1(r.pasted).toUpper());
        w.type("txtIDNum", QString());  // leaves the share
        // Tab 2 is made current so OK must return to tab 0 and focus the box.
        w.find<QTabWidget>("SSTab1")->setCurrentIndex(2);
        messages.clear();
        w.click("cmdAccountOK");
        EXPECT_EQ(messages.prompts(),
                  QStringList{QString::fromLatin1(r.said).arg("Hosp. Bill of the 1st Partition", shown)});
        EXPECT_EQ(w.find<QTabWidget>("SSTab1")->currentIndex(), 0);
        EXPECT_EQ(QApplication::focusWidget(), w.find<QLineEdit>("txtHospital(0)"));
        EXPECT_EQ(value("SELECT count(*) FROM BILLING..tbParsPartition WHERE IDNum = ?", {id}), "0");
        EXPECT_TRUE(window()->isLoaded());
    }

    // To the cent, the boxes are stored as they show.
    w.type("txtHospital(0)", "400.25");
    w.type("txtIDNum", QString());
    EXPECT_EQ(w.text("txtTotal(0)"), "900.25");
    messages.clear();
    w.click("cmdAccountOK");
    EXPECT_EQ(messages.last().prompt, "Account successfully transferred... ");
    EXPECT_EQ(value("SELECT group_concat(AccountNum || '=' || Amount || '/' || HospBill || '/' || ProfFee, ' ') FROM "
                    "(SELECT * FROM BILLING..tbParsPartition WHERE IDNum = ? ORDER BY Slot)", {id}),
              "HMO-INTL=900.25/400.25/500 " + value("SELECT AccountNum FROM BILLING..tbparsmaster WHERE IDNum = ?", {id})
                  + "=1599.75/599.75/1000");
}

// The doctors' fee lines are kept one per admission, doctor and account, so
// one company cannot hold two partitions' shares of a doctor apart: OK refuses
// the second partition of a company before writing anything. Put on another
// company, the same moves are saved and come back whole, each in its place.
TEST_F(Partition, OneCompanyInTwoPartitionsIsRefusedAndWhatIsSavedComesBackWhole)
{
    // Each pair of slots gets HMO-MEDI; the message names both by ordinal, with slot 4 called the
    // 4th.
    const struct {
        int first, second;
        const char* prompt;
    } cases[] = {
        {1, 2, "HMO-MEDI - MEDICARD PHILIPPINES is chosen in both the 2nd Partition and the 3rd Partition. "
               "One company takes one partition only: put its shares together in one of them."},
        {1, 4, "HMO-MEDI - MEDICARD PHILIPPINES is chosen in both the 2nd Partition and the 4th Partition. "
               "One company takes one partition only: put its shares together in one of them."},
        {2, 5, "HMO-MEDI - MEDICARD PHILIPPINES is chosen in both the 3rd Partition and the 5th Partition. "
               "One company takes one partition only: put its shares together in one of them."},
        {4, 5, "HMO-MEDI - MEDICARD PHILIPPINES is chosen in both the 4th Partition and the 5th Partition. "
               "One company takes one partition only: put its shares together in one of them."},
    };
    auto share = [](WindowDriver& w, int slot, const QString& amount) {
        w.find<QTabWidget>("SSTab1")->setCurrentIndex(slot < 3 ? slot : slot - 1);
        w.type(Form::indexedName("txtHospital", slot), amount);
        w.type("txtIDNum", QString());
    };
    // Always moves from the primary grid's first row into the given slot.
    auto move = [this](WindowDriver& w, int slot, const QString& amount) {
        w.clickRow("grdDoctor(3)", 0);
        messages.replyInput(amount);
        w.click(Form::indexedName("cmdAdd", slot));
    };
    // One "doctor=amount" per row, joined by spaces.
    auto lines = [](WindowDriver& w, int slot) {
        QStringList shown;
        for (int r = 0; r < w.rowCount(Form::indexedName("grdDoctor", slot)); ++r)
            shown << w.cell(Form::indexedName("grdDoctor", slot), r, 1) + "="
                         + w.cell(Form::indexedName("grdDoctor", slot), r, 3);
        return shown.join(' ');
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << "/" << c.second);
        const QString id = singleAccount();
        // Partition, fee and ledger row counts and ismultiple, joined by '/'.
        const QString stored = "SELECT (SELECT count(*) FROM BILLING..tbParsPartition WHERE IDNum = ?) || '/' || "
                               "(SELECT count(*) FROM BILLING..tbParsProfFee WHERE IDNum = ?) || '/' || "
                               "(SELECT count(*) FROM BILLING..tbparsledger WHERE IDNum = ?) || '/' || "
                               "(SELECT ismultiple FROM BILLING..tbparsmaster WHERE IDNum = ?)";
        // Asserted because leftovers from an earlier case would make the admission already
        // partitioned.
        ASSERT_EQ(value(stored, {id, id, id, id}), "0/0/0/0");
        WindowDriver w = open(id);
        enterAccount(w, 0, "HMO-IN", "HMO-INTL");
        enterAccount(w, c.first, "HMO-ME", "HMO-MEDI");
        enterAccount(w, c.second, "HMO-ME", "HMO-MEDI");
        ASSERT_EQ(w.text(Form::indexedName("txtAccount", c.second)), "HMO-MEDI");
        share(w, c.first, "100");
        share(w, c.second, "50");
        // 300 and 200 of the 1500 fee are moved, leaving 1000 on the primary.
        move(w, c.first, "300");
        move(w, c.second, "200");
        ASSERT_EQ(lines(w, c.second), "DR0001=200");

        const QString remarksBefore = remarks();
        messages.clear();
        w.click("cmdAccountOK");
        ASSERT_EQ(messages.last().prompt, QString::fromLatin1(c.prompt));
        EXPECT_EQ(messages.last().title, "Important");
        EXPECT_EQ(messages.last().icon(), Msg::Critical);
        EXPECT_TRUE(window()->isLoaded());
        EXPECT_EQ(value(stored, {id, id, id, id}), "0/0/0/0");
        // A refused OK adds no audit remark.
        EXPECT_EQ(remarks(), remarksBefore);
        EXPECT_EQ(lines(w, c.first), "DR0001=300");
        EXPECT_EQ(lines(w, c.second), "DR0001=200");

        // The second slot is re-entered with another company, keeping its shares.
        enterAccount(w, c.second, "EMP-PL", "EMP-PLDT");
        messages.clear();
        w.click("cmdAccountOK");
        ASSERT_EQ(messages.last().prompt, "Account successfully transferred... ");
        EXPECT_EQ(value("SELECT group_concat(AccountNum || '=' || Amount, ' ') FROM (SELECT * FROM "
                        "BILLING..tbParsProfFee WHERE IDNum = ? ORDER BY AccountNum)", {id}),
                  "EMP-PLDT=200 HMO-MEDI=300");

        WindowDriver again = open(id);
        EXPECT_EQ(lines(again, 3), "DR0001=1000");
        EXPECT_EQ(lines(again, c.first), "DR0001=300");
        EXPECT_EQ(lines(again, c.second), "DR0001=200");
        EXPECT_EQ(again.text(Form::indexedName("txtTotalPF", c.first)), "300.00");
        EXPECT_EQ(again.text(Form::indexedName("txtTotalPF", c.second)), "200.00");
        EXPECT_EQ(again.text(Form::indexedName("txtHospital", c.first)), "100.00");
        EXPECT_EQ(again.text(Form::indexedName("txtHospital", c.second)), "50.00");
        // The primary's hospital share is 1000 − 100 − 50 = 850.00.
        EXPECT_EQ(again.text("txtHospital(3)"), "850.00");
        EXPECT_EQ(again.text("txtTotalPF(3)"), "1,000.00");
        // What each account owes adds up to the bill and the fees.
        EXPECT_EQ(value("SELECT sum(Amount) FROM BILLING..tbparsledger WHERE IDNum = ?", {id}), "2500");
        window()->unload();
        // Each case starts with a reset, because singleAccount returns the same admission each
        // time.
        db().execute(call("Billing..sp_pars_ResetPartation", {id, "E0101"}));  // the next case starts afresh
    }
}

TEST_F(Partition, AFeeShareWithoutAnAccountBlocksTheSave)
{
    WindowDriver w = open(singleAccount());
    enterAccount(w, 0, "HMO-IN", "HMO-INTL");
    const struct {
        int slot;
        const char* prompt;
    } cases[] = {{1, "Please remove doctor(s) on 2nd partition."}, {2, "Please remove doctor(s) on 3rd partition."},
                 {4, "Please remove doctor(s) on 4th partition."}, {5, "Please remove doctor(s) on 5th partition."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        // Every partition's fee total is cleared, so only the case's slot holds 100.
        for (int p : frmTransferAccount::partitions())
            w.find<QLineEdit>(Form::indexedName("txtTotalPF", p))->clear();
        // setText fills the box without the typing events, so no fee line lies behind the 100.
        w.find<QLineEdit>(Form::indexedName("txtTotalPF", c.slot))->setText("100");
        messages.clear();
        w.click("cmdAccountOK");
        EXPECT_EQ(messages.last().prompt, QString::fromLatin1(c.prompt));
        EXPECT_EQ(messages.last().title, "Important");
        EXPECT_EQ(messages.last().icon(), Msg::Critical);
    }
}

TEST_F(Partition, ResetNeedsTheRightAndNoInvoice)
{
    const QString done = invoiced();
    WindowDriver w = open(done);
    w.click("vkResetPartation");
    EXPECT_EQ(messages.last().prompt, " You are not allowed to reset account partation with invoice number !!");
    window()->unload();

    const QString id = partitioned();
    WindowDriver again = open(id);
    // Answering No leaves both partition rows in place.
    messages.reply(Msg::No);
    again.click("vkResetPartation");
    EXPECT_EQ(value("SELECT count(*) FROM BILLING..tbParsPartition WHERE IDNum = ?", {id}), "2");
    messages.reply(Msg::Yes);
    again.click("vkResetPartation");
    EXPECT_EQ(messages.last().prompt, "Reset Partation  successfully done");
    EXPECT_EQ(value("SELECT count(*) FROM BILLING..tbParsPartition WHERE IDNum = ?", {id}), "0");
    EXPECT_FALSE(window()->isLoaded());
}

TEST_F(Partition, TheResetButtonFollowsTheUsersSetting)
{
    const struct {
        const char* user;
        bool visible;
    } cases[] = {{"E0101", true}, {"E0102", false}, {"E0103", false}, {"E0104", false}};
    open(partitioned());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user);
        // The button is hidden first, so each case shows only what the call sets.
        window()->control<QPushButton>("vkResetPartation")->setVisible(false);
        window()->ToggleUserSettings(QString::fromLatin1(c.user), "2");
        EXPECT_EQ(window()->control<QPushButton>("vkResetPartation")->isVisibleTo(window()->window()), c.visible);
    }
}

TEST_F(Partition, CancelLeavesWithoutCheckingAndNotesIt)
{
    WindowDriver w = open(singleAccount());
    // The total is emptied, then set directly to text that is not a number; Cancel must leave
    // without checking it.
    w.type("txtTotal(3)", "");
    w.find<QLineEdit>("txtTotal(3)")->setText("abc");
    w.click("cmdAccountCancel");
    EXPECT_EQ(messages.count(), 0);
    EXPECT_FALSE(window()->isLoaded());
    // Cancel still notes the click and the closing.
    EXPECT_EQ(remarks(), "Open Partition Account;Click Cancel;Close Partition Account;");
}

TEST(PartitionAmounts, ReadingBoxes)
{
    const struct {
        const char* text;
        const char* leading;
        // leadingValue stops at a comma but skips spaces: "1,500.25" gives 1, and " 12 3.5x" gives
        // 123.5. shownAmount reads the grouping and rounds to the cent: 1500.255 gives 1500.26.
        // Text with no number gives 0.
        const char* shown;
    } cases[] = {{"1,500.25", "1", "1500.25"}, {"1500.255", "1500.255", "1500.26"}, {" 12 3.5x", "123.5", "123.5"},
                 {"-5", "-5", "-5"},             {"abc", "0", "0"},                  {".5", "0.5", "0.5"},
                 {"", "0", "0"},                 {"1500,50", "1500", "1500"},
                 // beyond money: the digits that fit, never a number wrapped round
                 {"9999999999999999", "99999999999999", "99999999999999"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(leadingValue(QString::fromLatin1(c.text)).toString(), QString::fromLatin1(c.leading));
        EXPECT_EQ(shownAmount(QString::fromLatin1(c.text)).toString(), QString::fromLatin1(c.shown));
    }
}

} // namespace
