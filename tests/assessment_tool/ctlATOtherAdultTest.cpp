// The adult findings panel: what its Save stores (packed list positions and
// ticks, the "others" texts, the two free texts), what its loaders make of
// stored texts, its message, and its part in the tool's save-all.
#include "AssessmentToolTestSupport.h"
#include "LabelMouse.h"

#include "assessment_tool/ctlATOtherAdult.h"
#include "platform/report/Report.h"
#include "shell/AppPath.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>

using namespace tooltest;

namespace {

// Tests open the adult tool for a patient with an admission, press Edit, show the Adults tab and
// switch its pages by pressing and releasing the mouse on a legend label. Combos, checks and spec
// boxes are reached by indexed names. The panel's packedCombos and packedChecks give the
// "|"-joined strings that Save stores in CmbValues and ChkValues, and stored reads one column of
// the panel's row back. Rows planted with storeRow or run exercise the loaders, a trigger makes a
// save fail to show the rollback, and the last test runs the adult report templates over a saved
// row.
QString combo(int i) { return Form::indexedName("cmbATA", i); }
QString check(int i) { return Form::indexedName("chkATA", i); }
QString spec(int i) { return Form::indexedName("txtATOtherAdultSpec", i); }

// Concatenates entry the given number of times; zero or fewer gives an empty string.
QString repeat(const QString& entry, int times)
{
    QString s;
    for (int i = 0; i < times; ++i)
        s += entry;
    return s;
}

class AdultPanel : public AssessmentToolTest {
protected:
    const QString hosp = QStringLiteral("09100001");
    const QString adm = QStringLiteral("880001");

    void SetUp() override
    {
        // Before every test, a patient aged 35 is added with admission adm.
        addPatient(hosp, 35);
        addAdmission(hosp, adm, false);
    }

    // Opens the adult tool, presses Edit and shows the panel's page.
    WindowDriver openEditable(int page = 0)
    {
        WindowDriver w = open("B", hosp, adm);
        w.click(button(1));
        w.find<QTabWidget>("tabATMainTab")->setCurrentIndex(frmAssesmentTool::TabAdults);
        showPage(w, page);
        return w;
    }
    void showPage(WindowDriver& w, int page)
    {
        // Pressing and then releasing on a legend label shows that label's page of the Adults tab.
        QWidget* label = w.find(Form::indexedName("lblATAdultLegends", page));
        mouseOn(label, QEvent::MouseButtonPress);
        mouseOn(label, QEvent::MouseButtonRelease);
    }
    QString stored(const QString& column)
    {
        Recordset rs = db().open(sql("SELECT " + column + " FROM QEL..tbQELAdult_AT_Data WHERE HospNum = ? AND IdNum = ?",
                                     {hosp, adm}));
        // A missing row returns "<no row>", so it cannot pass for an empty column.
        return rs.eof() ? QStringLiteral("<no row>") : rs.text(column);
    }
    void storeRow(const QString& combos, const QString& checks)
    {
        // OtherText3 is filled so that a load test can find it in the third spec box.
        run("INSERT INTO QEL..tbQELAdult_AT_Data (HospNum, IdNum, OtherText3, CmbValues, ChkValues) "
            "VALUES (?, ?, 'stored friend', ?, ?)",
            {hosp, adm, combos, checks});
    }
};

} // namespace

TEST_F(AdultPanel, PackingFollowsListPositionsAndTicks)
{
    WindowDriver w = openEditable();
    auto* panel = tool()->ctlATOtherInfoPartAdult2();
    // An untouched panel packs its 78 combos as "| " each, a space for no choice, and its 37
    // checks as "|0" each.
    EXPECT_EQ(panel->packedCombos(), repeat("| ", 78));
    EXPECT_EQ(panel->packedChecks(), repeat("|0", 37));

    w.select(combo(0), "3. Moderate");
    // The packed value is the list position counted from zero. "3. Moderate" is the third item, so
    // combo 0 packs as "|2".
    EXPECT_EQ(panel->packedCombos(), "|2" + repeat("| ", 77));

    showPage(w, 1);
    w.check(check(0));   // Parent
    w.check(check(24));  // No Social Interaction Problem
    // Checks 0 and 24 pack as "|1", with 23 "|0" pieces between them and 12 after, 37 in all.
    EXPECT_EQ(panel->packedChecks(), "|1" + repeat("|0", 23) + "|1" + repeat("|0", 12));

    // Text typed into a rating box is not a choice; the last interaction item is position 7.
    w.select(combo(21), "8. Mixed");
    w.type(combo(22), "somewhat");
    // The text starts with "|", so piece 0 is empty and piece n+1 holds combo n. parts[22] is
    // combo 21, where "8. Mixed" is position 7, and parts[23] is combo 22, still a space.
    const QStringList parts = panel->packedCombos().split('|');
    EXPECT_EQ(parts[22], "7");
    EXPECT_EQ(parts[23], " ");
}

