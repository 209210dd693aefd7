/*
 * Exercises OdbcConnection against a fresh SQLite file reached through the SQLite3 ODBC driver,
 * along with the standalone helpers in the odbc namespace. For each test the fixture creates the
 * file in a temporary directory and adds a people table. Other connections reach the same file
 * through connectString(), which is how tests observe locks, commits and rollbacks from outside.
 * Tests cover opening and closing against Qt's connection registry, binding and reading values,
 * transactions, errors and the error list, procedure-name checks, call text and the conversion of
 * driver columns; two tests use shared checks from NestingCases.h.
 */
#include "platform/db/odbc/OdbcConnection.h"
#include "platform/db/odbc/OdbcSupport.h"

#include <gtest/gtest.h>

#include "../NestingCases.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QStringList>
#include <QTemporaryDir>

#include <sql.h>
#include <sqlext.h>

namespace {

// Holds every Qt log message while captureMessage is installed. One test installs it around a
// second connection's lifetime and requires the list to stay empty.
QStringList capturedMessages;

void captureMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    capturedMessages.append(message);
}

// A fresh SQLite file reached through the SQLite3 ODBC driver.
class OdbcConnectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        // Each test opens its own connection to a new file; the ASSERT above stops the test before
        // opening if the directory could not be made.
        db_ = OdbcConnection::open(connectString());
        db_->execute(sql("CREATE TABLE people (id INTEGER, name VARCHAR(80), score REAL)"));
    }

    QString connectString() const
    {
        // Other connections in the tests open this same string, so they share the file with db_.
        return QStringLiteral("DRIVER={SQLite3};Database=%1").arg(dir_.filePath(QStringLiteral("test.db")));
    }

    int count(const QString& table = QStringLiteral("people"))
    {
        // The table name is joined into the text rather than bound, so callers pass only fixed
        // names.
        Recordset rs = db_->open(sql(QStringLiteral("SELECT COUNT(*) AS n FROM ") + table));
        return rs.value(0).toInt();
    }

    // dir_ is declared before db_, so db_ is destroyed first and the connection closes before the
    // directory is removed.
    QTemporaryDir dir_;
    std::unique_ptr<OdbcConnection> db_;
};

TEST_F(OdbcConnectionTest, OpensClosesAndLeavesNoQtConnectionBehind)
{
    EXPECT_EQ(db_->state(), Connection::StateOpen);
    EXPECT_EQ(db_->connectionString(), connectString());
    EXPECT_FALSE(db_->isSqlServer());

    const QStringList before = QSqlDatabase::connectionNames();
    capturedMessages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(captureMessage);
    {
        auto other = OdbcConnection::open(connectString());
        // Each open connection adds one name to Qt's registry, and destroying it removes that name
        // again.
        EXPECT_EQ(QSqlDatabase::connectionNames().size(), before.size() + 1);
        other->execute(sql("INSERT INTO people VALUES (?, ?, ?)", {1, "A", 1.0}));
        Recordset rs = other->open(sql("SELECT * FROM people"));
        EXPECT_EQ(rs.recordCount(), 1);
        // At the end of the block the second insert is still in an open transaction. count() later
        // finds only the first row, so closing rolled it back.
        other->beginTrans();  // left open: closing rolls it back
        other->execute(sql("INSERT INTO people VALUES (2, 'B', 2)"));
    }
    qInstallMessageHandler(previous);
    EXPECT_EQ(QSqlDatabase::connectionNames(), before);
    // Any message logged while the second connection opened, worked or closed fails the test.
    EXPECT_TRUE(capturedMessages.isEmpty()) << capturedMessages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(count(), 1);

    db_->close();
    EXPECT_EQ(db_->state(), Connection::StateClosed);
    // before counted db_'s own name, so closing db_ leaves one fewer.
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), before.size() - 1);
    try {
        db_->open(sql("SELECT 1"));
        FAIL() << "a closed connection answered";
    } catch (const DbError& e) {
        // A closed connection refuses with number 3704 and exactly one entry in its error list.
        EXPECT_EQ(e.number(), 3704);
        EXPECT_EQ(db_->errors().size(), 1);
    }
    db_->close();  // twice is harmless
}

