#pragma once

class EmbeddedConnection;

// What fits whom in the demo hospital's records, for the generator's SQL:
// temp.demo_visit lists every visit with the patient's age on the day (whole
// years), sex, the visit's kind (I admission, O clinic, E emergency room),
// diagnosis and its field (from the generator's temp.demo_diagnosis);
// temp.demo_visit_category the unit's case categories that fit each visit
// (its patient, kind and diagnosis),
// Rank the category's place in the list (1 to 12). A record picks the first
// fitting category at or after a place 1 + n % 12 it chooses (an aggregate,
// since an ORDER BY over the view cannot name the outer row):
//   (SELECT substr(min(printf('%02d', (C.Rank + 11 - <n> % 12) % 12) || C.categoryid), 3)
//    FROM temp.demo_visit_category C WHERE C.IdNum = <visit>)
#include <QDate>

namespace DemoFit {

// Clinics see patients on weekdays from seven to five and on Saturday
// mornings; the ER never closes. Minutes of the day.
constexpr int kClinicOpens = 7 * 60;
// When the clinics close on a day; 0 when they stay closed.
int clinicCloses(const QDate& day);

// Who lives with a patient: from temp.demo_household (HospNum, n, Members,
// AsOf) makes temp.demo_member (HospNum, k, Role, Relation, First, Age, Sex,
// BirthDate mm/dd/yyyy, Occupation, Education, CivilStatus, Income), k from 1 to
// Members (at most 4), ages as of AsOf. A single patient lives with the
// parents and brothers or sisters, a married one with the spouse, children
// and a parent (a grandchild past 60), a widowed or separated one the same
// without the spouse; brothers and sisters are born nine months apart or
// more (twins on one day), every one is younger than the parents and at most
// 98, and schooling fits the age. First names come from the generator's
// temp.demo_first_name. The adults earn a monthly income that sits in the
// band of the patient's class for that size of household (any income for an
// unclassified patient); those of 5 to 21 study and earn nothing unless
// nobody older lives with them. A parent past 70
// without the other parent is 'WIDOWED', as the tool's grid lists it.
void householdMembers(EmbeddedConnection& connection);

// temp.demo_spending (HospNum, n, Income, Students, Rents, Poor, Food, Light,
// Water, Rent, Schooling, Clothing, Fares, Medicine, Phone): what each
// recorded household spends in a month, all of it within what its members
// earn, schooling only where one of them (or the patient) studies.
// temp.demo_expense_list: the same as the intake sheet's list of expenses
// writes it (its columns, amounts as text).
// Runs before the first record; finish() drops what start() made.
void start(EmbeddedConnection& connection);
void finish(EmbeddedConnection& connection);

} // namespace DemoFit
