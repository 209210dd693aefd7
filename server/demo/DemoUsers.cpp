#include "DemoUsers.h"

#include "platform/suite/SuiteUsers.h"

namespace DemoUsers {

namespace {
// The unit's staff of the demo data who save its work or log on: its social
// workers, the head among them, and the clerk.
const User kUsers[] = {
    {"E0101", "MARIA LOURDES R. SANTOS", true},
    {"E0102", "ROSARIO C. DIMAANO", true},
    {"E0103", "JOCELYN M. VILLANUEVA", true},
    {"E0104", "ARNEL G. PAMINTUAN", true},
    {"E0105", "KRISTINE D. LACSAMANA", true},
    {"E0106", "JOHN PAUL T. UMALI", true},
    {"E0108", "RAMIL D. MAGSINO", false},
};
} // namespace

const User* list(int* count)
{
    *count = static_cast<int>(std::size(kUsers));
    return kUsers;
}

void create(Connection& db, const QString& password, int iterations)
{
    QList<SuiteUsers::User> users;
    for (const User& u : kUsers) {
        QStringList rights{QStringLiteral("U")};
        if (u.rightA)
            rights << QStringLiteral("A");
        users.append({QLatin1String(u.code), QLatin1String(u.name), rights});
    }
    SuiteUsers::saveUsers(db, users, password, QStringLiteral("QEL"), iterations);
}

} // namespace DemoUsers
