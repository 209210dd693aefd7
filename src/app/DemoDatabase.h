#pragma once

#include <QString>

class DataFolder;

// The embedded demo database a fresh machine starts on.
namespace DemoDatabase {

// Makes the data folder ready for the log-on and holds it open while the
// folder object lives: builds a demo set when the folder is new, or when
// rebuild is asked and no other workstation has it open. The demo users get
// the password given, or a generated one that is printed once. False when
// the start cannot go on (the user was told why).
bool prepare(DataFolder& folder, const QString& password, bool rebuild);

} // namespace DemoDatabase
