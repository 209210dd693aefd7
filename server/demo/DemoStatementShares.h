#pragma once

class EmbeddedConnection;

// What the statement breakdown of the demo hospital reads: the medicare group
// of each revenue code, PHIC's estimates beside the coverage already filed,
// payments and discounts on doctors' fees and on some medicines (no more than
// the unit's discount has left of the line), and HMO
// shares already saved on every seventh admission. Runs after the bill lines
// and the PHIC coverage exist; the same data gives the same figures.
namespace DemoStatementShares {

void create(EmbeddedConnection& connection);

} // namespace DemoStatementShares
