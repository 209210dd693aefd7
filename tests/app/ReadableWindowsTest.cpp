// The everyday windows, opened on the demo data with values of real length,
// show every box, drop-down, caption and tab title whole, every column of a
// dialog's grid in view and at least three rows of a grid; a cell narrower
// than its text shows the whole text as its tooltip.
// With QUELCARE_GRAB_DIR set, each window is also saved there as a picture.
#include "support/EmbeddedServer.h"
#include "support/LoggedOnSession.h"
#include "support/ModalDriver.h"
#include "support/Readable.h"
#include "support/ScriptedMessages.h"

#include "accounts/frmBuildFile.h"
#include "accounts/frmSOABreakDown.h"
#include "accounts/frmShowBills.h"
#include "accounts/frmTransferAccount.h"
#include "assessment_tool/frmViewPastAssesment.h"
#include "classification/frmClassificationScheme.h"
#include "classification/frmDeleteQELNum.h"
#include "classification/frmEditClass.h"
#include "classification/frmEditQELNumber.h"
#include "classification/frmGlobalClassificationUpdate.h"
#include "classification/frmOPDRates.h"
#include "classification/frmReprintARR.h"
#include "intake/frmFundSourcesList.h"
#include "reports/frmClearPatient.h"
#include "assessment_tool/frmAssesmentTool.h"
#include "classification/frmARR.h"
#include "classification/frmSearchActivity.h"
#include "classification/frmSearchService.h"
#include "discounts/frmCdfViewing.h"
#include "discounts/frmComputeNC.h"
#include "discounts/frmNegotiatedCounterpart.h"
#include "discounts/frmViewPatientFund.h"
#include "reports/frmDischargeNotice.h"
#include "reports/frmProgressNotes.h"
#include "reports/frmReportDate.h"
#include "reports/frmReportDate2.h"
#include "reports/frmReportDateRange.h"
#include "shell/frmEmployeeListing.h"
#include "discounts/frmComputeDiscount.h"
#include "intake/frmIntakeSurveySheet.h"
#include "platform/db/Connection.h"
#include "platform/ui/Forms.h"
#include "shell/frmListPatient.h"
#include "shell/mdiQEL.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <functional>

namespace {

// Declared ahead of its definition because WindowCase's opener takes a ReadableWindows& while the
// fixture itself refers back to WindowCase as its parameter type.
class ReadableWindows;

// One case of the suite: its name becomes the test's suffix and the saved picture's name, and its
// opener prepares the data and returns the top-level window to be checked.
struct WindowCase {
    const char* name;
    std::function<QWidget*(ReadableWindows&)> open;
    // Left empty in every case but PatientList, which names lvwSearchPatient, the list that may
    // scroll sideways.
    ReadableOptions options = {};
};

// Each case runs open() inside its test body, so the session, message script and form registry
// below are already built when a window is opened.
class ReadableWindows : public EmbeddedServerTest, public ::testing::WithParamInterface<WindowCase> {
public:
    // Built from db() in declaration order, so the logon exists before any form is fetched from
    // forms().
    LoggedOnSession session{db()};
    ScriptedMessages messages;
    Forms registry;

