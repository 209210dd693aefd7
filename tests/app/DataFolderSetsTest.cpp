// A data folder holds one whole set of database files, made by one build:
// a rebuild replaces it whole or not at all, however the program is cut
// short; whatever names the folder holds it against a rebuild; and every
// refusal names its real cause, with advice that leads to a whole set.
// The program itself is started, as a user starts it.
#include "platform/db/DbError.h"
#include "platform/db/embedded/DataFolder.h"
#include "platform/db/embedded/EmbeddedConnection.h"
#include "support/EmbeddedServer.h"
#include "support/Programs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <grp.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kPassword = QStringLiteral("one-set-58");
const QString kKept = QStringLiteral("99005801");  // a patient the unit stored after the build
constexpr int kNobody = 65534;
constexpr int kDaemon = 1;
constexpr unsigned kSharingGroup = 4258;  // a group of the users who share a folder

// Every run names the data folder and the demo password first; extra arguments go last, so
// rebuildArguments("/h/demo") gives --data-folder /h/demo --demo-password one-set-58
// --rebuild-demo.
QStringList startArguments(const QString& folder, const QStringList& more = {})
{
    return QStringList{QStringLiteral("--data-folder"), folder, QStringLiteral("--demo-password"), kPassword} + more;
}

QStringList rebuildArguments(const QString& folder)
{
    return startArguments(folder, {QStringLiteral("--rebuild-demo")});
}

// Expected messages are compared as exact text, so each path in them goes through the same
// separator conversion the program's messages show. On Linux this leaves the path unchanged.
QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// A folder with a set built by the program, and a patient stored after the build.
void buildWithKeptPatient(const QString& home, const QString& folder)
{
    {
        // The inner scope ends this run object before the insert below, so the patient is stored
        // only after the first start has built the set.
        ProgramRun first(home, startArguments(folder));
        ASSERT_TRUE(first.reachesLogOn()) << first.errors().toStdString();
    }
    // The insert goes through the program's own embedded connection, with PATIENT_DATA..tbMaster
    // naming the database file and then the table. A patient stored after the build is absent from
    // any later build, so its count tells an old set (1) from a new one (0).
    EmbeddedConnection::open(folder)->execute(
        sql(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES (?, 'KEPT', 'STILL')"),
            {kKept}));
}

// How many of the kept patient PATIENT_DATA.db holds, read by SQLite itself.
QString keptIn(const QString& folder)
{
    // The count is read straight from the file rather than through the program's connection, so it
    // reports what is on disk. The result is text, which callers compare with "0" or "1".
    return readFrom(QDir(folder).filePath(QStringLiteral("PATIENT_DATA.db")),
                    QStringLiteral("SELECT count(*) FROM tbMaster WHERE HospNum = '%1'").arg(kKept));
}

// The build marks of the five files, in their order.
QList<quint32> marksIn(const QString& folder)
{
    // Marks are collected in the order DataFolder::files() gives, so two lists from the same
    // folder can be compared element by element with == and !=.
    QList<quint32> marks;
    for (const QString& name : DataFolder::files())
        marks.append(DataFolder::markOf(QDir(folder).filePath(name)));
    return marks;
}

bool oneSet(const QList<quint32>& marks)
{
    // Holds only when the list is non-empty, every mark equals the first, and the first is not
    // zero. For example {7,7,7,7,7} passes, {7,7,9,7,7} fails as a mix of builds, and a list of
    // zeros fails.
    return !marks.isEmpty() && marks.count(marks.first()) == marks.size() && marks.first() != 0;
}

void expectWholeFiles(const QString& folder)
{
    // Each file must pass its integrity check with the text "ok". The trace names the file, so a
    // failure points at the one that is damaged.
    for (const QString& name : DataFolder::files()) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(integrityOf(QDir(folder).filePath(name)), QStringLiteral("ok"));
    }
}

// The home of a test that another user's program reaches: its folders open
// to every user, as a home shared on one computer is.
void openToOthers(const QString& path)
{
    ::chmod(QFile::encodeName(path).constData(), 0755);
}

// The user runs with both uid and gid kNobody. Supplementary groups are empty by default, so this
// user is outside the sharing group unless kSharingGroup is passed.
ProgramRun::As nobody(const QList<unsigned>& groups = {})
{
    ProgramRun::As as;
    as.uid = kNobody;
    as.gid = kNobody;
    as.groups = groups;
    return as;
}

// A second member of the folder's group (user daemon).
ProgramRun::As daemonMember()
{
    // Unlike nobody(), this user always carries kSharingGroup, so it can reach a group folder made
    // by makeGroupFolder.
    ProgramRun::As as;
    as.uid = kDaemon;
    as.gid = kDaemon;
    as.groups = {kSharingGroup};
    return as;
}

// The user with the program's fault library: killed at its Nth removal or rename in the folder.
ProgramRun::As killedAt(ProgramRun::As as, const QString& folder, int step)
{
    // Assigning the list replaces any environment the caller's As held. LD_PRELOAD loads the fault
    // library, QUELCARE_FAULT_FOLDER limits it to this folder, and QUELCARE_KILL_AT gives the step
    // at which the run is killed.
    as.environment = {QStringLiteral("LD_PRELOAD=") + QStringLiteral(QUELCARE_FOLDER_FAULTS),
                      QStringLiteral("QUELCARE_FAULT_FOLDER=") + folder, QStringLiteral("QUELCARE_KILL_AT=%1").arg(step)};
    return as;
}

// A folder the group shares: the group's, writable by it, with the set-group-ID bit.
void makeGroupFolder(const QString& folder)
{
    // mkpath succeeds when the folder already exists as well. The chown and chmod that follow need
    // rights over the folder, which a non-root test run may lack; the ASSERTs stop this helper
    // when they fail.
    ASSERT_TRUE(QDir().mkpath(folder));
    // Uid 0 keeps root as owner, and the group becomes kSharingGroup. The expected messages
    // elsewhere then read "owner root, group <kSharingGroup's name>".
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 0, kSharingGroup), 0);
    // Mode 02770 sets the set-group-ID bit and gives owner and group full rights and others none,
    // which ls shows as drwxrws---. With the bit set, entries made inside take the folder's group.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 02770), 0);
}

QStringList buildFoldersIn(const QString& folder)
{
    // Lists every hidden build folder, whether or not it holds the "whole" marker. Tests use it to
    // check that nothing at all is left behind.
    return QDir(folder).entryList({QStringLiteral(".building-*")}, QDir::Dirs | QDir::Hidden);
}

// The build folders marked to take the folder's place.
QStringList wholeBuildFolders(const QString& folder)
{
    // Only build folders that hold an entry named "whole" count here. A build folder without it
    // holds a set that was never ready and is not expected to take the folder's place.
    QStringList whole;
    for (const QString& left : QDir(folder).entryList({QStringLiteral(".building-*")}, QDir::Dirs | QDir::Hidden)) {
        // QFileInfo::exists accepts a file or a folder named "whole", so either kind of marker
        // counts.
        if (QFileInfo::exists(QDir(QDir(folder).filePath(left)).filePath(QStringLiteral("whole"))))
            whole.append(left);
    }
    return whole;
}

QString finishedPlacing(const QString& folder)
{
    // This is the exact sentence a start prints when it completes a placement that was cut short.
    // Tests count how often it appears, expecting 1 when a whole build folder was left and 0
    // otherwise.
    return QStringLiteral("A rebuild of the demo database in %1 was cut short while it put the new set in place: this "
                          "start put the rest of it in place.")
        .arg(native(folder));
}

QString groupNamed(gid_t gid)
{
    // Messages name the group as ls would. When getgrgid finds no entry for the gid, the number
    // itself stands in, so the expected text still matches on a machine without that group.
    const group* g = ::getgrgid(gid);
    return g ? QString::fromLocal8Bit(g->gr_name) : QString::number(gid);
}

// A path of exactly length characters below base (which has fewer), of folders not yet made.
QString pathOfLength(const QString& base, int length)
{
    // Builds the path from segments so that no single folder name grows too long for the file
    // system. The folders are not created here; callers or the program make them.
    QString path = base;
    // While more than 150 characters remain, a '/' and 100 'a's (101 characters) are added. For a
    // base of 30 and a length of 300: 30 goes to 131, then to 232, where 68 remain.
    while (length - path.size() > 150)
        path += QLatin1Char('/') + QString(100, QLatin1Char('a'));
    // The last segment fills exactly: '/' plus (length − size − 1) 'b's. In the example that is
    // '/' plus 67 'b's, giving 232 + 68 = 300. The loop keeps this segment at 149 characters or
    // fewer.
    return path + QLatin1Char('/') + QString(length - path.size() - 1, QLatin1Char('b'));
}