TEST(OdbcConnectionOpen, BadConnectionStringFailsWithoutQuotingIt)
{
    QTemporaryDir dir;
    const QStringList bad = {
        QStringLiteral("DRIVER={NoSuchOdbcDriver};SERVER=nowhere;UID=sa;PWD=Hunter2secret"),
        QStringLiteral("DRIVER={SQLite3};Database=%1/missing/folder/x.db;PWD={Hunter2secret}").arg(dir.path()),
    };
    const QStringList before = QSqlDatabase::connectionNames();
    for (const QString& cs : bad) {
        SCOPED_TRACE(cs.toStdString());
        try {
            OdbcConnection::open(cs);
            FAIL() << "opened";
        } catch (const DbError& e) {
            EXPECT_EQ(e.source(), QStringLiteral("ODBC"));
            EXPECT_NE(e.number(), 0);
            EXPECT_FALSE(e.description().isEmpty());
            // The PWD value, plain in the first string and braced in the second, must not reach
            // the description.
            EXPECT_FALSE(e.description().contains(QStringLiteral("Hunter2secret")));
            EXPECT_FALSE(e.description().contains(cs));
        }
    }
    // A failed open leaves no Qt connection registered behind it.
    EXPECT_EQ(QSqlDatabase::connectionNames(), before);
}

TEST_F(OdbcConnectionTest, HostileTextTravelsAsData)
{
    // Quotes, semicolons, comment marks, non-ASCII letters and a lone '?' are all bound as values.
    // Each insert must affect one row, and each value must be found again by equality.
    const QStringList hostile = {
        QStringLiteral("O'Brien"),
        QStringLiteral("x'); DROP TABLE people; --"),
        QStringLiteral("a; b"),
        QStringLiteral("-- not a comment"),
        QStringLiteral("' OR '1'='1"),
        QStringLiteral("Niño Peña Ñandú 日本"),
        QStringLiteral("?"),
    };
    for (int i = 0; i < hostile.size(); ++i)
        EXPECT_EQ(db_->execute(sql("INSERT INTO people (id, name) VALUES (?, ?)", {i, hostile[i]})), 1);

    EXPECT_EQ(count(), hostile.size());
    for (int i = 0; i < hostile.size(); ++i) {
        SCOPED_TRACE(hostile[i].toStdString());
        Recordset rs = db_->open(sql("SELECT id, name FROM people WHERE name = ?", {hostile[i]}));
        ASSERT_EQ(rs.recordCount(), 1);
        EXPECT_EQ(rs.value("id").toInt(), i);
        // Asking for 'NAME' on a column created as name shows that field lookup ignores case.
        EXPECT_EQ(rs.text("NAME"), hostile[i]);
    }
}

TEST_F(OdbcConnectionTest, ASearchRunAgainReadsItsOwnValuesAndHoldsNoLock)
{
    for (int i = 1; i <= 4; ++i)
        db_->execute(sql("INSERT INTO people (id, name) VALUES (?, ?)", {i, i % 2 ? QStringLiteral("odd") : QStringLiteral("even")}));
    const QString search = QStringLiteral("SELECT id FROM people WHERE name = ? ORDER BY id");
    auto ids = [&](const QVariantList& values) {
        const Recordset rs = db_->open(sql(search, values));
        QList<int> found;
        // Rows are read by index with valueAt, which leaves the recordset's cursor where it is.
        for (int r = 0; r < rs.recordCount(); ++r)
            found.append(rs.valueAt(r, 0).toInt());
        return found;
    };
    EXPECT_EQ(ids({QStringLiteral("odd")}), (QList<int>{1, 3}));
    EXPECT_EQ(ids({QStringLiteral("even")}), (QList<int>{2, 4}));
    // A null value matches nothing, since '= NULL' is never true in SQL.
    EXPECT_EQ(ids({QVariant()}), QList<int>());
    EXPECT_EQ(ids({QStringLiteral("odd")}), (QList<int>{1, 3}));
    // a failed run of it leaves the next one whole
    EXPECT_THROW(db_->open(sql("SELECT id FROM people WHERE nope = ?", {1})), DbError);
    EXPECT_EQ(ids({QStringLiteral("even")}), (QList<int>{2, 4}));

    // after a read, another workstation saves at once, and the next search sees it
    auto other = OdbcConnection::open(connectString() + QStringLiteral(";Timeout=1"));
    // The other connection waits only briefly for a lock (Timeout=1). Its insert succeeding right
    // after db_'s reads shows those reads held no lock.
    EXPECT_EQ(other->execute(sql("INSERT INTO people (id, name) VALUES (?, ?)", {5, QStringLiteral("odd")})), 1);
    EXPECT_EQ(ids({QStringLiteral("odd")}), (QList<int>{1, 3, 5}));
    db_->execute(sql("DELETE FROM people WHERE id = ?", {1}));
    EXPECT_EQ(ids({QStringLiteral("odd")}), (QList<int>{3, 5}));
    // A schema change between runs must not break the same search text.
    db_->execute(sql("ALTER TABLE people ADD COLUMN note VARCHAR(10)"));
    EXPECT_EQ(ids({QStringLiteral("odd")}), (QList<int>{3, 5}));
}

