#pragma once

#include "platform/ui/Forms.h"
#include "shell/Globals.h"
#include "support/ModalDriver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QTreeWidget>

// What the catalogue pickers' tests share: the window's connection and the
// mouse on a tree node or a list row.

// Makes the connection the program's shared one for the scope.
class SharedConnection {
public:
    explicit SharedConnection(Connection& connection)
    {
        gConnection = std::shared_ptr<Connection>(&connection, [](Connection*) {});
    }
    ~SharedConnection() { resetLoginState(); }
    SharedConnection(const SharedConnection&) = delete;
    SharedConnection& operator=(const SharedConnection&) = delete;
};

inline QTreeWidgetItem* treeNode(ModalWindow& w, const QString& text)
{
    auto* tree = w.find<QTreeWidget>(QStringLiteral("tvServices"));
    const QList<QTreeWidgetItem*> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.size() != 1)
        throw DriverError(QStringLiteral("tvServices shows %1 nodes \"%2\"").arg(found.size()).arg(text).toStdString());
    return found.first();
}

inline void mouseAt(QAbstractItemView* view, const QRect& rect, bool doubleClick)
{
    if (rect.isEmpty())
        throw DriverError("the entry is out of sight");
    view->setFocus(Qt::MouseFocusReason);
    QWidget* viewport = view->viewport();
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
    if (doubleClick) {
        send(QEvent::MouseButtonDblClick, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
    }
}

// Double-clicks a node anywhere in the tree; its parents are opened first, as
// a user clicking their arrows would.
inline void doubleClickNode(ModalWindow& w, const QString& text)
{
    auto* tree = w.find<QTreeWidget>(QStringLiteral("tvServices"));
    QTreeWidgetItem* node = treeNode(w, text);
    for (QTreeWidgetItem* p = node->parent(); p; p = p->parent())
        p->setExpanded(true);
    tree->scrollToItem(node);
    mouseAt(tree, tree->visualItemRect(node), true);
}

// Clicks or double-clicks a row of a list by its position.
inline void clickRow(ModalWindow& w, const QString& list, int row, bool doubleClick = false)
{
    auto* view = w.find<QListWidget>(list);
    QListWidgetItem* item = view->item(row);
    if (!item)
        throw DriverError("no such row");
    view->scrollToItem(item);
    mouseAt(view, view->visualItemRect(item), doubleClick);
}

// The visible part of each list entry (before the blanks that hide its code).
inline QStringList shownEntries(ModalWindow& w, const QString& list)
{
    QStringList shown;
    for (const QString& entry : w.items(list))
        shown << entry.section(QStringLiteral("   "), 0, 0);
    return shown;
}

// The texts of the children of a node.
inline QStringList childrenOf(QTreeWidgetItem* node)
{
    QStringList texts;
    for (int i = 0; i < node->childCount(); ++i)
        texts << node->child(i)->text(0);
    return texts;
}
