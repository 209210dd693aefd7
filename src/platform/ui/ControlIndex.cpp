#include "ControlIndex.h"

#include <QWidget>

void ControlIndex::rebuild(const QObject* root, Kind kind)
{
    byName_.clear();
    if (root)
        add(root, kind);
}

// findChild looks at all of a parent's children before the children's own,
// and then into each child in turn: a name keeps the first object met in that
// order.
void ControlIndex::add(const QObject* parent, Kind kind)
{
    const QObjectList& children = parent->children();
    for (QObject* child : children) {
        if (kind == Widgets && !child->isWidgetType())
            continue;
        const QString name = child->objectName();
        if (!name.isEmpty() && !byName_.contains(name))
            byName_.insert(name, child);
    }
    for (QObject* child : children)
        add(child, kind);
}
