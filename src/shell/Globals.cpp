/*
 * Holds the session's shared state: the user, the connection, company details, and the search,
 * billing and patient objects. db() and loginConnection() throw DbError instead of returning a
 * missing connection. resetLoginState returns all of it to its state before log-on.
 */
#include "Globals.h"

std::unique_ptr<CurrentUser> gCurrentUser;
std::shared_ptr<Connection> gConnection;

QString gCompany;
QString gAddress1;
QString gTitle;
QString gTinNo;
QString gMTSServerName;
QString gClientName;
QString gEmployeeCode;
QDateTime gServerDate;

std::unique_ptr<PatientSearch> gPatientSearch;
PatientSearch::AdmissionObject* gSearchAdmission = nullptr;
std::unique_ptr<CodeSearch> gCodeSearch;
std::unique_ptr<Billing> gBilling;
std::unique_ptr<PatientComponent> gPatientComponent;
PatientComponent::Record* gPatientAdmission = nullptr;
PatientComponent::Record* gPatientMaster = nullptr;

bool gSearchAllCompanies = false;
QString gSelectedFundSource;
QString gLastItemNumberKey;

Connection& db()
{
    if (!gConnection)
        throw DbError(-1, QStringLiteral("Quelcare"),
                      QStringLiteral("There is no connection to the database server."));
    return *gConnection;
}

void resetLoginState()
{
    // The three raw pointers are cleared as well as the owned objects, so none stays set after a
    // reset.
    gSearchAdmission = nullptr;
    gPatientAdmission = nullptr;
    gPatientMaster = nullptr;
    gPatientSearch.reset();
    gCodeSearch.reset();
    gBilling.reset();
    gPatientComponent.reset();
    gConnection.reset();
    gCurrentUser.reset();
    gCompany.clear();
    gAddress1.clear();
    gTitle.clear();
    gTinNo.clear();
    gMTSServerName.clear();
    gClientName.clear();
    gEmployeeCode.clear();
    gServerDate = QDateTime();
}

Connection& loginConnection()
{
    // The log-on connection comes from the current user, not from the gConnection that db()
    // returns.
    if (!gCurrentUser)
        throw DbError(-1, QStringLiteral("Quelcare"), QStringLiteral("Nobody is logged on."));
    return gCurrentUser->SQLCONNECTION();
}
