// The single-panel assessment form on a scripted connection: which procedure
// it calls with which values in which order, and what it shows for what the
// server answers.
#include "AssessmentDriving.h"

#include "classification/frmAssessment.h"
#include "platform/ui/Forms.h"
#include "reporting/ReportEngine.h"
#include "shell/AppPath.h"
#include "shell/Globals.h"
#include "shell/frmEmployeeListing.h"
#include "shell/frmListPatient.h"
#include "support/FakeConnection.h"
#include "support/LoggedOnSession.h"
#include "support/ModalDriver.h"
#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <QTextCursor>

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTemporaryDir>

namespace {

// The three procedure names the fake is matched against: patient information, its admission-only
// form, and the save whose values the tests read back.
const QString kInfo = QStringLiteral("QEL..sp_QEL_GetPatientInfo");
const QString kInfoForARR = QStringLiteral("QEL..sp_QEL_GetPatientInfoforARR");
const QString kSave = QStringLiteral("QEL..sp_QEL_SavePatientData");

// A row of the patient-information procedure; a column left out is null.
Recordset infoRow(const QHash<QString, QVariant>& values)
{
    // The order of these names is the column order of the row, so each value lands under its own
    // column.
    const QStringList columns{"Code", "Name", "HospNum", "QELNumber", "RoomID", "ExpiryDate", "Classification",
                              "CategoryNum", "Remarks", "UserName", "lisencenumber", "QELW", "pcsotype", "CDF",
                              "PCSO", "special"};
    QVariantList row;
    for (const QString& c : columns)
        row.append(values.value(c));
    return rows(columns, {row});
}

class AssessmentContract : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The server date is a leap day, so a default expiry one year on must fall to 28 February.
        fake.answer(QStringLiteral("GETDATE()"), rows({"Tdate"}, {{QDateTime(QDate(2024, 2, 29), QTime(10, 0))}}));
        // The classification codes offered in cboClassCode, in this order.
        fake.answer(QStringLiteral("tbQELClassificationScheme"),
                    rows({"Code", "Classification"},
                         {{"A", "FULL PAY"}, {"B", "PARTIALLY PAYING"}, {"C1", "SUBSIDIZED 1"}}));
    }
    // gReport and the application path are global. Clearing them stops a report, or an empty
    // reports folder set by one test, from reaching the next.
    void TearDown() override
    {
        gReport.reset();
        setAppPath({});
    }

    // The form held in the registry, reached after the window is open, to unload it or ask whether
    // it is still loaded.
    frmAssessment* form() { return forms().get<frmAssessment>(); }
    WindowDriver open(const QString& hospNum, const QString& idNum) { return openAssessment(hospNum, idNum); }
    // Save/Print through to the report viewer, closed at once.
    void savePrint(WindowDriver& w)
    {
        ModalDriver driver;
        // The viewer is modal, so it must be closed from inside the driver's callback or the click
        // would not return.
        driver.onNextModal([](ModalWindow& viewer) { viewer.close(); });
        w.click(QStringLiteral("btnSavePrint"));
    }
    // Values of the last call to the save procedure, or an empty list when it was never called.
    // value(i) on that list then yields an invalid QVariant.
    QVariantList saved() const
    {
        const auto calls = fake.callsTo(kSave);
        return calls.isEmpty() ? QVariantList() : calls.last().values();
    }

    // Members are built in this order and destroyed in reverse: the session logs on over the fake
    // after it exists, and the form registry goes first, before the session and the fake it uses.
    FakeConnection fake;
    LoggedOnSession session{fake};
    Forms registry;
};

} // namespace

