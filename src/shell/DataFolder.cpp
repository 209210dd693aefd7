/*
 * Names one .db file per database that the T-SQL rewriter lists, and sorts a data folder into
 * fresh, ready or refused before log-on. Each file is classed by the first of missing, empty or
 * read-only that fits it. The folder's verdict then takes the first kind of problem found.
 */
#include "DataFolder.h"

#include "platform/db/embedded/TsqlRewriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QStringList dataFolderFiles()
{
    QStringList files;
    for (const QString& database : tsql::databases())
        files.append(database + QStringLiteral(".db"));
    return files;
}

namespace {

// A database whose schema makes no table stays a file of 0 bytes.
bool holdsTables(const QString& file)
{
    // The schema resource is named after the file without its .db ending; when there is no such
    // resource, the file is not counted as empty.
    QFile schema(QStringLiteral(":/server/schema/%1.sql").arg(QFileInfo(file).completeBaseName()));
    return schema.open(QIODevice::ReadOnly)
           && QString::fromUtf8(schema.readAll()).contains(QStringLiteral("create table"), Qt::CaseInsensitive);
}

} // namespace

DataFolderCheck checkDataFolder(const QString& folder)
{
    const QDir dir(folder);
    const QString where = QDir::toNativeSeparators(dir.absolutePath());
    QStringList missing;
    QStringList empty;
    QStringList readOnly;
    // A zero-byte file whose schema creates no table is judged only on whether it can be written.
    for (const QString& name : dataFolderFiles()) {
        const QFileInfo file(dir.filePath(name));
        if (!file.exists())
            missing.append(name);
        else if (file.size() == 0 && holdsTables(name))
            empty.append(name);
        else if (!file.isWritable())
            readOnly.append(name);
    }
    const int count = int(dataFolderFiles().size());
    // When every file is missing the folder is Fresh, unless it exists and cannot be written; a
    // folder that does not exist yet is also Fresh.
    if (missing.size() == count) {
        const QFileInfo info(where);
        if (info.exists() && !info.isWritable())
            return {DataFolderCheck::Refused,
                    QStringLiteral("The data folder %1 is read-only: no database can be made there.").arg(where)};
        return {DataFolderCheck::Fresh, QString()};
    }
    // one file gone or emptied beside the others would come back empty: class
    // and category lists lost beside patients who still hold case numbers
    const QString rebuild = QStringLiteral("\n\nRestore the file, or start with --rebuild-demo to make a new demo set "
                                           "(all data in the folder is replaced).");
    // Empty files are reported before missing ones, and both before read-only ones; each message
    // names every file of its kind.
    if (!empty.isEmpty())
        return {DataFolderCheck::Refused,
                QStringLiteral("The database file %1 in %2 is empty.").arg(empty.join(QStringLiteral(", ")), where) + rebuild};
    if (!missing.isEmpty())
        return {DataFolderCheck::Refused,
                QStringLiteral("The database file %1 is missing from %2.").arg(missing.join(QStringLiteral(", ")), where) + rebuild};
    const QFileInfo info(where);
    // Ready also needs the folder itself to be writable, even when each file is.
    if (!readOnly.isEmpty() || !info.isWritable())
        return {DataFolderCheck::Refused,
                QStringLiteral("The data in %1 is read-only (%2): changes could not be saved.")
                    .arg(where, readOnly.isEmpty() ? QStringLiteral("the folder") : readOnly.join(QStringLiteral(", ")))};
    return {DataFolderCheck::Ready, QString()};
}
