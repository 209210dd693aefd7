/*
 * Exercises the record window's save path on one classified service patient. SetUp gives the
 * patient a record on in-patient admission 250001 with case number 2024-900001, a second admission
 * 9000001B, and credit lines in two billing tables. Some of those lines match the removal the save
 * makes and some sit beside it as controls. qfLines counts the matching QF lines for one table and
 * admission, records counts assessment records, and save queues a Yes and clicks Save. The tests
 * check the 22 values sent to the save procedure and the transaction around the save and the
 * removal. They also check refusals (a case number owned elsewhere, no class, bad or far dates,
 * counterparts that are no amount, oversize remarks), reopening, and focus in the category list.
 */
#include "ARRTestSupport.h"
#include "support/Interleave.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

// The last line of the verification summary, asked before a save goes ahead.
const QString kSummaryQuestion = QStringLiteral("Is that a valid information?");
// Asked when the expiry lies past the end of the year two years ahead, as the expiry test shows.
const QString kTwoYears = QStringLiteral("The date you have entered is 2 years ahead of the current date or previous "
                                         "date.\nIs that valid?");

// A classified service patient with a record, and discount lines of the
// unit on the admission (and elsewhere) in billing.
class ARRSaveTest : public ARRTest {
protected:
    void SetUp() override
    {
        ARRTest::SetUp();
        // The record inserted next belongs to admission 250001. 9000001B becomes a second
        // admission of class S for the same patient.
        const Patient p = addClassifiedInPatient(true);
        addAdmission(QStringLiteral("9000001B"), p.hospNum, QStringLiteral("S"));
        // Class C1, category id '11', PCSO on with type G, no CDF, not special, counterpart 1500,
        // and three service codes.
        exec(QStringLiteral("INSERT INTO QEL..tbQELAssessmentReferral (HospNum, IDNum, QELNum, ClassCode, CaseCategory, "
                            "CaseCategoryID, ParentCategoryID, ReferringPartyID, Remarks, WorkerCode, IsPCSO, PCSOType, "
                            "IsCDF, IsSpecial, NC, ServiceID, AssessDate) VALUES ('09000001', '250001', '2024-900001', "
                            "'C1', 'SOLO PARENT', '11', '01', '1', 'Seen.', 'E0103', 1, 'G', 0, 0, 1500, "
                            "'1.2.1|8.8.8|1.3.4|', '2024-02-01 10:00:00.000')"));
        // Seven lines, each a credit of -100. On 250001 there are two QF lines of this case
        // number, a QF line of an older case number and an LB line. 240001 has one QF line. The
        // visit has a QF and an OP line. The in-patient removal is expected to take only the first
        // two.
        for (const auto& [table, idNum, revenue, ref] :
             {std::tuple{"tbBillDailyBill", "250001", "QF", "2024-900001"},
              std::tuple{"tbBillDailyBill", "250001", "QF", "2024-900001"},
              std::tuple{"tbBillDailyBill", "250001", "QF", "2023-000005"},
              std::tuple{"tbBillDailyBill", "250001", "LB", "2024-900001"},
              std::tuple{"tbBillDailyBill", "240001", "QF", "2024-900001"},
              std::tuple{"tbBillOPDailyOut", "9000001B", "QF", "2024-900001"},
              std::tuple{"tbBillOPDailyOut", "9000001B", "OP", "2024-900001"}})
            exec(QStringLiteral("INSERT INTO BILLING..%1 (IdNum, HospNum, TransDate, RevenueID, Amount, DrCr, RefNum) "
                                "VALUES (?, '09000001', '2024-06-01', ?, -100, 'C', ?)").arg(QLatin1String(table)),
                 {QLatin1String(idNum), QLatin1String(revenue), QLatin1String(ref)});
    }
    // The table name is spliced into the text because it cannot be bound. The case number is fixed
    // to the one SetUp used.
    int qfLines(const QString& table, const QString& idNum)
    {
        return count(QStringLiteral("SELECT count(*) FROM BILLING..%1 WHERE IdNum = ? AND RevenueID = 'QF' "
                                    "AND RefNum = '2024-900001'").arg(table),
                     {idNum});
    }
    // Counts the records of all patients, used as before-and-after totals.
    int records() { return count(QStringLiteral("SELECT count(*) FROM QEL..tbQELAssessmentReferral")); }
    // Save answered Yes; the boxes shown are left to the caller.
    void save(WindowDriver& w, ScriptedMessages& messages)
    {
        // The Yes is queued before the click because the summary question is modal and is answered
        // from the script while the click runs.
        messages.reply(Msg::Yes);
        w.click("cmdSave");
    }
};

} // namespace

