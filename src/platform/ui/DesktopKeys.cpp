/*
 * A single application-wide event filter. Each widget's Polish event adjusts its Tab and focus
 * handling once. Key and wheel events on tab bars and tab widgets are taken over to walk only
 * visible, enabled tabs. A mouse press and release on a date-time editor's inner line box selects
 * the section clicked. install creates the one instance and parents it to the application.
 */
#include "DesktopKeys.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QWheelEvent>

#include <cstdlib>

namespace {

// Reaches the date editor through its line box's parent.
QDateTimeEdit* dateOfBox(QObject* watched)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    return box ? qobject_cast<QDateTimeEdit*>(box->parent()) : nullptr;
}

// The next tab shown and enabled from `from`, `step` apart; -1 when none.
int shownTab(const QTabBar* bar, int from, int step, bool wrap)
{
    const int count = bar->count();
    int index = from;
    // At most count steps, so a bar whose tabs are all hidden or disabled ends at -1. With 4 tabs,
    // from 3 with step 1 and wrap, the index goes to 4 and wraps to 0.
    for (int pass = 0; pass < count; ++pass) {
        index += step;
        if (index < 0 || index >= count) {
            if (!wrap)
                return -1;
            index = (index + count) % count;
        }
        if (bar->isTabVisible(index) && bar->isTabEnabled(index))
            return index;
    }
    return -1;
}

void moveTo(QTabBar* bar, int index)
{
    // -1 or the current tab changes nothing.
    if (index >= 0 && index != bar->currentIndex())
        bar->setCurrentIndex(index);
}

} // namespace

void DesktopKeys::install()
{
    // The static guard makes later calls no-ops, and none happens before the application exists.
    static DesktopKeys* installed = nullptr;
    if (installed || !qApp)
        return;
    installed = new DesktopKeys;
    // Owned by the application and deleted with it.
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
        // A view anywhere inside a calendar keeps its arrow and Tab keys.
        for (QObject* p = view->parent(); p && !inCalendar; p = p->parent())
            inCalendar = qobject_cast<QCalendarWidget*>(p) != nullptr;
        if (!inCalendar)
            view->setTabKeyNavigation(false);
    } else if (auto* scroll = qobject_cast<QScrollArea*>(watched)) {
        // A scroll area does not take the focus itself, so Tab passes to the controls it holds.
        scroll->setFocusPolicy(Qt::NoFocus);
    }
}

// Qt walks onto hidden tabs by the keys and the wheel; these walks skip them.
bool DesktopKeys::walkTabs(QObject* watched, QEvent* event)
{
    if (auto* bar = qobject_cast<QTabBar*>(watched)) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key != Qt::Key_Left && key != Qt::Key_Right)
                return false;
            // Left means back in a left-to-right layout and forward in a right-to-left one.
            const bool back = (key == Qt::Key_Left) != (bar->layoutDirection() == Qt::RightToLeft);
            moveTo(bar, shownTab(bar, bar->currentIndex(), back ? -1 : 1, false));
            // Consumed even at an end, where the arrows do not wrap.
            return true;
        }
        if (event->type() == QEvent::Wheel
            && bar->style()->styleHint(QStyle::SH_TabBar_AllowWheelScrolling, nullptr, bar)) {
            const QPoint delta = static_cast<QWheelEvent*>(event)->angleDelta();
            // The stronger axis decides, and a positive turn goes to the previous tab.
            const int turn = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
            if (turn == 0)
                return false;
            moveTo(bar, shownTab(bar, bar->currentIndex(), turn > 0 ? -1 : 1, false));
            return true;
        }
        return false;
    }
    // Ctrl+Tab reaches the tab widget when no control inside took it.
    auto* tabs = qobject_cast<QTabWidget*>(watched);
    if (!tabs || event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
    if (!tab || !(key->modifiers() & Qt::ControlModifier))
        return false;
    const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
    // Ctrl+Tab wraps from the last tab shown to the first, and back.
    moveTo(tabs->tabBar(), shownTab(tabs->tabBar(), tabs->currentIndex(), back ? -1 : 1, true));
    return true;
}

bool DesktopKeys::eventFilter(QObject* watched, QEvent* event)
{
    // Polish reaches each widget before it is first shown.
    switch (event->type()) {
    case QEvent::Polish:
        polish(watched);
        break;
    case QEvent::KeyPress:
    case QEvent::Wheel:
        if (walkTabs(watched, event))
            return true;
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
    // The base filter passes everything on.
    return QObject::eventFilter(watched, event);
}
