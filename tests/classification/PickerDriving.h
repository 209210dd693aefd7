#pragma once

#include "platform/ui/Forms.h"
#include "shell/Globals.h"
#include "support/ModalDriver.h"

#include <gtest/gtest.h>

#include <QTreeWidget>

// What the catalogue pickers' tests share: the window's connection and what
// their tree and lists show.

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
