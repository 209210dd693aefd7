// One patient, one case number: the intake sheet of a patient whose master
// record holds a number, opened from the in-patient list and from the unit's
// own list, shows that number, saves with it and never replaces it.
#include "IntakeTestSupport.h"
#include "support/Interleave.h"

using namespace intaketest;

namespace {

class IntakeCaseNumber : public IntakeSheetTest {
protected:
    using IntakeSheetTest::IntakeSheetTest;

    // An admission of a patient without a sheet, an assessment or a tool
    // record; the master record gets the number given (none when empty).
    Visit admission(const QString& masterNumber)
    {
        const QVariantList r = row(
            "SELECT P.HospNum, P.IdNum FROM PATIENT_DATA..tbPatient P "
            "WHERE P.HospNum NOT IN (SELECT HospNum FROM tbQELIntakeSheet) "
            "AND P.HospNum NOT IN (SELECT HospNum FROM tbQELAssessmentReferral) "
            "AND P.HospNum NOT IN (SELECT HospNum FROM tbQELAssessmentToolRecord) ORDER BY P.IdNum");
        EXPECT_FALSE(r.isEmpty());
        const Visit v = r.isEmpty() ? Visit{} : Visit{r[0].toString(), r[1].toString()};
        setMasterNumber(v, masterNumber);
        return v;
    }
    void setMasterNumber(const Visit& v, const QString& number)
    {
        run("UPDATE PATIENT_DATA..tbMaster SET QELNum = ? WHERE HospNum = ?",
            {number.isEmpty() ? QVariant() : QVariant(number), v.hospNum});
    }
    QString masterNumber(const Visit& v)
    {
        return value("SELECT IFNULL(QELNum, '') FROM PATIENT_DATA..tbMaster WHERE HospNum = ?", {v.hospNum});
    }
    QString sheetNumber(const Visit& v)
    {
        return value("SELECT QELNumber FROM tbQELIntakeSheet WHERE HospNum = ? AND IDNum = ?", {v.hospNum, v.idNum});
    }
    QString savedPrompt(const Visit& v)
    {
        const QVariantList name = row("SELECT LastName, FirstName FROM PATIENT_DATA..tbMaster WHERE HospNum = ?",
                                      {v.hospNum});
        return "Record of " + name[0].toString() + ", " + name[1].toString() + " Saved.";
    }
    int numbersHandedOut() { return value("SELECT IFNULL(SUM(LastNumber), 0) FROM tbQELCaseNumberCounter").toInt(); }

