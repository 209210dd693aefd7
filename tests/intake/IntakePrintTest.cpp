// The printed intake sheet (IntakeSheet-Final.rpt) against the window it is
// printed from: the same medical data, whole words in the family table,
// sections numbered in order, amounts in one form.
#include "IntakeTestSupport.h"

#include "platform/report/PageTexts.h"
#include "platform/report/Report.h"
#include "shell/AppPath.h"

#include <QRegularExpression>

using namespace intaketest;

namespace {

// print runs the report for one stay against the test database. allTexts stacks every page's drawn
// texts into one list, joined turns them into a single string, and top finds where a text is
// drawn, so tests can check content, order and position.
class IntakePrint : public IntakeSheetTest {
protected:
    std::unique_ptr<Report> print(const Visit& v)
    {
        // The report is read from the Reports folder under the application path.
        auto report = Report::open(AppPath() + QStringLiteral("/Reports/IntakeSheet-Final.rpt"));
        // The parameters are given in the report's order: hospital number, then visit number.
        report->setParameterValues({v.hospNum, v.idNum});
        report->run(db());
        return report;
    }
    static QList<DrawnText> allTexts(const Report& r)
    {
        QList<DrawnText> out;
        for (int page = 0; page < r.pageCount(); ++page) {
            for (DrawnText t : drawnPage(r, page)) {
                // Moving each page down by its index times 10000 keeps a later page's texts below
                // every earlier page's, as long as no page draws a text at 10000 or lower.
                // Comparisons of top across pages then hold.
                t.rect.translate(0, page * 10000.0);  // pages one under the other
                out.append(t);
            }
        }
        return out;
    }
    static QString joined(const QList<DrawnText>& texts)
    {
        QStringList s;
        for (const DrawnText& t : texts)
            s.append(t.text);
        // simplified() turns every run of blanks and line breaks into one space. A phrase drawn as
        // two pieces, such as "Chief Complaint:" and "FEVER", still reads "Chief Complaint:
        // FEVER".
        return s.join(QLatin1Char(' ')).simplified();
    }
    // The match is on containment, so "List of Expenses" is found inside a longer drawn text. The
    // first text in page order wins.
    static double top(const QList<DrawnText>& texts, const QString& text)
    {
        for (const DrawnText& t : texts) {
            if (t.text.contains(text))
                return t.rect.top();
        }
        // A missing text fails the test without stopping it. The 0 returned puts that heading at
        // the top of the first page.
        ADD_FAILURE() << "not printed: " << text.toStdString();
        return 0;
    }
};

} // namespace

TEST_F(IntakePrint, TheMedicalDataPrintedIsWhatTheSheetShows)
{
    // An admission's sheet shows the admitting history, whatever an older
    // save kept; a visit's sheet saved by the window keeps none of its own
    // and shows the visit's history, coded complaints first.
    const Visit admission = savedSheet(1);
    // The query picks an out-patient visit that has a coded second complaint and a diagnosis,
    // whose patient has no sheet yet. An empty result leaves idNum empty, which the assert
    // catches.
    const Visit visit = [&] {
        const QVariantList r = row(
            "SELECT O.HospNum, O.IdNum FROM PATIENT_DATA..tbOutPatient O "
            "JOIN PATIENT_DATA..tbOutPatientHistory H ON H.IDNum = O.IdNum "
            "WHERE O.OPDType = 'O' AND H.ChiefComplaintID2 IS NOT NULL AND ISNULL(H.AdmDiagnosis, '') <> '' "
            "AND O.HospNum NOT IN (SELECT HospNum FROM tbQELIntakeSheet) ORDER BY O.IdNum");
        return r.isEmpty() ? Visit{} : Visit{r[0].toString(), r[1].toString()};
    }();
    ASSERT_FALSE(visit.idNum.isEmpty());
    // The inserted sheet holds only the two keys, so it has no medical data of its own.
    run("INSERT INTO tbQELIntakeSheet (HospNum, IDNum) VALUES (?, ?)", {visit.hospNum, visit.idNum});

    // The admission is opened as patient type 0 and the visit as type 1.
    for (const auto& [stay, patientType] : {std::pair{admission, 0}, std::pair{visit, 1}}) {
        SCOPED_TRACE(stay.idNum.toStdString());
        pick(stay, patientType);
        WindowDriver w = open();
        const QString complaint = w.text("txtChiefComp");
        const QString diagnosis = w.text("txtDiagnosis");
        // The window is closed before printing, so only what is stored can reach the report.
        sheet()->unload();
        ASSERT_FALSE(complaint.isEmpty());
        ASSERT_FALSE(diagnosis.isEmpty());

        auto report = print(stay);
        const Recordset& data = report->data(QStringLiteral("sheet"));
        // The report's data must equal the window's text exactly.
        EXPECT_EQ(data.text(QStringLiteral("ChiefComplaint")), complaint);
        EXPECT_EQ(data.text(QStringLiteral("Diagnosis")), diagnosis);
        const QString page = joined(allTexts(*report));
        // The printed page is compared with the simplified text, because joined collapses every
        // line break the window text may hold.
        EXPECT_TRUE(page.contains(QStringLiteral("Chief Complaint: ") + complaint.simplified())) << page.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("Diagnosis: ") + diagnosis.simplified())) << page.toStdString();
    }
}

