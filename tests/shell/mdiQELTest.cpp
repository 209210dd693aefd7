// The main window: status bar, menus as the user sees them, the commands'
// checks before they open a window, the listing and change-user buttons.
#include "ShellTestSupport.h"

#include "support/ScriptedMessages.h"

#include "platform/suite/PasswordHash.h"
#include "shell/Globals.h"
#include "assessment_tool/frmAssesmentTool.h"
#include "assessment_tool/frmViewPastAssesment.h"
#include "classification/frmARR.h"
#include "discounts/frmComputeDiscount.h"
#include "shell/frmDeletePassword.h"

#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace shelltest;

namespace {

const QString kIn = QStringLiteral("sp_QEL_LoadInPatient");

// One emission of commandNotAvailable: the target and the members it carried.
struct Reached {
    QString target;
    QVariantMap members;
};

class MainWindow : public ShellWindowTest {
protected:
    // Every command test expects this list to stay empty, showing that no command fell through to
    // the frame's not-available signal.
    QList<Reached> reached;

    void SetUp() override
    {
        // Records each not-available emission for the test to inspect.
        QObject::connect(frame(), &mdiQEL::commandNotAvailable, frame(),
                         [this](const QString& target, const QVariantMap& members) { reached.append({target, members}); });
    }

    // Starts with the three patients listed and picks the one with this number.
    void pick(const QString& idNum)
    {
        // Set before start so the start-up search already lists the three patients.
        fake.answer(kIn, patientRows(threePatients()));
        // A second pick in the same test reuses the loaded windows and only changes the row.
        if (!frame()->isLoaded())
            start();
        listWindow().clickItem("lvwSearchPatient", idNum);
        // Inside this helper a failed ASSERT returns only from pick, not from the test.
        ASSERT_EQ(list()->IDNUM(), idNum);
    }

    // Triggers the action directly by name. This reaches items hidden from the menus too.
    void run(const char* item) { frame()->menuItem(QString::fromLatin1(item))->trigger(); }

    // Captions of the visible actions in order, with "-" for each separator.
    static QStringList shown(QMenu* menu)
    {
        QStringList captions;
        for (QAction* a : menu->actions()) {
            if (a->isVisible())
                captions << (a->isSeparator() ? QStringLiteral("-") : a->text());
        }
        return captions;
    }