TEST_F(AssessmentContract, APatientNobodyKnowsOpensEmptyWithAYearFromTheServerDate)
{
    ScriptedMessages messages;
    // The hospital number has a leading space and the admission a trailing one, to show which
    // calls get the raw text and which get it trimmed.
    WindowDriver w = open(QStringLiteral(" 00100001"), QStringLiteral("240001 "));

    // Only one message box: a patient with no intake data is not an error that stops the load.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().prompt, QStringLiteral("Patient does not have an Intake Sheet Data."));
    EXPECT_EQ(messages.last().title, QStringLiteral("Message"));
    // The server date is read at load; a leap day a year on is 28 February.
    EXPECT_EQ(w.find<QDateEdit>("dtExpirationDate")->date(), QDate(2025, 2, 28));
    EXPECT_EQ(gServerDate.date(), QDate(2024, 2, 29));
    EXPECT_TRUE(w.isChecked("optCategory(0)"));
    EXPECT_EQ(w.text("cboClassCode"), QString());
    EXPECT_EQ(w.items("cboClassCode"), (QStringList{"A", "B", "C1"}));
    EXPECT_EQ(w.text("txtPatientName"), QString());
    EXPECT_FALSE(w.isEnabled("txtQELNum"));
    EXPECT_FALSE(w.isVisible("cmdCDF"));

    // Both information procedures get the arguments exactly as passed, spaces included. Only what
    // the form shows is trimmed.
    EXPECT_EQ(fake.callsTo(kInfo).at(0).values(), (QVariantList{" 00100001", "240001 "}));
    EXPECT_EQ(fake.callsTo(kInfoForARR).at(0).values(), (QVariantList{"240001 "}));
    EXPECT_EQ(w.text("txtAdmNum"), QStringLiteral("240001"));
    // The summary runs with the trimmed admission and the (empty) hospital number shown.
    EXPECT_EQ(fake.callsTo(QStringLiteral("sp_billing_search_for_patient_transactions_Tobren")).at(0).values(),
              (QVariantList{"240001", ""}));
    EXPECT_EQ(fake.callsTo(QStringLiteral("sp_Pars_Load_CDF_Allocation")).at(0).values(), (QVariantList{""}));
}

TEST_F(AssessmentContract, NullsReadAsEmptyAndOddValuesTickNothing)
{
    // One load per row. A category number picks the option of that index, or none when it is out
    // of range or unreadable ("15", "-1", "abc"). " 7 " is trimmed to 7. The same flag value is
    // given to all three check boxes: "True", "-1" and the integer 1 tick them, while null,
    // "False" and "0" leave them clear.
    const struct {
        QVariant categoryNum;
        int ticked;  // -1: none
        QVariant flag;
        bool flagOn;
    } cases[] = {
        {QVariant(), 0, QVariant(), false},
        {"14", 14, "True", true},
        {"15", -1, "False", false},
        {"-1", -1, "-1", true},
        {"abc", -1, "0", false},
        {" 7 ", 7, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.categoryNum.toString().toStdString());
        // Only the code, category, flags and a bad expiry are given, so every text column arrives
        // null. "ZZ" is not among the scheme's codes.
        fake.answer(kInfo, infoRow({{"Code", "ZZ"}, {"CategoryNum", c.categoryNum}, {"CDF", c.flag},
                                    {"PCSO", c.flag}, {"special", c.flag}, {"ExpiryDate", "not a date"}}));
        WindowDriver w = open(QStringLiteral("00100001"), QStringLiteral("240001"));
        for (const char* box : {"txtPatientName", "txtHospNum", "txtQELNum", "txtRoomID", "txtClassification",
                                "txtRemarks", "txtQELW"})
            EXPECT_EQ(w.text(box), QString()) << box;
        EXPECT_EQ(w.text("cboClassCode"), QString());  // a code not in the list selects nothing
        // An unreadable expiry keeps the default: one year after the server date.
        EXPECT_EQ(w.find<QDateEdit>("dtExpirationDate")->date(), QDate(2025, 2, 28));
        for (int i = 0; i < frmAssessment::kCategoryCount; ++i)
            EXPECT_EQ(w.isChecked(QStringLiteral("optCategory(%1)").arg(i)), i == c.ticked) << i;
        EXPECT_EQ(w.isChecked("chkSponsor"), c.flagOn);
        EXPECT_EQ(w.isChecked("chkPCSO"), c.flagOn);
        EXPECT_EQ(w.isChecked("chkSpecial"), c.flagOn);
        // Unloading between rows makes the next open load a fresh form instead of reusing this
        // one.
        form()->unload();
    }
}