TEST_F(AdultPanel, EveryBoxCarriesItsListAndTheOddFifthSeverityItem)
{
    WindowDriver w = openEditable();
    EXPECT_EQ(w.items(combo(0)).value(4), "5. Very High");
    // The severity lists of combos 3 to 18, in steps of three, spell their fifth item with a small
    // v, unlike combo 0.
    for (int i : {3, 6, 9, 12, 15, 18})
        EXPECT_EQ(w.items(combo(i)).value(4), "5. very High") << i;
    EXPECT_EQ(w.items(combo(1)).value(5), "6. Five years and more");
    EXPECT_EQ(w.items(combo(2)).value(3), "4. Somewhat Inadequate");
    EXPECT_EQ(w.items(combo(21)).size(), 8);
    EXPECT_EQ(w.items(combo(77)).value(0), "1. less than two weeks");
    for (int i = 0; i < ctlATOtherAdult::ComboCount; ++i)
        EXPECT_TRUE(w.has(combo(i))) << i;
    for (int i = 0; i < ctlATOtherAdult::CheckCount; ++i)
        EXPECT_TRUE(w.has(check(i))) << i;
    // Spec boxes are numbered from 1, while combos and checks are numbered from 0.
    for (int i = 1; i <= ctlATOtherAdult::SpecCount; ++i)
        EXPECT_TRUE(w.has(spec(i))) << i;
    EXPECT_EQ(w.find<QCheckBox>(check(17))->text(), "ER Patient/Client");
}

TEST_F(AdultPanel, TheMenuShowsItsPage)
{
    WindowDriver w = openEditable();
    auto* tabs = w.find<QTabWidget>("tabATAdult");
    // The first page shows until a legend is pressed.
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(w.find<QLabel>(Form::indexedName("lblATAdultLegends", 3))->text(),
              "D. Problems in the Environment Part 1");
    showPage(w, 3);
    EXPECT_EQ(tabs->tabText(tabs->currentIndex()), "D");
    EXPECT_TRUE(w.isVisible(combo(62)));
}

TEST_F(AdultPanel, SaveStoresEverythingAndReopeningBringsItBack)
{
    WindowDriver w = openEditable();
    w.select(combo(0), "6. Catastrophic");
    w.select(combo(20), "1. Outstanding");
    // An apostrophe typed here is stored and reloaded as a back quote.
    w.type(spec(1), "the clinic's hours");
    showPage(w, 1);
    w.check(check(7));
    w.type(spec(3), "church group");
    showPage(w, 3);
    w.select(combo(77), "4. six months - one year");
    w.type(spec(12), "no jeepney");
    showPage(w, 4);
    w.type("txtATAdultAssesment", "Patient's family can't pay.");
    w.type("txtATADultRec", "Refer to the sponsor");
    w.click("cmdSave");

    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().prompt, "Data successfully saved!");
    EXPECT_EQ(messages.last().icon(), Msg::Information);
    EXPECT_EQ(messages.last().title, applicationTitle());
    EXPECT_EQ(stored("OtherText1"), "the clinic`s hours");
    EXPECT_EQ(stored("OtherText12"), "no jeepney");
    EXPECT_EQ(stored("OtherText2"), "");
    // Piece 1 is combo 0, and "6. Catastrophic" is its sixth item, packed as 5.
    EXPECT_EQ(stored("CmbValues").split('|').mid(1, 1), QStringList{"5"});
    // Piece 8 is check 7.
    EXPECT_EQ(stored("ChkValues").split('|').value(8), "1");
    EXPECT_EQ(count("SELECT count(*) FROM QEL..tbQELAdult_AT_Data WHERE HospNum = ?", {hosp}), 1);
    Recordset texts = db().open(sql("SELECT txtSWAssesment, txtSWRecommendations, AssessDate FROM QEL..tbQELAssessment "
                                    "WHERE HospNum = ? AND IdNum = ?",
                                    {hosp, adm}));
    ASSERT_EQ(texts.recordCount(), 1);
    EXPECT_EQ(texts.text("txtSWAssesment"), "Patient`s family can`t pay.");
    EXPECT_EQ(texts.text("txtSWRecommendations"), "Refer to the sponsor");
    EXPECT_FALSE(texts.text("AssessDate").isEmpty());  // a new interview is dated

    tool()->unload();
    WindowDriver again = open("B", hosp, adm);
    EXPECT_EQ(again.text(combo(0)), "6. Catastrophic");
    EXPECT_EQ(again.text(combo(20)), "1. Outstanding");
    EXPECT_EQ(again.text(combo(77)), "4. six months - one year");
    // A combo left unchosen reloads empty, and an unticked check reloads unticked.
    EXPECT_EQ(again.text(combo(1)), "");
    EXPECT_TRUE(again.isChecked(check(7)));
    EXPECT_FALSE(again.isChecked(check(0)));
    EXPECT_EQ(again.text(spec(1)), "the clinic`s hours");  // back quotes stay
    EXPECT_EQ(again.text(spec(3)), "church group");
    auto* panel = tool()->ctlATOtherInfoPartAdult2();
    panel->AT_Let_strAssesment(hosp);  // as the tool's intake loader does in the adult mode
    EXPECT_EQ(panel->AT_Set_strRec(), "Refer to the sponsor");
    EXPECT_EQ(panel->AT_Set_strAssesment(), "Patient`s family can`t pay.");
}

