/*
 * Drives the three report date dialogs by queuing a ModalDriver callback before each showModal
 * call, then checks the form's state once the window has gone. ReportDateDialogs answers the
 * server-date query from a FakeConnection, so each dialog opens at one known server moment.
 * WorkerSearch runs against an EmbeddedServer instead, whose staff table can be edited while a
 * dialog is open. Prompts the dialogs raise are read back from ScriptedMessages. Keys go to
 * whichever widget holds focus, so each test sets focus before it types.
 */
#include "reports/frmReportDate.h"
#include "reports/frmReportDate2.h"
#include "reports/frmReportDateRange.h"

#include "platform/ui/Forms.h"
#include "shell/Globals.h"
#include "support/EmbeddedServer.h"
#include "support/FakeConnection.h"
#include "support/LoggedOnSession.h"
#include "support/ModalDriver.h"
#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include "platform/ui/DateBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// Its time of day, 14:07:33, reappears as 2:07:33 PM in every expected startdate and enddate,
// because a picked or typed day keeps the server's time.
const QDateTime kServerNow(QDate(2024, 3, 5), QTime(14, 7, 33));

QDateTime pickerValue(ModalWindow& w, const char* name)
{
    return w.find<DateBox>(QString::fromLatin1(name))->dateTime();
}

class ReportDateDialogs : public ::testing::Test {
protected:
    // The GETDATE answer is registered before any dialog loads; the first test checks that it is
    // asked for once and ends up in gServerDate.
    ReportDateDialogs() { fake.answer("GETDATE", rows({"Tdate"}, {{kServerNow}})); }

    FakeConnection fake;
    // Built from fake, so it must stay declared after fake, since members initialise in
    // declaration order.
    LoggedOnSession session{fake};
    Forms registry;
    ScriptedMessages messages;
    ModalDriver driver;
};

} // namespace

TEST_F(ReportDateDialogs, OpenAtTheServersDateAndTimeAndEnterHandsTheTextsOver)
{
    auto* range = forms().get<frmReportDateRange>();
    // The callback runs while the window is open, so it must be queued before showModal is called.
    driver.onNextModal([](ModalWindow& w) {
        EXPECT_EQ(w.caption(), "Report Date Entry");
        EXPECT_EQ(w.text("lblBanner"), "Report Date");
        EXPECT_EQ(pickerValue(w, "dtStart"), kServerNow);
        EXPECT_EQ(pickerValue(w, "dtEnd"), kServerNow);
        EXPECT_EQ(w.text("dtStart"), "03/05/2024");
        // An end before the start is taken as picked; the picked day keeps the time of day.
        w.setDate("dtStart", QDate(2024, 3, 20));
        w.click("cmdEnter");
    });
    range->showModal();
    // CloseForm reads false after leaving by Enter and true after any cancelling exit, as the
    // second test shows.
    EXPECT_FALSE(range->CloseForm());
    // The start is now a later day than the end, yet both strings are kept as they are, each with
    // the server's 2:07:33 PM.
    EXPECT_EQ(range->startdate(), "03/20/2024 2:07:33 PM");
    EXPECT_EQ(range->enddate(), "03/05/2024 2:07:33 PM");
    EXPECT_EQ(fake.callsTo("GETDATE").size(), 1);
    EXPECT_EQ(gServerDate, kServerNow);

    auto* one = forms().get<frmReportDate>();
    driver.onNextModal([](ModalWindow& w) {
        EXPECT_EQ(w.caption(), "Generate Report");
        EXPECT_FALSE(w.has("dtEnd"));
        w.click("cmdEnter");
    });
    one->showModal();
    EXPECT_FALSE(one->CloseForm());
    EXPECT_EQ(one->startdate(), "03/05/2024 2:07:33 PM");
}

