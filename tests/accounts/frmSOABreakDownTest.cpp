/*
 * Drives the statement-of-account breakdown form the way a user would and checks what it shows and
 * saves. A fake connection answers the hospital-charges and professional-fee procedures, and the
 * tests open the form for one admission. They then read the hospital-charges and fee grids back
 * cell by cell. The input helpers send real mouse and key events to the grid viewport and to the
 * focus widget, so each share passes through the grid's own editor. The save tests check the calls
 * the fake records: one clear, then one save per item and per fee, inside a begin/commit or
 * rollback trail. A second fixture repeats this on an embedded server, opening the form from the
 * main window's menu command and reading the stored shares back with SQL.
 */
#include "accounts/frmSOABreakDown.h"

#include "accounts/ctlGrid.h"
#include "platform/db/DbError.h"
#include "platform/db/Workstation.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "shell/TextHelpers.h"
#include "shell/frmListPatient.h"
#include "shell/mdiQEL.h"
#include "support/EmbeddedServer.h"
#include "support/FakeConnection.h"
#include "support/LoggedOnSession.h"
#include "support/ModalDriver.h"
#include "support/ScriptedMessages.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

// Procedure names that the fake connection answers and records; the tests look up recorded calls
// by these exact names.
const QString kCharges = QStringLiteral("sp_BILLING_LoadHospCharges_Columns");
const QString kFees = QStringLiteral("sp_BILLING_LoadProfessionalFees");
const QString kSave = QStringLiteral("sp_BILLING_SaveHMO");
// The background that group rows and blank filler rows carry; cyanRows compares cells to this
// exact colour, so any other shade counts as a plain row.
const QColor kCyan(0, 255, 255);

// Every helper goes through the registry's single instance, so all of them address the same window
// until a test unloads it.
frmSOABreakDown* soa()
{
    return forms().get<frmSOABreakDown>();
}

ctlGrid* gridOf(const char* name)
{
    return soa()->control<ctlGrid>(QString::fromLatin1(name));
}

// One charge line: type, TransType, PHIC, revenue, description, amount, discount, hmo, item.
QVariantList charge(const char* type, const char* trans, double phic, const char* revenue,
                    const char* description, double amount, double discount = 0, double hmo = 0,
                    const char* item = "")
{
    // A null pointer becomes a null QVariant, so a PHIC line can leave RevenueID and Description
    // empty, as in charge("1", "1", 300, nullptr, nullptr, 0).
    auto text = [](const char* t) { return t ? QVariant(QString::fromLatin1(t)) : QVariant(); };
    // DrCr and LGRP are fixed to "D" and "H"; the save test expects them as the 10th and 11th
    // values of each charge save.
    return {text(type), text(trans), phic, text(revenue), text(description), amount, discount, hmo,
            text(item), QStringLiteral("D"), QStringLiteral("H")};
}

Recordset charges(const QList<QVariantList>& lines)
{
    // Column names in the same order as charge() builds each line.
    return rows({"MedicareType", "TransType", "PHIC", "RevenueID", "Description", "Amount", "Discount", "hmo",
                 "ItemID", "DrCr", "LGRP"},
                lines);
}

Recordset oneFee()
{
    // One doctor with Amount 3000 and Payment 500. The fee grid's column 7 reads 2500.00 with no
    // share and 1500.00 after a share of 1000, so it shows 3000 − 500 − share.
    return rows({"RevenueID", "Description", "Payment", "Amount", "Discount", "PHIC", "hmo", "ItemID", "DrCr", "LGRP"},
                {{"MD", "DR. REYES, ANA", 500, 3000, 0, 0, 0, "D001", "D", "P"}});
}

QStringList column(ctlGrid* g, int col)
{
    QStringList texts;
    // Starts at row 1 so the header row 0 is skipped.
    for (int r = 1; r < g->Rows(); ++r)
        texts << g->GetText(r, col);
    return texts;
}

QList<int> cyanRows(ctlGrid* g)
{
    QList<int> found;
    for (int r = 1; r < g->Rows(); ++r) {
        // Grid rows count from 1 below a header, but the view's items count from 0 without it,
        // hence r - 1; only column 1's background is tested.
        const QTableWidgetItem* it = g->grid()->item(r - 1, 1);
        if (it && it->background().color() == kCyan)
            found << r;
    }
    return found;
}

