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

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

const QString DataFolder::kLockFile = QStringLiteral("quelcare.lock");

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

    const QString& error() const { return error_; }

private:
    QString file_;
    int fd_ = -1;
    QString error_;
};

namespace {

// The private folders of builders, and the file inside each that its builder
// holds until it ends.
const QString kBuildFolders = QStringLiteral(".building-*");
const QString kBuilderLock = QStringLiteral("builder.lock");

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

// The database files as found, by what is wrong with them.
struct Found {
    QStringList missing;
    QStringList empty;
    QStringList readOnly;
};

Found filesIn(const QString& path)
{
    const QDir dir(path);
    Found found;
    for (const QString& name : DataFolder::files()) {
        const QFileInfo file(dir.filePath(name));
        if (!file.exists())
            found.missing.append(name);
        else if (file.size() == 0 && holdsTables(name))
            found.empty.append(name);
        else if (!file.isWritable())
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

// Missing files a build that was ended left in its private folder: they are
// whole (a build moves its files in only once they are), and are named.
QString leftInBuildFolder(const QString& path, const QStringList& missing)
{
    for (const QString& folder : buildFolders(path)) {
        QStringList there;
        for (const QString& name : missing) {
            if (QFileInfo::exists(QDir(folder).filePath(name)))
                there.append(name);
        }
        if (there.isEmpty())
            continue;
        const QString what = there.size() == missing.size() ? QString::fromLatin1(there.size() == 1 ? "it" : "them")
                                                             : there.join(QStringLiteral(", "));
        return QStringLiteral(" A build that did not finish left %1 in %2.").arg(what, QDir::toNativeSeparators(folder));
    }
    return QString();
}

QString lostProblem(const QString& path, const Found& found)
{
    const QString at = where(path);
    if (!found.empty.isEmpty())
        return filesPhrase(found.empty, "The database file %1 in %2 is empty.", "The database files %1 in %2 are empty.")
            .arg(at);
    if (!found.missing.isEmpty())
        return filesPhrase(found.missing, "The database file %1 is missing from %2.",
                           "The database files %1 are missing from %2.")
                   .arg(at)
               + leftInBuildFolder(path, found.missing);
    return QString();
}

QString readOnlyText(const QString& path, const Found& found)
{
    return QStringLiteral("The data in %1 is read-only (%2): changes could not be saved.")
        .arg(where(path), found.readOnly.isEmpty() ? QStringLiteral("the folder") : found.readOnly.join(QStringLiteral(", ")));
}

// True when another workstation holds the database file (or it cannot be told).
bool heldByAnother(const QString& file)
{
    // Opened only to ask: closing it would drop SQLite's locks of this
    // process on the file, and a rebuild has no connection to it.
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno != ENOENT;
    struct flock l = heldByte(F_WRLCK);
    const bool asked = ::fcntl(fd, F_OFD_GETLK, &l) == 0;
    ::close(fd);
    return !asked || l.l_type != F_UNLCK;
}

// Makes what was renamed in the folder last through a power cut.
void syncFolder(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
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

QString DataFolder::lostFiles(const QString& path)
{
    return lostProblem(path, filesIn(path));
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
        if (info.exists() && !info.isWritable())
            return {State::Refused, QStringLiteral("The data folder %1 is read-only: no database can be made there.").arg(at), {}};
        return {State::Fresh, QString(), {}};
    }
    // one file gone or emptied beside the others would come back empty: class
    // and category lists lost beside patients who still hold case numbers
    const QString lost = lostProblem(path_, found);
    if (!lost.isEmpty())
        return {State::Refused, lost, found.empty.isEmpty() ? found.missing : found.empty};
    if (!found.readOnly.isEmpty() || !info.isWritable())
        return {State::Refused, readOnlyText(path_, found), {}};
    return {State::Ready, QString(), {}};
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
        const int fd = ::open(QFile::encodeName(QDir(path_).filePath(name)).constData(), O_RDONLY | O_CLOEXEC);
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

DataFolder::Opening DataFolder::open(const Fill& fill, bool rebuild, const Waiting& waiting)
{
    const QString at = where(path_);
    Opening o;
    // a folder not whole before any wait, and whole after it, was built by another
    const bool readyBefore = lookUnlocked().state == State::Ready;
    if (!QDir().mkpath(path_)) {
        o.outcome = Opening::BuildFailed;
        o.problem = QStringLiteral("The folder %1 cannot be created.").arg(at);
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
        return QStringLiteral("The data folder %1 cannot be locked: %2").arg(at, why);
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
                               "this one waits for it, then opens them.").arg(at));
    };
    // Ready as it is: held open under the lock, so no rebuild comes between.
    auto holdOpen = [&](Opening::Outcome outcome) {
        const QString failed = holdFiles();
        if (!failed.isEmpty())
            return refuse(Opening::Refused, lockFailed(failed));
        lock_->release();
        o.outcome = outcome;
        o.builtElsewhere = outcome == Opening::Opened && !readyBefore;
        return o;
    };

    if (!lock_->take(Lock::Shared, tell))
        return refuse(Opening::Refused, lockFailed(lock_->error()));
    o.look = lookUnlocked();
    if (!rebuild && o.look.state == State::Ready)
        return holdOpen(Opening::Opened);
    const bool writable = QFileInfo(path_).isWritable();
    if (o.look.state == State::Refused && !(rebuild && writable))
        return refuse(Opening::Refused, o.look.problem);

    // To build, the lock alone; whoever got it first may have built meanwhile.
    lock_->release();
    if (!lock_->take(Lock::Exclusive, tell))
        return refuse(Opening::Refused, lockFailed(lock_->error()));
    o.look = lookUnlocked();
    if (!rebuild && o.look.state == State::Ready)
        return holdOpen(Opening::Opened);
    if (o.look.state == State::Refused && !(rebuild && writable))
        return refuse(Opening::Refused, o.look.problem);
    if (rebuild) {
        // nobody takes a hold while this one has the lock alone
        for (const QString& name : files()) {
            if (heldByAnother(QDir(path_).filePath(name)))
                return refuse(Opening::InUse,
                              QStringLiteral("The databases in %1 are open on another workstation.").arg(at));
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
    // What builders that ended before their move left (each holds its own
    // folder while it lives; none but this one builds now, unless the lock
    // file was deleted under a build).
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
    try {
        auto connection = EmbeddedConnection::create(work.path());
        fill(*connection);
    } catch (const std::exception& e) {
        return describeError(e);
    }
    const QDir dir(path_);
    if (replace) {
        for (const QString& name : files()) {
            for (const QString& file : QStringList{name} + companionsOf(name)) {
                if (QFile::exists(dir.filePath(file)) && !QFile::remove(dir.filePath(file)))
                    return QStringLiteral("The database file %1 in %2 cannot be replaced.").arg(file, at);
            }
        }
    }
    QStringList placed;
    for (const QString& name : files()) {
        // a rename never replaces a file: what another process put here stays
        if (!QFile::rename(QDir(work.path()).filePath(name), dir.filePath(name))) {
            for (const QString& mine : std::as_const(placed))
                QFile::remove(dir.filePath(mine));
            return QStringLiteral("The database file %1 cannot be put in %2.").arg(name, at);
        }
        placed.append(name);
    }
    syncFolder(path_);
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
