// Loaded into the program by the tests (LD_PRELOAD): a user at the keyboard
// of a real program, which no test can drive from outside an offscreen one.
//
// QUELCARE_DRIVE_CODE, QUELCARE_DRIVE_PASSWORD  typed into every log-on window;
// QUELCARE_DRIVE_GO  a file: once the main window is open (said on the error
//                    output) and the file is there, Change Active User is
//                    clicked once.
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

namespace {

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
