/*
 * Starts the program under test as a child process, optionally as another user or with another
 * umask, and gathers what it writes. The constructor builds the environment and, for another user,
 * switches to copies placed in a shared temporary folder. says and reachesLogOn poll the error
 * output, which accumulates in errors_ across calls, until a text appears or the process ends.
 * status, killedBySignal and kill end or await the run. readFrom and integrityOf read one value
 * straight from a database file through SQLite.
 */
#include "Programs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <sqlite3.h>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <csignal>
#include <grp.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <vector>

namespace {

// The line the program writes to its error output once its log-on window is open; says looks for
// it in everything gathered so far.
const QString kAtLogOn = QStringLiteral("Quelcare: the log-on window is open.");
// How long says waits for any new output, and status and killedBySignal wait for the end, before
// the test fails.
constexpr int kPatienceMs = 60000;

// A copy of a file of the build (and of what lies beside it under the same
// name, a folder too) that every user may reach: the checkout may lie where
// only its owner may enter, as a clone in a home of mode 0700 does.
QString reachableCopy(const QString& file)
{
    // Function-local statics give one shared folder and one copy per source path for the whole
    // test process, so a file asked for twice is copied once and later calls return the cached
    // path.
    static QTemporaryDir shelf(QDir(QDir::tempPath()).filePath(QStringLiteral("quelcare-programs-XXXXXX")));
    static QMap<QString, QString> copies;
    if (const auto it = copies.constFind(file); it != copies.cend())
        return it.value();
    const auto open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                      | QFile::ReadOther | QFile::ExeOther;
    // QTemporaryDir makes its folder for its owner only; opening it to group and others lets the
    // other user enter it and run what lies in it.
    QFile::setPermissions(shelf.path(), open);
    const QString copy = QDir(shelf.path()).filePath(QFileInfo(file).fileName());
    // A failed copy or permission change records a test failure; the path is cached and returned
    // either way.
    if (!QFile::copy(file, copy) || !QFile::setPermissions(copy, open))
        ADD_FAILURE() << "no copy of " << file.toStdString() << " for another user";
    copies.insert(file, copy);
    return copy;
}

// The program for another user, with the report templates it opens beside it.
QString reachableProgram()
{
    // Built once on first use: the program is copied, then each file of the Reports folder beside
    // the build's program is copied into a Reports folder beside the copy.
    static const QString program = [] {
        const QString copy = reachableCopy(QStringLiteral(QUELCARE_PROGRAM));
        const QDir reports(QFileInfo(QStringLiteral(QUELCARE_PROGRAM)).absoluteDir().filePath(QStringLiteral("Reports")));
        const QDir beside(QFileInfo(copy).absoluteDir().filePath(QStringLiteral("Reports")));
        QDir().mkpath(beside.path());
        for (const QString& name : reports.entryList(QDir::Files))
            QFile::copy(reports.filePath(name), beside.filePath(name));
        return copy;
    }();
    return program;
}

} // namespace

ProgramRun::ProgramRun(const QString& home, const QStringList& arguments, const As& as)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // no settings file of this machine: a fresh profile
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(home).filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), QDir(home).filePath(QStringLiteral("data")));
    // A non-negative uid selects another user; -1, the default of As, keeps the test's own user.
    const bool anotherUser = as.uid >= 0;
    for (const QString& setting : as.environment) {
        // Each entry splits at its first '=': "A=b=c" gives name A and value "b=c", and an entry
        // with no '=' gives an empty value.
        const QString name = setting.section(QLatin1Char('='), 0, 0);
        const QString value = setting.section(QLatin1Char('='), 1);
        // For another user a preloaded library must be reachable too, so its path is swapped for a
        // shared copy.
        env.insert(name, anotherUser && name == QLatin1String("LD_PRELOAD") ? reachableCopy(value) : value);
    }
    process_.setProcessEnvironment(env);
    QString program = as.program.isEmpty() ? QStringLiteral(QUELCARE_PROGRAM) : as.program;
    const std::vector<gid_t> groups(as.groups.begin(), as.groups.end());
    const uid_t uid = uid_t(as.uid);
    const gid_t gid = gid_t(as.gid);
    const int mask = as.umask;
    if (anotherUser) {
        // Another user runs a copy: the build's program with its reports when none is named,
        // otherwise a copy of the one named.
        program = as.program.isEmpty() ? reachableProgram() : reachableCopy(as.program);
        process_.setWorkingDirectory(home);
    }
    if (anotherUser || mask >= 0) {
        // The modifier runs in the child after fork and before exec, with its values captured by
        // copy. setuid comes last because once root is given up the groups and gid can no longer
        // be changed; any failure ends the child with status 126 before the program runs.
        process_.setChildProcessModifier([groups, uid, gid, anotherUser, mask] {
            if (mask >= 0)
                ::umask(mode_t(mask));
            if (anotherUser && (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0))
                ::_exit(126);
        });
    }
    // Making stderr the current read channel lets waitForReadyRead in says wake on the messages it
    // looks for.
    process_.setReadChannel(QProcess::StandardError);  // where the log-on is told
    process_.start(program, QStringList{QStringLiteral("--unattended")} + arguments);
}

