/*
 * Exercises the progress notes window two ways. Against the embedded demo server, a fixture picks
 * a patient with at least three live notes and checks tbQELProgressNotes after each action.
 * Against FakeConnection, a table of steps checks the buttons' state and the one procedure each
 * step sends. Apart from the test without a patient, each test sets varHospnum and varIDNum, pins
 * the form's clock, queues a handler and then calls showModal, so every check runs inside that
 * handler while the window is open. shownBy and expectShown reduce the window to five
 * observations, which are compared with the three states kBrowsing, kNoteShown and kEntering.
 */
#include "reports/frmProgressNotes.h"

#include "platform/db/Workstation.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "reporting/ReportEngine.h"
#include "shell/frmListPatient.h"
#include "support/EmbeddedServer.h"
#include "support/FakeConnection.h"
#include "support/LoggedOnSession.h"
#include "support/ModalDriver.h"
#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimeEdit>

#include <functional>

namespace {

// The pinned clock that the date picker, a new note's TransDate and the date text sent for a new
// note are compared against; its time of day, 14:05:30, shows up in the step table as the text
// sent on a new save.
const QDateTime kNow(QDate(2024, 6, 15), QTime(14, 5, 30));

// The tests use the window's button array this way: 0 Edit, 1 revoke, 2 print all, 3 Exit or
// Cancel, and 4 New or Save. For example, button(4) gives "cmdPNButton(4)".
QString button(int index)
{
    return QStringLiteral("cmdPNButton(%1)").arg(index);
}

// The six note boxes. The tests expect all of them empty after New, after a save and after a
// revoke, and type into all of them in the step table.
const char* const kEntryBoxes[] = {"txtPNInformant", "txtPNVenue", "txtPNPurpose",
                                   "txtPNAction",    "txtPNResult", "txtPNPlan"};

// What the window shows of its state.
struct Shown {
    // Caption of button 4: "New" while browsing, "Save" while a note is being entered.
    QString newSave;
    QString exitCancel;
    // True when the note boxes are read-only; shownBy checks the informant box, the purpose box
    // and the date picker all agree.
    bool locked;
    // Whether Edit, revoke and print all (buttons 0 to 2) are enabled; shownBy fails the test if
    // those three disagree.
    bool listButtons;
    bool list;
};

// Takes the informant box's read-only flag as the lock, and raises EXPECT failures when the
// purpose box, the date picker or buttons 1 and 2 disagree with it or with button 0. That lets one
// Shown value stand for the whole window.
Shown shownBy(ModalWindow& w)
{
    bool locked = w.find<QLineEdit>("txtPNInformant")->isReadOnly();
    EXPECT_EQ(w.find<QPlainTextEdit>("txtPNPurpose")->isReadOnly(), locked);
    EXPECT_EQ(w.isEnabled("dtpPNTransDate"), !locked);
    EXPECT_EQ(w.isEnabled(button(0)), w.isEnabled(button(1)));
    EXPECT_EQ(w.isEnabled(button(0)), w.isEnabled(button(2)));
    return {w.text(button(4)), w.text(button(3)), locked, w.isEnabled(button(0)), w.isEnabled("grdPNList")};
}

void expectShown(ModalWindow& w, const Shown& expected)
{
    const Shown s = shownBy(w);
    EXPECT_EQ(s.newSave, expected.newSave);
    EXPECT_EQ(s.exitCancel, expected.exitCancel);
    EXPECT_EQ(s.locked, expected.locked);
    EXPECT_EQ(s.listButtons, expected.listButtons);
    EXPECT_EQ(s.list, expected.list);
}

// Browsing with no note picked: the boxes are locked, the list buttons are off and the list can be
// clicked.
const Shown kBrowsing{"New", "Exit", true, false, true};
// A clicked note: still locked, but Edit, revoke and print all are on.
const Shown kNoteShown{"New", "Exit", true, true, true};
// Entering: the boxes open, the captions switch to Save and Cancel, and the list and its buttons
// are disabled, so no other note can be picked during the edit.
const Shown kEntering{"Save", "Cancel", false, false, false};

// Road tests on the demo server, logged on as E0101.
class ProgressNotes : public EmbeddedServerTest {
protected:
    // The tests revoke one note and still click rows 0 and 1, so the patient needs at least three
    // live notes (PNStatus null). Ordering by HospNum makes every run pick the same patient. The
    // ASSERT stops SetUp when the demo data has no such patient.
    void SetUp() override
    {
        Recordset rs = db().open(sql(QStringLiteral(
            "SELECT HospNum, IDNum FROM tbQELProgressNotes WHERE PNStatus IS NULL GROUP BY HospNum, IDNum "
            "HAVING count(*) >= 3 ORDER BY HospNum LIMIT 1")));
        ASSERT_FALSE(rs.eof());
        hospNum = rs.text(0);
        idNum = rs.text(1);
    }
    // Returns "<no row>" or "<null>" instead of an empty text, so a missing row or a NULL can't
    // pass a comparison against an empty box.
    QString value(const QString& statement, const QVariantList& values = {})
    {
        Recordset rs = db().open(sql(statement, values));
        return rs.eof() ? QStringLiteral("<no row>") : rs.value(0).isNull() ? QStringLiteral("<null>") : rs.text(0);
    }
    // Counts the same notes the window lists, so the grid's rows minus its caption row should
    // equal this number.
    int liveNotes()
    {
        return value(QStringLiteral("SELECT count(*) FROM tbQELProgressNotes WHERE HospNum = ? AND IDNum = ? "
                                    "AND PNStatus IS NULL"),
                     {hospNum, idNum})
            .toInt();
    }
    // The patient and clock are set before showModal because the window loads its header and list
    // when it opens. act runs inside the modal. The window is closed afterwards only if act left
    // it visible, so showModal always returns to the test.
    void open(const std::function<void(ModalWindow&)>& act)
    {
        auto* notes = forms().get<frmProgressNotes>();
        notes->varHospnum = hospNum;
        notes->varIDNum = idNum;
        notes->setClock([] { return kNow; });
        driver.onNextModal([act](ModalWindow& w) {
            act(w);
            if (w.window()->isVisible())
                w.close();
        });
        notes->showModal();
    }