    // Every menu item a user can reach through the menu bar, by name.
    QStringList reachable()
    {
        QStringList names;
        // Follows visible submenus recursively. A hidden action, and everything under it, is
        // skipped.
        std::function<void(QMenu*)> walk = [&](QMenu* m) {
            for (QAction* a : m->actions()) {
                if (!a->isVisible())
                    continue;
                names << a->objectName();
                if (a->menu())
                    walk(a->menu());
            }
        };
        auto* bar = static_cast<QMainWindow*>(frame()->window())->menuBar();
        for (QAction* a : bar->actions()) {
            if (a->isVisible() && a->menu()) {
                names << a->objectName();
                walk(a->menu());
            }
        }
        return names;
    }
};

// Polls for up to 5000 ms, processing events in slices of 20 ms. It checks once more at the end,
// so a condition met right at the deadline still counts.
bool waitFor(const std::function<bool()>& condition)
{
    QElapsedTimer t;
    t.start();
    while (!condition() && t.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

TEST_F(MainWindow, ShowsTheUserTheClockAndTheToolbar)
{
    // A fixed clock makes the status-bar text predictable.
    frame()->setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(9, 5)); });
    start();
    WindowDriver w = mainWindow();
    EXPECT_EQ(w.caption(), "Quelcare");
    EXPECT_TRUE(frame()->window()->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(w.text("CurrentUser"), "CurrentUser Name:  (E0101)  MARIA LOURDES R. SANTOS");
    EXPECT_EQ(w.find<QLabel>("CurrentUser")->toolTip(), "User logged on");
    EXPECT_EQ(w.find<QLabel>("CurrentDateTime")->toolTip(), "Current Date Time Values");
    // The label updates from its timer, so the test waits for the text instead of reading it once.
    EXPECT_TRUE(waitFor([&] { return w.text("CurrentDateTime") == "(05 March 2024)  09:05 "; }))
        << w.text("CurrentDateTime").toStdString();
    // The format is "(day month-name year)", two blanks, then a 24-hour time with a trailing
    // blank: 14:07, not 2:07.
    EXPECT_EQ(mdiQEL::clockText(QDateTime(QDate(2024, 3, 5), QTime(14, 7))), "(05 March 2024)  14:07 ");

    // The toolbar captions keep their leading blanks.
    EXPECT_EQ(w.text("btnDataEntry"), "             Data Entry");
    EXPECT_EQ(w.text("btnFileMaintenance"), "           File Maintenance");
    EXPECT_EQ(w.find<QPushButton>("btnClose")->toolTip(), "Change Active User");
    EXPECT_EQ(w.find<QPushButton>("btnListing")->toolTip(), "");
    auto* clock = frame()->window()->findChild<QTimer*>("tmrShowDateTime");
    auto* notices = frame()->window()->findChild<QTimer*>("tmrDischargeNotice");
    ASSERT_TRUE(clock && notices);
    // The clock timer runs every 60 ms from start-up. The discharge-notice timer is set to 65000
    // ms but is not running.
    EXPECT_EQ(clock->interval(), 60);
    EXPECT_TRUE(clock->isActive());
    EXPECT_EQ(notices->interval(), 65000);
    EXPECT_FALSE(notices->isActive());
    // the list is the frame's child
    EXPECT_TRUE(list()->isVisible());
    // The list window lies inside the main window.
    EXPECT_TRUE(frame()->window()->isAncestorOf(list()->window()));
}

TEST_F(MainWindow, MenusShowTheirItemsWithoutTheHiddenOnes)
{
    start();
    auto* bar = static_cast<QMainWindow*>(frame()->window())->menuBar();
    QStringList top;
    for (QAction* a : bar->actions())
        top << a->text();
    EXPECT_EQ(top, (QStringList{"File", "Viewing", "File Maintenance", "Reports"}));
    EXPECT_EQ(shown(frame()->menu("mnuFile")),
              (QStringList{"Assessment and Referal", "Assesment Tool", "Edit Patient Classification", "Service",
                           "Unified Intake Sheet Entry", "View Past Assesment", "Progress Notes"}));
    EXPECT_EQ(shown(frame()->menu("mnuViewing")),
              (QStringList{"View Computation of Discount", "View Patient Charges", "View Patient Fund Allocation",
                           "View Discharge Notice", "Patient Datasheet"}));
    EXPECT_EQ(shown(frame()->menu("mnuPatientCharges")),
              (QStringList{"Detailed SOA", "Summarized SOA", "Compute NC", "Show Bill"}));
    EXPECT_EQ(shown(frame()->menu("mnuFileMaintenance")),
              (QStringList{"Re-Print Intake Sheet", "Re-Print ARR", "Edit QEL Number", "Delete QEL Number",
                           "Edit Classification Scheme", "Edit OPS Rates", "Update Patient Classifications",
                           "Contract/Responsibility Slip"}));
    EXPECT_EQ(shown(frame()->menu("mnuReports")),
              (QStringList{"List of Assessments", "MSWD Psychosocial Tool Report", "-", "Daily Admission List",
                           "Daily Discharge List", "Admission Census", "ER Census", "Daily ER Admission",
                           "Daily ER Discharges", "-", "Admission Census (Service Only)", "ER Census (Service Only)",
                           "-", "Discharge Notice Monitoring", "Revoked Discharge Notice", "-",
                           "ER Reports (From ER Module)", "Monthly Statistical Report",
                           "Patients With Unpaid Bills/Refund", "Service Income Report Grouped by Service",
                           "Activity Comparison Table", "Transmittal"}));
    EXPECT_EQ(shown(frame()->menu("mnuERReports")), (QStringList{"ER Admission Range", "ER Discharges"}));
    EXPECT_EQ(shown(frame()->menu("mnuMonthlyStatisticalReport")), (QStringList{"In-Patient", "Out-Paitient"}));
    EXPECT_EQ(shown(frame()->menu("mnuPatientUnpaid")), (QStringList{"In Patients", "Out Patients", "ER Patients"}));
    EXPECT_EQ(shown(frame()->menu("mnuIncome")), (QStringList{"In Patients", "Out Patients", "ER Patients"}));
    EXPECT_EQ(shown(frame()->menu("mnuTransmittal")), (QStringList{"MAIFIP"}));
    EXPECT_EQ(frame()->menuItem("mnuSeparator2")->isSeparator(), true);

    QStringList disabled;
    for (const QString& name : reachable()) {
        if (!frame()->menuItem(name)->isEnabled())
            disabled << name;
    }
    // With no patient picked, the datasheet item is the only disabled item a user can reach.
    EXPECT_EQ(disabled, QStringList{"mnuViewPatientDatasheet"});
}

TEST_F(MainWindow, HiddenItemsCannotBeReached)
{
    start();
    const QStringList canReach = reachable();
    for (const char* hidden :
         {"mnuPartitionAccount", "mnuSOABreakdown", "mnuEditDiscount", "mnuListGrantees", "mnuDailyAssessment",
          "mnuNearlyExpired", "mnuPrintClassificationScheme", "mnuTransaction", "mnuAbsconReport",
          "mnuExpiredPatientER", "mnuMonitoring", "mnuServiceIncomeReport", "mnuServiceIncomeReportInpatient",
          "mnuServiceIncomeReportOutpatient", "mnuServiceIncomeReportERPatient", "mnuNorvalereport", "mnuNorvaleIPD",
          "mnuNorvaleOPD", "mnuNorvaleER", "mnuMonthlyPerformanceReport", "mnuMonthlyBillingStatement", "mnuInG",
          "mnuERG"}) {
        EXPECT_FALSE(canReach.contains(QString::fromLatin1(hidden))) << hidden;
        // The hidden items still exist and can be looked up by name; they are only unreachable
        // through the menus.
        EXPECT_NE(frame()->menuItem(QString::fromLatin1(hidden)), nullptr);
    }
    EXPECT_TRUE(canReach.contains("mnuMAIFIP"));
    EXPECT_TRUE(canReach.contains("mnuViewPatientBill"));

    // the access key of a hidden item does nothing in its open menu
    QMenu* reports = frame()->menu("mnuReports");
    // Opens Reports and presses N there. No command may reach the not-available signal.
    reports->popup(QPoint(10, 10));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_N, Qt::NoModifier, QStringLiteral("n"));
    QApplication::sendEvent(reports, &press);
    reports->hide();
    EXPECT_TRUE(reached.isEmpty());
}

