// The household the tool saves is the one the patient's intake sheet shows.
#include "intake/FamilyTestSupport.h"
#include "intake/IntakeTestSupport.h"

#include "assessment_tool/frmAssesmentTool.h"
#include "platform/ui/FlexGrid.h"

#include <QApplication>
#include <QTabWidget>

using namespace intaketest;

namespace {

// A patient's members as stored, every column both windows write.
class SharedHousehold : public IntakeSheetTest {
protected:
    QStringList stored(const QString& hospNum)
    {
        QStringList members;
        Recordset rs = db().open(sql("SELECT MemberName, Relationship, Age, CivilStatus, Education, Address, "
                                     "Occupation, Income, TotalIncome, Sex, BirthDate, LivingWithChild "
                                     "FROM tbQELFamilyComposition WHERE HospNum = ? ORDER BY FamilyID",
                                     {hospNum}));
        for (int r = 0; r < rs.recordCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < rs.fieldCount(); ++c)
                cells << rs.textAt(r, c);
            members << cells.join('|');
        }
        return members;
    }

    // The tool for the visit (a child's unless said), in Edit, on its household tab.
    WindowDriver openTool(const Visit& v, const QString& mode = QStringLiteral("A"))
    {
        auto* tool = forms().get<frmAssesmentTool>();
        tool->varMode = mode;
        tool->varHospnum = v.hospNum;
        tool->varIDNum = v.idNum;
        tool->show();
        WindowDriver t(tool->window());
        t.click(Form::indexedName(QStringLiteral("cmdATButton"), 1));
        t.find<QTabWidget>("tabATMainTab")->setCurrentIndex(frmAssesmentTool::TabHousehold);
        return t;
    }
    static void typeToolCell(WindowDriver& t, int row, int col, const QString& text)
    {
        t.clickCell("FCFlexGrid", row - 1, col);
        t.type("txtFamEntry", text);
    }
    void saveTool(WindowDriver& t)
    {
        messages.clear();
        t.click(Form::indexedName(QStringLiteral("cmdATButton"), 0));
        EXPECT_EQ(messages.prompts(), QStringList{"Data successfully saved!"});
        forms().get<frmAssesmentTool>()->unload();
    }
    void saveSheet(WindowDriver& w)
    {
        w.click("cmdSave");
        ASSERT_TRUE(messages.last().prompt.endsWith(" Saved.")) << messages.last().prompt.toStdString();
        w.click("cmdCancel");
    }
    // The sheet in Edit on its family tab, with Enter in the last member's Sex
    // cell having opened a new row's name.
    WindowDriver openSheetForNewMember(const Visit& v)
    {
        WindowDriver w = openForEdit(v);
        showTab(w, 1);
        const int last = familytest::grid(w)->rows() - 1;
        familytest::clickCell(w, last, 10);
        w.key("txtFlx", Qt::Key_Return);
        return w;
    }
};

const familytest::Member kFather{"juan", "father", "52", "MARRIED", "high school", "5 luna st.", "driver", "8000",
                                 "03151972", "m"};
const familytest::Member kMother{"maria", "mother", "49", "MARRIED", "college", "5 luna st.", "vendor", "4500",
                                 "07041975", "f"};
const familytest::Member kAunt{"rosa", "aunt", "60", "WIDOW", "college", "9 mabini st.", "none", "0", "01021966",
                               "f"};

} // namespace

TEST_F(SharedHousehold, MembersSavedFromTheToolShowOnTheIntakeSheet)
{
    const Visit v = newPatient();
    WindowDriver t = openTool(v, QStringLiteral("B"));
    t.clickCell("FCFlexGrid", 0, 1);
    for (const char* text : {"lorna", "44"}) {
        t.type("txtFamEntry", QLatin1String(text));
        t.key("txtFamEntry", Qt::Key_Return);
    }
    t.click("cmdATFCSave");
    forms().get<frmAssesmentTool>()->unload();

    pick(v, 1);
    WindowDriver w = open();
    FlexGrid* grid = w.find<FlexGrid>("FCFlexGrid");
    ASSERT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->textMatrix(1, 0), "LORNA");
    EXPECT_EQ(grid->textMatrix(1, 2), "44");
    EXPECT_EQ(messages.count(), 0);
}