TEST_F(ARRSaveTest, SendsTheTwentyTwoValuesInOrderAndRemovesTheDiscountLines)
{
    ScriptedMessages messages;
    WindowDriver w = open(QStringLiteral("09000001"), QStringLiteral("250001"));
    w.select("cboClassification", QStringLiteral("D -INDIGENT"));
    w.select("cboReferring", QStringLiteral("10 -OTHER HOSPITAL"));
    w.type("cboactive", QStringLiteral("NEW CASE"));
    w.checkItem("lstCategory", QStringLiteral("SENIOR CITIZEN"));
    w.check("chkActive", true);
    w.check("chkSponsor", true);
    w.check("chkSpecial", false);
    // Typed with a thousands separator and two decimals.
    w.type("txtNC", QStringLiteral("2,500.50"));
    w.type("txtRemarks", QStringLiteral("Family of six; father unemployed."));
    w.type("mskIntake", QStringLiteral("06/01/2026"));
    w.type("mskRange1", QStringLiteral("05/31/2027"));
    const QDate expiry(2027, 5, 31);
    messages.reply(Msg::Yes);
    w.click("cmdSave");

    ASSERT_EQ(saves(), 1);
    // Expected in call order. The counterpart 2,500.50 arrives as raw currency at four decimals:
    // 2,500.50 × 10,000 = 25005000. Intake and expiry arrive as dates, the unchecked special box
    // as a null string, and the service codes unchanged.
    const QVariantList expected{
        QStringLiteral("09000001"), QStringLiteral("250001"), QStringLiteral("2024-900001"), QStringLiteral("D"),
        QStringLiteral("SENIOR CITIZEN"), QStringLiteral("09"), QStringLiteral("Family of six; father unemployed."),
        QDate(2026, 6, 1), expiry, QStringLiteral("E0103"), QStringLiteral("E0101"), QStringLiteral("1"),
        QStringLiteral("1"), QString(), QVariant::fromValue(Currency::fromRaw(25005000)), QStringLiteral("G"),
        QStringLiteral("01"), QStringLiteral("09"), QStringLiteral("10"), QStringLiteral("Y"), QStringLiteral("N"),
        QStringLiteral("1.2.1|8.8.8|1.3.4|")};
    const QVariantList got = saved();
    ASSERT_EQ(got.size(), 22);
    // The streamed index makes a failure name the value counted from one.
    for (int i = 0; i < 22; ++i)
        EXPECT_EQ(got[i], expected[i]) << "value " << i + 1;

    // Both statements in one transaction, the removal after the save.
    QStringList trail = connection_.trail();
    // Keeps only the transaction markers, the save call and deletions, so other queries in between
    // cannot shift the positions checked.
    trail = trail.filter(QRegularExpression(QStringLiteral("^(begin|commit|rollback)|SaveAssessment|DELETE")));
    ASSERT_EQ(trail.size(), 4);
    EXPECT_EQ(trail[0], QStringLiteral("begin"));
    EXPECT_TRUE(trail[1].contains(QStringLiteral("sp_QEL_SaveAssessment_NEW")));
    EXPECT_TRUE(trail[2].contains(QStringLiteral("BILLING..tbBillDailyBill")));
    EXPECT_EQ(trail[3], QStringLiteral("commit"));
    // The deletion is bound with the case number first, then the admission.
    EXPECT_EQ(connection_.callsTo(QStringLiteral("DELETE")).at(0).sql.values,
              (QVariantList{QStringLiteral("2024-900001"), QStringLiteral("250001")}));

    // Only this admission's lines of this case number go.
    EXPECT_EQ(qfLines(QStringLiteral("tbBillDailyBill"), QStringLiteral("250001")), 0);
    // The two lines left on 250001 are the QF line of the older case number and the LB line.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM BILLING..tbBillDailyBill WHERE IdNum = '250001'")), 2);
    EXPECT_EQ(qfLines(QStringLiteral("tbBillDailyBill"), QStringLiteral("240001")), 1);
    EXPECT_EQ(qfLines(QStringLiteral("tbBillOPDailyOut"), QStringLiteral("9000001B")), 1);

    // The confirmation; the master record carries the new class.
    EXPECT_EQ(messages.last().prompt, QStringLiteral("Clasification for MAGBANUA, ROSALINDA saved.\n"
                                                     "    HospNum : 09000001\n"
                                                     "    Expriy Date : 05/31/2027 11:59 PM"));
    EXPECT_EQ(messages.last().style, Msg::Information);
    EXPECT_EQ(messages.last().title, QStringLiteral("Message"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT QELClassification FROM PATIENT_DATA..tbMaster WHERE HospNum = '09000001'")),
              QStringLiteral("D"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT substr(QELDiscountExpiry, 1, 10) FROM PATIENT_DATA..tbMaster "
                                    "WHERE HospNum = '09000001'")),
              QStringLiteral("2027-05-31"));
    // The window stays open as it was.
    EXPECT_TRUE(arr()->isLoaded());
    EXPECT_EQ(w.text("cboClassification"), QStringLiteral("D -INDIGENT"));
    // No override cursor is left once the save returns.
    EXPECT_TRUE(QApplication::overrideCursor() == nullptr);
}