    // Gives column 0 of the first row, or a null QString when there is no row; hospNumOf relies on
    // that empty result to try its second table.
    QString first(const QString& statement, const QVariantList& values = {})
    {
        Recordset rs = db().open(sql(statement, values));
        return rs.eof() ? QString() : rs.text(0);
    }
    void run(const QString& statement, const QVariantList& values = {}) { db().execute(sql(statement, values)); }
    // Every patient's name as long as real ones run (40 letters in all).
    void longNames()
    {
        // There is no WHERE clause, so every patient gets these names; cases call it before
        // shown() so the window loads the long values.
        run(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET LastName = 'DELA CRUZ-MACARAEG', "
                           "FirstName = 'MA. CONCEPCION', MiddleName = 'REYES'"));
    }
    // The patient of an admission or visit.
    QString hospNumOf(const QString& idNum)
    {
        // In-patients are looked up first and out-patients only when that finds nothing; an IdNum
        // in neither table gives an empty string.
        const QString hospNum =
            first(QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IdNum = ?"), {idNum});
        return hospNum.isEmpty()
            ? first(QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbOutPatient WHERE IdNum = ?"), {idNum})
            : hospNum;
    }
    // Makes the admission or visit the patient list's current one.
    void pick(const QString& idNum)
    {
        // The hospital number is derived from the ID, so a single ID sets both; every case that
        // uses this calls it before shown().
        frmListPatient* list = forms().get<frmListPatient>();
        list->setHospNum(hospNumOf(idNum));
        list->setIDNUM(idNum);
    }
    // Shows the registry's instance of F and returns its top-level window, so a form that sits
    // inside another window is checked and grabbed with its frame.
    template<class F>
    QWidget* shown()
    {
        forms().get<F>()->show();
        // Lets the pending show and layout events run, so the sizes that unreadable() measures are
        // those of the window as it appears on screen.
        QApplication::processEvents();
        return forms().get<F>()->window();
    }
};

using namespace RealValues;

// An in-patient whose latest record is classified and who has charges.
QString chargedAdmission(ReadableWindows& t)
{
    // Ordered by ARRNum, so the same admission is chosen each time; it must have a referral, an
    // in-patient record and at least one daily bill, otherwise the result is empty.
    return t.first(QStringLiteral(
        "SELECT X.IDNum FROM QEL..tbQELAssessmentReferral X JOIN PATIENT_DATA..tbPatient P ON P.IdNum = X.IDNum "
        "WHERE X.IDNum IN (SELECT IdNum FROM BILLING..tbBillDailyBill) ORDER BY X.ARRNum"));
}

// The assessment tool of the charged admission's patient in the mode and age given.
QWidget* assessmentTool(ReadableWindows& t, const char* mode, const char* age)
{
    const QString adm = chargedAdmission(t);
    // The mode, age, patient and edit flag are set before shown(), so the tool opens on that
    // admission; fillValues afterwards writes long text over whatever the tool loaded.
    auto* tool = forms().get<frmAssesmentTool>();
    tool->varMode = QLatin1String(mode);
    tool->varAge = QLatin1String(age);
    tool->varIDNum = adm;
    tool->varHospnum = t.hospNumOf(adm);
    tool->blnEditButtonValue = false;
    QWidget* w = t.shown<frmAssesmentTool>();
    // Long values for the phone and relationship boxes; address and person come from RealValues.
    const QString phone = QStringLiteral("0917-123-4567 / 8123-4567");
    const QString relation = QStringLiteral("DAUGHTER-IN-LAW");
    fillValues(w, {{"txtATPermanentAddress", address}, {"txtATTemporaryAddress", address},
                   {"txtReferralName", person}, {"txtReferralAddress", address},
                   {"txtReferralTelNum", phone}, {"txtATReferralInformantName", person},
                   {"txtATReferralRelationship", relation}, {"txtATReferralInformantAddress", address},
                   {"txtATRefInfoCelNum", phone}, {"txtATReligion", QStringLiteral("SEVENTH-DAY ADVENTIST")}});
    // The longest entries of the look-up lists.
    fillValues(w, {{"txtATEducAtt", QStringLiteral("HIGH SCHOOL GRADUATE")},
                   {"txtATOccupationType", QStringLiteral("RETIRED/PENSIONER")},
                   {"txtReferralType", QStringLiteral("NON-GOVERNMENT ORGANIZATION")}});
    return w;
}

// Each entry is an independent test, so the data changes one opener makes are seen only by the
// window it opens.
const WindowCase kWindows[] = {
    {"ComputeDiscount",
     [](ReadableWindows& t) {
         // The list's current patient is set before the window is shown, so the window opens on
         // the charged admission.
         t.pick(chargedAdmission(t));
         QWidget* w = t.shown<frmComputeDiscount>();
         fillValues(w, {{"txtPatientName", person}});
         return w;
     }},
    {"IntakeSheet",
     [](ReadableWindows& t) {
         // The first intake sheet that belongs to an in-patient, so pick() finds its hospital
         // number in tbPatient.
         t.pick(t.first(QStringLiteral("SELECT IDNum FROM tbQELIntakeSheet "
                                       "WHERE IDNum IN (SELECT IdNum FROM PATIENT_DATA..tbPatient)")));
         QWidget* w = t.shown<frmIntakeSurveySheet>();
         fillValues(w, {{"txtInformantAddress", address}, {"txtInformantName", person}, {"txtHouseStreet", address},
                        {"txtProvince", town}, {"txtEmployer", sponsor.left(40)}, {"txtEmploymentAd", address},
                        {"cboReferringParty", person}, {"txtReferredBy", doctor}, {"txtRefferAd", address}});
         return w;
     }},
    {"ShowBills",
     [](ReadableWindows& t) {
         return t.shown<frmShowBills>();
     }},
    {"ARR",
     [](ReadableWindows& t) {
         const QString adm = chargedAdmission(t);
         auto* arr = forms().get<frmARR>();
         arr->IDNUM = adm;
         arr->HospNum = t.hospNumOf(adm);
         QWidget* w = t.shown<frmARR>();
         // The 20-character split puts the first part of person in the last-name box and the rest
         // in the first-name box.
         fillValues(w, {{"txtLastName", person.left(20)}, {"txtFirstName", person.mid(20)}, {"cboReferring", person},
                        {"txtQELW", person}});
         return w;
     }},
    {"AssessmentTool", [](ReadableWindows& t) { return assessmentTool(t, "B", "45"); }},
    // A child's household grid has one column more, which the household page makes room for.
    {"AssessmentToolChild", [](ReadableWindows& t) { return assessmentTool(t, "A", "12"); }},
    {"ProgressNotes",
     [](ReadableWindows& t) {
         const QString adm = chargedAdmission(t);
         auto* notes = forms().get<frmProgressNotes>();
         notes->varIDNum = adm;
         notes->varHospnum = t.hospNumOf(adm);
         // Runs after the form's fields are set but still before shown(), so the long names are
         // the ones the window loads.
         t.longNames();
         QWidget* w = t.shown<frmProgressNotes>();
         fillValues(w, {{"txtPNPhysician", doctor}, {"txtPNAdmissionDate", dateTime}});
         return w;
     }},
    {"DischargeNotice",
     [](ReadableWindows& t) {
         t.longNames();
         t.pick(chargedAdmission(t));
         return t.shown<frmDischargeNotice>();
     }},
    {"ComputeNC",
     [](ReadableWindows& t) {
         t.longNames();
         // Every daily bill, not only the chosen admission's, gets the long description and
         // reference number.
         t.run(QStringLiteral("UPDATE BILLING..tbBillDailyBill SET Description = ?, RefNum = 'OR-2024-0012345'"),
               {item});
         // Its class still holds today, so the counterparts are computed with it.
         const QString adm = chargedAdmission(t);
         t.run(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET QELDiscountExpiry = NULL WHERE HospNum = ?"),
               {t.hospNumOf(adm)});
         t.pick(adm);
         return t.shown<frmComputeNC>();
     }},
    {"ViewPatientFund",
     [](ReadableWindows& t) {
         const QString adm = chargedAdmission(t);
         // The sponsor account S901 must exist before the allocation that refers to it; the INSERT
         // ... SELECT adds a row only because chargedAdmission's admission is in tbPatient.
         t.run(QStringLiteral("INSERT INTO BILLING..tbCompany (AccountNum, Company) VALUES ('S901', ?)"), {sponsor});
         t.run(QStringLiteral("INSERT INTO BILLING..tbParsCDFAllocation (HospNum, IDNum, AccountNum, AllocatedFund, "
                              "TransDate) SELECT HospNum, IdNum, 'S901', 1000, '2024-06-10 10:30:45' "
                              "FROM PATIENT_DATA..tbPatient WHERE IdNum = ?"),
               {adm});
         t.pick(adm);
         return t.shown<frmViewPatientFund>();
     }},
    {"NegotiatedCounterpart", [](ReadableWindows& t) { return t.shown<frmNegotiatedCounterpart>(); }},
    {"CdfViewing", [](ReadableWindows& t) { t.pick(chargedAdmission(t)); return t.shown<frmCdfViewing>(); }},
    {"SearchService", [](ReadableWindows& t) { return t.shown<frmSearchService>(); }},
    {"SearchActivity", [](ReadableWindows& t) { return t.shown<frmSearchActivity>(); }},
    {"EmployeeListing", [](ReadableWindows& t) { return t.shown<frmEmployeeListing>(); }},
    {"TransferAccount",
     [](ReadableWindows& t) {
         const QString adm = chargedAdmission(t);
         auto* partition = forms().get<frmTransferAccount>();
         partition->AdmissionNumber = adm;
         partition->HospNum = t.hospNumOf(adm);
         return t.shown<frmTransferAccount>();
     }},
    // The patient list fills the main window and may scroll sideways.
    {"PatientList",
     [](ReadableWindows& t) {
         t.longNames();
         t.run(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET Address = ?"), {address});
         // The main window is shown, but the list's own window() is returned, so the check covers
         // the list as it sits inside the main window.
         t.shown<mdiQEL>();
         return forms().get<frmListPatient>()->window();
     },
     {{QStringLiteral("lvwSearchPatient")}}},
    {"FundSourcesList", [](ReadableWindows& t) { return t.shown<frmFundSourcesList>(); }},
    {"ClearPatient", [](ReadableWindows& t) { t.longNames(); t.pick(chargedAdmission(t)); return t.shown<frmClearPatient>(); }},
    {"EditClass", [](ReadableWindows& t) { t.longNames(); t.pick(chargedAdmission(t)); return t.shown<frmEditClass>(); }},
    {"ReprintARR", [](ReadableWindows& t) { t.longNames(); return t.shown<frmReprintARR>(); }},
    {"SOABreakDown",
     [](ReadableWindows& t) {
         const QString adm = chargedAdmission(t);
         auto* soa = forms().get<frmSOABreakDown>();
         soa->AdmissionNumber = adm;
         soa->HospNumber = t.hospNumOf(adm);
         return t.shown<frmSOABreakDown>();
     }},
    {"ViewPastAssesment",
     [](ReadableWindows& t) {
         // The patient of the most recent assessment, so the past list has at least one row to
         // show.
         forms().get<frmViewPastAssesment>()->varPastAssesHospnum = t.first(
             QStringLiteral("SELECT HospNum FROM QEL..tbQELAssessment ORDER BY AssessDate DESC"));
         return t.shown<frmViewPastAssesment>();
     }},
    {"EditQELNumber", [](ReadableWindows& t) { return t.shown<frmEditQELNumber>(); }},
    {"ClassificationScheme", [](ReadableWindows& t) { return t.shown<frmClassificationScheme>(); }},
    {"OPDRates", [](ReadableWindows& t) { return t.shown<frmOPDRates>(); }},
    {"GlobalClassificationUpdate", [](ReadableWindows& t) { return t.shown<frmGlobalClassificationUpdate>(); }},
    {"DeleteQELNum", [](ReadableWindows& t) { return t.shown<frmDeleteQELNum>(); }},
    // With a centre's items in the list, every rate column and the status.
    {"BuildFile",
     [](ReadableWindows& t) {
         QWidget* w = t.shown<frmBuildFile>();
         // Typing LB, pressing Return and double-clicking LB in the department grid loads that
         // centre's exams; EXPECT_GT fails the case if grdExams stays empty, but the window is
         // still checked.
         WindowDriver d(w);
         d.type("txtDeptCode", QStringLiteral("LB"));
         d.key("txtDeptCode", Qt::Key_Return);
         d.doubleClickItem("grdDepartment", QStringLiteral("LB"));
         EXPECT_GT(d.rowCount("grdExams"), 0);
         return w;
     }},
    {"ReportDate", [](ReadableWindows& t) { return t.shown<frmReportDate>(); }},
    {"ReportDate2",
     [](ReadableWindows& t) {
         QWidget* w = t.shown<frmReportDate2>();
         fillValues(w, {{"txtQELW", person}});
         return w;
     }},
    {"ReportDateRange", [](ReadableWindows& t) { return t.shown<frmReportDateRange>(); }},
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const WindowCase& c, std::ostream* out)
{
    *out << c.name;
}

TEST_P(ReadableWindows, ShowsItsValuesWhole)
{
    // A null window stops the test at the ASSERT, before grabWindow or unreadable touch it.
    QWidget* window = GetParam().open(*this);
    ASSERT_TRUE(window);
    // The picture is taken before the check, so it is saved even when the check fails.
    grabWindow(window, QLatin1String(GetParam().name));
    // unreadable() lists each unreadable item; comparing with an empty list makes a failure print
    // every item found.
    EXPECT_EQ(unreadable(window, GetParam().options), QStringList{});
}

// Test names come from each case's name, so the names must stay unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Windows, ReadableWindows, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<WindowCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
