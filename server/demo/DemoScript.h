#pragma once

class EmbeddedConnection;

// Runs a demo script (SQLite statements separated by ";") on the server; a
// failing statement throws DbError naming the start of the script.
void runDemoScript(EmbeddedConnection& connection, const char* script);

// Runs a demo script and returns the bill lines (in-patient and out-patient) it
// added, less those it removed.
int runDemoBillScript(EmbeddedConnection& connection, const char* script);
