// Several programs started on one data folder at the same moment, as the
// workstations of a unit start in the morning: one builds the new folder,
// the others wait for it and open what it built; a rebuild never takes a
// folder away from a workstation that has it open.
#include "platform/db/embedded/DataFolder.h"
#include "platform/db/embedded/EmbeddedConnection.h"
#include "server/demo/DemoUsers.h"
#include "platform/suite/CurrentUser.h"
#include "platform/suite/PasswordHash.h"
#include "app/DemoDatabase.h"
#include "support/EmbeddedServer.h"
#include "support/Programs.h"
#include "support/Workstations.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <sqlite3.h>

#include <memory>
#include <vector>

namespace {

// Every program started here is given this demo password, and the log-on checks use it.
const QString kPassword = QStringLiteral("first-starts-7");

QStringList startArguments(const QString& folder, const QStringList& more = {})
{
    return QStringList{QStringLiteral("--data-folder"), folder, QStringLiteral("--demo-password"), kPassword} + more;
}

// Returns the first column of the first row as text, or "<no row>" when the result is empty, so a
// failed comparison shows what came back.
QString scalar(Connection& c, const QString& statement, const QVariantList& values = {})
{
    Recordset rs = c.open(sql(statement, values));
    return rs.eof() ? QStringLiteral("<no row>") : rs.text(0);
}

// DemoUsers::list() reports how many users it holds through the pointer; only that count is kept.
int demoUserCount()
{
    int count = 0;
    DemoUsers::list(&count);
    return count;
}

// Hidden entries are included so that a leftover ".building-*" folder shows up; the names are
// sorted to compare with wholeFolder().
QStringList entriesOf(const QString& folder)
{
    QStringList found = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    found.sort();
    return found;
}

// What a folder holds once its set is built: the databases and the lock file.
QStringList wholeFolder()
{
    QStringList expected = DataFolder::files() + QStringList{DataFolder::kLockFile};
    expected.sort();
    return expected;
}

// Waits until the program's build has begun (its private folder is there);
// false when it ended first.
bool buildBegins(ProgramRun& builder, const QString& folder)
{
    while (QDir(folder).entryList({QStringLiteral(".building-*")}, QDir::Dirs | QDir::Hidden).isEmpty()) {
        if (!builder.running())
            return false;
        QThread::msleep(5);
    }
    return true;
}

// The note that waiting programs print, with the folder in native separators so that it matches
// their output exactly.
QString waitNote(const QString& folder)
{
    return QStringLiteral("Another workstation is building the databases in %1").arg(QDir::toNativeSeparators(folder));
}

} // namespace

