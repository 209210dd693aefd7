/*
 * Holds the Age column rule, plus the pairing of one window's household members with rows of the
 * other window's load result. The pairing matches by name and prefers the same row position. Each
 * row of the other result serves at most one member.
 */
#include "HouseholdMembers.h"

#include "platform/db/Recordset.h"
#include "platform/db/Workstation.h"

#include <QHash>

// Blank is accepted. Unparsable text gets the numeric message. A negative value, or any non-zero
// fraction digit, is refused: "12.00" passes, while "12.5" and "-1" do not.
FlexGridRefusal AgeRefusal(const QString& text)
{
    if (text.trimmed().isEmpty())
        return {};
    const auto age = Workstation::current().parseDecimal(text);
    if (!age)
        return {QStringLiteral("Please Enter Numeric Values")};
    const bool wholeYears = !age->negative && QString(age->fractionDigits).remove(QLatin1Char('0')).isEmpty();
    return wholeYears ? FlexGridRefusal{}
                      : FlexGridRefusal{QStringLiteral("An age is a whole number of years, 0 or more.")};
}

QList<QStringList> OtherWindowValues(const QStringList& names, const Recordset& other, int nameCol,
                                     const QList<int>& cols)
{
    const int rows = other.recordCount();
    QList<bool> taken(rows, false);
    // The rows of each name, in order, for the members not at their own place.
    QHash<QString, QList<int>> rowsOf;
    // The list is built from the last row up, so takeLast yields a name's rows in ascending order,
    // earliest first.
    for (int r = rows - 1; r >= 0; --r)
        rowsOf[other.textAt(r, nameCol)].append(r);
    QList<QStringList> values;
    for (int i = 0; i < names.size(); ++i) {
        // Example: for names {A, B} against rows {B, A}, A's own row 0 names B, so A takes its
        // earliest untaken row, 1; B then takes row 0.
        int at = i < rows && !taken[i] && other.textAt(i, nameCol) == names[i] ? i : -1;
        QList<int>& candidates = rowsOf[names[i]];
        while (at < 0 && !candidates.isEmpty()) {
            const int r = candidates.takeLast();
            if (!taken[r])
                at = r;
        }
        QStringList row;
        // A requested column beyond the result's fields gives an empty text, as does an unmatched
        // member.
        for (int c : cols)
            row << (at >= 0 && c < other.fieldCount() ? other.textAt(at, c) : QString());
        if (at >= 0)
            taken[at] = true;
        values << row;
    }
    return values;
}
