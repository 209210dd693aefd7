// Reads over ODBC bind their columns and fetch blocks of rows; what they give
// must be what Qt's driver gave value by value. Checked against the SQLite
// ODBC driver, on the same file through Qt's driver beside it.
#include "platform/db/odbc/OdbcConnection.h"
#include "platform/db/odbc/OdbcRead.h"
#include "platform/db/odbc/OdbcSupport.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <sql.h>
#include <sqlext.h>

namespace {

// Every row as Qt's ODBC driver reads it, value by value.
struct QtRoad {
    // Column names in result order.
    QStringList names;
    // The type each ColumnReader reports for its column, which the connection's fieldType must
    // match.
    QList<QMetaType> types;
    // Each row after the column's ColumnReader has converted Qt's value.
    QList<QVariantList> rows;
};

// Expected values come from Qt's values put through the same ColumnReader conversion the
// connection uses per column.
QtRoad readThroughQt(const QString& connectString, const QString& statement)
{
    QtRoad road;
    // One fixed connection name, added and removed on each call.
    const QString name = QStringLiteral("odbc-read-test-reference");
    {
        // The inner block destroys the QSqlDatabase and QSqlQuery before removeDatabase, so Qt
        // drops a connection that is no longer in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
        db.setDatabaseName(connectString);
        // High precision on both the database and the query keeps decimals from being turned into
        // doubles on Qt's side.
        db.setNumericalPrecisionPolicy(QSql::HighPrecision);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        EXPECT_TRUE(q.exec(statement));
        const QSqlRecord record = q.record();
        QList<odbc::ColumnReader> readers;
        for (int i = 0; i < record.count(); ++i) {
            const QSqlField f = record.field(i);
            readers.append(odbc::ColumnReader::forColumn(f.typeID(), f.metaType(), f.precision()));
            road.names.append(f.name());
            road.types.append(readers.last().type());
        }
        while (q.next()) {
            QVariantList row;
            for (int i = 0; i < readers.size(); ++i)
                row.append(readers[i].read(q.value(i)));
            road.rows.append(row);
        }
    }
    QSqlDatabase::removeDatabase(name);
    return road;
}

class OdbcReadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        db_ = OdbcConnection::open(connectString());
    }
    QString connectString() const
    {
        return QStringLiteral("DRIVER={SQLite3};Database=%1").arg(dir_.filePath(QStringLiteral("read.db")));
    }

    // The connection's result beside Qt's driver's, value by value and as text.
    void expectAsQtReadsIt(const QString& statement)
    {
        SCOPED_TRACE(statement.toStdString());
        const QtRoad expected = readThroughQt(connectString(), statement);
        const Recordset rs = db_->open(sql(statement));
        // Names and row count are asserted first because the loops below index the expected lists
        // by the connection's own counts.
        ASSERT_EQ(rs.fieldNames(), expected.names);
        ASSERT_EQ(rs.recordCount(), expected.rows.size());
        for (int c = 0; c < rs.fieldCount(); ++c)
            EXPECT_EQ(rs.fieldType(c), expected.types[c]) << expected.names[c].toStdString();
        for (int r = 0; r < rs.recordCount(); ++r) {
            for (int c = 0; c < rs.fieldCount(); ++c) {
                SCOPED_TRACE(QStringLiteral("row %1, %2").arg(r).arg(expected.names[c]).toStdString());
                const QVariant want = expected.rows[r][c];
                const QVariant got = rs.valueAt(r, c);
                EXPECT_EQ(got.metaType(), want.metaType());
                EXPECT_EQ(got.isNull(), want.isNull());
                // Currency values are compared as Currency, not through QVariant equality.
                if (want.metaType() == QMetaType::fromType<Currency>())
                    EXPECT_EQ(got.value<Currency>(), want.value<Currency>());
                else
                    EXPECT_EQ(got, want);
                // The text form must be the one Recordset::toText gives for Qt's value, so the
                // text follows from the value and not from the driver's own text.
                EXPECT_EQ(rs.textAt(r, c), Recordset::toText(want));
            }
        }
    }

    QTemporaryDir dir_;
    std::unique_ptr<OdbcConnection> db_;
};

