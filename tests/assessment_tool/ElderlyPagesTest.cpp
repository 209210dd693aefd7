// The elderly pages: what each page stores, the silent save of the page left,
// the menu's colours, the load of stored texts, the statement the tool's
// save-all sends, and the page saves inside the save-all.
#include "AssessmentToolTestSupport.h"
#include "LabelMouse.h"

#include "platform/report/Report.h"
#include "shell/AppPath.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>

using namespace tooltest;

namespace {

// Builds the control-array member name from a base name and an index, as the child tests do.
QString name(const char* base, int i) { return Form::indexedName(QLatin1String(base), i); }

class ElderlyPages : public AssessmentToolTest {
protected:
    const QString hosp = QStringLiteral("09100002");
    const QString adm = QStringLiteral("880002");

    void SetUp() override
    {
        // A 72-year-old patient with one admission; the admission flag is passed as false.
        addPatient(hosp, 72);
        addAdmission(hosp, adm, false);
    }

    WindowDriver openEditable(const QString& h, const QString& a)
    {
        // Opens in mode "C", clicks button 1 and shows the elderly tab, so the pages can be edited
        // and saved.
        WindowDriver w = open("C", h, a);
        w.click(button(1));
        w.find<QTabWidget>("tabATMainTab")->setCurrentIndex(frmAssesmentTool::TabElderly);
        return w;
    }
    WindowDriver openEditable() { return openEditable(hosp, adm); }
    void menu(WindowDriver& w, int page)
    {
        // Double-clicks menu label `page`, where labels 0 to 15 are pages A to P. That page's own
        // Save is cmSaveText(page + 1), and it stores Text(page + 1): label 14 is page O, saved by
        // cmSaveText(15) into Text15.
        mouseOn(w.find(name("lblATElderMenu", page)), QEvent::MouseButtonDblClick);
    }
    QString stored(int n, const QString& idNum = QString())
    {
        Recordset rs = db().open(sql(QStringLiteral("SELECT Text%1 FROM QEL..tbQELElder_AT_Data "
                                                    "WHERE HospNum = ? AND IdNum = ?")
                                         .arg(n),
                                     {hosp, idNum.isEmpty() ? adm : idNum}));
        // Returns "<no row>" when there is no row and "<null>" when the column is null, so a page
        // never saved can be told apart from one saved empty.
        if (rs.eof())
            return QStringLiteral("<no row>");
        return rs.value(0).isNull() ? QStringLiteral("<null>") : rs.text(QStringLiteral("Text%1").arg(n));
    }
    QColor colour(WindowDriver& w, int label)
    {
        // The Window colour is the label's background; the page chosen is shown in (255, 255, 192)
        // and the others in white.
        return w.find<QLabel>(name("lblATElderMenu", label))->palette().color(QPalette::Window);
    }
};

} // namespace

TEST_F(ElderlyPages, PagesPackTheirAnswersInOrder)
{
    WindowDriver w = openEditable();
    menu(w, 1);
    w.type(name("txtATElderB", 0), "many friends");
    w.type(name("txtATElderB", 2), "lost a pet");
    w.click(name("cmSaveText", 2));
    // Every packed value starts with a bar, so page B's three texts, with the middle one empty,
    // become "|many friends||lost a pet".
    EXPECT_EQ(stored(2), "|many friends||lost a pet");

    menu(w, 14);
    w.check(name("chkATElderO", 0));
    w.check(name("chkATElderO", 14));
    w.click(name("cmSaveText", 15));
    EXPECT_EQ(stored(15), "|1|0|0|0|0|0|0|0|0|0|0|0|0|0|1");

    menu(w, 3);  // page D: no living arrangement chosen
    w.type(name("txtATElderD", 7), "yes");
    w.click(name("cmSaveText", 4));
    // Page D packs eight texts, then the chosen option's index. With no option chosen the last
    // value is empty; option 3 makes it "3".
    EXPECT_EQ(stored(4), QString("|").repeated(8) + "yes|");
    w.check(name("optATElderD1", 3));
    w.click(name("cmSaveText", 4));
    EXPECT_EQ(stored(4), QString("|").repeated(8) + "yes|3");

    menu(w, 6);  // page G: fifteen texts, then six ticks
    w.check(name("chkATElderGK", 5));
    w.click(name("cmSaveText", 7));
    EXPECT_EQ(stored(7), QString("|").repeated(15) + "|0|0|0|0|0|1");

    // Page A has nine empty texts, and it was stored when the menu left it.
    EXPECT_EQ(stored(1), QString("|").repeated(9));  // page A was left empty, and saved all the same
    EXPECT_EQ(stored(3), "<null>");     // never shown, never saved
    EXPECT_EQ(count("SELECT count(*) FROM QEL..tbQELElder_AT_Data WHERE HospNum = ?", {hosp}), 1);
    // Only the five button clicks raised prompts; the silent saves made on each page switch raised
    // none.
    EXPECT_EQ(messages.prompts(), QStringList(5, "Data successfully saved!"));
}