TEST_F(MainWindow, ToolbarButtonsPopUpTheirMenus)
{
    start();
    WindowDriver w = mainWindow();
    const struct {
        const char* button;
        const char* menu;
    } buttons[] = {{"btnDataEntry", "mnuFile"},
                   {"btnViewing", "mnuViewing"},
                   {"btnFileMaintenance", "mnuFileMaintenance"},
                   {"btnReports", "mnuReports"}};
    for (const auto& b : buttons) {
        QMenu* menu = frame()->menu(QString::fromLatin1(b.menu));
        w.click(QString::fromLatin1(b.button));
        // Each toolbar button pops up its matching menu.
        EXPECT_TRUE(menu->isVisible()) << b.button;
        menu->hide();
    }
}

// F10 makes the menu bar active on its first menu without opening it; the
// arrows move along the bar and into a menu, Enter runs the item, Escape
// leaves, and the focus goes back where it was.
TEST_F(MainWindow, F10MakesTheMenuBarActiveOnItsFirstMenu)
{
    start();
    WindowDriver list = listWindow();
    // End in the last-name box puts the focus there for the checks below.
    list.key("txtLastname", Qt::Key_End);
    ASSERT_EQ(QApplication::focusWidget()->objectName(), "txtLastname");
    auto* bar = static_cast<QMainWindow*>(frame()->window())->menuBar();
    // Where a key goes: the open menu, or else the control with the focus.
    const auto press = [](Qt::Key key) {
        QWidget* popup = QApplication::activePopupWidget();
        QTest::keyClick(popup ? popup : QApplication::focusWidget(), key);
    };
    // The menu bar's active item by name, or empty when none is active.
    const auto active = [bar] { return bar->activeAction() ? bar->activeAction()->objectName() : QString(); };
    // Whether the menu's title is drawn lit, in the highlight colour.
    const auto lit = [this, bar](const char* menu) {
        // Grabs the title's area of the bar and looks for any pixel in the highlight colour.
        const QImage title = bar->grab(bar->actionGeometry(frame()->menu(menu)->menuAction())).toImage();
        const QColor highlight = bar->palette().color(QPalette::Highlight);
        for (int y = 0; y < title.height(); ++y) {
            for (int x = 0; x < title.width(); ++x) {
                if (title.pixelColor(x, y) == highlight)
                    return true;
            }
        }
        return false;
    };
    EXPECT_FALSE(lit("mnuFile"));

    press(Qt::Key_F10);
    EXPECT_EQ(active(), "mnuFile");
    EXPECT_TRUE(lit("mnuFile"));
    // F10 gives the bar the focus without opening a popup.
    EXPECT_EQ(QApplication::focusWidget(), bar);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    press(Qt::Key_Right);
    EXPECT_EQ(active(), "mnuViewing");
    EXPECT_TRUE(lit("mnuViewing"));
    EXPECT_FALSE(lit("mnuFile"));
    press(Qt::Key_Left);
    EXPECT_EQ(active(), "mnuFile");
    press(Qt::Key_Escape);
    EXPECT_EQ(active(), "");
    EXPECT_FALSE(lit("mnuFile"));
    // Escape returns the focus to the box that held it before F10.
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "txtLastname");

    // F10 again leaves the bar as Escape does.
    press(Qt::Key_F10);
    EXPECT_EQ(active(), "mnuFile");
    press(Qt::Key_F10);
    EXPECT_EQ(active(), "");
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "txtLastname");

    // Into a menu: Enter runs its first item, "View Computation of Discount",
    // whose check wants a patient picked.
    ScriptedMessages messages;
    // F10 lands on File and Right moves to Viewing; Down opens that menu.
    press(Qt::Key_F10);
    press(Qt::Key_Right);
    press(Qt::Key_Down);
    EXPECT_EQ(QApplication::activePopupWidget(), frame()->menu("mnuViewing"));
    // Nobody is picked, so the first item's check shows its notice and the menu closes.
    press(Qt::Key_Return);
    EXPECT_EQ(messages.prompts(), QStringList{"Select patient from the list first."});
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(active(), "");
    EXPECT_EQ(QApplication::focusWidget()->objectName(), "txtLastname");
}

