// A member's civil status that the tool's longer list stored ("WIDOWED") is
// no entry of the sheet's list: the sheet's family grid keeps it through every
// key and saves it unchanged.
#include "FamilyTestSupport.h"
#include "IntakeTestSupport.h"

#include "platform/db/Currency.h"
#include "shell/mdiQEL.h"
#include "support/DropDowns.h"

#include <QAction>
#include <QComboBox>
#include <QListView>

using namespace intaketest;
using namespace familytest;

namespace {

class IntakeFamilyStatus : public IntakeSheetTest {
protected:
    IntakeFamilyStatus() : IntakeSheetTest(OnDisk{}) {}
    void SetUp() override { forms().get<mdiQEL>()->show(); }

    // The member as the assessment tool's save stores it: its member number
    // in the address place, no sex, and whether she lives with the child.
    void storedByTheTool(const QString& hospNum)
    {
        const QVariant none = QVariant::fromValue(*Currency::parse("0"));
        db().execute(call("QEL..sp_QEL_SaveFamilyComposition",
                          {hospNum, "LOLA", "GRANDMOTHER", "74", "WIDOWED", "ELEMENTARY GRADUATE", "1", "NONE", none,
                           none, "", "03/09/1951", "YES"}));
    }
    QVariantList storedMember(const QString& hospNum)
    {
        Recordset rs = workstation()->open(
            sql("SELECT MemberName, CivilStatus, LivingWithChild FROM tbQELFamilyComposition WHERE HospNum = ?",
                {hospNum}));
        return rs.eof() ? QVariantList() : rs.rows().first();
    }
};

} // namespace

TEST_F(IntakeFamilyStatus, AStatusTheListLacksIsKeptThroughEveryKeyAndSaved)
{
    const Visit v = newPatient();
    storedByTheTool(v.hospNum);
    pick(v, 1);
    ModalDriver driver;
    driver.onNextModal([&](ModalWindow& w) {
        w.click("cmdEdit");
        auto* combo = w.find<QComboBox>("cmbFlx");

        clickCell(w, 1, 3);
        ASSERT_EQ(w.focused(), "cmbFlx");
        EXPECT_EQ(w.text("cmbFlx"), "WIDOWED");
        // Its list offers its own nine entries, and opens on none of them.
        EXPECT_EQ(dropdowns::open(combo), "");
        auto* list = qobject_cast<QListView*>(combo->view());
        ASSERT_NE(list, nullptr);
        QStringList offered;
        for (int row = 0; row < combo->count(); ++row) {
            if (!list->isRowHidden(row))
                offered << combo->itemText(row);
        }
        EXPECT_EQ(offered, (QStringList{"CHILD", "SINGLE", "MARRIED", "DIVORCED", "WIDOW", "WIDOWER", "SEPARATED",
                                        "ANNULLED", "COMMON LAW"}));
        EXPECT_EQ(dropdowns::enter(combo), "WIDOWED");
        EXPECT_EQ(cell(w, 1, 3), "WIDOWED");

        // Escape puts back what the cell held.
        w.press(Qt::Key_Escape);
        EXPECT_EQ(cell(w, 1, 3), "WIDOWED");

        // Enter walks on, leaving the status as it stands.
        clickCell(w, 1, 3);
        w.press(Qt::Key_Return);
        EXPECT_EQ(current(w), QPoint(1, 4));
        EXPECT_EQ(cell(w, 1, 3), "WIDOWED");

        // Moving away with a click.
        clickCell(w, 1, 3);
        clickCell(w, 1, 0);
        EXPECT_EQ(cell(w, 1, 3), "WIDOWED");

        w.click("cmdSave");
        EXPECT_TRUE(messages.last().prompt.endsWith(" Saved.")) << messages.last().prompt.toStdString();
        w.click("cmdCancel");
    });
    forms().get<mdiQEL>()->menuItem(QStringLiteral("mnuIntakeSheet"))->trigger();
    EXPECT_EQ(storedMember(v.hospNum), (QVariantList{"LOLA", "WIDOWED", "YES"}));
}
