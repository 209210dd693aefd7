// The record window keeps what the unit recorded: its expiry box opens on the
// class's expiry, a routine save keeps it and a typed one is stored as typed,
// with its two-year check; the case status the intake sheet recorded is the
// record's, and the reprint prints it.
#include "intake/MainWindowRoad.h"

#include "platform/db/Workstation.h"

using namespace intaketest;

namespace {

class ARRRecordRoad : public MainWindowRoad {
protected:
    static QString us(const QDate& d) { return Workstation::usDate(d); }
    static QDate today() { return QDate::currentDate(); }

    // A classified patient's admission, not yet billed, with its record.
    Visit classifiedStay()
    {
        const QVariantList r = row(
            "SELECT P.HospNum, P.IdNum FROM PATIENT_DATA..tbPatient P "
            "JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum "
            "WHERE P.DcrDate IS NULL AND P.BillingDate IS NULL AND ISNULL(M.QELClassification, '') <> '' "
            "AND EXISTS (SELECT 1 FROM tbQELAssessmentReferral R WHERE R.IDNum = P.IdNum) ORDER BY P.IdNum");
        EXPECT_FALSE(r.isEmpty());
        return r.isEmpty() ? Visit{} : Visit{r[0].toString(), r[1].toString()};
    }
    // The admission of an unclassified patient with no case history yet.
    Visit newStay()
    {
        const QVariantList r = row(
            "SELECT P.HospNum, P.IdNum FROM PATIENT_DATA..tbPatient P "
            "JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum "
            "WHERE P.DcrDate IS NULL AND P.BillingDate IS NULL AND ISNULL(M.QELClassification, '') = '' "
            "AND NOT EXISTS (SELECT 1 FROM tbQELCaseHistory H WHERE H.HospNum = P.HospNum) ORDER BY P.IdNum");
        EXPECT_FALSE(r.isEmpty());
        if (r.isEmpty())
            return Visit{};
        // the unit has not seen the patient yet: no sheet of an earlier interview
        run("DELETE FROM tbQELIntakeSheet WHERE HospNum = ?", {r[0]});
        return Visit{r[0].toString(), r[1].toString()};
    }

    // The class the patient holds lasts until the given day.
    void classHoldsUntil(const Visit& v, const QDate& expiry)
    {
        run("UPDATE PATIENT_DATA..tbMaster SET QELDiscountExpiry = ? WHERE HospNum = ?", {expiry, v.hospNum});
    }
    // The expiry the class and the admission's latest record hold.
    std::pair<QDate, QDate> storedExpiry(const Visit& v)
    {
        const QVariantList master =
            stored("SELECT QELDiscountExpiry FROM PATIENT_DATA..tbMaster WHERE HospNum = ?", {v.hospNum});
        const QVariantList record = stored("SELECT ExpiryDate FROM tbQELAssessmentReferral WHERE IDNum = ? "
                                           "ORDER BY AssessDate DESC, ARRNum DESC",
                                           {v.idNum});
        return {master.value(0).toDateTime().date(), record.value(0).toDateTime().date()};
    }
};

} // namespace

TEST_F(ARRRecordRoad, ARoutineSaveKeepsTheClassesExpiry)
{
    const Visit stay = classifiedStay();
    // A class that runs 18 months, and one that runs three years (confirmed when it was given).
    for (const QDate& expiry : {today().addMonths(18), today().addYears(3)}) {
        SCOPED_TRACE(us(expiry).toStdString());
        classHoldsUntil(stay, expiry);
        messages.clear();
        onRecord(stay, [&](WindowDriver& w) {
            EXPECT_EQ(w.text("mskIntake"), us(today()));
            EXPECT_EQ(w.text("mskRange1"), us(expiry));
            // A category added, nothing else touched: the summary alone asks.
            w.clickItem("lstCategory", QStringLiteral("SENIOR CITIZEN"));
            messages.reply(Msg::Yes);
            w.click("cmdSave");
        });
        const QStringList prompts = messages.prompts();
        ASSERT_EQ(prompts.size(), 2) << prompts.join(" | ").toStdString();
        EXPECT_TRUE(prompts[1].endsWith("Expriy Date : " + us(expiry) + " 11:59 PM")) << prompts[1].toStdString();
        EXPECT_EQ(storedExpiry(stay), std::pair(expiry, expiry));
        onRecord(stay, [&](WindowDriver& w) { EXPECT_EQ(w.text("mskRange1"), us(expiry)); });
    }
}

