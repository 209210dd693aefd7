// What the intake sheet's Save sends and shows, on a scripted connection.
#include "IntakeTestSupport.h"
#include "support/FakeConnection.h"
#include "support/LoggedOnSession.h"
#include "support/ModalDriver.h"
#include "support/ScriptedMessages.h"

#include "intake/frmIntakeSurveySheet.h"
#include "platform/ui/Forms.h"
#include "reporting/ReportEngine.h"
#include "shell/frmListPatient.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// The patient's hospital number and admission number, handed to the sheet through the list form in
// answerPatient.
const QString kHosp = QStringLiteral("00100002");
const QString kAdm = QStringLiteral("240102");
// Procedure names that calls on the fake connection are matched against.
const QString kSheet = QStringLiteral("sp_QEL_SaveIntakeSheetData");
const QString kOther = QStringLiteral("sp_QEL_SaveOtherPatientInfo");
const QString kPatient = QStringLiteral("sp_QEL_SavePatientData");
const QString kOwner = QStringLiteral("sp_QEL_GetExistsQELNumber");
const QString kNewNumber = QStringLiteral("QEL_GetNewQELNumber");

// The boxes the three statements read, each given a text of its own; a quote
// and letters beyond ASCII travel as typed.
const QStringList kBoxes{
    "cboClassCode", "cmbCategory", "txtSalary", "txtEducation", "txtLastname", "txtFirstname", "txtMiddle",
    "txtBirthdate", "cmbCS", "txtOccupation", "txtAge", "txtTelNo", "txtBirthPlace", "txtReligion", "txtEmployer",
    "txtAdmissionDate", "txtHouseStreet", "txtBarangay", "txtEmploymentAd", "txtSSSMember",
    "txtUISOtherSourceIncomeDetails", "txtIUSOtherSourceIncomeAmount", "txtReferredBy", "txtRefferAd", "txtDocDSWD",
    "txtDocAOCert", "txtDocCertEmploy", "txtDocMayorOff", "txtDocBrgyClear", "txtDocOthers", "txtTreatment",
    "txtMDOtherInfo", "txtOtherResources", "txtExpenses", "txtOtherProb", "txtGoalPlan", "txtActionTaken",
    "txtPhilhealth", "txtSourceInfo", "txtStatus", "txtDiagnostic", "cboReferringParty", "txtQELW"};

// Gives each box its own text: the few special cases are listed first, and every other box gets
// its name minus the three-letter prefix plus " x", so "txtSalary" becomes "Salary x".
QString typed(const QString& box)
{
    if (box == QLatin1String("txtLastname"))
        return QStringLiteral("O'NEIL");
    if (box == QLatin1String("txtFirstname"))
        return QStringLiteral("Ñiño José");
    // Comes back as the last value of the sheet statement.
    if (box == QLatin1String("txtIUSOtherSourceIncomeAmount"))
        return QStringLiteral("1500");
    // within what their columns hold
    if (box == QLatin1String("cboClassCode"))
        return QStringLiteral("C2 x");
    if (box == QLatin1String("txtBirthdate"))
        return QStringLiteral("Birth x");
    if (box == QLatin1String("txtAdmissionDate"))  // a date or nothing
        return QStringLiteral("03/02/2024");
    return box.mid(3) + QStringLiteral(" x");
}

// Neither sex on the record, so neither option is selected.
void answerPatient(FakeConnection& fake)
{
    // Any query containing this text gets this one row.
    fake.answer(QStringLiteral("FROM PATIENT_DATA..tbMaster M"),
                rows({"HospNum", "LastName", "FirstName", "MiddleName", "Sex", "CivilStatus", "BirthDate", "Age",
                      "BirthPlace", "Religion", "Occupation", "Address", "Barangay", "CityMunicipality", "Province",
                      "ZipCode", "TelNo", "Employer", "EmployerAddress", "SSSGSIS", "PatientStatus"},
                     {{kHosp, "BAUTISTA", "ANA", "CRUZ", "", "2", QDate(1980, 1, 15), 44, "", "", "",
                       "5 LUNA ST., SAN ROQUE", "SAN ROQUE", "MANILA", "METRO MANILA", "1000", "", "", "", "", ""}}));
    // The sheet reads the patient through the list form, so both numbers are set here.
    forms().get<frmListPatient>()->setHospNum(kHosp);
    forms().get<frmListPatient>()->setIDNUM(kAdm);
}

