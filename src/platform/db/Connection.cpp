#include "Connection.h"

#include "embedded/EmbeddedConnection.h"
#include "odbc/OdbcConnection.h"

void Connection::fail(const DbErrorItem& item)
{
    errors_.append(item);
    throw DbError(item);
}

QVariantList Connection::executeOutputs(const Sql& procedureCall, const QList<OutputParameter>&)
{
    clearErrors();
    fail(DbErrorItem{-1, QStringLiteral("Quelcare"),
                     QStringLiteral("This connection cannot return output parameters (%1).").arg(procedureCall.describe()),
                     {}});
}

std::unique_ptr<Connection> openConnection(const QString& connectionString)
{
    const QString cs = connectionString.trimmed();
    static const QString embedded = QStringLiteral("Embedded=");
    if (cs.startsWith(embedded, Qt::CaseInsensitive))
        return EmbeddedConnection::open(cs.mid(embedded.size()).trimmed());
    return OdbcConnection::open(cs);
}

Transaction::Transaction(Connection& connection) : connection_(connection)
{
    connection_.beginTrans();
}

Transaction::~Transaction()
{
    if (active_) {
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