    LoggedOnSession session{db()};
    Forms registry;
    ScriptedMessages messages;
    ModalDriver driver;
    // Filled by SetUp from the demo data and handed to the form by open().
    QString hospNum;
    QString idNum;
};

} // namespace

TEST_F(ProgressNotes, TheHeaderAndTheAdmissionsNotesShowAndAClickShowsANote)
{
    // A revoked note stays out of the list.
    const QString revoked = value(QStringLiteral("SELECT max(TransNum) FROM tbQELProgressNotes WHERE IDNum = ?"), {idNum});
    // Marks the admission's highest-numbered note as revoked, so the list shown next must leave
    // that number out.
    db().execute(sql(QStringLiteral("UPDATE tbQELProgressNotes SET PNStatus = 'R' WHERE TransNum = ?"), {revoked}));
    open([&](ModalWindow& w) {
        EXPECT_EQ(w.caption(), "Progress Notes");
        EXPECT_EQ(w.text("txtPNHospNum"), hospNum);
        EXPECT_EQ(w.text("txtPNName"),
                  value(QStringLiteral("SELECT LastName || ', ' || FirstName FROM PATIENT_DATA..tbMaster "
                                       "WHERE HospNum = ?"), {hospNum}) +
                      value(QStringLiteral("SELECT ifnull(' ' || nullif(MiddleName, ''), '') FROM "
                                           "PATIENT_DATA..tbMaster WHERE HospNum = ?"), {hospNum}));
        const QString sex = value(QStringLiteral("SELECT Sex FROM PATIENT_DATA..tbMaster WHERE HospNum = ?"), {hospNum});
        EXPECT_EQ(w.text("txtPNGender"), sex == "M" ? "MALE" : "FEMALE");
        EXPECT_EQ(w.text("txtPNMSWDNum"),
                  value(QStringLiteral("SELECT QELNum FROM PATIENT_DATA..tbMaster WHERE HospNum = ?"), {hospNum}));
        EXPECT_FALSE(w.text("txtPNAdmissionDate").isEmpty());
        EXPECT_TRUE(w.find<QLineEdit>("txtPNName")->isReadOnly());
        expectShown(w, kBrowsing);
        EXPECT_EQ(w.find<QDateEdit>("dtpPNTransDate")->date(), kNow.date());

        auto* grid = w.find<FlexGrid>("grdPNList");
        // An ASSERT, so the per-row checks below don't run on a list of the wrong length; the
        // extra grid row is the caption row.
        ASSERT_EQ(grid->rows() - 1, liveNotes());
        EXPECT_EQ(grid->textMatrix(0, 2), "Transdate ");
        for (int c = 1; c < grid->rows(); ++c)
            EXPECT_NE(grid->textMatrix(c, 5), revoked);
        // Column 0 and columns 6 to 11, which hold the six note texts that the boxes show (as the
        // caption list in the step table orders them), stay hidden; column 5 holds TransNum.
        for (int c : {0, 6, 7, 8, 9, 10, 11})
            EXPECT_TRUE(grid->isColumnHidden(c)) << c;

        w.clickRow("grdPNList", 1);
        expectShown(w, kNoteShown);
        // The test expects clickRow to count data rows from 0 while textMatrix counts the caption
        // row as row 0, so clicking row 1 shows grid row 2.
        const QString number = grid->textMatrix(2, 5);
        EXPECT_EQ(forms().get<frmProgressNotes>()->strTransNum, number);
        Recordset note = db().open(sql(QStringLiteral("SELECT TransDate, Informant, Purpose, Plan FROM "
                                                      "tbQELProgressNotes WHERE TransNum = ?"), {number}));
        EXPECT_EQ(w.text("txtPNInformant"), note.text("Informant"));
        EXPECT_EQ(w.text("txtPNPurpose"), note.text("Purpose"));
        EXPECT_EQ(w.text("txtPNPlan"), note.text("Plan"));
        // TransDate is split between the date picker and the time picker.
        EXPECT_EQ(w.find<QDateEdit>("dtpPNTransDate")->date(), note.dateTime("TransDate").date());
        EXPECT_EQ(w.find<QTimeEdit>("dtpPNTransTime")->time(), note.dateTime("TransDate").time());
    });
}