// Members are built in declaration order, so fake already exists when session is built on it; the
// session's user "E0107" comes back as a value of the patient statement.
class IntakeSaveContract : public ::testing::Test {
protected:
    FakeConnection fake;
    LoggedOnSession session{fake, QStringLiteral("E0107")};
    Forms registry;
    ScriptedMessages messages;

    void SetUp() override
    {
        answerPatient(fake);
        // Answers the owner lookup by its first value: "2024000001" belongs to this patient with
        // trailing blanks, "2023000009" has two owners with another patient listed first, and any
        // other number has none.
        fake.answer(kOwner, [](const Sql& s) {
            const QString number = s.values.value(0).toString();
            if (number == QLatin1String("2024000001"))
                return rows({"HospNum", "PatientName"}, {{kHosp + "  ", "BAUTISTA, ANA"}});
            if (number == QLatin1String("2023000009"))
                return rows({"HospNum", "PatientName"},
                            {{"00100077", "DELA CRUZ, JUAN"}, {kHosp, "BAUTISTA, ANA"}});
            return rows({"HospNum", "PatientName"});
        });
        // Each request for a new number gets "2024000042" as its output.
        fake.answerOutputs(kNewNumber, {QStringLiteral("2024000042")});
    }
    // gReport is global, so it is reset here to keep a report from one test out of the next.
    void TearDown() override { gReport.reset(); }

    frmIntakeSurveySheet* sheet() { return forms().get<frmIntakeSurveySheet>(); }
    // Calls are cleared after Edit, so only what Save sends is recorded.
    WindowDriver openForEdit()
    {
        sheet()->show();
        WindowDriver w(sheet()->window());
        w.click("cmdEdit");
        fake.clearCalls();
        return w;
    }
    // Values of the first call to the procedure, or an empty list when it was never called.
    QVariantList sent(const QString& procedure)
    {
        const QList<FakeCall> calls = fake.callsTo(procedure);
        return calls.isEmpty() ? QVariantList() : calls.first().values();
    }
    // True if any save procedure ran or a new number was requested.
    bool wroteAnything() { return !fake.callsTo(QRegularExpression("Save|GetNewQELNumber")).isEmpty(); }
};

