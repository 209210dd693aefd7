#include "DataFolder.h"

#include "EmbeddedConnection.h"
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

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

const QString DataFolder::kLockFile = QStringLiteral("quelcare.lock");

namespace {

// A file placed in a folder whose group may write there gets the same rights
// for that group (and the folder's group): the users of one computer who
// share the folder through its group can all open what any of them made.
void shareWithFolderGroup(int fd, const QString& folder)
{
    struct stat dir {};
    struct stat file {};
    if (::stat(QFile::encodeName(folder).constData(), &dir) != 0 || ::fstat(fd, &file) != 0
        || file.st_uid != ::geteuid())
        return;
    mode_t mode = file.st_mode & 07777;
    if (dir.st_mode & S_IRGRP)
        mode |= S_IRGRP;
    if (dir.st_mode & S_IWGRP)
        mode |= S_IRGRP | S_IWGRP;
    if (file.st_gid != dir.st_gid && (dir.st_mode & S_IWGRP))
        (void)::fchown(fd, uid_t(-1), dir.st_gid);
    if (mode != (file.st_mode & 07777))
        (void)::fchmod(fd, mode);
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
// holds until it ends, and the file that says its set is whole and is to
// take the folder's place ("replace" or "new").
const QString kBuildFolders = QStringLiteral(".building-*");
const QString kBuilderLock = QStringLiteral("builder.lock");
const QString kWhole = QStringLiteral("whole");

// Each workstation with the folder open holds one byte of every database
// file, far past any data and apart from the bytes SQLite locks, so the two
// never meet (an flock would: a network file system turns it into a lock of
// the whole file). The lock belongs to the open file, not the process, so two
// folders open in one process hold apart as two processes do.
constexpr off_t kHeldByte = off_t(1) << 62;

struct flock heldByte(short type)
{
    struct flock l {};
    l.l_type = type;
    l.l_whence = SEEK_SET;
    l.l_start = kHeldByte;
    l.l_len = 1;
    return l;
}

QString where(const QString& folder)
{
    return QDir::toNativeSeparators(QDir(folder).absolutePath());
}

QString errorText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

QByteArray native(const QString& file)
{
    return QFile::encodeName(file);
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

// "owner root, group staff, rw-r-----"
QString rightsOf(const QString& file)
{
    struct stat st {};
    if (::stat(native(file).constData(), &st) != 0)
        return errorText();
    QString bits;
    const char letters[] = "rwxrwxrwx";
    for (int i = 0; i < 9; ++i)
        bits += (st.st_mode & (0400 >> i)) ? QLatin1Char(letters[i]) : QLatin1Char('-');
    return QStringLiteral("owner %1, group %2, %3").arg(userName(st.st_uid), groupName(st.st_gid), bits);
}

QString thisUser()
{
    return userName(::geteuid());
}

// The database files as found, by what is wrong with them.
struct Found {
    QStringList missing;
    QStringList empty;
    QStringList unreadable;
    QStringList readOnly;
    QList<QPair<QString, QString>> inTheWay;  // the name, and what is there instead
    QList<QPair<QString, QString>> damaged;   // the name, and how
    QMap<quint32, QStringList> marks;         // the files by the build that made them
};

Found filesIn(const QString& path)
{
    const QDir dir(path);
    Found found;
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
            if (holdsTables(name))
                found.empty.append(name);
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
    "Quelcare needs the right to read and write every database file and to write in the data folder itself, where "
    "a save keeps its journal. Give this user those rights, or share the folder through a group as the README "
    "says.");

// "User nobody may not write the database files QEL.db, BILLING.db in /x (owner root, group root, rw-r--r--)."
QString rightsProblem(const QString& path, const char* right, const QStringList& names)
{
    QMap<QString, QStringList> byRights;
    for (const QString& name : names)
        byRights[rightsOf(QDir(path).filePath(name))].append(name);
    QStringList parts;
    for (auto it = byRights.cbegin(); it != byRights.cend(); ++it)
        parts.append(QStringLiteral("%1 (%2)").arg(it.value().join(QStringLiteral(", ")), it.key()));
    return QStringLiteral("User %1 may not %2 the database %3 %4 in %5.")
        .arg(thisUser(), QLatin1String(right), plural(names.size(), "file", "files"),
             parts.join(QStringLiteral("; ")), where(path));
}

QString folderRightsProblem(const QString& path)
{
    return QStringLiteral("User %1 may not write in the data folder %2 (%3).").arg(thisUser(), where(path), rightsOf(path));
}

bool mayWriteIn(const QString& path)
{
    return ::access(native(path).constData(), W_OK | X_OK) == 0;
}

// Why the files cannot be opened as they are, with what to do about it; an
// empty problem when they can.
struct Refusal {
    QString problem;
    QString advice;
    QStringList lost;
};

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

Refusal lostProblem(const QString& path, const Found& found)
{
    const QString at = where(path);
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
        return {rightsProblem(path, "read", found.unreadable), kRightsAdvice, {}};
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
    return QStringLiteral("The data in %1 is read-only (%2): changes could not be saved.")
        .arg(where(path), found.readOnly.isEmpty() ? QStringLiteral("the folder") : found.readOnly.join(QStringLiteral(", ")));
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

// Makes what was renamed in the folder last through a power cut.
void syncFolder(const QString& path)
{
    const int fd = ::open(native(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

bool syncFile(const QString& file)
{
    const int fd = ::open(native(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// Moves a whole set from its build folder into the folder: what SQLite kept
// beside an old file goes first (it belongs to the old set; beside a new
// file it would be played into it), then each file that is still to come.
QString moveSetIn(const QString& path, const QString& work, bool replace)
{
    const QDir dir(path);
    const QDir from(work);
    QStringList coming;
    for (const QString& name : DataFolder::files()) {
        if (QFileInfo::exists(from.filePath(name)))
            coming.append(name);
    }
    for (const QString& name : std::as_const(coming)) {
        for (const QString& companion : companionsOf(dir.filePath(name))) {
            struct stat st {};
            if (::lstat(native(companion).constData(), &st) == 0 && ::unlink(native(companion).constData()) != 0)
                return QStringLiteral("%1 cannot be removed: %2").arg(QDir::toNativeSeparators(companion), errorText());
        }
    }
    for (const QString& name : std::as_const(coming)) {
        const QByteArray source = native(from.filePath(name));
        const QByteArray target = native(dir.filePath(name));
        // a first build puts nothing over a file another process put there
        const int moved = replace ? ::rename(source.constData(), target.constData())
                                  : ::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE);
        if (moved != 0)
            return QStringLiteral("The database file %1 cannot be put in %2: %3").arg(name, where(path), errorText());
    }
    syncFolder(path);
    QDir(work).removeRecursively();
    return QString();
}

// Why a rebuild cannot replace the files as they are (what is in the way, or
// a right this user lacks), with the advice; empty when it can.
Refusal blockingRebuild(const QString& path)
{
    const QString at = where(path);
    const QString cannot = QStringLiteral("The demo database in %1 cannot be replaced: %2 Nothing was changed.");
    if (!mayWriteIn(path))
        return {cannot.arg(at, folderRightsProblem(path)), kRightsAdvice, {}};
    const Found found = filesIn(path);
    struct stat dir {};
    const bool sticky = ::stat(native(path).constData(), &dir) == 0 && (dir.st_mode & S_ISVTX);
    QStringList said;
    QStringList names;
    for (const QString& name : DataFolder::files()) {
        const QString file = QDir(path).filePath(name);
        struct stat st {};
        if (::lstat(native(file).constData(), &st) != 0)
            continue;
        QString what;
        if (S_ISLNK(st.st_mode))
            what = QStringLiteral("is a link to %1").arg(QDir::toNativeSeparators(QFileInfo(file).symLinkTarget()));
        else if (S_ISDIR(st.st_mode))
            what = QStringLiteral("is a folder");
        else if (!S_ISREG(st.st_mode))
            what = QStringLiteral("is no file");
        else if (sticky && ::geteuid() != 0 && st.st_uid != ::geteuid() && dir.st_uid != ::geteuid())
            what = QStringLiteral("belongs to %1, and the folder lets only a file's owner replace it").arg(userName(st.st_uid));
        if (what.isEmpty())
            continue;
        said.append(QStringLiteral("%1 there %2.").arg(name, what));
        names.append(name);
    }
    if (!said.isEmpty())
        return {cannot.arg(at, said.join(QLatin1Char(' '))),
                QStringLiteral("Move %1 away, then start with --rebuild-demo again.").arg(plural(names.size(), "it", "them")),
                names};
    if (!found.unreadable.isEmpty())
        return {cannot.arg(at, rightsProblem(path, "read", found.unreadable)
                                   + QStringLiteral(" Whether another workstation has them open cannot be told.")),
                kRightsAdvice, {}};
    return {};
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

QString DataFolder::readOnlyProblem(const QString& path)
{
    return readOnlyText(path, filesIn(path));
}

DataFolder::Look DataFolder::lookUnlocked() const
{
    const QString at = where(path_);
    const Found found = filesIn(path_);
    const QFileInfo info(at);
    if (found.missing.size() == files().size()) {
        if (info.exists() && !mayWriteIn(path_))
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
    if (!lost.problem.isEmpty())
        return {State::Refused, lost.problem, lost.lost, lost.advice};
    if (!found.readOnly.isEmpty())
        return {State::Refused, rightsProblem(path_, "write", found.readOnly), {}, kRightsAdvice};
    if (!mayWriteIn(path_))
        return {State::Refused, folderRightsProblem(path_), {}, kRightsAdvice};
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

void DataFolder::finishPlacing()
{
    for (const QString& folder : buildFolders(path_)) {
        QFile whole(QDir(folder).filePath(kWhole));
        if (!whole.open(QIODevice::ReadOnly))
            continue;
        Lock builder(QDir(folder).filePath(kBuilderLock));
        if (!builder.openFile() || builder.tryTake(Lock::Exclusive) != Lock::Taken)
            continue;  // its builder is still placing it
        const bool replace = whole.readAll().startsWith("replace");
        quint32 mark = 0;
        for (const QString& name : files()) {
            if (QFileInfo::exists(QDir(folder).filePath(name)))
                mark = markOf(QDir(folder).filePath(name));
        }
        if (moveSetIn(path_, folder, replace).isEmpty())
            recordSet(mark);
    }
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
    // a folder not whole before any wait, and whole after it, was built by another
    const bool readyBefore = lookUnlocked().state == State::Ready;
    const QString cannotMake = makeFolder(path_);
    if (!cannotMake.isEmpty()) {
        o.outcome = Opening::BuildFailed;
        o.problem = cannotMake;
        return o;
    }
    auto refuse = [&](Opening::Outcome outcome, const QString& problem) {
        letGoOfFiles();
        lock_->release();
        o.outcome = outcome;
        o.problem = problem;
        return o;
    };
    const auto lockFailed = [&](const QString& why) {
        return QStringLiteral("The data folder %1 cannot be locked: %2").arg(where(path_), why);
    };
    if (!lock_->openFile()) {
        o.look = lookUnlocked();
        return refuse(Opening::Refused, o.look.state == State::Refused ? o.look.problem : lockFailed(lock_->error()));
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
    // a placing cut short is finished before anybody reads the folder
    bool unfinished = false;
    for (const QString& folder : buildFolders(path_))
        unfinished = unfinished || QFileInfo::exists(QDir(folder).filePath(kWhole));
    if (unfinished) {
        lock_->release();
        if (!take(Lock::Exclusive))
            return refuse(Opening::Refused, lockFailed(lock_->error()));
        finishPlacing();
        lock_->release();
        if (!take(Lock::Shared))
            return refuse(Opening::Refused, lockFailed(lock_->error()));
    }
    o.look = lookUnlocked();
    if (!rebuild && o.look.state == State::Ready)
        return holdOpen(Opening::Opened);
    if (!rebuild && o.look.state == State::Refused)
        return refuse(Opening::Refused, o.look.problem);

    // To build, the lock alone; whoever got it first may have built meanwhile.
    lock_->release();
    if (!take(Lock::Exclusive))
        return refuse(Opening::Refused, lockFailed(lock_->error()));
    o.look = lookUnlocked();
    if (!rebuild && o.look.state == State::Ready)
        return holdOpen(Opening::Opened);
    if (!rebuild && o.look.state == State::Refused)
        return refuse(Opening::Refused, o.look.problem);
    if (rebuild) {
        const Refusal blocked = blockingRebuild(path_);
        if (!blocked.problem.isEmpty()) {
            o.look = {State::Refused, blocked.problem, blocked.lost, blocked.advice};
            return refuse(Opening::Refused, blocked.problem);
        }
        // nobody takes a hold while this one has the lock alone
        for (const QString& name : files()) {
            if (holdOn(QDir(path_).filePath(name)) != Hold::Free)
                return refuse(Opening::InUse,
                              QStringLiteral("The databases in %1 are open on another workstation.").arg(where(path_)));
        }
    }

    const QString failed = build(fill, rebuild);
    if (!failed.isEmpty())
        return refuse(Opening::BuildFailed, failed);
    o.look = lookUnlocked();
    return holdOpen(Opening::Built);
}

QString DataFolder::build(const Fill& fill, bool replace)
{
    const QString at = where(path_);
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
    QTemporaryDir work(QDir(path_).filePath(QStringLiteral(".building-XXXXXX")));
    if (!work.isValid())
        return QStringLiteral("No database can be made in %1: %2").arg(at, work.errorString());
    Lock own(QDir(work.path()).filePath(kBuilderLock));
    if (!own.openFile() || own.tryTake(Lock::Exclusive) != Lock::Taken)
        return QStringLiteral("No database can be made in %1: %2").arg(at, own.error());
    // the mark every file of this set carries
    const quint32 mark = QRandomGenerator::system()->bounded(1u, 0x7fffffffu);
    try {
        auto connection = EmbeddedConnection::create(work.path());
        fill(*connection);
        for (const QString& database : tsql::databases()) {
            const QString pragma = QStringLiteral("PRAGMA \"%1\".application_id = %2").arg(tsql::sqliteSchema(database)).arg(mark);
            if (sqlite3_exec(connection->handle(), pragma.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
                throw DbError(sqlite3_extended_errcode(connection->handle()), QStringLiteral("Embedded server"),
                              QString::fromUtf8(sqlite3_errmsg(connection->handle())));
        }
    } catch (const DbError& e) {
        // the words a save uses, not SQLite's
        if ((e.number() & 0xff) == SQLITE_FULL)
            return fullDescription();
        return describeError(e);
    } catch (const std::exception& e) {
        return describeError(e);
    }
    for (const QString& name : files()) {
        const int fd = ::open(native(QDir(work.path()).filePath(name)).constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            shareWithFolderGroup(fd, path_);
            ::close(fd);
        }
    }
    return placeBuilt(work, replace);
}

QString DataFolder::placeBuilt(QTemporaryDir& built, bool replace)
{
    const QString work = built.path();
    const QString at = where(path_);
    if (!replace) {
        for (const QString& name : files()) {
            struct stat st {};
            if (::lstat(native(QDir(path_).filePath(name)).constData(), &st) == 0)
                return QStringLiteral("The database file %1 cannot be put in %2: another program put one there "
                                      "meanwhile.").arg(name, at);
        }
    } else {
        const Refusal blocked = blockingRebuild(path_);
        if (!blocked.problem.isEmpty())
            return blocked.problem;
    }
    // From here the new set takes the folder's place, also when this program
    // is cut short: the next opening finishes the move.
    const QString whole = QDir(work).filePath(kWhole);
    {
        QFile marker(whole);
        if (!marker.open(QIODevice::WriteOnly) || marker.write(replace ? "replace\n" : "new\n") <= 0 || !marker.flush())
            return QStringLiteral("No database can be made in %1: %2").arg(at, marker.errorString());
    }
    for (const QString& name : files())
        syncFile(QDir(work).filePath(name));
    if (!syncFile(whole))
        return QStringLiteral("No database can be made in %1: %2").arg(at, errorText());
    syncFolder(work);
    // a replacing cut short is finished by the next opening
    built.setAutoRemove(!replace);
    const QString failed = moveSetIn(path_, work, replace);
    if (!failed.isEmpty()) {
        if (!replace) {
            // nothing was put over another's file: what this build moved in goes again
            for (const QString& name : files()) {
                if (!QFileInfo::exists(QDir(work).filePath(name)))
                    ::unlink(native(QDir(path_).filePath(name)).constData());
            }
            ::unlink(native(whole).constData());
        }
        return failed;
    }
    recordSet(markOf(QDir(path_).filePath(files().first())));
    return QString();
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
