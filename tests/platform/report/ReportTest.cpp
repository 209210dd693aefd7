/*
 * Exercises Report end to end against a FakeConnection. Templates are opened from the source
 * tree's Reports folder or written into a temporary directory, given parameter values, and run so
 * that their statements reach the fake. Results are checked through the text drawn on each page,
 * PDF and XLS exports read back by outside tools, and printing. Helpers in the anonymous
 * namespaces build the sample rows, catch ReportError codes and read workbooks through Python's
 * xlrd. A report must be run before its pages or exports are asked for, and a field missing from
 * the data only throws once pages are laid out.
 */
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "support/FakeConnection.h"

#include "PageTexts.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainterPath>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>

namespace {

// Joins every text run drawn on the page, one per line, so tests can search a whole page with
// contains().
QString pageText(const Report& r, int page)
{
    QStringList texts;
    for (const DrawnText& d : drawnPage(r, page, 72))
        texts << d.text;
    return texts.join(QLatin1Char('\n'));
}

// Runs of text on the page that lie over one another, as "first / second".
QStringList overlaps(const Report& r, int page, QStringList* texts = nullptr)
{
    const QList<DrawnText> drawn = drawnPage(r, page, 72);
    // Hands back the page's texts as well, so a caller can check overlaps and content from a
    // single drawing of the page.
    if (texts) {
        texts->clear();
        for (const DrawnText& d : drawn)
            *texts << d.text;
    }
    QStringList found;
    // Each pair is taken once, i before j, so an overlap is reported a single time, with the texts
    // in drawing order.
    for (int i = 0; i < drawn.size(); ++i) {
        for (int j = i + 1; j < drawn.size(); ++j) {
            // A pixel's touch between neighbours is no overlap.
            if (drawn[i].rect.adjusted(0.5, 0.5, -0.5, -0.5).intersects(drawn[j].rect.adjusted(0.5, 0.5, -0.5, -0.5)))
                found << drawn[i].text + QStringLiteral(" / ") + drawn[j].text;
        }
    }
    return found;
}

QString reportsDir()
{
    // Relies on QUELCARE_SOURCE_DIR expanding to a string literal, which literal concatenation
    // joins to "/Reports" before QStringLiteral sees it. The sample templates are therefore read
    // from the source tree.
    return QStringLiteral(QUELCARE_SOURCE_DIR "/Reports");
}

QString writeTemplate(const QTemporaryDir& dir, const QString& name, const QString& text)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    // Truncates any earlier file of the same name, so a loop can reuse one name, such as
    // Broken.rpt, for each case.
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(text.toUtf8());
    return path;
}

// Runs f and returns the code of the ReportError it throws, copying the description into message
// when one is given. Code(0) stands for "nothing thrown", so a test expecting a code fails when no
// error occurs. Exceptions of other types are not caught and reach the test.
ReportError::Code errorOf(const std::function<void()>& f, QString* message = nullptr)
{
    try {
        f();
    } catch (const ReportError& e) {
        if (message)
            *message = e.description();
        return e.code();
    }
    return ReportError::Code(0);
}

// Service rows for SampleGroups: departments in order, amounts with cents.
Recordset serviceRows(int perDepartment)
{
    const QStringList departments = {QStringLiteral("Medicine"), QStringLiteral("Pediatrics"),
                                     QStringLiteral("Surgery")};
    QList<QVariantList> rows;
    for (const QString& dep : departments) {
        for (int i = 0; i < perDepartment; ++i) {
            // The first row of each department carries accented letters, which later tests look
            // for on pages, in the PDF and in the workbook.
            const QString name = i == 0 ? QStringLiteral("PEÑA, José Niño") : QStringLiteral("PATIENT %1, Test").arg(i);
            // Hospital numbers count on across all departments from H100000, and dates cycle
            // through 1 to 28 March. Amounts rise by one from 1000.25, so 40 rows per department
            // sum to 40 x 1000.25 + (0 + ... + 39) = 40,010.00 + 780 = 40,790.00.
            rows.append({dep, name, QStringLiteral("H%1").arg(100000 + rows.size()),
                         QDateTime(QDate(2024, 3, 1 + i % 28), QTime(0, 0)), 1000.25 + i});
        }
    }
    return Recordset({QStringLiteral("Department"), QStringLiteral("PatientName"), QStringLiteral("HospNum"),
                      QStringLiteral("ServiceDate"), QStringLiteral("Amount")},
                     {}, rows);
}

std::unique_ptr<Report> runGroups(FakeConnection& db, int perDepartment)
{
    auto r = Report::open(reportsDir() + QStringLiteral("/SampleGroups.rpt"));
    // Values go in the order of the template's parameters: start date, end date, patient type as a
    // number, and the preparer's name as text.
    r->setParameterValues({QStringLiteral("03/01/2024"), QStringLiteral("03/31/2024"), 1, QStringLiteral("Ana Cruz")});
    r->setHospitalName(QStringLiteral("Ospital ng Santo Niño"));
    // Registers the fake's answer for the statement on tbServiceIncome before running, so the rows
    // above are what the report lays out. Callers check db.calls() for what was sent.
    db.answer("tbServiceIncome", serviceRows(perDepartment));
    r->run(db);
    return r;
}

} // namespace

