#include "OdbcConnection.h"

#include "OdbcRead.h"
#include "OdbcSupport.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <atomic>
#include <optional>

namespace {

const QString kSource = QStringLiteral("ODBC");
// The number callers know for a provider failure that brings no code of its own.
constexpr long kUnspecifiedError = -2147467259;
// The number callers know for a call on a closed connection.
constexpr long kClosedError = 3704;

// The driver's diagnostic records on a statement or connection handle, read
// from the handle Qt keeps: QSqlError joins them into one text and drops the
// SQLSTATE.
QList<DbErrorItem> diagnostics(SQLSMALLINT handleType, const QVariant& handle)
{
    if (!handle.isValid() || handle.metaType() != QMetaType::fromType<SQLHANDLE>())
        return {};
    return odbc::diagnostics(handleType, *static_cast<const SQLHANDLE*>(handle.constData()));
}

// What Qt's error holds, when the driver left no records to read (a failed
// connect frees its handles).
DbErrorItem fromQtError(const QSqlError& error)
{
    bool numeric = false;
    const long native = error.nativeErrorCode().section(QLatin1Char(';'), 0, 0).toLong(&numeric);
    QString what = error.driverText();
    if (what.startsWith(QLatin1String("QODBC: ")))
        what = what.mid(7);
    QString description = error.databaseText().trimmed();
    if (description.isEmpty())
        description = what;
    else if (!what.isEmpty())
        description = what + QStringLiteral(": ") + description;
    if (description.isEmpty())
        description = QStringLiteral("Unknown ODBC error.");
    return DbErrorItem{numeric && native != 0 ? native : kUnspecifiedError, kSource, description, QString()};
}

// How the connection's driver is read: SQLite's narrow text is the UTF-8 it
// stores, other drivers convert theirs to a code page, so their text comes
// as wide characters.
odbc::DriverTraits traitsOf(const QSqlDatabase& db, bool sqlServer)
{
    odbc::DriverTraits traits;
    traits.sizesKept = sqlServer;
    const QVariant handle = db.driver()->handle();
    if (handle.metaType() != QMetaType::fromType<SQLHANDLE>())
        return traits;
    const SQLHDBC dbc = *static_cast<const SQLHANDLE*>(handle.constData());
    SQLUINTEGER extensions = 0;
    if (SQL_SUCCEEDED(SQLGetInfo(dbc, SQL_GETDATA_EXTENSIONS, &extensions, sizeof(extensions), nullptr)))
        traits.getDataExtensions = extensions;
    SQLWCHAR name[64] = {};
    SQLSMALLINT bytes = 0;
    if (SQL_SUCCEEDED(SQLGetInfoW(dbc, SQL_DBMS_NAME, name, sizeof(name), &bytes)))
        traits.wideText = QString::fromUtf16(reinterpret_cast<const char16_t*>(name),
                                             qBound(0, int(bytes) / int(sizeof(SQLWCHAR)), 63))
                              .compare(QLatin1String("SQLite"), Qt::CaseInsensitive) != 0;
    return traits;
}

QString nextConnectionName()
{
    static std::atomic<quint64> counter{0};
    return QStringLiteral("quelcare-odbc-%1").arg(++counter);
}

} // namespace

std::unique_ptr<OdbcConnection> OdbcConnection::open(const QString& connectionString)
{
    static const QString driver = QStringLiteral("QODBC");
    if (!QSqlDatabase::isDriverAvailable(driver))
        throw DbError(kUnspecifiedError, kSource, QStringLiteral("The ODBC driver for Qt (QODBC) is not installed."));

    std::unique_ptr<OdbcConnection> c(new OdbcConnection());
    const QString name = nextConnectionName();
    std::optional<DbErrorItem> failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, name);
        db.setDatabaseName(connectionString);
        // decimals as text, so money reaches Currency without a binary float
        db.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (db.open()) {
            const QSqlDriver::DbmsType dbms = db.driver()->dbmsType();
            c->sqlServer_ = dbms == QSqlDriver::MSSqlServer || dbms == QSqlDriver::Sybase;
            c->driver_ = traitsOf(db, c->sqlServer_);
            if (c->sqlServer_) {
                QSqlQuery q(db);
                q.setForwardOnly(true);
                if (q.exec(QStringLiteral("SELECT DB_NAME()")) && q.next())
                    c->defaultDatabase_ = q.value(0).toString();
            }
        } else {
            DbErrorItem item = fromQtError(db.lastError());
            item.description = odbc::maskSecrets(item.description, connectionString);
            failure = item;
        }
    }
    if (failure) {
        QSqlDatabase::removeDatabase(name);
        throw DbError(*failure);
    }
    c->name_ = name;
    c->connectionString_ = connectionString;
    return c;
}

