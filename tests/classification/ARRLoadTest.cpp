/*
 * Drives the classification record window through loading an admission against a test database
 * that SetUp seeds, and checks what each box, list and check box shows. Each test builds a
 * ScriptedMessages object before calling open() with a hospital number and an admission number, so
 * the object can answer or count the prompts. It then reads controls by object name through the
 * returned WindowDriver. Tests that open the window a second time call arr()->unload() first, so
 * the next load begins on a closed window. connection_ records the statements sent, which lets a
 * test check which procedures ran and with which bound values.
 */
#include "ARRTestSupport.h"
#include "support/DropDowns.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {

class ARRLoadTest : public ARRTest {
protected:
    // A classified in-patient with a record, a case history and a sponsor.
    void SetUp() override
    {
        ARRTest::SetUp();
        addClassifiedInPatient(true);
        addRecord(QStringLiteral("250001"));
        // The docs column holds one pipe-separated flag per document box, and the first test reads
        // 1, 0 and 2 back as checked, unchecked and partially checked. casestatus 'O' is the code
        // the status box's Tag reports after Tab in the last test.
        exec(QStringLiteral("INSERT INTO QEL..tbQELCaseHistory (HospNum, IDNum, docs, casestatus, activityid, Active, "
                            "UpdatedDate) VALUES ('09000001', '250001', '1|0|2|1|0|0|0|0|0|0|0|0|0|0|0|0|1|1', 'O', "
                            "'1.2.1|9.9.9|1.6.1|', 'Y', '2024-01-01')"));
    }
    // Inserts an assessment record for the one hospital number used throughout. The defaults give
    // referring party 1 and parent category 01, which the first test expects to see as the walk-in
    // party and the ticked MEDICAL parent category.
    void addRecord(const QString& idNum, const QString& referring = QStringLiteral("1"),
                   const QString& parent = QStringLiteral("01"))
    {
        // The placeholders run IDNum, ParentCategoryID, ReferringPartyID, so the bound list is
        // ordered idNum, parent, referring rather than in the parameter order.
        exec(QStringLiteral("INSERT INTO QEL..tbQELAssessmentReferral (HospNum, IDNum, QELNum, ClassCode, CaseCategory, "
                            "CaseCategoryID, ParentCategoryID, ReferringPartyID, Remarks, WorkerCode, IsPCSO, PCSOType, "
                            "IsCDF, IsSpecial, NC, ServiceID, AssessDate) VALUES ('09000001', ?, '2024-900001', 'C1', "
                            "'SOLO PARENT', '11', ?, ?, 'Husband left in 2023.', 'E0103', 1, 'G', 0, 1, 1500, "
                            "'1.2.1|8.8.8|1.3.4|', '2024-02-01 10:00:00.000')"),
             {idNum, parent, referring});
    }
    // Returns the texts of the items whose state is exactly Checked, in list order. Partially
    // checked items are not counted, and an empty list gives an empty result.
    static QStringList ticked(QListWidget* list)
    {
        QStringList t;
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->checkState() == Qt::Checked)
                t.append(list->item(i)->text());
        }
        return t;
    }
};

} // namespace