TEST_F(OdbcConnectionTest, BindsNullsMoneyDatesAndTypedNulls)
{
    db_->execute(sql("CREATE TABLE t (k INTEGER, s VARCHAR(20), amount REAL, d DATE, ts TIMESTAMP, big BIGINT)"));
    const QDate day(2024, 2, 29);
    const QDateTime stamp(QDate(2023, 12, 31), QTime(23, 59, 58));
    // Raw 123456 must read back as the same Currency. 9007199254740993 is 2^53 + 1, which no
    // double can hold, so reading it back intact shows it travelled as an integer.
    db_->execute(sql("INSERT INTO t VALUES (?, ?, ?, ?, ?, ?)",
                     {1, QString(), QVariant::fromValue(Currency::fromRaw(123456)), day, stamp,
                      qlonglong(9007199254740993LL)}));
    // The second row binds an invalid QVariant, QDate and QDateTime, and each must arrive as NULL.
    db_->execute(sql("INSERT INTO t VALUES (?, ?, ?, ?, ?, ?)",
                     {2, QVariant(), QVariant(), QDate(), QDateTime(), QVariant()}));

    Recordset rs = db_->open(sql("SELECT * FROM t ORDER BY k"));
    ASSERT_EQ(rs.recordCount(), 2);
    // a null QString is the empty text a blank box gives, not NULL
    EXPECT_FALSE(rs.isNull("s"));
    EXPECT_EQ(rs.text("s"), QString());
    EXPECT_EQ(rs.currency("amount"), Currency::fromRaw(123456));
    EXPECT_EQ(rs.value("d").toDate(), day);
    EXPECT_EQ(rs.dateTime("ts"), stamp);
    EXPECT_EQ(rs.value("big").toLongLong(), 9007199254740993LL);

    rs.moveNext();
    // Every null column reads as null and also as empty text.
    for (const char* column : {"s", "amount", "d", "ts", "big"}) {
        SCOPED_TRACE(column);
        EXPECT_TRUE(rs.isNull(QString::fromLatin1(column)));
        EXPECT_EQ(rs.text(QString::fromLatin1(column)), QString());
    }
    // Only row 2 has all four columns null, which also confirms that row 1's null QString was
    // stored as text.
    Recordset nulls = db_->open(sql("SELECT COUNT(*) FROM t WHERE s IS NULL AND d IS NULL AND ts IS NULL AND amount IS NULL"));
    EXPECT_EQ(nulls.value(0).toInt(), 1);
}

TEST_F(OdbcConnectionTest, MoneyTravelsAsExactDecimalsNeverAsABinaryFloat)
{
    db_->execute(sql("CREATE TABLE m (k INTEGER, amount VARCHAR(30))"));
    // the largest amount has no exact double: as one it would arrive rounded to 922337203685478
    const qint64 rawMax = Q_INT64_C(9223372036854775807);
    db_->execute(sql("INSERT INTO m VALUES (?, ?)", {1, QVariant::fromValue(Currency::fromRaw(rawMax))}));
    // Raw 3 plus raw 2999 is raw 3002, which reads as 0.3002.
    db_->execute(sql("INSERT INTO m VALUES (?, ?)", {2, QVariant::fromValue(Currency::fromRaw(3) + Currency::fromRaw(2999))}));
    Recordset rs = db_->open(sql("SELECT amount FROM m ORDER BY k"));
    EXPECT_EQ(rs.text("amount"), QStringLiteral("922337203685477.5807"));
    rs.moveNext();
    EXPECT_EQ(rs.text("amount"), QStringLiteral("0.3002"));
    // Currency is bound as text, not as a double.
    EXPECT_EQ(odbc::toBindValue(QVariant::fromValue(Currency::fromRaw(rawMax))).metaType(), QMetaType::fromType<QString>());
}

