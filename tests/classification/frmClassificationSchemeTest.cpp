/*
 * Tests the classification scheme window in two ways. Contract tests drive it through a
 * WindowDriver over a FakeConnection. The fake answers the scheme load with scripted rows and
 * records each call to the update and delete procedures. Road tests run the window against the
 * embedded server's demo scheme and then read the tables back. A test clicks buttons and types
 * into boxes by object name, then checks the values sent, the prompts captured by
 * ScriptedMessages, the focus and which buttons are enabled. Road tests queue ModalDriver
 * callbacks before showModal, one per opening, so a second opening sees what the first one saved.
 */
#include "classification/frmClassificationScheme.h"

#include "support/LoggedOnSession.h"
#include "platform/ui/Forms.h"
#include "support/EmbeddedServer.h"
#include "support/FakeConnection.h"
#include "support/ModalDriver.h"
#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace {

// Column order of the rows the load procedure returns. twoClasses and
// NewProposesAKeyThatDoesNotExist build rows by position against it, so each row must give the
// seven fractions in this order, followed by Type.
const QStringList kSchemeColumns{"Code", "Classification", "PerCapitalIncome", "LevelPerDependents", "PF/RF",
                                 "OPD", "IPD", "IPDProcedures", "IPDMedicines", "IPDSupplies", "IPDRoom",
                                 "OPDProcedures", "OPDMedicines", "OPDSupplies", "Type"};

// Two classes. "A" has every fraction zero and key "A1". "C1" has an empty in-patient summary, a
// null room fraction and the key "A3 " with a trailing blank. The edit test checks that this blank
// survives a save, and that the null room leaves its percentage box empty.
Recordset twoClasses()
{
    return rows(kSchemeColumns,
                {{"A", "PAYING", "P 30,001 and above", "1-2 dependents: above P 30,000", "Full professional fee",
                  "0% on Procedures; 0% on Meds/Supplies", "0% on Procedures; 0% on Meds/Supplies; Free Room",
                  0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, "A1"},
                 // a class whose room fraction is missing, and a key with a blank after it
                 {"C1", "SUBSIDIZED 1", "P 12,001 - P 20,000", "1-2 dependents: P 12,001 - P 20,000",
                  "50% of the reader's fee", "50% on Procedures; 50% on Meds/Supplies", "",
                  0.125, 0.25, 0.25, QVariant(), 0.5, 0.5, 0.5, "A3 "}});
}

// Gives the object name of the widget that has application focus, or an empty string when none has
// it, so tests can compare focus by name.
QString focused()
{
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

// Types the five percentages (out-patient first, as the boxes stand), Enter after each.
void typePercents(WindowDriver& w, const QStringList& percents)
{
    // The box order matches the arrow indexes the tests use: UpDown1(0) steps txtProcPercentO, (1)
    // txtMedsPercentO, (2) txtRoomPercentI, (3) txtProcPercentI and (4) txtMedsPercentI.
    const char* const boxes[] = {"txtProcPercentO", "txtMedsPercentO", "txtRoomPercentI", "txtProcPercentI",
                                 "txtMedsPercentI"};
    // percents must hold at least five entries, because QStringList indexing past its size is
    // undefined.
    for (int i = 0; i < 5; ++i) {
        w.type(QString::fromLatin1(boxes[i]), percents[i]);
        w.key(QString::fromLatin1(boxes[i]), Qt::Key_Return);
    }
}

// Contract tests: the window over a scripted connection.
class SchemeContract : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fake gives every load these two rows unless a test answers it again.
        // NewProposesAKeyThatDoesNotExist does that before each New, and the proposed key follows
        // the new rows.
        fake.answer(QStringLiteral("QEL..sp_QEL_LoadClassification"), twoClasses());
    }

    // Takes the form from the fixture's registry, shows it without a modal loop and returns a
    // driver over its top-level window.
    WindowDriver open()
    {
        frmClassificationScheme* form = forms().get<frmClassificationScheme>();
        form->show();
        return WindowDriver(form->window());
    }

    // Calls recorded since the fixture was built, oldest first. The values() of a call are its
    // bound parameters in order.
    QList<FakeCall> saves() const { return fake.callsTo(QStringLiteral("sp_QEL_UpdateClassificationScheme")); }
    QList<FakeCall> deletes() const { return fake.callsTo(QStringLiteral("sp_QEL_DeleteClassification")); }

    // Declared first because session is built from it, and members are initialized in declaration
    // order.
    FakeConnection fake;
    LoggedOnSession session{fake};
    Forms registry;
    ScriptedMessages messages;
};

