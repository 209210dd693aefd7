#pragma once

class EmbeddedConnection;

// Each bill of the demo hospital as one ledger, in the order billing takes
// its credits: the charges; what PHIC covers (no more than a department's
// charges) and what an HMO pays (no more than PHIC leaves), brought to that by
// cap() before the unit computes its discounts; the unit's discount (saved by
// the discount computation itself, DemoDiscounts::compute); the adjustments
// of a line (a doctor's discount or a payment on a fee, no more than the line
// leaves), each also on the bill as the credit or the receipt it is; the
// sponsors' funds, posted as CDF payment lines once the fund was allocated
// and while the bill was still open (a fund allocated later is left unused),
// no more than is left; then the cash: a settled bill's receipt pays the
// rest, an open bill owes it. Nothing is paid twice, so no bill shows a
// refund. Runs after every step that adds charges, coverage or shares.
namespace DemoLedger {

void cap(EmbeddedConnection& connection);

// Returns the bill lines it added (less those it removed).
int create(EmbeddedConnection& connection);

} // namespace DemoLedger
