// The tool's loaders and record saves on the embedded server: what the
// patient records and a saved intake sheet put into the tool, what the
// demographic, classification and medical tabs store, and what comes back.
#include "AssessmentToolTestSupport.h"
#include "support/TextLimitChecks.h"

#include "assessment_tool/modAssesmentToolData.h"
#include "platform/report/Report.h"
#include "shell/AppPath.h"
#include "shell/Globals.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimeEdit>

using namespace tooltest;

namespace {

// The patient and admission that every test loads. stored() reads their tool record unless told
// otherwise.
const QString kHosp = QStringLiteral("09100001");
const QString kAdm = QStringLiteral("880001");

class ToolRecords : public AssessmentToolTest {
protected:
    // Gives the patient master a known civil status, religion, occupation, birthplace and address
    // parts with an empty barangay. It then adds an admission in ward W301 whose history holds the
    // admitting diagnosis PNEUMONIA.
    void SetUp() override
    {
        addPatient(kHosp, 40);
        run("UPDATE PATIENT_DATA..tbMaster SET CivilStatus = 'M', Religion = 'CATHOLIC', Occupation = 'VENDOR', "
            "BirthPlace = 'ILOILO', Address = '12 MABINI ST.', Barangay = '', CityMunicipality = 'QUEZON CITY', "
            "Province = 'METRO MANILA' WHERE HospNum = ?",
            {kHosp});
        addAdmission(kHosp, kAdm, false, "W301");
        run("INSERT INTO PATIENT_DATA..tbPatientHistory (IdNum, AdmittingDiagnosis) VALUES (?, 'PNEUMONIA')", {kAdm});
    }

    void addIntakeSheet(const QString& hospNum, const QString& idNum)
    {
        // The sheet's case number, occupation, birthplace and address differ from the master's, so
        // a test can tell which source filled a box.
        run("INSERT INTO tbQELIntakeSheet (HospNum, IDNum, QELNumber, Education, Salary, Occupation, BirthPlace, "
            "Address, InterviewDate, Philhealth, OtherSourceofIncomeDetails) VALUES (?, ?, '2024-00042', "
            "'COLLEGE GRADUATE', '8500', 'TRICYCLE DRIVER', 'CEBU CITY', '7 RIZAL AVE., SAN ROQUE, PASIG', "
            "'2024-03-04 10:15:00', '11-223344556-7', 'SARI-SARI STORE')",
            {hospNum, idNum});
    }

    QString stored(const QString& column, const QString& hospNum = kHosp, const QString& idNum = kAdm)
    {
        // The column text is spliced into the statement, so callers may pass an expression such as
        // substr(InterviewDate, 1, 19) or a concatenation. "<no row>" stands for a missing record
        // so that its absence can be asserted.
        Recordset rs = db().open(sql("SELECT " + column + " FROM tbQELAssessmentToolRecord WHERE HospNum = ? "
                                     "AND IDNum = ?", {hospNum, idNum}));
        return rs.eof() ? QStringLiteral("<no row>") : rs.text(0);
    }

    // The tool open for editing on a saved intake sheet whose schooling reads
    // as given; the focus is in the schooling's look-up box.
    std::pair<WindowDriver, QComboBox*> editSchooling(const QString& education)
    {
        // The sheet is inserted first and its Education is then overwritten, so the box loads the
        // given spelling.
        addIntakeSheet(kHosp, kAdm);
        run("UPDATE tbQELIntakeSheet SET Education = ? WHERE HospNum = ?", {education, kHosp});
        WindowDriver w = open("B", kHosp, kAdm);
        // button(1) is Edit.
        w.click(button(1));
        auto* box = w.find<QComboBox>("txtATEducAtt");
        box->setFocus();
        return {w, box};
    }

