// The tool's Save/Print after a Save that did not go through, and the tool's
// amount boxes: none fails a save half-way.
#include "AssessmentToolTestSupport.h"

#include "platform/db/embedded/EmbeddedProcedures.h"
#include "reporting/ReportEngine.h"
#include "shell/AppPath.h"

#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace tooltest;

namespace {

// Returns the form's control-array name for element i of the box group named base, so a case can
// address one member of the group, such as name("txtATElderE", 0).
QString name(const char* base, int i) { return Form::indexedName(QLatin1String(base), i); }

// The fixture has one patient, aged 72, with one admission. SetUp writes no tool record, so
// records() returning 0 after a click proves that the click wrote nothing.
class ToolRefusals : public AssessmentToolTest {
protected:
    const QString hosp = QStringLiteral("09100003");
    const QString adm = QStringLiteral("880003");

    void SetUp() override
    {
        addPatient(hosp, 72);
        addAdmission(hosp, adm, false);
    }
    void TearDown() override
    {
        // Drops the procedure script that the server-refusal case registers. TearDown still runs
        // when an ASSERT ends a case early, so the replaced procedure cannot reach a later test.
        EmbeddedProcedures::unregisterProcedure(QStringLiteral("QEL"),
                                                QStringLiteral("sp_QEL_SaveOtherPatientInfo_AT"));
        // Clears the application path and the global report engine, so no test starts with these
        // set by an earlier test.
        setAppPath({});
        gReport.reset();
    }
    WindowDriver openEditable(const QString& mode)
    {
        // Opens the tool on the fixture's patient and admission, then clicks button(1) so the
        // boxes take input before a case changes them.
        WindowDriver w = open(mode, hosp, adm);
        w.click(button(1));
        return w;
    }
    // Static because the spoil lambdas capture nothing, so they cannot call a member that needs
    // this.
    static void showTab(WindowDriver& w, int tab) { w.find<QTabWidget>("tabATMainTab")->setCurrentIndex(tab); }
    // Counts tool records on the fixture admission only; used as the check that a refused save
    // left the table untouched.
    int records() { return count("SELECT COUNT(*) FROM tbQELAssessmentToolRecord WHERE IDNum = ?", {adm}); }
};

TEST_F(ToolRefusals, SavePrintPrintsNothingAfterARefusedOrFailedSave)
{
    // Stand-ins for the templates, so a print would open its viewers.
    QTemporaryDir appDir;
    // Provides templates for modes B and C, so a print that went ahead would open a viewer and the
    // ModalDriver below would record it.
    useStandInTemplates(appDir.path(), {QStringLiteral("B"), QStringLiteral("C")});

    // Each case opens the tool in mode, calls spoil on the form or the server so the save must
    // fail, then checks the single message with said; why labels the case in failure output.
    struct Case {
        const char* mode;
        const char* why;
        std::function<void(WindowDriver&)> spoil;
        std::function<bool(const QString&)> said;
    };
    const Case cases[] = {
        {"C", "an elderly page longer than its column",
         [](WindowDriver& w) {
             showTab(w, frmAssesmentTool::TabElderly);
             // Tab index 4 of the elderly tabs holds the page whose title the expected message
             // names.
             w.find<QTabWidget>("tabATElder")->setCurrentIndex(4);
             // The three pastes add up to 3000 + 3000 + 2000 = 8000 characters on one page, which
             // the expected message reports as longer than its column.
             w.paste(name("txtATElderE", 0), QString(3000, QLatin1Char('a')));
             w.paste(name("txtATElderE", 1), QString(3000, QLatin1Char('b')));
             w.paste(name("txtATElderE", 2), QString(2000, QLatin1Char('c')));
         },
         [](const QString& prompt) {
             return prompt.startsWith("Page \"E. Home Safety\" was not saved")
                 && prompt.endsWith("Shorten them and save again.");
         }},
        {"B", "the server refusing the medical data",
         [](WindowDriver&) {
             // Swaps in a script declaring no parameters; the tool's call passes arguments, so the
             // server answers with the "too many arguments" error the predicate looks for.
             EmbeddedProcedures::registerScript(QStringLiteral("QEL"), QStringLiteral("sp_QEL_SaveOtherPatientInfo_AT"),
                                                QStringLiteral("-- PARAMETERS: (none)\nSELECT 1;"));
         },
         [](const QString& prompt) { return prompt.contains("too many arguments"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        WindowDriver w = openEditable(QLatin1String(c.mode));
        c.spoil(w);
        // Cleared after spoil, so only prompts raised by the click are counted.
        messages.clear();
        ModalDriver viewers;  // none expected: a viewer that opens fails the test
        w.click(button(3));
        // Exactly one prompt, the refusal; a second prompt would mean the print step ran after the
        // failed save.
        ASSERT_EQ(messages.count(), 1);
        EXPECT_TRUE(c.said(messages.last().prompt)) << messages.last().prompt.toStdString();
        EXPECT_TRUE(viewers.handled().isEmpty()) << viewers.handled().join(", ").toStdString();
        EXPECT_EQ(records(), 0) << "nothing was written";
        // With no open transaction and no record, the failed save was rolled back whole rather
        // than stopping half-way.
        EXPECT_FALSE(db().inTransaction());
        EXPECT_TRUE(tool()->isLoaded());
        // Unloaded so the next case opens a fresh tool in its own mode.
        tool()->unload();
    }
}

// The expenses boxes take digits only: a text typed there never reaches a
// money column.
TEST_F(ToolRefusals, TheExpensesBoxesLetNoLetterIn)
{
    // box is the amount box, check is its tick box, and stored reads back the column the box saves
    // to, as text.
    struct Case {
        const char* box;
        const char* check;  // ticked first, to open the box
        const char* stored;
    };
    const Case cases[] = {
        {"txtATLight(0)", "chkATLight(0)",
         "SELECT CAST(Electric AS text) FROM tbQELMonthlyExpenses WHERE HospNum = '09100003'"},
        {"txtATOThersExpenses(1)", "chkATOThersExpenses(1)",
         "SELECT CAST(Food AS text) FROM tbQELMonthlyExpenses WHERE HospNum = '09100003'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        WindowDriver w = openEditable("B");
        showTab(w, frmAssesmentTool::TabExpenditures);
        w.check(QLatin1String(c.check));
        // Typed key by key, so the box's own input filter decides which characters stay.
        w.type(QLatin1String(c.box), "1500 pesos");
        messages.clear();
        w.click(button(0));
        // The save still succeeds; refused letters do not turn the save into an error.
        EXPECT_EQ(messages.prompts(), QStringList{"Data successfully saved!"});
        EXPECT_EQ(w.text(QLatin1String(c.box)), "");
        Recordset rs = db().open(sql(QLatin1String(c.stored)));
        ASSERT_FALSE(rs.eof());
        // The column holds 0 and the box is empty afterwards, so no part of the typed text was
        // written as an amount.
        EXPECT_EQ(rs.value(0).toDouble(), 0.0);
        tool()->unload();
    }
}

// An income box holding a text that is no amount stops every Save before
// anything is written, naming the box and keeping what it holds; with an
// amount, what the box shows is stored.
TEST_F(ToolRefusals, AnIncomeThatIsNoAmountStopsTheSaveNamingTheBox)
{
    // box is the income box, named is the label the prompt must quote, and column is where a valid
    // amount is stored.
    struct Case {
        const char* box;
        const char* named;
        const char* column;
    };
    const Case cases[] = {
        {"txtATMonthlyIncome", "Monthly Income", "Salary"},
        {"txtATOtherSourceOfIncome", "Other Source of Income", "OtherIncomeSource"},
    };
    for (const Case& c : cases) {
        // All three save buttons are tried, because each must check the income before writing.
        for (const QString& save : {button(0), button(3), name("cmdATDemographics", 0)}) {
            SCOPED_TRACE(std::string(c.box) + " " + save.toStdString());
            WindowDriver w = openEditable("B");
            showTab(w, frmAssesmentTool::TabDemographic);
            // No amount, and an income below 0.
            const QString typed = save == button(3) ? QStringLiteral("-5") : QStringLiteral("1500 pesos");
            // Pasted, so the whole text reaches the box as one value.
            w.paste(QLatin1String(c.box), typed);
            messages.clear();
            ModalDriver viewers;  // none expected
            w.click(save);
            EXPECT_EQ(messages.prompts(),
                      QStringList{typed == QLatin1String("-5")
                                      ? QStringLiteral("The amount in \"%1\" (\"-5\") is too small: the smallest it "
                                                       "takes is 0. Nothing was saved.")
                                            .arg(QLatin1String(c.named))
                                      : QStringLiteral("Please Enter Numeric Values in \"%1\" (it holds \"1500 pesos\"). "
                                                       "Nothing was saved.")
                                            .arg(QLatin1String(c.named))});
            // The box keeps its text, the tab stays on Demographic and the focus is on the box, so
            // the user can correct the value in place.
            EXPECT_EQ(w.text(QLatin1String(c.box)), typed);
            EXPECT_EQ(w.find<QTabWidget>("tabATMainTab")->currentIndex(), frmAssesmentTool::TabDemographic);
            EXPECT_EQ(w.focused(), QLatin1String(c.box));
            EXPECT_EQ(records(), 0) << "nothing was written";
            EXPECT_TRUE(viewers.handled().isEmpty());
            tool()->unload();
        }
        // An amount is stored as it shows.
        WindowDriver w = openEditable("B");
        showTab(w, frmAssesmentTool::TabDemographic);
        // With its comma and decimals, "1,500.50" counts as an amount; the read-back expects
        // exactly this text, not a reformatted number.
        w.paste(QLatin1String(c.box), "1,500.50");
        messages.clear();
        w.click(button(0));
        EXPECT_EQ(messages.prompts(), QStringList{"Data successfully saved!"});
        Recordset rs = db().open(sql(QStringLiteral("SELECT %1 FROM tbQELAssessmentToolRecord WHERE IDNum = ?")
                                         .arg(QLatin1String(c.column)),
                                     {adm}));
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs.text(0), "1,500.50");
        tool()->unload();
        // Removes the record, so the next box's refusal cases again start from records() == 0.
        db().execute(sql(QStringLiteral("DELETE FROM tbQELAssessmentToolRecord WHERE IDNum = ?"), {adm}));
    }
}

} // namespace
