#include "Programs.h"

#include <QDir>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

namespace {

const QString kAtLogOn = QStringLiteral("Quelcare: the log-on window is open.");
constexpr int kPatienceMs = 60000;

} // namespace

ProgramRun::ProgramRun(const QString& home, const QStringList& arguments)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // no settings file of this machine: a fresh profile
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(home).filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), QDir(home).filePath(QStringLiteral("data")));
    process_.setProcessEnvironment(env);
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
