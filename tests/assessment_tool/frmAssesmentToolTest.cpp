// The assessment tool's frame: what each mode shows, the grid layouts, the
// look-up lists, the read-only start, Edit, Close, the save-all's message and
// the print's templates in order.
#include "AssessmentToolTestSupport.h"

#include "assessment_tool/ctlATOtherAdult.h"
#include "platform/ui/ColumnWidths.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Twips.h"
#include "reporting/ReportEngine.h"
#include "shell/AppPath.h"
#include "shell/Globals.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace tooltest;

namespace {

// Tests open the assessment tool window in each mode through open, then check what it shows and
// builds, how Edit, Close and the save-all behave, and what the print shows. Modes "A", "B" and
// "C" show the child, adult and elderly tabs, and "X" shows all three. Some tests change varMode
// on an open window to reach another mode's pages, comparing the rows saved against those first
// saved from a window opened in that mode. headerOf and expectWidths read a FlexGrid's captions
// and its column widths against twips.
class ToolWindow : public AssessmentToolTest {};

QStringList headerOf(FlexGrid* grid)
{
    // Row 0 holds the captions, one string per column.
    QStringList captions;
    for (int c = 0; c < grid->cols(); ++c)
        captions << grid->textMatrix(0, c);
    return captions;
}

// Each column hidden where its width is 0, else at least its width in twips
// (the shared rule widens a column to its caption).
void expectWidths(FlexGrid* grid, const QList<int>& twips)
{
    // ASSERT stops a grid with a different column count before the loop reads twips past its end.
    ASSERT_EQ(grid->cols(), twips.size());
    for (int c = 0; c < twips.size(); ++c) {
        EXPECT_EQ(grid->isColumnHidden(c), twips[c] == 0) << "column " << c;
        if (twips[c])
            EXPECT_GE(grid->columnWidth(c), ColumnWidths::fromTwips(grid, twips[c])) << "column " << c;
    }
}

} // namespace