TEST_F(OdbcConnectionTest, TextAsLongAsTheLongestBoxTravelsWhole)
{
    db_->execute(sql("CREATE TABLE r (k INTEGER, remarks VARCHAR(4000))"));
    // 3999 'ñ' plus '.' makes 4000 characters, filling the column. Each ñ takes two bytes in
    // UTF-8, so the value is 7999 bytes.
    const QString remarks = QString(3999, QChar(u'\u00f1')) + QLatin1Char('.');
    db_->execute(sql("INSERT INTO r VALUES (?, ?)", {1, remarks}));
    EXPECT_EQ(db_->open(sql("SELECT remarks FROM r")).text("remarks"), remarks);
}

TEST_F(OdbcConnectionTest, ColumnNamesAndTypesAsTheSourceGivesThem)
{
    db_->execute(sql("INSERT INTO people VALUES (?, ?, ?)", {7, "Ann", 2.5}));
    db_->execute(sql("INSERT INTO people VALUES (?, ?, ?)", {8, "Bo", QVariant()}));
    Recordset rs = db_->open(sql("SELECT id, name AS PatientName, score, id * 2 AS \"Twice Id\", NULL AS Empty "
                                 "FROM people ORDER BY id"));
    // Names come back as written in the select, aliases and case included, while the lookups below
    // match any case.
    EXPECT_EQ(rs.fieldNames(), (QStringList{"id", "PatientName", "score", "Twice Id", "Empty"}));
    // Types follow the declared columns: INTEGER as int, VARCHAR as QString and REAL as double.
    EXPECT_EQ(rs.fieldType(0), QMetaType::fromType<int>());
    EXPECT_EQ(rs.fieldType(1), QMetaType::fromType<QString>());
    EXPECT_EQ(rs.fieldType(2), QMetaType::fromType<double>());

    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.value("ID"), QVariant(7));
    EXPECT_EQ(rs.value("patientname"), QVariant(QStringLiteral("Ann")));
    EXPECT_EQ(rs.value("score"), QVariant(2.5));
    EXPECT_EQ(rs.value("twice id"), QVariant(14));
    EXPECT_TRUE(rs.isNull("empty"));
    rs.moveNext();
    EXPECT_TRUE(rs.isNull("score"));
    // A null read through number() gives 0.0.
    EXPECT_EQ(rs.number("score"), 0.0);

    Recordset empty = db_->open(sql("SELECT id FROM people WHERE id < 0"));
    EXPECT_TRUE(empty.isOpen());
    EXPECT_TRUE(empty.eof());
    // An empty result is still an open recordset, sitting at eof, and still knows its column
    // names.
    EXPECT_EQ(empty.fieldNames(), QStringList{"id"});
}

TEST_F(OdbcConnectionTest, ExecuteReportsRowsAffected)
{
    for (int i = 1; i <= 3; ++i)
        db_->execute(sql("INSERT INTO people (id, name) VALUES (?, 'x')", {i}));
    // Ids 2 and 3 satisfy id >= 2, so two rows change.
    EXPECT_EQ(db_->execute(sql("UPDATE people SET name = ? WHERE id >= ?", {"y", 2})), 2);
    EXPECT_EQ(db_->execute(sql("DELETE FROM people WHERE id = ?", {99})), 0);
    // a statement without a result opens a closed recordset, and still runs
    EXPECT_FALSE(db_->open(sql("DELETE FROM people WHERE id = ?", {1})).isOpen());
    EXPECT_EQ(count(), 2);
}