// The folder mounted read-only over itself while this object lives; why()
// says why it cannot be, where the machine allows no mount.
class ReadOnlyMount {
public:
    // First bind-mounts the folder onto itself, then remounts that bind read-only. A plain bind
    // cannot be made read-only in a single mount call, so two calls are needed.
    explicit ReadOnlyMount(const QString& folder) : folder_(QFile::encodeName(folder))
    {
        // When the bind fails, for example because the process may not mount, why_ holds errno's
        // text and mounted_ stays false, so the destructor leaves the folder alone.
        if (::mount(folder_.constData(), folder_.constData(), nullptr, MS_BIND, nullptr) != 0) {
            why_ = QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        // mounted_ is set before the read-only remount, so a bind whose remount fails is still
        // detached by the destructor. The why_ text set below makes callers skip the test.
        mounted_ = true;
        if (::mount(nullptr, folder_.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            why_ = QString::fromLocal8Bit(std::strerror(errno));
    }
    // MNT_DETACH unmounts lazily, so a run that still has the folder open does not stop the folder
    // from returning to read-write when the object goes.
    ~ReadOnlyMount()
    {
        if (mounted_)
            ::umount2(folder_.constData(), MNT_DETACH);
    }
    // Copying is deleted so that only one object owns the mount and unmounts it once.
    ReadOnlyMount(const ReadOnlyMount&) = delete;
    ReadOnlyMount& operator=(const ReadOnlyMount&) = delete;
    // Empty only when both mount calls succeeded. Callers skip the test whenever the text is
    // non-empty.
    const QString& why() const { return why_; }

private:
    // The path is kept encoded once, as the mount calls need it.
    QByteArray folder_;
    bool mounted_ = false;
    QString why_;
};

// A save of this user's into the file, killed before it ended: its journal
// stays beside the file, and part of what it wrote is in the file.
void killedSave(const QString& file, const QString& statement)
{
    // Runs the sqlite3 command-line tool on the file as the test's own user, so the journal it
    // leaves belongs to that user.
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"), {file});
    ASSERT_TRUE(sqlite.waitForStarted()) << "sqlite3 is not installed";
    // a cache of one page writes into the file before the save ends
    sqlite.write(QStringLiteral("PRAGMA cache_size = 1;\nBEGIN;\n%1;\n.shell kill -9 $PPID\n").arg(statement).toUtf8());
    // Closing stdin ends the script, so sqlite3 does not wait for more input if the kill never
    // came.
    sqlite.closeWriteChannel();
    ASSERT_TRUE(sqlite.waitForFinished());
    // CrashExit confirms that the kill happened. A normal exit would mean the transaction ended
    // and left no journal to undo.
    ASSERT_EQ(sqlite.exitStatus(), QProcess::CrashExit) << sqlite.readAllStandardError().toStdString();
}

// Gives the restore advice that follows a cause, after a blank line. `what` is "file" or "files",
// matching how many files the cause names.
QString restoreAdvice(const char* what)
{
    return QStringLiteral("\n\nRestore the %1, or start with --rebuild-demo to make a new demo set (all data in the "
                          "folder is replaced).")
        .arg(QLatin1String(what));
}

} // namespace

// A first rebuild is killed at its first removal or rename in the folder, the next at its second,
// and so on. After each kill a normal start must open exactly one whole set, until a rebuild runs
// through every step.
TEST(DataFolderSets, ARebuildKilledAtEachOfItsRemovalsAndRenamesLeavesOneWholeSet)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString folder = home.filePath(QStringLiteral("demo"));
    buildWithKeptPatient(home.path(), folder);
    // Records the last step at which a rebuild was killed, so the end of the test can check that
    // there were enough steps.
    int killedAt = 0;
    // Forty is an upper bound on steps. The loop is expected to leave through the break, once a
    // rebuild reaches log-on.
    for (int step = 1; step < 40; ++step) {
        SCOPED_TRACE(step);
        // Taken before each rebuild. Comparing it with the marks afterwards tells whether the old
        // set stayed or a new one replaced it.
        const QList<quint32> before = marksIn(folder);
        ASSERT_TRUE(oneSet(before));
        // An earlier step may have placed a new set, which lacks the kept patient. Storing the
        // patient again lets every step tell old from new by its count.
        if (keptIn(folder) == QLatin1String("0"))
            EmbeddedConnection::open(folder)->execute(sql(
                QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES (?, 'KEPT', 'STILL')"),
                {kKept}));
        ProgramRun::As faults;
        faults.environment = {QStringLiteral("LD_PRELOAD=") + QStringLiteral(QUELCARE_FOLDER_FAULTS),
                              QStringLiteral("QUELCARE_FAULT_FOLDER=") + folder,
                              QStringLiteral("QUELCARE_KILL_AT=%1").arg(step)};
        ProgramRun rebuild(home.path(), rebuildArguments(folder), faults);
        // Reaching log-on means the kill step was past the rebuild's last removal or rename, so
        // the rebuild completed.
        if (rebuild.reachesLogOn()) {
            // past its last step on the folder: the rebuild went through
            EXPECT_TRUE(rebuild.output().contains(QStringLiteral("The demo database was created")));
            break;
        }
        // Any other end than a kill means the rebuild refused or failed for its own reason, and
        // the checks below would not apply.
        ASSERT_TRUE(rebuild.killedBySignal()) << rebuild.errors().toStdString();
        killedAt = step;
        // A whole build folder left behind means the kill came while the new set was being put in
        // place. The next start must then complete the placement.
        const bool placing = !wholeBuildFolders(folder).isEmpty();

        // the next start finds one whole set: the new one when the program was
        // killed while it put the set in place (and the start says so) or once
        // it was in place, else the old
        ProgramRun next(home.path(), startArguments(folder));
        EXPECT_TRUE(next.reachesLogOn()) << next.errors().toStdString();
        // The start only needs to reach log-on, so it is killed once the checks on its messages
        // can begin.
        next.kill();
        // The completion sentence appears exactly once when a placement was interrupted, and never
        // otherwise.
        EXPECT_EQ(next.errors().count(finishedPlacing(folder)), placing ? 1 : 0) << next.errors().toStdString();
        const QList<quint32> after = marksIn(folder);
        EXPECT_TRUE(oneSet(after));
        // Whenever a placement was interrupted, the set afterwards must be the new one. Otherwise
        // the marks may match either set.
        EXPECT_TRUE(after != before || !placing);
        expectWholeFiles(folder);
        // The kept patient shows which set is in use. Killed before any file moved, the marks
        // equal `before` and the count is "1". Once the new set is placed, the marks differ and
        // the count is "0".
        EXPECT_EQ(keptIn(folder), after == before ? QStringLiteral("1") : QStringLiteral("0"));
        // No whole build folder may outlive the start that completed it.
        EXPECT_EQ(wholeBuildFolders(folder), QStringList());
    }
    // five files moved in, and the build's own folder taken away
    EXPECT_GE(killedAt, 6);
}

TEST(DataFolderSets, ARefusedRebuildLeavesTheOldFilesAsTheyWereAndNamesWhatIsInTheWay)
{
    // Each case puts one obstacle in the folder. `said` is the expected cause, and `advice` is the
    // text that follows it after a blank line.
    const struct {
        const char* what;
        const char* said;  // %1 the folder
        const char* advice;
    } cases[] = {
        {"a folder", "The demo database in %1 cannot be replaced: BILLING.db there is a folder. Nothing was changed.",
         "Move it away, then start with --rebuild-demo again."},
        {"a dangling link",
         "The demo database in %1 cannot be replaced: BILLING.db there is a link to %2. Nothing was changed.",
         "Move it away, then start with --rebuild-demo again."},
        {"a right", "The demo database in %1 cannot be replaced: User nobody may not write in the data folder %1 "
                    "(owner root, group root, drwxr-xr-x). Nothing was changed.",
         "Quelcare needs the right to read and write every database file"},
        {"a folder as a journal",
         "The demo database in %1 cannot be replaced: QEL.db-journal there is a folder. Nothing was changed.",
         "Move it away, then start with --rebuild-demo again."},
    };
    // Each case gets its own home and a freshly built folder, so one case's obstacle cannot carry
    // into the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        // The home must be enterable for the "a right" case, where user nobody reaches a folder
        // inside it.
        openToOthers(home.path());
        const QString folder = home.filePath(QStringLiteral("demo"));
        buildWithKeptPatient(home.path(), folder);
        const QString billing = QDir(folder).filePath(QStringLiteral("BILLING.db"));
        const QString gone = home.filePath(QStringLiteral("gone.db"));
        ProgramRun::As as;
        const QString what = QLatin1String(c.what);
        // BILLING.db is moved out to gone.db and an empty folder takes its name.
        if (what == QLatin1String("a folder")) {
            ASSERT_TRUE(QFile::rename(billing, gone));
            ASSERT_TRUE(QDir().mkdir(billing));
        } else if (what == QLatin1String("a dangling link")) {
            ASSERT_TRUE(QFile::rename(billing, gone));
            ASSERT_TRUE(QFile::link(home.filePath(QStringLiteral("nowhere.db")), billing));
        } else if (what == QLatin1String("a right")) {
            openToOthers(folder);
            as = nobody();
        } else {
            // A folder stands where QEL.db's rollback journal would be made, so no transaction on
            // QEL.db can start.
            ASSERT_TRUE(QDir().mkdir(QDir(folder).filePath(QStringLiteral("QEL.db-journal"))));
        }
        // Snapshots the bytes of each file that opens. In the folder and dangling-link cases
        // BILLING.db cannot be opened and is left out, so only real files are compared afterwards.
        QMap<QString, QByteArray> before;
        for (const QString& name : DataFolder::files()) {
            QFile f(QDir(folder).filePath(name));
            if (f.open(QIODevice::ReadOnly))
                before[name] = f.readAll();
        }

        ProgramRun rebuild(home.path(), rebuildArguments(folder), as);
        EXPECT_EQ(rebuild.status(), 1);
        // The %2 placeholder is replaced by plain text before arg() fills %1. For messages without
        // %2 the replace does nothing.
        const QString said = QString::fromLatin1(c.said)
                                 .replace(QStringLiteral("%2"), native(home.filePath(QStringLiteral("nowhere.db"))))
                                 .arg(native(folder));
        // The cause and the advice must appear together with a blank line between them, so the
        // advice is tied to this cause and not to another message.
        EXPECT_TRUE(rebuild.errors().contains(said + QStringLiteral("\n\n") + QLatin1String(c.advice)))
            << rebuild.errors().toStdString();
        EXPECT_FALSE(rebuild.output().contains(QStringLiteral("was created")));
        // Byte-for-byte equality of every snapshotted file shows the refused rebuild wrote nothing
        // to the old files.
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            QFile f(QDir(folder).filePath(it.key()));
            EXPECT_TRUE(f.open(QIODevice::ReadOnly) && f.readAll() == it.value()) << it.key().toStdString();
        }
        EXPECT_EQ(keptIn(folder), QStringLiteral("1"));
        // A refused rebuild must not leave a build folder marked whole, or the next start would
        // put its set in place.
        EXPECT_EQ(wholeBuildFolders(folder), QStringList());

        if (what == QLatin1String("a folder as a journal")) {
            // the start names it too; moved away, the old set is the one in use
            ProgramRun start(home.path(), startArguments(folder));
            // A normal start also refuses while the folder stands in the journal's place, because
            // QEL.db cannot be opened beside it.
            EXPECT_EQ(start.status(), 1);
            EXPECT_TRUE(start.errors().contains(
                QStringLiteral("QEL.db-journal in %1 is a folder, where a save of QEL.db keeps its journal: the database "
                               "cannot be opened beside it.\n\nMove it away, then start again.")
                    .arg(native(folder))))
                << start.errors().toStdString();
            // rmdir works because the folder made above is empty. Once it is gone, the same start
            // opens the old set with the kept patient.
            ASSERT_TRUE(QDir().rmdir(QDir(folder).filePath(QStringLiteral("QEL.db-journal"))));
            ProgramRun again(home.path(), startArguments(folder));
            EXPECT_TRUE(again.reachesLogOn()) << again.errors().toStdString();
            EXPECT_EQ(keptIn(folder), QStringLiteral("1"));
        } else if (what != QLatin1String("a right")) {
            // the start names it too, and its advice leads to a whole set
            ProgramRun start(home.path(), startArguments(folder));
            EXPECT_EQ(start.status(), 1);
            // The start names BILLING.db with the trailing space, so whatever kind of obstacle the
            // message describes next is left open.
            EXPECT_TRUE(start.errors().contains(QStringLiteral("The database file BILLING.db in %1 ").arg(native(folder))))
                << start.errors().toStdString();
            EXPECT_TRUE(start.errors().contains(QStringLiteral("Move it away, then restore the file or start with --rebuild-demo")))
                << start.errors().toStdString();
            // rename moves a folder or the link itself, so the obstacle leaves the data folder, as
            // the advice says, in both cases.
            ASSERT_TRUE(QFile::rename(billing, home.filePath(QStringLiteral("in-the-way"))));
            ProgramRun again(home.path(), rebuildArguments(folder));
            EXPECT_TRUE(again.reachesLogOn()) << again.errors().toStdString();
            // After the obstacle is moved away, the rebuild the advice names makes a single set
            // from one build.
            EXPECT_TRUE(oneSet(marksIn(folder)));
        }
    }
}

