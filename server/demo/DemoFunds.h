#pragma once

class EmbeddedConnection;

// The bill side of the demo hospital's discounts and sponsor funds: ledger
// groups of the revenue codes, hemodialysis requests, and the unit's
// bill-based (QFS) discount of every admission that carries the unit's
// discount line. Runs after the bills and the sponsors' allocations exist;
// the CDF payments of the funds used are posted with the rest of each bill's
// ledger (DemoLedger).
namespace DemoFunds {

// Returns the bill lines it added.
int create(EmbeddedConnection& connection);

} // namespace DemoFunds