TEST_F(ARRSaveTest, TheVerificationSummary)
{
    ScriptedMessages messages;
    WindowDriver w = open(QStringLiteral("09000001"), QStringLiteral("250001"));
    // No to the summary question: nothing is saved and no further message follows.
    messages.reply(Msg::No);
    w.click("cmdSave");
    ASSERT_EQ(messages.count(), 1);
    // The expiry shown is the default of 355 days after today.
    EXPECT_EQ(messages.last().prompt, QStringLiteral("***VERIFICATION***\n \n"
                                                     "  PATIENT NAME: MAGBANUA, ROSALINDA CRUZ\n"
                                                     "  HOSP. NO. : 09000001\n"
                                                     "  QEL NO.: 2024-900001   CLASSIFICATION: C1 -SUBSIDIZED 1\n"
                                                     "  EXPIRY DATE: ")
                                          + us(today().addDays(355)) + QLatin1Char('\n') + kSummaryQuestion);
    EXPECT_EQ(messages.last().style, Msg::YesNo | Msg::Question);
    EXPECT_EQ(messages.last().title, applicationTitle());
    EXPECT_EQ(saves(), 0);
}

TEST_F(ARRSaveTest, TheDiscountLinesOfTheAdmissionGoUnlessTheRecordIsSpecial)
{
    struct Case {
        const char* what;
        QString idNum;
        bool special;
        QString table;  // where the removal goes; empty: none
    };
    // From the visit, its QF lines go from the outpatient table while its OP line stays. A special
    // in-patient record sends no DELETE at all.
    const QList<Case> cases{
        {"visit number", QStringLiteral("9000001B"), false, QStringLiteral("tbBillOPDailyOut")},
        {"special in-patient record", QStringLiteral("250001"), true, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Calls are cleared on each pass, so saves(), saved() and the DELETE list read this case
        // alone.
        connection_.clearCalls();
        ScriptedMessages messages;
        WindowDriver w = open(QStringLiteral("09000001"), c.idNum);
        w.select("cboClassification", QStringLiteral("B -PARTIALLY PAYING"));
        w.check("chkSpecial", c.special);
        save(w, messages);
        EXPECT_TRUE(messages.last().prompt.startsWith(QStringLiteral("Clasification for")));
        ASSERT_EQ(saves(), 1);
        // Value 14 is "1" for a special record and a null string otherwise.
        EXPECT_EQ(saved().at(13), c.special ? QStringLiteral("1") : QString());
        const auto removals = connection_.callsTo(QStringLiteral("DELETE"));
        if (c.table.isEmpty()) {
            EXPECT_TRUE(removals.isEmpty());
            // The C1 lines were computed under another class and no arrangement: the save takes them off.
            EXPECT_EQ(qfLines(QStringLiteral("tbBillDailyBill"), c.idNum), 0);
        } else {
            ASSERT_EQ(removals.size(), 1);
            EXPECT_TRUE(removals[0].sql.text.contains(QStringLiteral("BILLING..") + c.table));
            EXPECT_EQ(qfLines(c.table, c.idNum), 0);
            EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM BILLING..tbBillOPDailyOut WHERE RevenueID = 'OP' "
                                            "AND IdNum = '9000001B'")), 1);
        }
        // Unloading makes the next case's open load the form afresh.
        arr()->unload();
    }
}

TEST_F(ARRSaveTest, AFailureInsideTheSaveRollsItBackAndTheWindowStaysUsable)
{
    const int before = records();
    ScriptedMessages messages;
    WindowDriver w = open(QStringLiteral("09000001"), QStringLiteral("250001"));
    w.select("cboClassification", QStringLiteral("D -INDIGENT"));

    // The removal fails: the saved record goes too.
    connection_.failOn(QStringLiteral("DELETE FROM BILLING..tbBillDailyBill"), QStringLiteral("Lock request time out"));
    save(w, messages);
    // The error text follows the fixed prefix with no space between them.
    EXPECT_EQ(messages.last().prompt, QStringLiteral("Data Not Successfully Saved.Lock request time out"));
    EXPECT_EQ(messages.last().style, Msg::Critical);
    EXPECT_EQ(messages.last().title, QStringLiteral("Message"));
    // The rollback undoes the record, the master class (still C1) and the deletion, so both QF
    // lines remain.
    EXPECT_EQ(records(), before);
    EXPECT_EQ(scalar(QStringLiteral("SELECT QELClassification FROM PATIENT_DATA..tbMaster WHERE HospNum = '09000001'")),
              QStringLiteral("C1"));
    EXPECT_EQ(qfLines(QStringLiteral("tbBillDailyBill"), QStringLiteral("250001")), 2);
    EXPECT_TRUE(connection_.trail().contains(QStringLiteral("rollback")));
    EXPECT_TRUE(QApplication::overrideCursor() == nullptr);

    // A warning left by the save statement counts as its failure.
    connection_.leaveErrorOn(QStringLiteral("sp_QEL_SaveAssessment_NEW"), QStringLiteral("String data, right truncation"));
    save(w, messages);
    EXPECT_EQ(messages.last().prompt, QStringLiteral("Data Not Successfully Saved.String data, right truncation"));
    EXPECT_EQ(records(), before);
    // The count stays at the one from the first attempt: after a warning from the save call, no
    // deletion is sent.
    EXPECT_EQ(connection_.callsTo(QStringLiteral("DELETE")).size(), 1);

    // The next try goes through.
    save(w, messages);
    EXPECT_TRUE(messages.last().prompt.startsWith(QStringLiteral("Clasification for")));
    EXPECT_EQ(records(), before + 1);
    EXPECT_EQ(qfLines(QStringLiteral("tbBillDailyBill"), QStringLiteral("250001")), 0);
}

