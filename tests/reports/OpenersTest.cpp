/*
 * Drives the main window as a user would: it picks the first row of the patient list, opens the
 * progress notes from the menu and checks they carry that patient, then opens the discharge notice
 * once from the menu and once from the toolbar button. Each modal handler is queued on the
 * ModalDriver just before the action that opens its window, and the counts at the end show every
 * handler ran and no message box appeared.
 */
#include "reports/frmDischargeNotice.h"
#include "reports/frmProgressNotes.h"

#include "platform/ui/Forms.h"
#include "shell/frmListPatient.h"
#include "shell/mdiQEL.h"
#include "support/EmbeddedServer.h"
#include "support/LoggedOnSession.h"
#include "support/ModalDriver.h"
#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <QAction>

// The main window opens the inbox from its menu and its toolbar, and the
// progress notes of the patient picked in the list.
TEST(ReportsOpeners, TheMainWindowOpensTheInboxAndTheProgressNotesOfThePickedPatient)
{
    EmbeddedServer server;
    LoggedOnSession session(server.db());
    Forms registry;
    ScriptedMessages messages;
    ModalDriver driver;
    auto* frame = forms().get<mdiQEL>();
    frame->show();
    auto* list = forms().get<frmListPatient>();
    // Row 0 must yield a hospital number, because every later check compares against the list's
    // pick.
    WindowDriver(list->window()).clickRow("lvwSearchPatient", 0);
    ASSERT_FALSE(list->HospNum().isEmpty());

    driver.onNextModal([&](ModalWindow& w) {
        EXPECT_EQ(w.name(), "frmProgressNotes");
        EXPECT_EQ(w.text("txtPNHospNum"), list->HospNum());
        EXPECT_FALSE(w.text("txtPNName").isEmpty());
        w.close();
    });
    frame->menuItem(QStringLiteral("mnuProgressNotes"))->trigger();
    // Read after the modal has closed: the menu item copied the list's two patient numbers into
    // the form before showing it.
    EXPECT_EQ(forms().get<frmProgressNotes>()->varHospnum, list->HospNum());
    EXPECT_EQ(forms().get<frmProgressNotes>()->varIDNum, list->IDNUM());

    for (int opener = 0; opener < 2; ++opener) {
        driver.onNextModal([](ModalWindow& w) {
            EXPECT_EQ(w.name(), "frmDischargeNotice");
            w.click("cmdClose");
        });
        if (opener == 0)
            frame->menuItem(QStringLiteral("mnuDischargeNotice"))->trigger();
        else
            WindowDriver(frame->window()).click("btnDischargeNotice");
    }
    // One progress notes window plus two discharge notices make three handled modals.
    EXPECT_EQ(driver.handled().size(), 3);
    EXPECT_EQ(messages.count(), 0);
}
