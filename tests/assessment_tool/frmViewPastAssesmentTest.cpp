// The past-assessments list on the embedded server: which assessments it
// lists, the grid's states, opening the tool with the list's age limits,
// and Cancel.
#include "AssessmentToolTestSupport.h"

#include "platform/report/Report.h"
#include "platform/ui/FlexGrid.h"
#include "shell/AppPath.h"

using namespace tooltest;

namespace {

// Fixture for the past-assessments form: each test points the form at a hospital number, opens it,
// and reads the grid or the tool it opens.
class PastAssessments : public AssessmentToolTest {
protected:
    // A 59-year-old without a middle name: a discharged admission and a
    // finished visit are listed; a current admission and a number found in
    // neither patient table are not.
    void SetUp() override
    {
        // The empty QString is the middle name, so by default the name is built without one.
        addPatient("09100001", 59, QString());
        addAdmission("09100001", "880001", true);
        addAdmission("09100001", "880002", false);
        addVisit("09100001", "0088003B", true);
        addAssessment("09100001", "880001");
        addAssessment("09100001", "880002");
        // Only the visit's assessment gets an explicit assessment time; the others take the
        // helper's default.
        addAssessment("09100001", "0088003B", "2024-04-11 14:00:00");
        // Admission number 999999 exists in neither admissions nor visits, so this assessment has
        // no stay to match and must stay off the list.
        addAssessment("09100001", "999999");
        // An assessment of a hospital number without a master row.
        addAdmission("09199999", "880009", true);
        addAssessment("09199999", "880009");
    }

    // The number is set before show(), so the list loaded while showing is built for it; the
    // returned driver wraps the form's window for clicks and lookups.
    WindowDriver openList(const QString& hospNum)
    {
        past()->varPastAssesHospnum = hospNum;
        past()->show();
        return WindowDriver(past()->window());
    }
};

} // namespace

// Expected grid: 7 columns, header in row 0, hidden column 0, and two data rows for the two listed
// assessments; the patient's number is in column 1, the admission or visit number in column 2 and
// the name in column 3.
TEST_F(PastAssessments, ListsTheAssessmentsOfDischargedStaysOnly)
{
    WindowDriver w = openList("09100001");
    EXPECT_EQ(w.caption(), "View Past Assesment");
    auto* grid = w.find<FlexGrid>("MSHFlexPatient");
    ASSERT_EQ(grid->cols(), 7);
    EXPECT_EQ(grid->textMatrix(0, 3), "Patient Name ");
    EXPECT_TRUE(grid->isColumnHidden(0));
    ASSERT_EQ(grid->rows(), 3);
    QStringList numbers;
    for (int r = 1; r < grid->rows(); ++r) {
        numbers << grid->textMatrix(r, 2);
        EXPECT_EQ(grid->textMatrix(r, 1), "09100001");
        EXPECT_EQ(grid->textMatrix(r, 3), "DELA ROSA, AMELIA");  // no middle name, still named
        EXPECT_FALSE(grid->textMatrix(r, 5).isEmpty());
        EXPECT_FALSE(grid->textMatrix(r, 6).isEmpty());
    }
    // The row order is not part of the check, so the numbers are sorted before comparing.
    numbers.sort();
    EXPECT_EQ(numbers, (QStringList{"0088003B", "880001"}));
    EXPECT_TRUE(grid->isEnabled());
    // After loading, the first data row is current and the search frame stays hidden.
    EXPECT_EQ(grid->row(), 1);
    EXPECT_FALSE(w.find("fraSearch")->isVisibleTo(w.window()));
}

TEST_F(PastAssessments, AMiddleNameFollowsTheFirstName)
{
    // With a middle name the name column becomes "LAST, FIRST MIDDLE".
    run("UPDATE PATIENT_DATA..tbMaster SET MiddleName = 'REYES' WHERE HospNum = '09100001'");
    WindowDriver w = openList("09100001");
    EXPECT_EQ(w.cell("MSHFlexPatient", 1, 3), "DELA ROSA, AMELIA REYES");
}

TEST_F(PastAssessments, NothingToListLeavesOneEmptyDisabledRowThatOpensNothing)
{
    // Both cases list nothing: 09199999 has a discharged assessment but no master row, and the
    // empty number matches no patient.
    for (const QString& hospNum : {QString("09199999"), QString()}) {
        SCOPED_TRACE(hospNum.toStdString());
        WindowDriver w = openList(hospNum);
        auto* grid = w.find<FlexGrid>("MSHFlexPatient");
        EXPECT_EQ(grid->rows(), 2);
        EXPECT_EQ(grid->textMatrix(1, 2), "");
        EXPECT_FALSE(grid->isEnabled());
        w.click("cmdSelect");  // no tool appears: the modal guard would fail the test
        EXPECT_FALSE(tool()->isLoaded());
        EXPECT_EQ(messages.count(), 0);
        // Unloaded so the next pass opens a fresh form.
        past()->unload();
    }
}

