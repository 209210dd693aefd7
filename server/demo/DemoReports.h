#pragma once

class Connection;
struct DemoOptions;
struct DemoSummary;

// What the report commands show at their dialogs' first dates (the data's
// today and its month): the day's admissions, discharges, emergency-room
// arrivals (one absconded, one expired, one admitted as the admission begins),
// clinic visits with their bill lines,
// discharge notices (one revoked), assessments with case histories, sponsor
// allocations, classes about to lapse, how finished ER visits ended, and the
// residents' city, all before noon. The morning's patients are alive and have
// been out of the hospital for some days; each stay gets a free bed. Runs after the patients, the assessments
// and the funds exist; adds what it makes to the summary.
namespace DemoReports {

void create(Connection& db, const DemoOptions& options, DemoSummary& summary);

} // namespace DemoReports
