// The patient list: which procedure it calls with which values, what it shows,
// and the current patient it holds.
#include "ShellTestSupport.h"

#include "support/EmbeddedServer.h"
#include "support/ScriptedMessages.h"

#include <QClipboard>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>

using namespace shelltest;

namespace {

// The bare procedure name that the fake's lookups take; other tests look the same procedure up by
// its full text with the "QEL.." prefix.
const QString kIn = QStringLiteral("sp_QEL_LoadInPatient");
const QString kAll = QStringLiteral("sp_QEL_LoadAllServicePatient");

// Builds the three values in the order every search procedure receives them: hospital number, last
// name, then the admission number from txtIdNum.
QVariantList values(const char* hosp, const char* last, const char* adm)
{
    return {QString::fromUtf8(hosp), QString::fromUtf8(last), QString::fromUtf8(adm)};
}

// clickRow presses at a row's position inside the viewport, the way a user picks a row. clickItem,
// used elsewhere, finds the row by the text of its first column instead.
class PatientList : public ShellWindowTest {
protected:
    ReportListView* view() { return list()->lvwSearchPatient(); }
    void clickRow(int row) { click(view()->viewport(), rowPoint(view(), row)); }
};

// With nothing typed, start-up runs exactly one in-patient search, passing three empty values as a
// stored procedure.
TEST_F(PatientList, StartsWithInPatientsOnEmptyValues)
{
    start();
    ASSERT_EQ(fake.callsTo(kIn).size(), 1);
    EXPECT_TRUE(fake.callsTo(kIn).at(0).isProcedure());
    EXPECT_EQ(fake.callsTo(kIn).at(0).values(), values("", "", ""));
    EXPECT_TRUE(list()->optPatientType(0)->isChecked());
    // The checked option and the stored type disagree until an option is clicked; the next test
    // shows that a click sets the type to the option's index.
    EXPECT_EQ(list()->PatientType(), "2");  // never set: reads "2"
    WindowDriver w = listWindow();
    EXPECT_FALSE(w.isEnabled("lvwSearchPatient"));  // nothing found
    EXPECT_EQ(w.text("lblRecCount"), "Total No. of Records: 0");
    EXPECT_FALSE(w.isVisible("pbProgress"));
    // Twelve columns. The header texts keep their padding blanks, so comparisons must include
    // them.
    EXPECT_EQ(view()->columnCount(), 12);
    EXPECT_EQ(view()->columnHeader(7), " Classification  ");
}

TEST_F(PatientList, EachOptionSearchesWithItsProcedureAndTheTrimmedBoxes)
{
    // Pairs each option index with the full text of the procedure that its search calls.
    const struct {
        int option;
        const char* procedure;
    } cases[] = {{0, "QEL..sp_QEL_LoadInPatient"},
                 {1, "QEL..sp_QEL_LoadOutPatient"},
                 {2, "QEL..sp_QEL_LoadAllServicePatient"},
                 {3, "QEL..sp_QEL_LoadERPatient"}};
    start();
    WindowDriver w = listWindow();
    // The leading blank here and the trailing blanks on the next line are trimmed before the
    // search. The lower-case last name is upper-cased as it is typed, so each call carries
    // "00100001", "DELA CRUZ", "240101".
    w.type("txtHospNum", " 00100001");
    w.type("txtIdNum", "240101  ");
    w.type("txtLastname", "dela cruz");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.procedure);
        // Clearing before each option means the counts below cover only that option's two
        // searches.
        fake.clearCalls();
        w.click(QStringLiteral("optPatientType(%1)").arg(c.option));  // an option click searches at once
        EXPECT_EQ(list()->PatientType(), QString::number(c.option));
        w.click("cmdSearch");
        const QList<FakeCall> calls = fake.callsTo(QString::fromLatin1(c.procedure));
        // Two calls: one from the option click and one from cmdSearch. On failure the whole trail
        // of calls is printed.
        ASSERT_EQ(calls.size(), 2) << fake.trail().join('\n').toStdString();
        for (const FakeCall& call : calls)
            EXPECT_EQ(call.values(), values("00100001", "DELA CRUZ", "240101"));
        // Nothing else reached the fake, neither another procedure nor a plain query.
        EXPECT_EQ(fake.calls().size(), 2);
    }
}