TEST_F(OdbcConnectionTest, TransactionsRollBackAndCommit)
{
    db_->beginTrans();
    EXPECT_TRUE(db_->inTransaction());
    db_->execute(sql("INSERT INTO people (id) VALUES (?)", {1}));
    EXPECT_EQ(count(), 1);
    db_->rollbackTrans();
    EXPECT_FALSE(db_->inTransaction());
    // Row 1 was visible inside the transaction and is gone after the rollback.
    EXPECT_EQ(count(), 0);

    db_->beginTrans();
    db_->execute(sql("INSERT INTO people (id) VALUES (?)", {2}));
    db_->commitTrans();
    EXPECT_EQ(count(), 1);
    // Committing or rolling back with no transaction open throws.
    EXPECT_THROW(db_->commitTrans(), DbError);
    EXPECT_THROW(db_->rollbackTrans(), DbError);

    // a save that throws halfway leaves nothing behind
    try {
        Transaction tx(*db_);
        db_->execute(sql("INSERT INTO people (id) VALUES (?)", {3}));
        // Table nowhere does not exist, so the guard leaves scope uncommitted. The insert of id 3
        // is rolled back, leaving only id 2.
        db_->execute(sql("INSERT INTO nowhere VALUES (?)", {3}));
        tx.commit();
    } catch (const DbError&) {
    }
    EXPECT_FALSE(db_->inTransaction());
    EXPECT_EQ(count(), 1);

    // and a second connection sees what was committed
    auto other = OdbcConnection::open(connectString());
    EXPECT_EQ(other->open(sql("SELECT id FROM people")).value(0).toInt(), 2);
}

TEST_F(OdbcConnectionTest, AFullDiskIsToldPlainlyAndNothingIsWritten)
{
    db_->execute(sql("CREATE TABLE notes (id INTEGER, note TEXT)"));
    // max_page_count caps the file so the 100000-character note cannot be written. The failure
    // must also undo the people insert made before it.
    db_->execute(sql("PRAGMA max_page_count = 1"));  // not one more page
    QString said;
    try {
        Transaction save(*db_);
        db_->execute(sql("INSERT INTO people (id) VALUES (?)", {1}));
        db_->execute(sql("INSERT INTO notes VALUES (?, ?)", {1, QString(100000, QLatin1Char('n'))}));
        save.commit();
    } catch (const DbError& e) {
        said = e.description();
    }
    // The error's text must equal fullDescription() exactly.
    EXPECT_EQ(said, fullDescription());
    EXPECT_FALSE(db_->inTransaction());
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(count(QStringLiteral("notes")), 0);

    // SQL Server says so with its full filegroup or log
    struct Case {
        long number;
        bool sqlServer;
        bool full;
    };
    for (const Case& c : {Case{1105, true, true}, Case{9002, true, true}, Case{13, false, true}, Case{13, true, false},
                          Case{1205, true, false}, Case{5, false, false}}) {
        SCOPED_TRACE(c.number);
        // 1105 and 9002 count as full only when they come from SQL Server, 13 only when it comes
        // from another source, and 1205 and 5 never.
        EXPECT_EQ(odbc::isDiskFull(DbErrorItem{c.number, {}, {}, {}}, c.sqlServer), c.full);
    }
}

TEST_F(OdbcConnectionTest, NestedTransactionsJoinTheOutermost)
{
    // The shared check receives an insert into people and a count of it.
    expectNestedTransactionsJoinTheOutermost(
        *db_, [&](int n) { db_->execute(sql("INSERT INTO people (id) VALUES (?)", {n})); }, [&] { return count(); });
}

TEST_F(OdbcConnectionTest, AFailedCommitLeavesNothingOpen)
{
    // This workstation waits a moment only for the other's read (the
    // driver's lock timeout); the other holds it past that.
    const QString waitingLittle = connectString() + QStringLiteral(";Timeout=1");
    // saver waits only briefly for a lock. The shared check gets it together with db_ as the other
    // connection, and its count opens a new short-waiting connection on every call.
    auto saver = OdbcConnection::open(waitingLittle);
    expectAFailedCommitLeavesNothingOpen(
        *saver, *db_, QStringLiteral("people"),
        [&](int n) { saver->execute(sql("INSERT INTO people (id) VALUES (?)", {n})); },
        [&] { return OdbcConnection::open(waitingLittle)->open(sql("SELECT COUNT(*) FROM people")).value(0).toInt(); });
}

