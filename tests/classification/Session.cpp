/*
 * Logs user E0101 on for the lifetime of a LoggedOnSession. With a real connection the demo users
 * are created first; with a FakeConnection the user and rights look-ups are answered in advance.
 * Both routes end in logOn, which points CurrentUser's connection factory at the connection and
 * fills the program's globals. The destructor resets both.
 */
#include "Session.h"

#include "server/demo/DemoUsers.h"
#include "shell/Globals.h"
#include "platform/suite/PasswordHash.h"
#include "support/FakeConnection.h"

#include <gtest/gtest.h>

namespace {
const QString kPassword = QStringLiteral("pw");
const int kIterations = 1000;  // fast hashes: tests are not about passwords
}

LoggedOnSession::LoggedOnSession(Connection& connection)
{
    DemoUsers::create(connection, kPassword, kIterations);
    logOn(connection);
}

LoggedOnSession::LoggedOnSession(FakeConnection& fake)
{
    // The hash is made from the same password and iteration count that logOn uses, so the password
    // check passes; each answer is given once.
    fake.answerOnce(QStringLiteral("PATIENT_DATA..tbSuiteUsers"),
                    rows({"EmployeeCode", "EmployeeName", "PasswordHash", "Active"},
                         {{"E0101", "MARIA LOURDES R. SANTOS", PasswordHash::make(kPassword, kIterations), 1}}));
    fake.answerOnce(QStringLiteral("PATIENT_DATA..tbSuiteUserRights"), rows({"RightCode"}, {{"U"}, {"A"}}));
    logOn(fake);
    // Clearing the calls hides the log-on queries from the tests.
    fake.clearCalls();
}

void LoggedOnSession::logOn(Connection& connection)
{
    // The no-op deleter keeps the shared pointer from deleting a connection the caller owns.
    std::shared_ptr<Connection> shared(&connection, [](Connection*) {});
    CurrentUser::setConnectionFactory([shared](const QString&) { return shared; });
    gCurrentUser = std::make_unique<CurrentUser>();
    gCurrentUser->PasswordDeptCode = QStringLiteral("QEL");
    const bool loggedOn = gCurrentUser->logOn(QStringLiteral("E0101"), kPassword);
    // An EXPECT rather than an ASSERT, since this runs inside a constructor.
    EXPECT_TRUE(loggedOn) << gCurrentUser->lastError().toStdString();
    gConnection = gCurrentUser->sharedConnection();
    gEmployeeCode = gCurrentUser->employeecode();
}

LoggedOnSession::~LoggedOnSession()
{
    resetLoginState();
    // The factory is cleared after the globals, so no later log-on reaches a connection that is
    // going away.
    CurrentUser::setConnectionFactory(nullptr);
}
