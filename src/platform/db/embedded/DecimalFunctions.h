#pragma once

#include <cstdint>

struct sqlite3;

// SQL Server keeps money and decimal(p,s) as exact decimals; SQLite keeps them
// as binary doubles. These functions close the gap where it shows:
// qel_scale(x, s) rounds a value to s decimals (half away from zero), as the
// server does when it stores into a column of that scale; sum, total and avg
// replace SQLite's own and add the decimal meaning of each value (the shortest
// decimal that reads back as the same double) exactly, so lines that cancel
// sum to zero.
namespace embedded {
void registerDecimalFunctions(sqlite3* db);

// x as a column of `scale` decimals keeps it (what qel_scale does).
double scaled(double x, int scale);

// The double nearest zero whose value at `scale` decimals, rounded as
// scaled() rounds, lies beyond `limit` units of that scale (above a positive
// limit, below a negative one): where a column's range ends.
double firstBeyond(std::int64_t limit, int scale);
}
