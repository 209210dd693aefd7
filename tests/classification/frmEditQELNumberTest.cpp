/*
 * Tests the case-number edit window by driving it through scripted clicks, then checking the
 * messages it shows and the data that is stored. The EditCaseNumber fixture first sets the patient
 * list's current patient, then opens the window; an optional callback can look at the window
 * before the new number is typed and Update is clicked. The race fixture passes OnDisk to the base
 * fixture, and workstation() then opens a second connection for the other workstation. The
 * contract test instead uses a fake connection that records each stored-procedure call and can be
 * made to fail, so it checks which arguments reach the server and when success is reported.
 */
#include "classification/frmEditQELNumber.h"

#include "CaseNumberFixture.h"
#include "shell/ShellTestSupport.h"
#include "shell/frmListPatient.h"
#include "shell/mdiQEL.h"
#include "support/FakeConnection.h"
#include "support/Interleave.h"

#include <gtest/gtest.h>

#include <QLineEdit>

namespace {

class EditCaseNumber : public CaseNumbers {
protected:
    using CaseNumbers::CaseNumbers;

    // The list's current patient as its Lets set it (the case number is the list's own).
    void choose(const QString& hospNum, const QString& name)
    {
        // The window shows the hospital number and name of the list's current patient, so setting
        // them here decides what the window will show; the case number is left as the list already
        // holds it.
        frmListPatient* list = forms().get<frmListPatient>();
        list->setHospNum(hospNum);
        list->setPatientName(name);
    }
    // Opens the window, types the new number, clicks Update and closes it.
    void update(const QString& newNumber, const std::function<void(ModalWindow&)>& look = {})
    {
        // The handler is registered before showModal so that it runs when the window opens; it
        // captures newNumber and look by reference, and those are still valid because it runs
        // inside this call.
        driver.onNextModal([&](ModalWindow& w) {
            // look runs before anything is typed, so it sees the boxes as they were loaded, for
            // example txtNewQELNo still empty.
            if (look)
                look(w);
            w.type("txtNewQELNo", newNumber);
            w.click("cmdUpdate");
            w.close();
        });
        forms().get<frmEditQELNumber>()->showModal();
    }
};

// Two workstations on one server.
class EditCaseNumberRace : public EditCaseNumber {
protected:
    EditCaseNumberRace() : EditCaseNumber(OnDisk{}) {}
};

} // namespace

TEST_F(EditCaseNumber, ANewNumberReplacesTheOld)
{
    const NumberedPatient p = classified().first();
    choose(p.hospNum, QStringLiteral("DELA CRUZ, JUAN SANTOS"));
    // The surrounding spaces are trimmed: the master stores "2024999001", and the log row records
    // action C with the old and new numbers.
    update(QStringLiteral(" 2024999001 "), [&](ModalWindow& w) {
        EXPECT_EQ(w.caption(), "Quelcare");
        EXPECT_EQ(w.text("txtHospNo"), p.hospNum);
        EXPECT_EQ(w.text("txtName"), "DELA CRUZ, JUAN SANTOS");
        EXPECT_EQ(w.text("txtNewQELNo"), "");
        // The patient is the list's: the hospital number cannot be edited.
        EXPECT_TRUE(w.find<QLineEdit>("txtHospNo")->isReadOnly());
    });
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().prompt, "Records Successfully Updated");
    EXPECT_EQ(messages.last().icon(), Msg::Information);
    EXPECT_EQ(messages.last().title, "Message");
    EXPECT_EQ(qelNumOf(p.hospNum), "2024999001");
    // Action, the old number and the new number are joined into one string, so a single comparison
    // checks all three log columns.
    EXPECT_EQ(value(QStringLiteral("SELECT Action || ' ' || OldQELNum || ' ' || NewQELNum FROM tbQELNumberLog "
                                   "WHERE HospNum = ?"),
                    {p.hospNum}),
              "C " + p.qelNum + " 2024999001");
}

TEST_F(EditCaseNumber, AnEmptyNumberOrOneOfAnotherPatientIsRefused)
{
    const QList<NumberedPatient> all = classified();
    const NumberedPatient p = all[0];
    const NumberedPatient other = all[1];
    choose(p.hospNum, QString());

    // Two spaces become empty once trimmed, so the window refuses the number with an exclamation
    // prompt.
    update(QStringLiteral("  "));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().prompt, "Please enter the new QEL Number.");
    EXPECT_EQ(messages.last().icon(), Msg::Exclamation);

    messages.clear();
    // Another patient's number is refused and names its owner; the master keeps p's number and the
    // log gets no row.
    update(other.qelNum);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().prompt.startsWith("The QEL Number " + other.qelNum + " is already used by "))
        << messages.last().prompt.toStdString();
    EXPECT_TRUE(messages.last().prompt.endsWith("(Hosp. No. " + other.hospNum + ")."));
    EXPECT_EQ(qelNumOf(p.hospNum), p.qelNum);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM tbQELNumberLog")), "0");

    // The master would take it, but the intake sheet and the tool record could not.
    messages.clear();
    // After trimming, "2024-999001" has 11 characters, one over the 10-character limit, so the
    // window refuses it even though the master column would accept it.
    update(QStringLiteral(" 2024-999001 "));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().prompt,
              "The case number 2024-999001 has 11 characters; a case number has at most 10. Nothing was changed.");
    EXPECT_EQ(qelNumOf(p.hospNum), p.qelNum);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM tbQELNumberLog")), "0");

    // The patient's own number again is no conflict.
    messages.clear();
    // The owner check is passed this patient's hospital number, so entering its current number is
    // no conflict and the update reports success with the number unchanged.
    update(p.qelNum);
    EXPECT_EQ(messages.last().prompt, "Records Successfully Updated");
    EXPECT_EQ(qelNumOf(p.hospNum), p.qelNum);
}

