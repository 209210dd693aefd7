#pragma once

#include <QString>
#include <QStringList>

struct sqlite3;

// SQL Server refuses a text longer than its char/varchar(n) column ("String or
// binary data would be truncated.", nothing of the statement written) and
// stores money and decimal(p,s) values rounded to their scale. SQLite does
// neither, so each table of the embedded server gets triggers that do, made
// from the types its columns declare: qel_fit_insert_<table> and
// qel_fit_update_<table> refuse a text whose excess is more than trailing
// blanks, cut trailing blanks beyond the length (as with ANSI_PADDING ON) and
// round numbers to the column's scale (qel_scale). Triggers reach tables made
// by earlier versions too, which CHECK constraints could not; a trigger's WHEN
// keeps a fitting row's cost to a few comparisons.
namespace embedded {

extern const char* const kTruncatedMessage;  // "String or binary data would be truncated."

// The statements that bring the triggers of the schema's tables in line with
// their columns (dropping and making only what differs). Throws DbError.
QStringList columnRuleChanges(sqlite3* db, const QString& schema);

}  // namespace embedded
