#include "IntakeTestSupport.h"
#include "support/TextLimitChecks.h"

#include <gtest/gtest.h>

using namespace intaketest;

namespace {

class IntakeTextLimits : public IntakeSheetTest {};

} // namespace

// A sample of each kind of box on each tab; the full text of its column is
// kept, one character more is refused whole with a word.
TEST_F(IntakeTextLimits, BoxesHoldWhatTheirColumnsHoldAndThatReachesTheSheet)
{
    const Visit v = savedSheet(1);
    pick(v, 0);
    WindowDriver w = open();
    w.click("cmdEdit");
    const struct {
        const char* box;
        const char* column;
        int length;
        const char* table = "tbQELIntakeSheet";
    } cases[] = {
        {"txtLastname", "LastName", 50},          {"txtSalary", "Salary", 30},
        {"cmbCS", "CivilStatus", 20},             {"txtDocOthers", "Others", 100},
        {"txtTreatment", "Treatment", 500},       {"txtGoalPlan", "HelpingGoals", 1000},
        {"cboReferringParty", "ReferringParty", 100},
        {"txtInformantName", "InformantName", 100, "tbQELInformant"},
        {"txtInformantAddress", "InformantAddress", 200, "tbQELInformant"},
        {"txtExpFood", "ExpFood", 50, "tbQELExpensesList"},
        {"cmbHouseAndLot", "TypeHouseAndLot", 50, "tbQELExpensesList"},
    };
    for (const auto& c : cases) {
        showTabOf(w, c.box);
        expectBoxHolds(w, messages, c.box, c.length);
    }
    w.click("cmdSave");
    ASSERT_TRUE(messages.last().prompt.endsWith(QStringLiteral(" Saved."))) << messages.last().prompt.toStdString();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(value(QStringLiteral("SELECT %1 FROM %2 WHERE IDNum = ?")
                            .arg(QLatin1String(c.column), QLatin1String(c.table)),
                        {v.idNum}),
                  QString(c.length, QLatin1Char('y')));
    }
}
