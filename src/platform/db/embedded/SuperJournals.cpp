/*
 * Wraps the process's default SQLite file system in a registered copy that differs only in opening
 * files. After SQLite creates a super-journal, the copy gives it the permission bits of the
 * database file its name starts with, and when running as root, that file's owner and group too.
 * Every other operation forwards to the default unchanged. vfsName registers the copy once and
 * hands out its name for connections to open with. namedIn reads a rollback journal's trailer and
 * returns the super-journal path recorded there, checked against the stored length and byte sum.
 */
#include "SuperJournals.h"

#include <QFile>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace superjournals {
namespace {

// The default file system, looked up on first use. Registration below passes 0 for makeDflt, so
// the default stays the base and every forwarding function reaches it here.
sqlite3_vfs* base()
{
    static sqlite3_vfs* b = sqlite3_vfs_find(nullptr);
    return b;
}

// The database file a super-journal is named after: "<file>-mj<hex>".
QByteArray databaseOf(const char* superJournal)
{
    // For "/data/QEL.db-mj1A2B" the last "-mj" is at index 12 and the result is "/data/QEL.db". A
    // name without "-mj", or one starting with it (index 0), gives empty.
    const QByteArray name(superJournal);
    const qsizetype at = name.lastIndexOf("-mj");
    return at > 0 ? name.left(at) : QByteArray();
}

void takeRightsOfDatabase(const char* superJournal)
{
    struct stat db {};
    const QByteArray database = databaseOf(superJournal);
    // Without the database's stat there is nothing to copy, so the super-journal keeps the rights
    // SQLite gave it.
    if (database.isEmpty() || ::stat(database.constData(), &db) != 0)
        return;
    // made just now by this process (SQLite makes it exclusively), before a byte is written
    if (::geteuid() == 0)
        (void)::chown(superJournal, db.st_uid, db.st_gid);
    (void)::chmod(superJournal, db.st_mode & 0777);
}

int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    const int rc = base()->xOpen(base(), name, file, flags, outFlags);
    // Only a super-journal being created is adjusted, and only after the base open succeeded.
    // Opening an existing one for playback, or any other kind of file, passes through untouched.
    if (rc == SQLITE_OK && name && (flags & SQLITE_OPEN_SUPER_JOURNAL) && (flags & SQLITE_OPEN_CREATE))
        takeRightsOfDatabase(name);
    return rc;
}

// Everything else as the default file system does it.
int remove(sqlite3_vfs*, const char* name, int syncDir) { return base()->xDelete(base(), name, syncDir); }
int access(sqlite3_vfs*, const char* name, int flags, int* out) { return base()->xAccess(base(), name, flags, out); }
int fullPathname(sqlite3_vfs*, const char* name, int n, char* out) { return base()->xFullPathname(base(), name, n, out); }
void* dlOpen(sqlite3_vfs*, const char* name) { return base()->xDlOpen(base(), name); }
void dlError(sqlite3_vfs*, int n, char* out) { base()->xDlError(base(), n, out); }
void (*dlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) { return base()->xDlSym(base(), handle, symbol); }
void dlClose(sqlite3_vfs*, void* handle) { base()->xDlClose(base(), handle); }
int randomness(sqlite3_vfs*, int n, char* out) { return base()->xRandomness(base(), n, out); }
int sleep(sqlite3_vfs*, int micro) { return base()->xSleep(base(), micro); }
int currentTime(sqlite3_vfs*, double* now) { return base()->xCurrentTime(base(), now); }
int lastError(sqlite3_vfs*, int n, char* out) { return base()->xGetLastError(base(), n, out); }
int currentTimeInt64(sqlite3_vfs*, sqlite3_int64* now) { return base()->xCurrentTimeInt64(base(), now); }
int setSystemCall(sqlite3_vfs*, const char* name, sqlite3_syscall_ptr call)
{
    return base()->xSetSystemCall(base(), name, call);
}
sqlite3_syscall_ptr getSystemCall(sqlite3_vfs*, const char* name) { return base()->xGetSystemCall(base(), name); }
const char* nextSystemCall(sqlite3_vfs*, const char* name) { return base()->xNextSystemCall(base(), name); }

