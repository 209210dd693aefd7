/*
 * A modal form that collects an employee code and a password and hands them to CurrentUser::logOn.
 * It shows the department and server taken from the CurrentUser when it is built, so
 * PasswordDeptCode should be set before. OK runs tryLogOn: success accepts the dialog, a failure
 * flagged in connectionFailed_ rejects it, and any other refusal is shown in message_ while the
 * dialog stays open. Cancel rejects it directly.
 */
#include "LoginDialog.h"

#include "CurrentUser.h"

#include "platform/ui/Guard.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

LoginDialog::LoginDialog(CurrentUser& user, QWidget* parent) : QDialog(parent), user_(user)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Log On"));
    setModal(true);

    auto* heading = new QLabel(QStringLiteral("Hospital Information System"), this);
    QFont f = heading->font();
    f.setBold(true);
    // The heading is 1.3 times the label's default point size.
    f.setPointSizeF(f.pointSizeF() * 1.3);
    heading->setFont(f);

    auto* department = new QLabel(user.PasswordDeptCode, this);
    department->setObjectName(QStringLiteral("lblDepartment"));
    // Before any log-on there is no connection, so the server name comes from the profile's
    // connection string.
    auto* server = new QLabel(user.ServerName(), this);
    server->setObjectName(QStringLiteral("lblServer"));

    code_ = new QLineEdit(this);
    code_->setObjectName(QStringLiteral("txtEmployeeCode"));
    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("txtPassword"));
    password_->setEchoMode(QLineEdit::Password);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Department:"), department);
    form->addRow(QStringLiteral("Server:"), server);
    form->addRow(QStringLiteral("Employee Code:"), code_);
    form->addRow(QStringLiteral("Password:"), password_);

    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("lblMessage"));
    message_->setStyleSheet(QStringLiteral("color: #b00000"));
    message_->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    // As the default button, OK is also pressed by Enter in either line edit.
    ok->setDefault(true);
    auto* cancel = buttons->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    on(ok, &QPushButton::clicked, this, &LoginDialog::tryLogOn);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(form);
    layout->addWidget(message_);
    layout->addWidget(buttons);
    setMinimumWidth(360);
}

void LoginDialog::tryLogOn()
{
    // Whatever happens, the typed password does not outlive this attempt.
    const QString password = password_->text();
    // The field is emptied before logOn runs, so even a refused try leaves no password to be seen
    // or resubmitted.
    password_->clear();
    if (user_.logOn(code_->text(), password)) {
        accept();
        return;
    }
    // connectionFailed_ is read directly through the friend declaration; it is set both when the
    // server cannot be reached and when the users or rights cannot be read.
    if (user_.connectionFailed_) {
        reject();
        return;
    }
    message_->setText(user_.lastError());
    // The focus goes back to the emptied password field so another try can be typed at once.
    password_->setFocus();
}
