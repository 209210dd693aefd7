#pragma once

#include <QDialog>

class CurrentUser;
class QLabel;
class QLineEdit;

// The suite's log-on dialog. A refused log-on is said in the dialog itself,
// which stays open for another try; a server that cannot be reached closes it.
class LoginDialog : public QDialog {
    Q_OBJECT
public:
    explicit LoginDialog(CurrentUser& user, QWidget* parent = nullptr);

private:
    void tryLogOn();

    CurrentUser& user_;
    QLineEdit* code_;
    QLineEdit* password_;
    QLabel* message_;
};