ProgramRun::~ProgramRun()
{
    // A process still running, for example held at its log-on, is killed and reaped before the
    // QProcess goes away.
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished();
    }
}

void ProgramRun::collect()
{
    errors_ += QString::fromLocal8Bit(process_.readAllStandardError());
    output_ += QString::fromLocal8Bit(process_.readAllStandardOutput());
}

bool ProgramRun::reachesLogOn()
{
    return says(kAtLogOn);
}

bool ProgramRun::says(const QString& text)
{
    // Each turn gathers new output first, so a text that arrived in pieces, or just before the
    // end, is still found in errors_.
    for (;;) {
        collect();
        if (errors_.contains(text))
            return true;
        if (process_.state() == QProcess::NotRunning)
            return false;
        // A wait that times out with the process alive fails the test; if the wait failed because
        // the process ended, the loop turns once more to collect the rest and returns false.
        if (!process_.waitForReadyRead(kPatienceMs) && process_.state() != QProcess::NotRunning) {
            ADD_FAILURE() << "the program neither said \"" << text.toStdString() << "\" nor ended";
            return false;
        }
    }
}

// SIGSTOP cannot be caught, so the process halts at once, keeping its files and locks, until goOn
// sends SIGCONT.
void ProgramRun::pause()
{
    ::kill(static_cast<pid_t>(process_.processId()), SIGSTOP);
}

void ProgramRun::goOn()
{
    ::kill(static_cast<pid_t>(process_.processId()), SIGCONT);
}

void ProgramRun::kill()
{
    process_.kill();
    process_.waitForFinished();
    collect();
}

bool ProgramRun::running() const
{
    return process_.state() != QProcess::NotRunning;
}

int ProgramRun::status()
{
    // one that ended already (seen by reachesLogOn or says) has no end to wait for
    if (process_.state() != QProcess::NotRunning && !process_.waitForFinished(kPatienceMs)) {
        // On timeout the process is killed and -1 is returned in place of an exit code.
        ADD_FAILURE() << "the program did not end";
        process_.kill();
        process_.waitForFinished();
        collect();
        return -1;
    }
    collect();
    // A crash is recorded as a failure; the exit code is returned regardless.
    EXPECT_EQ(process_.exitStatus(), QProcess::NormalExit) << "crashed";
    return process_.exitCode();
}

bool ProgramRun::killedBySignal()
{
    if (process_.state() != QProcess::NotRunning && !process_.waitForFinished(kPatienceMs)) {
        ADD_FAILURE() << "the program did not end";
        kill();
        return false;
    }
    collect();
    return process_.exitStatus() == QProcess::CrashExit;
}

QString ProgramRun::errors()
{
    collect();
    return errors_;
}

QString ProgramRun::output()
{
    collect();
    return output_;
}

QString readFrom(const QString& file, const QString& statement)
{
    sqlite3* db = nullptr;
    QString answer = QStringLiteral("<cannot be opened>");
    // Opened for reading only; when opening fails the answer stays "<cannot be opened>".
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        // Only the first column of the first row is read; a statement that fails to prepare or
        // yields no row returns SQLite's error message for the connection.
        if (sqlite3_prepare_v2(db, statement.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK
            && sqlite3_step(st) == SQLITE_ROW)
            answer = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        else
            answer = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(st);
    }
    // Closed even when opening failed, since sqlite3_open_v2 can hand back a handle on error too.
    sqlite3_close(db);
    return answer;
}

QString integrityOf(const QString& file)
{
    // SQLite answers a single row "ok" for a sound file, otherwise one row per problem, of which
    // only the first is returned.
    return readFrom(file, QStringLiteral("PRAGMA integrity_check"));
}
