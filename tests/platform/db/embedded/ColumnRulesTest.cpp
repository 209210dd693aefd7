// The embedded server keeps values as SQL Server does: texts within their
// column's length, numbers within their type's range, money and decimals exact
// at their scale, and their sums exact.
#include "platform/db/embedded/EmbeddedConnection.h"
#include "platform/db/embedded/EmbeddedProcedures.h"
#include "support/EmbeddedServer.h"

#include <QDir>
#include <QTemporaryDir>

#include <limits>

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

const QString kTruncated = QStringLiteral("String or binary data would be truncated.");

QString s(const char* text) { return QString::fromUtf8(text); }

// The column types cover each rule: fixed and variable texts with lengths, text and varchar(max)
// without one, money, smallmoney, decimal and numeric at set scales, float, and four integer
// widths.
const char* const kTable = "CREATE TABLE IF NOT EXISTS tbRuleCase (Id int, Code varchar(10), Flag char(1), "
                           "Name nvarchar(5), Note text, Memo varchar(max), Amount money, Rate decimal(5,4), "
                           "Share numeric(10,2), Whole numeric(9), Qty float, Small smallmoney, Count int, "
                           "Short smallint, Tiny tinyint, Big bigint)";

class ColumnRules : public ::testing::Test {
protected:
    // Each fixture gets a new, empty server from db_'s initializer before SetUp runs, and SetUp
    // then creates the table in its BILLING database.
    void SetUp() override { db_->applySchema(s("BILLING"), s(kTable)); }

    // Reads one column of the row with the given id. A missing row gives an invalid QVariant,
    // which isNull reports as null just like a null column.
    QVariant stored(const QString& column, int id = 1)
    {
        Recordset rs = db_->open(sql(QStringLiteral("SELECT %1 FROM BILLING..tbRuleCase WHERE Id = ?").arg(column), {id}));
        return rs.eof() ? QVariant() : rs.value(0);
    }
    // Counts all rows. Tests use it to show that a refused statement wrote nothing.
    int rows()
    {
        return db_->open(sql(s("SELECT count(*) FROM BILLING..tbRuleCase"))).value(0).toInt();
    }

    std::unique_ptr<EmbeddedConnection> db_ = EmbeddedServer::empty();
};

}  // namespace