TEST_F(ARRLoadTest, LoadsTheRecordTheCaseHistoryAndTheServerDate)
{
    // Clearing the cached server date makes the window fetch the date itself. The remarks and
    // intake checks below then show that it was fetched and not left null.
    gServerDate = QDateTime();  // no server date fetched since start
    ScriptedMessages messages;
    WindowDriver w = open(QStringLiteral("09000001"), QStringLiteral("250001"));
    // On failure the joined prompts are printed, so an unexpected dialog shows up in the test
    // output.
    EXPECT_EQ(messages.count(), 0) << messages.prompts().join(" | ").toStdString();

    EXPECT_EQ(w.caption(), QStringLiteral("Quelcare Division"));
    EXPECT_EQ(w.text("txtHospNum"), QStringLiteral("09000001"));
    EXPECT_EQ(w.text("txtLastName"), QStringLiteral("MAGBANUA"));
    EXPECT_EQ(w.text("txtFirstName"), QStringLiteral("ROSALINDA"));
    EXPECT_EQ(w.text("txtMiddleName"), QStringLiteral("CRUZ"));
    EXPECT_EQ(w.text("txtIdNum"), QStringLiteral("250001"));
    EXPECT_EQ(w.text("txtQELNum"), QStringLiteral("2024-900001"));
    EXPECT_EQ(w.text("txtRoomID"), QStringLiteral("W201"));
    // A record that already has a case number opens it read-only, unlike the record without one in
    // the expiry test.
    EXPECT_TRUE(w.find<QLineEdit>("txtQELNum")->isReadOnly());
    EXPECT_FALSE(w.find<QLineEdit>("txtDoctor")->text().isEmpty());
    EXPECT_EQ(w.text("txtQELW"), QStringLiteral("JOCELYN M. VILLANUEVA"));
    EXPECT_EQ(w.text("txtNC"), QStringLiteral("1500"));
    EXPECT_EQ(w.text("lblCode"), QStringLiteral("C1"));
    EXPECT_EQ(w.text("cboClassification"), QStringLiteral("C1 -SUBSIDIZED 1"));
    EXPECT_EQ(w.text("lblStatus"), QStringLiteral("Status"));
    // The remarks carry today's server date, never the zero date.
    EXPECT_EQ(w.find<QPlainTextEdit>("txtRemarks")->toPlainText(),
              QStringLiteral("Husband left in 2023. ") + us(today()));
    // The date of intake opens at the server's date; the expiry is the class's own.
    EXPECT_EQ(w.text("mskIntake"), us(today()));
    EXPECT_EQ(w.text("mskRange1"), us(today().addDays(355)));

    // Whole codes: referring party 1 is not 10, 11 or 12; the first parent
    // category is ticked like any other.
    EXPECT_EQ(w.text("cboReferring"), QStringLiteral("1 -SELF / WALK-IN"));
    // The comparison is against a one-item list, so any second tick in either list fails it.
    EXPECT_EQ(ticked(w.find<QListWidget>("lstCategory")), QStringList{QStringLiteral("SOLO PARENT")});
    EXPECT_EQ(ticked(w.find<QListWidget>("lstParentCategory")), QStringList{QStringLiteral("MEDICAL")});

    EXPECT_TRUE(w.isChecked("chkPCSO"));
    EXPECT_TRUE(w.isChecked("chkSpecial"));
    EXPECT_FALSE(w.isChecked("chkSponsor"));
    EXPECT_TRUE(w.isChecked("optPCSO(1)"));

    // Case history: documents, status, active flag and activities.
    EXPECT_EQ(w.find<QCheckBox>("chkdoc(0)")->checkState(), Qt::Checked);
    // The flags at positions 0, 1 and 2 of the SetUp docs string are 1, 0 and 2, which map to
    // these three states. Position 17 is the last flag, a 1.
    EXPECT_EQ(w.find<QCheckBox>("chkdoc(1)")->checkState(), Qt::Unchecked);
    EXPECT_EQ(w.find<QCheckBox>("chkdoc(2)")->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(w.find<QCheckBox>("chkdoc(17)")->checkState(), Qt::Checked);
    EXPECT_EQ(w.text("cboactive"), QStringLiteral("OLD CASE"));
    EXPECT_TRUE(w.isChecked("chkActive"));
    // Codes the catalogue does not know are left out of the lists.
    EXPECT_EQ(w.items("lstServices"), (QStringList{"CRISIS INTERVENTION", "TRANSPORTATION ASSISTANCE"}));
    // Each stored ID string carries three codes, but only two names appear in each list.
    EXPECT_EQ(w.items("lstactivity"), (QStringList{"PATIENT INTERVIEW", "HOME VISIT"}));
    EXPECT_TRUE(w.isVisible("fmeService"));

    // No sponsor row was seeded in BILLING, so the fund button's blink timer stays off; the
    // sponsor test shows the opposite case.
    EXPECT_FALSE(arr()->control<QTimer>(QStringLiteral("tmrCDF"))->isActive());
}

TEST_F(ARRLoadTest, ClassCodesOfAnyLengthAndTheLastMatchingEntry)
{
    // A three-character code, added to the scheme and set on both the master row and the record,
    // checks that the code is matched whole to its combo entry and not cut to two characters.
    exec(QStringLiteral("INSERT INTO QEL..tbQELClassificationScheme (Type, Code, Classification) VALUES "
                        "('A9', 'C1A', 'SUBSIDIZED 1-A')"));
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET QELClassification = 'C1A' WHERE HospNum = '09000001'"));
    exec(QStringLiteral("UPDATE QEL..tbQELAssessmentReferral SET ClassCode = 'C1A' WHERE IDNum = '250001'"));
    ScriptedMessages messages;
    WindowDriver w = open(QStringLiteral("09000001"), QStringLiteral("250001"));
    EXPECT_EQ(w.text("cboClassification"), QStringLiteral("C1A -SUBSIDIZED 1-A"));
}

TEST_F(ARRLoadTest, ExpiredClassAndRecordWithoutCaseNumber)
{
    // Yesterday's date at midnight makes the class count as expired when the window loads.
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET QELDiscountExpiry = ? WHERE HospNum = '09000001'"),
         {QDateTime(today().addDays(-1), QTime())});
    {
        ScriptedMessages messages;
        WindowDriver w = open(QStringLiteral("09000001"), QStringLiteral("250001"));
        // An expired class shows only in the status label and leaves both the code label and the
        // combo empty.
        EXPECT_TRUE(w.text("lblStatus").startsWith(QStringLiteral("Classification has expired last ")));
        EXPECT_EQ(w.text("lblCode"), QString());
        EXPECT_EQ(w.text("cboClassification"), QString());
        // Closes the window so that the reopen below loads the changed master row afresh.
        arr()->unload();
    }
    // A validity without a case number still loads the record; the case
    // number can then be typed.
    exec(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET QELNum = NULL, QELDiscountValidity = ? "
                        "WHERE HospNum = '09000001'"),
         {QDateTime(today().addDays(-3), QTime())});
    ScriptedMessages messages;
    WindowDriver w = open(QStringLiteral("09000001"), QStringLiteral("250001"));
    EXPECT_EQ(w.text("lblStatus"), QStringLiteral("Status"));
    EXPECT_EQ(w.text("txtQELNum"), QString());
    // With no case number, the box is both writable and enabled, so a number can be typed.
    EXPECT_FALSE(w.find<QLineEdit>("txtQELNum")->isReadOnly());
    EXPECT_TRUE(w.isEnabled("txtQELNum"));
    // Ten keys go in: the intake sheet and the tool record hold no longer number.
    w.type("txtQELNum", QStringLiteral("2024-900001"));
    // 2024-900001 is eleven characters long; the box keeps the first ten, 2024-90000.
    EXPECT_EQ(w.text("txtQELNum"), QStringLiteral("2024-90000"));
}