// A full save on the fake. The trail up to the commit fixes both the order of the statements and
// the values each one is sent.
TEST_F(AssessmentContract, SaveSendsItsValuesInOrderInsideOneTransaction)
{
    fake.answer(kInfo, infoRow({{"Code", "C1"}, {"Name", "SANTOS, JUAN REYES"}, {"HospNum", "00100001"},
                                {"QELNumber", " 2024-000123 "}, {"RoomID", "ER-03"},
                                {"ExpiryDate", QDateTime(QDate(2025, 1, 31), QTime())},
                                {"Classification", "SUBSIDIZED 1"}, {"CategoryNum", "3"}, {"Remarks", "Seen."},
                                {"UserName", "JOCELYN M. VILLANUEVA"}, {"lisencenumber", "0011234"},
                                {"QELW", "E0103"}, {"pcsotype", "C"}, {"CDF", "True"}, {"PCSO", "False"},
                                {"special", "0"}}));
    // The case number is this patient's own.
    fake.answer(QStringLiteral("sp_QEL_GetExistsQELNumber"), rows({"HospNum", "PatientName"}, {{"00100001 ", "SANTOS"}}));
    // The visit is an out-patient of type "P", so the save must turn it to 'S'.
    fake.answer(QStringLiteral("Patient_Data..tbOutPatient"), rows({"IdNum", "PatientType"}, {{"0000007B", "P"}}));
    // The visit's bill lines sum to 300 - 90 = 210, which reaches sp_QEL_SaveQFS as '-210' under
    // kind 'D'.
    fake.answer(QStringLiteral("sp_Search_For_Patient_Transactions_In_Billing_Tables_With_Room_And_Doctor_As_Least_Priority"),
                rows({"Amount"}, {{300}, {-90}}));

    ScriptedMessages messages;
    // The trailing space stays in the hospital number sent to the save procedure, but the
    // case-number check and sp_QEL_SaveQFS get it trimmed.
    WindowDriver w = open(QStringLiteral("00100001 "), QStringLiteral("0000007B"));
    EXPECT_TRUE(w.isChecked("optPCSO(2)"));
    EXPECT_FALSE(w.isChecked("chkPCSO"));
    // setText stands for a paste. The grouped "1,500.50" reaches the save as the plain number
    // "1500.5".
    w.find<QLineEdit>("txtNC")->setText(QStringLiteral("1,500.50"));  // pasted
    // Forgetting the load's calls makes the trail start at the save, so the case-number check is
    // its first entry.
    fake.clearCalls();
    savePrint(w);

    ASSERT_EQ(messages.count(), 1) << messages.prompts().join('\n').toStdString();
    EXPECT_EQ(messages.last().prompt,
              QStringLiteral("Discount for SANTOS, JUAN REYES saved.\nHospNum : 00100001\nExpriy Date : 01/31/2025"));
    // The QEL number comes from a value loaded with surrounding spaces and is sent trimmed. Dates
    // go as QDate values: the server date as the intake date, and the loaded expiry.
    EXPECT_EQ(saved(), (QVariantList{"00100001 ", "0000007B", "2024-000123", "C1", "Others", "3", "Seen.",
                                     QDate(2024, 2, 29), QDate(2025, 1, 31), "E0103", "E0101", "", "1", "",
                                     "1500.5", ""}));
    QStringList trail = fake.trail();
    // ASSERT_GT also fails when no commit was recorded, since indexOf then returns -1, so the
    // slice below is never taken on a missing commit.
    const int committed = static_cast<int>(trail.indexOf(QStringLiteral("commit")));
    ASSERT_GT(committed, 0);
    // The case-number check runs before "begin"; the class change, the save, the bill read, the
    // discount and the removal of the unit's earlier lines all run inside the transaction.
    EXPECT_EQ(trail.mid(0, committed + 1),
              (QStringList{
                  "open QEL..sp_QEL_GetExistsQELNumber ('2024-000123', '00100001')",
                  "begin",
                  "open SELECT IdNum, PatientType FROM Patient_Data..tbOutPatient WHERE IdNum = ? ('0000007B')",
                  "execute UPDATE Patient_Data..tbOutPatient SET PatientType = 'S' WHERE IdNum = ? ('0000007B')",
                  trail.value(4),  // the save, values checked above
                  "open BILLING..sp_Search_For_Patient_Transactions_In_Billing_Tables_With_Room_And_Doctor_As_Least_Priority"
                  " ('0000007B', '102')",
                  "execute QEL..sp_QEL_SaveQFS ('00100001', '0000007B', '2024-000123', 'D', '-210', 'E0101', 'ER-03')",
                  "execute DELETE FROM BILLING..tbBillOPDailyOut WHERE revenueid = 'QF' and refNum = ? and IdNum = ? "
                  "and IdNum IN (SELECT IdNum FROM PATIENT_DATA..tbOutPatient WHERE DcrDate IS NULL) "
                  "('2024-000123', '0000007B')",
                  "commit"}));
    EXPECT_TRUE(trail.value(4).startsWith(QStringLiteral("execute QEL..sp_QEL_SavePatientData")));
    // The record is printed after the commit, from what was saved.
    EXPECT_EQ(fake.callsTo(QStringLiteral("QEL..sp_QEL_PrintPatientData")).size(), 1);
}

