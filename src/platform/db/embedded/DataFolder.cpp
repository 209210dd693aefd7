#include "DataFolder.h"

#include "EmbeddedConnection.h"
#include "SuperJournals.h"
#include "TsqlRewriter.h"
#include "platform/db/DbError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QThread>

#include <QRandomGenerator>
#include <QScopeGuard>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

const QString DataFolder::kLockFile = QStringLiteral("quelcare.lock");

namespace {

// A file or folder placed in a folder whose group may write there gets the
// same rights for that group (and the folder's group): the users of one
// computer who share the folder through its group can all open what any of
// them made, and finish or remove what a build of any of them left.
void shareWithFolderGroup(int fd, const QString& folder)
{
    struct stat dir {};
    struct stat file {};
    if (::stat(QFile::encodeName(folder).constData(), &dir) != 0 || ::fstat(fd, &file) != 0
        || file.st_uid != ::geteuid())
        return;
    const mode_t enter = S_ISDIR(file.st_mode) ? S_IXGRP : 0;
    mode_t mode = file.st_mode & 07777;
    if (dir.st_mode & S_IRGRP)
        mode |= S_IRGRP | enter;
    if (dir.st_mode & S_IWGRP)
        mode |= S_IRGRP | S_IWGRP | enter;
    if (file.st_gid != dir.st_gid && (dir.st_mode & S_IWGRP))
        (void)::fchown(fd, uid_t(-1), dir.st_gid);
    if (mode != (file.st_mode & 07777))
        (void)::fchmod(fd, mode);
}

void shareWithFolderGroup(const QString& path, const QString& folder)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    shareWithFolderGroup(fd, folder);
    ::close(fd);
}

} // namespace

// A lock file, held shared or exclusive by this object (not by the process:
// two objects of one process exclude each other as two processes do).
class DataFolder::Lock {
public:
    enum Mode { Shared, Exclusive };
    enum Try { Taken, HeldByAnother, Failed };

