// Which stored member of the other window's load each loaded member is.
#include "intake/HouseholdMembers.h"

#include "platform/db/Recordset.h"

#include <gtest/gtest.h>

TEST(HouseholdMembers, EachMemberTakesTheOtherWindowsRowOfItsNameOnce)
{
    // The other window's rows: name, then the value kept.
    const Recordset other({"Name", "Kept"}, {},
                          {{"ANA", "a1"}, {"BEN", "b1"}, {"ANA", "a2"}, {"CARLO", "c1"}});
    struct Case {
        const char* name;
        QStringList members;
        QStringList kept;
    };
    const Case cases[] = {
        {"the same order", {"ANA", "BEN", "ANA", "CARLO"}, {"a1", "b1", "a2", "c1"}},
        {"another order", {"CARLO", "ANA", "ANA", "BEN"}, {"c1", "a1", "a2", "b1"}},
        {"a member the other lacks; a name at its own place", {"DINA", "BEN", "ANA"}, {"", "b1", "a2"}},
        {"a name more often than stored", {"ANA", "ANA", "ANA"}, {"a1", "a2", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList kept;
        for (const QStringList& row : OtherWindowValues(c.members, other, 0, {1}))
            kept << row.value(0);
        EXPECT_EQ(kept, c.kept);
    }
}
