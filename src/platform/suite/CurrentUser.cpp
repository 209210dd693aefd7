/*
 * Holds the logged-on user of the suite and the connection that user logs on over. The connection
 * string and an optional factory that turns it into a connection live in function-local statics
 * shared by every CurrentUser. logOn first opens the connection through ensureConnection, then
 * checks the employee's password hash and reads the department's rights; the user's fields are set
 * only after every read succeeded. have_rights, CheckPassword and the report log-on accessors then
 * answer from those fields. Errors are kept as text in lastError_, with connectionFailed_ marking
 * failures that a new try cannot fix.
 */
#include "CurrentUser.h"

#include "LoginDialog.h"
#include "PasswordHash.h"
#include "SuiteConnections.h"

#include "platform/db/embedded/DataFolder.h"

#include <QRegularExpression>

namespace {

// A function-local static is built on its first use, so the profile can be set before any other
// static object of the program exists.
QString& profile()
{
    static QString cs;
    return cs;
}

CurrentUser::ConnectionFactory& factory()
{
    static CurrentUser::ConnectionFactory f;
    return f;
}

// A key of an ODBC connection string ("SERVER=x;DATABASE=y"), without regard to case.
QString connectionKey(const QString& cs, const QString& key)
{
    // The key must start the string or follow a ';', and the value runs to the next ';'. For
    // "Driver=x; server = db1 ;Database=y" and SERVER the captured value " db1 " is trimmed to
    // "db1".
    const QRegularExpression re(QStringLiteral("(?:^|;)\\s*%1\\s*=\\s*([^;]*)").arg(key),
                                QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(cs);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

// A hash of the same cost as the users' own, made once.
const QString& dummyHash()
{
    // Built on the first unknown employee code and reused after that, so only that first lookup
    // pays for making it.
    static const QString hash = PasswordHash::make(QStringLiteral("no such user"));
    return hash;
}

} // namespace

void CurrentUser::setConnectionString(const QString& connectionString)
{
    profile() = connectionString;
}

QString CurrentUser::defaultConnectionString()
{
    return profile();
}

void CurrentUser::setConnectionFactory(ConnectionFactory f)
{
    factory() = std::move(f);
}

CurrentUser::CurrentUser() = default;

CurrentUser::~CurrentUser()
{
    // Withdraws the connection that ensureConnection published, so it is not handed out once this
    // user is gone.
    if (connection_)
        SuiteConnections::withdraw(connection_.get());
}

void CurrentUser::ShowMain()
{
    LoginDialog dialog(*this);
    dialog.exec();
}

bool CurrentUser::ensureConnection()
{
    // A connection that exists and is not closed is reused; otherwise a new one is opened from the
    // current profile.
    if (connection_ && connection_->state() != Connection::StateClosed)
        return true;
    try {
        const QString cs = defaultConnectionString();
        // A factory set through setConnectionFactory takes precedence over openConnection.
        connection_ = factory() ? factory()(cs) : std::shared_ptr<Connection>(openConnection(cs));
        SuiteConnections::publish(connection_);
        return true;
    } catch (const DbError& e) {
        // Dropping the failed connection makes the next call try to open it again.
        connection_.reset();
        connectionFailed_ = true;
        // a local file that cannot be read is no server out of reach
        const std::optional<QString> folder = embeddedFolder(defaultConnectionString());
        // embeddedFolder gives a value only when the string names a local data folder, which
        // selects the local rather than the server wording.
        const bool local = folder.has_value();
        // a folder refused as the start-up refuses it is told in the start-up's words and advice
        const QString refused = local ? DataFolder::refusal(*folder) : QString();
        if (!refused.isEmpty())
            lastError_ = refused;
        else
            lastError_ = (local ? QStringLiteral("The local database cannot be opened.\n\n%1")
                                : QStringLiteral("The database server cannot be reached.\n\n%1"))
                             .arg(e.description());
        return false;
    }
}

bool CurrentUser::logOn(const QString& employeeCode, const QString& password)
{
    lastError_.clear();
    // Cleared before any check, so a refused log-on also ends the rights of an earlier one:
    // have_rights returns false until a log-on succeeds.
    connected_ = false;
    const QString code = employeeCode.trimmed();
    if (code.isEmpty()) {
        lastError_ = QStringLiteral("Please enter your employee code.");
        return false;
    }
    if (!ensureConnection())
        return false;

    try {
        Recordset user = connection_->open(sql(
            QStringLiteral("select EmployeeCode, EmployeeName, PasswordHash, Active "
                           "from PATIENT_DATA..tbSuiteUsers where EmployeeCode = ?"),
            {code}));
        // A user that exists but has Active set to 0 is refused the same way as a code that does
        // not exist.
        const bool known = !user.eof() && user.number(QStringLiteral("Active")) != 0;
        const QString hash = known ? user.text(QStringLiteral("PasswordHash")) : QString();
        // an unknown code costs the same hashing as a wrong password, so the
        // time taken does not tell which employee codes exist
        const bool verified = PasswordHash::verify(password, known ? hash : dummyHash());
        if (!known || !verified) {
            lastError_ = QStringLiteral("Invalid employee code or password.");
            return false;
        }

        Recordset rights = connection_->open(sql(
            QStringLiteral("select RightCode from PATIENT_DATA..tbSuiteUserRights "
                           "where EmployeeCode = ? and DeptCode = ?"),
            {code, PasswordDeptCode}));
        // A user with no right at all in PasswordDeptCode is refused, even with the right
        // password.
        if (rights.eof()) {
            lastError_ = QStringLiteral("You have no access to the %1 department.").arg(PasswordDeptCode);
            return false;
        }
        QSet<QString> granted;
        // Rights are stored trimmed and upper-cased, matching the way have_rights normalizes the
        // code it is asked about.
        for (; !rights.eof(); rights.moveNext())
            granted.insert(rights.text(QStringLiteral("RightCode")).trimmed().toUpper());
        // rights_ and the identity fields change only here, after both reads succeeded, so an
        // exception in the loop leaves the previous user's data as it was.
        rights_ = std::move(granted);
        employeeCode_ = user.text(QStringLiteral("EmployeeCode"));
        employeeName_ = user.text(QStringLiteral("EmployeeName"));
        passwordHash_ = hash;
    } catch (const DbError& e) {
        // the users or their rights cannot be read: no retry helps
        connectionFailed_ = true;
        lastError_ = QStringLiteral("The users and their rights cannot be read.\n\n%1").arg(e.description());
        return false;
    }
    connected_ = true;
    return true;
}

Connection& CurrentUser::SQLCONNECTION() const
{
    // Only checks that a connection object exists, not that a log-on succeeded.
    if (!connection_)
        throw DbError(-1, QStringLiteral("Login"),
                      QStringLiteral("There is no connection to the database server."));
    return *connection_;
}

bool CurrentUser::have_rights(const QString& rightCode) const
{
    return connected_ && rights_.contains(rightCode.trimmed().toUpper());
}

bool CurrentUser::CheckPassword(const QString& typedText) const
{
    if (!connected_ || employeeCode_.isEmpty())
        return false;
    // For employee code "E123" and typed text "e123secret", the prefix matches regardless of case
    // and only "secret" is checked against the stored hash.
    if (!typedText.startsWith(employeeCode_, Qt::CaseInsensitive))
        return false;
    return PasswordHash::verify(typedText.mid(employeeCode_.size()), passwordHash_);
}

QString CurrentUser::ServerName() const
{
    const QString cs = connection_ ? connection_->connectionString() : defaultConnectionString();
    if (embeddedFolder(cs))
        return QStringLiteral("(embedded)");
    QString server = connectionKey(cs, QStringLiteral("SERVER"));
    // With no SERVER key the DSN is named instead: "DSN=Hosp;UID=x" gives "Hosp".
    return server.isEmpty() ? connectionKey(cs, QStringLiteral("DSN")) : server;
}

QString CurrentUser::Database() const
{
    return connection_ ? connection_->defaultDatabase() : QString();
}