TEST_F(ProgressNotes, ANewNoteIsSavedUnderTheNextNumberWithQuotesAsBackQuotes)
{
    const int before = liveNotes();
    // The number a new note should get: one above the highest TransNum of the whole table, not
    // only of this patient.
    const int next = value(QStringLiteral("SELECT max(TransNum) + 1 FROM tbQELProgressNotes")).toInt();
    open([&](ModalWindow& w) {
        // A note is clicked first, so the next line shows that New clears the boxes and resets
        // strTransNum to "0".
        w.clickRow("grdPNList", 0);
        w.click(button(4));
        expectShown(w, kEntering);
        for (const char* box : kEntryBoxes)
            EXPECT_EQ(w.text(box), "") << box;
        // "0" marks a new note; the step table shows it sent as the first save value, where an
        // edit sends the note's own number.
        EXPECT_EQ(forms().get<frmProgressNotes>()->strTransNum, "0");
        // Apostrophes are typed on purpose: the checks after the modal expect every one stored as
        // a back quote.
        w.type("txtPNInformant", "Patient's wife");
        w.type("txtPNVenue", "Ward 3");
        w.type("txtPNPurpose", "Check the family's means");
        w.type("txtPNAction", "Interviewed");
        w.type("txtPNResult", "Can't pay in full");
        w.type("txtPNPlan", "Refer");
        w.click(button(4));
        expectShown(w, kBrowsing);
        for (const char* box : kEntryBoxes)
            EXPECT_EQ(w.text(box), "") << box;
        EXPECT_EQ(w.find<FlexGrid>("grdPNList")->rows() - 1, before + 1);
    });
    EXPECT_EQ(messages.last().prompt, "Data was saved successfully.");
    EXPECT_EQ(messages.last().title, "Message");
    Recordset rs = db().open(sql(QStringLiteral("SELECT * FROM tbQELProgressNotes WHERE TransNum = ?"), {next}));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.text("HospNum"), hospNum);
    EXPECT_EQ(rs.text("IDNum"), idNum);
    EXPECT_EQ(rs.dateTime("TransDate"), kNow);  // the workstation's clock
    EXPECT_EQ(rs.text("Informant"), "Patient`s wife");
    EXPECT_EQ(rs.text("Purpose"), "Check the family`s means");
    EXPECT_EQ(rs.text("Result"), "Can`t pay in full");
    EXPECT_EQ(rs.text("UserID"), "E0101");
}