OdbcConnection::~OdbcConnection()
{
    close();
}

QSqlDatabase OdbcConnection::database()
{
    if (name_.isEmpty())
        fail(DbErrorItem{kClosedError, kSource, QStringLiteral("Operation is not allowed when the object is closed."), {}});
    return QSqlDatabase::database(name_, false);
}

void OdbcConnection::failWith(const QList<DbErrorItem>& items)
{
    // Every record goes into the list in the driver's order; the first error
    // (not a warning) is the one thrown.
    QList<DbErrorItem> masked = items;
    if (masked.isEmpty())
        masked.append(DbErrorItem{kUnspecifiedError, kSource, QStringLiteral("Unknown ODBC error."), {}});
    for (DbErrorItem& item : masked)
        item.description = odbc::maskSecrets(item.description, connectionString_);
    const auto thrown = std::find_if(masked.cbegin(), masked.cend(),
                                     [](const DbErrorItem& i) { return !i.sqlState.startsWith(QLatin1String("01")); });
    DbErrorItem chosen = thrown != masked.cend() ? *thrown : masked.first();
    // Another connection held the data, or the disk is full: the user is told
    // so in plain words, first in the list; the driver's records follow it.
    const bool busy = std::any_of(masked.cbegin(), masked.cend(),
                                  [this](const DbErrorItem& i) { return odbc::isBusy(i, sqlServer_); });
    const bool full = !busy && std::any_of(masked.cbegin(), masked.cend(),
                                           [this](const DbErrorItem& i) { return odbc::isDiskFull(i, sqlServer_); });
    if (busy) {
        chosen = DbErrorItem{chosen.number, kSource, busyDescription(), QStringLiteral("HYT00")};
        addError(chosen);
    } else if (full) {
        chosen = DbErrorItem{chosen.number, kSource, fullDescription(), chosen.sqlState};
        addError(chosen);
    }
    for (const DbErrorItem& item : masked)
        addError(item);
    throw DbError(chosen);
}

void OdbcConnection::failQuery(const QSqlQuery& query)
{
    QList<DbErrorItem> items = diagnostics(SQL_HANDLE_STMT, query.result() ? query.result()->handle() : QVariant());
    if (items.isEmpty()) {
        const QSqlDatabase db = QSqlDatabase::database(name_, false);
        items = diagnostics(SQL_HANDLE_DBC, db.driver() ? db.driver()->handle() : QVariant());
    }
    if (items.isEmpty())
        items.append(fromQtError(query.lastError()));
    failWith(items);
}

QList<DbErrorItem> OdbcConnection::databaseErrors(const QSqlDatabase& db)
{
    QList<DbErrorItem> items = diagnostics(SQL_HANDLE_DBC, db.driver() ? db.driver()->handle() : QVariant());
    if (items.isEmpty())
        items.append(fromQtError(db.lastError()));
    return items;
}

void OdbcConnection::failDatabase(const QSqlDatabase& db)
{
    failWith(databaseErrors(db));
}

void OdbcConnection::failPlain(const QString& description)
{
    fail(DbErrorItem{kUnspecifiedError, kSource, description, {}});
}

QString OdbcConnection::statementText(const Sql& statement)
{
    if (!statement.isCall())
        return statement.text;
    const auto call = odbc::procedureCallText(statement.text, statement.values.size(), sqlServer_);
    if (!call)
        failPlain(QStringLiteral("'%1' is not a valid procedure name.").arg(statement.text));
    return *call;
}

