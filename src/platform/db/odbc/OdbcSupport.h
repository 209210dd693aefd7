#pragma once

#include "platform/db/Currency.h"
#include "platform/db/DbError.h"
#include "platform/db/Sql.h"

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <optional>

// The parts of the ODBC backend that need no driver: statement text for
// procedure calls, names that cannot be bound, values on their way in and out.
namespace odbc {

// Letters, digits and underscores only: safe to place in statement text.
bool isPlainIdentifier(const QString& name);

// "proc", "owner.proc", "DB..proc" or "DB.owner.proc"; each part a plain
// identifier, optionally in brackets.
bool isProcedureName(const QString& name);

// "EXEC DB..proc ?, ?" with one marker per argument; nullopt when the name is
// not a procedure name. With noCount the call runs under SET NOCOUNT ON, so
// the row counts of the procedure's own statements do not come before its
// results, and the setting is put back after it.
// outputCount further markers follow as "? OUTPUT".
std::optional<QString> procedureCallText(const QString& procedure, qsizetype argCount, bool noCount,
                                         qsizetype outputCount = 0);

// A value as the driver binds it: an invalid QVariant becomes a text NULL,
// Currency its exact decimal text, a null QString the empty text (as typed boxes give it).
QVariant toBindValue(const QVariant& value);

// What an output parameter is bound with: a typed null, or for text a buffer
// of the parameter's size (the driver writes the value into it).
QVariant outputBuffer(const OutputParameter& parameter);
// The value the driver left in an output parameter's place: text ends at the
// first NUL, as the driver terminates it inside the buffer.
QVariant outputValue(const QVariant& bound, const OutputParameter& parameter);

// An exact decimal as the driver renders it ("-12.3456", ".5"), rounded to
// four decimals, ties to even; nullopt when it is no such number or too large.
std::optional<Currency> currencyFromDriverText(const QString& text);

// How the values of one result column come back from the driver, which hands
// every floating or decimal column over as text (so money keeps its digits).
class ColumnReader {
public:
    enum class Kind { AsIs, Real, Whole, Money, Bit };

    // sqlType: the column's ODBC SQL type; scale: its decimals (<= 0 for none).
    static ColumnReader forColumn(int sqlType, QMetaType driverType, int scale);

    Kind kind() const { return kind_; }
    QMetaType type() const { return type_; }
    // A NULL reads as an invalid QVariant whatever the column.
    QVariant read(const QVariant& driverValue) const;

private:
    Kind kind_ = Kind::AsIs;
    QMetaType type_;
};

// Whether a driver's record says the call gave up waiting for data another
// connection holds: a timeout (HYT00, HYT01; S1T00 in ODBC 2), a deadlock (40001; SQL
// Server's 1205) or SQL Server's lock timeout (1222); through SQLite's
// driver (not SQL Server) its busy database (5).
bool isBusy(const DbErrorItem& item, bool sqlServer);

// Whether a driver's record says the disk holding the data is full: SQL
// Server's full filegroup (1105) or full log (9002); through SQLite's driver
// its full database (13).
bool isDiskFull(const DbErrorItem& item, bool sqlServer);

// The text with the connection string's password, wherever it appears, masked.
QString maskSecrets(QString text, const QString& connectionString);

} // namespace odbc
