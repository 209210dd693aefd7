/*
 * Checks the guard around event handlers: guarded runs a callable, catches whatever escapes it and
 * shows one information notice, OK only, titled Notification. The notice's prompt is the error's
 * description followed by a fixed request to notify IT. ScriptedMessages records the boxes shown
 * instead of displaying them, so each test creates one before the code under test runs. The later
 * tests show that handlers connected with on and onEvent pass through the same guard, so a failed
 * click leaves the form open and a failed key filter lets its key through.
 */
#include "platform/db/DbError.h"
#include "platform/ui/Forms.h"
#include "support/ModalDriver.h"
#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>
#include <stdexcept>

namespace {

// Appended to every description in the notice, so the expected prompt is the description followed
// by two blank-line breaks and this request.
const QString notify = QStringLiteral("\n\nPlease notify your IT department.");

TEST(Guard, ShowsTheStandardNoticeForAnythingThatEscapesAHandler)
{
    struct Case {
        const char* name;
        std::function<void()> handler;
        QString description;
    };
    // One case per kind of thrown value: a DbError shows its third argument (not the provider
    // string), a std::exception its what() text, and anything else a generic sentence.
    const QList<Case> cases = {
        {"DbError",
         [] { throw DbError(-2147217900, QStringLiteral("Microsoft OLE DB Provider for SQL Server"),
                            QStringLiteral("Invalid object name 'tbQELPatient'.")); },
         QStringLiteral("Invalid object name 'tbQELPatient'.")},
        {"std::exception", [] { throw std::runtime_error("Subscript out of range"); },
         QStringLiteral("Subscript out of range")},
        {"anything else", [] { throw 13; }, QStringLiteral("An unexpected error occurred.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Created inside the loop so each case starts with no recorded boxes and the count of one
        // belongs to that case alone.
        ScriptedMessages messages;
        // guarded returns false when the handler threw, after the notice has been shown.
        EXPECT_FALSE(guarded(c.handler));
        ASSERT_EQ(messages.count(), 1);
        const ShownBox box = messages.last();
        EXPECT_EQ(box.prompt, c.description + notify);
        EXPECT_EQ(box.title, "Notification");
        EXPECT_EQ(box.icon(), Msg::Information);
        EXPECT_EQ(box.buttons(), Msg::OKOnly);
    }
    // A handler that returns normally yields true and shows nothing.
    ScriptedMessages messages;
    EXPECT_TRUE(guarded([] {}));
    EXPECT_EQ(messages.count(), 0);
}

// A window whose Save fails on its first click only.
class frmSaver : public Form {
public:
    // Counts every click, including the one that threw, so the test can see that the second click
    // ran.
    int saves = 0;

protected:
    void setupUi(QWidget* window) override
    {
        auto* cmdSave = named<QPushButton>(QStringLiteral("cmdSave"), QStringLiteral("&Save"));
        (new QVBoxLayout(window))->addWidget(cmdSave);
        on(cmdSave, &QPushButton::clicked, this, &frmSaver::cmdSave_Click);
    }

private:
    void cmdSave_Click()
    {
        // The increment comes before the throw, so saves is already 1 when the first click fails
        // and only that click fails.
        if (++saves == 1)
            throw DbError(-2147217871, QStringLiteral("Microsoft OLE DB Provider for SQL Server"),
                          QStringLiteral("Timeout expired"));
    }
};

TEST(Guard, TheProgramKeepsRunningAfterAFailingHandler)
{
    Forms registry;
    ScriptedMessages messages;
    auto* f = forms().get<frmSaver>();
    f->show();
    WindowDriver w(f->window());
    w.click("cmdSave");
    // The first click's DbError becomes exactly one notice and goes no further than the click.
    EXPECT_EQ(messages.prompts(), QStringList{"Timeout expired" + notify});
    w.click("cmdSave");
    // The second click still reaches the handler, and the count staying at 1 shows that it ran
    // without another notice.
    EXPECT_EQ(f->saves, 2);
    EXPECT_EQ(messages.count(), 1);
    EXPECT_TRUE(f->isVisible());
}

TEST(Guard, HandlersTakeAsManySignalArgumentsAsTheyWant)
{
    struct Receiver {
        QStringList log;
        void changed(int index) { log.append(QStringLiteral("member %1").arg(index)); }
    } receiver;
    QComboBox combo;
    combo.addItems({QStringLiteral("A"), QStringLiteral("B")});
    // on accepts handlers taking fewer arguments than the signal carries: this one takes none, the
    // next one and the member function take the index.
    on(&combo, &QComboBox::currentIndexChanged, [&] { receiver.log.append(QStringLiteral("none")); });
    on(&combo, &QComboBox::currentIndexChanged,
       [&](int index) { receiver.log.append(QStringLiteral("lambda %1").arg(index)); });
    on(&combo, &QComboBox::currentIndexChanged, &receiver, &Receiver::changed);
    combo.setCurrentIndex(1);
    // Handlers run in the order they were connected, each given index 1 from setCurrentIndex(1).
    EXPECT_EQ(receiver.log, (QStringList{"none", "lambda 1", "member 1"}));
}

TEST(Guard, EventHandlersMaySwallowTheEvent)
{
    ScriptedMessages messages;
    QWidget window;
    auto* txtAge = named<QLineEdit>(QStringLiteral("txtAge"));
    (new QVBoxLayout(&window))->addWidget(txtAge);
    // Digits only, as a key filter does; a failing handler lets the key through.
    onEvent<QKeyEvent>(txtAge, QEvent::KeyPress, [](QKeyEvent* e) {
        // Returning true swallows the key, so non-digit text such as "a" is dropped and digits
        // pass; "!" throws, the guard reports it, and the key reaches the line edit.
        if (e->text() == QStringLiteral("!"))
            throw std::runtime_error("bad key");
        return !e->text().isEmpty() && !e->text().at(0).isDigit();
    });
    window.show();
    WindowDriver(&window).type("txtAge", "4a2!");
    // "4" and "2" pass, "a" is swallowed, and "!" gets through because its handler failed.
    EXPECT_EQ(txtAge->text(), "42!");
    EXPECT_EQ(messages.prompts(), QStringList{"bad key" + notify});
}

} // namespace