TEST(DataFolderSets, EveryOpeningRefusesASetOfFilesFromDifferentBuildsAndNoAdviceLeadsToOne)
{
    // Two folders are built by separate starts, so their files carry different build marks.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString folder = home.filePath(QStringLiteral("demo"));
    const QString other = home.filePath(QStringLiteral("other"));
    buildWithKeptPatient(home.path(), folder);
    {
        ProgramRun another(home.path(), startArguments(other));
        // The other folder's set is built only to supply a QEL.db from a different build.
        ASSERT_TRUE(another.reachesLogOn()) << another.errors().toStdString();
    }
    const QString qel = QDir(folder).filePath(QStringLiteral("QEL.db"));
    const QString othersQel = QDir(other).filePath(QStringLiteral("QEL.db"));

    // another build's QEL.db left in a build folder, as a rebuild cut short leaves it:
    // the start does not send the user there
    const QString left = QDir(folder).filePath(QStringLiteral(".building-Zz9Yx8"));
    ASSERT_TRUE(QDir().mkpath(left));
    ASSERT_TRUE(QFile::copy(othersQel, QDir(left).filePath(QStringLiteral("QEL.db"))));
    // Moving QEL.db out of the folder leaves only four files there. The start must report the
    // missing file rather than point at the copy in the build folder.
    ASSERT_TRUE(QFile::rename(qel, home.filePath(QStringLiteral("QEL.db"))));
    {
        ProgramRun start(home.path(), startArguments(folder));
        EXPECT_EQ(start.status(), 1);
        EXPECT_TRUE(start.errors().contains(QStringLiteral("The database file QEL.db is missing from %1.").arg(native(folder))
                                            + restoreAdvice("file")))
            << start.errors().toStdString();
        // The message must not send the user to the build folder, since the QEL.db there belongs
        // to a different build.
        EXPECT_FALSE(start.errors().contains(QStringLiteral("left it in"))) << start.errors().toStdString();
    }

    // the user puts it there anyway
    ASSERT_TRUE(QFile::rename(QDir(left).filePath(QStringLiteral("QEL.db")), qel));
    const QString mixed = QStringLiteral("The database files in %1 come from different builds and do not belong together: ")
                              .arg(native(folder));
    ProgramRun start(home.path(), startArguments(folder));
    EXPECT_EQ(start.status(), 1);
    const QString errors = start.errors();
    EXPECT_TRUE(errors.contains(mixed)) << errors.toStdString();
    // The message groups the files by build: the four from this folder's build first, then QEL.db
    // on its own.
    EXPECT_TRUE(errors.contains(QStringLiteral("PATIENT_DATA.db, BILLING.db, BUILD_FILE.db, RADIOLOGY.db from")))
        << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("QEL.db from"))) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("Restore the files of one set, or start with --rebuild-demo")))
        << errors.toStdString();
    // a window's connection, and the log-on's, refuse it as well
    EXPECT_TRUE(errorOf([&] { EmbeddedConnection::open(folder); }).startsWith(mixed));
    // The refusal read nothing and wrote nothing, so PATIENT_DATA.db still holds the kept patient.
    EXPECT_EQ(keptIn(folder), QStringLiteral("1"));

    ProgramRun rebuild(home.path(), rebuildArguments(folder));
    EXPECT_TRUE(rebuild.reachesLogOn()) << rebuild.errors().toStdString();
    // The rebuild the advice names replaces the mixed files with one set.
    EXPECT_TRUE(oneSet(marksIn(folder)));
}

TEST(DataFolderSets, HoweverARunningProgramNamesItsFolderARebuildIsRefused)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString folder = home.filePath(QStringLiteral("demo"));
    buildWithKeptPatient(home.path(), folder);
    // The link is a second name for the same folder. The rebuild below names the folder by its
    // plain path.
    const QString link = home.filePath(QStringLiteral("link-to-demo"));
    ASSERT_TRUE(QFile::link(folder, link));
    // ProgramRun runs with the home set to home.path(), so this is where the program looks for its
    // settings file.
    const QString settings = home.filePath(QStringLiteral("config/quelcare/quelcare.ini"));

    const struct {
        const char* what;
        QStringList arguments;
        // When true, the folder is named only in the settings file, and the holder starts with no
        // arguments.
        bool settingsFile;
    } cases[] = {
        {"--connection Embedded=", {QStringLiteral("--connection"), QStringLiteral("Embedded=") + folder}, false},
        {"the settings file", {}, true},
        {"a link", {QStringLiteral("--data-folder"), link}, false},
        {"another spelling", {QStringLiteral("--data-folder"), home.filePath(QStringLiteral("demo/../demo/./"))}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes a settings file a previous case may have left. Removing a file that is not there
        // does nothing.
        QFile::remove(settings);
        if (c.settingsFile) {
            QDir().mkpath(QFileInfo(settings).absolutePath());
            QFile f(settings);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // The connection string is quoted, as the program reads it from the [Connection]
            // section.
            f.write(QStringLiteral("[Connection]\nConnectionString=\"Embedded=%1\"\n").arg(folder).toUtf8());
            f.close();
            // Owner-only rights keep the settings file unreadable by other users.
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        }
        // The holder lives until the end of this iteration, so the rebuild below runs while it is
        // up.
        ProgramRun holder(home.path(), c.arguments);
        ASSERT_TRUE(holder.reachesLogOn()) << holder.errors().toStdString();
        // The settings file goes once the holder has read it, so the rebuild's start is shaped
        // only by its own arguments.
        QFile::remove(settings);

        ProgramRun rebuild(home.path(), rebuildArguments(folder));
        EXPECT_EQ(rebuild.status(), 1);
        // Each spelling must lead to the same refusal naming the plain folder path, so the folder
        // is recognised however the holder named it.
        EXPECT_TRUE(rebuild.errors().contains(QStringLiteral("The databases in %1 are open on another workstation.")
                                                  .arg(native(folder))))
            << rebuild.errors().toStdString();
        EXPECT_FALSE(rebuild.output().contains(QStringLiteral("was created")));
        // The kept patient shows the refused rebuild left the old set in use.
        EXPECT_EQ(keptIn(folder), QStringLiteral("1"));
    }
}

TEST(DataFolderSets, EveryStartRefusalNamesItsRealCauseWithAdviceThatWorks)
{
    // `advice` fills restoreAdvice, "file" for one damaged file and "files" for the moved-away
    // case.
    const struct {
        const char* what;
        const char* said;  // %1 the folder
        const char* advice;
    } cases[] = {
        {"a text file as BILLING.db", "The database file BILLING.db in %1 is damaged: it is not a database.", "file"},
        {"QEL.db cut to half its size", "The database file QEL.db in %1 is damaged: it is cut short", "file"},
        {"RADIOLOGY.db emptied", "The database file RADIOLOGY.db in %1 is empty.", "file"},
        {"every file moved away while a program runs",
         "The database files QEL.db, PATIENT_DATA.db, BILLING.db, BUILD_FILE.db, RADIOLOGY.db are missing from %1.",
         "files"},
    };
    // Each case damages a freshly built folder, so one case's damage cannot affect the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const QString folder = home.filePath(QStringLiteral("demo"));
        buildWithKeptPatient(home.path(), folder);
        const QString what = QLatin1String(c.what);
        if (what.startsWith(QLatin1String("a text file"))) {
            QFile f(QDir(folder).filePath(QStringLiteral("BILLING.db")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Truncating and writing plain text leaves a file that is not a database at all, which
            // must be named as such.
            f.write("Billing notes kept as text.\n");
        } else if (what.startsWith(QLatin1String("QEL.db cut"))) {
            QFile f(QDir(folder).filePath(QStringLiteral("QEL.db")));
            // QFile::resize works by name on a file that is not open. Halving the size cuts off
            // pages, so the file is cut short rather than of a foreign kind.
            ASSERT_TRUE(f.resize(f.size() / 2));
        } else if (what.startsWith(QLatin1String("RADIOLOGY.db"))) {
            // A file of zero bytes must be named as empty, not as damaged.
            ASSERT_TRUE(QFile(QDir(folder).filePath(QStringLiteral("RADIOLOGY.db"))).resize(0));
        } else {
            // This program runs only until the end of this block, so the files are moved while it
            // is up and it is gone before the start below.
            ProgramRun running(home.path(), startArguments(folder));
            ASSERT_TRUE(running.reachesLogOn()) << running.errors().toStdString();
            const QString away = home.filePath(QStringLiteral("away"));
            QDir().mkpath(away);
            // All five files are renamed away, so the start finds none of them and names all five
            // in one message.
            for (const QString& name : DataFolder::files())
                ASSERT_TRUE(QFile::rename(QDir(folder).filePath(name), QDir(away).filePath(name)));
        }
        ProgramRun start(home.path(), startArguments(folder));
        EXPECT_EQ(start.status(), 1);
        const QString said = QString::fromLatin1(c.said).arg(native(folder));
        // The cause follows "Quelcare cannot start." after a blank line, so it is the reason given
        // for the refusal and not some other message.
        EXPECT_TRUE(start.errors().contains(QStringLiteral("Quelcare cannot start.\n\n") + said)) << start.errors().toStdString();
        EXPECT_TRUE(start.errors().contains(restoreAdvice(c.advice))) << start.errors().toStdString();
        EXPECT_FALSE(start.output().contains(QStringLiteral("was created")));
        // the log-on of a program already running says the same
        EXPECT_TRUE(errorOf([&] { EmbeddedConnection::open(folder); }).startsWith(said));

        // A rebuild that follows the advice must get past the damage and leave five whole files
        // from one build.
        ProgramRun rebuild(home.path(), rebuildArguments(folder));
        EXPECT_TRUE(rebuild.reachesLogOn()) << rebuild.errors().toStdString();
        expectWholeFiles(folder);
        EXPECT_TRUE(oneSet(marksIn(folder)));
    }
}

TEST(DataFolderSets, WhatStandsWhereTheFolderOrTheSettingsBelongIsNamed)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    {
        SCOPED_TRACE("a dangling link as the data folder");
        const QString link = home.filePath(QStringLiteral("demo-link"));
        // The link's target lies in a folder that does not exist, as on a disk that is not
        // mounted.
        const QString nowhere = home.filePath(QStringLiteral("unmounted/demo"));
        ASSERT_TRUE(QFile::link(nowhere, link));
        ProgramRun start(home.path(), startArguments(link));
        EXPECT_EQ(start.status(), 1);
        EXPECT_TRUE(start.errors().contains(QStringLiteral("The folder %1 cannot be created: it is a link to %2, which is not there.")
                                                .arg(native(link), native(nowhere))))
            << start.errors().toStdString();
        // The start must not make the target folders: it refuses and leaves the missing path as it
        // was.
        EXPECT_FALSE(QFileInfo::exists(nowhere));
    }
    {
        SCOPED_TRACE("a folder as the settings file");
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const QString settings = home.filePath(QStringLiteral("config/quelcare/quelcare.ini"));
        // mkpath makes quelcare.ini itself a folder, where the program looks for its settings
        // file.
        ASSERT_TRUE(QDir().mkpath(settings));
        ProgramRun start(home.path(), startArguments(home.filePath(QStringLiteral("demo"))));
        // A folder as the settings file is only warned about: the start still reaches log-on, with
        // no settings read from it.
        EXPECT_TRUE(start.reachesLogOn()) << start.errors().toStdString();
        EXPECT_TRUE(start.errors().contains(QStringLiteral("The settings file %1 is a folder, not a file: no settings are "
                                                           "read from it").arg(native(settings))))
            << start.errors().toStdString();
        // No warning about rights of other users may follow, since a folder holds no settings to
        // protect.
        EXPECT_FALSE(start.errors().contains(QStringLiteral("can be read by other users")));
    }
}

TEST(DataFolderSets, ABuildOnAFullDiskSaysSoInTheWordsOfASaveAndLeavesNothing)
{
    // the disk fills while the schema is made, or while the demo data is
    for (const char* left : {"1000000", "1500000"}) {
        // The two amounts of free space make the disk fill at different points of the build, as
        // the comment above says.
        SCOPED_TRACE(left);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const QString folder = home.filePath(QStringLiteral("demo"));
        // The folder is made first so the fault library has a folder to watch, and the start
        // builds into an existing folder.
        ASSERT_TRUE(QDir().mkpath(folder));
        ProgramRun::As full;
        full.environment = {QStringLiteral("LD_PRELOAD=") + QStringLiteral(QUELCARE_FOLDER_FAULTS),
                            QStringLiteral("QUELCARE_FAULT_FOLDER=") + folder,
                            QStringLiteral("QUELCARE_DISK_LEFT=") + QLatin1String(left)};
        ProgramRun start(home.path(), startArguments(folder), full);
        EXPECT_EQ(start.status(), 1);
        EXPECT_TRUE(start.errors().contains(QStringLiteral("The demo database cannot be created in %1.\n\n").arg(native(folder))
                                            + fullDescription()))
            << start.errors().toStdString();
        // The program's own wording must replace SQLite's message, so the raw text may not reach
        // the user.
        EXPECT_FALSE(start.errors().contains(QStringLiteral("database or disk is full")));
        // After the failed build, only the lock file stays in the folder: no part of a set and no
        // build folder is left.
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{DataFolder::kLockFile});
    }
}