TEST_F(ColumnRules, ATextLongerThanItsColumnIsRefusedAndTrailingBlanksAreCut)
{
    struct Case {
        const char* column;
        QVariant value;
        QVariant kept;  // invalid: refused
    };
    const QString ten = s("ABCDEFGHIJ");
    const QString nul(QChar(0));
    // Code is varchar(10). A value fits when it has at most ten characters, or when everything
    // past the tenth is blanks, which are cut off. The third case keeps X, NUL, Y and seven
    // blanks. Characters are counted, not UTF-8 bytes, so ten Ñ fit.
    const Case cases[] = {
        {"Code", s("X") + nul + QString(20, QLatin1Char('Y')), QVariant()},  // a NUL counts as any character
        {"Code", s("X") + nul + s("ABCDEFGH"), s("X") + nul + s("ABCDEFGH")},
        {"Code", s("X") + nul + s("Y") + QString(20, QLatin1Char(' ')), s("X") + nul + s("Y       ")},
        {"Code", ten, ten},
        {"Code", ten + s("K"), QVariant()},
        {"Code", s(" ") + ten, QVariant()},                 // a leading blank counts
        {"Code", ten + s("   "), ten},                      // only blanks beyond: stored cut
        {"Code", s("ABCDEFGHI   "), s("ABCDEFGHI ")},
        {"Code", 12345678901LL, QVariant()},                // a number becomes its text
        {"Code", s("ÑÑÑÑÑÑÑÑÑÑ"), s("ÑÑÑÑÑÑÑÑÑÑ")},         // characters, not bytes
        {"Flag", s("Y"), s("Y")},
        {"Flag", s("YN"), QVariant()},
        {"Name", s("DELA CRUZ"), QVariant()},
        {"Note", QString(5000, QLatin1Char('n')), QString(5000, QLatin1Char('n'))},  // text has no length
        {"Memo", QString(9000, QLatin1Char('m')), QString(9000, QLatin1Char('m'))},  // nor varchar(max)
    };
    // id rises once per case, refused or not, and each case adds exactly one row. So before case
    // id the table holds id - 1 rows.
    int id = 0;
    for (const Case& c : cases) {
        ++id;
        SCOPED_TRACE(std::string(c.column) + " = " + c.value.toString().left(20).toStdString());
        const QString insert = QStringLiteral("INSERT INTO BILLING..tbRuleCase (Id, %1) VALUES (?, ?)").arg(s(c.column));
        // A refused value is tried twice: as an insert, which must leave the count unchanged, and
        // as an update of a row inserted bare, which must leave the column null.
        if (!c.kept.isValid()) {
            EXPECT_EQ(errorOf([&] { db_->execute(sql(insert, {id, c.value})); }), kTruncated);
            EXPECT_EQ(rows(), id - 1);  // nothing written
            // an update is refused as well, and the row keeps its value
            db_->execute(sql(s("INSERT INTO BILLING..tbRuleCase (Id) VALUES (?)"), {id}));
            const QString update = QStringLiteral("UPDATE BILLING..tbRuleCase SET %1 = ? WHERE Id = ?").arg(s(c.column));
            EXPECT_EQ(errorOf([&] { db_->execute(sql(update, {c.value, id})); }), kTruncated);
            EXPECT_TRUE(stored(s(c.column), id).isNull());
            continue;
        }
        db_->execute(sql(insert, {id, c.value}));
        // The values are compared as strings, so the NUL and the kept blanks count. The update of
        // the same value must store the same text.
        EXPECT_EQ(stored(s(c.column), id).toString(), c.kept.toString());
        db_->execute(sql(QStringLiteral("UPDATE BILLING..tbRuleCase SET %1 = ? WHERE Id = ?").arg(s(c.column)),
                         {c.value, id}));
        EXPECT_EQ(stored(s(c.column), id).toString(), c.kept.toString());
    }

    // The error is the server's, as the client's transaction and error list see it.
    db_->beginTrans();
    db_->execute(sql(s("INSERT INTO BILLING..tbRuleCase (Id, Code) VALUES (100, 'FITS')")));
    try {
        // || joins texts. FITS plus twelve characters makes sixteen, which is over ten.
        db_->execute(sql(s("UPDATE BILLING..tbRuleCase SET Code = Code || 'TOO LONG NOW' WHERE Id = 100")));
        ADD_FAILURE() << "the update was not refused";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), 8152);
        EXPECT_EQ(e.description(), kTruncated);
    }
    db_->rollbackTrans();
    // After the rollback, row 100 is gone, so stored returns an invalid QVariant.
    EXPECT_EQ(stored(s("Code"), 100), QVariant());
}

TEST_F(ColumnRules, AProcedureCutsItsArgumentsAndWritesNothingWhenAColumnRefuses)
{
    // The PARAMETERS line gives each parameter its type and length, and the statements after it
    // run with those parameters bound.
    EmbeddedProcedures::registerScript(
        s("BILLING"), s("sp_Test_Rules"),
        s("-- PARAMETERS: @First varchar(4), @Second varchar(20)\n"
          "INSERT INTO BILLING..tbRuleCase (Id, Code) VALUES (1, @First);\n"
          "INSERT INTO BILLING..tbRuleCase (Id, Code) VALUES (2, @Second);\n"));
    // a longer argument is cut to the parameter's length without a word
    db_->execute(call(s("BILLING..sp_Test_Rules"), {s("ABCDEFGH"), s("FITS")}));
    // @First is varchar(4), so ABCDEFGH arrives as ABCD before the Code column sees it.
    EXPECT_EQ(stored(s("Code"), 1).toString(), s("ABCD"));
    EXPECT_EQ(stored(s("Code"), 2).toString(), s("FITS"));

    // the column refuses the second statement: the first is undone too
    db_->execute(sql(s("DELETE FROM BILLING..tbRuleCase")));
    // LONGER THAN TEN has fifteen characters. That fits @Second's twenty but not Code's ten, so
    // the second insert is refused, and the row from the first insert must be gone too.
    EXPECT_EQ(errorOf([&] { db_->execute(call(s("BILLING..sp_Test_Rules"), {s("AB"), s("LONGER THAN TEN")})); }),
              kTruncated);
    EXPECT_EQ(rows(), 0);
    // The script is registered through a static call rather than on db_, so it is removed by name
    // at the end.
    EmbeddedProcedures::unregisterProcedure(s("BILLING"), s("sp_Test_Rules"));
}