TEST_F(ElderlyPages, TheMenuSavesThePageLeftSilentlyAndColoursTheChoice)
{
    WindowDriver w = openEditable();
    EXPECT_EQ(w.find<QLabel>(name("lblATElderMenu", 14))->text(), "O. Asses for Dementia Indicators");
    EXPECT_EQ(colour(w, 0), QColor(255, 255, 255));
    w.type(name("txtATElderA", 8), "daughter, 0917");
    menu(w, 2);

    EXPECT_EQ(w.find<QTabWidget>("tabATElder")->currentIndex(), 2);
    // The ninth text of page A, index 8, holds the contact, so eight empty values come first.
    EXPECT_EQ(stored(1), QString("|").repeated(8) + "|daughter, 0917");
    EXPECT_EQ(messages.count(), 0);
    // The flag is false again after the silent save.
    EXPECT_FALSE(tool()->blnNoSaveMessage);
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(colour(w, k), k == 2 ? QColor(255, 255, 192) : QColor(255, 255, 255)) << k;

    // Choosing a tab directly saves the page left too, even unchanged.
    w.find<QTabWidget>("tabATElder")->setCurrentIndex(5);
    // Moving from tab 2 to tab 5 saves page C as twelve empty texts.
    EXPECT_EQ(stored(3), QString("|").repeated(12));
    EXPECT_EQ(messages.count(), 0);

    // The page's own button says so.
    w.click(name("cmSaveText", 6));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().prompt, "Data successfully saved!");
    EXPECT_EQ(messages.last().icon(), Msg::Information);
    EXPECT_EQ(messages.last().title, applicationTitle());
}

TEST_F(ElderlyPages, ABarCannotBeTypedIntoAPackedPageButTheStatementKeepsIt)
{
    WindowDriver w = openEditable();
    w.type(name("txtATElderA", 0), "son|daughter");
    // The bar is dropped from the single-line and the multi-line answers of packed pages alike.
    // Page P's statement is stored whole as Text16, so it keeps the bar.
    EXPECT_EQ(w.text(name("txtATElderA", 0)), "sondaughter");
    menu(w, 2);
    w.type(name("txtATElderC", 11), "calm | tired");  // a multi-line answer
    EXPECT_EQ(w.find<QPlainTextEdit>(name("txtATElderC", 11))->toPlainText(), "calm  tired");
    menu(w, 15);
    w.type("rtfElderlyForm", "a|b");
    EXPECT_EQ(w.find<QPlainTextEdit>("rtfElderlyForm")->toPlainText(), "a|b");
}

TEST_F(ElderlyPages, QuotesAreStoredAsBackQuotesAndTheStatementKeepsThem)
{
    WindowDriver w = openEditable();
    w.type(name("txtATElderA", 2), "widow's pension");
    menu(w, 15);
    w.type("rtfElderlyForm", "She's cared for by her son's family.");
    w.click(name("cmSaveText", 16));
    EXPECT_EQ(messages.prompts(), QStringList{"Data successfully saved!"});

    EXPECT_EQ(stored(1), "|||widow`s pension||||||");
    EXPECT_EQ(stored(16), "She`s cared for by her son`s family.");
    // Both stored texts have their apostrophes turned into backquotes, while the tool's statement
    // variable keeps the text as typed.
    EXPECT_EQ(tool()->strElderAssesmentText, "She's cared for by her son's family.");

    tool()->unload();
    WindowDriver again = open("C", hosp, adm);
    // A reload shows the backquotes; they are not turned back into apostrophes.
    EXPECT_EQ(again.text(name("txtATElderA", 2)), "widow`s pension");
    EXPECT_EQ(again.find<QPlainTextEdit>("rtfElderlyForm")->toPlainText(), "She`s cared for by her son`s family.");
}