TEST_F(PatientList, AllPatientsNeedsAValueExceptOnEnter)
{
    start();
    WindowDriver w = listWindow();
    ScriptedMessages messages;
    // On the all-patients option, both the option click and cmdSearch run the empty-box check.
    // Each shows one notice, which is why two notices appear and no call reaches the procedure.
    w.click("optPatientType(2)");
    w.click("cmdSearch");
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.last().prompt, "Please specify a search parameter.");
    EXPECT_EQ(messages.last().icon(), Msg::Information);
    EXPECT_EQ(messages.last().title, applicationTitle());
    EXPECT_TRUE(fake.callsTo(kAll).isEmpty());

    // Enter searches whatever the boxes hold, without the check
    w.key("txtLastname", Qt::Key_Return);
    // Enter skips the check, so the procedure runs with three empty values.
    ASSERT_EQ(fake.callsTo(kAll).size(), 1);
    EXPECT_EQ(fake.callsTo(kAll).at(0).values(), values("", "", ""));

    // blanks count as a value for the check, and reach the procedure as nothing
    w.type("txtIdNum", "   ");
    w.click("cmdSearch");
    ASSERT_EQ(fake.callsTo(kAll).size(), 2);
    EXPECT_EQ(fake.callsTo(kAll).at(1).values(), values("", "", ""));
    // The search with blanks passed the check, so no third notice appeared.
    EXPECT_EQ(messages.count(), 2);
}

// Each Enter searches and empties the other number box: Enter in the hospital number box clears
// the admission number, Enter in txtIdNum clears the hospital number, and Enter in the last-name
// box clears both.
TEST_F(PatientList, EnterEmptiesTheOtherNumbersAndSearches)
{
    start();
    WindowDriver w = listWindow();
    // Drops the start-up search so that the three calls counted at the end come from the three
    // Enters.
    fake.clearCalls();
    list()->setHospNum(QStringLiteral("H"));
    list()->setIDNUM(QStringLiteral("I"));
    w.key("txtHospNum", Qt::Key_Return);
    EXPECT_EQ(list()->IDNUM(), "");
    EXPECT_EQ(list()->HospNum(), "H");
    list()->setIDNUM(QStringLiteral("I"));
    w.key("txtIdNum", Qt::Key_Enter);
    EXPECT_EQ(list()->HospNum(), "");
    EXPECT_EQ(list()->IDNUM(), "I");
    list()->setHospNum(QStringLiteral("H"));
    w.key("txtLastname", Qt::Key_Return);
    EXPECT_EQ(list()->HospNum(), "");
    EXPECT_EQ(list()->IDNUM(), "");
    EXPECT_EQ(fake.callsTo(kIn).size(), 3);
}

TEST_F(PatientList, TypedKeysGoInUpperCaseWithBackQuotesPastedTextAsItIs)
{
    start();
    WindowDriver w = listWindow();
    w.type("txtLastname", "o'brien-dy 2");
    // Typed keys are upper-cased, and an apostrophe becomes a back-quote.
    EXPECT_EQ(w.text("txtLastname"), "O`BRIEN-DY 2");
    w.type("txtHospNum", "abc'");
    EXPECT_EQ(w.text("txtHospNum"), "ABC`");

    // Empties both boxes so that only the pasted last name reaches the search.
    w.type("txtHospNum", "");
    w.type("txtLastname", "");
    QApplication::clipboard()->setText(QStringLiteral("d'angelo' OR '1'='1"));
    // Ctrl+V inserts the clipboard text without the typed-key conversion, keeping its case and its
    // quotes.
    w.key("txtLastname", Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w.text("txtLastname"), "d'angelo' OR '1'='1");
    fake.clearCalls();
    w.click("cmdSearch");
    ASSERT_EQ(fake.calls().size(), 1);
    EXPECT_TRUE(fake.calls().at(0).isProcedure());
    // The pasted text goes to the procedure as a value, unchanged, quotes included.
    EXPECT_EQ(fake.calls().at(0).values(), values("", "d'angelo' OR '1'='1", ""));
}

