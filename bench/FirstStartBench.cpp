// The demo users a first start makes: each user's salted hash made one after
// another, beside DemoUsers::create, which derives them side by side.

#include "BenchSupport.h"

#include "platform/db/embedded/EmbeddedConnection.h"
#include "platform/suite/SuiteUsers.h"
#include "server/demo/DemoUsers.h"

#include <benchmark/benchmark.h>

namespace {

void Pair_DemoUsers(benchmark::State& state)
{
    auto db = EmbeddedConnection::open(QStringLiteral(":memory:"));
    const QString password = QStringLiteral("first-start");
    const int iterations = smallRun() ? 1000 : 0;  // the program's rounds, but in a run that only checks
    int count = 0;
    const DemoUsers::User* users = DemoUsers::list(&count);
    runPair(
        state,
        [&] {
            for (int i = 0; i < count; ++i)
                SuiteUsers::saveUser(*db, QLatin1String(users[i].code), QLatin1String(users[i].name), password,
                                     QStringLiteral("QEL"), {QStringLiteral("U")}, iterations);
        },
        [&] { DemoUsers::create(*db, password, iterations); });
    state.counters["users"] = count;
}
BENCHMARK(Pair_DemoUsers)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

}  // namespace
