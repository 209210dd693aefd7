/*
 * Loads a window on demand and drives its life. load() builds it through createWindow(), records
 * the window and its frame (the MDI sub-window when there is one), installs a FormWatcher and runs
 * setupUi and Form_Load through guarded(). show() and showModal() display the frame; showModal()
 * waits in a nested event loop that frameHidden() or destroyWindow() ends. unload() asks
 * Form_QueryUnload, unloads forms inside, runs Form_Unload and then destroys the window.
 * caption(), window(), frame() and findControl() load the form first.
 */
#include "Form.h"

#include "DesktopKeys.h"
#include "Forms.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QMdiArea>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWindow>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace {

// __cxa_demangle returns a malloc'd buffer, freed here by std::free; when demangling fails, the
// mangled name is returned unchanged.
QString demangle(const char* mangled)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> plain(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return QString::fromLatin1(status == 0 && plain ? plain.get() : mangled);
}

} // namespace

// The default window: Escape goes the form's way (its cancel button or the
// unload road) instead of QDialog's reject, which would only hide it; Enter
// clicks the form's default button only.
class FormDialog : public QDialog {
public:
    // form_ is a QPointer, so a dialog that outlives its form ignores Enter and Escape.
    explicit FormDialog(Form* form) : form_(form) {}

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        // Only a bare Enter, or one from the keypad, goes to the form and stops here, so QDialog
        // never presses an auto-default button; every other key, Escape included, goes to QDialog,
        // which turns Escape into reject().
        if (enter && (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier)) {
            if (form_)
                form_->enterPressed();
            return;
        }
        QDialog::keyPressEvent(event);
    }

    // The dialog is not hidden here; escapePressed() decides what Escape does.
    void reject() override
    {
        if (form_)
            form_->escapePressed();
    }

private:
    QPointer<Form> form_;
};

// Watches the window for the close box, hiding and activation.
class FormWatcher : public QObject {
public:
    FormWatcher(Form* form, QWidget* window) : QObject(window), form_(form) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Nothing is handled once the form is unloaded, so a dying window's events reach no form
        // code.
        if (!form_ || !form_->isLoaded())
            return false;
        switch (event->type()) {
        case QEvent::Close:
            if (watched == form_->window_) {
                // The close is filtered out so the window's own close handling never runs;
                // closeRequested() accepts or ignores the event.
                form_->closeRequested(static_cast<QCloseEvent*>(event));
                return true;
            }
            break;
        case QEvent::Hide:
            // Only a hide done by code ends a modal wait, not a spontaneous one such as
            // minimizing.
            if (watched == form_->frame_ && !event->spontaneous())
                form_->frameHidden();
            break;
        case QEvent::WindowActivate:
            if (watched == form_->frame_)
                form_->activated();
            break;
        default:
            break;
        }
        return false;
    }

private:
    QPointer<Form> form_;
};

Form::Form() = default;

Form::~Form()
{
    destroyWindow(true);
}

QString Form::name() const
{
    // Cached. Example: "app::CustomerForm" gives lastIndexOf 3, mid(4) is ":CustomerForm", and the
    // leading colon is dropped; with no "::" lastIndexOf is -1 and the whole name stays.
    if (name_.isEmpty()) {
        // The class name without its namespaces.
        const QString full = demangle(typeid(*this).name());
        name_ = full.mid(full.lastIndexOf(QStringLiteral("::")) + 1);
        if (name_.startsWith(QLatin1Char(':')))
            name_.remove(0, 1);
    }
    return name_;
}

QWidget* Form::createWindow()
{
    return new FormDialog(this);
}

QWidget* Form::createMdiChild(QMdiArea* area)
{
    auto* child = new QWidget;
    QMdiSubWindow* sub = area->addSubWindow(child);
    // The sub-window survives its close box; destroyWindow() deletes it.
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    return child;
}