// The user's hand on a grid: click a cell, type, press Enter.
void clickCell(ctlGrid* g, int row, int col)
{
    FlexGrid* view = g->grid();
    // The window is activated first so that QApplication::focusWidget(), which typeKeys and
    // pressEnter send to, is the grid's editor.
    view->window()->activateWindow();
    QApplication::setActiveWindow(view->window());
    // Converts the 1-based grid row to the 0-based model row; the column is used unchanged.
    const QModelIndex index = view->model()->index(row - 1, col);
    // The cell is scrolled into view before its rectangle is taken, so the click lands on the cell
    // even on a row below the visible area.
    view->scrollTo(index);
    const QPoint at = view->visualRect(index).center();
    // Sends a press and then a release to the viewport, where an item view receives its mouse
    // input; the release carries no held buttons.
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &event);
    }
}

void typeKeys(const QString& text)
{
    for (const QChar c : text) {
        // Key code 0 with text only, so the editor inserts the character itself and no key binding
        // fires.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(QApplication::focusWidget(), &press);
    }
}

void pressEnter()
{
    // Return is sent with "\r" as its text, which the grid treats as committing the entry.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(QApplication::focusWidget(), &press);
}

// Enters a share as the user does; the grid refuses the first Enter after it was created.
void enterShare(ctlGrid* g, int row, int col, const QString& text, bool firstOfGrid = true)
{
    // Later entries on a grid that has already taken its first Enter must pass false, as the
    // refused "abc" entry does; an extra Enter would commit or move past the cell.
    clickCell(g, row, col);
    typeKeys(text);
    pressEnter();
    if (firstOfGrid)
        pressEnter();
}

QLineEdit* editorOf(ctlGrid* g)
{
    // The grid's cell editor is found by its object name among the grid's children.
    return g->findChild<QLineEdit*>(QStringLiteral("txtEntry"));
}

class Breakdown : public ::testing::Test {
protected:
    void open(const QList<QVariantList>& chargeLines, const Recordset& fees = oneFee())
    {
        // The answers are registered and AdmissionNumber set before show(); the first charges call
        // is expected to carry exactly that admission as its only argument.
        fake.answer(kCharges, charges(chargeLines));
        fake.answer(kFees, fees);
        soa()->AdmissionNumber = QStringLiteral("240102");
        soa()->show();
    }

    // Members are built in declaration order, so the session exists on the fake connection before
    // the form registry is created.
    FakeConnection fake;
    LoggedOnSession session{fake};
    Forms registry;
};

} // namespace