TEST_F(ARRRecordRoad, ATypedExpiryIsStoredAsTyped)
{
    const Visit stay = classifiedStay();
    classHoldsUntil(stay, today().addMonths(18));
    // Shorter than the class held, and past the two years (asked, and confirmed).
    for (const auto& [typed, asked] : {std::pair{today().addMonths(2), false}, std::pair{today().addYears(3), true}}) {
        SCOPED_TRACE(us(typed).toStdString());
        messages.clear();
        onRecord(stay, [&](WindowDriver& w) {
            w.type("mskRange1", us(typed));
            if (asked)
                messages.reply(Msg::Yes);
            messages.reply(Msg::Yes);
            w.click("cmdSave");
        });
        const QStringList prompts = messages.prompts();
        EXPECT_EQ(prompts.size(), asked ? 3 : 2) << prompts.join(" | ").toStdString();
        EXPECT_EQ(prompts.value(0).startsWith("The date you have entered is 2 years ahead"), asked);
        EXPECT_EQ(storedExpiry(stay), std::pair(typed, typed));
    }
}

TEST_F(ARRRecordRoad, TheCaseStatusTheSheetRecordedIsTheRecordsAndIsPrinted)
{
    // The unit's first day with the patient: the intake sheet (with or
    // without a case status), then the record, then its reprint.
    for (const auto& [status, active, printedStatus] :
         {std::tuple{"NEW CASE", true, "NEW CASE (ACTIVE)"}, std::tuple{"", false, "INACTIVE"}}) {
        SCOPED_TRACE(status);
        const Visit stay = newStay();
        messages.clear();
        onSheet(stay, [&](WindowDriver& w) {
            w.click("cmdEdit");
            if (*status)
                w.select("cbostatus", QLatin1String(status));
            w.check("chkActive", active);
            w.click("cmdSave");
        });
        onRecord(stay, [&](WindowDriver& w) {
            EXPECT_EQ(w.text("cboactive"), QLatin1String(status));
            EXPECT_EQ(w.isChecked("chkActive"), active);
            w.select("cboClassification", QStringLiteral("C2 -SUBSIDIZED 2"));
            w.type("mskRange1", us(today().addYears(1)));
            messages.reply(Msg::Yes);
            w.click("cmdSave");
        });
        ASSERT_TRUE(messages.last().prompt.startsWith("Clasification for ")) << messages.last().prompt.toStdString();
        const QStringList lines = printed(stay, "mnuRePrintARR");
        EXPECT_TRUE(printedLine(lines, QStringLiteral("Case Status: ") + QLatin1String(printedStatus)))
            << lines.join('\n').toStdString();
    }
}