TEST(DataFolderSets, AChangeOfUserRefusedOnTheFolderSaysWhatTheStartSaysAndEndsWithStatusOne)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString folder = home.filePath(QStringLiteral("demo"));
    buildWithKeptPatient(home.path(), folder);
    // The log-on driver watches this path. Creating the file below tells it to change the user.
    const QString go = home.filePath(QStringLiteral("change-user-now"));
    ProgramRun::As user;
    user.environment = {QStringLiteral("LD_PRELOAD=") + QStringLiteral(QUELCARE_LOGON_DRIVER),
                        QStringLiteral("QUELCARE_DRIVE_CODE=E0101"), QStringLiteral("QUELCARE_DRIVE_PASSWORD=") + kPassword,
                        QStringLiteral("QUELCARE_DRIVE_GO=") + go};
    // The log-on driver is preloaded and logs on with the given code and password, then reports
    // each stage on its error output.
    ProgramRun running(home.path(), startArguments(folder), user);
    ASSERT_TRUE(running.says(QStringLiteral("driver: the main window is open."))) << running.errors().toStdString();
    // BILLING.db is moved out while the main window is open, so the check made for the next user's
    // log-on finds it missing.
    ASSERT_TRUE(QFile::rename(QDir(folder).filePath(QStringLiteral("BILLING.db")), home.filePath(QStringLiteral("BILLING.db"))));
    // Opening for writing creates the empty file the driver waits for. The temporary QFile closes
    // at the end of the statement.
    QFile(go).open(QIODevice::WriteOnly);
    // The change of user is refused on the folder, and the program ends with status 1, as a
    // refused start does.
    EXPECT_EQ(running.status(), 1);

    // A refused change of user and a refused start must print this same text, so a user gets the
    // same words on both paths.
    const QString told = QStringLiteral("Quelcare cannot start.\n\nThe database file BILLING.db is missing from %1.")
                             .arg(native(folder))
                         + restoreAdvice("file");
    EXPECT_TRUE(running.errors().contains(told)) << running.errors().toStdString();
    ProgramRun start(home.path(), startArguments(folder));
    EXPECT_EQ(start.status(), 1);
    EXPECT_TRUE(start.errors().contains(told)) << start.errors().toStdString();
}

TEST(DataFolderSets, AFolderSharedThroughItsGroupIsOpenToEveryMemberAndAUserWithoutARightIsToldWhichItLacks)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    openToOthers(home.path());
    {
        SCOPED_TRACE("a folder of the group, writable by it, with the set-group-ID bit");
        // The folder is made by hand here, with the same chown and chmod that makeGroupFolder
        // uses.
        const QString folder = home.filePath(QStringLiteral("shared"));
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 0, kSharingGroup), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 02770), 0);
        ProgramRun builder(home.path(), startArguments(folder));  // root, umask 022
        ASSERT_TRUE(builder.reachesLogOn()) << builder.errors().toStdString();
        // The lock file is checked too, since every member must be able to take it, not only open
        // the database files.
        for (const QString& name : DataFolder::files() + QStringList{DataFolder::kLockFile}) {
            SCOPED_TRACE(name.toStdString());
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(QDir(folder).filePath(name)).constData(), &st), 0);
            // With the set-group-ID bit on the folder, each file takes the sharing group, even
            // though root builds them.
            EXPECT_EQ(st.st_gid, kSharingGroup);
            // Masking with 0060 keeps only the group read and write bits. Both must be set even
            // under umask 022, which would clear group write.
            EXPECT_EQ(st.st_mode & 0060, 0060u);
        }
        // a member of the group opens it beside the builder
        ProgramRun member(home.path(), startArguments(folder), nobody({kSharingGroup}));
        EXPECT_TRUE(member.reachesLogOn()) << member.errors().toStdString();
        // a user outside the group may neither read, nor write in, nor enter it: each is named,
        // and the rights are shown as ls shows them, to hold against chmod 2770
        ProgramRun outsider(home.path(), startArguments(folder), nobody());
        EXPECT_EQ(outsider.status(), 1);
        EXPECT_TRUE(outsider.errors().contains(
            QStringLiteral("User nobody may not read, write in or enter the data folder %1 (owner root, group %2, "
                           "drwxrws---).\n\nQuelcare needs the right to read and write every database file")
                .arg(native(folder), groupNamed(kSharingGroup))))
            << outsider.errors().toStdString();
        // the journal a save keeps beside a file is the group's as well
        auto connection = EmbeddedConnection::open(folder);
        connection->beginTrans();
        connection->execute(sql(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET Title = Title + 'X'")));
        struct stat journal {};
        // The journal is examined while the transaction is still open. A rollback journal in
        // delete mode is removed when the transaction ends.
        ASSERT_EQ(::stat(QFile::encodeName(QDir(folder).filePath(QStringLiteral("PATIENT_DATA.db-journal"))).constData(),
                         &journal), 0);
        connection->rollbackTrans();
        // The journal's group and group rights are checked after the rollback, from the stat taken
        // while it existed.
        EXPECT_EQ(journal.st_gid, kSharingGroup);
        EXPECT_EQ(journal.st_mode & 0060, 0060u);
    }
    {
        SCOPED_TRACE("a folder of one user");
        // The folder does not exist yet, so the builder makes it with root's umask, not in the
        // group's way.
        const QString folder = home.filePath(QStringLiteral("own"));
        ProgramRun builder(home.path(), startArguments(folder));
        ASSERT_TRUE(builder.reachesLogOn()) << builder.errors().toStdString();
        // The folder becomes 0755 so nobody can enter and read but not write, which the message
        // shows as drwxr-xr-x.
        openToOthers(folder);
        ProgramRun other(home.path(), startArguments(folder), nobody());
        EXPECT_EQ(other.status(), 1);
        // every right it lacks at once: the files' and the folder's
        EXPECT_TRUE(other.errors().contains(
            QStringLiteral("User nobody may not write the database files QEL.db, PATIENT_DATA.db, BILLING.db, BUILD_FILE.db, "
                           "RADIOLOGY.db (owner root, group root, -rw-r--r--) in %1, and may not write in the data folder "
                           "itself (owner root, group root, drwxr-xr-x).")
                .arg(native(folder))))
            << other.errors().toStdString();
        EXPECT_TRUE(other.errors().contains(QStringLiteral("share the folder through a group as the README says")))
            << other.errors().toStdString();
    }
    {
        SCOPED_TRACE("files another user may not read");
        const QString folder = home.filePath(QStringLiteral("private"));
        ProgramRun builder(home.path(), startArguments(folder));
        ASSERT_TRUE(builder.reachesLogOn()) << builder.errors().toStdString();
        // The builder is killed before rights are changed, so no open handle of the builder stands
        // in for the rights being checked.
        builder.kill();
        ::chmod(QFile::encodeName(folder).constData(), 0777);
        for (const QString& name : DataFolder::files())
            QFile::setPermissions(QDir(folder).filePath(name), QFile::ReadOwner | QFile::WriteOwner);
        const QString cannotRead =
            QStringLiteral("User nobody may not read or write the database files QEL.db, PATIENT_DATA.db, BILLING.db, "
                           "BUILD_FILE.db, RADIOLOGY.db (owner root, group root, -rw-------) in %1.")
                .arg(native(folder));
        ProgramRun start(home.path(), startArguments(folder), nobody());
        EXPECT_EQ(start.status(), 1);
        EXPECT_TRUE(start.errors().contains(cannotRead)) << start.errors().toStdString();
        // The files are unreadable, not read-only, so the message must not call them read-only.
        EXPECT_FALSE(start.errors().contains(QStringLiteral("read-only")));
        ProgramRun rebuild(home.path(), rebuildArguments(folder), nobody());
        EXPECT_EQ(rebuild.status(), 1);
        EXPECT_TRUE(rebuild.errors().contains(cannotRead)) << rebuild.errors().toStdString();
        // The rebuild must give the rights as its cause, not claim the folder is in use elsewhere.
        EXPECT_FALSE(rebuild.errors().contains(QStringLiteral("open on another workstation")));
        // The refused start and rebuild left every file whole.
        expectWholeFiles(folder);
    }
}

namespace {

// Rebuilds with the fault at each step of the folder in turn (the first, the
// second, ...), until a rebuild gets past them all: every rebuild that fails
// says so and what to do, and every later start opens the old set.
void rebuildWithAFaultAtEachStep(const char* fault, const QString& cause, const QString& advice, int atLeast)
{
    // Each call gets its own home and set, so the two tests that use this helper do not share a
    // folder.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString folder = home.filePath(QStringLiteral("demo"));
    buildWithKeptPatient(home.path(), folder);
    // Taken once, because every failed rebuild must leave this same set in place until one gets
    // through.
    const QList<quint32> before = marksIn(folder);
    int failed = 0;
    for (int step = 1; step < 40; ++step) {
        SCOPED_TRACE(step);
        ProgramRun::As faults;
        faults.environment = {QStringLiteral("LD_PRELOAD=") + QStringLiteral(QUELCARE_FOLDER_FAULTS),
                              QStringLiteral("QUELCARE_FAULT_FOLDER=") + folder,
                              QStringLiteral("%1=%2").arg(QLatin1String(fault)).arg(step)};
        ProgramRun rebuild(home.path(), rebuildArguments(folder), faults);
        // Reaching log-on means the fault's step was past the rebuild's last such step, so this
        // rebuild went through.
        if (rebuild.reachesLogOn()) {
            EXPECT_TRUE(rebuild.output().contains(QStringLiteral("The demo database was created")));
            break;
        }
        EXPECT_EQ(rebuild.status(), 1);
        ++failed;
        const QString errors = rebuild.errors();
        EXPECT_TRUE(errors.contains(QStringLiteral("Quelcare cannot start.\n\nThe demo database in %1 cannot be replaced: ")
                                        .arg(native(folder))))
            << errors.toStdString();
        // The fault's cause must be followed by "Nothing was changed." and then the advice for
        // that fault.
        EXPECT_TRUE(errors.contains(cause + QStringLiteral(". Nothing was changed.\n\n") + advice)) << errors.toStdString();
        EXPECT_FALSE(rebuild.output().contains(QStringLiteral("was created")));
        // A failed rebuild must leave no build folder marked whole, so no later start takes its
        // files.
        EXPECT_EQ(wholeBuildFolders(folder), QStringList());

        // the next start (and every one after it) opens the old set, and has nothing to finish
        ProgramRun next(home.path(), startArguments(folder));
        EXPECT_TRUE(next.reachesLogOn()) << next.errors().toStdString();
        next.kill();
        // Since the failed rebuild left nothing to complete, the next start must not report a
        // cut-short rebuild.
        EXPECT_FALSE(next.errors().contains(QStringLiteral("was cut short"))) << next.errors().toStdString();
        EXPECT_EQ(marksIn(folder), before);
        EXPECT_EQ(keptIn(folder), QStringLiteral("1"));
        expectWholeFiles(folder);
    }
    // The number of failing steps must reach atLeast, so each expected step met the fault at least
    // once.
    EXPECT_GE(failed, atLeast);
    // Once a rebuild went through, the set changed, which shows the loop ended because of success.
    EXPECT_NE(marksIn(folder), before);  // the last went through
}

} // namespace

TEST(DataFolderSets, ARebuildWhoseRemovalOrRenameIsRefusedLeavesTheOldSetInUseForEveryLaterStart)
{
    // each old file moved out of the way and each new one moved in
    rebuildWithAFaultAtEachStep("QUELCARE_REFUSE_AT", QStringLiteral(": Permission denied"),
                                QStringLiteral("Quelcare needs the right to read and write every database file"), 10);
}

