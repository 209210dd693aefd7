/*
 * Implements the suite's look-up components over a database connection. connect gets a connection
 * for a string through SuiteConnections and keeps it only if a trivial query succeeds. Every
 * look-up then goes through connection(), which throws DbError when none is held. Each patient or
 * admission look-up clears the members it fills, runs one parameterized query with the key trimmed
 * on the server, and copies the first row into those members.
 */
#include "SuiteComponents.h"

#include "SuiteConnections.h"

#include <QHash>

#include "LookupListDialog.h"

Connection& SuiteComponent::connection() const
{
    // Callers get an exception rather than a null reference, so a look-up on an unconnected
    // component fails as a DbError, like a failed query.
    if (!connection_)
        throw DbError(-1, QStringLiteral("Suite component"),
                      QStringLiteral("The component has no connection to the database server."));
    return *connection_;
}

bool SuiteComponent::connect(const QString& connectionString)
{
    try {
        auto c = SuiteConnections::resolve(connectionString);
        // A shared connection is probed too, so one that no longer answers is not kept.
        c->open(sql(QStringLiteral("select 1 as Ready")));
        connection_ = std::move(c);
        return true;
    } catch (const DbError&) {
        // This also drops any earlier connection, so isConnected turns false after a failed
        // attempt. Only DbError is caught; other exceptions pass through.
        connection_.reset();
        return false;
    }
}

bool PatientSearch::InitConnection(const QString& connectionString, QString& serverName)
{
    Q_UNUSED(serverName);
    return connect(connectionString);
}

namespace {

// The master record's civil-status letters as the suite's codes.
QString civilStatusCode(const QString& stored)
{
    static const QHash<QString, QString> codes{
        {QStringLiteral("S"), QStringLiteral("1")}, {QStringLiteral("M"), QStringLiteral("2")},
        {QStringLiteral("W"), QStringLiteral("3")}, {QStringLiteral("X"), QStringLiteral("4")},
        {QStringLiteral("D"), QStringLiteral("5")}, {QStringLiteral("C"), QStringLiteral("6")},
        {QStringLiteral("A"), QStringLiteral("7")}};
    const QString key = stored.trimmed().toUpper();
    // Stored digits 1 to 7 already are codes and pass through. Letters map through the table, so "
    // m" becomes "2". Anything else, the empty text included, gives an empty text.
    if (key.size() == 1 && key.at(0) >= QLatin1Char('1') && key.at(0) <= QLatin1Char('7'))
        return key;
    return codes.value(key);
}

} // namespace

