#pragma once

class EmbeddedConnection;

// The demo hospital's bill discounts: Medicare's coverage of some classified
// admissions (one of them covered whole), the assessment tool's interview
// beside each special arrangement, and the class discount computed and saved
// on a few current admissions. Runs after the bills and the assessments exist.
// Returns the number of bill lines it added.
namespace DemoDiscounts {

int create(EmbeddedConnection& connection);

} // namespace DemoDiscounts
