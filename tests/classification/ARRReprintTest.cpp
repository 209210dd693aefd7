/*
 * Drives the reprint window and the RePrintARR menu command for one patient with two admissions.
 * SetUp adds a service admission 250002 and puts one record on each admission, the later one by
 * another worker. openReprint shows the form and wraps its window, and search types into the
 * search box and presses Return. print registers a handler, then clicks Print; the handler reads
 * the report viewer's caption and the global report's parameters, then closes the viewer. The
 * tests check the grid, the parameters that reach the viewer and that each opening starts over.
 */
#include "ARRTestSupport.h"

#include "classification/frmReprintARR.h"
#include "platform/ui/FlexGrid.h"
#include "shell/frmListPatient.h"

#include <QLineEdit>

namespace {

class ARRReprintTest : public ARRTest {
protected:
    void SetUp() override
    {
        ARRTest::SetUp();
        const Patient p = addClassifiedInPatient(false);
        addAdmission(QStringLiteral("250002"), p.hospNum, QStringLiteral("S"));
        // The 250002 record is three months newer, which is why the grid lists it first.
        for (const auto& [idNum, worker, when] : {std::tuple{"250001", "E0103", "2024-02-01 10:00:00.000"},
                                                  std::tuple{"250002", "E0105", "2024-05-01 10:00:00.000"}})
            exec(QStringLiteral("INSERT INTO QEL..tbQELAssessmentReferral (HospNum, IDNum, QELNum, ClassCode, "
                                "CaseCategory, Remarks, WorkerCode, AssessDate) VALUES ('09000001', ?, '2024-900001', "
                                "'C1', 'SOLO PARENT', 'Seen.', ?, ?)"),
                 {QLatin1String(idNum), QLatin1String(worker), QLatin1String(when)});
    }
    // Fetched through forms() on each call, so the tests can ask isLoaded after the form has
    // closed.
    frmReprintARR* reprint() { return forms().get<frmReprintARR>(); }
    WindowDriver openReprint()
    {
        reprint()->show();
        return WindowDriver(reprint()->window());
    }
    void search(WindowDriver& w, const QString& text)
    {
        w.type("txtSearch", text);
        w.key("txtSearch", Qt::Key_Return);
    }
    // Print, and what reached the viewer.
    QVariantList print(WindowDriver& w, QString* caption = nullptr)
    {
        QVariantList values;
        // The handler must be registered before the click. The viewer is modal, so click returns
        // only after the handler has closed it. That is also why values and caption, captured by
        // reference, are filled by the time click returns.
        ModalDriver driver;
        driver.onNextModal([&](ModalWindow& viewer) {
            if (caption)
                *caption = viewer.caption();
            // gReport is tested on each pass, so a null global report yields an empty list.
            for (int i = 0; gReport && i < gReport->parameterCount(); ++i)
                values.append(gReport->parameterValue(i));
            viewer.close();
        });
        w.click("btnPrint");
        return values;
    }
};

} // namespace

TEST_F(ARRReprintTest, SearchChooseAndPrint)
{
    WindowDriver w = openReprint();
    EXPECT_EQ(w.caption(), QStringLiteral("Quelcare "));
    // Lower case with blanks around it still finds the patient.
    search(w, QStringLiteral("  magbanua "));
    auto* grid = w.find<FlexGrid>("GridAssessment");
    ASSERT_EQ(grid->cols(), 11);
    EXPECT_EQ(grid->textMatrix(0, 4), QStringLiteral(" Patient Name "));
    EXPECT_TRUE(grid->isColumnHidden(10));
    // One header row plus one row per record.
    ASSERT_EQ(grid->rows(), 3);
    // The latest record first.
    EXPECT_EQ(grid->textMatrix(1, 2), QStringLiteral("250002"));
    EXPECT_EQ(grid->textMatrix(1, 4), QStringLiteral("MAGBANUA, ROSALINDA CRUZ"));
    // Row 2 is the older 250001 record, whose worker code is E0103.
    EXPECT_EQ(grid->textMatrix(2, 9), QStringLiteral("JOCELYN M. VILLANUEVA"));

    // Picks the row whose cell reads 250001.
    w.clickItem("GridAssessment", QStringLiteral("250001"));
    // A search that finds nothing leaves the rows and the choice alone.
    search(w, QStringLiteral("NOBODY"));
    EXPECT_EQ(grid->rows(), 3);
    QString caption;
    const QVariantList values = print(w, &caption);
    EXPECT_EQ(caption, QStringLiteral("Assessment and Referal report"));
    // Five values, the shape the report takes: hospital number, the chosen admission, that
    // record's worker name and licence, then a blank.
    EXPECT_EQ(values, (QVariantList{QStringLiteral("09000001"), QStringLiteral("250001"),
                                    QStringLiteral("JOCELYN M. VILLANUEVA"), QStringLiteral("0011234"), QString()}));
    // Printing unloads the form.
    EXPECT_FALSE(reprint()->isLoaded());
}