TEST_F(ProgressNotes, ANoteKeepsToItsColumnsAndWhatFitsIsSavedWhole)
{
    const int next = value(QStringLiteral("SELECT max(TransNum) + 1 FROM tbQELProgressNotes")).toInt();
    QStringList refused;
    open([&](ModalWindow& w) {
        w.click(button(4));
        // Each box is probed one character over its limit and then exactly at it: 100 characters
        // for the informant and 4000 for the plan, as the expected messages state.
        for (const auto& [box, length] : {std::pair{"txtPNInformant", 100}, {"txtPNPlan", 4000}}) {
            messages.clear();
            // The oversized paste is refused as a whole: the box keeps its earlier empty text and
            // one message is shown, which is collected into refused.
            w.paste(box, QString(length + 1, QLatin1Char('x')));
            EXPECT_EQ(w.text(box), "") << box;
            refused << messages.prompts();
            // Exactly the limit fits, so this paste stays in the box and is saved whole.
            w.paste(box, QString(length, QLatin1Char('y')));
        }
        // Purpose must be filled for the save to go through.
        w.type("txtPNPurpose", "Check the family's means");
        w.click(button(4));
    });
    EXPECT_EQ(refused, (QStringList{"The text does not fit: this box holds at most 100 characters, and it would have "
                                    "101. Nothing was added.",
                                    "The text does not fit: this box holds at most 4000 characters, and it would have "
                                    "4001. Nothing was added."}));
    EXPECT_EQ(messages.last().prompt, "Data was saved successfully.");
    EXPECT_EQ(value(QStringLiteral("SELECT Informant FROM tbQELProgressNotes WHERE TransNum = ?"), {next}),
              QString(100, QLatin1Char('y')));
    EXPECT_EQ(value(QStringLiteral("SELECT Plan FROM tbQELProgressNotes WHERE TransNum = ?"), {next}),
              QString(4000, QLatin1Char('y')));
}

TEST_F(ProgressNotes, EditingAClickedNoteRewritesThatNote)
{
    const int before = liveNotes();
    QString number;
    open([&](ModalWindow& w) {
        w.clickRow("grdPNList", 0);
        // Captured inside the modal, while the clicked note is still the form's current note.
        number = forms().get<frmProgressNotes>()->strTransNum;
        w.click(button(0));
        expectShown(w, kEntering);
        // The note keeps showing while it is edited.
        EXPECT_FALSE(w.text("txtPNPurpose").isEmpty());
        w.type("txtPNPlan", "Discharge on Monday");
        w.click(button(4));
        expectShown(w, kBrowsing);
    });
    EXPECT_EQ(messages.last().prompt, "Data was saved successfully.");
    // Editing rewrites the note in place, so the live count stays the same.
    EXPECT_EQ(liveNotes(), before);
    EXPECT_EQ(value(QStringLiteral("SELECT Plan FROM tbQELProgressNotes WHERE TransNum = ?"), {number}),
              "Discharge on Monday");
}

