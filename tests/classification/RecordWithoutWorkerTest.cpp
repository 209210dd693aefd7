/*
 * Saves an assessment record for an unclassified emergency-room service patient without picking a
 * social worker, then prints every report that names a record's worker. Each report must say in
 * words that no worker was named and who saved the record. SetUp picks the patient from the
 * server's data. saveWithoutWorker drives the modal ARR window through its fields and its save
 * prompt. printed runs a report command, answering the date dialog when it has one, and collects
 * every text run from the viewer's report. reprinted does the same for Re-Print ARR, and
 * expectNoEmptyName screens the collected runs.
 */
#include "ARRTestSupport.h"

#include "../platform/report/PageTexts.h"
#include "classification/frmReprintARR.h"
#include "reports/ReportCommands.h"
#include "shell/frmListPatient.h"

namespace {

// A record saved with no social worker picked, and every printout that names
// a record's worker.
class RecordWithoutWorker : public ARRTest {
protected:
    // The query excludes patients with a class number, a discount expiry or any referral already
    // on file, so the record saved later is the patient's only one; the lookups by HospNum alone
    // depend on that. Ordering by IdNum makes the pick repeatable.
    void SetUp() override
    {
        ARRTest::SetUp();
        // An emergency-room visit of an unclassified service patient.
        Recordset rs = server_.db().open(sql(QStringLiteral(
            "SELECT O.HospNum, O.IdNum FROM PATIENT_DATA..tbOutPatient O "
            "JOIN PATIENT_DATA..tbMaster M ON M.HospNum = O.HospNum "
            "WHERE O.OPDType = 'E' AND O.PatientType = 'S' AND M.QELNum IS NULL AND M.QELDiscountExpiry IS NULL "
            "AND NOT EXISTS (SELECT 1 FROM QEL..tbQELAssessmentReferral A WHERE A.HospNum = O.HospNum) "
            "ORDER BY O.IdNum LIMIT 1")));
        ASSERT_FALSE(rs.eof());
        hospNum = rs.text(QStringLiteral("HospNum"));
        idNum = rs.text(QStringLiteral("IdNum"));
        // The name in "Last, First" form, which every report page must contain.
        patient = scalar(QStringLiteral("SELECT LastName || ', ' || FirstName FROM PATIENT_DATA..tbMaster "
                                        "WHERE HospNum = ?"),
                         {hospNum})
                      .toString();
    }

    // The record saved as a user does, never touching the worker search.
    void saveWithoutWorker()
    {
        // Lives for the whole method so the prompt raised by the save can still be read after
        // showModal returns.
        ScriptedMessages messages;
        ModalDriver driver;
        // The Yes reply is queued before the save click so the confirmation box the save raises is
        // answered. The expiry is set a year ahead of today.
        driver.onNextModal([&](ModalWindow& w) {
            w.type("txtQELNum", QStringLiteral("2026-00888"));
            w.select("cboClassification", QStringLiteral("C2 -SUBSIDIZED 2"));
            w.select("cboReferring", QStringLiteral("2 -ATTENDING PHYSICIAN"));
            w.select("cboactive", QStringLiteral("NEW CASE"));
            w.clickItem("lstCategory", QStringLiteral("INTERNAL MEDICINE"));
            w.type("mskRange1", Workstation::usDate(today().addYears(1)));
            messages.reply(Msg::Yes);
            w.click("cmdSave");
            w.click("cmdClose");
        });
        // The ARR window takes its patient from these fields, so they must be set before it opens.
        arr()->HospNum = hospNum;
        arr()->IDNUM = idNum;
        arr()->showModal();
        // The last box must be the save's classification prompt, spelled as the program spells it,
        // which shows the save reached its confirmation.
        ASSERT_TRUE(messages.last().prompt.startsWith("Clasification for ")) << messages.last().prompt.toStdString();
    }

    // Runs a report command, the date dialog taken as it opens (today), and
    // hands back every text run of every page.
    QStringList printed(const char* item, bool dialog)
    {
        QStringList texts;
        ModalDriver driver;
        // Handlers are taken in the order windows open: the date dialog first, when the command
        // shows one, then the viewer.
        if (dialog)
            driver.onNextModal([](ModalWindow& w) { w.click("cmdEnter"); });
        driver.onNextModal([&](ModalWindow& viewer) {
            // With no report the texts stay empty, and the caller's ASSERT on an empty result
            // catches that.
            if (gReport)
                texts = pageTexts();
            viewer.close();
        });
        RunReportCommand(QString::fromLatin1(item));
        // Nothing pending means the dialog and the viewer both actually opened.
        EXPECT_EQ(driver.pending(), 0) << item;
        return texts;
    }
    // Re-Print ARR of the patient picked in the list, as its page shows it.
    QString reprinted()
    {
        QStringList texts;
        ModalDriver driver;
        driver.onNextModal([&](ModalWindow& viewer) {
            texts = pageTexts();
            viewer.close();
        });
        RePrintARR();
        // Checked on the separate runs, before they are joined, so a lone label run is still
        // visible.
        expectNoEmptyName(texts);
        return texts.join(QLatin1Char(' '));
    }
    static QStringList pageTexts()
    {
        QStringList texts;
        for (int page = 0; page < gReport->pageCount(); ++page)
            for (const DrawnText& t : drawnPage(*gReport, page))
                texts << t.text;
        return texts;
    }
    // No name left empty beside its label or comma.
    static void expectNoEmptyName(const QStringList& texts)
    {
        for (const QString& t : texts) {
            // A label run standing alone means the worker's name came out empty; a run starting
            // with a comma means "Last, First" was built from an empty last name.
            EXPECT_NE(t.trimmed(), QStringLiteral("Social worker:"));
            EXPECT_FALSE(t.trimmed().startsWith(QLatin1Char(','))) << t.toStdString();
        }
    }

