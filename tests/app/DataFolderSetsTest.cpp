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
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kPassword = QStringLiteral("one-set-58");
const QString kKept = QStringLiteral("99005801");  // a patient the unit stored after the build
constexpr int kNobody = 65534;
constexpr unsigned kSharingGroup = 4258;  // a group of the users who share a folder

QStringList startArguments(const QString& folder, const QStringList& more = {})
{
    return QStringList{QStringLiteral("--data-folder"), folder, QStringLiteral("--demo-password"), kPassword} + more;
}

QStringList rebuildArguments(const QString& folder)
{
    return startArguments(folder, {QStringLiteral("--rebuild-demo")});
}

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// A folder with a set built by the program, and a patient stored after the build.
void buildWithKeptPatient(const QString& home, const QString& folder)
{
    {
        ProgramRun first(home, startArguments(folder));
        ASSERT_TRUE(first.reachesLogOn()) << first.errors().toStdString();
    }
    EmbeddedConnection::open(folder)->execute(
        sql(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES (?, 'KEPT', 'STILL')"),
            {kKept}));
}

// How many of the kept patient PATIENT_DATA.db holds, read by SQLite itself.
QString keptIn(const QString& folder)
{
    return readFrom(QDir(folder).filePath(QStringLiteral("PATIENT_DATA.db")),
                    QStringLiteral("SELECT count(*) FROM tbMaster WHERE HospNum = '%1'").arg(kKept));
}

// The build marks of the five files, in their order.
QList<quint32> marksIn(const QString& folder)
{
    QList<quint32> marks;
    for (const QString& name : DataFolder::files())
        marks.append(DataFolder::markOf(QDir(folder).filePath(name)));
    return marks;
}

bool oneSet(const QList<quint32>& marks)
{
    return !marks.isEmpty() && marks.count(marks.first()) == marks.size() && marks.first() != 0;
}

void expectWholeFiles(const QString& folder)
{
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

ProgramRun::As nobody(const QList<unsigned>& groups = {})
{
    ProgramRun::As as;
    as.uid = kNobody;
    as.gid = kNobody;
    as.groups = groups;
    return as;
}

QString restoreAdvice(const char* what)
{
    return QStringLiteral("\n\nRestore the %1, or start with --rebuild-demo to make a new demo set (all data in the "
                          "folder is replaced).")
        .arg(QLatin1String(what));
}

} // namespace

TEST(DataFolderSets, ARebuildKilledAtEachOfItsRemovalsAndRenamesLeavesOneWholeSet)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString folder = home.filePath(QStringLiteral("demo"));
    buildWithKeptPatient(home.path(), folder);
    int killedAt = 0;
    for (int step = 1; step < 40; ++step) {
        SCOPED_TRACE(step);
        const QList<quint32> before = marksIn(folder);
        ASSERT_TRUE(oneSet(before));
        if (keptIn(folder) == QLatin1String("0"))
            EmbeddedConnection::open(folder)->execute(sql(
                QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES (?, 'KEPT', 'STILL')"),
                {kKept}));
        ProgramRun::As faults;
        faults.environment = {QStringLiteral("LD_PRELOAD=") + QStringLiteral(QUELCARE_FOLDER_FAULTS),
                              QStringLiteral("QUELCARE_FAULT_FOLDER=") + folder,
                              QStringLiteral("QUELCARE_KILL_AT=%1").arg(step)};
        ProgramRun rebuild(home.path(), rebuildArguments(folder), faults);
        if (rebuild.reachesLogOn()) {
            // past its last step on the folder: the rebuild went through
            EXPECT_TRUE(rebuild.output().contains(QStringLiteral("The demo database was created")));
            break;
        }
        ASSERT_TRUE(rebuild.killedBySignal()) << rebuild.errors().toStdString();
        killedAt = step;

        // the next start finds one whole set, the old or the new
        ProgramRun next(home.path(), startArguments(folder));
        EXPECT_TRUE(next.reachesLogOn()) << next.errors().toStdString();
        next.kill();
        const QList<quint32> after = marksIn(folder);
        EXPECT_TRUE(oneSet(after));
        expectWholeFiles(folder);
        EXPECT_EQ(keptIn(folder), after == before ? QStringLiteral("1") : QStringLiteral("0"));
        QStringList building = QDir(folder).entryList({QStringLiteral(".building-*")}, QDir::Dirs | QDir::Hidden);
        for (const QString& left : std::as_const(building))
            EXPECT_FALSE(QFileInfo::exists(QDir(QDir(folder).filePath(left)).filePath(QStringLiteral("whole"))));
    }
    // five files moved in, and the build's own folder taken away
    EXPECT_GE(killedAt, 6);
}

