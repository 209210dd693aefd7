/*
 * Starts the program, and starts it again for a new user. Main() clears the failure flag and runs
 * runMain() under failureOf(). runMain() logs on through a new CurrentUser, reads the hospital
 * settings into the login globals, builds the four suite components, hands them the login
 * connection and shows the main window. A cancelled log-on returns false with the flag clear. A
 * refused connection or a thrown failure sets the flag and shows one "cannot start" notice.
 */
#include "Startup.h"

#include "Globals.h"
#include "mdiQEL.h"

#include "platform/ui/Forms.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBox.h"

namespace {

void requireHospitalSettings(Connection& connection)
{
    // A missing settings row becomes a thrown DbError, so Main() reports it through the same
    // notice as any other start failure.
    if (!ReadHospitalSettings(connection))
        throw DbError(-1, QStringLiteral("Quelcare"),
                      QStringLiteral("The hospital settings (PATIENT_DATA..tbHospitalInfo) hold no row."));
}

void showStartFailure(const QString& cause)
{
    MsgBox(QStringLiteral("Quelcare cannot start.\n\n%1").arg(cause), Msg::OKOnly | Msg::Critical);
}

} // namespace

bool ReadHospitalSettings(Connection& connection)
{
    Recordset rs = connection.open(sql(QStringLiteral("Select * from PATIENT_DATA..tbHospitalInfo")));
    // With no row, the globals keep their earlier values; only the first row is ever read.
    if (rs.eof())
        return false;
    gCompany = rs.text(QStringLiteral("Company"));
    gAddress1 = rs.text(QStringLiteral("Address1"));
    gTitle = rs.text(QStringLiteral("Title"));
    gTinNo = rs.text(QStringLiteral("TinNo"));
    gMTSServerName = rs.text(QStringLiteral("MTSServerName"));
    gClientName = rs.text(QStringLiteral("ClientName"));
    return true;
}

namespace {

bool& startFailed()
{
    static bool failed = false;
    return failed;
}

// The road itself; every failure on it throws or is told by the step that met it.
bool runMain()
{
    gCurrentUser = std::make_unique<CurrentUser>();
    gCurrentUser->PasswordDeptCode = QStringLiteral("QEL");
    gCurrentUser->ShowMain();

    // Being unconnected without a connection failure means the user cancelled: false is returned
    // with the flag clear and no notice is shown.
    if (!gCurrentUser->Connected()) {
        if (gCurrentUser->connectionFailed()) {
            startFailed() = true;
            showStartFailure(gCurrentUser->lastError());
        }
        return false;
    }

    Connection& login = gCurrentUser->SQLCONNECTION();
    login.setDefaultDatabase(QStringLiteral("QEL"));
    requireHospitalSettings(login);

    gPatientComponent = std::make_unique<PatientComponent>();
    gPatientSearch = std::make_unique<PatientSearch>();
    gCodeSearch = std::make_unique<CodeSearch>();
    gBilling = std::make_unique<Billing>();

    gCodeSearch->MTS_Server = gMTSServerName;
    gCodeSearch->SearchMode = true;
    gCodeSearch->Initialize_Classes();
    gCodeSearch->CompanyName = gCompany;
    gCodeSearch->SearchTitle = QStringLiteral("Quelcare");
    gCodeSearch->setConnection(gCurrentUser->sharedConnection());

    const QString connectionString = login.connectionString();
    gBilling->InitConnection(connectionString);
    if (!gPatientSearch->InitConnection(connectionString, gMTSServerName)) {
        startFailed() = true;
        showStartFailure(QStringLiteral("The patient search cannot connect to the database server."));
        return false;
    }
    // Published only after the patient search has taken the connection string; it is the same
    // shared connection the code search was given.
    gConnection = gCurrentUser->sharedConnection();
    gPatientComponent->OpenConnection(gConnection->connectionString());
    gSearchAdmission = gPatientSearch->Admission();
    gPatientAdmission = gPatientComponent->clsAdmission();
    gPatientMaster = gPatientComponent->clsPatientMaster();
    forms().get<mdiQEL>()->show();
    return true;
}

} // namespace

bool Main()
{
    // Cleared first, so a run from ChangeActiveUser() does not inherit the previous run's verdict.
    startFailed() = false;
    bool shown = false;
    const QString cause = failureOf([&] { shown = runMain(); });
    if (!cause.isEmpty()) {
        startFailed() = true;
        shown = false;
        guarded([&] { showStartFailure(cause); });
    }
    // Read whatever the outcome: a CurrentUser made before a failure still supplies its code, and
    // no CurrentUser at all gives an empty code.
    gEmployeeCode = gCurrentUser ? gCurrentUser->employeecode() : QString();
    return shown;
}

bool StartFailed()
{
    return startFailed();
}

bool ChangeActiveUser()
{
    forms().get<mdiQEL>()->unload();
    // SQLCONNECTION() is reached only when a shared connection exists, and a connection that is
    // already closed is not closed again.
    if (gCurrentUser && gCurrentUser->sharedConnection()
        && gCurrentUser->SQLCONNECTION().state() != Connection::StateClosed)
        gCurrentUser->SQLCONNECTION().close();
    return Main();
}