TEST_F(ToolWindow, EachModeShowsItsCaptionTabsAndFrames)
{
    // livingWithChild is the width of the Living with Child column: 1500 twips in the child mode,
    // hidden in the others.
    const struct {
        const char* mode;
        const char* caption;
        bool adults, child, elderly, modifier, elderFrames;
        int livingWithChild;
    } cases[] = {
        {"A", "Assesment Tool for Child/Adolescent", false, true, false, false, false, 1500},
        {"B", "Assesment Tool for Adult", true, false, false, true, false, 0},
        {"C", "Assesment Tool for Elderly", false, false, true, false, true, 0},
        {"X", "Assesment Tool for ", true, true, true, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        WindowDriver w = open(QLatin1String(c.mode));
        EXPECT_EQ(w.caption(), QLatin1String(c.caption));
        auto* tabs = w.find<QTabWidget>("tabATMainTab");
        ASSERT_EQ(tabs->count(), 8);
        EXPECT_EQ(tabs->tabText(0), "Demographic Data of Patient");
        EXPECT_EQ(tabs->tabText(7), "Other Info (Elderly)");
        EXPECT_EQ(tabs->isTabVisible(frmAssesmentTool::TabAdults), c.adults);
        EXPECT_EQ(tabs->isTabVisible(frmAssesmentTool::TabChild), c.child);
        EXPECT_EQ(tabs->isTabVisible(frmAssesmentTool::TabElderly), c.elderly);
        EXPECT_EQ(tabs->currentIndex(), 0);
        // The patient modifier frame shows only in the adult mode.
        EXPECT_EQ(!w.find("fraATPatientMod")->isHidden(), c.modifier);
        // Medical frames 0 to 5 show in every mode, and frames 6 to 10 only in the elderly mode.
        for (int i = 0; i <= 10; ++i)
            EXPECT_EQ(!w.find(Form::indexedName("fraATMedicalData", i))->isHidden(), i < 6 || c.elderFrames) << i;

        auto* family = w.find<FlexGrid>("FCFlexGrid");
        EXPECT_EQ(headerOf(family),
                  (QStringList{"#", " Name ", " Age ", " Date of Birth ", " Civil Status ", " Relationship to Patient ",
                               " Education Attainment ", " Occupation ", " Monthly Income ", " Living with Child ",
                               "", "", ""}));
        // Hidden after them: what the intake sheet holds of a loaded member (address, sex, total).
        expectWidths(family, {0, 2800, 600, 1500, 1500, 2000, 2000, 1500, 1500, c.livingWithChild, 0, 0, 0});
        // The grid has the header row and one row to type into.
        EXPECT_EQ(family->rows(), 2);
        // The entry box waits over the first name cell.
        auto* entry = w.find<QLineEdit>("txtFamEntry");
        // The entry box is the name column's width less 10 twips, and as tall as the header row.
        EXPECT_EQ(entry->width(), family->columnWidth(1) - Twips::toPixels(10));
        EXPECT_EQ(entry->height(), family->rowHeight(0));
        tool()->unload();
    }
}

// The adult ratings, the child pages and the elderly questions are built
// only where their tab shows; their tabs' frames stand, the window keeps its
// size, and no opening builds more than 1,500 widgets.
TEST_F(ToolWindow, EachModeBuildsOnlyItsAgeGroupsPages)
{
    const struct {
        const char* mode;
        bool adult, child, elderly;
    } cases[] = {
        {"X", true, true, true},
        {"A", false, true, false},
        {"B", true, false, false},
        {"C", false, false, true},
    };
    int everyPageBuilt = 0;  // the height of the window with every page built
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        WindowDriver w = open(QLatin1String(c.mode));
        EXPECT_EQ(w.has(Form::indexedName("cmbATA", 0)), c.adult);
        EXPECT_EQ(w.has(Form::indexedName("txtATElderA", 0)), c.elderly);
        EXPECT_EQ(w.has("rtfElderlyForm"), c.elderly);
        EXPECT_TRUE(w.has("txtATAdultAssesment"));
        EXPECT_EQ(w.find<QTabWidget>("tabATElder")->count(), 16);
        EXPECT_EQ(w.has(Form::indexedName("cmbATChild", 0)), c.child);
        EXPECT_EQ(w.has(Form::indexedName("mshATChild", 4)), c.child);
        EXPECT_EQ(w.has(Form::indexedName("cmdSaveChild", 0)), c.child);
        EXPECT_EQ(w.find<QTabWidget>("TabATChild")->count(), 5);
        // "X" builds every page and is left out of the limit; the +1 counts the window itself.
        if (c.mode != std::string("X"))
            EXPECT_LE(w.window()->findChildren<QWidget*>().size() + 1, 1500);
        // The first case, "X", sets the height that every other mode must keep.
        if (everyPageBuilt == 0)
            everyPageBuilt = w.window()->height();
        EXPECT_EQ(w.window()->height(), everyPageBuilt);
        tool()->unload();
    }
}

// A road that reaches another age group's pages builds them first, as they
// stood unanswered: the mode changed under an open window saves what a
// window opened in that mode saves untouched.
TEST_F(ToolWindow, PagesOfAnotherModeAreBuiltWhenARoadReachesThem)
{
    // Reads Text1 to Text16 of the elderly row, or "<no row>" for each when there is none.
    auto storedPages = [this] {
        QStringList texts;
        Recordset rs = db().open(sql("SELECT * FROM QEL..tbQELElder_AT_Data WHERE HospNum = ?", {"09100001"}));
        for (int n = 1; n <= 16; ++n)
            texts << (rs.eof() ? QStringLiteral("<no row>") : rs.text(QStringLiteral("Text%1").arg(n)));
        return texts;
    };
    WindowDriver elderly = open("C");
    elderly.click(button(1));
    // A save from an untouched elderly window gives the rows the mode change must reproduce; they
    // are deleted before the next window opens.
    elderly.click(button(0));
    const QStringList untouched = storedPages();
    ASSERT_NE(untouched.first(), "<no row>");
    tool()->unload();
    run("DELETE FROM QEL..tbQELElder_AT_Data");

    WindowDriver w = open("B");
    w.click(button(1));
    // The mode changes after the window opened as "B", so the elderly pages are built only when
    // the save-all reaches them.
    tool()->varMode = QStringLiteral("C");
    w.click(button(0));
    EXPECT_EQ(messages.prompts(), (QStringList{"Data successfully saved!", "Data successfully saved!"}));
    EXPECT_EQ(storedPages(), untouched);
    tool()->unload();

    WindowDriver child = open("A");
    auto* panel = tool()->ctlATOtherInfoPartAdult2();
    // A child window's adult panel packs as untouched, and after the packing the last adult combo
    // exists.
    EXPECT_EQ(panel->packedCombos(), QStringLiteral("| ").repeated(78));
    EXPECT_EQ(panel->packedChecks(), QStringLiteral("|0").repeated(37));
    EXPECT_TRUE(child.has(Form::indexedName("cmbATA", 77)));
}