TEST(DataFolderSets, ARefusedRebuildLeavesTheOldFilesAsTheyWereAndNamesWhatIsInTheWay)
{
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
                    "(owner root, group root, rwxr-xr-x). Nothing was changed.",
         "Quelcare needs the right to read and write every database file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        openToOthers(home.path());
        const QString folder = home.filePath(QStringLiteral("demo"));
        buildWithKeptPatient(home.path(), folder);
        const QString billing = QDir(folder).filePath(QStringLiteral("BILLING.db"));
        const QString gone = home.filePath(QStringLiteral("gone.db"));
        ProgramRun::As as;
        const QString what = QLatin1String(c.what);
        if (what == QLatin1String("a folder")) {
            ASSERT_TRUE(QFile::rename(billing, gone));
            ASSERT_TRUE(QDir().mkdir(billing));
        } else if (what == QLatin1String("a dangling link")) {
            ASSERT_TRUE(QFile::rename(billing, gone));
            ASSERT_TRUE(QFile::link(home.filePath(QStringLiteral("nowhere.db")), billing));
        } else {
            openToOthers(folder);
            as = nobody();
        }
        QMap<QString, QByteArray> before;
        for (const QString& name : DataFolder::files()) {
            QFile f(QDir(folder).filePath(name));
            if (f.open(QIODevice::ReadOnly))
                before[name] = f.readAll();
        }

        ProgramRun rebuild(home.path(), rebuildArguments(folder), as);
        EXPECT_EQ(rebuild.status(), 1);
        const QString said = QString::fromLatin1(c.said)
                                 .replace(QStringLiteral("%2"), native(home.filePath(QStringLiteral("nowhere.db"))))
                                 .arg(native(folder));
        EXPECT_TRUE(rebuild.errors().contains(said + QStringLiteral("\n\n") + QLatin1String(c.advice)))
            << rebuild.errors().toStdString();
        EXPECT_FALSE(rebuild.output().contains(QStringLiteral("was created")));
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            QFile f(QDir(folder).filePath(it.key()));
            EXPECT_TRUE(f.open(QIODevice::ReadOnly) && f.readAll() == it.value()) << it.key().toStdString();
        }
        EXPECT_EQ(keptIn(folder), QStringLiteral("1"));

        if (what != QLatin1String("a right")) {
            // the start names it too, and its advice leads to a whole set
            ProgramRun start(home.path(), startArguments(folder));
            EXPECT_EQ(start.status(), 1);
            EXPECT_TRUE(start.errors().contains(QStringLiteral("The database file BILLING.db in %1 ").arg(native(folder))))
                << start.errors().toStdString();
            EXPECT_TRUE(start.errors().contains(QStringLiteral("Move it away, then restore the file or start with --rebuild-demo")))
                << start.errors().toStdString();
            ASSERT_TRUE(QFile::rename(billing, home.filePath(QStringLiteral("in-the-way"))));
            ProgramRun again(home.path(), rebuildArguments(folder));
            EXPECT_TRUE(again.reachesLogOn()) << again.errors().toStdString();
            EXPECT_TRUE(oneSet(marksIn(folder)));
        }
    }
}