TEST_F(SchemeContract, NewClassIsSavedWithItsFractionsAndSummaries)
{
    WindowDriver w = open();
    // New proposes the key itself. With the scripted keys A1 and A3 it saves "A4", one past the
    // highest number rather than the gap at A2.
    w.click("fltNew");
    w.type("txtCode", "c4");
    // The code box upper-cases what is typed.
    EXPECT_EQ(w.text("txtCode"), "C4");
    w.type("txtClassification", "SUBSIDIZED 4");
    w.type("txtIncome", "P 3,000 and below");
    w.type("txtDependents", "any number of dependents");
    // 25 and 25% both read as 25 %; 12.5 keeps its half point
    typePercents(w, {"50", "12.5", "0", "25", "25%"});
    // Enter in the last percentage box, txtMedsPercentI, moves the focus on to the professional
    // fee.
    EXPECT_EQ(focused(), "txtProfFee");
    w.type("txtProfFee", "Reader's fee waived");
    w.click("fltSave");

    ASSERT_EQ(saves().size(), 1);
    // Parameter order, traced from the typed percentages: key, code, then in-patient procedures
    // and meds/supplies 0.25, 0.25, 0.25, room 0.0 at index 5, out-patient procedures 0.5,
    // out-patient meds/supplies 0.125 twice (one box feeds both supplies and medicines), then
    // classification, income, dependents, fee, and the in-patient and out-patient summaries.
    EXPECT_EQ(saves()[0].values(),
              (QVariantList{"A4", "C4", 0.25, 0.25, 0.25, 0.0, 0.5, 0.125, 0.125, "SUBSIDIZED 4",
                            "P 3,000 and below", "any number of dependents", "Reader's fee waived",
                            "25% on Procedures; 25% on Meds/Supplies; 0% on Room",
                            "50% on Procedures; 12.5% on Meds/Supplies"}));
    EXPECT_EQ(messages.last().prompt, "Classification Scheme Updated.");
    EXPECT_EQ(messages.last().title, "Message");
    EXPECT_EQ(messages.last().icon(), Msg::Information);
    // Cancel ran: boxes empty and closed, Save off, Delete back on
    EXPECT_EQ(w.text("txtCode"), "");
    EXPECT_FALSE(w.isEnabled("txtCode"));
    EXPECT_FALSE(w.isEnabled("fltSave"));
    EXPECT_TRUE(w.isEnabled("fltDelete"));
    EXPECT_TRUE(w.isEnabled("fltNew"));
}

TEST_F(SchemeContract, RoomPartOfTheInPatientSummary)
{
    const struct {
        const char* room;
        const char* ipd;
    } cases[] = {{"0", "10% on Procedures; 20% on Meds/Supplies; 0% on Room"},
                 {"5", "10% on Procedures; 20% on Meds/Supplies; 5% on Room"},
                 {"100%", "10% on Procedures; 20% on Meds/Supplies; Free Room"}};
    // The same code E is saved three times. Each load still returns twoClasses, so E is never
    // among the existing codes and no save is refused.
    WindowDriver w = open();
    for (const auto& c : cases) {
        w.click("fltNew");
        w.type("txtCode", "E");
        typePercents(w, {"1", "2", QString::fromLatin1(c.room), "10", "20"});
        w.click("fltSave");
        // Index 13 is the in-patient summary. The room part reads "N% on Room" except at 100 %,
        // which reads "Free Room".
        EXPECT_EQ(saves().last().values().value(13).toString(), QString::fromLatin1(c.ipd)) << c.room;
    }
    EXPECT_EQ(saves().size(), 3);
    EXPECT_EQ(messages.prompts().count("Classification Scheme Updated."), 3);
}

