// The data folder's life inside one program: opening it while other
// workstations read, an opening held up past the wait, a build another
// workstation waits for, and a build that fails.
#include "platform/db/embedded/DataFolder.h"
#include "platform/db/embedded/EmbeddedConnection.h"
#include "platform/db/embedded/TsqlRewriter.h"
#include "support/EmbeddedServer.h"
#include "support/Workstations.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <atomic>
#include <functional>
#include <future>
#include <thread>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Called with each file this program syncs, while a test watches.
std::atomic<std::function<void(int)>*> gSyncWatch{nullptr};

} // namespace

// Every fsync of the test program passes here on its way to the system.
extern "C" int fsync(int fd)
{
    if (auto* watch = gSyncWatch.load())
        (*watch)(fd);
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace {

// A read held on every database file of the folder.
QStringList everyFile()
{
    QStringList catalogues;
    for (const QString& database : tsql::databases())
        catalogues.append(database + QStringLiteral("..sqlite_master"));
    return catalogues;
}

// In order, so two lists compare.
QStringList sortedList(QStringList names)
{
    names.sort();
    return names;
}

QStringList entriesOf(const QString& folder)
{
    return sortedList(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

QString scalar(Connection& c, const QString& statement, const QVariantList& values = {})
{
    Recordset rs = c.open(sql(statement, values));
    return rs.eof() ? QStringLiteral("<no row>") : rs.text(0);
}

void fillSmall(EmbeddedConnection& c)
{
    DemoData::generate(c, EmbeddedServer::defaultOptions());
}

} // namespace

TEST(DataFolderOpening, AConnectionOpensWhileAnotherHoldsAReadOnEveryFile)
{
    SharedDataFolder folder;
    auto reader = folder.connect();
    HeldRead read(*reader, everyFile());
    BusyWaits waits;  // an opening that met the read would give up at once
    std::unique_ptr<EmbeddedConnection> opened;
    EXPECT_EQ(errorOf([&] { opened = folder.connect(); }), QString());
    EXPECT_EQ(waits.count(), 0);
    ASSERT_TRUE(opened);
    EXPECT_EQ(scalar(*opened, QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbHospitalInfo")), QStringLiteral("1"));
}

TEST(DataFolderOpening, AnOpeningThatMustChangeTheSchemaAndIsHeldUpSaysTheLogOnCannotGoOn)
{
    SharedDataFolder folder;
    {
        auto reader = folder.connect();
        // the files as an earlier version of the program left them
        ASSERT_EQ(sqlite3_exec(reader->handle(), "PRAGMA main.user_version = 0", nullptr, nullptr, nullptr), SQLITE_OK);
        HeldRead read(*reader, everyFile());
        BusyWaits waits;
        EXPECT_EQ(errorOf([&] { folder.connect(); }), EmbeddedConnection::openingBusyDescription());
        EXPECT_GT(waits.count(), 0);
    }
    // once the other lets go, the schema is brought up to date and marked
    auto opened = folder.connect();
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(opened->handle(), "PRAGMA main.user_version", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_NE(sqlite3_column_int(st, 0), 0);
    sqlite3_finalize(st);
}

TEST(DataFolderOpening, AWorkstationWaitsForAnothersBuildAndOpensWhatItBuilt)
{
    QTemporaryDir temp;
    const QString path = temp.filePath(QStringLiteral("demo"));
    DataFolder builder(path);
    DataFolder other(path);
    std::promise<QString> told;
    std::future<DataFolder::Opening> otherOpening;
    int fills = 0;
    const DataFolder::Opening built = builder.open(
        [&](EmbeddedConnection& c) {
            ++fills;
            // the other workstation starts while this one builds
            otherOpening = std::async(std::launch::async, [&] {
                return other.open([&](EmbeddedConnection&) { ++fills; }, false,
                                  [&](const QString& why) { told.set_value(why); });
            });
            // it looks only once the build is whole
            EXPECT_TRUE(told.get_future().get().contains(QStringLiteral("Another workstation is building")));
            fillSmall(c);
        },
        false);
    EXPECT_EQ(built.outcome, DataFolder::Opening::Built);
    EXPECT_EQ(otherOpening.get().outcome, DataFolder::Opening::Opened);
    EXPECT_EQ(fills, 1);
}

TEST(DataFolderOpening, AFailedBuildTakesAwayOnlyWhatItMade)
{
    QTemporaryDir temp;
    const QString path = temp.filePath(QStringLiteral("demo"));
    ASSERT_TRUE(QDir().mkpath(path));
    auto write = [&](const QString& name) {
        QFile f(QDir(path).filePath(name));
        return f.open(QIODevice::WriteOnly) && f.write("another's") > 0;
    };
    ASSERT_TRUE(write(QStringLiteral("notes.txt")));
    auto failing = [&](EmbeddedConnection& c) {
        fillSmall(c);
        write(QStringLiteral("meanwhile.txt"));  // another process writes beside the build
        throw DbError(2627, QStringLiteral("Embedded server"), QStringLiteral("the demo set cannot be made"));
    };
    const QStringList before = sortedList({DataFolder::kLockFile, QStringLiteral("meanwhile.txt"),
                                           QStringLiteral("notes.txt")});
    {
        SCOPED_TRACE("a new folder");
        DataFolder folder(path);
        const DataFolder::Opening failed = folder.open(failing, false);
        EXPECT_EQ(failed.outcome, DataFolder::Opening::BuildFailed);
        EXPECT_EQ(failed.problem, QStringLiteral("the demo set cannot be made"));
        EXPECT_EQ(entriesOf(path), before);
        EXPECT_EQ(DataFolder(path).look().state, DataFolder::State::Fresh);
    }
    {
        SCOPED_TRACE("a rebuild");
        auto first = std::make_unique<DataFolder>(path);
        ASSERT_EQ(first->open(fillSmall, false).outcome, DataFolder::Opening::Built);
        const QString stored = QStringLiteral("99000778");
        EmbeddedConnection::open(path)->execute(
            sql(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES (?, 'KEPT', 'STILL')"), {stored}));
        first.reset();  // the workstation ends
        DataFolder rebuilding(path);
        EXPECT_EQ(rebuilding.open(failing, true).outcome, DataFolder::Opening::BuildFailed);
        EXPECT_EQ(entriesOf(path), sortedList(before + DataFolder::files()));
        EXPECT_EQ(scalar(*EmbeddedConnection::open(path),
                         QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbMaster WHERE HospNum = ?"), {stored}),
                  QStringLiteral("1"));
    }
}

TEST(DataFolderOpening, ABuildClearsWhatEndedBuildsLeftAndLeavesALiveBuilderAlone)
{
    QTemporaryDir temp;
    const QString path = temp.filePath(QStringLiteral("demo"));
    auto buildFolders = [&] {
        return sortedList(QDir(path).entryList({QStringLiteral(".building-*")}, QDir::Dirs | QDir::Hidden));
    };
    BuildUnderWay live(path, fillSmall);  // a build under way...
    const QStringList liveFolder = buildFolders();
    ASSERT_EQ(liveFolder.size(), 1);
    // ...one that was killed before its move, and the lock file deleted by hand
    const QString ended = QDir(path).filePath(QStringLiteral(".building-Ended1"));
    ASSERT_TRUE(QDir().mkpath(ended));
    QFile left(QDir(ended).filePath(QStringLiteral("QEL.db")));
    ASSERT_TRUE(left.open(QIODevice::WriteOnly) && left.write("a set never moved in") > 0);
    left.close();
    ASSERT_TRUE(QFile::remove(QDir(path).filePath(DataFolder::kLockFile)));

    DataFolder later(path);
    EXPECT_EQ(later.open(fillSmall, false).outcome, DataFolder::Opening::Built);
    EXPECT_EQ(buildFolders(), liveFolder);
    // the live builder finds a set in place and puts nothing over it
    EXPECT_EQ(live.outcome().outcome, DataFolder::Opening::BuildFailed);
    EXPECT_EQ(entriesOf(path), sortedList(DataFolder::files() + QStringList{DataFolder::kLockFile}));
}

TEST(DataFolderOpening, TheFolderIsSyncedOnceTheNewSetIsMovedIn)
{
    QTemporaryDir temp;
    const QString path = temp.filePath(QStringLiteral("demo"));
    ASSERT_TRUE(QDir().mkpath(path));
    struct stat folderId {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &folderId), 0);
    int syncedWhole = 0;  // the folder synced while all its files were in it
    std::function<void(int)> watch = [&](int fd) {
        struct stat synced {};
        if (::fstat(fd, &synced) != 0 || synced.st_dev != folderId.st_dev || synced.st_ino != folderId.st_ino)
            return;
        bool whole = true;
        for (const QString& name : DataFolder::files())
            whole = whole && QFile::exists(QDir(path).filePath(name));
        syncedWhole += whole ? 1 : 0;
    };
    gSyncWatch = &watch;
    DataFolder folder(path);
    const DataFolder::Opening built = folder.open(fillSmall, false);
    gSyncWatch = nullptr;
    EXPECT_EQ(built.outcome, DataFolder::Opening::Built);
    EXPECT_EQ(syncedWhole, 1);
}

TEST(DataFolderOpening, AFolderOnANetworkFileSystemIsNamedAndOneOnALocalDiskIsNot)
{
    const struct {
        const char* type;
        bool network;
    } cases[] = {{"nfs", true},   {"nfs4", true},   {"cifs", true},  {"smb3", true},      {"fuse.sshfs", true},
                 {"9p", true},    {"ext4", false},  {"xfs", false},  {"btrfs", false},    {"tmpfs", false},
                 {"overlay", false}, {"fuseblk", false}, {"zfs", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(DataFolder::isNetworkFileSystem(QString::fromLatin1(c.type)), c.network);
    }
    QTemporaryDir local;
    EXPECT_EQ(DataFolder(local.filePath(QStringLiteral("not/yet"))).networkFileSystem(), QString());
}