TEST_F(OdbcConnectionTest, FailingStatementThrowsFillsTheListAndKeepsTheConnection)
{
    const Sql failing[] = {
        sql("SELECT * FROM no_such_table WHERE id = ?", {1}),
        sql("SELECT * FROM no_such_table"),
        sql("INSERT INTO people (id, nope) VALUES (?, ?)", {1, 2}),
        sql("SELEKT 1"),
    };
    for (const Sql& s : failing) {
        SCOPED_TRACE(s.text.toStdString());
        try {
            db_->open(s);
            FAIL() << "no error";
        } catch (const DbError& e) {
            EXPECT_EQ(e.source(), QStringLiteral("ODBC"));
            EXPECT_NE(e.number(), 0);
            EXPECT_FALSE(e.description().isEmpty());
            // The thrown error must also appear in errors() with the same description, number and
            // SQLSTATE, which must be five characters long.
            ASSERT_FALSE(db_->errors().isEmpty());
            EXPECT_TRUE(std::any_of(db_->errors().cbegin(), db_->errors().cend(), [&](const DbErrorItem& i) {
                return i.description == e.description() && i.number == e.number() && i.sqlState == e.sqlState();
            }));
            EXPECT_EQ(e.sqlState().size(), 5);
        }
        EXPECT_EQ(db_->state(), Connection::StateOpen);
        EXPECT_EQ(count(), 0);
        // Once count() has succeeded the error list is empty again, and the connection stays open
        // throughout.
        EXPECT_TRUE(db_->errors().isEmpty());
    }

    try {
        db_->execute(sql("SELECT * FROM no_such_table"));
        FAIL() << "no error";
    } catch (const DbError& e) {
        // execute fails the same way, and the description names the missing table.
        EXPECT_TRUE(e.description().contains(QStringLiteral("no_such_table"))) << e.what();
    }
}

TEST_F(OdbcConnectionTest, RefusesNamesThatCannotBeBound)
{
    // Names are refused when they have separators, quotes, blanks, four parts, a leading dot,
    // escaped brackets or a non-ASCII letter, and so is the empty name. Each is refused before any
    // statement runs and leaves one error.
    const QStringList procedures = {
        QStringLiteral("QEL..sp_X; DROP TABLE people"), QStringLiteral("sp_X --"), QStringLiteral("sp X"),
        QStringLiteral("QEL..sp_X'"), QStringLiteral(""), QStringLiteral("a.b.c.d"), QStringLiteral(".sp_X"),
        QStringLiteral("QEL..[sp]]x]"), QStringLiteral("sp_Año"),
    };
    for (const QString& name : procedures) {
        SCOPED_TRACE(name.toStdString());
        try {
            db_->execute(call(name, {1}));
            FAIL() << "accepted";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.description().contains(QStringLiteral("not a valid procedure name")));
            EXPECT_EQ(db_->errors().size(), 1);
        }
    }
    // count() still works, so the table survived the names that contain DROP TABLE.
    EXPECT_EQ(count(), 0);  // the table is still there

    db_->setDefaultDatabase(QStringLiteral("QEL"));
    EXPECT_EQ(db_->defaultDatabase(), QStringLiteral("QEL"));
    for (const QString& name : {QStringLiteral("QEL]; DROP TABLE people; --"), QStringLiteral("Q EL"),
                                QStringLiteral("QEL.dbo"), QString()}) {
        SCOPED_TRACE(name.toStdString());
        // Each invalid name throws and leaves one error, and the earlier QEL stays the default.
        EXPECT_THROW(db_->setDefaultDatabase(name), DbError);
        EXPECT_EQ(db_->errors().size(), 1);
    }
    EXPECT_EQ(db_->defaultDatabase(), QStringLiteral("QEL"));
}

