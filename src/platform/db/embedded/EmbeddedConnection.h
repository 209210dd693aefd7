#pragma once

#include "platform/db/Connection.h"

#include <QVariantList>

#include <functional>
#include <memory>

struct sqlite3;

// The embedded stand-in of the hospital's database server: SQLite with the
// databases QEL, PATIENT_DATA, BILLING, BUILD_FILE and RADIOLOGY attached
// under their own names, QEL the default.
//
// Statements arrive in the client's T-SQL and are translated (TsqlRewriter);
// procedure calls run the procedure files of server/procedures or procedures
// registered in C++ (EmbeddedProcedures). Text compares without regard to case.
class EmbeddedConnection : public Connection {
public:
    // folder: where the database files live, or ":memory:" for a fresh
    // in-memory server. Opens the files that are there and makes none: a
    // folder with a file missing or emptied is refused in the words of the
    // start-up (DataFolder::lostFiles), so no opening fills a lost file with
    // nothing.
    static std::unique_ptr<EmbeddedConnection> open(const QString& folder);
    // Makes a new set of database files from the schema in folder (and the
    // folder when missing): the builder of a data folder, and tests and
    // benchmarks with a folder of their own.
    static std::unique_ptr<EmbeddedConnection> create(const QString& folder);
    ~EmbeddedConnection() override;

    // A statement (Sql::Kind::Statement, T-SQL; "EXEC DB..sp ?, ?" calls a
    // procedure too) or a procedure call; all rows fetched.
    Recordset open(const Sql& statement) override;
    long execute(const Sql& statement) override;
    // Output parameters are those a procedure declares OUTPUT; a procedure
    // written in C++ sets them, a procedure file leaves them null.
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

    // The SQLite connection, for bulk work (demo data) and benchmarks.
    sqlite3* handle() const { return db_; }
    // What the last call on handle() that failed is told as, in the words a
    // statement of this connection fails with (a full or read-only disk, a
    // wait for another workstation given up); statement: what was run.
    DbError lastError(const QString& statement) const;
    // The folder given to open().
    const QString& folder() const { return folder_; }
    // The SQLite text a client statement becomes (tests, diagnostics).
    static QString translate(const QString& tsqlStatement);
    // Runs schema statements as server/schema/<database>.sql does when an
    // open finds a file's schema behind the program's: objects land in that
    // database, text columns compare without regard to case, and ALTER TABLE
    // ... ADD COLUMN is skipped when the column exists.
    void applySchema(const QString& database, const QString& script);

    // What an opening says when another workstation's change held it up past
    // the wait (the log-on cannot go on; nothing else was asked).
    static QString openingBusyDescription();

    // How long a call waits for data another workstation holds before it
    // fails as busy: as long as a command waits for the hospital's server
    // (the usual command timeout). The wait cursor shows meanwhile.
    static constexpr int kBusyTimeoutMs = 30000;
    // Replaces that wait (tests, to fix the order of two workstations' steps):
    // asked each time a call finds the data held (attempt counts from 0), it
    // answers whether to try again at once (true) or give up (false). An
    // empty hook restores the wait.
    using BusyHook = std::function<bool(const EmbeddedConnection& waiting, int attempt)>;
    static void setBusyHook(BusyHook hook);

private:
    struct Impl;
    EmbeddedConnection();
    static std::unique_ptr<EmbeddedConnection> openFiles(const QString& folder, bool makeFiles);
    // SQLite's busy handler: shows the wait cursor for the rest of the call,
    // then waits (or asks the hook).
    static int waitWhileBusy(void* connection, int attempt);
    sqlite3* db_ = nullptr;
    QString folder_;
    std::unique_ptr<Impl> d_;
};
