/*
 * Exercises the discharge-notice inbox, the Clear Patient window it opens and the stored
 * procedures behind them, mostly against the embedded demo server while logged on as E0101. Each
 * test queues one handler per modal window with the driver, then calls ShowDischargeNotice or
 * RunReportCommand, which runs the windows; the handlers answer them in the order they open.
 * ScriptedMessages records each message box, so tests count and read prompts afterwards. The
 * fixture's helpers read single values and run SQL directly, letting a test set up notices, change
 * them while a window is open, and check the rows that were written.
 */
#include "reports/frmClearPatient.h"
#include "reports/frmDischargeNotice.h"
#include "reports/ReportCommands.h"

#include "../platform/report/PageTexts.h"
#include "reporting/ReportEngine.h"

#include "platform/ui/Forms.h"
#include "platform/ui/ReportListView.h"
#include "platform/db/Workstation.h"
#include "support/EmbeddedServer.h"
#include "support/FakeConnection.h"
#include "support/LoggedOnSession.h"
#include "support/ModalDriver.h"
#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolTip>

namespace {

// Road tests on the demo server, logged on as E0101.
class DischargeNotices : public EmbeddedServerTest {
protected:
    QString value(const QString& statement, const QVariantList& values = {})
    {
        // Reads only the first column of the first row, and turns "no rows" and SQL NULL into the
        // sentinels "<no row>" and "<null>" so tests can compare them as plain strings.
        Recordset rs = db().open(sql(statement, values));
        return rs.eof() ? QStringLiteral("<no row>") : rs.value(0).isNull() ? QStringLiteral("<null>") : rs.text(0);
    }
    void exec(const QString& statement, const QVariantList& values = {}) { db().execute(sql(statement, values)); }
    QString openNotice()
    {
        // Takes the open, unrevoked notice with the lowest NoticeID, while clearedNotice takes the
        // highest one, so the two differ only when the data holds at least two open notices.
        return value(QStringLiteral("SELECT IDNUM FROM tbQELDischargeNotice WHERE ClearDate IS NULL "
                                    "AND RevokedDate IS NULL ORDER BY NoticeID LIMIT 1"));
    }
    // The last open notice, cleared by another worker yesterday.
    QString clearedNotice()
    {
        const QString idNum = value(QStringLiteral("SELECT IDNUM FROM tbQELDischargeNotice WHERE ClearDate IS NULL "
                                                   "AND RevokedDate IS NULL ORDER BY NoticeID DESC LIMIT 1"));
        // Marks the notice as cleared by E0103 with fixed remarks, leaving it unrevoked, so it
        // stays in the inbox with the "clear" icon.
        exec(QStringLiteral("UPDATE tbQELDischargeNotice SET ClearDate = '2024-06-14 10:30:00', UserId = 'E0103', "
                            "ClearRemarks = 'CLEARED FOR DISCHARGE' WHERE IDNUM = ?"),
             {idNum});
        return idNum;
    }
    // The icon the inbox shows on the row of an admission.
    static QString iconOf(ModalWindow& inbox, const QString& idNum)
    {
        // Column 2 is the "Adm. #" column, which holds IDNUM; a missing row yields "<no row>",
        // which tests use to check that a notice is not offered.
        auto* list = inbox.find<ReportListView>("lvwRequest");
        for (int r = 0; r < list->rowCount(); ++r) {
            if (list->text(r, 2) == idNum)
                return list->rowIcon(r);
        }
        return QStringLiteral("<no row>");
    }
    // The clearing window holds a notice that can no longer be cleared.
    static void expectShownReadOnly(ModalWindow& w, const QString& clearedBy, const QString& remarks)
    {
        // Shared by the tests where a notice stops being clearable while its window is open: the
        // window stays up, Save is disabled, the remarks box is read-only and Ignore reads Close.
        EXPECT_TRUE(w.window()->isVisible());
        EXPECT_EQ(w.text("txtClearedBy"), clearedBy);
        EXPECT_EQ(w.text("txtClearRemarks"), remarks);
        EXPECT_TRUE(w.find<QPlainTextEdit>("txtClearRemarks")->isReadOnly());
        EXPECT_FALSE(w.isEnabled("cmdSave"));
        EXPECT_EQ(w.text("cmdIgnore"), "&Close");
    }
    static void choose(ModalWindow& inbox, const QString& idNum)
    {
        // Highlights the row whose text matches the admission number, then presses Select, which
        // opens the Clear Patient window for it.
        inbox.clickItem("lvwRequest", idNum);
        inbox.click("cmdSelect");
    }