TEST_F(ARRLoadTest, NothingOfAnEarlierPatientStaysBehind)
{
    ScriptedMessages messages;
    // The first patient is loaded and then unloaded, so any value it left behind would surface in
    // the next open.
    open(QStringLiteral("09000001"), QStringLiteral("250001"));
    arr()->unload();

    // A hospital number without a master row: lists filled, patient empty.
    WindowDriver w = open(QStringLiteral("09999999"), QStringLiteral("250001"));
    // An unknown hospital number raises no prompt. The window still fills its catalogue lists but
    // fills no patient fields and no record lists.
    EXPECT_EQ(messages.count(), 0);
    EXPECT_EQ(w.text("txtHospNum"), QString());
    EXPECT_TRUE(w.items("lstServices").isEmpty());
    EXPECT_TRUE(w.items("lstactivity").isEmpty());
    EXPECT_FALSE(w.items("cboClassification").isEmpty());
    EXPECT_FALSE(w.items("lstCategory").isEmpty());
    EXPECT_EQ(w.text("txtQELW"), QString());
    // The company check runs on the empty admission number shown.
    const auto checks = connection_.callsTo(QStringLiteral("sp_Pars_CheckCompany"));
    ASSERT_FALSE(checks.isEmpty());
    // The last company check carries a single bound value: the empty admission number the window
    // shows.
    EXPECT_EQ(checks.last().sql.values, (QVariantList{QString()}));

    // Saving it sends no worker and no services of the first patient.
    w.select("cboClassification", QStringLiteral("D -INDIGENT"));
    // Yes is queued before the click so that the save's confirmation gets an answer.
    messages.reply(Msg::Yes);
    w.click("cmdSave");
    ASSERT_EQ(saves(), 1);
    // Positions 9 and 21 of the saved values must be empty strings, not the first patient's
    // values.
    EXPECT_EQ(saved().at(9), QString());
    EXPECT_EQ(saved().at(21), QString());
    EXPECT_TRUE(messages.last().prompt.startsWith(QStringLiteral("Clasification for ")));
}

TEST_F(ARRLoadTest, UnknownAdmissionSaysSoAndLoadsNothing)
{
    // Removing the admission row makes the admission lookup fail before anything loads.
    exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbPatient WHERE IdNum = '250001'"));
    ScriptedMessages messages;
    WindowDriver w = open(QStringLiteral("09000001"), QStringLiteral("250001"));
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().prompt, QStringLiteral("Patient is not existing in the database.Try to search again."));
    EXPECT_EQ(messages.last().title, QStringLiteral("Message"));
    EXPECT_EQ(w.text("txtHospNum"), QString());
    EXPECT_TRUE(w.items("lstServices").isEmpty());
    // The case history procedure is never called, so loading stops at the missing admission.
    EXPECT_TRUE(connection_.callsTo(QStringLiteral("sp_LoadPatCaseHistory")).isEmpty());
}