TEST_F(ARRSaveTest, ACaseNumberOfAnotherPatientIsRefused)
{
    Patient owner;
    owner.hospNum = QStringLiteral("09000002");
    owner.last = QStringLiteral("DELA CRUZ");
    owner.first = QStringLiteral("JUAN");
    owner.middle = QStringLiteral("SANTOS");
    owner.qelNum = QStringLiteral("2024-90777");
    // Patient 09000002 owns case number 2024-90777.
    addPatient(owner);
    // This patient has a validity but no case number yet: the box is open.
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET QELNum = NULL WHERE HospNum = '09000001'"));
    ScriptedMessages messages;
    WindowDriver w = open(QStringLiteral("09000001"), QStringLiteral("250001"));
    w.select("cboClassification", QStringLiteral("D -INDIGENT"));
    w.type("txtQELNum", QStringLiteral("2024-90777"));
    save(w, messages);
    // The owner is named as last name, then first and middle names.
    EXPECT_EQ(messages.last().prompt, QStringLiteral("The CaseNumber already exists. \nIt is owned by DELA CRUZ, JUAN SANTOS"));
    EXPECT_EQ(messages.last().style, Msg::OKOnly);
    EXPECT_EQ(messages.last().title, QStringLiteral("Message"));
    // The refused number is cleared and the box is left editable for another.
    EXPECT_EQ(w.text("txtQELNum"), QString());
    EXPECT_TRUE(w.isEnabled("txtQELNum"));
    EXPECT_EQ(saves(), 0);
    // The existence check is bound with the number, then the saving patient's own hospital number.
    EXPECT_EQ(connection_.callsTo(QStringLiteral("sp_QEL_GetExistsQELNumber")).at(0).sql.values,
              (QVariantList{QStringLiteral("2024-90777"), QStringLiteral("09000001")}));

    // A new number of its own goes through and becomes the patient's.
    w.type("txtQELNum", QStringLiteral(" 2026-0123"));
    save(w, messages);
    EXPECT_TRUE(messages.last().prompt.startsWith(QStringLiteral("Clasification for")));
    // The leading blank is dropped before the save.
    EXPECT_EQ(saved().at(2), QStringLiteral("2026-0123"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT QELNum FROM PATIENT_DATA..tbMaster WHERE HospNum = '09000001'")),
              QStringLiteral("2026-0123"));
}

TEST_F(ARRSaveTest, ANumberGivenElsewhereAfterTheOwnerCheckIsRefusedWithTheOwnersName)
{
    Patient other;
    other.hospNum = QStringLiteral("09000002");
    other.last = QStringLiteral("DELA CRUZ");
    other.first = QStringLiteral("JUAN");
    other.middle = QStringLiteral("SANTOS");
    addPatient(other);
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET QELNum = NULL WHERE HospNum = '09000001'"));
    // Counted without the database prefix, the same way as the final count.
    const int before = count(QStringLiteral("SELECT count(*) FROM tbQELAssessmentReferral"));
    ScriptedMessages messages;
    WindowDriver w = open(QStringLiteral("09000001"), QStringLiteral("250001"));
    w.select("cboClassification", QStringLiteral("D -INDIGENT"));
    w.type("txtQELNum", QStringLiteral("2026-00999"));
    // Edit QEL Number on another workstation gives the number to its patient
    // between this window's owner check and its save.
    Interleave between(QStringLiteral("sp_QEL_GetExistsQELNumber"), [&] {
        server_.db().execute(call(QStringLiteral("QEL..sp_QEL_UpdateQELNumber"), {other.hospNum, "2026-00999"}));
    });
    save(w, messages);
    // ran() proves the other workstation's update happened inside this save.
    EXPECT_TRUE(between.ran());
    EXPECT_EQ(messages.last().prompt, QStringLiteral("The CaseNumber already exists. \nIt is owned by DELA CRUZ, JUAN SANTOS"));
    EXPECT_EQ(w.text("txtQELNum"), QString());
    // No record is added, and the number stays with one patient.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM tbQELAssessmentReferral")), before);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbMaster WHERE QELNum = '2026-00999'")), 1);
}

TEST_F(ARRSaveTest, ALoadedCaseNumberSharedWithAnotherPatientCanBeReplaced)
{
    Patient other;
    other.hospNum = QStringLiteral("09000003");
    other.last = QStringLiteral("REYES");
    other.first = QStringLiteral("ANA");
    other.middle = QString();
    other.qelNum = QStringLiteral("2024-900001");
    // 09000003 gets the very case number the loaded record holds.
    addPatient(other);
    ScriptedMessages messages;
    WindowDriver w = open(QStringLiteral("09000001"), QStringLiteral("250001"));
    // A loaded number is read-only until a save refuses it.
    ASSERT_TRUE(w.find<QLineEdit>("txtQELNum")->isReadOnly());
    // Even an unedited loaded number is checked, and here it is refused with the other holder's
    // name.
    save(w, messages);
    EXPECT_EQ(messages.last().prompt, QStringLiteral("The CaseNumber already exists. \nIt is owned by REYES, ANA"));
    EXPECT_EQ(saves(), 0);
    EXPECT_EQ(w.text("txtQELNum"), QString());
    EXPECT_FALSE(w.find<QLineEdit>("txtQELNum")->isReadOnly());
    w.type("txtQELNum", QStringLiteral("2026-00124"));
    save(w, messages);
    ASSERT_EQ(saves(), 1);
    EXPECT_EQ(saved().at(2), QStringLiteral("2026-00124"));
    EXPECT_TRUE(messages.last().prompt.startsWith(QStringLiteral("Clasification for")));
}

TEST_F(ARRSaveTest, NoClassNoSave)
{
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET QELClassification = NULL WHERE HospNum = '09000001'"));
    ScriptedMessages messages;
    WindowDriver w = open(QStringLiteral("09000001"), QStringLiteral("250001"));
    ASSERT_EQ(w.text("cboClassification"), QString());
    save(w, messages);
    // Refused before the case number is even checked, so no existence call is made.
    EXPECT_EQ(messages.last().prompt, QStringLiteral("Please enter classification before saving."));
    EXPECT_EQ(messages.last().style, Msg::Information);
    EXPECT_TRUE(connection_.callsTo(QStringLiteral("sp_QEL_GetExistsQELNumber")).isEmpty());
    EXPECT_EQ(saves(), 0);
}

TEST_F(ARRSaveTest, TheExpiryBoxRefusesAnInvalidDateAndAsksAboutAFarOne)
{
    // The year comes from the run date, so the boundaries below move with it.
    const int year = QDate::currentDate().year();
    ScriptedMessages messages;
    WindowDriver w = open(QStringLiteral("09000001"), QStringLiteral("250001"));

    // Not a date: the box keeps the focus and Save does nothing.
    w.type("mskRange1", QStringLiteral("13/45/2026"));
    w.click("cmdSave");
    // The message quotes the text as typed, and it is the only message.
    EXPECT_EQ(messages.prompts(), QStringList{QStringLiteral("Invalid date 13/45/2026.")});
    EXPECT_EQ(messages.last().style, Msg::Critical);
    EXPECT_EQ(QApplication::focusWidget(), w.find<QWidget>("mskRange1"));
    EXPECT_EQ(saves(), 0);
    messages.clear();

    // The last day of the year two years ahead needs no question.
    w.type("mskRange1", QStringLiteral("12/31/%1").arg(year + 2));
    save(w, messages);
    // Two messages: the summary and the confirmation.
    EXPECT_EQ(messages.count(), 2);
    EXPECT_EQ(saves(), 1);
    messages.clear();

    // A day later: No stops the save and keeps the focus in the box ...
    w.type("mskRange1", QStringLiteral("01/01/%1").arg(year + 3));
    messages.reply(Msg::No);
    w.click("cmdSave");
    EXPECT_EQ(messages.prompts(), QStringList{kTwoYears});
    EXPECT_EQ(messages.last().style, Msg::YesNo | Msg::Question);
    EXPECT_EQ(QApplication::focusWidget(), w.find<QWidget>("mskRange1"));
    EXPECT_EQ(saves(), 1);
    messages.clear();

    // ... Yes lets it go on, and the question is not asked twice.
    messages.reply(Msg::Yes);
    // Two Yes replies, one for the far-date question and one for the summary.
    messages.reply(Msg::Yes);
    w.click("cmdSave");
    EXPECT_EQ(messages.prompts().at(0), kTwoYears);
    EXPECT_TRUE(messages.prompts().at(1).endsWith(kSummaryQuestion));
    // Three messages: the far-date question, the summary and the confirmation, with the far-date
    // question asked once.
    EXPECT_EQ(messages.count(), 3);
    ASSERT_EQ(saves(), 2);
    // saved(1) is the second save, and its value 9 is the expiry.
    EXPECT_EQ(saved(1).at(8), QDate(year + 3, 1, 1));
}

TEST_F(ARRSaveTest, EnterInTheExpiryBoxMovesOn)
{
    ScriptedMessages messages;
    WindowDriver w = open(QStringLiteral("09000001"), QStringLiteral("250001"));
    // Enter moves on without checking the date, and the box keeps its default of 355 days after
    // today.
    w.key("mskRange1", Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), w.find<QWidget>("mskRange1"));
    EXPECT_EQ(w.text("mskRange1"), us(today().addDays(355)));
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(ARRSaveTest, TheCounterpartBoxTakesNumbersOnly)
{
    const QString refusal = QStringLiteral("Can't accept non-numeric values.");
    struct Case {
        const char* what;
        QString start;
        QString typed;  // typed key by key after the start
        int messages;
        QString left;
    };
    // Emptying the box is refused once but leaves it empty. Typing 0 after 15 is kept, then the x
    // is refused, leaving 150.
    const QList<Case> cases{
        {"emptied", QStringLiteral("15"), QString(), 1, QString()},
        {"a letter after digits", QStringLiteral("15"), QStringLiteral("0x"), 1, QStringLiteral("150")},
    };
    ScriptedMessages messages;
    WindowDriver w = open(QStringLiteral("09000001"), QStringLiteral("250001"));
    auto* box = w.find<QLineEdit>("txtNC");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        box->setText(c.start);
        messages.clear();
        box->setFocus();
        // Cursor at the end, so typed characters append to the start text.
        box->end(false);
        if (c.typed.isEmpty()) {
            box->clear();
        } else {
            for (const QChar ch : c.typed)
                box->insert(ch);
        }
        // QStringList(n, s) holds n copies, so each case expects the refusal exactly once.
        EXPECT_EQ(messages.prompts(), QStringList(c.messages, refusal));
        EXPECT_EQ(box->text(), c.left);
    }
    // Three letters pasted into the empty box: refused once, the box stays empty.
    box->clear();
    messages.clear();
    // Three letters in one insert bring one refusal, not three.
    box->insert(QStringLiteral("abc"));
    EXPECT_EQ(messages.prompts(), QStringList(1, refusal));
    EXPECT_EQ(messages.last().title, QStringLiteral("Message"));
    EXPECT_EQ(box->text(), QString());
}

