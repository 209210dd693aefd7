/*
 * Opens the first demo saved sheet from the in-patient list in Edit and puts one box of each kind
 * on each tab through the same steps. A paste one character longer than the box's column is
 * refused whole, leaving the box empty with exactly one message. A paste of the full length is
 * kept. One save then stores every case at once, and each column is read back for that visit.
 */
#include "IntakeTestSupport.h"

#include <gtest/gtest.h>

using namespace intaketest;

namespace {

class IntakeTextLimits : public IntakeSheetTest {};

// The exact words of a refused paste: with a limit of 50 it says "at most 50 characters, and it
// would have 51".
QString tooLong(int limit)
{
    return QStringLiteral("The text does not fit: this box holds at most %1 characters, and it would have %2. "
                          "Nothing was added.")
        .arg(limit)
        .arg(limit + 1);
}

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
    } cases[] = {
        {"txtLastname", "LastName", 50},          {"txtSalary", "Salary", 30},
        {"cmbCS", "CivilStatus", 20},             {"txtDocOthers", "Others", 100},
        {"txtTreatment", "Treatment", 500},       {"txtGoalPlan", "HelpingGoals", 1000},
        {"cboReferringParty", "ReferringParty", 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        showTabOf(w, c.box);
        // Empties the box first, so the refused paste is checked against an empty box rather than
        // the text the sheet loaded.
        w.type(c.box, QString());
        // Clears earlier prompts so the count below sees only this paste's message.
        messages.clear();
        w.paste(c.box, QString(c.length + 1, QLatin1Char('x')));
        EXPECT_EQ(w.text(c.box), QString());
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().prompt, tooLong(c.length));
        w.paste(c.box, QString(c.length, QLatin1Char('y')));
        EXPECT_EQ(w.text(c.box), QString(c.length, QLatin1Char('y')));
    }
    messages.clear();
    // A single save after every case, so each column read below must hold its own run of 'y'.
    w.click("cmdSave");
    ASSERT_TRUE(messages.last().prompt.endsWith(QStringLiteral(" Saved."))) << messages.last().prompt.toStdString();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(value(QStringLiteral("SELECT %1 FROM tbQELIntakeSheet WHERE HospNum = ? AND IDNum = ?")
                            .arg(QLatin1String(c.column)),
                        {v.hospNum, v.idNum}),
                  QString(c.length, QLatin1Char('y')));
    }
}
