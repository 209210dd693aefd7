#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The program itself, started as a user starts it: offscreen, unattended
// (every message on the error output), with a profile of its own under home.
// Another user runs a copy of it (and of the libraries loaded into it) from
// a folder every user may enter, in home.
class ProgramRun {
public:
    // Who runs it and what it meets beyond a plain start.
    struct As {
        QStringList environment;  // "NAME=value", added to the test's own
        int uid = -1;             // another user of the computer (the test runs as root)
        int gid = -1;
        QList<unsigned> groups;   // that user's groups beside gid
        int umask = -1;           // the umask it runs with, when not the test's
        QString program;          // another program of the build, run in its place
    };
    ProgramRun(const QString& home, const QStringList& arguments, const As& as);
    ProgramRun(const QString& home, const QStringList& arguments) : ProgramRun(home, arguments, As{}) {}
    ~ProgramRun();  // one still running (at its log-on) is ended
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // Waits until the program sits at its log-on (true) or has ended (false).
    bool reachesLogOn();
    // Waits until the program has said the text on its error output (true) or
    // has ended without saying it (false).
    bool says(const QString& text);
    // Stops the program where it is, holding what it holds, until it goes on
    // or is killed.
    void pause();
    void goOn();
    // Ends it at once wherever it is, as a power cut or a kill does.
    void kill();
    bool running() const;
    // Waits until the program has ended; its exit status (-1 when it had to be ended).
    int status();
    // Waits until the program has ended; true when a signal ended it.
    bool killedBySignal();
    QString errors();
    QString output();

private:
    void collect();
    QProcess process_;
    QString errors_;
    QString output_;
};

// PRAGMA integrity_check of one database file, read by SQLite itself.
QString integrityOf(const QString& file);
// The first value the statement reads from one database file, opened by
// SQLite itself for reading only (a folder the program refuses included).
QString readFrom(const QString& file, const QString& statement);