TEST(DataFolderSets, EveryOpeningRefusesASetOfFilesFromDifferentBuildsAndNoAdviceLeadsToOne)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString folder = home.filePath(QStringLiteral("demo"));
    const QString other = home.filePath(QStringLiteral("other"));
    buildWithKeptPatient(home.path(), folder);
    {
        ProgramRun another(home.path(), startArguments(other));
        ASSERT_TRUE(another.reachesLogOn()) << another.errors().toStdString();
    }
    const QString qel = QDir(folder).filePath(QStringLiteral("QEL.db"));
    const QString othersQel = QDir(other).filePath(QStringLiteral("QEL.db"));

    // another build's QEL.db left in a build folder, as a rebuild cut short leaves it:
    // the start does not send the user there
    const QString left = QDir(folder).filePath(QStringLiteral(".building-Zz9Yx8"));
    ASSERT_TRUE(QDir().mkpath(left));
    ASSERT_TRUE(QFile::copy(othersQel, QDir(left).filePath(QStringLiteral("QEL.db"))));
    ASSERT_TRUE(QFile::rename(qel, home.filePath(QStringLiteral("QEL.db"))));
    {
        ProgramRun start(home.path(), startArguments(folder));
        EXPECT_EQ(start.status(), 1);
        EXPECT_TRUE(start.errors().contains(QStringLiteral("The database file QEL.db is missing from %1.").arg(native(folder))
                                            + restoreAdvice("file")))
            << start.errors().toStdString();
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
    EXPECT_TRUE(errors.contains(QStringLiteral("PATIENT_DATA.db, BILLING.db, BUILD_FILE.db, RADIOLOGY.db from")))
        << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("QEL.db from"))) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QStringLiteral("Restore the files of one set, or start with --rebuild-demo")))
        << errors.toStdString();
    // a window's connection, and the log-on's, refuse it as well
    EXPECT_TRUE(errorOf([&] { EmbeddedConnection::open(folder); }).startsWith(mixed));
    EXPECT_EQ(keptIn(folder), QStringLiteral("1"));

    ProgramRun rebuild(home.path(), rebuildArguments(folder));
    EXPECT_TRUE(rebuild.reachesLogOn()) << rebuild.errors().toStdString();
    EXPECT_TRUE(oneSet(marksIn(folder)));
}

TEST(DataFolderSets, HoweverARunningProgramNamesItsFolderARebuildIsRefused)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString folder = home.filePath(QStringLiteral("demo"));
    buildWithKeptPatient(home.path(), folder);
    const QString link = home.filePath(QStringLiteral("link-to-demo"));
    ASSERT_TRUE(QFile::link(folder, link));
    const QString settings = home.filePath(QStringLiteral("config/quelcare/quelcare.ini"));

    const struct {
        const char* what;
        QStringList arguments;
        bool settingsFile;
    } cases[] = {
        {"--connection Embedded=", {QStringLiteral("--connection"), QStringLiteral("Embedded=") + folder}, false},
        {"the settings file", {}, true},
        {"a link", {QStringLiteral("--data-folder"), link}, false},
        {"another spelling", {QStringLiteral("--data-folder"), home.filePath(QStringLiteral("demo/../demo/./"))}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(settings);
        if (c.settingsFile) {
            QDir().mkpath(QFileInfo(settings).absolutePath());
            QFile f(settings);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QStringLiteral("[Connection]\nConnectionString=\"Embedded=%1\"\n").arg(folder).toUtf8());
            f.close();
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        }
        ProgramRun holder(home.path(), c.arguments);
        ASSERT_TRUE(holder.reachesLogOn()) << holder.errors().toStdString();
        QFile::remove(settings);

        ProgramRun rebuild(home.path(), rebuildArguments(folder));
        EXPECT_EQ(rebuild.status(), 1);
        EXPECT_TRUE(rebuild.errors().contains(QStringLiteral("The databases in %1 are open on another workstation.")
                                                  .arg(native(folder))))
            << rebuild.errors().toStdString();
        EXPECT_FALSE(rebuild.output().contains(QStringLiteral("was created")));
        EXPECT_EQ(keptIn(folder), QStringLiteral("1"));
    }
}

