/*
 * Tests the command buttons of the assessment-and-referral window: Save/Print, RePrint,
 * Transactions, the worker, service and activity pickers, the previous-assessments list, the fund
 * window, the close buttons and closing after a failed load. Each test opens the window for
 * patient 09000001, admission 250001, whose referral row comes from the fixture. The tests drive
 * it through WindowDriver and answer its modal pickers with ModalDriver callbacks. They check the
 * outcome through counters and captures: saves() and saved(n) for the parameter lists sent by
 * saves, printFrom() for the caption, values and page count of a printed report, and
 * ScriptedMessages for the message boxes shown and the replies queued for them.
 */
#include "ARRTestSupport.h"

#include "platform/ui/FlexGrid.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>

namespace {

// Adds to ARRTest a classified in-patient and a referral row, plus the expected print values built
// from the doctor shown on the form.
class ARRCommandsTest : public ARRTest {
protected:
    void SetUp() override
    {
        ARRTest::SetUp();
        addClassifiedInPatient(true);
        // The referral row gives worker E0103, service list '1.2.1|', class C1 and the dates that
        // the previous-assessments grid shows later.
        exec(QStringLiteral("INSERT INTO QEL..tbQELAssessmentReferral (HospNum, IDNum, QELNum, ClassCode, CaseCategory, "
                            "CaseCategoryID, ReferringPartyID, Remarks, WorkerCode, ServiceID, ExpiryDate, AssessDate) "
                            "VALUES ('09000001', '250001', '2024-900001', 'C1', 'SOLO PARENT', '11', '2', 'Seen.', "
                            "'E0103', '1.2.1|', '2025-01-31', '2024-02-01 10:00:00.000')"));
    }

    // Parameter values the printed form must receive, in order: hospital number, admission number,
    // the name shown in the third position, the worker's licence (empty unless given) and the
    // doctor read from the window.
    QVariantList recordValues(const QString& licence = QString())
    {
        return {QStringLiteral("09000001"), QStringLiteral("250001"), QStringLiteral("MARIA LOURDES R. SANTOS"), licence,
                doctor_};
    }
    // Must run after open() and before comparing print values, or doctor_ is still empty and
    // recordValues() cannot match.
    void rememberDoctor(WindowDriver& w) { doctor_ = w.text("txtDoctor"); }

    QString doctor_;
};

} // namespace

TEST_F(ARRCommandsTest, SavePrintSavesThenPrintsTheFormAndCloses)
{
    ScriptedMessages messages;
    WindowDriver w = open(QStringLiteral("09000001"), QStringLiteral("250001"));
    rememberDoctor(w);
    ASSERT_FALSE(doctor_.isEmpty());
    // The reply is queued before the click, so the verification box is answered Yes.
    messages.reply(Msg::Yes);
    const Printed printed = printFrom(w, QStringLiteral("cmdPrint"));
    // The first message shown is the verification box and the last is the save confirmation, so
    // both a question and a completed save took place.
    EXPECT_TRUE(messages.shown().at(0).prompt.startsWith(QStringLiteral("*VERIFICATION*\n \n  PATIENT NAME: ")));
    EXPECT_TRUE(messages.last().prompt.startsWith(QStringLiteral("Clasification for MAGBANUA, ROSALINDA saved.")));
    EXPECT_EQ(saves(), 1);
    EXPECT_EQ(printed.caption, QStringLiteral("Assessment and Referal report"));
    EXPECT_EQ(printed.values, recordValues());
    EXPECT_EQ(printed.pages, 1);
    EXPECT_FALSE(arr()->isLoaded());
    // After printing, the global report is expected to be released as well.
    EXPECT_FALSE(gReport);
}

