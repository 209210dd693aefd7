#pragma once

class EmbeddedConnection;

// Exception charges of the negotiated counterpart (a head CT scan, blood and
// lithotripsy lines, each where the diagnosis calls for it; the ER fee stays
// on the ER visit's own bill) on a few assessed admissions and visits, and a
// counterpart already entered for one of them. Runs after the bills exist.
namespace DemoCounterpart {

// Returns the bill lines it added.
int create(EmbeddedConnection& connection);

} // namespace DemoCounterpart