TEST_F(SchemeContract, NewProposesAKeyThatDoesNotExist)
{
    // Keys are compared by the number after "A": A9 and A10 give A11. Keys that are not "A" plus a
    // number, such as B7 and OLD, are skipped, and no keys at all gives A1.
    const struct {
        QStringList keys;
        const char* proposed;
    } cases[] = {
        {{}, "A1"},
        {{"A1", "A2"}, "A3"},
        {{"A9", "A10"}, "A11"},   // "A9" sorts after "A10" as text
        {{"A1", "A2", "A3", "A4", "A5", "A6"}, "A7"},
        {{"A2", "B7", "OLD"}, "A3"},
    };
    WindowDriver w = open();
    for (const auto& c : cases) {
        QList<QVariantList> classes;
        for (const QString& k : c.keys)
            classes.append({QStringLiteral("X") + k, "", "", "", "", "", "", 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, k});
        // Answered again before each New, so the proposal uses this case's keys and not the
        // previous case's.
        fake.answer(QStringLiteral("QEL..sp_QEL_LoadClassification"), rows(kSchemeColumns, classes));
        w.click("fltNew");
        w.type("txtCode", "E");
        typePercents(w, {"0", "0", "0", "0", "0"});
        w.click("fltSave");
        // Index 0 of the update call is the proposed key.
        EXPECT_EQ(saves().last().values().value(0).toString(), QString::fromLatin1(c.proposed))
            << c.keys.join(',').toStdString();
    }
    EXPECT_EQ(messages.prompts().count("Classification Scheme Updated."), 5);
}

TEST_F(SchemeContract, DoubleClickShowsTheClassAndEditSavesItUnderItsKey)
{
    WindowDriver w = open();
    // Fractions are shown as percentages with "%", and each fraction box shows the raw fraction:
    // 0.25 becomes "25%" beside "0.25", and 0.125 becomes "12.5%".
    w.doubleClickItem("GridClassification", "C1");
    EXPECT_EQ(w.text("txtCode"), "C1");
    EXPECT_EQ(w.text("txtDependents"), "1-2 dependents: P 12,001 - P 20,000");
    EXPECT_EQ(w.text("txtMedsPercentI"), "25%");
    EXPECT_EQ(w.text("txtMedicinesI"), "0.25");
    EXPECT_EQ(w.text("txtMedsPercentO"), "50%");
    EXPECT_EQ(w.text("txtProcPercentI"), "12.5%");
    EXPECT_EQ(w.text("txtRoomPercentI"), "");  // no fraction, no percent
    // A class shown by double-click is read-only until Edit, so the code box and Save stay off.
    EXPECT_FALSE(w.isEnabled("txtCode"));
    EXPECT_FALSE(w.isEnabled("fltSave"));

    // Edit turns New and Delete off, so the shown class can only be saved or cancelled.
    w.click("fltEdit");
    EXPECT_FALSE(w.isEnabled("fltNew"));
    EXPECT_FALSE(w.isEnabled("fltDelete"));
    // Saving with the room left empty is refused, naming the box
    w.click("fltSave");
    EXPECT_TRUE(saves().isEmpty());
    EXPECT_EQ(messages.last().prompt, "Please enter the In-Patient Room discount as a percentage from 0 to 100.");
    EXPECT_EQ(focused(), "txtRoomPercentI");

    // a percentage typed without Enter is the one saved
    w.type("txtRoomPercentI", "40");
    w.click("fltSave");
    ASSERT_EQ(saves().size(), 1);
    const QVariantList v = saves()[0].values();
    // The key goes back with its trailing blank as loaded, while the code is the box's "C1".
    EXPECT_EQ(v.value(0), "A3 ");
    EXPECT_EQ(v.value(1), "C1");
    EXPECT_EQ(v.value(5), 0.4);
    EXPECT_EQ(v.value(13), "12.5% on Procedures; 25% on Meds/Supplies; 40% on Room");
    EXPECT_EQ(messages.last().prompt, "Classification Scheme Updated.");
}

