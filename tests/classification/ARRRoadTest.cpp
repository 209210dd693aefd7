/*
 * Takes whole requests through the record window on the demo hospital's data. unclassified picks
 * the lowest-IdNum admission of a patient class whose master record has no case number, validity
 * or expiry. showRecord puts the hospital number and admission on the record form and shows it
 * modally. Every window a test expects therefore needs its handler queued on a ModalDriver before
 * that call, in the order the windows open. The tests classify a service patient and reopen it,
 * offer a pay patient the change to service, and open the newest demo record.
 */
#include "ARRTestSupport.h"

#include <QListWidget>
#include <QPlainTextEdit>

namespace {

// The road of one request on the demo hospital, as the main window runs it:
// the record window shown modally for the patient chosen in the list.
class ARRRoadTest : public ARRTest {
protected:
    // An unclassified patient's in-patient admission of the given class.
    std::pair<QString, QString> unclassified(const QString& patientClass)
    {
        // ORDER BY with LIMIT 1 makes the pick repeatable on the same data. The callers assert a
        // non-empty hospital number before going on.
        Recordset rs = server_.db().open(sql(QStringLiteral(
            "SELECT P.HospNum, P.IdNum FROM PATIENT_DATA..tbPatient P "
            "JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum "
            "WHERE M.QELNum IS NULL AND M.QELDiscountValidity IS NULL AND M.QELDiscountExpiry IS NULL "
            "AND P.PatientClass = ? ORDER BY P.IdNum LIMIT 1"),
            {patientClass}));
        return {rs.text(QStringLiteral("HospNum")), rs.text(QStringLiteral("IdNum"))};
    }
    void showRecord(const QString& hospNum, const QString& idNum)
    {
        // Both are set before showModal, which blocks until the window closes.
        arr()->HospNum = hospNum;
        arr()->IDNUM = idNum;
        arr()->showModal();
    }
};

} // namespace

