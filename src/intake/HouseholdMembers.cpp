#include "HouseholdMembers.h"

#include "platform/db/Recordset.h"
#include "platform/db/Workstation.h"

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
    auto named = [&](int r, const QString& name) {
        return r >= 0 && r < rows && !taken[r] && other.textAt(r, nameCol) == name;
    };
    QList<QStringList> values;
    for (int i = 0; i < names.size(); ++i) {
        int at = named(i, names[i]) ? i : -1;
        for (int r = 0; at < 0 && r < rows; ++r) {
            if (named(r, names[i]))
                at = r;
        }
        QStringList row;
        for (int c : cols)
            row << (at >= 0 && c < other.fieldCount() ? other.textAt(at, c) : QString());
        if (at >= 0)
            taken[at] = true;
        values << row;
    }
    return values;
}
