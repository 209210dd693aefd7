#pragma once

class EmbeddedConnection;
struct DemoSummary;

// What the statements of account print beside the bills: Medicare (PHIC)
// coverage of a third of the admissions, HMO accounts paying part of some
// bills, a few cash visits (visit numbers led by "T") that the statements
// refuse, the psychosocial assessment of the day's last ER patients and a
// clinic visit of the day for residents holding the unit's card. Runs after the bills and the sponsors exist; adds the
// visits and their lines to the summary.
namespace DemoStatements {

void create(EmbeddedConnection& connection, DemoSummary& summary);

} // namespace DemoStatements