TEST_F(PatientList, PickingARowMakesItTheCurrentPatient)
{
    // answer (unlike answerOnce) gives these three rows to every in-patient search in the test.
    fake.answer(kIn, patientRows(threePatients()));
    start();
    WindowDriver w = listWindow();
    // filled while loading: shown, counted, not yet picked
    EXPECT_EQ(w.rowCount("lvwSearchPatient"), 3);
    EXPECT_EQ(w.text("lblRecCount"), "Total No. of Records: 3");
    EXPECT_FALSE(w.isVisible("pbProgress"));
    EXPECT_EQ(list()->HospNum(), "");
    // Admission dates show as year/month/day with a 24-hour time, so 23:40:15 stays as it is.
    EXPECT_EQ(w.cell("lvwSearchPatient", 0, 2), "2024/06/01 08:05:00");
    EXPECT_EQ(w.cell("lvwSearchPatient", 1, 2), "2024/06/14 23:40:15");
    // Column 9 shows whatever text the recordset gives for a date. Column 11 holds the age.
    EXPECT_EQ(w.cell("lvwSearchPatient", 0, 9), Recordset::toText(QDateTime(QDate(2024, 6, 5), QTime(10, 0))));
    EXPECT_EQ(w.cell("lvwSearchPatient", 0, 11), "40");
    // Row 2 is the patient without a middle name, so column 5 is blank; picking that patient gives
    // the name with a trailing blank checked below.
    EXPECT_EQ(w.cell("lvwSearchPatient", 2, 5), "");

    // This item's enabled state follows the picked patient's visit number.
    QAction* datasheet = frame()->menuItem("mnuViewPatientDatasheet");
    // Picking fills every property of the current patient from the row's cells.
    w.clickItem("lvwSearchPatient", "0000123B");
    EXPECT_EQ(list()->IDNUM(), "0000123B");
    EXPECT_EQ(list()->HospNum(), "00100003");
    EXPECT_EQ(list()->RoomID(), "ER-03");
    EXPECT_EQ(list()->PatientName(), "DELA CRUZ, MARIA ");  // no middle name: a trailing blank
    EXPECT_EQ(list()->QELID(), "2024-000017");
    // This patient's row has no billing date, so Billdate is empty. The other patient's billing
    // date comes back as the recordset's date text.
    EXPECT_EQ(list()->Billdate(), "");
    EXPECT_FALSE(datasheet->isEnabled());  // a visit number is not numeric

    w.clickItem("lvwSearchPatient", "240101");
    EXPECT_EQ(list()->PatientName(), "SANTOS, JUAN REYES");
    EXPECT_EQ(list()->Billdate(), Recordset::toText(QDateTime(QDate(2024, 6, 5), QTime(8, 30))));
    EXPECT_EQ(list()->QELID(), "");
    // A purely numeric admission number enables the datasheet item.
    EXPECT_TRUE(datasheet->isEnabled());
}

