#pragma once

#include "platform/db/Currency.h"

#include <QAbstractButton>
#include <QString>
#include <QVariantList>

#include <optional>

class Connection;
class QAbstractButton;
class QLineEdit;

// Steps the assessment-and-referral window and the single-panel assessment
// form take the same way.
namespace arr {

// The sponsor type of the ticked option: "E" (first), "G" (second), "C"
// (third); empty when none is ticked.
QString pcsoTypeOf(const QAbstractButton* e, const QAbstractButton* g, const QAbstractButton* c);
// Ticks the option of a stored sponsor type; any other type ticks nothing.
void tickPcsoType(const QString& type, QAbstractButton* e, QAbstractButton* g, QAbstractButton* c);

// The flags both saves send: "1" or empty, and the sponsor type when the
// sponsor box is ticked.
struct SaveFlags {
    QString pcso;
    QString pcsoType;
    QString sponsor;
    QString special;
};
SaveFlags saveFlagsOf(const QAbstractButton* chkPCSO, const QAbstractButton* e, const QAbstractButton* g,
                      const QAbstractButton* c, const QAbstractButton* chkSponsor, const QAbstractButton* chkSpecial);

// The index of the first ticked option of count, -1 when none is.
template<class Option>
int checkedIndex(Option option, int count)
{
    for (int i = 0; i < count; ++i) {
        if (option(i)->isChecked())
            return i;
    }
    return -1;
}

// A change that leaves the box not numeric is refused with one message and
// the box goes back to its last number (an emptied box stays empty).
void keepNumeric(QLineEdit* box);

// The amount of the counterpart box, 0 when it is empty; none when its text is
// no amount (the user has been told, and the box has the focus).
std::optional<Currency> counterpartOf(QLineEdit* box);

// The record window's save, in one transaction: the record as
// sp_QEL_SaveAssessment_NEW takes its values, then the unit's discount lines
// of the case number taken off the visit's bill (none when billIdNum is
// empty: a special record). The record's number; throws when anything fails,
// and then nothing is written.
qint64 storeAssessment(Connection& c, const QVariantList& values, const QString& caseNumber, const QString& billIdNum);

// Takes the unit's discount lines of the case number off the bill of a stay
// still in hospital (none off a discharged stay's bill); throws on failure.
void removeDiscountLines(Connection& c, const QString& caseNumber, const QString& idNum);

// Lists the patient's earlier assessments in their own window; nothing when
// there are none.
void showPreviousAssessments(const QString& hospNum);

} // namespace arr