TEST(ReportTemplate, SampleTemplatesOpenWithTheirFieldsInOrder)
{
    auto r = Report::open(reportsDir() + QStringLiteral("/SampleGroups.rpt"));
    // Field names, order and types come from the template. No field has a value until one is set.
    const auto fields = r->parameterFields();
    ASSERT_EQ(fields.size(), 4);
    EXPECT_EQ(fields[0].name, "StartDate");
    EXPECT_EQ(fields[0].type, ReportValueType::Date);
    EXPECT_EQ(fields[2].name, "PatientType");
    EXPECT_EQ(fields[2].type, ReportValueType::Number);
    EXPECT_EQ(fields[3].type, ReportValueType::Text);
    EXPECT_FALSE(fields[0].hasValue);
    EXPECT_EQ(r->title(), "Service Income by Department");
    EXPECT_EQ(r->pageLayout().pageSize().id(), QPageSize::Letter);

    auto form = Report::open(reportsDir() + QStringLiteral("/SampleForm.rpt"));
    // Subreport lookup ignores case, since "family" finds Family. An unknown name throws
    // NoSuchSubreport, and the message carries that name.
    EXPECT_EQ(form->subreportNames(), QStringList{"Family"});
    EXPECT_EQ(form->subreport("family").parameterCount(), 1);
    QString message;
    EXPECT_EQ(errorOf([&] { form->subreport("MedicalFee"); }, &message), ReportError::NoSuchSubreport);
    EXPECT_TRUE(message.contains("MedicalFee")) << message.toStdString();
}

TEST(ReportTemplate, MissingFileAndSyntaxErrorsNameTheFileAndLine)
{
    QString message;
    // A missing file and a directory given as the template both fail with CannotOpen, and the
    // message carries the path that was asked for.
    EXPECT_EQ(errorOf([&] { Report::open("/nowhere/Reports/ARR_New.rpt"); }, &message), ReportError::CannotOpen);
    EXPECT_TRUE(message.contains("/nowhere/Reports/ARR_New.rpt")) << message.toStdString();

    EXPECT_EQ(errorOf([&] { Report::open(reportsDir()); }, &message), ReportError::CannotOpen);
    EXPECT_TRUE(message.contains(reportsDir())) << message.toStdString();

    // Each broken template is paired with the line its error must cite and words its message must
    // contain. Lines count from 1, so in the "[tabel]" case the third line is blamed.
    struct Case { const char* text; int line; const char* words; };
    const Case cases[] = {
        {"; nothing but a comment\n", 1, "no sections"},
        {"title = x\n", 1, "section header"},
        {"[report]\ntitle = x\n[tabel]\n", 3, "unknown section [tabel]"},
        {"[report]\n\n  indented\n", 3, "continues nothing"},
        {"[report]\njust words\n", 2, "key = value"},
        {"[parameters]\nA = text\nB = money\n", 3, "unknown type"},
        {"[parameters]\nA = text\n[data main]\nsql = select * from t where a = ? and b = ?\nargs = A\n", 5, "2 \"?\" marker"},
        {"[parameters]\nA = text\n[data main]\ncall = QEL..sp_X\nargs = A, Nope\n", 5, "\"Nope\" is not a parameter"},
        {"[data main]\ncall = QEL..sp_X 'a'\n", 2, "procedure name alone"},
        {"[data main]\nsql = select 1\n[table]\ncolumn = A\ntotal = B | sum\n", 5, "no column shows \"B\""},
        {"[data main]\nsql = select 1\n[table]\ncolumn = {A | x\n", 4, "missing }"},
        {"[report]\npage = A5\n", 2, "unknown page setting"},
        {"[report]\n[subreport S]\n[text]\ntext = a\n", 2, "without [end subreport]"},
        {"[text]\nblink = hello\n", 2, "unknown text style"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString path = writeTemplate(dir, "Broken.rpt", QString::fromUtf8(c.text));
        // Every case must fail as SyntaxError, naming the file path and "line N:" as well as the
        // words.
        EXPECT_EQ(errorOf([&] { Report::open(path); }, &message), ReportError::SyntaxError);
        EXPECT_TRUE(message.contains(path)) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("line %1:").arg(c.line))) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.words))) << message.toStdString();
    }
}

