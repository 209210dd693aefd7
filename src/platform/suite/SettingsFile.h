#pragma once

#include <QString>

// The user's settings file may hold the connection string of the hospital's
// server, password and all. It is created readable by the user alone, and a
// file that others can read is reported, so the password stays out of the
// process list, the shell's history and other users' reach.
namespace SettingsFile {

// ~/.config/quelcare/quelcare.ini (the platform's user configuration folder).
QString defaultPath();

// Creates the file, with a commented example, when it does not exist: mode
// 0600. Returns a warning for the user when the file can be read by the
// group or others; empty when all is well.
QString prepare(const QString& path);

// Writes a file that can hold a connection string, whole or not at all,
// readable by the user alone. False when it could not be written.
bool writePrivate(const QString& path, const QByteArray& content);

} // namespace SettingsFile
