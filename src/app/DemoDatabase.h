#pragma once

#include <QString>

// The embedded demo database a fresh machine starts on.
namespace DemoDatabase {

bool exists(const QString& folder);
// Creates the databases with demo data and the demo users. The users get the
// password given, or a generated one that is printed once. Returns the
// password, or an empty text when the creation failed (the reason was shown).
QString create(const QString& folder, const QString& password);

} // namespace DemoDatabase
