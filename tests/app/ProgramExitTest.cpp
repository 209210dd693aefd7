// The program itself, started as a user starts it: a start that cannot go on
// says why and ends with a non-zero status.
#include "platform/db/embedded/DataFolder.h"
#include "support/Programs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

TEST(ProgramExit, AStartThatCannotGoOnSaysWhyAndEndsWithANonZeroStatus)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());

    // one database file emptied beside the others
    const QString damaged = home.filePath(QStringLiteral("damaged"));
    QDir().mkpath(damaged);
    for (const QString& name : DataFolder::files()) {
        QFile file(QDir(damaged).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(name == QLatin1String("QEL.db") ? QByteArray() : QByteArray("not a database"));
    }
    // a data folder that cannot be made: its parent is a file
    QFile blocker(home.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const struct {
        const char* what;
        QString folder;
        QString said;
    } cases[] = {
        {"an empty database file", damaged, QStringLiteral("The database file QEL.db in %1 is empty.")
                                                 .arg(QDir::toNativeSeparators(damaged))},
        {"no data folder", home.filePath(QStringLiteral("blocker/demo")),
         QStringLiteral("The demo database cannot be created in %1").arg(home.filePath(QStringLiteral("blocker/demo")))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramRun run(home.path(), {QStringLiteral("--data-folder"), c.folder});
        EXPECT_EQ(run.status(), 1);
        EXPECT_TRUE(run.errors().contains(c.said)) << run.errors().toStdString();
    }
    // the damaged folder is left as it was: nothing re-created empty
    EXPECT_EQ(QFileInfo(QDir(damaged).filePath(QStringLiteral("QEL.db"))).size(), 0);
}

TEST(ProgramExit, WithoutADisplayThatAnswersItSaysADesktopSessionIsNeeded)
{
    // A display number no X server listens on.
    int number = 99;
    while (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
        ++number;
    const QString silent = QStringLiteral(":%1").arg(number);
    const struct {
        const char* what;
        QString display;
        QString said;
    } cases[] = {
        {"no display set", QString(), QStringLiteral("no display is set (DISPLAY)")},
        {"a display that does not answer", silent,
         QStringLiteral("the display \"%1\" (DISPLAY) cannot be opened").arg(silent)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        if (!c.display.isEmpty())
            env.insert(QStringLiteral("DISPLAY"), c.display);
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(QUELCARE_PROGRAM), {QStringLiteral("--unattended")});
        ASSERT_TRUE(program.waitForFinished(60000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "crashed";
        EXPECT_EQ(program.exitCode(), 1);
        // The plain words alone: nothing of Qt's own.
        const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
        EXPECT_EQ(errors, QStringLiteral("Quelcare needs a desktop session: %1.\n"
                                         "Start it from a desktop session, or name another platform in "
                                         "QT_QPA_PLATFORM (such as offscreen).\n")
                              .arg(c.said));
    }
}
