// A new user's road through the intake sheet on the demo hospital: pick the
// patient on the list, open "Unified Intake Sheet Entry" from the main
// window, read it, Edit, pick the worker, Close.
#include "IntakeTestSupport.h"

#include "shell/mdiQEL.h"

#include <QAction>

using namespace intaketest;

namespace {

// Fixture that opens the sheet from the main window menu; because the sheet opens as a modal
// window, each test queues its checks on driver before calling openFromMenu.
class IntakeRoad : public IntakeSheetTest {
protected:
    ModalDriver driver;

    // Shows the main window, picks the visit with the given patient type on the list, triggers the
    // intake sheet menu item, and then waits on driver so the queued modal handlers run before the
    // test goes on.
    void openFromMenu(const Visit& v, int patientType)
    {
        forms().get<mdiQEL>()->show();
        pick(v, patientType);
        forms().get<mdiQEL>()->menuItem(QStringLiteral("mnuIntakeSheet"))->trigger();
        driver.waitForModals();
    }
};

TEST_F(IntakeRoad, AnInPatientsSheetIsReadEditedGivenAWorkerAndClosed)
{
    const Visit v = savedSheet(1);
    // The worker's name as the sheet shows it: first name, a space, the first letter of the middle
    // name with a period and a space, then the last name.
    const QString worker = value("SELECT FirstName || ' ' || substr(MiddleName, 1, 1) || '. ' || LastName "
                                 "FROM tbQELEmployee WHERE EmployeeCode = 'E0105'");
    const QString treatment = value("SELECT Treatment FROM tbQELIntakeSheet WHERE IDNum = ?", {v.idNum});
    ASSERT_FALSE(treatment.isEmpty());
    // Runs once the sheet opens modally, so it has to be queued before openFromMenu below.
    driver.onNextModal([&](ModalWindow& w) {
        EXPECT_EQ(w.text("txtHospitalNo"), v.hospNum);
        EXPECT_EQ(w.text("txtTreatment"), treatment);
        EXPECT_FALSE(w.text("txtChiefComp").isEmpty());
        EXPECT_FALSE(w.isEnabled("txtLastname"));
        // Read-only until Edit, the referral date too.
        const QString referred = w.text("DTDateReferred");
        // Before Edit the date control takes no keys: the driver throws and the shown date is
        // unchanged.
        EXPECT_THROW(w.key("DTDateReferred", Qt::Key_Up), DriverError);
        EXPECT_EQ(w.text("DTDateReferred"), referred);
        w.click("cmdEdit");
        EXPECT_TRUE(w.isEnabled("txtLastname"));
        w.key("DTDateReferred", Qt::Key_Up);
        EXPECT_NE(w.text("DTDateReferred"), referred);
        EXPECT_TRUE(w.isEnabled("cmdSave"));
        showTab(w, 2);
        // Queued inside the first handler, before cmdAll is clicked, to answer the worker picker
        // that click opens.
        driver.onNextModal([](ModalWindow& p) {
            p.clickItem("GridListWorkers", "E0105");
            p.click("cmdSelect");
        });
        w.click("cmdAll");
        EXPECT_EQ(w.text("txtQELW"), worker);
        // Cancel closes the sheet, which lets the wait in openFromMenu return.
        w.click("cmdCancel");
    });
    openFromMenu(v, 0);
    EXPECT_FALSE(sheet()->isLoaded());
    EXPECT_EQ(list()->HospNum(), v.hospNum);  // searched again, and still the patient picked
    EXPECT_GT(WindowDriver(list()->window()).rowCount("lvwSearchPatient"), 0);
}

TEST_F(IntakeRoad, AnERVisitAndAPatientWithoutASheet)
{
    const Visit er = savedSheet(2);
    driver.onNextModal([&](ModalWindow& w) {
        EXPECT_EQ(w.text("txtWard"), "ER/OPD");
        EXPECT_EQ(w.text("txtHospitalNo"), er.hospNum);
        EXPECT_EQ(w.text("txtDocDSWD"), "Y");
        w.click("cmdCancel");
    });
    openFromMenu(er, 3);

    // The lowest-numbered outpatient visit of type 'O' whose patient has no intake sheet row; the
    // test stops if the demo has none.
    const QVariantList r = row("SELECT HospNum, IdNum FROM PATIENT_DATA..tbOutPatient WHERE OPDType = 'O' AND "
                               "HospNum NOT IN (SELECT HospNum FROM tbQELIntakeSheet) ORDER BY IdNum");
    ASSERT_FALSE(r.isEmpty());
    const Visit fresh{r[0].toString(), r[1].toString()};
    driver.onNextModal([&](ModalWindow& w) {
        // A new sheet puts today into both date boxes as MM/dd/yyyy, for example "06/14/2024".
        const QString today = QDate::currentDate().toString("MM/dd/yyyy");
        EXPECT_EQ(w.text("DTDateInterviewed"), today);
        EXPECT_EQ(w.text("txtExpiry"), today);
        EXPECT_EQ(w.text("txtHospitalNo"), fresh.hospNum);
        EXPECT_EQ(w.text("txtDocDSWD"), "");
        w.click("cmdCancel");
    });
    openFromMenu(fresh, 1);
}

} // namespace
