// The single-panel assessment form on the embedded server: loading a patient,
// the CDF box, Save/Print in one transaction, and what the database holds after.
#include "ARRTestSupport.h"
#include "AssessmentDriving.h"

#include "classification/frmAssessment.h"
#include "platform/report/Report.h"
#include "shell/AppPath.h"
#include "shell/frmListPatient.h"
#include "shell/mdiQEL.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QPointer>

namespace {

// These match the patient and admission ARRTest creates; kCase is also the reference of one of the
// unit's bill lines below.
const QString kHosp = QStringLiteral("09000001");
const QString kAdm = QStringLiteral("990001");
const QString kCase = QStringLiteral("2024-90001");

class AssessmentTest : public ARRTest {
protected:
    void SetUp() override
    {
        ARRTest::SetUp();
        // The patient is built with the case number and class C1; the hospital number comes from
        // Patient.
        Patient p;
        p.qelNum = kCase;
        p.classCode = QStringLiteral("C1");
        addPatient(p);
        // The admission's class is already 'S'. The expected totals follow from the bill lines
        // added below: charges 2,000 + 500 = 2,500, less 300 and 100 of the unit's discount and a
        // 200 payment, leave 1,900.
        addAdmission(kAdm, kHosp, QStringLiteral("S"));
        // An earlier record of this admission, saved by the form.
        exec(QStringLiteral("INSERT INTO QEL..tbQELAssessmentReferral (HospNum, IDNum, QELNum, ClassCode, CaseCategory, "
                            "CategoryNum, Remarks, IntakeDate, ExpiryDate, WorkerCode, UserID, IsPCSO, PCSOType, IsCDF, "
                            "IsSpecial, NC, AssessDate) VALUES (?, ?, ?, 'C1', 'Pedia-Nephro', '14', 'Seen.', "
                            "'2024-05-01', '2025-04-30', 'E0103', 'E0101', 1, 'G', 1, 0, 500, '2024-05-01 10:00:00.000')"),
             {kHosp, kAdm, kCase});
        // The bill: charges 2,500; the unit's discount under this case number and
        // under another; a payment.
        for (const auto& [revenue, amount, ref] :
             {std::tuple{"RA", 2000, ""}, std::tuple{"LB", 500, ""}, std::tuple{"QF", -300, "2024-90001"},
              std::tuple{"QF", -100, "OLD-CASE"}, std::tuple{"PP", -200, "OR1"}})
            addBillLine(kAdm, QLatin1String(revenue), amount, QLatin1String(ref));
        // A sponsor allocated 5,000 and 1,000 of it has been used.
        exec(QStringLiteral("INSERT INTO BILLING..tbParsCDFAllocation (HospNum, IDNum, AccountNum, RefNum, "
                            "AllocatedFund, UtilizedFund, TransDate, Status) VALUES (?, ?, 'CDF-DSWD', 'GL-1', 5000, "
                            "1000, '2024-05-02', 'A')"),
             {kHosp, kAdm});
        // Forgetting the setup's own statements lets each test's trail and call lists start at its
        // own actions.
        connection_.clearCalls();
    }

    // Adds one bill line for an admission: numeric admissions go to the in-patient daily bill,
    // others to the out-patient table. A negative amount is a credit 'C', any other a debit 'D',
    // and an empty reference is stored as null.
    void addBillLine(const QString& idNum, const QString& revenue, int amount, const QString& ref)
    {
        const bool inPatient = Workstation::current().isNumeric(idNum);
        exec(QStringLiteral("INSERT INTO %1 (IdNum, HospNum, TransDate, RevenueID, Amount, DrCr, RefNum) "
                            "VALUES (?, ?, '2024-06-10', ?, ?, ?, ?)")
                 .arg(inPatient ? QStringLiteral("BILLING..tbBillDailyBill") : QStringLiteral("BILLING..tbBillOPDailyOut")),
             {idNum, kHosp, revenue, amount, amount < 0 ? "C" : "D", ref.isEmpty() ? QVariant() : QVariant(ref)});
    }

