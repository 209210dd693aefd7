/*
 * Opens the discharge-notice inbox and then the progress notes window on the embedded server, and
 * saves a picture of each modal window to /tmp for a person to look at. It asserts nothing. The
 * handlers are queued on the ModalDriver before the call that opens the windows, and they take the
 * modal windows in the order those windows appear.
 */
#include "reports/frmClearPatient.h"
#include "reports/frmDischargeNotice.h"
#include "reports/frmProgressNotes.h"
#include "platform/ui/Forms.h"
#include "support/EmbeddedServer.h"
#include "support/LoggedOnSession.h"
#include "support/ModalDriver.h"
#include "support/ScriptedMessages.h"
#include <gtest/gtest.h>
#include <QApplication>

TEST(ScratchGrab, Windows)
{
    EmbeddedServer server;
    LoggedOnSession session(server.db());
    Forms registry;
    ScriptedMessages messages;
    ModalDriver driver;
    Recordset rs = server.db().open(sql("SELECT IDNUM, HospNum FROM tbQELDischargeNotice WHERE ClearDate IS NULL LIMIT 1"));
    const QString id = rs.text(0);
    // processEvents lets pending layout and painting finish before the grab. Picking the open
    // notice read above and pressing Select leads to the window that the second handler captures.
    driver.onNextModal([&](ModalWindow& w) { QApplication::processEvents(); w.window()->grab().save("/tmp/pn_inbox.png"); w.clickItem("lvwRequest", id); w.click("cmdSelect"); });
    driver.onNextModal([&](ModalWindow& w) { QApplication::processEvents(); w.window()->grab().save("/tmp/pn_clear.png"); w.close(); });
    ShowDischargeNotice();
    Recordset n = server.db().open(sql("SELECT HospNum, IDNum, count(*) c FROM tbQELProgressNotes GROUP BY HospNum, IDNum ORDER BY c DESC LIMIT 1"));
    auto* pn = forms().get<frmProgressNotes>();
    pn->varHospnum = n.text(0);
    pn->varIDNum = n.text(1);
    driver.onNextModal([&](ModalWindow& w) { w.clickRow("grdPNList", 1); QApplication::processEvents(); w.window()->grab().save("/tmp/pn_notes.png"); w.close(); });
    pn->showModal();
}
