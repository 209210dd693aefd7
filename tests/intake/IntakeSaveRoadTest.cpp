// The intake sheet's save on the embedded server: a new patient's sheet is
// saved with a new case number, comes back on reopening and prints; a number
// of another patient is refused; a failed save keeps nothing, not even its number.
#include "IntakeTestSupport.h"

#include "platform/db/embedded/EmbeddedProcedures.h"
#include "reporting/ReportEngine.h"

#include <QCheckBox>

using namespace intaketest;

namespace {

// Fixture for saves on the embedded server.
class IntakeSaveRoad : public IntakeSheetTest {
protected:
    void TearDown() override
    {
        // A test may replace this procedure with a script, so TearDown removes the replacement,
        // and also clears the report.
        EmbeddedProcedures::unregisterProcedure(QStringLiteral("QEL"), QStringLiteral("sp_QEL_SaveOtherPatientInfo"));
        gReport.reset();
    }

    // Sum of every counter's last number, 0 when the table holds no rows.
    int counted() { return value("SELECT IFNULL(SUM(LastNumber), 0) FROM tbQELCaseNumberCounter").toInt(); }
    // Since the test began: the demo's counters stand at the numbers it gave.
    int numbersHandedOut() { return counted() - countedAtStart_; }
    // Set when the fixture is built, before the test body runs, so numbersHandedOut counts only
    // numbers given out during the test.
    const int countedAtStart_ = counted();
};

TEST_F(IntakeSaveRoad, ANewPatientsSheetGetsANumberComesBackAndPrints)
{
    const Visit v = newPatient();
    WindowDriver w = openForEdit(v);
    EXPECT_EQ(w.text("txtCaseNo"), "");
    const QString last = w.text("txtLastname");
    const QString first = w.text("txtFirstname");
    // The referral name carries a quote to check that it is stored as typed.
    for (const auto& [box, text] : {std::pair{"txtReferredBy", "Dr. O'Brien"}, {"txtTreatment", "Dialysis twice a week"},
                                    {"txtIUSOtherSourceIncomeAmount", "1500"}}) {
        showTabOf(w, box);
        w.type(box, text);
    }
    showTabOf(w, "chkFinancialProb");
    w.check("chkFinancialProb");
    w.check("chkSeniorCitizen");
    w.click("cmdSave");

    EXPECT_EQ(messages.prompts(), (QStringList{"Creating Case/QEL Number.", "Record of " + last + ", " + first + " Saved."}));
    const QString number = w.text("txtCaseNo");
    // A created number has ten characters.
    EXPECT_EQ(number.size(), 10);
    EXPECT_EQ(value("SELECT QELNum FROM PATIENT_DATA..tbMaster WHERE HospNum = ?", {v.hospNum}), number);
    // The flags are expected with different types: FinancialProb as the string "1", SeniorCitizen
    // as the int 1; the user is "E0101" and ActiveStatus is "N".
    EXPECT_EQ(row("SELECT QELNumber, ReferredBy, FinancialProb, SeniorCitizen, UserID, ActiveStatus "
                  "FROM tbQELIntakeSheet WHERE HospNum = ? AND IDNum = ?",
                  {v.hospNum, v.idNum}),
              (QVariantList{number, "Dr. O'Brien", "1", 1, "E0101", "N"}));
    EXPECT_TRUE(w.isEnabled("txtReferredBy"));
    w.click("cmdCancel");

    WindowDriver again = openForEdit(v);
    EXPECT_EQ(again.text("txtCaseNo"), number);
    EXPECT_EQ(again.text("txtReferredBy"), "Dr. O'Brien");
    EXPECT_EQ(again.text("txtTreatment"), "Dialysis twice a week");
    // The amount comes back with two decimals.
    EXPECT_EQ(again.text("txtIUSOtherSourceIncomeAmount"), "1500.00");
    EXPECT_TRUE(again.find<QCheckBox>("chkFinancialProb")->isChecked());
    EXPECT_TRUE(again.find<QCheckBox>("chkSeniorCitizen")->isChecked());

    messages.clear();
    // Taken before the second save: a sheet that already has a number gets no new one, and only
    // the saved notice is shown.
    const int handedOut = numbersHandedOut();
    ModalDriver driver;
    QString caption;
    int pages = 0;
    driver.onNextModal([&](ModalWindow& viewer) {
        caption = viewer.caption();
        // The page count is read while the viewer is still open.
        pages = gReport ? gReport->pageCount() : 0;
        viewer.close();
    });
    again.click("cmdSavePrint");
    EXPECT_EQ(messages.prompts(), QStringList{"Record of " + last + ", " + first + " Saved."});
    EXPECT_EQ(numbersHandedOut(), handedOut);
    EXPECT_EQ(caption, "Intake Sheet Data");
    EXPECT_GE(pages, 1);
}

TEST_F(IntakeSaveRoad, ANumberOfAnotherPatientIsRefusedAndNothingIsWritten)
{
    const Visit v = newPatient();
    // The patient with the lowest hospital number that already has a QEL number; that patient is
    // then given "2024999999" as its owner.
    const QVariantList other = row("SELECT HospNum, LastName FROM PATIENT_DATA..tbMaster "
                                   "WHERE ISNULL(QELNum, '') <> '' AND HospNum <> ? ORDER BY HospNum",
                                   {v.hospNum});
    ASSERT_FALSE(other.isEmpty());
    run("UPDATE PATIENT_DATA..tbMaster SET QELNum = '2024999999' WHERE HospNum = ?", {other[0]});
    WindowDriver w = openForEdit(v);
    w.type("txtCaseNo", "2024999999");
    w.click("cmdSave");
    // Only the refusal is shown, with no notice about creating a number.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().prompt.startsWith("The CaseNumber already exists and is owned by " + other[1].toString()));
    EXPECT_EQ(w.text("txtCaseNo"), "");
    EXPECT_EQ(value("SELECT COUNT(*) FROM tbQELIntakeSheet WHERE HospNum = ?", {v.hospNum}), "0");
    EXPECT_EQ(value("SELECT IFNULL(QELNum, '') FROM PATIENT_DATA..tbMaster WHERE HospNum = ?", {v.hospNum}), "");
    EXPECT_EQ(numbersHandedOut(), 0);
}

TEST_F(IntakeSaveRoad, AFailedSaveKeepsNothingAndGivesItsNumberBack)
{
    // The second write refuses the call.
    EmbeddedProcedures::registerScript(QStringLiteral("QEL"), QStringLiteral("sp_QEL_SaveOtherPatientInfo"),
                                       QStringLiteral("-- PARAMETERS: (none)\nSELECT 1;"));
    const Visit v = newPatient();
    WindowDriver w = openForEdit(v);
    w.click("cmdSave");
    const QStringList prompts = messages.prompts();
    ASSERT_EQ(prompts.size(), 2);
    EXPECT_EQ(prompts[0], "Creating Case/QEL Number.");
    EXPECT_TRUE(prompts[1].contains("too many arguments")) << prompts[1].toStdString();
    // The failed save keeps no number in the box, no sheet row and no number on the patient, and
    // the counter is back where it started.
    EXPECT_EQ(w.text("txtCaseNo"), "");
    EXPECT_EQ(value("SELECT COUNT(*) FROM tbQELIntakeSheet WHERE HospNum = ?", {v.hospNum}), "0");
    EXPECT_EQ(value("SELECT IFNULL(QELNum, '') FROM PATIENT_DATA..tbMaster WHERE HospNum = ?", {v.hospNum}), "");
    EXPECT_EQ(numbersHandedOut(), 0);

    EmbeddedProcedures::unregisterProcedure(QStringLiteral("QEL"), QStringLiteral("sp_QEL_SaveOtherPatientInfo"));
    messages.clear();
    w.click("cmdSave");
    EXPECT_TRUE(messages.last().prompt.startsWith("Record of "));
    // Retrying after the script is removed succeeds with a number ending in "000001" and moves the
    // counter by exactly one, so the failed save's number was given back.
    EXPECT_EQ(w.text("txtCaseNo").right(6), "000001");
    EXPECT_EQ(numbersHandedOut(), 1);
    EXPECT_EQ(value("SELECT COUNT(*) FROM tbQELIntakeSheet WHERE HospNum = ?", {v.hospNum}), "1");
}

TEST_F(IntakeSaveRoad, FromTheUnitsOwnListTheSheetShowsThePatientAndTheSaveKeepsTheSavedSheet)
{
    const Visit v = savedSheet(3);
    // What the saved sheet holds and the sheet shows again: a save must write it back as it was.
    const QString kept = QStringLiteral(
        "LastName, FirstName, MiddleName, Sex, BirthDate, Occupation, Employer, EmployerAddress, SSSGSISNum, "
        "Education, Salary, WorkStatus, InfoSource, Philhealth, OtherSourceofIncomeDetails, OtherIncomeSourceAmount, "
        "SeniorCitizen, InterviewDate, ExpiryDate, DateReferred, ReferralAddress, ReferringParty, DSWDSCSR, "
        "CertOfEmployment, Resources, Expenses, FinancialProb, IrregularCheckUp, HelpingGoals, ActionTaken, "
        "DiagnosticImpress, QELNumber, QELW, RefPartyID, CaseStatus, ActiveStatus");
    const QString sheetRow = QStringLiteral(" FROM tbQELIntakeSheet WHERE HospNum = ? AND IDNum = ?");
    const QVariantList before = row("SELECT " + kept + sheetRow, {v.hospNum, v.idNum});
    ASSERT_FALSE(before.isEmpty());
    const QVariantList master = row("SELECT LastName, FirstName, strftime('%m/%d/%Y', BirthDate) "
                                    "FROM PATIENT_DATA..tbMaster WHERE HospNum = ?", {v.hospNum});
    // The stay the row names: an admission, or a visit (its number ends in "B").
    const bool visit = v.idNum.endsWith('B');
    const QVariantList stay = visit
        ? row("SELECT strftime('%m/%d/%Y', AdmDate), 'ER/OPD' FROM PATIENT_DATA..tbOutPatient WHERE IdNum = ?", {v.idNum})
        : row("SELECT strftime('%m/%d/%Y', AdmDate), RoomID FROM PATIENT_DATA..tbPatient WHERE IdNum = ?", {v.idNum});
    ASSERT_FALSE(stay.isEmpty());

    pickFromUnitList(v);
    WindowDriver w = open();
    EXPECT_EQ(w.text("txtHospitalNo"), v.hospNum);
    EXPECT_EQ(w.text("txtLastname"), master[0].toString());
    EXPECT_EQ(w.text("txtBirthdate"), master[2].toString());
    EXPECT_EQ(w.text("txtAdmissionDate"), stay[0].toString());
    const QString education = value("SELECT Education" + sheetRow, {v.hospNum, v.idNum});
    EXPECT_FALSE(education.isEmpty());
    EXPECT_EQ(w.text("txtEducation"), education);
    w.click("cmdEdit");
    w.type("txtTelNo", "0917 555 0101");
    w.type("txtReferredBy", "Dr. Typed");
    w.click("cmdSave");

    EXPECT_EQ(messages.prompts(),
              QStringList{"Record of " + master[0].toString() + ", " + master[1].toString() + " Saved."});
    // The listed columns must come back unchanged, while TelNo and ReferredBy take the typed text
    // and AdmissionDate and Ward take the stay's values.
    EXPECT_EQ(row("SELECT " + kept + sheetRow, {v.hospNum, v.idNum}), before);
    EXPECT_EQ(row("SELECT TelNo, ReferredBy, AdmissionDate, Ward" + sheetRow, {v.hospNum, v.idNum}),
              (QVariantList{"0917 555 0101", "Dr. Typed", stay[0], stay[1]}));
}

TEST_F(IntakeSaveRoad, FromTheUnitsOwnListARowWithoutAnAdmissionShowsThePatientAndSavesNothing)
{
    const Visit v = savedSheet(3);
    // The patient's latest stay, first on the list, carries no number.
    run("INSERT INTO PATIENT_DATA..tbOutPatient (IdNum, HospNum, AdmDate, OPDType) VALUES ('', ?, '2099-01-01', 'O')",
        {v.hospNum});
    const QString sheets = QStringLiteral("SELECT COUNT(*) FROM tbQELIntakeSheet");
    const QString before = value(sheets);
    list()->show();
    WindowDriver l(list()->window());
    l.type("txtHospNum", v.hospNum);
    shelltest::click(l.find<QLabel>("lblQEL"));
    l.clickRow("lvwSearchPatient", 0);
    // The asserts confirm that the row picked carries no admission number.
    ASSERT_EQ(list()->IDNUM(), "");
    ASSERT_EQ(list()->HospNum(), v.hospNum);

    WindowDriver w = open();
    EXPECT_EQ(w.text("txtLastname"), value("SELECT LastName FROM PATIENT_DATA..tbMaster WHERE HospNum = ?", {v.hospNum}));
    w.click("cmdEdit");
    w.type("txtInformantName", "JUAN DELA CRUZ");
    w.click("cmdSave");
    ASSERT_EQ(messages.count(), 1);
    // With no admission number the Save is refused with one message, and neither the sheet count
    // nor the informant table changes.
    EXPECT_TRUE(messages.last().prompt.endsWith("Nothing was saved.")) << messages.last().prompt.toStdString();
    EXPECT_EQ(value(sheets), before);
    EXPECT_EQ(value("SELECT COUNT(*) FROM tbQELInformant WHERE IdNum = ''"), "0");
}

} // namespace
