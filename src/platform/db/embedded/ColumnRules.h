#pragma once

#include <QString>
#include <QStringList>

#include <optional>

struct sqlite3;

// SQL Server refuses a text longer than its char/varchar(n) column ("String or
// binary data would be truncated.", nothing of the statement written), refuses
// a number beyond its column's type ("Arithmetic overflow error converting
// ...") and stores money and decimal(p,s) values rounded to their scale.
// SQLite does none of this, so each table of the embedded server gets
// triggers that do, made from the types its columns declare:
// qel_fit_insert_<table> and qel_fit_update_<table> refuse a text whose excess
// is more than trailing blanks and a number beyond the type's range, cut
// trailing blanks beyond the length (as with ANSI_PADDING ON) and round
// numbers to the column's scale (qel_scale). Triggers reach tables made by
// earlier versions too, which CHECK constraints could not; a trigger's WHEN
// keeps a fitting row's cost to a few comparisons.
namespace embedded {

extern const char* const kTruncatedMessage;  // "String or binary data would be truncated."
extern const char* const kOverflowPrefix;    // "Arithmetic overflow error", how every overflow message starts

// What a numeric type (money, smallmoney, decimal/numeric(p,s), bigint, int,
// smallint, tinyint) holds. A value at or beyond `above` or `below` does not
// fit: for money and decimals once rounded to the scale (so 99999999.995 does
// not fit a numeric(10,2)), for integer types once cut to a whole number.
struct NumericType {
    int scale = 0;       // the decimals kept; integer types keep none
    bool whole = false;  // an integer type
    double above = 0;
    double below = 0;
    QString overflow;    // the server's words for a value that does not fit
};
std::optional<NumericType> numericType(const QString& declared);

// The statements that bring the triggers of the schema's tables in line with
// their columns (dropping and making only what differs). Throws DbError.
QStringList columnRuleChanges(sqlite3* db, const QString& schema);

}  // namespace embedded
