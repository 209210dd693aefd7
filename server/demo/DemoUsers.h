#pragma once

#include <QString>

class Connection;

// The demo hospital's log-on users: everyone of the unit's staff whose code
// the demo data puts on saved work or in the log-on history (the unit head,
// five social workers and a clerk). All but the clerk hold right "A".
namespace DemoUsers {

struct User {
    const char* code;
    const char* name;
    bool rightA;
};

const User* list(int* count);
// Gives every demo user the password (iterations 0: the suite's default).
void create(Connection& db, const QString& password, int iterations = 0);

} // namespace DemoUsers
