#pragma once

struct DemoOptions;
class EmbeddedConnection;

// The demo hospital's records end at the moment they were made: steps that
// follow an admission by some hours (classification, assessment, sponsor
// entries, bill lines, the day's log-ons) are brought back to that moment
// when they would lie after it. Runs last.
namespace DemoClock {

void settle(EmbeddedConnection& connection, const DemoOptions& options);

} // namespace DemoClock