    // Members are built in declaration order, so the session is logged on against the fixture's
    // database before any window is shown; messages and driver catch the message boxes and modal
    // windows that the tested code opens.
    LoggedOnSession session{db()};
    Forms registry;
    ScriptedMessages messages;
    ModalDriver driver;
};

} // namespace

TEST_F(DischargeNotices, TheInboxListsEveryNoticeWithItsState)
{
    const QString open = openNotice();
    const QString cleared = clearedNotice();
    // Needs two distinct notices: the cleared one must not be the one the test expects to show the
    // "open" icon.
    ASSERT_NE(open, cleared);
    const int notices =
        value(QStringLiteral("SELECT count(*) FROM tbQELDischargeNotice WHERE RevokedDate IS NULL")).toInt();
    driver.onNextModal([&](ModalWindow& w) {
        EXPECT_EQ(w.caption(), "Discharge Notice");
        auto* list = w.find<ReportListView>("lvwRequest");
        QStringList headers;
        for (int c = 0; c < list->columnCount(); ++c)
            headers << list->columnHeader(c);
        EXPECT_EQ(headers, (QStringList{"Patient", "Room", "Adm. #", "Discharge Nurse", "Notice Time"}));
        ASSERT_EQ(list->rowCount(), notices);
        EXPECT_EQ(iconOf(w, open), "open");
        // The inbox picks its row icon from the notice state: "open" for an uncleared notice and
        // "clear" once ClearDate is set.
        EXPECT_EQ(iconOf(w, cleared), "clear");
        // The open notices come first.
        EXPECT_EQ(list->rowIcon(0), "open");
        // Since clearedNotice took the highest open NoticeID and open notices sort first, the last
        // row must be a cleared one.
        EXPECT_EQ(list->rowIcon(list->rowCount() - 1), "clear");
        const int row = list->rowCount() - 1;
        const QString idNum = list->text(row, 2);
        const QDateTime noticed = db().open(sql(QStringLiteral("SELECT NoticeDate FROM tbQELDischargeNotice "
                                                               "WHERE IDNUM = ?"), {idNum})).dateTime("NoticeDate");
        // The Notice Time column is the stored NoticeDate, formatted with the workstation's
        // general date format, so the test builds the expected text the same way.
        EXPECT_EQ(list->text(row, 4), Workstation::current().generalDate(noticed));
        EXPECT_FALSE(list->text(row, 0).isEmpty());
        // Both legend images for the two icon states must be loaded.
        EXPECT_FALSE(w.find<QLabel>("imgCleared")->pixmap().isNull());
        EXPECT_FALSE(w.find<QLabel>("imgNotCleared")->pixmap().isNull());

        // Nothing chosen: Select does nothing.
        w.click("cmdSelect");
        EXPECT_TRUE(w.window()->isVisible());
        w.escape();  // Escape is Close
    });
    ShowDischargeNotice();
    // Leaving with Escape chooses nothing: the inbox keeps an empty IDNUM and Valid() stays false.
    EXPECT_EQ(forms().get<frmDischargeNotice>()->IDNUM(), "");
    EXPECT_FALSE(forms().get<frmDischargeNotice>()->Valid());
}

TEST_F(DischargeNotices, AnEmptyInboxShowsItsHeadersAndSelectsNothing)
{
    exec(QStringLiteral("DELETE FROM tbQELDischargeNotice"));
    driver.onNextModal([&](ModalWindow& w) {
        auto* list = w.find<ReportListView>("lvwRequest");
        // With every notice deleted, the five column headers are still built and the list is
        // empty.
        EXPECT_EQ(list->columnCount(), 5);
        EXPECT_EQ(list->rowCount(), 0);
        w.click("cmdSelect");
        EXPECT_TRUE(w.window()->isVisible());
        w.click("cmdClose");
    });
    ShowDischargeNotice();
    // Only the inbox was shown; Select on an empty list opened no clearing window.
    EXPECT_EQ(driver.handled().size(), 1);
}

