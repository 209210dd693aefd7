#include "DropDownLists.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QListView>
#include <QTimer>

namespace {

// Set on a list opened over a text that is no entry, until the user moves in it.
const char* const kNoEntryShown = "dropDownNoEntryShown";

// A combo box's list is a window of its own, a child of the box, shown each
// time the list opens.
QComboBox* boxOfPopup(QObject* watched)
{
    if (!watched->isWidgetType() || !static_cast<QWidget*>(watched)->isWindow())
        return nullptr;
    return qobject_cast<QComboBox*>(static_cast<QWidget*>(watched)->parentWidget());
}

// The list a key or click in it goes to (its viewport's events count as its own).
QAbstractItemView* listOf(QObject* watched)
{
    if (auto* view = qobject_cast<QAbstractItemView*>(watched))
        return view;
    return watched->parent() ? qobject_cast<QAbstractItemView*>(watched->parent()) : nullptr;
}

class ShownEntryWatch : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            if (QComboBox* box = boxOfPopup(watched))
                highlight(box);
            break;
        case QEvent::Hide:
            if (QComboBox* box = boxOfPopup(watched); box && box->view())
                box->view()->setProperty(kNoEntryShown, false);
            break;
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress: {
            QAbstractItemView* view = listOf(watched);
            if (!view || !view->property(kNoEntryShown).toBool())
                break;
            const int key = event->type() == QEvent::MouseButtonPress ? 0 : static_cast<QKeyEvent*>(event)->key();
            if (key != Qt::Key_Return && key != Qt::Key_Enter) {
                if (event->type() != QEvent::ShortcutOverride)
                    view->setProperty(kNoEntryShown, false);
                break;
            }
            // Enter before any move: the box keeps its text, no entry replaces it.
            for (QWidget* w = view; w; w = w->parentWidget()) {
                if (auto* box = qobject_cast<QComboBox*>(w)) {
                    box->hidePopup();
                    break;
                }
            }
            event->accept();
            return true;
        }
        default:
            break;
        }
        return false;
    }

private:
    static void highlight(QComboBox* box)
    {
        QAbstractItemView* view = box->view();
        if (!view || !view->selectionModel())
            return;
        const QString shown = box->currentText();
        const int row = shown.isEmpty() ? -1 : box->findText(shown, Qt::MatchFixedString);
        // A row the list does not show (a grid cell's text that is no entry) is none.
        auto* list = qobject_cast<QListView*>(view);
        if (row >= 0 && !(list && list->isRowHidden(row))) {
            view->setProperty(kNoEntryShown, false);
            const QModelIndex at = box->model()->index(row, box->modelColumn(), box->rootModelIndex());
            view->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect);
            view->scrollTo(at);
            return;
        }
        view->setProperty(kNoEntryShown, true);
        view->selectionModel()->clearSelection();
        view->selectionModel()->clearCurrentIndex();
        // The list taking the focus makes its first entry current: none it is,
        // until the user moves.
        QTimer::singleShot(0, view, [view] {
            if (view->isVisible() && view->property(kNoEntryShown).toBool() && view->selectionModel()) {
                view->selectionModel()->clearSelection();
                view->selectionModel()->clearCurrentIndex();
            }
        });
    }
};

} // namespace

void DropDownLists::highlightShownEntry()
{
    static QObject* watch = nullptr;
    if (watch || !qApp)
        return;
    watch = new ShownEntryWatch(qApp);
    qApp->installEventFilter(watch);
}
