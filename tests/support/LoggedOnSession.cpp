/*
 * Builds the state a logged-on user leaves behind for window tests, against either an embedded
 * server or a fake connection. Each constructor prepares the user data, then calls logOn. logOn
 * makes the login component hand out the test's connection, logs the user on with password(), and
 * fills the program's globals from that same connection. The destructor clears the login state and
 * the connection factory.
 */
#include "LoggedOnSession.h"

#include "FakeConnection.h"

#include "platform/db/embedded/EmbeddedConnection.h"
#include "platform/suite/CurrentUser.h"
#include "platform/suite/PasswordHash.h"
#include "server/demo/DemoUsers.h"
#include "shell/Globals.h"
#include "shell/Startup.h"

#include <gtest/gtest.h>

namespace {

// A low hash iteration count keeps making and checking password hashes quick. The demo users and
// the fake's user row both use this count.
constexpr int kQuickIterations = 1000;

// The test owns the connection; the login component only borrows it.
std::shared_ptr<Connection> borrowed(Connection& connection)
{
    // The deleter does nothing, so the login component and the globals never destroy a connection
    // the test owns.
    return std::shared_ptr<Connection>(&connection, [](Connection*) {});
}

} // namespace

QString LoggedOnSession::password()
{
    return QStringLiteral("session-pw");
}

LoggedOnSession::LoggedOnSession(EmbeddedConnection& server, const QString& employeeCode)
{
    DemoUsers::create(server, password(), kQuickIterations);
    logOn(borrowed(server), employeeCode);
}

LoggedOnSession::LoggedOnSession(FakeConnection& fake, const QString& employeeCode, const QString& employeeName)
{
    // The scripted user row carries a hash of password(), so the log-on in logOn checks out. The
    // rights query is answered with two rows.
    fake.answer(QStringLiteral("from PATIENT_DATA..tbSuiteUsers"),
                rows({QStringLiteral("EmployeeCode"), QStringLiteral("EmployeeName"), QStringLiteral("PasswordHash"),
                      QStringLiteral("Active")},
                     {{employeeCode, employeeName, PasswordHash::make(password(), kQuickIterations), 1}}));
    fake.answer(QStringLiteral("from PATIENT_DATA..tbSuiteUserRights"),
                rows({QStringLiteral("RightCode")}, {{QStringLiteral("U")}, {QStringLiteral("A")}}));
    logOn(borrowed(fake), employeeCode);
    // After this, the fake's call list holds only what the test itself causes.
    fake.clearCalls();
}

void LoggedOnSession::logOn(std::shared_ptr<Connection> connection, const QString& employeeCode)
{
    // Runs before anything is set, so nothing left by an earlier session carries into this one.
    resetLoginState();
    // Whatever name the login component asks for, it gets the test's connection.
    CurrentUser::setConnectionFactory([connection](const QString&) { return connection; });
    gCurrentUser = std::make_unique<CurrentUser>();
    gCurrentUser->PasswordDeptCode = QStringLiteral("QEL");
    loggedOn_ = gCurrentUser->logOn(employeeCode, password());
    if (!loggedOn_)
        ADD_FAILURE() << "log-on refused: " << gCurrentUser->lastError().toStdString();
    connection->setDefaultDatabase(QStringLiteral("QEL"));
    gConnection = gCurrentUser->sharedConnection();
    gEmployeeCode = gCurrentUser->employeecode();
    ReadHospitalSettings(*connection);
    gPatientSearch = std::make_unique<PatientSearch>();
    gPatientSearch->setConnection(connection);
    gSearchAdmission = gPatientSearch->Admission();
    gBilling = std::make_unique<Billing>();
    gBilling->setConnection(connection);
    gCodeSearch = std::make_unique<CodeSearch>();
    gCodeSearch->setConnection(connection);
}

LoggedOnSession::~LoggedOnSession()
{
    // Forgets the login state and drops the factory, which still holds the borrowed connection.
    resetLoginState();
    CurrentUser::setConnectionFactory(nullptr);
}