TEST_F(ARRSaveTest, APasteThatIsNoAmountIsRefusedOnceAndTheBoxKeepsItsAmount)
{
    const QString refusal = QStringLiteral("Can't accept non-numeric values.");
    ScriptedMessages messages;
    WindowDriver w = open(QStringLiteral("09000001"), QStringLiteral("250001"));
    w.type("txtNC", QStringLiteral("2750"));
    // 1e308 parses as a floating-point number yet is refused as an amount. A run of 5000 letters
    // and a number followed by a word are refused too, and each leaves 2750 in place.
    for (const QString& pasted : {QStringLiteral("1e308"), QString(5000, QLatin1Char('x')),
                                  QStringLiteral("50 pesos")}) {
        SCOPED_TRACE(pasted.left(20).toStdString());
        messages.clear();
        w.paste("txtNC", pasted);
        EXPECT_EQ(messages.prompts(), QStringList(1, refusal));
        EXPECT_EQ(w.text("txtNC"), QStringLiteral("2750"));
    }
    // a paste that is a number goes in
    messages.clear();
    // Pasted at the cursor after 2750, giving 2750.5.
    w.paste("txtNC", QStringLiteral(".5"));
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(w.text("txtNC"), QStringLiteral("2750.5"));
    save(w, messages);
    ASSERT_EQ(saves(), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM QEL..tbQELAssessmentReferral WHERE IDNum = '250001' "
                                   "AND NC = 2750.5")),
              1);
    // Rules out the paste being stored as some larger value, such as 27505.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM QEL..tbQELAssessmentReferral WHERE IDNum = '250001' AND NC > 2751")), 0);
    EXPECT_TRUE(messages.last().prompt.startsWith(QStringLiteral("Clasification for")));
}

