/*
 * Builds database errors and the user-facing texts; describeError() prefers a DbError's own
 * description over what().
 */
#include "DbError.h"

DbError::DbError(long number, QString source, QString description, QString sqlState)
    : DbError(DbErrorItem{number, std::move(source), std::move(description), std::move(sqlState)})
{
}

// what_ keeps the description's UTF-8 bytes, so the pointer what() returns lives as long as the
// error.
DbError::DbError(const DbErrorItem& item)
    : item_(item), what_(item.description.toUtf8())
{
}

QString describeError(const std::exception& e)
{
    if (const auto* db = dynamic_cast<const DbError*>(&e))
        return db->description();
    return QString::fromUtf8(e.what());
}

QString busyDescription()
{
    return QStringLiteral("Another workstation is using the data just now. Nothing was saved: please try again.");
}

QString fullDescription()
{
    return QStringLiteral("The disk that holds the data is full. Nothing was saved: free some space and try again.");
}
