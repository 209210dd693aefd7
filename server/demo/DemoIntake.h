#pragma once

class EmbeddedConnection;

// What the demo hospital's records hold for the unified intake sheet: the
// patients' barangay, employer, SSS/GSIS and status, the admissions' history
// and referring doctors, the visits' coded complaints (most visits, not all),
// the complaint catalogue, and three saved sheets: an in-patient admitted now,
// an ER visit and a patient on the unit's own list. Runs after the patients,
// admissions and assessment records exist.
namespace DemoIntake {

void create(EmbeddedConnection& connection);

} // namespace DemoIntake
