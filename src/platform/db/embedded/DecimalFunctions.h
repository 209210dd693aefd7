#pragma once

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
}
