#include "DesktopKeys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

QDateTimeEdit* dateOfBox(QObject* watched)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    return box ? qobject_cast<QDateTimeEdit*>(box->parent()) : nullptr;
}

} // namespace

void DesktopKeys::install()
{
    static DesktopKeys* installed = nullptr;
    if (installed || !qApp)
        return;
    installed = new DesktopKeys;
    installed->setParent(qApp);
    qApp->installEventFilter(installed);
}

void DesktopKeys::polish(QObject* watched)
{
    // A box of text takes no tab character: no field of the system holds one.
    if (auto* plain = qobject_cast<QPlainTextEdit*>(watched)) {
        plain->setTabChangesFocus(true);
    } else if (auto* rich = qobject_cast<QTextEdit*>(watched)) {
        rich->setTabChangesFocus(true);
    } else if (auto* view = qobject_cast<QAbstractItemView*>(watched)) {
        // A calendar's days are one control of the date box: they keep their own keys.
        bool inCalendar = false;
        for (QObject* p = view->parent(); p && !inCalendar; p = p->parent())
            inCalendar = qobject_cast<QCalendarWidget*>(p) != nullptr;
        if (!inCalendar)
            view->setTabKeyNavigation(false);
    }
}

bool DesktopKeys::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Polish:
        polish(watched);
        break;
    case QEvent::MouseButtonPress:
        if (dateOfBox(watched))
            pressedAt_ = static_cast<QMouseEvent*>(event)->position().toPoint();
        break;
    case QEvent::MouseButtonRelease: {
        // The press has put the cursor into the part clicked; a drag keeps
        // what it selected.
        auto* mouse = static_cast<QMouseEvent*>(event);
        QDateTimeEdit* date = dateOfBox(watched);
        if (date && mouse->button() == Qt::LeftButton
            && (mouse->position().toPoint() - pressedAt_).manhattanLength() < QApplication::startDragDistance())
            date->setSelectedSection(date->currentSection());
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
