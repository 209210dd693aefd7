/*
 * Builds a one-button window that runs the global classification update and then the global master
 * update in one transaction on the db() connection. The click shows a status notice, repaints it,
 * and sets the wait cursor. A local guard's destructor restores the arrow cursor and hides the
 * notice when the click returns or throws, as long as the form is still loaded. Form_Load hides
 * the notice at each opening.
 */
#include "frmGlobalClassificationUpdate.h"

#include "platform/ui/FlexGrid.h"
#include "shell/Globals.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

void frmGlobalClassificationUpdate::setupUi(QWidget* window)
{
    setCaption(QStringLiteral("Global Classification Update"));
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                           | Qt::MSWindowsFixedSizeDialogHint);

    auto* heading = named<QLabel>(QStringLiteral("lblHeading"), QStringLiteral("Update Classification of Patients"));
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.3);
    heading->setFont(headingFont);
    heading->setAlignment(Qt::AlignCenter);
    auto* subheading = named<QLabel>(QStringLiteral("lblSubheading"),
                                     QStringLiteral("Prior to the Updates in Classification Scheme"));
    subheading->setAlignment(Qt::AlignCenter);

    auto* cmdUpdate = named<QPushButton>(QStringLiteral("cmdUpdate"), QStringLiteral("Update Tables"));
    cmdUpdate->setIcon(window->style()->standardIcon(QStyle::SP_BrowserReload));
    cmdUpdate->setMinimumHeight(twips(600));
    auto* lblStatus = named<QLabel>(QStringLiteral("lblStatus"));
    lblStatus->setAlignment(Qt::AlignCenter);
    QFont statusFont = lblStatus->font();
    statusFont.setBold(true);
    lblStatus->setFont(statusFont);

    auto* layout = new QVBoxLayout(window);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(heading);
    layout->addWidget(subheading);
    layout->addSpacing(twips(200));
    layout->addWidget(cmdUpdate, 0, Qt::AlignHCenter);
    layout->addWidget(lblStatus);
    window->setMinimumWidth(twips(4800));

    on(cmdUpdate, &QPushButton::clicked, this, &frmGlobalClassificationUpdate::cmdUpdate_Click);
}

void frmGlobalClassificationUpdate::Form_Load()
{
    // The notice shows only during a run, so every opening starts with it hidden.
    control<QLabel>(QStringLiteral("lblStatus"))->setVisible(false);
}

void frmGlobalClassificationUpdate::cmdUpdate_Click()
{
    auto* lblStatus = control<QLabel>(QStringLiteral("lblStatus"));
    lblStatus->setText(QStringLiteral("Updating Tables. Please Wait..."));
    lblStatus->setVisible(true);
    // Paint the notice before the long run blocks the window.
    QCoreApplication::processEvents();
    window()->setCursor(Qt::WaitCursor);

    // The pointer and the notice come back even when a procedure fails.
    struct Restore {
        frmGlobalClassificationUpdate* form;
        ~Restore()
        {
            // When the form is no longer loaded, its window and label are left untouched.
            if (!form->isLoaded())
                return;
            form->window()->setCursor(Qt::ArrowCursor);
            form->control<QLabel>(QStringLiteral("lblStatus"))->setVisible(false);
        }
    } restore{this};

    // records and patients follow the scheme together, or neither does
    Connection& c = db();
    // Constructed after restore, the transaction is destroyed before it, so the cursor and the
    // notice come back only once the transaction object is gone.
    Transaction transaction(c);
    // The classification update runs before the master update. Commit is reached only if both
    // return, and a throw from either skips it.
    c.execute(call(QStringLiteral("QEL..sp_QEL_GlobalClassificationUpdate")));
    c.execute(call(QStringLiteral("QEL..sp_QEL_GlobalMasterUpdate")));
    transaction.commit();
}
