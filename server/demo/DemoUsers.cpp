#include "DemoUsers.h"

#include "platform/suite/SuiteUsers.h"

namespace DemoUsers {

namespace {
// The same people as the unit's staff list of the demo data.
const User kUsers[] = {
    {"E0101", "MARIA LOURDES R. SANTOS", true},
    {"E0102", "ROSARIO C. DIMAANO", true},
    {"E0103", "JOCELYN M. VILLANUEVA", true},
    {"E0104", "ARNEL G. PAMINTUAN", true},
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
    for (const User& u : kUsers) {
        QStringList rights{QStringLiteral("U")};
        if (u.rightA)
            rights << QStringLiteral("A");
        SuiteUsers::saveUser(db, QLatin1String(u.code), QLatin1String(u.name), password,
                             QStringLiteral("QEL"), rights, iterations);
    }
}

} // namespace DemoUsers
