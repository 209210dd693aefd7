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

// The unit works by day, from seven to five, every day of the week: its
// records, interviews, notes, class changes and cleared discharge notices lie
// in those hours (minutes of the day), the hospital's own work at any hour.
constexpr int kUnitOpens = 7 * 60;
constexpr int kUnitCloses = 17 * 60;
// The first moment of the unit's hours at or after a moment (minutes counted
// from the start of Julian day 0). A moment outside them moves to the next
// opening and on by up to two hours, drawn from its own minute, so that what
// came in overnight is not all taken up at seven.
qint64 unitAtOrAfter(qint64 minute);
// The last moment of the unit's hours at or before a moment, back by up to
// two hours likewise when it lies outside them.
qint64 unitAtOrBefore(qint64 minute);
// The unit's last working moment at or before the moment the data is made:
// the moment itself in the unit's hours, else the last closing before it.
// Nothing of the unit's work lies after it.
QDateTime unitNow(const DemoOptions& options);

// Makes the moment readable to the generator's SQL as
// (SELECT Now FROM temp.demo_clock), the unit's last working moment as
// (SELECT UnitNow FROM temp.demo_clock), and unitAtOrAfter as the function
// demo_unit_time(at) on the stored date texts. Runs first.
void start(EmbeddedConnection& connection, const DemoOptions& options);
// Brings late steps back to the moment and drops what start() made. Runs last.
void settle(EmbeddedConnection& connection, const DemoOptions& options);

} // namespace DemoClock