TEST_F(DischargeNotices, ClearingAnOpenNoticeRecordsTheUserAndRemarksAndTheInboxComesBack)
{
    const QString idNum = openNotice();
    const QString hospNum = value(QStringLiteral("SELECT HospNum FROM tbQELDischargeNotice WHERE IDNUM = ?"), {idNum});
    // A summary with every flag on the noticed admission.
    exec(QStringLiteral("INSERT INTO tbQELAssessmentReferral (HospNum, IDNum, QELNum, ClassCode, CaseCategory, "
                        "IsCDF, IsPCSO, IsSpecial, NC, AssessDate) VALUES (?, ?, '2024-777001', 'C2', 'SOLO PARENT', "
                        "1, 1, 1, 150, '2030-01-01 08:00:00')"),
         {hospNum, idNum});

    // The handlers run in this order: the inbox picks the notice, the clearing window saves, then
    // the inbox opens again and checks the icon.
    driver.onNextModal([&](ModalWindow& inbox) { choose(inbox, idNum); });
    driver.onNextModal([&](ModalWindow& w) {
        EXPECT_EQ(w.caption(), "Clear Patient");
        EXPECT_EQ(forms().get<frmClearPatient>()->IDNUM(), idNum);
        EXPECT_EQ(w.text("txtAdmNo"), idNum);
        EXPECT_EQ(w.text("txtHospNo"), hospNum);
        EXPECT_EQ(w.text("txtSname"), value(QStringLiteral("SELECT LastName FROM PATIENT_DATA..tbMaster "
                                                           "WHERE HospNum = ?"), {hospNum}));
        EXPECT_FALSE(w.text("txtDoctor").isEmpty());
        EXPECT_FALSE(w.text("txtNoticeDate").isEmpty());
        EXPECT_EQ(w.text("txtClearDate"), "For clearing");
        // For an open notice the Cleared By box shows the logged-on user as "(user id) full name";
        // for a notice already cleared it shows only the stored UserId.
        EXPECT_EQ(w.text("txtClearedBy"), "(E0101) MARIA LOURDES R. SANTOS");
        EXPECT_EQ(w.text("txtQELNum"), "2024-777001");
        EXPECT_EQ(w.text("txtCategory"), "SOLO PARENT");
        EXPECT_TRUE(w.isVisible("lblClassification"));
        // The class code goes in a label that is shown only when a referral row exists, as the
        // contract test with no patient row confirms.
        EXPECT_EQ(w.text("lblClassification"), "C2");
        // Filled in whole, though longer than what may be typed.
        EXPECT_EQ(w.text("txtOtherInfo"), "with CDF; with PCSO; Special Arrangement (NC: 150.00)");
        EXPECT_TRUE(w.isEnabled("cmdSave"));
        EXPECT_EQ(w.text("cmdIgnore"), "&Ignore");
        // At most 30 typed characters.
        w.type("txtClearRemarks", "Family's OK; bill settled at the cashier");
        // The box keeps only the first 30 characters: "Family's OK; bill settled at t" is exactly
        // 30 long.
        EXPECT_EQ(w.text("txtClearRemarks"), "Family's OK; bill settled at t");
        // Typing again replaces the box's contents, so only "Family's OK" is saved.
        w.type("txtClearRemarks", "Family's OK");
        w.click("cmdSave");
    });
    driver.onNextModal([&](ModalWindow& inbox) {
        EXPECT_EQ(iconOf(inbox, idNum), "clear");
        inbox.click("cmdClose");
    });
    ShowDischargeNotice();
    // A single information message confirms the clearance; any other message box would make this
    // count fail.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().prompt, "Patient has been cleared for discharge.");
    EXPECT_EQ(messages.last().icon(), Msg::Information);
    EXPECT_EQ(value(QStringLiteral("SELECT UserId || '|' || ClearRemarks FROM tbQELDischargeNotice WHERE IDNUM = ?"),
                    {idNum}),
              "E0101|Family`s OK");
    // Saving also stamps ClearDate, which is no longer NULL.
    EXPECT_NE(value(QStringLiteral("SELECT ClearDate FROM tbQELDischargeNotice WHERE IDNUM = ?"), {idNum}), "<null>");
}