// The child pages reached from a window opened for an adult or an elderly
// patient: the save-all of the mode changed to "A" writes the five pages and
// the grids as a child's window saves them untouched (its dates aside, which
// the child's opening sets to today), and the grids stand laid out.
TEST_F(ToolWindow, ChildPagesOfAnotherModeAreBuiltWhenARoadReachesThem)
{
    // Every stored column but the row ids and the page I dates, which only a
    // child's opening sets.
    auto storedChild = [this] {
        QStringList rows;
        for (const char* table : {"QEL..tbQELChild_AT_CSData_Tab", "QEL..tbQELChild_AT_CSData_Grid"}) {
            Recordset rs = db().open(sql(QStringLiteral("SELECT * FROM %1 WHERE HospNum = ?").arg(table), {"09100001"}));
            for (; !rs.eof(); rs.moveNext()) {
                QStringList values;
                for (int f = 0; f < rs.fieldCount(); ++f) {
                    const QString name = rs.fieldName(f);
                    if (name != "RowID" && name != "txtATChildAns27" && name != "txtATChildAns28" && name != "txtATChildAns29")
                        values << name + "=" + rs.text(f);
                }
                rows << values.join(";");
            }
        }
        return rows;
    };
    WindowDriver child = open("A");
    child.click(button(1));
    child.click(button(0));
    const QStringList untouched = storedChild();
    // Five rows in the tab table and 16 in the grid table.
    ASSERT_EQ(untouched.size(), 5 + 16);
    tool()->unload();

    for (const char* mode : {"B", "C"}) {
        SCOPED_TRACE(mode);
        run("DELETE FROM QEL..tbQELChild_AT_CSData_Tab");
        run("DELETE FROM QEL..tbQELChild_AT_CSData_Grid");
        messages.clear();
        WindowDriver w = open(QLatin1String(mode));
        w.click(button(1));
        // Mode "A" is set after opening in another mode, so the child pages are built by the
        // save-all.
        tool()->varMode = QStringLiteral("A");
        w.click(button(0));
        EXPECT_EQ(messages.prompts(), QStringList{"Data successfully saved!"});
        EXPECT_EQ(storedChild(), untouched);
        // Grid 2 shows its second column and hides its third, as in a child window.
        EXPECT_FALSE(w.find<FlexGrid>(Form::indexedName("mshATChild", 2))->isColumnHidden(1));
        EXPECT_TRUE(w.find<FlexGrid>(Form::indexedName("mshATChild", 2))->isColumnHidden(2));
        tool()->unload();
    }
}

