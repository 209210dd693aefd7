#pragma once

#include <QString>

#include <memory>

class Connection;
class EmbeddedConnection;
class FakeConnection;

// The login state that Main() leaves behind, for tests of windows: a user
// logged on through the suite's login component to the test's connection,
// gConnection the same connection (default database QEL), gEmployeeCode,
// the hospital settings and the patient search (over the same connection) set.
// Its end forgets the whole login state again.
// Declare the window registry after it, so that the windows go first:
//
//   EmbeddedServer server;
//   LoggedOnSession session(server.db());   // demo user E0101
//   Forms registry;
//
//   FakeConnection fake;
//   LoggedOnSession session(fake);          // answers the log-on itself and forgets those calls
//   Forms registry;
class LoggedOnSession {
public:
    // Creates the demo users on the server (with a quick password hash) and logs one on.
    explicit LoggedOnSession(EmbeddedConnection& server, const QString& employeeCode = QStringLiteral("E0101"));
    // Scripts the suite's user tables on the fake, logs on, then clears the fake's call list.
    explicit LoggedOnSession(FakeConnection& fake, const QString& employeeCode = QStringLiteral("E0101"),
                             const QString& employeeName = QStringLiteral("MARIA LOURDES R. SANTOS"));
    ~LoggedOnSession();
    LoggedOnSession(const LoggedOnSession&) = delete;
    LoggedOnSession& operator=(const LoggedOnSession&) = delete;

    // The password the session's users log on with.
    static QString password();

    // Whether the login component accepted the user.
    bool loggedOn() const { return loggedOn_; }

private:
    void logOn(std::shared_ptr<Connection> connection, const QString& employeeCode);

    bool loggedOn_ = false;
};
