/*
 * Drives Qt windows from tests the way a user would, and hands modal windows to queued actions.
 * WindowDriver finds controls by object name under its window, refuses hidden or disabled ones,
 * focuses them, and sends synthesized key and mouse events or sets them directly. Any mismatch
 * throws a DriverError naming the window and control. ModalMonitor, one application-wide event
 * filter, gives each modal window shown to the newest ModalDriver with a queued action, run from a
 * zero-delay timer inside the window's own loop. Windows nobody waits for, actions that throw, and
 * windows left open afterwards are reported as failures and closed.
 */
#include "ModalDriver.h"

#include "platform/ui/DateBox.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>
#include <QThread>
#include <QTreeView>
#include <QTimer>

namespace {

// Finds the entry showing the text: an exact match first, else the one entry
// whose visible part (before a run of blanks hiding a key) is the text.
int findEntry(const QStringList& entries, const QString& text)
{
    // Example: for the entries "WARD A     12" and "WARD B     13" and the text "WARD A", there is
    // no exact match. The first entry starts with the text, followed by a blank, so index 0 is
    // returned.
    const int exact = static_cast<int>(entries.indexOf(text));
    if (exact >= 0)
        return exact;
    int found = -1;
    for (int i = 0; i < entries.size(); ++i) {
        const QString& e = entries[i];
        if (e.size() > text.size() && e.startsWith(text) && e.at(text.size()).isSpace()
            && e.left(text.size() + 1).trimmed() == text.trimmed()) {
            // A second candidate makes the text ambiguous, so it counts as not found and the
            // callers report "no single entry".
            if (found >= 0)
                return -1;
            found = i;
        }
    }
    return found;
}

// The text a key press carries.
QString keyText(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return QStringLiteral("\r");
    if (key == Qt::Key_Escape)
        return QString(QChar(0x1B));
    if (key == Qt::Key_Tab)
        return QStringLiteral("\t");
    // Printable Latin-1 key codes are the upper-case codes, so the text is lower-cased: Qt::Key_A
    // (0x41) carries "a".
    if (key >= 0x20 && key <= 0xFF)
        return QString(QChar(key)).toLower();
    return {};
}

int keyFor(QChar c)
{
    if (c == QLatin1Char('\n'))
        return Qt::Key_Return;
    if (c == QLatin1Char('\t'))
        return Qt::Key_Tab;
    // Example: 'q' becomes 'Q', and 0x51 is Qt::Key_Q. A character above 0xFF, or a control
    // character other than newline and tab, gets Qt::Key_unknown, but type() still sends the
    // character as the event's text.
    const QChar upper = c.toUpper();
    if (upper.unicode() < 0x20 || upper.unicode() > 0xFF)
        return Qt::Key_unknown;
    return upper.unicode();  // Qt's key codes of Latin-1 characters are their upper-case codes
}

QString widgetText(const QWidget* w)
{
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    if (auto* e = qobject_cast<const QTextEdit*>(w))
        return e->toPlainText();
    if (auto* e = qobject_cast<const QPlainTextEdit*>(w))
        return e->toPlainText();
    if (auto* e = qobject_cast<const QLabel*>(w))
        return e->text();
    if (auto* e = qobject_cast<const QComboBox*>(w))
        return e->currentText();
    if (auto* e = qobject_cast<const QAbstractButton*>(w))
        return e->text();
    if (auto* e = qobject_cast<const QAbstractSpinBox*>(w))
        return e->text();
    if (auto* e = qobject_cast<const QGroupBox*>(w))
        return e->title();
    if (auto* e = qobject_cast<const QListWidget*>(w))
        return e->currentItem() ? e->currentItem()->text() : QString();
    // Any other widget is read through a "text" property, if it has one; otherwise the result is
    // empty.
    const QVariant text = w->property("text");
    if (text.isValid())
        return text.toString();
    return QString();
}

QString describeWindow(const QWidget* w)
{
    return QStringLiteral("'%1' (%2)").arg(w->windowTitle(), w->objectName());
}

void forceClose(QWidget* w)
{
    // close() may destroy the window. The guard tells that case apart from a window that refused
    // to close, which is then hidden anyway.
    QPointer<QWidget> guard(w);
    w->close();
    if (guard && guard->isVisible())
        guard->hide();
}

} // namespace

WindowDriver::WindowDriver(QWidget* window) : window_(window)
{
    if (!window)
        throw DriverError("no window to drive");
}

QString WindowDriver::name() const
{
    return window_ ? window_->objectName() : QString();
}