namespace {
// Runs "Assessment and Referal" and closes the record window it opens; its name.
QString openedRecord()
{
    // Records the name of the next modal window and closes it, so the trigger below returns.
    ModalDriver driver;
    QString shown;
    driver.onNextModal([&shown](ModalWindow& w) {
        shown = w.name();
        w.close();
    });
    forms().get<mdiQEL>()->control<QAction>("mnuARR")->trigger();
    driver.waitForModals();
    return shown;
}
} // namespace

TEST_F(MainWindow, AClearedPatientCannotOpenTheAssessmentAndReferral)
{
    pick("240101");  // billed
    ScriptedMessages messages;
    run("mnuARR");
    EXPECT_EQ(messages.last().prompt, "Patient was already cleared in Billing Department.");
    EXPECT_EQ(messages.last().icon(), Msg::Information);
    // This refusal uses the title "Message", not the application title.
    EXPECT_EQ(messages.last().title, "Message");
    EXPECT_TRUE(reached.isEmpty());

    // 240102 is not cleared, so the record window opens with that patient's numbers.
    listWindow().clickItem("lvwSearchPatient", "240102");
    messages.clear();
    EXPECT_EQ(openedRecord(), "frmARR");
    EXPECT_EQ(forms().get<frmARR>()->HospNum, "00100002");
    EXPECT_EQ(forms().get<frmARR>()->IDNUM, "240102");
    messages.clear();
}

TEST_F(MainWindow, WithNoPatientPickedTheAssessmentAndReferralGetsEmptyNumbers)
{
    start();
    ScriptedMessages messages;
    // A stale value set beforehand shows that the command overwrites the record's numbers even
    // when they are empty.
    forms().get<frmARR>()->HospNum = "stale";
    EXPECT_EQ(openedRecord(), "frmARR");
    EXPECT_EQ(forms().get<frmARR>()->HospNum, "");
    EXPECT_EQ(forms().get<frmARR>()->IDNUM, "");
    messages.clear();
}