TEST_F(AdultPanel, LaterSavesUpdateAndTheInterviewKeepsItsOtherColumns)
{
    addAssessment(hosp, adm, "2024-03-03 09:00:00");
    // The existing interview row carries an IsSpecial flag and an older assessment text, to show
    // which columns the panel's saves leave alone.
    run("UPDATE QEL..tbQELAssessment SET IsSpecial = 1, txtSWAssesment = 'old' WHERE IdNum = ?", {adm});
    WindowDriver w = openEditable();
    w.type(spec(1), "first");
    w.click("cmdSave");
    w.type(spec(1), "second");
    showPage(w, 4);
    w.type("txtATADultRec", "home visit");
    w.click("cmdSave");

    // Two saves leave one panel row: the second updates what the first inserted.
    EXPECT_EQ(count("SELECT count(*) FROM QEL..tbQELAdult_AT_Data WHERE HospNum = ?", {hosp}), 1);
    EXPECT_EQ(stored("OtherText1"), "second");
    Recordset rs = db().open(sql("SELECT * FROM QEL..tbQELAssessment WHERE IdNum = ?", {adm}));
    ASSERT_EQ(rs.recordCount(), 1);
    // The tool's load put the stored findings into the panel; they go back unchanged.
    EXPECT_EQ(rs.text("txtSWAssesment"), "old");
    EXPECT_EQ(rs.text("txtSWRecommendations"), "home visit");
    EXPECT_EQ(rs.value("IsSpecial").toInt(), 1);
    // The interview keeps its first date.
    EXPECT_EQ(rs.value("AssessDate").toDateTime().date(), QDate(2024, 3, 3));
    EXPECT_EQ(messages.prompts(), QStringList(2, "Data successfully saved!"));
}

TEST_F(AdultPanel, LoadingTakesWhatItCanReadAndLeavesTheRest)
{
    // Pieces: 0 "-1", 1 " ", 2 empty, 3 "5", 4 beyond the list, 5 not a number; then the text ends.
    storeRow("|-1| ||5|9|x", "|1|0|2");
    WindowDriver w = open("B", hosp, adm);
    // Combos 0, 1, 2, 4 and 5 hold unreadable pieces, and combos 6 and 77 lie past the text's end;
    // all of them stay empty.
    for (int i : {0, 1, 2, 4, 5, 6, 77})
        EXPECT_EQ(w.text(combo(i)), "") << i;
    // Piece 3 reads "5", which is the sixth list item.
    EXPECT_EQ(w.text(combo(3)), "6. Catastrophic");
    EXPECT_TRUE(w.isChecked(check(0)));
    EXPECT_FALSE(w.isChecked(check(1)));
    // Check 2's piece "2" leaves it unticked, like "0".
    EXPECT_FALSE(w.isChecked(check(2)));
    EXPECT_EQ(w.text(spec(3)), "stored friend");
    // Unreadable pieces raise no message.
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(AdultPanel, AnAdmissionWithoutARowLoadsNothing)
{
    // The row belongs to another IdNum, so the load for adm must not take it.
    run("INSERT INTO QEL..tbQELAdult_AT_Data (HospNum, IdNum, OtherText1, CmbValues) VALUES (?, 'OTHER', 'x', '|3')",
        {hosp});
    WindowDriver w = open("B", hosp, adm);
    EXPECT_EQ(w.text(spec(1)), "");
    EXPECT_EQ(w.text(combo(0)), "");
}

TEST_F(AdultPanel, FreeTextsLoadForTheToolsAdmission)
{
    run("INSERT INTO QEL..tbQELAssessment (HospNum, IdNum, AssessDate, txtSWAssesment) VALUES (?, ?, '2024-01-01', 'x')",
        {hosp, adm});
    WindowDriver w = open("B", hosp, adm);
    auto* panel = tool()->ctlATOtherInfoPartAdult2();
    panel->AT_Let_strAssesment(hosp);
    EXPECT_EQ(panel->AT_Set_strAssesment(), "x");
    EXPECT_EQ(panel->AT_Set_strRec(), "");  // null reads as empty
    // Another hospital number finds no row: the boxes keep their text.
    panel->AT_Let_strAssesment("99999999");
    EXPECT_EQ(panel->AT_Set_strAssesment(), "x");
}

TEST_F(AdultPanel, TheSaveAllSavesThePanelSilently)
{
    WindowDriver w = openEditable();
    w.select(combo(5), "2. Above Average");
    w.click(button(0));
    ASSERT_EQ(messages.count(), 1);  // the tool's own message only
    EXPECT_EQ(messages.last().prompt, "Data successfully saved!");
    // Piece 6 is combo 5, and "2. Above Average" packs as 1.
    EXPECT_EQ(stored("CmbValues").split('|').value(6), "1");
    // The silencing flag is cleared again once the save-all ends.
    EXPECT_FALSE(tool()->blnSaveMsg);
}

TEST_F(AdultPanel, AFailingBatchLeavesNothingOfTheSave)
{
    // The trigger aborts every insert into the interview table, so the batch fails partway.
    run("CREATE TRIGGER trRefuseInterview BEFORE INSERT ON tbQELAssessment "
        "BEGIN SELECT RAISE(ABORT, 'interviews are closed'); END");
    WindowDriver w = openEditable();
    w.type(spec(1), "lost");
    w.click(button(0));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().prompt.contains("interviews are closed"));
    EXPECT_NE(messages.last().prompt, "Data successfully saved!");
    // The panel row written in the same batch is not kept.
    EXPECT_EQ(count("SELECT count(*) FROM QEL..tbQELAdult_AT_Data WHERE HospNum = ?", {hosp}), 0);
    EXPECT_FALSE(tool()->blnSaveMsg);

    // The panel's own Save fails the same way, and says no success either.
    w.click("cmdSave");
    ASSERT_EQ(messages.count(), 2);
    EXPECT_TRUE(messages.last().prompt.contains("interviews are closed"));
    EXPECT_EQ(count("SELECT count(*) FROM QEL..tbQELAdult_AT_Data WHERE HospNum = ?", {hosp}), 0);
}

