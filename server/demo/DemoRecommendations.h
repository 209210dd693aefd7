#pragma once

class EmbeddedConnection;

// The fund sources of the unit (most active, two no longer offered), the
// assistance recommended on two of the saved intake sheets (the in-patient's
// and the senior citizen's; the ER visit's sheet has none), and the zip codes
// of the towns the demo patients live in. Runs after the intake sheets exist.
namespace DemoRecommendations {

void create(EmbeddedConnection& connection);

} // namespace DemoRecommendations