TEST_F(SchemeContract, PercentEntryOnEnter)
{
    WindowDriver w = open();
    w.click("fltNew");

    // Enter turns 25 into "25%", puts 0.25 in the fraction box and moves to the next box in
    // typePercents' order.
    w.type("txtProcPercentI", "25");
    w.key("txtProcPercentI", Qt::Key_Return);
    EXPECT_EQ(w.text("txtProcPercentI"), "25%");
    EXPECT_EQ(w.text("txtProceduresI"), "0.25");
    EXPECT_EQ(focused(), "txtMedsPercentI");
    EXPECT_EQ(messages.count(), 0);

    // text that is no number: both messages, both boxes emptied, the focus stays
    w.type("txtProcPercentI", "abc");
    w.key("txtProcPercentI", Qt::Key_Return);
    EXPECT_EQ(messages.prompts(), (QStringList{"Please enter numeric values only.", "Invalid Entry"}));
    EXPECT_EQ(messages.shown()[1].icon(), Msg::Exclamation);
    EXPECT_EQ(w.text("txtProcPercentI"), "");
    EXPECT_EQ(w.text("txtProceduresI"), "");
    EXPECT_EQ(focused(), "txtProcPercentI");

    // above 100 %: refused, nothing changed
    messages.clear();
    // Room is first set to 30 so that the refusal of 150 can be seen to leave the fraction at 0.3
    // and the typed text without a "%".
    w.type("txtRoomPercentI", "30");
    w.key("txtRoomPercentI", Qt::Key_Return);
    w.type("txtRoomPercentI", "150");
    w.key("txtRoomPercentI", Qt::Key_Return);
    EXPECT_EQ(messages.prompts(), (QStringList{"Please enter a percentage from 0 to 100."}));
    EXPECT_EQ(w.text("txtRoomPercentI"), "150");
    EXPECT_EQ(w.text("txtRoomI"), "0.3");
    EXPECT_EQ(focused(), "txtRoomPercentI");
}

TEST_F(SchemeContract, ArrowsStepTheirBoxWithinZeroToHundred)
{
    WindowDriver w = open();
    w.doubleClickItem("GridClassification", "C1");
    // Each arrow click steps the percentage by one point and keeps any fraction: 12.5 goes up to
    // 13.5 with fraction 0.135, and 50 goes down to 49.
    w.click("UpDown1(3).Up");
    EXPECT_EQ(w.text("txtProcPercentI"), "13.5%");
    EXPECT_EQ(w.text("txtProceduresI"), "0.135");
    w.click("UpDown1(0).Down");
    EXPECT_EQ(w.text("txtProcPercentO"), "49%");
    EXPECT_EQ(w.text("txtProceduresO"), "0.49");
    // an empty box goes up to 1
    w.click("UpDown1(2).Up");
    EXPECT_EQ(w.text("txtRoomPercentI"), "1");
    EXPECT_EQ(w.text("txtRoomI"), "0.01");

    w.doubleClickItem("GridClassification", "A");
    // Class A's percentages are all 0, so Down stays at "0%" with fraction "0".
    w.click("UpDown1(4).Down");
    EXPECT_EQ(w.text("txtMedsPercentI"), "0%");
    EXPECT_EQ(w.text("txtMedicinesI"), "0");
    // 102 clicks from 0 would pass 100. The box stops at "100%" and fraction "1".
    for (int i = 0; i < 102; ++i)
        w.click("UpDown1(1).Up");
    EXPECT_EQ(w.text("txtMedsPercentO"), "100%");
    EXPECT_EQ(w.text("txtMedicinesO"), "1");
}

