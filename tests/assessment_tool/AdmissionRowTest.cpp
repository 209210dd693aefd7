// The per-admission insert-or-update: the update first, the insert only when
// it changed no row, and where the server does not tell how many rows
// changed, a look whether the row is there.
#include "support/EmbeddedServer.h"
#include "support/FakeConnection.h"

#include "assessment_tool/AdmissionRow.h"

namespace {

const AdmissionRow kRow{"QEL..tbQELElder_AT_Data", "09100002", "880002", {}, {}};

} // namespace

TEST(AdmissionRow, InsertsOnlyWhenTheUpdateFoundNoRow)
{
    const struct {
        const char* name;
        long updated;              // what the server says the update changed (-1: it does not say)
        std::optional<int> found;  // rows the look finds, when it is asked
        bool inserts;
    } cases[] = {
        {"row there", 1, std::nullopt, false},
        {"no row", 0, std::nullopt, true},
        {"server silent, row there", -1, 1, false},
        {"server silent, no row", -1, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeConnection fake;
        fake.rowsAffected("Update QEL..tbQELElder_AT_Data", c.updated);
        QList<QVariantList> found;
        for (int i = 0; i < c.found.value_or(0); ++i)
            found.append(QVariantList{1});
        fake.answer("Select 1 From QEL..tbQELElder_AT_Data", rows({"x"}, found));
        kRow.write(fake, {"Text3"}, {"|a|b"});

        const QList<FakeCall> updates = fake.callsTo("Update QEL..tbQELElder_AT_Data");
        ASSERT_EQ(updates.size(), 1);
        EXPECT_EQ(updates[0].values(), (QVariantList{"|a|b", "09100002", "880002"}));
        EXPECT_EQ(fake.callsTo("Select 1 From").size(), c.found ? 1 : 0);
        const QList<FakeCall> inserts = fake.callsTo("Insert Into QEL..tbQELElder_AT_Data");
        ASSERT_EQ(inserts.size(), c.inserts ? 1 : 0);
        if (c.inserts) {
            EXPECT_TRUE(inserts[0].text().contains("(Hospnum, IdNum, Text3)"));
            EXPECT_EQ(inserts[0].values(), (QVariantList{"09100002", "880002", "|a|b"}));
        }
    }
}

class DemoAdultElderly : public EmbeddedServerTest {};

// Every demo row loads in full: as many entries as the boxes and pages have.
TEST_F(DemoAdultElderly, DemoRowsHoldAnEntryForEveryBox)
{
    Recordset adults = db().open(sql("SELECT CmbValues, ChkValues FROM QEL..tbQELAdult_AT_Data"));
    ASSERT_GT(adults.recordCount(), 0);
    for (; !adults.eof(); adults.moveNext()) {
        EXPECT_EQ(adults.text("CmbValues").count('|'), 78);
        EXPECT_EQ(adults.text("ChkValues").count('|'), 37);
    }
    const int bars[] = {9, 3, 12, 9, 13, 4, 21, 7, 6, 5, 5, 24, 7, 27, 15};
    Recordset elders = db().open(sql("SELECT * FROM QEL..tbQELElder_AT_Data"));
    ASSERT_GT(elders.recordCount(), 0);
    for (; !elders.eof(); elders.moveNext())
        for (int n = 1; n <= 15; ++n)
            EXPECT_EQ(elders.text(QStringLiteral("Text%1").arg(n)).count('|'), bars[n - 1]) << "Text" << n;
}