TEST(OdbcCallText, OneMarkerPerValueAndNoCountForSqlServer)
{
    struct Case { const char* name; int args; bool noCount; const char* text; };
    const Case cases[] = {
        {"QEL..sp_QEL_LoadInPatient", 3, false, "EXEC QEL..sp_QEL_LoadInPatient ?, ?, ?"},
        {"  GetServerDate ", 0, false, "EXEC GetServerDate"},
        {"QEL.dbo.sp_Save", 1, true, "SET NOCOUNT ON; EXEC QEL.dbo.sp_Save ?; SET NOCOUNT OFF"},
        {"[BILLING]..[sp_Bill_2]", 2, true, "SET NOCOUNT ON; EXEC [BILLING]..[sp_Bill_2] ?, ?; SET NOCOUNT OFF"},
        {"dbo.sp_A", 0, true, "SET NOCOUNT ON; EXEC dbo.sp_A; SET NOCOUNT OFF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // procedureCallText trims the name and writes EXEC followed by one '?' per argument,
        // separated by commas. With noCount it wraps the call in SET NOCOUNT ON and OFF.
        const auto text = odbc::procedureCallText(QString::fromLatin1(c.name), c.args, c.noCount);
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(*text, QString::fromLatin1(c.text));
    }
    // A name containing ';' yields no text.
    EXPECT_FALSE(odbc::procedureCallText(QStringLiteral("sp;1"), 0, true).has_value());
}

TEST(OdbcColumnReader, DecimalsBecomeMoneyOrWholeNumbersWithoutBinaryFloats)
{
    const QMetaType dbl = QMetaType::fromType<double>();
    struct Case { int sqlType; int scale; QVariant driver; QVariant expected; };
    const auto money = [](qint64 raw) { return QVariant::fromValue(Currency::fromRaw(raw)); };
    // Decimals of scale 4 or 2 become Currency, always with four decimals in the raw value:
    // 1500.50 is raw 15005000 and -.0001 is raw -1. Scale 6 stays a double. Scale 0 becomes
    // qlonglong when it fits and a double at 20 digits. Exponent text becomes a double, a null
    // double becomes an invalid QVariant, BIT 1 becomes true, and VARCHAR text is left as it is.
    const Case cases[] = {
        {SQL_DECIMAL, 4, QStringLiteral("12.3456"), money(123456)},
        {SQL_DECIMAL, 4, QStringLiteral("-.0001"), money(-1)},
        {SQL_DECIMAL, 4, QStringLiteral("922337203685477.5807"), money(Q_INT64_C(9223372036854775807))},
        {SQL_DECIMAL, 4, QStringLiteral("0.1"), money(1000)},
        {SQL_NUMERIC, 2, QStringLiteral("1500.50"), money(15005000)},
        {SQL_DECIMAL, 4, QStringLiteral("1E+3"), QVariant(1000.0)},  // not plain text: a number still
        {SQL_NUMERIC, 0, QStringLiteral("123456789012345678"), QVariant(qlonglong(123456789012345678LL))},
        {SQL_NUMERIC, 0, QStringLiteral("99999999999999999999"), QVariant(1e20)},
        {SQL_NUMERIC, 6, QStringLiteral("1.000001"), QVariant(1.000001)},
        {SQL_DOUBLE, 0, QStringLiteral("2.5"), QVariant(2.5)},
        {SQL_BIT, 0, QVariant(1), QVariant(true)},
        {SQL_DECIMAL, 4, QVariant(dbl), QVariant()},
        {SQL_VARCHAR, 0, QStringLiteral("12.3456"), QStringLiteral("12.3456")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver.toString().toStdString());
        // Gives each column the type the driver itself reports: text for VARCHAR, int for BIT and
        // double for everything else.
        const QMetaType driverType = c.sqlType == SQL_VARCHAR ? QMetaType::fromType<QString>()
                                     : c.sqlType == SQL_BIT  ? QMetaType::fromType<int>()
                                                             : dbl;
        const auto reader = odbc::ColumnReader::forColumn(c.sqlType, driverType, c.scale);
        const QVariant v = reader.read(c.driver);
        // The types must match. Currency values are compared with their own equality and all other
        // values as QVariants.
        EXPECT_EQ(v.metaType(), c.expected.metaType());
        if (c.expected.metaType() == QMetaType::fromType<Currency>())
            EXPECT_EQ(v.value<Currency>(), c.expected.value<Currency>());
        else
            EXPECT_EQ(v, c.expected);
    }
    EXPECT_EQ(odbc::ColumnReader::forColumn(SQL_DECIMAL, dbl, 4).type(), QMetaType::fromType<Currency>());
    // Halfway cases round to even: 1.00005 is raw 10000.5 and is kept at 10000, while 1.00015 is
    // raw 10001.5 and goes up to 10002.
    EXPECT_EQ(odbc::currencyFromDriverText(QStringLiteral("1.00005")), Currency::fromRaw(10000));  // tie to even
    EXPECT_EQ(odbc::currencyFromDriverText(QStringLiteral("1.00015")), Currency::fromRaw(10002));
    // 922337203685478 is above the largest amount and '1,5' uses a comma, so neither converts.
    EXPECT_FALSE(odbc::currencyFromDriverText(QStringLiteral("922337203685478")).has_value());
    EXPECT_FALSE(odbc::currencyFromDriverText(QStringLiteral("1,5")).has_value());
}

} // namespace