TEST(DataFolderSets, ARebuildWhoseSyncFailsLeavesTheOldSetInUseForEveryLaterStart)
{
    // the five new files, the file that marks them whole, their folder, and the data folder once they are in it
    rebuildWithAFaultAtEachStep("QUELCARE_SYNC_FAILS_AT", QStringLiteral("cannot be written safely to its disk: Input/output error"),
                                QStringLiteral("Have the disk checked (the system's log names the fault), then start with "
                                               "--rebuild-demo again."),
                                8);
}

TEST(DataFolderSets, AFolderOnAReadOnlyFileSystemIsNamedAsSuchAndNotAsARightToGive)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    openToOthers(home.path());
    const QString folder = home.filePath(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The folder is set up by hand with the same owner, group and mode that makeGroupFolder gives.
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 0, kSharingGroup), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 02770), 0);
    // The set is built before the mount, while the folder can still be written.
    buildWithKeptPatient(home.path(), folder);
    {
        // The mount lasts only for this block, so the folder is writable again for the member's
        // start after it.
        ReadOnlyMount readOnly(folder);
        if (!readOnly.why().isEmpty())
            GTEST_SKIP() << "no read-only mount can be made on this machine: " << readOnly.why().toStdString();
        const QString named = QStringLiteral("The data folder %1 is on a read-only file system (mounted read-only at %1): "
                                             "its databases cannot be written.\n\nMount that file system read-write again")
                                  .arg(native(folder));
        // Both the folder's owner and a member with full group rights meet the read-only file
        // system. Rights are not the cause for either.
        for (const bool member : {false, true}) {
            SCOPED_TRACE(member ? "a member of the folder's group" : "the folder's owner");
            ProgramRun start(home.path(), startArguments(folder), member ? nobody({kSharingGroup}) : ProgramRun::As{});
            EXPECT_EQ(start.status(), 1);
            EXPECT_TRUE(start.errors().contains(named)) << start.errors().toStdString();
            // No right is missing here, so the message must not speak of what a user "may not" do.
            EXPECT_FALSE(start.errors().contains(QStringLiteral("may not"))) << start.errors().toStdString();
        }
        // The rebuild runs as the owner, and its refusal names the read-only file system too,
        // saying nothing was changed.
        ProgramRun rebuild(home.path(), rebuildArguments(folder));
        EXPECT_EQ(rebuild.status(), 1);
        EXPECT_TRUE(rebuild.errors().contains(
            QStringLiteral("The demo database in %1 cannot be replaced: its folder is on a read-only file system (mounted "
                           "read-only at %1). Nothing was changed.\n\nMount that file system read-write again, then start "
                           "with --rebuild-demo again.")
                .arg(native(folder))))
            << rebuild.errors().toStdString();
    }
    // mounted read-write again, as the advice says: the member opens the old set
    ProgramRun member(home.path(), startArguments(folder), nobody({kSharingGroup}));
    // Once the mount is gone, the member opens the set the refused rebuild left, still holding the
    // kept patient.
    EXPECT_TRUE(member.reachesLogOn()) << member.errors().toStdString();
    EXPECT_EQ(keptIn(folder), QStringLiteral("1"));
}

TEST(DataFolderSets, AReadOnlyMountIsNamedBeforeTheRightsAUserAlsoLacksThere)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    openToOthers(home.path());
    const QString folder = home.filePath(QStringLiteral("shared"));
    makeGroupFolder(folder);
    buildWithKeptPatient(home.path(), folder);
    // 0600 leaves only the owner root able to read and write, so a group member also lacks rights
    // to every file.
    for (const QString& name : DataFolder::files())
        ASSERT_EQ(::chmod(QFile::encodeName(QDir(folder).filePath(name)).constData(), 0600), 0);
    ReadOnlyMount readOnly(folder);
    if (!readOnly.why().isEmpty())
        GTEST_SKIP() << "no read-only mount can be made on this machine: " << readOnly.why().toStdString();
    // no right can be given there before the file system is mounted read-write
    ProgramRun start(home.path(), startArguments(folder), nobody({kSharingGroup}));
    EXPECT_EQ(start.status(), 1);
    EXPECT_TRUE(start.errors().contains(
        QStringLiteral("Quelcare cannot start.\n\nThe data folder %1 is on a read-only file system (mounted read-only at "
                       "%1): its databases cannot be written. User nobody may not read or write the database files QEL.db, "
                       "PATIENT_DATA.db, BILLING.db, BUILD_FILE.db, RADIOLOGY.db (owner root, group %2, -rw-------) in "
                       "%1.\n\nMount that file system read-write again, or copy the folder to a disk that can be written "
                       "and start with --data-folder naming the copy. Once it can be written: Quelcare needs the right")
            .arg(native(folder), groupNamed(kSharingGroup))))
        << start.errors().toStdString();
}

namespace {

// A small ext4 disk of its own, mounted at mountPoint with errors=remount-ro
// while this object lives; why() says why it cannot be, where the machine
// allows no loop device or mount.
class FaultyDisk {
public:
    // Each step that fails leaves why_ set and returns, so callers check why() before using the
    // disk.
    FaultyDisk(const QString& image, const QString& mountPoint, qint64 megabytes = 32) : mountPoint_(mountPoint)
    {
        QFile file(image);
        // megabytes << 20 gives bytes: the default 32 gives 33,554,432. The image must be large
        // enough for mkfs.ext4 to make a file system on it.
        if (!file.open(QIODevice::WriteOnly) || !file.resize(megabytes << 20)) {
            why_ = file.errorString();
            return;
        }
        file.close();
        // -F makes mkfs.ext4 work on a plain file without asking, and -q keeps it quiet. When it
        // fails, run() has already filled why_.
        if (!run(QStringLiteral("mkfs.ext4"), {QStringLiteral("-q"), QStringLiteral("-F"), image}))
            return;
        QDir().mkpath(mountPoint);
        // errors=remount-ro makes the kernel turn the file system read-only when it meets an
        // error, which fail() brings about.
        if (!run(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("loop,errors=remount-ro"), image, mountPoint}))
            return;
        // Set right after the mount, so the destructor unmounts even when the trigger file is
        // missing.
        mounted_ = true;
        QProcess source;
        // findmnt prints the device the image is mounted from. Its last name picks the matching
        // folder in /sys/fs/ext4.
        source.start(QStringLiteral("findmnt"), {QStringLiteral("-no"), QStringLiteral("SOURCE"), mountPoint});
        source.waitForFinished();
        trigger_ = QStringLiteral("/sys/fs/ext4/%1/trigger_fs_error")
                       .arg(QFileInfo(QString::fromLocal8Bit(source.readAllStandardOutput()).trimmed()).fileName());
        // Kernels without this file cannot report a fault of the disk, so the test skips with this
        // reason.
        if (!QFileInfo::exists(trigger_))
            why_ = QStringLiteral("the kernel offers no %1").arg(trigger_);
    }
    ~FaultyDisk()
    {
        // Only an image that was actually mounted is detached. MNT_DETACH lets the unmount go
        // ahead while a run still holds files there.
        if (mounted_)
            ::umount2(QFile::encodeName(mountPoint_).constData(), MNT_DETACH);
    }
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;
    const QString& why() const { return why_; }
    // The file a fault of the disk is told to.
    const QString& trigger() const { return trigger_; }
    // A fault of the disk, as the file system meets it: the kernel makes it read-only.
    bool fail()
    {
        QFile trigger(trigger_);
        // Any write to the trigger file is a file system error for the kernel, which then turns
        // the disk read-only because of errors=remount-ro. Success needs the file to open and take
        // at least one byte.
        return trigger.open(QIODevice::WriteOnly) && trigger.write("a test's fault\n") > 0;
    }

private:
    // A program that times out, crashes or exits non-zero fails. why_ then holds its name, Qt's
    // error text and its error output.
    bool run(const QString& program, const QStringList& arguments)
    {
        QProcess p;
        p.start(program, arguments);
        if (!p.waitForFinished() || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            why_ = program + QStringLiteral(": ") + p.errorString() + QLatin1Char(' ')
                   + QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
            return false;
        }
        return true;
    }
    QString mountPoint_;
    QString trigger_;
    bool mounted_ = false;
    QString why_;
};

} // namespace

TEST(DataFolderSets, ADiskTheSystemTurnedReadOnlyWhileTheProgramRunsIsNamedOnASaveAndAtTheNextStart)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    openToOthers(home.path());
    const QString disk = home.filePath(QStringLiteral("disk"));
    // The image lies in the temporary home, and its mount point is the "disk" folder beside it.
    FaultyDisk faulty(home.filePath(QStringLiteral("disk.img")), disk);
    if (!faulty.why().isEmpty())
        GTEST_SKIP() << "no disk of its own can be mounted on this machine: " << faulty.why().toStdString();
    const QString folder = QDir(disk).filePath(QStringLiteral("demo"));
    // The set is built on the mounted disk, so a fault of the disk reaches its files.
    buildWithKeptPatient(home.path(), folder);
    {
        // This connection stands for a program already running when the disk fails. It lives only
        // for this block.
        auto running = EmbeddedConnection::open(folder);
        ASSERT_TRUE(faulty.fail());
        // The save must fail with the program's wording, which names the mount point and the fault
        // of its disk.
        const QString save = errorOf([&] {
            running->execute(sql(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET LastName = 'LOST' WHERE HospNum = ?"),
                                 {kKept}));
        });
        // Only the start and the end are checked, so whatever the message says in between about
        // the file system is left open.
        EXPECT_TRUE(save.startsWith(QStringLiteral("The data in %1 is read-only (its file system ").arg(native(folder))))
            << save.toStdString();
        EXPECT_TRUE(save.endsWith(QStringLiteral(" at %1 after a fault of its disk): changes could not be saved.")
                                      .arg(native(disk))))
            << save.toStdString();
    }
    // A later start must still name the fault, now as a read-only file system made read-only by
    // the system.
    ProgramRun start(home.path(), startArguments(folder));
    EXPECT_EQ(start.status(), 1);
    EXPECT_TRUE(start.errors().contains(
        QStringLiteral("Quelcare cannot start.\n\nThe data folder %1 is on a read-only file system (made read-only by the "
                       "system at %2 after a fault of its disk): its databases cannot be written.\n\nHave the disk checked, "
                       "then mount that file system read-write again")
            .arg(native(folder), native(disk))))
        << start.errors().toStdString();
    ProgramRun rebuild(home.path(), rebuildArguments(folder));
    EXPECT_EQ(rebuild.status(), 1);
    EXPECT_TRUE(rebuild.errors().contains(
        QStringLiteral("The demo database in %1 cannot be replaced: its folder is on a read-only file system (made "
                       "read-only by the system at %2 after a fault of its disk). Nothing was changed.\n\nHave the disk "
                       "checked, mount that file system read-write again, then start with --rebuild-demo again.")
            .arg(native(folder), native(disk))))
        << rebuild.errors().toStdString();
    // a user who also lacks every right there hears of the disk first, then of each right
    ProgramRun other(home.path(), startArguments(folder), nobody());
    EXPECT_EQ(other.status(), 1);
    EXPECT_TRUE(other.errors().contains(
        QStringLiteral("Quelcare cannot start.\n\nThe data folder %1 is on a read-only file system (made read-only by the "
                       "system at %2 after a fault of its disk): its databases cannot be written. User nobody may not "
                       "write the database files QEL.db, PATIENT_DATA.db, BILLING.db, BUILD_FILE.db, RADIOLOGY.db (owner "
                       "root, group root, -rw-r--r--) in %1, and may not write in the data folder itself (owner root, "
                       "group root, drwxr-xr-x).")
            .arg(native(folder), native(disk))))
        << other.errors().toStdString();
    // The failed save did not change the patient's row count, so the kept patient is still there.
    EXPECT_EQ(keptIn(folder), QStringLiteral("1"));
}