// The inner block gives the first window its own ScriptedMessages, so its messages do not count in
// the second half.
TEST_F(ARRCommandsTest, SavePrintPrintsOnlyAfterACompletedSave)
{
    {
        // No right after opening: nothing is sent, nothing printed.
        ScriptedMessages messages;
        WindowDriver w = open(QStringLiteral("09000001"), QStringLiteral("250001"));
        messages.reply(Msg::No);
        w.click("cmdPrint");
        EXPECT_EQ(messages.count(), 1);
        EXPECT_EQ(saves(), 0);
        EXPECT_TRUE(arr()->isLoaded());
        // Yes without a class: the save's message, no report.
        w.select("cboClassification", QStringLiteral("C1 -SUBSIDIZED 1"));
        // Choosing a class and then resetting the index to -1 leaves the combo without a class,
        // which makes the save refuse.
        arr()->control<QComboBox>(QStringLiteral("cboClassification"))->setCurrentIndex(-1);
        messages.reply(Msg::Yes);
        w.click("cmdPrint");
        EXPECT_EQ(messages.last().prompt, QStringLiteral("Please enter classification before saving."));
        EXPECT_TRUE(arr()->isLoaded());
        // Unloaded because the save refused and the window is still open.
        arr()->unload();
    }
    // A completed save, then Save/Print answered No: printed without a second save.
    ScriptedMessages messages;
    WindowDriver w = open(QStringLiteral("09000001"), QStringLiteral("250001"));
    rememberDoctor(w);
    messages.reply(Msg::Yes);
    w.click("cmdSave");
    EXPECT_EQ(saves(), 1);
    // After a completed save, answering No to Save/Print still prints; saves() stays at 1.
    messages.reply(Msg::No);
    const Printed printed = printFrom(w, QStringLiteral("cmdPrint"));
    EXPECT_TRUE(messages.last().prompt.startsWith(QStringLiteral("*VERIFICATION*")));
    EXPECT_EQ(saves(), 1);
    EXPECT_EQ(printed.caption, QStringLiteral("Assessment and Referal report"));
    EXPECT_FALSE(arr()->isLoaded());
}

TEST_F(ARRCommandsTest, RePrintAndTransactionsPrintWithoutQuestions)
{
    ScriptedMessages messages;
    WindowDriver w = open(QStringLiteral("09000001"), QStringLiteral("250001"));
    rememberDoctor(w);
    // The changed class is never saved: RePrint and Transactions print without a question and
    // without a save.
    w.select("cboClassification", QStringLiteral("D -INDIGENT"));  // unsaved
    const Printed reprint = printFrom(w, QStringLiteral("cmdRePrint"));
    EXPECT_EQ(reprint.caption, QStringLiteral("Reprint Assessment and Referal report"));
    EXPECT_EQ(reprint.values, recordValues());
    EXPECT_EQ(saves(), 0);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_FALSE(arr()->isLoaded());

    // A new window is opened because the reprint closed the first one.
    WindowDriver again = open(QStringLiteral("09000001"), QStringLiteral("250001"));
    const Printed transactions = printFrom(again, QStringLiteral("cmdTrans"));
    EXPECT_EQ(transactions.caption, QStringLiteral("Assessment Transaction Report"));
    // The transaction report takes only the hospital number as parameter.
    EXPECT_EQ(transactions.values, QVariantList{QStringLiteral("09000001")});
    EXPECT_GE(transactions.pages, 1);
    EXPECT_FALSE(arr()->isLoaded());
}

