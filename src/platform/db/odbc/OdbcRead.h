#pragma once

#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

#include <QList>
#include <QMetaType>
#include <QString>

#include <memory>

// Reading a result straight from the driver: the columns described once,
// bound to buffers of many rows, fetched a block at a time into the packed
// recordset. Values come back as Qt's ODBC driver gave them (its type for each
// column, decimals through their text), so only the road is new.
namespace odbc {

// What a connection knows of its driver.
struct DriverTraits {
    // Text bound as wide characters; otherwise as the driver's own 8-bit text,
    // taken as UTF-8 (what the SQLite driver stores).
    bool wideText = true;
    // Whether the server keeps every value within the size it describes
    // (SQL Server does; SQLite stores any length in any column).
    bool sizesKept = false;
    // SQL_GETDATA_EXTENSIONS: where SQLGetData may still read a column.
    unsigned getDataExtensions = 0;
};

// One result column as the driver describes it.
struct ResultColumn {
    QMetaType driverType;  // the type Qt's ODBC driver gives its values
    int sqlType = 0;
    quint64 size = 0;      // characters, digits or bytes; 0 when unknown
    int scale = 0;
};

// How one column is read.
struct ColumnPlan {
    enum class Kind : quint8 { Int32, UInt32, Int64, UInt64, Date, Time, Timestamp, Text, WideText, Binary, NumberText };
    Kind kind = Kind::Text;
    short cType = 0;         // the C type the driver converts to
    qsizetype width = 0;     // bytes one value takes in its buffer
    bool bound = false;      // else read with SQLGetData, in parts when long
    bool variable = false;   // a text or bytes that a buffer may cut
};

struct ReadPlan {
    QList<ColumnPlan> columns;
    int rowsPerFetch = 1;
};

constexpr int kRowsPerFetch = 64;
// Larger values are read with SQLGetData in parts, not bound.
constexpr qsizetype kMaxBoundBytes = 8192;

// Which columns are bound and how many rows a fetch brings. SQLGetData needs
// a cursor of one row, and so does a value cut by its buffer (read again
// whole) where the driver keeps no sizes.
ReadPlan planRead(const QList<ResultColumn>& columns, const DriverTraits& driver);

// The driver's diagnostic records on a handle.
QList<DbErrorItem> diagnostics(short handleType, void* handle);

// Reads the rows of a statement's open cursor. The buffers stay bound while
// the reader lives; it unbinds them and puts the statement back to one row a
// fetch when it goes.
class ResultReader {
public:
    enum class Outcome { Read, DriverFailed, ValueCut };

    ResultReader(void* statement, const QList<ResultColumn>& columns, const DriverTraits& driver);
    ~ResultReader();
    ResultReader(const ResultReader&) = delete;
    ResultReader& operator=(const ResultReader&) = delete;

    // DriverFailed: the driver's records are on the statement, untouched.
    // ValueCut: a value came back longer than its buffer where it cannot be
    // read again (cutColumn() says which).
    Outcome read(QStringList names, QList<QMetaType> types);
    Recordset takeResult() { return std::move(result_); }
    int cutColumn() const { return cutColumn_; }
    const ReadPlan& plan() const { return plan_; }

private:
    struct State;
    bool append(RecordsetBuilder& out, int column, qsizetype row);
    bool appendValue(RecordsetBuilder& out, int column, const char* at, qint64 length);
    void appendWide(RecordsetBuilder& out, const char* data, qsizetype bytes);
    bool readWhole(RecordsetBuilder& out, int column);

    void* statement_;
    ReadPlan plan_;
    std::unique_ptr<State> state_;
    Recordset result_;
    int cutColumn_ = -1;
};

} // namespace odbc