// A highlighted row is always the current patient: after any fill nothing is
// highlighted and nobody is current until the user picks a row.
TEST_F(PatientList, AfterAFillNothingIsHighlightedUntilTheUserPicksARow)
{
    fake.answer(kIn, patientRows(threePatients()));
    start();
    WindowDriver w = listWindow();
    QAction* datasheet = frame()->menuItem("mnuViewPatientDatasheet");
    // Asserts that the list still shows three rows, that no row is highlighted, and that both
    // numbers are empty. The argument names the step in the failure trace.
    auto expectNoneCurrent = [&](const char* after) {
        SCOPED_TRACE(after);
        EXPECT_EQ(w.rowCount("lvwSearchPatient"), 3);
        EXPECT_EQ(view()->selectedRow(), -1);
        EXPECT_EQ(list()->IDNUM(), "");
        EXPECT_EQ(list()->HospNum(), "");
    };
    expectNoneCurrent("start-up");

    clickRow(1);
    EXPECT_EQ(view()->selectedRow(), 1);
    EXPECT_EQ(list()->IDNUM(), "240102");
    // moving the highlight with the keys moves the current patient with it
    w.key("lvwSearchPatient", Qt::Key_Down);
    EXPECT_EQ(view()->selectedRow(), 2);
    // The Down key moved the current patient to row 2. Its non-numeric number disables the
    // datasheet item again.
    EXPECT_EQ(list()->IDNUM(), "0000123B");
    EXPECT_EQ(list()->HospNum(), "00100003");
    EXPECT_FALSE(datasheet->isEnabled());

    // A search refills the list. Refilling clears both the highlight and the current patient.
    w.click("cmdSearch");
    EXPECT_EQ(view()->window()->focusWidget(), view());  // the list still takes the focus
    expectNoneCurrent("search");

    clickRow(0);
    ASSERT_EQ(list()->IDNUM(), "240101");
    // Enter in a box searches too, with the same clearing.
    w.key("txtHospNum", Qt::Key_Return);
    expectNoneCurrent("Enter in a box");

    clickRow(0);
    list()->Global_Load_PatientList();  // as a task window refreshes the list when it closes
    // A refill that still lists the picked patient keeps that row highlighted and keeps the
    // patient current.
    EXPECT_EQ(view()->selectedRow(), 0) << "the patient still listed stays current";
    EXPECT_EQ(list()->IDNUM(), "240101");
    // mid(1) drops 240101, the patient picked in row 0, from the next refill.
    fake.answer(kIn, patientRows(threePatients().mid(1)));
    list()->Global_Load_PatientList();
    EXPECT_EQ(w.rowCount("lvwSearchPatient"), 2);
    EXPECT_EQ(view()->selectedRow(), -1) << "gone from the list: nobody current";
    EXPECT_EQ(list()->IDNUM(), "");
    EXPECT_EQ(list()->HospNum(), "");
    // Restores all three rows and refills, so the last step starts from the full list.
    fake.answer(kIn, patientRows(threePatients()));
    w.click("cmdSearch");

    clickRow(2);
    // A right press with a patient picked pops up the File menu. It is hidden here so it does not
    // stay open.
    sendMouse(view()->viewport(), QEvent::MouseButtonPress, rowPoint(view(), 0), Qt::RightButton);
    frame()->menu("mnuFile")->hide();
    EXPECT_EQ(view()->selectedRow(), 2);  // the right button picks nothing
    EXPECT_EQ(list()->IDNUM(), "0000123B");
}

TEST_F(PatientList, ASearchWithoutRowsCountsNoneAndDisablesTheList)
{
    // Only the start-up search gets rows; the search at cmdSearch gets none.
    fake.answerOnce(kIn, patientRows(threePatients()));
    start();
    WindowDriver w = listWindow();
    clickRow(0);
    ASSERT_EQ(list()->IDNUM(), "240101");
    w.click("cmdSearch");
    EXPECT_EQ(w.rowCount("lvwSearchPatient"), 0);
    EXPECT_FALSE(w.isEnabled("lvwSearchPatient"));
    EXPECT_EQ(w.text("lblRecCount"), "Total No. of Records: 0");
    EXPECT_EQ(list()->IDNUM(), "");
    EXPECT_EQ(list()->HospNum(), "");

    // a click on the empty list says why nothing can be picked
    ScriptedMessages messages;
    // Any point inside the empty viewport will do.
    click(view()->viewport(), QPoint(20, 20));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().prompt, "No records found!\nSorry you can't proceed!");
    EXPECT_EQ(messages.last().icon(), Msg::Information);
    EXPECT_EQ(messages.last().title, applicationTitle());
    EXPECT_EQ(list()->IDNUM(), "");
}

TEST_F(PatientList, TheClassListSearchesTheUnitsPatientsAndSetsType5)
{
    Recordset classRows = patientRows(threePatients());
    // The class-list procedure gets the same three rows that the in-patient lists use.
    fake.answer("sp_QEL_LoadQELPatient", classRows);
    start();
    WindowDriver w = listWindow();
    // Typed with a trailing blank, which the search trims to "DELA".
    w.type("txtLastname", "dela ");
    EXPECT_EQ(list()->PatientType(), "2");
    fake.clearCalls();
    // The link runs one search on the class-list procedure, sets the type to "5", and leaves
    // option 0 checked.
    click(w.find<QLabel>("lblQEL"));
    ASSERT_EQ(fake.calls().size(), 1);
    EXPECT_EQ(fake.calls().at(0).text(), "QEL..sp_QEL_LoadQELPatient");
    EXPECT_EQ(fake.calls().at(0).values(), values("", "DELA", ""));
    EXPECT_EQ(list()->PatientType(), "5");
    EXPECT_TRUE(list()->optPatientType(0)->isChecked());
    // the date as the other lists show it, no billing date or age
    EXPECT_EQ(w.cell("lvwSearchPatient", 0, 2), "2024/06/01 08:05:00");
    EXPECT_EQ(w.cell("lvwSearchPatient", 0, 10), "");
    EXPECT_EQ(w.cell("lvwSearchPatient", 0, 11), "");
    clickRow(0);
    EXPECT_EQ(list()->IDNUM(), "240101");
    // In this list even 240101, who had a billing date in the in-patient list, gets an empty
    // Billdate, because column 10 is blank.
    EXPECT_EQ(list()->Billdate(), "");

    // the link takes no focus: with the list holding it, nobody is picked until a click
    click(w.find<QLabel>("lblQEL"));
    EXPECT_EQ(list()->IDNUM(), "");
    EXPECT_EQ(list()->HospNum(), "");
    clickRow(2);
    EXPECT_EQ(list()->IDNUM(), "0000123B");
}

