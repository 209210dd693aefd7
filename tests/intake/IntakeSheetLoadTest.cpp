// The intake sheet as it opens: the patient from the patient search, the
// saved sheet, the admission or visit and the current class, on the embedded
// server with the demo hospital.
#include "IntakeTestSupport.h"

#include "platform/db/Workstation.h"

#include <QDateEdit>
#include <QLineEdit>

using namespace intaketest;

namespace {

QString today() { return Workstation::usDate(QDate::currentDate()); }

class IntakeSheetLoad : public IntakeSheetTest {};

TEST_F(IntakeSheetLoad, AnInPatientWithASavedSheetOpensReadOnlyWithSavedAndAdmissionData)
{
    const Visit v = savedSheet(1);
    // a saved treatment other than the admission's
    run("UPDATE tbQELIntakeSheet SET Treatment = 'Insulin before meals, as saved' WHERE IDNum = ?", {v.idNum});
    pick(v, 0);
    WindowDriver w = open();

    EXPECT_EQ(w.caption(), "Quelcares");
    EXPECT_EQ(w.text("txtHospitalNo"), v.hospNum);
    EXPECT_EQ(w.text("txtLastname"), value("SELECT LastName FROM PATIENT_DATA..tbMaster WHERE HospNum = ?", {v.hospNum}));
    EXPECT_EQ(w.text("txtBirthdate"),
              value("SELECT strftime('%m/%d/%Y', BirthDate) FROM PATIENT_DATA..tbMaster WHERE HospNum = ?", {v.hospNum}));

    // The admission: date and ward, its complaint and diagnosis over the saved ones.
    EXPECT_EQ(w.text("txtAdmissionDate"),
              value("SELECT strftime('%m/%d/%Y', AdmDate) FROM PATIENT_DATA..tbPatient WHERE IdNum = ?", {v.idNum}));
    EXPECT_EQ(w.text("txtWard"), value("SELECT RoomID FROM PATIENT_DATA..tbPatient WHERE IdNum = ?", {v.idNum}));
    EXPECT_EQ(w.text("txtChiefComp"),
              value("SELECT ChiefComplaint FROM PATIENT_DATA..tbPatientHistory WHERE IdNum = ?", {v.idNum}));
    EXPECT_EQ(w.text("txtDiagnosis"),
              value("SELECT AdmittingDiagnosis FROM PATIENT_DATA..tbPatientHistory WHERE IdNum = ?", {v.idNum}));
    EXPECT_NE(w.text("txtChiefComp"), "Saved complaint");
    // What the worker saved stays where the admission only fills empty boxes.
    EXPECT_EQ(w.text("txtTreatment"), "Insulin before meals, as saved");
    // the saved PhilHealth number over the SSS/GSIS number the in-patient loader writes there
    const QString philhealth = value("SELECT Philhealth FROM tbQELIntakeSheet WHERE IDNum = ?", {v.idNum});
    EXPECT_FALSE(philhealth.isEmpty());
    EXPECT_EQ(w.text("txtPhilhealth"), philhealth);
    EXPECT_EQ(w.text("txtGoalPlan"), "Secure a guarantee letter for the medicines");
    EXPECT_EQ(w.text("txtSWAssesment"), "Eligible for assistance from the unit");
    EXPECT_EQ(w.text("txtIUSOtherSourceIncomeAmount"), "1500.00");
    EXPECT_EQ(w.text("cbostatus"), "NEW CASE");
    EXPECT_EQ(sheet()->tagOf("cbostatus"), "N");
    // the party the stay's story names
    EXPECT_EQ(sheet()->tagOf("cboReferringParty"), value("SELECT RefPartyID FROM tbQELIntakeSheet WHERE IDNum = ?", {v.idNum}));
    EXPECT_FALSE(sheet()->tagOf("cboReferringParty").isEmpty());
    EXPECT_TRUE(w.isChecked("chkActive"));
    EXPECT_EQ(w.find<QDateEdit>("DTDateInterviewed")->date(),
              QDate::fromString(value("SELECT date(InterviewDate) FROM tbQELIntakeSheet WHERE IDNum = ?", {v.idNum}),
                                "yyyy-MM-dd"));

    // Ticks: "1" and the problem's own words tick; the caption's spelling does not.
    EXPECT_TRUE(w.isChecked("chkFinancialProb"));
    EXPECT_TRUE(w.isChecked("chkDifficultyProb"));
    EXPECT_FALSE(w.isChecked("chkAggressiveProb"));
    EXPECT_TRUE(w.isChecked("chkHealthCondition"));
    EXPECT_FALSE(w.isChecked("chkEmployment"));
    // the saved box, which follows the patient's age
    EXPECT_EQ(w.isChecked("chkSeniorCitizen"),
              value("SELECT SeniorCitizen FROM tbQELIntakeSheet WHERE IDNum = ?", {v.idNum}) == "1");

    // Read-only until Edit; Edit leaves the locked boxes locked and the add button alone.
    for (const char* name :
         {"txtLastname", "txtCaseNo", "cmbCS", "chkFinancialProb", "txtQELW", "cmdSave", "DTDateReferred"})
        EXPECT_FALSE(w.isEnabled(QLatin1String(name))) << name;
    for (const char* name : {"cmdEdit", "cmdCancel", "cmdAll", "cmdListZipCodes", "FCFlexGrid"})
        EXPECT_TRUE(w.isEnabled(QLatin1String(name))) << name;
    const bool addBefore = w.isEnabled("cmdAdd");
    w.click("cmdEdit");
    for (const char* name : {"txtLastname", "txtCaseNo", "txtHospitalNo", "cmbCS", "chkFinancialProb", "optIrregular",
                             "txtTotFamIncome", "txtFlx", "cmdSave", "cmdSavePrint", "txtExpiry", "DTDateReferred"})
        EXPECT_TRUE(w.isEnabled(QLatin1String(name))) << name;
    EXPECT_TRUE(w.find<QLineEdit>("txtWard")->isReadOnly());
    EXPECT_TRUE(w.find<QLineEdit>("txtProvince")->isReadOnly());
    EXPECT_EQ(w.isEnabled("cmdAdd"), addBefore);
    EXPECT_FALSE(w.find<QWidget>("fmeStatus")->isVisibleTo(sheet()->window()));
}

TEST_F(IntakeSheetLoad, AnERVisitTakesTheVisitAndKeepsTheSavedMedicalData)
{
    const Visit v = savedSheet(2);
    // saved words of the worker's own, other than the visit's records
    run("UPDATE tbQELIntakeSheet SET ChiefComplaint = 'Cough since last week, as saved', "
        "Diagnosis = 'Pneumonia, as saved' WHERE IDNum = ?", {v.idNum});
    pick(v, 3);
    WindowDriver w = open();

    EXPECT_EQ(w.text("txtWard"), "ER/OPD");
    EXPECT_EQ(w.text("txtAdmissionDate"),
              value("SELECT strftime('%m/%d/%Y', AdmDate) FROM PATIENT_DATA..tbOutPatient WHERE IdNum = ?", {v.idNum}));
    EXPECT_EQ(w.text("txtChiefComp"), "Cough since last week, as saved");
    EXPECT_EQ(w.text("txtDiagnosis"), "Pneumonia, as saved");
    // the out-patient loader leaves it to the sheet
    EXPECT_EQ(w.text("txtPhilhealth"), value("SELECT Philhealth FROM tbQELIntakeSheet WHERE IDNum = ?", {v.idNum}));
    // the financial problem as the sheet saved it (none for a class that pays its way)
    EXPECT_EQ(w.isChecked("chkFinancialProb"),
              value("SELECT FinancialProb FROM tbQELIntakeSheet WHERE IDNum = ?", {v.idNum}) != "0");
    EXPECT_FALSE(w.isChecked("chkActive"));
    EXPECT_EQ(w.text("cboReferringParty"),
              value("SELECT P.ReferringParty FROM tbQELIntakeSheet S JOIN tbQELReferringParty P ON P.Code = S.RefPartyID "
                    "WHERE S.IDNum = ?", {v.idNum}));
    EXPECT_FALSE(w.text("cboReferringParty").isEmpty());
}

TEST_F(IntakeSheetLoad, APatientWithoutASheetOpensWithTodayAndTheRecords)
{
    const QVariantList r = row(
        "SELECT P.HospNum, P.IdNum FROM PATIENT_DATA..tbPatient P "
        "JOIN PATIENT_DATA..tbPatientHistory H ON H.IdNum = P.IdNum "
        "JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum "
        "WHERE P.HospNum NOT IN (SELECT HospNum FROM tbQELIntakeSheet) AND H.Procedures IS NOT NULL "
        "AND P.IdNum NOT IN (SELECT IDNum FROM tbQELAssessmentReferral) AND ISNULL(M.QELNum, '') = '' ORDER BY P.IdNum");
    ASSERT_FALSE(r.isEmpty());
    const Visit v{r[0].toString(), r[1].toString()};
    pick(v, 0);
    WindowDriver w = open();

    for (const char* picker : {"DTDateInterviewed", "DTDateReferred", "txtExpiry"})
        EXPECT_EQ(w.text(QLatin1String(picker)), today()) << picker;
    EXPECT_EQ(sheet()->tagOf("cboReferringParty"), "");
    EXPECT_EQ(sheet()->tagOf("cbostatus"), "");
    EXPECT_EQ(sheet()->tagOf("cmbCategory"), "");
    EXPECT_FALSE(w.isChecked("chkActive"));
    EXPECT_EQ(w.text("txtTreatment"),
              value("SELECT Procedures FROM PATIENT_DATA..tbPatientHistory WHERE IdNum = ?", {v.idNum}));
    EXPECT_EQ(w.text("txtCaseNo"), "");
}

TEST_F(IntakeSheetLoad, TheLoadersFollowThePatientTypeAndTheLastLetterOfTheNumber)
{
    const QString hosp = value("SELECT M.HospNum FROM PATIENT_DATA..tbMaster M "
                               "WHERE M.SSSGSIS IS NOT NULL AND M.HospNum NOT IN (SELECT HospNum FROM tbQELIntakeSheet) "
                               "AND EXISTS (SELECT 1 FROM PATIENT_DATA..tbPatient P WHERE P.HospNum = M.HospNum) "
                               "AND EXISTS (SELECT 1 FROM PATIENT_DATA..tbOutPatient O WHERE O.HospNum = M.HospNum) "
                               "ORDER BY M.HospNum");
    ASSERT_FALSE(hosp.isEmpty());
    const QString sss = value("SELECT SSSGSIS FROM PATIENT_DATA..tbMaster WHERE HospNum = ?", {hosp});
    const QString admission = value("SELECT IdNum FROM PATIENT_DATA..tbPatient WHERE HospNum = ?", {hosp});
    const QString room = value("SELECT RoomID FROM PATIENT_DATA..tbPatient WHERE IdNum = ?", {admission});
    const QString visit = value("SELECT IdNum FROM PATIENT_DATA..tbOutPatient WHERE HospNum = ?", {hosp});
    ASSERT_TRUE(visit.endsWith('B'));
    QString lowerVisit = visit;
    lowerVisit.back() = QLatin1Char('b');

    struct Case {
        int type;  // the list's option; 5 the unit's own list
        QString idNum;
        QString ward;        // what the admission loader wrote
        QString philhealth;  // the in-patient demographics loader copies the SSS/GSIS number
        QString hospitalNo;
    };
    const QList<Case> cases{
        {0, visit, "", sss, hosp},                // the suffix counts only for types 2 and 3
        {1, admission, "", "", hosp},             // out-patient loaders whatever the number
        {2, visit, "ER/OPD", "", hosp},
        {3, lowerVisit, "ER/OPD", "", hosp},
        {2, admission, room, sss, hosp},
        {3, "", "", sss, hosp},                   // no last letter: in-patient
        {5, admission, room, sss, hosp},          // the unit's list decides as the lists of every kind
        {5, lowerVisit, "ER/OPD", "", hosp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("type %1, number '%2'").arg(c.type).arg(c.idNum).toStdString());
        chooseType(c.type, hosp, c.idNum);
        WindowDriver w = open();
        EXPECT_EQ(w.text("txtWard"), c.ward);
        EXPECT_EQ(w.text("txtPhilhealth"), c.philhealth);
        EXPECT_EQ(w.text("txtHospitalNo"), c.hospitalNo);
        EXPECT_EQ(w.text("txtLastname").isEmpty(), c.hospitalNo.isEmpty());
        sheet()->unload();
    }
}

TEST_F(IntakeSheetLoad, TheUnitsOwnListReadsTheSavedSheetByThePatientsNumber)
{
    const Visit v = savedSheet(3);
    run("INSERT INTO tbQELAssessmentReferral (HospNum, IDNum, QELNum, ClassCode, CaseCategory, CaseCategoryID, "
        "AssessDate) VALUES (?, ?, 'X-1', 'C1', 'SENIOR CITIZEN', '', GETDATE())",
        {v.hospNum, v.idNum});
    pickFromUnitList(v);
    WindowDriver w = open();

    EXPECT_EQ(w.text("txtHospitalNo"), v.hospNum);
    EXPECT_TRUE(w.isChecked("chkSeniorCitizen"));  // only the saved sheet holds it
    EXPECT_EQ(w.text("txtLastname"), value("SELECT LastName FROM PATIENT_DATA..tbMaster WHERE HospNum = ?", {v.hospNum}));
    // The current class is read by the admission number alone; an empty category id reads "0".
    EXPECT_EQ(w.text("cboClassCode"), "C1");
    EXPECT_EQ(w.text("cmbCategory"), "SENIOR CITIZEN");
    EXPECT_EQ(sheet()->tagOf("cmbCategory"), "0");
    EXPECT_EQ(w.text("txtCaseNo"), value("SELECT QELNum FROM PATIENT_DATA..tbMaster WHERE HospNum = ?", {v.hospNum}));
}

TEST_F(IntakeSheetLoad, CivilStatusSexAndTownProvinceFromTheMasterRecord)
{
    const Visit v = savedSheet(1);
    struct Case {
        QString civilStatus, sex, town, province;
        QString cs;
        bool male, female;
        QString townProvince;
    };
    const QList<Case> cases{
        {"7", "M", "BALIUAG", "BULACAN", "ANNULLED", true, false, "BALIUAG, BULACAN"},
        {"1", "F", "BALIUAG", "", "SINGLE", false, true, "BALIUAG, "},
        {"6", "m", "", "", "COMMON LAW", false, false, ", "},
        {"8", "F", "X", "Y", "CHILD", false, true, "X, Y"},
        {"0", "", "X", "Y", "CHILD", false, false, "X, Y"},
        {"", "M", "X", "Y", "CHILD", true, false, "X, Y"},
        {"W", "M", "X", "Y", "WIDOW", true, false, "X, Y"},  // the master's own letters
    };
    // A sheet that kept no sex or civil status of its own shows the master's.
    run("UPDATE tbQELIntakeSheet SET Sex = '', CivilStatus = '' WHERE HospNum = ? AND IDNum = ?", {v.hospNum, v.idNum});
    pick(v, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(("civil status '" + c.civilStatus + "', sex '" + c.sex + "'").toStdString());
        run("UPDATE PATIENT_DATA..tbMaster SET CivilStatus = ?, Sex = ?, CityMunicipality = ?, Province = ? "
            "WHERE HospNum = ?",
            {c.civilStatus, c.sex, c.town, c.province, v.hospNum});
        WindowDriver w = open();
        EXPECT_EQ(w.text("cmbCS"), c.cs);
        EXPECT_EQ(w.isChecked("optSexMale"), c.male);
        EXPECT_EQ(w.isChecked("optSexFemale"), c.female);
        EXPECT_EQ(w.text("txtProvince"), c.townProvince);
        sheet()->unload();
    }
}

TEST_F(IntakeSheetLoad, SavedAmountsBirthPlaceAndNullColumns)
{
    const Visit v = savedSheet(1);
    const QString masterPlace = value("SELECT BirthPlace FROM PATIENT_DATA..tbMaster WHERE HospNum = ?", {v.hospNum});
    ASSERT_FALSE(masterPlace.isEmpty());
    run("UPDATE tbQELIntakeSheet SET BirthPlace = 'Saved birthplace' WHERE HospNum = ?", {v.hospNum});
    pick(v, 0);

    struct Case {
        QVariant amount;
        QString shown;
    };
    for (const Case& c : QList<Case>{{1500, "1500.00"}, {1234567.891, "1234567.891"}, {0, "0.00"}}) {
        SCOPED_TRACE(c.shown.toStdString());
        run("UPDATE tbQELIntakeSheet SET OtherIncomeSourceAmount = ? WHERE HospNum = ?", {c.amount, v.hospNum});
        WindowDriver w = open();
        EXPECT_EQ(w.text("txtIUSOtherSourceIncomeAmount"), c.shown);
        EXPECT_EQ(w.text("txtBirthPlace"), masterPlace);  // the master's birth place wins
        sheet()->unload();
    }

    // Null dates, flag and amount leave the boxes as the patient data left them.
    run("UPDATE tbQELIntakeSheet SET ExpiryDate = NULL, InterviewDate = NULL, DateReferred = NULL, "
        "SeniorCitizen = NULL, OtherIncomeSourceAmount = NULL WHERE HospNum = ?",
        {v.hospNum});
    run("UPDATE PATIENT_DATA..tbMaster SET BirthPlace = NULL WHERE HospNum = ?", {v.hospNum});
    // A box holding blanks counts as filled: the admission's treatment does not replace them.
    run("UPDATE tbQELIntakeSheet SET Treatment = '  ' WHERE HospNum = ?", {v.hospNum});
    run("UPDATE PATIENT_DATA..tbPatientHistory SET Procedures = 'Debridement' WHERE IdNum = ?", {v.idNum});
    WindowDriver w = open();
    for (const char* picker : {"DTDateInterviewed", "DTDateReferred", "txtExpiry"})
        EXPECT_EQ(w.text(QLatin1String(picker)), today()) << picker;
    EXPECT_FALSE(w.isChecked("chkSeniorCitizen"));
    EXPECT_EQ(w.text("txtIUSOtherSourceIncomeAmount"), "");
    EXPECT_EQ(w.text("txtBirthPlace"), "Saved birthplace");
    EXPECT_EQ(w.text("txtTreatment"), "  ");
    EXPECT_EQ(w.text("txtGoalPlan"), "Secure a guarantee letter for the medicines");  // the rest still loaded
}

TEST_F(IntakeSheetLoad, AVisitTheSearchDoesNotFindStillTakesItsHistory)
{
    const Visit v = savedSheet(1);
    run("INSERT INTO PATIENT_DATA..tbOutPatientHistory (IDNum, AdmDiagnosis, ChiefComplaintID1, ChiefComplaintID2, "
        "ChiefComplaintID3, ChiefComplaints, AdmImpression) "
        "VALUES ('999999B', 'Acute gastroenteritis', 1, 7, NULL, 'LOOSE BOWEL MOVEMENT SINCE THE DAY BEFORE', NULL)");
    // A sheet saved for the visit with a diagnosis and no complaint.
    run("INSERT INTO tbQELIntakeSheet (HospNum, IDNum, Diagnosis, ChiefComplaint) "
        "VALUES (?, '999999B', 'Saved diagnosis', '')",
        {v.hospNum});
    chooseType(1, v.hospNum, QStringLiteral("999999B"));
    WindowDriver w = open();

    EXPECT_EQ(w.text("txtAdmissionDate"), "");
    EXPECT_EQ(w.text("txtWard"), "");
    EXPECT_EQ(w.text("txtDiagnosis"), "Saved diagnosis");
    // The coded complaints and the free text, which the server cuts at 30 characters.
    EXPECT_EQ(w.text("txtChiefComp"), "FEVER, VOMITING, LOOSE BOWEL MOVEMENT SINCE THE");
    EXPECT_EQ(w.text("txtDiagnostic"), "");
}

} // namespace