TEST(DataFolderSets, ADiskTheSystemTurnsReadOnlyDuringABuildIsNamedWhicheverStepMeetsIt)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // the old set, copied onto each disk
    const QString built = home.filePath(QStringLiteral("built"));
    // One set, built off the disks, is copied onto each disk for the rebuild cases.
    buildWithKeptPatient(home.path(), built);
    const struct {
        const char* moment;
        const char* fault;  // when the fault library tells the disk's fault
        // True for a rebuild over the copied set, false for a first build into an empty place.
        bool rebuild;
    } moments[] = {
        {"the rebuild's first write", "QUELCARE_DISK_FAULT_AFTER=1", true},
        {"amid the rebuild's demo data", "QUELCARE_DISK_FAULT_AFTER=1000000", true},
        {"late in the rebuild's demo data", "QUELCARE_DISK_FAULT_AFTER=2500000", true},
        {"the rebuild's first sync of its new files", "QUELCARE_DISK_FAULT_AT_SYNC=1", true},
        {"the rebuild's sync of its build folder", "QUELCARE_DISK_FAULT_AT_SYNC=7", true},
        {"amid a first build's demo data", "QUELCARE_DISK_FAULT_AFTER=1000000", false},
    };
    int index = 0;
    // Each moment gets a new image and mount point, since a disk turned read-only cannot serve the
    // next moment.
    for (const auto& m : moments) {
        SCOPED_TRACE(m.moment);
        const QString disk = home.filePath(QStringLiteral("disk-%1").arg(++index));
        FaultyDisk faulty(disk + QStringLiteral(".img"), disk);
        if (!faulty.why().isEmpty())
            GTEST_SKIP() << "no disk of its own can be mounted on this machine: " << faulty.why().toStdString();
        const QString folder = QDir(disk).filePath(QStringLiteral("demo"));
        if (m.rebuild) {
            ASSERT_TRUE(QDir().mkpath(folder));
            // The lock file is copied with the five files, so the folder looks as a built folder
            // does.
            for (const QString& name : DataFolder::files() + QStringList{DataFolder::kLockFile})
                ASSERT_TRUE(QFile::copy(QDir(built).filePath(name), QDir(folder).filePath(name))) << name.toStdString();
        }
        ProgramRun::As faults;
        faults.environment = {QStringLiteral("LD_PRELOAD=") + QStringLiteral(QUELCARE_FOLDER_FAULTS),
                              QStringLiteral("QUELCARE_FAULT_FOLDER=") + folder,
                              QStringLiteral("QUELCARE_DISK_FAULT=") + faulty.trigger(), QLatin1String(m.fault)};
        ProgramRun build(home.path(), m.rebuild ? rebuildArguments(folder) : startArguments(folder), faults);
        EXPECT_EQ(build.status(), 1);
        // A rebuild's refusal says nothing was changed. A first build says the set cannot be
        // created, then names the file system.
        const QString named =
            m.rebuild ? QStringLiteral("Quelcare cannot start.\n\nThe demo database in %1 cannot be replaced: its folder is on "
                                       "a read-only file system (made read-only by the system at %2 after a fault of its "
                                       "disk). Nothing was changed.\n\nHave the disk checked, mount that file system "
                                       "read-write again, then start with --rebuild-demo again.")
                      : QStringLiteral("The demo database cannot be created in %1.\n\nThe data folder %1 is on a read-only "
                                       "file system (made read-only by the system at %2 after a fault of its disk): its "
                                       "databases cannot be written.\n\nHave the disk checked, then mount that file system "
                                       "read-write again");
        EXPECT_TRUE(build.errors().contains(named.arg(native(folder), native(disk)))) << build.errors().toStdString();
        if (m.rebuild) {
            // After a rebuild fails on the disk, the copied set must be the one in use, with its
            // marks and the kept patient unchanged.
            EXPECT_EQ(marksIn(folder), marksIn(built));
            EXPECT_EQ(keptIn(folder), QStringLiteral("1"));
        }
    }
}

TEST(DataFolderSets, EveryConnectionOfTheProgramCommitsDurablyWithTheRollbackJournal)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString folder = home.filePath(QStringLiteral("demo"));
    buildWithKeptPatient(home.path(), folder);
    // another tool left one file with a write-ahead log, which keeps no save over several files whole
    const QString patients = QDir(folder).filePath(QStringLiteral("PATIENT_DATA.db"));
    // The test opens the file with SQLite directly, as another tool would. WAL mode is stored in
    // the file, so it stays after the close.
    sqlite3* tool = nullptr;
    ASSERT_EQ(sqlite3_open(patients.toUtf8().constData(), &tool), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(tool, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(tool);
    // Confirms the file now reads as WAL before the program opens it.
    ASSERT_EQ(readFrom(patients, QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal"));

    ProgramRun::As user;
    user.environment = {QStringLiteral("LD_PRELOAD=") + QStringLiteral(QUELCARE_LOGON_DRIVER),
                        QStringLiteral("QUELCARE_DRIVE_CODE=E0101"), QStringLiteral("QUELCARE_DRIVE_PASSWORD=") + kPassword,
                        QStringLiteral("QUELCARE_DRIVE_GO=") + home.filePath(QStringLiteral("never")),
                        QStringLiteral("QUELCARE_DRIVE_SETTINGS=1")};
    ProgramRun running(home.path(), startArguments(folder), user);
    ASSERT_TRUE(running.says(QStringLiteral("driver: the main window is open."))) << running.errors().toStdString();
    // The three groups capture the file's path, the synchronous value and the journal mode, in
    // that order.
    const QRegularExpression told(QStringLiteral("driver: (.+) synchronous=(\\S+) journal_mode=(\\S+)"));
    QMap<QString, int> connections;
    for (auto it = told.globalMatch(running.errors()); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        SCOPED_TRACE(m.captured(0).toStdString());
        // Connections are counted by the file's name, so the check below can require at least one
        // on each of the five files.
        ++connections[QFileInfo(m.captured(1)).fileName()];
        // SQLite reports synchronous as a number; 3 is EXTRA, its most durable level.
        EXPECT_EQ(m.captured(2), QStringLiteral("3"));  // EXTRA
        // The rollback journal must be in use on every connection, including the one on the file
        // left in WAL mode.
        EXPECT_EQ(m.captured(3), QStringLiteral("delete"));
    }
    for (const QString& name : DataFolder::files())
        EXPECT_GE(connections.value(name), 1) << name.toStdString();
    running.kill();
    // After the program is killed, the file reads as delete mode, so the program changed the mode
    // stored in the file itself.
    EXPECT_EQ(readFrom(patients, QStringLiteral("PRAGMA journal_mode")), QStringLiteral("delete"));
    EXPECT_EQ(keptIn(folder), QStringLiteral("1"));
}

TEST(DataFolderSets, ADataFolderWhosePathIsTooLongForTheEmbeddedServerIsNamedWithWhatToDo)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // The canonical path is used, since the limits count the characters of the path the program
    // resolves, not of a link to it.
    const QString base = QFileInfo(home.path()).canonicalFilePath();
    // Two limits: the longest folder path in which the embedded server can open a set (false), and
    // the longest in which it can build one (true).
    const int opens = DataFolder::longestPath(false);
    const int builds = DataFolder::longestPath(true);
    // A set moved into a folder whose path is between the two limits can be opened but not
    // rebuilt, which the last block depends on.
    ASSERT_GT(opens, builds);
    // %3 gives the verb, "builds its databases" or "opens its databases", so one template serves
    // both limits.
    const auto tooLong = [](const QString& folder, const char* does, int longest) {
        return QStringLiteral("The path of the data folder %1 is too long: it has %2 characters, and the embedded server "
                              "%3 only in a folder whose path has at most %4.\n\n")
            .arg(native(folder), QString::number(folder.size()), QLatin1String(does), QString::number(longest));
    };
    {
        SCOPED_TRACE("a new folder");
        // The longest path allowed for a build, and a path one character longer, both below "new"
        // and not yet made.
        const QString longest = pathOfLength(base + QStringLiteral("/new"), builds);
        const QString over = pathOfLength(base + QStringLiteral("/new"), builds + 1);
        ProgramRun refused(home.path(), startArguments(over));
        EXPECT_EQ(refused.status(), 1);
        EXPECT_TRUE(refused.errors().contains(QStringLiteral("The demo database cannot be created in %1.\n\n").arg(native(over))
                                              + tooLong(over, "builds its databases", builds)
                                              + QStringLiteral("Choose a data folder with a shorter path (--data-folder)")))
            << refused.errors().toStdString();
        // The refused start must not create the folder it cannot use.
        EXPECT_FALSE(QFileInfo::exists(over));
        ProgramRun built(home.path(), startArguments(longest));
        EXPECT_TRUE(built.reachesLogOn()) << built.errors().toStdString();
        EXPECT_TRUE(built.output().contains(QStringLiteral("The demo database was created")));
        // A connection in the folder just built opens with no error.
        EXPECT_EQ(errorOf([&] { EmbeddedConnection::open(longest); }), QString());
    }
    {
        SCOPED_TRACE("a path whose letters take more than a byte each");
        // fewer characters than a build takes, more bytes
        QString over = base + QStringLiteral("/Para\u00f1aque/") + QString(40, QChar(0xf1));
        // Pads with '/' and 100 'b's until at most 100 characters remain short of builds − 10.
        while (builds - 10 - over.size() > 100)
            over += QLatin1Char('/') + QString(100, QLatin1Char('b'));
        // The last segment makes the path exactly builds − 10 characters long, ten under the build
        // limit.
        over += QLatin1Char('/') + QString(builds - 10 - over.size() - 1, QLatin1Char('b'));
        ASSERT_EQ(over.size(), builds - 10);
        // With 41 two-byte letters, bytes = (builds − 10) + 41 = builds + 31 when the base is
        // ASCII. The assert below checks the result either way.
        const int bytes = int(over.toUtf8().size());
        ASSERT_GT(bytes, builds);
        ProgramRun refused(home.path(), startArguments(over));
        EXPECT_EQ(refused.status(), 1);
        EXPECT_TRUE(refused.errors().contains(
            QStringLiteral("The path of the data folder %1 is too long: it has %2 bytes (%3 characters, some of them taking "
                           "more than one byte), and the embedded server builds its databases only in a folder whose path "
                           "has at most %4 bytes.")
                .arg(native(over)).arg(bytes).arg(over.size()).arg(builds)))
            << refused.errors().toStdString();
    }
    {
        SCOPED_TRACE("a set moved where its path is too long");
        const QString folder = home.filePath(QStringLiteral("demo"));
        buildWithKeptPatient(home.path(), folder);
        // Exactly the open limit: long enough that a build is refused there, since opens > builds.
        const QString longest = pathOfLength(base + QStringLiteral("/moved"), opens);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(longest).absolutePath()));
        // Renaming moves the whole set, files and lock file, into the long path.
        ASSERT_TRUE(QDir().rename(folder, longest));
        {
            ProgramRun opened(home.path(), startArguments(longest));
            EXPECT_TRUE(opened.reachesLogOn()) << opened.errors().toStdString();
        }
        EXPECT_EQ(errorOf([&] { EmbeddedConnection::open(longest); }), QString());
        // no new set can be built there: the old one stays
        ProgramRun rebuild(home.path(), rebuildArguments(longest));
        EXPECT_EQ(rebuild.status(), 1);
        EXPECT_TRUE(rebuild.errors().contains(
            QStringLiteral("The demo database in %1 cannot be replaced: the path").arg(native(longest))))
            << rebuild.errors().toStdString();
        EXPECT_TRUE(rebuild.errors().contains(QStringLiteral("builds its databases only in a folder whose path has at most "
                                                             "%1. Nothing was changed.").arg(builds)))
            << rebuild.errors().toStdString();
        EXPECT_EQ(keptIn(longest), QStringLiteral("1"));

        // One character over the open limit, so neither a start nor a connection can use the set.
        const QString over = pathOfLength(base + QStringLiteral("/moved"), opens + 1);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(over).absolutePath()));
        ASSERT_TRUE(QDir().rename(longest, over));
        ProgramRun refused(home.path(), startArguments(over));
        EXPECT_EQ(refused.status(), 1);
        EXPECT_TRUE(refused.errors().contains(QStringLiteral("Quelcare cannot start.\n\n") + tooLong(over, "opens its databases", opens)
                                              + QStringLiteral("Move the folder where its path is shorter")))
            << refused.errors().toStdString();
        // the log-on of a program already running says the same
        EXPECT_TRUE(errorOf([&] { EmbeddedConnection::open(over); }).startsWith(tooLong(over, "opens its databases", opens).trimmed()));
    }
}