    // The sheet of the admission opened from the in-patient list (0) or the
    // unit's own list (5), in Edit.
    WindowDriver openFrom(int list, const Visit& v)
    {
        if (list == 5)
            pickFromUnitList(v);
        else
            pick(v, list);
        WindowDriver w = open();
        w.click("cmdEdit");
        return w;
    }
};

// Two workstations on one server.
class IntakeCaseNumberRace : public IntakeCaseNumber {
protected:
    IntakeCaseNumberRace() : IntakeCaseNumber(OnDisk{}) {}
};

TEST_F(IntakeCaseNumber, ThePatientsOwnNumberShowsAndEverySaveKeepsIt)
{
    for (const int list : {0, 5}) {
        SCOPED_TRACE(QStringLiteral("list %1").arg(list).toStdString());
        const Visit v = admission(list == 0 ? "ACC-0002" : "ACC-0001");
        const QString own = masterNumber(v);
        const int handedOut = numbersHandedOut();
        WindowDriver w = openFrom(list, v);
        EXPECT_EQ(w.text("txtCaseNo"), own);

        // As loaded, then with another number typed over it: no number is
        // created, the owner check knows the patient, the confirmation names
        // them, and the number they own stays theirs.
        for (const char* typed : {"", "ACC-7777"}) {
            SCOPED_TRACE(typed);
            if (*typed)
                w.type("txtCaseNo", QString::fromLatin1(typed));
            messages.clear();
            w.click("cmdSave");
            EXPECT_EQ(messages.prompts(), QStringList{savedPrompt(v)});
            EXPECT_EQ(w.text("txtCaseNo"), own);
            EXPECT_EQ(sheetNumber(v), own);
            EXPECT_EQ(masterNumber(v), own);
        }
        EXPECT_EQ(numbersHandedOut(), handedOut);
        w.click("cmdCancel");
    }
}

TEST_F(IntakeCaseNumber, ANumberGivenElsewhereAfterTheSheetOpenedIsTheOneSaved)
{
    struct Case {
        int list;
        const char* atLoad;  // the master's number when the sheet opens
    };
    for (const Case& c : {Case{0, ""}, Case{0, "ACC-0002"}, Case{5, "ACC-0003"}}) {
        SCOPED_TRACE(QStringLiteral("list %1, number at load '%2'").arg(c.list).arg(c.atLoad).toStdString());
        const Visit v = admission(QString::fromLatin1(c.atLoad));
        const int handedOut = numbersHandedOut();
        WindowDriver w = openFrom(c.list, v);
        EXPECT_EQ(w.text("txtCaseNo"), QString::fromLatin1(c.atLoad));

        // Another workstation gives the patient a number meanwhile.
        setMasterNumber(v, "ACC-0009");
        messages.clear();
        w.click("cmdSave");
        EXPECT_EQ(messages.prompts(), QStringList{savedPrompt(v)});
        EXPECT_EQ(w.text("txtCaseNo"), "ACC-0009");
        EXPECT_EQ(sheetNumber(v), "ACC-0009");
        EXPECT_EQ(masterNumber(v), "ACC-0009");
        EXPECT_EQ(numbersHandedOut(), handedOut);
        w.click("cmdCancel");
    }
}

TEST_F(IntakeCaseNumber, AnOwnNumberLongerThanTheSheetHoldsStopsTheSaveWithAWord)
{
    // The master's column takes 15 characters: an older number may be longer
    // than the sheet's 10, and cutting it would store a number nobody owns.
    const Visit v = admission("ACC-0001-LONG");
    WindowDriver w = openFrom(0, v);
    EXPECT_EQ(w.text("txtCaseNo"), "ACC-0001-LONG");
    messages.clear();
    w.click("cmdSave");
    // The sheet's own refusal, naming the number and where to mend it.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().prompt,
              "The case number ACC-0001-LONG has 13 characters; a case number has at most 10. Nothing was saved: "
              "give the patient a number of at most 10 characters in Edit QEL Number, then save again.");
    EXPECT_EQ(messages.last().title, "Message");
    EXPECT_EQ(messages.last().icon(), Msg::Exclamation);
    EXPECT_EQ(value("SELECT count(*) FROM tbQELIntakeSheet WHERE HospNum = ?", {v.hospNum}), "0");
    EXPECT_EQ(masterNumber(v), "ACC-0001-LONG");
    w.click("cmdCancel");
}

TEST_F(IntakeCaseNumberRace, ATypedNumberAnotherWorkstationGaveAMomentEarlierIsRefused)
{
    const Visit v = admission("");
    const QString theirs = value("SELECT HospNum FROM PATIENT_DATA..tbMaster WHERE HospNum <> ? ORDER BY HospNum",
                                 {v.hospNum});
    WindowDriver w = openFrom(0, v);
    w.type("txtCaseNo", "ACC-7001");
    // This sheet's owner check finds the number free; the other workstation
    // then gives it to its patient in Edit QEL Number; this sheet's writes come last.
    std::unique_ptr<Connection> other = workstation();
    Interleave between(QStringLiteral("sp_QEL_GetExistsQELNumber"), [&] {
        other->execute(call(QStringLiteral("QEL..sp_QEL_UpdateQELNumber"), {theirs, QStringLiteral("ACC-7001")}));
    });
    messages.clear();
    w.click("cmdSave");
    EXPECT_TRUE(between.ran());

    std::unique_ptr<Connection> fresh = workstation();
    auto stored = [&](const char* statement, const QVariantList& values) {
        return fresh->open(sql(QString::fromLatin1(statement), values)).text(0);
    };
    const QString owner = fresh->open(call(QStringLiteral("QEL..sp_QEL_GetExistsQELNumber"), {"ACC-7001", v.hospNum}))
                              .text(QStringLiteral("PatientName"));
    EXPECT_EQ(messages.prompts(), QStringList{"The CaseNumber already exists and is owned by " + owner});
    EXPECT_EQ(w.text("txtCaseNo"), "");
    EXPECT_TRUE(w.isEnabled("txtCaseNo"));
    EXPECT_EQ(stored("SELECT count(*) FROM PATIENT_DATA..tbMaster WHERE QELNum = 'ACC-7001'", {}), "1");
    EXPECT_EQ(stored("SELECT IFNULL(QELNum, '') FROM PATIENT_DATA..tbMaster WHERE HospNum = ?", {v.hospNum}), "");
    EXPECT_EQ(stored("SELECT count(*) FROM tbQELIntakeSheet WHERE HospNum = ?", {v.hospNum}), "0");
    w.click("cmdCancel");
}

} // namespace