TEST_F(PatientList, TheClassListSortsAdmissionDatesAsDates)
{
    // One day's admissions, morning and afternoon, and one of the day before.
    const QDate day(2026, 12, 12);
    // The six rows differ only in admission number and admission time; every other field is fixed.
    QList<PatientRow> rows;
    const QList<std::pair<const char*, QDateTime>> stays{
        {"261201", QDateTime(day, QTime(9, 15))},  {"261202", QDateTime(day, QTime(8, 15))},
        {"261203", QDateTime(day, QTime(18, 0))},  {"261204", QDateTime(day, QTime(16, 43))},
        {"261205", QDateTime(day, QTime(10, 15))}, {"261206", QDateTime(day.addDays(-1), QTime(23, 5))}};
    for (const auto& [idNum, admitted] : stays)
        rows.append({idNum, "00100001", admitted, "SANTOS", "JUAN", "REYES", "WARD 2", "2024-000017", "", {}, {}, 40});
    fake.answer("sp_QEL_LoadQELPatient", patientRows(rows));
    start();
    WindowDriver w = listWindow();
    click(w.find<QLabel>("lblQEL"));
    ASSERT_EQ(w.rowCount("lvwSearchPatient"), 6);
    // Row 2 holds the third stay, so the list keeps the order in which the rows arrived.
    EXPECT_EQ(w.cell("lvwSearchPatient", 2, 2), "2026/12/12 18:00:00");

    clickHeader(view(), 2);  // " Adm.Date", descending first
    // Descending by real date and time: 18:00, 16:43, 10:15, 09:15, 08:15 on the 12th, then 23:05
    // on the 11th. The latest clock time still comes last because its day is earlier.
    EXPECT_EQ(w.items("lvwSearchPatient"), (QStringList{"261203", "261204", "261205", "261201", "261202", "261206"}));
    clickHeader(view(), 2);
    // The second click gives the exact reverse.
    EXPECT_EQ(w.items("lvwSearchPatient"), (QStringList{"261206", "261202", "261201", "261205", "261204", "261203"}));
}

TEST_F(PatientList, UnloadingForgetsThePatientButKeepsTypeAndBillingDate)
{
    // Only the out-patient procedure gets rows here. Option 1 searches it at once.
    fake.answer("sp_QEL_LoadOutPatient", patientRows(threePatients()));
    start();
    WindowDriver w = listWindow();
    w.click("optPatientType(1)");
    w.clickItem("lvwSearchPatient", "240101");
    // Guards the comparison below, which would mean nothing against an empty billing date.
    ASSERT_FALSE(list()->Billdate().isEmpty());
    const QString billdate = list()->Billdate();
    // cmdClose unloads the list.
    w.click("cmdClose");
    EXPECT_FALSE(list()->isLoaded());
    EXPECT_EQ(list()->IDNUM(), "");
    EXPECT_EQ(list()->HospNum(), "");
    EXPECT_EQ(list()->RoomID(), "");
    EXPECT_EQ(list()->QELID(), "");
    EXPECT_EQ(list()->PatientName(), "");
    // The type chosen with option 1 and the billing date survive the unload; the patient's own
    // fields do not.
    EXPECT_EQ(list()->PatientType(), "1");
    EXPECT_EQ(list()->Billdate(), billdate);
    EXPECT_FALSE(list()->isLoaded());  // reading properties does not load it
    // Closing the list leaves the main window loaded.
    EXPECT_TRUE(frame()->isLoaded());
}