TEST_F(ProgressNotes, RevokingStampsTheNotesOwnDateAndLeavesNothingToActOn)
{
    const int before = liveNotes();
    QString number;
    open([&](ModalWindow& w) {
        w.clickRow("grdPNList", 1);
        number = forms().get<frmProgressNotes>()->strTransNum;

        // Answering No must leave the list, the picked note and strTransNum as they were.
        messages.reply(Msg::No);
        w.click(button(1));
        EXPECT_EQ(messages.last().prompt, "Are you sure you want to revoke the selected items?");
        EXPECT_EQ(messages.last().title, "Confirmation");
        EXPECT_EQ(messages.last().style, Msg::YesNo | Msg::Question);
        EXPECT_EQ(w.find<FlexGrid>("grdPNList")->rows() - 1, before);
        expectShown(w, kNoteShown);  // still the same note
        EXPECT_EQ(forms().get<frmProgressNotes>()->strTransNum, number);

        // Answering Yes revokes the note, reloads the list and goes back to browsing with no note
        // picked, so the boxes are cleared and strTransNum is empty.
        messages.reply(Msg::Yes);
        w.click(button(1));
        EXPECT_EQ(messages.last().prompt, "Done.");
        expectShown(w, kBrowsing);
        EXPECT_EQ(forms().get<frmProgressNotes>()->strTransNum, "");
        for (const char* box : kEntryBoxes)
            EXPECT_EQ(w.text(box), "") << box;
        EXPECT_EQ(w.find<FlexGrid>("grdPNList")->rows() - 1, before - 1);
    });
    EXPECT_EQ(liveNotes(), before - 1);
    Recordset rs = db().open(sql(QStringLiteral("SELECT PNStatus, PNDelUserID, PNDelDate, TransDate FROM "
                                                "tbQELProgressNotes WHERE TransNum = ?"), {number}));
    EXPECT_EQ(rs.text("PNStatus"), "R");
    EXPECT_EQ(rs.text("PNDelUserID"), "E0101");
    // The revoke date stored is the note's own TransDate, not the pinned clock.
    EXPECT_EQ(rs.dateTime("PNDelDate"), rs.dateTime("TransDate"));
}

TEST_F(ProgressNotes, PrintAllShowsTheAdmissionsNotes)
{
    QVariantList values;
    QString caption;
    open([&](ModalWindow& w) {
        // Print all stays disabled until a note is clicked.
        EXPECT_FALSE(w.isEnabled(button(2)));
        w.clickRow("grdPNList", 0);
        // The report viewer opens as a second modal from inside the notes window, so its handler
        // is queued before the click that opens it.
        driver.onNextModal([&](ModalWindow& viewer) {
            caption = viewer.caption();
            // The values are collected before the ASSERT, so with no report they stay empty and
            // the check after the modal fails as well.
            for (int i = 0; gReport && i < gReport->parameterCount(); ++i)
                values.append(gReport->parameterValue(i));
            ASSERT_TRUE(gReport);
            EXPECT_EQ(gReport->data(QStringLiteral("notes")).recordCount(), liveNotes());
            EXPECT_EQ(gReport->data(QStringLiteral("patient")).recordCount(), 1);
            viewer.close();
        });
        w.click(button(2));
    });
    EXPECT_EQ(caption, "PROGRESS NOTES");
    // The report receives the admission's two numbers, in that order.
    EXPECT_EQ(values, (QVariantList{hospNum, idNum}));
}

