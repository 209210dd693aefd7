#pragma once

struct DemoOptions;
class EmbeddedConnection;

// Case numbers to try the case-number windows on: every numbered demo
// patient holds a class, so two unclassified patients get the year's next two
// numbers: the first with no class (it can be deleted), the second with a
// class code of blanks (refused like any class). The other refusals need no
// data of their own: a classified patient's number, an empty box, a number
// already in use. Last, each year's counter is set to the last number given
// in it, so that a new number follows them.
namespace DemoCaseNumbers {

void create(EmbeddedConnection& connection, const DemoOptions& options);

} // namespace DemoCaseNumbers
