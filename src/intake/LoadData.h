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

// The out-patient history row of a visit (AdmDiagnosis, ChiefComplaints,
// AdmImpression); no row when the visit has none.
Recordset OpenOutpatientHistory(const QString& visitNumber);
