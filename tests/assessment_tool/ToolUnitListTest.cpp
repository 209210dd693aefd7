// The tool opened over the unit's own list: it shows the patient and the stay
// the row names, as over the lists of every kind, so its saves keep the saved
// record; a row that names no admission or visit saves nothing.
#include "AssessmentToolTestSupport.h"
#include "shell/ShellTestSupport.h"

#include <QLabel>
#include <QMap>
#include <QTabWidget>

using namespace tooltest;

namespace {

const QString kHosp = QStringLiteral("09100001");
const QString kAdm = QStringLiteral("880001");
// Ends in 'B', which saveFullRecord and the ward check use to tell the visit from the admission.
const QString kVisit = QStringLiteral("V500B");

QString opt(const char* base, int index) { return Form::indexedName(QLatin1String(base), index); }
void showTab(WindowDriver& w, int tab) { w.find<QTabWidget>("tabATMainTab")->setCurrentIndex(tab); }

// One patient, aged 40, with an admission on ward W301 and an out-patient visit, each with a
// diagnosis, so the unit's list shows two stays for the same hospital number.
class ToolUnitList : public AssessmentToolTest {
protected:
    void SetUp() override
    {
        addPatient(kHosp, 40);
        // Fills the master data, so the saved record holds values in these columns that a later
        // save must not blank.
        run("UPDATE PATIENT_DATA..tbMaster SET CivilStatus = 'M', Religion = 'CATHOLIC', Occupation = 'VENDOR', "
            "BirthPlace = 'ILOILO', Address = '12 MABINI ST.', Barangay = '', CityMunicipality = 'QUEZON CITY', "
            "Province = 'METRO MANILA' WHERE HospNum = ?",
            {kHosp});
        addAdmission(kHosp, kAdm, false, "W301");
        run("INSERT INTO PATIENT_DATA..tbPatientHistory (IdNum, AdmittingDiagnosis) VALUES (?, 'PNEUMONIA')", {kAdm});
        addVisit(kHosp, kVisit, false);
        run("INSERT INTO PATIENT_DATA..tbOutPatientHistory (IDNum, AdmDiagnosis) VALUES (?, 'ASTHMA')", {kVisit});
    }

    // Picks the stay's row in the list searched by the hospital number: the
    // unit's own list (5) or an option of the lists of every kind.
    void pick(int patientType, const QString& idNum)
    {
        WindowDriver l = searchList(kHosp, patientType);
        // An empty idNum cannot be found by item, so the first row is clicked instead; the next
        // assert then requires that row's IDNUM to be empty.
        if (idNum.isEmpty())
            l.clickRow("lvwSearchPatient", 0);
        else
            l.clickItem("lvwSearchPatient", idNum);
        // Both asserts confirm that the list now reports the picked row, so the tool opens on that
        // stay and not on another.
        ASSERT_EQ(list()->PatientType(), QString::number(patientType));
        ASSERT_EQ(list()->IDNUM(), idNum);
        // Hidden, not closed, so list() still answers HospNum and IDNUM when the tool is opened.
        list()->hide();
    }
    // The tool on the list's current patient, as the File menu opens it, in Edit.
    WindowDriver openEditable()
    {
        WindowDriver w = open("B", list()->HospNum(), list()->IDNUM());
        w.click(button(1));
        return w;
    }

    // The stay's saved record, column by column; the interview by its day
    // (the tool stamps the time it was opened).
    QMap<QString, QString> record(const QString& idNum)
    {
        Recordset rs = db().open(sql("SELECT * FROM tbQELAssessmentToolRecord WHERE HospNum = ? AND IDNum = ?",
                                     {kHosp, idNum}));
        QMap<QString, QString> columns;
        // Reads the first row only; with no row the map stays empty, which the callers'
        // ASSERT_FALSE(want.isEmpty()) catches.
        for (int i = 0; !rs.eof() && i < rs.fieldCount(); ++i)
            columns[rs.fieldName(i)] = rs.text(i);
        if (columns.contains("InterviewDate"))
            columns["InterviewDate"] = columns["InterviewDate"].left(10);
        return columns;
    }

