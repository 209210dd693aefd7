#include "mdiQEL.h"

#include "Globals.h"

#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QStatusBar>

QWidget* mdiQEL::createWindow()
{
    return new QMainWindow;
}

void mdiQEL::setupUi(QWidget* window)
{
    auto* frame = static_cast<QMainWindow*>(window);
    frame->setWindowTitle(QStringLiteral("Quelcare"));
    auto* area = named<QMdiArea>(QStringLiteral("MDIArea"));
    area->setBackground(QColor(0x00, 0x00, 0xC0));
    frame->setCentralWidget(area);

    auto* user = named<QLabel>(QStringLiteral("CurrentUser"));
    user->setToolTip(QStringLiteral("User logged on"));
    auto* clock = named<QLabel>(QStringLiteral("CurrentDateTime"));
    clock->setToolTip(QStringLiteral("Current Date Time Values"));
    auto* status = named<QStatusBar>(QStringLiteral("StatusBar1"));
    status->addWidget(user, 1);
    status->addPermanentWidget(clock);
    frame->setStatusBar(status);
    frame->resize(1024, 700);
}

void mdiQEL::Form_Load()
{
    control<QLabel>(QStringLiteral("CurrentUser"))
        ->setText(QStringLiteral("CurrentUser Name:  (%1)  %2")
                      .arg(gCurrentUser->employeecode(), gCurrentUser->EmployeeName()));
}
