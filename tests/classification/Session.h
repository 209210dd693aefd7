#pragma once

#include "platform/db/Connection.h"

#include <memory>

class FakeConnection;

// The login state of a logged-on demo user over a test's connection, for the
// scope of a test: gCurrentUser->SQLCONNECTION() and db() are that connection.
class LoggedOnSession {
public:
    // An embedded server: the demo users are created on it.
    explicit LoggedOnSession(Connection& connection);
    // A fake: it answers the log-on queries, and forgets them afterwards.
    explicit LoggedOnSession(FakeConnection& fake);
    ~LoggedOnSession();
    LoggedOnSession(const LoggedOnSession&) = delete;
    LoggedOnSession& operator=(const LoggedOnSession&) = delete;

private:
    void logOn(Connection& connection);
};