TEST_F(Breakdown, GroupsChargesByMedicareTypeWithTotalsOnCyanRows)
{
    // Each list holds one entry per grid row from row 1 on; an empty string marks a cell left
    // blank.
    struct Case {
        const char* name;
        QList<QVariantList> lines;
        QStringList descriptions;
        QStringList amounts;
        QStringList sss;
        QStringList excess;
        QList<int> cyan;
    };
    // The first case traced: the PHIC line puts 300 in the room group's SSS column, its excess is
    // 2000 − 300 = 1700.00, and the drugs excess is 50 − 5 discount = 45.00. The unknown type 9 is
    // labelled CHARGES with excess 75.50 − 10 HMO = 65.50. With no charges, the grid still shows
    // five blank cyan rows.
    const Case cases[] = {
        {"types 1, 1, 2 with the PHIC line first",
         {charge("1", "1", 300, nullptr, nullptr, 0), charge("1", "0", 0, "RA", "ROOM 201", 2000, 0, 0, "R201"),
          charge("2", "0", 0, "PH", "PARACETAMOL", 50, 5, 0, "PH0001")},
         {"ROOM AND BOARD", ">>ROOM 201", "DRUGS AND MEDICINES", ">>PARACETAMOL", "", ""},
         {"2,000.00", "2,000.00", "50.00", "50.00", "", ""},
         {"300.00", "", "", "", "", ""},
         {"1,700.00", "", "45.00", "", "", ""},
         {1, 3, 5, 6}},
        {"a type coming back makes a second group",
         {charge("1", "0", 0, "RA", "ROOM 201", 1000, 0, 0, "R201"), charge("2", "0", 0, "PH", "DRUG", 100, 0, 0, "PH1"),
          charge("1", "0", 0, "RA", "ROOM 305", 500, 0, 0, "R305")},
         {"ROOM AND BOARD", ">>ROOM 201", "DRUGS AND MEDICINES", ">>DRUG", "ROOM AND BOARD", ">>ROOM 305", ""},
         {"", "1,000.00", "100.00", "100.00", "1,500.00", "500.00", ""},
         {"", "", "", "", "", "", ""},
         {"", "", "100.00", "", "1,500.00", "", ""},
         {1, 3, 5, 7}},
        {"no charges", {}, {"", "", "", "", ""}, {"", "", "", "", ""}, {"", "", "", "", ""},
         {"", "", "", "", ""}, {1, 2, 3, 4, 5}},
        {"fewer lines than rows, an unknown type",
         {charge("9", "0", 0, "ZZ", "MISC", 75.5, 0, 10, "Z1")},
         {"CHARGES", ">>MISC", "", "", "", ""},
         {"75.50", "75.50", "", "", "", ""},
         {"", "", "", "", "", ""},
         {"65.50", "", "", "", "", ""},
         {1, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens the form afresh and unloads it at the end, so every case loads from its
        // own answers.
        open(c.lines);
        ctlGrid* g = gridOf("grdHospCharges");
        EXPECT_EQ(column(g, 1), c.descriptions);
        EXPECT_EQ(column(g, 2), c.amounts);
        EXPECT_EQ(column(g, 4), c.sss);
        EXPECT_EQ(column(g, 6), c.excess);
        EXPECT_EQ(cyanRows(g), c.cyan);
        // Items and group totals alike: each amount column reads in one form.
        for (int col = 2; col <= 6; ++col) {
            for (const QString& text : column(g, col)) {
                // Every non-empty amount must equal itself parsed and reformatted with the
                // workstation's format, for example "1,700.00"; this catches a total written in
                // another form.
                if (!text.isEmpty())
                    EXPECT_EQ(text, Workstation::current().formatAmount(ToCurrency(text))) << "column " << col;
            }
        }
        // Column 5, the HMO/Comp share column, is the one enterShare edits.
        EXPECT_EQ(g->GetText(0, 5), QStringLiteral("HMO/Comp"));
        soa()->unload();
    }
    // The fake keeps its calls across all cases; at(0) is the load from the first case.
    EXPECT_EQ(fake.callsTo(kCharges).at(0).values(), (QVariantList{"240102"}));
}

TEST_F(Breakdown, AShareTypedOnAnItemUpdatesItsGroupMovesOnAndIsSavedWithBothCallForms)
{
    open({charge("1", "1", 300, nullptr, nullptr, 0), charge("1", "0", 0, "RA", "ROOM 201", 2000, 0, 0, "R201"),
          charge("2", "0", 0, "PH", "PARACETAMOL", 50, 5, 0, "PH0001")});
    ctlGrid* g = gridOf("grdHospCharges");
    WindowDriver w(soa()->window());
    EXPECT_EQ(w.caption(), "Statement of Account");
    // 3000 − 500 = 2500.00 is the fee balance before any share is entered.
    EXPECT_EQ(gridOf("grdProfFee")->GetText(1, 7), QStringLiteral("2500.00"));

    // Group rows never open the editor.
    clickCell(g, 1, 5);
    EXPECT_FALSE(editorOf(g)->isVisible());

    // A share of 1500 on ROOM 201 (row 2) is copied to its group row 1, whose excess falls to 2000
    // − 300 − 1500 = 200.00.
    enterShare(g, 2, 5, QStringLiteral("1500"));
    EXPECT_EQ(g->GetText(2, 5), QStringLiteral("1,500.00"));
    EXPECT_EQ(g->GetText(1, 5), QStringLiteral("1,500.00"));
    EXPECT_EQ(g->GetText(1, 6), QStringLiteral("200.00"));
    // Enter moved past the locked columns and the drugs' group row to the next item.
    ASSERT_TRUE(editorOf(g)->isVisible());
    // Row 4 is PARACETAMOL and column 5 its share cell; row 3, the drugs group row, was skipped.
    EXPECT_EQ(std::pair(g->Row(), g->Col()), std::pair(4, 5));

    // Message boxes are captured rather than shown, and the recorder must exist before the click
    // so it catches the save's confirmation.
    ScriptedMessages messages;
    // The load calls are dropped so the trail and the call lists hold only what the save sent.
    fake.clearCalls();
    w.click("optOptions(0)");
    EXPECT_EQ(messages.last().prompt, "Data successfully saved!");
    EXPECT_EQ(messages.last().icon(), Msg::Information);
    // After a successful save the form is unloaded, and PrintSOA is then expected to return false.
    EXPECT_FALSE(soa()->isLoaded());
    EXPECT_FALSE(soa()->PrintSOA());

    const QStringList trail = fake.trail();
    ASSERT_GE(trail.size(), 2);
    // The clear and every save sit between one begin and one commit.
    EXPECT_EQ(trail.first(), "begin");
    EXPECT_EQ(trail.last(), "commit");
    EXPECT_EQ(fake.callsTo(QStringLiteral("sp_BILLING_ClearPxHMO")).at(0).values(), (QVariantList{"240102"}));
    const QList<FakeCall> saves = fake.callsTo(kSave);
    ASSERT_EQ(saves.size(), 3);
    // The PHIC line has no item and is not saved, which leaves two charge saves and one fee save.
    // Charge saves carry 13 values ending in a 1-based line number, 1 for ROOM 201 and 2 for
    // PARACETAMOL. The descriptions keep the ">>" the grid shows.
    EXPECT_EQ(saves[0].values(), (QVariantList{"240102", "RA", "R201", ">>ROOM 201", "2000.00", "0.00", "1500.00",
                                               "0.00", "0.00", "D", "H", "0", "1"}));
    EXPECT_EQ(saves[1].values(), (QVariantList{"240102", "PH", "PH0001", ">>PARACETAMOL", "50.00", "0.00", "0.00",
                                               "0.00", "5.00", "D", "H", "0", "2"}));
    // The fee save carries 12 values: the 2500.00 balance in the 8th place and the 500.00 payment
    // last.
    EXPECT_EQ(saves[2].values(), (QVariantList{"240102", "MD", "D001", "DR. REYES, ANA", "3000.00", "0.00", "0.00",
                                               "2500.00", "0.00", "D", "P", "500.00"}));
}

TEST_F(Breakdown, AFeeShareIsReadAsTheNumberTypedAndTextThatIsNoNumberIsRefused)
{
    open({});
    ctlGrid* fees = gridOf("grdProfFee");
    // The share cell keeps "1,000" exactly as typed, while the balance becomes 3000 − 500 − 1000 =
    // 1500.00.
    enterShare(fees, 1, 6, QStringLiteral("1,000"));
    EXPECT_EQ(fees->GetText(1, 6), QStringLiteral("1,000"));
    EXPECT_EQ(fees->GetText(1, 7), QStringLiteral("1500.00"));

    ScriptedMessages messages;
    // false because this grid already took its first Enter in the entry above.
    enterShare(fees, 1, 6, QStringLiteral("abc"), false);
    EXPECT_EQ(messages.last().prompt, "Please Enter Numeric Values");
    EXPECT_EQ(fees->GetText(1, 6), QStringLiteral("1,000"));
    // After the refusal the cell keeps its last good value and the editor keeps the rejected text.
    EXPECT_EQ(fees->TextEntry(), QStringLiteral("abc"));

    // The Save meets the refused entry still open over its cell: nothing is saved.
    WindowDriver(soa()->window()).click("optOptions(0)");
    // Save names the line and the doctor, then stops before the clear call and every save call.
    EXPECT_EQ(messages.last().prompt,
              "Nothing was saved: the HMO/Comp of line 1 (DR. REYES, ANA) holds \"abc\". Please Enter Numeric Values.");
    EXPECT_TRUE(fake.callsTo(kSave).isEmpty());
    EXPECT_TRUE(fake.callsTo(QStringLiteral("sp_BILLING_ClearPxHMO")).isEmpty());
    EXPECT_EQ(fees->TextEntry(), QStringLiteral("abc"));
    // The rejected text is left selected, so the next typing replaces it.
    EXPECT_EQ(editorOf(fees)->selectedText(), QStringLiteral("abc"));

    // The retyped "1,000" replaces the selection, and the save then sends it as 1000.00 together
    // with the 1500.00 balance.
    typeKeys(QStringLiteral("1,000"));
    pressEnter();
    WindowDriver(soa()->window()).click("optOptions(0)");
    EXPECT_EQ(messages.last().prompt, "Data successfully saved!");
    const QList<FakeCall> saves = fake.callsTo(kSave);
    ASSERT_EQ(saves.size(), 1);
    EXPECT_EQ(saves[0].values().at(6), "1000.00");
    EXPECT_EQ(saves[0].values().at(7), "1500.00");
}

namespace {

// Fails the second share it is asked to save.
class FailingSecondShare : public FakeConnection {
public:
    // Counts statements whose text holds "SaveHMO", ignoring case. The second one is recorded
    // through the base class before the exception is thrown, so callsTo still lists it.
    long execute(const Sql& statement) override
    {
        if (statement.text.contains(QStringLiteral("SaveHMO"), Qt::CaseInsensitive) && ++shares == 2) {
            FakeConnection::execute(statement);
            throw DbError(-2147217900, QStringLiteral("Microsoft OLE DB Provider for SQL Server"),
                          QStringLiteral("Arithmetic overflow error converting varchar to data type numeric."));
        }
        return FakeConnection::execute(statement);
    }
    // Number of SaveHMO statements seen so far.
    int shares = 0;
};

} // namespace

TEST(BreakdownSave, AFailureOnTheSecondChargeLineRollsBackAndSendsNoFeeLine)
{
    FailingSecondShare fake;
    LoggedOnSession session(fake);
    Forms registry;
    // Two charge items with no PHIC line, so the second save is the PARACETAMOL line and the fee
    // would come third.
    fake.answer(kCharges, charges({charge("1", "0", 0, "RA", "ROOM 201", 2000, 0, 0, "R201"),
                                   charge("2", "0", 0, "PH", "PARACETAMOL", 50, 5, 0, "PH0001")}));
    fake.answer(kFees, oneFee());
    soa()->AdmissionNumber = QStringLiteral("240102");
    soa()->show();
    ctlGrid* g = gridOf("grdHospCharges");
    enterShare(g, 2, 5, QStringLiteral("700"));

    ScriptedMessages messages;
    WindowDriver(soa()->window()).click("optOptions(0)");
    EXPECT_EQ(messages.last().prompt, "There was an error in saving the data!");
    // Only the error message is shown; no success message follows it.
    EXPECT_EQ(messages.count(), 1);
    // Both charge saves are recorded, the failing one included, and the fee save is never sent.
    EXPECT_EQ(fake.callsTo(kSave).size(), 2);
    EXPECT_EQ(fake.trail().last(), "rollback");
    // The form stays open with the entry intact: 700.00 on the item and on its group row.
    ASSERT_TRUE(soa()->isVisible());
    EXPECT_EQ(g->GetText(2, 5), QStringLiteral("700.00"));
    EXPECT_EQ(g->GetText(1, 5), QStringLiteral("700.00"));
}

// ---- On the embedded server, from the main window's command ----------------------------

namespace {

class BreakdownRoad : public ::testing::Test {
protected:
    // The picked in-patient with charges of at least two medicare groups and a doctor's fee.
    QString pickAdmission()
    {
        // The main window is shown before the patient list is used.
        auto* frame = forms().get<mdiQEL>();
        frame->show();
        auto* list = forms().get<frmListPatient>();
        WindowDriver lw(list->window());
        for (int i = 0; i < lw.rowCount(QStringLiteral("lvwSearchPatient")); ++i) {
            // Clicking a row makes list->IDNUM() follow the selection. The query then counts the
            // admission's distinct medicare types among its daily-bill lines and its MD lines.
            lw.clickRow(QStringLiteral("lvwSearchPatient"), i);
            Recordset rs = server.db().open(sql(
                "SELECT COUNT(DISTINCT M.MedicareType) AS Types, "
                "(SELECT COUNT(*) FROM BILLING..tbBillDailyBill F WHERE F.IdNum = ? AND F.RevenueID = 'MD') AS Fees "
                "FROM BILLING..tbBillDailyBill B JOIN BILLING..tbBillRevenueMedicare M ON M.RevenueID = B.RevenueID "
                "WHERE B.IdNum = ?",
                {list->IDNUM(), list->IDNUM()}));
            if (rs.number(QStringLiteral("Types")) >= 2 && rs.number(QStringLiteral("Fees")) > 0)
                return list->IDNUM();
        }
        // An empty result means no listed patient qualified; the test asserts against it.
        return {};
    }
    void openFromCommand(const std::function<void(ModalWindow&)>& action)
    {
        ModalDriver driver;
        // The handler is registered before the menu command fires, so it runs against the form
        // once it opens as a modal window; waitForModals then waits for the modal work to finish.
        driver.onNextModal(action);
        forms().get<mdiQEL>()->menuItem(QStringLiteral("mnuSOABreakdown"))->trigger();
        driver.waitForModals();
    }
    int storedShares(const QString& admission)
    {
        // Rows stored in the HMO share table for the admission.
        return static_cast<int>(server.db()
                                    .open(sql("SELECT COUNT(*) AS N FROM BILLING..tbBillHMOShare WHERE IdNum = ?",
                                              {admission}))
                                    .number(QStringLiteral("N")));
    }

    EmbeddedServer server;
    // The session is built on the server's database, which is declared and constructed before it.
    LoggedOnSession session{server.db()};
    Forms registry;
};

} // namespace

TEST_F(BreakdownRoad, AShareTypedAndSavedIsThereOnReopening)
{
    const QString admission = pickAdmission();
    ASSERT_FALSE(admission.isEmpty());
    ScriptedMessages messages;
    int firstItem = 0;
    QString itemAmount;
    QString revenue;
    QString item;
    openFromCommand([&](ModalWindow& w) {
        EXPECT_EQ(w.name(), "frmSOABreakDown");
        EXPECT_EQ(soa()->AdmissionNumber, admission);
        ctlGrid* g = gridOf("grdHospCharges");
        // Row 1 is a group row, with an empty column 0 and no ">>" prefix; row 2 is the first
        // item.
        EXPECT_EQ(g->GetText(1, 0), QString());
        EXPECT_FALSE(g->GetText(1, 1).startsWith(QStringLiteral(">>")));
        firstItem = 2;
        itemAmount = g->GetText(2, 2);
        revenue = g->GetText(2, 0);
        // The revenue in column 0 and the item in column 7 are kept so the stored row can be found
        // by key later.
        item = g->GetText(2, 7);
        ASSERT_TRUE(g->GetText(2, 1).startsWith(QStringLiteral(">>")));
        EXPECT_FALSE(g->GetText(1, 2).isEmpty()) << "the group's total";
        EXPECT_FALSE(gridOf("grdProfFee")->GetText(1, 1).isEmpty());
        enterShare(g, firstItem, 5, QStringLiteral("123.45"));
        EXPECT_EQ(g->GetText(firstItem, 5), QStringLiteral("123.45"));
        w.click("optOptions(0)");
    });
    EXPECT_EQ(messages.last().prompt, "Data successfully saved!");
    const int saved = storedShares(admission);
    // The picked admission has charge items and a fee line, so the save stores at least two rows.
    EXPECT_GE(saved, 2);

    openFromCommand([&](ModalWindow& w) {
        ctlGrid* g = gridOf("grdHospCharges");
        // The reopened form shows the stored share again, and the item amount is unchanged.
        EXPECT_EQ(g->GetText(firstItem, 5), QStringLiteral("123.45"));
        EXPECT_EQ(g->GetText(firstItem, 2), itemAmount);
        // optOptions(1) closes the form without saving.
        w.click("optOptions(1)");
    });

    // A line the server refuses leaves what was stored before.
    server.db().execute(sql("CREATE TEMP TRIGGER refuse_share BEFORE INSERT ON BILLING..tbBillHMOShare "
                            "WHEN NEW.RevenueID = 'MD' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // The trigger aborts only MD inserts, so the charge saves run and the fee insert fails; the
    // form stays open with 99.00 shown until optOptions(1) closes it.
    openFromCommand([&](ModalWindow& w) {
        enterShare(gridOf("grdHospCharges"), firstItem, 5, QStringLiteral("99"));
        w.click("optOptions(0)");
        EXPECT_TRUE(soa()->isVisible());
        EXPECT_EQ(gridOf("grdHospCharges")->GetText(firstItem, 5), QStringLiteral("99.00"));
        w.click("optOptions(1)");
    });
    EXPECT_EQ(messages.last().prompt, "There was an error in saving the data!");
    EXPECT_EQ(storedShares(admission), saved);
    Recordset rs = server.db().open(sql("SELECT HMO FROM BILLING..tbBillHMOShare WHERE IdNum = ? AND RevenueID = ? "
                                        "AND ItemID = ?",
                                        {admission, revenue, item}));
    ASSERT_FALSE(rs.eof());
    // The failed save left the first share in place: 123.45 is stored as 1234500 raw units at
    // Currency's four decimal places.
    EXPECT_EQ(rs.currency(QStringLiteral("HMO")), Currency::fromRaw(1234500));
}
