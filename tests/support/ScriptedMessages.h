#pragma once

#include "QtPrinters.h"

#include "platform/ui/MessageBox.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <source_location>

// One box that was shown.
struct ShownBox {
    enum class Kind { Message, Input };

    Kind kind = Kind::Message;
    QString prompt;
    QString title;
    int style = 0;         // buttons | icon | default button (message boxes)
    int answer = 0;        // the button chosen (message boxes)
    QString defaultText;   // input boxes
    QString typed;         // what the input box returned

    int buttons() const { return Msg::buttonsOf(style); }
    int icon() const { return Msg::iconOf(style); }
    QString describe() const;
};

// Answers message and input boxes from a script for its scope, and records
// every box shown.
//
//   ScriptedMessages messages;
//   messages.reply(Msg::Yes);              // the next message box answers Yes
//   messages.replyInput("2024-0001");      // the next input box returns this text
//                                          // (message and input answers queue apart)
//   ... drive the window ...
//   EXPECT_EQ(messages.last().prompt, "Record saved.");
//
// A box without a scripted answer gets the answer a user pressing Enter
// gives (the default button; an input box's default text). The test fails at
// the end of the scope when a scripted answer was never used, or when a box
// appeared that the test neither answered nor looked at (reading shown(),
// last() or prompts() counts as looking at every box shown so far).
class ScriptedMessages : public MessageService {
public:
    ScriptedMessages();
    ~ScriptedMessages() override;
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    void reply(int result, std::source_location where = std::source_location::current());
    void replyInput(const QString& text,
                    std::source_location where = std::source_location::current());
    // The next input box is cancelled (it returns an empty text).
    void cancelInput(std::source_location where = std::source_location::current());

    const QList<ShownBox>& shown();
    QStringList prompts();
    // The last box shown; fails the test when there was none.
    ShownBox last();
    int count() const { return static_cast<int>(shown_.size()); }
    // Forgets the boxes shown so far.
    void clear();
    // As on a display without a window manager: a box, once closed, hands the
    // activation back to no window, so the window behind it stays inactive.
    void leaveNoWindowActive(bool on = true) { leaveNoWindowActive_ = on; }

    int msgBox(const QString& prompt, int style, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title,
                     const QString& defaultText) override;

private:
    struct Scripted {
        ShownBox::Kind kind;
        int result = 0;
        QString text;
        bool cancel = false;
        std::source_location where;
    };

    qsizetype nextScripted(ShownBox::Kind kind) const;

    QList<Scripted> script_;
    bool leaveNoWindowActive_ = false;
    QList<ShownBox> shown_;
    QList<bool> expected_;
    MessageService* previous_ = nullptr;
};

// For the test main(): a box shown while no ScriptedMessages is in scope
// fails the test (instead of waiting for a person) and gets the default answer.
void installUnexpectedMessageGuard();