TEST_F(ARRRecordRoad, AClassWithoutAnExpiryIsSavedWithoutOne)
{
    // Class editing gave the class without an expiry.
    const Visit stay = classifiedStay();
    run("UPDATE PATIENT_DATA..tbMaster SET QELDiscountExpiry = NULL WHERE HospNum = ?", {stay.hospNum});
    const QString classCode = value("SELECT QELClassification FROM PATIENT_DATA..tbMaster WHERE HospNum = ?",
                                    {stay.hospNum});
    onRecord(stay, [&](WindowDriver& w) {
        EXPECT_EQ(w.find<QLineEdit>("mskRange1")->displayText(), QStringLiteral("__/__/____"));
        // Left empty, the box lets the focus go without a word.
        w.key("mskRange1", Qt::Key_Return);
        EXPECT_NE(w.focused(), QStringLiteral("mskRange1"));
        EXPECT_EQ(messages.count(), 0);
        w.clickItem("lstCategory", QStringLiteral("SENIOR CITIZEN"));
        messages.reply(Msg::Yes);
        w.click("cmdSave");
    });
    const QStringList prompts = messages.prompts();
    ASSERT_EQ(prompts.size(), 2) << prompts.join(" | ").toStdString();
    EXPECT_TRUE(prompts[0].contains("EXPIRY DATE: (none)\n")) << prompts[0].toStdString();
    EXPECT_TRUE(prompts[1].endsWith("Expriy Date : (none)")) << prompts[1].toStdString();
    // The class holds on, with no expiry on the patient or the record.
    const QVariantList master = stored(
        "SELECT QELClassification, QELDiscountExpiry FROM PATIENT_DATA..tbMaster WHERE HospNum = ?", {stay.hospNum});
    ASSERT_EQ(master.size(), 2);
    EXPECT_EQ(master[0].toString(), classCode);
    EXPECT_TRUE(master[1].isNull()) << master[1].toString().toStdString();
    const QVariantList record = stored("SELECT ExpiryDate, ClassCode FROM tbQELAssessmentReferral WHERE IDNum = ? "
                                       "ORDER BY AssessDate DESC, ARRNum DESC",
                                       {stay.idNum});
    ASSERT_EQ(record.size(), 2);
    EXPECT_TRUE(record[0].isNull()) << record[0].toString().toStdString();
    onRecord(stay, [&](WindowDriver& w) {
        EXPECT_EQ(w.find<QLineEdit>("mskRange1")->displayText(), QStringLiteral("__/__/____"));
        EXPECT_EQ(w.text("cboClassification").left(2).trimmed(), classCode);
    });
}

TEST_F(ARRRecordRoad, TheFirstRecordStartsFromTheClassTheSheetRecorded)
{
    const Visit stay = newStay();
    const QDate expiry = today().addMonths(6);
    onSheet(stay, [&](WindowDriver& w) {
        w.click("cmdEdit");
        w.select("cboClassCode", QStringLiteral("C2"));
        w.setDate("txtExpiry", expiry);
        w.click("cmdSave");
    });
    ASSERT_EQ(value("SELECT Code FROM tbQELIntakeSheet WHERE IDNum = ?", {stay.idNum}), QStringLiteral("C2"));
    messages.clear();
    onRecord(stay, [&](WindowDriver& w) {
        EXPECT_EQ(w.text("cboClassification"), QStringLiteral("C2 -SUBSIDIZED 2"));
        EXPECT_EQ(w.text("mskRange1"), us(expiry));
        messages.reply(Msg::Yes);
        w.click("cmdSave");
    });
    ASSERT_TRUE(messages.last().prompt.endsWith("Expriy Date : " + us(expiry) + " 11:59 PM"))
        << messages.last().prompt.toStdString();
    EXPECT_EQ(value("SELECT QELClassification FROM PATIENT_DATA..tbMaster WHERE HospNum = ?", {stay.hospNum}),
              QStringLiteral("C2"));
    EXPECT_EQ(storedExpiry(stay), std::pair(expiry, expiry));
}

TEST_F(ARRRecordRoad, AnExpiryBeforeTheDateOfIntakeIsRefused)
{
    const Visit stay = classifiedStay();
    const QDate held = today().addMonths(18);
    classHoldsUntil(stay, held);
    const QDate typed = today().addMonths(-9);
    for (const char* button : {"cmdSave", "cmdPrint"}) {
        SCOPED_TRACE(button);
        messages.clear();
        onRecord(stay, [&](WindowDriver& w) {
            w.type("mskRange1", us(typed));
            w.click(QLatin1String(button));
            EXPECT_EQ(w.focused(), QStringLiteral("mskRange1"));
        });
        EXPECT_EQ(messages.prompts(), QStringList{QStringLiteral("The expiry date ") + us(typed)
                                                  + QStringLiteral(" is before the date of intake ") + us(today())
                                                  + QStringLiteral(". Enter an expiry on or after it. Nothing was saved.")});
        EXPECT_EQ(messages.last().icon(), Msg::Critical);
        EXPECT_EQ(storedExpiry(stay).first, held);
    }
}
