/*
 * Checks the shell's lookup helpers against the demo data of the embedded server: the server date,
 * the procedure parameter counts, the matching OPD number, and the company and account checks. One
 * further test runs on a scripted connection and looks at the exact values each lookup sends. The
 * fixture logs on demo user E0101 for the QEL department before each test, so the helpers find a
 * current user and a connection. It clears the login state and the connection factory afterwards.
 */
#include "server/demo/DemoUsers.h"
#include "shell/Globals.h"
#include "shell/Lookups.h"
#include "support/EmbeddedServer.h"
#include "support/FakeConnection.h"
#include "support/ScriptedMessages.h"

#include <gtest/gtest.h>

namespace {

class LookupsTest : public EmbeddedServerTest {
protected:
    void SetUp() override
    {
        DemoUsers::create(db(), QStringLiteral("pw"), 1000);
        // The deleter does nothing, so the fixture keeps ownership of the connection, and the
        // login's shared pointers never free it.
        CurrentUser::setConnectionFactory([this](const QString&) {
            return std::shared_ptr<Connection>(&db(), [](Connection*) {});
        });
        gCurrentUser = std::make_unique<CurrentUser>();
        gCurrentUser->PasswordDeptCode = QStringLiteral("QEL");
        ASSERT_TRUE(gCurrentUser->logOn(QStringLiteral("E0101"), QStringLiteral("pw")));
    }
    void TearDown() override
    {
        // Both resets undo SetUp, so the next test starts with no user and with the default way of
        // opening connections.
        resetLoginState();
        CurrentUser::setConnectionFactory(nullptr);
    }
    void exec(const QString& statement, const QVariantList& values = {})
    {
        db().execute(sql(statement, values));
    }
};

} // namespace

TEST_F(LookupsTest, ServerDateIsKeptInTheGlobal)
{
    // The two seconds of slack allow for rounding and a small difference between the local clock
    // and the server clock.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    const QDateTime got = GetServerDate();
    EXPECT_TRUE(got.isValid());
    EXPECT_GE(got, before);
    EXPECT_EQ(gServerDate, got);
    // ReadServerDate returns a date without storing it, so the global that was cleared here stays
    // invalid.
    gServerDate = QDateTime();
    EXPECT_TRUE(ReadServerDate().isValid());
    EXPECT_FALSE(gServerDate.isValid());
}

TEST_F(LookupsTest, ProcedureParameterCountReadsTheCatalogue)
{
    EXPECT_EQ(GetProcedureParamCount(QStringLiteral("PATIENT_DATA"), QStringLiteral("sp_Adm_GetPatientMaster")), 1);
    EXPECT_EQ(GetProcedureParamCount(QStringLiteral("BILLING"), QStringLiteral("sp_Pars_CheckCompany")), 1);
    ScriptedMessages messages;
    // An unknown procedure counts 0 and shows no message, unlike the malformed database name
    // further down.
    EXPECT_EQ(GetProcedureParamCount(QStringLiteral("QEL"), QStringLiteral("sp_NoSuchProcedure")), 0);
    EXPECT_EQ(messages.count(), 0);
    // The shared connection's current database is left alone.
    EXPECT_EQ(db().defaultDatabase(), QStringLiteral("QEL"));
    // A database name that is not a plain name never reaches the server.
    EXPECT_EQ(GetProcedureParamCount(QStringLiteral("QEL; drop table x"), QStringLiteral("sp")), 0);
    // The malformed name is turned away with exactly one notification that asks the user to
    // contact IT.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, QStringLiteral("Notification"));
    EXPECT_TRUE(messages.last().prompt.endsWith(QStringLiteral("\n\nPlease notify your IT department.")));
}