TEST_F(MainWindow, TheDiscountNeedsAClassification)
{
    // 240102 has no classification yet, so the discount window is refused.
    pick("240102");
    ScriptedMessages messages;
    run("mnuComputeDiscount");
    EXPECT_EQ(messages.last().prompt, "You have not yet entered a classification for the patient.");
    EXPECT_EQ(messages.last().icon(), Msg::Information);
    // The refusal's title is spelled as the code shows it.
    EXPECT_EQ(messages.last().title, "MEssage");
    EXPECT_TRUE(reached.isEmpty());

    // 0000123B has a classification: the discount window opens with that admission number.
    listWindow().clickItem("lvwSearchPatient", "0000123B");
    run("mnuComputeDiscount");
    EXPECT_TRUE(reached.isEmpty());
    ASSERT_TRUE(forms().get<frmComputeDiscount>()->isVisible());
    EXPECT_EQ(WindowDriver(forms().get<frmComputeDiscount>()->window()).text("txtIdNum"), "0000123B");
    messages.clear();
}

TEST_F(MainWindow, TheAssessmentToolNeedsAPatientTheServerKnows)
{
    start();
    ScriptedMessages messages;
    run("mnuAssesmentTool");
    EXPECT_EQ(messages.last().prompt, "Select patient from the list first.");
    EXPECT_EQ(messages.last().style, Msg::OKOnly);
    EXPECT_EQ(messages.last().title, applicationTitle());
    EXPECT_TRUE(reached.isEmpty());
    // The age query runs before the notice, as a plain query on the master table, with the empty
    // hospital number bound.
    const QList<FakeCall> ages = fake.callsTo(QStringLiteral("Compute_Age"));
    ASSERT_EQ(ages.size(), 1);
    EXPECT_FALSE(ages[0].isProcedure());
    EXPECT_TRUE(ages[0].text().contains("from PATIENT_DATA..tbmaster", Qt::CaseInsensitive));
    EXPECT_EQ(ages[0].values(), (QVariantList{QString()}));
}

TEST_F(MainWindow, TheAssessmentToolOpensInTheAgeGroupOfTheServersAge)
{
    pick("0000123B");
    const struct {
        QVariant age;
        const char* ageText;
        const char* group;
        const char* caption;
    } cases[] = {{17, "17", "A", "Assesment Tool for Child/Adolescent"},
                 {18, "18", "B", "Assesment Tool for Adult"},
                 {58, "58", "B", "Assesment Tool for Adult"},
                 {59, "59", "B", "Assesment Tool for Adult"},
                 {60, "60", "C", "Assesment Tool for Elderly"},
                 {0, "0", "A", "Assesment Tool for Child/Adolescent"},
                 {QVariant(QMetaType::fromType<int>()), "", "A", "Assesment Tool for Child/Adolescent"},
                 {QStringLiteral("N/A"), "N/A", "A", "Assesment Tool for Child/Adolescent"}};
    ScriptedMessages messages;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ageText);
        fake.clearCalls();
        // The age query answers with one row carrying this case's age.
        fake.answer(QStringLiteral("Compute_Age"), rows({"Age"}, {{c.age}}));
        const QString hospNum = list()->HospNum();
        ModalDriver driver;
        // Checks the tool while it is open, then closes it with button 2. Button 0 is disabled
        // because editing is off.
        driver.onNextModal([&](ModalWindow& w) {
            auto* tool = forms().get<frmAssesmentTool>();
            EXPECT_EQ(w.name(), "frmAssesmentTool");
            EXPECT_EQ(w.caption(), QLatin1String(c.caption));
            EXPECT_EQ(tool->varMode, QLatin1String(c.group));
            EXPECT_EQ(tool->varAge, QLatin1String(c.ageText));
            EXPECT_EQ(tool->varHospnum, "00100003");
            EXPECT_EQ(tool->varIDNum, "0000123B");
            EXPECT_FALSE(tool->blnEditButtonValue);
            EXPECT_FALSE(w.isEnabled(Form::indexedName("cmdATButton", 0)));
            w.click(Form::indexedName("cmdATButton", 2));
        });
        run("mnuAssesmentTool");
        driver.waitForModals();
        // The age query binds the current patient's hospital number.
        EXPECT_EQ(fake.callsTo(QStringLiteral("Compute_Age")).at(0).values(), (QVariantList{"00100003"}));
        // Close had the list search again; the patient is still the one picked.
        EXPECT_EQ(list()->HospNum(), "00100003");
        // The only in-patient search since clearCalls is the one the close triggered.
        EXPECT_EQ(fake.callsTo(kIn).size(), 1);
    }
    EXPECT_TRUE(reached.isEmpty());
    messages.clear();
}

