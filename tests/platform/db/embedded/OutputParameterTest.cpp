// Output parameters of procedure calls: the embedded server, the scripted
// fake, and the server's case-number procedure built on them.
#include "platform/db/embedded/EmbeddedConnection.h"
#include "platform/db/embedded/EmbeddedProcedures.h"
#include "support/EmbeddedServer.h"
#include "support/FakeConnection.h"

#include <gtest/gtest.h>

namespace {

// Outputs are matched by position after the inputs, not by this name or size. In the first test
// this descriptor reads @Twice, whose value comes back cut to its declared six characters rather
// than to 10.
const OutputParameter kNumber{QStringLiteral("@QELNum"), QMetaType::fromType<QString>(), 10};

class OutputParameters : public EmbeddedServerTest {
protected:
    // Both procedures are registered through static EmbeddedProcedures calls under the QEL
    // database, and TearDown unregisters the same two names.
    void SetUp() override
    {
        // Doubles its input into the output, which is cut to its declared size.
        EmbeddedProcedures::registerProcedure(
            QStringLiteral("QEL"), QStringLiteral("sp_Test_Out"),
            QStringLiteral("@Text varchar(20), @Twice varchar(6) OUTPUT, @Left int = 0 OUT"),
            [](EmbeddedConnection&, QVariantList& args) {
                // With @Text 'abcd' this builds 'abcdabcd', 8 characters; the server cuts it to
                // varchar(6), giving 'abcdab'.
                args[1] = args[0].toString() + args[0].toString();
                // @Left receives the input's length, 4 for 'abcd'. The empty Recordset returned is
                // never looked at; only the outputs are checked.
                args[2] = args[0].toString().size();
                return Recordset();
            });
        // The script's header declares one OUTPUT, but its body only selects, so nothing ever
        // assigns @Result.
        EmbeddedProcedures::registerScript(QStringLiteral("QEL"), QStringLiteral("sp_Test_ScriptOut"),
                                           QStringLiteral("-- PARAMETERS: @Result varchar(10) OUTPUT\nSELECT 1;"));
    }
    void TearDown() override
    {
        EmbeddedProcedures::unregisterProcedure(QStringLiteral("QEL"), QStringLiteral("sp_Test_Out"));
        EmbeddedProcedures::unregisterProcedure(QStringLiteral("QEL"), QStringLiteral("sp_Test_ScriptOut"));
    }
    // Calls the case-number procedure with no inputs and one output, and takes the first value of
    // the returned list as the number.
    QString newNumber() { return db().executeOutputs(call(QStringLiteral("QEL..QEL_GetNewQELNumber")), {kNumber}).value(0).toString(); }
    int counter()
    {
        // Sums LastNumber over every counter row, so a before/after comparison works whichever row
        // the procedure advanced.
        Recordset rs = db().open(sql(QStringLiteral("SELECT SUM(LastNumber) FROM tbQELCaseNumberCounter")));
        return rs.value(0).toInt();
    }
};

TEST_F(OutputParameters, ANativeProcedureSetsItsOutputsAfterTheInputs)
{
    const OutputParameter count{QStringLiteral("@Left"), QMetaType::fromType<int>(), 0};
    // One input, 'abcd', is followed by two outputs that fill @Twice and @Left in that order.
    const QVariantList out = db().executeOutputs(call(QStringLiteral("QEL..sp_Test_Out"), {QStringLiteral("abcd")}),
                                                 {kNumber, count});
    EXPECT_EQ(out, (QVariantList{QStringLiteral("abcdab"), 4}));
    // A procedure file cannot set one: it reads null.
    const QVariantList script = db().executeOutputs(call(QStringLiteral("QEL..sp_Test_ScriptOut")), {kNumber});
    ASSERT_EQ(script.size(), 1);
    EXPECT_TRUE(script.first().isNull());
}

TEST_F(OutputParameters, RefusesOutputsTheProcedureDoesNotDeclare)
{
    struct Case {
        const char* what;
        Sql statement;
        int outputs;
        const char* error;
    };
    // In the first case there are no inputs, so the single output lines up with @Text, which is an
    // input. In the second, one input plus three outputs makes four, one more than the three
    // declared parameters.
    const Case cases[] = {
        {"an input asked for as output", call(QStringLiteral("QEL..sp_Test_Out")), 1, "was not declared as an OUTPUT"},
        {"more outputs than parameters", call(QStringLiteral("QEL..sp_Test_Out"), {QStringLiteral("a")}), 3,
         "too many arguments"},
        {"a statement", sql(QStringLiteral("SELECT 1")), 1, "need a procedure call"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Asks for c.outputs copies of kNumber; every refusal must also leave an entry in
        // errors().
        const QString error = errorOf([&] { db().executeOutputs(c.statement, QList<OutputParameter>(c.outputs, kNumber)); });
        EXPECT_TRUE(error.contains(QLatin1String(c.error))) << error.toStdString();
        EXPECT_FALSE(db().errors().isEmpty());
    }
}

TEST_F(OutputParameters, CaseNumbersAreNewTenCharactersAndGoBackWithARollback)
{
    const QString first = newNumber();
    const QString second = newNumber();
    EXPECT_EQ(first.size(), 10);
    EXPECT_NE(first, second);
    // The first four characters are kept and the last six count up by one; a number ending 000041
    // is followed by one ending 000042.
    EXPECT_EQ(second.left(4), first.left(4));
    EXPECT_EQ(second.mid(4).toInt(), first.mid(4).toInt() + 1);

    const int before = counter();
    {
        // The guard is destroyed without a commit, so the number drawn inside is rolled back. The
        // counter returns to its old sum, and the next number is again second + 1.
        Transaction t(db());
        EXPECT_NE(newNumber(), second);
    }  // rolled back
    EXPECT_EQ(counter(), before);
    const QString third = newNumber();
    EXPECT_EQ(third.mid(4).toInt(), second.mid(4).toInt() + 1);

    // A number somebody already owns (typed by hand) is passed over.
    const QString next = third.left(4) + QString::number(third.mid(4).toInt() + 1).rightJustified(6, QLatin1Char('0'));
    // Writes the next free number into one patient master row as if typed by hand. With third
    // ending 000043 this is 000044, so the procedure must skip to 000045.
    db().execute(sql(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET QELNum = ? WHERE HospNum = "
                                    "(SELECT MIN(HospNum) FROM PATIENT_DATA..tbMaster)"),
                     {next}));
    const QString fourth = newNumber();
    EXPECT_NE(fourth, next);
    EXPECT_EQ(fourth.mid(4).toInt(), next.mid(4).toInt() + 1);

    // So are numbers that a patient's records still carry after the patient
    // master lost them (Delete QEL Number): an intake sheet, a record, a tool record.
    auto following = [](const QString& n, int step) {
        // Adds step to the six-digit counter and pads it back to six digits; a number ending
        // 000045 with step 2 gives one ending 000047.
        return n.left(4) + QString::number(n.mid(4).toInt() + step).rightJustified(6, QLatin1Char('0'));
    };
    // Numbers fourth+1, fourth+2 and fourth+3 are planted in an intake sheet, a referral and a new
    // tool record. The procedure must skip all three and return fourth+4.
    db().execute(sql(QStringLiteral("UPDATE tbQELIntakeSheet SET QELNumber = ? WHERE rowid = (SELECT MIN(rowid) FROM tbQELIntakeSheet)"),
                     {following(fourth, 1)}));
    db().execute(sql(QStringLiteral("UPDATE tbQELAssessmentReferral SET QELNum = ? WHERE rowid = (SELECT MIN(rowid) FROM tbQELAssessmentReferral)"),
                     {following(fourth, 2)}));
    db().execute(sql(QStringLiteral("INSERT INTO tbQELAssessmentToolRecord (HospNum, IDNum, QELNumber) VALUES ('09990001', '990001', ?)"),
                     {following(fourth, 3)}));
    EXPECT_EQ(newNumber(), following(fourth, 4));
}

TEST(FakeOutputs, AnswersScriptedOutputsAndRecordsTheCall)
{
    FakeConnection fake;
    // Answers are keyed by the bare procedure name, and the call's QEL.. qualifier still matches
    // it.
    fake.answerOutputs(QStringLiteral("QEL_GetNewQELNumber"), {QStringLiteral("2024000007")});
    EXPECT_EQ(fake.executeOutputs(call(QStringLiteral("QEL..QEL_GetNewQELNumber")), {kNumber}),
              (QVariantList{QStringLiteral("2024000007")}));
    // Unanswered: every output reads null.
    const QVariantList none = fake.executeOutputs(call(QStringLiteral("QEL..sp_Other"), {1}), {kNumber, kNumber});
    ASSERT_EQ(none.size(), 2);
    EXPECT_TRUE(none[0].isNull() && none[1].isNull());
    // The trail records every call, with its arguments in parentheses only when there are any.
    EXPECT_EQ(fake.trail(), (QStringList{"execute QEL..QEL_GetNewQELNumber", "execute QEL..sp_Other (1)"}));

    // Once failOn is set for the name, the call throws, and the error's text is the given
    // description.
    fake.failOn(QStringLiteral("QEL_GetNewQELNumber"), -2147217900, QStringLiteral("Deadlock victim"));
    EXPECT_EQ(errorOf([&] { fake.executeOutputs(call(QStringLiteral("QEL..QEL_GetNewQELNumber")), {kNumber}); }),
              QStringLiteral("Deadlock victim"));
}

} // namespace
