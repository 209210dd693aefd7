// One patient, one case number: the tool of a patient whose master record
// holds a number, opened over the in-patient list and over the unit's own
// list, shows that number, saves with it and never gives a second one; its
// box takes ten characters.
#include "AssessmentToolTestSupport.h"
#include "shell/ShellTestSupport.h"
#include "support/Interleave.h"
#include "support/TextLimitChecks.h"

#include "platform/db/embedded/EmbeddedProcedures.h"

#include <QLabel>
#include <QTabWidget>

using namespace tooltest;

namespace {

const QString kHosp = QStringLiteral("09100001");
const QString kAdm = QStringLiteral("880001");
const QString kOwn = QStringLiteral("2024-77001");  // addPatient's number

class ToolCaseNumber : public AssessmentToolTest {
protected:
    using AssessmentToolTest::AssessmentToolTest;

    void SetUp() override
    {
        addPatient(kHosp, 40);
        addAdmission(kHosp, kAdm, false);
    }
    void TearDown() override
    {
        EmbeddedProcedures::unregisterProcedure(QStringLiteral("QEL"), QStringLiteral("sp_QEL_InsertUpdateReferral"));
    }

    // The list's patient-type option for the patient (5: the unit's own list), then the tool on the admission.
    WindowDriver openFrom(int patientType)
    {
        searchList(kHosp, patientType);
        EXPECT_EQ(list()->PatientType(), QString::number(patientType));
        list()->hide();
        WindowDriver w = open("B", kHosp, kAdm);
        return w;
    }
    void setMasterNumber(const QString& number)
    {
        run("UPDATE PATIENT_DATA..tbMaster SET QELNum = ? WHERE HospNum = ?",
            {number.isEmpty() ? QVariant() : QVariant(number), kHosp});
    }
    QString masterNumber()
    {
        return db().open(sql("SELECT IFNULL(QELNum, '') FROM PATIENT_DATA..tbMaster WHERE HospNum = ?", {kHosp}))
            .text(0);
    }
    QString recordNumber()
    {
        Recordset rs = db().open(sql("SELECT QELNumber FROM tbQELAssessmentToolRecord WHERE HospNum = ? AND IDNum = ?",
                                     {kHosp, kAdm}));
        return rs.eof() ? QStringLiteral("<no row>") : rs.text(0);
    }
    int counted() { return count("SELECT IFNULL(SUM(LastNumber), 0) FROM tbQELCaseNumberCounter"); }
    // Since the test began: the demo's counters stand at the numbers it gave.
    int numbersHandedOut() { return counted() - countedAtStart_; }
    const int countedAtStart_ = counted();
};

// Two workstations on one server.
class ToolCaseNumberRace : public ToolCaseNumber {
protected:
    ToolCaseNumberRace() : ToolCaseNumber(OnDisk{}) {}
};

TEST_F(ToolCaseNumber, ThePatientsOwnNumberShowsAndEverySaveKeepsIt)
{
    for (const int patientType : {0, 5}) {
        SCOPED_TRACE(QStringLiteral("list %1").arg(patientType).toStdString());
        WindowDriver w = openFrom(patientType);
        EXPECT_EQ(w.text("txtMSWDNum"), kOwn);
        w.click(button(1));  // Edit
        messages.clear();
        w.click("cmdATDemographics(0)");
        EXPECT_EQ(messages.prompts(), QStringList{"Data successfully saved!"});
        EXPECT_EQ(w.text("txtMSWDNum"), kOwn);
        EXPECT_EQ(recordNumber(), kOwn);

        // A number typed over it does not replace the one the patient owns.
        w.type("txtMSWDNum", "2024-00099");
        messages.clear();
        w.click("cmdATDemographics(0)");
        EXPECT_EQ(messages.prompts(), QStringList{"Data successfully saved!"});
        EXPECT_EQ(w.text("txtMSWDNum"), kOwn);
        EXPECT_EQ(recordNumber(), kOwn);
        EXPECT_EQ(masterNumber(), kOwn);
        EXPECT_EQ(numbersHandedOut(), 0);
        tool()->unload();
        run("DELETE FROM tbQELAssessmentToolRecord WHERE HospNum = ?", {kHosp});
    }
}

TEST_F(ToolCaseNumber, ANumberGivenElsewhereAfterTheToolOpenedIsTheOneSaved)
{
    struct Case {
        const char* atLoad;  // the master's number when the tool opens
        const char* save;    // the tab Save pressed
    };
    for (const Case& c : {Case{"", "cmdATDemographics(0)"}, Case{"2024-77001", "cmdATDemographics(0)"},
                          Case{"2024-77001", "cmdATClassification(0)"}}) {
        SCOPED_TRACE(QStringLiteral("number at load '%1', %2").arg(c.atLoad, c.save).toStdString());
        setMasterNumber(QString::fromLatin1(c.atLoad));
        WindowDriver w = openFrom(0);
        EXPECT_EQ(w.text("txtMSWDNum"), QString::fromLatin1(c.atLoad));
        w.click(button(1));

        // Another workstation gives the patient a number meanwhile.
        setMasterNumber("2024-77002");
        messages.clear();
        w.find<QTabWidget>("tabATMainTab")
            ->setCurrentIndex(QLatin1String(c.save).startsWith(QLatin1String("cmdATClassification"))
                                  ? frmAssesmentTool::TabClassification
                                  : frmAssesmentTool::TabDemographic);
        w.click(QString::fromLatin1(c.save));
        EXPECT_EQ(messages.prompts(), QStringList{"Data successfully saved!"});
        EXPECT_EQ(w.text("txtMSWDNum"), "2024-77002");
        EXPECT_EQ(recordNumber(), "2024-77002");
        EXPECT_EQ(masterNumber(), "2024-77002");
        EXPECT_EQ(numbersHandedOut(), 0);
        tool()->unload();
        run("DELETE FROM tbQELAssessmentToolRecord WHERE HospNum = ?", {kHosp});
    }
}

TEST_F(ToolCaseNumber, ANumberGivenWhileTheSaveRunsUndoesTheSave)
{
    // The referral's write stands for the other workstation giving the number
    // between this save's reading of the master and its own write.
    EmbeddedProcedures::registerScript(
        QStringLiteral("QEL"), QStringLiteral("sp_QEL_InsertUpdateReferral"),
        QStringLiteral("-- PARAMETERS: @IDNum varchar(12), @Name varchar(150), @Type varchar(100), "
                       "@Address varchar(300), @Tel varchar(50)\n"
                       "UPDATE PATIENT_DATA..tbMaster SET QELNum = '2024-77003' WHERE HospNum = '09100001';"));
    setMasterNumber("");
    WindowDriver w = openFrom(0);
    w.click(button(1));
    w.type("txtMSWDNum", "2024-00099");
    messages.clear();
    w.click("cmdATDemographics(0)");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().prompt.contains("Another workstation gave this patient the case number 2024-77003"))
        << messages.last().prompt.toStdString();
    EXPECT_EQ(recordNumber(), "<no row>");
    EXPECT_EQ(w.text("txtMSWDNum"), "2024-00099");
    EXPECT_TRUE(tool()->isLoaded());
}

