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

QString name(const char* base, int i) { return Form::indexedName(QLatin1String(base), i); }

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
        EmbeddedProcedures::unregisterProcedure(QStringLiteral("QEL"),
                                                QStringLiteral("sp_QEL_SaveOtherPatientInfo_AT"));
        setAppPath({});
        gReport.reset();
    }
    WindowDriver openEditable(const QString& mode)
    {
        WindowDriver w = open(mode, hosp, adm);
        w.click(button(1));
        return w;
    }
    static void showTab(WindowDriver& w, int tab) { w.find<QTabWidget>("tabATMainTab")->setCurrentIndex(tab); }
    int records() { return count("SELECT COUNT(*) FROM tbQELAssessmentToolRecord WHERE IDNum = ?", {adm}); }
};

TEST_F(ToolRefusals, SavePrintPrintsNothingAfterARefusedOrFailedSave)
{
    // Stand-ins for the templates, so a print would open its viewers.
    QTemporaryDir appDir;
    useStandInTemplates(appDir.path(), {QStringLiteral("B"), QStringLiteral("C")});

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
             w.find<QTabWidget>("tabATElder")->setCurrentIndex(4);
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
             EmbeddedProcedures::registerScript(QStringLiteral("QEL"), QStringLiteral("sp_QEL_SaveOtherPatientInfo_AT"),
                                                QStringLiteral("-- PARAMETERS: (none)\nSELECT 1;"));
         },
         [](const QString& prompt) { return prompt.contains("too many arguments"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        WindowDriver w = openEditable(QLatin1String(c.mode));
        c.spoil(w);
        messages.clear();
        ModalDriver viewers;  // none expected: a viewer that opens fails the test
        w.click(button(3));
        ASSERT_EQ(messages.count(), 1);
        EXPECT_TRUE(c.said(messages.last().prompt)) << messages.last().prompt.toStdString();
        EXPECT_TRUE(viewers.handled().isEmpty()) << viewers.handled().join(", ").toStdString();
        EXPECT_EQ(records(), 0) << "nothing was written";
        EXPECT_FALSE(db().inTransaction());
        EXPECT_TRUE(tool()->isLoaded());
        tool()->unload();
    }
}

// The tool's amount boxes never hand text to a money column: those kept in
// text columns store what they show; the expenses boxes take digits only.
TEST_F(ToolRefusals, NoAmountBoxFailsTheSaveHalfWay)
{
    struct Case {
        const char* box;
        const char* check;  // ticked first, to open the box
        int tab;
        const char* stored;
    };
    const Case cases[] = {
        {"txtATMonthlyIncome", nullptr, frmAssesmentTool::TabDemographic,
         "SELECT Salary FROM tbQELAssessmentToolRecord WHERE IDNum = '880003'"},
        {"txtATOtherSourceOfIncome", nullptr, frmAssesmentTool::TabDemographic,
         "SELECT OtherIncomeSource FROM tbQELAssessmentToolRecord WHERE IDNum = '880003'"},
        {"txtATLight(0)", "chkATLight(0)", frmAssesmentTool::TabExpenditures,
         "SELECT CAST(Electric AS text) FROM tbQELMonthlyExpenses WHERE HospNum = '09100003'"},
        {"txtATOThersExpenses(1)", "chkATOThersExpenses(1)", frmAssesmentTool::TabExpenditures,
         "SELECT CAST(Food AS text) FROM tbQELMonthlyExpenses WHERE HospNum = '09100003'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        WindowDriver w = openEditable("B");
        showTab(w, c.tab);
        if (c.check)
            w.check(QLatin1String(c.check));
        w.type(QLatin1String(c.box), "1500 pesos");
        messages.clear();
        w.click(button(0));
        // The income boxes say so and show 0 as the focus leaves them; the
        // expenses boxes let no letter in.
        const QStringList said = c.check ? QStringList{"Data successfully saved!"}
                                         : QStringList{"Please Enter Numeric Values", "Data successfully saved!"};
        EXPECT_EQ(messages.prompts(), said);
        const QString shown = w.text(QLatin1String(c.box));
        Recordset rs = db().open(sql(QLatin1String(c.stored)));
        ASSERT_FALSE(rs.eof());
        if (c.check) {
            EXPECT_EQ(shown, "");
            EXPECT_EQ(rs.value(0).toDouble(), 0.0);
        } else {
            EXPECT_EQ(shown, "0");
            EXPECT_EQ(rs.text(0), shown);
        }
        tool()->unload();
    }
}

} // namespace