// The unit's day: the sheet first, then the tool, then the sheet again. Each
// save keeps what the other window stored of a member, and a member one
// window adds has the other window's values empty.
TEST_F(SharedHousehold, EachWindowsSaveKeepsWhatTheOtherStored)
{
    const Visit v = newPatient();
    WindowDriver w = openForEdit(v);
    showTab(w, 1);
    familytest::clickCell(w, 1, 0);
    familytest::typeMember(w, kFather);
    familytest::typeMember(w, kMother);
    saveSheet(w);
    const QStringList bySheet{"JUAN|FATHER|52|MARRIED|HIGH SCHOOL|5 LUNA ST.|DRIVER|8000|12500|M|03/15/1972|",
                              "MARIA|MOTHER|49|MARRIED|COLLEGE|5 LUNA ST.|VENDOR|4500|12500|F|07/04/1975|"};
    ASSERT_EQ(stored(v.hospNum), bySheet);

    // The tool: living with the child for both, the mother's income changed, a grandmother added.
    WindowDriver t = openTool(v);
    FlexGrid* toolGrid = t.find<FlexGrid>("FCFlexGrid");
    ASSERT_EQ(toolGrid->rows(), 3);
    typeToolCell(t, 1, 9, "yes");
    typeToolCell(t, 2, 8, "5000");
    typeToolCell(t, 2, 9, "yes");
    t.key("txtFamEntry", Qt::Key_Return);  // the last column: a new row
    ASSERT_EQ(toolGrid->rows(), 4);
    t.type("txtFamEntry", "lola");
    t.key("txtFamEntry", Qt::Key_Return);
    t.type("txtFamEntry", "70");
    saveTool(t);
    EXPECT_EQ(stored(v.hospNum),
              (QStringList{"JUAN|FATHER|52|MARRIED|HIGH SCHOOL|5 LUNA ST.|DRIVER|8000|12500|M|03/15/1972|YES",
                           "MARIA|MOTHER|49|MARRIED|COLLEGE|5 LUNA ST.|VENDOR|5000|12500|F|07/04/1975|YES",
                           "LOLA||70|||||0|0|||"}));

    // The sheet again: its columns as the tool left them, and its save keeps Living with Child.
    pick(v, 1);
    WindowDriver again = openSheetForNewMember(v);
    EXPECT_EQ(familytest::cell(again, 1, 5), "5 LUNA ST.");
    EXPECT_EQ(familytest::cell(again, 2, 10), "F");
    EXPECT_EQ(familytest::cell(again, 2, 7), "5000");
    familytest::typeMember(again, kAunt);
    saveSheet(again);
    EXPECT_EQ(stored(v.hospNum),
              (QStringList{"JUAN|FATHER|52|MARRIED|HIGH SCHOOL|5 LUNA ST.|DRIVER|8000|13000|M|03/15/1972|YES",
                           "MARIA|MOTHER|49|MARRIED|COLLEGE|5 LUNA ST.|VENDOR|5000|13000|F|07/04/1975|YES",
                           "LOLA||70|||||0|13000|||",
                           "ROSA|AUNT|60|WIDOW|COLLEGE|9 MABINI ST.|NONE|0|13000|F|01/02/1966|"}));
}

// The other order: the tool stores the household first; the sheet adds what
// only it holds, and the tool's next save keeps that.
TEST_F(SharedHousehold, TheSheetAfterTheToolAndTheToolAfterTheSheet)
{
    const Visit v = newPatient();
    WindowDriver t = openTool(v);
    typeToolCell(t, 1, 1, "juan");
    typeToolCell(t, 1, 8, "8000");
    typeToolCell(t, 1, 9, "no");
    saveTool(t);
    EXPECT_EQ(stored(v.hospNum), QStringList{"JUAN|||||||8000|0|||NO"});

    pick(v, 1);
    WindowDriver w = openForEdit(v);
    showTab(w, 1);
    familytest::clickCell(w, 1, 5);
    w.type("txtFlx", "5 luna st.");
    familytest::clickCell(w, 1, 10);
    w.type("txtFlx", "m");
    saveSheet(w);
    EXPECT_EQ(stored(v.hospNum), QStringList{"JUAN|||||5 LUNA ST.||8000|8000|M||NO"});

    WindowDriver again = openTool(v);
    typeToolCell(again, 1, 2, "50");
    saveTool(again);
    EXPECT_EQ(stored(v.hospNum), QStringList{"JUAN||50|||5 LUNA ST.||8000|8000|M||NO"});
}