TEST_F(PatientList, AHeaderClickTurnsTheOrderAndShowsItsArrow)
{
    fake.answer(kIn, patientRows(threePatients()));
    start();
    WindowDriver w = listWindow();
    clickHeader(view(), 3);  // " Last Name": the order turns from ascending to descending
    EXPECT_EQ(w.items("lvwSearchPatient"), (QStringList{"240101", "0000123B", "240102"}));
    // Only the sorted column shows an arrow; every other column shows "Blank".
    EXPECT_EQ(view()->columnImage(3), "ArrowDown");
    EXPECT_EQ(view()->columnImage(0), "Blank");
    EXPECT_EQ(view()->columnImage(11), "Blank");
    clickHeader(view(), 3);
    EXPECT_EQ(w.items("lvwSearchPatient"), (QStringList{"240102", "0000123B", "240101"}));
    EXPECT_EQ(view()->columnImage(3), "ArrowUp");
    // A first click on another column sorts it descending and moves the arrow there.
    clickHeader(view(), 11);  // ages sort as text
    EXPECT_EQ(w.items("lvwSearchPatient"), (QStringList{"240102", "0000123B", "240101"}));
    EXPECT_EQ(view()->columnImage(11), "ArrowDown");
    EXPECT_EQ(view()->columnImage(3), "Blank");
    // a new search keeps the order
    w.click("cmdSearch");
    EXPECT_EQ(w.items("lvwSearchPatient"), (QStringList{"240102", "0000123B", "240101"}));
}

TEST_F(PatientList, TheSplitterStopsShortOfTheEdges)
{
    start();
    WindowDriver w = listWindow();
    auto* splitter = w.find<QFrame>("imgSplitter");
    auto* dragBar = w.find<QFrame>("picSplitter");
    // The drag bar stays hidden until the splitter is pressed.
    EXPECT_FALSE(dragBar->isVisible());

    // The press shows the bar at the splitter's own x.
    sendMouse(splitter, QEvent::MouseButtonPress, QPoint(1, 5), Qt::LeftButton);
    EXPECT_TRUE(dragBar->isVisible());
    EXPECT_EQ(dragBar->x(), splitter->x());
    // Moves to 400 pixels left of the window's edge, in the splitter's coordinates. The bar stops
    // at 500 twips, which is 500 / 15 = 33 pixels.
    sendMouse(splitter, QEvent::MouseMove, QPoint(-splitter->x() - 400, 5), Qt::LeftButton);
    EXPECT_EQ(dragBar->x(), 500 / 15);  // the bar goes to 500 twips
    sendMouse(splitter, QEvent::MouseButtonRelease, QPoint(-splitter->x() - 400, 5), Qt::LeftButton);
    EXPECT_FALSE(dragBar->isVisible());
    // On release the sides are laid out at 750 twips: the splitter goes to 750 / 15 = 50 pixels,
    // and Frame1 to 830 / 15 = 55 pixels with integer division.
    EXPECT_EQ(splitter->x(), 750 / 15);  // the sides are laid out at 750
    EXPECT_EQ(w.find<QGroupBox>("Frame1")->x(), (750 + 80) / 15);
    QApplication::processEvents();  // the panel's layout settles
    // At the narrowest layout the hospital-number box has no width left.
    EXPECT_EQ(w.find<QLineEdit>("txtHospNum")->width(), 0);

    const int width = list()->window()->width();
    sendMouse(splitter, QEvent::MouseButtonPress, QPoint(1, 5), Qt::LeftButton);
    // Drags far past the right edge. With a width of 1024, the bar stops at round((15360 − 500) /
    // 15) = 991 pixels, and the release puts the splitter at 1024 − 50 = 974.
    sendMouse(splitter, QEvent::MouseMove, QPoint(width * 2, 5), Qt::LeftButton);
    EXPECT_EQ(dragBar->x(), qRound((width * 15 - 500) / 15.0));
    sendMouse(splitter, QEvent::MouseButtonRelease, QPoint(width * 2, 5), Qt::LeftButton);
    EXPECT_EQ(splitter->x(), width - 750 / 15);

    // SizeControls takes the position in twips by reference and raises it to 750 when it is
    // smaller. A value of 3000 is kept, which gives txtLastname (3000 − 750) / 15 = 150 pixels.
    double x = 3000;
    list()->SizeControls(x);
    EXPECT_EQ(x, 3000);
    QApplication::processEvents();
    EXPECT_EQ(w.find<QLineEdit>("txtLastname")->width(), (3000 - 750) / 15);
    x = 100;
    list()->SizeControls(x);
    EXPECT_EQ(x, 750);
}

