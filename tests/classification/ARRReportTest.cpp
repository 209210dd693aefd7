/*
 * Checks two report definitions against a seeded database. SetUp adds a classified in-patient, two
 * assessment records on admission 250001 and one sponsor allocation. run opens a report from the
 * application's Reports folder, binds positional parameter values and runs it on the test server.
 * It returns the report so a test can read its named datasets, page count and PDF export. The form
 * test expects only the admission's latest record, and the transaction test expects both records.
 */
#include "ARRTestSupport.h"

#include "platform/report/Report.h"
#include "shell/AppPath.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace {

class ARRReportTest : public ARRTest {
protected:
    void SetUp() override
    {
        ARRTest::SetUp();
        addClassifiedInPatient(false);
        // Both rows share the admission and the case number. The C2 row is dated February and the
        // C1 row May, so the latest is C1. ServiceID holds service codes, each ended by a pipe.
        for (const auto& [idNum, cls, services, when] :
             {std::tuple{"250001", "C2", "1.1|", "2024-02-01 10:00:00.000"},
              std::tuple{"250001", "C1", "1.2.1|1.5|9.9|", "2024-05-01 10:00:00.000"}})
            exec(QStringLiteral("INSERT INTO QEL..tbQELAssessmentReferral (HospNum, IDNum, QELNum, ClassCode, "
                                "CaseCategory, ParentCategoryID, ReferringPartyID, Remarks, IntakeDate, ExpiryDate, "
                                "WorkerCode, IsPCSO, PCSOType, IsCDF, NC, Active, CaseStatus, ServiceID, AssessDate) "
                                "VALUES ('09000001', ?, '2024-900001', ?, 'SOLO PARENT', '05', '7', 'Seen.', "
                                "'2024-05-01', '2025-04-30', 'E0103', 1, 'G', 1, 1500, 'Y', 'N', ?, ?)"),
                 {QLatin1String(idNum), QLatin1String(cls), QLatin1String(services), QLatin1String(when)});
        // One allocation for the admission, which the form's sponsors dataset is expected to
        // return as its single row.
        exec(QStringLiteral("INSERT INTO BILLING..tbParsCDFAllocation (HospNum, IDNum, AccountNum, RefNum, "
                            "AllocatedFund, UtilizedFund, TransDate, Status) VALUES ('09000001', '250001', 'CDF-DSWD', "
                            "'GL-1', 10000, 2500, '2024-05-02', 'A')"));
    }
    // Values bind by position, in the order the report declares its parameters. The report is
    // handed back owned, so its datasets stay readable after run.
    std::unique_ptr<Report> run(const QString& file, const QVariantList& values)
    {
        auto report = Report::open(AppPath() + QStringLiteral("/Reports/") + file);
        report->setParameterValues(values);
        report->run(server_.db());
        return report;
    }
};

} // namespace

TEST_F(ARRReportTest, TheFormPrintsTheAdmissionsLatestRecord)
{
    // The parameters are hospital number, admission, a worker name and two blanks. The WorkerName
    // checked below differs from the name passed here, so that column follows the record's worker
    // code.
    auto report = run(QStringLiteral("ARR_New.rpt"), {QStringLiteral("09000001"), QStringLiteral("250001"),
                                                       QStringLiteral("MARIA LOURDES R. SANTOS"), QString(), QString()});
    const Recordset& record = report->data(QStringLiteral("record"));
    ASSERT_EQ(record.recordCount(), 1);
    EXPECT_EQ(record.text(QStringLiteral("PatientName")), QStringLiteral("MAGBANUA, ROSALINDA CRUZ"));
    EXPECT_EQ(record.text(QStringLiteral("ClassCode")), QStringLiteral("C1"));
    EXPECT_EQ(record.text(QStringLiteral("Classification")), QStringLiteral("SUBSIDIZED 1"));
    EXPECT_EQ(record.text(QStringLiteral("CategoryGroup")), QStringLiteral("SPECIAL GROUPS"));
    EXPECT_EQ(record.text(QStringLiteral("ReferringParty")), QStringLiteral("SOCIAL WELFARE OFFICE"));
    EXPECT_EQ(record.text(QStringLiteral("CaseStatus")), QStringLiteral("NEW CASE"));
    EXPECT_EQ(record.text(QStringLiteral("PCSO")), QStringLiteral("YES - GUARANTEE LETTER"));
    EXPECT_EQ(record.text(QStringLiteral("WorkerName")), QStringLiteral("JOCELYN M. VILLANUEVA"));
    EXPECT_EQ(record.text(QStringLiteral("WorkerLicence")), QStringLiteral("0011234"));
    EXPECT_EQ(record.dateTime(QStringLiteral("ExpiryDate")).date(), QDate(2025, 4, 30));
    const Recordset& services = report->data(QStringLiteral("services"));
    // The latest record stores three service codes, but two rows are expected, in this order.
    ASSERT_EQ(services.recordCount(), 2);
    EXPECT_EQ(services.rows()[0].value(1).toString(), QStringLiteral("CRISIS INTERVENTION"));
    EXPECT_EQ(services.rows()[1].value(1).toString(), QStringLiteral("DISCHARGE PLANNING"));
    EXPECT_EQ(report->data(QStringLiteral("sponsors")).recordCount(), 1);
    EXPECT_EQ(report->pageCount(), 1);

    // The temporary directory and the PDF in it are removed when the test ends. A size above 1000
    // bytes only shows that more than an empty file was written.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("arr.pdf"));
    report->exportPdf(pdf);
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
}

TEST_F(ARRReportTest, TheTransactionReportListsEverySave)
{
    // Only the hospital number is passed. The listing spans every record of the patient, oldest
    // first, as the C2-then-C1 order below shows.
    auto report = run(QStringLiteral("ARRTransactionReport.rpt"), {QStringLiteral("09000001")});
    const Recordset& rows = report->data(QStringLiteral("transactions"));
    ASSERT_EQ(rows.recordCount(), 2);
    EXPECT_EQ(rows.rows()[0].value(3).toString(), QStringLiteral("C2"));
    EXPECT_EQ(rows.rows()[1].value(3).toString(), QStringLiteral("C1"));
    EXPECT_EQ(report->data(QStringLiteral("patient")).text(QStringLiteral("QELNum")), QStringLiteral("2024-900001"));
    EXPECT_EQ(report->pageCount(), 1);
}
