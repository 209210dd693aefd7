/*
 * Tests the fake database connection that UI tests run against. It records each open, execute,
 * transaction step and close, with its bound values, both as structured calls and as a readable
 * trail. It answers statements with canned recordsets matched by procedure name, text fragment or
 * regular expression, lets later and one-time answers take precedence, and raises scripted errors
 * that also fill its error list. The rows() helper builds the typed recordsets those answers hand
 * back.
 */
#include "support/FakeConnection.h"

#include <gtest/gtest.h>

namespace {

TEST(FakeConnection, RecordsEveryCallWithItsValuesInOrder)
{
    FakeConnection fake;
    // A null QVariant shows as NULL in the trail, strings are quoted and numbers are bare.
    fake.open(call("QEL..sp_QEL_LoadInPatient", {"001", QVariant(), 3}));
    {
        // The first transaction is committed; the second leaves its scope without a commit, and
        // the trail shows that as a rollback.
        Transaction t(fake);
        fake.execute(sql("Update QEL..tbQELProgressNotes Set PNStatus = 'R' where TransNum = ?", {7}));
        t.commit();
    }
    {
        Transaction t(fake);
        fake.execute(call("BILLING..sp_Billing_UpdateLogRemarks", {"O'BRIEN"}));
    }
    fake.close();

    // Eight entries: open, begin, execute, commit, begin, execute, rollback, close.
    ASSERT_EQ(fake.calls().size(), 8);
    const FakeCall& first = fake.calls()[0];
    EXPECT_EQ(first.kind, FakeCall::Kind::Open);
    EXPECT_TRUE(first.isProcedure());
    EXPECT_EQ(first.text(), "QEL..sp_QEL_LoadInPatient");
    EXPECT_EQ(first.values(), (QVariantList{"001", QVariant(), 3}));
    EXPECT_EQ(fake.trail(),
              (QStringList{"open QEL..sp_QEL_LoadInPatient ('001', NULL, 3)", "begin",
                           "execute Update QEL..tbQELProgressNotes Set PNStatus = 'R' where TransNum = ? (7)",
                           "commit", "begin", "execute BILLING..sp_Billing_UpdateLogRemarks ('O'BRIEN')",
                           "rollback", "close"}));
    EXPECT_EQ(fake.state(), Connection::StateClosed);
    // Once the fake is closed, a further open throws DbError.
    EXPECT_THROW(fake.open(sql("select 1")), DbError);
}

TEST(FakeConnection, AnswersByProcedureNameOrStatementText)
{
    FakeConnection fake;
    const Recordset patients = rows({"HospNum", "LastName"}, {{"001", "DELA CRUZ"}, {"002", "SANTOS"}});
    // Answers keyed by procedure name match regardless of case and of a "QEL.." or "qel.dbo."
    // prefix, or none; another database's procedure or a longer name gets no rows.
    fake.answer("QEL..sp_QEL_LoadInPatient", patients);
    // A plain text key matches as a fragment of the statement, here against "FROM" in capitals, so
    // case is ignored.
    fake.answer("from information_schema.parameters", rows({"ParamCount"}, {{4}}));
    fake.answer(QRegularExpression("^select GETDATE\\(\\)", QRegularExpression::CaseInsensitiveOption),
                rows({"Tdate"}, {{QDateTime(QDate(2024, 3, 15), QTime(8, 30))}}));

    struct Case {
        Sql statement;
        int rowCount;
    };
    const QList<Case> cases = {
        {call("QEL..sp_QEL_LoadInPatient"), 2},
        {call("qel.dbo.SP_QEL_LOADINPATIENT"), 2},
        {call("sp_QEL_LoadInPatient"), 2},
        {call("BILLING..sp_QEL_LoadInPatient"), 0},   // another database's procedure
        {call("QEL..sp_QEL_LoadInPatient_Old"), 0},
        {sql("select COUNT(1) as ParamCount  FROM information_schema.parameters where specific_name = ?", {"x"}), 1},
        {sql("select getdate() AS Tdate"), 1},
        {sql("select * from tbQELPatient"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement.text.toStdString());
        const Recordset rs = fake.open(c.statement);
        // A statement with no answer still yields an open recordset, with zero rows.
        EXPECT_TRUE(rs.isOpen());
        EXPECT_EQ(rs.recordCount(), c.rowCount);
    }
    Recordset rs = fake.open(call("QEL..sp_QEL_LoadInPatient"));
    // Field names are looked up regardless of case.
    EXPECT_EQ(rs.text("lastname"), "DELA CRUZ");
    rs.moveNext();
    EXPECT_EQ(rs.text("HospNum"), "002");
    // callsTo also ignores case and counts calls from the loop together with the open just above.
    EXPECT_EQ(fake.callsTo("sp_qel_loadinpatient").size(), 5);
    // An execute with no rowsAffected answer returns -1.
    EXPECT_EQ(fake.execute(sql("delete from x")), -1);
}

TEST(FakeConnection, LaterAndOneTimeAnswersComeFirst)
{
    FakeConnection fake;
    // Lookups take the one-time answers in the order they were given (3, then 4), then fall back
    // to the latest lasting answer (2), never reaching 1.
    fake.answer("sp_X", rows({"N"}, {{1}}));
    fake.answer("sp_X", rows({"N"}, {{2}}));
    fake.answerOnce("sp_X", rows({"N"}, {{3}}));
    fake.answerOnce("sp_X", rows({"N"}, {{4}}));
    // An answer given as a function receives the statement and can build rows from its bound
    // values.
    fake.answer("sp_Y", [](const Sql& s) { return rows({"Echo"}, {{s.values.value(0)}}); });
    // The "Update" key matches "UPDATE t ..." regardless of case and sets the count execute
    // returns.
    fake.rowsAffected("Update", 5);
    QStringList seen;
    for (int i = 0; i < 3; ++i)
        seen.append(fake.open(call("sp_X")).text("N"));
    EXPECT_EQ(seen, (QStringList{"3", "4", "2"}));
    EXPECT_EQ(fake.open(call("sp_Y", {"hello"})).text("Echo"), "hello");
    EXPECT_EQ(fake.execute(sql("UPDATE t set a = ?", {1})), 5);
}

TEST(FakeConnection, FailOnThrowsAndFillsTheErrorList)
{
    FakeConnection fake;
    fake.answer("sp_QEL_SaveAssessment_NEW", rows({"Ok"}, {{1}}));
    // failOn takes precedence over the earlier answer to the same name, so the call throws instead
    // of returning rows.
    fake.failOn("sp_QEL_SaveAssessment_NEW",
                DbErrorItem{-2147217900, "Microsoft OLE DB Provider for SQL Server",
                            "Transaction (Process ID 52) was deadlocked", "40001"});
    // leaveErrorOn does not throw; it only leaves its item in errors() after a matching call.
    fake.leaveErrorOn("Delete from BILLING", DbErrorItem{0, "Provider", "Warning: null eliminated", ""});
    try {
        fake.execute(call("QEL..sp_QEL_SaveAssessment_NEW", {"001"}));
        FAIL() << "the call did not throw";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), -2147217900);
        EXPECT_EQ(e.description(), "Transaction (Process ID 52) was deadlocked");
        EXPECT_EQ(e.sqlState(), "40001");
    }
    // The thrown error also appears in errors(), with its source kept.
    ASSERT_EQ(fake.errors().size(), 1);
    EXPECT_EQ(fake.errors()[0].source, "Microsoft OLE DB Provider for SQL Server");
    EXPECT_EQ(fake.callsTo("sp_QEL_SaveAssessment_NEW").size(), 1) << "a failed call is still recorded";

