/*
 * Gets the embedded data folder ready for the log-on. It warns when the folder sits on a network
 * file system and takes the given password or generates one. It then opens the folder, handing it
 * a builder that fills a new set with demo data and users and a callback that shows why this
 * workstation waits. The opening's outcome chooses what the user is told. A set built here lists
 * its users, with a generated password shown once. A set built elsewhere warns when the given
 * password does not fit. Refusals and failures end the start with false.
 */
#include "DemoDatabase.h"

#include "platform/db/embedded/DataFolder.h"
#include "platform/db/embedded/EmbeddedConnection.h"
#include "platform/suite/PasswordHash.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UnattendedMessages.h"
#include "server/demo/DemoData.h"
#include "server/demo/DemoUsers.h"

#include <QDir>
#include <QLabel>
#include <QProgressDialog>
#include <QRandomGenerator>

#include <cstdio>
#include <memory>

namespace DemoDatabase {

namespace {

QString generatePassword()
{
    // no look-alike characters: the password is read off a screen once
    static const char alphabet[] = "abcdefghjkmnpqrstuvwxyz23456789";
    QString p;
    // Ten draws from the system random generator; sizeof minus one leaves out the string's
    // terminating null, so bounded never picks it.
    for (int i = 0; i < 10; ++i)
        p += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof(alphabet) - 1))]);
    return p;
}

// Why this workstation waits for another, while it waits: on the error
// output for an unattended start, else in a note without buttons that goes
// when the wait ends.
class WaitNote {
public:
    void show(const QString& why)
    {
        // With the unattended service installed no one watches a screen, so the reason goes to the
        // error output and no dialog is made.
        if (&messageService() == &unattendedMessageService()) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(applicationTitle()), qPrintable(why));
            std::fflush(stderr);
            return;
        }
        note_ = std::make_unique<QProgressDialog>();
        note_->setObjectName(QStringLiteral("dlgWaitDataFolder"));
        auto* label = new QLabel(why);
        label->setObjectName(QStringLiteral("lblWhy"));
        label->setWordWrap(true);
        label->setMinimumWidth(360);
        note_->setLabel(label);
        note_->setCancelButton(nullptr);
        // A range of 0 to 0 makes the dialog a busy indicator instead of a percentage; with no
        // cancel button and a minimum duration of 0 it appears at once and the user cannot dismiss
        // it.
        note_->setRange(0, 0);
        note_->setWindowTitle(applicationTitle());
        note_->setWindowModality(Qt::NonModal);
        note_->setMinimumDuration(0);
        note_->show();
    }

private:
    // The dialog lives as long as this WaitNote; replacing the WaitNote destroys it.
    std::unique_ptr<QProgressDialog> note_;
};

void tellCreated(const QString& folder, const QString& password, bool generated)
{
    int count = 0;
    const DemoUsers::User* users = DemoUsers::list(&count);
    QString who;
    // Every demo user is listed as its employee code and name, one per line.
    for (int i = 0; i < count; ++i)
        who += QStringLiteral("  %1  %2\n").arg(QLatin1String(users[i].code), QLatin1String(users[i].name));
    const QString text = QStringLiteral("The demo database was created in %1.\n\nUsers (employee codes):\n%2\n")
                             .arg(folder, who);
    // Only a generated password is shown, on the standard output and in a box, since the caller
    // already knows a given one.
    if (generated) {
        // printed once: it is stored nowhere but as a hash
        std::fprintf(stdout, "%s\nPassword of every demo user: %s\n", qPrintable(text), qPrintable(password));
        std::fflush(stdout);
        MsgBox(text + QStringLiteral("Password of every demo user: ") + password,
               Msg::OKOnly | Msg::Information, QStringLiteral("Demo database"));
    } else {
        std::fprintf(stdout, "%s", qPrintable(text));
        std::fflush(stdout);
    }
}

