#pragma once

class EmbeddedConnection;

// The demo hospital's company accounts and account partitions: HMOs and
// employers (two of them inactive), the account of some admissions, a saved
// partition with a doctor's line moved, one with an invoiced ledger line, and
// who may reset a partition (E0101 may, the clerk may not). Runs after the bills.
namespace DemoPartition {

void create(EmbeddedConnection& connection);

} // namespace DemoPartition