TEST_F(ColumnRules, MoneyAndDecimalsKeepTheirScaleAndFloatsStayBinary)
{
    struct Case {
        const char* column;
        QVariant value;
        double kept;
    };
    // Amount and Small round to four decimals, Rate to four, Share to two and Whole to none. So
    // 19.999999 becomes 20.0000 and 2.5 in Whole becomes 3.
    const Case cases[] = {
        {"Amount", 100.12345, 100.1235},  // rounded half away from zero, on the decimal written
        {"Amount", -100.12345, -100.1235},
        {"Amount", 0.00004, 0.0},
        {"Amount", 1234567.891, 1234567.891},
        {"Amount", s("19.999999"), 20.0},
        {"Amount", 250, 250.0},
        {"Rate", 0.123456, 0.1235},
        {"Share", 2.675, 2.68},  // binary 2.67499...: the decimal is what counts
        {"Share", 1.005, 1.01},
        {"Whole", 2.5, 3.0},
        {"Qty", 0.1 + 0.2, 0.1 + 0.2},  // float keeps every bit
    };
    int id = 0;
    for (const Case& c : cases) {
        ++id;
        SCOPED_TRACE(std::string(c.column) + " = " + c.value.toString().toStdString());
        db_->execute(sql(QStringLiteral("INSERT INTO BILLING..tbRuleCase (Id, %1) VALUES (?, ?)").arg(s(c.column)),
                         {id, c.value}));
        // Compared as exact doubles: 100.1235 must be the double nearest that decimal.
        EXPECT_EQ(stored(s(c.column), id).toDouble(), c.kept);
        // Writing ? * 1 makes the update's value an expression instead of a bare parameter, and it
        // must still round the same way.
        db_->execute(sql(QStringLiteral("UPDATE BILLING..tbRuleCase SET %1 = ? * 1 WHERE Id = ?").arg(s(c.column)),
                         {c.value, id}));
        EXPECT_EQ(stored(s(c.column), id).toDouble(), c.kept);
    }
}

