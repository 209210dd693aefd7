// The patient's sex, civil status, birth date, age and address as the intake
// sheet saved them: the sheet shows them again, a save that changes nothing
// stores them again, and every printout of the patient says the same.
#include "MainWindowRoad.h"

#include <QRadioButton>

using namespace intaketest;

namespace {

class PatientDataRoad : public MainWindowRoad {
protected:
    // An in-patient still admitted, of a married patient born on a known day
    // and living in a town and province, with no sheet for the admission yet.
    Visit marriedInPatient()
    {
        const QVariantList r = row(
            "SELECT P.HospNum, P.IdNum FROM PATIENT_DATA..tbPatient P "
            "JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum "
            "WHERE P.DcrDate IS NULL AND M.CivilStatus = 'M' AND M.BirthDate IS NOT NULL "
            "AND ISNULL(M.CityMunicipality, '') <> '' AND ISNULL(M.Province, '') <> '' "
            "AND NOT EXISTS (SELECT 1 FROM tbQELIntakeSheet S WHERE S.HospNum = P.HospNum AND S.IDNum = P.IdNum) "
            "ORDER BY P.IdNum");
        EXPECT_FALSE(r.isEmpty());
        return r.isEmpty() ? Visit{} : Visit{r[0].toString(), r[1].toString()};
    }
    QVariantList storedSheet(const Visit& v)
    {
        return stored("SELECT * FROM tbQELIntakeSheet WHERE HospNum = ? AND IDNum = ?", {v.hospNum, v.idNum});
    }
    QVariantList storedFacts(const Visit& v)
    {
        return stored("SELECT Sex, CivilStatus, BirthDate, Age, Address FROM tbQELIntakeSheet "
                      "WHERE HospNum = ? AND IDNum = ?",
                      {v.hospNum, v.idNum});
    }
};

} // namespace

