/*
 * Exercises two maintenance windows against the demo data: the one that deletes a case number, and
 * the one that applies changed classification scheme codes to stored records. The deletion tests
 * cover trimmed input, refusal while the holder is classified (naming the class and the expiry),
 * the log row written on success, and reaching the window through the password dialog. The
 * reclassification tests run on the real database to check the codes moved in the master, history
 * and referral tables and the rollback when a procedure fails. A recording fake then checks the
 * order of the two procedures and what the window shows while they run.
 */
#include "classification/frmDeleteQELNum.h"
#include "classification/frmGlobalClassificationUpdate.h"

#include "CaseNumberFixture.h"
#include "shell/frmDeletePassword.h"
#include "support/FakeConnection.h"

#include <gtest/gtest.h>

#include <QLabel>

TEST_F(CaseNumbers, DeletingTheNumberOfAnUnclassifiedPatient)
{
    const NumberedPatient p = unclassified();
    // The blanks around the number must not stop the match. The box keeps them, as checked below.
    deleteNumber(QStringLiteral("  ") + p.qelNum + QStringLiteral(" "));

    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().prompt, "QEL Number Successfully deleted.");
    EXPECT_EQ(messages.last().style, Msg::OKOnly);
    EXPECT_EQ(messages.last().title, applicationTitle());
    EXPECT_EQ(kept, QStringLiteral("  ") + p.qelNum + QStringLiteral(" "));  // the box keeps the typed number
    EXPECT_EQ(qelNumOf(p.hospNum), "<null>");
    // The log row joins action, old number and user. A successful deletion by E0101 of a number N
    // reads "D N E0101".
    EXPECT_EQ(value(QStringLiteral("SELECT Action || ' ' || OldQELNum || ' ' || UserID FROM tbQELNumberLog "
                                   "WHERE HospNum = ?"),
                    {p.hospNum}),
              "D " + p.qelNum + " E0101");

    // Nobody holds it any more: nothing happens, nothing is shown.
    messages.clear();
    // With no holder left, the window neither deletes nor reports anything.
    deleteNumber(p.qelNum);
    EXPECT_EQ(messages.count(), 0);
}

// The demo carries a number to delete and a class of blanks to be refused.
TEST_F(CaseNumbers, TheDemoHoldsANumberToDeleteAndOneToRefuse)
{
    // the year's last two numbers, given after every classified patient's
    const QString blanks = value(QStringLiteral("SELECT QELNum FROM PATIENT_DATA..tbMaster WHERE QELClassification = '  '"));
    // This demo patient holds a number but no class, so it can be deleted. The patient with a
    // blank class got the next number.
    const QString none = value(QStringLiteral("SELECT QELNum FROM PATIENT_DATA..tbMaster "
                                              "WHERE QELNum IS NOT NULL AND QELClassification IS NULL"));
    // Case numbers compare as integers here, so the blank-class patient's number is exactly one
    // above the other.
    EXPECT_EQ(blanks.toLongLong(), none.toLongLong() + 1);
    EXPECT_EQ(none.left(4), "2024");
    // The counter keeps the sequence part after the four-digit year. toInt drops its leading
    // zeros, so a part "000042" is expected as "42".
    EXPECT_EQ(value(QStringLiteral("SELECT LastNumber FROM tbQELCaseNumberCounter WHERE CaseYear = 2024")),
              QString::number(blanks.mid(4).toInt()));

    // Refused, and the message calls the class blank and quotes the stored expiry as the database
    // renders it.
    deleteNumber(blanks);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().prompt,
              "Unable to delete the QELNumber. \n The patient has an existing classification with a blank class code"
              "\n which will expire on "
                  + value(QStringLiteral("SELECT QELDiscountExpiry FROM PATIENT_DATA..tbMaster WHERE QELNum = ?"),
                          {blanks}));
    deleteNumber(none);
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.last().prompt, "QEL Number Successfully deleted.");
    // After the deletion, no master row holds that number any more.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbMaster WHERE QELNum = ?"), {none}), "0");
}

