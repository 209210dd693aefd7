#pragma once

class EmbeddedConnection;

// The bill side of the demo hospital's discounts and sponsor funds: ledger
// groups of the revenue codes and hemodialysis requests (the unit's log of its
// discounts is written as they are computed, DemoDiscounts). Runs after the bills and the sponsors' allocations exist;
// the CDF payments of the funds used are posted with the rest of each bill's
// ledger (DemoLedger).
namespace DemoFunds {

// Returns the bill lines it added.
int create(EmbeddedConnection& connection);

} // namespace DemoFunds
