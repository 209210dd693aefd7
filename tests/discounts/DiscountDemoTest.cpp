// What the demo hospital offers the discount window: every road of the
// computation has an admission to show it on.
#include "support/EmbeddedServer.h"

#include "platform/db/Connection.h"

namespace {

class DiscountDemo : public EmbeddedServerTest {
protected:
    int number(const char* statement)
    {
        Recordset rs = db().open(sql(QString::fromLatin1(statement)));
        return rs.eof() ? 0 : rs.value(0).toInt();
    }
};

} // namespace

TEST_F(DiscountDemo, HasAnAdmissionForEveryRoadOfTheComputation)
{
    // Special arrangements with a counterpart, with the tool's interview beside them.
    EXPECT_GT(number("SELECT count(*) FROM QEL..tbQELAssessment WHERE IsSpecial = 1 AND NC > 0"), 0);
    // Medicare on some admissions; one covered whole, so that nothing is left to discount.
    EXPECT_GT(number("SELECT count(DISTINCT IdNum) FROM BILLING..tbBillPHICCoverage"), 1);
    EXPECT_EQ(number("SELECT count(*) FROM (SELECT IdNum FROM BILLING..tbBillPHICCoverage GROUP BY IdNum "
                     "HAVING SUM(ClaimedAmount) = SUM(CoveredAmount))"),
              1);
    // Computed discounts saved with the charges they were computed on.
    EXPECT_GT(number("SELECT count(*) FROM BILLING..tbBillDailyBill WHERE RevenueID = 'QF' AND DiscountCharges > 0"), 0);

    // An admission with its matching ER visit.
    Recordset admissions = db().open(sql(QStringLiteral("SELECT IdNum FROM PATIENT_DATA..tbPatient")));
    int matched = 0;
    for (; !admissions.eof(); admissions.moveNext()) {
        Recordset rs = db().open(call(QStringLiteral("BILLING..sp_Billing_Search_Matching_OPDNumber_At_TbPatient"),
                                      {admissions.text(0)}));
        matched += rs.eof() ? 0 : 1;
    }
    EXPECT_GE(matched, 1);
}