TEST_F(MainWindow, ViewPastAssessmentListsTheCurrentPatientsAssessments)
{
    pick("240102");
    ModalDriver driver;
    driver.onNextModal([](ModalWindow& w) {
        EXPECT_EQ(w.name(), "frmViewPastAssesment");
        // The grid of past assessments starts disabled.
        EXPECT_FALSE(w.isEnabled("MSHFlexPatient"));
        w.click("cmdCancel");
    });
    run("mnuViewPastAssesment");
    driver.waitForModals();
    EXPECT_EQ(forms().get<frmViewPastAssesment>()->varPastAssesHospnum, "00100002");
    const QList<FakeCall> searches = fake.callsTo(QStringLiteral("tbQELAssessment"));
    ASSERT_EQ(searches.size(), 1);
    // The past assessments are looked up by hospital number.
    EXPECT_EQ(searches[0].values(), (QVariantList{"00100002"}));
    EXPECT_TRUE(reached.isEmpty());
}

TEST_F(MainWindow, TheIntakeSheetWithoutAPatientBringsTheListBack)
{
    start();
    // Unloads the list first, so the command has no patient to use.
    listWindow().click("cmdClose");
    ASSERT_FALSE(list()->isLoaded());
    ScriptedMessages messages;
    run("mnuIntakeSheet");
    // The command reloads and shows the list instead of showing a notice.
    EXPECT_TRUE(list()->isVisible());
    EXPECT_EQ(messages.count(), 0);
    EXPECT_TRUE(reached.isEmpty());
}

TEST_F(MainWindow, TheIntakeSheetOpensForTheListsPatientAndCloseSearchesAgain)
{
    pick("240102");
    ModalDriver driver;
    driver.onNextModal([](ModalWindow& w) {
        EXPECT_EQ(w.name(), "frmIntakeSurveySheet");
        EXPECT_EQ(w.caption(), "Quelcares");
        w.click("cmdCancel");
    });
    run("mnuIntakeSheet");
    driver.waitForModals();
    // The intake sheet looks up the category and classification by admission number.
    EXPECT_EQ(fake.callsTo(QStringLiteral("sp_SearchCategoryandClassification")).at(0).values(),
              (QVariantList{"240102"}));
    EXPECT_EQ(list()->HospNum(), "00100002");  // still listed: still current
    EXPECT_EQ(fake.callsTo(kIn).size(), 2);  // the first search, and the one after Close
    EXPECT_TRUE(reached.isEmpty());
}

TEST_F(MainWindow, AnAttachedCommandRunsOnlyAfterTheFramesCheck)
{
    pick("240101");  // billed: the record's check refuses
    int runs = 0;
    // Attaches a counter to the record's command to see whether it runs.
    frame()->attach(QStringLiteral("mnuARR"), [&runs] { ++runs; });
    ScriptedMessages messages;
    run("mnuARR");
    // The frame's refusal for a billed patient stops the attached command as well.
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(messages.last().prompt, "Patient was already cleared in Billing Department.");

    listWindow().clickItem("lvwSearchPatient", "240102");
    run("mnuARR");
    // Once the check passes, the attached command runs exactly once.
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(reached.isEmpty());
    messages.clear();
}