TEST(ReportTemplate, PageSizesAndOrientations)
{
    // Sizes are in points, 72 per inch: Letter's 8.5 x 11 inches gives 612 x 792, and landscape
    // swaps them. Orientation words ignore case, and a bare "A4" is portrait.
    struct Case { const char* page; double width; double height; };
    const Case cases[] = {
        {"Letter portrait", 612, 792}, {"Letter landscape", 792, 612}, {"A4", 595, 842},
        {"legal LANDSCAPE", 1008, 612},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        auto r = Report::open(writeTemplate(dir, "Page.rpt", QStringLiteral("[report]\npage = %1\n").arg(c.page)));
        // Half a point of slack covers A4, whose 210 mm width is about 595.3 points rather than a
        // whole number.
        EXPECT_NEAR(r->pageSizePoints().width(), c.width, 0.5);
        EXPECT_NEAR(r->pageSizePoints().height(), c.height, 0.5);
        EXPECT_NEAR(r->pageLayout().fullRect(QPageLayout::Point).width(), c.width, 0.5);
    }
}

TEST(ReportTemplate, FindsAFileNamedInAnotherCaseOrWithBackslashes)
{
    QTemporaryDir dir;
    writeTemplate(dir, "ER_Census_Report_new.rpt", "[report]\ntitle = ER Census\n");
    // The file on disk ends in lower-case ".rpt", yet both the upper-case extension and a
    // backslash separator still find it.
    EXPECT_EQ(Report::open(dir.filePath("ER_Census_Report_new.RPT"))->title(), "ER Census");
    EXPECT_EQ(Report::open(dir.path() + "\\ER_Census_Report_new.rpt")->title(), "ER Census");
}

