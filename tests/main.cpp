#include "support/ModalDriver.h"
#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QTemporaryDir>

#include <cstdio>

namespace {

QtMessageHandler qtHandler = nullptr;

// The offscreen platform tells at every window that it cannot do what a
// window manager does; nothing a test can act on.
void quietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    qtHandler(type, context, message);
}

} // namespace

int main(int argc, char* argv[])
{
    // No display: every window is drawn off screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A private runtime folder keeps Qt from warning about a missing or shared one.
    QTemporaryDir runtimeDir;  // created 0700
    if (runtimeDir.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir.path()));

    qtHandler = qInstallMessageHandler(quietOffscreen);
    QApplication app(argc, argv);
    // Windows closing in a test must not end the event loops of the next one.
    QApplication::setQuitOnLastWindowClosed(false);

    // One font that exists everywhere the tests run, so text renders and
    // measures the same on every machine.
    const QString family = QStringLiteral("DejaVu Sans");
    if (QFontDatabase::families().contains(family))
        QApplication::setFont(QFont(family, 9));
    else
        std::fprintf(stderr, "warning: font \"DejaVu Sans\" missing (package fonts-dejavu-core)\n");

    // No test may wait for a person: stray boxes and modal windows fail the test.
    installUnexpectedMessageGuard();
    installUnexpectedModalGuard();

    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
