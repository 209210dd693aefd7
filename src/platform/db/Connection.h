#pragma once

#include "DbError.h"
#include "Recordset.h"
#include "Sql.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

// One connection to the database server. Backends: the embedded stand-in
// (SQLite) and ODBC (SQL Server in production); tests add a scripted fake.
//
// A failing call throws DbError and leaves its errors in errors() until the
// next call; every call starts with an empty list.
class Connection {
public:
    enum State { StateClosed = 0, StateOpen = 1 };

    virtual ~Connection() = default;

    // Runs a statement or procedure and returns its (last) result set, all rows fetched.
    virtual Recordset open(const Sql& statement) = 0;
    // Runs a statement or procedure for its effect; returns the rows affected (-1 unknown).
    virtual long execute(const Sql& statement) = 0;
    // Runs a procedure call for its effect with output parameters bound after
    // its values; returns their values in order (null where none was set).
    // Connections without output parameters refuse the call.
    virtual QVariantList executeOutputs(const Sql& procedureCall, const QList<OutputParameter>& outputs);

    virtual void beginTrans() = 0;
    virtual void commitTrans() = 0;
    virtual void rollbackTrans() = 0;
    virtual bool inTransaction() const = 0;

    // The database that objects named without one resolve in.
    virtual QString defaultDatabase() const = 0;
    virtual void setDefaultDatabase(const QString& database) = 0;

    virtual int state() const = 0;
    virtual void close() = 0;
    virtual QString connectionString() const = 0;

    const QList<DbErrorItem>& errors() const { return errors_; }
    void clearErrors() { errors_.clear(); }

protected:
    // Records the error in the list and throws it.
    [[noreturn]] void fail(const DbErrorItem& item);
    void addError(const DbErrorItem& item) { errors_.append(item); }

private:
    QList<DbErrorItem> errors_;
};

// The nesting rule every backend keeps: a transaction begun inside another
// joins it; only the outermost sends COMMIT; a rollback at any depth undoes
// the whole, and the outermost commit then rolls back and fails instead.
class TransactionNesting {
public:
    enum class Step {
        None,      // an inner scope ended: nothing goes to the server
        Begin,     // send BEGIN
        Commit,    // send COMMIT
        Rollback,  // send ROLLBACK
        RollbackAndFail,  // send ROLLBACK, then fail: an inner scope rolled back
    };
    Step begin();
    // Call only while depth() > 0.
    Step commit();
    Step rollback();
    int depth() const { return depth_; }
    // The server ended the transaction on its own.
    void reset() { depth_ = 0; doomed_ = false; }

private:
    int depth_ = 0;
    bool doomed_ = false;
};

// A warning or error the provider left after a statement that ran counts as
// its failure: throws the first one.
void raiseFirstError(const Connection& connection);

// The embedded server's folder a connection string names ("Embedded=<folder>",
// trimmed; ":memory:" as it stands), or nothing for an ODBC string.
std::optional<QString> embeddedFolder(const QString& connectionString);

// Opens a connection from a connection string:
//   "Embedded=<folder>"  the embedded server's database files in that folder
//                        (never made here: only a build makes them);
//   "Embedded=:memory:"  a fresh in-memory embedded server (tests);
//   anything else        an ODBC connection string (DRIVER=...;SERVER=...;...).
// Throws DbError when the connection cannot be opened.
std::unique_ptr<Connection> openConnection(const QString& connectionString);

// Commits only when told; rolls back when it goes out of scope first, so a
// throw anywhere in a save leaves nothing half-written.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();
    bool active() const { return active_; }

private:
    Connection& connection_;
    bool active_ = true;
};
