#include "DemoDatabase.h"

#include "platform/suite/CurrentUser.h"
#include "platform/suite/SettingsFile.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UnattendedMessages.h"
#include "platform/db/Connection.h"
#include "platform/db/embedded/DataFolder.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// The platform the windows are to go to: "-platform" on the command line, or
// QT_QPA_PLATFORM; empty for the system's own.
QByteArray chosenPlatform(int argc, char* argv[])
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "-platform") == 0 || qstrcmp(argv[i], "--platform") == 0)
            return QByteArray(argv[i + 1]);
    }
    return qgetenv("QT_QPA_PLATFORM");
}

// The plain words for a start without a desktop session: no display named,
// or one named that cannot be opened.
void sayNoDesktopSession(const QString& why)
{
    std::fprintf(stderr,
                 "Quelcare needs a desktop session: %s.\n"
                 "Start it from a desktop session, or name another platform in QT_QPA_PLATFORM "
                 "(such as offscreen).\n",
                 qPrintable(why));
    std::fflush(stderr);
}

// Where no display can be opened, Qt would end the program with an abort;
// the user is told what is needed instead.
bool displayMissing(int argc, char* argv[])
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const QByteArray platform = chosenPlatform(argc, argv);
    const QByteArray name = platform.split(':').first().trimmed();  // "xcb:option=..."
    if (name == "xcb")
        return qEnvironmentVariableIsEmpty("DISPLAY");
    // The system's own platform: X, or Wayland where a session offers it.
    return name.isEmpty() && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    return false;
#endif
}

// Why the platform could not start, in the user's words: the display named
// that does not answer, or the platform named.
QString unopenedDisplay(int argc, char* argv[])
{
    const QByteArray name = chosenPlatform(argc, argv).split(':').first().trimmed();
    if (!name.isEmpty() && name != "xcb" && name != "wayland")
        return QStringLiteral("the platform \"%1\" (QT_QPA_PLATFORM) cannot be started")
            .arg(QString::fromLocal8Bit(name));
    const bool x = name == "xcb" || !qEnvironmentVariableIsEmpty("DISPLAY");
    const char* variable = x ? "DISPLAY" : "WAYLAND_DISPLAY";
    return QStringLiteral("the display \"%1\" (%2) cannot be opened")
        .arg(qEnvironmentVariable(variable), QLatin1String(variable));
}

// While the application starts, Qt's messages wait here: a platform that
// cannot start ends in a fatal message (and an abort), which the user meets
// as the plain words and status 1 instead; on a good start the messages
// held are written as Qt writes them.
QStringList gStartMessages;
QString gUnopenedDisplay;

void holdStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        sayNoDesktopSession(gUnopenedDisplay);
        std::_Exit(1);
    }
    gStartMessages.append(qFormatLogMessage(type, context, message));
}

} // namespace

int main(int argc, char* argv[])
{
    if (displayMissing(argc, argv)) {
        sayNoDesktopSession(QStringLiteral("no display is set (DISPLAY)"));
        return 1;
    }
    gUnopenedDisplay = unopenedDisplay(argc, argv);
    const QtMessageHandler qtHandler = qInstallMessageHandler(holdStartMessage);
    QApplication app(argc, argv);
    qInstallMessageHandler(qtHandler);
    for (const QString& message : std::as_const(gStartMessages))
        std::fprintf(stderr, "%s\n", qPrintable(message));
    QApplication::setApplicationName(QStringLiteral("quelcare"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quelcare"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Medical social-work unit client"));
    parser.addHelpOption();
    const QCommandLineOption connectionOption(
        QStringLiteral("connection"),
        QStringLiteral("ODBC connection string of the hospital's SQL Server."),
        QStringLiteral("string"));
    const QCommandLineOption folderOption(
        QStringLiteral("data-folder"),
        QStringLiteral("Folder of the embedded demo database (created on first start)."),
        QStringLiteral("folder"));
    const QCommandLineOption passwordOption(
        QStringLiteral("demo-password"),
        QStringLiteral("Password of the demo users when the demo database is created "
                       "(default: one is generated and printed once)."),
        QStringLiteral("password"));
    const QCommandLineOption rebuildOption(
        QStringLiteral("rebuild-demo"),
        QStringLiteral("Replace the demo database of the data folder with a new demo set "
                       "(when one of its files is damaged, empty or missing); refused while "
                       "another workstation has the folder open."));
    const QCommandLineOption unattendedOption(
        QStringLiteral("unattended"),
        QStringLiteral("Show no message boxes: write each message to the error output and take its "
                       "default answer (for scripted starts; the log-on still asks)."));
    parser.addOptions({connectionOption, folderOption, passwordOption, rebuildOption, unattendedOption});
    parser.process(app);
    if (parser.isSet(unattendedOption))
        installMessageService(&unattendedMessageService());

    // The profile: the command line, else the settings file, else the embedded demo database.
    const QString settingsPath = SettingsFile::defaultPath();
    const QString settingsWarning = SettingsFile::prepare(settingsPath);
    if (!settingsWarning.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(settingsWarning));
        MsgBox(settingsWarning, Msg::Exclamation);
    }
    QSettings settings(settingsPath, QSettings::IniFormat);
    QString connectionString = parser.value(connectionOption);
    std::unique_ptr<DataFolder> dataFolder;  // held open until the program ends
    if (connectionString.isEmpty())
        connectionString = settings.value(QStringLiteral("Connection/ConnectionString")).toString();
    // However the folder is named, the program holds it while it runs.
    QString folder = parser.value(folderOption);
    if (const std::optional<QString> named = embeddedFolder(connectionString);
        named && named->compare(QLatin1String(":memory:"), Qt::CaseInsensitive) != 0) {
        folder = *named;
        connectionString.clear();
    }
    if (connectionString.isEmpty()) {
        if (folder.isEmpty())
            folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                     + QStringLiteral("/demo");
        dataFolder = std::make_unique<DataFolder>(folder);
        if (!DemoDatabase::prepare(*dataFolder, parser.value(passwordOption), parser.isSet(rebuildOption)))
            return 1;
        folder = dataFolder->path();
        connectionString = QStringLiteral("Embedded=") + folder;
    }
    CurrentUser::setConnectionString(connectionString);

    if (parser.isSet(unattendedOption)) {
        // a scripted start learns that the program came as far as the log-on
        QTimer::singleShot(0, [] {
            std::fprintf(stderr, "Quelcare: the log-on window is open.\n");
            std::fflush(stderr);
        });
    }
    Forms registry;
    if (!Main())
        return StartFailed() ? 1 : 0;
    const int status = runUntilLastWindowCloses();
    // a change of user that could not reach the data ends as a start that cannot
    return StartFailed() ? 1 : status;
}