TEST_F(SchemeContract, SaveAndDeleteWithoutAClassInHandAreRefused)
{
    WindowDriver w = open();
    // every button is on at the opening, but nothing is chosen yet
    EXPECT_TRUE(w.isEnabled("fltSave"));
    w.click("fltSave");
    w.click("fltDelete");
    EXPECT_EQ(messages.prompts(),
              (QStringList{"There is no classification to save. Click New for a new one, or double-click a "
                           "classification in the grid and click Edit.",
                           "Please double-click the classification to delete in the grid first."}));

    // New without a code
    messages.clear();
    w.click("fltNew");
    typePercents(w, {"0", "0", "0", "0", "0"});
    w.click("fltSave");
    EXPECT_EQ(messages.prompts(), (QStringList{"Please enter the Code of the classification."}));

    // a code another class has
    messages.clear();
    // "c1" is upper-cased to C1, which is the code of the scripted class SUBSIDIZED 1. The refusal
    // names that classification and puts the focus back in the code box.
    w.type("txtCode", "c1");
    w.click("fltSave");
    EXPECT_EQ(messages.prompts(), (QStringList{"The Code C1 is already used by the classification SUBSIDIZED 1."}));
    EXPECT_EQ(focused(), "txtCode");

    EXPECT_TRUE(saves().isEmpty());
    EXPECT_TRUE(deletes().isEmpty());
}

TEST_F(SchemeContract, DeleteRemovesTheClassShownWithoutAsking)
{
    WindowDriver w = open();
    w.doubleClickItem("GridClassification", "C1");
    // Delete sends the shown class's key trimmed, "A3" and not "A3 ", and asks for no
    // confirmation.
    w.click("fltDelete");
    ASSERT_EQ(deletes().size(), 1);
    EXPECT_EQ(deletes()[0].values(), (QVariantList{"A3"}));
    EXPECT_EQ(messages.prompts(), (QStringList{"Classification code deleted."}));
    EXPECT_EQ(messages.last().icon(), Msg::Information);
    EXPECT_TRUE(w.isEnabled("fltDelete"));
    EXPECT_FALSE(w.isEnabled("fltSave"));

    // the class is gone from the boxes: a second Delete has nothing to delete
    messages.clear();
    // After the deletion the boxes are empty, so a second Delete is refused and sends nothing.
    w.click("fltDelete");
    EXPECT_EQ(deletes().size(), 1);
    EXPECT_EQ(messages.prompts(), (QStringList{"Please double-click the classification to delete in the grid first."}));
}

TEST_F(SchemeContract, ButtonsFollowTheSteps)
{
    WindowDriver w = open();
    // Builds a string with one digit per button, in the order New, Edit, Save, Delete, Cancel,
    // Close, where 1 means enabled.
    auto states = [&] {
        QString s;
        for (const char* b : {"fltNew", "fltEdit", "fltSave", "fltDelete", "fltCancel", "fltClose"})
            s += w.isEnabled(QString::fromLatin1(b)) ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    };
    EXPECT_EQ(states(), "111111");
    w.click("fltNew");
    // New turns Edit and Delete off and opens the code box.
    EXPECT_EQ(states(), "101011");
    EXPECT_TRUE(w.isEnabled("txtCode"));
    w.type("txtCode", "x");  // any key in the code box
    // Any key in the code box also turns New off.
    EXPECT_EQ(states(), "001011");
    w.click("fltCancel");
    EXPECT_EQ(states(), "110011");
    // A double-click shows a class without changing any button.
    w.doubleClickItem("GridClassification", "A");
    EXPECT_EQ(states(), "110011");
    w.click("fltEdit");
    EXPECT_EQ(states(), "011011");
    // Enter in the fee box moves the focus to Save.
    w.key("txtProfFee", Qt::Key_Return);
    EXPECT_EQ(focused(), "fltSave");
    w.click("fltCancel");
    EXPECT_EQ(states(), "110011");
    // Enter walks the boxes
    w.click("fltNew");
    w.key("txtCode", Qt::Key_Return);
    EXPECT_EQ(focused(), "txtClassification");
    // Enter moves the focus from box to box: code to classification, dependents to the first
    // percentage. It adds no text to the box it leaves.
    w.key("txtDependents", Qt::Key_Return);
    EXPECT_EQ(focused(), "txtProcPercentO");
    EXPECT_EQ(w.text("txtDependents"), "");
}