// Which recorded classes the save turns to service 'S': "P", "Pay", an empty text and a null
// string do; "S", a lower-case "p" and a missing row do not. The last row checks the same rule on
// the out-patient table.
TEST_F(AssessmentContract, OnlyAPayOrEmptyClassTurnsToService)
{
    fake.answer(kInfo, infoRow({{"Code", "A"}, {"HospNum", "00100001"}, {"Classification", "FULL PAY"}}));
    // Every save stops at the record: what matters is what came before it.
    fake.failOn(kSave, -2147217900, QStringLiteral("Stop here."));
    ScriptedMessages messages;
    const struct {
        const char* admission;
        // A QVariant of QString type that holds no value is a null string; a plain QVariant() has
        // no type at all and stands for no row.
        QVariant patientClass;  // invalid: no row
        bool changed;
    } cases[] = {
        {"240001", "P", true}, {"240001", "Pay", true}, {"240001", "", true}, {"240001", QVariant(QMetaType::fromType<QString>()), true},
        {"240001", "S", false}, {"240001", "p", false}, {"240001", QVariant(), false}, {"0000007B", "P", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.admission) + " " + c.patientClass.toString().toStdString());
        // Within this test, an admission starting with '2' is an in-patient, kept in tbPatient2
        // under PatientClass. Any other is an out-patient in tbOutPatient under PatientType.
        const bool inPatient = QString::fromLatin1(c.admission).startsWith('2');
        const QString table = inPatient ? QStringLiteral("Patient_Data..tbPatient2") : QStringLiteral("Patient_Data..tbOutPatient");
        const QString column = inPatient ? QStringLiteral("PatientClass") : QStringLiteral("PatientType");
        fake.answer(table, c.patientClass.isValid() ? rows({"IdNum", column}, {{c.admission, c.patientClass}})
                                                    : rows({"IdNum", column}));
        WindowDriver w = open(QStringLiteral("00100001"), QString::fromLatin1(c.admission));
        fake.clearCalls();
        messages.clear();
        w.click("btnSavePrint");
        // The failure's own text is appended straight after the fixed prefix, with no space
        // between them.
        EXPECT_EQ(messages.last().prompt, QStringLiteral("Data Not Successfully Saved.Stop here."));
        // The class is read exactly once per save, whether or not it then changes.
        EXPECT_EQ(fake.callsTo(QStringLiteral("SELECT IdNum, ") + column + QStringLiteral(" FROM ") + table).size(), 1);
        const auto updates = fake.callsTo(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + column + QStringLiteral(" = 'S'"));
        EXPECT_EQ(updates.size(), c.changed ? 1 : 0);
        // Neither the ER master nor sp_QEL_UpdatePatientClass is touched on any of these paths.
        EXPECT_TRUE(fake.callsTo(QStringLiteral("tbERMaster")).isEmpty());
        EXPECT_TRUE(fake.callsTo(QStringLiteral("sp_QEL_UpdatePatientClass")).isEmpty());
        EXPECT_EQ(fake.trail().last(), QStringLiteral("rollback"));
        form()->unload();
    }
}