    // "Column = value", to name a column that differs.
    static QStringList columns(const QMap<QString, QString>& record)
    {
        // QMap walks its keys in sorted order, so two records give their lines in the same order
        // and a failed EXPECT_EQ shows the differing column.
        QStringList lines;
        for (auto it = record.cbegin(); it != record.cend(); ++it)
            lines << it.key() + " = " + it.value();
        return lines;
    }

    // A whole record saved over the in-patient or out-patient list.
    void saveFullRecord(const QString& idNum)
    {
        // "V500B" ends in 'B' and is picked on list type 1; "880001" is picked on list type 0.
        pick(idNum.endsWith('B') ? 1 : 0, idNum);
        WindowDriver w = openEditable();
        w.type("txtATTemporaryAddress", "BOARDING HOUSE, SAMPALOC");
        w.type("txtATNationality", "FILIPINO");
        w.type("txtATPIN", "12-345678901-2");
        w.type("txtATMonthlyIncome", "8500");
        w.type("txtATEducAtt", "COLLEGE GRADUATE");
        w.type("cmbATGender", "FEMALE");
        w.type("cmbATTypeofLiving", "RENT");
        w.check(opt("optATPHICMem", 1));
        w.check(opt("optATWardType", 1));
        w.type("txtATReferralInformantName", "PEDRO DELA ROSA");
        w.type("txtReferralName", "BARANGAY 12");
        showTab(w, frmAssesmentTool::TabClassification);
        w.check(opt("optATMainClass", 8));
        w.check(opt("optATMembership", 2));
        w.type("txtATBeneficial", "SUPPORTIVE SPOUSE");
        showTab(w, frmAssesmentTool::TabMedical);
        w.type("txtATMedDataFinalDiag", "COMMUNITY-ACQUIRED PNEUMONIA");
        w.type("txtATMedDataPresentTreatment", "IV ANTIBIOTICS");
        showTab(w, frmAssesmentTool::TabDemographic);
        // Saved from the Demographic tab with button(0); the assert makes a failed baseline stop
        // the case.
        w.click(button(0));
        ASSERT_EQ(messages.prompts(), QStringList{"Data successfully saved!"});
        messages.clear();
        tool()->unload();
    }
};

TEST_F(ToolUnitList, ASaveOverTheUnitsListKeepsTheSavedRecordAndWritesWhatWasTyped)
{
    // Each case names the stay, the save button, the tab holding box, and the column that box
    // writes to.
    struct Case {
        const char* stay;
        const char* save;
        int tab;
        const char* box;
        const char* column;
    };
    const Case cases[] = {
        {"880001", "cmdATDemographics(0)", frmAssesmentTool::TabDemographic, "txtATTemporaryAddress", "TemporaryAddress"},
        {"880001", "cmdATClassification(0)", frmAssesmentTool::TabClassification, "txtATAdverse", "Adverse"},
        {"880001", "cmdATMedicalData(0)", frmAssesmentTool::TabMedical, "txtATMedDataAccess", "HealthAccessibility"},
        {"880001", "cmdATButton(0)", frmAssesmentTool::TabDemographic, "txtATNationality", "Nationality"},
        {"V500B", "cmdATButton(0)", frmAssesmentTool::TabDemographic, "txtATNationality", "Nationality"},
        {"V500B", "cmdATDemographics(0)", frmAssesmentTool::TabDemographic, "txtATPIN", "PHICPIN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1, %2").arg(c.stay, c.save).toStdString());
        const QString stay = QLatin1String(c.stay);
        // Empties the table, so record(stay) reads only this case's baseline and save.
        run("DELETE FROM tbQELAssessmentToolRecord");
        saveFullRecord(stay);
        QMap<QString, QString> want = record(stay);
        ASSERT_FALSE(want.isEmpty());
        // A non-blank AdmissionDate in the baseline lets the final comparison catch a save that
        // blanks it.
        ASSERT_FALSE(want["AdmissionDate"].trimmed().isEmpty());

        // Reopens the same stay from the unit's list (type 5).
        pick(5, stay);
        WindowDriver w = openEditable();
        EXPECT_EQ(w.text("txtATLastName"), "DELA ROSA");
        // The admission shows its SetUp ward W301; the visit shows "ER/OPD".
        EXPECT_EQ(w.text("txtATWard"), stay.endsWith('B') ? "ER/OPD" : "W301");
        showTab(w, c.tab);
        w.type(QLatin1String(c.box), "TYPED OVER THE UNIT'S LIST");
        w.click(QLatin1String(c.save));
        EXPECT_EQ(messages.prompts(), QStringList{"Data successfully saved!"});
        messages.clear();
        tool()->unload();

        // Expected record: the baseline with only the typed column changed, so any other column
        // that differs, such as a blanked AdmissionDate, fails the comparison.
        want[QLatin1String(c.column)] = QStringLiteral("TYPED OVER THE UNIT'S LIST");
        if (QLatin1String(c.column) == QLatin1String("HealthAccessibility"))
            want[QLatin1String(c.column)] = QStringLiteral("TYPED OVER THE UNIT`S LIST");  // kept with a back quote
        EXPECT_EQ(columns(record(stay)), columns(want));
    }
}