TEST_F(ToolWindow, ChildGridsAndDatesAreLaidOut)
{
    WindowDriver w = open("A");
    // Widths in twips for each of the five child grids; 0 marks a hidden column.
    const QList<QList<int>> expected = {
        {2970, 2970, 2970, 2970, 2970, 0, 0, 0, 0, 0, 0, 0},
        {2970, 2970, 2970, 2970, 2970, 0, 0, 0, 0, 0, 0, 0},
        {8250, 6600, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {2000, 5425, 5425, 2000, 0, 0, 0, 0, 0, 0, 0, 0},
        {1350, 1350, 1350, 1350, 1350, 1350, 1350, 1350, 1350, 1350, 1350, 0},
    };
    for (int g = 0; g < 5; ++g) {
        SCOPED_TRACE(g);
        expectWidths(w.find<FlexGrid>(Form::indexedName("mshATChild", g)), expected[g]);
    }
    for (int d = 0; d < 3; ++d)
        EXPECT_EQ(w.find<QDateEdit>(Form::indexedName("dtATChild", d))->text(),
                  QDate::currentDate().toString("MM/dd/yyyy"));
    EXPECT_EQ(w.find<QTabWidget>("TabATChild")->count(), 5);
    EXPECT_EQ(w.find<QTabWidget>("tabATElder")->count(), 16);
}

TEST_F(ToolWindow, LookupListsOfferTheActiveEntries)
{
    // LABORER is made inactive and the referral types are emptied before opening.
    run("UPDATE tbQELOccupationType SET Status = 'I' WHERE OccupationTypeName = 'LABORER'");
    run("DELETE FROM tbQELReferralSourceType");
    WindowDriver w = open("B");
    const QStringList occupations = w.items("txtATOccupationType");
    // The occupation list holds as many entries as there are active rows.
    EXPECT_EQ(occupations.size(), count("SELECT count(*) FROM tbQELOccupationType WHERE Status = 'A'"));
    EXPECT_TRUE(occupations.contains("GOVERNMENT EMPLOYEE"));
    EXPECT_FALSE(occupations.contains("LABORER"));
    EXPECT_FALSE(occupations.contains("CONTRACTUAL (OLD LIST)"));
    EXPECT_EQ(w.items("txtATEducAtt").first(), "NO FORMAL EDUCATION");
    EXPECT_FALSE(w.items("txtATEducAtt").contains("PRE-SCHOOL (OLD LIST)"));
    EXPECT_TRUE(w.items("txtReferralType").isEmpty());  // an empty table leaves the list empty
    // The empty referral list also hides its box.
    EXPECT_FALSE(w.find("txtReferralType")->isVisibleTo(w.window()));
    EXPECT_TRUE(w.find("txtATOccupationType")->isVisibleTo(w.window()));
    EXPECT_EQ(w.text("txtATOccupationType"), "");
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(ToolWindow, ThePorvaClientHidesTheOccupationTypeYetFillsIt)
{
    // The client name is read while opening, so it is put back right after and other tests see the
    // old value.
    const QString before = gClientName;
    gClientName = QStringLiteral("PORVA");
    WindowDriver w = open("B");
    gClientName = before;
    EXPECT_FALSE(w.find("txtATOccupationType")->isVisibleTo(w.window()));
    EXPECT_FALSE(w.find("lbltxtATOccupationType")->isVisibleTo(w.window()));
    EXPECT_TRUE(w.items("txtATOccupationType").contains("GOVERNMENT EMPLOYEE"));
    EXPECT_TRUE(w.find("txtATEducAtt")->isVisibleTo(w.window()));
}

TEST_F(ToolWindow, AFailingLookupListLeavesTheWindowOpen)
{
    // With its table dropped, the education list loads empty, while the other lists still fill and
    // no message shows.
    run("DROP TABLE tbQELEducationalAttainmentList");
    WindowDriver w = open("C");
    EXPECT_TRUE(w.items("txtATEducAtt").isEmpty());
    EXPECT_FALSE(w.items("txtATOccupationType").isEmpty());
    EXPECT_EQ(messages.count(), 0);
    EXPECT_TRUE(tool()->isLoaded());
}

TEST_F(ToolWindow, NothingIsEditableUntilEdit)
{
    WindowDriver w = open("B");
    EXPECT_FALSE(w.isEnabled(button(0)));
    EXPECT_FALSE(w.isEnabled(button(3)));
    EXPECT_TRUE(w.isEnabled(button(1)));
    EXPECT_TRUE(w.isEnabled(button(2)));
    EXPECT_FALSE(w.find("tabATMainTab")->isEnabled());
    EXPECT_FALSE(w.find("fraTopInfo")->isEnabled());
    EXPECT_FALSE(w.find("txtMSWDNum")->isEnabled());
    // The window's title bar offers no close button.
    EXPECT_FALSE(w.window()->windowFlags() & Qt::WindowCloseButtonHint);

    w.click(button(1));
    EXPECT_TRUE(w.isEnabled(button(0)));
    EXPECT_TRUE(w.isEnabled(button(3)));
    EXPECT_FALSE(w.isEnabled(button(1)));
    EXPECT_TRUE(w.find("tabATMainTab")->isEnabled());
    EXPECT_TRUE(w.find("txtMSWDNum")->isEnabled());
    // Edit marks the window as closable.
    EXPECT_TRUE(tool()->blnCanClose);
}

TEST_F(ToolWindow, CloseClosesAtOnceAndTheListSearchesAgain)
{
    list()->show();
    // The list is given a hospital number and ids so that Close can be seen clearing them.
    WindowDriver(list()->window()).type("txtHospNum", "09100001");
    list()->setHospNum(QStringLiteral("09100001"));
    list()->setIDNUM(QStringLiteral("880001"));
    WindowDriver w = open("B");
    w.click(button(1));
    w.click(button(2));
    EXPECT_FALSE(tool()->isLoaded());
    // Close empties the list's ids so it searches again.
    EXPECT_EQ(list()->HospNum(), "");
    EXPECT_EQ(list()->IDNUM(), "");
    EXPECT_EQ(messages.count(), 0);  // nothing asked about unsaved changes
    EXPECT_EQ(tool()->varHospnum, "09100001");  // the members outlive the window
}

TEST_F(ToolWindow, SaveAllSaysOnceAndSilencesTheTabsOnlyWhileItRuns)
{
    WindowDriver w = open("C");
    w.click(button(1));
    w.click(button(0));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().prompt, "Data successfully saved!");
    EXPECT_EQ(messages.last().icon(), Msg::Information);
    EXPECT_EQ(messages.last().title, applicationTitle());
    // The silencing flag is off again after the save-all, and no transaction is left open.
    EXPECT_FALSE(tool()->blnSaveMsg);
    EXPECT_FALSE(db().inTransaction());
    EXPECT_TRUE(tool()->isLoaded());
    EXPECT_TRUE(w.isEnabled(button(0)));
}

TEST_F(ToolWindow, SavePrintShowsTheModesTemplatesOneAfterAnother)
{
    // Stand-ins for every template, each naming itself.
    QTemporaryDir appDir;
    // Templates for all three modes are placed under a temporary app path, which is reset at the
    // end.
    useStandInTemplates(appDir.path(), {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    const struct {
        const char* mode;
        QStringList files;
        const char* caption;
    } cases[] = {
        {"A",
         {"AssessmentForChild1.rpt", "AssessmentForChild2.rpt", "AssessmentForChild3.rpt", "AssessmentForChild4.rpt",
          "AssessmentForChild5.rpt", "AssessmentForChild6.rpt"},
         "Assessment Tool for Child/Adolescent"},
        {"B", {"AssessmentForAdult1.rpt", "AssessmentForAdult2.rpt", "AssessmentForAdult3.rpt"},
         "Assessment Tool for Adult"},
        {"C", {"AssessmentForElderly1.rpt", "AssessmentForElderly2.rpt", "AssessmentForElderly3.rpt"},
         "Assessment Tool for Elderly"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        messages.clear();
        WindowDriver w = open(QLatin1String(c.mode), "09100001", "880001");
        w.click(button(1));
        QStringList shown;
        ModalDriver driver;
        // One handler is queued per expected template. Each checks the viewer's caption and the
        // report's two parameters, records the file name, and closes the viewer so the next can
        // open.
        for (int i = 0; i < c.files.size(); ++i) {
            driver.onNextModal([&, i](ModalWindow& viewer) {
                EXPECT_EQ(viewer.caption(), QLatin1String(c.caption));
                ASSERT_TRUE(gReport);
                shown << QFileInfo(gReport->path()).fileName();
                EXPECT_EQ(gReport->parameterValue(0), "09100001");
                EXPECT_EQ(gReport->parameterValue(1), "880001");
                // The next viewer opens only once this one has closed.
                EXPECT_EQ(driver.pending(), c.files.size() - 1 - i);
                viewer.close();
            });
        }
        // button(3), enabled by Edit, saves and then prints.
        w.click(button(3));
        driver.waitForModals();
        // The templates must show in the order listed for the mode.
        EXPECT_EQ(shown, c.files);
        // The save ran first and said so once.
        EXPECT_EQ(messages.prompts(), QStringList{"Data successfully saved!"});
        EXPECT_TRUE(tool()->isLoaded());
        tool()->unload();
    }
    // Resets the app path once the temporary directory is no longer used.
    setAppPath({});
}

TEST_F(ToolWindow, AnUnknownModePrintsNothing)
{
    // An empty or unknown mode has no templates to print.
    EXPECT_TRUE(frmAssesmentTool::ReportTemplates("").isEmpty());
    EXPECT_TRUE(frmAssesmentTool::ReportTemplates("D").isEmpty());
}