TEST_F(ARRReprintTest, PrintWantsAChosenRowAndEveryOpeningStartsAfresh)
{
    {
        // This block ends the first opening's message script and window driver before the form is
        // opened a second time.
        ScriptedMessages messages;
        WindowDriver w = openReprint();
        search(w, QStringLiteral("09000001"));
        w.click("btnPrint");
        // Print with no row chosen only warns, and the form stays loaded.
        EXPECT_EQ(messages.last().prompt, QStringLiteral("Please select the record to print."));
        EXPECT_TRUE(reprint()->isLoaded());
        // A double-click chooses a row just as a single click does.
        w.doubleClickItem("GridAssessment", QStringLiteral("250002"));
        EXPECT_EQ(print(w).value(1), QStringLiteral("250002"));
    }
    // The next opening starts from the current patient, with no row chosen.
    forms().get<frmListPatient>()->setHospNum(QStringLiteral("09000001"));
    ScriptedMessages messages;
    WindowDriver w = openReprint();
    // The search box is filled from the patient list's hospital number, and the grid is already
    // loaded before any search.
    EXPECT_EQ(w.text("txtSearch"), QStringLiteral("09000001"));
    EXPECT_EQ(w.rowCount("GridAssessment"), 2);
    w.click("btnPrint");
    EXPECT_EQ(messages.last().prompt, QStringLiteral("Please select the record to print."));
    w.click("btnClose");
    EXPECT_FALSE(reprint()->isLoaded());
}

TEST_F(ARRReprintTest, TheMenuCommandPrintsTheCurrentPatientOrOpensTheList)
{
    // With both HospNum and IDNUM set on the patient list, RePrintARR prints at once. The blanks
    // around both are trimmed, as the expected values show.
    auto* list = forms().get<frmListPatient>();
    list->setHospNum(QStringLiteral(" 09000001 "));
    list->setIDNUM(QStringLiteral("250001 "));
    QVariantList values;
    QString caption;
    {
        ModalDriver driver;
        driver.onNextModal([&](ModalWindow& viewer) {
            caption = viewer.caption();
            for (int i = 0; gReport && i < gReport->parameterCount(); ++i)
                values.append(gReport->parameterValue(i));
            viewer.close();
        });
        // Returns once the handler has closed the viewer. The block then drops this driver before
        // the next one is made.
        RePrintARR();
    }
    EXPECT_EQ(caption, QStringLiteral("Assessment and Referal report"));
    // The worker of the patient's latest record, the admission chosen in the list.
    EXPECT_EQ(values, (QVariantList{QStringLiteral("09000001"), QStringLiteral("250001"),
                                    QStringLiteral("KRISTINE D. LACSAMANA"), QStringLiteral("0015530"), QString()}));

    // Blanks only count as no patient: the list opens.
    list->setHospNum(QStringLiteral("   "));
    ModalDriver driver;
    // The reprint form is shown modally in place of the viewer. Its Close button is what lets
    // RePrintARR return.
    driver.onNextModal([](ModalWindow& w) {
        EXPECT_EQ(w.name(), QStringLiteral("frmReprintARR"));
        w.click("btnClose");
    });
    RePrintARR();
}