TEST_F(ARRSaveTest, AServiceRemovedByDoubleClickIsNotSaved)
{
    ScriptedMessages messages;
    WindowDriver w = open(QStringLiteral("09000001"), QStringLiteral("250001"));
    // Two service names are shown for the three stored codes.
    ASSERT_EQ(w.items("lstServices"), (QStringList{"CRISIS INTERVENTION", "TRANSPORTATION ASSISTANCE"}));
    // A double-click removes the service. The save drops its code and keeps the rest in their
    // order.
    w.doubleClickItem("lstServices", QStringLiteral("CRISIS INTERVENTION"));
    EXPECT_EQ(w.items("lstServices"), QStringList{QStringLiteral("TRANSPORTATION ASSISTANCE")});
    save(w, messages);
    ASSERT_EQ(saves(), 1);
    // The code the catalogue does not know stays as it was.
    EXPECT_EQ(saved().at(21), QStringLiteral("8.8.8|1.3.4|"));
    EXPECT_TRUE(messages.last().prompt.startsWith(QStringLiteral("Clasification for")));
}

TEST_F(ARRSaveTest, ACounterpartBeyondMoneyIsRefusedNamingTheLimitNotSavedAsNothing)
{
    // figures, but beyond any amount the record can hold, either way
    const struct {
        QString pasted;
        QString said;
    } cases[] = {
        {QStringLiteral("99999999999999999999"), QStringLiteral("is too large: the largest it takes is "
                                                                "922,337,203,685,477.5807")},
        {QStringLiteral("-99999999999999999999"), QStringLiteral("is too small: the smallest it takes is "
                                                                 "-922,337,203,685,477.5807")},
    };
    ScriptedMessages messages;
    WindowDriver w = open(QStringLiteral("09000001"), QStringLiteral("250001"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted.toStdString());
        w.type("txtNC", QString());
        messages.clear();
        w.paste("txtNC", c.pasted);
        // The box keeps the digits as pasted; the limit is checked only at save.
        ASSERT_EQ(w.text("txtNC"), c.pasted);
        w.click("cmdSave");
        EXPECT_EQ(saves(), 0);
        // The limits quoted are the 64-bit integer range read at four decimals, the same scale as
        // the raw currency value above.
        EXPECT_EQ(messages.last().prompt,
                  QStringLiteral("The amount in \"Neg. Counterpart\" (\"%1\") %2. Nothing was saved.")
                      .arg(c.pasted, c.said));
        // The window stays open for another try.
        EXPECT_TRUE(arr()->isLoaded());
    }
}

