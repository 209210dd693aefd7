/*
 * Holds what every backend shares: the error list that a failing call fills before it throws, and
 * the choice of backend from a connection string. TransactionNesting turns nested
 * begin/commit/rollback calls into the one step each backend sends to the server. Transaction is a
 * scope guard over a Connection's beginTrans/commitTrans/rollbackTrans.
 */
#include "Connection.h"

#include "embedded/EmbeddedConnection.h"
#include "odbc/OdbcConnection.h"

void Connection::fail(const DbErrorItem& item)
{
    // Appended before the throw, so errors() still holds the item once the exception has left the
    // call.
    errors_.append(item);
    throw DbError(item);
}

QVariantList Connection::executeOutputs(const Sql& procedureCall, const QList<OutputParameter>&)
{
    // Cleared first, so after the throw errors() holds only this refusal.
    clearErrors();
    fail(DbErrorItem{-1, QStringLiteral("Quelcare"),
                     QStringLiteral("This connection cannot return output parameters (%1).").arg(procedureCall.describe()),
                     {}});
}

void raiseFirstError(const Connection& connection)
{
    // Throws only the first item; the list itself stays as it is.
    if (!connection.errors().isEmpty())
        throw DbError(connection.errors().first());
}

std::optional<QString> embeddedFolder(const QString& connectionString)
{
    const QString cs = connectionString.trimmed();
    static const QString embedded = QStringLiteral("Embedded=");
    // The prefix is matched case-insensitively, and whatever follows it is trimmed, so " embedded=
    // :memory: " gives ":memory:".
    if (!cs.startsWith(embedded, Qt::CaseInsensitive))
        return std::nullopt;
    return cs.mid(embedded.size()).trimmed();
}

std::unique_ptr<Connection> openConnection(const QString& connectionString)
{
    if (const std::optional<QString> folder = embeddedFolder(connectionString))
        return EmbeddedConnection::open(*folder);
    return OdbcConnection::open(connectionString.trimmed());
}

TransactionNesting::Step TransactionNesting::begin()
{
    // Post-increment: only the call that finds depth 0 sends BEGIN and starts with no doomed flag;
    // every inner begin only deepens the count.
    if (depth_++ > 0)
        return Step::None;
    doomed_ = false;
    return Step::Begin;
}

TransactionNesting::Step TransactionNesting::commit()
{
    // Example: begin, begin, rollback (None, doomed), commit: the final commit brings the depth to
    // 0 and returns RollbackAndFail.
    if (--depth_ > 0)
        return Step::None;
    const bool doomed = doomed_;
    doomed_ = false;
    return doomed ? Step::RollbackAndFail : Step::Commit;
}

TransactionNesting::Step TransactionNesting::rollback()
{
    if (--depth_ > 0) {
        // undone with the whole, when the outermost ends
        doomed_ = true;
        return Step::None;
    }
    // The outermost rollback sends ROLLBACK itself, so the doomed flag has nothing left to report.
    doomed_ = false;
    return Step::Rollback;
}

Transaction::Transaction(Connection& connection) : connection_(connection)
{
    // If beginTrans throws, the object is never built and its destructor does not run, so nothing
    // is rolled back.
    connection_.beginTrans();
}

Transaction::~Transaction()
{
    if (active_) {
        // A destructor must not throw, because a throw during stack unwinding ends the program;
        // the failure is swallowed.
        try {
            connection_.rollbackTrans();
        } catch (...) {
            // the connection is gone; the server drops the transaction with it
        }
    }
}

void Transaction::commit()
{
    if (!active_)
        return;
    // Cleared before commitTrans, so a failing commit is not followed by a second rollback from
    // the destructor.
    active_ = false;
    connection_.commitTrans();
}

void Transaction::rollback()
{
    if (!active_)
        return;
    active_ = false;
    connection_.rollbackTrans();
}
