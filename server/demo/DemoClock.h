#pragma once

#include <QDate>
#include <QDateTime>

struct DemoOptions;
class EmbeddedConnection;

// The demo hospital's records end at the moment they were made: steps that
// follow an admission by some hours (classification, assessment, sponsor
// entries, bill lines, the day's log-ons) and what the server's procedures
// stamp with the clock are brought back to that moment when they would lie
// after it.
namespace DemoClock {

// The options with their moment fixed once: the clock's when no day is
// given, noon of a given day without a time.
DemoOptions resolve(const DemoOptions& options);
// The moment the data is made (of resolved options).
QDateTime now(const DemoOptions& options);
// The day of the unit's scripted morning (six to noon): today once noon has
// passed, else yesterday, so that the whole morning lies before the moment.
QDate workday(const DemoOptions& options);

// Makes the moment readable to the generator's SQL as
// (SELECT Now FROM temp.demo_clock). Runs first.
void start(EmbeddedConnection& connection, const DemoOptions& options);
// Brings late steps back to the moment. Runs last.
void settle(EmbeddedConnection& connection, const DemoOptions& options);

} // namespace DemoClock
