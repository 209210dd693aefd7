#include "OdbcConnection.h"

namespace {
[[noreturn]] void notReady() { throw DbError(-1, QStringLiteral("OdbcConnection"), QStringLiteral("not available")); }
}

std::unique_ptr<OdbcConnection> OdbcConnection::open(const QString&) { notReady(); }
OdbcConnection::~OdbcConnection() = default;
Recordset OdbcConnection::open(const Sql&) { notReady(); }
long OdbcConnection::execute(const Sql&) { notReady(); }
void OdbcConnection::beginTrans() { notReady(); }
void OdbcConnection::commitTrans() { notReady(); }
void OdbcConnection::rollbackTrans() { notReady(); }
bool OdbcConnection::inTransaction() const { return false; }
QString OdbcConnection::defaultDatabase() const { return {}; }
void OdbcConnection::setDefaultDatabase(const QString&) {}
int OdbcConnection::state() const { return StateClosed; }
void OdbcConnection::close() {}
QString OdbcConnection::connectionString() const { return {}; }