QString WindowDriver::caption() const
{
    return window_ ? window_->windowTitle() : QString();
}

std::string WindowDriver::describe(const QString& control, const char* problem) const
{
    return QStringLiteral("%1 in window %2: %3")
        .arg(control, window_ ? describeWindow(window_) : QStringLiteral("(gone)"),
             QString::fromUtf8(problem))
        .toStdString();
}

bool WindowDriver::has(const QString& control) const
{
    return window_ && window_->findChild<QWidget*>(control) != nullptr;
}

// Throws when the window has gone or has no descendant of that object name. findChild searches the
// whole tree, so the first match wins when names repeat.
QWidget* WindowDriver::require(const QString& control) const
{
    if (!window_)
        throw DriverError(describe(control, "the window has closed"));
    QWidget* w = window_->findChild<QWidget*>(control);
    if (!w)
        throw DriverError(describe(control, "no such control"));
    return w;
}

QWidget* WindowDriver::usable(const QString& control) const
{
    QWidget* w = require(control);
    if (!w->isVisible())
        throw DriverError(describe(control, "is not visible"));
    if (!w->isEnabled())
        throw DriverError(describe(control, "is disabled"));
    return w;
}

void WindowDriver::focus(QWidget* w) const
{
    // The top-level window is made active first, so the focus set next becomes the application's
    // focus widget, which type, paste and key then read to find their target.
    QWidget* top = w->window();
    if (QApplication::activeWindow() != top) {
        top->activateWindow();
        QApplication::setActiveWindow(top);
    }
    // Controls that take no focus and have no focus proxy, such as labels, keep the focus where it
    // is.
    if (w->focusPolicy() != Qt::NoFocus || w->focusProxy())
        w->setFocus(Qt::MouseFocusReason);
}

