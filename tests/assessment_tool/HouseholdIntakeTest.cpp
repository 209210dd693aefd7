// The household the tool saves is the one the patient's intake sheet shows.
#include "intake/IntakeTestSupport.h"

#include "assessment_tool/frmAssesmentTool.h"
#include "platform/ui/FlexGrid.h"

#include <QApplication>
#include <QTabWidget>

using namespace intaketest;

namespace {

class HouseholdOnIntake : public IntakeSheetTest {};

} // namespace

TEST_F(HouseholdOnIntake, MembersSavedFromTheToolShowOnTheIntakeSheet)
{
    const Visit v = newPatient();
    auto* tool = forms().get<frmAssesmentTool>();
    tool->varMode = QStringLiteral("B");
    tool->varHospnum = v.hospNum;
    tool->varIDNum = v.idNum;
    tool->show();
    WindowDriver t(tool->window());
    t.click(Form::indexedName(QStringLiteral("cmdATButton"), 1));
    t.find<QTabWidget>("tabATMainTab")->setCurrentIndex(frmAssesmentTool::TabHousehold);
    t.clickCell("FCFlexGrid", 0, 1);
    for (const char* text : {"lorna", "44"}) {
        t.type("txtFamEntry", QLatin1String(text));
        t.key("txtFamEntry", Qt::Key_Return);
    }
    t.click("cmdATFCSave");
    tool->unload();

    pick(v, 1);
    WindowDriver w = open();
    FlexGrid* grid = w.find<FlexGrid>("FCFlexGrid");
    ASSERT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->textMatrix(1, 0), "LORNA");
    EXPECT_EQ(grid->textMatrix(1, 2), "44");
    EXPECT_EQ(messages.count(), 0);
}
