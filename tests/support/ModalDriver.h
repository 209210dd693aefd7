#pragma once

#include "QtPrinters.h"

#include <QDate>
#include <QModelIndex>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <source_location>
#include <stdexcept>

class QAbstractItemView;

// Raised by WindowDriver when a control is missing, of the wrong kind, or
// cannot be used as asked (disabled, hidden, no such entry).
class DriverError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Acts on one window as a user would, finding controls by their object names.
// Works on any window: the modal one a ModalDriver hands over, or a modeless
// form (WindowDriver w(forms().get<frmX>()->window())).
class WindowDriver {
public:
    explicit WindowDriver(QWidget* window);

    QWidget* window() const { return window_; }
    QString name() const;     // the window's object name (the form's class)
    QString caption() const;  // its title

    bool has(const QString& control) const;
    template<class T = QWidget>
    T* find(const QString& control) const
    {
        QWidget* w = require(control);
        if (T* typed = qobject_cast<T*>(w))
            return typed;
        throw DriverError(describe(control, "is not of the kind asked for"));
    }

    // Focuses the control, selects its text and types the new text key by key
    // (key handlers and input masks see every key). An empty text clears it.
    void type(const QString& control, const QString& text);
    // Focuses the control, puts the text on the clipboard and presses Ctrl+V
    // at the end of what the box holds, as a user pastes.
    void paste(const QString& control, const QString& text);
    // Presses one key on the control (Enter, Tab, F1...); it gets the focus first.
    void key(const QString& control, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // A key pressed, or keys typed, at the keyboard alone: they go to whatever
    // control of the window has the focus, and nothing moves the focus first.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void typeKeys(const QString& text);
    // The control of the window that has the focus (empty when none has).
    QString focused() const;
    // Clicks a button, check box or option button.
    void click(const QString& control);
    // Sets a check box or option button to the state asked (clicking when it differs).
    void check(const QString& control, bool on = true);
    // Chooses an entry of a combo box or list by its text. An entry that hides a
    // key after a run of blanks is found by its visible part.
    void select(const QString& control, const QString& entry);
    // Clicks or double-clicks the first cell showing the text in a list, table or tree.
    void clickItem(const QString& control, const QString& text);
    void doubleClickItem(const QString& control, const QString& text);
    // Clicks or double-clicks a row of a list or table by its position.
    void clickRow(const QString& control, int row);
    // Clicks one cell of a table by its model row and column (both from 0).
    void clickCell(const QString& control, int row, int column);
    void doubleClickRow(const QString& control, int row);
    // Clicks or double-clicks the one node showing the text at any depth of a
    // tree; its parents are opened first, as a user clicking their arrows would.
    void clickNode(const QString& tree, const QString& text);
    void doubleClickNode(const QString& tree, const QString& text);
    // Ticks or clears a checkable entry of a list.
    void checkItem(const QString& control, const QString& entry, bool on = true);
    void setDate(const QString& control, const QDate& date);

    // What the control shows: the text of a box, label, button, the current
    // entry of a combo box, the date edit's text.
    QString text(const QString& control) const;
    QStringList items(const QString& control) const;  // entries of a combo box or list
    QString cell(const QString& control, int row, int column) const;
    int rowCount(const QString& control) const;
    bool isEnabled(const QString& control) const;
    bool isVisible(const QString& control) const;
    bool isChecked(const QString& control) const;

    // The close box of the title bar.
    void close();
    // Escape on the focused control (reaches the window when the control leaves it).
    void escape();

private:
    QWidget* require(const QString& control) const;
    QWidget* usable(const QString& control) const;
    std::string describe(const QString& control, const char* problem) const;
    void focus(QWidget* w) const;
    QWidget* focusedControl() const;
    void sendKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers,
                 const QString& text) const;
    QAbstractItemView* itemView(const QString& control) const;
    void mouseOnItem(const QString& control, const QString& text, bool doubleClick);
    void mouseOnRow(const QString& control, int row, bool doubleClick);
    void mouseOnNode(const QString& tree, const QString& text, bool doubleClick);
    void mouseOn(const QString& control, QAbstractItemView* view, const QModelIndex& target, bool doubleClick);

    QPointer<QWidget> window_;
};

using ModalWindow = WindowDriver;

// Acts on modal windows as they appear. Each action runs inside the modal
// window's event loop, so it works whether the test itself or a handler shows
// the window:
//
//   ModalDriver driver;
//   driver.onNextModal([](ModalWindow& w) { w.type("txtCode", "123"); w.click("cmdOK"); });
//   forms().get<frmX>()->showModal();        // returns once cmdOK has closed it
//
// Actions take the modal windows in the order they appear. The test fails,
// instead of hanging, when:
//   - a modal window appears with no action waiting (it is closed);
//   - an action fails (a missing control...; the window is closed);
//   - the window is still open some time after its action ran (it is closed);
//   - an action's window never appeared (at the end of the driver's scope,
//     or in waitForModals()).
class ModalDriver {
public:
    using Action = std::function<void(ModalWindow&)>;

    ModalDriver();
    ~ModalDriver();
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

    void onNextModal(Action action, std::source_location where = std::source_location::current());
    int pending() const { return static_cast<int>(actions_.size()); }
    // For windows shown later by a timer: processes events until every action
    // has run, failing the test for those whose window did not appear in time.
    void waitForModals(int timeoutMs = 5000);
    // How long a window may stay open after its action before the driver
    // closes it and fails the test.
    void setCloseTimeout(int ms) { closeTimeoutMs_ = ms; }
    // Captions of the modal windows acted on, in order.
    const QStringList& handled() const { return handled_; }

private:
    friend class ModalMonitor;
    struct Queued {
        Action action;
        std::source_location where;
    };

    QList<Queued> actions_;
    QStringList handled_;
    int closeTimeoutMs_ = 10000;
};

// For the test main(): any modal window shown while no ModalDriver action
// waits for it fails the test and is closed, so no test can hang on one.
void installUnexpectedModalGuard();