TEST_F(IntakeSaveContract, TheThreeStatementsCarryEveryValueInOrder)
{
    WindowDriver w = openForEdit();
    for (const QString& box : kBoxes) {
        // Brings the box's tab forward before typing into it.
        intaketest::showTabOf(w, box);
        w.type(box, typed(box));
    }
    w.type("txtCaseNo", "2024000001");
    w.find<QDateEdit>("DTDateInterviewed")->setDate(QDate(2024, 6, 14));
    w.find<QDateEdit>("txtExpiry")->setDate(QDate(2024, 12, 31));
    w.find<QDateEdit>("DTDateReferred")->setDate(QDate(2024, 6, 1));
    w.check("chkSeniorCitizen");
    intaketest::showTabOf(w, "chkDifficultyProb");
    w.check("chkDifficultyProb");
    w.find<QCheckBox>("chkRefusalProb")->setTristate(true);
    w.find<QCheckBox>("chkRefusalProb")->setCheckState(Qt::PartiallyChecked);  // grey gives 0
    w.check("optIrregular");
    w.check("chkActive", false);
    // Tags are set on the form itself; "7", "RP2" and "O" are expected among the patient
    // statement's values.
    sheet()->setTag(QStringLiteral("cmbCategory"), QStringLiteral("7"));
    sheet()->setTag(QStringLiteral("cboReferringParty"), QStringLiteral("RP2"));
    sheet()->setTag(QStringLiteral("cbostatus"), QStringLiteral("O"));
    w.click("cmdSave");

    const auto t = [](const QString& box) { return QVariant(typed(box)); };
    // House and street, barangay and province joined with ", "; it is expected twice in the sheet
    // statement.
    const QVariant address = typed("txtHouseStreet") + ", " + typed("txtBarangay") + ", " + w.text("txtProvince");
    const QVariant interviewed = QDate(2024, 6, 14);
    const QVariant expiry = QDate(2024, 12, 31);
    struct Statement {
        QString procedure;
        QVariantList values;
    };
    // 37 values. The case number sits at index 25, which the other tests read. The sheet's flags
    // are expected as the string "1" and six int zeros.
    QVariantList sheetValues{kHosp, interviewed, t("cboClassCode"), t("cmbCategory"), t("txtSalary"),
                             t("txtEducation"), w.text("txtWard"), "O'NEIL", "Ñiño José", t("txtMiddle"), "Male",
                             t("txtBirthdate"), t("cmbCS"), t("txtOccupation"), t("txtAge"), t("txtTelNo"),
                             t("txtBirthPlace"), t("txtReligion"), t("txtEmployer"), kAdm, t("txtAdmissionDate"),
                             interviewed, expiry, address, address, "2024000001", "1", 0, 0, 0, 0, 0, 0,
                             t("txtEmploymentAd"), t("txtSSSMember"), t("txtUISOtherSourceIncomeDetails"), "1500"};
    // 28 values before the 17 empty strings appended below, 45 in all; its flags are expected as
    // strings.
    QVariantList otherValues{kHosp, kAdm, t("txtReferredBy"), QDate(2024, 6, 1), t("txtRefferAd"), t("txtDocDSWD"),
                             t("txtDocAOCert"), t("txtDocCertEmploy"), t("txtDocMayorOff"), t("txtDocBrgyClear"),
                             t("txtDocOthers"), t("txtTreatment"), t("txtMDOtherInfo"), t("txtOtherResources"),
                             t("txtExpenses"), "0", "1", "0", "0", "1", t("txtOtherProb"), t("txtGoalPlan"),
                             t("txtActionTaken"), t("txtPhilhealth"), t("txtSourceInfo"), t("txtStatus"),
                             t("txtDiagnostic"), t("cboReferringParty")};
    for (int i = 0; i < 17; ++i)
        otherValues.append(QString(""));
    // The sheet statement (37), the other statement (45) and the patient statement (13).
    const Statement statements[] = {
        {kSheet, sheetValues},
        {kOther, otherValues},
        {kPatient, {kHosp, kAdm, "2024000001", t("cboClassCode"), t("cmbCategory"), "7", interviewed, expiry,
                    t("txtQELW"), "E0107", "RP2", "O", "N"}},
    };
    int total = 0;
    for (const Statement& s : statements) {
        SCOPED_TRACE(s.procedure.toStdString());
        const QVariantList values = sent(s.procedure);
        // ASSERT stops this statement on a length mismatch, so the index loop below never reads
        // past either list.
        ASSERT_EQ(values.size(), s.values.size());
        for (int i = 0; i < values.size(); ++i) {
            // Position counted from 1 in failure output.
            SCOPED_TRACE(i + 1);
            EXPECT_EQ(values[i], s.values[i]);
            // Also checks the type, so the string "0" and the int 0 count as different.
            EXPECT_EQ(values[i].metaType(), s.values[i].metaType());
        }
        total += int(values.size());
    }
    // 37 + 45 + 13.
    EXPECT_EQ(total, 95);
    EXPECT_EQ(messages.last().prompt, QStringLiteral("Record of O'NEIL, Ñiño José Saved."));
}

