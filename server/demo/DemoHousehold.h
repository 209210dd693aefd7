#pragma once

class EmbeddedConnection;

// The households of the patients the assessment tool has interviewed: one to
// four members each (spouse, children, a parent) in the family store the
// intake sheet shares, and the household's monthly expenses. Runs after the
// tool's interviews exist; the same data gives the same rows.
namespace DemoHousehold {

void create(EmbeddedConnection& connection);

} // namespace DemoHousehold