TEST_F(ColumnRules, ANumberBeyondItsColumnsTypeIsRefusedAndNothingIsWritten)
{
    const QString numeric = s("Arithmetic overflow error converting numeric to data type numeric.");
    auto expression = [](const char* type) {
        return QStringLiteral("Arithmetic overflow error converting expression to data type %1.").arg(s(type));
    };
    struct Case {
        const char* column;
        QVariant value;
        QVariant kept;    // invalid: refused
        QString refusal;
    };
    // Share is numeric(10,2), so its largest value is 99999999.99. The value 99999999.994 rounds
    // down into range, but 99999999.995 rounds up out of it, so the rounding comes before the
    // range check. A numeric column gives the numeric message, while money, smallmoney and the
    // integer columns give the expression message naming their type. Tiny is refused at -1 as well
    // as at 256.
    const Case cases[] = {
        {"Share", 99999999.99, 99999999.99, {}},
        {"Share", 99999999.994, 99999999.99, {}},
        {"Share", 99999999.995, {}, numeric},  // rounds to 100000000.00
        {"Share", 100000000, {}, numeric},
        {"Share", -99999999.99, -99999999.99, {}},
        {"Share", -99999999.995, {}, numeric},
        {"Share", s("100000000.00"), {}, numeric},
        {"Whole", 999999999.4, 999999999.0, {}},
        {"Whole", 999999999.5, {}, numeric},
        {"Rate", 9.9999, 9.9999, {}},
        {"Rate", 10, {}, numeric},
        {"Amount", 922337203685477.5, 922337203685477.5, {}},
        // money's ends (no double holds them: the nearest stands for each), then the next double
        {"Amount", QVariant::fromValue(Currency::fromRaw(std::numeric_limits<qint64>::max())), 922337203685477.625, {}},
        {"Amount", 922337203685477.75, {}, expression("money")},
        {"Amount", -922337203685477.5, -922337203685477.5, {}},
        {"Amount", QVariant::fromValue(Currency::fromRaw(std::numeric_limits<qint64>::min())), -922337203685477.625, {}},
        {"Amount", -922337203685477.75, {}, expression("money")},
        {"Amount", 1e20, {}, expression("money")},
        {"Small", 214748.3647, 214748.3647, {}},
        {"Small", 214748.36474, 214748.3647, {}},
        {"Small", 214748.36475, {}, expression("smallmoney")},
        {"Small", -214748.3648, -214748.3648, {}},
        {"Small", -214748.3649, {}, expression("smallmoney")},
        {"Count", 2147483647, 2147483647, {}},
        {"Count", 2147483648LL, {}, expression("int")},
        {"Count", -2147483648LL, -2147483648LL, {}},
        {"Count", -2147483649LL, {}, expression("int")},
        {"Count", s("3000000000"), {}, expression("int")},
        {"Count", s("ABC"), s("ABC"), {}},  // a text is no number to judge
        {"Short", 32767, 32767, {}},
        {"Short", -32769, {}, expression("smallint")},
        {"Tiny", 255, 255, {}},
        {"Tiny", 256, {}, expression("tinyint")},
        {"Tiny", -1, {}, expression("tinyint")},
        {"Big", std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max(), {}},
        {"Big", std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::min(), {}},
        {"Big", 1e19, {}, expression("bigint")},
        {"Qty", 1e300, 1e300, {}},  // float has no such end
    };
    int id = 0;
    for (const Case& c : cases) {
        ++id;
        SCOPED_TRACE(std::string(c.column) + " = " + c.value.toString().toStdString());
        const QString insert = QStringLiteral("INSERT INTO BILLING..tbRuleCase (Id, %1) VALUES (?, ?)").arg(s(c.column));
        const QString update = QStringLiteral("UPDATE BILLING..tbRuleCase SET %1 = ? WHERE Id = ?").arg(s(c.column));
        if (!c.kept.isValid()) {
            EXPECT_EQ(errorOf([&] { db_->execute(sql(insert, {id, c.value})); }), c.refusal);
            EXPECT_EQ(rows(), id - 1);  // nothing written
            db_->execute(sql(s("INSERT INTO BILLING..tbRuleCase (Id) VALUES (?)"), {id}));
            EXPECT_EQ(errorOf([&] { db_->execute(sql(update, {c.value, id})); }), c.refusal);
            EXPECT_TRUE(stored(s(c.column), id).isNull());
            continue;
        }
        db_->execute(sql(insert, {id, c.value}));
        // The stored QVariant is compared with kept directly, on insert and again after the
        // update.
        EXPECT_EQ(stored(s(c.column), id), c.kept);
        db_->execute(sql(update, {c.value, id}));
        EXPECT_EQ(stored(s(c.column), id), c.kept);
    }
    // money's ends read back as the amounts they are
    for (const qint64 end : {std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()}) {
        // Row 0 is deleted first so the second pass reads only its own insert.
        db_->execute(sql(s("DELETE FROM BILLING..tbRuleCase WHERE Id = 0")));
        db_->execute(sql(s("INSERT INTO BILLING..tbRuleCase (Id, Amount) VALUES (0, ?)"),
                         {QVariant::fromValue(Currency::fromRaw(end))}));
        Recordset rs = db_->open(sql(s("SELECT Amount FROM BILLING..tbRuleCase WHERE Id = 0")));
        EXPECT_EQ(rs.currency(s("Amount")).raw(), end);
    }

    // A statement of several rows writes none of them; the error is the server's.
    const int before = rows();
    try {
        // The first row fits, but 123456789.12 is over Share's range. The count staying at before
        // shows the first row was not kept either.
        db_->execute(sql(s("INSERT INTO BILLING..tbRuleCase (Id, Share) VALUES (900, 1), (901, 123456789.12)")));
        ADD_FAILURE() << "the insert was not refused";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), 8115);
        EXPECT_EQ(e.description(), numeric);
    }
    EXPECT_EQ(rows(), before);
}

