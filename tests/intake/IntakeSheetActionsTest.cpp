// What the user does on the opened intake sheet: the age on Enter, the
// worker picker, Close, and the birth-date rule of the household grids.
#include "IntakeTestSupport.h"

#include "intake/BirthDate.h"
#include "shell/frmEmployeeListing.h"

#include <QApplication>
#include <QLineEdit>

using namespace intaketest;

namespace {

class IntakeSheetActions : public IntakeSheetTest {
protected:
    ModalDriver driver;

    WindowDriver openEditable(const Visit& v)
    {
        pick(v, 0);
        WindowDriver w = open();
        w.click("cmdEdit");
        return w;
    }
};

TEST_F(IntakeSheetActions, EnterInTheBirthDateComputesTheAgeOnTheAdmissionDateOnlyFromDates)
{
    WindowDriver w = openEditable(savedSheet(1));
    struct Case {
        QString birth, admitted, age;
    };
    const QList<Case> cases{
        {"01/15/1980", "06/15/2024", "44"},
        {"06/16/1980", "06/15/2024", "43"},
        {"13/45/1980", "06/15/2024", "unchanged"},  // no date: the server is not asked
        {"01/15/1980", "", "unchanged"},
        {"", "06/15/2024", "unchanged"},
        {"01/15/1980", "ER/OPD", "unchanged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(("birth '" + c.birth + "', admitted '" + c.admitted + "'").toStdString());
        w.type("txtAge", "unchanged");
        w.type("txtAdmissionDate", c.admitted);
        w.type("txtBirthdate", c.birth);
        w.key("txtBirthdate", Qt::Key_Return);
        EXPECT_EQ(w.text("txtAge"), c.age);
        EXPECT_EQ(QApplication::focusWidget(), w.find<QLineEdit>("txtBirthPlace"));
    }
}

TEST_F(IntakeSheetActions, ThePickerNamesTheWorkerAndAnUnknownCodeSaysSo)
{
    WindowDriver w = open();
    showTab(w, 2);
    driver.onNextModal([](ModalWindow& p) {
        p.clickItem("GridListWorkers", "E0104");
        p.click("cmdSelect");
    });
    w.click("cmdAll");
    driver.waitForModals();
    EXPECT_EQ(w.text("txtQELW"),
              value("SELECT FirstName || ' ' || substr(MiddleName, 1, 1) || '. ' || LastName FROM tbQELEmployee "
                    "WHERE EmployeeCode = 'E0104'"));
    EXPECT_TRUE(messages.shown().isEmpty());

    // A later opening of the sheet, the picker closed without a choice: the
    // sheet's worker stays, not the one picked before, and nothing is asked.
    w.click("cmdCancel");
    const Visit v = savedSheet(1);
    run("UPDATE tbQELIntakeSheet SET QELW = 'ANA B. CRUZ' WHERE HospNum = ? AND IDNum = ?", {v.hospNum, v.idNum});
    w = openEditable(v);
    showTab(w, 2);
    ASSERT_EQ(w.text("txtQELW"), "ANA B. CRUZ");
    messages.clear();
    driver.onNextModal([](ModalWindow& p) { p.click("cmdClose"); });
    w.click("cmdAll");
    driver.waitForModals();
    EXPECT_EQ(forms().get<frmEmployeeListing>()->WorkerCode, "E0104");
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(w.text("txtQELW"), "ANA B. CRUZ");
    w.click("cmdSave");
    EXPECT_TRUE(messages.last().prompt.endsWith(" Saved."));
    EXPECT_EQ(value("SELECT QELW FROM tbQELIntakeSheet WHERE HospNum = ? AND IDNum = ?", {v.hospNum, v.idNum}),
              "ANA B. CRUZ");
}

TEST_F(IntakeSheetActions, CloseDropsEditsAndTheListSearchesAgain)
{
    const Visit v = savedSheet(1);
    WindowDriver w = openEditable(v);
    showTab(w, 1);
    w.type("txtTreatment", "Changed but not saved");
    w.type("txtCaseNo", "ABCDEFGHIJKLMN");
    EXPECT_EQ(w.text("txtCaseNo"), "ABCDEFGHIJ");  // ten characters are typed at most
    w.click("cmdCancel");

    EXPECT_FALSE(sheet()->isLoaded());
    // Searched again by the number: the patient is listed, and still current.
    EXPECT_EQ(list()->HospNum(), v.hospNum);
    EXPECT_EQ(list()->IDNUM(), v.idNum);
    EXPECT_GT(WindowDriver(list()->window()).rowCount("lvwSearchPatient"), 0);

    pick(v, 0);
    EXPECT_EQ(open().text("txtTreatment"), value("SELECT Treatment FROM tbQELIntakeSheet WHERE IDNum = ?", {v.idNum}));
}

TEST(BirthDateRule, AcceptsRealDatesAfter1800UpToToday)
{
    EmbeddedServer server;
    LoggedOnSession session(server.db());  // the rule asks the server for its date first
    const QDate today = QDate::currentDate();
    struct Case {
        QString text;
        bool valid;
    };
    const QList<Case> cases{
        {"12/31/1800", false},
        {"01/01/1801", true},
        {"02/29/2023", false},
        {"02/29/2024", true},
        {"13/01/2000", false},
        {"00/10/2000", false},
        {today.toString("MM/dd/yyyy"), true},
        {today.addDays(1).toString("MM/dd/yyyy"), false},
        {"  /  /    ", false},
        {"", false},
        {"01/01/20", false},    // a year typed short
        {"01/01/20  ", false},
        {"1/5/1990", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(IsValidBirthDate(c.text.trimmed()), c.valid);
    }
    EXPECT_TRUE(IsDateText("02/29/2024"));
    EXPECT_FALSE(IsDateText("2024-02-29"));
}

} // namespace