// Road tests: the window on the embedded server with the demo scheme.
class SchemeRoad : public EmbeddedServerTest {
protected:
    LoggedOnSession session{db()};
    Forms registry;
    ScriptedMessages messages;

    // Reads the class by its Type key, as a patient's discount would, and returns the seven
    // fractions in the order Room, Procedures, Supplies, Medicines, then the out-patient
    // Procedures2, Supplies2 and Medicines2. It returns an empty list when no row has that key.
    QVariantList classRow(const QString& classCode)
    {
        // as the discount computation reads a patient's class
        Recordset rs = db().open(sql(QStringLiteral("SELECT * FROM QEL..tbQELClassification where Type = ?"),
                                     {classCode}));
        if (rs.eof())
            return {};
        return {rs.number("Room"), rs.number("Procedures"), rs.number("Supplies"), rs.number("Medicines"),
                rs.number("Procedures2"), rs.number("Supplies2"), rs.number("Medicines2")};
    }
};

TEST_F(SchemeRoad, EditedFractionsComeBackAfterReopening)
{
    // Demo values of C2 before the edit: 75 % in-patient room and procedures, 50 % meds/supplies,
    // and out-patient 75 % and 50 %.
    EXPECT_EQ(classRow("C2"), (QVariantList{0.75, 0.75, 0.5, 0.5, 0.75, 0.5, 0.5}));

    // The two callbacks are used in order by the two showModal calls.
    ModalDriver driver;
    driver.onNextModal([](ModalWindow& w) {
        EXPECT_EQ(w.rowCount("GridClassification"), 6);
        w.doubleClickItem("GridClassification", "C2");
        EXPECT_EQ(w.text("txtProcPercentI"), "75%");
        w.click("fltEdit");
        w.type("txtRoomPercentI", "80");
        w.key("txtRoomPercentI", Qt::Key_Return);
        w.type("txtProcPercentI", "70%");
        w.key("txtProcPercentI", Qt::Key_Return);
        // One arrow click steps the out-patient meds/supplies box, and it sets both Supplies2 and
        // Medicines2.
        w.click("UpDown1(1).Up");  // out-patient supplies/medicines 50% -> 51%
        w.click("fltSave");
        w.click("fltClose");
    });
    driver.onNextModal([](ModalWindow& w) {
        w.doubleClickItem("GridClassification", "C2");
        EXPECT_EQ(w.text("txtRoomPercentI"), "80%");
        EXPECT_EQ(w.text("txtProcPercentI"), "70%");
        EXPECT_EQ(w.text("txtMedsPercentO"), "51%");
        EXPECT_EQ(w.text("txtMedicinesO"), "0.51");
        EXPECT_EQ(w.text("txtClassification"), "SUBSIDIZED 2");
        w.click("fltClose");
    });
    forms().get<frmClassificationScheme>()->showModal();
    forms().get<frmClassificationScheme>()->showModal();

    EXPECT_EQ(messages.prompts(), (QStringList{"Classification Scheme Updated."}));
    // Traced from the edit: Room 0.8 and Procedures 0.7 changed, in-patient Supplies and Medicines
    // kept at 0.5, Procedures2 kept at 0.75, and Supplies2 and Medicines2 both 0.51.
    EXPECT_EQ(classRow("C2"), (QVariantList{0.8, 0.7, 0.5, 0.5, 0.75, 0.51, 0.51}));
    Recordset scheme = db().open(sql(QStringLiteral("SELECT IPD, OPD FROM QEL..tbQELClassificationScheme where Code = ?"),
                                     {"C2"}));
    EXPECT_EQ(scheme.text("IPD"), "70% on Procedures; 50% on Meds/Supplies; 80% on Room");
    EXPECT_EQ(scheme.text("OPD"), "75% on Procedures; 51% on Meds/Supplies");
}

