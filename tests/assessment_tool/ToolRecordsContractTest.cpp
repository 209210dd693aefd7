// What the tool's demographic, classification and medical saves send, value
// by value, on a scripted connection.
#include "support/FakeConnection.h"
#include "support/LoggedOnSession.h"
#include "support/ModalDriver.h"
#include "support/ScriptedMessages.h"

#include "assessment_tool/frmAssesmentTool.h"
#include "platform/ui/Forms.h"
#include "shell/Globals.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimeEdit>

#include <gtest/gtest.h>

namespace {

// The procedure names the checks look calls up by. callsTo and sent match them exactly, and the
// order check compares each executed text's part after its last dot with these, so they must stay
// bare names.
const QString kAssessment = QStringLiteral("sp_QEL_SaveAssesmentData");
const QString kDemography = QStringLiteral("sp_QEL_SavePatientDemography");
const QString kMedical = QStringLiteral("sp_QEL_SaveOtherPatientInfo_AT");
const QString kReferral = QStringLiteral("sp_QEL_InsertUpdateReferral");
const QString kNewNumber = QStringLiteral("QEL_GetNewQELNumber");
const QString kInformant = QStringLiteral("sp_QEL_InsertUpdateInformant");

// Each test gets its own scripted connection, a session logged on through it, scripted message
// boxes and a form registry. The session is declared after the connection it takes, so it is built
// on one that already exists.
class ToolRecordsContract : public ::testing::Test {
protected:
    FakeConnection fake;
    LoggedOnSession session{fake};
    ScriptedMessages messages;
    Forms registry;

    frmAssesmentTool* tool() { return forms().get<frmAssesmentTool>(); }