TEST_F(PatientList, TheRightButtonOffersTheFileMenuForThePatientPicked)
{
    fake.answer(kIn, patientRows(threePatients()));
    start();
    QMenu* file = frame()->menu("mnuFile");
    sendMouse(view()->viewport(), QEvent::MouseButtonPress, rowPoint(view(), 0), Qt::RightButton);
    // The File menu pops up only when a patient is picked.
    EXPECT_FALSE(file->isVisible());  // no patient picked yet

    clickRow(1);
    // With row 1 picked, a right press on row 2 pops up the menu without moving the pick.
    sendMouse(view()->viewport(), QEvent::MouseButtonPress, rowPoint(view(), 2), Qt::RightButton);
    EXPECT_TRUE(file->isVisible());
    file->hide();
    // the right button leaves the row picked as it was
    EXPECT_EQ(view()->selectedRow(), 1);
    EXPECT_EQ(list()->IDNUM(), "240102");
}

TEST_F(PatientList, GlobalLoadSearchesAgainWithTheBoxesAsTheyStand)
{
    fake.answer(kIn, patientRows(threePatients()));
    start();
    WindowDriver w = listWindow();
    // Typed but not searched; Global_Load_PatientList still reads the box.
    w.type("txtHospNum", "00100002");
    // Picking a row does not change the values a refill sends.
    clickRow(1);
    fake.clearCalls();
    list()->Global_Load_PatientList();
    ASSERT_EQ(fake.callsTo(kIn).size(), 1);
    EXPECT_EQ(fake.callsTo(kIn).at(0).values(), values("00100002", "", ""));
}

TEST_F(PatientList, TheLinkLightsUpUnderTheMouse)
{
    start();
    WindowDriver w = listWindow();
    auto* link = w.find<QLabel>("lblQEL");
    // The link's resting text colour. Hovering gives the second colour and an underline; moving
    // over Frame4 restores both.
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0xC0, 0xC0, 0xFF));
    sendMouse(link, QEvent::MouseMove, QPoint(3, 3), Qt::NoButton);
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0xFF, 0xFF, 0x00));
    EXPECT_TRUE(link->font().underline());
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    sendMouse(w.find<QFrame>("Frame4"), QEvent::MouseMove, QPoint(1, 1), Qt::NoButton);
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0xC0, 0xC0, 0xFF));
    EXPECT_FALSE(link->font().underline());
}

// ---- on the embedded server ------------------------------------------------

class PatientListOnServer : public ::testing::Test {
protected:
    // Members are built in declaration order, so the server exists before the session logs on to
    // its database.
    EmbeddedServer server;
    LoggedOnSession session{server.db()};
    Forms registry;

    // Fetches the list through the application's form registry.
    frmListPatient* list() { return forms().get<frmListPatient>(); }
    // Returns the first column of the first row, or a null string when the query finds no rows.
    QString first(const char* statement)
    {
        Recordset rs = server.db().open(sql(QString::fromLatin1(statement)));
        return rs.eof() ? QString() : rs.text(0);
    }
};