TEST_F(IntakeSaveContract, AnEmptyBoxCreatesOneNumberThatBothStatementsCarry)
{
    WindowDriver w = openForEdit();
    w.type("txtCaseNo", "");
    w.type("txtLastname", "BAUTISTA");
    w.type("txtFirstname", "");
    w.click("cmdSave");

    // An empty case number adds the notice about creating a number before the saved notice.
    ASSERT_EQ(messages.count(), 2);
    EXPECT_EQ(messages.shown()[0].prompt, QStringLiteral("Creating Case/QEL Number."));
    EXPECT_EQ(messages.shown()[0].icon(), Msg::Information);
    EXPECT_EQ(messages.shown()[0].title, QStringLiteral("Message"));
    // Empty name boxes leave their places empty.
    EXPECT_EQ(messages.shown()[1].prompt, QStringLiteral("Record of BAUTISTA,  Saved."));
    // The saved notice carries no icon.
    EXPECT_EQ(messages.shown()[1].icon(), 0);
    EXPECT_EQ(messages.shown()[1].title, QStringLiteral("Message"));

    EXPECT_EQ(w.text("txtCaseNo"), "2024000042");
    // The number created on Save is both shown in the box and carried by the sheet statement
    // (index 25) and the patient statement (index 2).
    EXPECT_EQ(sent(kSheet).value(25), QVariant("2024000042"));
    EXPECT_EQ(sent(kPatient).value(2), QVariant("2024000042"));
    const QStringList trail = fake.trail();
    ASSERT_GE(trail.size(), 8);
    // The patient's own number is asked for before the message and again inside
    // the transaction: a number the patient owns by then would be kept.
    EXPECT_TRUE(trail[0].contains("PATIENT_DATA..tbMaster")) << trail[0].toStdString();
    EXPECT_EQ(trail[1], "begin");
    EXPECT_TRUE(trail[2].contains("PATIENT_DATA..tbMaster")) << trail[2].toStdString();
    EXPECT_EQ(trail[3], "execute QEL..QEL_GetNewQELNumber");
    EXPECT_TRUE(trail[4].contains(kSheet));
    EXPECT_TRUE(trail[5].contains(kOther));
    EXPECT_TRUE(trail[6].contains(kPatient));
    EXPECT_EQ(trail.last(), "commit");
    // The number is requested once, and the owner lookup is skipped because the number was
    // created.
    EXPECT_EQ(fake.callsTo(kNewNumber).size(), 1);
    EXPECT_TRUE(fake.callsTo(kOwner).isEmpty());

    // The second Save keeps the number, which is now the patient's own.
    fake.clearCalls();
    // The box now holds the number, so this Save runs the owner lookup with the number and the
    // hospital number, and no new number is requested.
    w.click("cmdSave");
    EXPECT_TRUE(fake.callsTo(kNewNumber).isEmpty());
    EXPECT_EQ(sent(kOwner), (QVariantList{"2024000042", kHosp}));
    EXPECT_EQ(messages.last().prompt, QStringLiteral("Record of BAUTISTA,  Saved."));
    // After the save the boxes stay editable.
    EXPECT_TRUE(w.isEnabled("txtLastname"));
}

TEST_F(IntakeSaveContract, TheOwnerCheckPassesTheOwnAndUnknownNumbersAndRefusesAnothers)
{
    struct Case {
        const char* typed;
        const char* asked;  // what the owner query receives
        bool refused;
    };
    const Case cases[] = {
        {"2024000001", "2024000001", false},  // the patient's own (blanks around the owner's number ignored)
        {"2024777777", "2024777777", false},  // unknown: becomes the patient's
        {"   ", "", false},                   // blanks count as entered and are written as they stand
        {"2023000009", "2023000009", true},   // another patient's, listed first
    };
    WindowDriver w = openForEdit();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        fake.clearCalls();
        messages.clear();
        w.type("txtCaseNo", QString::fromUtf8(c.typed));
        w.click("cmdSave");
        // The lookup receives the number with its surrounding blanks removed, so "   " arrives as
        // "".
        EXPECT_EQ(sent(kOwner), (QVariantList{QString::fromUtf8(c.asked), kHosp}));
        EXPECT_TRUE(fake.callsTo(kNewNumber).isEmpty());
        if (c.refused) {
            EXPECT_EQ(messages.prompts(),
                      QStringList{"The CaseNumber already exists and is owned by DELA CRUZ, JUAN"});
            // A refusal empties the box and leaves it editable, sends no write and opens no
            // transaction.
            EXPECT_EQ(w.text("txtCaseNo"), "");
            EXPECT_TRUE(w.isEnabled("txtCaseNo"));
            EXPECT_FALSE(wroteAnything());
            EXPECT_FALSE(fake.trail().contains("begin"));
        } else {
            EXPECT_EQ(sent(kSheet).value(25), QVariant(QString::fromUtf8(c.typed)));
            EXPECT_EQ(sent(kPatient).value(2), QVariant(QString::fromUtf8(c.typed)));
            EXPECT_TRUE(messages.last().prompt.startsWith("Record of "));
        }
    }

    // Enter in the box runs the same check.
    messages.clear();
    w.type("txtCaseNo", "2023000009");
    w.key("txtCaseNo", Qt::Key_Return);
    EXPECT_EQ(messages.prompts(), QStringList{"The CaseNumber already exists and is owned by DELA CRUZ, JUAN"});
    EXPECT_EQ(w.text("txtCaseNo"), "");

    // Save/Print after a refusal prints nothing.
    w.type("txtCaseNo", "2023000009");
    // The box is still refused, so Save/Print shows the refusal again and gReport stays unset.
    w.click("cmdSavePrint");
    EXPECT_FALSE(gReport);
    EXPECT_EQ(messages.last().prompt, "The CaseNumber already exists and is owned by DELA CRUZ, JUAN");
}

