#pragma once

#include <QString>

// What a row of the patient list names for a window opened on it: an
// admission, an out-patient or ER visit, or no stay the window knows how to
// load. Read from the list's patient type (frmListPatient::PatientType()) and
// the row's admission or visit number: the in-patient and out-patient lists
// name their own kind; the all-patients, ER and unit's own lists hold stays
// of every kind, a visit's number ending in "B".
enum class ListedStay { None, Admission, Visit };
ListedStay listedStay(const QString& patientType, const QString& stayNumber);

// A row of the unit's own list may carry no admission or visit number: the
// windows opened on it show the patient, but a record kept for a stay has
// none to be kept under.
bool listedRowNamesNoStay(const QString& patientType, const QString& stayNumber);

// Says that a save of the record ("the intake sheet") was refused for such a
// row, and that nothing was saved.
void SayNoStayToSaveUnder(const QString& record);