TEST_F(ElderlyPages, StoredPagesLoadWhatTheyCanRead)
{
    // Text4 stores option index 7, beyond the option buttons. Text12 holds only two values, and
    // Text14's second tick is 'x'. The other admission stores option 2.
    run("INSERT INTO QEL..tbQELElder_AT_Data (HospNum, IdNum, Text2, Text4, Text12, Text14, Text15) "
        "VALUES (?, ?, '|many friends||lost a pet', '|alone||||||||7', '|eats|', '|1|x', ?)",
        {hosp, adm, "|1|0|0|0|0|0|0|0|0|0|0|0|0|0|1"});
    run("INSERT INTO QEL..tbQELElder_AT_Data (HospNum, IdNum, Text4) VALUES (?, '880003', '|||||||||2')", {hosp});
    WindowDriver w = open("C", hosp, adm);
    EXPECT_EQ(w.text(name("txtATElderB", 0)), "many friends");
    EXPECT_EQ(w.text(name("txtATElderB", 1)), "");
    EXPECT_EQ(w.text(name("txtATElderB", 2)), "lost a pet");
    EXPECT_EQ(w.text(name("txtATElderD", 0)), "alone");
    for (int i = 0; i < 5; ++i)  // an index no button has chooses none
        EXPECT_FALSE(w.isChecked(name("optATElderD1", i))) << i;
    EXPECT_EQ(w.text(name("txtATElderL", 0)), "eats");  // the text ends early: the rest stays as designed
    EXPECT_EQ(w.text(name("txtATElderL", 1)), "");
    EXPECT_TRUE(w.isChecked(name("chkATElderN1", 0)));
    // Only "1" ticks a box, so the 'x' leaves check 1 clear.
    EXPECT_FALSE(w.isChecked(name("chkATElderN1", 1)));
    EXPECT_TRUE(w.isChecked(name("chkATElderO", 0)));
    EXPECT_FALSE(w.isChecked(name("chkATElderO", 7)));
    EXPECT_TRUE(w.isChecked(name("chkATElderO", 14)));
    EXPECT_EQ(messages.count(), 0);
    tool()->unload();

    WindowDriver other = open("C", hosp, "880003");
    EXPECT_TRUE(other.isChecked(name("optATElderD1", 2)));
    EXPECT_EQ(other.text(name("txtATElderB", 0)), "");
}

TEST_F(ElderlyPages, TheStatementNeverCrossesToAnotherPatient)
{
    run("INSERT INTO QEL..tbQELElder_AT_Data (HospNum, IdNum, Text16) VALUES (?, ?, 'First patient`s statement')",
        {hosp, adm});
    addPatient("09100003", 80);
    addAdmission("09100003", "880009", false);

    open("C", hosp, adm);
    EXPECT_EQ(tool()->strElderAssesmentText, "First patient`s statement");
    tool()->unload();
    open("C", "09100003", "880009");
    // The statement variable is set again on every open. Another patient, or mode "B", which has
    // no elderly pages, leaves it empty.
    EXPECT_EQ(tool()->strElderAssesmentText, "");
    tool()->unload();
    open("B", hosp, adm);  // no elderly pages in the adult mode
    EXPECT_EQ(tool()->strElderAssesmentText, "");
}

TEST_F(ElderlyPages, OutsideTheElderlyModeAPageChangeSavesNothing)
{
    WindowDriver w = open("B", hosp, adm);
    // The flag is cleared first, so setting it is what the tab change can be seen to do.
    tool()->blnNoSaveMessage = false;
    w.find<QTabWidget>("tabATElder")->setCurrentIndex(4);
    EXPECT_TRUE(tool()->blnNoSaveMessage);
    EXPECT_EQ(count("SELECT count(*) FROM QEL..tbQELElder_AT_Data WHERE HospNum = ?", {hosp}), 0);
}

TEST_F(ElderlyPages, TheSaveAllSavesEveryPageSilently)
{
    WindowDriver w = openEditable();
    w.type(name("txtATElderA", 0), "pension");
    menu(w, 15);
    w.type("rtfElderlyForm", "Needs a caregiver.");
    // Before the save-all only one row exists, written when page A was left.
    EXPECT_EQ(count("SELECT count(*) FROM QEL..tbQELElder_AT_Data WHERE HospNum = ?", {hosp}), 1);  // page A, left for page P
    w.click(button(0));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().prompt, "Data successfully saved!");
    for (int n = 1; n <= 16; ++n)
        EXPECT_NE(stored(n), "<null>") << n;
    EXPECT_EQ(stored(1), "|pension||||||||");
    // Text14 holds 27 unticked checks.
    EXPECT_EQ(stored(14), QString("|0").repeated(27));
    EXPECT_EQ(tool()->strElderAssesmentText, "Needs a caregiver.");
    EXPECT_FALSE(tool()->blnNoSaveMessage);
    // Both flags are back to false after the save-all.
    EXPECT_FALSE(tool()->blnSaveMsg);
}