TEST_F(DischargeNotices, PastedRemarksKeepToTheirColumnAndWhatFitsIsSavedWhole)
{
    const QString idNum = openNotice();
    // 250 characters is the remarks column's limit, which the paste check enforces separately from
    // the 30-character typing limit.
    const QString remarks(250, QLatin1Char('r'));
    driver.onNextModal([&](ModalWindow& inbox) { choose(inbox, idNum); });
    driver.onNextModal([&](ModalWindow& w) {
        // A paste one character over the limit is refused whole and leaves the box empty, instead
        // of being cut to fit; a message names both the limit and the length it would have
        // reached.
        w.paste("txtClearRemarks", remarks + QLatin1Char('r'));
        EXPECT_EQ(w.text("txtClearRemarks"), "");
        EXPECT_EQ(messages.last().prompt, "The text does not fit: this box holds at most 250 characters, and it "
                                          "would have 251. Nothing was added.");
        w.paste("txtClearRemarks", remarks);
        w.click("cmdSave");
    });
    driver.onNextModal([&](ModalWindow& inbox) { inbox.click("cmdClose"); });
    ShowDischargeNotice();
    EXPECT_EQ(messages.last().prompt, "Patient has been cleared for discharge.");
    // A paste of exactly 250 characters is kept whole and saved as pasted.
    EXPECT_EQ(value(QStringLiteral("SELECT ClearRemarks FROM tbQELDischargeNotice WHERE IDNUM = ?"), {idNum}), remarks);
}

TEST_F(DischargeNotices, AClearedNoticeIsShownReadOnly)
{
    // The remarks are overwritten with a longer value so the test can check that the read-only box
    // shows the stored text.
    const QString idNum = clearedNotice();
    const QString stored = QStringLiteral("CLEARED AFTER THE FAMILY SETTLED THE BILL");
    exec(QStringLiteral("UPDATE tbQELDischargeNotice SET ClearRemarks = ? WHERE IDNUM = ?"), {stored, idNum});
    const QDateTime clearedAt = db().open(sql(QStringLiteral("SELECT ClearDate FROM tbQELDischargeNotice "
                                                             "WHERE IDNUM = ?"), {idNum})).dateTime("ClearDate");
    driver.onNextModal([&](ModalWindow& inbox) { choose(inbox, idNum); });
    driver.onNextModal([&](ModalWindow& w) {
        // The clear date is formatted with the workstation's general date format, in the same way
        // as the inbox's Notice Time column.
        EXPECT_EQ(w.text("txtClearDate"), Workstation::current().generalDate(clearedAt));
        EXPECT_EQ(w.text("txtClearedBy"), "E0103");
        EXPECT_EQ(w.text("txtClearRemarks"), stored);
        EXPECT_TRUE(w.find<QPlainTextEdit>("txtClearRemarks")->isReadOnly());
        EXPECT_FALSE(w.isEnabled("cmdSave"));
        EXPECT_EQ(w.text("cmdIgnore"), "&Close");
        w.click("cmdIgnore");
    });
    driver.onNextModal([&](ModalWindow& inbox) { inbox.click("cmdClose"); });
    ShowDischargeNotice();
    // Three windows: the inbox, the read-only clearing window, and the inbox again after Close.
    EXPECT_EQ(driver.handled().size(), 3);
}

