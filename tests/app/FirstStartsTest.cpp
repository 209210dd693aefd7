// Several programs started on one data folder at the same moment, as the
// workstations of a unit start in the morning: one builds the new folder,
// the others wait for it and open what it built; a rebuild never takes a
// folder away from a workstation that has it open.
#include "platform/db/embedded/DataFolder.h"
#include "platform/db/embedded/EmbeddedConnection.h"
#include "server/demo/DemoUsers.h"
#include "app/DemoDatabase.h"
#include "support/EmbeddedServer.h"
#include "support/Programs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include <sqlite3.h>

#include <future>
#include <memory>
#include <vector>

namespace {

const QString kPassword = QStringLiteral("first-starts-7");

QStringList startArguments(const QString& folder, const QStringList& more = {})
{
    return QStringList{QStringLiteral("--data-folder"), folder, QStringLiteral("--demo-password"), kPassword} + more;
}

// PRAGMA integrity_check of one file, read by SQLite itself.
QString integrityOf(const QString& file)
{
    sqlite3* db = nullptr;
    QString answer = QStringLiteral("<cannot be opened>");
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            answer = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        else
            answer = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return answer;
}

QString scalar(Connection& c, const QString& statement, const QVariantList& values = {})
{
    Recordset rs = c.open(sql(statement, values));
    return rs.eof() ? QStringLiteral("<no row>") : rs.text(0);
}

int demoUserCount()
{
    int count = 0;
    DemoUsers::list(&count);
    return count;
}

} // namespace

TEST(FirstStarts, TwelveAtOnceOnANewFolderAllReachTheLogOnOnOneWholeDemo)
{
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const QString folder = home.filePath(QStringLiteral("shared/demo"));  // not there yet
        std::vector<std::unique_ptr<ProgramRun>> workstations;
        for (int i = 0; i < 12; ++i)
            workstations.push_back(std::make_unique<ProgramRun>(home.path(), startArguments(folder)));

        int built = 0;
        for (auto& w : workstations) {
            EXPECT_TRUE(w->reachesLogOn()) << w->errors().toStdString();
            EXPECT_FALSE(w->errors().contains(QStringLiteral("cannot start"))) << w->errors().toStdString();
            built += w->output().contains(QStringLiteral("The demo database was created")) ? 1 : 0;
        }
        EXPECT_EQ(built, 1);
        workstations.clear();

        // the five databases and the locks; nothing left of a build
        QStringList expected = DataFolder::files() + QStringList{DataFolder::kBuildLock, DataFolder::kInUseLock};
        expected.sort();
        QStringList found = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        found.sort();
        EXPECT_EQ(found, expected);
        for (const QString& name : DataFolder::files()) {
            SCOPED_TRACE(name.toStdString());
            EXPECT_EQ(integrityOf(QDir(folder).filePath(name)), QStringLiteral("ok"));
        }
        auto server = EmbeddedConnection::open(folder);
        EXPECT_EQ(scalar(*server, QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbSuiteUsers")),
                  QString::number(demoUserCount()));
        EXPECT_EQ(scalar(*server, QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbHospitalInfo")), QStringLiteral("1"));
        EXPECT_NE(scalar(*server, QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbMaster")), QStringLiteral("0"));
    }
}

TEST(FirstStarts, ARebuildIsRefusedWhileAnotherWorkstationHasTheFolderOpen)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString folder = home.filePath(QStringLiteral("demo"));
    const QString marker = QStringLiteral("99000777");
    {
        ProgramRun open(home.path(), startArguments(folder));
        ASSERT_TRUE(open.reachesLogOn()) << open.errors().toStdString();
        // what the open workstation's unit has stored meanwhile
        EmbeddedConnection::open(folder)->execute(
            sql(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES (?, 'KEPT', 'STILL')"),
                {marker}));

        ProgramRun rebuild(home.path(), startArguments(folder, {QStringLiteral("--rebuild-demo")}));
        EXPECT_EQ(rebuild.status(), 1);
        EXPECT_TRUE(rebuild.errors().contains(
            QStringLiteral("The databases in %1 are open on another workstation.").arg(QDir::toNativeSeparators(folder))))
            << rebuild.errors().toStdString();
        EXPECT_FALSE(rebuild.output().contains(QStringLiteral("was created")));
        EXPECT_EQ(scalar(*EmbeddedConnection::open(folder),
                         QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbMaster WHERE HospNum = ?"), {marker}),
                  QStringLiteral("1"));
    }
    // with nobody on it, the rebuild goes through
    ProgramRun rebuild(home.path(), startArguments(folder, {QStringLiteral("--rebuild-demo")}));
    EXPECT_TRUE(rebuild.reachesLogOn()) << rebuild.errors().toStdString();
    EXPECT_TRUE(rebuild.output().contains(QStringLiteral("The demo database was created")));
    EXPECT_EQ(scalar(*EmbeddedConnection::open(folder),
                     QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbMaster WHERE HospNum = ?"), {marker}),
              QStringLiteral("0"));
}

TEST(FirstStarts, AWorkstationThatWaitsForAnothersBuildShowsWhyInANoteThatGoesWhenTheWaitEnds)
{
    QTemporaryDir temp;
    const QString path = temp.filePath(QStringLiteral("demo"));
    auto noteOnScreen = [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("dlgWaitDataFolder") && w->isVisible())
                return w;
        }
        return static_cast<QWidget*>(nullptr);
    };
    DataFolder builder(path);
    std::promise<void> building;
    std::promise<void> letGo;
    auto build = std::async(std::launch::async, [&] {
        return builder.open(
            [&](EmbeddedConnection& c) {
                building.set_value();
                letGo.get_future().wait();
                DemoData::generate(c, EmbeddedServer::defaultOptions());
            },
            false);
    });
    building.get_future().wait();

    QString shown;
    QTimer::singleShot(50, [&] {
        if (QWidget* note = noteOnScreen()) {
            if (auto* why = note->findChild<QLabel*>(QStringLiteral("lblWhy")))
                shown = why->text();
            const QString grabs = qEnvironmentVariable("QUELCARE_GRAB_DIR");
            if (!grabs.isEmpty())
                note->grab().save(QDir(grabs).filePath(QStringLiteral("dlgWaitDataFolder.png")));
        }
        letGo.set_value();
    });
    DataFolder waiting(path);
    EXPECT_TRUE(DemoDatabase::prepare(waiting, kPassword, false));
    EXPECT_EQ(build.get().outcome, DataFolder::Opening::Built);
    EXPECT_EQ(shown, QStringLiteral("Another workstation is building the databases in %1: this one waits for it, "
                                    "then opens them.")
                         .arg(QDir::toNativeSeparators(path)));
    EXPECT_EQ(noteOnScreen(), nullptr);
}
