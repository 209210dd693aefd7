#pragma once

class EmbeddedConnection;

// Numbers the hospital hands out as things happen: official receipts,
// class-history entries and progress notes. The steps write them as they go;
// this last step gives them out again in the order of their moments (a
// receipt's first line, an entry's date, a note's typing), receipts from
// OR500001 on. A patient's registration is the day of the first visit.
namespace DemoNumbers {

void create(EmbeddedConnection& connection);
// Case numbers carry the year of the unit's first contact with the patient and
// run in the order of those contacts; before the year's counters are set.
void caseNumbers(EmbeddedConnection& connection);

} // namespace DemoNumbers
