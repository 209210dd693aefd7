#pragma once

class EmbeddedConnection;

// The households of the patients the assessment tool has interviewed: one to
// four members each (spouse, children, a parent; two at least for a solo
// parent) in the family store the intake sheet shares, each named by a
// relation that tells the member's sex (WIFE, SON, MOTHER, ...), and the
// household's monthly expenses out of what it earns. The expenses of an
// earlier stay of patients in the hospital now whose household is recorded (a
// new admission starts from them). Runs after the tool's interviews and the
// intake sheets' households exist; the same data gives the same rows.
namespace DemoHousehold {

void create(EmbeddedConnection& connection);

} // namespace DemoHousehold
