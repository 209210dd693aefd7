#pragma once

#include <QString>

// A save over several of the data folder's files commits through a
// super-journal beside the main file ("QEL.db-mj<hex>"), which SQLite makes
// with its default rights less the umask, not with the file's rights as it
// does for a file's own journal. A save cut short leaves it there, and every
// user who may not read it could no longer open the data.
namespace superjournals {

// The SQLite file system every connection to a data folder opens its files
// through: the default one, but a super-journal it makes takes the rights
// (and, made by root, the owner and group) of the database file it is named
// after, as a journal does.
const char* vfsName();

// The super-journal a file's journal names (its name as SQLite wrote it, a
// full path), or an empty text when it names none, cannot be read, or is no
// journal SQLite plays back (its header never finished: the save it began
// had changed nothing in the file).
QString namedIn(const QString& journal);

} // namespace superjournals
