#pragma once

class EmbeddedConnection;

// The assessment-and-referral side of the demo hospital: referring parties,
// case statuses, patient categories, one record (and for some patients an
// older one) with its case history for every classified patient, and the
// sponsors (company accounts with fund allocations) of a quarter of them.
// Runs after the patients and their admissions exist; the same data gives
// the same records.
namespace DemoAssessments {

void create(EmbeddedConnection& connection);

} // namespace DemoAssessments
