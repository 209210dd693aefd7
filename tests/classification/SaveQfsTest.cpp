/*
 * Drives SaveQfs against a FakeConnection and checks three things. The admission number picks the
 * billing search procedure. The total goes to the save procedure with its arguments in order. A
 * database error left in the error list stops the run before the next call. The fixture's
 * LoggedOnSession logs on through the fake and then clears its calls, so callsTo shows only what
 * SaveQfs sends.
 */
#include "support/LoggedOnSession.h"

#include "classification/SaveQfs.h"
#include "support/FakeConnection.h"

#include <gtest/gtest.h>

namespace {

const QString kSearch =
    QStringLiteral("BILLING..sp_Search_For_Patient_Transactions_In_Billing_Tables_With_Room_And_Doctor_As_Least_Priority");
const QString kConsolidated = kSearch + QStringLiteral("_Consolidated");
const QString kMatching = QStringLiteral("BILLING..sp_Billing_Search_Matching_OPDNumber_At_TbPatient");
const QString kSave = QStringLiteral("QEL..sp_QEL_SaveQFS");

class SaveQfsTest : public ::testing::Test {
protected:
    QfsInputs inputs(const QString& admission) const
    {
        // Blanks around the values test trimming: the save receives "00100001" and "2024-000123"
        // with no blanks.
        return QfsInputs{admission, QStringLiteral(" 00100001 "), QStringLiteral("2024-000123 "), QStringLiteral("W201")};
    }
    QVariantList saved() const
    {
        const auto calls = fake_.callsTo(kSave);
        // The last save call's arguments, or an empty list when no save was made.
        return calls.isEmpty() ? QVariantList() : calls.last().values();
    }

    // Declared before session_, which logs on through it while being constructed.
    FakeConnection fake_;
    LoggedOnSession session_{fake_};
};

} // namespace

TEST_F(SaveQfsTest, TheAdmissionNumberChoosesTheSearch)
{
    // An admission starting with '2' triggers the visit lookup. A non-empty visit found leads to
    // the consolidated search with the admission and the trimmed visit, for example " 240001 "
    // with "0000007B " gives {"240001", "0000007B"}. No row, or an empty visit, falls back to the
    // plain search with "501". Any other admission uses the plain search with "102".
    const struct {
        const char* admission;
        const char* matching;  // the out-patient visit the look-up finds; null for no row
        const char* procedure;
        QVariantList args;
    } cases[] = {
        {" 240001 ", "0000007B ", "_Consolidated", {"240001", "0000007B"}},
        {"240001", nullptr, "", {"240001", "501"}},
        {"240001", "", "", {"240001", "501"}},
        {" 0000007B", nullptr, "", {"0000007B", "102"}},
        {"T120034", nullptr, "", {"T120034", "102"}},
    };
    for (const auto& c : cases) {
        fake_.clearCalls();
        if (c.matching)
            fake_.answerOnce(kMatching, rows({"OPDIdnum"}, {{QString::fromLatin1(c.matching)}}));
        else
            fake_.answerOnce(kMatching, rows({"OPDIdnum"}));
        SaveQfs(inputs(QString::fromLatin1(c.admission)));

        const QString procedure = kSearch + QString::fromLatin1(c.procedure);
        const auto searches = fake_.callsTo(QRegularExpression(QStringLiteral("sp_Search_For_Patient_Transactions")));
        ASSERT_EQ(searches.size(), 1) << c.admission;
        EXPECT_EQ(searches.at(0).text(), procedure) << c.admission;
        EXPECT_EQ(searches.at(0).values(), c.args) << c.admission;
        // A visit number is never looked up for a matching visit.
        EXPECT_EQ(fake_.callsTo(kMatching).size(), QString::fromLatin1(c.admission).trimmed().startsWith('2') ? 1 : 0);
        // The save's second argument is the trimmed admission number.
        EXPECT_EQ(saved().value(1), c.args.at(0)) << c.admission;
    }
}

TEST_F(SaveQfsTest, SavesTheNegatedTotalInTheContractOrder)
{
    // Amounts 150.5, NULL and an empty string total 150.5, saved negated as "-150.5" after the
    // trimmed inputs, with "D", the user E0101 and the worker code.
    fake_.answer(kSearch, rows({"TransNum", "Amount"}, {{1, 150.5}, {2, QVariant()}, {3, QString()}}));
    SaveQfs(inputs(QStringLiteral("0000007B")));
    EXPECT_EQ(saved(), (QVariantList{"00100001", "0000007B", "2024-000123", "D", "-150.5", "E0101", "W201"}));
    // The save is executed, not opened as a result set.
    EXPECT_EQ(fake_.callsTo(kSave).at(0).kind, FakeCall::Kind::Execute);

    // Amounts are read as numbers: grouping is no end of the number.
    fake_.answer(kSearch, rows({"Amount"}, {{QStringLiteral("1,500")}, {QStringLiteral("-0.25")}}));
    SaveQfs(inputs(QStringLiteral("0000007B")));
    EXPECT_EQ(saved().value(4), QVariant("-1499.75"));

    // No transaction at all still records a zero amount; so does a result without the column.
    fake_.answer(kSearch, rows({"Amount"}));
    SaveQfs(inputs(QStringLiteral("0000007B")));
    EXPECT_EQ(saved().value(4), QVariant("0"));
    fake_.answer(kSearch, rows({"TransNum"}, {{1}}));
    SaveQfs(inputs(QStringLiteral("0000007B")));
    EXPECT_EQ(saved().value(4), QVariant("0"));
}

TEST_F(SaveQfsTest, AnErrorLeftInTheListStopsBeforeTheNextStep)
{
    // The call itself succeeds, but the warning stays in the error list; SaveQfs must raise it
    // with the same number and description.
    const DbErrorItem warning{-2147217887, QStringLiteral("Microsoft OLE DB Provider for SQL Server"),
                              QStringLiteral("Warning: Null value is eliminated by an aggregate."), {}};
    fake_.leaveErrorOn(kSearch, warning);
    try {
        SaveQfs(inputs(QStringLiteral("T120034")));
        FAIL() << "no error raised";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), warning.number);
        EXPECT_EQ(e.description(), warning.description);
    }
    // The error stopped SaveQfs before any save was sent.
    EXPECT_TRUE(fake_.callsTo(kSave).isEmpty());

    // The consolidated search is clean; the save itself leaves the entry.
    fake_.answer(kMatching, rows({"OPDIdnum"}, {{"0000007B"}}));
    fake_.leaveErrorOn(kSave, warning);
    EXPECT_THROW(SaveQfs(inputs(QStringLiteral("240001"))), DbError);
    // The save ran once, and then its leftover error was raised.
    EXPECT_EQ(fake_.callsTo(kSave).size(), 1);
}