constexpr char kName[] = "quelcare-shared";

} // namespace

const char* vfsName()
{
    // C++ runs this static's initializer once, even with concurrent callers, so the copy is
    // registered at most once per process. A failed registration is remembered, and every call
    // then returns null.
    static const bool registered = [] {
        static sqlite3_vfs vfs {};
        sqlite3_vfs* b = base();
        // Capped at version 3, the last layout whose members are filled here. Methods the base
        // lacks stay null so SQLite never calls through to a missing entry. szOsFile is the base's
        // because open hands the same sqlite3_file to the base's xOpen, which fills it.
        vfs.iVersion = std::min(b->iVersion, 3);
        vfs.szOsFile = b->szOsFile;
        vfs.mxPathname = b->mxPathname;
        vfs.zName = kName;
        vfs.xOpen = open;
        vfs.xDelete = remove;
        vfs.xAccess = access;
        vfs.xFullPathname = fullPathname;
        vfs.xDlOpen = dlOpen;
        vfs.xDlError = dlError;
        vfs.xDlSym = dlSym;
        vfs.xDlClose = dlClose;
        vfs.xRandomness = randomness;
        vfs.xSleep = sleep;
        vfs.xCurrentTime = currentTime;
        vfs.xGetLastError = lastError;
        vfs.xCurrentTimeInt64 = b->iVersion >= 2 ? currentTimeInt64 : nullptr;
        vfs.xSetSystemCall = b->iVersion >= 3 ? setSystemCall : nullptr;
        vfs.xGetSystemCall = b->iVersion >= 3 ? getSystemCall : nullptr;
        vfs.xNextSystemCall = b->iVersion >= 3 ? nextSystemCall : nullptr;
        return sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
    }();
    return registered ? kName : nullptr;
}

QString namedIn(const QString& journal)
{
    // At the journal's end: the name, its length (4 bytes), its checksum (4)
    // and the journal's magic (8).
    static const unsigned char magic[8] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    // Any failure to open the journal gives an empty result; O_CLOEXEC keeps the descriptor out of
    // child processes.
    const int fd = ::open(QFile::encodeName(journal).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return QString();
    QString named;
    struct stat st {};
    unsigned char first = 0;
    unsigned char tail[16];
    // a journal whose header was never finished (its first byte 0) is never played back
    if (::fstat(fd, &st) == 0 && st.st_size >= 16 && ::pread(fd, &first, 1, 0) == 1 && first != 0
        && ::pread(fd, tail, 16, st.st_size - 16) == 16 && std::memcmp(tail + 8, magic, 8) == 0) {
        // The length and the sum are stored big-endian, most significant byte first.
        const quint32 length = quint32(tail[0]) << 24 | quint32(tail[1]) << 16 | quint32(tail[2]) << 8 | tail[3];
        const quint32 sum = quint32(tail[4]) << 24 | quint32(tail[5]) << 16 | quint32(tail[6]) << 8 | tail[7];
        // The length must be nonzero, below 4096 and fit before the 16-byte tail; otherwise no
        // name is read.
        if (length > 0 && length < 4096 && off_t(length) <= st.st_size - 16) {
            QByteArray name(qsizetype(length), Qt::Uninitialized);
            quint32 check = 0;
            if (::pread(fd, name.data(), length, st.st_size - 16 - off_t(length)) == ssize_t(length)) {
                for (const char c : std::as_const(name))
                    check += quint32(int(c));  // SQLite sums the bytes as it holds them, signed
                // A name whose byte sum differs from the stored one counts as no name, so the
                // result stays empty.
                if (check == sum)
                    named = QFile::decodeName(name);
            }
        }
    }
    ::close(fd);
    return named;
}

} // namespace superjournals
