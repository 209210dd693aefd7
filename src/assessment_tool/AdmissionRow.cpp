/*
 * Writes columns to the single row of the named table keyed by HospNum and IdNum: it updates
 * first, and it inserts only when no row was changed.
 */
#include "AdmissionRow.h"

#include "platform/db/Connection.h"

void AdmissionRow::write(Connection& connection, const QStringList& columns, const QVariantList& values) const
{
    const QString where = QStringLiteral(" Where HospNum = ? and IdNum = ?");
    QStringList sets;
    for (const QString& c : columns)
        sets << c + QStringLiteral(" = ?");
    QVariantList updateValues = values;
    updateValues << hospNum << idNum;
    long changed = connection.execute(
        sql(QStringLiteral("Update %1 Set %2").arg(table, sets.join(QStringLiteral(", "))) + where, updateValues));
    // A negative count means the server gave no count.
    if (changed < 0) {
        // The server did not tell; ask it whether the row is there.
        changed = connection.open(sql(QStringLiteral("Select 1 From %1").arg(table) + where, {hospNum, idNum}))
                      .recordCount();
    }
    if (changed > 0)
        return;
    QStringList names = {QStringLiteral("Hospnum"), QStringLiteral("IdNum")};
    names << columns << insertOnlyColumns;
    QStringList marks;
    // One placeholder each for HospNum, IdNum and the columns; the insert-only expressions follow
    // unbound, one for each insert-only column.
    for (int i = 0; i < 2 + columns.size(); ++i)
        marks << QStringLiteral("?");
    marks << insertOnlyExpressions;
    QVariantList insertValues = {hospNum, idNum};
    insertValues << values;
    connection.execute(sql(QStringLiteral("Insert Into %1 (%2) Values (%3)")
                               .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                           insertValues));
}
