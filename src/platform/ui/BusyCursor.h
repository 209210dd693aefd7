#pragma once

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QThread>

// The hourglass for the scope of a step; the pointer comes back however the
// step ends. Without a GUI application, or off its thread, nothing is shown.
class BusyCursor {
public:
    BusyCursor() : shown_(canShow())
    {
        if (shown_)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyCursor()
    {
        if (shown_)
            QGuiApplication::restoreOverrideCursor();
    }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    static bool canShow()
    {
        const QCoreApplication* app = QCoreApplication::instance();
        return qobject_cast<const QGuiApplication*>(app) && QThread::currentThread() == app->thread();
    }
    bool shown_;
};