TEST(ReportParameters, ValuesReachTheStatementsByPositionAsBoundValues)
{
    QTemporaryDir dir;
    const QString two = writeTemplate(dir, "Two.rpt",
        "[parameters]\nHospNum = text\nIDNum = text\n"
        "[data main]\ncall = QEL..sp_QEL_ReprintARR\nargs = HospNum, IDNum, 'N', 4\n");
    const QString three = writeTemplate(dir, "Three.rpt",
        "[parameters]\nStartDate = date\nEndDate = date\nPatientType = number\n"
        "[data main]\nsql = select * from QEL..tbQELAssessment\n"
        "      where AssessDate between ? and ? and PatientType = ? and Note <> 'a?b'\n"
        "args = StartDate, EndDate, PatientType\n");

    // bound is what the fake must receive, in statement order. It is null where a parameter has no
    // value, literals such as 'N' and 4 pass through, and text is converted to the parameter's
    // type.
    struct Case {
        QString path;
        QVariantList values;
        QVariantList bound;
        bool isCall;
    };
    const QVariant null;
    // With no values, nulls are bound. A third value beyond Two.rpt's two parameters is dropped,
    // and one value leaves the later dates null. "03/31/2024 14:07:00" becomes a date time and "3"
    // a number. The "?" inside 'a?b' is quoted, so Three.rpt counts three markers for its three
    // args.
    const Case cases[] = {
        {two, {}, {null, null, "N", 4}, true},
        {two, {"12345", "A-1", "extra"}, {"12345", "A-1", "N", 4}, true},
        {three, {"03/05/2024"}, {QDate(2024, 3, 5), null, null}, false},
        {three, {QDate(2024, 3, 1), "03/31/2024 14:07:00", "3"},
         {QDate(2024, 3, 1), QDateTime(QDate(2024, 3, 31), QTime(14, 7)), 3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString() + " with " + std::to_string(c.values.size()) + " value(s)");
        auto r = Report::open(c.path);
        r->setParameterValues(c.values);
        FakeConnection db;
        r->run(db);
        ASSERT_EQ(db.calls().size(), 1);
        const Sql& s = db.calls()[0].sql;
        EXPECT_EQ(s.isCall(), c.isCall);
        // Values travel as bound parameters, so the hospital number must never appear in the
        // statement text itself.
        EXPECT_FALSE(s.text.contains("12345"));
        ASSERT_EQ(s.values.size(), c.bound.size());
        for (int i = 0; i < c.bound.size(); ++i) {
            // Nullness is checked at every position; the value itself is compared only where one
            // is expected.
            EXPECT_EQ(s.values[i].isNull(), c.bound[i].isNull()) << "value " << i;
            if (!c.bound[i].isNull()) {
                EXPECT_EQ(s.values[i], c.bound[i]) << "value " << i << ": " << s.values[i].toString().toStdString();
            }
        }
    }

    auto r = Report::open(three);
    QString message;
    // A date parameter rejects text it cannot read, and the message names the parameter. "four"
    // fails the number parameter, and index 3 lies past Three.rpt's three parameters.
    EXPECT_EQ(errorOf([&] { r->setParameterValue(0, "not a date"); }, &message), ReportError::BadParameter);
    EXPECT_TRUE(message.contains("StartDate")) << message.toStdString();
    EXPECT_EQ(errorOf([&] { r->setParameterValue(2, "four"); }), ReportError::BadParameter);
    EXPECT_EQ(errorOf([&] { r->setParameterValue(3, 1); }), ReportError::BadParameter);
}

TEST(ReportParameters, SubreportsTakeTheirOwnValues)
{
    auto r = Report::open(reportsDir() + QStringLiteral("/SampleForm.rpt"));
    // The main report takes five values but binds only the first two to its call, while Family
    // binds only its first value. Each report keeps its own log-on info, so setting Family's user
    // leaves the main report's user unchanged.
    r->setParameterValues({"0012345", "778899", "Ana Cruz", "LIC-0042", ""});
    r->subreport("Family").setParameterValues({"0012345-F", "ignored"});
    r->setLogOnInfo({"HOSP-SQL", "QEL", "msw01"});
    r->subreport("Family").setLogOnInfo({"HOSP-SQL", "QEL", "sa"});
    FakeConnection db;
    r->run(db);
    // One call fetches the main data and one fetches the subreport's rows, in that order.
    ASSERT_EQ(db.calls().size(), 2);
    EXPECT_EQ(db.calls()[0].sql.text, "QEL..sp_QEL_ReprintARR");
    EXPECT_EQ(db.calls()[0].sql.values, (QVariantList{"0012345", "778899"}));
    EXPECT_TRUE(db.calls()[1].sql.text.contains("tbQELFamily"));
    EXPECT_EQ(db.calls()[1].sql.values, QVariantList{"0012345-F"});
    EXPECT_EQ(r->subreport("Family").logOnInfo().user, "sa");
    EXPECT_EQ(r->logOnInfo().user, "msw01");
}

TEST(ReportRendering, GroupedReportPaginatesWithGroupAndReportTotals)
{
    FakeConnection db;
    auto r = runGroups(db, 40);
    ASSERT_EQ(db.calls().size(), 1);
    // Text dates reach the statement as QDate values and the patient type as a number.
    EXPECT_EQ(db.calls()[0].sql.values, (QVariantList{QDate(2024, 3, 1), QDate(2024, 3, 31), 1}));

    // 120 rows and 3 groups do not fit one Letter page.
    const int pages = r->pageCount();
    ASSERT_GE(pages, 3);
    QStringList text;
    for (int i = 0; i < pages; ++i)
        text.append(pageText(*r, i));

    EXPECT_TRUE(text[0].contains("Ospital ng Santo Niño"));
    EXPECT_TRUE(text[0].contains("Service Income by Department"));
    EXPECT_TRUE(text[0].contains("For the period 03/01/2024 to 03/31/2024"));
    EXPECT_TRUE(text[0].contains(QStringLiteral("Page 1 of %1").arg(pages)));
    EXPECT_TRUE(text[0].contains("PEÑA, José Niño"));
    EXPECT_TRUE(text[0].contains("03/01/2024"));
    EXPECT_TRUE(text[0].contains("1,000.25"));
    // A continued table repeats its column captions.
    EXPECT_TRUE(text[1].contains("Patient Name"));
    EXPECT_TRUE(text[1].contains(QStringLiteral("Page 2 of %1").arg(pages)));

    // Each group: 40 x 1000.25 + (0 + ... + 39) = 40,790.00
    const QString all = text.join('\n');
    for (const char* dep : {"Medicine", "Pediatrics", "Surgery"}) {
        EXPECT_TRUE(all.contains(QStringLiteral("Department: %1").arg(dep)));
        EXPECT_TRUE(all.contains(QStringLiteral("Total for %1 (40 services)").arg(dep)));
    }
    // Three groups with equal sums give three 40,790.00 lines. The grand total is 3 x 40,790.00 =
    // 122,370.00 over 120 services, and the preparer's line closes the last page.
    EXPECT_EQ(all.count("40,790.00"), 3);
    EXPECT_TRUE(text.last().contains("Grand Total (120 services)"));
    EXPECT_TRUE(text.last().contains("122,370.00"));
    EXPECT_TRUE(text.last().contains("120"));
    EXPECT_TRUE(text.last().contains("Ana Cruz"));
    EXPECT_TRUE(text.last().contains("Prepared by"));
}

TEST(ReportRendering, FormShowsLabelValueBlocksSubreportAndEmptyFields)
{
    auto r = Report::open(reportsDir() + QStringLiteral("/SampleForm.rpt"));
    // Only four values are given here, so the fifth parameter stays unset.
    r->setParameterValues({"0012345", "778899", "Ana Cruz", "LIC-0042"});
    r->subreport("Family").setParameterValues({"0012345"});
    r->setHospitalName("Ospital ng Santo Niño");
    FakeConnection db;
    // The fake is answered by the procedure name for the main record and by the table name for
    // Family. The second family row has a null income.
    db.answer("QEL..sp_QEL_ReprintARR",
              Recordset({"LastName", "FirstName", "MiddleName", "HospNum", "IDNum", "BirthDate", "Address",
                         "Classification", "Assessment"},
                        {},
                        {{"DELA CRUZ", "Juan", "Santos", "0012345", "778899", QDate(1980, 3, 5),
                          "12 Mabini St., Quezon City", "C2",
                          "Patient lives with his wife and three children; the family's income is irregular."}}));
    db.answer("tbQELFamily", Recordset({"Name", "Relation", "Age", "Income"}, {},
                                       {{"Maria Dela Cruz", "Wife", 40, 8000.0}, {"Ñino Dela Cruz", "Son", 12, QVariant()}}));
    r->run(db);
    ASSERT_EQ(r->pageCount(), 1);
    const QString page = pageText(*r, 0);
    // BirthDate prints in long form as "March 5, 1980", and the patient name joins last, first and
    // middle names with a comma after the last.
    for (const char* s : {"Assessment and Referral Record", "Patient Name:", "DELA CRUZ, Juan Santos",
                          "Date of Birth:", "March 5, 1980", "Classification:", "III. Family Composition",
                          "Ñino Dela Cruz", "Total Family Income", "8,000.00", "Prepared by", "Ana Cruz",
                          "License No. LIC-0042", "Remarks:"}) {
        EXPECT_TRUE(page.contains(QString::fromUtf8(s))) << s;
    }

    // Without rows the form still prints, its fields empty.
    const QStringList recordColumns{"LastName", "FirstName", "MiddleName", "HospNum", "IDNum", "BirthDate", "Address",
                                    "Classification", "Assessment"};
    // Running again re-renders the same report. The test relies on these empty answers taking the
    // place of the earlier ones, since the old name must be gone.
    db.answer("QEL..sp_QEL_ReprintARR", Recordset(recordColumns, {}, {}));
    db.answer("tbQELFamily", Recordset({"Name", "Relation", "Age", "Income"}, {}, {}));
    r->run(db);
    const QString empty = pageText(*r, 0);
    EXPECT_TRUE(empty.contains("Patient Name:"));
    EXPECT_FALSE(empty.contains("DELA CRUZ"));
    EXPECT_TRUE(empty.contains("No family members recorded."));

    // A field the data lacks is a template error naming the field and what the data has, not a blank.
    db.answer("QEL..sp_QEL_ReprintARR", Recordset(recordColumns.mid(0, 3), {}, {{"DELA CRUZ", "Juan", "Santos"}}));
    // run() itself succeeds; the missing field only surfaces when pages are laid out, which
    // pageCount() triggers.
    r->run(db);
    try {
        r->pageCount();
        ADD_FAILURE() << "no error for a field the data lacks";
    } catch (const ReportError& e) {
        EXPECT_EQ(e.code(), ReportError::NoSuchField);
        EXPECT_TRUE(e.description().contains("SampleForm.rpt")) << e.description().toStdString();
        // Which missing field is reported is not pinned down, so any of the six is accepted. The
        // columns the data does have must follow, comma-separated, in order.
        EXPECT_TRUE(e.description().contains("\"HospNum\"") || e.description().contains("\"BirthDate\"")
                    || e.description().contains("\"Address\"") || e.description().contains("\"Classification\"")
                    || e.description().contains("\"IDNum\"") || e.description().contains("\"Assessment\""))
            << e.description().toStdString();
        EXPECT_TRUE(e.description().contains("LastName, FirstName, MiddleName"));
    }
}

TEST(ReportRendering, PagesAskedForBeforeTheDataIsFetchedFail)
{
    auto r = Report::open(reportsDir() + QStringLiteral("/SampleGroups.rpt"));
    // Both the pages and the exports need fetched data, so each throws NotRun until run() has been
    // called.
    EXPECT_EQ(errorOf([&] { r->pageCount(); }), ReportError::NotRun);
    EXPECT_EQ(errorOf([&] { r->exportXls(QDir::temp().filePath("never.xls")); }), ReportError::NotRun);
}

namespace {

QString python()
{
    // The system's interpreter carries the distribution's xlrd.
    return QFileInfo::exists("/usr/bin/python3") ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
}

// Reads a workbook with xlrd: per sheet, rows of [type, value, format].
QJsonArray readXls(const QString& path)
{
    // Each cell becomes [type, value, format]. Dates come back as mm/dd/yyyy text so tests compare
    // them as strings, and formatting_info=True is what lets xlrd report each cell's number
    // format.
    const char* script = R"PY(
import json, sys, xlrd
book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
out = []
for sh in book.sheets():
    rows = []
    for r in range(sh.nrows):
        row = []
        for c in range(sh.ncols):
            cell = sh.cell(r, c)
            fmt = book.format_map[book.xf_list[cell.xf_index].format_key].format_str
            if cell.ctype == xlrd.XL_CELL_DATE:
                y, m, d = xlrd.xldate_as_tuple(cell.value, book.datemode)[:3]
                row.append(["date", "%02d/%02d/%04d" % (m, d, y), fmt])
            elif cell.ctype == xlrd.XL_CELL_NUMBER:
                row.append(["number", cell.value, fmt])
            elif cell.ctype == xlrd.XL_CELL_TEXT:
                row.append(["text", cell.value, fmt])
            else:
                row.append(["empty", "", fmt])
        rows.append(row)
    out.append({"name": sh.name, "rows": rows})
sys.stdout.write(json.dumps(out))
)PY";
    QProcess p;
    // The script goes in through -c, and the workbook path becomes its sys.argv[1].
    p.start(python(), {"-c", QString::fromUtf8(script), path});
    // Waits up to a minute. A non-zero exit fails the test with the script's stderr, and output
    // that is not JSON yields an empty array.
    p.waitForFinished(60000);
    const QByteArray out = p.readAllStandardOutput();
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(out).array();
}

} // namespace