TEST(DataFolderSets, EveryStartRefusalNamesItsRealCauseWithAdviceThatWorks)
{
    const struct {
        const char* what;
        const char* said;  // %1 the folder
        const char* advice;
    } cases[] = {
        {"a text file as BILLING.db", "The database file BILLING.db in %1 is damaged: it is not a database.", "file"},
        {"QEL.db cut to half its size", "The database file QEL.db in %1 is damaged: it is cut short", "file"},
        {"every file moved away while a program runs",
         "The database files QEL.db, PATIENT_DATA.db, BILLING.db, BUILD_FILE.db, RADIOLOGY.db are missing from %1.",
         "files"},
    };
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
            f.write("Billing notes kept as text.\n");
        } else if (what.startsWith(QLatin1String("QEL.db cut"))) {
            QFile f(QDir(folder).filePath(QStringLiteral("QEL.db")));
            ASSERT_TRUE(f.resize(f.size() / 2));
        } else {
            ProgramRun running(home.path(), startArguments(folder));
            ASSERT_TRUE(running.reachesLogOn()) << running.errors().toStdString();
            const QString away = home.filePath(QStringLiteral("away"));
            QDir().mkpath(away);
            for (const QString& name : DataFolder::files())
                ASSERT_TRUE(QFile::rename(QDir(folder).filePath(name), QDir(away).filePath(name)));
        }
        ProgramRun start(home.path(), startArguments(folder));
        EXPECT_EQ(start.status(), 1);
        const QString said = QString::fromLatin1(c.said).arg(native(folder));
        EXPECT_TRUE(start.errors().contains(QStringLiteral("Quelcare cannot start.\n\n") + said)) << start.errors().toStdString();
        EXPECT_TRUE(start.errors().contains(restoreAdvice(c.advice))) << start.errors().toStdString();
        EXPECT_FALSE(start.output().contains(QStringLiteral("was created")));
        // the log-on of a program already running says the same
        EXPECT_TRUE(errorOf([&] { EmbeddedConnection::open(folder); }).startsWith(said));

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
        const QString nowhere = home.filePath(QStringLiteral("unmounted/demo"));
        ASSERT_TRUE(QFile::link(nowhere, link));
        ProgramRun start(home.path(), startArguments(link));
        EXPECT_EQ(start.status(), 1);
        EXPECT_TRUE(start.errors().contains(QStringLiteral("The folder %1 cannot be created: it is a link to %2, which is not there.")
                                                .arg(native(link), native(nowhere))))
            << start.errors().toStdString();
        EXPECT_FALSE(QFileInfo::exists(nowhere));
    }
    {
        SCOPED_TRACE("a folder as the settings file");
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const QString settings = home.filePath(QStringLiteral("config/quelcare/quelcare.ini"));
        ASSERT_TRUE(QDir().mkpath(settings));
        ProgramRun start(home.path(), startArguments(home.filePath(QStringLiteral("demo"))));
        EXPECT_TRUE(start.reachesLogOn()) << start.errors().toStdString();
        EXPECT_TRUE(start.errors().contains(QStringLiteral("The settings file %1 is a folder, not a file: no settings are "
                                                           "read from it").arg(native(settings))))
            << start.errors().toStdString();
        EXPECT_FALSE(start.errors().contains(QStringLiteral("can be read by other users")));
    }
}