TEST_F(ARRSaveTest, RemarksKeepToTheColumnAndReachItWhole)
{
    ScriptedMessages messages;
    WindowDriver w = open(QStringLiteral("09000001"), QStringLiteral("250001"));
    auto* remarks = w.find<QPlainTextEdit>("txtRemarks");
    remarks->clear();
    remarks->setFocus();
    // 8,400 characters pasted: refused with a word, nothing cut
    remarks->insertPlainText(QString(8400, QLatin1Char('r')));
    // Refused whole: the box stays empty rather than keeping the first 4000 characters.
    EXPECT_TRUE(remarks->toPlainText().isEmpty());
    EXPECT_TRUE(messages.last().prompt.startsWith(QStringLiteral("The text does not fit: this box holds at most 4000")));
    // all the column holds goes in, and is stored whole
    const QString full = QString(3999, QLatin1Char('r')) + QLatin1Char('.');
    remarks->insertPlainText(full);
    EXPECT_EQ(remarks->toPlainText(), full);
    messages.clear();
    save(w, messages);
    ASSERT_EQ(saves(), 1);
    // The remarks are bound as a parameter and compared exactly, so the stored text must be whole.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM QEL..tbQELAssessmentReferral WHERE IDNum = '250001' "
                                   "AND Remarks = ?"),
                    {full}),
              1);
    EXPECT_TRUE(messages.last().prompt.startsWith(QStringLiteral("Clasification for")));
}

TEST_F(ARRSaveTest, LaterSavesOfOneOpeningRewriteItsRecordAndAReopeningAddsOne)
{
    const QString rowsOfAdmission =
        QStringLiteral("SELECT count(*) FROM QEL..tbQELAssessmentReferral WHERE IDNum = '250001'");
    const int before = count(rowsOfAdmission);
    ScriptedMessages messages;
    WindowDriver w = open(QStringLiteral("09000001"), QStringLiteral("250001"));
    w.select("cboClassification", QStringLiteral("D -INDIGENT"));
    save(w, messages);
    ASSERT_EQ(count(rowsOfAdmission), before + 1);
    // ARRNum of the record that the first save made.
    const QVariant first = scalar(QStringLiteral("SELECT max(ARRNum) FROM QEL..tbQELAssessmentReferral"));

    // Save again, then Save/Print with other values: still that one record, holding the last values.
    w.type("txtRemarks", QStringLiteral("Second look."));
    save(w, messages);
    w.select("cboClassification", QStringLiteral("C1 -SUBSIDIZED 1"));
    w.type("txtRemarks", QStringLiteral("Seen with the mother."));
    // Yes for the summary question that Save/Print asks.
    messages.reply(Msg::Yes);
    // Clicking cmdPrint also saves, which makes the third save.
    const Printed printed = printFrom(w, QStringLiteral("cmdPrint"));
    EXPECT_EQ(printed.caption, QStringLiteral("Assessment and Referal report"));
    EXPECT_EQ(saves(), 3);
    // Still one row more than before: the later saves rewrite the first.
    EXPECT_EQ(count(rowsOfAdmission), before + 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ClassCode || '/' || Remarks FROM QEL..tbQELAssessmentReferral "
                                    "WHERE ARRNum = ?"),
                     {first}),
              QStringLiteral("C1/Seen with the mother."));

    // A new opening is a new assessment.
    WindowDriver again = open(QStringLiteral("09000001"), QStringLiteral("250001"));
    save(again, messages);
    EXPECT_EQ(count(rowsOfAdmission), before + 2);
    // saved(3) is the fourth save, from the new opening, with all 22 values.
    EXPECT_EQ(saved(3).size(), 22);
    // Every save confirmed, none refused.
    EXPECT_EQ(messages.prompts().filter(QStringLiteral("Clasification for MAGBANUA, ROSALINDA saved.")).size(), 4);
}

