#include "SuiteComponents.h"

#include "SuiteConnections.h"

Connection& SuiteComponent::connection() const
{
    if (!connection_)
        throw DbError(-1, QStringLiteral("Suite component"),
                      QStringLiteral("The component has no connection to the database server."));
    return *connection_;
}

bool SuiteComponent::connect(const QString& connectionString)
{
    try {
        auto c = SuiteConnections::resolve(connectionString);
        c->open(sql(QStringLiteral("select 1 as Ready")));
        connection_ = std::move(c);
        return true;
    } catch (const DbError&) {
        connection_.reset();
        return false;
    }
}

bool PatientSearch::InitConnection(const QString& connectionString, QString& serverName)
{
    Q_UNUSED(serverName);
    return connect(connectionString);
}