// The window's states against its buttons, on a scripted connection: what
// each step shows and what it sends.
TEST(ProgressNotesStates, EachButtonInEachState)
{
    FakeConnection fake;
    LoggedOnSession session(fake);
    Forms registry;
    ScriptedMessages messages;
    ModalDriver driver;
    // The steps below depend on every list load returning these two notes in this order: row 0 is
    // note 11 and row 1 is note 12, also after a save or a revoke.
    fake.answer(QStringLiteral("QEL..SP_QEL_LoadProgressNotes"),
                rows({"Mark", "Transdate", "Clerk", "UserID", "TransNum", "FNInformant", "FNVenue", "FNPurpose",
                      "FNAction", "FNResult", "FNPlan"},
                     {{"", QDateTime(QDate(2024, 6, 10), QTime(9, 15, 20)), "ROSARIO DIMAANO", "E0102", 11, "MOTHER",
                       "WARD", "Follow-up", "Called", "None", "Wait"},
                      {"", QDateTime(QDate(2024, 6, 12), QTime(16, 0, 5)), "ROSARIO DIMAANO", "E0102", 12, "PATIENT",
                       "MSS", "Referral", "Wrote", "Given", "Monitor"}}));
    auto* notes = forms().get<frmProgressNotes>();
    notes->varHospnum = QStringLiteral("00100002");
    notes->varIDNum = QStringLiteral("240102");
    notes->setClock([] { return kNow; });

    // One action on the open window together with what it must leave shown, sent and said.
    struct Step {
        const char* what;
        std::function<void(ModalWindow&)> act;
        Shown shown;
        QString sent;             // the procedure or statement the step sends; empty: none
        QVariantList values;      // its values, when given
        QString prompt;           // the message shown; empty: none
    };
    // callsTo matches on these texts: save and list are procedure names, and revoke is the start
    // of the update statement.
    const QString save = QStringLiteral("sp_QEL_InsertUpdateProgressNotes");
    const QString revoke = QStringLiteral("Update QEL..tbQELProgressNotes");
    const QString list = QStringLiteral("SP_QEL_LoadProgressNotes");
    // The steps run in order in one window, and each one starts from the state the previous step
    // left.
    const QList<Step> steps = {
        {"a row clicked", [](ModalWindow& w) { w.clickRow("grdPNList", 0); }, kNoteShown, {}, {}, {}},
        {"Edit", [](ModalWindow& w) { w.click(button(0)); }, kEntering, {}, {}, {}},
        {"Cancel", [](ModalWindow& w) { w.click(button(3)); }, kBrowsing, {}, {}, {}},
        {"another row, Edit, Save",
         [](ModalWindow& w) {
             w.clickRow("grdPNList", 1);
             w.click(button(0));
             w.type("txtPNPlan", "Monitor daily");
             w.click(button(4));
         },
         kBrowsing, save,
         {"12", "00100002", "240102", "06/12/2024 16:00:05", "PATIENT", "MSS", "Referral", "Wrote", "Given",
          "Monitor daily", "E0101"},
         "Data was saved successfully."},
        {"New", [](ModalWindow& w) { w.click(button(4)); }, kEntering, {}, {}, {}},
        {"Save without a purpose", [](ModalWindow& w) { w.click(button(4)); }, kEntering, {}, {},
         "Atleast enter text in PURPOSE/REASON/OBJECTIVES textbox."},
        {"Save with quotes everywhere and a purpose of blanks",
         [](ModalWindow& w) {
             for (const char* box : kEntryBoxes)
                 w.type(box, QStringLiteral("it's"));
             // Two blanks count as a purpose. The save goes through and sends them unchanged,
             // while each apostrophe in the other boxes becomes a back quote.
             w.type("txtPNPurpose", QStringLiteral("  "));
             w.click(button(4));
         },
         kBrowsing, save,
         {"0", "00100002", "240102", "06/15/2024 14:05:30", "it`s", "it`s", "  ", "it`s", "it`s", "it`s", "E0101"},
         "Data was saved successfully."},
        {"a row, Delete answered No",
         [&messages](ModalWindow& w) {
             w.clickRow("grdPNList", 0);
             messages.reply(Msg::No);
             w.click(button(1));
         },
         kNoteShown, list, {"00100002", "240102"}, "Are you sure you want to revoke the selected items?"},
        {"Delete answered Yes",
         [&messages](ModalWindow& w) {
             messages.reply(Msg::Yes);
             w.click(button(1));
         },
         kBrowsing, revoke, {"E0101", QDateTime(QDate(2024, 6, 10), QTime(9, 15, 20)), "11"}, "Done."},
    };
    driver.onNextModal([&](ModalWindow& w) {
        expectShown(w, kBrowsing);
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            // Calls and messages are cleared before each step, so its checks see only what that
            // step caused.
            fake.clearCalls();
            messages.clear();
            step.act(w);
            expectShown(w, step.shown);
            if (step.sent.isEmpty()) {
                EXPECT_TRUE(fake.callsTo(save).isEmpty());
                EXPECT_TRUE(fake.callsTo(revoke).isEmpty());
            } else {
                const auto calls = fake.callsTo(step.sent);
                // On a count mismatch, the whole call trail is printed to show what was sent
                // instead.
                ASSERT_EQ(calls.size(), 1) << fake.trail().join("\n").toStdString();
                EXPECT_EQ(calls[0].values(), step.values);
            }
            if (step.sent == revoke)
                EXPECT_EQ(fake.callsTo(list).size(), 1);  // the list reloads after a revoke too
            if (step.prompt.isEmpty())
                EXPECT_EQ(messages.count(), 0);
            else
                EXPECT_EQ(messages.prompts().value(messages.count() - 1), step.prompt);
        }
        messages.clear();
        w.close();
    });
    notes->showModal();
}

