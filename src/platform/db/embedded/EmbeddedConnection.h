#pragma once

#include "platform/db/Connection.h"

struct sqlite3;

// The embedded stand-in of the hospital's database server: SQLite with the
// databases QEL, PATIENT_DATA, BILLING, BUILD_FILE and RADIOLOGY attached
// under their own names, QEL the default.
class EmbeddedConnection : public Connection {
public:
    // folder: where the database files live (created from the schema when
    // missing), or ":memory:" for a fresh in-memory server.
    static std::unique_ptr<EmbeddedConnection> open(const QString& folder);
    ~EmbeddedConnection() override;

    Recordset open(const Sql& statement) override;
    long execute(const Sql& statement) override;
    void beginTrans() override;
    void commitTrans() override;
    void rollbackTrans() override;
    bool inTransaction() const override;
    QString defaultDatabase() const override;
    void setDefaultDatabase(const QString& database) override;
    int state() const override;
    void close() override;
    QString connectionString() const override;

    sqlite3* handle() const { return db_; }

private:
    EmbeddedConnection() = default;
    sqlite3* db_ = nullptr;
    QString folder_;
};