TEST(DataFolderSets, AJournalThatAnotherUsersKilledSaveLeftUnreadableIsNamedWithItsOwnerAndRights)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    openToOthers(home.path());
    const QString folder = home.filePath(QStringLiteral("demo"));
    buildWithKeptPatient(home.path(), folder);
    // every user may write the files, but the journal is root's alone
    ::chmod(QFile::encodeName(folder).constData(), 0777);
    for (const QString& name : DataFolder::files())
        ::chmod(QFile::encodeName(QDir(folder).filePath(name)).constData(), 0666);
    const QString patients = QDir(folder).filePath(QStringLiteral("PATIENT_DATA.db"));
    // The kill leaves the root-owned journal beside PATIENT_DATA.db, with part of the update
    // already in the file.
    killedSave(patients, QStringLiteral("UPDATE tbMaster SET LastName = 'HALF SAVED'"));
    const QString journal = patients + QStringLiteral("-journal");
    // The journal must hold content for there to be a save to undo.
    ASSERT_GT(QFileInfo(journal).size(), 0);
    ::chmod(QFile::encodeName(journal).constData(), 0600);

    ProgramRun start(home.path(), startArguments(folder), nobody());
    EXPECT_EQ(start.status(), 1);
    EXPECT_TRUE(start.errors().contains(
        QStringLiteral("A save of PATIENT_DATA.db that was cut short left its journal PATIENT_DATA.db-journal in %1, which "
                       "user nobody may not read or write (owner root, group root, -rw-------): the save cannot be undone, "
                       "and until it is the data cannot be read.\n\nGive user nobody the right to read and write the "
                       "journal (its next log-on undoes the save), or let its owner root log on once on this folder.")
            .arg(native(folder))))
        << start.errors().toStdString();

    // the right given, the user's log-on undoes the save
    ::chmod(QFile::encodeName(journal).constData(), 0666);
    ProgramRun::As user = nobody();
    user.environment = {QStringLiteral("LD_PRELOAD=") + QStringLiteral(QUELCARE_LOGON_DRIVER),
                        QStringLiteral("QUELCARE_DRIVE_CODE=E0101"), QStringLiteral("QUELCARE_DRIVE_PASSWORD=") + kPassword,
                        QStringLiteral("QUELCARE_DRIVE_GO=") + home.filePath(QStringLiteral("never"))};
    ProgramRun loggedOn(home.path(), startArguments(folder), user);
    EXPECT_TRUE(loggedOn.says(QStringLiteral("driver: the main window is open."))) << loggedOn.errors().toStdString();
    loggedOn.kill();
    // Undoing the save removes the journal.
    EXPECT_FALSE(QFileInfo::exists(journal));
    // No row keeps the half-saved name: the update was undone in the file.
    EXPECT_EQ(readFrom(patients, QStringLiteral("SELECT count(*) FROM tbMaster WHERE LastName = 'HALF SAVED'")),
              QStringLiteral("0"));
    EXPECT_EQ(keptIn(folder), QStringLiteral("1"));
    expectWholeFiles(folder);
}

TEST(DataFolderSets, ARebuildCutShortInAGroupsFolderIsFinishedByTheMemberWhoStartsNextAndNoSaveIsUndone)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    openToOthers(home.path());
    const struct {
        int killedAt;  // the rename member nobody's rebuild is killed at
        // 02700 keeps the set-group-ID bit but gives only the owner rights, so ls shows
        // drwx--S---.
        bool closed;   // its build folder as the last version made it: its owner's alone
    } cases[] = {{1, false}, {6, false}, {1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("killed at rename %1%2").arg(c.killedAt).arg(c.closed ? ", closed" : "").toStdString());
        // Each case gets its own folder. arg() turns the bool into 0 or 1, giving shared-1-0,
        // shared-6-0 and shared-1-1.
        const QString folder = home.filePath(QStringLiteral("shared-%1-%2").arg(c.killedAt).arg(c.closed));
        makeGroupFolder(folder);
        buildWithKeptPatient(home.path(), folder);
        const QList<quint32> old = marksIn(folder);
        // Member nobody rebuilds, and the fault library kills the run at rename number c.killedAt
        // in the folder.
        ProgramRun rebuild(home.path(), rebuildArguments(folder), killedAt(nobody({kSharingGroup}), folder, c.killedAt));
        ASSERT_TRUE(rebuild.killedBySignal()) << rebuild.errors().toStdString();
        const QStringList left = wholeBuildFolders(folder);
        // Each kill must leave exactly one build folder marked whole, the set that waits to take
        // the folder's place.
        ASSERT_EQ(left.size(), 1);
        const QString buildFolder = QDir(folder).filePath(left.first());
        if (c.closed) {
            // The build folder is closed to the group, as the field's comment says an earlier
            // version left it.
            ASSERT_EQ(::chmod(QFile::encodeName(buildFolder).constData(), 02700), 0);
            // member daemon cannot look in: it opens nothing, rebuilds nothing, and names what to do
            const QString named =
                QStringLiteral("A rebuild of the demo database in %1 by user nobody was cut short and left the folder %2 "
                               "(owner nobody, group %3, drwx--S---), which user daemon may not read, write in or enter: "
                               "whether a new set there waits to take the place of the files in the folder cannot be "
                               "told, so they are not opened.\n\nLet nobody start Quelcare once on this folder")
                    .arg(native(folder), native(buildFolder), groupNamed(kSharingGroup));
            // Both a start and a rebuild by daemon are refused with the same text, since neither
            // can tell what the closed folder holds.
            for (const bool again : {false, true}) {
                ProgramRun refused(home.path(), again ? rebuildArguments(folder) : startArguments(folder), daemonMember());
                EXPECT_EQ(refused.status(), 1);
                EXPECT_TRUE(refused.errors().contains(named)) << refused.errors().toStdString();
            }
            // Refusing, daemon left the folder's files untouched: the old marks and the kept
            // patient remain.
            EXPECT_EQ(marksIn(folder), old);
            EXPECT_EQ(keptIn(folder), QStringLiteral("1"));
            // its owner's start finishes it
            ProgramRun owner(home.path(), startArguments(folder), nobody({kSharingGroup}));
            EXPECT_TRUE(owner.reachesLogOn()) << owner.errors().toStdString();
            // nobody owns the build folder, so its start can look in and complete the placement.
            EXPECT_TRUE(owner.errors().contains(finishedPlacing(folder))) << owner.errors().toStdString();
        } else {
            // member daemon's start puts the new set in place, and says so
            ProgramRun member(home.path(), startArguments(folder), daemonMember());
            EXPECT_TRUE(member.reachesLogOn()) << member.errors().toStdString();
            EXPECT_EQ(member.errors().count(finishedPlacing(folder)), 1) << member.errors().toStdString();
        }
        EXPECT_TRUE(oneSet(marksIn(folder)));
        // The new set is in use after either path.
        EXPECT_NE(marksIn(folder), old);
        EXPECT_EQ(buildFoldersIn(folder), QStringList());
        expectWholeFiles(folder);
        // a save confirmed now stays through every later start, of either member and of root
        EmbeddedConnection::open(folder)->execute(sql(
            QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES (?, 'KEPT', 'STILL')"),
            {kKept}));
        // nobody, daemon and root each start again. None of them may find anything cut short, so
        // none undoes the save just made.
        for (const ProgramRun::As& who : {nobody({kSharingGroup}), daemonMember(), ProgramRun::As{}}) {
            ProgramRun later(home.path(), startArguments(folder), who);
            EXPECT_TRUE(later.reachesLogOn()) << later.errors().toStdString();
            EXPECT_FALSE(later.errors().contains(QStringLiteral("cut short"))) << later.errors().toStdString();
        }
        // The save made after the placement survived every later start.
        EXPECT_EQ(keptIn(folder), QStringLiteral("1"));
    }
}

TEST(DataFolderSets, AFirstBuildCutShortInAGroupsFolderIsFinishedByTheNextMemberAndNeverStandsInTheWayOfAnother)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    openToOthers(home.path());
    // %1 is filled per case. The sentence names a first build, not a rebuild, because the folder
    // held no set before.
    const QString built = QStringLiteral("A build of the demo database in %1 was cut short while it put the new set in "
                                         "place: this start put the rest of it in place.");
    for (const bool anotherBuiltMeanwhile : {false, true}) {
        SCOPED_TRACE(anotherBuiltMeanwhile ? "a member of the last version built its own set meanwhile" : "");
        const QString folder = home.filePath(anotherBuiltMeanwhile ? QStringLiteral("raced") : QStringLiteral("new"));
        // Each case gets its own folder, "new" or "raced", so the two cases do not share a folder.
        makeGroupFolder(folder);
        // member nobody's first build is killed at its first move
        ProgramRun first(home.path(), startArguments(folder), killedAt(nobody({kSharingGroup}), folder, 1));
        ASSERT_TRUE(first.killedBySignal()) << first.errors().toStdString();
        // The kill must leave one build folder marked whole, holding the set about to be moved in.
        ASSERT_EQ(wholeBuildFolders(folder).size(), 1);
        const QString buildFolder = QDir(folder).filePath(wholeBuildFolders(folder).first());
        // The mark of the cut-short set, which must end up in use when no other set was built
        // meanwhile.
        const quint32 cutShort = DataFolder::markOf(QDir(buildFolder).filePath(QStringLiteral("QEL.db")));
        if (anotherBuiltMeanwhile) {
            // as a start that could not look into the build folder did: it built a set of its own
            const QString away = home.filePath(QStringLiteral("away"));
            // The build folder is moved out of the way, so daemon's start sees no build folder and
            // builds a set of its own.
            ASSERT_TRUE(QDir().rename(buildFolder, away));
            {
                ProgramRun other(home.path(), startArguments(folder), daemonMember());
                ASSERT_TRUE(other.reachesLogOn()) << other.errors().toStdString();
            }
            // The build folder returns, so an older cut-short set now sits beside the set in use.
            ASSERT_TRUE(QDir().rename(away, buildFolder));
            EmbeddedConnection::open(folder)->execute(sql(
                QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES (?, 'KEPT', 'STILL')"),
                {kKept}));
        }
        // Only used when another set was built meanwhile. Without one, the folder holds no set at
        // this point.
        const QList<quint32> before = marksIn(folder);
        {
            ProgramRun member(home.path(), startArguments(folder), daemonMember());
            EXPECT_TRUE(member.reachesLogOn()) << member.errors().toStdString();
            // Without the competing set, daemon completes the placement and says so once. With it,
            // nothing is placed.
            EXPECT_EQ(member.errors().count(built.arg(native(folder))), anotherBuiltMeanwhile ? 0 : 1)
                << member.errors().toStdString();
            // the set overtaken goes, and that is said
            EXPECT_EQ(member.errors().count(QStringLiteral("A build of the demo database in %1 by user nobody did not "
                                                           "finish: this start removed what it left.")
                                                .arg(native(folder))),
                      anotherBuiltMeanwhile ? 1 : 0)
                << member.errors().toStdString();
            // Daemon's start builds nothing: it either places the waiting set or keeps the one in
            // use.
            EXPECT_FALSE(member.output().contains(QStringLiteral("was created")));
        }
        EXPECT_EQ(buildFoldersIn(folder), QStringList());
        const QList<quint32> after = marksIn(folder);
        EXPECT_TRUE(oneSet(after));
        // the set in use stays the one in use; a set never placed goes
        EXPECT_EQ(after.first(), anotherBuiltMeanwhile ? before.first() : cutShort);
        if (anotherBuiltMeanwhile) {
            // The kept patient was saved into daemon's set, so keeping that set keeps the patient.
            EXPECT_EQ(keptIn(folder), QStringLiteral("1"));
        }
        // every member and root start on it, and rebuild it
        for (const ProgramRun::As& who : {nobody({kSharingGroup}), ProgramRun::As{}}) {
            {
                ProgramRun later(home.path(), startArguments(folder), who);
                EXPECT_TRUE(later.reachesLogOn()) << later.errors().toStdString();
            }
            // Member nobody and root must both be able to rebuild the set the start settled on.
            ProgramRun rebuildLater(home.path(), rebuildArguments(folder), who);
            EXPECT_TRUE(rebuildLater.reachesLogOn()) << rebuildLater.errors().toStdString();
        }
    }
}