TEST(ReportExport, XlsReadsBackWithTheReportsRows)
{
    FakeConnection db;
    auto r = runGroups(db, 3);
    QTemporaryDir dir;
    // The folders in this path do not exist yet, so exportXls must create them.
    const QString path = dir.filePath("Exported/Payables/Service Income-03-05-2024-1407.xls");
    r->exportXls(path);
    ASSERT_TRUE(QFileInfo::exists(path));

    const QJsonArray sheets = readXls(path);
    ASSERT_EQ(sheets.size(), 1);
    const QJsonArray rows = sheets[0].toObject()["rows"].toArray();
    auto cell = [&](int row, int col) { return rows[row].toArray()[col].toArray(); };
    auto textAt = [&](int row, int col) { return cell(row, col)[1].toString(); };

    EXPECT_EQ(textAt(0, 0), "Ospital ng Santo Niño");
    EXPECT_EQ(textAt(1, 0), "Service Income by Department");
    EXPECT_EQ(textAt(2, 0), "For the period 03/01/2024 to 03/31/2024");
    // Then a blank row, the captions, the first group and its rows.
    EXPECT_EQ(textAt(4, 0), "Patient Name");
    EXPECT_EQ(textAt(4, 3), "Amount");
    // Row 5 is the first group header, rows 6 to 8 hold its three services, and row 9 holds its
    // footer. The amounts are 1000.25, 1001.25 and 1002.25, summing to 3003.75.
    EXPECT_EQ(textAt(5, 0), "Department: Medicine");
    EXPECT_EQ(cell(6, 0)[0].toString(), "text");
    EXPECT_EQ(textAt(6, 0), "PEÑA, José Niño");
    EXPECT_EQ(textAt(6, 1), "H100000");
    EXPECT_EQ(cell(6, 2)[0].toString(), "date");
    EXPECT_EQ(textAt(6, 2), "03/01/2024");
    EXPECT_EQ(cell(6, 3)[0].toString(), "number");
    EXPECT_DOUBLE_EQ(cell(6, 3)[1].toDouble(), 1000.25);
    // Amounts carry their number format into the workbook, not just their value.
    EXPECT_EQ(cell(6, 3)[2].toString(), "##,###,###,##0.00");
    EXPECT_DOUBLE_EQ(cell(8, 3)[1].toDouble(), 1002.25);
    // Group footer: label, count under Hospital No., sum under Amount.
    EXPECT_EQ(textAt(9, 0), "Total for Medicine (3 services)");
    EXPECT_DOUBLE_EQ(cell(9, 1)[1].toDouble(), 3);
    EXPECT_DOUBLE_EQ(cell(9, 3)[1].toDouble(), 3003.75);
    EXPECT_EQ(textAt(10, 0), "Department: Pediatrics");
    // Report total after the last group.
    const int grand = 4 + 1 + 3 * 5;
    EXPECT_EQ(textAt(grand, 0), "Grand Total (9 services)");
    EXPECT_DOUBLE_EQ(cell(grand, 1)[1].toDouble(), 9);
    EXPECT_DOUBLE_EQ(cell(grand, 3)[1].toDouble(), 9011.25);
    // One row is left between the grand total and the preparer's name, which comes before its
    // caption.
    EXPECT_EQ(textAt(grand + 2, 0), "Ana Cruz");
    EXPECT_EQ(textAt(grand + 3, 0), "Prepared by");
}

