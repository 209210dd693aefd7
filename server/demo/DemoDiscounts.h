#pragma once

class EmbeddedConnection;

struct DemoOptions;

// The demo hospital's bill discounts. create: Medicare's coverage of some
// classified admissions (one of them covered whole) and the assessment tool's
// interview beside each special arrangement; runs after the bills and the
// assessments exist. compute: the class discount computed by the program's own
// procedures and saved, at the moment the unit saved it, on admissions whose
// own record gives a class that holds; runs once every charge, coverage and
// share is on the bills, before they are settled. Each returns the number of
// bill lines it added.
namespace DemoDiscounts {

int create(EmbeddedConnection& connection);
int compute(EmbeddedConnection& connection, const DemoOptions& options);

} // namespace DemoDiscounts