TEST_F(OdbcReadTest, EveryKindOfColumnComesBackAsQtsDriverGaveIt)
{
    // SQLite's own UTF-8, and no size it keeps
    EXPECT_FALSE(db_->driverTraits().wideText);
    // Without kept sizes, a declared VARCHAR(20) does not bound what comes back, as the long text
    // row below shows.
    EXPECT_FALSE(db_->driverTraits().sizesKept);
    // SQL_GD_BOUND lets SQLGetData read a column that is also bound, which is how a cut value can
    // be fetched again whole.
    EXPECT_TRUE(db_->driverTraits().getDataExtensions & SQL_GD_BOUND);
    db_->execute(sql("CREATE TABLE t (i INTEGER, s VARCHAR(20), tx TEXT, r REAL, d DATE, ts TIMESTAMP, "
                     "b BIGINT, bl BLOB, m DECIMAL(19,4), n NUMERIC(10,0), bit BIT, si SMALLINT, ti TINYINT, "
                     "c CHAR(3), f FLOAT)"));
    db_->execute(sql("INSERT INTO t VALUES (1, 'abc', 'long text', 2.5, '2024-02-29', '2023-12-31 23:59:58.123', "
                     "9007199254740993, X'0102', 12.3456, 42, 1, -7, 3, 'ab', 1.25)"));
    db_->execute(sql("INSERT INTO t VALUES (-2, '', '', -0.5, '1900-01-01', '2024-06-15 00:00:00', "
                     "-1, X'', -0.0001, -3, 0, 0, 0, 'xyz', 0)"));
    // Checks NULL in every declared type, not only in text.
    db_->execute(sql("INSERT INTO t (i) VALUES (3)"));  // every other column NULL
    // Text in every script, also past its declared size: SQLite keeps any
    // length, and the driver still describes the declared one.
    db_->execute(sql("INSERT INTO t (i, s, c) VALUES (?, ?, ?)",
                     {4, QStringLiteral("Niño Peña Ñandú 日本 😀 and well past twenty"), QStringLiteral("😀😀😀😀")}));
    expectAsQtReadsIt(QStringLiteral("SELECT * FROM t ORDER BY i"));
    // Computed columns with no declared size: a NULL, a sevenfold concatenation that runs far past
    // s's twenty characters on row 4, and a window count.
    expectAsQtReadsIt(QStringLiteral("SELECT i * 2 AS Twice, NULL AS Empty, s || s || s || s || s || s || s AS Joined, "
                                     "COUNT(*) OVER () AS n FROM t ORDER BY i"));
    // Matches only the row with i = -2, whose s is the empty string.
    expectAsQtReadsIt(QStringLiteral("SELECT s FROM t WHERE i < 0"));
}

TEST_F(OdbcReadTest, LongValuesAndManyRowsComeBackWhole)
{
    db_->execute(sql("CREATE TABLE big (k INTEGER, note TEXT, pic BLOB, code VARCHAR(4), at TIMESTAMP)"));
    // past one part of SQLGetData (64 KB), in characters of two and four bytes;
    // a code far past its declared four letters
    const QString note = QString(40000, QChar(u'\u00f1')) + QStringLiteral("😀 end");
    // Bytes cycle through 0 to 250, zeros included, so a cut or shifted part shows in the
    // comparison.
    QByteArray pic(70000, '\0');
    for (int i = 0; i < pic.size(); ++i)
        pic[i] = char(i % 251);
    // A 26-letter code goes into VARCHAR(4), and the timestamp is NULL.
    db_->execute(sql("INSERT INTO big VALUES (?, ?, ?, ?, ?)", {1, note, pic, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), QVariant()}));
    // rows past several blocks, the last one partly filled
    for (int k = 2; k <= 150; ++k)
        db_->execute(sql("INSERT INTO big (k, code, at) VALUES (?, ?, ?)",
                         {k, QString::number(k), QDateTime(QDate(2024, 1, 1).addDays(k), QTime(8, k % 60, 5, k))}));

    // These values are checked against what was inserted, not only against Qt's driver.
    const Recordset whole = db_->open(sql("SELECT note, pic FROM big WHERE k = 1"));
    EXPECT_EQ(whole.text("note"), note);
    EXPECT_EQ(whole.value("pic").toByteArray(), pic);
    expectAsQtReadsIt(QStringLiteral("SELECT * FROM big ORDER BY k"));
    // With k from 2 to 150 there are 150 rows. In blocks of 64, as planRead gives for SQLite
    // numbers and dates, that is 64 + 64 + 22.
    expectAsQtReadsIt(QStringLiteral("SELECT k, at, k * 1000000000000 AS large FROM big ORDER BY k"));
}