TEST_F(EditCaseNumberRace, ANumberAnotherWorkstationGaveAMomentEarlierIsRefused)
{
    const QList<NumberedPatient> all = classified();
    ASSERT_GE(all.size(), 2);
    const NumberedPatient mine = all[0];
    const NumberedPatient theirs = all[1];
    const QString number = QStringLiteral("2024999777");
    std::unique_ptr<Connection> other = workstation();
    // This workstation's owner check finds the number free; the other one then
    // gives it to its patient; this one's update comes last.
    Interleave between(QStringLiteral("sp_QEL_GetExistsQELNumber"), [&] {
        other->execute(call(QStringLiteral("QEL..sp_QEL_UpdateQELNumber"), {theirs.hospNum, number}));
    });
    choose(mine.hospNum, QString());
    update(number);
    // ran() proves the other workstation's update really happened between the check and this
    // update.
    EXPECT_TRUE(between.ran());

    std::unique_ptr<Connection> fresh = workstation();
    // The owner's name is read afterwards through a fresh connection, because the expected message
    // embeds the PatientName that the procedure returns.
    const QString owner = fresh->open(call(QStringLiteral("QEL..sp_QEL_GetExistsQELNumber"), {number, mine.hospNum}))
                              .text(QStringLiteral("PatientName"));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().prompt,
              "The QEL Number " + number + " is already used by " + owner + " (Hosp. No. " + theirs.hospNum + ").");
    EXPECT_EQ(messages.last().title, "Message");
    auto stored = [&](const QString& statement, const QVariantList& values) {
        return fresh->open(sql(statement, values)).text(0);
    };
    // Exactly one master row, theirs, holds the number; mine keeps its old number and has no log
    // row, so the refused update changed nothing.
    EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbMaster WHERE QELNum = ?"), {number}), "1");
    EXPECT_EQ(stored(QStringLiteral("SELECT QELNum FROM PATIENT_DATA..tbMaster WHERE HospNum = ?"), {mine.hospNum}),
              mine.qelNum);
    EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM tbQELNumberLog WHERE HospNum = ?"), {mine.hospNum}), "0");
}

TEST(EditCaseNumberContract, ThePatientOfTheListAndSuccessOnlyAfterTheCall)
{
    FakeConnection fake;
    LoggedOnSession session(fake);
    Forms registry;
    ScriptedMessages messages;
    ModalDriver driver;

    // No patient picked yet: empty boxes.
    driver.onNextModal([](ModalWindow& w) {
        // Before a patient is picked in the list, every box of the window is empty.
        for (const char* box : {"txtName", "txtHospNo", "txtQELno", "txtNewQELNo"})
            EXPECT_EQ(w.text(box), "") << box;
        w.close();
    });
    forms().get<frmEditQELNumber>()->showModal();

    // The patient picked in the list.
    fake.answer(QStringLiteral("QEL..sp_QEL_LoadInPatient"), shelltest::patientRows(shelltest::threePatients()));
    forms().get<mdiQEL>()->show();
    // The item is clicked by its key "0000123B", but the window later shows hospital number
    // 00100003, so the list item's key is not the hospital number.
    WindowDriver(forms().get<frmListPatient>()->window()).clickItem("lvwSearchPatient", "0000123B");
    // The update procedure is made to fail with a unique-key error, so the test can check that
    // success is reported only after the call succeeds.
    fake.failOn(QStringLiteral("QEL..sp_QEL_UpdateQELNumber"), -2147217873, QStringLiteral("Violation of UNIQUE KEY"));
    driver.onNextModal([](ModalWindow& w) {
        EXPECT_EQ(w.text("txtName"), "DELA CRUZ, MARIA ");
        EXPECT_EQ(w.text("txtHospNo"), "00100003");
        EXPECT_EQ(w.text("txtQELno"), "2024-000017");
        w.type("txtNewQELNo", "2024000123");
        w.click("cmdUpdate");
        w.close();
    });
    forms().get<frmEditQELNumber>()->showModal();
    // The arguments come in opposite orders: the existence check receives the new number and then
    // the hospital number, while the update receives the hospital number and then the new number.
    EXPECT_EQ(fake.callsTo(QStringLiteral("QEL..sp_QEL_GetExistsQELNumber")).at(0).values(),
              (QVariantList{"2024000123", "00100003"}));
    const auto calls = fake.callsTo(QStringLiteral("QEL..sp_QEL_UpdateQELNumber"));
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].values(), (QVariantList{"00100003", "2024000123"}));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, "Notification");  // the error notice, not the success
    EXPECT_TRUE(messages.last().prompt.contains("Violation of UNIQUE KEY"));
}
