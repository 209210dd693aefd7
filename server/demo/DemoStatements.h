#pragma once

class EmbeddedConnection;
struct DemoSummary;

// What the statements of account print beside the bills: Medicare (PHIC)
// coverage of a third of the admissions, HMO accounts paying part of some
// bills, and a few cash visits (visit numbers led by "T") that the
// statements refuse. Runs after the bills and the sponsors exist; adds the
// cash visits and their lines to the summary.
namespace DemoStatements {

void create(EmbeddedConnection& connection, DemoSummary& summary);

} // namespace DemoStatements