TEST_F(IntakePrint, AVisitsComplaintsJoinWithoutEmptyPartsOnTheWindowAndTheSheet)
{
    // A visit of a patient without a sheet: the window and the printout take
    // the complaints from the visit's history.
    const QVariantList r = row("SELECT O.HospNum, O.IdNum FROM PATIENT_DATA..tbOutPatient O "
                               "WHERE O.OPDType = 'O' AND O.HospNum NOT IN (SELECT HospNum FROM tbQELIntakeSheet) "
                               "ORDER BY O.IdNum");
    ASSERT_FALSE(r.isEmpty());
    const Visit visit{r[0].toString(), r[1].toString()};
    // The visit's history is replaced with one row holding only the diagnosis, so each case sets
    // just the complaint fields.
    run("DELETE FROM PATIENT_DATA..tbOutPatientHistory WHERE IDNum = ?", {visit.idNum});
    run("INSERT INTO PATIENT_DATA..tbOutPatientHistory (IDNum, AdmDiagnosis) VALUES (?, 'Gastritis')", {visit.idNum});
    run("INSERT INTO tbQELIntakeSheet (HospNum, IDNum) VALUES (?, ?)", {visit.hospNum, visit.idNum});

    // Each case gives three complaint codes, a free text and the expected shown text. For example,
    // codes null, 99 and 1 with a blank text give "FEVER": the unknown 99 and the blanks leave no
    // empty part or stray comma.
    const struct {
        QVariant id1, id2, id3, text;
        QString shown;
    } cases[] = {
        {3, QVariant(), 2, QVariant(), "ABDOMINAL PAIN, COUGH"},       // no free text at all
        {3, 0, 2, "", "ABDOMINAL PAIN, COUGH"},                         // an empty one
        {QVariant(), 99, 1, "  ", "FEVER"},                             // blanks, an unknown code
        {1, 7, QVariant(), "SINCE YESTERDAY", "FEVER, VOMITING, SINCE YESTERDAY"},
        {QVariant(), QVariant(), QVariant(), "SINCE YESTERDAY", "SINCE YESTERDAY"},
    };
    // Picked once; each case then reopens the window after the UPDATE.
    pick(visit, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        run("UPDATE PATIENT_DATA..tbOutPatientHistory SET ChiefComplaintID1 = ?, ChiefComplaintID2 = ?, "
            "ChiefComplaintID3 = ?, ChiefComplaints = ? WHERE IDNum = ?",
            {c.id1, c.id2, c.id3, c.text, visit.idNum});
        WindowDriver w = open();
        EXPECT_EQ(w.text("txtChiefComp"), c.shown);
        sheet()->unload();

        auto report = print(visit);
        const QString page = joined(allTexts(*report));
        // Requiring "Diagnosis:" right after the complaint shows nothing, such as a trailing
        // comma, follows it.
        EXPECT_TRUE(page.contains(QStringLiteral("Chief Complaint: ") + c.shown + QStringLiteral(" Diagnosis:")))
            << page.toStdString();
    }
}