namespace {

// Every database file of the folder gets a table of saves, which the save helper adds to.
void addSavesTable(const QString& folder)
{
    for (const QString& name : DataFolder::files()) {
        sqlite3* db = nullptr;
        // Each file is opened with SQLite directly, as this test's user, before any save helper
        // runs.
        ASSERT_EQ(sqlite3_open(QFile::encodeName(QDir(folder).filePath(name)).constData(), &db), SQLITE_OK);
        // CREATE TABLE fails if the table exists, so this is called once per folder, right after
        // its build.
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE tbSaves (Who TEXT)", nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
}

// How many saves of who each of the five files holds, in their order.
QStringList savesIn(const QString& folder, const QString& who)
{
    QStringList counts;
    for (const QString& name : DataFolder::files())
        counts.append(readFrom(QDir(folder).filePath(name), QStringLiteral("SELECT count(*) FROM tbSaves WHERE Who = '%1'").arg(who)));
    return counts;
}

// The helper that saves over every file, as the user.
ProgramRun::As saving(ProgramRun::As as)
{
    // The run starts the save helper instead of the program. Its arguments are the folder and the
    // name it saves under.
    as.program = QStringLiteral(QUELCARE_SAVE_HELPER);
    return as;
}

// The journals and super-journals in the folder.
QStringList journalsIn(const QString& folder)
{
    // Rollback journals end in "-journal", and SQLite names a super-journal after its database
    // with "-mj" and a suffix, so both patterns catch what a cut-short save leaves.
    return QDir(folder).entryList({QStringLiteral("*-journal"), QStringLiteral("*-mj*")}, QDir::Files | QDir::Hidden);
}

} // namespace

// Every sync of the save is cut at, by two tests side by side: one the odd
// syncs, one the even.
class SaveCutShort : public ::testing::TestWithParam<int> {};

// The parameter is the first sync to cut at. The loop steps by two, so one instance cuts the odd
// syncs and the other the even ones.
INSTANTIATE_TEST_SUITE_P(EverySecondSync, SaveCutShort, ::testing::Values(1, 2));

TEST_P(SaveCutShort, AMembersSaveOverEveryFileIsUndoneByTheNextMemberAndNoOtherSaveIsLost)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    openToOthers(home.path());
    const QString folder = home.filePath(QStringLiteral("shared"));
    makeGroupFolder(folder);
    {
        // Root builds the set in the group's folder. The scope ends the run before the table is
        // added.
        ProgramRun builder(home.path(), startArguments(folder));
        ASSERT_TRUE(builder.reachesLogOn()) << builder.errors().toStdString();
    }
    addSavesTable(folder);
    // member daemon's save, confirmed
    {
        ProgramRun saved(home.path(), {folder, QStringLiteral("daemon")}, saving(daemonMember()));
        // Daemon's first save completes, so every file holds one daemon save before the loop.
        ASSERT_TRUE(saved.says(QStringLiteral("saved"))) << saved.errors().toStdString();
    }
    // A list with one "1" per file. Only its size is used, to build the expected lists.
    const QStringList once(DataFolder::files().size(), QStringLiteral("1"));
    int daemonSaves = 1;
    // Counts nobody's saves that were already decided when the kill came, so all five files hold
    // them.
    int committed = 0;  // member nobody's saves killed once they were decided
    int superJournalsLeft = 0;
    int named = 0;
    // Cuts at each sync in turn, by twos, until a save passes every sync and the break below ends
    // the loop.
    for (int sync = GetParam(); sync < 100; sync += 2) {
        SCOPED_TRACE(QStringLiteral("killed at sync %1").arg(sync).toStdString());
        // member nobody, who lets nobody else read what it makes, saves over every file and is killed
        ProgramRun::As nobodysSave = saving(nobody({kSharingGroup}));
        // Umask 077 would make what nobody creates readable by nobody else, unless the program
        // sets the rights itself.
        nobodysSave.umask = 077;
        nobodysSave.environment = {QStringLiteral("LD_PRELOAD=") + QStringLiteral(QUELCARE_FOLDER_FAULTS),
                                   QStringLiteral("QUELCARE_FAULT_FOLDER=") + folder,
                                   QStringLiteral("QUELCARE_KILL_AT_SYNC=%1").arg(sync)};
        ProgramRun save(home.path(), {folder, QStringLiteral("nobody")}, nobodysSave);
        // A save that was not killed passed every sync, so the loop has tested every point of the
        // save.
        if (!save.killedBySignal()) {
            EXPECT_TRUE(save.errors().contains(QStringLiteral("saved"))) << save.errors().toStdString();
            break;
        }
        // what it left is the group's to read, as the files are
        for (const QString& left : journalsIn(folder)) {
            SCOPED_TRACE(left.toStdString());
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(QDir(folder).filePath(left)).constData(), &st), 0);
            EXPECT_EQ(st.st_gid, kSharingGroup);
            // Masking with 0660 keeps the owner and group read and write bits. All four must be
            // set despite umask 077.
            EXPECT_EQ(st.st_mode & 0660, 0660u);
        }
        const QStringList supers = QDir(folder).entryList({QStringLiteral("*-mj*")}, QDir::Files | QDir::Hidden);
        // Counts iterations that left a super-journal. The test requires at least one, so the save
        // over several files reaches that stage.
        superJournalsLeft += supers.isEmpty() ? 0 : 1;
        // Only the first super-journal found is closed to the group, to test that the message
        // names it.
        if (!supers.isEmpty() && named == 0) {
            // as an earlier version left it, its owner's alone: a start names it, or removes it when no journal needs it
            const QString super = QDir(folder).filePath(supers.first());
            ASSERT_EQ(::chmod(QFile::encodeName(super).constData(), 0600), 0);
            ProgramRun start(home.path(), startArguments(folder), daemonMember());
            // A start that reaches log-on must have removed the super-journal, because no journal
            // still needed it.
            if (start.reachesLogOn()) {
                EXPECT_FALSE(QFileInfo::exists(super));
            } else {
                ++named;
                EXPECT_TRUE(start.errors().contains(
                    QStringLiteral("A save of several database files that was cut short left its super-journal %1 in %2, "
                                   "which user daemon may not read or write (owner nobody, group %3, -rw-------): the "
                                   "save cannot be undone, and until it is the data cannot be read.\n\nGive user daemon "
                                   "the right to read and write the super-journal (its next log-on undoes the save), or "
                                   "let its owner nobody log on once on this folder.")
                        .arg(supers.first(), native(folder), groupNamed(kSharingGroup))))
                    << start.errors().toStdString();
                ::chmod(QFile::encodeName(super).constData(), 0660);
            }
        }
        // member daemon's next save finds nobody's undone in every file or in none, and its own kept
        {
            ProgramRun daemonsSave(home.path(), {folder, QStringLiteral("daemon")}, saving(daemonMember()));
            // Daemon's save must succeed whatever nobody's kill left. Before it can save, nobody's
            // save is undone or kept whole.
            EXPECT_TRUE(daemonsSave.says(QStringLiteral("saved"))) << daemonsSave.errors().toStdString();
        }
        ++daemonSaves;
        // and its next start removes what no journal needs any more (a super-journal SQLite leaves)
        if (!journalsIn(folder).isEmpty()) {
            ProgramRun start(home.path(), startArguments(folder), daemonMember());
            EXPECT_TRUE(start.reachesLogOn()) << start.errors().toStdString();
        }
        EXPECT_EQ(journalsIn(folder), QStringList());
        const QStringList nobodys = savesIn(folder, QStringLiteral("nobody"));
        // All five counts at committed + 1 mean the killed save was already decided and kept. For
        // example, with committed 2, five "3"s raise committed to 3. Any mix such as "3","2" then
        // fails the check below.
        if (nobodys == QStringList(once.size(), QString::number(committed + 1)))
            ++committed;
        EXPECT_EQ(nobodys, QStringList(once.size(), QString::number(committed)));
        // Every daemon save was kept in all five files, so undoing nobody's save took none of
        // daemon's with it.
        EXPECT_EQ(savesIn(folder, QStringLiteral("daemon")), QStringList(once.size(), QString::number(daemonSaves)));
    }
    // At least one kill must have left a super-journal, so the save over several files was tested
    // at that stage.
    EXPECT_GT(superJournalsLeft, 0);
    // At least one start must have named a super-journal it could not read, so the message was
    // tested.
    EXPECT_GT(named, 0);
    // After every kill and recovery, each file still passes its integrity check.
    for (const QString& name : DataFolder::files()) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(integrityOf(QDir(folder).filePath(name)), QStringLiteral("ok"));
    }
}

TEST(DataFolderSets, ARebuildCutShortBeforeItsSetWasReadyIsRemovedByTheNextMemberWhoSaysSo)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    openToOthers(home.path());
    const QString folder = home.filePath(QStringLiteral("shared"));
    makeGroupFolder(folder);
    buildWithKeptPatient(home.path(), folder);
    const QList<quint32> old = marksIn(folder);
    // member nobody's rebuild is killed at its first sync, its set not yet whole
    ProgramRun::As cutShort = nobody({kSharingGroup});
    // Killed at its first sync, the rebuild never marks its set whole.
    cutShort.environment = {QStringLiteral("LD_PRELOAD=") + QStringLiteral(QUELCARE_FOLDER_FAULTS),
                            QStringLiteral("QUELCARE_FAULT_FOLDER=") + folder, QStringLiteral("QUELCARE_KILL_AT_SYNC=1")};
    ProgramRun rebuild(home.path(), rebuildArguments(folder), cutShort);
    ASSERT_TRUE(rebuild.killedBySignal()) << rebuild.errors().toStdString();
    // Exactly one build folder is left, and none is marked whole, so its set must never take the
    // folder's place.
    ASSERT_EQ(buildFoldersIn(folder).size(), 1);
    ASSERT_EQ(wholeBuildFolders(folder), QStringList());
    ProgramRun member(home.path(), startArguments(folder), daemonMember());
    EXPECT_TRUE(member.reachesLogOn()) << member.errors().toStdString();
    // Daemon's start removes nobody's unfinished build folder and says so exactly once, naming the
    // user whose rebuild it was.
    EXPECT_EQ(member.errors().count(QStringLiteral("A rebuild of the demo database in %1 by user nobody did not finish: "
                                                   "this start removed what it left.")
                                        .arg(native(folder))),
              1)
        << member.errors().toStdString();
    EXPECT_EQ(buildFoldersIn(folder), QStringList());
    // The old set stays in use, with its marks and the kept patient unchanged.
    EXPECT_EQ(marksIn(folder), old);
    EXPECT_EQ(keptIn(folder), QStringLiteral("1"));
}
