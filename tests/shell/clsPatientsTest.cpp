/*
 * Tests Update_LogFile, which appends an action text to the remarks of an employee's open log-on
 * session. The LoginRemarks fixture fills an embedded server's session table and reads every
 * remark back in insertion order, so each test compares the whole table after the call. The
 * contract tests use a FakeConnection instead and check which statements are sent, their bound
 * values and the transaction around them. Each test first creates a LoggedOnSession on the
 * connection under test.
 */
#include "shell/clsPatients.h"

#include "support/LoggedOnSession.h"
#include "support/EmbeddedServer.h"
#include "support/FakeConnection.h"

#include <gtest/gtest.h>

namespace {

// Road: the billing server's log-on sessions of E0101 (and one of E0102).
class LoginRemarks : public ::testing::Test {
protected:
    // Adds a session; remarks null when not given.
    void session(const QString& employee, bool open, const QVariant& remarks = QVariant())
    {
        // A session is open when LogOutDate is null. All rows share one log-in time, so only
        // LoginID orders them.
        server->execute(sql(QStringLiteral("INSERT INTO BILLING..tbBilling_UserLogin "
                                           "(EmployeeID, LoginDate, LogOutDate, Remarks) VALUES (?, ?, ?, ?)"),
                            {employee, QDateTime(QDate(2024, 6, 15), QTime(8, 0)),
                             open ? QVariant() : QVariant(QDateTime(QDate(2024, 6, 15), QTime(17, 0))), remarks}));
    }
    // The remarks of every session, in the order they were made; "<null>" for null.
    QStringList remarks()
    {
        // ISNULL keeps a null distinguishable from an empty text in the comparison.
        Recordset rs = server->open(sql(QStringLiteral(
            "SELECT ISNULL(Remarks, '<null>') AS R FROM BILLING..tbBilling_UserLogin ORDER BY LoginID")));
        QStringList out;
        for (; !rs.eof(); rs.moveNext())
            out << rs.text(QStringLiteral("R"));
        return out;
    }

    std::unique_ptr<EmbeddedConnection> server = EmbeddedServer::empty();
};

} // namespace

TEST_F(LoginRemarks, RemarksChainOnTheOpenSession)
{
    LoggedOnSession user(*server);
    ASSERT_TRUE(user.loggedOn());
    // E0101's closed session and E0102's open one must stay as they are. Only E0101's open row
    // gains the two texts, appended in call order.
    session("E0101", false, "Open Partition Account;Close Partition Account;");
    session("E0101", true, "Open Partition Account;");
    session("E0102", true, "Open Partition Account;");

    gPatients->Update_LogFile(QStringLiteral("E0101"), QStringLiteral("Click Add;"));
    // The apostrophe in the text must reach the stored remarks intact.
    gPatients->Update_LogFile(QStringLiteral("E0101"), QStringLiteral("Click Save 240007's;"));

    EXPECT_EQ(remarks(), (QStringList{"Open Partition Account;Close Partition Account;",
                                      "Open Partition Account;Click Add;Click Save 240007's;",
                                      "Open Partition Account;"}));
}

TEST_F(LoginRemarks, NullRemarksStartTheChain)
{
    LoggedOnSession user(*server);
    session("E0101", true);
    // Null remarks count as an empty base, so the result is just the new text.
    gPatients->Update_LogFile(QStringLiteral("E0101"), QStringLiteral("Open Partition Account;"));
    EXPECT_EQ(remarks(), QStringList{"Open Partition Account;"});
}

TEST_F(LoginRemarks, WithoutAnOpenSessionNothingChanges)
{
    LoggedOnSession user(*server);
    session("E0101", false);
    session("E0101", false, "Click Add;");
    // Neither closed row changes, whether its remarks are null or text.
    gPatients->Update_LogFile(QStringLiteral("E0101"), QStringLiteral("Click Remove;"));
    EXPECT_EQ(remarks(), (QStringList{"<null>", "Click Add;"}));
}

TEST_F(LoginRemarks, TheFirstOpenSessionGivesTheBase)
{
    LoggedOnSession user(*server);
    // The base comes from the first open session only. The second row's own "Second;" is
    // overwritten.
    session("E0101", true, "First;");
    session("E0101", true, "Second;");
    gPatients->Update_LogFile(QStringLiteral("E0101"), QStringLiteral("Click Cancel;"));
    // The procedure sets every open session of the user to the text it gets.
    EXPECT_EQ(remarks(), (QStringList{"First;Click Cancel;", "First;Click Cancel;"}));
}

// Contract: what reaches the server, in which order.
TEST(LoginRemarksContract, ReadAndWriteInOneTransaction)
{
    FakeConnection fake;
    LoggedOnSession session(fake);
    // The fake answers two rows. Only the first becomes the base, as the expected procedure values
    // show.
    fake.answer(QStringLiteral("Select Remarks From Billing..tbBilling_UserLogin"),
                rows({"Remarks"}, {{"Open Partition Account;"}, {"Other;"}}));

    gPatients->Update_LogFile(QStringLiteral("E0101"), QStringLiteral("Click Add;"));

    const QStringList trail = fake.trail();
    // The Update runs before the Select, and both sit inside one transaction that opens with begin
    // and ends with commit.
    ASSERT_EQ(trail.size(), 5) << trail.join('\n').toStdString();
    EXPECT_EQ(trail.first(), "begin");
    EXPECT_TRUE(trail[1].startsWith("execute Update Billing..tbBilling_UserLogin")) << trail[1].toStdString();
    EXPECT_TRUE(trail[2].startsWith("open Select Remarks")) << trail[2].toStdString();
    EXPECT_EQ(trail.last(), "commit");
    const auto calls = fake.callsTo(QStringLiteral("Billing..sp_Billing_UpdateLogRemarks"));
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].values(), (QVariantList{"E0101", "Open Partition Account;Click Add;"}));
    // Every value travels bound, the code in the read as well.
    EXPECT_EQ(fake.callsTo(QStringLiteral("Select Remarks")).at(0).values(), QVariantList{"E0101"});
}

TEST(LoginRemarksContract, NoOpenSessionSendsEmptyRemarks)
{
    FakeConnection fake;
    LoggedOnSession session(fake);
    // With no rows to read, the procedure is still called once, with empty remarks.
    gPatients->Update_LogFile(QStringLiteral("E0199"), QStringLiteral("Click Add;"));
    const auto calls = fake.callsTo(QStringLiteral("sp_Billing_UpdateLogRemarks"));
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].values(), (QVariantList{"E0199", ""}));
}

TEST(LoginRemarksContract, AFailedWriteRollsBackAndIsNotSwallowed)
{
    FakeConnection fake;
    LoggedOnSession session(fake);
    // The procedure call fails with this error. The DbError must reach the caller, the transaction
    // must be rolled back, and none may be left open.
    fake.failOn(QStringLiteral("sp_Billing_UpdateLogRemarks"), -2147217900, QStringLiteral("Deadlock victim"));
    EXPECT_THROW(gPatients->Update_LogFile(QStringLiteral("E0101"), QStringLiteral("Click Add;")), DbError);
    EXPECT_EQ(fake.trail().last(), "rollback");
    EXPECT_EQ(fake.transactionDepth(), 0);
}
