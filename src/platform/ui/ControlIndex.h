#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

// The named objects under a root, found in one walk: each name leads to the
// object findChild would return for it (where two share a name, the same
// one), so a window that looks up many controls walks its tree once, not once
// a name.
//
//   const ControlIndex boxes(window, ControlIndex::Widgets);
//   auto* box = qobject_cast<QLineEdit*>(boxes.find("txtName"));
//
// It holds what was there when it was made: a name given later is not in it,
// and an object deleted since is found as null.
class ControlIndex {
public:
    // Widgets: as findChild<QWidget*>, which passes over other objects of a name.
    enum Kind { Objects, Widgets };

    ControlIndex() = default;
    explicit ControlIndex(const QObject* root, Kind kind = Objects) { rebuild(root, kind); }

    void rebuild(const QObject* root, Kind kind = Objects);
    void clear() { byName_.clear(); }
    QObject* find(const QString& name) const { return byName_.value(name); }

private:
    void add(const QObject* parent, Kind kind);

    QHash<QString, QPointer<QObject>> byName_;
};
