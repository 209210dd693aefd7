#pragma once

class EmbeddedConnection;

// The assessment-and-referral side of the demo hospital: referring parties,
// case statuses, patient categories, one record (and for some patients an
// older one) with its case history for every classified patient the unit has
// assessed (a card holder it has not holds no class and no case number yet),
// and the sponsors' fund allocations, all as the stays' stories (DemoStory)
// tell them. Runs once the stories are drawn; the same data gives the same
// records.
namespace DemoAssessments {

void create(EmbeddedConnection& connection);
// The unit numbers its records from 1 in the order they were made (their
// assessment dates), whichever step wrote them. Runs once the last record is
// written, before anything draws on the numbers.
void number(EmbeddedConnection& connection);

} // namespace DemoAssessments
