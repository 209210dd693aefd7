// Loaded into the program by the tests (LD_PRELOAD): a user at the keyboard
// of a real program, which no test can drive from outside an offscreen one.
//
// QUELCARE_DRIVE_CODE, QUELCARE_DRIVE_PASSWORD  typed into every log-on window;
// QUELCARE_DRIVE_GO  a file: once the main window is open (said on the error
//                    output) and the file is there, Change Active User is
//                    clicked once.
// QUELCARE_DRIVE_SETTINGS  once the main window is open, every database of
//                    every SQLite connection the program holds says how it
//                    commits: "driver: <file> synchronous=<n> journal_mode=<mode>".
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <dlfcn.h>
#include <mutex>
#include <string>
#include <vector>

namespace {

// The program's SQLite connections, as it opens and closes them.
std::mutex connectionsGuard;
std::vector<sqlite3*>& connections()
{
    static std::vector<sqlite3*> open;
    return open;
}

void forget(sqlite3* db)
{
    std::lock_guard<std::mutex> hold(connectionsGuard);
    auto& open = connections();
    open.erase(std::remove(open.begin(), open.end(), db), open.end());
}

std::string pragma(sqlite3* db, const std::string& schema, const char* name)
{
    const std::string text = "PRAGMA \"" + schema + "\"." + name;
    sqlite3_stmt* st = nullptr;
    std::string value = "?";
    if (sqlite3_prepare_v2(db, text.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    return value;
}

void tellSettings()
{
    std::lock_guard<std::mutex> hold(connectionsGuard);
    for (sqlite3* db : connections()) {
        sqlite3_stmt* list = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA database_list", -1, &list, nullptr) != SQLITE_OK)
            continue;
        while (sqlite3_step(list) == SQLITE_ROW) {
            const std::string schema = reinterpret_cast<const char*>(sqlite3_column_text(list, 1));
            const char* file = reinterpret_cast<const char*>(sqlite3_column_text(list, 2));
            if (!file || !*file)
                continue;  // in memory: nothing to lose
            std::fprintf(stderr, "driver: %s synchronous=%s journal_mode=%s\n", file,
                         pragma(db, schema, "synchronous").c_str(), pragma(db, schema, "journal_mode").c_str());
        }
        sqlite3_finalize(list);
    }
    std::fflush(stderr);
}

QWidget* shown(const char* name)
{
    for (QWidget* w : QApplication::allWidgets()) {
        if (w->objectName() == QLatin1String(name) && w->isVisible())
            return w;
    }
    return nullptr;
}

void drive()
{
    if (qEnvironmentVariableIsEmpty("QUELCARE_DRIVE_CODE"))
        return;
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [] {
        static QPointer<QWidget> answered;
        static bool mainSaid = false;
        static bool changed = false;
        if (QWidget* logOn = shown("frmLogin"); logOn && logOn != answered) {
            answered = logOn;
            logOn->findChild<QLineEdit*>(QStringLiteral("txtEmployeeCode"))->setText(qEnvironmentVariable("QUELCARE_DRIVE_CODE"));
            logOn->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(qEnvironmentVariable("QUELCARE_DRIVE_PASSWORD"));
            QMetaObject::invokeMethod(logOn->findChild<QPushButton*>(QStringLiteral("cmdOK")), "click", Qt::QueuedConnection);
            return;
        }
        QWidget* change = shown("btnClose");
        if (!change || changed)
            return;
        if (!mainSaid) {
            mainSaid = true;
            if (!qEnvironmentVariableIsEmpty("QUELCARE_DRIVE_SETTINGS"))
                tellSettings();
            std::fprintf(stderr, "driver: the main window is open.\n");
            std::fflush(stderr);
        }
        if (QFile::exists(qEnvironmentVariable("QUELCARE_DRIVE_GO"))) {
            changed = true;
            QMetaObject::invokeMethod(change, "click", Qt::QueuedConnection);
        }
    });
    timer->start(50);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(drive)

extern "C" {

int sqlite3_open_v2(const char* file, sqlite3** db, int flags, const char* vfs)
{
    static const auto open = reinterpret_cast<int (*)(const char*, sqlite3**, int, const char*)>(
        ::dlsym(RTLD_NEXT, "sqlite3_open_v2"));
    const int rc = open(file, db, flags, vfs);
    if (rc == SQLITE_OK && *db) {
        std::lock_guard<std::mutex> hold(connectionsGuard);
        connections().push_back(*db);
    }
    return rc;
}

int sqlite3_close(sqlite3* db)
{
    static const auto close = reinterpret_cast<int (*)(sqlite3*)>(::dlsym(RTLD_NEXT, "sqlite3_close"));
    forget(db);
    return close(db);
}

int sqlite3_close_v2(sqlite3* db)
{
    static const auto close = reinterpret_cast<int (*)(sqlite3*)>(::dlsym(RTLD_NEXT, "sqlite3_close_v2"));
    forget(db);
    return close(db);
}

} // extern "C"