    // Opened and made editable, with a known interview date and time.
    WindowDriver open(const QString& mode)
    {
        tool()->varMode = mode;
        tool()->varHospnum = QStringLiteral("00100002");
        tool()->varIDNum = QStringLiteral("240102");
        tool()->show();
        WindowDriver w(tool()->window());
        // cmdATButton(1) is Edit. The interview date and time are pinned so that every expected
        // stamp below reads "03/05/2024 14:07:09".
        w.click(QStringLiteral("cmdATButton(1)"));
        w.find<QDateEdit>("dtpATDateInterview")->setDate(QDate(2024, 3, 5));
        w.find<QTimeEdit>("dtpATTimeInterview")->setTime(QTime(14, 7, 9));
        // Calls made while the form loads are dropped here, so callsTo and trail hold only what
        // the click under test sends.
        fake.clearCalls();
        return w;
    }
    void showTab(WindowDriver& w, int tab) { w.find<QTabWidget>("tabATMainTab")->setCurrentIndex(tab); }
    // Returns the values of the i-th call to the procedure, or an empty list when there were fewer
    // calls, so a missing call fails the size checks instead of reading out of range.
    QVariantList sent(const QString& procedure, int i = 0)
    {
        const QList<FakeCall> calls = fake.callsTo(procedure);
        return i < calls.size() ? calls.at(i).values() : QVariantList();
    }
};

// A class option reaches two statements. The assessment's fourth and fifth values (indices 3 and
// 4) carry the code, and the demography holds it at index 14 for a main class or at index 15 for a
// sub-class.
TEST_F(ToolRecordsContract, ClassCodesReachBothStatements)
{
    const struct {
        const char* option;  // "" for none
        const char* pos4and5;
        const char* main15;
        const char* sub16;
    } cases[] = {
        {"optATSubClass(2)", "02", "", "02"},
        {"optATMainClass(8)", "08", "08", ""},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        WindowDriver w = open("B");
        showTab(w, frmAssesmentTool::TabClassification);
        // An empty option string is the no-class case, which ticks nothing.
        if (*c.option) {
            // A main class chosen first is cleared by the sub-class: one group.
            w.check("optATMainClass(4)");
            w.check(QLatin1String(c.option));
        }
        w.click("cmdATClassification(0)");
        EXPECT_EQ(messages.last().prompt, "Data successfully saved!");
        const QVariantList a = sent(kAssessment);
        const QVariantList d = sent(kDemography);
        // The sizes are asserted first so the indexed reads below stay in range.
        ASSERT_EQ(a.size(), 11);
        ASSERT_EQ(d.size(), 36);
        EXPECT_EQ(a[3].toString(), c.pos4and5);
        EXPECT_EQ(a[4].toString(), c.pos4and5);
        EXPECT_EQ(d[14].toString(), c.main15);
        EXPECT_EQ(d[15].toString(), c.sub16);
        // Demography first, then the assessment, in one transaction, which
        // begins once the patient's own number is known to fit the record.
        const QStringList trail = fake.trail();
        // The trail opens with a tbMaster read, which comes before begin.
        EXPECT_TRUE(trail.first().contains("PATIENT_DATA..tbMaster")) << trail.first().toStdString();
        EXPECT_EQ(trail.value(1), "begin");
        EXPECT_EQ(trail.last(), "commit");
        // Unloaded so that the next case's open() loads the form afresh.
        tool()->unload();
    }
}

TEST_F(ToolRecordsContract, DemographicSaveSendsItsStatementsInOrder)
{
    // The scripted new number appears as the assessment's third value, as the demography's index
    // 20 and, after the save, in the case number box.
    fake.answerOutputs(kNewNumber, {QStringLiteral("2025-00007")});
    WindowDriver w = open("B");
    w.type("txtATLastName", "O'NEIL");
    w.type("txtATFirstName", "ANA");
    // Date boxes are reformatted. "3/7/1984" goes as "03/07/1984", and "2024-03-02" with "8:30 PM"
    // goes as "03/02/2024 20:30:00".
    w.type("txtATDOB", "3/7/1984");
    w.type("txtATAdmDate", "2024-03-02");
    w.type("txtAdmTime", "8:30 PM");
    w.type("txtATMonthlyIncome", "8500");
    w.type("txtATNationality", "FILIPINO");
    w.type("txtReferralName", "HEALTH CENTER");
    w.type("txtATReferralInformantName", "LITO D'CRUZ");
    // The age box is set directly rather than typed.
    w.find<QLineEdit>("txtRefInfoAge")->setText("52");
    w.check("optATPHICMem(1)");
    showTab(w, frmAssesmentTool::TabClassification);
    w.check("optATMembership(0)");
    w.type("txtATBeneficial", "FAMILY'S SUPPORT");
    showTab(w, frmAssesmentTool::TabDemographic);
    w.click("cmdATDemographics(0)");
    EXPECT_EQ(messages.last().prompt, "Data successfully saved!");

    QStringList order;
    // Only executed statements count, each cut to the text after its last dot so that a qualified
    // name matches the bare constant.
    for (const FakeCall& c : fake.calls())
        if (c.kind == FakeCall::Kind::Execute)
            order << c.text().section(QLatin1Char('.'), -1);
    EXPECT_EQ(order, (QStringList{kNewNumber, kAssessment, kInformant, kReferral, kDemography}));

    const QVariantList a = sent(kAssessment);
    // Apostrophes in these texts are sent unchanged, unlike the apostrophes in the medical save's
    // frames.
    EXPECT_EQ(a, (QVariantList{"00100002", "240102", "2025-00007", "", "", "03/05/2024 14:07:09", gEmployeeCode, "",
                               "FAMILY'S SUPPORT", "", ""}));
    const QVariantList d = sent(kDemography);
    ASSERT_EQ(d.size(), 36);
    EXPECT_EQ(d[2], "O'NEIL");  // sent as typed
    EXPECT_EQ(d[6], "03/07/1984");
    EXPECT_EQ(d[12], "03/02/2024 20:30:00");
    EXPECT_EQ(d[13], "03/05/2024 14:07:09");
    EXPECT_EQ(d[19], "03/05/2024 14:07:09");
    EXPECT_EQ(d[18], "8500");
    EXPECT_EQ(d[20], "2025-00007");
    EXPECT_EQ(d[22], "0");   // membership "Artisanal Fisher Folk"
    EXPECT_EQ(d[31], "1");   // indirect contributor
    EXPECT_EQ(d[34], "");    // no ward type
    EXPECT_EQ(d[35], "FILIPINO");
    EXPECT_EQ(sent(kReferral), (QVariantList{"240102", "HEALTH CENTER", "", "", ""}));
    // Every box empty but the name; the hidden age goes as well.
    EXPECT_EQ(sent(kInformant), (QVariantList{"240102", "LITO D'CRUZ", "", "", "", "52"}));
    EXPECT_EQ(w.text("txtMSWDNum"), "2025-00007");
}

TEST_F(ToolRecordsContract, TextsThatAreNotDatesGoAsTyped)
{
    // Mode A with a case number typed. No new number is asked for, a birth date that isn't a date
    // goes as typed, the empty admission date and time go as a single space, and ward option 0
    // sends "0".
    WindowDriver w = open("A");
    w.type("txtMSWDNum", "2024-1");
    w.type("txtATDOB", "UNKNOWN");
    w.type("txtATAdmDate", "");
    w.type("txtAdmTime", "");
    w.check("optATWardType(0)");
    showTab(w, frmAssesmentTool::TabClassification);
    w.check("optATMembership(14)");
    w.type("txtATMemClassOthers", "VENDORS");
    showTab(w, frmAssesmentTool::TabDemographic);
    w.click("cmdATDemographics(0)");
    // The save's prompt is dropped, since this test checks only the values sent.
    messages.clear();
    EXPECT_TRUE(fake.callsTo(kNewNumber).isEmpty());
    const QVariantList d = sent(kDemography);
    ASSERT_EQ(d.size(), 36);
    EXPECT_EQ(d[6], "UNKNOWN");
    EXPECT_EQ(d[12], " ");
    EXPECT_EQ(d[22], "14");
    EXPECT_EQ(d[32], "VENDORS");
    EXPECT_EQ(d[34], "0");
}

TEST_F(ToolRecordsContract, OnlyOthersKeepsItsBox)
{
    // The Others box is enabled only while membership 14 is ticked. Ticking another option clears
    // its text as it disables it.
    WindowDriver w = open("B");
    showTab(w, frmAssesmentTool::TabClassification);
    EXPECT_FALSE(w.isEnabled("txtATMemClassOthers"));
    w.check("optATMembership(14)");
    EXPECT_TRUE(w.isEnabled("txtATMemClassOthers"));
    w.type("txtATMemClassOthers", "VENDORS");
    w.check("optATMembership(3)");
    EXPECT_FALSE(w.isEnabled("txtATMemClassOthers"));
    EXPECT_EQ(w.text("txtATMemClassOthers"), "");
}

TEST_F(ToolRecordsContract, AssessmentTextsByMode)
{
    // Mode A sends neither text, mode C sends the elderly pages' statement and no recommendation,
    // and mode B sends the adult panel's pair. Each apostrophe arrives as a backtick.
    const struct {
        const char* mode;
        const char* statement;
        const char* recommendation;
    } cases[] = {{"A", "", ""}, {"C", "SHE CAN`T WALK ALONE", ""}, {"B", "HE`S COPING", "REFER TO DSWD`S OFFICE"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        WindowDriver w = open(QLatin1String(c.mode));
        // What the elderly pages leave for the save.
        tool()->strElderAssesmentText = QStringLiteral("SHE CAN'T WALK ALONE");
        w.find<QPlainTextEdit>("txtATAdultAssesment")->setPlainText("HE'S COPING");
        w.find<QPlainTextEdit>("txtATADultRec")->setPlainText("REFER TO DSWD'S OFFICE");
        w.type("txtMSWDNum", "2024-1");
        w.click("cmdATDemographics(0)");
        messages.clear();
        const QVariantList a = sent(kAssessment);
        ASSERT_EQ(a.size(), 11);
        EXPECT_EQ(a[7].toString(), c.statement);
        EXPECT_EQ(a[10].toString(), c.recommendation);
        tool()->unload();
    }
}

TEST_F(ToolRecordsContract, MedicalSaveBackQuotesTheFramesButNotTheCounts)
{
    // The medical save sends nineteen values, with the patient's two numbers first. Text frames
    // have their apostrophes turned into backticks, so "PATIENT'S HEART" becomes "PATIENT`S
    // HEART".
    WindowDriver w = open("C");
    showTab(w, frmAssesmentTool::TabMedical);
    w.type("txtATMedDataAdmDiag", "CHF");
    w.type("txtATMedDataFinalDiag", "PATIENT'S HEART");
    w.type("txtATMedDataPhysician", "DR. D'ANGELO");
    w.type("txtATmedDataBarriers", "NO FARE");
    w.type("txtATMedDataFallen", "2'");
    w.type("txtATSoughtMentalCare", "1");
    w.click("cmdATMedicalData(0)");
    EXPECT_EQ(messages.last().prompt, "Data successfully saved!");
    EXPECT_EQ(sent(kMedical), (QVariantList{"00100002", "240102", "CHF", "PATIENT`S HEART", "", "", "", "", "", "", "",
                                            "DR. D`ANGELO", "", "NO FARE", "2'", "", "", "", "1"}));
}

TEST_F(ToolRecordsContract, NoCaseNumberFromTheServerStopsTheSave)
{
    // No output is scripted for the new-number call, so it yields none. The save then rolls back
    // before the assessment or the demography is sent, and the box stays empty.
    WindowDriver w = open("B");
    w.click("cmdATDemographics(0)");
    EXPECT_TRUE(messages.last().prompt.contains("The server gave no case number. Nothing was saved."));
    EXPECT_TRUE(fake.callsTo(kAssessment).isEmpty());
    EXPECT_TRUE(fake.callsTo(kDemography).isEmpty());
    EXPECT_EQ(fake.trail().last(), "rollback");
    EXPECT_EQ(w.text("txtMSWDNum"), "");
}

TEST_F(ToolRecordsContract, SaveAllSendsDemographyAndAssessmentTwiceAndTheMedicalDataOnce)
{
    // Save All shows a single prompt. Demography and assessment go out twice each, while the
    // medical data and the referral go out once each.
    WindowDriver w = open("B");
    w.type("txtMSWDNum", "2024-1");
    w.click("cmdATButton(0)");
    EXPECT_EQ(messages.prompts(), QStringList{"Data successfully saved!"});
    EXPECT_EQ(fake.callsTo(kAssessment).size(), 2);
    EXPECT_EQ(fake.callsTo(kDemography).size(), 2);
    EXPECT_EQ(fake.callsTo(kMedical).size(), 1);
    EXPECT_EQ(fake.callsTo(kReferral).size(), 1);
}

} // namespace

TEST_F(ToolRecordsContract, ASaveAllThatFailsLaterGivesTheNewNumberBack)
{
    // A number is handed out first, then the medical call fails with the scripted error. The whole
    // save rolls back and the number is taken out of the box again.
    fake.answerOutputs(kNewNumber, {QStringLiteral("2025-00008")});
    fake.failOn(kMedical, -2147217900, "Medical data refused");
    WindowDriver w = open("B");
    w.click("cmdATButton(0)");
    EXPECT_TRUE(messages.last().prompt.contains("Medical data refused"));
    EXPECT_EQ(fake.trail().last(), "rollback");
    EXPECT_EQ(w.text("txtMSWDNum"), "");
}