void OdbcConnection::run(QSqlQuery& query, const Sql& statement)
{
    const QString text = statementText(statement);
    query.setForwardOnly(true);
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (statement.values.isEmpty()) {
        // sent as it stands, so a batch's SET and USE last for the session
        if (!query.exec(text))
            failQuery(query);
        return;
    }
    if (!query.prepare(text))
        failQuery(query);
    runPrepared(query, statement.values);
}

void OdbcConnection::runPrepared(QSqlQuery& query, const QVariantList& values)
{
    for (qsizetype i = 0; i < values.size(); ++i)
        query.bindValue(int(i), odbc::toBindValue(values[i]));
    if (!query.exec())
        failQuery(query);
}

// Reads past the remaining results, so a procedure runs to its end and an
// error raised after its first result set is not lost.
void OdbcConnection::finish(QSqlQuery& query)
{
    while (query.nextResult()) {
    }
    if (query.lastError().isValid())
        failQuery(query);
}

Recordset OdbcConnection::open(const Sql& statement)
{
    clearErrors();
    QSqlDatabase db = database();
    // A read with values keeps its prepared statement for the next read of
    // the same text (a list searching again); anything else runs first drops it.
    std::unique_ptr<QSqlQuery> kept = std::move(lastRead_);
    const bool prepared = !statement.values.isEmpty();
    const QString text = prepared ? statementText(statement) : QString();
    std::unique_ptr<QSqlQuery> owned;
    if (kept && prepared && lastReadText_ == text && lastReadValues_ == statement.values.size()) {
        owned = std::move(kept);
        runPrepared(*owned, statement.values);
    } else {
        kept.reset();
        owned = std::make_unique<QSqlQuery>(db);
        run(*owned, statement);
    }
    QSqlQuery& query = *owned;
    // row counts and statements without columns come before the result
    while (!query.isSelect()) {
        if (!query.nextResult()) {
            if (query.lastError().isValid())
                failQuery(query);
            return Recordset();
        }
    }

    // Qt's driver ran the statement and described its columns; the rows
    // are read here, bound a block at a time, not a driver call a value
    const QSqlRecord record = query.record();
    const QVariant handle = query.result()->handle();
    if (handle.metaType() != QMetaType::fromType<SQLHANDLE>())
        failPlain(QStringLiteral("The ODBC driver gave no statement to read."));
    const SQLHSTMT st = *static_cast<const SQLHANDLE*>(handle.constData());
    QStringList columns;
    QList<QMetaType> types;
    QList<odbc::ResultColumn> described;
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField field = record.field(i);
        odbc::ResultColumn c{field.metaType(), field.typeID(), 0, 0};
        SQLSMALLINT sqlType = 0, scale = 0, nullable = 0;
        SQLULEN size = 0;
        if (!SQL_SUCCEEDED(SQLDescribeColW(st, SQLUSMALLINT(i + 1), nullptr, 0, nullptr, &sqlType, &size, &scale, &nullable)))
            failQuery(query);
        c.size = size;
        c.scale = scale;
        columns.append(field.name());
        types.append(odbc::ColumnReader::forColumn(c.sqlType, c.driverType, c.scale).type());
        described.append(c);
    }
    Recordset result;
    {
        odbc::ResultReader reader(st, described, driver_);
        switch (reader.read(std::move(columns), std::move(types))) {
        case odbc::ResultReader::Outcome::Read:
            result = reader.takeResult();
            break;
        case odbc::ResultReader::Outcome::DriverFailed:
            failQuery(query);
        case odbc::ResultReader::Outcome::ValueCut:
            failPlain(QStringLiteral("The value of column '%1' is longer than the ODBC driver said it could be.")
                          .arg(record.fieldName(reader.cutColumn())));
        }
    }
    finish(query);
    if (prepared) {
        // closed, so the kept statement holds no lock and no rows
        SQLFreeStmt(st, SQL_CLOSE);
        lastRead_ = std::move(owned);
        lastReadText_ = text;
        lastReadValues_ = statement.values.size();
    }
    return result;
}

