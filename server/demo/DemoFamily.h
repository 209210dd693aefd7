#pragma once

class EmbeddedConnection;

// The demo's households for the intake sheet and the assessment tool: family
// members of the patients with a saved intake sheet and of one patient in ten
// that an interview stored (ages at the last interview; see settleAges),
// the informants of the saved sheets (members of the household) and the
// household's expenses as each sheet's interview listed them, out of what
// the household earns. Runs after every interview exists (the unit's, intake
// sheets and tool records).
namespace DemoFamily {

void create(EmbeddedConnection& connection);
// A stored age is the age at the interview that stored the household: each
// member's age is taken from the birth date at the patient's last interview
// (assessment, intake sheet or tool record), once every interview is dated.
// A household no interview stored is not kept. Runs last.
void settleAges(EmbeddedConnection& connection);

} // namespace DemoFamily