// The keyboard alone: the arrow keys highlight a notice and Enter opens it,
// as Select does. A long name shows whole in the Patient column.
TEST_F(DischargeNotices, EnterOpensTheHighlightedNoticeWhoseNameShowsWhole)
{
    const QString idNum = openNotice();
    const QString longName = QStringLiteral("DEL ROSARIO, ZENAIDA DE GUZMAN");
    // The master row is found through the notice's HospNum, or else through the admission's
    // in-patient or out-patient row, so the name in the inbox list changes whichever table holds
    // the link.
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET LastName = 'DEL ROSARIO', FirstName = 'ZENAIDA', "
                        "MiddleName = 'DE GUZMAN' WHERE HospNum = (SELECT COALESCE(N.HospNum, P.HospNum, O.HospNum) "
                        "FROM tbQELDischargeNotice N LEFT JOIN PATIENT_DATA..tbPatient P ON P.IdNum = N.IDNUM "
                        "LEFT JOIN PATIENT_DATA..tbOutPatient O ON O.IdNum = N.IDNUM WHERE N.IDNUM = ?)"),
         {idNum});
    driver.onNextModal([&](ModalWindow& inbox) {
        auto* list = inbox.find<ReportListView>("lvwRequest");
        int row = -1;
        for (int r = 0; r < list->rowCount(); ++r) {
            if (list->text(r, 2) == idNum)
                row = r;
        }
        // The row index is taken from the admission number because the list order depends on the
        // demo data.
        ASSERT_GE(row, 0);
        EXPECT_EQ(list->text(row, 0), longName);
        const QModelIndex name = list->model()->index(row, 0);
        // The Patient column must be sized wide enough for the full name as the view measures it.
        EXPECT_GE(list->columnWidth(0), list->sizeHintForIndex(name).width()) << "the name is cut";
        // Narrowed by hand, the cut name is read whole where the mouse rests.
        const int whole = list->columnWidth(0);
        list->setColumnWidth(0, whole / 2);
        const QRect cell = list->visualRect(name);
        // A tooltip help event at the centre of the narrowed cell, sent to the viewport, should
        // produce a tooltip with the full name.
        QHelpEvent hover(QEvent::ToolTip, cell.center(), list->viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(list->viewport(), &hover);
        EXPECT_EQ(QToolTip::text(), longName);
        QToolTip::hideText();
        // The original width is restored so the keyboard steps below work on the unchanged layout.
        list->setColumnWidth(0, whole);

        // Enter with nothing highlighted opens nothing.
        list->setFocus();
        inbox.press(Qt::Key_Return);
        // Return with no row selected leaves the inbox loaded, so no clearing window opened.
        EXPECT_TRUE(forms().get<frmDischargeNotice>()->isLoaded());
        // Home alone does not highlight the first row when it already holds the focus frame.
        inbox.press(Qt::Key_End);
        inbox.press(Qt::Key_Home);
        for (int r = 0; r < row; ++r)
            inbox.press(Qt::Key_Down);
        ASSERT_EQ(list->selectedRow(), row);
        // Return on the highlighted row opens the clearing window just as Select does; the next
        // handler records which admission it shows.
        inbox.press(Qt::Key_Return);
    });
    QString opened;
    driver.onNextModal([&](ModalWindow& w) {
        opened = w.text("txtAdmNo");
        w.click("cmdIgnore");
    });
    driver.onNextModal([&](ModalWindow& inbox) { inbox.escape(); });
    ShowDischargeNotice();
    // Three windows: inbox, clearing window and inbox again, which Escape closes to end the round.
    EXPECT_EQ(driver.handled().size(), 3);
    EXPECT_EQ(opened, idNum);
}

TEST_F(DischargeNotices, IgnoreGoesBackToTheInboxAndTheCloseBoxEndsTheRound)
{
    const QString idNum = openNotice();
    driver.onNextModal([&](ModalWindow& inbox) { choose(inbox, idNum); });
    // Ignore leaves the notice uncleared and brings the inbox back, newly loaded.
    driver.onNextModal([&](ModalWindow& w) { w.click("cmdIgnore"); });
    driver.onNextModal([&](ModalWindow& inbox) {
        // Loaded afresh: nothing chosen.
        EXPECT_EQ(forms().get<frmDischargeNotice>()->IDNUM(), "");
        EXPECT_EQ(iconOf(inbox, idNum), "open");
        choose(inbox, idNum);
    });
    driver.onNextModal([&](ModalWindow& w) {
        // The inbox is unloaded while its clearing window is open, so the two windows are never up
        // at once.
        EXPECT_FALSE(forms().get<frmDischargeNotice>()->isLoaded());  // one window at a time
        // Closing the clearing window with its close box, rather than Ignore, ends the round
        // without reopening the inbox.
        w.close();
    });
    ShowDischargeNotice();
    // Four windows: inbox, clearing window, inbox again, then the second clearing window.
    EXPECT_EQ(driver.handled().size(), 4);
    EXPECT_EQ(messages.count(), 0);
    // Neither Ignore nor the close box writes anything, and no message box was shown.
    EXPECT_EQ(value(QStringLiteral("SELECT ClearDate FROM tbQELDischargeNotice WHERE IDNUM = ?"), {idNum}), "<null>");
    // The close box changes neither of the inbox's properties.
    EXPECT_EQ(forms().get<frmDischargeNotice>()->IDNUM(), idNum);
    EXPECT_TRUE(forms().get<frmDischargeNotice>()->Valid());
}

