#include "frmDeletePassword.h"

#include "Globals.h"

#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace {

// The box was drawn in a symbol font, whose character 183 is the bullet.
constexpr char16_t kBullet = 0x2022;

} // namespace

QLineEdit* frmDeletePassword::txtPassword()
{
    return control<QLineEdit>(QStringLiteral("txtPassword"));
}

void frmDeletePassword::setNextStep(int getForm, NextStep step)
{
    if (step)
        nextSteps_.insert(getForm, std::move(step));
    else
        nextSteps_.remove(getForm);
}

void frmDeletePassword::setupUi(QWidget* window)
{
    setCaption(QStringLiteral("Password"));
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint);

    auto* frame = new QGroupBox(window);
    auto* txtPassword = named<QLineEdit>(QStringLiteral("txtPassword"));
    QFont font = txtPassword->font();
    font.setPointSize(12);
    txtPassword->setFont(font);
    txtPassword->setEchoMode(QLineEdit::Password);
    auto* cmdEnter = named<QPushButton>(QStringLiteral("cmdEnter"), QStringLiteral("&Enter"));

    auto* inFrame = new QHBoxLayout(frame);
    inFrame->setContentsMargins(6, 4, 6, 4);
    inFrame->addWidget(txtPassword);
    auto* layout = new QHBoxLayout(window);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->addWidget(frame, 1);
    layout->addWidget(cmdEnter);
    window->setMinimumWidth(twips(4980));
    window->resize(twips(4980), window->sizeHint().height());

    // Centred on the screen.
    if (QScreen* screen = window->screen()) {
        QRect box(QPoint(), window->size());
        box.moveCenter(screen->availableGeometry().center());
        window->move(box.topLeft());
    }

    on(cmdEnter, &QPushButton::clicked, this, &frmDeletePassword::cmdEnter_Click);
    onEvent<QFocusEvent>(txtPassword, QEvent::FocusIn, this, &frmDeletePassword::txtPassword_GotFocus);
    // Enter anywhere (the box too) presses it; Escape closes the dialog.
    setDefaultButton(cmdEnter);
    setEscapeCloses(true);
}

void frmDeletePassword::Form_Load()
{
    // Also here, so an old yes never survives a showing that was never activated.
    DeleteOK = false;
}

void frmDeletePassword::Form_Activate()
{
    DeleteOK = false;
    txtPassword()->setFocus();
}

void frmDeletePassword::txtPassword_GotFocus()
{
    txtPassword()->setStyleSheet(
        QStringLiteral("QLineEdit { lineedit-password-character: %1; }").arg(int(kBullet)));
}

bool frmDeletePassword::entryIsValid(const QString& typed) const
{
    if (!gCurrentUser)
        throw DbError(-1, QStringLiteral("Login"), QStringLiteral("Nobody is logged on."));
    // The password is never read back: the login component checks the typed text.
    return gCurrentUser->have_rights(QStringLiteral("A")) && gCurrentUser->CheckPassword(typed);
}

void frmDeletePassword::cmdEnter_Click()
{
    if (!entryIsValid(txtPassword()->text())) {
        MsgBox(QStringLiteral("Password not valid!"), Msg::Information);
        if (isLoaded()) {
            // The message box took the activation with it: the dialog takes
            // it back, so the next keys reach the box for a new try.
            window()->activateWindow();
            txtPassword()->setFocus(Qt::OtherFocusReason);
            // The refused text stays for correction, selected, so a new try typed replaces it.
            txtPassword()->selectAll();
        }
        return;
    }
    unload();
    DeleteOK = true;
    runNextStep();
}

void frmDeletePassword::attachStep(int getForm, NextStep step)
{
    attachedSteps_.insert(getForm, std::move(step));
}

void frmDeletePassword::runNextStep()
{
    if (!attached_) {
        attached_ = true;
        AttachProtectedSteps(*this);
    }
    const NextStep step = nextSteps_.contains(GetForm) ? nextSteps_.value(GetForm) : attachedSteps_.value(GetForm);
    if (step)
        step();
    else if (GetForm == 1 || GetForm == 3)
        MsgBox(QStringLiteral("This function is not available yet."), Msg::Information);
}
