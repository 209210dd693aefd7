/*
 * Checks what loading the record window does for a patient whose master row has neither a case
 * number nor a validity. SetUp adds such a patient. Each test then adds an admission with a given
 * class and queues replies before the open, so the offer to turn the admission into a service one
 * gets an answer. Afterwards it reads the class back from the tables, counts calls to the
 * class-change procedure and checks the order of begin, procedure and commit in the connection's
 * trail. kOffer and kRefusal are the two prompts that most tests expect.
 */
#include "ARRTestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {

const QString kOffer = QStringLiteral("PAY PATIENT: Does not have an intake sheet. \n"
                                      "Would you like to update patient type to SERVICE? ");
const QString kRefusal = QStringLiteral("Change to Patient type to service before classifiying");

// Patients whose master record has neither a case number nor a validity.
class ARRPayPatientTest : public ARRTest {
protected:
    void SetUp() override
    {
        ARRTest::SetUp();
        addPatient(Patient{});
    }
    // Builds the query with the column as %1 and the table as %2 and binds only the admission
    // number; both names go straight into the SQL text.
    QString classOf(const QString& table, const QString& column, const QString& idNum)
    {
        return scalar(QStringLiteral("SELECT %1 FROM PATIENT_DATA..%2 WHERE IdNum = ?").arg(column, table), {idNum})
            .toString();
    }
    // Counts the recorded calls to the class-change procedure.
    int classChanges() { return static_cast<int>(connection_.callsTo(QStringLiteral("sp_QEL_UpdatePatientClass")).size()); }
};

} // namespace

TEST_F(ARRPayPatientTest, APayPatientWhoStaysPayIsNotClassified)
{
    addAdmission(QStringLiteral("250002"), QStringLiteral("09000001"), QStringLiteral("P"));
    ScriptedMessages messages;
    // Answering No to the offer brings the refusal and stops the load.
    messages.reply(Msg::No);
    WindowDriver w = open(QStringLiteral("09000001"), QStringLiteral("250002"));
    ASSERT_EQ(messages.prompts(), (QStringList{kOffer, kRefusal}));
    EXPECT_EQ(messages.shown()[0].title, QStringLiteral("Notification"));
    EXPECT_EQ(messages.shown()[0].style, Msg::YesNo | Msg::Question);
    EXPECT_EQ(messages.shown()[1].title, QStringLiteral("Message"));
    EXPECT_EQ(w.text("txtHospNum"), QString());
    // The class stays P and the procedure never runs, so nothing was written.
    EXPECT_EQ(classOf(QStringLiteral("tbPatient"), QStringLiteral("PatientClass"), QStringLiteral("250002")),
              QStringLiteral("P"));
    EXPECT_EQ(classChanges(), 0);
    EXPECT_FALSE(arr()->control<QTimer>(QStringLiteral("tmrCDF"))->isActive());
    // Loading stopped before the date boxes.
    EXPECT_EQ(w.text("mskRange1"), QStringLiteral("//"));
}