    // "Delete from BILLING" matches as a fragment of this longer statement.
    fake.execute(sql("Delete from BILLING..tbBillIPDiscount where RevenueID = ?", {"QF"}));
    ASSERT_EQ(fake.errors().size(), 1);
    EXPECT_EQ(fake.errors()[0].description, "Warning: null eliminated");
    fake.open(sql("select 1"));
    EXPECT_TRUE(fake.errors().isEmpty()) << "every call starts with an empty list";

    // failOn also takes a regular expression with a bare number and description.
    fake.failOn(QRegularExpression("tbQEL\\w+"), -2147217865, "Invalid object name");
    EXPECT_THROW(fake.open(sql("select * from QEL..tbQELPatient")), DbError);
    fake.failOnCommit(DbErrorItem{-2147168242, "Provider", "Commit failed", ""});
    fake.beginTrans();
    EXPECT_THROW(fake.commitTrans(), DbError);
    // A failed commit throws and still ends the transaction.
    EXPECT_FALSE(fake.inTransaction());
}

TEST(FakeConnection, RowsBuildsTypedResults)
{
    // Age is typed int although its first value is null, a null reads as empty text, and the
    // second row, one value short, is padded with a null.
    Recordset rs = rows({"HospNum", "Age", "Remarks"}, {{"001", QVariant(), "x"}, {"002", 40}});
    EXPECT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.fieldType(1), QMetaType::fromType<int>());
    EXPECT_TRUE(rs.isNull("Age"));
    EXPECT_EQ(rs.text("Age"), "");
    rs.moveNext();
    EXPECT_EQ(rs.number("Age"), 40);
    EXPECT_TRUE(rs.isNull("Remarks")) << "short rows are padded with nulls";
}

} // namespace