    frmAssessment* form() { return forms().get<frmAssessment>(); }
    WindowDriver openForm(const QString& hospNum, const QString& idNum) { return openAssessment(hospNum, idNum); }
    // printFrom clicks the button and collects what the report viewer held, so the result carries
    // its caption, parameters and page count.
    Printed savePrint(WindowDriver& w) { return printFrom(w, QStringLiteral("btnSavePrint")); }

    QString text(const QString& statement, const QVariantList& values = {})
    {
        return scalar(statement, values).toString();
    }
    int records(const QString& idNum)
    {
        return count(QStringLiteral("SELECT count(*) FROM QEL..tbQELAssessmentReferral WHERE IDNum = ?"), {idNum});
    }
    // Counts the unit's 'QF' discount lines of one admission under one reference, to see which
    // were removed by a save.
    int discountLines(const QString& table, const QString& idNum, const QString& ref)
    {
        return count(QStringLiteral("SELECT count(*) FROM BILLING..%1 WHERE RevenueID = 'QF' AND IdNum = ? AND RefNum = ?")
                         .arg(table),
                     {idNum, ref});
    }
};

} // namespace

TEST_F(AssessmentTest, AServicePatientWithASponsorIsAssessedSavedAndPrinted)
{
    ScriptedMessages messages;
    WindowDriver w = openForm(kHosp, kAdm);
    EXPECT_EQ(w.caption(), QStringLiteral("Quelcare"));
    EXPECT_EQ(w.text("txtPatientName"), QStringLiteral("MAGBANUA, ROSALINDA CRUZ"));
    EXPECT_EQ(w.text("txtHospNum"), kHosp);
    EXPECT_EQ(w.text("txtQELNum"), kCase);
    EXPECT_FALSE(w.isEnabled("txtQELNum"));
    EXPECT_EQ(w.text("txtRoomID"), QStringLiteral("W201"));
    EXPECT_EQ(w.text("cboClassCode"), QStringLiteral("C1"));
    EXPECT_EQ(w.text("txtClassification"), QStringLiteral("SUBSIDIZED 1"));
    EXPECT_EQ(w.find<QDateEdit>("dtExpirationDate")->date(), QDate(2025, 4, 30));
    // Category 14 and the sponsor, PCSO and special flags come from the earlier record inserted in
    // SetUp.
    EXPECT_TRUE(w.isChecked("optCategory(14)"));
    EXPECT_TRUE(w.isChecked("chkSponsor"));
    EXPECT_TRUE(w.isChecked("chkPCSO"));
    EXPECT_TRUE(w.isChecked("optPCSO(1)"));
    EXPECT_FALSE(w.isChecked("chkSpecial"));
    EXPECT_EQ(w.text("txtQELW"), QStringLiteral("JOCELYN M. VILLANUEVA"));
    EXPECT_EQ(w.text("txtRemarks"), QStringLiteral("Seen."));
    EXPECT_EQ(messages.count(), 0);

    // The sponsor's fund against the bill: charges 2,500 less 600 of
    // discounts and payments; 4,000 of the fund is left.
    ASSERT_TRUE(w.isVisible("cmdCDF"));
    {
        ModalDriver driver;
        QStringList shown;
        driver.onNextModal([&](ModalWindow& box) {
            shown = {box.text("txtHospBill"), box.text("txtTotalCDF"), box.text("txtCDFBalance"),
                     box.text("txtNetHospBill")};
            box.click("cmdClose");
        });
        w.click("cmdCDF");
        // Hospital bill 1,900 (see SetUp). Fund left: 5,000 - 1,000 = 4,000. Balance 4,000 - 1,900
        // = 2,100. The fund covers the whole bill, so the net is 0.
        EXPECT_EQ(shown, (QStringList{"1,900.00", "4,000.00", "2,100.00", "0.00"}));
    }

    // Choosing class B changes the shown classification text at once.
    w.select("cboClassCode", "B");
    EXPECT_EQ(w.text("txtClassification"), QStringLiteral("PARTIALLY PAYING"));
    w.find<QLineEdit>("txtNC")->setText(QStringLiteral("1,500.50"));  // pasted
    w.type("txtPhysician", "DR. JOSE RIZAL");
    const Printed printed = savePrint(w);

    EXPECT_EQ(messages.last().prompt, QStringLiteral("Discount for MAGBANUA, ROSALINDA CRUZ saved.\nHospNum : 09000001\n"
                                                     "Expriy Date : 04/30/2025"));
    EXPECT_EQ(messages.last().title, QStringLiteral("Message"));
    EXPECT_EQ(printed.caption, QStringLiteral("Assessment and Referal report"));
    // Parameters in order: hospital number, admission, the worker's name, her licence, and the
    // physician typed.
    EXPECT_EQ(printed.values, (QVariantList{kHosp, kAdm, QStringLiteral("JOCELYN M. VILLANUEVA"),
                                            QStringLiteral("0011234"), QStringLiteral("DR. JOSE RIZAL")}));
    EXPECT_EQ(printed.pages, 1);
    EXPECT_FALSE(form()->isLoaded());

    // Everything in one transaction, the discount computed after the record.
    const QStringList trail = connection_.trail();
    // Index of the first trail entry containing the given text, ignoring case, or -1 if none. The
    // checks below compare first occurrences only.
    const auto at = [&](const QString& part) {
        for (int i = 0; i < trail.size(); ++i)
            if (trail[i].contains(part, Qt::CaseInsensitive))
                return i;
        return -1;
    };
    ASSERT_GE(at("begin"), 0);
    EXPECT_LT(at("begin"), at("tbPatient2"));
    EXPECT_LT(at("tbPatient2"), at("sp_QEL_SavePatientData"));
    EXPECT_LT(at("sp_QEL_SavePatientData"), at("sp_QEL_SaveQFS"));
    EXPECT_LT(at("sp_QEL_SaveQFS"), at("DELETE FROM BILLING..tbBillDailyBill"));
    EXPECT_LT(at("DELETE FROM BILLING..tbBillDailyBill"), at("commit"));

    // The record, the class on the master, the discount and the removed lines.
    ASSERT_EQ(records(kAdm), 2);
    // Newest first, so the recordset's current row is the record this save made.
    Recordset rs = server_.db().open(sql(QStringLiteral(
        "SELECT * FROM QEL..tbQELAssessmentReferral WHERE IDNum = ? ORDER BY ARRNum DESC"), {kAdm}));
    EXPECT_EQ(rs.text("ClassCode"), QStringLiteral("B"));
    // The case category and its number are carried over from the earlier record.
    EXPECT_EQ(rs.text("CaseCategory"), QStringLiteral("Pedia-Nephro"));
    EXPECT_EQ(rs.text("CategoryNum"), QStringLiteral("14"));
    EXPECT_EQ(rs.currency("NC"), *Currency::parse(QStringLiteral("1500.5")));
    EXPECT_EQ(rs.text("WorkerCode"), QStringLiteral("E0103"));
    EXPECT_EQ(rs.text("UserID"), QStringLiteral("E0101"));
    EXPECT_EQ(rs.number("IsCDF"), 1);
    EXPECT_EQ(rs.number("IsPCSO"), 1);
    EXPECT_EQ(rs.text("PCSOType"), QStringLiteral("G"));
    EXPECT_EQ(rs.dateTime("ExpiryDate").date(), QDate(2025, 4, 30));
    // The intake date is today's date here, not the fixed server date.
    EXPECT_EQ(rs.dateTime("IntakeDate").date(), QDate::currentDate());
    EXPECT_EQ(text("SELECT QELClassification FROM PATIENT_DATA..tbMaster WHERE HospNum = ?", {kHosp}), QStringLiteral("B"));
    // The discount stored is the whole 1,900 balance with its sign turned.
    EXPECT_EQ(scalar("SELECT Amount FROM QEL..tbQELQFS WHERE IDNum = ? AND Kind = 'D'", {kAdm}).toDouble(), -1900.0);
    // The unit's line under this case number is removed, while the line under another case number
    // stays.
    EXPECT_EQ(discountLines(QStringLiteral("tbBillDailyBill"), kAdm, kCase), 0);
    EXPECT_EQ(discountLines(QStringLiteral("tbBillDailyBill"), kAdm, QStringLiteral("OLD-CASE")), 1);
    EXPECT_EQ(text("SELECT PatientClass FROM PATIENT_DATA..tbPatient WHERE IdNum = ?", {kAdm}), QStringLiteral("S"));
}