TEST_F(ARRPayPatientTest, YesTurnsTheAdmissionIntoAServiceAdmission)
{
    // Radiology keeps its own view of the class: here always pay.
    connection_.answer(QStringLiteral("spRadio_CheckPatientClass"), rows({"PatientClass"}, {{"P"}}));
    // One admission per row, with the table and column its class is read back from and whether the
    // window itself writes that table before the procedure runs.
    struct Case {
        const char* what;
        QString idNum;
        QVariant cls;
        const char* opdType;
        QString table;
        QString column;
        bool changedHere;  // the window's own change; the procedure then sets "S" in any case
    };
    const QString patient = QStringLiteral("tbPatient"), visit = QStringLiteral("tbOutPatient");
    // The window changes the empty, null and P classes itself, but not S or lower-case p. All
    // seven still see the offer, because radiology answers P.
    const QList<Case> cases{
        {"in-patient, empty class", "250003", QString(), "O", patient, "PatientClass", true},
        {"in-patient, null class", "250004", QVariant(), "O", patient, "PatientClass", true},
        {"in-patient, pay", "250005", "P", "O", patient, "PatientClass", true},
        {"in-patient, already service", "250006", "S", "O", patient, "PatientClass", false},
        {"in-patient, lower-case p", "250007", "p", "O", patient, "PatientClass", false},
        {"out-patient visit, pay", "9000001B", "P", "O", visit, "PatientType", true},
        {"emergency-room visit, pay", "9000002B", "P", "E", visit, "PatientType", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case uses the same hospital number with a new admission number.
        addAdmission(c.idNum, QStringLiteral("09000001"), c.cls, QLatin1String(c.opdType));
        // Clearing the recorded calls keeps each case's counts and trail limited to its own open.
        connection_.clearCalls();
        ScriptedMessages messages;
        messages.reply(Msg::Yes);
        WindowDriver w = open(QStringLiteral("09000001"), c.idNum);
        EXPECT_EQ(messages.prompts(), QStringList{kOffer});
        EXPECT_EQ(classOf(c.table, c.column, c.idNum), QStringLiteral("S"));
        // Admission numbers that are not numeric, like 9000001B, are the visit rows kept in
        // tbOutPatient.
        const bool visitNumber = !Workstation::current().isNumeric(c.idNum);
        EXPECT_EQ(connection_.callsTo(QStringLiteral("UPDATE Patient_Data..")).size(),
                  c.changedHere ? 1 : 0);
        if (visitNumber) {  // both visit tables are looked at
            EXPECT_EQ(connection_.callsTo(QStringLiteral("FROM Patient_Data..tbERMaster")).size(), 1);
        }
        // The class procedure runs whatever the tables held, inside the transaction.
        const QStringList trail = connection_.trail();
        // Returns the first trail index whose entry contains part, or -1 when no entry does; the
        // checks below compare these indexes.
        auto at = [&](const QString& part) {
            for (int i = 0; i < trail.size(); ++i) {
                if (trail[i].contains(part))
                    return i;
            }
            return -1;
        };
        const int begin = at(QStringLiteral("begin"));
        ASSERT_GE(begin, 0);
        // The procedure must come after begin, and commit must come after the procedure.
        EXPECT_GT(at(QStringLiteral("sp_QEL_UpdatePatientClass")), begin);
        EXPECT_GT(at(QStringLiteral("commit")), at(QStringLiteral("sp_QEL_UpdatePatientClass")));
        const auto changes = connection_.callsTo(QStringLiteral("sp_QEL_UpdatePatientClass"));
        ASSERT_EQ(changes.size(), 1);
        // The bound values are the admission number, the new class S and a fixed code.
        EXPECT_EQ(changes[0].sql.values, (QVariantList{c.idNum, QStringLiteral("S"), QStringLiteral("E0101")}));
        // The record is new: the patient's boxes, a case number to type.
        EXPECT_EQ(w.text("lblStatus"),
                  QStringLiteral("Pay to Service Patient. Enter New QEL Number and QEL Classfication."));
        EXPECT_EQ(w.text("txtHospNum"), QStringLiteral("09000001"));
        EXPECT_EQ(w.text("txtLastName"), QStringLiteral("MAGBANUA"));
        EXPECT_EQ(w.text("txtIdNum"), c.idNum);
        EXPECT_FALSE(w.find<QLineEdit>("txtQELNum")->isReadOnly());
        EXPECT_EQ(w.text("mskIntake"), us(today()));
        // Closing the window here lets the next case's admission open fresh.
        arr()->unload();
    }
}

TEST_F(ARRPayPatientTest, OnlyACapitalPIsPayForRadiology)
{
    // Radiology classes other than a capital P skip the offer, so only the plain intake notice
    // shows.
    for (const char* radiology : {"p", "X", ""}) {
        SCOPED_TRACE(radiology);
        connection_.clearCalls();
        // Deleting the row first lets the same admission number be added again on each pass.
        exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbPatient WHERE IdNum = '250008'"));
        addAdmission(QStringLiteral("250008"), QStringLiteral("09000001"), QString::fromLatin1(radiology));
        ScriptedMessages messages;
        WindowDriver w = open(QStringLiteral("09000001"), QStringLiteral("250008"));
        EXPECT_EQ(messages.prompts(), QStringList{QStringLiteral("Patient does not have an intake sheet.")});
        EXPECT_EQ(messages.last().title, QStringLiteral("Notification"));
        EXPECT_EQ(w.text("lblStatus"), QStringLiteral("No QEL Number and Classification."));
        EXPECT_EQ(w.text("txtFirstName"), QStringLiteral("ROSALINDA"));
        // The class-change procedure runs for none of the three values.
        EXPECT_EQ(classChanges(), 0);
        arr()->unload();
    }
}

TEST_F(ARRPayPatientTest, AServicePatientWithADiscountExpiryGetsTheRecordButNoNewClass)
{
    addAdmission(QStringLiteral("250009"), QStringLiteral("09000001"), QStringLiteral("S"));
    // An expiry 40 days ahead on a service patient brings the refusal, yet the record and its
    // dates still load.
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET QELDiscountExpiry = ? WHERE HospNum = '09000001'"),
         {QDateTime(today().addDays(40), QTime())});
    ScriptedMessages messages;
    WindowDriver w = open(QStringLiteral("09000001"), QStringLiteral("250009"));
    EXPECT_EQ(messages.prompts(), QStringList{kRefusal});
    EXPECT_EQ(w.text("txtLastName"), QStringLiteral("MAGBANUA"));
    // The date boxes keep the record's dates: the expiry, and today for the
    // missing validity (the server's date, fetched before the record loads).
    EXPECT_EQ(w.text("mskRange1"), us(today().addDays(40)));
    EXPECT_EQ(w.text("mskIntake"), us(today()));
    // No sponsor row exists, so the blink timer stays off.
    EXPECT_FALSE(arr()->control<QTimer>(QStringLiteral("tmrCDF"))->isActive());
}

