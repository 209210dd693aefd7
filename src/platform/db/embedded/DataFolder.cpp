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

const QString DataFolder::kInUseLock = QStringLiteral("in-use.lock");
const QString DataFolder::kBuildLock = QStringLiteral("build.lock");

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

    // Waits while another holds the lock the other way, calling waiting once.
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

QString where(const QString& folder)
{
    return QDir::toNativeSeparators(QDir(folder).absolutePath());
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

} // namespace

DataFolder::DataFolder(const QString& path)
    : path_(QDir(path).absolutePath()),
      inUse_(std::make_unique<Lock>(QDir(path_).filePath(kInUseLock))),
      building_(std::make_unique<Lock>(QDir(path_).filePath(kBuildLock)))
{
}

DataFolder::~DataFolder() = default;

QStringList DataFolder::files()
{
    QStringList files;
    for (const QString& database : tsql::databases())
        files.append(database + QStringLiteral(".db"));
    return files;
}

DataFolder::Look DataFolder::lookUnlocked() const
{
    const QDir dir(path_);
    const QString at = where(path_);
    QStringList missing;
    QStringList empty;
    QStringList readOnly;
    for (const QString& name : files()) {
        const QFileInfo file(dir.filePath(name));
        if (!file.exists())
            missing.append(name);
        else if (file.size() == 0 && holdsTables(name))
            empty.append(name);
        else if (!file.isWritable())
            readOnly.append(name);
    }
    const QFileInfo info(at);
    if (missing.size() == files().size()) {
        if (info.exists() && !info.isWritable())
            return {State::Refused, QStringLiteral("The data folder %1 is read-only: no database can be made there.").arg(at)};
        return {State::Fresh, QString()};
    }
    // one file gone or emptied beside the others would come back empty: class
    // and category lists lost beside patients who still hold case numbers
    if (!empty.isEmpty())
        return {State::Refused, QStringLiteral("The database file %1 in %2 is empty.").arg(empty.join(QStringLiteral(", ")), at), true};
    if (!missing.isEmpty())
        return {State::Refused,
                QStringLiteral("The database file %1 is missing from %2.").arg(missing.join(QStringLiteral(", ")), at), true};
    if (!readOnly.isEmpty() || !info.isWritable())
        return {State::Refused,
                QStringLiteral("The data in %1 is read-only (%2): changes could not be saved.")
                    .arg(at, readOnly.isEmpty() ? QStringLiteral("the folder") : readOnly.join(QStringLiteral(", ")))};
    return {State::Ready, QString()};
}

DataFolder::Look DataFolder::look()
{
    if (!QFileInfo(path_).isDir() || !building_->openFile() || !building_->take(Lock::Shared, {}))
        return lookUnlocked();  // nobody can be building where no lock can be taken
    const Look found = lookUnlocked();
    building_->release();
    return found;
}

DataFolder::Opening DataFolder::open(const Fill& fill, bool rebuild, const Waiting& waiting)
{
    const QString at = where(path_);
    Opening o;
    if (!QDir().mkpath(path_)) {
        o.outcome = Opening::BuildFailed;
        o.problem = QStringLiteral("The folder %1 cannot be created.").arg(at);
        return o;
    }
    auto refuse = [&](Opening::Outcome outcome, const QString& problem) {
        building_->release();
        o.outcome = outcome;
        o.problem = problem;
        return o;
    };
    if (!building_->openFile() || !inUse_->openFile()) {
        o.look = lookUnlocked();
        return refuse(Opening::Refused, o.look.state == State::Refused
                                            ? o.look.problem
                                            : QStringLiteral("The data folder %1 cannot be locked: %2")
                                                  .arg(at, building_->error() + inUse_->error()));
    }
    const auto lockFailed = [&] {
        return QStringLiteral("The data folder %1 cannot be locked: %2").arg(at, building_->error() + inUse_->error());
    };
    const auto tell = [&] {
        if (waiting)
            waiting(QStringLiteral("Another workstation is building the databases in %1: "
                                   "this one waits for it, then opens them.").arg(at));
    };
    // Ready as it is: held open under the build lock, so no rebuild comes between.
    auto holdOpen = [&](Opening::Outcome outcome) {
        if (inUse_->tryTake(Lock::Shared) != Lock::Taken)
            return refuse(Opening::Refused, lockFailed());
        building_->release();
        o.outcome = outcome;
        return o;
    };

    if (!building_->take(Lock::Shared, tell))
        return refuse(Opening::Refused, lockFailed());
    o.look = lookUnlocked();
    if (!rebuild && o.look.state == State::Ready)
        return holdOpen(Opening::Opened);
    const bool writable = QFileInfo(path_).isWritable();
    if (o.look.state == State::Refused && !(rebuild && writable))
        return refuse(Opening::Refused, o.look.problem);

    // To build, the build lock alone; whoever got it first may have built meanwhile.
    building_->release();
    if (!building_->take(Lock::Exclusive, tell))
        return refuse(Opening::Refused, lockFailed());
    o.look = lookUnlocked();
    if (!rebuild && o.look.state == State::Ready)
        return holdOpen(Opening::Opened);
    if (o.look.state == State::Refused && !(rebuild && writable))
        return refuse(Opening::Refused, o.look.problem);
    if (rebuild && inUse_->tryTake(Lock::Exclusive) != Lock::Taken)
        return refuse(Opening::InUse,
                      QStringLiteral("The databases in %1 are open on another workstation.").arg(at));

    const QString failed = build(fill, rebuild);
    if (!failed.isEmpty()) {
        inUse_->release();
        return refuse(Opening::BuildFailed, failed);
    }
    o.look = lookUnlocked();
    return holdOpen(Opening::Built);
}

QString DataFolder::build(const Fill& fill, bool replace)
{
    const QString at = where(path_);
    // Private until whole: nobody looking at the folder sees a half-made set,
    // and a failure takes away this folder alone.
    QTemporaryDir work(QDir(path_).filePath(QStringLiteral(".building-XXXXXX")));
    if (!work.isValid())
        return QStringLiteral("No database can be made in %1: %2").arg(at, work.errorString());
    try {
        auto connection = EmbeddedConnection::open(work.path());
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