// Before the query, every member is reset to a fresh object bound to the same owner, which is how
// a miss leaves the record blank.
bool PatientSearch::PatientMasterObject::LoadPatient(QString& hospitalNumber)
{
    *this = PatientMasterObject(*owner_);
    Recordset rs = owner_->connection().open(sql(QStringLiteral(
        "SELECT M.HospNum, M.LastName, M.FirstName, M.MiddleName, M.Sex, M.CivilStatus, M.BirthDate, "
        "PATIENT_DATA.dbo.Compute_Age(M.BirthDate, GETDATE()) AS Age, M.BirthPlace, M.Religion, M.Occupation, "
        "M.Address, M.Barangay, M.CityMunicipality, M.Province, M.ZipCode, M.TelNo, M.Employer, M.EmployerAddress, "
        "M.SSSGSIS, M.PatientStatus "
        "FROM PATIENT_DATA..tbMaster M WHERE M.HospNum = LTRIM(RTRIM(?))"),
        {hospitalNumber}));
    if (rs.eof())
        return false;
    HospitalNumber = rs.text(QStringLiteral("HospNum"));
    LastName = rs.text(QStringLiteral("LastName"));
    FirstName = rs.text(QStringLiteral("FirstName"));
    MiddleName = rs.text(QStringLiteral("MiddleName"));
    Age = rs.text(QStringLiteral("Age"));
    Occupation = rs.text(QStringLiteral("Occupation"));
    BirthPlace = rs.text(QStringLiteral("BirthPlace"));
    TelNumber = rs.text(QStringLiteral("TelNo"));
    patientstatus = rs.text(QStringLiteral("PatientStatus"));
    SSSGSIS = rs.text(QStringLiteral("SSSGSIS"));
    Sex = rs.text(QStringLiteral("Sex"));
    CivilStatus = civilStatusCode(rs.text(QStringLiteral("CivilStatus")));
    BirthDate = rs.dateTime(QStringLiteral("BirthDate")).date();
    Religion.Description = rs.text(QStringLiteral("Religion"));
    // The stored address ends with the barangay, which stands apart here.
    QString houseStreet = rs.text(QStringLiteral("Address"));
    const QString barangay = rs.text(QStringLiteral("Barangay"));
    // Only an exact ", " plus barangay suffix is cut. For example, "12 Main St, Centro" with
    // barangay "Centro" loses 6 + 2 characters and becomes "12 Main St". Any other address is kept
    // whole.
    if (!barangay.isEmpty() && houseStreet.endsWith(QStringLiteral(", ") + barangay))
        houseStreet.chop(barangay.size() + 2);
    Address = {houseStreet, barangay,
               rs.text(QStringLiteral("CityMunicipality")), rs.text(QStringLiteral("Province")),
               rs.text(QStringLiteral("ZipCode"))};
    Employer = {rs.text(QStringLiteral("Employer")), rs.text(QStringLiteral("EmployerAddress"))};
    return true;
}

// Ranks the partition's primary account 0 and the lowest account on the admission's master record
// 1, then takes the first row, so a partition wins when there is one. MIN over no rows yields one
// NULL row, which the IS NOT NULL filter drops.
static PatientSearch::AccountRecord chargedAccount(Connection& db, const QString& admissionNumber)
{
    // The primary account of a saved partition, else the account the admission is charged to.
    Recordset rs = db.open(sql(QStringLiteral(
        "SELECT A.AccountNum, ISNULL(C.Company, '') AS Company FROM ("
        " SELECT AccountNum, 0 AS Rank FROM BILLING..tbParsPartition WHERE IDNum = LTRIM(RTRIM(?)) AND IsPrimary = 1"
        " UNION ALL SELECT MIN(AccountNum), 1 FROM BILLING..tbparsmaster WHERE IDNum = LTRIM(RTRIM(?))) A"
        " LEFT JOIN BILLING..tbCompany C ON C.AccountNum = A.AccountNum"
        " WHERE A.AccountNum IS NOT NULL ORDER BY A.Rank"),
        {admissionNumber, admissionNumber}));
    // Neither source has an account, so the result has an empty number and company.
    if (rs.eof())
        return {};
    return {rs.text(QStringLiteral("AccountNum")), rs.text(QStringLiteral("Company"))};
}

bool PatientSearch::AdmissionObject::OpenAdmission(QString& admissionNumber, QString& hospitalNumber)
{
    // These are cleared first so a miss leaves them blank; the members that ValidateAdmission
    // fills are not touched here.
    Account = {};
    DischargeDate = BillingDate = QDateTime();
    Patient = {};
    // The hospital number fills two markers: the first lets a blank number match any patient, and
    // the second must equal the admission's patient.
    Recordset rs = owner_.connection().open(sql(QStringLiteral(
        "SELECT P.AdmDate, P.DcrDate, P.BillingDate, M.HospNum, M.LastName, M.FirstName, M.MiddleName "
        "FROM PATIENT_DATA..tbPatient P JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum "
        "WHERE P.IdNum = LTRIM(RTRIM(?)) AND (LTRIM(RTRIM(?)) = '' OR P.HospNum = LTRIM(RTRIM(?)))"),
        {admissionNumber, hospitalNumber, hospitalNumber}));
    if (rs.eof())
        return false;
    AdmissionDate = rs.dateTime(QStringLiteral("AdmDate"));
    DischargeDate = rs.dateTime(QStringLiteral("DcrDate"));
    BillingDate = rs.dateTime(QStringLiteral("BillingDate"));
    Patient = {rs.text(QStringLiteral("HospNum")), rs.text(QStringLiteral("LastName")),
               rs.text(QStringLiteral("FirstName")), rs.text(QStringLiteral("MiddleName"))};
    Account = chargedAccount(owner_.connection(), admissionNumber);
    return true;
}

