/*
 * Stands in for the program's message service for as long as the object lives. The constructor
 * installs it and keeps the service it replaced, and the destructor puts that service back. msgBox
 * and inputBox each take the first queued answer of their own kind and record every box in shown_,
 * with a matching flag in expected_ that says whether the test answered it. Reading shown() marks
 * all boxes so far as looked at. At the end, each unused answer is reported at the line that
 * queued it, and each box left unmarked is reported too.
 */
#include "ScriptedMessages.h"

#include <gtest/gtest.h>

#include <QApplication>

QString ShownBox::describe() const
{
    if (kind == Kind::Input)
        return QStringLiteral("input box \"%1\" titled \"%2\"").arg(prompt, title);
    return QStringLiteral("message box \"%1\" titled \"%2\" (style %3)").arg(prompt, title).arg(style);
}

// installMessageService returns the service it replaces, and that service is kept so the
// destructor can restore it, which lets scopes nest.
ScriptedMessages::ScriptedMessages()
    : previous_(installMessageService(this))
{
}

ScriptedMessages::~ScriptedMessages()
{
    // The previous service is restored before reporting, so any box shown after this point goes to
    // it and not to this dying object.
    installMessageService(previous_);
    for (const Scripted& s : script_) {
        ADD_FAILURE_AT(s.where.file_name(), static_cast<int>(s.where.line()))
            << "scripted " << (s.kind == ShownBox::Kind::Input ? "input" : "message")
            << " box answer was never used";
    }
    // shown_ and expected_ grow together in msgBox and inputBox and are emptied together in clear,
    // so index i is valid in both.
    for (qsizetype i = 0; i < shown_.size(); ++i) {
        if (!expected_[i])
            ADD_FAILURE() << "unexpected " << shown_[i].describe().toStdString()
                          << ": the test neither answered nor checked it";
    }
}

void ScriptedMessages::reply(int result, std::source_location where)
{
    script_.append(Scripted{ShownBox::Kind::Message, result, QString(), false, where});
}

void ScriptedMessages::replyInput(const QString& text, std::source_location where)
{
    script_.append(Scripted{ShownBox::Kind::Input, 0, text, false, where});
}

void ScriptedMessages::cancelInput(std::source_location where)
{
    script_.append(Scripted{ShownBox::Kind::Input, 0, QString(), true, where});
}

const QList<ShownBox>& ScriptedMessages::shown()
{
    // Marks every box shown so far as looked at, while boxes shown afterwards start unmarked
    // again.
    expected_.fill(true);
    return shown_;
}

QStringList ScriptedMessages::prompts()
{
    QStringList list;
    for (const ShownBox& box : shown())
        list.append(box.prompt);
    return list;
}

ShownBox ScriptedMessages::last()
{
    // Going through shown() means asking for the last box also marks every box as looked at.
    if (shown().isEmpty()) {
        ADD_FAILURE() << "no message box was shown";
        return ShownBox();
    }
    return shown_.last();
}

void ScriptedMessages::clear()
{
    shown_.clear();
    expected_.clear();
}

// Skips answers of the other kind, so reply and replyInput calls may be interleaved in any order.
// Returns -1 when no answer of this kind is queued.
qsizetype ScriptedMessages::nextScripted(ShownBox::Kind kind) const
{
    for (qsizetype i = 0; i < script_.size(); ++i) {
        if (script_[i].kind == kind)
            return i;
    }
    return -1;
}

int ScriptedMessages::msgBox(const QString& prompt, int style, const QString& title)
{
    // The answer starts as the style's default result, which is what is returned when nothing is
    // scripted.
    ShownBox box{ShownBox::Kind::Message, prompt, title, style, Msg::defaultResult(style),
                 QString(), QString()};
    bool answered = false;
    if (const qsizetype i = nextScripted(ShownBox::Kind::Message); i >= 0) {
        const Scripted s = script_.takeAt(i);
        answered = true;
        // An answer that is not one of the style's buttons is still returned, but it fails the
        // test at the line that scripted it, such as a Yes given to a box that only has OK.
        if (!Msg::buttonResults(style).contains(s.result))
            ADD_FAILURE_AT(s.where.file_name(), static_cast<int>(s.where.line()))
                << "scripted answer " << Msg::resultName(s.result).toStdString()
                << " is not a button of the " << box.describe().toStdString();
        box.answer = s.result;
    }
    shown_.append(box);
    expected_.append(answered);
    if (leaveNoWindowActive_)
        QApplication::setActiveWindow(nullptr);
    return box.answer;
}

QString ScriptedMessages::inputBox(const QString& prompt, const QString& title,
                                   const QString& defaultText)
{
    ShownBox box{ShownBox::Kind::Input, prompt, title, 0, 0, defaultText, defaultText};
    bool answered = false;
    if (const qsizetype i = nextScripted(ShownBox::Kind::Input); i >= 0) {
        const Scripted s = script_.takeAt(i);
        answered = true;
        // A cancelled input returns an empty text whatever the default text was.
        box.typed = s.cancel ? QString() : s.text;
    }
    shown_.append(box);
    expected_.append(answered);
    return box.typed;
}

namespace {

class UnexpectedMessages : public MessageService {
public:
    int msgBox(const QString& prompt, int style, const QString& title) override
    {
        ADD_FAILURE() << "message box \"" << prompt.toStdString() << "\" titled \""
                      << title.toStdString() << "\" shown outside ScriptedMessages";
        // Returns the default answer so the code under test carries on after the failure is
        // recorded.
        return Msg::defaultResult(style);
    }
    QString inputBox(const QString& prompt, const QString& title,
                     const QString& defaultText) override
    {
        ADD_FAILURE() << "input box \"" << prompt.toStdString() << "\" titled \""
                      << title.toStdString() << "\" shown outside ScriptedMessages";
        return defaultText;
    }
};

} // namespace

void installUnexpectedMessageGuard()
{
    // Static, so the installed pointer stays valid for the rest of the run.
    static UnexpectedMessages guard;
    installMessageService(&guard);
}
