#pragma once

#include <QString>

// What the bill-based discount is computed for: the owning window's boxes,
// taken as they stand (blanks around them are removed).
struct QfsInputs {
    QString admissionNumber;  // admission or visit number
    QString hospitalNumber;
    QString caseNumber;       // the unit's case (QEL) number
    QString room;
};

// Totals the billing transactions of the admission (with its matching
// out-patient visit, when an in-patient admission has one) and records the
// negated total as the admission's QFS discount of kind "D" through
// QEL..sp_QEL_SaveQFS, also when there is no transaction (amount 0).
// Runs on the shared connection, inside the caller's transaction when one is
// open; any failure, or an entry the connection leaves in its error list,
// throws DbError to the caller.
void SaveQfs(const QfsInputs& inputs);