// The cases show the rules planRead keeps. Any column left unbound drops the fetch to one row. A
// column of size 0 or a long one goes unbound. Without SQL_GD_ANY_COLUMN, the columns after an
// unbound one are unbound too. Where sizes are not kept, texts are bound only if SQL_GD_BOUND lets
// a cut one be read again.
TEST(OdbcReadPlan, BlocksOfRowsWhereNoValueCanBeCutUnseen)
{
    const QMetaType text = QMetaType::fromType<QString>();
    const QMetaType number = QMetaType::fromType<int>();
    const QMetaType stamp = QMetaType::fromType<QDateTime>();
    // Fields are meta type, SQL type, column size and decimal digits.
    const odbc::ResultColumn name{text, SQL_WVARCHAR, 40, 0};
    const odbc::ResultColumn id{number, SQL_INTEGER, 10, 0};
    const odbc::ResultColumn when{stamp, SQL_TYPE_TIMESTAMP, 23, 3};
    const odbc::ResultColumn unbounded{text, SQL_WVARCHAR, 0, 0};  // nvarchar(max)
    const odbc::ResultColumn memo{text, SQL_LONGVARCHAR, 65536, 0};
    // Fields are wideText, sizesKept and the SQLGetData extensions the driver reports.
    const odbc::DriverTraits sqlServer{true, true, SQL_GD_ANY_ORDER};
    const odbc::DriverTraits sqlServerAnyColumn{true, true, SQL_GD_ANY_COLUMN | SQL_GD_ANY_ORDER};
    const odbc::DriverTraits sqlite{false, false, SQL_GD_ANY_COLUMN | SQL_GD_ANY_ORDER | SQL_GD_BOUND};
    const odbc::DriverTraits plain{true, false, SQL_GD_ANY_COLUMN};
    struct Case {
        const char* what;
        QList<odbc::ResultColumn> columns;
        odbc::DriverTraits driver;
        int rows;
        QList<bool> bound;
    };
    const Case cases[] = {
        {"sizes the server keeps", {id, name, when}, sqlServer, 64, {true, true, true}},
        {"an unbounded column and those after it", {id, unbounded, name}, sqlServer, 1, {true, false, false}},
        {"an unbounded column where any column may be read", {id, unbounded, name}, sqlServerAnyColumn, 1, {true, false, true}},
        {"SQLite texts, read again when cut", {id, name, when}, sqlite, 1, {true, true, true}},
        {"SQLite numbers and dates", {id, when}, sqlite, 64, {true, true}},
        {"SQLite memo", {id, memo}, sqlite, 1, {true, false}},
        {"no size kept and no read of a bound column", {id, name, when}, plain, 1, {true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const odbc::ReadPlan plan = odbc::planRead(c.columns, c.driver);
        EXPECT_EQ(plan.rowsPerFetch, c.rows);
        ASSERT_EQ(plan.columns.size(), c.bound.size());
        for (qsizetype i = 0; i < c.bound.size(); ++i)
            EXPECT_EQ(plan.columns[i].bound, c.bound[i]) << i;
    }
    // Text is fetched as wide characters only when the driver's traits say wideText.
    EXPECT_EQ(odbc::planRead({name}, sqlServer).columns[0].cType, SQL_C_WCHAR);
    EXPECT_EQ(odbc::planRead({name}, sqlite).columns[0].cType, SQL_C_CHAR);
}

// A statement of its own on the SQLite driver, read as a driver of wide
// characters would be.
class RawStatement {
public:
    // Opens its own handles so that a ResultReader can be given traits the SQLite driver does not
    // report. Only the connect result is kept, in ok().
    explicit RawStatement(const QString& file)
    {
        SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_);
        // ODBC requires the version to be set on the environment before a connection handle is
        // allocated from it.
        SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_);
        const QByteArray cs = QStringLiteral("DRIVER={SQLite3};Database=%1").arg(file).toUtf8();
        ok_ = SQL_SUCCEEDED(SQLDriverConnect(dbc_, nullptr, (SQLCHAR*)cs.constData(), SQL_NTS, nullptr, 0, nullptr,
                                             SQL_DRIVER_NOPROMPT));
        SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &st_);
    }
    // Handles are freed in reverse order of allocation, with the disconnect before the connection
    // handle.
    ~RawStatement()
    {
        SQLFreeHandle(SQL_HANDLE_STMT, st_);
        SQLDisconnect(dbc_);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
        SQLFreeHandle(SQL_HANDLE_ENV, env_);
    }
    bool ok() const { return ok_; }
    // Closing the cursor first lets one statement handle run several SELECTs in turn.
    SQLHSTMT run(const char* statement)
    {
        SQLFreeStmt(st_, SQL_CLOSE);
        EXPECT_TRUE(SQL_SUCCEEDED(SQLExecDirect(st_, (SQLCHAR*)statement, SQL_NTS)));
        return st_;
    }