    explicit Lock(QString file) : file_(std::move(file)) {}
    ~Lock()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }

    // False when the file can be neither made nor opened (error() says why).
    bool openFile()
    {
        if (fd_ >= 0)
            return true;
        const QByteArray name = QFile::encodeName(file_);
        fd_ = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd_ >= 0)
            shareWithFolderGroup(fd_, QFileInfo(file_).absolutePath());
        if (fd_ < 0)
            fd_ = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0)
            error_ = QString::fromLocal8Bit(std::strerror(errno));
        return fd_ >= 0;
    }

    Try tryTake(Mode mode)
    {
        if (::flock(fd_, (mode == Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0)
            return Taken;
        if (errno == EWOULDBLOCK || errno == EINTR)
            return HeldByAnother;
        error_ = QString::fromLocal8Bit(std::strerror(errno));
        return Failed;
    }

    // Waits while another holds the lock the other way, calling waiting when it must.
    bool take(Mode mode, const std::function<void()>& waiting)
    {
        bool told = false;
        for (;;) {
            const Try t = tryTake(mode);
            if (t != HeldByAnother)
                return t == Taken;
            if (!told && waiting) {
                told = true;
                waiting();
            }
            // a note on screen keeps being drawn while this one waits
            if (QCoreApplication::instance())
                QCoreApplication::processEvents();
            QThread::msleep(10);
        }
    }

    void release()
    {
        if (fd_ >= 0)
            ::flock(fd_, LOCK_UN);
    }

    // The text kept in the lock file (which set was placed in the folder).
    void write(const QByteArray& text)
    {
        if (fd_ >= 0 && ::pwrite(fd_, text.constData(), size_t(text.size()), 0) == text.size())
            (void)::ftruncate(fd_, text.size());
    }

    const QString& error() const { return error_; }

private:
    QString file_;
    int fd_ = -1;
    QString error_;
};


namespace {

// The private folders of builders, the file inside each that its builder
// holds until it ends, the file that says its set is whole and is to take
// the folder's place ("replace" or "new"), and the folder inside where what
// the set replaces waits until the set is in place.
const QString kBuildFolders = QStringLiteral(".building-*");
const QString kBuilderLock = QStringLiteral("builder.lock");
const QString kWhole = QStringLiteral("whole");
const QString kReplaced = QStringLiteral("replaced");
// what a builder's private folder adds to the path of a file
const QString kBuildFolderName = QStringLiteral(".building-XXXXXX");

// Each workstation with the folder open holds one byte of every database
// file, far past any data and apart from the bytes SQLite locks, so the two
// never meet (an flock would: a network file system turns it into a lock of
// the whole file). The lock belongs to the open file, not the process, so two
// folders open in one process hold apart as two processes do.
constexpr off_t kHeldByte = off_t(1) << 62;

// The byte SQLite locks while a connection writes the database (its
// reserved lock): a journal beside the file then belongs to a save under way.
constexpr off_t kReservedByte = 0x40000001;

struct flock byteLock(short type, off_t at)
{
    struct flock l {};
    l.l_type = type;
    l.l_whence = SEEK_SET;
    l.l_start = at;
    l.l_len = 1;
    return l;
}

struct flock heldByte(short type)
{
    return byteLock(type, kHeldByte);
}

QString where(const QString& folder)
{
    return QDir::toNativeSeparators(QDir(folder).absolutePath());
}

QString errorText(int error = errno)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QByteArray native(const QString& file)
{
    return QFile::encodeName(file);
}

// A text that ends a sentence ends with its full stop.
QString sentence(const QString& text)
{
    return text.endsWith(QLatin1Char('.')) || text.endsWith(QLatin1Char('!')) || text.endsWith(QLatin1Char('?'))
               ? text
               : text + QLatin1Char('.');
}

// A database whose schema makes no table may stay a file of 0 bytes.
bool holdsTables(const QString& file)
{
    QFile schema(QStringLiteral(":/server/schema/%1.sql").arg(QFileInfo(file).completeBaseName()));
    return schema.open(QIODevice::ReadOnly)
           && QString::fromUtf8(schema.readAll()).contains(QStringLiteral("create table"), Qt::CaseInsensitive);
}

// What SQLite keeps beside a database file while a transaction is under way.
QStringList companionsOf(const QString& file)
{
    return {file + QLatin1String("-journal"), file + QLatin1String("-wal"), file + QLatin1String("-shm")};
}

bool journalBeside(const QString& file)
{
    for (const QString& companion : companionsOf(file)) {
        if (QFileInfo(companion).size() > 0)
            return true;
    }
    return false;
}

// True while a connection (of any program, this one too) writes the database.
bool writeUnderWay(const QString& file)
{
    const int fd = ::open(native(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock l = byteLock(F_WRLCK, kReservedByte);
    const bool asked = ::fcntl(fd, F_OFD_GETLK, &l) == 0;
    ::close(fd);
    return asked && l.l_type != F_UNLCK;
}

quint32 bigEndian(const unsigned char* p, int bytes)
{
    quint32 v = 0;
    for (int i = 0; i < bytes; ++i)
        v = (v << 8) | p[i];
    return v;
}

// What a database file's first 100 bytes say of it.
struct Header {
    bool database = true;  // false: no SQLite database
    quint32 mark = 0;      // the build's mark (the header's application id)
    qint64 whole = -1;     // the size the header gives it, -1 when it gives none
    qint64 size = 0;       // the size it has
};

Header headerOf(const QString& file)
{
    Header h;
    const int fd = ::open(native(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return h;  // not for this check to tell
    unsigned char b[100];
    const ssize_t n = ::pread(fd, b, sizeof b, 0);
    struct stat st {};
    if (::fstat(fd, &st) == 0)
        h.size = st.st_size;
    ::close(fd);
    if (n < ssize_t(sizeof b) || std::memcmp(b, "SQLite format 3", 16) != 0) {
        h.database = false;
        return h;
    }
    const quint32 pageSize = bigEndian(b + 16, 2) == 1 ? 65536 : bigEndian(b + 16, 2);
    const quint32 pages = bigEndian(b + 28, 4);
    // the size in the header holds only while its change counter is the one it was written with
    if (bigEndian(b + 24, 4) == bigEndian(b + 92, 4) && pages > 0)
        h.whole = qint64(pages) * pageSize;
    h.mark = bigEndian(b + 68, 4);
    return h;
}

QString userName(uid_t uid)
{
    const passwd* p = ::getpwuid(uid);
    return p ? QString::fromLocal8Bit(p->pw_name) : QString::number(uid);
}

QString groupName(gid_t gid)
{
    const group* g = ::getgrgid(gid);
    return g ? QString::fromLocal8Bit(g->gr_name) : QString::number(gid);
}

// The type and rights as ls shows them ("drwxrws---", "-rw-r-----"), so a
// user can hold them against a chmod.
QString modeText(mode_t mode)
{
    QString text(QLatin1Char(S_ISDIR(mode) ? 'd' : S_ISLNK(mode) ? 'l' : S_ISREG(mode) ? '-' : '?'));
    const char letters[] = "rwxrwxrwx";
    for (int i = 0; i < 9; ++i) {
        const bool on = mode & (0400 >> i);
        char c = on ? letters[i] : '-';
        if ((i == 2 && (mode & S_ISUID)) || (i == 5 && (mode & S_ISGID)))
            c = on ? 's' : 'S';
        if (i == 8 && (mode & S_ISVTX))
            c = on ? 't' : 'T';
        text += QLatin1Char(c);
    }
    return text;
}

// "owner root, group staff, -rw-r-----"
QString rightsOf(const QString& file)
{
    struct stat st {};
    if (::stat(native(file).constData(), &st) != 0)
        return errorText();
    return QStringLiteral("owner %1, group %2, %3").arg(userName(st.st_uid), groupName(st.st_gid), modeText(st.st_mode));
}

QString thisUser()
{
    return userName(::geteuid());
}

// The rights this user lacks on a file or folder: "read", "write" ("write
// in" a folder), "enter". A file system mounted read-only is no right lacking.
QStringList missingRights(const QString& path, bool folder)
{
    const QByteArray n = native(path);
    QStringList missing;
    if (::access(n.constData(), R_OK) != 0)
        missing.append(QStringLiteral("read"));
    if (::access(n.constData(), W_OK) != 0 && errno != EROFS)
        missing.append(folder ? QStringLiteral("write in") : QStringLiteral("write"));
    if (folder && ::access(n.constData(), X_OK) != 0)
        missing.append(QStringLiteral("enter"));
    return missing;
}

// "read", "read or write", "read, write in or enter"
QString rightsPhrase(const QStringList& rights)
{
    if (rights.size() <= 1)
        return rights.isEmpty() ? QStringLiteral("use") : rights.first();
    return rights.mid(0, rights.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" or ") + rights.last();
}

// The read-only file system a folder lies on: mounted so, or turned so by
// the kernel after a fault of its disk while it stays mounted read-write
// (the mount's flags do not show that; making a file does).
struct ReadOnly {
    QString mount;        // its mount point, or empty: the folder may be written
    bool turned = false;  // made read-only by the system, not by its mount
    bool any() const { return !mount.isEmpty(); }
    // "mounted read-only at /srv"
    QString how() const
    {
        return turned ? QStringLiteral("made read-only by the system at %1 after a fault of its disk").arg(mount)
                      : QStringLiteral("mounted read-only at %1").arg(mount);
    }
};

// True when the system turned the file system mounted at mount read-only
// after a fault of its disk: "emergency_ro" among its options, as findmnt
// shows them (the last mount there is the one seen).
bool turnedReadOnly(const QString& mount)
{
    QFile info(QStringLiteral("/proc/self/mountinfo"));
    if (!info.open(QIODevice::ReadOnly))
        return false;
    bool turned = false;
    for (const QByteArray& line : info.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 5)
            continue;
        // blanks and the like are written as octal escapes ("\040")
        QByteArray point;
        const QByteArray& raw = fields.at(4);
        for (qsizetype i = 0; i < raw.size(); ++i) {
            if (raw.at(i) == '\\' && i + 3 < raw.size()) {
                point.append(char(raw.mid(i + 1, 3).toInt(nullptr, 8)));
                i += 3;
            } else {
                point.append(raw.at(i));
            }
        }
        if (QFile::decodeName(point) == mount)
            turned = line.contains("emergency_ro");
    }
    return turned;
}

ReadOnly readOnlyMount(const QString& path)
{
    const QByteArray n = native(path);
    struct statvfs fs {};
    if (::statvfs(n.constData(), &fs) != 0)
        return {};
    const QString root = QStorageInfo(path).rootPath();
    const QString mount = QDir::toNativeSeparators(root);
    if (fs.f_flag & ST_RDONLY)
        return {mount, false};
    // a file without a name, gone when closed: nothing is left in the folder
    const int fd = ::open(n.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return {};
    }
    if (errno == EROFS)
        return {mount, true};
    // a user who may not write in the folder is refused before its disk is asked
    return turnedReadOnly(root) ? ReadOnly{mount, true} : ReadOnly{};
}

// The path SQLite opens the folder's files by: links followed, and the part
// not made yet as it is given.
QString realPathOf(const QString& path)
{
    QString existing = QDir::cleanPath(QDir(path).absolutePath());
    QString rest;
    while (!QFileInfo::exists(existing) && !QDir(existing).isRoot()) {
        rest.prepend(QLatin1Char('/') + QFileInfo(existing).fileName());
        existing = QFileInfo(existing).absolutePath();
    }
    const QString real = QFileInfo(existing).canonicalFilePath();
    return (real.isEmpty() ? existing : real) + rest;
}

// The super-journals beside the folder's files ("QEL.db-mj<hex>"), by name.
QStringList superJournalsIn(const QString& path)
{
    QStringList names;
    for (const QString& name : DataFolder::files())
        names += QDir(path).entryList({name + QLatin1String("-mj*")}, QDir::Files | QDir::Hidden);
    return names;
}

// The super-journals the journals of saves cut short name, by name; complete
// is false when a journal could not be read.
QStringList namedSuperJournals(const QString& path, bool& complete)
{
    QStringList named;
    complete = true;
    for (const QString& name : DataFolder::files()) {
        const QString journal = QDir(path).filePath(name) + QLatin1String("-journal");
        if (QFileInfo(journal).size() <= 0)
            continue;
        if (::access(native(journal).constData(), R_OK) != 0) {
            complete = false;
            continue;
        }
        const QString super = superjournals::namedIn(journal);
        if (!super.isEmpty())
            named.append(QFileInfo(super).fileName());
    }
    return named;
}

// SQLite's own bytes of a database file: a connection about to write it
// holds the pending byte, one reading it the shared range.
constexpr off_t kPendingByte = 0x40000000;
constexpr off_t kSharedFirst = kPendingByte + 2;
constexpr off_t kSharedSize = 510;

// Removes the super-journals no journal names: a save cut short before its
// files' journals named it, or one of an earlier version whose last journal
// another user played back. SQLite never reads nor removes them.
void removeLoneSuperJournals(const QString& path)
{
    const QStringList supers = superJournalsIn(path);
    if (supers.isEmpty())
        return;
    // As a reader of every file: no save commits and no journal is played back meanwhile.
    std::vector<int> held;
    const auto letGo = qScopeGuard([&] {
        for (const int fd : held)
            ::close(fd);
    });
    for (const QString& name : DataFolder::files()) {
        const QString file = QDir(path).filePath(name);
        const int fd = ::open(native(file).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        held.push_back(fd);
        struct flock pending = byteLock(F_RDLCK, kPendingByte);
        if (::fcntl(fd, F_OFD_SETLK, &pending) != 0)
            return;
        struct flock shared = byteLock(F_RDLCK, kSharedFirst);
        shared.l_len = kSharedSize;
        const bool reading = ::fcntl(fd, F_OFD_SETLK, &shared) == 0;
        pending.l_type = F_UNLCK;
        ::fcntl(fd, F_OFD_SETLK, &pending);
        if (!reading || writeUnderWay(file))
            return;
    }
    bool complete = true;
    const QStringList named = namedSuperJournals(path, complete);
    if (!complete)
        return;  // a journal this user may not read may name any of them
    for (const QString& super : supers) {
        if (!named.contains(super))
            ::unlink(native(QDir(path).filePath(super)).constData());
    }
}

// The database files as found, by what is wrong with them.
struct Found {
    QStringList missing;
    QStringList empty;
    QStringList unreadable;
    QStringList readOnly;
    QList<QPair<QString, QString>> inTheWay;    // the name, and what is there instead
    QList<QPair<QString, QString>> damaged;     // the name, and how
    QList<QPair<QString, QString>> companions;  // a journal's name that is no file, and what is there
    QStringList journals;                       // files whose journal of a save cut short this user may not read
    QStringList superJournals;                  // the same of a save over several files: the super-journal's name
    QMap<quint32, QStringList> marks;           // the files by the build that made them
};

Found filesIn(const QString& path)
{
    const QDir dir(path);
    Found found;
    QStringList emptyWithoutTables;
    for (const QString& name : DataFolder::files()) {
        const QString file = dir.filePath(name);
        const QByteArray n = native(file);
        struct stat st {};
        if (::lstat(n.constData(), &st) != 0) {
            found.missing.append(name);
            continue;
        }
        if (S_ISLNK(st.st_mode) && ::stat(n.constData(), &st) != 0) {
            found.inTheWay.append({name, QStringLiteral("is a link to %1, which is not there")
                                             .arg(QDir::toNativeSeparators(QFileInfo(file).symLinkTarget()))});
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            found.inTheWay.append({name, QStringLiteral("is a folder")});
            continue;
        }
        if (!S_ISREG(st.st_mode)) {
            found.inTheWay.append({name, QStringLiteral("is no file")});
            continue;
        }
        if (::access(n.constData(), R_OK) != 0) {
            found.unreadable.append(name);
            continue;
        }
        if (st.st_size == 0) {
            (holdsTables(name) ? found.empty : emptyWithoutTables).append(name);
            continue;
        }
        Header h = headerOf(file);
        if (h.database && h.whole > h.size && !journalBeside(file))
            h = headerOf(file);  // a save of another workstation may have been under way
        if (!h.database)
            found.damaged.append({name, QStringLiteral("it is not a database")});
        else if (h.whole > h.size && !journalBeside(file))
            found.damaged.append({name, QStringLiteral("it is cut short (%1 of its %2 bytes are there)").arg(h.size).arg(h.whole)});
        else
            found.marks[h.mark].append(name);
        if (::access(n.constData(), W_OK) != 0)
            found.readOnly.append(name);
        for (const QString& companion : companionsOf(file)) {
            struct stat c {};
            if (::stat(native(companion).constData(), &c) != 0)
                continue;
            if (!S_ISREG(c.st_mode))
                found.companions.append({QFileInfo(companion).fileName(),
                                         S_ISDIR(c.st_mode) ? QStringLiteral("is a folder") : QStringLiteral("is no file")});
            // SQLite must read a journal a save cut short left, to undo that save
            else if (companion.endsWith(QLatin1String("-journal")) && c.st_size > 0
                     && ::access(native(companion).constData(), R_OK) != 0 && !writeUnderWay(file))
                found.journals.append(name);
        }
    }
    // SQLite must read the super-journal a journal names to undo a save over several files
    if (const QStringList supers = superJournalsIn(path); !supers.isEmpty()) {
        bool complete = true;
        const QStringList named = namedSuperJournals(path, complete);
        for (const QString& super : supers) {
            if (named.contains(super) && ::access(native(dir.filePath(super)).constData(), R_OK) != 0)
                found.superJournals.append(super);
        }
        // one of a save under way is not for this user to read
        for (const QString& name : DataFolder::files()) {
            if (!found.superJournals.isEmpty() && writeUnderWay(dir.filePath(name)))
                found.superJournals.clear();
        }
    }
    // a build writes its mark into every file, so a file of a marked set is never empty
    const bool marked = !found.marks.isEmpty() && (found.marks.size() > 1 || found.marks.firstKey() != 0);
    if (marked && !emptyWithoutTables.isEmpty()) {
        QStringList empty;
        for (const QString& name : DataFolder::files()) {
            if (found.empty.contains(name) || emptyWithoutTables.contains(name))
                empty.append(name);
        }
        found.empty = empty;
    }
    return found;
}

// The builders' private folders in the folder.
QStringList buildFolders(const QString& path)
{
    QStringList folders;
    const QDir dir(path);
    for (const QString& name : dir.entryList({kBuildFolders}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
        folders.append(dir.filePath(name));
    return folders;
}

// One file or several, as a sentence speaks of them.
QString filesPhrase(const QStringList& names, const char* one, const char* several)
{
    return QString::fromLatin1(names.size() == 1 ? one : several).arg(names.join(QStringLiteral(", ")));
}

QString plural(int count, const char* one, const char* several)
{
    return QString::fromLatin1(count == 1 ? one : several);
}

// Missing files a build that was ended left in its private folder, whole and
// of the same build as the files still in the folder: they are named.
QString leftInBuildFolder(const QString& path, const Found& found)
{
    for (const QString& folder : buildFolders(path)) {
        QStringList there;
        bool sameBuild = true;
        for (const QString& name : found.missing) {
            const QString left = QDir(folder).filePath(name);
            if (!QFileInfo::exists(left))
                continue;
            there.append(name);
            sameBuild = sameBuild && found.marks.size() <= 1
                        && (found.marks.isEmpty() || found.marks.firstKey() == DataFolder::markOf(left));
        }
        if (there.isEmpty() || !sameBuild)
            continue;
        const QString what = there.size() == found.missing.size() ? plural(there.size(), "it", "them")
                                                                    : there.join(QStringLiteral(", "));
        return QStringLiteral(" A build that did not finish left %1 in %2.").arg(what, QDir::toNativeSeparators(folder));
    }
    return QString();
}

QString restoreAdvice(int count)
{
    return QStringLiteral("Restore the %1, or start with --rebuild-demo to make a new demo set (all data in the folder "
                          "is replaced).")
        .arg(plural(count, "file", "files"));
}

const QString kRightsAdvice = QStringLiteral(
    "Quelcare needs the right to read and write every database file and to read, write in and enter the data folder "
    "itself, where a save keeps its journal. Give this user those rights, or share the folder through a group as the "
    "README says.");

const QString kMoveAwayAdvice = QStringLiteral("Move %1 away, then start with --rebuild-demo again.");

// "User nobody may not read or write the database files QEL.db, BILLING.db
// (owner root, group root, -rw-------) in /x."
QString rightsProblem(const QString& path, const QStringList& names)
{
    // by the rights lacking, then by the rights each file has
    QList<QPair<QString, QMap<QString, QStringList>>> byMissing;
    for (const QString& name : names) {
        const QString file = QDir(path).filePath(name);
        const QString missing = rightsPhrase(missingRights(file, false));
        auto it = std::find_if(byMissing.begin(), byMissing.end(), [&](const auto& m) { return m.first == missing; });
        if (it == byMissing.end())
            it = byMissing.insert(byMissing.end(), {missing, {}});
        it->second[rightsOf(file)].append(name);
    }
    QStringList said;
    for (const auto& [missing, byRights] : std::as_const(byMissing)) {
        QStringList parts;
        int count = 0;
        for (auto it = byRights.cbegin(); it != byRights.cend(); ++it) {
            parts.append(QStringLiteral("%1 (%2)").arg(it.value().join(QStringLiteral(", ")), it.key()));
            count += int(it.value().size());
        }
        said.append(QStringLiteral("%1 the database %2 %3")
                        .arg(missing, plural(count, "file", "files"), parts.join(QStringLiteral("; "))));
    }
    return QStringLiteral("User %1 may not %2 in %3.").arg(thisUser(), said.join(QStringLiteral(", and may not ")), where(path));
}

QString folderRightsProblem(const QString& path)
{
    return QStringLiteral("User %1 may not %2 the data folder %3 (%4).")
        .arg(thisUser(), rightsPhrase(missingRights(path, true)), where(path), rightsOf(path));
}

// Read to see what it holds, written in for the lock file and a save's journal, entered for its files.
bool mayUseFolder(const QString& path)
{
    return ::access(native(path).constData(), R_OK | W_OK | X_OK) == 0;
}

// Every right this user lacks on the database files named and on the folder,
// told at once; empty when none is lacking (a read-only file system is none).
QString everyRightMissing(const QString& path, const QStringList& names)
{
    QStringList lacking;
    for (const QString& name : names) {
        if (!missingRights(QDir(path).filePath(name), false).isEmpty())
            lacking.append(name);
    }
    const bool folder = !missingRights(path, true).isEmpty();
    if (lacking.isEmpty())
        return folder ? folderRightsProblem(path) : QString();
    const QString files = rightsProblem(path, lacking);
    if (!folder)
        return files;
    return files.left(files.size() - 1)
           + QStringLiteral(", and may not %1 the data folder itself (%2).")
                 .arg(rightsPhrase(missingRights(path, true)), rightsOf(path));
}

// Why the files cannot be opened as they are, with what to do about it; an
// empty problem when they can.
struct Refusal {
    QString problem;
    QString advice;
    QStringList lost;
    bool rights = false;  // a right the user lacks: given, the files open
};

Refusal readOnlyFolder(const QString& path, const ReadOnly& readOnly)
{
    return {QStringLiteral("The data folder %1 is on a read-only file system (%2): its databases cannot be written.")
                .arg(where(path), readOnly.how()),
            QStringLiteral("%1, or copy the folder to a disk that can be written and start with --data-folder naming "
                           "the copy.")
                .arg(readOnly.turned ? QStringLiteral("Have the disk checked, then mount that file system read-write again")
                                     : QStringLiteral("Mount that file system read-write again")),
            {}};
}

// The path of a folder SQLite cannot open files in (or, building, make a set in).
Refusal tooLong(const QString& path, bool building)
{
    const QString real = realPathOf(path);
    const int length = int(native(real).size());
    const int longest = DataFolder::longestPath(building);
    if (length <= longest)
        return {};
    const QString links = real == QDir::cleanPath(QDir(path).absolutePath())
                              ? QString()
                              : QStringLiteral(" (%1, links followed)").arg(QDir::toNativeSeparators(real));
    // SQLite counts bytes: a letter such as "ñ" takes two
    const int characters = int(real.toUcs4().size());
    const QString has = characters == length
                            ? QStringLiteral("%1 characters").arg(length)
                            : QStringLiteral("%1 bytes (%2 characters, some of them taking more than one byte)")
                                  .arg(length)
                                  .arg(characters);
    return {QStringLiteral("The path of the data folder %1 is too long%2: it has %3, and the embedded server %4 only in "
                           "a folder whose path has at most %5.")
                .arg(where(path), links, has,
                     building ? QStringLiteral("builds its databases") : QStringLiteral("opens its databases"),
                     characters == length ? QString::number(longest) : QStringLiteral("%1 bytes").arg(longest)),
            building ? QStringLiteral("Choose a data folder with a shorter path (--data-folder); a link to it does not "
                                      "make its path shorter.")
                     : QStringLiteral("Move the folder where its path is shorter and start with --data-folder naming "
                                      "it there; a link to it does not make its path shorter."),
            {}};
}

// A sentence for each file and what is wrong with it, and the files' names.
QPair<QString, QStringList> eachFile(const QList<QPair<QString, QString>>& files, const char* sentence, const QString& at)
{
    QStringList said;
    QStringList names;
    for (const auto& [name, what] : files) {
        said.append(QString::fromLatin1(sentence).arg(name, at, what));
        names.append(name);
    }
    return {said.join(QLatin1Char(' ')), names};
}

// The journals (of files, by the files' names) and super-journals of saves
// cut short that this user may not read, with their owners and rights.
Refusal unreadableJournals(const QString& path, const QStringList& names, const QStringList& superJournals)
{
    QStringList said;
    QStringList owners;
    const auto tell = [&](const QString& journal, const QString& save, const QString& kind) {
        said.append(QStringLiteral("A save of %1 that was cut short left its %2 %3 in %4, which user %5 may not %6 "
                                   "(%7): the save cannot be undone, and until it is the data cannot be read.")
                        .arg(save, kind, QFileInfo(journal).fileName(), where(path), thisUser(),
                             rightsPhrase(missingRights(journal, false)), rightsOf(journal)));
        struct stat st {};
        if (::stat(native(journal).constData(), &st) == 0 && !owners.contains(userName(st.st_uid)))
            owners.append(userName(st.st_uid));
    };
    for (const QString& name : names)
        tell(QDir(path).filePath(name) + QLatin1String("-journal"), name, QStringLiteral("journal"));
    for (const QString& super : superJournals)
        tell(QDir(path).filePath(super), QStringLiteral("several database files"), QStringLiteral("super-journal"));
    QStringList kinds;
    if (!names.isEmpty())
        kinds.append(plural(int(names.size()), "the journal", "the journals"));
    if (!superJournals.isEmpty())
        kinds.append(plural(int(superJournals.size()), "the super-journal", "the super-journals"));
    return {said.join(QLatin1Char(' ')),
            QStringLiteral("Give user %1 the right to read and write %2 (its next log-on undoes the save), or let %3 "
                           "log on once on this folder.")
                .arg(thisUser(), kinds.join(QStringLiteral(" and ")),
                     plural(int(owners.size()), "its owner ", "their owners ") + owners.join(QStringLiteral(", "))),
            {}};
}

Refusal lostProblem(const QString& path, const Found& found)
{
    const QString at = where(path);
    if (const Refusal far = tooLong(path, false); !far.problem.isEmpty())
        return far;
    if (!found.inTheWay.isEmpty()) {
        const auto [said, names] = eachFile(found.inTheWay, "The database file %1 in %2 %3.", at);
        return {said,
                QStringLiteral("Move %1 away, then restore the %2 or start with --rebuild-demo to make a new demo set "
                               "(all data in the folder is replaced).")
                    .arg(plural(names.size(), "it", "them"), plural(names.size(), "file", "files")),
                names};
    }
    if (!found.empty.isEmpty())
        return {filesPhrase(found.empty, "The database file %1 in %2 is empty.", "The database files %1 in %2 are empty.")
                    .arg(at),
                restoreAdvice(found.empty.size()), found.empty};
    if (!found.missing.isEmpty())
        return {filesPhrase(found.missing, "The database file %1 is missing from %2.",
                            "The database files %1 are missing from %2.")
                        .arg(at)
                    + leftInBuildFolder(path, found),
                restoreAdvice(found.missing.size()), found.missing};
    if (!found.damaged.isEmpty()) {
        const auto [said, names] = eachFile(found.damaged, "The database file %1 in %2 is damaged: %3.", at);
        return {said, restoreAdvice(names.size()), names};
    }
    if (!found.unreadable.isEmpty())
        return {everyRightMissing(path, found.unreadable + found.readOnly), kRightsAdvice, {}, true};
    if (!found.companions.isEmpty()) {
        QStringList said;
        for (const auto& [name, what] : found.companions)
            said.append(QStringLiteral("%1 in %2 %3, where a save of %4 keeps its journal: the database cannot be "
                                       "opened beside it.")
                            .arg(name, at, what, name.section(QLatin1Char('-'), 0, -2)));
        return {said.join(QLatin1Char(' ')),
                QStringLiteral("Move %1 away, then start again.").arg(plural(int(said.size()), "it", "them")), {}};
    }
    if (!found.journals.isEmpty() || !found.superJournals.isEmpty()) {
        Refusal journals = unreadableJournals(path, found.journals, found.superJournals);
        journals.rights = true;
        return journals;
    }
    if (found.marks.size() > 1) {
        QStringList sets;
        QStringList names;
        for (const QStringList& set : found.marks) {
            sets.append(set.join(QStringLiteral(", ")));
            names += set;
        }
        return {QStringLiteral("The database files in %1 come from different builds and do not belong together: %2.")
                    .arg(at, sets.join(QStringLiteral(" from one, ")) + QStringLiteral(" from another")),
                QStringLiteral("Restore the files of one set, or start with --rebuild-demo to make a new demo set "
                               "(all data in the folder is replaced)."),
                names};
    }
    return {};
}

QString readOnlyText(const QString& path, const Found& found)
{
    const ReadOnly readOnly = readOnlyMount(path);
    QString what = found.readOnly.isEmpty() ? QStringLiteral("the folder") : found.readOnly.join(QStringLiteral(", "));
    if (readOnly.any())
        what = QStringLiteral("its file system %1 %2").arg(readOnly.turned ? QStringLiteral("was") : QStringLiteral("is"),
                                                          readOnly.how());
    return QStringLiteral("The data in %1 is read-only (%2): changes could not be saved.").arg(where(path), what);
}

// Whether another workstation holds the database file.
enum class Hold { Free, Held, Unknown };

Hold holdOn(const QString& file)
{
    // Opened only to ask: closing it would drop SQLite's locks of this
    // process on the file, and a rebuild has no connection to it.
    const int fd = ::open(native(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? Hold::Free : Hold::Unknown;
    struct flock l = heldByte(F_WRLCK);
    const bool asked = ::fcntl(fd, F_OFD_GETLK, &l) == 0;
    ::close(fd);
    if (!asked)
        return Hold::Unknown;
    return l.l_type != F_UNLCK ? Hold::Held : Hold::Free;
}

// Makes what was renamed in the folder last through a power cut; false
// (errno saying why) when the disk does not take it.
bool syncFolder(const QString& path)
{
    const int fd = ::open(native(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}

bool syncFile(const QString& file)
{
    const int fd = ::open(native(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}

// A step of putting a set in place that failed: the sentence, and the
// system's error, which decides the advice.
struct StepFailed {
    QString said;
    int error = 0;
    bool failed() const { return !said.isEmpty(); }
};

StepFailed stepFailed(const QString& what)
{
    const int error = errno;
    return {QStringLiteral("%1: %2.").arg(what, errorText(error)), error};
}

// The renames that put a set in place, in their order, so that a failure
// undoes them the last first.
class Moves {
public:
    // False when the rename fails (errno says why).
    bool move(const QString& from, const QString& to, bool replace = true)
    {
        const QByteArray a = native(from);
        const QByteArray b = native(to);
        // a first build puts nothing over a file another process put there
        const int moved = replace ? ::rename(a.constData(), b.constData())
                                  : ::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE);
        if (moved != 0)
            return false;
        done_.emplace_back(a, b);
        return true;
    }

    StepFailed undo()
    {
        while (!done_.empty()) {
            const auto& [from, to] = done_.back();
            if (::rename(to.constData(), from.constData()) != 0)
                return stepFailed(QStringLiteral("%1 cannot be moved back to %2")
                                      .arg(QDir::toNativeSeparators(QFile::decodeName(to)),
                                           QDir::toNativeSeparators(QFile::decodeName(from))));
            done_.pop_back();
        }
        return {};
    }

private:
    std::vector<std::pair<QByteArray, QByteArray>> done_;
};

// Moves a whole set from its build folder into the folder, each file that is
// still to come: what SQLite kept beside the file there goes first (it
// belongs to the old set; beside a new file it would be played into it),
// then the old file, both into the build folder's "replaced" folder, then the
// new file takes its place. A program cut short anywhere leaves every new
// file in the build folder or in place, so the next opening goes on to the end.
StepFailed moveSetIn(const QString& path, const QString& work, bool replace, Moves& moves)
{
    const QDir dir(path);
    const QDir from(work);
    const QDir aside(from.filePath(kReplaced));
    const QString at = where(path);
    if (!QFileInfo(aside.path()).isDir()) {
        if (::mkdir(native(aside.path()).constData(), 0700) != 0)
            return stepFailed(QStringLiteral("%1 cannot be made").arg(QDir::toNativeSeparators(aside.path())));
        shareWithFolderGroup(aside.path(), path);
    }
    for (const QString& name : DataFolder::files()) {
        struct stat st {};
        if (::lstat(native(from.filePath(name)).constData(), &st) != 0)
            continue;
        for (const QString& companion : companionsOf(dir.filePath(name))) {
            if (::lstat(native(companion).constData(), &st) == 0
                && !moves.move(companion, aside.filePath(QFileInfo(companion).fileName())))
                return stepFailed(QStringLiteral("%1 cannot be moved out of the way").arg(QDir::toNativeSeparators(companion)));
        }
        if (replace && ::lstat(native(dir.filePath(name)).constData(), &st) == 0
            && !moves.move(dir.filePath(name), aside.filePath(name)))
            return stepFailed(QStringLiteral("The database file %1 in %2 cannot be moved out of the way").arg(name, at));
        if (!moves.move(from.filePath(name), dir.filePath(name), replace))
            return stepFailed(QStringLiteral("The database file %1 cannot be put in %2").arg(name, at));
    }
    if (!syncFolder(path))
        return stepFailed(QStringLiteral("The data folder %1 cannot be written safely to its disk").arg(at));
    return {};
}

// What to do once a set could not be put in place, by the system's error;
// again: how the user starts once it is mended.
QString adviceFor(int error, const QString& again)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return kRightsAdvice;
    case EROFS:
        return QStringLiteral("Mount that file system read-write again, then %1.").arg(again);
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("Free some space on its disk, then %1.").arg(again);
    default:
        return QStringLiteral("Have the disk checked (the system's log names the fault), then %1.").arg(again);
    }
}

// What stands where a new set goes (a folder, a link or no file where a
// database file or its journal belongs, or one the folder lets only its
// owner remove): a sentence for each, and the names.
QPair<QString, QStringList> inTheWayOfPlacing(const QString& path)
{
    struct stat dir {};
    const bool sticky = ::stat(native(path).constData(), &dir) == 0 && (dir.st_mode & S_ISVTX);
    const auto others = [&](const struct stat& st) {
        return sticky && ::geteuid() != 0 && st.st_uid != ::geteuid() && dir.st_uid != ::geteuid();
    };
    QStringList said;
    QStringList names;
    for (const QString& name : DataFolder::files()) {
        const QString file = QDir(path).filePath(name);
        for (const QString& entry : QStringList{file} + companionsOf(file)) {
            struct stat st {};
            if (::lstat(native(entry).constData(), &st) != 0)
                continue;
            const bool database = entry == file;
            QString what;
            struct stat target {};
            if (S_ISLNK(st.st_mode) && database)
                what = QStringLiteral("is a link to %1").arg(QDir::toNativeSeparators(QFileInfo(entry).symLinkTarget()));
            else if (S_ISDIR(st.st_mode) || (S_ISLNK(st.st_mode) && ::stat(native(entry).constData(), &target) == 0
                                             && S_ISDIR(target.st_mode)))
                what = QStringLiteral("is a folder");
            else if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
                what = QStringLiteral("is no file");
            else if (others(st))
                what = QStringLiteral("belongs to %1, and the folder lets only a file's owner %2 it")
                           .arg(userName(st.st_uid), database ? QStringLiteral("replace") : QStringLiteral("remove"));
            if (what.isEmpty())
                continue;
            said.append(QStringLiteral("%1 there %2.").arg(QFileInfo(entry).fileName(), what));
            names.append(QFileInfo(entry).fileName());
        }
    }
    return {said.join(QLatin1Char(' ')), names};
}

Refusal readOnlyPlacing(const ReadOnly& readOnly, const QString& again)
{
    return {QStringLiteral("its folder is on a read-only file system (%1).").arg(readOnly.how()),
            QStringLiteral("%1, then %2.")
                .arg(readOnly.turned ? QStringLiteral("Have the disk checked, mount that file system read-write again")
                                     : QStringLiteral("Mount that file system read-write again"),
                     again),
            {}};
}

// Why a new set cannot take the place of the files as they are (what is in
// the way, the file system or a right), with the advice; empty when it can.
Refusal blockingPlacing(const QString& path, bool replace)
{
    const QString again = replace ? QStringLiteral("start with --rebuild-demo again") : QStringLiteral("start again");
    if (const ReadOnly readOnly = readOnlyMount(path); readOnly.any())
        return readOnlyPlacing(readOnly, again);
    // files it may not read are named with it (files it may not write, it replaces)
    if (!mayUseFolder(path))
        return {everyRightMissing(path, filesIn(path).unreadable), kRightsAdvice, {}};
    const auto [said, names] = inTheWayOfPlacing(path);
    if (!said.isEmpty())
        return {said, QStringLiteral("Move %1 away, then %2.").arg(plural(names.size(), "it", "them"), again), names};
    const Found found = filesIn(path);
    if (replace && !found.unreadable.isEmpty())
        return {rightsProblem(path, found.unreadable) + QStringLiteral(" Whether another workstation has them open cannot be told."),
                kRightsAdvice, {}};
    return {};
}

// What a build cut short left where this user may not finish or remove it
// (a folder made before builds shared theirs with the folder's group), with
// its owner and what to do; empty when this user may.
Refusal closedBuild(const QString& path, const QString& folder)
{
    const QString aside = QDir(folder).filePath(kReplaced);
    QString closed;
    if (!mayUseFolder(folder))
        closed = folder;
    else if (QFileInfo(aside).isDir() && !mayUseFolder(aside))
        closed = aside;
    if (closed.isEmpty())
        return {};
    struct stat st {};
    const QString owner = ::stat(native(folder).constData(), &st) == 0 ? userName(st.st_uid) : errorText();
    // a set placed before makes the build cut short a rebuild
    const bool rebuild = QFileInfo(QDir(path).filePath(DataFolder::kLockFile)).size() > 0;
    return {QStringLiteral("A %1 of the demo database in %2 by user %3 was cut short and left the folder %4 (%5), "
                           "which user %6 may not %7: whether a new set there waits to take the place of the files in "
                           "the folder cannot be told, so they are not opened.")
                .arg(rebuild ? QStringLiteral("rebuild") : QStringLiteral("build"), where(path), owner,
                     QDir::toNativeSeparators(closed), rightsOf(closed), thisUser(),
                     rightsPhrase(missingRights(closed, true))),
            QStringLiteral("Let %1 start Quelcare once on this folder (that start finishes what the build left, or "
                           "removes it), or give user %2 the right to read, write in and enter %3 and the folders in it.")
                .arg(owner, thisUser(), QDir::toNativeSeparators(folder)),
            {}, true};
}

QString cannotReplace(const QString& path, const QString& why, bool changed = false)
{
    // "... cannot be replaced: the path of ...", as the sentence goes on
    const QString cause = why.startsWith(QLatin1String("The ")) ? QLatin1Char('t') + why.mid(1) : why;
    return QStringLiteral("The demo database in %1 cannot be replaced: %2%3")
        .arg(where(path), sentence(cause), changed ? QString() : QStringLiteral(" Nothing was changed."));
}

} // namespace

DataFolder::DataFolder(const QString& path)
    : path_(QDir(path).absolutePath()), lock_(std::make_unique<Lock>(QDir(path_).filePath(kLockFile)))
{
}

DataFolder::~DataFolder()
{
    letGoOfFiles();
}

QStringList DataFolder::files()
{
    QStringList files;
    for (const QString& database : tsql::databases())
        files.append(database + QStringLiteral(".db"));
    return files;
}

quint32 DataFolder::markOf(const QString& file)
{
    return headerOf(file).mark;
}

int DataFolder::longestPath(bool building)
{
    // SQLite opens a database only when its full path leaves room for the
    // name of its journal (8 more characters) within the longest path it takes
    const sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    const int longestDatabase = (vfs ? vfs->mxPathname : 512) - 8;
    qsizetype longestName = 0;
    for (const QString& name : files())
        longestName = std::max(longestName, name.size());
    return longestDatabase - 1 - int(longestName) - (building ? 1 + int(kBuildFolderName.size()) : 0);
}

QString DataFolder::lostFiles(const QString& path)
{
    return lostProblem(path, filesIn(path)).problem;
}

QString DataFolder::refusal(const QString& path)
{
    const Look look = DataFolder(path).lookUnlocked();
    if (look.state != State::Refused)
        return QString();
    return look.advice.isEmpty() ? look.problem : look.problem + QStringLiteral("\n\n") + look.advice;
}

bool DataFolder::onReadOnlyDisk(const QString& path)
{
    return readOnlyMount(path).any();
}

QString DataFolder::readOnlyProblem(const QString& path)
{
    return readOnlyText(path, filesIn(path));
}

DataFolder::Look DataFolder::lookUnlocked() const
{
    if (const Refusal far = tooLong(path_, false); !far.problem.isEmpty())
        return {State::Refused, far.problem, {}, far.advice};
    const Found found = filesIn(path_);
    const bool there = QFileInfo(path_).isDir();
    const ReadOnly mount = there ? readOnlyMount(path_) : ReadOnly{};
    if (found.missing.size() == files().size()) {
        if (mount.any()) {
            const Refusal readOnly = readOnlyFolder(path_, mount);
            return {State::Refused, readOnly.problem, {}, readOnly.advice};
        }
        if (there && !mayUseFolder(path_))
            return {State::Refused, folderRightsProblem(path_), {}, kRightsAdvice};
        // a folder that held a set and lost every file is no new folder
        QFile lock(QDir(path_).filePath(kLockFile));
        if (lock.open(QIODevice::ReadOnly) && lock.size() > 0) {
            const Refusal lost = lostProblem(path_, found);
            return {State::Refused, lost.problem, lost.lost, lost.advice};
        }
        return {State::Fresh, QString(), {}, {}};
    }
    // one file gone or emptied beside the others would come back empty: class
    // and category lists lost beside patients who still hold case numbers
    const Refusal lost = lostProblem(path_, found);
    // no right given would let a save write there: the file system comes first
    if (mount.any() && (lost.problem.isEmpty() || lost.rights)) {
        const Refusal readOnly = readOnlyFolder(path_, mount);
        const Refusal rights = lost.problem.isEmpty() ? Refusal{everyRightMissing(path_, found.readOnly), kRightsAdvice} : lost;
        if (rights.problem.isEmpty())
            return {State::Refused, readOnly.problem, {}, readOnly.advice};
        return {State::Refused, readOnly.problem + QLatin1Char(' ') + rights.problem, {},
                readOnly.advice + QStringLiteral(" Once it can be written: ") + rights.advice};
    }
    if (!lost.problem.isEmpty())
        return {State::Refused, lost.problem, lost.lost, lost.advice};
    if (!found.readOnly.isEmpty() || !mayUseFolder(path_)) {
        const QString rights = everyRightMissing(path_, found.readOnly);
        return {State::Refused, rights.isEmpty() ? folderRightsProblem(path_) : rights, {}, kRightsAdvice};
    }
    return {State::Ready, QString(), {}, {}};
}

DataFolder::Look DataFolder::look()
{
    if (!QFileInfo(path_).isDir() || !lock_->openFile() || !lock_->take(Lock::Shared, {}))
        return lookUnlocked();  // nobody can be building where no lock can be taken
    const Look found = lookUnlocked();
    lock_->release();
    return found;
}

QString DataFolder::holdFiles()
{
    for (const QString& name : files()) {
        const int fd = ::open(native(QDir(path_).filePath(name)).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return name + QStringLiteral(": ") + errorText();
        held_.push_back(fd);
        struct flock l = heldByte(F_RDLCK);
        if (::fcntl(fd, F_OFD_SETLK, &l) != 0)
            return name + QStringLiteral(": ") + errorText();
    }
    return QString();
}

void DataFolder::letGoOfFiles()
{
    for (const int fd : held_)
        ::close(fd);
    held_.clear();
}

void DataFolder::recordSet(quint32 mark)
{
    lock_->write(QStringLiteral("set %1\n").arg(mark, 8, 16, QLatin1Char('0')).toLatin1());
}

DataFolder::Failure DataFolder::finishPlacing(QString& told)
{
    const QDir dir(path_);
    // a set placed before makes a build left unfinished a rebuild
    const bool placedBefore = QFileInfo(dir.filePath(kLockFile)).size() > 0;
    const auto removed = [&](const QString& folder, bool rebuild) {
        struct stat st {};
        const QString by = ::stat(native(folder).constData(), &st) == 0
                               ? QStringLiteral(" by user %1").arg(userName(st.st_uid))
                               : QString();
        if (!QDir(folder).removeRecursively() || !told.isEmpty())
            return;
        told = QStringLiteral("A %1 of the demo database in %2%3 did not finish: this start removed what it left.")
                   .arg(rebuild ? QStringLiteral("rebuild") : QStringLiteral("build"), where(path_), by);
    };
    for (const QString& folder : buildFolders(path_)) {
        // what a build left is judged only whole: a set that waits to take
        // the folder's place must not be passed by
        if (const Refusal closed = closedBuild(path_, folder); !closed.problem.isEmpty())
            return {closed.problem, closed.advice};
        Lock builder(QDir(folder).filePath(kBuilderLock));
        if (!builder.openFile() || builder.tryTake(Lock::Exclusive) != Lock::Taken)
            continue;  // its builder is still at work
        QFile whole(QDir(folder).filePath(kWhole));
        if (!whole.open(QIODevice::ReadOnly)) {
            // never to be placed; kept only while it holds a file the folder lacks
            bool holdsLost = false;
            for (const QString& name : files())
                holdsLost = holdsLost || (!QFileInfo::exists(dir.filePath(name)) && QFileInfo::exists(QDir(folder).filePath(name)));
            if (!holdsLost)
                removed(folder, placedBefore);
            continue;
        }
        const bool replace = whole.readAll().startsWith("replace");
        whole.close();
        if (!replace) {
            // a first build that another placed its own set before: none of it was ever in use
            bool unmoved = true;
            bool placed = false;
            for (const QString& name : files()) {
                unmoved = unmoved && QFileInfo::exists(QDir(folder).filePath(name));
                struct stat st {};
                placed = placed || ::lstat(native(dir.filePath(name)).constData(), &st) == 0;
            }
            if (unmoved && placed) {
                removed(folder, false);
                continue;
            }
        }
        const QString what = replace ? QStringLiteral("rebuild") : QStringLiteral("build");
        Moves moves;  // kept: the set goes in
        const StepFailed failed = moveSetIn(path_, folder, replace, moves);
        if (failed.failed())
            return {QStringLiteral("A %1 of the demo database in %2 was cut short while it put the new set in place, and "
                                   "this start cannot finish it: %3")
                        .arg(what, where(path_), failed.said),
                    adviceFor(failed.error, QStringLiteral("start again: the start puts the rest of the set in place"))};
        recordSet(markOf(dir.filePath(files().first())));
        ::unlink(native(whole.fileName()).constData());
        QDir(folder).removeRecursively();
        told = QStringLiteral("A %1 of the demo database in %2 was cut short while it put the new set in place: this "
                              "start put the rest of it in place.")
                   .arg(what, where(path_));
    }
    return {};
}

namespace {

// Makes the folder, or says what is in the way of making it.
QString makeFolder(const QString& path)
{
    if (QDir().mkpath(path))
        return QString();
    QStringList chain;
    for (QString part = path; !QDir(part).isRoot(); part = QFileInfo(part).absolutePath())
        chain.prepend(part);
    const QString cannot = QStringLiteral("The folder %1 cannot be created: %2").arg(where(path));
    for (const QString& part : std::as_const(chain)) {
        const QByteArray n = native(part);
        struct stat st {};
        const QString it = part == path ? QStringLiteral("it") : QDir::toNativeSeparators(part);
        if (::lstat(n.constData(), &st) != 0) {
            if (::mkdir(n.constData(), 0777) != 0)
                return cannot.arg(errorText() + QLatin1Char('.'));
            continue;
        }
        if (S_ISLNK(st.st_mode) && ::stat(n.constData(), &st) != 0)
            return cannot.arg(QStringLiteral("%1 is a link to %2, which is not there.")
                                  .arg(it, QDir::toNativeSeparators(QFileInfo(part).symLinkTarget())));
        if (!S_ISDIR(st.st_mode))
            return cannot.arg(QStringLiteral("%1 is a file, not a folder.").arg(it));
    }
    return cannot.arg(errorText() + QLatin1Char('.'));
}

} // namespace

DataFolder::Opening DataFolder::open(const Fill& fill, bool rebuild, const Waiting& waiting)
{
    Opening o;
    auto refuse = [&](Opening::Outcome outcome, const QString& problem, const QString& advice = QString()) {
        letGoOfFiles();
        lock_->release();
        o.outcome = outcome;
        o.problem = problem;
        o.advice = advice;
        return o;
    };
    // a new folder SQLite could make no file in is not made either
    if (!QFileInfo::exists(path_)) {
        const Refusal far = tooLong(path_, true);
        if (!far.problem.isEmpty())
            return refuse(Opening::BuildFailed, far.problem, far.advice);
    }
    // a folder not whole before any wait, and whole after it, was built by another
    const bool readyBefore = lookUnlocked().state == State::Ready;
    const QString cannotMake = makeFolder(path_);
    if (!cannotMake.isEmpty())
        return refuse(Opening::BuildFailed, cannotMake);
    const auto lockFailed = [&](const QString& why) {
        return QStringLiteral("The data folder %1 cannot be locked: %2").arg(where(path_), why);
    };
    const auto refused = [&](const Look& look) { return refuse(Opening::Refused, look.problem, look.advice); };
    if (!lock_->openFile()) {
        o.look = lookUnlocked();
        if (o.look.state == State::Refused)
            return refused(o.look);
        return refuse(Opening::Refused, lockFailed(lock_->error()));
    }
    // told once, however many turns this workstation waits
    bool told = false;
    const auto tell = [&] {
        if (told || !waiting)
            return;
        told = true;
        waiting(QStringLiteral("Another workstation is building the databases in %1: "
                               "this one waits for it, then opens them.").arg(where(path_)));
    };
    // Ready as it is: held open under the lock, so no rebuild comes between.
    auto holdOpen = [&](Opening::Outcome outcome) {
        const QString failed = holdFiles();
        if (!failed.isEmpty())
            return refuse(Opening::Refused, lockFailed(failed));
        // a folder of an earlier version learns that it holds a set
        if (QFileInfo(QDir(path_).filePath(kLockFile)).size() == 0)
            recordSet(markOf(QDir(path_).filePath(files().first())));
        lock_->release();
        o.outcome = outcome;
        o.builtElsewhere = outcome == Opening::Opened && !readyBefore;
        return o;
    };
    auto take = [&](Lock::Mode mode) { return lock_->take(mode, tell); };

    if (!take(Lock::Shared))
        return refuse(Opening::Refused, lockFailed(lock_->error()));
    // a placing cut short is finished (a build cut short before, removed)
    // before anybody reads the folder
    if (!buildFolders(path_).isEmpty()) {
        lock_->release();
        if (!take(Lock::Exclusive))
            return refuse(Opening::Refused, lockFailed(lock_->error()));
        const Failure failed = finishPlacing(o.finished);
        if (!failed.problem.isEmpty()) {
            o.look = {State::Refused, failed.problem, {}, failed.advice};
            return refused(o.look);
        }
        lock_->release();
        if (!take(Lock::Shared))
            return refuse(Opening::Refused, lockFailed(lock_->error()));
    }
    removeLoneSuperJournals(path_);
    o.look = lookUnlocked();
    if (!rebuild && o.look.state == State::Ready)
        return holdOpen(Opening::Opened);
    if (!rebuild && o.look.state == State::Refused)
        return refused(o.look);

    // To build, the lock alone; whoever got it first may have built meanwhile.
    lock_->release();
    if (!take(Lock::Exclusive))
        return refuse(Opening::Refused, lockFailed(lock_->error()));
    o.look = lookUnlocked();
    if (!rebuild && o.look.state == State::Ready)
        return holdOpen(Opening::Opened);
    if (!rebuild && o.look.state == State::Refused)
        return refused(o.look);
    // everything that could stand in the way of placing the set is looked at before anything is built
    if (const Refusal far = tooLong(path_, true); !far.problem.isEmpty())
        return rebuild ? refuse(Opening::Refused, cannotReplace(path_, far.problem), far.advice)
                       : refuse(Opening::BuildFailed, far.problem, far.advice);
    if (const Refusal blocked = blockingPlacing(path_, rebuild); !blocked.problem.isEmpty()) {
        if (!rebuild)
            return refuse(Opening::BuildFailed, blocked.problem, blocked.advice);
        o.look = {State::Refused, cannotReplace(path_, blocked.problem), blocked.lost, blocked.advice};
        return refused(o.look);
    }
    if (rebuild) {
        // nobody takes a hold while this one has the lock alone
        for (const QString& name : files()) {
            if (holdOn(QDir(path_).filePath(name)) != Hold::Free)
                return refuse(Opening::InUse,
                              QStringLiteral("The databases in %1 are open on another workstation.").arg(where(path_)));
        }
    }

    const Failure failed = build(fill, rebuild);
    if (!failed.problem.isEmpty())
        return refuse(Opening::BuildFailed, rebuild ? cannotReplace(path_, failed.problem, failed.changed) : failed.problem,
                      failed.advice);
    o.look = lookUnlocked();
    return holdOpen(Opening::Built);
}

DataFolder::Failure DataFolder::build(const Fill& fill, bool replace)
{
    const Failure failed = buildSet(fill, replace);
    // A disk the system turns read-only under the build fails whichever step
    // comes next, each in the system's or SQLite's words: the disk is named.
    if (!failed.problem.isEmpty() && !failed.changed) {
        if (const ReadOnly readOnly = readOnlyMount(path_); readOnly.any()) {
            const Refusal said = replace ? readOnlyPlacing(readOnly, QStringLiteral("start with --rebuild-demo again"))
                                         : readOnlyFolder(path_, readOnly);
            return {said.problem, said.advice};
        }
    }
    return failed;
}

DataFolder::Failure DataFolder::buildSet(const Fill& fill, bool replace)
{
    const QString at = where(path_);
    const QString again = replace ? QStringLiteral("start with --rebuild-demo again") : QStringLiteral("start again");
    // What builders that ended before their set was whole left (each holds
    // its own folder while it lives; none but this one builds now, unless the
    // lock file was deleted under a build).
    for (const QString& folder : buildFolders(path_)) {
        Lock builder(QDir(folder).filePath(kBuilderLock));
        if (builder.openFile() && builder.tryTake(Lock::Exclusive) == Lock::Taken)
            QDir(folder).removeRecursively();
    }
    // Private until whole: nobody looking at the folder sees a half-made set,
    // and a failure takes away this folder alone.
    QTemporaryDir work(QDir(path_).filePath(kBuildFolderName));
    if (!work.isValid())
        return {QStringLiteral("No database can be made in %1: %2").arg(at, work.errorString()), {}};
    // private to the programs that share the folder, not to this user: any of
    // them finishes placing the set, or removes it, when this one is cut short
    shareWithFolderGroup(work.path(), path_);
    Lock own(QDir(work.path()).filePath(kBuilderLock));
    if (!own.openFile() || own.tryTake(Lock::Exclusive) != Lock::Taken)
        return {QStringLiteral("No database can be made in %1: %2").arg(at, own.error()), {}};
    // the mark every file of this set carries
    const quint32 mark = QRandomGenerator::system()->bounded(1u, 0x7fffffffu);
    try {
        auto connection = EmbeddedConnection::create(work.path());
        fill(*connection);
        for (const QString& database : tsql::databases()) {
            const QString pragma = QStringLiteral("PRAGMA \"%1\".application_id = %2").arg(tsql::sqliteSchema(database)).arg(mark);
            if (sqlite3_exec(connection->handle(), pragma.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
                throw connection->lastError(pragma);
        }
    } catch (const DbError& e) {
        // the words a save uses, not SQLite's
        if ((e.number() & 0xff) == SQLITE_FULL)
            return {replace ? QStringLiteral("the disk that holds it is full.") : fullDescription(),
                    replace ? adviceFor(ENOSPC, again) : QString()};
        if ((e.number() & 0xff) == SQLITE_IOERR)
            return {describeError(e), adviceFor(EIO, again)};
        return {describeError(e), {}};
    } catch (const std::exception& e) {
        return {describeError(e), {}};
    }
    for (const QString& name : files())
        shareWithFolderGroup(QDir(work.path()).filePath(name), path_);
    return placeBuilt(work, replace);
}

DataFolder::Failure DataFolder::placeBuilt(QTemporaryDir& built, bool replace)
{
    const QString work = built.path();
    const QString at = where(path_);
    const QString again = replace ? QStringLiteral("start with --rebuild-demo again") : QStringLiteral("start again");
    if (!replace) {
        for (const QString& name : files()) {
            struct stat st {};
            if (::lstat(native(QDir(path_).filePath(name)).constData(), &st) == 0)
                return {QStringLiteral("The database file %1 cannot be put in %2: another program put one there "
                                       "meanwhile.").arg(name, at), {}};
        }
    }
    // what may have come in the way while the set was built
    if (const Refusal blocked = blockingPlacing(path_, replace); !blocked.problem.isEmpty())
        return {blocked.problem, blocked.advice};
    // Every new file and the folder that holds them reach the disk before the
    // set is marked whole: a power cut never leaves a set marked whole that is not.
    const auto notSynced = [&](const QString& what) {
        const StepFailed failed = stepFailed(what);
        return Failure{failed.said, adviceFor(failed.error, again)};
    };
    for (const QString& name : files()) {
        if (!syncFile(QDir(work).filePath(name)))
            return notSynced(QStringLiteral("The new database file %1 cannot be written safely to its disk").arg(name));
    }
    const QString whole = QDir(work).filePath(kWhole);
    {
        QFile marker(whole);
        if (!marker.open(QIODevice::WriteOnly) || marker.write(replace ? "replace\n" : "new\n") <= 0 || !marker.flush())
            return {QStringLiteral("No database can be made in %1: %2").arg(at, marker.errorString()), {}};
        shareWithFolderGroup(marker.handle(), path_);
    }
    if (!syncFile(whole))
        return notSynced(QStringLiteral("The file %1 that marks the new set whole cannot be written safely to its disk")
                             .arg(QDir::toNativeSeparators(whole)));
    if (!syncFolder(work))
        return notSynced(QStringLiteral("The folder %1 cannot be written safely to its disk").arg(QDir::toNativeSeparators(work)));
    // from here the set takes the folder's place, also when this program is
    // cut short: the next opening finishes the move
    built.setAutoRemove(false);
    Moves moves;
    const StepFailed failed = moveSetIn(path_, work, replace, moves);
    if (failed.failed()) {
        // the old files go back where they were, and the set is no longer marked to take their place
        StepFailed undone = moves.undo();
        if (!undone.failed() && !syncFolder(path_))
            undone = stepFailed(QStringLiteral("The data folder %1 cannot be written safely to its disk").arg(at));
        if (!undone.failed() && ::unlink(native(whole).constData()) != 0)
            undone = stepFailed(QStringLiteral("%1 cannot be removed").arg(QDir::toNativeSeparators(whole)));
        if (undone.failed())
            return {failed.said + QStringLiteral(" Putting the old files back failed as well: ") + undone.said
                        + QStringLiteral(" The next start puts the new set in place."),
                    adviceFor(undone.error, QStringLiteral("start again")), true};
        built.setAutoRemove(true);
        return {failed.said, adviceFor(failed.error, again)};
    }
    recordSet(markOf(QDir(path_).filePath(files().first())));
    ::unlink(native(whole).constData());
    built.setAutoRemove(true);
    return {};
}

QString DataFolder::networkFileSystem() const
{
    QString existing = path_;
    while (!QFileInfo::exists(existing) && !QDir(existing).isRoot())
        existing = QFileInfo(existing).absolutePath();
    const QString type = QString::fromUtf8(QStorageInfo(existing).fileSystemType());
    return isNetworkFileSystem(type) ? type : QString();
}

bool DataFolder::isNetworkFileSystem(const QString& type)
{
    static const QStringList prefixes{
        QStringLiteral("nfs"),  QStringLiteral("cifs"),        QStringLiteral("smb"),       QStringLiteral("ncp"),
        QStringLiteral("afs"),  QStringLiteral("coda"),        QStringLiteral("9p"),        QStringLiteral("ceph"),
        QStringLiteral("glusterfs"), QStringLiteral("lustre"), QStringLiteral("davfs"),     QStringLiteral("fuse.sshfs"),
        QStringLiteral("fuse.glusterfs"), QStringLiteral("fuse.cephfs"), QStringLiteral("fuse.davfs"),
    };
    const QString t = type.toLower();
    for (const QString& p : prefixes) {
        if (t.startsWith(p))
            return true;
    }
    return false;
}