TEST_F(ARRPayPatientTest, AFailedChangeIsRolledBackReportedAndStopsTheRecord)
{
    addAdmission(QStringLiteral("250010"), QStringLiteral("09000001"), QStringLiteral("P"));
    // The procedure fails with this text, which then appears at the end of the failure prompt.
    connection_.failOn(QStringLiteral("sp_QEL_UpdatePatientClass"), QStringLiteral("Deadlock victim"));
    ScriptedMessages messages;
    messages.reply(Msg::Yes);
    WindowDriver w = open(QStringLiteral("09000001"), QStringLiteral("250010"));
    // Three prompts appear in order: the offer, the critical failure and the refusal.
    ASSERT_EQ(messages.count(), 3);
    EXPECT_EQ(messages.shown()[1].prompt, QStringLiteral("Data Not Successfully Saved.Deadlock victim"));
    EXPECT_EQ(messages.shown()[1].style, Msg::Critical);
    EXPECT_EQ(messages.shown()[1].title, QStringLiteral("Message"));
    EXPECT_EQ(messages.shown()[2].prompt, kRefusal);
    // The class written before the failure is rolled back.
    EXPECT_EQ(classOf(QStringLiteral("tbPatient"), QStringLiteral("PatientClass"), QStringLiteral("250010")),
              QStringLiteral("P"));
    EXPECT_TRUE(connection_.trail().contains(QStringLiteral("rollback")));
    EXPECT_FALSE(connection_.trail().contains(QStringLiteral("commit")));
    // The window does not carry on as if the patient were a service patient.
    EXPECT_EQ(w.text("lblStatus"), QStringLiteral("Status"));
    EXPECT_EQ(w.text("txtHospNum"), QString());
    // No override cursor is left set after the failure.
    EXPECT_TRUE(QApplication::overrideCursor() == nullptr);
}