// Refusals use the exclamation icon and the title "Message". A success uses the application title
// instead.
TEST_F(CaseNumbers, AClassifiedPatientKeepsTheNumber)
{
    const NumberedPatient p = classified().first();
    const QString expiry = value(QStringLiteral("SELECT QELDiscountExpiry FROM PATIENT_DATA..tbMaster WHERE HospNum = ?"),
                                 {p.hospNum});
    deleteNumber(p.qelNum);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().prompt, "Unable to delete the QELNumber. \n The patient has an existing classification of "
                                          + p.classCode + "\n which will expire on " + expiry);
    EXPECT_EQ(messages.last().icon(), Msg::Exclamation);
    EXPECT_EQ(messages.last().title, "Message");
    EXPECT_EQ(qelNumOf(p.hospNum), p.qelNum);

    // A class code of blanks is a classification too, one the message calls blank.
    messages.clear();
    // Two spaces still count as a class. Only null (or an empty class, which classified()
    // excludes) lets the number go.
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET QELClassification = '  ' WHERE HospNum = ?"), {p.hospNum});
    deleteNumber(p.qelNum);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().prompt, "Unable to delete the QELNumber. \n The patient has an existing classification "
                                      "with a blank class code\n which will expire on " + expiry);
    EXPECT_EQ(qelNumOf(p.hospNum), p.qelNum);

    // A class given without an expiry (as the class editor gives one) says it has none.
    messages.clear();
    // A class with a null expiry changes the message's ending to "which has no expiry date".
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET QELClassification = 'C2', QELDiscountExpiry = NULL "
                        "WHERE HospNum = ?"),
         {p.hospNum});
    deleteNumber(p.qelNum);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().prompt, "Unable to delete the QELNumber. \n The patient has an existing classification "
                                      "of C2\n which has no expiry date");
    EXPECT_EQ(qelNumOf(p.hospNum), p.qelNum);
}

// Two patients share one number. Only the first row the lookup returns is consulted, and the
// result applies to every holder.
TEST_F(CaseNumbers, OfSeveralHoldersTheFirstRowDecides)
{
    const QList<NumberedPatient> all = classified();
    ASSERT_GE(all.size(), 3);
    const NumberedPatient first = all[0];
    const NumberedPatient second = all[1];
    // The first holder (in the master's own order) classified: refused for both.
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET QELNum = ?, QELClassification = NULL WHERE HospNum = ?"),
         {first.qelNum, second.hospNum});
    // The first holder is classified, so the deletion is refused for both, even though the second
    // holder has no class.
    deleteNumber(first.qelNum);
    EXPECT_TRUE(messages.last().prompt.startsWith("Unable to delete the QELNumber."));
    EXPECT_EQ(qelNumOf(second.hospNum), first.qelNum);

    // The first unclassified: the number goes from every holder.
    messages.clear();
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET QELClassification = NULL WHERE HospNum = ?"), {first.hospNum});
    // Now the first holder has no class and the second has class D. The first row still decides,
    // so the number is cleared from both.
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET QELClassification = 'D' WHERE HospNum = ?"), {second.hospNum});
    deleteNumber(first.qelNum);
    EXPECT_EQ(messages.last().prompt, "QEL Number Successfully deleted.");
    EXPECT_EQ(qelNumOf(first.hospNum), "<null>");
    EXPECT_EQ(qelNumOf(second.hospNum), "<null>");
}

TEST_F(CaseNumbers, AnEmptyNumberIsRefused)
{
    // Even with a patient whose case number is empty.
    const NumberedPatient p = unclassified();
    // A stored empty number means an empty input could match a real row. The blank check must come
    // before any lookup.
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET QELNum = '' WHERE HospNum = ?"), {p.hospNum});
    deleteNumber(QStringLiteral("   "));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().prompt, "Please enter the QEL Number to be deleted.");
    EXPECT_EQ(messages.last().icon(), Msg::Exclamation);
    EXPECT_EQ(qelNumOf(p.hospNum), "");
    // A refused input writes nothing to the number log.
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM tbQELNumberLog")), "0");
}