// The category list's focus alone changes nothing: passing through it by
// Shift+Tab from REMARKS, by coming back from the DOCUMENTATION tab or by
// walking the form with Enter, the save stores the category the record was
// loaded with. A key that moves the list's current entry ticks that entry alone.
TEST_F(ARRSaveTest, PassingThroughTheCategoryListKeepsTheCategory)
{
    const QString kObGyn = QStringLiteral("OBSTETRICS-GYNECOLOGY");
    // Sends the key to whichever widget has focus at the time.
    const auto pressOnFocus = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    };
    // Clicks the centre of the tab on the bar, as a user would, rather than setting the index.
    const auto clickTab = [](WindowDriver& w, int tab) {
        QTabBar* bar = w.find<QTabWidget>("SSTab1")->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(tab).center());
    };
    const auto ticked = [](WindowDriver& w) {
        auto* list = w.find<QListWidget>("lstCategory");
        QStringList t;
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->checkState() == Qt::Checked)
                t.append(list->item(i)->text());
        }
        return t;
    };
    const auto focused = [] {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    };

    struct Road {
        const char* name;
        std::function<void(WindowDriver&)> walk;
        bool movesTheCurrentEntry = false;
    };
    const Road roads[] = {
        {"Shift+Tab from REMARKS",
         [&](WindowDriver& w) {
             w.key("txtRemarks", Qt::Key_Backtab, Qt::ShiftModifier);
             EXPECT_EQ(focused(), QStringLiteral("lstCategory"));
         }},
        {"back from the DOCUMENTATION tab after adding an activity",
         [&](WindowDriver& w) {
             clickTab(w, 1);
             ModalDriver driver;
             driver.onNextModal([](ModalWindow& picker) {
                 picker.doubleClickItem("tvServices", QStringLiteral("INTERVIEWS"));
                 picker.click("cmdOK");
             });
             w.click("cmdAddActivity");
             driver.waitForModals();
             // Active again once the picker closes, as on a display.
             w.window()->activateWindow();
             QApplication::setActiveWindow(w.window());
             ASSERT_EQ(focused(), QStringLiteral("cmdAddActivity"));
             clickTab(w, 0);
             EXPECT_EQ(focused(), QStringLiteral("lstCategory"));
         }},
        {"Enter from the date of intake on",
         [&](WindowDriver& w) {
             w.key("mskIntake", Qt::Key_Return);
             QStringList passed;
             // At most twelve presses, so a path that never reaches REMARKS ends instead of
             // looping.
             for (int i = 0; i < 12 && focused() != QLatin1String("txtRemarks"); ++i) {
                 passed.append(focused());
                 pressOnFocus(Qt::Key_Return);
             }
             // On failure, the widgets the focus passed through are printed.
             EXPECT_TRUE(passed.contains(QStringLiteral("lstCategory"))) << passed.join(' ').toStdString();
             EXPECT_EQ(focused(), QStringLiteral("txtRemarks"));
         }},
        {"Down in the list",
         [&](WindowDriver& w) {
             w.key("txtRemarks", Qt::Key_Backtab, Qt::ShiftModifier);
             pressOnFocus(Qt::Key_Down);
         },
         true},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        // Each road starts from the admission's records set to OBSTETRICS-GYNECOLOGY with id '04',
        // so the ticked category is known.
        exec(QStringLiteral("UPDATE QEL..tbQELAssessmentReferral SET CaseCategory = 'OBSTETRICS-GYNECOLOGY', "
                            "CaseCategoryID = '04' WHERE IDNum = '250001'"));
        ScriptedMessages messages;
        WindowDriver w = open(QStringLiteral("09000001"), QStringLiteral("250001"));
        ASSERT_EQ(ticked(w), QStringList{kObGyn});
        road.walk(w);
        QListWidgetItem* current = w.find<QListWidget>("lstCategory")->currentItem();
        // Only the Down road changes the expectation, to the entry that became current, which must
        // differ from the loaded one.
        const QString expected = road.movesTheCurrentEntry && current ? current->text() : kObGyn;
        if (road.movesTheCurrentEntry)
            EXPECT_NE(expected, kObGyn);
        EXPECT_EQ(ticked(w), QStringList{expected});
        save(w, messages);
        EXPECT_TRUE(messages.last().prompt.startsWith(QStringLiteral("Clasification for"))) << messages.last().prompt.toStdString();
        // Reads the newest record's category and id. The expected id is looked up from the
        // catalogue by the expected name.
        EXPECT_EQ(scalar(QStringLiteral("SELECT CaseCategory || '/' || CaseCategoryID FROM QEL..tbQELAssessmentReferral "
                                        "WHERE ARRNum = (SELECT max(ARRNum) FROM QEL..tbQELAssessmentReferral)")),
                  expected + QLatin1Char('/')
                      + scalar(QStringLiteral("SELECT categoryid FROM QEL..tbQELCaseCategory WHERE Category = ?"),
                               {expected}).toString());
        // Closed before the next road, which opens the window anew.
        w.click("cmdClose");
    }
}