void WindowDriver::sendKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers,
                           const QString& text) const
{
    // The press can close the window and destroy the target, for example Return on a dialog, so
    // the release is sent only if the target still exists.
    QPointer<QWidget> guard(target);
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    if (!guard)
        return;
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

void WindowDriver::type(const QString& control, const QString& text)
{
    QWidget* w = usable(control);
    focus(w);
    // The event goes to the focused descendant when there is one, such as the line edit inside an
    // editable combo box or a composite control.
    QWidget* target = w;
    if (QWidget* f = QApplication::focusWidget(); f && (f == w || w->isAncestorOf(f)))
        target = f;
    // Selecting everything lets the Delete remove the old text. Example: a line edit holding "OLD"
    // typed "NEW" is selected, cleared, then gets N, E, W and reads "NEW". Widgets of other kinds
    // get no selection, so Delete acts only at their cursor.
    if (auto* e = qobject_cast<QLineEdit*>(target))
        e->selectAll();
    else if (auto* e = qobject_cast<QTextEdit*>(target))
        e->selectAll();
    else if (auto* e = qobject_cast<QPlainTextEdit*>(target))
        e->selectAll();
    else if (auto* e = qobject_cast<QAbstractSpinBox*>(target))
        e->selectAll();
    else if (auto* e = qobject_cast<QComboBox*>(target); e && e->lineEdit())
        e->lineEdit()->selectAll();
    QPointer<QWidget> guard(target);
    sendKey(target, Qt::Key_Delete, Qt::NoModifier, QString());
    for (const QChar c : text) {
        // A typed key such as a newline can close the window part-way through the text.
        if (!guard)
            throw DriverError(describe(control, "went away while typing"));
        // A newline goes as Return carrying "\r", as a real Enter key does.
        const QString keyText = c == QLatin1Char('\n') ? QStringLiteral("\r") : QString(c);
        sendKey(target, keyFor(c), Qt::NoModifier, keyText);
    }
}

void WindowDriver::paste(const QString& control, const QString& text)
{
    QWidget* w = usable(control);
    focus(w);
    QWidget* target = w;
    if (QWidget* f = QApplication::focusWidget(); f && (f == w || w->isAncestorOf(f)))
        target = f;
    // The editable combo box's own line edit takes the paste.
    if (auto* e = qobject_cast<QComboBox*>(target); e && e->lineEdit())
        target = e->lineEdit();
    // The cursor goes to the end, so the pasted text is added after what is there instead of
    // replacing a selection.
    if (auto* e = qobject_cast<QLineEdit*>(target))
        e->end(false);
    else if (auto* e = qobject_cast<QPlainTextEdit*>(target))
        e->moveCursor(QTextCursor::End);
    // The paste replaces the system clipboard's text, which Ctrl+V then reads.
    QApplication::clipboard()->setText(text);
    sendKey(target, Qt::Key_V, Qt::ControlModifier, QString());
}

void WindowDriver::key(const QString& control, int key, Qt::KeyboardModifiers modifiers)
{
    QWidget* w = usable(control);
    focus(w);
    QWidget* target = w;
    if (QWidget* f = QApplication::focusWidget(); f && (f == w || w->isAncestorOf(f)))
        target = f;
    sendKey(target, key, modifiers, keyText(key));
}

QWidget* WindowDriver::focusedControl() const
{
    if (!window_)
        throw DriverError("the window has gone");
    // Activation comes first because the window's focus widget is only the live one once its
    // window is active.
    if (QApplication::activeWindow() != window_->window()) {
        window_->window()->activateWindow();
        QApplication::setActiveWindow(window_->window());
    }
    QWidget* f = window_->focusWidget();
    // With no focused control there is nowhere to send the keys, so this is reported rather than
    // ignored.
    if (!f)
        throw DriverError(QStringLiteral("window %1: no control has the focus").arg(describeWindow(window_)).toStdString());
    return f;
}

QString WindowDriver::focused() const
{
    return window_ && window_->focusWidget() ? window_->focusWidget()->objectName() : QString();
}

void WindowDriver::press(int key, Qt::KeyboardModifiers modifiers)
{
    sendKey(focusedControl(), key, modifiers, keyText(key));
}

void WindowDriver::typeKeys(const QString& text)
{
    for (const QChar c : text) {
        const QString keyText = c == QLatin1Char('\n') ? QStringLiteral("\r") : QString(c);
        // The focused control is looked up again for each character, so a key that moves the
        // focus, such as a tab, sends the following characters to the new control.
        sendKey(focusedControl(), keyFor(c), Qt::NoModifier, keyText);
    }
}

void WindowDriver::click(const QString& control)
{
    auto* button = qobject_cast<QAbstractButton*>(usable(control));
    if (!button)
        throw DriverError(describe(control, "is not a button"));
    focus(button);
    // click() runs the button's pressed, released and clicked handling, and toggles a checkable
    // button, without a mouse event.
    button->click();
}

void WindowDriver::check(const QString& control, bool on)
{
    auto* button = qobject_cast<QAbstractButton*>(usable(control));
    if (!button || !button->isCheckable())
        throw DriverError(describe(control, "is not a check box or option button"));
    // Only a button in the wrong state is clicked. The second test catches a button that cannot
    // reach the state, for example an option button in an exclusive group, which a click does not
    // turn off.
    if (button->isChecked() != on)
        click(control);
    if (button->isChecked() != on)
        throw DriverError(describe(control, "did not take the state asked for"));
}

void WindowDriver::select(const QString& control, const QString& entry)
{
    QWidget* w = usable(control);
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        QStringList entries;
        for (int i = 0; i < combo->count(); ++i)
            entries.append(combo->itemText(i));
        // The entry is matched by exact text or, failing that, by its visible part before blanks;
        // an ambiguous or missing entry throws with every entry listed.
        const int index = findEntry(entries, entry);
        if (index < 0)
            throw DriverError(describe(control, ("has no single entry \"" + entry + "\"; entries: "
                                                 + entries.join(QStringLiteral(" | ")))
                                                    .toUtf8()
                                                    .constData()));
        focus(combo);
        // setCurrentIndex alone does not raise activated or textActivated, which come only from a
        // user's choice, so they are emitted next by hand.
        combo->setCurrentIndex(index);
        // What the combo box tells when a user picks an entry.
        emit combo->activated(index);
        emit combo->textActivated(combo->itemText(index));
        return;
    }
    if (qobject_cast<QAbstractItemView*>(w)) {
        clickItem(control, entry);
        return;
    }
    throw DriverError(describe(control, "is not a combo box or list"));
}

void WindowDriver::clickItem(const QString& control, const QString& text)
{
    mouseOnItem(control, text, false);
}

void WindowDriver::doubleClickItem(const QString& control, const QString& text)
{
    mouseOnItem(control, text, true);
}

QAbstractItemView* WindowDriver::itemView(const QString& control) const
{
    auto* view = qobject_cast<QAbstractItemView*>(usable(control));
    if (!view || !view->model())
        throw DriverError(describe(control, "is not a list, table or tree"));
    return view;
}