TEST_F(AssessmentTest, AFailingStepRollsTheWholeSaveBack)
{
    // With the class null, a save that completed would set it to 'S'; finding it still null
    // afterwards shows the change was rolled back.
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET PatientClass = NULL WHERE IdNum = ?"), {kAdm});
    const struct {
        // leftInErrorList: the statement runs, but an error is left for the form to find
        // afterwards. Otherwise the statement fails outright.
        const char* pattern;
        bool leftInErrorList;
    } failures[] = {
        {"sp_QEL_SavePatientData", false},
        {"sp_Search_For_Patient_Transactions", true},  // the read finishes, its warning does not
        {"sp_QEL_SaveQFS", false},
        {"DELETE FROM BILLING..tbBillDailyBill", false},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(f.pattern);
        ScriptedMessages messages;
        WindowDriver w = openForm(kHosp, kAdm);
        w.type("txtRemarks", "Second interview.");
        if (f.leftInErrorList)
            connection_.leaveErrorOn(QLatin1String(f.pattern), QStringLiteral("The server refused."));
        else
            connection_.failOn(QLatin1String(f.pattern), QStringLiteral("The server refused."));
        // Clearing the calls here means the trail shows only what the save itself began and undid.
        connection_.clearCalls();
        w.click("btnSavePrint");

        // The server's text follows the fixed prefix directly, as on the fake connection.
        EXPECT_EQ(messages.last().prompt, QStringLiteral("Data Not Successfully Saved.The server refused."));
        EXPECT_EQ(messages.last().icon(), Msg::Critical);
        EXPECT_TRUE(connection_.trail().contains(QStringLiteral("rollback")));
        EXPECT_FALSE(connection_.trail().contains(QStringLiteral("commit")));
        // The window stays open with what was typed; nothing of the save is left.
        ASSERT_TRUE(form()->isLoaded());
        EXPECT_EQ(w.text("txtRemarks"), QStringLiteral("Second interview."));
        // Each of these shows one part of the save undone: the class, the record, the class on the
        // master, the discount and the removed bill line.
        EXPECT_TRUE(scalar("SELECT PatientClass FROM PATIENT_DATA..tbPatient WHERE IdNum = ?", {kAdm}).isNull());
        EXPECT_EQ(records(kAdm), 1);
        EXPECT_EQ(text("SELECT QELClassification FROM PATIENT_DATA..tbMaster WHERE HospNum = ?", {kHosp}), QStringLiteral("C1"));
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM QEL..tbQELQFS WHERE IDNum = ?"), {kAdm}), 0);
        EXPECT_EQ(discountLines(QStringLiteral("tbBillDailyBill"), kAdm, kCase), 1);
        // Unloading lets the next row open a form with a fresh load.
        form()->unload();
    }

    // With nothing failing, the empty class counts as pay and becomes service.
    ScriptedMessages messages;
    WindowDriver w = openForm(kHosp, kAdm);
    savePrint(w);
    EXPECT_TRUE(messages.last().prompt.startsWith(QStringLiteral("Discount for ")));
    EXPECT_EQ(text("SELECT PatientClass FROM PATIENT_DATA..tbPatient WHERE IdNum = ?", {kAdm}), QStringLiteral("S"));
    EXPECT_EQ(records(kAdm), 2);
    EXPECT_EQ(discountLines(QStringLiteral("tbBillDailyBill"), kAdm, kCase), 0);
}