TEST_F(DischargeNotices, AClearanceMadeMeanwhileElsewhereIsKeptAndShown)
{
    const QString idNum = openNotice();
    driver.onNextModal([&](ModalWindow& inbox) { choose(inbox, idNum); });
    driver.onNextModal([&](ModalWindow& w) {
        // Simulates another desk clearing the same notice after this window loaded it but before
        // Save.
        exec(QStringLiteral("UPDATE tbQELDischargeNotice SET ClearDate = GETDATE(), UserId = 'E0102', "
                            "ClearRemarks = 'BY THE OTHER DESK' WHERE IDNUM = ?"),
             {idNum});
        w.type("txtClearRemarks", "mine");
        // Save finds the notice already cleared, so it does not overwrite it; instead it reloads
        // the other clearance and shows a message.
        w.click("cmdSave");
        // Still here, now showing the other clearance read-only.
        expectShownReadOnly(w, "E0102", "BY THE OTHER DESK");
        w.click("cmdIgnore");
    });
    driver.onNextModal([&](ModalWindow& inbox) { inbox.click("cmdClose"); });
    ShowDischargeNotice();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().prompt.contains("cleared by another user")) << messages.last().prompt.toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT UserId || '|' || ClearRemarks FROM tbQELDischargeNotice WHERE IDNUM = ?"),
                    {idNum}),
              "E0102|BY THE OTHER DESK");
}

TEST(DischargeNoticeContract, ANoticeWithoutTimeOrPatientRowCannotBeCleared)
{
    // No demo server here: the fake connection answers only the inbox's load procedure, so the
    // patient procedure returns no row.
    FakeConnection fake;
    LoggedOnSession session(fake);
    Forms registry;
    ScriptedMessages messages;
    ModalDriver driver;
    // One notice with a NULL NoticeDate and ClearDate: it shows as open, and the Notice Time cell
    // is empty.
    fake.answer(QStringLiteral("QEL..sp_QEL_LoadDischargeNotice"),
                rows({"PatientName", "RoomID", "IDNUM", "DischargeNurse", "NoticeDate", "ClearDate"},
                     {{"DELA CRUZ, JUAN", "W301", "240777", "RN L. CASTRO", QVariant(), QVariant()}}));
    driver.onNextModal([&](ModalWindow& inbox) {
        auto* list = inbox.find<ReportListView>("lvwRequest");
        EXPECT_EQ(list->rowTexts(0), (QStringList{"DELA CRUZ, JUAN", "W301", "240777", "RN L. CASTRO", ""}));
        EXPECT_EQ(list->rowIcon(0), "open");
        // A double-click on the row opens the clearing window in the same way as Select.
        inbox.doubleClickRow("lvwRequest", 0);
    });
    driver.onNextModal([&](ModalWindow& w) {
        for (const char* name : {"txtSname", "txtAdmNo", "txtClearedBy", "txtClearDate", "txtQELNum"})
            EXPECT_EQ(w.text(name), "") << name;
        // Without a patient row every data box stays empty, the classification label is hidden and
        // Save is disabled.
        EXPECT_FALSE(w.isVisible("lblClassification"));
        EXPECT_FALSE(w.isEnabled("cmdSave"));
        w.close();
    });
    ShowDischargeNotice();
    // The patient procedure is called once, with the admission number as its only argument.
    EXPECT_EQ(fake.callsTo(QStringLiteral("sp_QEL_LoadDischargeNoticePatient")).at(0).values(),
              (QVariantList{"240777"}));
    // With Save disabled and the window closed, the clearing procedure is never called.
    EXPECT_TRUE(fake.callsTo(QStringLiteral("sp_QEL_ClearPatientForDischarge")).isEmpty());
}