// Fills the other members of the shared admission object: date, room, history, remarks, referring
// doctor and whether this is the first admission. OpenAdmission fills account, dates and patient.
bool PatientSearch::ValidateAdmission(QString& admissionNumber)
{
    AdmissionObject& a = admission_;
    a.AdmissionDate = QDateTime();
    a.Room = {};
    a.History = {};
    a.Remarks.clear();
    a.ReferringDoctor.clear();
    a.NewAdmission = false;
    // The left join keeps admissions without a history row. Their history texts come back empty,
    // and the admitting diagnosis falls back to the admission's own diagnosis before becoming
    // empty.
    Recordset rs = connection().open(sql(QStringLiteral(
        "SELECT P.AdmDate, P.RoomID, P.Remarks, P.ReferringDoctor, "
        "ISNULL(H.ChiefComplaint, '') AS ChiefComplaint, "
        "ISNULL(H.AdmittingDiagnosis, ISNULL(P.AdmDiagnosis, '')) AS AdmittingDiagnosis, "
        "ISNULL(H.Procedures, '') AS Procedures, ISNULL(H.AdmittingImpression, '') AS AdmittingImpression, "
        "(SELECT count(*) FROM PATIENT_DATA..tbPatient E "
        " WHERE E.HospNum = P.HospNum AND E.AdmDate < P.AdmDate) AS EarlierAdmissions "
        "FROM PATIENT_DATA..tbPatient P LEFT JOIN PATIENT_DATA..tbPatientHistory H ON H.IdNum = P.IdNum "
        "WHERE P.IdNum = LTRIM(RTRIM(?))"),
        {admissionNumber}));
    if (rs.eof())
        return false;
    a.AdmissionDate = rs.dateTime(QStringLiteral("AdmDate"));
    a.Room.RoomID = rs.text(QStringLiteral("RoomID"));
    a.History = {rs.text(QStringLiteral("ChiefComplaint")), rs.text(QStringLiteral("AdmittingDiagnosis")),
                 rs.text(QStringLiteral("Procedures")), rs.text(QStringLiteral("AdmittingImpression"))};
    a.Remarks = rs.text(QStringLiteral("Remarks"));
    a.ReferringDoctor = rs.text(QStringLiteral("ReferringDoctor"));
    // Counts the patient's admissions with an earlier admission date, and zero means this is the
    // first. Another admission at the same date and time does not count as earlier.
    a.NewAdmission = rs.number(QStringLiteral("EarlierAdmissions")) == 0;
    return true;
}

// Clears its members like the other look-ups, then reads the visit's dates from the out-patient
// table and its account the same way as for an admission.
bool PatientSearch::OutPatientObject::OpenOutPatient(QString& visitNumber)
{
    AdmissionDate = QDateTime();
    Account = {};
    DischargeDate = BillingDate = QDateTime();
    Recordset rs = owner_.connection().open(
        sql(QStringLiteral("SELECT AdmDate, DcrDate, BillingDate FROM PATIENT_DATA..tbOutPatient "
                           "WHERE IdNum = LTRIM(RTRIM(?))"),
            {visitNumber}));
    if (rs.eof())
        return false;
    AdmissionDate = rs.dateTime(QStringLiteral("AdmDate"));
    DischargeDate = rs.dateTime(QStringLiteral("DcrDate"));
    BillingDate = rs.dateTime(QStringLiteral("BillingDate"));
    Account = chargedAccount(owner_.connection(), visitNumber);
    return true;
}