TEST_F(IntakePrint, WordsStayWholeSectionsRunInOrderAndAmountsShareOneForm)
{
    const Visit v = savedSheet(1);
    // The salary is stored as the text '15000.50', and must print as "15,000.50".
    run("UPDATE tbQELIntakeSheet SET Salary = '15000.50' WHERE HospNum = ? AND IDNum = ?", {v.hospNum, v.idNum});
    run("DELETE FROM tbQELExpensesList WHERE HospNum = ? AND IdNum = ?", {v.hospNum, v.idNum});
    // The expenses are replaced with two amounts, so their printed form can be checked.
    run("INSERT INTO tbQELExpensesList (IdNum, HospNum, ExpHouseAndLot, TypeHouseAndLot, ExpFood) "
        "VALUES (?, ?, '1800', 'Rented', '4500')",
        {v.idNum, v.hospNum});
    // The longest words the family grid's lists and common entries hold.
    for (const auto& [relation, status, education] :
         {std::tuple{"GRANDDAUGHTER", "SEPARATED", "ELEMENTARY LEVEL"},
          std::tuple{"STEPDAUGHTER", "COMMON LAW", "UNDERGRADUATE"},
          std::tuple{"BROTHER", "WIDOWER", "VOCATIONAL GRADUATE"}})
        run("INSERT INTO tbQELFamilyComposition (HospNum, MemberName, Relationship, Age, CivilStatus, Education, "
            "Occupation, Income, Sex, BirthDate) VALUES (?, 'ANA DIMACULANGAN', ?, '12', ?, ?, 'STUDENT', 0, 'F', "
            "'07/23/2013')",
            {v.hospNum, QLatin1String(relation), QLatin1String(status), QLatin1String(education)});

    // The three family members added above print with the saved sheet's own rows.
    auto report = print(v);
    const QList<DrawnText> texts = allTexts(*report);

    // The family table is taken to be every text drawn below its heading and above "List of
    // Expenses".
    const double from = top(texts, QStringLiteral("II. FAMILY COMPOSITION"));
    const double to = top(texts, QStringLiteral("List of Expenses"));
    // Texts are split on spaces, so a word broken over two lines shows up as two pieces and the
    // contains check for the whole word fails.
    QStringList familyWords;
    for (const DrawnText& t : texts) {
        if (t.rect.top() > from && t.rect.top() < to)
            familyWords += t.text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    for (const char* word : {"Age", "DIMACULANGAN", "GRANDDAUGHTER", "STEPDAUGHTER", "SEPARATED", "WIDOWER",
                             "ELEMENTARY", "UNDERGRADUATE", "VOCATIONAL", "GRADUATE"})
        EXPECT_TRUE(familyWords.contains(QLatin1String(word)))
            << word << " broken in: " << familyWords.join(QLatin1Char(' ')).toStdString();

    QStringList sections;
    static const QRegularExpression numbered(QStringLiteral("^([IVX]+)\\. [A-Z]"));
    for (const DrawnText& t : texts) {
        const auto m = numbered.match(t.text);
        if (m.hasMatch())
            sections.append(m.captured(1));
    }
    EXPECT_EQ(sections, (QStringList{"I", "II", "III", "IV", "V", "VI", "VII", "VIII"}));

    const QString page = joined(texts);
    // All four amounts must use thousands commas and two decimals; 1800 must print as "1,800.00".
    for (const char* shown :
         {"Monthly Salary: 15,000.50", "Other Income Amount: 1,500.00", "House/Lot: 1,800.00 Rented", "Food: 4,500.00"})
        EXPECT_TRUE(page.contains(QLatin1String(shown))) << shown << " not in: " << page.toStdString();
}

// The patient's data edited on the sheet is the sheet's own: the reopened
// window and the printed sheet show what was saved, the next save keeps it,
// and the hospital's patient master is left as registration keeps it.
TEST_F(IntakePrint, EditedPatientDataComesBackAsSavedAndPrintsSo)
{
    const Visit v = newPatient();
    // The patient master's row is kept before any edit, to prove at the end that saving the sheet
    // left it alone.
    const QVariantList master = row("SELECT LastName, FirstName, MiddleName, Address, Barangay, TelNo, "
                                    "Occupation, Religion FROM PATIENT_DATA..tbMaster WHERE HospNum = ?",
                                    {v.hospNum});
    ASSERT_FALSE(master.isEmpty());
    const std::pair<const char*, const char*> edits[] = {
        {"txtLastname", "DELA PAZ-REYES"}, {"txtFirstname", "MA. LOURDES"},   {"txtMiddle", "SANTOS"},
        {"txtHouseStreet", "12 Rizal St., Block 4"}, {"txtBarangay", "San Roque"}, {"txtTelNo", "0917 555 0101"},
        {"txtOccupation", "Tricycle driver"},      {"txtReligion", "Iglesia Filipina"}};
    WindowDriver w = openForEdit(v);
    const QString province = w.text("txtProvince");
    for (const auto& [box, text] : edits) {
        showTabOf(w, box);
        w.type(box, text);
    }
    w.click("cmdSave");
    ASSERT_TRUE(messages.last().prompt.endsWith(" Saved.")) << messages.last().prompt.toStdString();
    w.click("cmdCancel");

    // Each reopening saves again exactly what it loaded, so the edited values must survive
    // repeated saves unchanged.
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        WindowDriver again = openForEdit(v);
        for (const auto& [box, text] : edits)
            EXPECT_EQ(again.text(box), text) << box;
        EXPECT_EQ(again.text("txtProvince"), province);
        messages.clear();
        again.click("cmdSave");  // saved again as it opened
        ASSERT_TRUE(messages.last().prompt.endsWith(" Saved.")) << messages.last().prompt.toStdString();
        again.click("cmdCancel");
    }
    // The sheet stores one address built from house and street, barangay and province joined by ",
    // ". Here that gives "12 Rizal St., Block 4, San Roque, " followed by the province.
    EXPECT_EQ(row("SELECT LastName, FirstName, MiddleName, Address, TelNo, Occupation, Religion FROM tbQELIntakeSheet "
                  "WHERE HospNum = ? AND IDNum = ?",
                  {v.hospNum, v.idNum}),
              (QVariantList{"DELA PAZ-REYES", "MA. LOURDES", "SANTOS",
                            "12 Rizal St., Block 4, San Roque, " + province, "0917 555 0101", "Tricycle driver",
                            "Iglesia Filipina"}));
    EXPECT_EQ(row("SELECT LastName, FirstName, MiddleName, Address, Barangay, TelNo, Occupation, Religion "
                  "FROM PATIENT_DATA..tbMaster WHERE HospNum = ?",
                  {v.hospNum}),
              master);

    // Each edited text must appear somewhere on the printed sheet.
    const QString printed = joined(allTexts(*print(v)));
    for (const auto& [box, text] : edits)
        EXPECT_TRUE(printed.contains(QLatin1String(text))) << box << ": " << printed.toStdString();
}