TEST(DischargeNoticeSummary, OtherInfoNamesEachFlagInOrder)
{
    struct Case {
        bool cdf, pcso, special;
        const char* nc;
        const char* text;
    };
    // The cases pin the order CDF, PCSO, Special. An NC of "0.00" drops the "(NC: ...)" suffix,
    // PCSO alone keeps its trailing "; ", and with no flags the text is empty even though NC is
    // set.
    const Case cases[] = {
        {true, true, true, "150.00", "with CDF; with PCSO; Special Arrangement (NC: 150.00)"},
        {true, true, true, "0.00", "with CDF; with PCSO; Special Arrangement"},
        {false, true, false, "150.00", "with PCSO; "},
        {false, false, true, "2500.50", "Special Arrangement (NC: 2500.50)"},
        {false, false, false, "150.00", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(OtherInfoText(c.cdf, c.pcso, c.special, QString::fromLatin1(c.nc)), QString::fromLatin1(c.text));
    }
}

TEST_F(DischargeNotices, AnAdmissionWithAnOldAndANewNoticeShowsAndClearsTheOpenOne)
{
    const QString idNum = openNotice();
    // Adds an older, already-cleared notice for the same admission, so the admission has one
    // closed notice and one open notice.
    exec(QStringLiteral("INSERT INTO tbQELDischargeNotice (IDNUM, HospNum, NoticeDate, DischargeNurse, ClearDate, UserId, "
                        "ClearRemarks) SELECT IDNUM, HospNum, '2024-06-01 08:00:00', 'RN P. GALANG', "
                        "'2024-06-01 09:00:00', 'E0104', 'FIRST NOTICE' FROM tbQELDischargeNotice WHERE IDNUM = ?"),
         {idNum});
    // The patient procedure returns only the open notice, as its NULL ClearDate shows.
    Recordset shown = db().open(call(QStringLiteral("QEL..sp_QEL_LoadDischargeNoticePatient"), {idNum}));
    ASSERT_EQ(shown.recordCount(), 1);
    EXPECT_TRUE(shown.isNull(QStringLiteral("ClearDate")));

    // Clearing returns one row, and only the open notice gets the new user and remarks; the older
    // notice keeps its own.
    Recordset cleared = db().open(call(QStringLiteral("QEL..sp_QEL_ClearPatientForDischarge"),
                                       {idNum, QStringLiteral("E0101"), QStringLiteral("DONE")}));
    EXPECT_EQ(cleared.recordCount(), 1);
    // Ordering by NoticeDate puts the older notice first in the joined text.
    EXPECT_EQ(value(QStringLiteral("SELECT group_concat(UserId || ':' || ClearRemarks, ', ') FROM "
                                   "(SELECT * FROM tbQELDischargeNotice WHERE IDNUM = ? ORDER BY NoticeDate)"),
                    {idNum}),
              "E0104:FIRST NOTICE, E0101:DONE");
    // Nothing open any more: a second clearance changes nothing.
    cleared = db().open(call(QStringLiteral("QEL..sp_QEL_ClearPatientForDischarge"),
                             {idNum, QStringLiteral("E0102"), QStringLiteral("AGAIN")}));
    // When no notice is left open, the procedure still returns an open recordset, but with zero
    // rows, and writes nothing.
    EXPECT_TRUE(cleared.isOpen());
    EXPECT_EQ(cleared.recordCount(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM tbQELDischargeNotice WHERE ClearRemarks = 'AGAIN'")), "0");
}

// The wards' revoked notices: the day's report lists them, the inbox offers
// none of them for clearing, and one revoked while its clearing window is open
// is refused on Save with nothing written.
TEST_F(DischargeNotices, ARevokedNoticeIsListedByItsReportAndNeverCleared)
{
    // Depends on the demo data holding at least one revoked notice; value() takes the first one
    // returned.
    const QString revoked = value(QStringLiteral("SELECT IDNUM FROM tbQELDischargeNotice WHERE RevokedDate IS NOT NULL"));
    ASSERT_NE(revoked, "<no row>");
    const QString open = openNotice();
    ASSERT_NE(open, revoked);

    // "Revoked Discharge Notice" for the day of the notices.
    const QDate day = db().open(sql(QStringLiteral("SELECT RevokedDate FROM tbQELDischargeNotice WHERE IDNUM = ?"),
                                    {revoked})).dateTime("RevokedDate").date();
    driver.onNextModal([&](ModalWindow& w) {
        w.setDate("dtStart", day);
        w.setDate("dtEnd", day);
        w.click("cmdEnter");
    });
    QStringList printed;
    driver.onNextModal([&](ModalWindow& viewer) {
        // The report command leaves the built report in gReport; the text drawn on every page is
        // gathered before the viewer closes.
        ASSERT_NE(gReport, nullptr);
        for (int page = 0; page < gReport->pageCount(); ++page)
            for (const DrawnText& t : drawnPage(*gReport, page))
                printed << t.text;
        viewer.close();
    });
    RunReportCommand(QStringLiteral("mnuDischargeNoticeRevoked"));
    EXPECT_TRUE(printed.contains(revoked)) << printed.join(" | ").toStdString();
    // The printed text must include both the revoked admission number and this reason text.
    EXPECT_TRUE(printed.contains("PATIENT'S CONDITION WORSENED")) << printed.join(" | ").toStdString();

    // The inbox: the open notice, but not the revoked one.
    driver.onNextModal([&](ModalWindow& inbox) {
        // A revoked notice gets no row in the inbox.
        EXPECT_EQ(iconOf(inbox, revoked), "<no row>");
        EXPECT_EQ(iconOf(inbox, open), "open");
        choose(inbox, open);
    });
    // The ward revokes the open notice while it is on the screen.
    driver.onNextModal([&](ModalWindow& w) {
        EXPECT_EQ(w.text("txtClearDate"), "For clearing");
        // The ward revokes the notice while the clearing window is open, setting who revoked it
        // and why.
        exec(QStringLiteral("UPDATE tbQELDischargeNotice SET RevokedDate = GETDATE(), RevokedBy = 'RN M. ESPIRITU', "
                            "RevokeReason = 'FOR SURGERY TOMORROW' WHERE IDNUM = ?"),
             {open});
        w.type("txtClearRemarks", "family informed");
        // Save sees the revocation, writes nothing, shows a message and switches the window to its
        // read-only revoked view.
        w.click("cmdSave");
        // Still here, showing the notice as revoked.
        EXPECT_TRUE(w.text("txtClearDate").startsWith("Revoked ")) << w.text("txtClearDate").toStdString();
        // Cleared By is empty, and the remarks box shows who revoked the notice and the reason.
        expectShownReadOnly(w, "", "Revoked by the ward (RN M. ESPIRITU): FOR SURGERY TOMORROW");
        w.click("cmdIgnore");
    });
    driver.onNextModal([&](ModalWindow& inbox) {
        // The inbox is loaded again after Ignore, and the notice revoked a moment ago has gone
        // from it.
        EXPECT_EQ(iconOf(inbox, open), "<no row>");
        inbox.click("cmdClose");
    });
    ShowDischargeNotice();
    // Every queued handler was used, so each expected window did open.
    EXPECT_EQ(driver.pending(), 0);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().prompt,
              "The ward has revoked this discharge notice; the patient was not cleared for discharge.");
    // Neither notice has a ClearDate or UserId; ifnull turns NULLs into text so that the two
    // columns can be joined.
    for (const QString& idNum : {revoked, open})
        EXPECT_EQ(value(QStringLiteral("SELECT ifnull(ClearDate, '<null>') || '|' || ifnull(UserId, '<null>') "
                                       "FROM tbQELDischargeNotice WHERE IDNUM = ?"),
                        {idNum}),
                  "<null>|<null>");
    // The clearing call itself leaves a revoked notice alone.
    Recordset cleared = db().open(call(QStringLiteral("QEL..sp_QEL_ClearPatientForDischarge"),
                                       {revoked, QStringLiteral("E0101"), QStringLiteral("DONE")}));
    // Called directly with a revoked notice, the clearing procedure returns no rows and writes
    // none of its remarks.
    EXPECT_EQ(cleared.recordCount(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM tbQELDischargeNotice WHERE ClearRemarks = 'DONE'")), "0");
}

// A notice revoked after the inbox was loaded opens revoked, read-only.
TEST_F(DischargeNotices, ARevokedNoticeOpensRevokedAndCannotBeSaved)
{
    const QString open = openNotice();
    driver.onNextModal([&](ModalWindow& inbox) { choose(inbox, open); });
    driver.onNextModal([&](ModalWindow& w) {
        // The ward revoked it between the inbox's loading and the choice.
        EXPECT_TRUE(w.isEnabled("cmdSave"));
        w.click("cmdIgnore");
    });
    driver.onNextModal([&](ModalWindow& inbox) {
        // Revokes the notice with no RevokedBy or reason, between Ignore and the next choice, so
        // the inbox list shown is now out of date.
        exec(QStringLiteral("UPDATE tbQELDischargeNotice SET RevokedDate = GETDATE(), RevokedBy = NULL, "
                            "RevokeReason = NULL WHERE IDNUM = ?"),
             {open});
        choose(inbox, open);
    });
    driver.onNextModal([&](ModalWindow& w) {
        EXPECT_EQ(w.text("txtAdmNo"), open);
        EXPECT_TRUE(w.text("txtClearDate").startsWith("Revoked ")) << w.text("txtClearDate").toStdString();
        // With no reviser name or reason stored, the remarks read just "Revoked by the ward".
        expectShownReadOnly(w, "", "Revoked by the ward");
        w.click("cmdIgnore");
    });
    driver.onNextModal([&](ModalWindow& inbox) { inbox.click("cmdClose"); });
    ShowDischargeNotice();
    EXPECT_EQ(driver.pending(), 0);
    // Opening an already revoked notice shows no message; a message appears only when Save is
    // refused.
    EXPECT_EQ(messages.count(), 0);
}