TEST_F(AssessmentTest, ANewPatientsVisitGetsACaseNumberAndKeepsItsLinesWhenSpecial)
{
    Patient p;
    p.hospNum = QStringLiteral("09000002");
    p.last = QStringLiteral("DIMAANO");
    p.first = QStringLiteral("ERNESTO");
    // With no middle name, the name is shown as "DIMAANO, ERNESTO".
    p.middle = QString();
    addPatient(p);
    const QString visit = QStringLiteral("0000990B");
    addAdmission(visit, p.hospNum, QStringLiteral("P"));
    // The visit's bill: a 300 charge and a 90 unit discount under the case number the form will be
    // given.
    exec(QStringLiteral("INSERT INTO BILLING..tbBillOPDailyOut (IdNum, HospNum, TransDate, RevenueID, Amount, DrCr, RefNum) "
                        "VALUES (?, ?, '2024-06-10', 'OP', 300, 'D', NULL), (?, ?, '2024-06-10', 'QF', -90, 'C', '2024-90777')"),
         {visit, p.hospNum, visit, p.hospNum});

    ScriptedMessages messages;
    // The trailing space is dropped from the number shown.
    WindowDriver w = openForm(QStringLiteral("09000002 "), visit);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().prompt, QStringLiteral("Patient does not have an Intake Sheet Data."));
    EXPECT_EQ(messages.last().icon(), Msg::Exclamation);
    EXPECT_EQ(w.text("txtPatientName"), QStringLiteral("DIMAANO, ERNESTO"));
    EXPECT_EQ(w.text("txtHospNum"), QStringLiteral("09000002"));
    EXPECT_TRUE(w.isEnabled("txtQELNum"));
    EXPECT_EQ(w.text("txtAdmNum"), visit);
    EXPECT_EQ(w.text("cboClassCode"), QString());
    EXPECT_TRUE(w.isChecked("optCategory(0)"));
    EXPECT_EQ(w.find<QDateEdit>("dtExpirationDate")->date(), gServerDate.date());
    EXPECT_FALSE(w.isVisible("cmdCDF"));

    connection_.clearCalls();
    // Without a class the save stops before any statement runs, so the trail stays empty.
    w.click("btnSavePrint");
    EXPECT_EQ(messages.last().prompt, QStringLiteral("Please enter classification before saving."));
    EXPECT_TRUE(connection_.trail().isEmpty());

    w.select("cboClassCode", "C2");
    // Another patient's case number is refused at Enter.
    w.type("txtQELNum", kCase);
    w.key("txtQELNum", Qt::Key_Return);
    EXPECT_EQ(messages.last().prompt, QStringLiteral("The CaseNumber already exists and is owned by MAGBANUA, ROSALINDA CRUZ"));
    EXPECT_EQ(w.text("txtQELNum"), QString());
    // Ten keys go in: the intake sheet and the tool record hold no longer number.
    w.type("txtQELNum", "2024-90777-01");
    EXPECT_EQ(w.text("txtQELNum"), "2024-90777");
    w.check("chkSpecial");
    savePrint(w);
    EXPECT_TRUE(messages.last().prompt.startsWith(QStringLiteral("Discount for DIMAANO, ERNESTO saved.")));

    // A special case removes no lines, so the unit's earlier line under this case number stays.
    EXPECT_TRUE(connection_.callsTo(QStringLiteral("DELETE")).isEmpty());
    EXPECT_EQ(discountLines(QStringLiteral("tbBillOPDailyOut"), visit, QStringLiteral("2024-90777")), 1);
    EXPECT_EQ(text("SELECT PatientType FROM PATIENT_DATA..tbOutPatient WHERE IdNum = ?", {visit}), QStringLiteral("S"));
    Recordset rs = server_.db().open(sql(QStringLiteral("SELECT * FROM QEL..tbQELAssessmentReferral WHERE IDNum = ?"), {visit}));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text("HospNum"), QStringLiteral("09000002"));
    EXPECT_EQ(rs.text("QELNum"), QStringLiteral("2024-90777"));
    EXPECT_EQ(rs.text("ClassCode"), QStringLiteral("C2"));
    // Category 0, the default for a patient with no record, is saved as "Medical".
    EXPECT_EQ(rs.text("CaseCategory"), QStringLiteral("Medical"));
    EXPECT_EQ(rs.text("CategoryNum"), QStringLiteral("0"));
    EXPECT_EQ(rs.number("IsSpecial"), 1);
    EXPECT_TRUE(rs.text("WorkerCode").isEmpty());
    // The master record takes the case number entered on the form.
    EXPECT_EQ(text("SELECT QELNum FROM PATIENT_DATA..tbMaster WHERE HospNum = '09000002'"), QStringLiteral("2024-90777"));
    // The visit's bill: 300 less the 90 of the unit's discount.
    EXPECT_EQ(scalar("SELECT Amount FROM QEL..tbQELQFS WHERE IDNum = ?", {visit}).toDouble(), -210.0);
}