TEST_F(ColumnRules, AProcedureRefusesAnArgumentBeyondItsParametersTypeAndRoundsItToItsScale)
{
    // The target columns differ from the parameters (Qty is float, Big bigint, Note text), so any
    // rounding or refusal seen here comes from the parameter's type.
    EmbeddedProcedures::registerScript(
        s("BILLING"), s("sp_Test_Numbers"),
        s("-- PARAMETERS: @Share numeric(10,2), @Count int, @Amount money = 0\n"
          "INSERT INTO BILLING..tbRuleCase (Id, Qty, Big, Note) VALUES (1, @Share, @Count, @Amount);\n"));
    // rounded as the server converts it, before any column sees it (Qty is a float)
    db_->execute(call(s("BILLING..sp_Test_Numbers"), {2.675, 7, s("1.23456")}));
    // @Share numeric(10,2) rounds 2.675 to 2.68, and @Amount money turns the text 1.23456 into
    // 1.2346, which Note, a text column, then keeps.
    EXPECT_EQ(stored(s("Qty")).toDouble(), 2.68);
    EXPECT_EQ(stored(s("Note")).toDouble(), 1.2346);

    const QString numeric = s("Arithmetic overflow error converting numeric to data type numeric.");
    const QString integer = s("Arithmetic overflow error converting expression to data type int.");
    const QString money = s("Arithmetic overflow error converting expression to data type money.");
    struct Case {
        QVariantList args;
        QString refusal;
    };
    // Each case oversteps one parameter. Where the third argument is left off, @Amount takes its
    // default of 0. Texts are judged as the numbers they spell, so a text past a parameter's range
    // is refused with the same message as a number.
    const Case cases[] = {
        {{99999999.995, 1}, numeric},
        {{s("-100000000"), 1}, numeric},
        {{1, 2147483648LL}, integer},
        {{1, -2147483649.0}, integer},
        {{1, s("99999999999")}, integer},
        {{1, s("99999999999999999999")}, integer},
        {{1, 1, 1e16}, money},
        {{1, 1, s("-1,000,000,000,000,000")}, money},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal.toStdString());
        // The table is emptied before each call, so a count of zero afterwards shows the refused
        // call wrote nothing.
        db_->execute(sql(s("DELETE FROM BILLING..tbRuleCase")));
        try {
            db_->execute(call(s("BILLING..sp_Test_Numbers"), c.args));
            ADD_FAILURE() << "the call was not refused";
        } catch (const DbError& e) {
            // Each refusal here, numeric, int or money, carries the same number.
            EXPECT_EQ(e.number(), 8115);
            EXPECT_EQ(e.description(), c.refusal);
        }
        EXPECT_EQ(rows(), 0);
    }
    // just inside every end
    db_->execute(call(s("BILLING..sp_Test_Numbers"), {-99999999.99, -2147483648LL, 922337203685477.5}));
    EXPECT_EQ(stored(s("Qty")).toDouble(), -99999999.99);
    // Big receives the int parameter, so -2147483648 must arrive whole.
    EXPECT_EQ(stored(s("Big")).toLongLong(), -2147483648LL);
    EmbeddedProcedures::unregisterProcedure(s("BILLING"), s("sp_Test_Numbers"));
}