void WindowDriver::mouseOnItem(const QString& control, const QString& text, bool doubleClick)
{
    QAbstractItemView* view = itemView(control);
    QAbstractItemModel* model = view->model();
    QModelIndex target;
    QStringList seen;
    // Columns are searched left to right, and the first column holding exactly one match wins.
    // Only top-level rows of the model are searched.
    for (int column = 0; column < model->columnCount() && !target.isValid(); ++column) {
        QStringList texts;
        for (int row = 0; row < model->rowCount(); ++row)
            texts.append(model->index(row, column).data().toString());
        seen += texts;
        const int row = findEntry(texts, text);
        if (row >= 0)
            target = model->index(row, column);
    }
    if (!target.isValid())
        throw DriverError(describe(control, ("shows no single \"" + text + "\"").toUtf8().constData()));
    mouseOn(control, view, target, doubleClick);
}

void WindowDriver::clickRow(const QString& control, int row)
{
    mouseOnRow(control, row, false);
}

void WindowDriver::doubleClickRow(const QString& control, int row)
{
    mouseOnRow(control, row, true);
}

void WindowDriver::clickCell(const QString& control, int row, int column)
{
    QAbstractItemView* view = itemView(control);
    // The row and column are the model's own, counting from 0.
    const QModelIndex target = view->model()->index(row, column);
    if (!target.isValid())
        throw DriverError(describe(control, "has no such cell"));
    mouseOn(control, view, target, false);
}

void WindowDriver::mouseOnRow(const QString& control, int row, bool doubleClick)
{
    QAbstractItemView* view = itemView(control);
    QModelIndex target = view->model()->index(row, 0);
    if (!target.isValid())
        throw DriverError(describe(control, "has no such row"));
    // A hidden first column is clicked through the first column shown.
    for (int c = 0; c < view->model()->columnCount() && view->visualRect(target).isEmpty(); ++c)
        target = view->model()->index(row, c);
    mouseOn(control, view, target, doubleClick);
}

void WindowDriver::clickNode(const QString& tree, const QString& text)
{
    mouseOnNode(tree, text, false);
}

void WindowDriver::doubleClickNode(const QString& tree, const QString& text)
{
    mouseOnNode(tree, text, true);
}

void WindowDriver::mouseOnNode(const QString& tree, const QString& text, bool doubleClick)
{
    auto* view = qobject_cast<QTreeView*>(usable(tree));
    if (!view || !view->model())
        throw DriverError(describe(tree, "is not a tree"));
    QAbstractItemModel* model = view->model();
    // The match runs over column 0 of the whole tree, children included, starting at the first
    // top-level node. Exactly one hit is required.
    const QModelIndexList found = model->match(model->index(0, 0), Qt::DisplayRole, text, -1,
                                               Qt::MatchExactly | Qt::MatchRecursive);
    if (found.size() != 1)
        throw DriverError(describe(tree, QStringLiteral("shows %1 nodes \"%2\"").arg(found.size()).arg(text)
                                             .toUtf8().constData()));
    // Each collapsed ancestor is expanded, since a node under a collapsed parent has an empty
    // visual rect and could not be clicked.
    for (QModelIndex p = found.first().parent(); p.isValid(); p = p.parent())
        view->expand(p);
    mouseOn(tree, view, found.first(), doubleClick);
}

