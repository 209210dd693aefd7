#pragma once

class EmbeddedConnection;

// The assessment tool's side of the demo hospital: the occupation-type,
// educational-attainment and referral-source lists (a few entries retired),
// and an interview of every other admission or visit that has an
// assessment-and-referral record, discharged ones and current ones alike.
// Runs after the assessment records exist; the same data gives the same rows.
namespace DemoAssessmentTool {

void create(EmbeddedConnection& connection);

} // namespace DemoAssessmentTool
