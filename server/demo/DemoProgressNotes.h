#pragma once

class EmbeddedConnection;

// The social workers' progress notes of the demo hospital: one to four notes
// on every admission or visit that has an assessment-and-referral record,
// written by its worker in the days after the assessment, and a few revoked.
// Each tells who informed the unit: the patient, or a member of the household
// the unit recorded. Runs after the assessment records and the households
// exist; the same data gives the same notes.
namespace DemoProgressNotes {

void create(EmbeddedConnection& connection);

} // namespace DemoProgressNotes