// Two routes through the worker picker: closing it changes nothing, while picking a code the name
// lookup cannot find warns but still sends that code.
TEST_F(AssessmentContract, AClosedPickerKeepsTheWorkerAndAnUnknownPickedOneKeepsTheNameButIsSent)
{
    fake.answer(kInfo, infoRow({{"Code", "B"}, {"HospNum", "00100001"}, {"Classification", "PARTIALLY PAYING"},
                                {"UserName", "JOCELYN M. VILLANUEVA"}, {"lisencenumber", "0011234"}, {"QELW", "E0103"}}));
    fake.answer(QStringLiteral("sp_QEL_GetEmployees"),
                rows({"EmployeeCode", "EmployeeName"}, {{"E9999", "GONE, ONCE"}}));
    ScriptedMessages messages;
    WindowDriver w = open(QStringLiteral("00100001"), QStringLiteral("240001"));
    // A code left on the picker by an earlier choice; closing the picker must not apply it.
    forms().get<frmEmployeeListing>()->WorkerCode = QStringLiteral("E9999");  // chosen earlier in the run
    {
        ModalDriver driver;
        driver.onNextModal([](ModalWindow& picker) { picker.click("cmdClose"); });
        w.click("cmdSearch");
    }
    EXPECT_EQ(messages.count(), 0);
    // Closing the picker makes no name lookup, so the name and the code stay the loaded worker's.
    EXPECT_TRUE(fake.callsTo(QStringLiteral("sp_QEL_GetEmployeeName")).isEmpty());
    EXPECT_EQ(w.text("txtQELW"), QStringLiteral("JOCELYN M. VILLANUEVA"));
    savePrint(w);
    // Index 9 of the save's values is the worker code.
    EXPECT_EQ(saved().value(9), QVariant("E0103"));
    // A successful Save/Print unloads the form, so the next open builds a new one.
    EXPECT_FALSE(form()->isLoaded());

    messages.clear();
    w = open(QStringLiteral("00100001"), QStringLiteral("240001"));
    {
        ModalDriver driver;
        driver.onNextModal([](ModalWindow& picker) {
            // E9999 is offered by sp_QEL_GetEmployees, but nothing answers its name lookup, which
            // brings up the warning checked below.
            picker.clickItem("GridListWorkers", QStringLiteral("E9999"));
            picker.click("cmdSelect");
        });
        w.click("cmdSearch");
    }
    EXPECT_EQ(messages.last().prompt, QStringLiteral("Employee No Longer Exists."));
    EXPECT_EQ(messages.last().title, QStringLiteral("MESSAGE"));
    EXPECT_EQ(messages.last().icon(), Msg::Exclamation);
    EXPECT_EQ(w.text("txtQELW"), QStringLiteral("JOCELYN M. VILLANUEVA"));

    ModalDriver driver;
    QVariantList printed;
    // The report's parameters are read while its viewer is open. gReport is checked first because
    // the loop runs inside the modal callback.
    driver.onNextModal([&](ModalWindow& viewer) {
        for (int i = 0; gReport && i < gReport->parameterCount(); ++i)
            printed.append(gReport->parameterValue(i));
        viewer.close();
    });
    w.click("btnSavePrint");
    EXPECT_EQ(saved().value(9), QVariant("E9999"));
    // The licence stays the loaded worker's.
    EXPECT_EQ(printed, (QVariantList{"00100001", "240001", "JOCELYN M. VILLANUEVA", "0011234", ""}));
    EXPECT_TRUE(messages.last().prompt.startsWith(QStringLiteral("Discount for ")));
}

TEST_F(AssessmentContract, TheCounterpartTakesNumbersOnlyAndRemarksFiftyCharacters)
{
    fake.answer(kInfo, infoRow({{"Code", "B"}, {"HospNum", "00100001"}}));
    ScriptedMessages messages;
    WindowDriver w = open(QStringLiteral("00100001"), QStringLiteral("240001"));
    auto* nc = w.find<QLineEdit>("txtNC");
    // Each row sets the box without a check, then types: a deletion that leaves it empty, or any
    // letter, brings up one message, and the letter does not go in.
    const struct {
        const char* before;
        const char* typed;
        int messages;
        const char* after;
    } cases[] = {
        {"5", "", 1, ""},       // deleting the whole amount
        {"", "12a", 1, "12"},   // a letter after digits
        {"", "a", 1, ""},       // a letter into the empty box
        {"", "1250.5", 0, "1250.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        nc->setText(QString::fromLatin1(c.before));
        messages.clear();
        // Typing goes through the key check; setText before it does not, so it sets up a starting
        // text without a message.
        w.type("txtNC", QString::fromLatin1(c.typed));
        EXPECT_EQ(messages.count(), c.messages);
        for (const ShownBox& box : messages.shown())
            EXPECT_EQ(box.prompt, QStringLiteral("Can't accept non-numeric values."));
        EXPECT_EQ(nc->text(), QString::fromLatin1(c.after));
    }

    // A pasted amount with grouping and sign passes as it is.
    messages.clear();
    nc->setText(QStringLiteral("-1,250.50"));
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(nc->text(), QStringLiteral("-1,250.50"));

    messages.clear();
    // Sixty keys give fifty characters: each key past the limit is dropped without a message.
    w.type("txtRemarks", QString(60, QLatin1Char('x')));
    EXPECT_EQ(w.find<QPlainTextEdit>("txtRemarks")->toPlainText(), QString(50, QLatin1Char('x')));
    EXPECT_EQ(messages.count(), 0);  // a key too many only does not go in

    // a paste that does not fit is refused whole, with a word
    w.type("txtRemarks", QString(45, QLatin1Char('x')));
    // With 45 characters in the box, a 10-character paste would make 55, over the 50 limit, so
    // none of it goes in and one message says so.
    w.paste("txtRemarks", QStringLiteral("0123456789"));
    EXPECT_EQ(w.find<QPlainTextEdit>("txtRemarks")->toPlainText(), QString(45, QLatin1Char('x')));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().prompt, QStringLiteral("The remarks hold at most 50 characters; the text pasted would "
                                                     "make them 55. Nothing was added."));
    // Five characters bring the box to exactly 50, which is allowed.
    w.paste("txtRemarks", QStringLiteral("01234"));
    EXPECT_EQ(w.find<QPlainTextEdit>("txtRemarks")->toPlainText(), QString(45, QLatin1Char('x')) + "01234");
}