TEST_F(ElderlyPages, AFailingPageRollsBackTheSaveAll)
{
    // The trigger refuses any update of Text9, which is page I's column.
    run("CREATE TRIGGER trRefuseElder BEFORE UPDATE OF Text9 ON tbQELElder_AT_Data "
        "BEGIN SELECT RAISE(ABORT, 'page I is locked'); END");
    WindowDriver w = openEditable();
    w.type(name("txtATElderA", 0), "pension");
    w.click(button(0));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().prompt.contains("page I is locked"));
    // The whole save-all is undone: not even the row holding page A's answers remains. The error
    // text reaches the one prompt shown.
    EXPECT_EQ(count("SELECT count(*) FROM QEL..tbQELElder_AT_Data WHERE HospNum = ?", {hosp}), 0);
    EXPECT_FALSE(tool()->blnSaveMsg);
    EXPECT_FALSE(tool()->blnNoSaveMessage);
}

TEST_F(ElderlyPages, TheTemplatesPrintEachQuestionWithItsAnswer)
{
    run("INSERT INTO QEL..tbQELElder_AT_Data (HospNum, IdNum, Text2, Text4, Text12, Text15, Text16) "
        "VALUES (?, ?, '|many friends||lost a pet', '|alone||||||||4', ?, ?, 'Needs a caregiver.')",
        {hosp, adm, "|||||1|0|0|0|0|0|0|0|0|0|1|0|0|0|0|0|0|0|0|1", "|1|0|0|0|0|0|0|0|0|0|0|0|0|0|1"});
    // Every report row is keyed by "PageTitle / Question", so the checks below do not depend on
    // row order.
    auto answers = [](Report& report) {
        QMap<QString, QString> byQuestion;
        Recordset rows = report.data("pages");
        for (; !rows.eof(); rows.moveNext())
            byQuestion[rows.text("PageTitle") + " / " + rows.text("Question")] = rows.text("Answer");
        return byQuestion;
    };
    auto first = Report::open(AppPath() + "/Reports/AssessmentForElderly2.rpt");
    first->setParameterValues({hosp, adm});
    first->run(db());
    const QMap<QString, QString> a = answers(*first);
    EXPECT_EQ(a.value("B. Other Support System / 1. What kind of friend network do they have?"), "many friends");
    EXPECT_EQ(a.value("B. Other Support System / 3. Have there been any recent losses? People, pets, jobs, "
                      "abilities/functioning, etc."),
              "lost a pet");
    // The stored option 4 prints as its caption.
    EXPECT_EQ(a.value("D. Living Situation / 1. Type of Living Arrangement:"), "Institutionalized");
    EXPECT_EQ(a.value("D. Living Situation / 2. Who do they live with?"), "alone");
    EXPECT_TRUE(a.contains("H. Spiritual/Religious Preferences / b. Is the patient spiritual?"));
    EXPECT_FALSE(a.contains("I. Work History / b. Did they enjoy their work?"));
    EXPECT_GT(first->pageCount(), 0);

    auto second = Report::open(AppPath() + "/Reports/AssessmentForElderly3.rpt");
    second->setParameterValues({hosp, adm});
    second->run(db());
    const QMap<QString, QString> b = answers(*second);
    // The ticked answers are joined with ", "; they are compared as sets, so their order does not
    // matter.
    const QStringList adl = b.value("L. Independence Level / e. What ADL's are they able to participate in?").split(", ");
    EXPECT_EQ(QSet<QString>(adl.begin(), adl.end()),
              (QSet<QString>{"Eating/Meal Preparation", "Medication Management"}));
    EXPECT_EQ(b.value("L. Independence Level / f. Do they have any of these services to participate in?"), "Other");
    const QStringList ticked = b.value("O. Asses for Dementia Indicators / Indicators").split(", ");
    EXPECT_EQ(QSet<QString>(ticked.begin(), ticked.end()), (QSet<QString>{"Inability to be alone", "Family Concerns?"}));
    EXPECT_EQ(second->data("statement").text("Text16"), "Needs a caregiver.");
    EXPECT_GT(second->pageCount(), 0);
}