TEST(DataFolderSets, ABuildOnAFullDiskSaysSoInTheWordsOfASaveAndLeavesNothing)
{
    // the disk fills while the schema is made, or while the demo data is
    for (const char* left : {"1000000", "1500000"}) {
        SCOPED_TRACE(left);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const QString folder = home.filePath(QStringLiteral("demo"));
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
        EXPECT_FALSE(start.errors().contains(QStringLiteral("database or disk is full")));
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
    const QString go = home.filePath(QStringLiteral("change-user-now"));
    ProgramRun::As user;
    user.environment = {QStringLiteral("LD_PRELOAD=") + QStringLiteral(QUELCARE_LOGON_DRIVER),
                        QStringLiteral("QUELCARE_DRIVE_CODE=E0101"), QStringLiteral("QUELCARE_DRIVE_PASSWORD=") + kPassword,
                        QStringLiteral("QUELCARE_DRIVE_GO=") + go};
    ProgramRun running(home.path(), startArguments(folder), user);
    ASSERT_TRUE(running.says(QStringLiteral("driver: the main window is open."))) << running.errors().toStdString();
    ASSERT_TRUE(QFile::rename(QDir(folder).filePath(QStringLiteral("BILLING.db")), home.filePath(QStringLiteral("BILLING.db"))));
    QFile(go).open(QIODevice::WriteOnly);
    EXPECT_EQ(running.status(), 1);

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
        const QString folder = home.filePath(QStringLiteral("shared"));
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 0, kSharingGroup), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 02770), 0);
        ProgramRun builder(home.path(), startArguments(folder));  // root, umask 022
        ASSERT_TRUE(builder.reachesLogOn()) << builder.errors().toStdString();
        for (const QString& name : DataFolder::files() + QStringList{DataFolder::kLockFile}) {
            SCOPED_TRACE(name.toStdString());
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(QDir(folder).filePath(name)).constData(), &st), 0);
            EXPECT_EQ(st.st_gid, kSharingGroup);
            EXPECT_EQ(st.st_mode & 0060, 0060u);
        }
        // a member of the group opens it beside the builder
        ProgramRun member(home.path(), startArguments(folder), nobody({kSharingGroup}));
        EXPECT_TRUE(member.reachesLogOn()) << member.errors().toStdString();
        // the journal a save keeps beside a file is the group's as well
        auto connection = EmbeddedConnection::open(folder);
        connection->beginTrans();
        connection->execute(sql(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET Title = Title + 'X'")));
        struct stat journal {};
        ASSERT_EQ(::stat(QFile::encodeName(QDir(folder).filePath(QStringLiteral("PATIENT_DATA.db-journal"))).constData(),
                         &journal), 0);
        connection->rollbackTrans();
        EXPECT_EQ(journal.st_gid, kSharingGroup);
        EXPECT_EQ(journal.st_mode & 0060, 0060u);
    }
    {
        SCOPED_TRACE("a folder of one user");
        const QString folder = home.filePath(QStringLiteral("own"));
        ProgramRun builder(home.path(), startArguments(folder));
        ASSERT_TRUE(builder.reachesLogOn()) << builder.errors().toStdString();
        openToOthers(folder);
        ProgramRun other(home.path(), startArguments(folder), nobody());
        EXPECT_EQ(other.status(), 1);
        EXPECT_TRUE(other.errors().contains(
            QStringLiteral("User nobody may not write the database files QEL.db, PATIENT_DATA.db, BILLING.db, BUILD_FILE.db, "
                           "RADIOLOGY.db (owner root, group root, rw-r--r--) in %1.")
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
        builder.kill();
        ::chmod(QFile::encodeName(folder).constData(), 0777);
        for (const QString& name : DataFolder::files())
            QFile::setPermissions(QDir(folder).filePath(name), QFile::ReadOwner | QFile::WriteOwner);
        const QString cannotRead =
            QStringLiteral("User nobody may not read the database files QEL.db, PATIENT_DATA.db, BILLING.db, BUILD_FILE.db, "
                           "RADIOLOGY.db (owner root, group root, rw-------) in %1.")
                .arg(native(folder));
        ProgramRun start(home.path(), startArguments(folder), nobody());
        EXPECT_EQ(start.status(), 1);
        EXPECT_TRUE(start.errors().contains(cannotRead)) << start.errors().toStdString();
        EXPECT_FALSE(start.errors().contains(QStringLiteral("read-only")));
        ProgramRun rebuild(home.path(), rebuildArguments(folder), nobody());
        EXPECT_EQ(rebuild.status(), 1);
        EXPECT_TRUE(rebuild.errors().contains(cannotRead)) << rebuild.errors().toStdString();
        EXPECT_FALSE(rebuild.errors().contains(QStringLiteral("open on another workstation")));
        expectWholeFiles(folder);
    }
}
