#pragma once

#include "platform/ui/FlexGridEditors.h"

#include <QList>
#include <QString>
#include <QStringList>

class Recordset;

// What the intake sheet and the assessment tool share of a patient's stored
// household members. Each window's grid holds only some of a member's stored
// values; the rest it keeps out of sight, as the other window's load returns
// them, and sends back with its save, so neither save blanks what the other
// window holds.

// The rule of both windows' Age column: whole years, 0 or more, or none given.
FlexGridRefusal AgeRefusal(const QString& text);

// For each member a window loaded (names in its grid's order), the values in
// columns `cols` of the same member's row of the other window's load result:
// the row at the same place when it names the member, else the first row not
// yet taken that does; empty texts for a member the other result lacks.
QList<QStringList> OtherWindowValues(const QStringList& names, const Recordset& other, int nameCol,
                                     const QList<int>& cols);
