#pragma once

#include "platform/db/embedded/EmbeddedConnection.h"
#include "server/demo/DemoData.h"

#include <gtest/gtest.h>

#include <memory>

// A fresh in-memory embedded server with the real schema and procedures and a
// small, fixed data set (DemoOptions::tiny() on a fixed "today").
class EmbeddedServer {
public:
    explicit EmbeddedServer(DemoOptions options = defaultOptions());
    // The schema alone, no data.
    static std::unique_ptr<EmbeddedConnection> empty();

    EmbeddedConnection& db() { return *connection_; }
    const DemoSummary& summary() const { return summary_; }

    // The data's "today".
    static QDate today() { return QDate(2024, 6, 15); }
    static DemoOptions defaultOptions();

private:
    std::unique_ptr<EmbeddedConnection> connection_;
    DemoSummary summary_;
};

// Test base: each test gets its own server.
class EmbeddedServerTest : public ::testing::Test {
protected:
    EmbeddedConnection& db() { return server_.db(); }
    EmbeddedServer server_;
};

// The description of the DbError the call throws (empty when it throws none).
template <class F>
QString errorOf(F&& f)
{
    try {
        f();
    } catch (const DbError& e) {
        return e.description();
    }
    return QString();
}
