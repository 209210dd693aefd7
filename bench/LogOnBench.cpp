// Log-on over the scale server: OK pressed in the log-on dialog to the main
// window shown with its patient list, the connection to the server opened on
// the way as the program opens it, beside the password check alone.

#include "BenchSupport.h"
#include "ScaleServer.h"

#include "platform/suite/CurrentUser.h"
#include "platform/suite/PasswordHash.h"
#include "platform/suite/SuiteUsers.h"
#include "platform/ui/Forms.h"
#include "shell/Globals.h"
#include "shell/Startup.h"
#include "shell/frmListPatient.h"
#include "shell/mdiQEL.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

const QString kCode = QStringLiteral("E0901");
const QString kPassword = QStringLiteral("bench-pw");

QWidget* logOnDialog()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->objectName() == QLatin1String("frmLogin"))
            return w;
    }
    return nullptr;
}

void Pair_LogOn(benchmark::State& state)
{
    EmbeddedConnection& db = scaleServer();
    // a user of its own, hashed as new passwords are
    SuiteUsers::saveUser(db, kCode, QStringLiteral("BENCH USER"), kPassword, QStringLiteral("QEL"),
                         {QStringLiteral("U"), QStringLiteral("A")});
    const QString hash = db.open(sql(QStringLiteral("select PasswordHash from PATIENT_DATA..tbSuiteUsers "
                                                    "where EmployeeCode = ?"),
                                     {kCode}))
                             .text(QStringLiteral("PasswordHash"));
    // each log-on opens a connection of its own, as the program's does
    const QString previousProfile = CurrentUser::defaultConnectionString();
    CurrentUser::setConnectionFactory(nullptr);
    CurrentUser::setConnectionString(QStringLiteral("Embedded=%1").arg(db.folder()));
    Forms registry;
    int rows = 0;
    auto logOn = [&]() -> Span {
        Stopwatch pressed;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = logOnDialog();
            if (!dialog) {
                state.SkipWithError("the log-on dialog did not open");
                return;
            }
            dialog->findChild<QLineEdit*>(QStringLiteral("txtEmployeeCode"))->setText(kCode);
            dialog->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(kPassword);
            pressed.restart();
            dialog->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        });
        PaintWatch mainWindow(QStringLiteral("mdiQEL"));
        const bool shown = Main();
        const Span taken = mainWindow.settled(pressed);  // the main window and its list painted
        if (!shown || !mainWindow.painted())
            state.SkipWithError("the main window did not open");
        rows = forms().get<frmListPatient>()->lvwSearchPatient()->rowCount();
        forms().get<mdiQEL>()->unload();
        QApplication::processEvents();
        resetLoginState();
        return taken;
    };
    runPair(state, [&] { benchmark::DoNotOptimize(PasswordHash::verify(kPassword, hash)); }, logOn);
    CurrentUser::setConnectionString(previousProfile);
    state.counters["rows"] = rows;
}
BENCHMARK(Pair_LogOn)->UseManualTime()->Iterations(11)->Unit(benchmark::kMillisecond);

} // namespace