// New puts the focus in Code: what the user types next is the new class's code.
TEST_F(SchemeRoad, AfterNewTheKeysTypedAreTheCode)
{
    ModalDriver driver;
    driver.onNextModal([](ModalWindow& w) {
        w.click("fltNew");
        EXPECT_EQ(w.focused(), "txtCode");
        // Enter after "e" goes to the classification box, and Enter after the classification goes
        // on to the income box. The code is upper-cased to E.
        w.typeKeys("e\nSPECIAL CASE\n");
        EXPECT_EQ(w.text("txtCode"), "E");
        EXPECT_EQ(w.focused(), "txtIncome");
        typePercents(w, {"100", "100", "100", "100", "100"});
        w.click("fltSave");
        w.click("fltClose");
    });
    forms().get<frmClassificationScheme>()->showModal();

    EXPECT_EQ(messages.prompts(), QStringList{"Classification Scheme Updated."});
    Recordset added = db().open(sql(QStringLiteral("SELECT Classification FROM QEL..tbQELClassificationScheme "
                                                   "where Code = 'E'")));
    ASSERT_FALSE(added.eof());
    EXPECT_EQ(added.text("Classification"), "SPECIAL CASE");
    // 100 typed in every percentage box gives a fraction of 1 in all seven columns.
    EXPECT_EQ(classRow("E"), (QVariantList{1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0}));
}

TEST_F(SchemeRoad, NewClassThenDeleteIt)
{
    // Shown without a modal loop, so the test drives the window directly and unloads it at the
    // end.
    frmClassificationScheme* form = forms().get<frmClassificationScheme>();
    form->show();
    WindowDriver w(form->window());
    w.click("fltNew");
    // a code another class holds is refused before it reaches the server
    w.type("txtCode", "d");
    w.type("txtClassification", "SPECIAL CASE");
    typePercents(w, {"100", "100", "100", "100", "100"});
    w.click("fltSave");
    EXPECT_EQ(messages.last().prompt, "The Code D is already used by the classification INDIGENT.");

    // Typing replaces the refused code. The save then adds a seventh row to the demo's six, under
    // the proposed key A7.
    w.type("txtCode", "e");
    w.click("fltSave");
    EXPECT_EQ(w.rowCount("GridClassification"), 7);
    Recordset added = db().open(sql(QStringLiteral("SELECT Type FROM QEL..tbQELClassificationScheme where Code = 'E'")));
    ASSERT_FALSE(added.eof());
    EXPECT_EQ(added.text("Type"), "A7");
    EXPECT_EQ(classRow("E"), (QVariantList{1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0}));

    w.doubleClickItem("GridClassification", "E");
    EXPECT_EQ(w.text("txtClassification"), "SPECIAL CASE");
    // Delete removes both the scheme row and the class row of key A7.
    w.click("fltDelete");
    EXPECT_EQ(w.rowCount("GridClassification"), 6);
    EXPECT_TRUE(classRow("E").isEmpty());
    EXPECT_TRUE(db().open(sql(QStringLiteral("SELECT * FROM QEL..tbQELClassificationScheme where Type = 'A7'"))).eof());
    EXPECT_EQ(messages.prompts(), (QStringList{"The Code D is already used by the classification INDIGENT.",
                                               "Classification Scheme Updated.", "Classification code deleted."}));
    form->unload();
}

} // namespace