TEST_F(AssessmentContract, AStoredRemarkLongerThanTheLimitShowsWholeAndTakesNoMoreKeys)
{
    // Eighty characters, more than the 50 the box accepts from keys, to check that a stored value
    // is shown whole.
    const QString stored(80, QLatin1Char('r'));
    fake.answer(kInfo, infoRow({{"Code", "B"}, {"HospNum", "00100001"}, {"Remarks", stored}}));
    ScriptedMessages messages;
    WindowDriver w = open(QStringLiteral("00100001"), QStringLiteral("240001"));
    auto* remarks = w.find<QPlainTextEdit>("txtRemarks");
    EXPECT_EQ(remarks->toPlainText(), stored);
    remarks->moveCursor(QTextCursor::End);
    // A deletion is still allowed above the limit, so the text shrinks to 79 characters.
    w.key("txtRemarks", Qt::Key_Backspace);
    EXPECT_EQ(remarks->toPlainText(), stored.left(79));
    // Typing is refused while the text is longer than the limit, and refused without a message.
    remarks->insertPlainText(QStringLiteral("a"));  // a key: still past the limit, so it does not go in
    EXPECT_EQ(remarks->toPlainText(), stored.left(79));
    EXPECT_EQ(messages.count(), 0);
    // Unloading here keeps the form from staying in the registry after the test.
    form()->unload();
}

TEST_F(AssessmentContract, AFailingReportDoesNotUndoOrDenyTheSave)
{
    fake.answer(kInfo, infoRow({{"Code", "B"}, {"HospNum", "00100001"}, {"Name", "SANTOS, JUAN"},
                                {"Classification", "PARTIALLY PAYING"}}));
    // An empty temporary folder as the application path gives the report nothing to open, so only
    // the printing fails.
    QTemporaryDir noReports;
    setAppPath(noReports.path());
    ScriptedMessages messages;
    WindowDriver w = open(QStringLiteral("00100001"), QStringLiteral("240001"));
    w.click("btnSavePrint");

    // Two messages, in this order: the saved notice, then the printing notice.
    ASSERT_EQ(messages.count(), 2);
    EXPECT_TRUE(messages.shown().at(0).prompt.startsWith(QStringLiteral("Discount for SANTOS, JUAN saved.")));
    const ShownBox notice = messages.last();
    EXPECT_TRUE(notice.prompt.startsWith(QStringLiteral("The assessment was saved, but its report could not be printed.")))
        << notice.prompt.toStdString();
    // The printing notice must not read as a failed save.
    EXPECT_FALSE(notice.prompt.contains(QStringLiteral("Not Successfully")));
    EXPECT_TRUE(fake.trail().contains(QStringLiteral("commit")));
    EXPECT_FALSE(fake.trail().contains(QStringLiteral("rollback")));
    // The form unloads as after a normal Save/Print, since the data is committed.
    EXPECT_FALSE(form()->isLoaded());
}