    QString hospNum, idNum, patient;
};

} // namespace

TEST_F(RecordWithoutWorker, EveryReportSaysNoWorkerWasNamedAndWhoSavedIt)
{
    saveWithoutWorker();
    // What the save stores stays as it was: no worker, and the user who saved.
    EXPECT_EQ(scalar(QStringLiteral("SELECT ifnull(WorkerCode, '<null>') || '|' || UserID "
                                    "FROM QEL..tbQELAssessmentReferral WHERE HospNum = ?"),
                     {hospNum})
                  .toString(),
              QStringLiteral("|E0101"));
    // The first phrasing is for reports that group by worker, the second for reports that give the
    // worker in a column.
    const QString grouped = QStringLiteral("No social worker named (saved by SANTOS, MARIA LOURDES)");
    const QString cell = QStringLiteral("None named (saved by SANTOS, MARIA LOURDES)");

    struct Case {
        const char* item;
        bool dialog;
        QStringList wanted;  // texts that follow each other on the page
    };
    // The trailing blank on HospNum means the reports must still find the patient from padded
    // input.
    forms().get<frmListPatient>()->setHospNum(hospNum + QLatin1Char(' '));
    forms().get<frmListPatient>()->setIDNUM(idNum);
    // Only mnuTransaction prints without the date dialog.
    const Case cases[] = {
        {"mnuAssessment", true,
         {grouped, QStringLiteral("Assessments saved by SANTOS, MARIA LOURDES without a social worker: 1")}},
        {"mnuPsychosocial", true,
         {grouped, QStringLiteral("Total saved by SANTOS, MARIA LOURDES without a social worker")}},
        {"mnuDailyAssessment", true, {cell}},
        {"mnuTransaction", false, {cell}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const QStringList texts = printed(c.item, c.dialog);
        ASSERT_FALSE(texts.isEmpty());
        const QString page = texts.join(QLatin1Char(' '));
        for (const QString& wanted : c.wanted)
            EXPECT_TRUE(page.contains(wanted)) << page.toStdString();
        EXPECT_TRUE(page.contains(patient)) << page.toStdString();
        expectNoEmptyName(texts);
    }

    // Re-Print ARR: signed in words, with no licence line hanging from an empty name.
    const QString page = reprinted();
    EXPECT_TRUE(page.contains("None named (saved by MARIA LOURDES R. SANTOS)")) << page.toStdString();
    EXPECT_FALSE(page.contains("License No.")) << page.toStdString();
}

TEST_F(RecordWithoutWorker, ANamedWorkerSignsWithPositionAndLicence)
{
    saveWithoutWorker();
    // The worker is set straight in the table after the save, since the save itself leaves it
    // unset.
    exec(QStringLiteral("UPDATE QEL..tbQELAssessmentReferral SET WorkerCode = 'E0103' WHERE HospNum = ?"), {hospNum});
    forms().get<frmListPatient>()->setHospNum(hospNum);
    forms().get<frmListPatient>()->setIDNUM(idNum);
    const QString page = reprinted();
    EXPECT_TRUE(page.contains("JOCELYN M. VILLANUEVA")) << page.toStdString();
    EXPECT_TRUE(page.contains(", License No. 0011234")) << page.toStdString();
    EXPECT_FALSE(page.contains("None named")) << page.toStdString();

    const QStringList listed = printed("mnuAssessment", true);
    EXPECT_TRUE(listed.join(QLatin1Char(' ')).contains("Social worker: VILLANUEVA, JOCELYN"))
        << listed.join(QLatin1Char(' ')).toStdString();
}

TEST_F(RecordWithoutWorker, AnIntakeSheetWithoutAWorkerIsSignedInWords)
{
    // An intake sheet is written directly with an empty QELW and the logged-on user as UserID,
    // copying the name from the master record.
    exec(QStringLiteral("INSERT INTO QEL..tbQELIntakeSheet (HospNum, IDNum, LastName, FirstName, QELW, UserID) "
                        "SELECT HospNum, ?, LastName, FirstName, '', 'E0101' FROM PATIENT_DATA..tbMaster "
                        "WHERE HospNum = ?"),
         {idNum, hospNum});
    forms().get<frmListPatient>()->setHospNum(hospNum);
    forms().get<frmListPatient>()->setIDNUM(idNum);
    const QStringList texts = printed("mnuRePrintIntake", false);
    const QString page = texts.join(QLatin1Char(' '));
    EXPECT_TRUE(page.contains("None named (saved by MARIA LOURDES R. SANTOS)")) << page.toStdString();
    expectNoEmptyName(texts);
}