TEST_F(CaseNumbers, DeleteQELNumberRunsBehindTheRightsDialog)
{
    const NumberedPatient p = unclassified();
    // The driver serves handlers in the order the windows open: the password dialog first, then
    // the deletion window it leads to.
    driver.onNextModal([](ModalWindow& w) {
        // The password box takes the employee code followed directly by the password.
        w.type("txtPassword", QStringLiteral("E0101") + LoggedOnSession::password());
        w.key("txtPassword", Qt::Key_Return);
    });
    driver.onNextModal([&](ModalWindow& w) {
        EXPECT_EQ(w.caption(), "DELETE QEL NUMBER");
        w.type("txtQELNum", p.qelNum);
        w.click("cmdDelete");
        w.close();
    });
    auto* password = forms().get<frmDeletePassword>();
    // GetForm 3 makes the dialog lead to the deletion window, as the caption check in the second
    // handler confirms.
    password->GetForm = 3;
    password->showModal();
    EXPECT_EQ(messages.last().prompt, "QEL Number Successfully deleted.");
    EXPECT_EQ(qelNumOf(p.hospNum), "<null>");
}

// ---- Global re-classification ------------------------------------------------

TEST_F(CaseNumbers, ReclassificationFollowsTheCodesChangedInTheScheme)
{
    auto count = [&](const QString& statement, const QString& code) { return value(statement, {code}).toInt(); };
    const QString masterCount = QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbMaster WHERE QELClassification = ?");
    const QString historyCount = QStringLiteral("SELECT count(*) FROM tbQELPatClassHistory WHERE ClassCode = ?");
    const QString recordCount = QStringLiteral("SELECT count(*) FROM tbQELAssessmentReferral WHERE ClassCode = ?");
    // Baselines are taken before the scheme changes, so each class's counts can be followed
    // through the swap.
    const int c1 = count(masterCount, "C1"), c2 = count(masterCount, "C2");
    const int hc1 = count(historyCount, "C1"), hc2 = count(historyCount, "C2");
    const int rc1 = count(recordCount, "C1"), rc2 = count(recordCount, "C2");
    ASSERT_GT(c1 + c2, 0);
    ASSERT_GT(hc1 + hc2, 0);
    ASSERT_GT(rc1 + rc2, 0);

    // The scheme swaps the codes of two classes and renames a third.
    exec(QStringLiteral("UPDATE tbQELClassificationScheme SET Code = 'TMP' WHERE Code = 'C1'"));
    exec(QStringLiteral("UPDATE tbQELClassificationScheme SET Code = 'C1' WHERE Code = 'C2'"));
    exec(QStringLiteral("UPDATE tbQELClassificationScheme SET Code = 'C2' WHERE Code = 'TMP'"));
    exec(QStringLiteral("UPDATE tbQELClassificationScheme SET Code = 'DX' WHERE Code = 'D'"));
    // Counted after the scheme rename: the master still holds D until the update runs.
    const int d = count(masterCount, "D");

    // The status label stays hidden before and after the click, and the cursor is back to the
    // arrow when the click returns.
    auto run = [&] {
        driver.onNextModal([](ModalWindow& w) {
            EXPECT_EQ(w.caption(), "Global Classification Update");
            EXPECT_FALSE(w.isVisible("lblStatus"));
            w.click("cmdUpdate");
            EXPECT_FALSE(w.isVisible("lblStatus"));
            EXPECT_EQ(w.window()->cursor().shape(), Qt::ArrowCursor);
            w.close();
        });
        forms().get<frmGlobalClassificationUpdate>()->showModal();
    };
    run();
    EXPECT_EQ(messages.count(), 0);
    // Each patient, history row and referral record now carries its class's new code, so the old
    // counts appear under swapped codes.
    EXPECT_EQ(count(masterCount, "C1"), c2);
    EXPECT_EQ(count(masterCount, "C2"), c1);
    EXPECT_EQ(count(masterCount, "DX"), d);
    EXPECT_EQ(count(masterCount, "D"), 0);
    EXPECT_EQ(count(historyCount, "C1"), hc2);
    EXPECT_EQ(count(historyCount, "C2"), hc1);
    EXPECT_EQ(count(recordCount, "C1"), rc2);
    EXPECT_EQ(count(recordCount, "C2"), rc1);

    // A second run finds nothing more to move.
    run();
    EXPECT_EQ(count(masterCount, "C1"), c2);
    EXPECT_EQ(count(masterCount, "C2"), c1);
}

