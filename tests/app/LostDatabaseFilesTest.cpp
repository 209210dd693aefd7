// A database file that goes from the data folder while programs run, or that
// a build cut short never moved in: only a build makes a database file, so
// every other opening refuses the folder by name and makes nothing.
#include "platform/db/embedded/DataFolder.h"
#include "platform/db/embedded/EmbeddedConnection.h"
#include "platform/suite/CurrentUser.h"
#include "support/EmbeddedServer.h"
#include "support/Programs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

const QString kPassword = QStringLiteral("lost-files-3");

QStringList startArguments(const QString& folder, const QStringList& more = {})
{
    return QStringList{QStringLiteral("--data-folder"), folder, QStringLiteral("--demo-password"), kPassword} + more;
}

// The log-on's connection profile, for the time of a test.
class Profile {
public:
    explicit Profile(const QString& connectionString) : previous_(CurrentUser::defaultConnectionString())
    {
        CurrentUser::setConnectionFactory(nullptr);
        CurrentUser::setConnectionString(connectionString);
    }
    ~Profile() { CurrentUser::setConnectionString(previous_); }

private:
    QString previous_;
};

} // namespace

TEST(LostDatabaseFiles, AFileMovedAwayWhileAProgramRunsIsNeverMadeAnewAndEveryOpeningSaysItIsMissing)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString folder = home.filePath(QStringLiteral("demo"));
    const QString billing = QDir(folder).filePath(QStringLiteral("BILLING.db"));
    const QString missing =
        QStringLiteral("The database file BILLING.db is missing from %1.").arg(QDir::toNativeSeparators(folder));
    {
        ProgramRun running(home.path(), startArguments(folder));
        ASSERT_TRUE(running.reachesLogOn()) << running.errors().toStdString();
        ASSERT_TRUE(QFile::rename(billing, home.filePath(QStringLiteral("BILLING.db"))));

        // the log-on (and a change of user, which logs on anew), in the start's words and advice
        Profile profile(QStringLiteral("Embedded=") + folder);
        CurrentUser user;
        EXPECT_FALSE(user.logOn(QStringLiteral("E0101"), kPassword));
        EXPECT_EQ(user.lastError(), missing + QStringLiteral("\n\nRestore the file, or start with --rebuild-demo to make a "
                                                             "new demo set (all data in the folder is replaced)."));
        // a window's connection of its own
        EXPECT_EQ(errorOf([&] { openConnection(QStringLiteral("Embedded=") + folder); }), missing);
        EXPECT_FALSE(QFileInfo::exists(billing));
    }
    // the next start says the same, with what to do
    ProgramRun next(home.path(), startArguments(folder));
    EXPECT_EQ(next.status(), 1);
    EXPECT_TRUE(next.errors().contains(missing + QStringLiteral("\n\nRestore the file, or start with --rebuild-demo")))
        << next.errors().toStdString();
    EXPECT_FALSE(QFileInfo::exists(billing));
}

TEST(LostDatabaseFiles, ASetPartlyMovedInNamesTheBuildFolderThatHoldsTheRestAndARebuildClearsIt)
{
    const struct {
        QStringList left;  // what the cut-short build had not moved in
        const char* said;
        const char* advice;
    } cases[] = {
        {{QStringLiteral("BUILD_FILE.db"), QStringLiteral("RADIOLOGY.db")},
         "The database files BUILD_FILE.db, RADIOLOGY.db are missing from %1. A build that did not finish left them in %2.",
         "Restore the files"},
        {{QStringLiteral("RADIOLOGY.db")},
         "The database file RADIOLOGY.db is missing from %1. A build that did not finish left it in %2.",
         "Restore the file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const QString folder = home.filePath(QStringLiteral("demo"));
        {
            ProgramRun first(home.path(), startArguments(folder));
            ASSERT_TRUE(first.reachesLogOn()) << first.errors().toStdString();
        }
        // as a build killed between its moves leaves the folder
        const QString buildFolder = QDir(folder).filePath(QStringLiteral(".building-Ab12Cd"));
        ASSERT_TRUE(QDir().mkpath(buildFolder));
        for (const QString& name : c.left)
            ASSERT_TRUE(QFile::rename(QDir(folder).filePath(name), QDir(buildFolder).filePath(name)));

        ProgramRun refused(home.path(), startArguments(folder));
        EXPECT_EQ(refused.status(), 1);
        const QString said = QString::fromLatin1(c.said).arg(QDir::toNativeSeparators(folder),
                                                             QDir::toNativeSeparators(buildFolder));
        EXPECT_TRUE(refused.errors().contains(said + QStringLiteral("\n\n") + QLatin1String(c.advice)))
            << refused.errors().toStdString();
        EXPECT_TRUE(QFileInfo::exists(buildFolder));

        ProgramRun rebuild(home.path(), startArguments(folder, {QStringLiteral("--rebuild-demo")}));
        EXPECT_TRUE(rebuild.reachesLogOn()) << rebuild.errors().toStdString();
        EXPECT_FALSE(QFileInfo::exists(buildFolder));
        for (const QString& name : DataFolder::files())
            EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(name))) << name.toStdString();
    }
}
