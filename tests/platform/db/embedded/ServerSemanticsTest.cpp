// The embedded server compares texts and computes amounts as SQL Server does:
// trailing blanks do not count in a comparison (LIKE aside), case does not
// count, and money and decimals add, take away, multiply and divide exactly.
#include "platform/db/embedded/EmbeddedConnection.h"
#include "support/EmbeddedServer.h"

#include <gtest/gtest.h>

namespace {

// Builds a QString from UTF-8 text; it is used for every SQL string and text value in these tests.
QString s(const char* text) { return QString::fromUtf8(text); }

// Each test gets its own empty embedded server through db_'s initializer, and SetUp fills a
// BILLING table with three rows.
class ServerSemantics : public ::testing::Test {
protected:
    void SetUp() override
    {
        db_->applySchema(s("BILLING"), s("CREATE TABLE IF NOT EXISTS tbSemantics (Id int, Code varchar(10), "
                                         "Description varchar(20), Price money, Share numeric(10,2), "
                                         "Rate decimal(5,4), Qty int)"));
        // The rows differ only where the rules are tested. Row 1's Description has two trailing
        // blanks, row 2's Description is lower case and its Code ends in two blanks, and row 3's
        // Description is 'WARDS'.
        const QVariantList rows[] = {
            {1, s("ACC-T1"), s("WARD  "), 0.30, 100.10, 0.07, 3},
            {2, s("ACC-T2  "), s("ward"), 1.10, 200.20, 0.5, 3},
            {3, s("ACC-T3"), s("WARDS"), 0.10, 300.30, 1, 2},
        };
        for (const QVariantList& r : rows)
            db_->execute(sql(s("INSERT INTO BILLING..tbSemantics VALUES (?, ?, ?, ?, ?, ?, ?)"), r));
    }

    // The ids of the rows the condition holds for, in order.
    QList<int> ids(const char* where, const QVariantList& values = {})
    {
        QList<int> out;
        // The condition is pasted into the statement text and the values are bound to its markers;
        // ORDER BY Id lets the result be compared as a list.
        Recordset rs = db_->open(sql(QStringLiteral("SELECT Id FROM BILLING..tbSemantics WHERE %1 ORDER BY Id").arg(s(where)),
                                     values));
        for (; !rs.eof(); rs.moveNext())
            out.append(rs.value(0).toInt());
        return out;
    }
    QList<QVariant> column(const char* select)
    {
        QList<QVariant> out;
        // Collects the first column of every row, in the order the query returns them.
        for (Recordset rs = db_->open(sql(s(select))); !rs.eof(); rs.moveNext())
            out.append(rs.value(0));
        return out;
    }

    std::unique_ptr<EmbeddedConnection> db_ = EmbeddedServer::empty();
};

}  // namespace