TEST_F(MainWindow, ProtectedStepsAndBuiltWindowsOpenFromTheirItems)
{
    pick("240102");
    struct Case { const char* item; const char* window; int getForm; };
    // Delete QEL Number and Edit Discount open the password window with GetForm 3 and 1. Edit
    // Discount is hidden from the menus but still runs when triggered directly.
    const Case cases[] = {
        {"mnuDeleQELNum", "frmDeletePassword", 3},
        {"mnuEditDiscount", "frmDeletePassword", 1},
        {"mnuServices", "frmSearchService", 0},
        {"mnuClassificationScheme", "frmClassificationScheme", 0},
        {"mnuOPSRates", "frmOPDRates", 0},
        {"mnuEditPatClass", "frmEditClass", 0},
        {"mnuEditQELNo", "frmEditQELNumber", 0},
        {"mnuGlobalClassificationUpdate", "frmGlobalClassificationUpdate", 0},
        {"mnuShowBill", "frmShowBills", 0},
    };
    for (const Case& c : cases) {
        ModalDriver driver;
        QString shown;
        driver.onNextModal([&shown](ModalWindow& w) {
            shown = w.name();
            w.close();
        });
        run(c.item);
        driver.waitForModals();
        EXPECT_EQ(shown, QString::fromLatin1(c.window)) << c.item;
        if (c.getForm) {
            EXPECT_EQ(forms().get<frmDeletePassword>()->GetForm, c.getForm);
            // Closing the password window without an entry leaves DeleteOK false.
            EXPECT_FALSE(forms().get<frmDeletePassword>()->DeleteOK);
        }
    }
    EXPECT_TRUE(reached.isEmpty());
}

TEST_F(MainWindow, TheListingButtonBringsTheListBackWithItsBoxes)
{
    fake.answer(kIn, patientRows(threePatients()));
    start();
    WindowDriver w = listWindow();
    w.type("txtLastname", "santos");
    w.click("cmdSearch");
    w.clickItem("lvwSearchPatient", "240101");
    ASSERT_EQ(list()->IDNUM(), "240101");
    // Kept to show that the Listing button builds a new main window.
    QWidget* oldFrame = frame()->window();
    fake.clearCalls();
    mainWindow().click("btnListing");

    ASSERT_TRUE(frame()->isLoaded());
    EXPECT_NE(frame()->window(), oldFrame);
    EXPECT_EQ(mainWindow().text("CurrentUser"), "CurrentUser Name:  (E0101)  MARIA LOURDES R. SANTOS");
    ASSERT_TRUE(list()->isVisible());
    // The rebuilt list shows the last name from before, upper-cased, and PatientName reads it too.
    // No patient is current.
    EXPECT_EQ(listWindow().text("txtLastname"), "SANTOS");
    EXPECT_EQ(list()->PatientName(), "SANTOS");
    EXPECT_EQ(list()->HospNum(), "");
    EXPECT_EQ(list()->IDNUM(), "");
    // the load searched with the kept values, then with its boxes, still empty then
    const QList<FakeCall> calls = fake.callsTo(kIn);
    ASSERT_EQ(calls.size(), 2);
    // First a search with the kept last name, then one with the boxes, which were still empty at
    // that point.
    EXPECT_EQ(calls[0].values(), (QVariantList{"", "SANTOS", ""}));
    EXPECT_EQ(calls[1].values(), (QVariantList{"", "", ""}));
    EXPECT_EQ(listWindow().rowCount("lvwSearchPatient"), 3);

    // also after the list was closed with its own button
    listWindow().click("cmdClose");
    fake.clearCalls();
    mainWindow().click("btnListing");
    EXPECT_TRUE(list()->isVisible());
    EXPECT_EQ(listWindow().text("txtLastname"), "");
    EXPECT_EQ(fake.callsTo(kIn).size(), 1);
}

TEST_F(MainWindow, ChangeActiveUserCancelledLeavesNoWindow)
{
    start();
    ModalDriver driver;
    // Cancelling the login leaves both windows unloaded and the old connection closed.
    driver.onNextModal([](ModalWindow& login) { login.click("cmdCancel"); });
    mainWindow().click("btnClose");
    EXPECT_FALSE(frame()->isLoaded());
    EXPECT_FALSE(list()->isLoaded());
    EXPECT_TRUE(fake.trail().contains("close"));
    EXPECT_FALSE(anyWindowVisible());
}