    static void showTab(WindowDriver& w, int tab) { w.find<QTabWidget>("tabATMainTab")->setCurrentIndex(tab); }
    // Builds indexed control names such as optATMembership(14) through Form::indexedName.
    static QString opt(const char* base, int index) { return Form::indexedName(QLatin1String(base), index); }
};

TEST_F(ToolRecords, OpensWithThePatientTheAdmissionAndTheIntakeSheet)
{
    addIntakeSheet(kHosp, kAdm);
    WindowDriver w = open("B", kHosp, kAdm);

    EXPECT_EQ(w.text("txtATLastName"), "DELA ROSA");
    EXPECT_EQ(w.text("cmbATSex"), "FEMALE");
    EXPECT_EQ(w.text("cmbATCS"), "MARRIED");
    EXPECT_EQ(w.text("txtATReligion"), "CATHOLIC");
    EXPECT_EQ(w.text("txtHospNum"), kHosp);
    // The birth date follows from addPatient's age of 40: today less 40 years and 20 days, shown
    // as MM/dd/yyyy.
    EXPECT_EQ(w.text("txtATDOB"), QDate::currentDate().addYears(-40).addDays(-20).toString("MM/dd/yyyy"));
    EXPECT_EQ(w.text("txtATAdmDate"), "03/02/2024");
    // The admission's stamp is split over a date box and a 24-hour time box.
    EXPECT_EQ(w.text("txtAdmTime"), "08:30:00");
    EXPECT_EQ(w.text("txtATWard"), "W301");
    EXPECT_EQ(w.text("txtATMedDataAdmDiag"), "PNEUMONIA");

    // The saved sheet wins over the master.
    EXPECT_EQ(w.text("txtMSWDNum"), "2024-00042");
    EXPECT_EQ(w.text("txtATEducAtt"), "COLLEGE GRADUATE");
    EXPECT_EQ(w.text("txtATMonthlyIncome"), "8500");
    EXPECT_EQ(w.text("txtATOccupation"), "TRICYCLE DRIVER");
    EXPECT_EQ(w.text("txtATBirthPlace"), "CEBU CITY");
    EXPECT_EQ(w.text("txtATPermanentAddress"), "7 RIZAL AVE., SAN ROQUE, PASIG");
    EXPECT_EQ(w.text("txtaATOtherSourceIncomeDetails"), "SARI-SARI STORE");
    EXPECT_EQ(w.find<QDateEdit>("dtpATDateInterview")->date(), QDate(2024, 3, 4));
    // Loading raises no message box.
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(ToolRecords, TheAdultPanelsTextsLoadWithoutASavedRecord)
{
    // An assessment row on its own, without an intake sheet or a tool record, still fills the
    // adult panel's statement and recommendation.
    run("INSERT INTO tbQELAssessment (HospNum, IdNum, AssessDate, txtSWAssesment, txtSWRecommendations) "
        "VALUES (?, ?, '2024-03-03 09:00:00', 'COPES WELL', 'REFER TO PCSO')",
        {kHosp, kAdm});
    WindowDriver w = open("B", kHosp, kAdm);
    EXPECT_EQ(w.text("txtMSWDNum"), "2024-77001");  // no intake sheet, no tool record: the patient's own
    EXPECT_EQ(w.text("txtATAdultAssesment"), "COPES WELL");
    EXPECT_EQ(w.text("txtATADultRec"), "REFER TO PCSO");
}

TEST_F(ToolRecords, TheInformantIsTheIntakeSheetsAndTheToolAddsTheAge)
{
    // The informant's details come from tbQELInformant, keyed by the admission number.
    run("INSERT INTO tbQELInformant (IdNum, InformantName, InformantAddress, InformantRelation, InformantTelNum) "
        "VALUES (?, 'PEDRO DELA ROSA', 'SAN ROQUE', 'HUSBAND', '0918-000-1111')",
        {kAdm});
    WindowDriver w = open("B", kHosp, kAdm);
    EXPECT_EQ(w.text("txtATReferralInformantName"), "PEDRO DELA ROSA");
    EXPECT_EQ(w.text("txtATReferralInformantAddress"), "SAN ROQUE");
    EXPECT_EQ(w.text("txtATReferralRelationship"), "HUSBAND");
    EXPECT_EQ(w.text("txtATRefInfoCelNum"), "0918-000-1111");
    w.click(button(1));
    w.type("txtATReferralRelationship", "SPOUSE");
    // The age box is set directly rather than typed. After the demographic save and a fresh load,
    // both the changed relationship and the age come back.
    w.find<QLineEdit>("txtRefInfoAge")->setText("52");
    // A case number is typed so the save has one to store.
    w.type("txtMSWDNum", "2024-00042");
    w.click("cmdATDemographics(0)");
    messages.clear();
    tool()->unload();

    w = open("B", kHosp, kAdm);
    EXPECT_EQ(w.text("txtATReferralRelationship"), "SPOUSE");
    EXPECT_EQ(w.text("txtRefInfoAge"), "52");
}

TEST_F(ToolRecords, PatientMasterTables)
{
    // Each row sets the master's sex, civil status and barangay and names the text the boxes
    // should show. "U" leaves the sex box empty, both "8" and an empty status show CHILD, and "7"
    // shows ANNULLED.
    const struct {
        const char* sex;
        const char* civil;
        const char* barangay;
        const char* wantSex;
        const char* wantCivil;
        const char* wantAddress;
    } cases[] = {
        {"M", "S", "SAN ROQUE", "MALE", "SINGLE", "12 MABINI ST. SAN ROQUE, QUEZON CITY, METRO MANILA"},
        {"F", "8", "", "FEMALE", "CHILD", "12 MABINI ST. , QUEZON CITY, METRO MANILA"},
        {"U", "", "", "", "CHILD", "12 MABINI ST. , QUEZON CITY, METRO MANILA"},
        {"M", "7", "", "MALE", "ANNULLED", "12 MABINI ST. , QUEZON CITY, METRO MANILA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sex) + " " + c.civil);
        // With a barangay, the stored address already ends in ", SAN ROQUE", and the expected line
        // shows the barangay once, before the city. Without one, the line keeps the gap before the
        // comma, as in "12 MABINI ST. , QUEZON CITY, METRO MANILA".
        run("UPDATE PATIENT_DATA..tbMaster SET Sex = ?, CivilStatus = ?, Barangay = ?, Address = ? WHERE HospNum = ?",
            {c.sex, c.civil, c.barangay,
             QString(c.barangay).isEmpty() ? QStringLiteral("12 MABINI ST.") : QStringLiteral("12 MABINI ST., SAN ROQUE"),
             kHosp});
        WindowDriver w = open("A", kHosp, kAdm);
        EXPECT_EQ(w.text("cmbATSex"), c.wantSex);  // neither M nor F leaves the box as it was
        EXPECT_EQ(w.text("cmbATCS"), c.wantCivil);
        EXPECT_EQ(w.text("txtATPermanentAddress"), c.wantAddress);
        // Unloaded so the next case reloads from the updated master.
        tool()->unload();
    }
}

TEST_F(ToolRecords, OutPatientVisitGivesWardDateAndDiagnosis)
{
    // For an out-patient visit, the ward box reads ER/OPD, the date and time come from the visit,
    // and the diagnosis comes from tbOutPatientHistory's AdmDiagnosis.
    addVisit(kHosp, "V500B", false);
    run("INSERT INTO PATIENT_DATA..tbOutPatientHistory (IDNum, AdmDiagnosis) VALUES ('V500B', 'ASTHMA')");
    WindowDriver w = open("B", kHosp, "V500B");
    EXPECT_EQ(w.text("txtATWard"), "ER/OPD");
    EXPECT_EQ(w.text("txtATAdmDate"), "04/11/2024");
    EXPECT_EQ(w.text("txtAdmTime"), "13:00:00");
    EXPECT_EQ(w.text("txtATMedDataAdmDiag"), "ASTHMA");
}

TEST_F(ToolRecords, SavedOptionsTickAtMostOneOptionEach)
{
    // Stored codes map to options. Ward "0" and "1" map to their options, and class "02" maps to
    // sub-class 2. Class "07" and "08" map to main classes 7 and 8, membership "3" and "14" to
    // those options, and PHIC "0" and "1" to theirs. Codes outside these, such as ward "2", class
    // "10", membership "15" or "x" and PHIC "7", tick nothing.
    const struct {
        const char* ward;
        const char* classCode;
        const char* membership;
        const char* phic;
        const char* interview;
        int wantWard;        // -1: none
        const char* wantClass;  // option name or ""
        int wantMembership;
        int wantPhic;
        const char* wantOthers;
        bool othersEnabled;
    } cases[] = {
        {"0", "02", "3", "0", "2024-05-06 09:00:00", 0, "optATSubClass(2)", 3, 0, "", false},
        {"1", "08", "14", "1", "2024-05-06 09:00:00", 1, "optATMainClass(8)", 14, 1, "KARAOKE SINGERS", true},
        {"2", "10", "15", "7", "", -1, "", -1, -1, "KARAOKE SINGERS", false},
        {"", "", "x", "", "", -1, "", -1, -1, "KARAOKE SINGERS", false},
        {"0", "07", "13", "", "2024-05-06 09:00:00", 0, "optATMainClass(7)", 13, -1, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("class ") + c.classCode + " membership " + c.membership);
        // Cleared so each case's record is the only one for the admission.
        run("DELETE FROM tbQELAssessmentToolRecord");
        // An empty interview is stored as NULL.
        run("INSERT INTO tbQELAssessmentToolRecord (HospNum, IDNum, WardType, ClassCode, OtherSectorialMembership, "
            "PHICMembership, SecMemClassOthers, InterviewDate) VALUES (?, ?, ?, ?, ?, ?, 'KARAOKE SINGERS', ?)",
            {kHosp, kAdm, c.ward, c.classCode, c.membership, c.phic,
             *c.interview ? QVariant(c.interview) : QVariant()});
        WindowDriver w = open("B", kHosp, kAdm);
        // Every option of each group is checked, so a second ticked option fails as surely as a
        // missing one. Sub-classes run from 1 to 3 and main classes from 4 to 9.
        for (int i = 0; i <= 1; ++i)
            EXPECT_EQ(w.find<QRadioButton>(opt("optATWardType", i))->isChecked(), i == c.wantWard) << i;
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(w.find<QRadioButton>(opt("optATSubClass", i))->isChecked(), opt("optATSubClass", i) == c.wantClass);
        for (int i = 4; i <= 9; ++i)
            EXPECT_EQ(w.find<QRadioButton>(opt("optATMainClass", i))->isChecked(),
                      opt("optATMainClass", i) == c.wantClass);
        for (int i = 0; i <= 14; ++i)
            EXPECT_EQ(w.find<QRadioButton>(opt("optATMembership", i))->isChecked(), i == c.wantMembership) << i;
        for (int i = 0; i <= 1; ++i)
            EXPECT_EQ(w.find<QRadioButton>(opt("optATPHICMem", i))->isChecked(), i == c.wantPhic) << i;
        // The Others box keeps its text only with option 14, or when no option was ticked.
        EXPECT_EQ(w.text("txtATMemClassOthers"), c.wantOthers);
        // isEnabledTo(Frame1) reads the box's own state and ignores Frame1 and its ancestors, so
        // the check holds whether or not the frame is enabled in this mode.
        EXPECT_EQ(w.find("txtATMemClassOthers")->isEnabledTo(w.find("Frame1")), c.othersEnabled);
        // An interview never dated keeps today's date.
        EXPECT_EQ(w.find<QDateEdit>("dtpATDateInterview")->date(),
                  *c.interview ? QDate(2024, 5, 6) : QDate::currentDate());
        tool()->unload();
    }
}

TEST_F(ToolRecords, WhatTheTabsSaveComesBackAndReachesThePastList)
{
    addIntakeSheet(kHosp, kAdm);
    // One pass over all three tabs, saved with Save All and then read back from the tables, a
    // reopened window and the printout.
    WindowDriver w = open("B", kHosp, kAdm);
    w.click(button(1));  // Edit
    w.type("txtATTemporaryAddress", "BOARDING HOUSE, SAMPALOC");
    w.type("txtATNationality", "FILIPINO");
    w.type("txtATPIN", "12-345678901-2");
    w.check(opt("optATPHICMem", 1));
    w.check(opt("optATWardType", 1));
    w.type("txtReferralName", "DR. O'HARA");
    w.type("txtReferralAddress", "HEALTH CENTER 4");
    w.type("txtReferralTelNum", "0917-555-0101");
    showTab(w, frmAssesmentTool::TabClassification);
    // Main class 8 and membership 14 with their Others text, which the printout names further
    // down.
    w.check(opt("optATMainClass", 8));
    w.check(opt("optATMembership", 14));
    w.type("txtATMemClassOthers", "JEEPNEY DRIVERS");
    w.type("txtATBeneficial", "SUPPORTIVE SPOUSE");
    showTab(w, frmAssesmentTool::TabMedical);
    w.type("txtATMedDataFinalDiag", "COMMUNITY-ACQUIRED PNEUMONIA, PATIENT'S 2ND");
    w.type("txtATMedDataPresentTreatment", "IV ANTIBIOTICS");
    w.type("txtATMedDataAccess", "FAR FROM CENTER");
    w.click(button(0));  // Save
    EXPECT_EQ(messages.last().prompt, "Data successfully saved!");
    w.click(button(2));  // Close

    EXPECT_EQ(stored("ClassCode"), "08");
    // The final diagnosis is stored with its apostrophe as a backtick, while the referral name
    // keeps its apostrophe.
    EXPECT_EQ(stored("ATMedDataFinalDiag"), "COMMUNITY-ACQUIRED PNEUMONIA, PATIENT`S 2ND");
    EXPECT_EQ(count("SELECT count(*) FROM tBQELPatientReferral WHERE IDNum = ? AND ReferralName = ?",
                    {kAdm, "DR. O'HARA"}),
              1);
    // The assessment row carries the interview date (the intake sheet's), so the past list finds it.
    EXPECT_EQ(count("SELECT count(*) FROM tbQELAssessment WHERE HospNum = ? AND IdNum = ? "
                    "AND AssessDate >= '2024-03-04' AND AssessDate < '2024-03-05'",
                    {kHosp, kAdm}),
              1);

    w = open("B", kHosp, kAdm);
    EXPECT_EQ(w.text("txtMSWDNum"), "2024-77001");  // the patient's own number, not the sheet's
    EXPECT_EQ(w.text("txtATTemporaryAddress"), "BOARDING HOUSE, SAMPALOC");
    EXPECT_EQ(w.text("txtATNationality"), "FILIPINO");
    EXPECT_EQ(w.text("txtATPIN"), "12-345678901-2");
    EXPECT_TRUE(w.isChecked(opt("optATPHICMem", 1)));
    EXPECT_TRUE(w.isChecked(opt("optATWardType", 1)));
    EXPECT_TRUE(w.isChecked(opt("optATMainClass", 8)));
    EXPECT_TRUE(w.isChecked(opt("optATMembership", 14)));
    EXPECT_EQ(w.text("txtATMemClassOthers"), "JEEPNEY DRIVERS");
    EXPECT_TRUE(w.find("txtATMemClassOthers")->isEnabledTo(w.find("Frame1")));
    EXPECT_EQ(w.text("txtATBeneficial"), "SUPPORTIVE SPOUSE");
    EXPECT_EQ(w.text("txtATMedDataFinalDiag"), "COMMUNITY-ACQUIRED PNEUMONIA, PATIENT`S 2ND");
    EXPECT_EQ(w.text("txtATMedDataPresentTreatment"), "IV ANTIBIOTICS");
    EXPECT_EQ(w.text("txtATMedDataAccess"), "FAR FROM CENTER");
    EXPECT_EQ(w.text("txtReferralName"), "DR. O'HARA");
    EXPECT_EQ(w.text("txtReferralTelNum"), "0917-555-0101");

    // The first page of the printed assessment carries the saved record.
    auto report = Report::open(AppPath() + "/Reports/AssessmentForAdult1.rpt");
    report->setParameterValues({kHosp, kAdm});
    report->run(db());
    const Recordset& record = report->subreport("Record").data("toolrecord");
    ASSERT_EQ(record.recordCount(), 1);
    EXPECT_EQ(record.text("ReferralName"), "DR. O'HARA");
    EXPECT_EQ(record.text("ClassName"), "Indigent");
    EXPECT_EQ(record.text("MembershipName"), "Others: JEEPNEY DRIVERS");
    EXPECT_EQ(record.text("PHICMembershipName"), "Indirect Contributor");
    EXPECT_EQ(record.text("WardTypeName"), "Non Basic");
    EXPECT_EQ(record.text("PresentTreatmentPlan"), "IV ANTIBIOTICS");
}

TEST_F(ToolRecords, TheSavedInterviewTimeComesBackAndASecondSaveKeepsIt)
{
    // The intake sheet keeps the interview's date only: the tool takes the
    // date and starts the time at the opening's clock, not at midnight.
    addIntakeSheet(kHosp, kAdm);
    run("UPDATE tbQELIntakeSheet SET InterviewDate = '2024-03-04 00:00:00.000' WHERE HospNum = ?", {kHosp});
    // A one-second margin on either side brackets the clock reading taken while the window opens.
    const QTime before = QTime::currentTime().addSecs(-1);
    WindowDriver w = open("B", kHosp, kAdm);
    const QTime after = QTime::currentTime().addSecs(1);
    EXPECT_EQ(w.find<QDateEdit>("dtpATDateInterview")->date(), QDate(2024, 3, 4));
    const QTime shown = w.find<QTimeEdit>("dtpATTimeInterview")->time();
    // When the bracket wraps past midnight, before is later than after, and the range check is
    // skipped.
    if (before < after)  // not across midnight
        EXPECT_TRUE(shown >= before && shown <= after) << shown.toString().toStdString();
    EXPECT_NE(shown, QTime(0, 0));
    w.click(button(1));  // Edit
    w.find<QTimeEdit>("dtpATTimeInterview")->setTime(QTime(8, 45, 1));
    w.click(button(0));  // Save
    EXPECT_EQ(messages.last().prompt, "Data successfully saved!");
    w.click(button(2));  // Close
    // The first nineteen characters drop any fraction of a second from the stored stamp.
    EXPECT_EQ(stored("substr(InterviewDate, 1, 19)"), "2024-03-04 08:45:01");

    w = open("B", kHosp, kAdm);
    EXPECT_EQ(w.find<QDateEdit>("dtpATDateInterview")->date(), QDate(2024, 3, 4));
    EXPECT_EQ(w.find<QTimeEdit>("dtpATTimeInterview")->time(), QTime(8, 45, 1));
    // Edit and Save without touching the time. The stored time stays 08:45:01 rather than taking
    // the clock of the second opening.
    w.click(button(1));
    w.click(button(0));
    EXPECT_EQ(messages.last().prompt, "Data successfully saved!");
    w.click(button(2));
    EXPECT_EQ(stored("substr(InterviewDate, 1, 19)"), "2024-03-04 08:45:01");
}

TEST_F(ToolRecords, AnEmptyCaseNumberBoxGetsANewNumberThatStays)
{
    // With QELNum NULL the box opens empty, so the first demographic save draws a number, shows it
    // and stores it. The second save reuses the box's number.
    run("UPDATE PATIENT_DATA..tbMaster SET QELNum = NULL WHERE HospNum = ?", {kHosp});
    WindowDriver w = open("B", kHosp, kAdm);
    w.click(button(1));
    ASSERT_EQ(w.text("txtMSWDNum"), "");
    w.click("cmdATDemographics(0)");
    EXPECT_EQ(messages.last().prompt, "Data successfully saved!");
    const QString number = w.text("txtMSWDNum");
    ASSERT_FALSE(number.isEmpty());
    // The number drawn is the one stored in the tool record.
    EXPECT_EQ(stored("QELNumber"), number);
    w.click("cmdATDemographics(0)");
    messages.clear();
    EXPECT_EQ(w.text("txtMSWDNum"), number);
    EXPECT_EQ(stored("QELNumber"), number);
}

// The trigger aborts any update of the tool record carrying LastName FAIL, and the cleared QELNum
// makes the save draw a number first. Afterwards nothing of the save may remain.
TEST_F(ToolRecords, AFailedDemographicSaveLeavesNothingAndBurnsNoNumber)
{
    // The demography statement alone fails.
    run("CREATE TRIGGER trFailDemography BEFORE UPDATE ON tbQELAssessmentToolRecord "
        "WHEN NEW.LastName = 'FAIL' BEGIN SELECT RAISE(ABORT, 'demography refused'); END");
    run("UPDATE PATIENT_DATA..tbMaster SET QELNum = NULL WHERE HospNum = ?", {kHosp});
    // The counters' total before the save. An equal total afterwards shows that no number stayed
    // drawn.
    const int counters = count("SELECT ifnull(sum(LastNumber), 0) FROM tbQELCaseNumberCounter");
    WindowDriver w = open("B", kHosp, kAdm);
    w.click(button(1));
    w.type("txtATLastName", "FAIL");
    // A referral is typed so the referral table's count below covers that statement too.
    w.type("txtReferralName", "BARANGAY 12");
    w.click("cmdATDemographics(0)");
    EXPECT_TRUE(messages.last().prompt.contains("demography refused"));
    EXPECT_EQ(stored("HospNum"), "<no row>");
    EXPECT_EQ(count("SELECT count(*) FROM tBQELPatientReferral WHERE IDNum = ?", {kAdm}), 0);
    EXPECT_EQ(count("SELECT count(*) FROM tbQELAssessment WHERE IdNum = ?", {kAdm}), 0);
    EXPECT_EQ(count("SELECT ifnull(sum(LastNumber), 0) FROM tbQELCaseNumberCounter"), counters);
    EXPECT_EQ(w.text("txtMSWDNum"), "");
    EXPECT_TRUE(tool()->isLoaded());
}

TEST_F(ToolRecords, PhilHealthMembershipIsNeverAnEarlierPatients)
{
    // The first patient is saved with PHIC option 0, the window is closed, and the tool is opened
    // for a second patient who ticks none. Both the classification save and the demographic save
    // must store an empty value for them.
    WindowDriver w = open("B", kHosp, kAdm);
    w.click(button(1));
    w.check(opt("optATPHICMem", 0));
    w.click("cmdATDemographics(0)");
    messages.clear();
    w.click(button(2));
    EXPECT_EQ(stored("PHICMembership"), "0");

    addPatient("09100002", 35);
    addAdmission("09100002", "880002", false);
    w = open("B", "09100002", "880002");
    w.click(button(1));
    showTab(w, frmAssesmentTool::TabClassification);
    w.click("cmdATClassification(0)");
    messages.clear();
    // The value is empty, not the earlier patient's "0".
    EXPECT_EQ(stored("PHICMembership", "09100002", "880002"), "");
    showTab(w, frmAssesmentTool::TabDemographic);
    w.click("cmdATDemographics(0)");
    messages.clear();
    EXPECT_EQ(stored("PHICMembership", "09100002", "880002"), "");
}

TEST_F(ToolRecords, CancelAsksAndClosesOnYes)
{
    // Each tab's Cancel asks the same question. No keeps the window loaded, Yes unloads it, and
    // nothing is stored.
    for (const char* cancel : {"cmdATDemographics(1)", "cmdATClassification(1)", "cmdATMedicalData(1)"}) {
        SCOPED_TRACE(cancel);
        WindowDriver w = open("B", kHosp, kAdm);
        w.click(button(1));
        // Demographics is tab 0, and the other two tabs come from the form's constants.
        const int tab = QString(cancel).startsWith("cmdATDemo") ? 0
                        : QString(cancel).startsWith("cmdATClass") ? int(frmAssesmentTool::TabClassification)
                                                                    : int(frmAssesmentTool::TabMedical);
        showTab(w, tab);
        messages.reply(Msg::No);
        w.click(cancel);
        EXPECT_EQ(messages.last().prompt, "All data will not be saved.\nDo you wish to continue?");
        EXPECT_EQ(messages.last().title, "Warning!");
        EXPECT_TRUE(tool()->isLoaded());
        messages.reply(Msg::Yes);
        w.click(cancel);
        EXPECT_FALSE(tool()->isLoaded());
    }
    // After every cancel, no tool record exists for the patient.
    EXPECT_EQ(stored("HospNum"), "<no row>");
}

} // namespace

// A sample of each tab's boxes and of the header's: a paste one character too
// long is refused whole with a word, the full column is kept and stored uncut.
TEST_F(ToolRecords, BoxesHoldWhatTheirColumnsHold)
{
    // The window is made editable once, and every sample box is filled through expectBoxHolds. The
    // single Save must then raise no other prompt.
    WindowDriver w = open("B", kHosp, kAdm);
    w.click(button(1));
    // Each sample names its box, the tab it sits on, and the table, column and length it must
    // match. The header's combo box cmbATCS counts as a box too.
    const struct {
        const char* box;
        int tab;
        const char* table;
        const char* column;
        int length;
    } cases[] = {
        {"txtATLastName", 0, "tbQELAssessmentToolRecord", "LastName", 50},
        {"txtATPermanentAddress", 0, "tbQELAssessmentToolRecord", "PermanentAddress", 300},
        {"cmbATCS", 0, "tbQELAssessmentToolRecord", "CivilStatus", 20},
        {"txtATBeneficial", 3, "tbQELAssessmentToolRecord", "Beneficial", 500},
        {"txtATMedDataFinalDiag", 4, "tbQELAssessmentToolRecord", "ATMedDataFinalDiag", 2000},
        {"txtATPIN", 0, "tbQELAssessmentToolRecord", "PHICPIN", 30},
        {"txtATReferralInformantName", 0, "tbQELInformant", "InformantName", 100},
        {"txtReferralName", 0, "tBQELPatientReferral", "ReferralName", 150},
    };
    for (const auto& c : cases) {
        showTab(w, c.tab);
        expectBoxHolds(w, messages, c.box, c.length);
    }
    w.click(button(0));
    EXPECT_EQ(messages.prompts(), QStringList{"Data successfully saved!"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        // The table and column are spliced into the statement, and only the admission number is
        // bound.
        Recordset rs = db().open(
            sql(QString("SELECT %1 FROM %2 WHERE IDNum = ?").arg(QLatin1String(c.column), QLatin1String(c.table)),
                {kAdm}));
        ASSERT_FALSE(rs.eof());
        // A full box reads back as length 'y' characters, for example 50 for LastName, which shows
        // the column stored it uncut.
        EXPECT_EQ(rs.text(0), QString(c.length, QLatin1Char('y')));
    }
}

namespace {

// The patient's data edited on the tool is the tool's own: the reopened
// window and the printed record show what was saved, the next save keeps it,
// and the hospital's patient master is left as registration keeps it.
TEST_F(ToolRecords, EditedPatientDataComesBackAsSavedAndPrintsSo)
{
    // The master's name, birth date and religion before any edit, kept to show afterwards that the
    // tool's save left them alone.
    const QVariantList master = [&] {
        Recordset rs = db().open(sql("SELECT LastName, FirstName, MiddleName, BirthDate, Religion "
                                     "FROM PATIENT_DATA..tbMaster WHERE HospNum = ?", {kHosp}));
        return rs.rows().value(0);
    }();
    ASSERT_FALSE(master.isEmpty());
    const std::pair<const char*, const char*> edits[] = {
        {"txtATLastName", "DELA ROSA-CRUZ"}, {"txtATFirstName", "MA. TERESA"}, {"txtATMiddleName", "LIM"},
        {"txtATAge", "41"},                   {"txtATDOB", "01/05/1983"},       {"txtATReligion", "AGLIPAYAN"},
        {"txtATWard", "ICU-2"}};
    WindowDriver w = open("B", kHosp, kAdm);
    w.click(button(1));
    showTab(w, frmAssesmentTool::TabDemographic);
    for (const auto& [box, text] : edits)
        w.type(QLatin1String(box), QLatin1String(text));
    w.click(button(0));
    ASSERT_EQ(messages.last().prompt, "Data successfully saved!");
    tool()->unload();

    // Two reopenings. Each shows the saved values, and saving again unchanged must keep them.
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        WindowDriver again = open("B", kHosp, kAdm);
        for (const auto& [box, text] : edits)
            EXPECT_EQ(again.text(QLatin1String(box)), QLatin1String(text)) << box;
        again.click(button(1));
        messages.clear();
        again.click(button(0));  // saved again as it opened
        ASSERT_EQ(messages.last().prompt, "Data successfully saved!");
        tool()->unload();
    }
    // The seven stored values are joined with '|' so that one comparison covers them all.
    EXPECT_EQ(stored("LastName || '|' || FirstName || '|' || MiddleName || '|' || Age || '|' || BirthDate || '|' || "
                     "Religion || '|' || Ward"),
              "DELA ROSA-CRUZ|MA. TERESA|LIM|41|01/05/1983|AGLIPAYAN|ICU-2");
    Recordset now = db().open(sql("SELECT LastName, FirstName, MiddleName, BirthDate, Religion "
                                  "FROM PATIENT_DATA..tbMaster WHERE HospNum = ?", {kHosp}));
    // The master row must match the snapshot exactly.
    EXPECT_EQ(now.rows().value(0), master);

    auto report = Report::open(AppPath() + "/Reports/AssessmentForAdult1.rpt");
    report->setParameterValues({kHosp, kAdm});
    report->run(db());
    // The printout's header joins the names as last, first middle.
    const Recordset& header = report->subreport("Record").data("record");
    ASSERT_EQ(header.recordCount(), 1);
    EXPECT_EQ(header.text("PatientName"), "DELA ROSA-CRUZ, MA. TERESA LIM");
    EXPECT_EQ(header.text("Ward"), "ICU-2");
}

} // namespace

namespace {

// A key as the user presses it: to the control that has the focus, in
// whichever window (the open list of a combo box is a window of its own).
void pressOnFocus(int key, const QString& text = QString())
{
    // The focus widget is looked up for each key, so a key pressed while a combo box's list is
    // open goes to that list.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(focus, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    // The press may close the list or move the focus, so the release goes to whatever holds the
    // focus then, or to the press's target if nothing does.
    QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : focus, &release);
}

void typeOnFocus(const QString& text)
{
    // Letters map by their upper-case offset from A, so 'h' becomes Key_A + 7, which is Key_H. A
    // space becomes Key_Space and anything else Key_unknown, each carrying its character as text.
    for (const QChar c : text)
        pressOnFocus(c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : c == ' ' ? Qt::Key_Space : Qt::Key_unknown,
                     QString(c));
}

} // namespace

// A look-up box keeps the text it was loaded with, though its list spells the
// entry otherwise: opening the list highlights that entry, Escape and Enter
// there leave the text as it was, and the save stores it so.
TEST_F(ToolRecords, ALookUpBoxOpensOnItsTextAndEscapeOrEnterKeepIt)
{
    auto [w, box] = editSchooling("High school graduate");
    // The loaded text differs from the list's entry only in case.
    ASSERT_EQ(box->currentText(), "High school graduate");
    ASSERT_TRUE(w.items("txtATEducAtt").contains("HIGH SCHOOL GRADUATE"));

    for (const int close : {int(Qt::Key_Escape), int(Qt::Key_Return)}) {
        SCOPED_TRACE(close == Qt::Key_Escape ? "Escape" : "Enter");
        // F4 opens the list.
        pressOnFocus(Qt::Key_F4);
        ASSERT_TRUE(box->view()->isVisible());
        EXPECT_EQ(box->view()->currentIndex().data().toString(), "HIGH SCHOOL GRADUATE");
        EXPECT_EQ(box->currentText(), "High school graduate");
        // Escape carries the ESC character as its text, and Return carries a carriage return.
        pressOnFocus(close, close == Qt::Key_Return ? QStringLiteral("\r") : QString(QChar(0x1B)));
        EXPECT_FALSE(box->view()->isVisible());
        EXPECT_EQ(box->currentText(), "High school graduate");
    }
    // The focus passing on changes nothing either.
    pressOnFocus(Qt::Key_Tab);
    EXPECT_EQ(box->currentText(), "High school graduate");

    // Another entry chosen, and a typed text, are the user's.
    box->setFocus();
    pressOnFocus(Qt::Key_F4);
    // Down, then Return, picks the entry after the highlighted one.
    pressOnFocus(Qt::Key_Down);
    pressOnFocus(Qt::Key_Return);
    const QString next = box->currentText();
    // Whatever entry follows, it is not the loaded one in any spelling.
    EXPECT_NE(next.toUpper(), "HIGH SCHOOL GRADUATE");
    EXPECT_TRUE(w.items("txtATEducAtt").contains(next)) << next.toStdString();
    // The whole text is selected so the typing replaces it.
    box->lineEdit()->selectAll();
    typeOnFocus("High school graduate");
    pressOnFocus(Qt::Key_Tab);
    EXPECT_EQ(box->currentText(), "HIGH SCHOOL GRADUATE") << "a typed text takes the entry's spelling";

    // The sheet keeps the loaded spelling, and the tool is reopened from it. A list that is opened
    // and then escaped must not change what the save stores.
    run("UPDATE tbQELIntakeSheet SET Education = 'High school graduate' WHERE HospNum = ?", {kHosp});
    tool()->unload();
    WindowDriver again = open("B", kHosp, kAdm);
    again.click(button(1));
    auto* reopened = again.find<QComboBox>("txtATEducAtt");
    reopened->setFocus();
    pressOnFocus(Qt::Key_F4);
    pressOnFocus(Qt::Key_Escape);
    again.click(button(0));
    EXPECT_EQ(messages.prompts(), QStringList{"Data successfully saved!"});
    EXPECT_EQ(stored("Education"), "High school graduate");
}

// A value loaded as its entry is spelt: the first opening of the list, as
// every later one, highlights it, Enter there keeps it, and a choice made
// in the list is what the next opening highlights.
TEST_F(ToolRecords, EveryOpeningOfALookUpListHighlightsTheBoxsValue)
{
    auto [w, box] = editSchooling("HIGH SCHOOL GRADUATE");
    ASSERT_EQ(box->currentText(), "HIGH SCHOOL GRADUATE");

    // Reads the entry the open list highlights.
    const auto highlighted = [box] { return box->view()->currentIndex().data().toString(); };
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        pressOnFocus(Qt::Key_F4);
        ASSERT_TRUE(box->view()->isVisible());
        EXPECT_EQ(highlighted(), "HIGH SCHOOL GRADUATE");
        pressOnFocus(Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_FALSE(box->view()->isVisible());
        EXPECT_EQ(box->currentText(), "HIGH SCHOOL GRADUATE");
    }

    // Down from HIGH SCHOOL GRADUATE lands on VOCATIONAL, which the next opening highlights. Up
    // then returns to the loaded entry.
    pressOnFocus(Qt::Key_F4);
    pressOnFocus(Qt::Key_Down);
    pressOnFocus(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(box->currentText(), "VOCATIONAL");
    pressOnFocus(Qt::Key_F4);
    EXPECT_EQ(highlighted(), "VOCATIONAL");
    pressOnFocus(Qt::Key_Up);
    pressOnFocus(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(box->currentText(), "HIGH SCHOOL GRADUATE");

    w.click(button(0));
    EXPECT_EQ(messages.prompts(), QStringList{"Data successfully saved!"});
    EXPECT_EQ(stored("Education"), "HIGH SCHOOL GRADUATE");
}
