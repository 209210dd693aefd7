/*
 * Checks ModalDriver, the test helper that acts on modal windows. onNextModal queues an action for
 * the next modal window; the action gets a ModalWindow that types, selects, checks, clicks and
 * reads controls by name. frmEntry's OK copies each control's value into public members and
 * unloads, so once showModal returns the members show what the driver did. The driver turns every
 * problem into a test failure instead of a hang: a window that never appears, a modal window no
 * action waits for, a failing action, and a window still open after its action; in each case the
 * form ends up unloaded.
 */
#include "platform/ui/Forms.h"
#include "support/ModalDriver.h"
#include "support/ScriptedMessages.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimer>

namespace {

// A dialog with one control of each kind; OK copies what it shows into its
// members and unloads.
class frmEntry : public Form {
public:
    // Filled only by cmdOK_Click and left empty until OK is clicked.
    QString Code, Intake, Category, Remarks, Sex;
    QDate Admitted;
    bool Active = false;
    QStringList Services;
    // Counted by the key handler on txtCode, to show that a key the driver sends reaches the
    // control's event handlers.
    int enterPresses = 0;

protected:
    void setupUi(QWidget* window) override
    {
        setCaption(QStringLiteral("Entry"));
        auto* txtCode = named<QLineEdit>(QStringLiteral("txtCode"));
        auto* mskIntake = named<QLineEdit>(QStringLiteral("mskIntake"));
        // The mask supplies the slashes, so typing 03152024 reads back as 03/15/2024.
        mskIntake->setInputMask(QStringLiteral("99/99/9999"));
        auto* cboCategory = named<QComboBox>(QStringLiteral("cboCategory"));
        // Entries hide their ids after a run of blanks.
        cboCategory->addItem(QStringLiteral("INDIGENT") + QString(100, QLatin1Char(' ')) + QStringLiteral("01"));
        // The id is the last two characters, which cmdOK_Click reads with right(2); the visible
        // name stays at the start, where select finds it.
        cboCategory->addItem(QStringLiteral("SENIOR CITIZEN") + QString(100, QLatin1Char(' ')) + QStringLiteral("02"));
        auto* chkActive = named<QCheckBox>(QStringLiteral("chkActive"), QStringLiteral("&Active"));
        // Names of the form name(index) make a control array, so control("optSex", 1) reaches the
        // second button.
        auto* optMale = named<QRadioButton>(QStringLiteral("optSex(0)"), QStringLiteral("Male"));
        auto* optFemale = named<QRadioButton>(QStringLiteral("optSex(1)"), QStringLiteral("Female"));
        optMale->setChecked(true);
        auto* dtpAdmitted = named<QDateEdit>(QStringLiteral("dtpAdmitted"), QDate(2024, 1, 1));
        auto* txtRemarks = named<QTextEdit>(QStringLiteral("txtRemarks"));
        auto* lstServices = named<QListWidget>(QStringLiteral("lstServices"));
        for (const char* service : {"MEDICINES", "LABORATORY"}) {
            auto* item = new QListWidgetItem(QString::fromLatin1(service), lstServices);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        auto* cmdOK = named<QPushButton>(QStringLiteral("cmdOK"), QStringLiteral("&OK"));
        // Stays disabled until txtCode has text, so clicking it first fails with "is disabled".
        cmdOK->setEnabled(false);

        auto* layout = new QFormLayout(window);
        for (QWidget* w : std::initializer_list<QWidget*>{txtCode, mskIntake, cboCategory, chkActive, optMale,
                                                          optFemale, dtpAdmitted, txtRemarks, lstServices, cmdOK})
            layout->addRow(w);

        on(txtCode, &QLineEdit::textChanged,
           [cmdOK](const QString& text) { cmdOK->setEnabled(!text.isEmpty()); });
        onEvent<QKeyEvent>(txtCode, QEvent::KeyPress, [this](QKeyEvent* e) {
            if (e->key() == Qt::Key_Return)
                ++enterPresses;
        });
        on(cmdOK, &QPushButton::clicked, this, &frmEntry::cmdOK_Click);
    }

private:
    void cmdOK_Click()
    {
        Code = control<QLineEdit>(QStringLiteral("txtCode"))->text();
        Intake = control<QLineEdit>(QStringLiteral("mskIntake"))->text();
        // Takes the two-character id after the padding, e.g. "02" for SENIOR CITIZEN.
        Category = control<QComboBox>(QStringLiteral("cboCategory"))->currentText().right(2);
        Active = control<QCheckBox>(QStringLiteral("chkActive"))->isChecked();
        // F when the second button is checked, M otherwise.
        Sex = control<QRadioButton>(QStringLiteral("optSex"), 1)->isChecked() ? QStringLiteral("F")
                                                                               : QStringLiteral("M");
        Admitted = control<QDateEdit>(QStringLiteral("dtpAdmitted"))->date();
        Remarks = control<QTextEdit>(QStringLiteral("txtRemarks"))->toPlainText();
        auto* lstServices = control<QListWidget>(QStringLiteral("lstServices"));
        // Keeps only the checked items, in list order.
        for (int i = 0; i < lstServices->count(); ++i) {
            if (lstServices->item(i)->checkState() == Qt::Checked)
                Services.append(lstServices->item(i)->text());
        }
        // Closes the modal window, which lets showModal return and makes isLoaded false.
        unload();
    }
};

// Each test gets its own form registry and its own recorded message boxes, built before the test
// body and destroyed after it.
class ModalDriverTest : public ::testing::Test {
protected:
    Forms registry;
    ScriptedMessages messages;
};

TEST_F(ModalDriverTest, TypesChoosesAndClicksAsAUserWould)
{
    ModalDriver driver;
    auto* f = forms().get<frmEntry>();
    // Runs while showModal below is blocked on the window.
    driver.onNextModal([](ModalWindow& w) {
        EXPECT_EQ(w.name(), "frmEntry");
        EXPECT_FALSE(w.isEnabled("cmdOK"));
        w.type("txtCode", "A-17");
        // Counted once in enterPresses, which the test checks after OK.
        w.key("txtCode", Qt::Key_Return);
        w.type("mskIntake", "03152024");
        w.select("cboCategory", "SENIOR CITIZEN");
        w.check("chkActive");
        w.check("optSex(1)");
        w.setDate("dtpAdmitted", QDate(2024, 3, 14));
        w.type("txtRemarks", "first line\nsecond line");
        w.checkItem("lstServices", "LABORATORY");
        EXPECT_EQ(w.text("txtCode"), "A-17");
        EXPECT_EQ(w.text("mskIntake"), "03/15/2024");
        EXPECT_TRUE(w.text("cboCategory").startsWith("SENIOR CITIZEN "));
        EXPECT_EQ(w.items("lstServices"), (QStringList{"MEDICINES", "LABORATORY"}));
        w.click("cmdOK");
    });
    f->showModal();
    // OK unloaded the form, yet its members still hold what was entered.
    EXPECT_FALSE(f->isLoaded());
    EXPECT_EQ(f->Code, "A-17");
    EXPECT_EQ(f->enterPresses, 1);
    EXPECT_EQ(f->Intake, "03/15/2024");
    EXPECT_EQ(f->Category, "02");
    EXPECT_TRUE(f->Active);
    EXPECT_EQ(f->Sex, "F");
    EXPECT_EQ(f->Admitted, QDate(2024, 3, 14));
    EXPECT_EQ(f->Remarks, "first line\nsecond line");
    EXPECT_EQ(f->Services, QStringList{"LABORATORY"});
}

// The driver's own failures, caught to check that they are reported (and
// that nothing hangs).
QStringList failuresOf(const std::function<void()>& body)
{
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        // Failures reported on this thread while body runs go into results instead of failing the
        // test; the reporter's scope ends before the results are read.
        body();
    }
    QStringList messages;
    for (int i = 0; i < results.size(); ++i)
        messages.append(QString::fromStdString(results.GetTestPartResult(i).message()));
    return messages;
}

TEST_F(ModalDriverTest, FailsInsteadOfHanging)
{
    auto* f = forms().get<frmEntry>();

    // An action whose window never appears.
    QStringList failures = failuresOf([] {
        ModalDriver driver;
        // No window is shown before the driver goes out of scope, and the driver reports that none
        // appeared.
        driver.onNextModal([](ModalWindow&) {});
    });
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].contains("none appeared")) << failures[0].toStdString();

    failures = failuresOf([] {
        ModalDriver driver;
        driver.onNextModal([](ModalWindow&) {});
        // Waiting with a 50 ms limit still yields a single failure, not one from the wait and
        // another when the driver ends.
        driver.waitForModals(50);
    });
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].contains("none appeared")) << failures[0].toStdString();

    // A modal window nobody waits for is closed.
    failures = failuresOf([f] { f->showModal(); });
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].contains("unexpected modal window 'Entry' (frmEntry)"))
        << failures[0].toStdString();
    EXPECT_FALSE(f->isLoaded());

    // An action that fails closes its window and names what was wrong.
    struct Case {
        std::function<void(ModalWindow&)> action;
        const char* message;
    };
    // Each failing step names the control, the window and the reason, and the form is unloaded
    // anyway.
    const QList<Case> cases = {
        {[](ModalWindow& w) { w.type("txtNothing", "1"); }, "txtNothing in window 'Entry' (frmEntry): no such control"},
        {[](ModalWindow& w) { w.click("cmdOK"); }, "cmdOK in window 'Entry' (frmEntry): is disabled"},
        {[](ModalWindow& w) { w.select("cboCategory", "PAYING"); }, "has no single entry \"PAYING\""},
        {[](ModalWindow& w) { w.click("txtCode"); }, "txtCode in window 'Entry' (frmEntry): is not a button"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The driver lives inside the intercepted body, so failures reported when it is destroyed
        // are collected too.
        failures = failuresOf([&] {
            ModalDriver driver;
            driver.onNextModal(c.action);
            f->showModal();
        });
        ASSERT_EQ(failures.size(), 1);
        EXPECT_TRUE(failures[0].contains(c.message)) << failures[0].toStdString();
        EXPECT_FALSE(f->isLoaded());
    }

    // An action that leaves its window open.
    failures = failuresOf([f] {
        ModalDriver driver;
        // Shortens how long the driver waits for the window to close after its action, so this
        // case does not wait long.
        driver.setCloseTimeout(50);
        // Typing alone leaves OK unclicked, so the window stays open until the driver closes it.
        driver.onNextModal([](ModalWindow& w) { w.type("txtCode", "1"); });
        f->showModal();
    });
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].contains("stayed open after its action")) << failures[0].toStdString();
    EXPECT_FALSE(f->isLoaded());
}

TEST_F(ModalDriverTest, WaitsForAWindowShownLater)
{
    ModalDriver driver;
    auto* f = forms().get<frmEntry>();
    driver.onNextModal([](ModalWindow& w) {
        w.type("txtCode", "later");
        w.click("cmdOK");
    });
    // The window appears 10 ms later from the event loop; waitForModals runs that loop until the
    // queued action has been used.
    QTimer::singleShot(10, [f] { f->showModal(); });
    driver.waitForModals();
    EXPECT_EQ(f->Code, "later");
}

} // namespace
