#pragma once

#include "platform/db/Connection.h"

// SQL Server (or any ODBC source) through Qt's QODBC driver.
class OdbcConnection : public Connection {
public:
    static std::unique_ptr<OdbcConnection> open(const QString& connectionString);
    ~OdbcConnection() override;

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

private:
    OdbcConnection() = default;
    QString name_;
    QString connectionString_;
    QString defaultDatabase_;
    bool inTransaction_ = false;
};