void WindowDriver::mouseOn(const QString& control, QAbstractItemView* view, const QModelIndex& target,
                           bool doubleClick)
{
    focus(view);
    // The view is scrolled to the entry first, because visualRect is in viewport coordinates and
    // is empty for an entry that cannot be shown.
    view->scrollTo(target);
    const QRect rect = view->visualRect(target);
    if (rect.isEmpty())
        throw DriverError(describe(control, "has the entry out of sight"));
    QWidget* viewport = view->viewport();
    // The click can close the window and destroy the viewport, and the guard then drops the rest
    // of the events.
    QPointer<QWidget> guard(viewport);
    const QPointF at = rect.center();
    const QPointF global = viewport->mapToGlobal(at);
    auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        if (!guard)
            return;
        QMouseEvent event(type, at, global, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    // A double click follows the first click with a double-click event and another release, the
    // order the view receives from a real double click.
    if (doubleClick) {
        send(QEvent::MouseButtonDblClick, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
    }
}

void WindowDriver::checkItem(const QString& control, const QString& entry, bool on)
{
    auto* list = qobject_cast<QListWidget*>(usable(control));
    if (!list)
        throw DriverError(describe(control, "is not a list"));
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries.append(list->item(i)->text());
    const int index = findEntry(entries, entry);
    if (index < 0)
        throw DriverError(describe(control, ("has no single entry \"" + entry + "\"").toUtf8().constData()));
    QListWidgetItem* item = list->item(index);
    if (!(item->flags() & Qt::ItemIsUserCheckable))
        throw DriverError(describe(control, "has entries without check boxes"));
    focus(list);
    // The entry is made current, then its check state is set directly rather than by clicking its
    // box.
    list->setCurrentItem(item);
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void WindowDriver::setDate(const QString& control, const QDate& date)
{
    QWidget* w = usable(control);
    // DateBox is tried before QDateTimeEdit. Either way the date is set and editingFinished is
    // emitted by hand, so handlers tied to the end of an edit run as they would after a user's
    // entry.
    if (auto* box = qobject_cast<DateBox*>(w)) {
        focus(box);
        box->setDate(date);
        emit box->editingFinished();
        return;
    }
    auto* edit = qobject_cast<QDateTimeEdit*>(w);
    if (!edit)
        throw DriverError(describe(control, "is not a date box"));
    focus(edit);
    edit->setDate(date);
    emit edit->editingFinished();
}

QString WindowDriver::text(const QString& control) const
{
    // This uses require, not usable, so hidden and disabled controls can still be read.
    return widgetText(require(control));
}

QStringList WindowDriver::items(const QString& control) const
{
    QWidget* w = require(control);
    QStringList list;
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        for (int i = 0; i < combo->count(); ++i)
            list.append(combo->itemText(i));
        return list;
    }
    if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model()) {
        // For item views, each top-level row is read from column 0.
        for (int row = 0; row < view->model()->rowCount(); ++row)
            list.append(view->model()->index(row, 0).data().toString());
        return list;
    }
    throw DriverError(describe(control, "is not a combo box or list"));
}

QString WindowDriver::cell(const QString& control, int row, int column) const
{
    auto* view = qobject_cast<QAbstractItemView*>(require(control));
    if (!view || !view->model())
        throw DriverError(describe(control, "is not a list, table or tree"));
    const QModelIndex index = view->model()->index(row, column);
    if (!index.isValid())
        throw DriverError(describe(control, "has no such cell"));
    return index.data().toString();
}

int WindowDriver::rowCount(const QString& control) const
{
    QWidget* w = require(control);
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->count();
    if (auto* view = qobject_cast<QAbstractItemView*>(w); view && view->model())
        return view->model()->rowCount();
    throw DriverError(describe(control, "is not a combo box or list"));
}

bool WindowDriver::isEnabled(const QString& control) const
{
    return require(control)->isEnabled();
}

bool WindowDriver::isVisible(const QString& control) const
{
    return require(control)->isVisible();
}

bool WindowDriver::isChecked(const QString& control) const
{
    auto* button = qobject_cast<QAbstractButton*>(require(control));
    if (!button)
        throw DriverError(describe(control, "is not a check box or option button"));
    return button->isChecked();
}

void WindowDriver::close()
{
    if (!window_)
        throw DriverError("the window has already closed");
    window_->close();
}

void WindowDriver::escape()
{
    if (!window_)
        throw DriverError("the window has already closed");
    // Escape goes to the focused control when it belongs to this window, else to the window
    // itself.
    QWidget* target = QApplication::focusWidget();
    if (!target || target->window() != window_)
        target = window_;
    sendKey(target, Qt::Key_Escape, Qt::NoModifier, QString(QChar(0x1B)));
}

// Hands each modal window that appears to the next waiting action.
class ModalMonitor : public QObject {
public:
    static ModalMonitor& instance()
    {
        // The monitor is created on first use and never deleted, and as an application-wide filter
        // it sees the Show event of every widget.
        static ModalMonitor* monitor = [] {
            auto* m = new ModalMonitor;
            qApp->installEventFilter(m);
            return m;
        }();
        return *monitor;
    }

    void attach(ModalDriver* driver) { drivers_.append(driver); }
    void detach(ModalDriver* driver) { drivers_.removeAll(driver); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            auto* w = qobject_cast<QWidget*>(watched);
            // Only top-level modal windows are handled, and returning false lets the show go on as
            // usual.
            if (w && w->isWindow() && w->isModal())
                modalShown(w);
        }
        return false;
    }

private:
    // Counts the showings of a window, so that a late check of one showing
    // leaves the next one alone.
    static constexpr const char* showingProperty = "_modalDriverShowing";

    void modalShown(QWidget* window)
    {
        QPointer<QWidget> w(window);
        // Each showing gets a new count, which the late check in run compares.
        window->setProperty(showingProperty, window->property(showingProperty).toInt() + 1);
        // The newest driver is asked first, so a driver made inside a test takes precedence over
        // an older one, and drivers with nothing queued are skipped. Within a driver, actions are
        // taken in the order queued.
        for (auto it = drivers_.rbegin(); it != drivers_.rend(); ++it) {
            ModalDriver* driver = *it;
            if (driver->actions_.isEmpty())
                continue;
            ModalDriver::Queued queued = driver->actions_.takeFirst();
            driver->handled_.append(window->windowTitle());
            const int closeTimeout = driver->closeTimeoutMs_;
            // Runs inside the window's own event loop, once it has started.
            QTimer::singleShot(0, window, [w, queued, closeTimeout] { run(w, queued, closeTimeout); });
            return;
        }
        // A modal window that nobody waits for would block the test, so it is reported and closed
        // from the window's own loop.
        ADD_FAILURE() << "unexpected modal window " << describeWindow(window).toStdString()
                      << ": no ModalDriver action was waiting for it; the test closed it";
        QTimer::singleShot(0, window, [w] {
            if (w)
                forceClose(w);
        });
    }

    static void run(QPointer<QWidget> w, const ModalDriver::Queued& queued, int closeTimeout)
    {
        if (!w)
            return;
        const std::string name = describeWindow(w).toStdString();
        const char* file = queued.where.file_name();
        const int line = static_cast<int>(queued.where.line());
        // A user acts on the window once it is the active one (its activation
        // handler has run).
        QCoreApplication::processEvents();
        if (!w)
            return;
        if (QApplication::activeWindow() != w) {
            w->activateWindow();
            QApplication::setActiveWindow(w);
        }
        // A failing action is reported at the line that queued it, and the window is closed so the
        // code that showed it gets control back.
        try {
            ModalWindow window(w);
            queued.action(window);
        } catch (const std::exception& e) {
            ADD_FAILURE_AT(file, line) << "acting on modal window " << name << ": " << e.what();
            if (w)
                forceClose(w);
            return;
        } catch (...) {
            ADD_FAILURE_AT(file, line) << "acting on modal window " << name << ": unknown exception";
            if (w)
                forceClose(w);
            return;
        }
        // A window still shown after its action gets a check after closeTimeout. Example: a window
        // on its third showing schedules a check for showing 3. If it is closed and shown a fourth
        // time before the timer fires, the counts differ and the new showing is left alone.
        if (w && w->isVisible()) {
            const std::string fileName = file;
            const int showing = w->property(showingProperty).toInt();
            QTimer::singleShot(closeTimeout, w, [w, name, fileName, line, showing] {
                if (w && w->isVisible() && w->isModal()
                    && w->property(showingProperty).toInt() == showing) {
                    ADD_FAILURE_AT(fileName.c_str(), line)
                        << "modal window " << name
                        << " stayed open after its action; the test closed it";
                    forceClose(w);
                }
            });
        }
    }

    QList<ModalDriver*> drivers_;
};

