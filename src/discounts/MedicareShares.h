#pragma once

#include <QString>

class Connection;

// The step of a discount computation that spreads what Medicare covers of an
// admission over the revenue codes it claimed, into the work table the
// computation under way fills (its Medicare shares). Returns a note for the
// user when the claimed items add up to zero and nothing could be spread;
// empty otherwise. The discount window and the demo hospital both compute
// through it.
namespace MedicareShares {

QString send(Connection& connection, const QString& admission);

} // namespace MedicareShares
