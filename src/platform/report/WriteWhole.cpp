#include "WriteWhole.h"

#include "ReportError.h"

#include <QFileInfo>
#include <QSaveFile>

void writeWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(QFileInfo(path).absoluteFilePath());
    auto fail = [&](const QString& why) {
        throw ReportError(ReportError::ExportFailed, QStringLiteral("Cannot export to \"%1\": %2.").arg(path, why));
    };
    if (!file.open(QIODevice::WriteOnly))
        fail(file.errorString());
    // A full disk cuts a write short without an error; a short buffered write
    // shows only in flush, and commit alone would keep the cut file.
    const qint64 written = file.write(bytes);
    if (written != bytes.size() || !file.flush())
        fail(QStringLiteral("only part of the file could be written (is the disk full?)"));
    if (!file.commit())
        fail(file.errorString());
}
