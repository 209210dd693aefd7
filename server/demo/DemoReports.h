#pragma once

#include <QDateTime>
#include <QList>

class Connection;
struct DemoOptions;
struct DemoSummary;

// What the report commands show at their dialogs' first dates (the data's
// today and its month): the day's admissions, discharges, emergency-room
// arrivals (one absconded, one expired, and the ER visits of those admitted
// through the ER, each ending as its admission begins),
// clinic visits with their bill lines,
// discharge notices (one revoked), assessments with case histories, sponsor
// allocations, classes about to lapse, how finished ER visits ended, and the
// residents' city, all before noon. The morning's patients are alive and have
// been out of the hospital for some days; each stay gets a free bed. Runs after the patients, the assessments
// and the funds exist; adds what it makes to the summary.
namespace DemoReports {

// When the morning's admission k (0 to kAdmissions - 1) begins. The generator
// keeps a number free for each in temp.demo_admission_number (At, IdNum), in
// its place among the others.
constexpr int kAdmissions = 5;
QDateTime admittedAt(const DemoOptions& options, int k);
// When the morning's visits begin: the ER's arrivals, the clinics' when they
// see the morning, and the ER visits of those admitted through it. The
// generator keeps a number free for each in temp.demo_visit_number (At,
// IdNum), in its place among the others.
QList<QDateTime> visitsAt(const DemoOptions& options);

void create(Connection& db, const DemoOptions& options, DemoSummary& summary);

} // namespace DemoReports