TEST_F(ToolUnitList, ARowNamingNoStayShowsThePatientAndEverySaveOfTheStaySavesNothing)
{
    // The patient's latest stay, first on the list, carries no number.
    run("INSERT INTO PATIENT_DATA..tbOutPatient (IdNum, HospNum, AdmDate, OPDType) VALUES ('', ?, '2099-01-01', 'O')",
        {kHosp});
    // Every table a save of the stay could write to; their row counts before and after each case
    // must match.
    const QStringList tables{"tbQELAssessmentToolRecord", "tbQELInformant", "tBQELPatientReferral",
                             "tbQELAssessment", "tbQELAdult_AT_Data", "tbQELElder_AT_Data",
                             "tbQELChild_AT_CSData_Tab", "tbQELChild_AT_CSData_Grid"};
    auto rows = [&] {
        QStringList counts;
        for (const QString& t : tables)
            counts << QString::number(count("SELECT COUNT(*) FROM " + t));
        return counts;
    };
    const QStringList before = rows();
    struct Case {
        const char* mode;
        int tab;
        const char* save;
    };
    // Each save button, in the mode and on the tab where it sits.
    const Case cases[] = {
        {"B", frmAssesmentTool::TabDemographic, "cmdATDemographics(0)"},
        {"B", frmAssesmentTool::TabClassification, "cmdATClassification(0)"},
        {"B", frmAssesmentTool::TabMedical, "cmdATMedicalData(0)"},
        {"B", frmAssesmentTool::TabDemographic, "cmdATButton(0)"},
        {"C", frmAssesmentTool::TabDemographic, "cmdATButton(3)"},
        {"B", frmAssesmentTool::TabAdults, "cmdSave"},
        {"A", frmAssesmentTool::TabChild, "cmdSaveChild(0)"},
        {"C", frmAssesmentTool::TabElderly, "cmSaveText(1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1, %2").arg(c.mode, c.save).toStdString());
        // Picks the first row, the one without a number; pick asserts that IDNUM() is empty.
        pick(5, QString());
        WindowDriver w = open(QLatin1String(c.mode), list()->HospNum(), list()->IDNUM());
        w.click(button(1));
        EXPECT_EQ(w.text("txtATLastName"), "DELA ROSA");
        // Gives each save something to write, so a save that went ahead would change the counts.
        w.type("txtATReferralInformantName", "JUAN DELA CRUZ");
        showTab(w, c.tab);
        messages.clear();
        w.click(QLatin1String(c.save));
        ASSERT_EQ(messages.count(), 1);
        // Exactly one prompt, and it ends in the refusal wording; the counts, the typed informant
        // and the loaded tool are then checked unchanged.
        EXPECT_TRUE(messages.last().prompt.endsWith("Nothing was saved.")) << messages.last().prompt.toStdString();
        EXPECT_EQ(rows(), before);
        EXPECT_EQ(w.text("txtATReferralInformantName"), "JUAN DELA CRUZ");
        EXPECT_TRUE(tool()->isLoaded());
        tool()->unload();
    }
}

} // namespace
