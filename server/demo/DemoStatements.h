#pragma once

#include <QDateTime>
#include <QList>

class EmbeddedConnection;
struct DemoOptions;
struct DemoSummary;

// What the statements of account print beside the bills: Medicare (PHIC)
// coverage of a third of the admissions, HMO accounts paying part of some
// bills, a few cash visits (visit numbers led by "T") that the statements
// refuse, the psychosocial assessment of the day's last ER patients and a
// clinic visit of the day for residents holding the unit's card. Runs after the bills and the sponsors exist; adds the
// visits and their lines to the summary.
namespace DemoStatements {

// When the residents' clinic visits begin: two at the clinics' opening on the
// unit's morning (DemoClock::workday), or on the last day before it that the
// clinics open. The generator keeps their numbers free in
// temp.demo_visit_number (Kind R).
QList<QDateTime> residentVisitsAt(const DemoOptions& options);

void create(EmbeddedConnection& connection, DemoSummary& summary);

} // namespace DemoStatements