TEST_F(LookupsTest, MatchingVisitCompanyAndAccountLookups)
{
    Recordset adm = db().open(sql(QStringLiteral(
        "select IdNum, HospNum, AdmDate from PATIENT_DATA..tbPatient P where not exists "
        "(select 1 from BILLING..tbparsmaster M where M.IDNum = P.IdNum) order by IdNum limit 1")));
    ASSERT_FALSE(adm.eof());
    const QString idNum = adm.text(QStringLiteral("IdNum"));
    const QString hospNum = adm.text(QStringLiteral("HospNum"));
    const QDateTime admitted = adm.dateTime(QStringLiteral("AdmDate"));
    // Removes every visit of the patient, so the first lookup finds none. The visit added next,
    // under a made-up number, starts one hour before the admission.
    exec(QStringLiteral("delete from PATIENT_DATA..tbOutPatient where HospNum = ?"), {hospNum});
    EXPECT_EQ(GetMatchingOPDNumber(idNum), QString());
    exec(QStringLiteral("insert into PATIENT_DATA..tbOutPatient (IdNum, HospNum, AdmDate, OPDType) values (?, ?, ?, 'E')"),
         {QStringLiteral("990001B"), hospNum, admitted.addSecs(-3600)});
    // The blanks around the admission number are trimmed before the lookup.
    EXPECT_EQ(GetMatchingOPDNumber(QStringLiteral("  ") + idNum + QStringLiteral(" ")), QStringLiteral("990001B"));

    // The admission was chosen with no tbparsmaster row, so no company is attached to it yet.
    EXPECT_FALSE(CompanyExists(idNum));
    // Three accounts with the statuses 'A', 'a' and empty: one active status and two near misses.
    exec(QStringLiteral("insert into BILLING..tbCompany (AccountNum, Company, Status) values ('HMO-01', 'MAXICARE', 'A'), ('HMO-02', 'OLD HMO', 'a'), ('HMO-03', 'NO STATUS', '')"));
    exec(QStringLiteral("insert into BILLING..tbparsmaster (IDNum, HospNum, AccountNum) values (?, ?, 'HMO-01')"),
         {idNum, hospNum});
    EXPECT_TRUE(CompanyExists(idNum));
    EXPECT_FALSE(CompanyExists(QStringLiteral(" ") + idNum));  // not trimmed
    EXPECT_TRUE(CompanyExists(idNum + QStringLiteral(" ")));   // a trailing blank does not count, as on the server

    EXPECT_TRUE(IsAccountActive(QStringLiteral("HMO-01")));
    EXPECT_FALSE(IsAccountActive(QStringLiteral("HMO-02")));  // "a" is not "A"
    EXPECT_FALSE(IsAccountActive(QStringLiteral("HMO-03")));
    EXPECT_FALSE(IsAccountActive(QStringLiteral("NONE")));
    // The quote counts as part of the account number, so the added condition matches no account.
    EXPECT_FALSE(IsAccountActive(QStringLiteral("HMO-01' or '1'='1")));
}

// Uses a FakeConnection instead of the server, to read the exact parameter values each lookup
// passes.
TEST(LookupsContract, ArgumentsTravelAsValues)
{
    FakeConnection fake;
    CurrentUser::setConnectionFactory([&fake](const QString&) {
        return std::shared_ptr<Connection>(&fake, [](Connection*) {});
    });
    // An empty users answer makes the log-on fail, but the connection is already open by then, and
    // that is all the lookups need.
    fake.answer(QStringLiteral("tbSuiteUsers"), rows({"EmployeeCode", "EmployeeName", "PasswordHash", "Active"}, {}));
    gCurrentUser = std::make_unique<CurrentUser>();
    gCurrentUser->logOn(QStringLiteral("X"), QStringLiteral("y"));  // opens the connection only
    fake.answer(QStringLiteral("sp_Billing_Search_Matching_OPDNumber_At_TbPatient"),
                rows({"OPDIdnum"}, {{QVariant()}}));
    EXPECT_EQ(GetMatchingOPDNumber(QStringLiteral(" 123 ")), QString());
    // The OPD lookup sends the trimmed number as a bound value, while the company check below
    // sends its argument unchanged, blanks included.
    EXPECT_EQ(fake.callsTo(QStringLiteral("BILLING..sp_Billing_Search_Matching_OPDNumber_At_TbPatient"))
                  .at(0).values(), QVariantList{QStringLiteral("123")});
    CompanyExists(QStringLiteral(" 123 "));
    EXPECT_EQ(fake.callsTo(QStringLiteral("Billing..sp_Pars_CheckCompany")).at(0).values(),
              QVariantList{QStringLiteral(" 123 ")});
    // This test has no fixture, so it undoes the login state and the factory itself.
    resetLoginState();
    CurrentUser::setConnectionFactory(nullptr);
}
