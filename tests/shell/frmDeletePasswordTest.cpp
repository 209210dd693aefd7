/*
 * Tests frmDeletePassword, a modal password dialog whose GetForm chooses the step opened after it
 * accepts an entry. The RightsDialog fixture queues scripted actions on a ModalDriver, which runs
 * each one when the next modal window appears. Because showModal returns only after the window
 * closes, results are read afterwards. ScriptedMessages records message boxes instead of showing
 * them, except in the last test, which shows real boxes and answers them with keys sent to the
 * focused control. The same dialog instance comes back from forms() each time, so DeleteOK carries
 * over until a later showing resets it.
 */
#include "shell/frmDeletePassword.h"

#include "platform/ui/Forms.h"
#include "support/EmbeddedServer.h"
#include "support/LoggedOnSession.h"
#include "support/ModalDriver.h"
#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The dialog takes the employee code followed by the password.
const QString pw = LoggedOnSession::password();

// Stands for the window of a protected step.
class frmNextStep : public Form {
protected:
    void setupUi(QWidget* window) override
    {
        // The caption lets an action confirm which window the driver has reached.
        setCaption(QStringLiteral("Next step"));
        auto* cmdClose = named<QPushButton>(QStringLiteral("cmdClose"), QStringLiteral("&Close"));
        (new QVBoxLayout(window))->addWidget(cmdClose);
        // Close unloads the window, which ends its showModal and returns to whatever opened it.
        on(cmdClose, &QPushButton::clicked, [this] { unload(); });
    }
};

class RightsDialog : public ::testing::Test {
protected:
    frmDeletePassword* dialog() { return forms().get<frmDeletePassword>(); }

    // Shows the dialog for a step, types the text and presses Enter; a dialog
    // still open afterwards is left with Escape. True when it was still open.
    bool enter(qint16 getForm, const QString& typed, QString* keptText = nullptr)
    {
        bool stillOpen = false;
        // The action must be queued before showModal, which blocks until the dialog closes. The
        // action runs while the dialog is up.
        driver.onNextModal([&](ModalWindow& w) {
            w.type("txtPassword", typed);
            w.key("txtPassword", Qt::Key_Return);
            // Return either accepted the text, which closes the dialog, or refused it with a
            // message and left the dialog loaded.
            stillOpen = dialog()->isLoaded();
            if (stillOpen) {
                if (keptText)
                    *keptText = w.text("txtPassword");
                w.escape();
            }
        });
        dialog()->GetForm = getForm;
        dialog()->showModal();
        return stillOpen;
    }

    std::unique_ptr<EmbeddedConnection> server = EmbeddedServer::empty();
    Forms registry;
    ScriptedMessages messages;
    ModalDriver driver;
};