TEST_F(AssessmentTest, ClosingHandsBackToThePatientListSearchedAgain)
{
    forms().get<mdiQEL>()->show();
    frmListPatient* list = forms().get<frmListPatient>();
    list->txtHospNum()->setText(kHosp);
    list->txtLastname()->setText(QStringLiteral("MAGBANUA"));
    // A guarded pointer to the list's window as it was, to tell a reloaded list from the same one
    // shown again.
    QPointer<QWidget> before = list->window();

    ScriptedMessages messages;
    WindowDriver w = openForm(kHosp, kAdm);
    connection_.clearCalls();
    w.click("btnClose");
    // Lets events already posted by the close run before the checks.
    QApplication::processEvents();

    EXPECT_FALSE(form()->isLoaded());
    ASSERT_TRUE(list->isLoaded());
    // A different window means the list was unloaded and loaded again; its search boxes still hold
    // the typed values.
    EXPECT_NE(list->window(), before.data());  // unloaded and loaded afresh
    EXPECT_TRUE(list->isVisible());
    // Its search boxes with it, to search again from.
    EXPECT_TRUE(list->txtHospNum()->isVisible());
    EXPECT_EQ(list->txtHospNum()->text(), kHosp);
    EXPECT_EQ(list->txtLastname()->text(), QStringLiteral("MAGBANUA"));
    // Reopening the list runs its in-patient search again.
    EXPECT_FALSE(connection_.callsTo(QStringLiteral("sp_QEL_LoadInPatient")).isEmpty());
}