TEST_F(AdultPanel, TheTemplatesPrintTheRatingsAsTheirListTexts)
{
    WindowDriver w = openEditable();
    w.select(combo(3), "5. very High");
    w.select(combo(4), "2. two weeks - one month");
    showPage(w, 1);
    w.check(check(0));
    w.check(check(2));
    w.select(combo(21), "6. Victimization");
    w.type(spec(2), "stepfather");
    showPage(w, 4);
    w.type("txtATAdultAssesment", "Family in debt.");
    w.type("txtATADultRec", "Refer to the sponsors.");
    w.click("cmdSave");
    EXPECT_EQ(messages.prompts(), QStringList{"Data successfully saved!"});

    // The second adult template runs over the saved row, with HospNum and IdNum as its parameters.
    auto pages = Report::open(AppPath() + "/Reports/AssessmentForAdult2.rpt");
    pages->setParameterValues({hosp, adm});
    pages->run(db());
    Recordset rows = pages->data("findings");
    ASSERT_EQ(rows.recordCount(), 29);  // every problem area of pages A to D
    // The second row is the area of combos 3 and 4, so it carries their chosen list texts and an
    // empty coping rating.
    rows.moveNext();
    EXPECT_EQ(rows.text("Area"), "Inaccessibility of health services");
    EXPECT_EQ(rows.text("Severity"), "5. very High");
    EXPECT_EQ(rows.text("Duration"), "2. two weeks - one month");
    EXPECT_EQ(rows.text("Coping"), "");
    // The loop walks from the first row to the familial role area; reaching the end fails the
    // assertion after it.
    for (rows.moveFirst(); !rows.eof() && rows.text("Area") != "1. Familial Role"; rows.moveNext()) {
    }
    ASSERT_FALSE(rows.eof());
    EXPECT_EQ(rows.text("Interaction"), "6. Victimization");
    // The roles ticked at checks 0 and 2 print by their names, while the unticked Spouse does not.
    EXPECT_TRUE(rows.text("Ticked").contains("Parent"));
    EXPECT_TRUE(rows.text("Ticked").contains("Child"));
    EXPECT_FALSE(rows.text("Ticked").contains("Spouse"));
    EXPECT_EQ(rows.text("Others"), "stepfather");
    EXPECT_GT(pages->pageCount(), 0);

    // The third template prints the two free texts.
    auto findings = Report::open(AppPath() + "/Reports/AssessmentForAdult3.rpt");
    findings->setParameterValues({hosp, adm});
    findings->run(db());
    EXPECT_EQ(findings->data("texts").text("txtSWAssesment"), "Family in debt.");
    EXPECT_EQ(findings->data("texts").text("txtSWRecommendations"), "Refer to the sponsors.");
    EXPECT_GT(findings->pageCount(), 0);
}
