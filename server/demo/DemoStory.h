#pragma once

class EmbeddedConnection;

// Each stay's story, drawn once before any of the unit's tables is written: who referred the patient and
// what the record tells of it (temp.demo_referral, a view over every stay, those made later included), and
// for each classified patient the unit has assessed the stay of its record and its moments, an older record
// on the first visit or none, the case status that follows, the sponsor whose fund the stay receives (and a
// sweepstakes endorsement) or none, and the record's remark (temp.demo_story). Every writer of a record, an
// intake sheet, a note or an allocation reads them; `finish` drops them once the last has.
namespace DemoStory {

void draw(EmbeddedConnection& connection);
void finish(EmbeddedConnection& connection);

} // namespace DemoStory
