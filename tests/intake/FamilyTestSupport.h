#pragma once

// A user's hand on the intake sheet's family grid: click a cell, type into
// the editor laid over it, walk the row with Enter.

#include "support/GridEditorMoves.h"
#include "support/ModalDriver.h"

#include "platform/ui/FlexGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabWidget>

namespace familytest {

// One member as typed, column by column (the civil status is chosen from the list).
struct Member {
    QString name, relation, age, civilStatus, education, address, occupation, income, birthDate, sex;
};

inline FlexGrid* grid(WindowDriver& w) { return w.find<FlexGrid>("FCFlexGrid"); }

// A click on a cell of one of the sheet's grids, on its tab; rows counted
// from 1 below the header, as the window counts them.
inline void clickGridCell(WindowDriver& w, const QString& gridName, int tab, int row, int col)
{
    w.find<QTabWidget>("SSTab1")->setCurrentIndex(tab);
    gridmoves::clickCell(w.find<FlexGrid>(gridName), row, col);
}

inline void clickCell(WindowDriver& w, int row, int col) { clickGridCell(w, QStringLiteral("FCFlexGrid"), 1, row, col); }

inline QString cell(WindowDriver& w, int row, int col) { return grid(w)->textMatrix(row, col); }
inline QPoint current(WindowDriver& w) { return {grid(w)->row(), grid(w)->col()}; }

// Types the member into the row the text box stands on (its name cell),
// pressing Enter after every cell, and ends where the walk leaves the editor.
inline void typeMember(WindowDriver& w, const Member& m)
{
    for (const QString& text : {m.name, m.relation, m.age}) {
        w.type("txtFlx", text);
        w.key("txtFlx", Qt::Key_Return);
    }
    if (!m.civilStatus.isEmpty())
        w.select("cmbFlx", m.civilStatus);
    w.key("cmbFlx", Qt::Key_Return);
    for (const QString& text : {m.education, m.address, m.occupation, m.income}) {
        w.type("txtFlx", text);
        w.key("txtFlx", Qt::Key_Return);
    }
    w.type("mskBirthDate", m.birthDate);
    w.key("mskBirthDate", Qt::Key_Return);
    w.type("txtFlx", m.sex);
    w.key("txtFlx", Qt::Key_Return);
}

} // namespace familytest
