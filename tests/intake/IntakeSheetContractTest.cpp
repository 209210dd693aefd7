// What the intake sheet's load sends, on a scripted connection.
#include "support/FakeConnection.h"
#include "support/LoggedOnSession.h"
#include "support/ModalDriver.h"

#include "intake/frmIntakeSurveySheet.h"
#include "platform/ui/Forms.h"
#include "shell/frmListPatient.h"

#include <gtest/gtest.h>

namespace {

// Fixture: a scripted connection answers every query containing the master-record text with one
// patient row, and the list form names that patient before any test opens the sheet.
class IntakeSheetContract : public ::testing::Test {
protected:
    FakeConnection fake;
    LoggedOnSession session{fake};
    Forms registry;

    void SetUp() override
    {
        // The sheet's address, barangay and civil status boxes are expected to come from this row:
        // the address "5 LUNA ST., SAN ROQUE" is expected to show "5 LUNA ST." and civil status
        // "2" to show "MARRIED".
        fake.answer(QStringLiteral("FROM PATIENT_DATA..tbMaster M"),
                    rows({"HospNum", "LastName", "FirstName", "MiddleName", "Sex", "CivilStatus", "BirthDate", "Age",
                          "BirthPlace", "Religion", "Occupation", "Address", "Barangay", "CityMunicipality", "Province",
                          "ZipCode", "TelNo", "Employer", "EmployerAddress", "SSSGSIS", "PatientStatus"},
                         {{"00100002", "BAUTISTA", "ANA", "CRUZ", "F", "2", QDate(1980, 1, 15), 44, "", "", "",
                           "5 LUNA ST., SAN ROQUE", "SAN ROQUE", "MANILA", "METRO MANILA", "1000", "", "", "", "", ""}}));
        forms().get<frmListPatient>()->setHospNum(QStringLiteral("00100002"));
        forms().get<frmListPatient>()->setIDNUM(QStringLiteral("240102"));
    }
};

TEST_F(IntakeSheetContract, TheLoadAsksForTheSheetTwiceThenTheAdmissionThenTheClass)
{
    forms().get<frmIntakeSurveySheet>()->show();
    WindowDriver w(forms().get<frmIntakeSurveySheet>()->window());
    EXPECT_EQ(w.text("txtHouseStreet"), "5 LUNA ST.");
    EXPECT_EQ(w.text("txtBarangay"), "SAN ROQUE");
    EXPECT_EQ(w.text("cmbCS"), "MARRIED");

    QStringList order;
    for (const FakeCall& c : fake.calls())
        order << c.describe();
    // The first load carries the number with a space on each side, the second without.
    const QStringList expected{
        "sp_QEL_LoadExistIntakeSheet ('00100002', ' 240102 ')",
        "sp_QEL_LoadExistIntakeSheet ('00100002', '240102')",
        "tbPatient P",
        "sp_SearchCategoryandClassification ('240102')",
    };
    // Ordered-subsequence match: each step must appear in a call after the previous match, and
    // other calls may sit between. If "tbPatient P" came before the second load, the scan would
    // run past the end and the assert would fail.
    int at = 0;
    for (const QString& step : expected) {
        while (at < order.size() && !order[at].contains(step))
            ++at;
        ASSERT_LT(at, order.size()) << "missing or out of order: " << step.toStdString() << "\n"
                                    << order.join('\n').toStdString();
        ++at;
    }
    // The admission query binds the number as its only value, without the padding.
    EXPECT_EQ(fake.callsTo(QStringLiteral("tbPatient P")).at(0).values(), (QVariantList{"240102"}));
}

TEST_F(IntakeSheetContract, TheAgeOnEnterBindsTheTwoDates)
{
    // Whatever the sheet computes, it shows this scripted 43. The check below is that the birth
    // date is bound first and the admission date second, both as dates.
    fake.answer(QStringLiteral("Compute_Age(?, ?) Age"), rows({"Age"}, {{43}}));
    forms().get<frmIntakeSurveySheet>()->show();
    WindowDriver w(forms().get<frmIntakeSurveySheet>()->window());
    w.click("cmdEdit");
    w.type("txtAdmissionDate", "06/15/2024");
    w.type("txtBirthdate", "06/16/1980");
    w.key("txtBirthdate", Qt::Key_Return);
    EXPECT_EQ(w.text("txtAge"), "43");
    EXPECT_EQ(fake.callsTo(QStringLiteral("Compute_Age(?, ?) Age")).at(0).values(),
              (QVariantList{QDate(1980, 6, 16), QDate(2024, 6, 15)}));
}

} // namespace