void Form::load()
{
    if (isLoaded())
        return;
    DesktopKeys::install();
    QWidget* window = createWindow();
    window->setObjectName(name());
    window_ = window;
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    // frame_ is what gets shown, hidden and watched: the MDI sub-window when the window sits in
    // one, otherwise the window itself.
    frame_ = sub ? static_cast<QWidget*>(sub) : window;
    controls_.clear();

    // Parented to the window, the watcher is deleted along with it.
    auto* watcher = new FormWatcher(this, window);
    window->installEventFilter(watcher);
    if (frame_ != window)
        frame_->installEventFilter(watcher);

    guarded([&] { setupUi(window); });
    // The form may no longer be loaded after setupUi; then the caption and Form_Load are skipped.
    if (!isLoaded())
        return;
    if (window->windowTitle().isEmpty() && !caption_.isEmpty())
        window->setWindowTitle(caption_);
    guarded([&] { Form_Load(); });
}

bool Form::isVisible() const
{
    return isLoaded() && frame_ && frame_->isVisible();
}

QString Form::caption() const
{
    return isLoaded() ? window_->windowTitle() : caption_;
}

void Form::setCaption(const QString& caption)
{
    load();
    // Kept in caption_ as well, since caption() reads it whenever no window exists.
    caption_ = caption;
    if (isLoaded())
        window_->setWindowTitle(caption);
}

QWidget* Form::window()
{
    load();
    return window_;
}

QWidget* Form::frame()
{
    load();
    return frame_;
}

void Form::show()
{
    load();
    if (!isLoaded())
        return;
    QWidget* f = frame_;
    f->show();
    // Showing a window inside an MDI frame shows the frame.
    if (!f->isWindow() && !f->window()->isVisible())
        f->window()->show();
    // Showing can run the form's handlers, which may have unloaded it.
    if (isLoaded()) {
        f->raise();
        f->activateWindow();
    }
}

void Form::showModal()
{
    load();
    // modalLoop_ set means a modal wait is already running; a second one is not started.
    if (!isLoaded() || modalLoop_)
        return;
    QWidget* f = frame_;
    if (!f->isWindow()) {
        show();
        return;
    }
    // Modality only changes while hidden.
    if (f->isVisible())
        f->hide();
    QPointer<QWidget> below = QApplication::activeModalWidget();
    if (!below)
        below = QApplication::activeWindow();
    f->setWindowModality(Qt::ApplicationModal);
    if (below && below != f) {
        // winId() creates the native window, so windowHandle() is not null and the transient
        // parent keeps it stacked above the window below.
        f->winId();
        if (QWindow* handle = f->windowHandle())
            handle->setTransientParent(below->windowHandle());
    }

    QEventLoop loop;
    modalLoop_ = &loop;
    QPointer<QWidget> guard(f);
    f->show();
    if (guard && isLoaded()) {
        f->raise();
        f->activateWindow();
    }
    // A window that closed while being shown (its activation unloaded it)
    // has nothing left to wait for.
    if (guard && guard->isVisible())
        loop.exec(QEventLoop::DialogExec);
    // guard is checked because the frame may have been deleted while the loop ran.
    modalLoop_ = nullptr;
    if (guard && !guard->isVisible())
        guard->setWindowModality(Qt::NonModal);
    // The window below becomes the active one again, as a window manager does.
    if (below && below != guard && below->isVisible())
        below->activateWindow();
}

void Form::hide()
{
    if (isLoaded())
        frame_->hide();
}

void Form::setCancelButton(QAbstractButton* button)
{
    cancelButton_ = button;
}

void Form::setDefaultButton(QPushButton* button)
{
    defaultButton_ = button;
    if (button)
        button->setDefault(true);
}

void Form::enterPressed()
{
    if (defaultButton_ && defaultButton_->isEnabled() && defaultButton_->isVisible())
        defaultButton_->click();
}

void Form::escapePressed()
{
    if (!isLoaded())
        return;
    // A cancel button takes Escape even when disabled or hidden; then nothing happens.
    if (cancelButton_) {
        if (cancelButton_->isEnabled() && cancelButton_->isVisible())
            cancelButton_->click();
        return;
    }
    if (escapeCloses_)
        unload(FormControlMenu);
}