TEST(ReportExport, FailuresThrowNamingTheFile)
{
    FakeConnection db;
    auto r = runGroups(db, 1);
    QTemporaryDir dir;
    // A plain file named as a folder makes any path under it impossible to create. Both exports
    // must therefore throw ExportFailed, naming the full path they were given.
    const QString blocker = writeTemplate(dir, "plain-file", "x");
    QString message;
    EXPECT_EQ(errorOf([&] { r->exportXls(blocker + "/report.xls"); }, &message), ReportError::ExportFailed);
    EXPECT_TRUE(message.contains(blocker + "/report.xls")) << message.toStdString();
    EXPECT_EQ(errorOf([&] { r->exportPdf(blocker + "/report.pdf"); }, &message), ReportError::ExportFailed);
    EXPECT_TRUE(message.contains(blocker + "/report.pdf")) << message.toStdString();
}

TEST(ReportExport, PdfHoldsRealText)
{
    FakeConnection db;
    auto r = runGroups(db, 40);
    QTemporaryDir dir;
    const QString path = dir.filePath("out/Service Income.pdf");
    r->exportPdf(path);
    QProcess p;
    // pdftotext writes to stdout ("-") and ends each page with a form feed, so the count of "\f"
    // equals the page count. Finding the words at all shows the PDF holds text rather than
    // pictures of it.
    p.start("pdftotext", {"-layout", path, "-"});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains("Ospital ng Santo Niño"));
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of %1").arg(r->pageCount())));
    // With %1 used twice, this matches the last page's "Page N of N".
    EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %1").arg(r->pageCount())));
    EXPECT_TRUE(text.contains("PEÑA, José Niño"));
    EXPECT_TRUE(text.contains("122,370.00"));
    EXPECT_EQ(text.count("\f"), r->pageCount());
}