TEST_F(ToolCaseNumber, TheBoxTakesTenCharactersAndShowsALongerOwnNumberWhole)
{
    setMasterNumber("2026-700002");
    WindowDriver w = openFrom(0);
    w.click(button(1));
    EXPECT_EQ(w.text("txtMSWDNum"), "2026-700002");
    w.type("txtMSWDNum", "ABCDEFGHIJKLM");
    EXPECT_EQ(w.text("txtMSWDNum"), "ABCDEFGHIJ");
    expectBoxHolds(w, messages, "txtMSWDNum", 10);

    // Saving with it would cut the number the record keeps: each save stops
    // with the tool's own refusal, naming the number and where to mend it.
    for (const char* save : {"cmdATDemographics(0)", "cmdATClassification(0)", "cmdATButton(0)"}) {
        SCOPED_TRACE(save);
        messages.clear();
        w.find<QTabWidget>("tabATMainTab")
            ->setCurrentIndex(QLatin1String(save).startsWith(QLatin1String("cmdATClassification"))
                                  ? frmAssesmentTool::TabClassification
                                  : frmAssesmentTool::TabDemographic);
        w.click(QString::fromLatin1(save));
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().prompt,
                  "The case number 2026-700002 has 11 characters; a case number has at most 10. Nothing was saved: "
                  "give the patient a number of at most 10 characters in Edit QEL Number, then save again.");
        EXPECT_EQ(messages.last().title, "Message");
        EXPECT_EQ(messages.last().icon(), Msg::Exclamation);
        EXPECT_EQ(recordNumber(), "<no row>");
        EXPECT_EQ(masterNumber(), "2026-700002");
    }
}

TEST_F(ToolCaseNumberRace, ATypedNumberAnotherWorkstationGaveMeanwhileIsRefused)
{
    setMasterNumber("");
    WindowDriver w = openFrom(0);
    w.click(button(1));
    w.type("txtMSWDNum", "2024-77050");
    // The other workstation gives the number to its patient in Edit QEL
    // Number before this tool's save runs.
    std::unique_ptr<Connection> other = workstation();
    const QString theirs =
        other->open(sql("SELECT HospNum FROM PATIENT_DATA..tbMaster WHERE HospNum <> ? ORDER BY HospNum", {kHosp}))
            .text(0);
    other->execute(call(QStringLiteral("QEL..sp_QEL_UpdateQELNumber"), {theirs, QStringLiteral("2024-77050")}));
    const QString owner =
        other->open(call(QStringLiteral("QEL..sp_QEL_GetExistsQELNumber"), {"2024-77050", kHosp})).text("PatientName");

    for (const char* save : {"cmdATDemographics(0)", "cmdATButton(0)"}) {
        SCOPED_TRACE(save);
        w.type("txtMSWDNum", "2024-77050");
        messages.clear();
        w.click(QString::fromLatin1(save));
        EXPECT_EQ(messages.prompts(), QStringList{"The CaseNumber already exists and is owned by " + owner});
        EXPECT_EQ(w.text("txtMSWDNum"), "");

        std::unique_ptr<Connection> fresh = workstation();
        auto stored = [&](const char* statement) { return fresh->open(sql(statement, {kHosp})).text(0); };
        EXPECT_EQ(stored("SELECT count(*) FROM PATIENT_DATA..tbMaster WHERE QELNum = '2024-77050' OR HospNum = ? "
                         "AND IFNULL(QELNum, '') <> ''"),
                  "1");
        EXPECT_EQ(stored("SELECT count(*) FROM tbQELAssessmentToolRecord WHERE HospNum = ?"), "0");
    }
}

} // namespace
