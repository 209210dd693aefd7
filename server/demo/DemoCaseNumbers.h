#pragma once

struct DemoOptions;
class EmbeddedConnection;

// Case numbers to try the case-number windows on: every numbered demo
// patient holds a class, so two unclassified patients get a number of the
// year's 700000 series: "<year>700001" with no class (it can be deleted) and
// "<year>700002" with a class code of blanks (refused like any class). The
// other refusals need no data of their own: a classified patient's number, an
// empty box, a number already in use.
namespace DemoCaseNumbers {

void create(EmbeddedConnection& connection, const DemoOptions& options);

} // namespace DemoCaseNumbers