TEST_F(PatientDataRoad, WhatTheSheetSavedItShowsAgainAndEveryPrintoutSays)
{
    const Visit v = marriedInPatient();
    const bool masterMale = value("SELECT Sex FROM PATIENT_DATA..tbMaster WHERE HospNum = ?", {v.hospNum}) == "M";
    const char* otherSex = masterMale ? "optSexFemale" : "optSexMale";
    const QString otherSexWord = masterMale ? QStringLiteral("FEMALE") : QStringLiteral("MALE");

    // The interview: the patient was widowed, was born a year later than
    // registration has it, and lives elsewhere now.
    QString age, province;
    QDate born;
    onSheet(v, [&](WindowDriver& w) {
        ASSERT_EQ(w.text("cmbCS"), "MARRIED");
        w.click("cmdEdit");
        w.select("cmbCS", "WIDOW");
        w.check(otherSex);
        const QDate registered = QDate::fromString(w.text("txtBirthdate"), "MM/dd/yyyy");
        ASSERT_TRUE(registered.isValid());
        born = registered.addYears(1);
        w.type("txtBirthdate", born.toString("MM/dd/yyyy"));
        w.key("txtBirthdate", Qt::Key_Return);
        age = w.text("txtAge");
        w.type("txtHouseStreet", "12 ILANG-ILANG ST.");
        w.type("txtBarangay", "BGY. MALANDAY");
        province = w.text("txtProvince");
        w.click("cmdSave");
        EXPECT_TRUE(messages.last().prompt.endsWith(" Saved.")) << messages.last().prompt.toStdString();
    });
    ASSERT_FALSE(age.isEmpty());
    const QString address = "12 ILANG-ILANG ST., BGY. MALANDAY, " + province;
    const QVariantList saved{masterMale ? "Female" : "Male", "WIDOW", born.toString("MM/dd/yyyy"), age, address};
    ASSERT_EQ(storedFacts(v), saved);
    const QVariantList sheetSaved = storedSheet(v);

    // Opened again: the sheet shows what it saved, and a save that changes
    // nothing stores the same row.
    onSheet(v, [&](WindowDriver& w) {
        EXPECT_EQ(w.text("cmbCS"), "WIDOW");
        EXPECT_TRUE(w.isChecked(otherSex));
        EXPECT_EQ(w.text("txtBirthdate"), born.toString("MM/dd/yyyy"));
        EXPECT_EQ(w.text("txtAge"), age);
        EXPECT_EQ(w.text("txtHouseStreet"), "12 ILANG-ILANG ST.");
        EXPECT_EQ(w.text("txtBarangay"), "BGY. MALANDAY");
        EXPECT_EQ(w.text("txtProvince"), province);
        w.click("cmdEdit");
        w.click("cmdSave");
        EXPECT_TRUE(messages.last().prompt.endsWith(" Saved."));
    });
    EXPECT_EQ(storedSheet(v), sheetSaved);

    // So do the progress notes' header and the assessment tool, which has no
    // record of its own yet.
    onWindow(v, "mnuProgressNotes", nullptr, [&](WindowDriver& n) {
        EXPECT_EQ(n.text("txtPNGender"), otherSexWord);
        EXPECT_EQ(n.text("txtPNAge"), age);
        EXPECT_EQ(n.text("txtPNCivilStatus"), "WIDOW");
    });
    onWindow(v, "mnuAssesmentTool", "cmdATButton(2)", [&](WindowDriver& t) {
        EXPECT_EQ(t.text("cmbATSex"), otherSexWord);
        EXPECT_EQ(t.text("cmbATCS"), "WIDOW");
        EXPECT_EQ(t.text("txtATDOB"), born.toString("MM/dd/yyyy"));
        EXPECT_EQ(t.text("txtATAge"), age);
        EXPECT_EQ(t.text("txtATPermanentAddress"), address);
    });

    const QString longBirth = QLocale::c().toString(born, "MMMM d, yyyy");
    const QStringList intake = printed(v, "mnuRePrintIntake");
    const QStringList record = printed(v, "mnuRePrintARR");
    const QStringList datasheet = printed(v, "mnuViewPatientDatasheet");
    const QStringList slip = printed(v, "mnuContractSlip");
    for (const auto& [what, lines, expected] :
         {std::tuple{"Re-Print Intake Sheet", intake,
                     QStringList{"Sex: " + saved[0].toString(), "Age: " + age, "Date of Birth: " + saved[2].toString(),
                                 "Civil Status: WIDOW", "Address: " + address}},
          std::tuple{"Re-Print ARR", record,
                     QStringList{"Age / Sex: " + age + " / " + otherSexWord, "Date of Birth: " + longBirth,
                                 "Civil Status: WIDOW", "Address: " + address}},
          std::tuple{"Patient Datasheet", datasheet,
                     QStringList{"Sex: " + otherSexWord, "Age: " + age, "Date of Birth: " + longBirth,
                                 "Civil Status: WIDOW", "Address: " + address}},
          std::tuple{"Contract/Responsibility Slip", slip, QStringList{"Address: " + address}}}) {
        SCOPED_TRACE(what);
        ASSERT_FALSE(lines.isEmpty());
        for (const QString& text : expected)
            EXPECT_TRUE(printedLine(lines, text)) << text.toStdString() << "\n" << lines.join('\n').toStdString();
    }
}

TEST_F(PatientDataRoad, APatientWithoutASheetIsPrintedInTheWordsTheSheetShows)
{
    // Registration's codes, read once for the sheet and every printout; the
    // birth date is the master's too.
    const Visit v = marriedInPatient();
    for (const auto& [code, words] : {std::pair{"M", "MARRIED"}, std::pair{"W", "WIDOW"}, std::pair{"X", "SEPARATED"},
                                      std::pair{"A", "ANNULLED"}}) {
        SCOPED_TRACE(code);
        run("UPDATE PATIENT_DATA..tbMaster SET CivilStatus = ? WHERE HospNum = ?", {code, v.hospNum});
        QString shown;
        QDate born;
        onSheet(v, [&](WindowDriver& w) {
            shown = w.text("cmbCS");
            born = QDate::fromString(w.text("txtBirthdate"), "MM/dd/yyyy");
        });
        EXPECT_EQ(shown, words);
        ASSERT_TRUE(born.isValid());
        for (const char* name : {"mnuRePrintARR", "mnuViewPatientDatasheet"}) {
            SCOPED_TRACE(name);
            const QStringList lines = printed(v, name);
            EXPECT_TRUE(printedLine(lines, QStringLiteral("Civil Status: ") + words)) << lines.join('\n').toStdString();
            EXPECT_TRUE(printedLine(lines, "Date of Birth: " + QLocale::c().toString(born, "MMMM d, yyyy")))
                << lines.join('\n').toStdString();
        }
    }
}