// Three rounds, each on a fresh temporary home whose data folder does not exist yet. Twelve
// programs start together, exactly one of them must say it created the database, and the folder
// must then hold a whole, consistent demo.
TEST(FirstStarts, TwelveAtOnceOnANewFolderAllReachTheLogOnOnOneWholeDemo)
{
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        QTemporaryDir home;
        ASSERT_TRUE(home.isValid());
        const QString folder = home.filePath(QStringLiteral("shared/demo"));  // not there yet
        std::vector<std::unique_ptr<ProgramRun>> workstations;
        // All twelve are started before any of them is waited on, so their starts overlap.
        for (int i = 0; i < 12; ++i)
            workstations.push_back(std::make_unique<ProgramRun>(home.path(), startArguments(folder)));

        int built = 0;
        for (auto& w : workstations) {
            EXPECT_TRUE(w->reachesLogOn()) << w->errors().toStdString();
            EXPECT_FALSE(w->errors().contains(QStringLiteral("cannot start"))) << w->errors().toStdString();
            built += w->output().contains(QStringLiteral("The demo database was created")) ? 1 : 0;
        }
        EXPECT_EQ(built, 1);
        // The programs are dropped before the folder is inspected.
        workstations.clear();

        // the five databases and the lock file; nothing left of a build
        EXPECT_EQ(entriesOf(folder), wholeFolder());
        for (const QString& name : DataFolder::files()) {
            SCOPED_TRACE(name.toStdString());
            // "ok" is what SQLite's integrity check gives for a database with no faults.
            EXPECT_EQ(integrityOf(QDir(folder).filePath(name)), QStringLiteral("ok"));
        }
        // One user row is expected per demo user, exactly one hospital row, and at least one
        // patient.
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
    // A patient row stored while the first program is open; the test later checks whether a
    // rebuild kept or replaced it.
    const QString marker = QStringLiteral("99000777");
    {
        ProgramRun open(home.path(), startArguments(folder));
        ASSERT_TRUE(open.reachesLogOn()) << open.errors().toStdString();
        // what the open workstation's unit has stored meanwhile
        EmbeddedConnection::open(folder)->execute(
            sql(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) VALUES (?, 'KEPT', 'STILL')"),
                {marker}));

        // refused, with the folder's lock file where it belongs or deleted by hand
        for (const bool lockFileDeleted : {false, true}) {
            SCOPED_TRACE(lockFileDeleted ? "lock file deleted" : "lock file there");
            if (lockFileDeleted)
                ASSERT_TRUE(QFile::remove(QDir(folder).filePath(DataFolder::kLockFile)));
            ProgramRun rebuild(home.path(), startArguments(folder, {QStringLiteral("--rebuild-demo")}));
            // A refused rebuild exits with status 1, names the folder, creates nothing and leaves
            // the marker row in place.
            EXPECT_EQ(rebuild.status(), 1);
            EXPECT_TRUE(rebuild.errors().contains(QStringLiteral("The databases in %1 are open on another workstation.")
                                                      .arg(QDir::toNativeSeparators(folder))))
                << rebuild.errors().toStdString();
            EXPECT_FALSE(rebuild.output().contains(QStringLiteral("was created")));
            EXPECT_EQ(scalar(*EmbeddedConnection::open(folder),
                             QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbMaster WHERE HospNum = ?"), {marker}),
                      QStringLiteral("1"));
        }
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
    // Holds a build of the folder under way, whose work generates the demo data and its users,
    // until letGo() is called.
    BuildUnderWay build(path, [](EmbeddedConnection& c) {
        DemoData::generate(c, EmbeddedServer::defaultOptions());
        DemoUsers::create(c, kPassword, 1000);
    });

    QString shown;
    // The single-shot timer is the only caller of letGo(), so prepare() can finish its wait only
    // after the timer has looked for the note and read its text. A screenshot is saved only when
    // QUELCARE_GRAB_DIR is set.
    QTimer::singleShot(50, [&] {
        if (QWidget* note = noteOnScreen()) {
            if (auto* why = note->findChild<QLabel*>(QStringLiteral("lblWhy")))
                shown = why->text();
            const QString grabs = qEnvironmentVariable("QUELCARE_GRAB_DIR");
            if (!grabs.isEmpty())
                note->grab().save(QDir(grabs).filePath(QStringLiteral("dlgWaitDataFolder.png")));
        }
        build.letGo();
    });
    DataFolder waiting(path);
    EXPECT_TRUE(DemoDatabase::prepare(waiting, kPassword, false));
    EXPECT_EQ(build.outcome().outcome, DataFolder::Opening::Built);
    EXPECT_EQ(shown, QStringLiteral("Another workstation is building the databases in %1: this one waits for it, "
                                    "then opens them.")
                         .arg(QDir::toNativeSeparators(path)));
    // The note must be gone once the wait is over.
    EXPECT_EQ(noteOnScreen(), nullptr);
}

// A builder is paused mid-build and then killed, while four programs wait for it. Each waiter must
// print the wait note exactly once and reach log-on, only one of them must build, and no leftover
// build folder may remain.
TEST(FirstStarts, AfterABuilderIsKilledTheWaitingProgramsSayOnceThatTheyWaitAndTheNextBuilderClearsWhatItLeft)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString folder = home.filePath(QStringLiteral("demo"));
    ProgramRun killed(home.path(), startArguments(folder));
    ASSERT_TRUE(buildBegins(killed, folder)) << killed.errors().toStdString();
    killed.pause();  // its build holds the folder while the others start
    std::vector<std::unique_ptr<ProgramRun>> waiting;
    for (int i = 0; i < 4; ++i)
        waiting.push_back(std::make_unique<ProgramRun>(home.path(), startArguments(folder)));
    // Every waiter must print the note while the paused builder still holds the folder, before it
    // is killed.
    for (auto& w : waiting)
        ASSERT_TRUE(w->says(waitNote(folder))) << w->errors().toStdString();
    killed.kill();

    int built = 0;
    for (auto& w : waiting) {
        EXPECT_TRUE(w->reachesLogOn()) << w->errors().toStdString();
        EXPECT_EQ(w->errors().count(waitNote(folder)), 1) << w->errors().toStdString();
        built += w->output().contains(QStringLiteral("The demo database was created")) ? 1 : 0;
    }
    EXPECT_EQ(built, 1);
    waiting.clear();
    // the killed builder's private folder went with the next build
    EXPECT_EQ(entriesOf(folder), wholeFolder());
    EXPECT_NE(scalar(*EmbeddedConnection::open(folder), QStringLiteral("SELECT count(*) FROM PATIENT_DATA..tbMaster")),
              QStringLiteral("0"));
}

