#pragma once

#include "platform/db/Connection.h"

#include <memory>

// The suite's components are handed a connection string. They share the
// connection that the login component opened for that string rather than
// open a second one, as the hospital suite does on one workstation.
namespace SuiteConnections {

void publish(const std::shared_ptr<Connection>& connection);
void withdraw(const Connection* connection);
// The published connection with this connection string, or a new one opened from it.
std::shared_ptr<Connection> resolve(const QString& connectionString);

} // namespace SuiteConnections