TEST_F(ARRRoadTest, AServicePatientIsClassifiedAndTheRecordComesBack)
{
    const auto [hospNum, idNum] = unclassified(QStringLiteral("S"));
    ASSERT_FALSE(hospNum.isEmpty());
    // One year from today. It is typed in US format and expected back in the confirmation with
    // 11:59 PM.
    const QDate expiry = today().addYears(1);
    ScriptedMessages messages;
    {
        ModalDriver driver;
        // Handlers run in the order they were registered: this one for the record window, the next
        // one for the service picker that cmdService opens.
        driver.onNextModal([&](ModalWindow& w) {
            EXPECT_EQ(w.text("lblStatus"), QStringLiteral("No QEL Number and Classification."));
            EXPECT_EQ(w.text("txtHospNum"), hospNum);
            w.type("txtQELNum", QStringLiteral("2026-00777"));
            w.select("cboClassification", QStringLiteral("C2 -SUBSIDIZED 2"));
            w.select("cboReferring", QStringLiteral("2 -ATTENDING PHYSICIAN"));
            w.select("cboactive", QStringLiteral("NEW CASE"));
            // With no second argument the box is checked.
            w.check("chkActive");
            w.clickItem("lstCategory", QStringLiteral("INTERNAL MEDICINE"));
            w.type("txtRemarks", QStringLiteral("Father is a vendor; four children in school."));
            w.click("cmdService");  // the picker: next action
            w.type("mskRange1", Workstation::usDate(expiry));
            // Queued for the verification question that cmdSave asks before saving.
            messages.reply(Msg::Yes);
            w.click("cmdSave");
            w.click("cmdClose");
        });
        driver.onNextModal([](ModalWindow& picker) {
            // Each double-click adds an entry, and OK hands both back to the record window.
            picker.doubleClickItem("tvServices", QStringLiteral("COUNSELLING"));
            picker.doubleClickItem("tvServices", QStringLiteral("DISCHARGE PLANNING"));
            picker.click("cmdOK");
        });
        showRecord(hospNum, idNum);
    }
    // The first message, raised when an unclassified service patient is opened.
    EXPECT_EQ(messages.prompts().at(0), QStringLiteral("Patient does not have an intake sheet."));
    // The last and first names are read from tbMaster, so the expected text holds whichever demo
    // patient was picked.
    EXPECT_EQ(messages.last().prompt,
              QStringLiteral("Clasification for %1, %2 saved.\n    HospNum : %3\n    Expriy Date : %4 11:59 PM")
                  .arg(scalar(QStringLiteral("SELECT LastName FROM PATIENT_DATA..tbMaster WHERE HospNum = ?"), {hospNum}).toString(),
                       scalar(QStringLiteral("SELECT FirstName FROM PATIENT_DATA..tbMaster WHERE HospNum = ?"), {hospNum}).toString(),
                       hospNum, Workstation::usDate(expiry)));

    // Opened again: the record, its class and what was chosen.
    messages.clear();
    ModalDriver driver;
    // The window now loads the saved record: case number, class code and label, referring party,
    // case status, the two services and only the chosen category.
    driver.onNextModal([&](ModalWindow& w) {
        EXPECT_EQ(w.text("txtQELNum"), QStringLiteral("2026-00777"));
        EXPECT_EQ(w.text("lblCode"), QStringLiteral("C2"));
        EXPECT_EQ(w.text("cboClassification"), QStringLiteral("C2 -SUBSIDIZED 2"));
        EXPECT_EQ(w.text("cboReferring"), QStringLiteral("2 -ATTENDING PHYSICIAN"));
        EXPECT_EQ(w.text("cboactive"), QStringLiteral("NEW CASE"));
        EXPECT_TRUE(w.isChecked("chkActive"));
        EXPECT_EQ(w.items("lstServices"), (QStringList{"COUNSELLING", "DISCHARGE PLANNING"}));
        auto* categories = w.find<QListWidget>("lstCategory");
        for (int i = 0; i < categories->count(); ++i)
            EXPECT_EQ(categories->item(i)->checkState() == Qt::Checked,
                      categories->item(i)->text() == QLatin1String("INTERNAL MEDICINE"));
        // The remarks come back with a space and the save date appended.
        EXPECT_EQ(w.find<QPlainTextEdit>("txtRemarks")->toPlainText(),
                  QStringLiteral("Father is a vendor; four children in school. ") + us(today()));
        EXPECT_EQ(w.text("lblStatus"), QStringLiteral("Status"));
        w.click("cmdClose");
    });
    showRecord(hospNum, idNum);
    // A classified patient opens without any message at all.
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(ARRRoadTest, APayPatientIsOfferedTheChangeToService)
{
    const auto [hospNum, idNum] = unclassified(QStringLiteral("P"));
    ASSERT_FALSE(hospNum.isEmpty());
    ScriptedMessages messages;
    // Answers the conversion question. Afterwards the admission's class in tbPatient reads S.
    messages.reply(Msg::Yes);
    ModalDriver driver;
    // The window opens after the conversion, with its status asking for a new case number and
    // classification.
    driver.onNextModal([&](ModalWindow& w) {
        EXPECT_EQ(w.text("lblStatus"), QStringLiteral("Pay to Service Patient. Enter New QEL Number and QEL Classfication."));
        EXPECT_EQ(w.text("txtIdNum"), idNum);
        w.close();
    });
    showRecord(hospNum, idNum);
    EXPECT_TRUE(messages.last().prompt.startsWith(QStringLiteral("PAY PATIENT: Does not have an intake sheet.")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT PatientClass FROM PATIENT_DATA..tbPatient WHERE IdNum = ?"), {idNum}),
              QStringLiteral("S"));
}

TEST_F(ARRRoadTest, TheDemoHospitalHasRecordsToShow)
{
    // A classified demo patient's record opens with its class, worker and services.
    Recordset rs = server_.db().open(sql(QStringLiteral(
        "SELECT R.HospNum, R.IDNum, R.WorkerCode FROM QEL..tbQELAssessmentReferral R "
        "WHERE R.ARRNum = (SELECT max(ARRNum) FROM QEL..tbQELAssessmentReferral) ")));
    // The newest record by ARRNum must exist. Its window is expected to open silently, with case
    // number, worker, at least three services, an activity and a referring party filled.
    ASSERT_FALSE(rs.eof());
    ScriptedMessages messages;
    WindowDriver w = open(rs.text(QStringLiteral("HospNum")), rs.text(QStringLiteral("IDNum")));
    EXPECT_EQ(messages.count(), 0);
    EXPECT_FALSE(w.text("txtQELNum").isEmpty());
    EXPECT_FALSE(w.text("txtQELW").isEmpty());
    EXPECT_GE(w.items("lstServices").size(), 3);
    EXPECT_FALSE(w.items("lstactivity").isEmpty());
    EXPECT_FALSE(w.text("cboReferring").isEmpty());
    // The demo data also holds sponsor allocations and case history rows.
    EXPECT_GT(count(QStringLiteral("SELECT count(*) FROM BILLING..tbParsCDFAllocation")), 0);
    EXPECT_GT(count(QStringLiteral("SELECT count(*) FROM QEL..tbQELCaseHistory")), 0);
}