TEST_F(ReportDateDialogs, CloseAndTheCloseBoxBothCancelAndKeepTheLastEnteredDates)
{
    auto* dialog = forms().get<frmReportDate2>();
    // A first Enter fixes the dates that every cancelling exit below must leave untouched.
    driver.onNextModal([](ModalWindow& w) { w.click("cmdEnter"); });
    dialog->showModal();
    ASSERT_FALSE(dialog->CloseForm());

    // The first two ways change the start before leaving, and that change must not reach
    // startdate.
    const struct {
        const char* how;
        std::function<void(ModalWindow&)> leave;
    } ways[] = {
        {"Close", [](ModalWindow& w) { w.setDate("dtStart", QDate(2024, 1, 1)); w.click("cmdClose"); }},
        {"close box", [](ModalWindow& w) { w.setDate("dtStart", QDate(2024, 1, 1)); w.close(); }},
        {"Escape does nothing, then Close", [](ModalWindow& w) { w.escape(); w.click("cmdClose"); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        driver.onNextModal(way.leave);
        dialog->showModal();
        EXPECT_TRUE(dialog->CloseForm());
        EXPECT_FALSE(dialog->isLoaded());
        EXPECT_EQ(dialog->startdate(), "03/05/2024 2:07:33 PM");
    }
    // The next load starts afresh.
    driver.onNextModal([](ModalWindow& w) {
        // The worker row stays hidden on a fresh load, whatever earlier loads did.
        EXPECT_FALSE(w.isVisible("txtQELW"));
        EXPECT_FALSE(w.isVisible("lblqelw"));
        EXPECT_FALSE(w.isVisible("cmdSearch"));
        w.click("cmdEnter");
    });
    dialog->showModal();
    EXPECT_FALSE(dialog->CloseForm());
}

// Keys as a user presses them: to the control that has the focus.
void pressOnFocus(int key, const QString& text)
{
    // With no focused widget the key is dropped, so callers must focus a control first.
    if (QWidget* focus = QApplication::focusWidget()) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(focus, &press);
    }
}

void typeOnFocus(const QString& text)
{
    // Digits map to Key_0 through Key_9, for example '7' gives Key_0 + 7, and any other character
    // is sent as Key_Slash carrying that character as its text.
    for (const QChar c : text)
        pressOnFocus(c.isDigit() ? Qt::Key_0 + (c.unicode() - '0') : Qt::Key_Slash, QString(c));
}

// A date typed in full reads as that date, wherever the cursor stood, and
// Enter runs the report; a date that is none is named, and nothing runs.
TEST_F(ReportDateDialogs, ADateTypedInFullIsThatDateAndEnterConfirmsIt)
{
    auto* range = forms().get<frmReportDateRange>();
    // The positions cover the start of the ten-character field, the spot before the first slash,
    // inside the day, inside the year and the end; typing the full date must give the same text
    // from each of them.
    for (const int cursorAt : {0, 2, 4, 7, 10}) {
        SCOPED_TRACE(cursorAt);
        driver.onNextModal([&](ModalWindow& w) {
            auto* start = w.find<QLineEdit>("dtStart");
            start->setFocus(Qt::MouseFocusReason);
            start->setCursorPosition(cursorAt);
            typeOnFocus("01/01/2026");
            EXPECT_EQ(w.text("dtStart"), "01/01/2026");
            w.find<QWidget>("dtEnd")->setFocus(Qt::TabFocusReason);
            // A one-digit month is still read as that month and comes back zero-padded in enddate.
            typeOnFocus("1/31/2026");
            pressOnFocus(Qt::Key_Return, QStringLiteral("\r"));
        });
        range->showModal();
        EXPECT_FALSE(range->CloseForm());
        EXPECT_FALSE(range->isLoaded());
        EXPECT_EQ(range->startdate(), "01/01/2026 2:07:33 PM");
        EXPECT_EQ(range->enddate(), "01/31/2026 2:07:33 PM");
    }
    // None of the good entries raised a prompt.
    EXPECT_EQ(messages.count(), 0);

    // In the third case the year has two digits, and the prompt quotes the field as it stands,
    // padded with two trailing spaces to ten characters.
    const struct {
        const char* start;
        const char* end;
        const char* message;
    } bad[] = {
        {"02/31/2026", "03/01/2026", "The Start Date \"02/31/2026\" is not a date. Type it as mm/dd/yyyy, for example 01/31/2026."},
        {"03/01/2026", "13/01/2026", "The End Date \"13/01/2026\" is not a date. Type it as mm/dd/yyyy, for example 01/31/2026."},
        {"03/01/26", "03/01/2026", "The Start Date \"03/01/26  \" is not a date. Type it as mm/dd/yyyy, for example 01/31/2026."},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.start);
        messages.clear();
        driver.onNextModal([&](ModalWindow& w) {
            w.find<QWidget>("dtStart")->setFocus(Qt::TabFocusReason);
            typeOnFocus(QLatin1String(c.start));
            w.find<QWidget>("dtEnd")->setFocus(Qt::TabFocusReason);
            typeOnFocus(QLatin1String(c.end));
            pressOnFocus(Qt::Key_Return, QStringLiteral("\r"));
            // The prompt appears while the dialog is still loaded, so the window stays open for
            // the Close click.
            EXPECT_TRUE(range->isLoaded()) << "a date that is none was taken";
            EXPECT_EQ(messages.prompts(), QStringList{QLatin1String(c.message)});
            EXPECT_EQ(messages.last().icon(), Msg::Critical);
            w.click("cmdClose");
        });
        range->showModal();
        EXPECT_TRUE(range->CloseForm());
        // A cancelled try leaves the result of the earlier successful Enter in place.
        EXPECT_EQ(range->startdate(), "01/01/2026 2:07:33 PM") << "the last good Enter stands";
    }

    // The one-date dialog names its own date.
    messages.clear();
    auto* one = forms().get<frmReportDate>();
    driver.onNextModal([&](ModalWindow& w) {
        w.find<QWidget>("dtStart")->setFocus(Qt::TabFocusReason);
        // A month of 00 is rejected in the same way, but the prompt names the field Report Date.
        typeOnFocus("00/10/2026");
        pressOnFocus(Qt::Key_Return, QStringLiteral("\r"));
        EXPECT_EQ(messages.prompts(), QStringList{"The Report Date \"00/10/2026\" is not a date. Type it as mm/dd/yyyy, for example 01/31/2026."});
        // Typing again into the same field after the prompt replaces the text, and this Enter
        // succeeds.
        typeOnFocus("12/24/2025");
        pressOnFocus(Qt::Key_Return, QStringLiteral("\r"));
    });
    one->showModal();
    EXPECT_FALSE(one->CloseForm());
    EXPECT_EQ(one->startdate(), "12/24/2025 2:07:33 PM");
}