TEST_F(ServerSemantics, TrailingBlanksAndCaseDoNotCountWhenTextsAreCompared)
{
    struct Case {
        const char* where;
        QVariantList values;
        QList<int> rows;
    };
    // 'WARD!' sorts above 'WARD' because the shorter text is its prefix, so rows 1 and 2 are less
    // while 'WARDS' is not. 'ACC-T1 ' as a LIKE pattern keeps its blank and so matches nothing,
    // while the bound 'ACC-T2  ' matches row 2's stored blanks exactly. In the CASE line, row 3
    // has Qty 2, so its CASE is null and the comparison fails.
    const Case cases[] = {
        // a column against a literal or a value
        {"Code = 'ACC-T1   '", {}, {1}},
        {"Code = 'ACC-T2'", {}, {2}},
        {"Code = ?", {s("acc-t1 ")}, {1}},
        {"Code = ?", {s("ACC-T2")}, {2}},
        {"Description <> 'WARD'", {}, {3}},
        {"Description <> ?", {s("ward ")}, {3}},
        {"Description < 'WARD!'", {}, {1, 2}},
        {"Description > ?", {s("WARD ")}, {3}},
        {"Description >= 'ward   '", {}, {1, 2, 3}},
        {"Code IN ('ACC-T1 ', 'acc-t2')", {}, {1, 2}},
        {"Code IN (?, ?)", {s("ACC-T3  "), s("x")}, {3}},
        {"Code NOT IN (?)", {s("ACC-T2")}, {1, 3}},
        {"Code IN (SELECT Code || '  ' FROM BILLING..tbSemantics WHERE Id = 1)", {}, {1}},
        // LIKE keeps the pattern's blanks
        {"Code LIKE 'ACC-T1 '", {}, {}},
        {"Code LIKE ?", {s("ACC-T2  ")}, {2}},
        {"Code LIKE 'acc-t%'", {}, {1, 2, 3}},
        // no column on either side
        {"ISNULL(Description, '') = 'WARD'", {}, {1, 2}},
        {"? = ''", {s("   ")}, {1, 2, 3}},
        {"LEFT(Code, 6) = ?", {s("acc-t1")}, {1}},
        {"'WARD  ' = 'ward'", {}, {1, 2, 3}},
        {"UPPER(Description) IN ('WARD', ?)", {s("none")}, {1, 2}},
        {"LTRIM(Code) NOT IN (?)", {s("acc-t2")}, {1, 3}},
        {"CASE WHEN Qty = 3 THEN 'WARD ' END = Description", {}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(ids(c.where, c.values), c.rows);
    }

    // Grouping, DISTINCT and order take 'WARD  ' and 'ward' as one text.
    EXPECT_EQ(column("SELECT count(*) FROM BILLING..tbSemantics GROUP BY Description ORDER BY 1"),
              (QList<QVariant>{1, 2}));
    // 'WARD  ' and 'ward' count as one distinct value and 'WARDS' as the other, giving two; the
    // GROUP BY above gives groups of 1 and 2 for the same reason.
    EXPECT_EQ(column("SELECT count(DISTINCT Description) FROM BILLING..tbSemantics"), QList<QVariant>{2});
    EXPECT_EQ(column("SELECT count(*) FROM (SELECT DISTINCT Description FROM BILLING..tbSemantics)"), QList<QVariant>{2});
    // Descending, 'WARDS' comes first. Rows 1 and 2 tie on Description, and the Id DESC tiebreak
    // puts 2 before 1.
    EXPECT_EQ(column("SELECT Id FROM BILLING..tbSemantics ORDER BY Description DESC, Id DESC"),
              (QList<QVariant>{3, 2, 1}));
}

TEST_F(ServerSemantics, AStoredTextStaysWithinItsColumnWhenAnUpdateOnlyAddsBlanks)
{
    // 'ACC-T3-LNG' is exactly ten characters and fills varchar(10). The second update adds four
    // blanks, and the stored text must stay the same ten characters without them.
    db_->execute(sql(s("UPDATE BILLING..tbSemantics SET Code = ? WHERE Id = 3"), {s("ACC-T3-LNG")}));
    db_->execute(sql(s("UPDATE BILLING..tbSemantics SET Code = ? WHERE Id = 3"), {s("ACC-T3-LNG    ")}));
    EXPECT_EQ(column("SELECT Code FROM BILLING..tbSemantics WHERE Id = 3"), QList<QVariant>{s("ACC-T3-LNG")});
}

TEST_F(ServerSemantics, MoneyAndDecimalsAreComputedExactly)
{
    // Row 1: Price 0.30, Share 100.10, Rate 0.0700, Qty 3.
    struct Case {
        const char* expression;
        QVariantList values;
        QVariant result;
    };
    // Price / 3 gives exactly 0.10, and so does -Price * 3 + 1. Share - Price * 2 is 100.10 - 0.60
    // = 99.50, and Price * Rate is 0.30 * 0.07 = 0.021.
    const Case cases[] = {
        {"Price - 0.10 = 0.20", {}, 1},
        {"Price * 3 = 0.90", {}, 1},
        {"Price * Qty = 0.90", {}, 1},
        {"Price + 0.10 + 0.20 = 0.60", {}, 1},
        {"Price / 3 = 0.10", {}, 1},
        {"Price - ? = ?", {0.10, 0.20}, 1},
        {"CASE WHEN Price * Qty - 0.90 <> 0 THEN 'differs' ELSE 'same' END", {}, s("same")},
        {"Price - 0.10", {}, 0.2},
        {"Price * 3", {}, 0.9},
        {"-Price * 3 + 1", {}, 0.1},
        {"Share * 3", {}, 300.3},         // numeric(10,2) times int: scale 2
        {"Share - Price * 2", {}, 99.5},
        {"Price * Rate", {}, 0.021},      // money times decimal(5,4)
        {"Share / 2", {}, 50.05},
        {"Rate * 100", {}, 7.0},
        // integers keep integer arithmetic, as on the server
        {"Qty * 2 + 1", {}, 7},
        {"7 / 2", {}, 3},
        {"Qty / 0", {}, QVariant()},
        {"Price + NULL", {}, QVariant()},
        // + between two texts joins them
        {"Code + Description", {}, s("ACC-T1WARD  ")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        Recordset rs = db_->open(sql(QStringLiteral("SELECT %1 FROM BILLING..tbSemantics WHERE Id = 1").arg(s(c.expression)),
                                     c.values));
        ASSERT_FALSE(rs.eof());
        const QVariant v = rs.value(0);
        // A null expected value asks for a null result. A double asks for a double of exactly that
        // value, which 0.30 - 0.10 in binary floating point would miss. Anything else is compared
        // as text.
        if (c.result.isNull()) {
            EXPECT_TRUE(v.isNull()) << v.toString().toStdString();
        } else if (c.result.typeId() == QMetaType::Double) {
            EXPECT_EQ(v.typeId(), QMetaType::Double);
            EXPECT_EQ(v.toDouble(), c.result.toDouble());
        } else {
            EXPECT_EQ(v.toString(), c.result.toString());
        }
    }

    // Aggregates of computed amounts, and the average itself, are exact.
    EXPECT_EQ(column("SELECT AVG(Share) FROM BILLING..tbSemantics"), QList<QVariant>{200.2});
    // AVG(Share) is 600.60 / 3 = 200.20. Price * Qty gives 0.90, 3.30 and 0.20, which sum to 4.40.
    // Share * Rate gives 7.007, 100.10 and 300.30, which sum to 407.407.
    EXPECT_EQ(column("SELECT SUM(Price * Qty) FROM BILLING..tbSemantics"), QList<QVariant>{4.4});
    EXPECT_EQ(column("SELECT SUM(Share * Rate) FROM BILLING..tbSemantics"), QList<QVariant>{407.407});
    // Row 1 meets the first condition (0.90 - 0.90 = 0) and row 3 the second (0.10 * 2 = 0.20);
    // row 2's 3.30 meets neither.
    EXPECT_EQ(column("SELECT Id FROM BILLING..tbSemantics WHERE Price * Qty - 0.90 = 0 OR Price * Qty = 0.20"),
              (QList<QVariant>{1, 3}));
}
