// The intake sheet opens at one size: a saved family, whose grid comes with
// columns of its own, does not change it.
#include "FamilyTestSupport.h"
#include "IntakeTestSupport.h"

using namespace intaketest;
using namespace familytest;

namespace {

class IntakeSheetSize : public IntakeSheetTest {};

TEST_F(IntakeSheetSize, TheSheetKeepsItsSizeAfterAFamilyIsSavedAndReopened)
{
    const Visit v = newPatient();
    WindowDriver w = openForEdit(v);
    const QSize first = w.window()->size();
    clickCell(w, 1, 0);
    typeMember(w, {"DELA CRUZ, PEDRO", "FATHER", "61", "MARRIED", "ELEMENTARY", "", "FARMER", "3000", "05/12/1963", "M"});
    w.click("cmdSave");
    ASSERT_EQ(messages.prompts().size(), 2) << messages.prompts().join(" | ").toStdString();
    EXPECT_TRUE(messages.last().prompt.endsWith(" Saved.")) << messages.last().prompt.toStdString();
    messages.clear();
    ASSERT_EQ(value("SELECT COUNT(*) FROM tbQELFamilyComposition WHERE HospNum = ?", {v.hospNum.trimmed()}), "1");
    w.click("cmdCancel");
    ASSERT_FALSE(sheet()->isLoaded());

    WindowDriver again = open();
    ASSERT_EQ(cell(again, 1, 0), "DELA CRUZ, PEDRO");
    EXPECT_EQ(again.window()->size(), first);
    // The demo's saved sheets open at that size too, whatever their families hold.
    again.click("cmdCancel");
    for (int which = 1; which <= 2; ++which) {
        SCOPED_TRACE(which);
        pick(savedSheet(which), which == 1 ? 0 : 3);
        WindowDriver saved = open();
        EXPECT_GT(grid(saved)->rows(), 2);
        EXPECT_EQ(saved.window()->size(), first);
        saved.click("cmdCancel");
    }
}

} // namespace