TEST_F(AssessmentTest, ThePrintedRecord)
{
    {
        ScriptedMessages messages;
        WindowDriver w = openForm(kHosp, kAdm);
        savePrint(w);
        EXPECT_TRUE(messages.last().prompt.startsWith(QStringLiteral("Discount for ")));
    }
    // Runs the report file directly against the embedded server with the same parameters
    // Save/Print passes, to check the data it prints.
    auto report = Report::open(AppPath() + QStringLiteral("/Reports/ARR.rpt"));
    report->setParameterValues({kHosp, kAdm, QStringLiteral("JOCELYN M. VILLANUEVA"), QStringLiteral("0011234"),
                                QStringLiteral("DR. JOSE RIZAL")});
    report->run(server_.db());
    const Recordset& record = report->data(QStringLiteral("record"));
    ASSERT_EQ(record.recordCount(), 1);
    EXPECT_EQ(record.text(QStringLiteral("PatientName")), QStringLiteral("MAGBANUA, ROSALINDA CRUZ"));
    EXPECT_EQ(record.text(QStringLiteral("Classification")), QStringLiteral("SUBSIDIZED 1"));
    // The stored PCSO type 'G' prints as this text.
    EXPECT_EQ(record.text(QStringLiteral("PCSO")), QStringLiteral("Yes (Guarantee Letter)"));
    // The printed discount matches the -1,900 stored by the save.
    EXPECT_EQ(record.currency(QStringLiteral("QFSAmount")), Currency::fromInt(-1900));
    EXPECT_EQ(report->pageCount(), 1);
}

TEST_F(AssessmentTest, ACounterpartBeyondMoneyIsRefusedBeforeTheSaveNamingTheLargestAmount)
{
    const QString huge = QStringLiteral("99999999999999999999");
    ScriptedMessages messages;
    WindowDriver w = openForm(kHosp, kAdm);
    {
        // Blocking the box's signals keeps its text check from running, so the twenty-digit text
        // stays as set.
        QSignalBlocker quiet(w.find<QLineEdit>("txtNC"));
        w.find<QLineEdit>("txtNC")->setText(huge);
    }
    connection_.clearCalls();
    w.click("btnSavePrint");
    // The refusal names the largest amount a 64-bit count of ten-thousandths can hold.
    EXPECT_EQ(messages.last().prompt,
              QStringLiteral("The amount in \"Neg. Counterpart\" (\"%1\") is too large: the largest it takes is "
                             "922,337,203,685,477.5807. Nothing was saved.")
                  .arg(huge));
    // The check runs before the save is called, so nothing reaches the server.
    EXPECT_TRUE(connection_.callsTo(QStringLiteral("sp_QEL_SavePatientData")).isEmpty());
    EXPECT_TRUE(form()->isLoaded());
    form()->unload();
}
