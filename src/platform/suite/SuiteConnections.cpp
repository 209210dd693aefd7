/*
 * Keeps a process-wide list of connections offered for sharing. The list holds them weakly, so it
 * never keeps one alive. resolve hands out a live, open listed connection with the same string, or
 * else opens a new one that is not listed.
 */
#include "SuiteConnections.h"

#include <vector>

namespace {
std::vector<std::weak_ptr<Connection>>& published()
{
    static std::vector<std::weak_ptr<Connection>> list;
    return list;
}
} // namespace

namespace SuiteConnections {

void publish(const std::shared_ptr<Connection>& connection)
{
    published().push_back(connection);
}

void withdraw(const Connection* connection)
{
    auto& list = published();
    std::erase_if(list, [connection](const std::weak_ptr<Connection>& w) {
        auto c = w.lock();
        // Expired entries are pruned on every withdraw.
        return !c || c.get() == connection;
    });
}

std::shared_ptr<Connection> resolve(const QString& connectionString)
{
    for (const auto& w : published()) {
        auto c = w.lock();
        if (c && c->state() != Connection::StateClosed && c->connectionString() == connectionString)
            return c;
    }
    return std::shared_ptr<Connection>(openConnection(connectionString));
}

} // namespace SuiteConnections
