#include "Forms.h"

#include "DropDownLists.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

Forms* currentRegistry = nullptr;

bool countsAsWindow(const QWidget* w)
{
    switch (w->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
        return true;
    default:
        return false;
    }
}

// Ends the event loop once the last visible window has gone, whichever way
// it went (closed, unloaded by code, hidden).
class LastWindowWatcher : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide) {
            auto* w = qobject_cast<QWidget*>(watched);
            if (w && w->isWindow() && !pending_) {
                // Later, so that a window shown right after another closed counts.
                pending_ = true;
                QTimer::singleShot(0, this, [this] {
                    pending_ = false;
                    if (!anyWindowVisible())
                        QCoreApplication::quit();
                });
            }
        }
        return false;
    }

private:
    bool pending_ = false;
};

} // namespace

Forms::Forms() : previous_(currentRegistry)
{
    currentRegistry = this;
    DropDownLists::highlightShownEntry();
}

Forms::~Forms()
{
    // Windows go first (an MDI frame takes its children with it), then the objects.
    for (auto it = forms_.rbegin(); it != forms_.rend(); ++it)
        (*it)->destroyWindow(true);
    byType_.clear();
    while (!forms_.empty())
        forms_.pop_back();
    // Widgets of windows unloaded earlier are still waiting for the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (currentRegistry == this)
        currentRegistry = previous_;
}

QList<Form*> Forms::all() const
{
    QList<Form*> list;
    for (const auto& f : forms_)
        list.append(f.get());
    return list;
}

QList<Form*> Forms::loaded() const
{
    QList<Form*> list;
    for (const auto& f : forms_) {
        if (f->isLoaded())
            list.append(f.get());
    }
    return list;
}

Forms* Forms::current()
{
    return currentRegistry;
}

Form* Forms::find(std::type_index type) const
{
    const auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

void Forms::add(std::type_index type, std::unique_ptr<Form> form)
{
    byType_.emplace(type, form.get());
    forms_.push_back(std::move(form));
}

Forms& forms()
{
    if (!currentRegistry)
        qFatal("No window registry: main() or the test creates a Forms object first.");
    return *currentRegistry;
}

bool anyWindowVisible()
{
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(), [](const QWidget* w) {
        return w->isVisible() && countsAsWindow(w);
    });
}

int runUntilLastWindowCloses()
{
    // Qt's own rule reacts to a closed window only; a window unloaded by code
    // or hidden ends the program here too.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    if (!anyWindowVisible())
        return 0;
    LastWindowWatcher watcher;
    qApp->installEventFilter(&watcher);
    const int code = QApplication::exec();
    qApp->removeEventFilter(&watcher);
    return code;
}