TEST_F(ARRCommandsTest, TheWorkerSearchTakesOnlyAWorkerChosenAndFound)
{
    ScriptedMessages messages;
    WindowDriver w = open(QStringLiteral("09000001"), QStringLiteral("250001"));
    rememberDoctor(w);
    ASSERT_EQ(w.text("txtQELW"), QStringLiteral("JOCELYN M. VILLANUEVA"));
    {
        ModalDriver driver;
        driver.onNextModal([](ModalWindow& picker) {
            picker.clickItem("GridListWorkers", QStringLiteral("E0104"));
            picker.click("cmdSelect");
        });
        w.click("cmdSearch");
    }
    EXPECT_EQ(w.text("txtQELW"), QStringLiteral("ARNEL G. PAMINTUAN"));
    messages.reply(Msg::Yes);
    const Printed printed = printFrom(w, QStringLiteral("cmdPrint"));
    ASSERT_EQ(saves(), 1);
    // Position 9 of the saved parameters holds the worker code, here that of the picked worker.
    EXPECT_EQ(saved().at(9), QStringLiteral("E0104"));
    EXPECT_TRUE(messages.last().prompt.startsWith(QStringLiteral("Clasification for")));
    // The printed licence follows the picked worker, not the record's original one.
    EXPECT_EQ(printed.values, recordValues(QStringLiteral("0012876")));

    // A later opening: the picker closed without a choice leaves the record's
    // worker, not the one picked before.
    exec(QStringLiteral("UPDATE QEL..tbQELAssessmentReferral SET WorkerCode = 'E0103' WHERE IDNum = '250001'"));
    messages.clear();
    w = open(QStringLiteral("09000001"), QStringLiteral("250001"));
    {
        ModalDriver driver;
        driver.onNextModal([](ModalWindow& picker) { picker.click("cmdClose"); });
        w.click("cmdSearch");
    }
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(w.text("txtQELW"), QStringLiteral("JOCELYN M. VILLANUEVA"));
    messages.reply(Msg::Yes);
    w.click("cmdSave");
    ASSERT_EQ(saves(), 2);
    // saved(1) is the second save of the test, made after the picker was closed without a choice.
    EXPECT_EQ(saved(1).at(9), QStringLiteral("E0103"));
    EXPECT_TRUE(messages.last().prompt.startsWith(QStringLiteral("Clasification for")));
}

TEST_F(ARRCommandsTest, AnUnknownWorkerIsNotSaved)
{
    ScriptedMessages messages;
    WindowDriver w = open(QStringLiteral("09000001"), QStringLiteral("250001"));
    {
        ModalDriver driver;
        // The worker row is deleted after it is clicked but before Select, so the choice fails the
        // existence check.
        driver.onNextModal([this](ModalWindow& picker) {
            picker.clickItem("GridListWorkers", QStringLiteral("E0104"));
            // gone from the staff while the list was open
            exec(QStringLiteral("DELETE FROM QEL..tbQELEmployee WHERE EmployeeCode = 'E0104'"));
            picker.click("cmdSelect");
        });
        w.click("cmdSearch");
    }
    EXPECT_EQ(messages.last().prompt, QStringLiteral("Employee No Longer Exists."));
    EXPECT_EQ(messages.last().style, Msg::Exclamation);
    EXPECT_EQ(messages.last().title, QStringLiteral("MESSAGE"));
    // After the refusal the field keeps the record's worker, and the save sends E0103.
    EXPECT_EQ(w.text("txtQELW"), QStringLiteral("JOCELYN M. VILLANUEVA"));
    messages.reply(Msg::Yes);
    w.click("cmdSave");
    ASSERT_EQ(saves(), 1);
    EXPECT_EQ(saved().at(9), QStringLiteral("E0103"));
    EXPECT_TRUE(messages.last().prompt.startsWith(QStringLiteral("Clasification for")));
}

TEST_F(ARRCommandsTest, ThePickersChangeTheListsOnlyOnOK)
{
    ScriptedMessages messages;
    WindowDriver w = open(QStringLiteral("09000001"), QStringLiteral("250001"));
    ASSERT_EQ(w.items("lstServices"), QStringList{QStringLiteral("CRISIS INTERVENTION")});
    {
        ModalDriver driver;
        driver.onNextModal([](ModalWindow& picker) {
            // An ASSERT inside the callback ends only the callback, not the test.
            ASSERT_EQ(picker.items("lstServices").size(), 1);
            EXPECT_TRUE(picker.items("lstServices").at(0).startsWith(QStringLiteral("CRISIS INTERVENTION")));
            picker.doubleClickItem("tvServices", QStringLiteral("DISCHARGE PLANNING"));
            // Cancel discards the double-clicked service, so the window's list is unchanged
            // afterwards.
            picker.click("cmdCancel");
        });
        w.click("cmdService");
    }
    EXPECT_EQ(w.items("lstServices"), QStringList{QStringLiteral("CRISIS INTERVENTION")});
    {
        ModalDriver driver;
        driver.onNextModal([](ModalWindow& picker) {
            picker.doubleClickItem("tvServices", QStringLiteral("DISCHARGE PLANNING"));
            picker.click("cmdOK");
        });
        w.click("cmdService");
    }
    EXPECT_EQ(w.items("lstServices"), (QStringList{"CRISIS INTERVENTION", "DISCHARGE PLANNING"}));
    w.find<QTabWidget>("SSTab1")->setCurrentIndex(1);  // the documentation tab
    {
        ModalDriver driver;
        driver.onNextModal([](ModalWindow& picker) {
            picker.doubleClickItem("tvServices", QStringLiteral("INTERVIEWS"));
            picker.click("cmdOK");
        });
        w.click("cmdAddActivity");
    }
    EXPECT_EQ(w.items("lstactivity"), QStringList{QStringLiteral("INTERVIEWS")});
    messages.reply(Msg::Yes);
    w.click("cmdSave");
    ASSERT_EQ(saves(), 1);
    // The saved service field (position 21) grows from the record's '1.2.1|' by the added service
    // and ends with '|'; the activity added on the documentation tab is not part of this field.
    EXPECT_EQ(saved().at(21), QStringLiteral("1.2.1|1.5|"));
    EXPECT_TRUE(messages.last().prompt.startsWith(QStringLiteral("Clasification for")));
}

