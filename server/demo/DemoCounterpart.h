#pragma once

class EmbeddedConnection;

// Exception charges of the negotiated counterpart (CT scan, blood, ER fee and
// lithotripsy lines) on a few assessed admissions and visits, and a
// counterpart already entered for one of them. Runs after the bills exist.
namespace DemoCounterpart {

// Returns the bill lines it added.
int create(EmbeddedConnection& connection);

} // namespace DemoCounterpart
