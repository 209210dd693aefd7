#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The program itself, started as a user starts it: offscreen, unattended
// (every message on the error output), with a profile of its own under home.
class ProgramRun {
public:
    ProgramRun(const QString& home, const QStringList& arguments);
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
    QString errors();
    QString output();

private:
    void collect();
    QProcess process_;
    QString errors_;
    QString output_;
};