TEST_F(RightsDialog, AcceptsTheCodeFollowedByThePasswordInAnyCaseOnly)
{
    LoggedOnSession user(*server);
    ASSERT_TRUE(user.loggedOn());
    // Only the employee code followed immediately by the password is accepted, in any letter case.
    // Any added space, missing or extra character, the password alone, or another employee's code
    // is refused. The session here belongs to E0101, so E0102 with the same password fails.
    const struct {
        QString typed;
        bool accepted;
    } cases[] = {
        {"E0101" + pw, true},
        {"e0101" + pw.toUpper(), true},
        {"E0101" + pw.left(1).toUpper() + pw.mid(1), true},
        {pw, false},
        {"E0101 " + pw, false},
        {"E0101" + pw + " ", false},
        {" E0101" + pw, false},
        {"E0101", false},
        {"", false},
        {"E0102" + pw, false},
        {"E0101" + pw + "x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        QString kept;
        // GetForm 2 opens no further window, so an accepted entry returns straight to the test.
        const bool stillOpen = enter(2, c.typed, &kept);
        // A refusal after an acceptance: Escape leaves DeleteOK at no again.
        EXPECT_EQ(dialog()->DeleteOK, c.accepted);
        EXPECT_EQ(stillOpen, !c.accepted);
        if (c.accepted) {
            EXPECT_EQ(messages.count(), 0);
        } else {
            // A refusal keeps the typed text in the box, read before Escape. It shows exactly one
            // information box titled with the application title.
            EXPECT_EQ(kept, c.typed);
            ASSERT_EQ(messages.count(), 1);
            EXPECT_EQ(messages.last().prompt, "Password not valid!");
            EXPECT_EQ(messages.last().icon(), Msg::Information);
            EXPECT_EQ(messages.last().title, applicationTitle());
        }
        messages.clear();
        // Every case ends unloaded: acceptance closes the dialog itself, and Escape closes a
        // refused one.
        EXPECT_FALSE(dialog()->isLoaded());
    }
}

TEST_F(RightsDialog, RefusalsKeepTheTextForCorrectionWithoutLimit)
{
    LoggedOnSession user(*server, "E0102");
    QStringList keptTexts;
    driver.onNextModal([&](ModalWindow& w) {
        // Each wrong text is confirmed with the Enter button instead of the key, and the dialog
        // takes another try after each refusal.
        for (const QString& wrong : {QString("E0102"), "E0102 " + pw, pw}) {
            w.type("txtPassword", wrong);
            w.click("cmdEnter");
            keptTexts << w.text("txtPassword");
        }
        // The kept text corrected: one more key.
        w.type("txtPassword", "E0102" + pw.chopped(1));
        w.key("txtPassword", Qt::Key_W);
        w.key("txtPassword", Qt::Key_Return);
    });
    dialog()->GetForm = 2;
    dialog()->showModal();
    EXPECT_EQ(keptTexts, (QStringList{"E0102", "E0102 " + pw, pw}));
    // Three refusals give three identical messages, and the fourth try is still accepted.
    EXPECT_EQ(messages.prompts(), QStringList(3, "Password not valid!"));
    EXPECT_TRUE(dialog()->DeleteOK);
}

TEST_F(RightsDialog, RefusesAUserWithoutRightA)
{
    // E0108 types its own code and password correctly and is still refused with the same message,
    // so the check also depends on the user's rights.
    LoggedOnSession user(*server, "E0108");
    ASSERT_TRUE(user.loggedOn());
    EXPECT_TRUE(enter(2, "E0108" + pw));
    EXPECT_EQ(messages.prompts(), QStringList{"Password not valid!"});
    EXPECT_FALSE(dialog()->DeleteOK);
}

TEST_F(RightsDialog, EscapeAndTheCloseBoxLeaveDeleteOKAtNo)
{
    LoggedOnSession user(*server);
    // This acceptance sets DeleteOK, so the next showings test that Escape and the close box reset
    // it.
    EXPECT_FALSE(enter(2, "E0101" + pw));
    ASSERT_TRUE(dialog()->DeleteOK);

    driver.onNextModal([](ModalWindow& w) { w.escape(); });
    dialog()->showModal();
    EXPECT_FALSE(dialog()->DeleteOK);
    EXPECT_FALSE(dialog()->isLoaded());

    EXPECT_FALSE(enter(2, "E0101" + pw));
    driver.onNextModal([](ModalWindow& w) {
        w.type("txtPassword", "E0101" + pw.chopped(1));
        // Closing the dialog with text typed but never entered shows no message.
        w.close();
    });
    dialog()->showModal();
    EXPECT_FALSE(dialog()->DeleteOK);
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(RightsDialog, TheBoxStartsEmptyAndShowsBullets)
{
    LoggedOnSession user(*server);
    // The dialog is shown twice, so the second showing proves the box is emptied each time, not
    // only empty on first use.
    for (int showing = 0; showing < 2; ++showing) {
        driver.onNextModal([](ModalWindow& w) {
            EXPECT_EQ(w.caption(), "Password");
            EXPECT_EQ(w.text("txtPassword"), "");
            w.type("txtPassword", "E0101" + pw);
            auto* box = w.find<QLineEdit>("txtPassword");
            EXPECT_EQ(box->echoMode(), QLineEdit::Password);
            // One bullet per character: five for the employee code plus one per password
            // character.
            EXPECT_EQ(box->displayText(), QString(5 + pw.size(), QChar(0x2022)));
            w.escape();
        });
        dialog()->showModal();
    }
}

TEST_F(RightsDialog, StepsWithoutAWindowOpenNothing)
{
    LoggedOnSession user(*server);
    // For these steps an accepted entry closes the dialog without opening another window or
    // showing a message.
    for (qint16 getForm : {0, 2, 4}) {
        EXPECT_FALSE(enter(getForm, "E0101" + pw));
        EXPECT_EQ(messages.count(), 0);
    }
}

TEST_F(RightsDialog, TheNextStepOpensAfterTheDialogClosedAndTheCallerWaitsForIt)
{
    LoggedOnSession user(*server);
    QStringList trail;
    // The replacement step for GetForm 3 records whether the dialog was still loaded when it ran,
    // then opens a modal window of its own.
    dialog()->setNextStep(3, [&] {
        trail << (dialog()->isLoaded() ? "step while dialog open" : "step after dialog closed");
        forms().get<frmNextStep>()->showModal();
        trail << "step closed";
    });

    // A refused entry never reaches the step.
    EXPECT_TRUE(enter(3, "E0101xx"));
    EXPECT_TRUE(trail.isEmpty());
    messages.clear();

    driver.onNextModal([](ModalWindow& w) {
        w.type("txtPassword", "E0101" + pw.toUpper());
        w.key("txtPassword", Qt::Key_Return);
    });
    // This action is queued second because the driver runs actions in the order windows appear, so
    // it handles the step's window after the dialog's.
    driver.onNextModal([&](ModalWindow& w) {
        EXPECT_EQ(w.caption(), "Next step");
        EXPECT_TRUE(dialog()->DeleteOK);
        w.click("cmdClose");
    });
    dialog()->GetForm = 3;
    dialog()->showModal();
    trail << "caller goes on";
    // The step ran only after the dialog closed, and the caller's showModal returned only after
    // the step's window closed.
    EXPECT_EQ(trail, (QStringList{"step after dialog closed", "step closed", "caller goes on"}));
    EXPECT_EQ(messages.count(), 0);

    // The built-in step again once the replacement is taken back: the case-number deletion.
    dialog()->setNextStep(3, {});
    driver.onNextModal([](ModalWindow& w) {
        w.type("txtPassword", "E0101" + pw);
        w.key("txtPassword", Qt::Key_Return);
    });
    driver.onNextModal([](ModalWindow& w) {
        EXPECT_EQ(w.caption(), "DELETE QEL NUMBER");
        w.close();
    });
    // GetForm is still 3 from the earlier assignment. With the replacement removed, acceptance
    // opens the built-in window.
    dialog()->showModal();
    EXPECT_EQ(messages.count(), 0);
}


// Keys as a user presses them: to whatever control has the focus, if any.
void pressOnFocus(int key, const QString& text = QString())
{
    // With nothing focused, the key is dropped, as it would be for a user.
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(focus, &press);
    // sendEvent is synchronous, so a key that opens a modal box returns only after that box
    // closes. The release goes only to a widget that still has the focus.
    if (QApplication::focusWidget() == focus) {
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(focus, &release);
    }
}

void typeOnFocus(const QString& text)
{
    for (const QChar c : text)
        pressOnFocus(c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : c.isDigit() ? Qt::Key_0 + (c.unicode() - '0') : Qt::Key_unknown, QString(c));
}

// After "Password not valid!" (a real box, closed with Enter) the keys go to
// the password box again, whose refused text is kept and selected: a new try
// typed replaces it and Enter checks it, or Escape closes the dialog.
TEST_F(RightsDialog, AfterARefusalTheNextKeysReachTheBox)
{
    LoggedOnSession user(*server);
    // With no service installed, a refusal shows a real message box. The previous service is
    // returned here and put back at the end.
    MessageService* scripted = installMessageService(nullptr);
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "a new try");
        QString afterRefusal;
        QString focusAfterRefusal;
        QString keptAfterRefusal;
        QString selectedAfterRefusal;
        driver.onNextModal([&](ModalWindow& w) {
            // These keys go to the focused control, so the test depends on the password box having
            // the focus when the dialog opens.
            typeOnFocus("E0101x");
            // Return opens the modal refusal box. The press returns only after the second queued
            // action has answered that box with Return.
            pressOnFocus(Qt::Key_Return, QStringLiteral("\r"));
            // The box has been answered by now; the user's next key comes
            // after the window system has had its turn.
            QApplication::processEvents();
            focusAfterRefusal = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "nobody";
            auto* box = w.find<QLineEdit>("txtPassword");
            keptAfterRefusal = box->text();
            selectedAfterRefusal = box->selectedText();
            if (escape) {
                pressOnFocus(Qt::Key_Escape, QString(QChar(0x1B)));
            } else {
                typeOnFocus("E0101" + pw);
                afterRefusal = w.text("txtPassword");
                pressOnFocus(Qt::Key_Return, QStringLiteral("\r"));
            }
            // Unloading here ends the dialog's showModal even if the keys left it open, so a
            // failing round still returns.
            if (dialog()->isLoaded())
                dialog()->unload();
        });
        driver.onNextModal([](ModalWindow& box) {
            // The box is recognised by having at least one label, then dismissed with Return on
            // whatever has the focus.
            EXPECT_TRUE(box.window()->findChildren<QLabel*>().size() > 0);
            pressOnFocus(Qt::Key_Return, QStringLiteral("\r"));
        });
        dialog()->GetForm = 2;
        dialog()->showModal();
        EXPECT_EQ(focusAfterRefusal, "txtPassword");
        EXPECT_EQ(keptAfterRefusal, "E0101x");
        EXPECT_EQ(selectedAfterRefusal, "E0101x");
        // Escape after a refusal closes the dialog with DeleteOK at no. A new try replaces the
        // selected text and is accepted.
        EXPECT_EQ(dialog()->DeleteOK, !escape);
        if (!escape)
            EXPECT_EQ(afterRefusal, "E0101" + pw);
    }
    installMessageService(scripted);
}

} // namespace