TEST(ReportExport, LongReportsGoOnInAnotherSheet)
{
    FakeConnection db;
    auto r = Report::open(reportsDir() + QStringLiteral("/SampleGroups.rpt"));
    // The answer is built by a function of the statement and returns 66,000 rows, more than one
    // sheet of the .xls format's 65,536 rows can hold.
    db.answer("tbServiceIncome", [](const Sql&) {
        QList<QVariantList> rows;
        for (int i = 0; i < 66000; ++i)
            rows.append({"Medicine", QStringLiteral("P %1").arg(i), "H", QDate(2024, 3, 1), 1.5});
        return Recordset({"Department", "PatientName", "HospNum", "ServiceDate", "Amount"}, {}, rows);
    });
    r->run(db);
    QTemporaryDir dir;
    r->exportXls(dir.filePath("long.xls"));
    const QJsonArray sheets = readXls(dir.filePath("long.xls"));
    ASSERT_EQ(sheets.size(), 2);
    const QJsonArray first = sheets[0].toObject()["rows"].toArray();
    const QJsonArray second = sheets[1].toObject()["rows"].toArray();
    // The first sheet fills all 65,536 rows. With P 0 on row 5, its last row, 65,535, holds P
    // 65530.
    EXPECT_EQ(first.size(), 65536);
    // Title, subtitle, a blank row, captions and the group: P 0 is row 5.
    EXPECT_EQ(first.last().toArray()[0].toArray()[1].toString(), "P 65530");
    // The next sheet repeats the captions on row 0, and P 65531 to P 65999 fill rows 1 to 469. The
    // group footer follows on row 470, then the grand total on row 471 with 66,000 x 1.5 = 99,000.
    EXPECT_EQ(second[0].toArray()[0].toArray()[1].toString(), "Patient Name");
    EXPECT_EQ(second[1].toArray()[0].toArray()[1].toString(), "P 65531");
    EXPECT_EQ(second[470].toArray()[0].toArray()[1].toString(), "Total for Medicine (66000 services)");
    EXPECT_DOUBLE_EQ(second[471].toArray()[3].toArray()[1].toDouble(), 99000);
}

TEST(ReportPrinting, PrinterPreviewAndPdfShareThePages)
{
    FakeConnection db;
    auto r = runGroups(db, 40);
    QTemporaryDir dir;
    const QString path = dir.filePath("printed.pdf");
    // The same print() drives a printer and the preview. The PDF's page count from pdfinfo, the
    // preview's count and pageCount() must therefore agree, and the PDF page must be Letter at 612
    // x 792 points.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    r->print(printer);

    QProcess info;
    info.start("pdfinfo", {path});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(r->pageCount())))) << out.toStdString();
    EXPECT_TRUE(out.contains("612 x 792 pts")) << out.toStdString();

    QPrinter previewPrinter;
    previewPrinter.setOutputFormat(QPrinter::PdfFormat);
    QPrintPreviewWidget preview(&previewPrinter);
    // updatePreview() emits paintRequested, which prints the report onto the preview's own
    // printer.
    QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, [&](QPrinter* p) { r->print(*p); });
    preview.updatePreview();
    EXPECT_EQ(preview.pageCount(), r->pageCount());
}