// True when the demo users log on with the password (read from the folder
// another workstation built; false when that cannot be read).
bool usersHavePassword(const QString& folder, const QString& password)
{
    int count = 0;
    const DemoUsers::User* users = DemoUsers::list(&count);
    // The first demo user's stored hash decides; a database error counts as no match.
    try {
        auto connection = EmbeddedConnection::open(folder);
        Recordset user = connection->open(
            sql(QStringLiteral("select PasswordHash from PATIENT_DATA..tbSuiteUsers where EmployeeCode = ?"),
                {QLatin1String(users[0].code)}));
        // A missing user row also gives false.
        return !user.eof() && PasswordHash::verify(password, user.text(0));
    } catch (const DbError&) {
        return false;
    }
}

} // namespace

bool prepare(DataFolder& folder, const QString& givenPassword, bool rebuild)
{
    const QString at = QDir::toNativeSeparators(folder.path());
    const QString network = folder.networkFileSystem();
    if (!network.isEmpty())
        MsgBox(QStringLiteral("The data folder %1 is on a network file system (%2). Programs on one computer may "
                              "share a data folder on its own disk; workstations on separate computers share their "
                              "data through the hospital's SQL Server, since a network file share does not keep "
                              "the embedded server's locks reliably.")
                   .arg(at, network),
               Msg::OKOnly | Msg::Exclamation);

    // givenPassword stays as passed, so the outcomes below can still tell a generated password
    // from a given one.
    const QString password = givenPassword.isEmpty() ? generatePassword() : givenPassword;
    WaitNote note;
    const DataFolder::Opening opening = folder.open(
        [&](EmbeddedConnection& connection) {
            DemoData::generate(connection, DemoOptions::demo());
            DemoUsers::create(connection, password);
        },
        rebuild, [&](const QString& why) { note.show(why); });
    // Assigning an empty WaitNote destroys the dialog, so the note goes as soon as the folder's
    // open returns.
    note = WaitNote();

    // a start that finished putting a set in place says so, once, whatever comes next
    if (!opening.finished.isEmpty())
        MsgBox(opening.finished, Msg::OKOnly | Msg::Information, QStringLiteral("Demo database"));
    const QString advice = opening.advice.isEmpty() ? QString() : QStringLiteral("\n\n") + opening.advice;

    switch (opening.outcome) {
    case DataFolder::Opening::Opened:
        // Only a given password is checked here: a generated one was never shown, and the set
        // built elsewhere holds the password given there.
        if (opening.builtElsewhere && !givenPassword.isEmpty() && !usersHavePassword(folder.path(), givenPassword))
            MsgBox(QStringLiteral("Another workstation built the demo database in %1 while this one waited for it: "
                                  "the demo users' password is the one given there, not the one given here "
                                  "(--demo-password).")
                       .arg(at),
                   Msg::OKOnly | Msg::Exclamation, QStringLiteral("Demo database"));
        return true;
    case DataFolder::Opening::Built:
        // The third argument is true exactly when the password was generated, which is the only
        // case that prints it.
        tellCreated(at, password, givenPassword.isEmpty());
        return true;
    case DataFolder::Opening::Refused:
        MsgBox(QStringLiteral("Quelcare cannot start.\n\n%1").arg(opening.problem + advice), Msg::OKOnly | Msg::Critical);
        return false;
    case DataFolder::Opening::InUse:
        MsgBox(QStringLiteral("Quelcare cannot start.\n\n%1 A new demo set would take their data away: it is not "
                              "made. Close Quelcare on the other workstations, then start with --rebuild-demo again.")
                   .arg(opening.problem),
               Msg::OKOnly | Msg::Critical);
        return false;
    case DataFolder::Opening::BuildFailed:
        // a rebuild's problem says itself that the old set stays in use
        MsgBox(rebuild ? QStringLiteral("Quelcare cannot start.\n\n%1").arg(opening.problem + advice)
                       : QStringLiteral("The demo database cannot be created in %1.\n\n%2").arg(at, opening.problem + advice),
               Msg::OKOnly | Msg::Critical);
        return false;
    }
    // Reached only for an outcome outside the cases above.
    return false;
}

} // namespace DemoDatabase