TEST_F(ARRLoadTest, ACategoryClickLeavesExactlyThatCategoryTicked)
{
    ScriptedMessages messages;
    WindowDriver w = open(QStringLiteral("09000001"), QStringLiteral("250001"));
    auto* list = w.find<QListWidget>("lstCategory");
    // A click on an unticked entry clears every other tick, including the SOLO PARENT entry loaded
    // from the record.
    w.clickItem("lstCategory", QStringLiteral("PEDIATRICS"));
    EXPECT_EQ(ticked(list), QStringList{QStringLiteral("PEDIATRICS")});
    // Clicking the ticked entry again (its box unticks it) leaves it ticked.
    w.checkItem("lstCategory", QStringLiteral("PEDIATRICS"), false);
    EXPECT_EQ(ticked(list), QStringList{QStringLiteral("PEDIATRICS")});
    // Ticking a different entry's box moves the single tick to that entry.
    w.checkItem("lstCategory", QStringLiteral("SENIOR CITIZEN"));
    EXPECT_EQ(ticked(list), QStringList{QStringLiteral("SENIOR CITIZEN")});
}

TEST_F(ARRLoadTest, TheFundButtonBlinksWhileTheAdmissionHasASponsor)
{
    exec(QStringLiteral("INSERT INTO BILLING..tbparsmaster (IDNum, HospNum, AccountNum) VALUES ('250001', '09000001', "
                        "'CDF-PCSO')"));
    ScriptedMessages messages;
    WindowDriver w = open(QStringLiteral("09000001"), QStringLiteral("250001"));
    auto* timer = arr()->control<QTimer>(QStringLiteral("tmrCDF"));
    ASSERT_TRUE(timer->isActive());
    // The timer ticks every 100 ms while a sponsor row exists for the admission.
    EXPECT_EQ(timer->interval(), 100);
    auto* button = w.find<QPushButton>("cmdViewCDF");
    // The face colour is read from the application palette before any tick; it is the colour the
    // button must return to.
    const QColor face = QApplication::palette(button).color(QPalette::Button);
    const QList<QRgb> expected{0xFFFFA4, 0xFFFFB3, 0xFFFFE1, 0xFFFFC8, 0xFBFDB3, 0xFFFFE1};
    for (int cycle = 0; cycle < 2; ++cycle) {
        for (int step = 0; step < 8; ++step) {
            // Emits the timer's signal directly, so each step runs at once, without waiting for
            // the interval or an event loop.
            QMetaObject::invokeMethod(timer, "timeout");
            const QColor now = button->palette().color(QPalette::Button);
            // Each cycle is eight ticks: six set a colour from the table, compared with alpha
            // masked off, and then two restore the face. Running two cycles shows that the
            // sequence repeats.
            if (step < 6)
                EXPECT_EQ(now.rgb() & 0xFFFFFF, expected[step]) << "step " << step;
            else
                EXPECT_EQ(now, face) << "step " << step;
        }
    }
}

// The case status list opens on the status shown, and Enter keeps it: the
// status the save sends is still the loaded one.
TEST_F(ARRLoadTest, TheCaseStatusListOpensOnTheShownStatusAndEnterKeepsIt)
{
    ScriptedMessages messages;
    WindowDriver w = open(QStringLiteral("09000001"), QStringLiteral("250001"));
    auto* status = w.find<QComboBox>("cboactive");
    ASSERT_EQ(status->currentText(), QStringLiteral("OLD CASE"));
    // The loaded status is not the first item, so the list opening on it cannot simply come from a
    // default first row.
    ASSERT_NE(status->itemText(0), QStringLiteral("OLD CASE"));
    EXPECT_EQ(dropdowns::open(status), QStringLiteral("OLD CASE"));
    EXPECT_EQ(dropdowns::enter(status), QStringLiteral("OLD CASE"));
    QTest::keyClick(status, Qt::Key_Tab);  // leaving the box looks its code up
    // Tag O is the casestatus code that SetUp stored for this case.
    EXPECT_EQ(status->property("Tag").toString(), QStringLiteral("O"));
    EXPECT_EQ(messages.count(), 0);
}
