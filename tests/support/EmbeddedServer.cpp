/*
 * Builds test servers: each constructor opens an embedded connection, either in memory or in a new
 * folder, and fills it with demo data whose summary it keeps. empty() opens an in-memory
 * connection and generates no data.
 */
#include "EmbeddedServer.h"

DemoOptions EmbeddedServer::defaultOptions()
{
    DemoOptions o = DemoOptions::tiny();
    o.today = today();
    return o;
}

EmbeddedServer::EmbeddedServer(DemoOptions options)
    : connection_(EmbeddedConnection::open(QStringLiteral(":memory:")))
{
    summary_ = DemoData::generate(*connection_, options);
}

EmbeddedServer::EmbeddedServer(const QString& folder, DemoOptions options)
    : connection_(EmbeddedConnection::create(folder))
{
    summary_ = DemoData::generate(*connection_, options);
}

std::unique_ptr<EmbeddedConnection> EmbeddedServer::empty()
{
    return EmbeddedConnection::open(QStringLiteral(":memory:"));
}
