#pragma once

#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QString>

#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

// No exception crosses Qt's event loop. Every handler runs inside guarded():
// whatever escapes it (DbError, std::exception, anything else) is shown as the
// standard notice and stops there; the program keeps running.
//
//   on(cmdSave, &QPushButton::clicked, this, &frmARR::cmdSave_Click);
//   on(cboClass, &QComboBox::currentIndexChanged, [this](int index) { ... });
//   onEvent<QKeyEvent>(txtHospNum, QEvent::KeyPress, this, &frmARR::txtHospNum_KeyPress);

// The standard notice: information icon, title "Notification", the description,
// an empty line and "Please notify your IT department.". A call that gave up
// waiting for another workstation (busyDescription()) or met a full disk
// (fullDescription()) is told as it stands, with the exclamation icon and the
// title "Message".
void showErrorNotice(const QString& description);

// Runs the step; empty when it ran to its end, else the description of what
// it threw (DbError, std::exception or anything else). Nothing is shown.
QString failureOf(const std::function<void()>& step);

// Runs the handler; true when it ran to its end, false when it failed (the
// notice has been shown then).
bool guarded(const std::function<void()>& handler);

namespace guard_detail {

// Calls the handler with as many leading arguments of the signal as it takes,
// as Qt does for slots.
template<class F, class Tuple, std::size_t... I>
void invokeLeading(F& f, Tuple& args, std::index_sequence<I...>)
{
    if constexpr (std::is_invocable_v<F&, std::tuple_element_t<I, Tuple>...>)
        std::invoke(f, std::get<I>(args)...);
    else if constexpr (sizeof...(I) > 0)
        invokeLeading(f, args, std::make_index_sequence<sizeof...(I) - 1>{});
    else
        static_assert(sizeof(F) == 0, "the handler does not take the signal's arguments");
}

template<class Receiver, class Member>
struct BoundMember {
    Receiver* receiver;
    Member member;
    template<class... A>
    auto operator()(A&&... a) const
        -> decltype(std::invoke(member, receiver, std::forward<A>(a)...))
    {
        return std::invoke(member, receiver, std::forward<A>(a)...);
    }
};

// Runs event handlers of one event type on one object through the guard.
class EventHook : public QObject {
public:
    EventHook(QObject* target, QEvent::Type type, std::function<bool(QEvent*)> handler);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QEvent::Type type_;
    std::function<bool(QEvent*)> handler_;
};

} // namespace guard_detail

// Connects a signal to a handler (any callable) through the guard. The
// connection lives as long as the sender.
template<class Sender, class Signal, class Handler>
QMetaObject::Connection on(Sender* sender, Signal signal, Handler handler)
{
    return QObject::connect(sender, signal, sender,
                            [handler = std::move(handler)](auto&&... args) mutable {
        auto tuple = std::forward_as_tuple(args...);
        guarded([&] {
            guard_detail::invokeLeading(handler, tuple,
                                        std::make_index_sequence<sizeof...(args)>{});
        });
    });
}

// Connects a signal to a member function of a window through the guard.
template<class Sender, class Signal, class Receiver, class Member>
    requires std::is_member_function_pointer_v<Member>
QMetaObject::Connection on(Sender* sender, Signal signal, Receiver* receiver, Member member)
{
    return on(sender, signal, guard_detail::BoundMember<Receiver, Member>{receiver, member});
}

// Runs a handler for every event of the given type that reaches the target
// (key presses, focus changes, double clicks...). The handler takes the event
// as E* (or nothing) and may return true to swallow it. Nothing runs once the target's
// window has unloaded.
template<class E = QEvent, class Handler>
void onEvent(QObject* target, QEvent::Type type, Handler handler)
{
    new guard_detail::EventHook(target, type, [handler = std::move(handler)](QEvent* e) mutable {
        E* event = static_cast<E*>(e);
        if constexpr (std::is_invocable_v<Handler&, E*>) {
            if constexpr (std::is_same_v<std::invoke_result_t<Handler&, E*>, bool>)
                return std::invoke(handler, event);
            else
                std::invoke(handler, event);
        } else {
            std::invoke(handler);
        }
        return false;
    });
}

template<class E = QEvent, class Receiver, class Member>
    requires std::is_member_function_pointer_v<Member>
void onEvent(QObject* target, QEvent::Type type, Receiver* receiver, Member member)
{
    onEvent<E>(target, type, guard_detail::BoundMember<Receiver, Member>{receiver, member});
}
