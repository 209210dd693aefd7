#pragma once

class EmbeddedConnection;

// Runs a demo script (SQLite statements separated by ";") on the server; a
// failing statement throws DbError naming the start of the script.
void runDemoScript(EmbeddedConnection& connection, const char* script);
