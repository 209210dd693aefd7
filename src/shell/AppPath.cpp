/*
 * Returns the folder set by setAppPath while it is non-empty, else the executable's folder.
 */
#include "AppPath.h"

#include <QCoreApplication>

namespace {
// The path is function-local, so it exists from its first use.
QString& overridden()
{
    static QString path;
    return path;
}
} // namespace

QString AppPath()
{
    if (!overridden().isEmpty())
        return overridden();
    return QCoreApplication::applicationDirPath();
}

void setAppPath(const QString& path)
{
    overridden() = path;
}
