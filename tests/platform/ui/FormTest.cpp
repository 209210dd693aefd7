/*
 * Tests Form, whose object lasts the whole run while its widgets are built by setupUi and
 * Form_Load on first use and destroyed on unload, and Forms, the registry from which forms() hands
 * out one object per form class. The probe forms count loads, unloads and activations and record
 * query modes. That lets the tests check that unload(), the close box and Escape each pass through
 * Form_QueryUnload and Form_Unload and can be cancelled there. ModalDriver runs queued actions
 * against each modal window as it appears, and ScriptedMessages captures the notices shown to the
 * user. Other tests cover nested modal windows, MDI frames, look-up of controls by name and the
 * event loop that ends with the last visible window.
 */
#include "platform/db/DbError.h"
#include "platform/ui/Forms.h"
#include "support/ModalDriver.h"
#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <functional>

namespace {

// A dialog with a box and two buttons, counting what happens to it.
class frmProbe : public Form {
public:
    // Plain members, so they survive unloading; only the widgets are rebuilt.
    QString Code;
    // Read by setupUi and Form_Unload, so a test must set these before the window loads or
    // unloads.
    bool CancelUnload = false;
    bool WithDefaultButton = false;
    bool EscapeCloses = true;
    int loads = 0;
    int unloads = 0;
    int activations = 0;
    QList<UnloadMode> queryModes;

protected:
    void setupUi(QWidget* window) override
    {
        setCaption(QStringLiteral("Probe"));
        auto* txtCode = named<QLineEdit>(QStringLiteral("txtCode"));
        auto* cmdOK = named<QPushButton>(QStringLiteral("cmdOK"), QStringLiteral("&OK"));
        auto* cmdCancel = named<QPushButton>(QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
        auto* layout = new QVBoxLayout(window);
        layout->addWidget(txtCode);
        layout->addWidget(cmdOK);
        layout->addWidget(cmdCancel);
        on(cmdOK, &QPushButton::clicked, this, &frmProbe::cmdOK_Click);
        on(cmdCancel, &QPushButton::clicked, this, &frmProbe::cmdCancel_Click);
        if (WithDefaultButton)
            setDefaultButton(cmdOK);
        if (EscapeCloses)
            setEscapeCloses(true);
    }
    // Runs on every load, so each reload sets the box back to "fresh" whatever was typed before.
    void Form_Load() override
    {
        ++loads;
        txtCode()->setText(QStringLiteral("fresh"));
    }
    void Form_Activate() override { ++activations; }
    void Form_QueryUnload(bool&, UnloadMode mode) override { queryModes.append(mode); }
    void Form_Unload(bool& Cancel) override
    {
        ++unloads;
        // Setting Cancel keeps the window and its widgets loaded.
        Cancel = CancelUnload;
    }

private:
    // The box is looked up by name on each call because every load creates a new one.
    QLineEdit* txtCode() { return control<QLineEdit>(QStringLiteral("txtCode")); }
    void cmdOK_Click()
    {
        // The text is copied into Code before unload(), since the box is destroyed with the
        // window.
        Code = txtCode()->text();
        unload();
    }
    void cmdCancel_Click() { unload(); }
};

// Opens the probe modally from its button.
class frmOpener : public Form {
public:
    QStringList log;
    int activations = 0;

protected:
    void Form_Activate() override { ++activations; }
    void setupUi(QWidget* window) override
    {
        setCaption(QStringLiteral("Opener"));
        auto* cmdOpen = named<QPushButton>(QStringLiteral("cmdOpen"), QStringLiteral("&Open"));
        auto* cmdClose = named<QPushButton>(QStringLiteral("cmdClose"), QStringLiteral("&Close"));
        auto* layout = new QVBoxLayout(window);
        layout->addWidget(cmdOpen);
        layout->addWidget(cmdClose);
        on(cmdOpen, &QPushButton::clicked, [this] {
            // showModal returns only after the probe has closed, so the next line reads the Code
            // that the probe left behind.
            forms().get<frmProbe>()->showModal();
            log.append(QStringLiteral("probe returned ") + forms().get<frmProbe>()->Code);
        });
        on(cmdClose, &QPushButton::clicked, [this] { unload(); });
        // The Escape in ModalWindowsStackAndReturnInOrder closes the opener through this cancel
        // button.
        setCancelButton(cmdClose);
    }
};

// Picks a worker by a double-click that unloads the window inside the list's own event.
class frmPicker : public Form {
public:
    QString WorkerCode;

protected:
    void setupUi(QWidget* window) override
    {
        auto* lstWorkers = named<QListWidget>(QStringLiteral("lstWorkers"));
        lstWorkers->addItems({QStringLiteral("REYES"), QStringLiteral("SANTOS")});
        auto* layout = new QVBoxLayout(window);
        layout->addWidget(lstWorkers);
        on(lstWorkers, &QListWidget::itemDoubleClicked, [this](QListWidgetItem* item) {
            WorkerCode = item->text();
            // Unloads the window from inside the list's own double-click signal; the test checks
            // that this completes.
            unload();
        });
    }
};

// Its load refuses to open the window.
class frmRefuses : public Form {
protected:
    void setupUi(QWidget*) override {}
    // Unloading during the load leaves showModal with no window to show.
    void Form_Load() override { unload(); }
};

class frmFailsToLoad : public Form {
protected:
    void setupUi(QWidget* window) override
    {
        auto* layout = new QVBoxLayout(window);
        layout->addWidget(named<QPushButton>(QStringLiteral("cmdClose"), QStringLiteral("&Close")));
    }
    void Form_Load() override
    {
        // The notice shown to the user carries this exception's last argument as its message.
        throw DbError(-2147217871, QStringLiteral("Microsoft OLE DB Provider for SQL Server"),
                      QStringLiteral("Timeout expired"));
    }
};

// A box whose leaving writes into a label: late focus changes of an unloaded
// window would load it again.
class frmLeaves : public Form {
protected:
    void setupUi(QWidget* window) override
    {
        auto* txtA = named<QLineEdit>(QStringLiteral("txtA"));
        auto* layout = new QVBoxLayout(window);
        layout->addWidget(txtA);
        layout->addWidget(named<QLineEdit>(QStringLiteral("txtB")));
        layout->addWidget(named<QLabel>(QStringLiteral("lblStatus")));
        // The handlers call control(), which would load the window again if they ran after an
        // unload.
        onEvent(txtA, QEvent::FocusOut, [this] {
            control<QLabel>(QStringLiteral("lblStatus"))->setText(QStringLiteral("left"));
        });
        on(txtA, &QLineEdit::editingFinished, [this] {
            control<QLabel>(QStringLiteral("lblStatus"))->setText(QStringLiteral("finished"));
        });
    }
};

// Shared by the frame and the child so that the order of their unloads can be checked.
QStringList mdiLog;

class mdiFrame : public Form {
public:
    QMdiArea* mdiArea() { return control<QMdiArea>(QStringLiteral("mdiArea")); }

protected:
    // setupUi casts the window to QMainWindow, which is only valid because this override creates
    // one.
    QWidget* createWindow() override { return new QMainWindow; }
    void setupUi(QWidget* window) override
    {
        static_cast<QMainWindow*>(window)->setCentralWidget(named<QMdiArea>(QStringLiteral("mdiArea")));
    }
    void Form_Unload(bool&) override { mdiLog.append(QStringLiteral("frame")); }
};

class frmChild : public Form {
public:
    bool CancelUnload = false;
    QList<UnloadMode> queryModes;

protected:
    // Calling mdiArea() on the frame loads the frame, so showing a child also brings up its frame.
    QWidget* createWindow() override { return createMdiChild(forms().get<mdiFrame>()->mdiArea()); }
    void setupUi(QWidget* window) override
    {
        auto* layout = new QVBoxLayout(window);
        layout->addWidget(named<QLineEdit>(QStringLiteral("txtSearch")));
    }
    void Form_QueryUnload(bool&, UnloadMode mode) override { queryModes.append(mode); }
    void Form_Unload(bool& Cancel) override
    {
        mdiLog.append(QStringLiteral("child"));
        Cancel = CancelUnload;
    }
};

// Each test gets its own registry, message capture and modal driver, and they are torn down with
// it.
class FormTest : public ::testing::Test {
protected:
    Forms registry;
    ScriptedMessages messages;
    ModalDriver driver;
};

TEST_F(FormTest, PropertiesOutliveUnloadingAndControlsComeBackFresh)
{
    auto* f = forms().get<frmProbe>();
    f->Code = QStringLiteral("kept");
    // get() only returns the object; loading waits for the first access to a control.
    EXPECT_FALSE(f->isLoaded()) << "setting a property must not load the window";

    QPointer<QLineEdit> first = f->control<QLineEdit>(QStringLiteral("txtCode"));
    EXPECT_TRUE(f->isLoaded());
    EXPECT_EQ(f->loads, 1);
    EXPECT_EQ(first->text(), "fresh");
    EXPECT_EQ(f->window()->objectName(), "frmProbe");
    first->setText(QStringLiteral("typed"));

    EXPECT_TRUE(f->unload());
    EXPECT_FALSE(f->isLoaded());
    EXPECT_EQ(f->unloads, 1);
    EXPECT_EQ(f->Code, "kept");
    EXPECT_EQ(f->caption(), "Probe");
    EXPECT_FALSE(f->isLoaded()) << "reading the caption must not load the window";
    // The widgets are deleted through posted deferred deletions, so the QPointer only turns null
    // once those events have run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()) << "the controls die with the unload";

    QLineEdit* second = f->control<QLineEdit>(QStringLiteral("txtCode"));
    EXPECT_EQ(second->text(), "fresh");
    EXPECT_EQ(f->loads, 2);
    EXPECT_EQ(forms().get<frmProbe>(), f) << "one object for the whole run";
}

// A window that does not say Escape closes it keeps what was typed and runs
// no part of the unload road.
TEST_F(FormTest, EscapeClosesOnlyAWindowThatSaysSo)
{
    for (const bool closes : {false, true}) {
        SCOPED_TRACE(closes ? "Escape closes it" : "no word on Escape");
        // A registry per iteration gives each pass a probe that is not yet loaded.
        Forms scope;
        auto* f = forms().get<frmProbe>();
        f->EscapeCloses = closes;
        f->show();
        WindowDriver w(f->window());
        w.type("txtCode", "typed");
        w.escape();
        EXPECT_EQ(f->isLoaded(), !closes);
        // Escape reaches Form_QueryUnload with the same mode as the close box, and without
        // setEscapeCloses nothing runs at all.
        EXPECT_EQ(f->queryModes, closes ? QList<Form::UnloadMode>{Form::FormControlMenu} : QList<Form::UnloadMode>{});
        if (!closes) {
            EXPECT_TRUE(f->isVisible());
            EXPECT_EQ(w.text("txtCode"), "typed");
            f->unload();
        }
    }
}

TEST_F(FormTest, EveryWayOfClosingRunsTheUnloadRoadAndMayBeCancelled)
{
    struct Way {
        const char* name;
        std::function<void(frmProbe*)> close;
        Form::UnloadMode mode;
    };
    // Each way of closing is paired with the UnloadMode that Form_QueryUnload must receive for it.
    const QList<Way> ways = {
        {"unload()", [](frmProbe* f) { f->unload(); }, Form::FormCode},
        {"close box", [](frmProbe* f) { WindowDriver(f->window()).close(); }, Form::FormControlMenu},
        {"Escape", [](frmProbe* f) { WindowDriver(f->window()).escape(); }, Form::FormControlMenu},
    };
    for (const Way& way : ways) {
        for (const bool cancel : {true, false}) {
            SCOPED_TRACE(std::string(way.name) + (cancel ? ", cancelled" : ""));
            Forms scope;
            auto* f = forms().get<frmProbe>();
            f->CancelUnload = cancel;
            f->show();
            QPointer<QWidget> window = f->window();
            way.close(f);
            EXPECT_EQ(f->queryModes, QList<Form::UnloadMode>{way.mode});
            EXPECT_EQ(f->unloads, 1);
            // When the unload is cancelled the window stays loaded and visible; otherwise it is
            // gone.
            EXPECT_EQ(f->isLoaded(), cancel);
            EXPECT_EQ(f->isVisible(), cancel);
            if (cancel) {
                EXPECT_EQ(f->window(), window.data()) << "a cancelled unload keeps the same controls";
            }
        }
    }
}

TEST_F(FormTest, EnterClicksTheDefaultButtonOnly)
{
    for (const bool withDefault : {false, true}) {
        SCOPED_TRACE(withDefault ? "with a default button" : "without one");
        Forms scope;
        auto* f = forms().get<frmProbe>();
        f->WithDefaultButton = withDefault;
        f->show();
        WindowDriver w(f->window());
        w.type("txtCode", "entered");
        w.key("txtCode", Qt::Key_Return);
        // Without a default button, Return leaves the window open and Code empty.
        EXPECT_EQ(f->isLoaded(), !withDefault);
        EXPECT_EQ(f->Code, withDefault ? "entered" : "");
    }
}

TEST_F(FormTest, ShowModalReturnsOnceTheWindowHasClosedWithItsResult)
{
    auto* f = forms().get<frmProbe>();
    // The action is queued before showModal and runs while the modal window is up.
    driver.onNextModal([](ModalWindow& w) {
        EXPECT_EQ(w.caption(), "Probe");
        EXPECT_EQ(w.text("txtCode"), "fresh");
        w.type("txtCode", "123");
        w.click("cmdOK");
    });
    f->showModal();
    EXPECT_FALSE(f->isLoaded());
    EXPECT_EQ(f->Code, "123");

    // The close box closes a modal window the same way, leaving the result alone.
    driver.onNextModal([](ModalWindow& w) {
        w.type("txtCode", "456");
        w.close();
    });
    f->showModal();
    EXPECT_FALSE(f->isLoaded());
    // Closing through the close box skips cmdOK, so Code keeps the earlier "123".
    EXPECT_EQ(f->Code, "123");
    EXPECT_EQ(f->loads, 2) << "each modal showing loads the window afresh";
}

TEST_F(FormTest, HidingAModalWindowReturnsWithTheWindowStillLoaded)
{
    auto* f = forms().get<frmProbe>();
    driver.onNextModal([f](ModalWindow& w) {
        w.type("txtCode", "typed");
        // Hiding the window ends the modal wait but leaves the window loaded.
        f->hide();
    });
    f->showModal();
    ASSERT_TRUE(f->isLoaded());
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(f->control<QLineEdit>(QStringLiteral("txtCode"))->text(), "typed");
    EXPECT_FALSE(f->frame()->isModal()) << "a later show() is modeless";
}

TEST_F(FormTest, ModalWindowsStackAndReturnInOrder)
{
    auto* opener = forms().get<frmOpener>();
    // Actions are used in the order the modal windows appear: the first goes to the opener, the
    // second to the probe it opens.
    driver.onNextModal([](ModalWindow& outer) {
        outer.click("cmdOpen");  // runs the inner window's whole life
        EXPECT_EQ(QApplication::activeModalWidget(), outer.window())
            << "the outer window is the modal one again";
        QCoreApplication::processEvents();
        // The opener is activated once when first shown, and again after the events of the probe's
        // closing have been processed.
        EXPECT_EQ(forms().get<frmOpener>()->activations, 2) << "active again once the inner one closed";
        outer.escape();          // its cancel button closes it
    });
    driver.onNextModal([opener](ModalWindow& inner) {
        EXPECT_EQ(inner.name(), "frmProbe");
        EXPECT_EQ(QApplication::activeModalWidget(), inner.window());
        EXPECT_TRUE(opener->isVisible());
        EXPECT_EQ(forms().get<frmProbe>()->activations, 1) << "activated before the user acts";
        inner.type("txtCode", "inner");
        inner.click("cmdOK");
    });
    opener->showModal();
    EXPECT_EQ(opener->log, QStringList{"probe returned inner"});
    EXPECT_FALSE(opener->isLoaded());
    // handled() lists the captions of the modal windows the actions ran on, in order.
    EXPECT_EQ(driver.handled(), (QStringList{"Opener", "Probe"}));
}

TEST_F(FormTest, AHandlerMayUnloadItsWindowFromInsideAListEvent)
{
    auto* f = forms().get<frmPicker>();
    driver.onNextModal([](ModalWindow& w) { w.doubleClickItem("lstWorkers", "SANTOS"); });
    f->showModal();
    EXPECT_EQ(f->WorkerCode, "SANTOS");
    EXPECT_FALSE(f->isLoaded());
    // Runs the pending deletion of the window unloaded inside its list event before the fixture is
    // torn down.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(FormTest, AWindowUnloadedByItsOwnLoadIsNotShown)
{
    auto* f = forms().get<frmRefuses>();
    f->showModal();  // no modal window may appear: the driver has no action
    EXPECT_FALSE(f->isLoaded());
}

TEST_F(FormTest, AFailingLoadShowsTheNoticeAndTheWindowStillOpens)
{
    auto* f = forms().get<frmFailsToLoad>();
    driver.onNextModal([](ModalWindow& w) { w.close(); });
    f->showModal();
    // The notice is the exception's message followed by the fixed request to notify the IT
    // department, and the window still opened, since the queued close ran.
    EXPECT_EQ(messages.last().prompt, "Timeout expired\n\nPlease notify your IT department.");
    EXPECT_FALSE(f->isLoaded());
}

TEST_F(FormTest, LateEventsOfAnUnloadedWindowRunNoHandler)
{
    auto* f = forms().get<frmLeaves>();
    f->show();
    WindowDriver w(f->window());
    w.type("txtA", "x");
    ASSERT_TRUE(f->control<QLineEdit>(QStringLiteral("txtA"))->hasFocus());
    f->unload();  // the box loses the focus as its window goes
    QCoreApplication::processEvents();
    EXPECT_FALSE(f->isLoaded()) << "a handler of the old controls loaded the window again";
}

TEST_F(FormTest, AnMdiFrameUnloadsTheWindowsInsideItFirst)
{
    // The log is global, so it is cleared before each use.
    mdiLog.clear();
    auto* child = forms().get<frmChild>();
    auto* frame = forms().get<mdiFrame>();
    child->show();
    EXPECT_TRUE(frame->isVisible()) << "showing a child shows its frame";
    EXPECT_TRUE(frame->window()->isAncestorOf(child->window()));

    child->CancelUnload = true;
    // A child that cancels makes the frame's unload fail and keeps both windows loaded.
    EXPECT_FALSE(frame->unload());
    EXPECT_TRUE(frame->isLoaded());
    EXPECT_TRUE(child->isLoaded());

    child->CancelUnload = false;
    EXPECT_TRUE(frame->unload());
    EXPECT_FALSE(child->isLoaded());
    EXPECT_FALSE(frame->isLoaded());
    // The child is asked twice, once for each attempt, and the frame only unloads after the child
    // has unloaded.
    EXPECT_EQ(mdiLog, (QStringList{"child", "child", "frame"}));
    EXPECT_EQ(child->queryModes, (QList<Form::UnloadMode>{Form::FormMdiForm, Form::FormMdiForm}));

    // The child loads its frame again when touched.
    child->show();
    EXPECT_TRUE(frame->isLoaded());
    EXPECT_TRUE(frame->window()->isAncestorOf(child->window()));
}

TEST_F(FormTest, AMissingControlIsReportedAsAnError)
{
    auto* f = forms().get<frmProbe>();
    // guarded() returns false when the call fails; each failure is reported as the message below.
    EXPECT_FALSE(guarded([f] { f->control<QLineEdit>(QStringLiteral("txtNothing")); }));
    EXPECT_FALSE(guarded([f] { f->control<QLabel>(QStringLiteral("txtCode")); }));
    EXPECT_EQ(messages.prompts(),
              (QStringList{"frmProbe has no control named txtNothing\n\nPlease notify your IT department.",
                           "frmProbe: the control txtCode is not a QLabel\n\nPlease notify your IT department."}));
}

TEST_F(FormTest, ControlsBuiltOrRebuiltAfterTheFirstLookUpAreFound)
{
    auto* f = forms().get<frmProbe>();
    QWidget* window = f->window();
    EXPECT_EQ(f->control<QLineEdit>(QStringLiteral("txtCode"))->text(), "fresh");

    // A page built later, holding a box of a name the window has twice.
    auto* page = new QWidget(window);
    auto* later = named<QLineEdit>(QStringLiteral("txtLater"), page);
    named<QLineEdit>(QStringLiteral("txtCode"), page)->setText(QStringLiteral("deeper"));
    EXPECT_EQ(f->control<QLineEdit>(QStringLiteral("txtLater")), later);
    // With two boxes named txtCode, control() returns the same one that findChild returns.
    EXPECT_EQ(f->control<QLineEdit>(QStringLiteral("txtCode"))->text(), "fresh") << "the one findChild finds";
    EXPECT_EQ(f->control<QLineEdit>(QStringLiteral("txtCode")), window->findChild<QObject*>(QStringLiteral("txtCode")));

    // One deleted and built again under its name is the new one.
    delete later;
    auto* again = named<QLineEdit>(QStringLiteral("txtLater"), page);
    EXPECT_EQ(f->control<QLineEdit>(QStringLiteral("txtLater")), again);
    delete again;
    EXPECT_FALSE(guarded([f] { f->control<QLineEdit>(QStringLiteral("txtLater")); }));
    EXPECT_EQ(messages.prompts(), QStringList{"frmProbe has no control named txtLater\n\nPlease notify your IT department."});
}

TEST(FormsRegistry, EachRegistryHasItsOwnWindowsAndDestroysThem)
{
    // Registries nest: forms() uses the innermost one, and the outer one's objects return when the
    // inner one goes.
    Forms outer;
    auto* kept = forms().get<frmProbe>();
    kept->Code = QStringLiteral("outer");
    QPointer<QWidget> innerWindow;
    {
        Forms inner;
        auto* fresh = forms().get<frmProbe>();
        EXPECT_NE(fresh, kept);
        EXPECT_TRUE(fresh->Code.isEmpty());
        fresh->show();
        innerWindow = fresh->window();
    }
    EXPECT_TRUE(innerWindow.isNull()) << "the registry destroys its loaded windows";
    EXPECT_EQ(forms().get<frmProbe>(), kept);
    EXPECT_EQ(kept->Code, "outer");
    EXPECT_EQ(outer.all(), QList<Form*>{kept});
}

// The event loop of main() ends with the last visible window, however it went.
TEST(LastWindow, TheLoopEndsWhenNoWindowIsVisible)
{
    Forms registry;
    ScriptedMessages messages;
    ModalDriver driver;
    auto* probe = forms().get<frmProbe>();
    auto* opener = forms().get<frmOpener>();
    auto* picker = forms().get<frmPicker>();

    // Nothing visible: nothing to wait for, hidden windows included.
    probe->load();
    // Returns 0 at once, because the probe is loaded but hidden and nothing is visible.
    EXPECT_EQ(runUntilLastWindowCloses(), 0);

    probe->show();
    opener->show();
    bool stuck = false;
    // Ends the loop with 1 after 20 seconds, so a loop that never ends fails the test instead of
    // hanging it.
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [&] {
        stuck = true;
        QCoreApplication::exit(1);
    });
    // Runs once the loop below has started, and removes the visible windows one by one.
    QTimer::singleShot(0, [&] {
        probe->hide();      // hidden but loaded: does not count
        opener->unload();
        // A modal window that closes while nothing else is open ends the run too.
        driver.onNextModal([](ModalWindow& w) { w.doubleClickItem("lstWorkers", "REYES"); });
        picker->showModal();
    });
    safety.start(20000);
    EXPECT_EQ(runUntilLastWindowCloses(), 0);
    EXPECT_FALSE(stuck) << "the event loop kept running with no window open";
    EXPECT_EQ(picker->WorkerCode, "REYES");
    EXPECT_TRUE(probe->isLoaded());

    // Modal windows still work after the loop has ended.
    driver.onNextModal([](ModalWindow& w) { w.click("cmdOK"); });
    // The modal window gets its own wait even though the main loop has already ended.
    probe->showModal();
    EXPECT_EQ(probe->Code, "fresh");
}

} // namespace
