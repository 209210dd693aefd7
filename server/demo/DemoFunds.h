#pragma once

class EmbeddedConnection;

// The bill side of the demo hospital's discounts and sponsor funds: ledger
// groups of the revenue codes, the CDF payments (of the fund used, never more
// than the bill) on the bills of patients whose sponsor fund has been used,
// hemodialysis requests, and the unit's bill-based (QFS) discount of every
// admission that carries the unit's discount line. Runs after the bills and
// the sponsors' allocations exist.
namespace DemoFunds {

// Returns the bill lines it added.
int create(EmbeddedConnection& connection);

} // namespace DemoFunds
