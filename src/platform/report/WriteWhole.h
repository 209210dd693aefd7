#pragma once

#include <QByteArray>
#include <QString>

// Writes the bytes beside the target and renames them over it at the end:
// the file is there whole or not at all, and an earlier file of that name is
// left as it was when the write fails. Throws ReportError naming `path`.
void writeWhole(const QString& path, const QByteArray& bytes);
