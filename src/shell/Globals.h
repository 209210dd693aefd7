#pragma once

#include "platform/db/Connection.h"
#include "platform/suite/CurrentUser.h"
#include "platform/suite/SuiteComponents.h"

#include <QDateTime>
#include <QString>

#include <memory>

// The login state: who is logged on, the shared connection, the hospital
// settings and the suite's components. Set by Main(), read everywhere.

extern std::unique_ptr<CurrentUser> gCurrentUser;
// The very connection gCurrentUser->SQLCONNECTION() returns, once Main() has
// seen the patient search accept it.
extern std::shared_ptr<Connection> gConnection;

extern QString gCompany;
extern QString gAddress1;
extern QString gTitle;
extern QString gTinNo;
extern QString gMTSServerName;
extern QString gClientName;
extern QString gEmployeeCode;
extern QDateTime gServerDate;

extern std::unique_ptr<PatientSearch> gPatientSearch;
extern PatientSearch::AdmissionObject* gSearchAdmission;
extern std::unique_ptr<CodeSearch> gCodeSearch;
extern std::unique_ptr<Billing> gBilling;
extern std::unique_ptr<PatientComponent> gPatientComponent;
extern PatientComponent::Record* gPatientAdmission;
extern PatientComponent::Record* gPatientMaster;

// Kept here for the windows that share them.
extern bool gSearchAllCompanies;
extern QString gSelectedFundSource;
extern QString gLastItemNumberKey;

// The shared connection; throws DbError before start-up has set it.
Connection& db();
// The login component's connection; throws DbError when nobody is logged on.
Connection& loginConnection();

// Forgets the whole login state (tests; a fresh start).
void resetLoginState();