TEST_F(PatientListOnServer, ALastNameSearchListsThePatientsStays)
{
    // The first patient by hospital number who has at least one stay, so the search below finds
    // something.
    const QString lastName = first("select LastName from PATIENT_DATA..tbMaster m where exists "
                                   "(select 1 from PATIENT_DATA..tbPatient p where p.HospNum = m.HospNum) "
                                   "order by HospNum limit 1");
    ASSERT_FALSE(lastName.isEmpty());
    // Showing the main window loads the list, which searches in-patients at once.
    forms().get<mdiQEL>()->show();
    WindowDriver w(list()->window());
    // The start-up list holds exactly the stays that have no discharge date.
    const int inHospital = server.db().open(sql("select count(*) from PATIENT_DATA..tbPatient where DcrDate is null")).value(0).toInt();
    EXPECT_EQ(w.rowCount("lvwSearchPatient"), inHospital);

    // Typed in lower case; typing upper-cases it, and Enter searches.
    w.type("txtLastname", lastName.toLower());
    w.key("txtLastname", Qt::Key_Return);
    // Counts every stay whose last name starts with the chosen one, discharged or not. The list
    // must match this count.
    const int expected = server.db().open(sql("select count(*) from PATIENT_DATA..tbPatient p join PATIENT_DATA..tbMaster m "
                                              "on m.HospNum = p.HospNum where m.LastName like ? || '%'", {lastName}))
                             .value(0).toInt();
    ASSERT_GT(expected, 0);
    EXPECT_EQ(w.rowCount("lvwSearchPatient"), expected);
    EXPECT_EQ(w.text("lblRecCount"), QStringLiteral("Total No. of Records: %1").arg(expected));
    for (int r = 0; r < expected; ++r)
        EXPECT_TRUE(w.cell("lvwSearchPatient", r, 3).startsWith(lastName)) << r;
    // nobody is current until a row is picked
    EXPECT_EQ(list()->HospNum(), "");
    // The list's number columns become the current patient's numbers.
    w.clickRow("lvwSearchPatient", 0);
    EXPECT_EQ(list()->IDNUM(), w.cell("lvwSearchPatient", 0, 0));
    EXPECT_EQ(list()->HospNum(), w.cell("lvwSearchPatient", 0, 1));
}

TEST_F(PatientListOnServer, QuotesInPastedTextFindNothingAndBreakNothing)
{
    forms().get<mdiQEL>()->show();
    WindowDriver w(list()->window());
    // Any error notice would raise the count checked after the loop.
    ScriptedMessages messages;  // no error notice may appear
    for (const char* text : {"X' OR '1'='1", "'; DELETE FROM PATIENT_DATA..tbMaster; --", "O'BRIEN"}) {
        // setText bypasses the typed-key conversion, so the quotes reach the search unchanged.
        w.find<QLineEdit>("txtLastname")->setText(QString::fromUtf8(text));
        w.click("cmdSearch");
        // None of these texts matches a last name. The empty result disables the list.
        EXPECT_EQ(w.rowCount("lvwSearchPatient"), 0) << text;
        EXPECT_FALSE(w.isEnabled("lvwSearchPatient"));
    }
    EXPECT_EQ(messages.count(), 0);
    // The master table still has rows after all three searches.
    EXPECT_GT(server.db().open(sql("select count(*) from PATIENT_DATA..tbMaster")).value(0).toInt(), 0);
}

} // namespace

// The progress bar moves with the window's next paint: a search paints
// neither the bar nor the list under it before it returns.
TEST_F(PatientList, ASearchPaintsTheBarAndTheListOnlyWhenTheWindowPaints)
{
    fake.answer(kIn, patientRows(threePatients()));
    start();
    // Lets pending paints finish so the counters see only what the search causes.
    QApplication::processEvents();
    // Counts paint events without ever filtering one out.
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            paints += e->type() == QEvent::Paint;
            return false;
        }
    } listPaints, barPaints;
    auto* bar = list()->window()->findChild<QProgressBar*>(QStringLiteral("pbProgress"));
    ASSERT_TRUE(bar);
    view()->viewport()->installEventFilter(&listPaints);
    bar->installEventFilter(&barPaints);
    // The search runs synchronously. Neither widget got a paint before it returned, and the bar is
    // hidden again by then.
    list()->Global_Load_PatientList();
    EXPECT_EQ(barPaints.paints, 0);
    EXPECT_EQ(listPaints.paints, 0);
    EXPECT_EQ(view()->rowCount(), 3);
    EXPECT_FALSE(listWindow().isVisible("pbProgress"));
    // The next event pass lets the window paint the refilled list.
    QApplication::processEvents();
    EXPECT_GT(listPaints.paints, 0);  // the window paints as usual
    // Removes the filters before the stack counters go out of scope.
    view()->viewport()->removeEventFilter(&listPaints);
    bar->removeEventFilter(&barPaints);
}