TEST_F(MainWindow, ChangeActiveUserLogsTheNextUserOn)
{
    start();
    FakeConnection next;
    // The next connection answers the user, rights and hospital-info lookups the login makes.
    next.answer(QStringLiteral("from PATIENT_DATA..tbSuiteUsers"),
                rows({"EmployeeCode", "EmployeeName", "PasswordHash", "Active"},
                     {{"E0102", "ROSARIO C. DIMAANO", PasswordHash::make(LoggedOnSession::password(), 1000), 1}}));
    next.answer(QStringLiteral("from PATIENT_DATA..tbSuiteUserRights"), rows({"RightCode"}, {{"U"}}));
    next.answer(QStringLiteral("tbHospitalInfo"), rows({"Company", "Address1", "Title", "TinNo", "MTSServerName",
                                                        "ClientName"},
                                                       {{"HOSPITAL", "ADDRESS", "", "", "APPSERVER", "QC"}}));
    // The no-op deleter keeps the shared pointer from deleting the stack-owned connection.
    CurrentUser::setConnectionFactory(
        [&next](const QString&) { return std::shared_ptr<Connection>(&next, [](Connection*) {}); });
    ModalDriver driver;
    driver.onNextModal([](ModalWindow& login) {
        login.type("txtEmployeeCode", "E0102");
        login.type("txtPassword", LoggedOnSession::password());
        login.click("cmdOK");
    });
    mainWindow().click("btnClose");
    ASSERT_TRUE(frame()->isLoaded());
    EXPECT_TRUE(frame()->isVisible());
    EXPECT_EQ(mainWindow().text("CurrentUser"), "CurrentUser Name:  (E0102)  ROSARIO C. DIMAANO");
    // The global employee code follows the new user.
    EXPECT_EQ(gEmployeeCode, "E0102");
    EXPECT_TRUE(fake.trail().contains("close"));
    // The new list's first search ran on the new connection, not the old one.
    EXPECT_EQ(next.callsTo(kIn).size(), 1);  // the list opened afresh on the new connection
}

} // namespace

TEST_F(MainWindow, ClosingATaskWindowKeepsThePatientCurrentWhileTheListStillHoldsThem)
{
    const struct {
        const char* item;
        const char* window;
        const char* close;
    } windows[] = {{"mnuIntakeSheet", "frmIntakeSurveySheet", "cmdCancel"},
                   {"mnuAssesmentTool", "frmAssesmentTool", "cmdATButton(2)"},
                   {"mnuProgressNotes", "frmProgressNotes", "cmdPNButton(3)"}};
    ScriptedMessages messages;
    // An age of 40 opens the assessment tool in group B.
    fake.answer(QStringLiteral("Compute_Age"), rows({"Age"}, {{40}}));
    for (const auto& w : windows) {
        for (const bool stillListed : {true, false}) {
            SCOPED_TRACE(std::string(w.window) + (stillListed ? ", listed" : ", gone"));
            // Each round starts from three rows; if the list is already loaded, a search refills
            // it before the pick.
            fake.answer(kIn, patientRows(threePatients()));
            if (list()->isLoaded())
                listWindow().click("cmdSearch");
            pick("240102");
            // Someone else's change: the search after the close finds the patient, or no longer does.
            QList<PatientRow> after = threePatients();
            if (!stillListed)
                after.removeAt(1);
            ModalDriver driver;
            driver.onNextModal([&](ModalWindow& task) {
                EXPECT_EQ(task.name(), QLatin1String(w.window));
                // Sets the rows for the search that the close triggers, before clicking the close
                // button.
                fake.answer(kIn, patientRows(after));
                task.click(QLatin1String(w.close));
            });
            run(w.item);
            driver.waitForModals();
            ReportListView* rows = list()->lvwSearchPatient();
            if (stillListed) {
                EXPECT_EQ(list()->IDNUM(), "240102");
                EXPECT_EQ(list()->HospNum(), "00100002");
                // The refill kept 240102 in row 1, so the highlight and the current patient stay
                // on that row.
                ASSERT_EQ(rows->selectedRow(), 1);
                EXPECT_EQ(rows->text(1, 0), "240102");
                // The same command works on the patient again.
                ModalDriver again;
                bool opened = false;
                again.onNextModal([&](ModalWindow& task) {
                    opened = task.name() == QLatin1String(w.window);
                    // The second run's close refills with all three rows, keeping the patient
                    // listed for the next round.
                    fake.answer(kIn, patientRows(threePatients()));
                    task.click(QLatin1String(w.close));
                });
                run(w.item);
                again.waitForModals();
                EXPECT_TRUE(opened);
            } else {
                EXPECT_EQ(list()->IDNUM(), "");
                EXPECT_EQ(list()->HospNum(), "");
                // The patient is gone from the list: nothing is highlighted, and two rows remain.
                EXPECT_EQ(rows->selectedRow(), -1);
                EXPECT_EQ(rows->rowCount(), 2);
            }
        }
    }
    messages.clear();
}