// Each case builds its own connection, session, registry and messages inside the loop, so no case
// sees another's calls or messages.
TEST(IntakeSaveRollback, AFailureAnywhereRollsTheWholeSaveBack)
{
    struct Case {
        const char* what;
        std::function<void(FakeConnection&)> arrange;
        const char* notice;
    };
    const Case cases[] = {
        {"the second procedure fails",
         [](FakeConnection& f) { f.failOn(kOther, -2147217900, QStringLiteral("Deadlock victim")); }, "Deadlock victim"},
        {"the error list holds an entry after the writes",
         [](FakeConnection& f) {
             // The call itself succeeds, and an error entry is left behind after it.
             f.leaveErrorOn(kPatient, DbErrorItem{3621, QStringLiteral("SQL Server"),
                                                  QStringLiteral("The statement has been terminated."), {}});
         },
         "The statement has been terminated."},
        {"the server gives an empty number", [](FakeConnection& f) { f.answerOutputs(kNewNumber, {QString("")}); },
         "The server gave no case number"},
        {"the server gives a null number", [](FakeConnection& f) { f.answerOutputs(kNewNumber, {QVariant()}); },
         "The server gave no case number"},
        {"the commit after the sections fails",
         [](FakeConnection& f) { f.failOnCommit(DbErrorItem{-1, "SQL Server", "Connection lost", {}}); },
         "Connection lost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeConnection failing;
        LoggedOnSession failingSession{failing};
        Forms failingRegistry;
        ScriptedMessages shown;
        answerPatient(failing);
        failing.answerOutputs(kNewNumber, {QStringLiteral("2024000042")});
        c.arrange(failing);
        forms().get<frmIntakeSurveySheet>()->show();
        WindowDriver w(forms().get<frmIntakeSurveySheet>()->window());
        w.click("cmdEdit");
        failing.clearCalls();

        // In every case nothing is printed and the box ends empty, so the new number is not kept.
        w.click("cmdSavePrint");
        EXPECT_FALSE(gReport);
        EXPECT_EQ(w.text("txtCaseNo"), "");
        const QStringList trail = failing.trail();
        // Nothing is kept: rolled back, or the commit itself failed.
        const bool commitFailed = QString(c.what).contains("commit");
        EXPECT_EQ(trail.contains("rollback"), !commitFailed) << trail.join('\n').toStdString();
        EXPECT_EQ(trail.contains("commit"), commitFailed);
        const QStringList prompts = shown.prompts();
        // The notice about creating a number, then the failure notice.
        ASSERT_EQ(prompts.size(), 2) << prompts.join('\n').toStdString();
        EXPECT_EQ(prompts[0], "Creating Case/QEL Number.");
        EXPECT_TRUE(prompts[1].contains(QLatin1String(c.notice))) << prompts[1].toStdString();
        // The failure notice has the title "Notification", while successful saves use "Message".
        EXPECT_EQ(shown.last().title, "Notification");
        // An empty number writes nothing at all.
        if (QString(c.what).contains("number"))
            EXPECT_TRUE(failing.callsTo(QRegularExpression("Save")).isEmpty());
        // Unloads the sheet and clears the report before the next case builds new fixtures.
        forms().get<frmIntakeSurveySheet>()->unload();
        gReport.reset();
    }
}

TEST_F(IntakeSaveContract, SavePrintPrintsTheSheetWithTheNumbersAsLoaded)
{
    WindowDriver w = openForEdit();
    // The changed hospital number must not reach the report: it prints the numbers the sheet
    // loaded.
    w.type("txtHospitalNo", "99999999");
    QVariantList printed;
    QString caption;
    ModalDriver driver;
    driver.onNextModal([&](ModalWindow& viewer) {
        caption = viewer.caption();
        // Reads the report parameters while the viewer is open, and skips them if no report
        // exists.
        for (int i = 0; gReport && i < gReport->parameterCount(); ++i)
            printed.append(gReport->parameterValue(i));
        viewer.close();
    });
    w.click("cmdSavePrint");
    EXPECT_EQ(messages.prompts(), (QStringList{"Creating Case/QEL Number.", "Record of BAUTISTA, ANA Saved."}));
    EXPECT_EQ(caption, "Intake Sheet Data");
    EXPECT_EQ(printed, (QVariantList{kHosp, kAdm}));
}

} // namespace