ModalDriver::ModalDriver()
{
    ModalMonitor::instance().attach(this);
}

ModalDriver::~ModalDriver()
{
    // Actions never taken are reported at the place that queued them.
    ModalMonitor::instance().detach(this);
    for (const Queued& q : actions_) {
        ADD_FAILURE_AT(q.where.file_name(), static_cast<int>(q.where.line()))
            << "expected a modal window for this action; none appeared";
    }
}

void ModalDriver::onNextModal(Action action, std::source_location where)
{
    // where is the caller's source location, used in every failure report about this action.
    actions_.append(Queued{std::move(action), where});
}

void ModalDriver::waitForModals(int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // Events are pumped in slices of 20 ms with 2 ms pauses until every queued action has been
    // taken or the time is up. An action counts as taken once its window has appeared, even if it
    // has not yet run.
    while (!actions_.isEmpty() && timer.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    for (const Queued& q : actions_) {
        ADD_FAILURE_AT(q.where.file_name(), static_cast<int>(q.where.line()))
            << "expected a modal window for this action; none appeared in " << timeoutMs << " ms";
    }
    // The actions already reported are cleared, so the destructor does not report them a second
    // time.
    actions_.clear();
}

void installUnexpectedModalGuard()
{
    // Creating the monitor is enough, so unexpected modal windows are reported and closed even
    // when no ModalDriver exists.
    ModalMonitor::instance();
}