TEST_F(CaseNumbers, ReclassificationIsAllOrNothing)
{
    const QString recordCount = QStringLiteral("SELECT count(*) FROM tbQELAssessmentReferral WHERE ClassCode = ?");
    const QString c1Records = value(recordCount, {"C1"});
    ASSERT_NE(c1Records, "0");
    // Only the referral records would be updated before the master update fails. The checks below
    // show that their change was undone too.
    exec(QStringLiteral("UPDATE tbQELClassificationScheme SET Code = 'CX' WHERE Code = 'C1'"));
    // the patient master refuses every change: the second procedure fails
    exec(QStringLiteral("CREATE TRIGGER PATIENT_DATA.trgMasterLocked BEFORE UPDATE ON tbMaster "
                        "BEGIN SELECT RAISE(ABORT, 'the patient master is locked'); END"));

    driver.onNextModal([](ModalWindow& w) {
        w.click("cmdUpdate");
        w.close();
    });
    forms().get<frmGlobalClassificationUpdate>()->showModal();
    // The message passes on the database's own error text from the trigger.
    EXPECT_TRUE(messages.last().prompt.contains(QStringLiteral("the patient master is locked")));
    // the records kept their codes, as the patients did
    EXPECT_EQ(value(recordCount, {"C1"}), c1Records);
    EXPECT_EQ(value(recordCount, {"CX"}), "0");
    // No transaction is left open after the failure.
    EXPECT_FALSE(db().inTransaction());
}

namespace {

// Notes what the window shows while each procedure runs.
class WatchingConnection : public FakeConnection {
public:
    // Records the statement text, whether the status label is visible, its text and whether the
    // wait cursor is set, all before the fake runs the call.
    long execute(const Sql& statement) override
    {
        auto* form = forms().get<frmGlobalClassificationUpdate>();
        auto* label = form->control<QLabel>(QStringLiteral("lblStatus"));
        seen << QStringLiteral("%1 [%2 %3 %4]")
                    .arg(statement.text, label->isVisible() ? "shown" : "hidden", label->text(),
                         form->window()->cursor().shape() == Qt::WaitCursor ? "wait" : "other");
        return FakeConnection::execute(statement);
    }
    QStringList seen;
};

} // namespace

// Uses the fake so the test sees only the window's calls, not the database's effects.
TEST(ReclassificationContract, TheTwoProceduresRunInTurnUnderTheNotice)
{
    WatchingConnection fake;
    LoggedOnSession session(fake);
    Forms registry;
    ScriptedMessages messages;
    ModalDriver driver;
    driver.onNextModal([](ModalWindow& w) {
        w.click("cmdUpdate");
        w.close();
    });
    forms().get<frmGlobalClassificationUpdate>()->showModal();
    // There are exactly two calls, classification first and master second, and both run with the
    // notice shown and the wait cursor set.
    EXPECT_EQ(fake.seen, (QStringList{
                             "QEL..sp_QEL_GlobalClassificationUpdate [shown Updating Tables. Please Wait... wait]",
                             "QEL..sp_QEL_GlobalMasterUpdate [shown Updating Tables. Please Wait... wait]"}));
    // Neither procedure is given parameters.
    for (const FakeCall& c : fake.calls())
        EXPECT_TRUE(c.values().isEmpty());
    EXPECT_EQ(messages.count(), 0);

    // A failing first run stops there; the window comes back to rest.
    fake.seen.clear();
    // The first procedure fails with a timeout. The second is never tried, and the label and
    // cursor are reset afterwards.
    fake.failOn(QStringLiteral("sp_QEL_GlobalClassificationUpdate"), -2147217871, QStringLiteral("Query timeout expired"));
    driver.onNextModal([](ModalWindow& w) {
        w.click("cmdUpdate");
        EXPECT_FALSE(w.isVisible("lblStatus"));
        EXPECT_EQ(w.window()->cursor().shape(), Qt::ArrowCursor);
        w.close();
    });
    forms().get<frmGlobalClassificationUpdate>()->showModal();
    // Only the failing call was attempted.
    EXPECT_EQ(fake.seen.size(), 1);
    ASSERT_EQ(messages.count(), 1);
    // The user sees the provider's description of the failure.
    EXPECT_TRUE(messages.last().prompt.contains("Query timeout expired"));
}
