#pragma once

#include <QString>

// The embedded demo database a fresh machine starts on.
namespace DemoDatabase {

// True when the folder can take a new demo set (it may be written).
bool canRebuild(const QString& folder);
// Creates the databases with demo data and the demo users. The users get the
// password given, or a generated one that is printed once. Returns the
// password, or an empty text when the creation failed (the reason was shown).
// With replace, the database files already there are removed first.
QString create(const QString& folder, const QString& password, bool replace = false);

} // namespace DemoDatabase
