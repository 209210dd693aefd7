/*
 * Finds, creates and checks the user's INI settings file. prepare is meant to run before the file
 * is read. A missing file is written by writePrivate with the commented example. An existing one
 * is checked for being a folder or readable by group or others, each of which gives a warning
 * text. writePrivate goes through QSaveFile, so the target file is replaced only when commit
 * succeeds.
 */
#include "SettingsFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>

namespace SettingsFile {

namespace {

constexpr QFileDevice::Permissions kPrivate = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

const char* const kExample =
    "; Quelcare settings. Without a connection string the program runs on its\n"
    "; embedded demo database. This file may hold the server's password: keep it\n"
    "; readable by you alone (chmod 600), or name an ODBC data source of your\n"
    "; ~/.odbc.ini instead, e.g. ConnectionString=\"DSN=QEL\".\n"
    ";\n"
    "; [Connection]\n"
    "; ConnectionString=\"DRIVER={FreeTDS};SERVER=host;PORT=1433;DATABASE=QEL;UID=...;PWD=...;TDS_Version=7.4\"\n";

} // namespace

QString defaultPath()
{
    // QSettings is used here only to name where it would keep INI settings for the quelcare
    // organisation and application at user scope; nothing is read.
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("quelcare"), QStringLiteral("quelcare"))
        .fileName();
}

bool writePrivate(const QString& path, const QByteArray& content)
{
    // The folder may not exist on a first start; mkpath does nothing when it already does.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // The temporary file gets the mode before any byte is written.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(kPrivate))
        return false;
    // a short write shows only in flush: commit alone would keep the cut file
    if (file.write(content) != content.size() || !file.flush())
        return false;
    return file.commit();
}

QString prepare(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        // The example holds only comment lines, so the new file sets nothing and gives no warning.
        writePrivate(path, QByteArray(kExample));
        return QString();
    }
    if (info.isDir())
        return QStringLiteral("The settings file %1 is a folder, not a file: no settings are read from it, and the "
                              "program goes on without them. Move the folder away; the next start makes a new "
                              "settings file there.")
            .arg(QDir::toNativeSeparators(info.absoluteFilePath()));
    if (info.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther)) {
        return QStringLiteral("The settings file %1 can be read by other users of this computer. It may hold the "
                              "password of the hospital's server: make it readable by you alone (chmod 600 %1).")
            .arg(QDir::toNativeSeparators(info.absoluteFilePath()));
    }
    return QString();
}

} // namespace SettingsFile