TEST(ReportRendering, AGroupFooterLongerThanItsRoomGoesOnBelowItsTotals)
{
    // The psychosocial tool report counts under Hospital No., two narrow
    // columns after the footer's label starts.
    FakeConnection db;
    auto r = Report::open(reportsDir() + QStringLiteral("/PsychosocialToolReport.rpt"));
    r->setParameterValues({QStringLiteral("06/01/2024"), QStringLiteral("06/30/2024"), 1,
                           QStringLiteral("Ospital ng Santo Niño"), QStringLiteral("Rizal Avenue, Santa Cruz, Manila"),
                           QStringLiteral("MSWD Psychosocial Tool Report")});
    QList<QVariantList> rows;
    // Twelve services sit under one worker, with long names, categories and remarks, so the
    // footer's label runs past the narrow columns where the count is placed.
    for (int i = 0; i < 12; ++i)
        rows.append({QStringLiteral("Social worker: DIMAANO, ROSARIO"), QStringLiteral("Total for DIMAANO, ROSARIO"),
                     QDateTime(QDate(2024, 6, 1 + i), QTime(9, 30)),
                     QStringLiteral("24%1").arg(1000 + i), QStringLiteral("0900%1").arg(1000 + i),
                     QStringLiteral("DELA CRUZ-MACARAEG, MARIA CONCEPCION"), QStringLiteral("F"), 45,
                     QStringLiteral("C3"), QStringLiteral("FINANCIALLY INCAPABLE, CHRONIC ILLNESS"),
                     QStringLiteral("Family interviewed; referred to the charity ward for continued care.")});
    db.answer("tbQELAssessmentReferral",
              Recordset({"WorkerGroup", "WorkerTotal", "AssessDate", "IDNum", "HospNum", "PatientName", "Sex", "Age", "ClassCode",
                         "CaseCategory", "Remarks"},
                        {}, rows));
    r->run(db);
    ASSERT_GE(r->pageCount(), 1);
    QStringList all;
    for (int page = 0; page < r->pageCount(); ++page) {
        QStringList texts;
        // No two text runs may overlap on any page. The texts are kept so the footer label and its
        // count can be checked afterwards.
        EXPECT_EQ(overlaps(*r, page, &texts), QStringList{}) << "page " << page + 1;
        all << texts;
    }
    const QString joined = all.join(QLatin1Char(' '));
    EXPECT_TRUE(joined.contains(QStringLiteral("Total for DIMAANO, ROSARIO"))) << joined.toStdString();
    // QStringList::contains matches whole entries, so the count "12" must be a text run of its
    // own, not part of the label.
    EXPECT_TRUE(all.contains(QStringLiteral("12")));
}

// A count line is printed with its rows whether or not the table sums a
// column, on the page and in the workbook; "grand total = no" still keeps the
// table's own line off where its groups count unlike things.
TEST(ReportRendering, CountLinesPrintWithoutSums)
{
    const QString head = QStringLiteral("[data main]\nsql = select Ward, PatientName from tbCensus\n[table]\n");
    const struct {
        const char* table;
        QStringList lines;     // printed and exported, in order
        QStringList notThere;  // neither printed nor exported
    } cases[] = {
        {"column = PatientName | Patient\ntotal label = Census: {RecordCount} patients\n",
         {"Census: 3 patients"}, {}},
        {"group = Ward | Ward {Ward} | {Ward}: {RecordCount}\ncolumn = PatientName | Patient\n"
         "total label = Census: {RecordCount} patients\n",
         {"A: 2", "B: 1", "Census: 3 patients"}, {}},
        {"group = Ward | Ward {Ward} | {Ward}: {RecordCount}\ncolumn = PatientName | Patient\n"
         "total label = Census: {RecordCount} patients\ngrand total = no\n",
         {"A: 2", "B: 1"}, {"Census: 3 patients"}},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        FakeConnection db;
        db.answer("tbCensus", Recordset({"Ward", "PatientName"}, {},
                                        {{"A", "CRUZ, ANA"}, {"A", "REYES, JOSE"}, {"B", "SANTOS, LIZA"}}));
        // Each case overwrites the same census.rpt and census.xls, so files from one case never
        // survive into the next.
        auto r = Report::open(writeTemplate(dir, "census.rpt", head + QLatin1String(c.table)));
        r->run(db);
        const QString path = dir.filePath("census.xls");
        r->exportXls(path);
        QStringList exported;
        // Only the first cell of each row is collected, which is where the count lines are
        // written.
        for (const auto& sheet : readXls(path)) {
            for (const auto& row : sheet.toObject()["rows"].toArray())
                exported << row.toArray()[0].toArray()[1].toString();
        }
        // Page lines come from the same drawing the other page checks use, so printed and exported
        // text are compared line for line.
        const QStringList printed = printedLines(*r);
        for (const QString& line : c.lines) {
            EXPECT_TRUE(printed.contains(line)) << line.toStdString() << " not in:\n" << printed.join('\n').toStdString();
            EXPECT_TRUE(exported.contains(line)) << line.toStdString();
        }
        for (const QString& line : c.notThere) {
            EXPECT_FALSE(printed.contains(line)) << line.toStdString();
            EXPECT_FALSE(exported.contains(line)) << line.toStdString();
        }
    }
}
