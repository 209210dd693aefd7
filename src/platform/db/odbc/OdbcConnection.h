#pragma once

#include "platform/db/Connection.h"
#include "platform/db/odbc/OdbcRead.h"

#include <memory>

class QSqlDatabase;
class QSqlQuery;

// SQL Server (or any ODBC source) through Qt's QODBC driver. Reads are
// forward-only and fetch the first result set whole, its rows read on the
// statement's handle a block at a time (OdbcRead.h); a procedure call runs as
// "EXEC DB..proc ?, ?" with its values bound. Against SQL Server (as the
// driver reports the server) calls run under SET NOCOUNT ON and
// setDefaultDatabase switches with USE; other sources only remember the name.
class OdbcConnection : public Connection {
public:
    // connectionString: an ODBC connection string ("DRIVER={...};SERVER=...").
    // Throws DbError when it cannot connect; the error never quotes the string.
    static std::unique_ptr<OdbcConnection> open(const QString& connectionString);
    ~OdbcConnection() override;

    Recordset open(const Sql& statement) override;
    long execute(const Sql& statement) override;
    // "EXEC DB..proc ?, ? OUTPUT": the outputs are read when the call returns,
    // so the procedure must not send a result set before them.
    QVariantList executeOutputs(const Sql& procedureCall, const QList<OutputParameter>& outputs) override;
    void beginTrans() override;
    void commitTrans() override;
    void rollbackTrans() override;
    bool inTransaction() const override;
    QString defaultDatabase() const override;
    void setDefaultDatabase(const QString& database) override;
    int state() const override;
    void close() override;
    QString connectionString() const override;

    // Whether the driver reports SQL Server (or Sybase), whose T-SQL the
    // connection then speaks.
    bool isSqlServer() const { return sqlServer_; }
    // How its reads bind text and which columns they bind.
    const odbc::DriverTraits& driverTraits() const { return driver_; }

private:
    OdbcConnection() = default;
    QSqlDatabase database();
    QString statementText(const Sql& statement);
    void run(QSqlQuery& query, const Sql& statement);
    void runPrepared(QSqlQuery& query, const QVariantList& values);
    void finish(QSqlQuery& query);
    [[noreturn]] void failQuery(const QSqlQuery& query);
    [[noreturn]] void failDatabase(const QSqlDatabase& db);
    static QList<DbErrorItem> databaseErrors(const QSqlDatabase& db);
    [[noreturn]] void failWith(const QList<DbErrorItem>& items);
    [[noreturn]] void failPlain(const QString& description);

    QString name_;  // the Qt connection's name; empty once closed
    QString connectionString_;
    QString defaultDatabase_;
    TransactionNesting nesting_;
    bool sqlServer_ = false;
    odbc::DriverTraits driver_;
    // the last read's prepared statement, its cursor closed
    std::unique_ptr<QSqlQuery> lastRead_;
    QString lastReadText_;
    qsizetype lastReadValues_ = 0;
};
