#include "EmbeddedConnection.h"

namespace {
[[noreturn]] void notReady() { throw DbError(-1, QStringLiteral("EmbeddedConnection"), QStringLiteral("not available")); }
}

std::unique_ptr<EmbeddedConnection> EmbeddedConnection::open(const QString&) { notReady(); }
EmbeddedConnection::~EmbeddedConnection() = default;
Recordset EmbeddedConnection::open(const Sql&) { notReady(); }
long EmbeddedConnection::execute(const Sql&) { notReady(); }
void EmbeddedConnection::beginTrans() { notReady(); }
void EmbeddedConnection::commitTrans() { notReady(); }
void EmbeddedConnection::rollbackTrans() { notReady(); }
bool EmbeddedConnection::inTransaction() const { return false; }
QString EmbeddedConnection::defaultDatabase() const { return {}; }
void EmbeddedConnection::setDefaultDatabase(const QString&) {}
int EmbeddedConnection::state() const { return StateClosed; }
void EmbeddedConnection::close() {}
QString EmbeddedConnection::connectionString() const { return {}; }
