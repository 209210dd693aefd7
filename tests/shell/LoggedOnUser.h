#pragma once

#include "server/demo/DemoUsers.h"
#include "shell/Globals.h"

#include <memory>

// A demo user logged on to the given server for a test's scope, as Main()
// leaves it: gCurrentUser logged on for the department "QEL" and gConnection
// its connection. The demo users get the password "pw" first.
class LoggedOnUser {
public:
    LoggedOnUser(Connection& server, const QString& employeeCode)
    {
        DemoUsers::create(server, QStringLiteral("pw"), 1000);
        CurrentUser::setConnectionFactory([&server](const QString&) {
            return std::shared_ptr<Connection>(&server, [](Connection*) {});
        });
        gCurrentUser = std::make_unique<CurrentUser>();
        gCurrentUser->PasswordDeptCode = QStringLiteral("QEL");
        loggedOn_ = gCurrentUser->logOn(employeeCode, QStringLiteral("pw"));
        gConnection = gCurrentUser->sharedConnection();
    }
    ~LoggedOnUser()
    {
        resetLoginState();
        CurrentUser::setConnectionFactory(nullptr);
    }
    LoggedOnUser(const LoggedOnUser&) = delete;
    LoggedOnUser& operator=(const LoggedOnUser&) = delete;

    bool loggedOn() const { return loggedOn_; }

private:
    bool loggedOn_ = false;
};
