#include "Programs.h"

#include <QDir>

#include <sqlite3.h>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <csignal>
#include <grp.h>
#include <sys/types.h>
#include <unistd.h>

#include <vector>

namespace {

const QString kAtLogOn = QStringLiteral("Quelcare: the log-on window is open.");
constexpr int kPatienceMs = 60000;

} // namespace

ProgramRun::ProgramRun(const QString& home, const QStringList& arguments, const As& as)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // no settings file of this machine: a fresh profile
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(home).filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), QDir(home).filePath(QStringLiteral("data")));
    for (const QString& setting : as.environment)
        env.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    process_.setProcessEnvironment(env);
    if (as.uid >= 0) {
        const std::vector<gid_t> groups(as.groups.begin(), as.groups.end());
        const uid_t uid = uid_t(as.uid);
        const gid_t gid = gid_t(as.gid);
        process_.setChildProcessModifier([groups, uid, gid] {
            if (::setgroups(groups.size(), groups.data()) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                ::_exit(126);
        });
    }
    process_.setReadChannel(QProcess::StandardError);  // where the log-on is told
    process_.start(QStringLiteral(QUELCARE_PROGRAM), QStringList{QStringLiteral("--unattended")} + arguments);
}

ProgramRun::~ProgramRun()
{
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
    for (;;) {
        collect();
        if (errors_.contains(text))
            return true;
        if (process_.state() == QProcess::NotRunning)
            return false;
        if (!process_.waitForReadyRead(kPatienceMs) && process_.state() != QProcess::NotRunning) {
            ADD_FAILURE() << "the program neither said \"" << text.toStdString() << "\" nor ended";
            return false;
        }
    }
}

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
    if (!process_.waitForFinished(kPatienceMs)) {
        ADD_FAILURE() << "the program did not end";
        process_.kill();
        process_.waitForFinished();
        collect();
        return -1;
    }
    collect();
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
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, statement.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK
            && sqlite3_step(st) == SQLITE_ROW)
            answer = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        else
            answer = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return answer;
}

QString integrityOf(const QString& file)
{
    return readFrom(file, QStringLiteral("PRAGMA integrity_check"));
}