private:
    SQLHENV env_ = nullptr;
    SQLHDBC dbc_ = nullptr;
    SQLHSTMT st_ = nullptr;
    bool ok_ = false;
};

// The reader is told the driver is wide, so it asks for SQL_C_WCHAR from a driver that stores
// UTF-8. The note's 33000 characters of two bytes each are 66000 bytes, past one 64 KB part. Row
// 2's code runs past its declared four and must be fetched again whole.
TEST_F(OdbcReadTest, WideTextComesWholeAndACutThatCannotBeMendedIsTold)
{
    db_->execute(sql("CREATE TABLE w (k INTEGER, code VARCHAR(4), note TEXT)"));
    const QString note = QString(33000, QChar(u'\u00f1')) + QStringLiteral("😀");
    db_->execute(sql("INSERT INTO w VALUES (?, ?, ?)", {1, QStringLiteral("añ😀"), note}));
    db_->execute(sql("INSERT INTO w VALUES (?, ?, ?)", {2, QStringLiteral("Peña past four"), QVariant()}));
    RawStatement raw(dir_.filePath(QStringLiteral("read.db")));
    ASSERT_TRUE(raw.ok());
    const QMetaType text = QMetaType::fromType<QString>();
    // Columns are described by hand, with the declared sizes of the table, in place of what the
    // driver would describe.
    const QList<odbc::ResultColumn> columns{{QMetaType::fromType<int>(), SQL_INTEGER, 10, 0},
                                            {text, SQL_VARCHAR, 4, 0},
                                            {text, SQL_LONGVARCHAR, 65536, 0}};
    const QStringList names{"k", "code", "note"};
    const odbc::DriverTraits wide{true, false, SQL_GD_ANY_COLUMN | SQL_GD_ANY_ORDER | SQL_GD_BOUND};
    {
        odbc::ResultReader reader(raw.run("SELECT k, code, note FROM w ORDER BY k"), columns, wide);
        EXPECT_EQ(reader.plan().columns[1].cType, SQL_C_WCHAR);
        ASSERT_EQ(reader.read(names, {}), odbc::ResultReader::Outcome::Read);
        const Recordset rs = reader.takeResult();
        ASSERT_EQ(rs.recordCount(), 2);
        // Three characters but four UTF-16 units, because the emoji is a surrogate pair.
        EXPECT_EQ(rs.textAt(0, 1), QStringLiteral("añ😀"));
        EXPECT_EQ(rs.textAt(0, 2), note);
        EXPECT_EQ(rs.textAt(1, 1), QStringLiteral("Peña past four"));
        EXPECT_TRUE(rs.valueAt(1, 2).isNull());
    }
    // a driver said to keep its sizes reads blocks of rows: a longer value
    // cannot be read again there, and is told rather than cut
    odbc::ResultReader trusting(raw.run("SELECT k, code FROM w ORDER BY k"), columns.mid(0, 2),
                                odbc::DriverTraits{true, true, 0});
    // Kept sizes and no SQLGetData extensions give blocks with every column bound. Row 2's code
    // does not fit its declared four and cannot be fetched again, so read reports ValueCut and
    // names column 1, the code, counted from zero.
    EXPECT_EQ(trusting.plan().rowsPerFetch, odbc::kRowsPerFetch);
    EXPECT_EQ(trusting.read(names.mid(0, 2), {}), odbc::ResultReader::Outcome::ValueCut);
    EXPECT_EQ(trusting.cutColumn(), 1);
}

} // namespace