TEST(ProgressNotesStates, WithoutAPatientOnlyNewAndExitActAndNothingIsSaved)
{
    FakeConnection fake;
    LoggedOnSession session(fake);
    Forms registry;
    ScriptedMessages messages;
    ModalDriver driver;
    auto* notes = forms().get<frmProgressNotes>();
    driver.onNextModal([&](ModalWindow& w) {
        auto* grid = w.find<FlexGrid>("grdPNList");
        // With no patient the list is disabled and holds only its caption row and one empty row,
        // across the 12 columns.
        EXPECT_FALSE(grid->isEnabled());
        EXPECT_EQ(grid->rows(), 2);
        EXPECT_EQ(grid->cols(), 12);
        EXPECT_EQ(grid->textMatrix(0, 11), "FNPlan");
        for (int i : {0, 1, 2})
            EXPECT_FALSE(w.isEnabled(button(i)));
        // New is refused with the message instead of entering, and the window stays in a browsing
        // look with the list disabled.
        w.click(button(4));
        EXPECT_EQ(messages.last().prompt,
                  "No patient is selected. Choose the patient in the patient list before writing a progress note.");
        expectShown(w, {"New", "Exit", true, false, false});
        // Button 3 is Exit here, which closes the window.
        w.click(button(3));
    });
    notes->showModal();
    // The window still asked for the header and the list, passing two empty strings.
    EXPECT_EQ(fake.callsTo(QStringLiteral("sp_QEL_GetPatientInfoforProgressNotes")).at(0).values(),
              (QVariantList{"", ""}));
    EXPECT_EQ(fake.callsTo(QStringLiteral("SP_QEL_LoadProgressNotes")).at(0).values(), (QVariantList{"", ""}));
    EXPECT_TRUE(fake.callsTo(QStringLiteral("sp_QEL_InsertUpdateProgressNotes")).isEmpty());
    // Exit searched the patient list again.
    EXPECT_FALSE(fake.callsTo(QStringLiteral("sp_QEL_LoadInPatient")).isEmpty());
}
