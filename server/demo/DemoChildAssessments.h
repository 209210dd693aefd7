#pragma once

class EmbeddedConnection;

// The child and adolescent pages of the assessment tool: answered pages I to V
// and their grids for the interviews of the youngest patients (under 18 on
// the day of the interview). Runs after the interviews exist.
namespace DemoChildAssessments {

void create(EmbeddedConnection& connection);

} // namespace DemoChildAssessments