// The admission date holds a date or nothing: any other text stops the save
// before anything is written or a case number is taken.
TEST_F(IntakePrint, TheAdmissionDateHoldsADateOrNothing)
{
    const Visit v = newPatient();
    WindowDriver w = openForEdit(v);
    // Each refused text fails in its own way: letters after the date, words after it, and a day
    // that does not exist in the month.
    for (const QString typed : {QStringLiteral("12/10/2026xAdmi"), QStringLiteral("12/10/2026 x Admission of today"),
                                QStringLiteral("02/30/2026")}) {
        SCOPED_TRACE(typed.toStdString());
        w.type("txtAdmissionDate", typed);
        messages.clear();
        w.click("cmdSave");
        EXPECT_EQ(messages.prompts(),
                  QStringList{QStringLiteral("The Date of Admission \"%1\" is not a date: enter it as mm/dd/yyyy, or "
                                             "leave it empty. Nothing was saved.")
                                  .arg(typed)});
        EXPECT_EQ(w.focused(), "txtAdmissionDate");
        EXPECT_EQ(w.text("txtAdmissionDate"), typed);
        // No sheet row is written and no case number is set in the patient master, so the check
        // runs before both.
        EXPECT_EQ(value("SELECT COUNT(*) FROM tbQELIntakeSheet WHERE HospNum = ?", {v.hospNum}), "0");
        EXPECT_EQ(value("SELECT IFNULL(QELNum, '') FROM PATIENT_DATA..tbMaster WHERE HospNum = ?", {v.hospNum}), "");
    }
    // Both values are saved on the same window one after the other. A date is stored as typed, and
    // an empty box stores nothing, which IFNULL reads back as empty.
    const std::pair<QString, QString> kept[] = {{"12/10/2026", "12/10/2026"}, {"", ""}};
    for (const auto& [typed, stored] : kept) {
        SCOPED_TRACE(typed.toStdString());
        w.type("txtAdmissionDate", typed);
        messages.clear();
        w.click("cmdSave");
        ASSERT_TRUE(messages.last().prompt.endsWith(" Saved.")) << messages.last().prompt.toStdString();
        EXPECT_EQ(value("SELECT IFNULL(AdmissionDate, '') FROM tbQELIntakeSheet WHERE HospNum = ? AND IDNum = ?",
                        {v.hospNum, v.idNum}),
                  stored);
    }
}
