// The other income an intake sheet stored reaches the assessment tool's
// demographic page and, once the tool is saved, its printout.
#include "intake/IntakeTestSupport.h"

#include "../platform/report/PageTexts.h"
#include "assessment_tool/frmAssesmentTool.h"
#include "reporting/ReportEngine.h"

using namespace intaketest;

namespace {

class ToolOtherIncome : public IntakeSheetTest {
protected:
    // Saves the visit's intake sheet with the other income typed as a user does.
    void saveIntake(const Visit& v, const QString& details, const QString& amount)
    {
        WindowDriver w = openForEdit(v);
        showTabOf(w, "txtUISOtherSourceIncomeDetails");
        w.type("txtUISOtherSourceIncomeDetails", details);
        showTabOf(w, "txtIUSOtherSourceIncomeAmount");
        w.type("txtIUSOtherSourceIncomeAmount", amount);
        w.click("cmdSave");
        ASSERT_TRUE(messages.last().prompt.endsWith(" Saved.")) << messages.last().prompt.toStdString();
        w.click("cmdCancel");
    }
    WindowDriver openTool(const Visit& v)
    {
        auto* tool = forms().get<frmAssesmentTool>();
        tool->unload();
        tool->varMode = QStringLiteral("C");
        tool->varHospnum = v.hospNum;
        tool->varIDNum = v.idNum;
        tool->show();
        return WindowDriver(tool->window());
    }
    static QString button(int index) { return Form::indexedName(QStringLiteral("cmdATButton"), index); }
};

} // namespace

TEST_F(ToolOtherIncome, TheIntakesAmountShowsOnTheToolAndItsElderlyPrintout)
{
    const Visit v = newPatient();
    saveIntake(v, QStringLiteral("PENSION"), QStringLiteral("3,000"));

    WindowDriver t = openTool(v);
    EXPECT_EQ(t.text("txtaATOtherSourceIncomeDetails"), "PENSION");
    EXPECT_EQ(t.text("txtATOtherSourceOfIncome"), "3000.00");

    // Save/Print: the elderly printout's first page carries the record.
    t.click(button(1));
    QStringList first;
    ModalDriver driver;
    driver.onNextModal([&](ModalWindow& viewer) {
        if (gReport)
            for (const DrawnText& text : drawnPage(*gReport, 0))
                first << text.text;
        viewer.close();
    });
    driver.onNextModal([](ModalWindow& viewer) { viewer.close(); });
    driver.onNextModal([](ModalWindow& viewer) { viewer.close(); });
    t.click(button(3));
    EXPECT_EQ(driver.pending(), 0);
    EXPECT_EQ(messages.last().prompt, "Data successfully saved!");
    const QString page = first.join(QLatin1Char(' '));
    EXPECT_TRUE(page.contains("PENSION 3000.00")) << page.toStdString();
    EXPECT_EQ(value("SELECT OtherIncomeSource FROM tbQELAssessmentToolRecord WHERE IDNum = ?", {v.idNum}), "3000.00");

    // What the tool saved of its own wins over the sheet's.
    t.window()->close();
    WindowDriver again = openTool(v);
    again.click(button(1));
    again.type("txtATOtherSourceOfIncome", "2500.5");
    again.click(button(0));
    EXPECT_EQ(messages.last().prompt, "Data successfully saved!");
    WindowDriver third = openTool(v);
    EXPECT_EQ(third.text("txtATOtherSourceOfIncome"), "2500.5");
}

// Amounts come as the intake sheet shows them; no amount leaves the box empty.
TEST_F(ToolOtherIncome, TheAmountReadsAsTypedAndNoAmountStaysEmpty)
{
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {{"1500.125", "1500.125"}, {"0", "0.00"}, {"", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const Visit v = newPatient();
        saveIntake(v, QStringLiteral("REMITTANCE"), QLatin1String(c.typed));
        WindowDriver t = openTool(v);
        EXPECT_EQ(t.text("txtATOtherSourceOfIncome"), QLatin1String(c.shown));
    }
}
