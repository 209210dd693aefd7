#pragma once

#include "platform/db/Recordset.h"

#include <QString>

// The intake sheet's loaders of saved data. Each fills the one intake-sheet
// window (forms().get<frmIntakeSurveySheet>()) from what the save stored for
// an admission or visit.

// The saved sheet of the admission for the hospital number in the window's
// txtHospitalNo box; nothing changes when none was saved.
void LoadIntakeSheet(const QString& idNum);

// The informant of the admission into the sheet's four informant boxes.
void LoadIntakeInformant(const QString& idNum);
// The household expenses of the admission; when it has none, those of the
// patient's latest earlier admission. Boxes keep their text when neither is found.
void LoadIntakeExpenses(const QString& idNum, const QString& hospNum);

// The sections that plug into the sheet's load; they fill nothing until
// their saves exist.
void LoadIntakeRecommendations(const QString& idNum, const QString& hospNum);

// A new case number from the server, owned by no one yet, as text; empty when
// the server gave none. Callers ask only while their case-number box is empty.
QString GetNewCaseNumber();

// The case number the patient owns on the patient master, trimmed; empty when
// the patient has none.
QString PatientCaseNumber(const QString& hospNum);

// Shows the save's refusal (exclamation icon, title "Message") and returns
// true when the number the patient owns (PatientCaseNumber) is longer than a
// case number can be (an older one the patient master took whole): the
// records would cut it. The refusal names the number and Edit QEL Number,
// where it is mended.
bool RefuseLongCaseNumber(const QString& owned);

// The case number a save of the patient's records stores; call it inside the
// save's transaction. A patient who owns a number by then keeps it, whatever
// the box holds (another workstation may have given it since the window
// opened); otherwise the box's number, and a new one from the server when the
// box is empty and create is true. Throws when the server gives none.
// Throws when the number the patient owns is longer than a case number can be:
// the records would cut it.
QString CaseNumberToSave(const QString& hospNum, const QString& inBox, bool create = true);


// Throws, so that the save rolls back, when the patient owns a number other
// than the one the save stored: another workstation gave it while the save ran.
void CheckCaseNumberKept(const QString& hospNum, const QString& stored);

// The out-patient history row of a visit (AdmDiagnosis, ChiefComplaints,
// AdmImpression); no row when the visit has none.
Recordset OpenOutpatientHistory(const QString& visitNumber);
