#include "DemoDatabase.h"

#include "platform/db/embedded/EmbeddedConnection.h"
#include "platform/ui/MessageBox.h"
#include "server/demo/DemoData.h"
#include "server/demo/DemoUsers.h"
#include "shell/DataFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cstdio>

namespace DemoDatabase {

bool canRebuild(const QString& folder)
{
    const QFileInfo info(folder);
    return !info.exists() || info.isWritable();
}

static void removeDatabaseFiles(const QString& folder)
{
    for (const QString& f : dataFolderFiles())
        QFile::remove(QDir(folder).filePath(f));
}

static QString generatePassword()
{
    // no look-alike characters: the password is read off a screen once
    static const char alphabet[] = "abcdefghjkmnpqrstuvwxyz23456789";
    QString p;
    for (int i = 0; i < 10; ++i)
        p += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof(alphabet) - 1))]);
    return p;
}

QString create(const QString& folder, const QString& givenPassword, bool replace)
{
    if (replace)
        removeDatabaseFiles(folder);
    const QString password = givenPassword.isEmpty() ? generatePassword() : givenPassword;
    try {
        auto connection = EmbeddedConnection::open(folder);
        DemoData::generate(*connection, DemoOptions::demo());
        DemoUsers::create(*connection, password);
    } catch (const std::exception& e) {
        // leave no half-made database behind: the next start tries again
        removeDatabaseFiles(folder);
        MsgBox(QStringLiteral("The demo database cannot be created in %1.\n\n%2")
                   .arg(folder, QString::fromUtf8(e.what())),
               Msg::OKOnly | Msg::Critical);
        return QString();
    }
    int count = 0;
    const DemoUsers::User* users = DemoUsers::list(&count);
    QString who;
    for (int i = 0; i < count; ++i)
        who += QStringLiteral("  %1  %2\n").arg(QLatin1String(users[i].code), QLatin1String(users[i].name));
    const QString text = QStringLiteral("The demo database was created in %1.\n\nUsers (employee codes):\n%2\n")
                             .arg(folder, who);
    if (givenPassword.isEmpty()) {
        // printed once: it is stored nowhere but as a hash
        std::fprintf(stdout, "%s\nPassword of every demo user: %s\n", qPrintable(text), qPrintable(password));
        std::fflush(stdout);
        MsgBox(text + QStringLiteral("Password of every demo user: ") + password,
               Msg::OKOnly | Msg::Information, QStringLiteral("Demo database"));
    } else {
        std::fprintf(stdout, "%s", qPrintable(text));
        std::fflush(stdout);
    }
    return password;
}

} // namespace DemoDatabase