namespace {

// The sum of an admission's or visit's bill lines of one kind, as plain text.
QString billTotal(Connection& db, const QString& admissionNumber, bool doctorsFees)
{
    // Both daily-bill tables add their lines for the number, so one call covers an in-patient
    // admission and an out-patient visit alike. The flag fills two markers: with 1 only 'MD' lines
    // count, and with 0 every line except 'MD' and 'PP' counts. ISNULL turns the sum of no lines
    // into 0.
    Recordset rs = db.open(sql(QStringLiteral(
        "SELECT ISNULL(SUM(Amount), 0) AS Total FROM ("
        " SELECT RevenueID, Amount FROM BILLING..tbBillDailyBill WHERE IdNum = LTRIM(RTRIM(?))"
        " UNION ALL SELECT RevenueID, Amount FROM BILLING..tbBillOPDailyOut WHERE IdNum = LTRIM(RTRIM(?))) B"
        " WHERE (? = 1 AND RevenueID = 'MD') OR (? = 0 AND RevenueID NOT IN ('MD', 'PP'))"),
        {admissionNumber, admissionNumber, doctorsFees ? 1 : 0, doctorsFees ? 1 : 0}));
    return rs.eof() ? QStringLiteral("0") : rs.currency(QStringLiteral("Total")).toString();
}

} // namespace

QString Billing::HospitalBill(QString& admissionNumber)
{
    return billTotal(connection(), admissionNumber, false);
}

QString Billing::MedicalFee(QString& admissionNumber)
{
    return billTotal(connection(), admissionNumber, true);
}

// The dialog binds the filter to all five markers, so one text drives the empty test, the code
// prefix and the name prefix. The Company column stretches, and the dialog is 7500 by 5000 twips.
bool Billing::Search::SearchCompany(QString& filter)
{
    // The company accounts whose code or name starts with the filter (all for an empty one).
    LookupListDialog dialog(owner_.connection(),
                            {QStringLiteral("CompanySearch"), QStringLiteral("Search Company"),
                             QStringLiteral("Code or name:"), QStringLiteral("lstCompany"),
                             {QStringLiteral("Account Code"), QStringLiteral("Company"), QStringLiteral("Status")},
                             QStringLiteral("SELECT AccountNum, Company, Status FROM BILLING..tbCompany "
                                            "WHERE ? = '' OR LEFT(AccountNum, LEN(?)) = ? OR LEFT(Company, LEN(?)) = ? "
                                            "ORDER BY Company"),
                             {1},
                             QSize(7500, 5000)},
                            filter);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // value() gives an empty text for a missing column instead of failing.
    CompanyCode = dialog.chosen().value(0);
    CompanyName = dialog.chosen().value(1);
    return true;
}

bool CodeSearch::SearchListing(const QString& text, int mode)
{
    // Any mode shows the same list. The Town and Province columns stretch, and the text fills all
    // five markers as in the company search.
    Q_UNUSED(mode);
    // The zip codes whose code or town starts with the text (all for an empty one).
    LookupListDialog dialog(connection(),
                            {QStringLiteral("CodeSearch"), QStringLiteral("Search Zip Code"),
                             QStringLiteral("Zip code or town:"), QStringLiteral("lstZipCode"),
                             {QStringLiteral("Zip Code"), QStringLiteral("Town"), QStringLiteral("Province")},
                             QStringLiteral("SELECT ZipCode, Town, Province FROM BUILD_FILE..tbCoZipCode "
                                            "WHERE ? = '' OR LEFT(ZipCode, LEN(?)) = ? OR LEFT(Town, LEN(?)) = ? "
                                            "ORDER BY ZipCode"),
                             {1, 2},
                             QSize(6500, 5000)},
                            text);
    // A cancelled dialog leaves AddressRecord as the last accepted search set it.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QStringList chosen = dialog.chosen();
    AddressRecord = {chosen.value(0), chosen.value(1), chosen.value(2)};
    return true;
}