// The builder is given one password and paused; two programs then wait, one with a different
// password and one with the same. Only the program given a different password is told whose
// password the users have.
TEST(FirstStarts, AProgramThatWaitedForAnothersBuildSaysWhosePasswordTheDemoUsersHave)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString folder = home.filePath(QStringLiteral("demo"));
    const QString there = QStringLiteral("given-there-41");
    const QString here = QStringLiteral("given-here-52");
    auto withPassword = [&](const QString& password) {
        return QStringList{QStringLiteral("--data-folder"), folder, QStringLiteral("--demo-password"), password};
    };
    ProgramRun builder(home.path(), withPassword(there));
    ASSERT_TRUE(buildBegins(builder, folder)) << builder.errors().toStdString();
    builder.pause();
    ProgramRun other(home.path(), withPassword(here));
    ProgramRun same(home.path(), withPassword(there));
    ASSERT_TRUE(other.says(waitNote(folder))) << other.errors().toStdString();
    ASSERT_TRUE(same.says(waitNote(folder))) << same.errors().toStdString();
    builder.goOn();

    const QString told = QStringLiteral("Another workstation built the demo database in %1 while this one waited for it: "
                                        "the demo users' password is the one given there, not the one given here "
                                        "(--demo-password).")
                             .arg(QDir::toNativeSeparators(folder));
    for (ProgramRun* p : {&builder, &other, &same}) {
        EXPECT_TRUE(p->reachesLogOn()) << p->errors().toStdString();
        EXPECT_EQ(p->errors().contains(told), p == &other) << p->errors().toStdString();
        for (const QString& password : {there, here}) {
            // Neither password may appear in any program's output or errors.
            EXPECT_FALSE(p->errors().contains(password));
            EXPECT_FALSE(p->output().contains(password));
        }
    }
    EXPECT_TRUE(builder.output().contains(QStringLiteral("The demo database was created")));
    // the users have the builder's password
    int count = 0;
    const DemoUsers::User* users = DemoUsers::list(&count);
    const QString hash = scalar(*EmbeddedConnection::open(folder),
                                QStringLiteral("SELECT PasswordHash FROM PATIENT_DATA..tbSuiteUsers WHERE EmployeeCode = ?"),
                                {QLatin1String(users[0].code)});
    EXPECT_TRUE(PasswordHash::verify(there, hash));
    EXPECT_FALSE(PasswordHash::verify(here, hash));
}

// The first start tells the employee codes of the demo users it made, and
// each logs on with the password given: everyone of the unit whose code is on
// the demo's saved work or in its log-on history is among them.
TEST(FirstStarts, ListsEveryoneWhoSavedTheDemosWorkAndEachLogsOn)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString folder = home.filePath(QStringLiteral("demo"));
    QStringList listed;
    {
        ProgramRun first(home.path(), startArguments(folder));
        ASSERT_TRUE(first.reachesLogOn()) << first.errors().toStdString();
        // Matches lines that begin with two spaces, then E and four digits, then two spaces and a
        // non-space character; the captured code is the employee code.
        static const QRegularExpression user(QStringLiteral("^  (E\\d{4})  \\S"), QRegularExpression::MultilineOption);
        for (auto m = user.globalMatch(first.output()); m.hasNext();)
            listed << m.next().captured(1);
    }
    auto server = std::shared_ptr<Connection>(EmbeddedConnection::open(folder));
    QStringList workers;
    // Collects every user code that appears on the demo's saved work or in its log-on history and
    // is also a known employee; each one must be in the printed list.
    for (Recordset rs = server->open(sql(QStringLiteral(
             "SELECT DISTINCT U FROM (SELECT UserID AS U FROM tbQELAssessmentReferral UNION SELECT WorkerCode "
             "FROM tbQELAssessmentReferral UNION SELECT UserID FROM tbQELProgressNotes UNION SELECT PNDelUserID "
             "FROM tbQELProgressNotes UNION SELECT UserID FROM tbQELIntakeSheet UNION SELECT UserID "
             "FROM tbQELAssessmentToolRecord UNION SELECT UserID FROM tbQELPatClassHistory UNION SELECT UpdatedBy "
             "FROM tbQELCaseHistory UNION SELECT UserId FROM tbQELDischargeNotice UNION SELECT EmployeeID "
             "FROM BILLING..tbBilling_UserLogin) WHERE U IN (SELECT EmployeeCode FROM tbQELEmployee) ORDER BY U")));
         !rs.eof(); rs.moveNext())
        workers << rs.text(0);
    ASSERT_FALSE(workers.isEmpty());
    for (const QString& code : workers)
        EXPECT_TRUE(listed.contains(code)) << code.toStdString() << " saved work but is not listed";

    // Every log-on goes through the demo folder's connection, whatever name is asked for. The
    // factory is reset afterwards so that later tests do not inherit it.
    CurrentUser::setConnectionFactory([server](const QString&) { return server; });
    for (const QString& code : listed) {
        CurrentUser user;
        user.PasswordDeptCode = QStringLiteral("QEL");
        EXPECT_TRUE(user.logOn(code, kPassword)) << code.toStdString() << ": " << user.lastError().toStdString();
    }
    CurrentUser::setConnectionFactory({});
    // The number of codes printed must equal the number of demo users.
    EXPECT_EQ(listed.size(), demoUserCount());
}