long OdbcConnection::execute(const Sql& statement)
{
    clearErrors();
    lastRead_.reset();
    QSqlDatabase db = database();
    QSqlQuery query(db);
    run(query, statement);
    const long affected = query.numRowsAffected();
    finish(query);
    return affected;
}

QVariantList OdbcConnection::executeOutputs(const Sql& procedureCall, const QList<OutputParameter>& outputs)
{
    clearErrors();
    lastRead_.reset();
    QSqlDatabase db = database();
    const auto text = procedureCall.isCall()
        ? odbc::procedureCallText(procedureCall.text, procedureCall.values.size(), sqlServer_, outputs.size())
        : std::nullopt;
    if (!text)
        failPlain(QStringLiteral("'%1' is not a valid procedure name.").arg(procedureCall.text));
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(*text))
        failQuery(query);
    for (const QVariant& v : procedureCall.values)
        query.addBindValue(odbc::toBindValue(v));
    for (const OutputParameter& o : outputs)
        query.addBindValue(odbc::outputBuffer(o), QSql::Out);
    if (!query.exec())
        failQuery(query);
    QVariantList values;
    for (qsizetype k = 0; k < outputs.size(); ++k)
        values.append(odbc::outputValue(query.boundValue(int(procedureCall.values.size() + k)), outputs[k]));
    finish(query);
    return values;
}

void OdbcConnection::beginTrans()
{
    clearErrors();
    lastRead_.reset();
    QSqlDatabase db = database();
    if (nesting_.begin() == TransactionNesting::Step::Begin && !db.transaction()) {
        nesting_.reset();
        failDatabase(db);
    }
}

void OdbcConnection::commitTrans()
{
    clearErrors();
    lastRead_.reset();
    QSqlDatabase db = database();
    if (nesting_.depth() == 0)
        failPlain(QStringLiteral("No transaction is active."));
    switch (nesting_.commit()) {
    case TransactionNesting::Step::Commit:
        if (!db.commit()) {
            // A refused COMMIT leaves the transaction open and the driver in
            // manual commit: what follows would join it and be kept or lost
            // with it. Roll it back whole (which also turns auto-commit on again).
            const QList<DbErrorItem> why = databaseErrors(db);
            db.rollback();
            failWith(why);
        }
        break;
    case TransactionNesting::Step::RollbackAndFail:
        db.rollback();
        failPlain(QStringLiteral("The transaction was rolled back: a step inside it failed. Nothing was saved."));
    default:
        break;
    }
}

void OdbcConnection::rollbackTrans()
{
    clearErrors();
    lastRead_.reset();
    QSqlDatabase db = database();
    if (nesting_.depth() == 0)
        failPlain(QStringLiteral("No transaction is active."));
    if (nesting_.rollback() == TransactionNesting::Step::Rollback && !db.rollback())
        failDatabase(db);
}

bool OdbcConnection::inTransaction() const
{
    return nesting_.depth() > 0;
}

QString OdbcConnection::defaultDatabase() const
{
    return defaultDatabase_;
}

void OdbcConnection::setDefaultDatabase(const QString& database)
{
    clearErrors();
    lastRead_.reset();
    QSqlDatabase db = this->database();
    const QString name = database.trimmed();
    // a database name cannot be bound, so only a plain name reaches the text
    if (!odbc::isPlainIdentifier(name))
        failPlain(QStringLiteral("'%1' is not a valid database name.").arg(database));
    if (sqlServer_) {
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("USE [%1]").arg(name)))
            failQuery(query);
    }
    defaultDatabase_ = name;
}

int OdbcConnection::state() const
{
    return name_.isEmpty() ? StateClosed : StateOpen;
}

void OdbcConnection::close()
{
    lastRead_.reset();
    if (name_.isEmpty())
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        // roll back rather than leave an open transaction to the driver
        if (nesting_.depth() > 0)
            db.rollback();
        db.close();
    }
    QSqlDatabase::removeDatabase(name_);
    name_.clear();
    nesting_.reset();
}

QString OdbcConnection::connectionString() const
{
    return connectionString_;
}