TEST_F(ARRCommandsTest, PreviousAssessmentsAreListedWhenThereAreAny)
{
    ScriptedMessages messages;
    WindowDriver w = open(QStringLiteral("09000001"), QStringLiteral("250001"));
    {
        ModalDriver driver;
        driver.onNextModal([](ModalWindow& list) {
            EXPECT_EQ(list.caption(), QStringLiteral("Quelcare"));
            auto* grid = list.find<FlexGrid>("GridAssessment");
            // Expected grid: 8 columns, header in row 0 and one data row for the fixture's
            // referral, with dates shown as MM/dd/yyyy.
            ASSERT_EQ(grid->cols(), 8);
            EXPECT_EQ(grid->textMatrix(0, 1), QStringLiteral(" Adm. Num. "));
            ASSERT_EQ(grid->rows(), 2);
            EXPECT_EQ(grid->textMatrix(1, 1), QStringLiteral("250001"));
            EXPECT_EQ(grid->textMatrix(1, 2), QStringLiteral("C1"));
            EXPECT_EQ(grid->textMatrix(1, 3), QStringLiteral("SUBSIDIZED 1"));
            EXPECT_EQ(grid->textMatrix(1, 4), QStringLiteral("SOLO PARENT"));
            EXPECT_EQ(grid->textMatrix(1, 5), QStringLiteral("02/01/2024"));
            EXPECT_EQ(grid->textMatrix(1, 7), QStringLiteral("01/31/2025"));
            list.click("cmdClose");
        });
        w.click("cmdPrevious");
    }
    // Without records nothing opens and nothing is said.
    exec(QStringLiteral("DELETE FROM QEL..tbQELAssessmentReferral"));
    // With no referral rows cmdPrevious opens no list, so no modal handler is set and no message
    // is expected.
    w.click("cmdPrevious");
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(ARRCommandsTest, TheFundWindowShowsTheSponsorsOfTheRecordsPatient)
{
    {
        ScriptedMessages messages;
        WindowDriver w = open(QStringLiteral("09000001"), QStringLiteral("250001"));
        // Before any allocation rows exist, the fund button only shows an information message.
        w.click("cmdViewCDF");
        EXPECT_EQ(messages.last().prompt, QStringLiteral("Patient has no CDF Allocation"));
        EXPECT_EQ(messages.last().title, QStringLiteral("message"));
        EXPECT_EQ(messages.last().style, Msg::Information);
        arr()->unload();
    }
    exec(QStringLiteral("INSERT INTO BILLING..tbparsmaster (IDNum, HospNum, AccountNum) VALUES ('250001', '09000001', "
                        "'CDF-DSWD')"));
    // Two allocations: the 'A' one (DSWD) is listed and the 'C' one (PCSO) is not.
    exec(QStringLiteral("INSERT INTO BILLING..tbParsCDFAllocation (HospNum, IDNum, AccountNum, RefNum, AllocatedFund, "
                        "UtilizedFund, TransDate, Status) VALUES ('09000001', '250001', 'CDF-DSWD', 'GL-1', 10000, 2500, "
                        "'2024-02-02', 'A'), ('09000001', '250001', 'CDF-PCSO', 'GL-2', 5000, 0, '2024-02-03', 'C')"));
    ScriptedMessages messages;
    WindowDriver w = open(QStringLiteral("09000001"), QStringLiteral("250001"));
    ModalDriver driver;
    driver.onNextModal([](ModalWindow& funds) {
        EXPECT_EQ(funds.caption(), QStringLiteral("Fund Allocation Entry"));
        // The fund window shows the name as FIRST,LAST with no space, unlike the LAST, FIRST form
        // in the save message.
        EXPECT_EQ(funds.text("txtName"), QStringLiteral("ROSALINDA,MAGBANUA"));
        EXPECT_EQ(funds.text("txtHospNum"), QStringLiteral("09000001"));
        EXPECT_EQ(funds.text("txtIDNum"), QStringLiteral("250001"));
        EXPECT_EQ(funds.text("txtQELNumber"), QStringLiteral("2024-900001"));
        auto* grid = funds.find<FlexGrid>("flgSponsorList");
        EXPECT_TRUE(grid->isColumnHidden(0));
        ASSERT_EQ(grid->rows(), 2);  // the active allocation only
        EXPECT_EQ(grid->textMatrix(1, 1), QStringLiteral("DEPARTMENT OF SOCIAL WELFARE AND DEVELOPMENT"));
        EXPECT_EQ(grid->textMatrix(1, 5), QStringLiteral("10000"));
        EXPECT_EQ(grid->textMatrix(1, 6), QStringLiteral("2500"));
        // Closing the fund window ends the modal and returns to the still-open classification
        // window.
        funds.close();
    });
    w.click("cmdViewCDF");
    EXPECT_EQ(messages.count(), 0);
    EXPECT_TRUE(arr()->isLoaded());
}

TEST_F(ARRCommandsTest, TheCloseButtons)
{
    ScriptedMessages messages;
    WindowDriver w = open(QStringLiteral("09000001"), QStringLiteral("250001"));
    w.click("cmdCloseServices");
    EXPECT_FALSE(w.isVisible("fmeService"));
    // cmdCloseServices hides both the services frame and the button that opens the picker.
    EXPECT_FALSE(w.find<QWidget>("cmdService")->isVisible());
    w.find<QTabWidget>("SSTab1")->setCurrentIndex(1);
    w.click("cmdCloseActivity");
    // cmdCloseActivity leaves the activity frame visible while the documentation tab is current.
    EXPECT_TRUE(w.find<QWidget>("frmactivity")->isVisibleTo(arr()->window()));
    w.select("cboClassification", QStringLiteral("D -INDIGENT"));
    // cmdClose with an unsaved class change closes without a question and without saving.
    w.click("cmdClose");
    EXPECT_FALSE(arr()->isLoaded());
    EXPECT_EQ(saves(), 0);
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(ARRCommandsTest, AWindowWhoseLoadFailedClosesWithoutTheDateCheck)
{
    ScriptedMessages messages;
    // Every query naming tbQELReferringParty fails with this error, so the window's load stops
    // part way with an error message.
    connection_.failOn(QStringLiteral("tbQELReferringParty"), QStringLiteral("Invalid object name 'tbQELReferringParty'."));
    WindowDriver w = open(QStringLiteral("09000001"), QStringLiteral("250001"));
    EXPECT_TRUE(messages.last().prompt.contains(QStringLiteral("Invalid object name")));
    // The failed load leaves mskRange1 without a valid date; with focus on it, closing still shows
    // no message.
    EXPECT_FALSE(QDate::fromString(w.text("mskRange1"), QStringLiteral("MM/dd/yyyy")).isValid());
    w.find<QLineEdit>("mskRange1")->setFocus();
    messages.clear();
    w.click("cmdClose");
    EXPECT_FALSE(arr()->isLoaded());
    EXPECT_EQ(messages.count(), 0);
}
