#pragma once

struct sqlite3;

// Runs a demo-data script (SQLite statements separated by ";") on the
// server's handle; a failing statement throws DbError naming the script.
void runDemoScript(sqlite3* db, const char* script);
