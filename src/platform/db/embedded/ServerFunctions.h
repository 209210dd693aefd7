#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <string_view>

struct sqlite3;

// The server functions the client's statements call, registered on every
// embedded connection: GETDATE, LEN, Compute_Age, fn_GetChiefComplaint, and the helpers the T-SQL
// rewriter turns LEFT, RIGHT, CONVERT and CAST into. Dates travel as text in
// one canonical form, "yyyy-MM-dd HH:mm:ss.zzz", so text order is date order.
namespace serverdate {

struct Parts {
    int year = 1900, month = 1, day = 1, hour = 0, minute = 0, second = 0, msec = 0;
};

enum class Order { MonthFirst, DayFirst };

// Reads ISO text ("2024-03-05", "2024-03-05 14:30:00.000", "2024-03-05T14:30"),
// "mm/dd/yyyy" with an optional time ("3/5/2024 2:30 PM"), "yyyymmdd" and the
// server's own "Mar  5 2024  2:30PM". Empty when the text is no date.
std::optional<Parts> parse(std::string_view text, Order order = Order::MonthFirst);
std::optional<Parts> parse(const QString& text, Order order = Order::MonthFirst);

QString format(const Parts& p);  // canonical form
QString format(const QDateTime& dt);
QString format(const QDate& d);
QDateTime toDateTime(const Parts& p);
// True for text in exactly the canonical form (23 characters).
bool isCanonical(const char* text, int length);
// The canonical text read back; invalid when it is not canonical.
QDateTime fromCanonical(const char* text, int length);

}  // namespace serverdate

namespace embedded {
// Registers the server functions and the parameters catalog (the table-valued
// function qel_parameters(database) behind information_schema.parameters).
void registerServerFunctions(sqlite3* db);
// GETDATE answers the fixed moment from now on, or the clock again without one:
// data made as of another day is made as the server would have made it then.
void setServerClock(sqlite3* db, const std::optional<QDateTime>& fixed);
}
