#pragma once

#include "platform/db/embedded/EmbeddedConnection.h"
#include "server/demo/DemoData.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

// A fresh in-memory embedded server with the real schema and procedures and a
// small, fixed data set (DemoOptions::tiny() on a fixed "today").
class EmbeddedServer {
public:
    explicit EmbeddedServer(DemoOptions options = defaultOptions());
    // The same data in files under the folder, where another connection
    // (Embedded=<folder>) reaches it as a second workstation does.
    explicit EmbeddedServer(const QString& folder, DemoOptions options = defaultOptions());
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
    // The server in a folder of its own, for tests with a second workstation.
    struct OnDisk {};
    EmbeddedServerTest() = default;
    explicit EmbeddedServerTest(OnDisk) : folder_(std::make_unique<QTemporaryDir>()), server_(folder_->path()) {}

    EmbeddedConnection& db() { return server_.db(); }
    // A connection of its own to the server (OnDisk only): another
    // workstation's, or a fresh one to read back what was stored.
    std::unique_ptr<Connection> workstation()
    {
        return openConnection(QStringLiteral("Embedded=") + (folder_ ? folder_->path() : QString()));
    }

    std::unique_ptr<QTemporaryDir> folder_;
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