void Form::closeRequested(QCloseEvent* event)
{
    // A close raised while unload() is already running is accepted without asking again.
    if (unloading_) {
        event->accept();
        return;
    }
    if (unload(FormControlMenu))
        event->accept();
    else
        event->ignore();
}

void Form::frameHidden()
{
    if (modalLoop_)
        modalLoop_->exit();
}

void Form::activated()
{
    guarded([&] { Form_Activate(); });
}

QList<Form*> Form::formsInside() const
{
    QList<Form*> inside;
    if (!Forms::current() || !window_)
        return inside;
    for (Form* other : Forms::current()->loaded()) {
        // Forms whose frame lies inside this window, such as MDI children, are unloaded along with
        // it.
        if (other != this && other->frame_ && window_->isAncestorOf(other->frame_))
            inside.append(other);
    }
    return inside;
}

bool Form::unload(UnloadMode mode)
{
    // A call made while unloading is already under way answers true without doing anything.
    if (!isLoaded() || unloading_)
        return true;
    unloading_ = true;
    // Clears unloading_ on every return, cancelled ones included.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{unloading_};

    bool cancel = false;
    guarded([&] { Form_QueryUnload(cancel, mode); });
    if (cancel)
        return false;
    for (Form* inner : formsInside()) {
        // One inner form refusing cancels the whole unload; inner forms already unloaded stay
        // unloaded.
        if (!inner->unload(FormMdiForm))
            return false;
    }
    cancel = false;
    guarded([&] { Form_Unload(cancel); });
    if (cancel)
        return false;
    // A handler that already unloaded the form leaves nothing to destroy and no unloaded() to
    // emit.
    if (!isLoaded())
        return true;
    destroyWindow(false);
    emit unloaded();
    return true;
}

void Form::destroyWindow(bool immediately)
{
    QPointer<QWidget> f = frame_;
    if (!f)
        f = window_;
    if (window_)
        caption_ = window_->windowTitle();
    window_ = nullptr;
    frame_ = nullptr;
    controls_.clear();
    cancelButton_ = nullptr;
    defaultButton_ = nullptr;
    if (modalLoop_)
        modalLoop_->exit();
    if (!f)
        return;
    // The old controls are dead from here on: no signal of theirs may reach a
    // handler and load the window again.
    f->blockSignals(true);
    const QList<QObject*> objects = f->findChildren<QObject*>();
    for (QObject* o : objects)
        o->blockSignals(true);
    f->hide();
    // The destructor deletes now; otherwise deletion waits, since unload() can run inside a
    // handler of one of these widgets.
    if (immediately)
        delete f.data();
    else
        f->deleteLater();
}

QObject* Form::findControl(const QString& objectName)
{
    load();
    if (!isLoaded())
        return nullptr;
    if (QObject* found = controls_.find(objectName))
        return found;
    // On a miss the cache is rebuilt from the window, which finds controls created after the last
    // build.
    controls_.rebuild(window_);
    return controls_.find(objectName);
}

void Form::wrongControl(const QString& objectName, const char* typeName, bool exists) const
{
    const QString text = exists
        ? QStringLiteral("%1: the control %2 is not a %3").arg(name(), objectName, demangle(typeName))
        : QStringLiteral("%1 has no control named %2").arg(name(), objectName);
    // exists tells a control of the wrong type from one that does not exist at all.
    throw FormError(text.toStdString());
}

void bringIntoView(QWidget* widget)
{
    // Walks up from the widget, making each page in a QStackedWidget current; a stack owned by a
    // QTabWidget is switched through the tab widget, so its tab bar follows.
    for (QWidget* w = widget; w && w->parentWidget(); w = w->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
        if (!stack)
            continue;
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
            tabs->setCurrentWidget(w);
        else
            stack->setCurrentWidget(w);
    }
}