TEST_F(ColumnRules, SumsOfMoneyAreExact)
{
    struct Case {
        std::vector<QVariant> amounts;
        const char* expression;
        QVariant result;
    };
    // The sum of 100.10, 200.20 and -300.30 must be exactly 0.0, so the CASE chooses dropped. Ten
    // 0.1s must sum to exactly 1.0, and 0.1 + 0.2 must equal 0.3, which gives the integer 1. With
    // no rows, SUM gives null but TOTAL gives 0.0. A null amount still inserts its row, so the ids
    // summed are 1 and 2.
    const Case cases[] = {
        {{100.10, 200.20, -300.30}, "SUM(Amount)", 0.0},
        {{100.10, 200.20, -300.30}, "CASE WHEN SUM(Amount) <> 0 THEN 'kept' ELSE 'dropped' END", s("dropped")},
        {{100.10, 200.20, -300.30}, "AVG(Amount)", 0.0},
        {{100.10, 200.20, -300.30}, "TOTAL(Amount)", 0.0},
        {{0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1}, "SUM(Amount)", 1.0},
        {{0.1, 0.2}, "SUM(Amount) = 0.3", 1LL},
        {{1999.99, 0.01}, "SUM(Amount)", 2000.0},
        {{0.1, 0.2}, "SUM(Qty)", 0.3},  // the decimals the doubles stand for
        {{}, "SUM(Amount)", QVariant()},
        {{}, "TOTAL(Amount)", 0.0},
        {{QVariant(), 5}, "SUM(Id)", 3LL},  // integers stay integers (ids 1 and 2)
        {{1.5, 2.25}, "SUM(DISTINCT Amount) + 0", 3.75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        db_->execute(sql(s("DELETE FROM BILLING..tbRuleCase")));
        int id = 0;
        for (const QVariant& a : c.amounts) {
            ++id;
            // Each amount goes into both Amount and Qty, so the same values test the money column
            // and the float column.
            db_->execute(sql(s("INSERT INTO BILLING..tbRuleCase (Id, Amount, Qty) VALUES (?, ?, ?)"), {id, a, a}));
        }
        const QVariant result = db_->open(sql(QStringLiteral("SELECT %1 FROM BILLING..tbRuleCase").arg(s(c.expression))))
                                    .value(0);
        // An invalid expected value stands for a null result.
        if (!c.result.isValid()) {
            EXPECT_TRUE(result.isNull());
        } else {
            // The type must match as well: money sums come back as double and integer sums as
            // qlonglong.
            EXPECT_EQ(result.typeId(), c.result.typeId());
            EXPECT_EQ(result, c.result);
        }
    }

    // A running sum over a sliding frame adds and takes away exactly.
    db_->execute(sql(s("DELETE FROM BILLING..tbRuleCase")));
    const double amounts[] = {100.10, 200.20, -300.30, 0.70, 0.10, 0.20};
    for (int i = 0; i < 6; ++i)
        db_->execute(sql(s("INSERT INTO BILLING..tbRuleCase (Id, Amount) VALUES (?, ?)"), {i + 1, amounts[i]}));
    // Each output sums the current row and up to two before it. The fourth row is 200.20 - 300.30
    // + 0.70 = -99.40 and the sixth is 0.70 + 0.10 + 0.20 = 1.0, so the frame must drop the
    // leaving row exactly as well as add the new one.
    Recordset rs = db_->open(sql(s("SELECT SUM(Amount) OVER (ORDER BY Id ROWS BETWEEN 2 PRECEDING AND CURRENT ROW) "
                                   "FROM BILLING..tbRuleCase ORDER BY Id")));
    QList<double> running;
    for (; !rs.eof(); rs.moveNext())
        running.append(rs.value(0).toDouble());
    EXPECT_EQ(running, (QList<double>{100.10, 300.30, 0.0, -99.40, -299.50, 1.0}));
}

TEST(ColumnRulesOnOlderFiles, ADatabaseMadeBeforeTheRulesGetsThemAndKeepsItsData)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        // The first connection creates the file and writes two fitting rows. It is closed when the
        // block ends, before SQLite opens the file directly.
        auto db = EmbeddedConnection::create(dir.path());
        db->applySchema(s("BILLING"), s(kTable));
        db->execute(sql(s("INSERT INTO BILLING..tbRuleCase (Id, Code) VALUES (1, 'SHORT'), (2, 'X')")));
    }
    // As an earlier version left it: no rules on the table, and a value that
    // does not fit its column.
    {
        sqlite3* raw = nullptr;
        // The BILLING database lives in BILLING.db in the directory. Opening it with SQLite itself
        // goes around the connection's rules.
        ASSERT_EQ(sqlite3_open(QDir(dir.path()).filePath(s("BILLING.db")).toUtf8().constData(), &raw), SQLITE_OK);
        // Dropping these two triggers removes the length rules, as the UPDATE below shows by
        // storing eighteen characters in a varchar(10) column.
        for (const char* t : {"qel_fit_insert_tbRuleCase", "qel_fit_update_tbRuleCase"})
            EXPECT_EQ(sqlite3_exec(raw, (std::string("DROP TRIGGER ") + t).c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << t;
        EXPECT_EQ(sqlite3_exec(raw, "UPDATE tbRuleCase SET Code = 'OLD VALUE OVER TEN' WHERE Id = 1", nullptr, nullptr,
                               nullptr),
                  SQLITE_OK);
        sqlite3_close(raw);
    }
    // Opening gives the table its rules again.
    auto db = EmbeddedConnection::open(dir.path());
    EXPECT_EQ(errorOf([&] { db->execute(sql(s("UPDATE BILLING..tbRuleCase SET Code = 'NEW VALUE OVER TEN' WHERE Id = 2"))); }),
              kTruncated);
    // the old row stays readable and takes changes to its other columns
    db->execute(sql(s("UPDATE BILLING..tbRuleCase SET Amount = 1.23456, Code = Code WHERE Id = 1")));
    Recordset rs = db->open(sql(s("SELECT Code, Amount FROM BILLING..tbRuleCase WHERE Id = 1")));
    EXPECT_EQ(rs.text(s("Code")), s("OLD VALUE OVER TEN"));
    EXPECT_EQ(rs.value(s("Amount")).toDouble(), 1.2346);
    // a column added later is covered too
    db->applySchema(s("BILLING"), s("ALTER TABLE tbRuleCase ADD COLUMN Remarks varchar(3)"));
    EXPECT_EQ(errorOf([&] { db->execute(sql(s("UPDATE BILLING..tbRuleCase SET Remarks = 'ABCD' WHERE Id = 2"))); }),
              kTruncated);
}