// The worker search over the real staff list and look-up.
class WorkerSearch : public ::testing::Test {
protected:
    // A real database lets the test delete a staff row partway through and see lookups change.
    EmbeddedServer server;
    // Built on server's database, so it must stay declared after server.
    LoggedOnSession session{server.db()};
    Forms registry;
    ScriptedMessages messages;
    ModalDriver driver;
};

TEST_F(WorkerSearch, ShowsTheChosenNameAndSaysWhenTheCodeIsNotFound)
{
    auto* dialog = forms().get<frmReportDate2>();
    // Shows the worker row for this load only; the reload below comes up without it.
    dialog->showWorkerRow();
    driver.onNextModal([&](ModalWindow& w) {
        EXPECT_EQ(w.text("lblqelw"), " QELW");
        EXPECT_TRUE(w.isVisible("txtQELW"));
        // Nothing chosen yet: the empty code is looked up and not found.
        driver.onNextModal([](ModalWindow& picker) { picker.click("cmdClose"); });
        w.click("cmdSearch");
        EXPECT_EQ(messages.last().prompt, "Employee No Longer Exists.");
        EXPECT_EQ(messages.last().title, "MESSAGE");
        EXPECT_EQ(messages.last().icon(), Msg::Exclamation);
        EXPECT_EQ(w.text("txtQELW"), "");

        driver.onNextModal([](ModalWindow& picker) { picker.doubleClickItem("GridListWorkers", "PAMINTUAN, ARNEL G."); });
        w.click("cmdSearch");
        EXPECT_EQ(w.text("txtQELW"), "ARNEL G. PAMINTUAN");

        // The worker left the staff list; closing the picker looks the kept code up again.
        server.db().execute(sql("delete from QEL..tbQELEmployee where EmployeeCode = 'E0104'"));
        driver.onNextModal([](ModalWindow& picker) { picker.click("cmdClose"); });
        w.click("cmdSearch");
        // Two prompts in all: the miss on the empty code and this one; the successful pick raised
        // none.
        EXPECT_EQ(messages.count(), 2);
        EXPECT_EQ(messages.last().prompt, "Employee No Longer Exists.");
        // The failed lookup leaves the shown name as it was.
        EXPECT_EQ(w.text("txtQELW"), "ARNEL G. PAMINTUAN");
        w.click("cmdEnter");
    });
    dialog->showModal();
    // The kept code survives even though that worker's row has been deleted.
    EXPECT_EQ(dialog->WorkerCode(), "E0104");

    // Loading again keeps the code and shows no row unless asked.
    driver.onNextModal([](ModalWindow& w) {
        EXPECT_FALSE(w.isVisible("txtQELW"));
        w.click("cmdEnter");
    });
    dialog->showModal();
    EXPECT_EQ(dialog->WorkerCode(), "E0104");
}