TEST_F(PastAssessments, SelectOpensTheToolWithTheListsAgeLimits)
{
    // Removing the visit's assessment leaves only admission 880001, so the single row and its
    // expected IDNum are fixed.
    run("DELETE FROM QEL..tbQELAssessment WHERE IdNum = '0088003B'");
    list()->show();
    // The search list is opened with the same number typed in before the past list is shown.
    WindowDriver(list()->window()).type("txtHospNum", "09100001");
    WindowDriver w = openList("09100001");
    ASSERT_EQ(w.rowCount("MSHFlexPatient"), 1);
    ModalDriver driver;
    driver.onNextModal([&](ModalWindow& t) {
        EXPECT_EQ(t.name(), "frmAssesmentTool");
        EXPECT_EQ(t.caption(), "Assesment Tool for Elderly");  // 59 is elderly from this list
        EXPECT_EQ(tool()->varMode, "C");
        EXPECT_EQ(tool()->varAge, "59");
        EXPECT_EQ(tool()->varHospnum, "09100001");
        EXPECT_EQ(tool()->varIDNum, "880001");
        EXPECT_TRUE(tool()->blnEditButtonValue);
        t.click(Form::indexedName("cmdATButton", 2));
    });
    w.click("cmdSelect");
    driver.waitForModals();
    // Opening the tool does not close the list, and its row count is unchanged after the tool
    // closes.
    EXPECT_TRUE(past()->isLoaded());  // the list stays under the tool
    EXPECT_EQ(w.rowCount("MSHFlexPatient"), 1);

    // A double-click opens it the same way.
    driver.onNextModal([](ModalWindow& t) { t.click(Form::indexedName("cmdATButton", 2)); });
    // Row index 0 here is the first data row, the same one Select opened.
    w.doubleClickRow("MSHFlexPatient", 0);
    driver.waitForModals();
}

TEST_F(PastAssessments, APatientWithoutMasterRowIsRefused)
{
    WindowDriver w = openList("09100001");
    // The master row is removed after the list has loaded, so the grid still shows a row but
    // Select answers with a message and opens no tool.
    run("DELETE FROM PATIENT_DATA..tbMaster WHERE HospNum = '09100001'");
    w.click("cmdSelect");
    EXPECT_EQ(messages.last().prompt, "Select patient from the list first.");
    EXPECT_EQ(messages.last().style, Msg::OKOnly);
    EXPECT_FALSE(tool()->isLoaded());
}

TEST_F(PastAssessments, CancelClosesAndTheListSearchesAgain)
{
    list()->show();
    // The list form's search box holds a number with no match, while setHospNum gives it a real
    // one; after Cancel its HospNum() is expected to be empty.
    WindowDriver(list()->window()).type("txtHospNum", "00000000");  // a search that finds no one
    list()->setHospNum(QStringLiteral("09100001"));
    WindowDriver w = openList("09100001");
    w.click("cmdCancel");
    EXPECT_FALSE(past()->isLoaded());
    EXPECT_EQ(list()->HospNum(), "");
}

TEST_F(PastAssessments, TheFirstPageOfEachGroupStartsWithThePatientHeader)
{
    run("UPDATE PATIENT_DATA..tbMaster SET MiddleName = 'REYES' WHERE HospNum = '09100001'");
    for (const char* file : {"AssessmentForChild1.rpt", "AssessmentForAdult1.rpt", "AssessmentForElderly1.rpt"}) {
        SCOPED_TRACE(file);
        // Each of the three report files is run with hospital number and admission number as its
        // two parameters, and the patient-header fields of its Record subreport are checked.
        auto report = Report::open(AppPath() + "/Reports/" + QLatin1String(file));
        report->setParameterValues({QStringLiteral("09100001"), QStringLiteral("880001")});
        report->run(db());
        const Recordset& record = report->subreport("Record").data("record");
        ASSERT_EQ(record.recordCount(), 1);
        EXPECT_EQ(record.text("PatientName"), "DELA ROSA, AMELIA REYES");
        EXPECT_EQ(record.text("QELNum"), "2024-77001");
        EXPECT_EQ(record.text("IdNum"), "880001");
        EXPECT_EQ(record.text("Ward"), "W301");
        EXPECT_EQ(record.dateTime("AdmDate").date(), QDate(2024, 3, 2));
        EXPECT_EQ(record.dateTime("AssessDate").date(), QDate(2024, 3, 3));
        EXPECT_GE(report->pageCount(), 1);
    }
}
