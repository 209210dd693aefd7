#pragma once

#include "platform/db/Connection.h"

#include <QSet>
#include <QString>

#include <functional>
#include <memory>

// The hospital suite's login component: the log-on dialog for a department,
// the logged-on user's identity and rights, and the one connection of the
// whole program. Users, their rights per department and their password
// hashes live in the suite's tables (PATIENT_DATA..tbSuiteUsers,
// PATIENT_DATA..tbSuiteUserRights). The password itself is never kept.
class CurrentUser {
public:
    using ConnectionFactory = std::function<std::shared_ptr<Connection>(const QString&)>;

    // The connection profile every new component logs on with: set once by
    // the program from its options or settings file.
    static void setConnectionString(const QString& connectionString);
    static QString defaultConnectionString();
    // How a connection string becomes a connection (tests hand in their own server).
    static void setConnectionFactory(ConnectionFactory factory);

    CurrentUser();
    ~CurrentUser();

    QString PasswordDeptCode;

    // Shows the modal log-on dialog; returns when the user has logged on or given up.
    void ShowMain();
    // Logs on without the dialog; false with the reason in lastError() when refused.
    bool logOn(const QString& employeeCode, const QString& password);
    QString lastError() const { return lastError_; }
    // The last log-on failed because the server could not be reached.
    bool connectionFailed() const { return connectionFailed_; }

    bool Connected() const { return connected_; }
    // The same connection object on every call; throws DbError when none is open.
    Connection& SQLCONNECTION() const;
    std::shared_ptr<Connection> sharedConnection() const { return connection_; }

    QString employeecode() const { return employeeCode_; }
    QString EmployeeName() const { return employeeName_; }
    bool have_rights(const QString& rightCode) const;
    // The rights dialog's check: the user's employee code immediately followed
    // by the password, in any letter case.
    bool CheckPassword(const QString& typedText) const;

    // Log-on data for the report runtime (no password: reports read over this connection).
    QString ServerName() const;
    QString Database() const;
    QString UserId() const { return employeeCode_; }

private:
    // Opens the profile's connection when none is open; false with a message in lastError_.
    bool ensureConnection();

    std::shared_ptr<Connection> connection_;
    bool connected_ = false;
    QString employeeCode_;
    QString employeeName_;
    QString passwordHash_;
    QSet<QString> rights_;
    QString lastError_;
    bool connectionFailed_ = false;

    friend class LoginDialog;
};
