#include "Guard.h"

#include "MessageBox.h"
#include "platform/db/DbError.h"

#include <QtDebug>

#include <exception>

void showErrorNotice(const QString& description)
{
    // Another workstation held the data, or the disk was full: the words say
    // what to do, and the user tries again.
    if (description == busyDescription() || description == fullDescription()) {
        MsgBox(description, Msg::Exclamation, QStringLiteral("Message"));
        return;
    }
    MsgBox(description + QStringLiteral("\n\nPlease notify your IT department."),
           Msg::Information, QStringLiteral("Notification"));
}

QString failureOf(const std::function<void()>& step)
{
    try {
        step();
        return QString();
    } catch (const DbError& e) {
        return e.description().isEmpty() ? QStringLiteral("An unexpected error occurred.") : e.description();
    } catch (const std::exception& e) {
        const QString what = QString::fromUtf8(e.what());
        return what.isEmpty() ? QStringLiteral("An unexpected error occurred.") : what;
    } catch (...) {
        return QStringLiteral("An unexpected error occurred.");
    }
}

bool guarded(const std::function<void()>& handler)
{
    const QString description = failureOf(handler);
    if (description.isEmpty())
        return true;
    qWarning().noquote() << "Handler failed:" << description;
    try {
        showErrorNotice(description);
    } catch (...) {
        // nothing more can be told; the program keeps running
    }
    return false;
}

namespace guard_detail {

EventHook::EventHook(QObject* target, QEvent::Type type, std::function<bool(QEvent*)> handler)
    : QObject(target), type_(type), handler_(std::move(handler))
{
    target->installEventFilter(this);
}

bool EventHook::eventFilter(QObject* watched, QEvent* event)
{
    // An unloading window blocks the signals of all its objects; its late
    // events (a focus leaving a hidden box) must not run handlers either.
    if (event->type() != type_ || watched != parent() || watched->signalsBlocked())
        return false;
    bool swallow = false;
    guarded([&] { swallow = handler_(event); });
    return swallow;
}

} // namespace guard_detail
