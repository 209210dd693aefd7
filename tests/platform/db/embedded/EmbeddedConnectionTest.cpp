/*
 * Runs the embedded SQLite connection through the behaviour the program expects of its server:
 * name resolution across the attached databases, server functions and conversions,
 * case-insensitive text, value typing, stored procedures, transactions, lock waits between
 * connections on one folder, full-disk saves, schema scripts and file checks. Most tests use the
 * fixture's db() connection. ProcedureTest registers its procedures in SetUp and removes them in
 * TearDown. EmbeddedWorkstations creates a fresh data folder in a temporary directory and opens
 * separate connections on it. Results come back through open() for rows and execute() for change
 * counts, and errorOf gives an error's text, empty when the call succeeds.
 */
#include "platform/db/embedded/EmbeddedConnection.h"
#include "platform/db/embedded/EmbeddedProcedures.h"
#include "support/EmbeddedServer.h"
#include "support/ScriptedMessages.h"

#include "platform/ui/Guard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCursor>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

#include <QThread>

#include "../NestingCases.h"

#include <sqlite3.h>

namespace {

// Builds a QString from a UTF-8 literal; used for the statements, names and expected texts
// throughout.
QString s(const char* text) { return QString::fromUtf8(text); }

// The single value of a one-row, one-column result.
QVariant scalar(Connection& db, const QString& text, const QVariantList& values = {})
{
    // Binds the values to the statement's markers and opens it; the expectation prints the
    // statement text when the row count is wrong.
    Recordset rs = db.open(sql(text, values));
    EXPECT_EQ(rs.recordCount(), 1) << text.toStdString();
    // A result with no rows yields an empty QVariant instead of reading a row that isn't there, so
    // a failed count check doesn't also break the rest of the test.
    return rs.recordCount() > 0 ? rs.value(0) : QVariant();
}

}  // namespace

using EmbeddedConnectionTest = EmbeddedServerTest;

TEST_F(EmbeddedConnectionTest, ReadsSettingsAndResolvesNamesInTheUnitsDatabase)
{
    // The settings table must hold exactly one row, and each listed column in it must be filled.
    Recordset rs = db().open(sql(s("Select * from PATIENT_DATA..tbHospitalInfo")));
    ASSERT_EQ(rs.recordCount(), 1);
    for (const char* column : {"Company", "Address1", "Title", "TinNo", "MTSServerName", "ClientName"})
        EXPECT_FALSE(rs.text(s(column)).isEmpty()) << column;

    // unqualified and differently-cased names find the same tables
    const qlonglong employees = scalar(db(), s("select count(*) from QEL..tbQELEmployee")).toLongLong();
    EXPECT_GT(employees, 0);
    // With no database named, the table is found through the default database, QEL, whatever the
    // case of the name.
    EXPECT_EQ(scalar(db(), s("select count(*) from TBQELEMPLOYEE")).toLongLong(), employees);
    EXPECT_EQ(scalar(db(), s("select count(*) from qel.dbo.tbqelemployee")).toLongLong(), employees);
    // BILLING is reached through both the '..' and the '.dbo.' form in any case; comparing two
    // counts keeps the check independent of how many rows the seed data holds.
    EXPECT_EQ(scalar(db(), s("select count(*) from Billing..tbBillDailyBill")).toLongLong(),
              scalar(db(), s("select count(*) from billing.dbo.TBBILLDAILYBILL")).toLongLong());
    EXPECT_EQ(db().defaultDatabase(), s("QEL"));
    // setDefaultDatabase accepts the current database in any case but throws DbError for any
    // other, so the default can't be switched.
    EXPECT_NO_THROW(db().setDefaultDatabase(s("qel")));
    EXPECT_THROW(db().setDefaultDatabase(s("BILLING")), DbError);
}

TEST_F(EmbeddedConnectionTest, ServerFunctionsGiveTheServersAnswers)
{
    // A null expected value means the result must be null, whatever its type.
    struct Case {
        const char* tsql;
        QVariant expected;
    };
    // Compute_Age counts whole years: a day short of the birthday gives 33 instead of 34, and a 29
    // February birth is still 23 on 28 February 2024. Unreadable or NULL input gives NULL rather
    // than an error.
    const Case cases[] = {
        {"select PATIENT_DATA.dbo.Compute_Age('1990-06-15', '2024-06-15')", 34},
        {"select PATIENT_DATA.dbo.Compute_Age('1990-06-16 00:00:00.000', '2024-06-15 23:59:00.000')", 33},
        {"select PATIENT_DATA.dbo.Compute_Age('02/29/2000', '02/28/2024')", 23},
        {"select PATIENT_DATA.dbo.Compute_Age('6/15/1990', '06/15/2024 8:00 AM')", 34},
        {"select PATIENT_DATA.dbo.Compute_Age('not a date', '2024-01-01')", QVariant()},
        {"select PATIENT_DATA.dbo.Compute_Age(NULL, getdate())", QVariant()},
        {"select isnull(NULL, 'none')", s("none")},
        {"select isnull('x', 'none')", s("x")},
        {"select len('abc  ')", 3},
        {"select left('ABCDEF', 3) + right('ABCDEF', 2)", s("ABCEF")},
        {"select 'DELA CRUZ' + ', ' + 'JUAN'", s("DELA CRUZ, JUAN")},
        {"select convert(varchar(10), '2024-03-05 14:30:00.000', 101)", s("03/05/2024")},
        {"select convert(varchar, cast('3/5/2024 2:30 PM' as datetime))", s("Mar  5 2024  2:30PM")},
        {"select convert(varchar(3), 'ABCDEF')", s("ABC")},
        {"select cast('03/05/2024' as datetime)", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"select convert(datetime, '05/03/2024', 103)", QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"select cast('' as datetime)", QDateTime(QDate(1900, 1, 1), QTime(0, 0))},
        {"select cast('12' as int) + 1", 13},
        {"select max(x) from (select top 2 x from (select 3 as x union select 1 union select 2) order by x)", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tsql);
        const QVariant v = scalar(db(), s(c.tsql));
        // A null expectation checks only nullness, datetimes compare as QDateTime, and the rest
        // compare as text, so an expected 34 matches an integer or a string result.
        if (c.expected.isNull()) {
            EXPECT_TRUE(v.isNull());
        } else if (c.expected.metaType() == QMetaType::fromType<QDateTime>()) {
            EXPECT_EQ(v.toDateTime(), c.expected.toDateTime());
        } else {
            EXPECT_EQ(v.toString(), c.expected.toString());
        }
    }
    const QDateTime now = scalar(db(), s("select getdate() as Now")).toDateTime();
    EXPECT_TRUE(now.isValid());
    // getdate() must be a valid local time within 600 seconds, ten minutes, of the test's own
    // clock.
    EXPECT_LT(qAbs(now.secsTo(QDateTime::currentDateTime())), 600);
    // one reading of the clock for every row of a statement, however long it runs
    EXPECT_EQ(scalar(db(), s("with recursive n(i) as (select 1 union all select i + 1 from n where i < 300000) "
                             "select count(distinct d) from (select getdate() as d from n)"))
                  .toInt(),
              1);
    // and a new reading when it runs again
    QThread::msleep(5);
    // After a 5 ms pause a new statement reads the clock afresh, so its value differs from the
    // first reading.
    EXPECT_NE(scalar(db(), s("select getdate() as Now")).toDateTime(), now);
    // An impossible day and month makes the cast fail with a conversion error instead of yielding
    // null, unlike Compute_Age on bad text.
    EXPECT_TRUE(errorOf([&] { db().open(sql(s("select cast('31/31/2024' as datetime)"))); })
                    .contains(s("Conversion failed")));
}

TEST_F(EmbeddedConnectionTest, TextComparesWithoutRegardToCase)
{
    // Two rows whose EmployeeCode and LastName differ only in case, so each comparison below must
    // match both or ignore case to find one.
    db().execute(sql(s("insert into tbQELEmployee (EmployeeCode, LastName, FirstName) values (?, ?, ?)"),
                     {s("t1"), s("zamora-test"), s("b")}));
    db().execute(sql(s("insert into tbQELEmployee (EmployeeCode, LastName, FirstName) values (?, ?, ?)"),
                     {s("T2"), s("ZAMORA-TEST"), s("a")}));
    // Equality ignores case for a bound parameter: the mixed-case name finds both rows, and 'T1'
    // finds the row stored as 't1'.
    EXPECT_EQ(scalar(db(), s("select count(*) from tbQELEmployee where LastName = ?"), {s("Zamora-Test")}).toInt(), 2);
    EXPECT_EQ(scalar(db(), s("select count(*) from tbQELEmployee where EmployeeCode = ?"), {s("T1")}).toInt(), 1);
    // LIKE on a parameter joined to '%' ignores case as well.
    EXPECT_EQ(scalar(db(), s("select count(*) from tbQELEmployee where LastName like ? + '%'"), {s("zamora-t")}).toInt(), 2);
    // Ordering by FirstName puts 'a', from the upper-case row, first.
    Recordset rs = db().open(sql(s("select FirstName from tbQELEmployee where LastName = ? order by FirstName"),
                                 {s("zamora-test")}));
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.text(0), s("a"));

    // a last-name prefix search is served by the index, whatever the case typed
    Recordset plan = db().open(sql(s("explain query plan select HospNum from PATIENT_DATA..tbMaster where LastName like ?"),
                                   {s("dela c%")}));
    // Each plan row carries a detail column; joining them and looking for the index name shows
    // that a lower-case prefix search still uses ixMaster_Name.
    QString detail;
    for (; !plan.eof(); plan.moveNext())
        detail += plan.text(s("detail"));
    EXPECT_TRUE(detail.contains(s("ixMaster_Name"))) << detail.toStdString();
}

TEST_F(EmbeddedConnectionTest, ValuesAndColumnsKeepTheirTypes)
{
    // The 250 milliseconds check that fractions of a second survive binding and reading back.
    const QDateTime when(QDate(2024, 2, 29), QTime(13, 45, 10, 250));
    // Each bound value comes back under its alias: a QDate as a midnight QDateTime, Currency raw
    // 125000 as 12.5, true as 1, an empty QVariant as NULL, text as a QString and 42 as 42.
    Recordset rs = db().open(sql(s("select ? as D, ? as DT, ? as C, ? as B, ? as N, ? as T, ? as I"),
                                 {QDate(2024, 2, 29), when, QVariant::fromValue(Currency::fromRaw(125000)), true,
                                  QVariant(), s("text"), 42}));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.value(s("D")).toDateTime(), QDateTime(QDate(2024, 2, 29), QTime(0, 0)));
    EXPECT_EQ(rs.value(s("DT")).toDateTime(), when);
    EXPECT_DOUBLE_EQ(rs.value(s("C")).toDouble(), 12.5);
    EXPECT_EQ(rs.value(s("B")).toInt(), 1);
    EXPECT_TRUE(rs.isNull(s("N")));
    EXPECT_EQ(rs.value(s("T")).metaType(), QMetaType::fromType<QString>());
    EXPECT_EQ(rs.value(s("I")).toInt(), 42);

    // declared types decide: datetime, money, int, varchar; nulls stay null of that type
    Recordset bill = db().open(sql(s("select top 1 B.TransDate, B.Amount, R.Beds, R.RoomID, P.DcrDate "
                                     "from BILLING..tbBillDailyBill B join BUILD_FILE..tbCoRoom R on R.RoomID = B.ItemID "
                                     "join PATIENT_DATA..tbPatient P on P.IdNum = B.IdNum where P.DcrDate is null")));
    // The join needs seed data with a room line for a patient whose DcrDate is null; the types
    // checked come from the declared columns, not from the stored values.
    ASSERT_EQ(bill.recordCount(), 1);
    EXPECT_EQ(bill.value(s("TransDate")).metaType(), QMetaType::fromType<QDateTime>());
    EXPECT_EQ(bill.value(s("Amount")).metaType(), QMetaType::fromType<double>());
    EXPECT_EQ(bill.value(s("Beds")).metaType(), QMetaType::fromType<int>());
    EXPECT_EQ(bill.value(s("RoomID")).metaType(), QMetaType::fromType<QString>());
    EXPECT_TRUE(bill.isNull(s("DcrDate")));
    // A null DcrDate still reports its declared datetime type through fieldType.
    EXPECT_EQ(bill.fieldType(4), QMetaType::fromType<QDateTime>());
}

TEST_F(EmbeddedConnectionTest, ProcedureReturnsTheMasterRow)
{
    // Takes an existing HospNum from the seed data and its LastName, so the procedure's row can be
    // checked against them.
    const QString hospNum = scalar(db(), s("select min(HospNum) from PATIENT_DATA..tbMaster")).toString();
    const QString lastName = scalar(db(), s("select LastName from PATIENT_DATA..tbMaster where HospNum = ?"), {hospNum}).toString();
    // Three forms of one call: qualified with '..', upper-case with '.dbo.' and a trailing space
    // on the argument, and an EXEC statement with a marker; each must give the same single row.
    for (const Sql& statement : {call(s("PATIENT_DATA..sp_Adm_GetPatientMaster"), {hospNum}),
                                 call(s("patient_data.dbo.SP_ADM_GETPATIENTMASTER"), {hospNum + s(" ")}),
                                 sql(s("EXEC PATIENT_DATA..sp_Adm_GetPatientMaster ?"), {hospNum})}) {
        // describe() labels which of the three forms failed.
        SCOPED_TRACE(statement.describe().toStdString());
        Recordset rs = db().open(statement);
        ASSERT_EQ(rs.recordCount(), 1);
        EXPECT_EQ(rs.text(s("HospNum")), hospNum);
        EXPECT_EQ(rs.text(s("LastName")), lastName);
        EXPECT_EQ(rs.value(s("BirthDate")).metaType(), QMetaType::fromType<QDateTime>());
        EXPECT_GE(rs.value(s("Age")).toInt(), 0);
    }
    // An unknown number gives an open, empty recordset that still has the procedure's columns, so
    // callers test for no rows instead of catching an error.
    Recordset none = db().open(call(s("PATIENT_DATA..sp_Adm_GetPatientMaster"), {s("NO-SUCH")}));
    EXPECT_TRUE(none.isOpen());
    EXPECT_EQ(none.recordCount(), 0);
    EXPECT_TRUE(none.hasField(s("LastName")));
}

class ProcedureTest : public EmbeddedServerTest {
protected:
    // Registers three procedures from text, whose '-- PARAMETERS:' lines declare names, types and
    // defaults, and one C++ callback whose parameter list is given separately. All four are
    // registered for each test and removed after it.
    void SetUp() override
    {
        // @count and @NOTE differ in case from their declarations, and the tests expect them bound
        // all the same.
        EmbeddedProcedures::registerScript(s("QEL"), s("sp_Test_Defaults"), s(
            "-- Echoes its arguments.\n"
            "-- PARAMETERS: @Code varchar(5), @Count int = 5,\n"
            "--             @Note varchar(20) = 'none', @Since datetime = NULL\n"
            "SELECT @Code AS Code, @count AS Count, @NOTE AS Note, @Since AS Since;\n"));
        // An insert, two selects and an update: the last result set is the second select, and
        // execute() counts the rows the insert and the update changed.
        EmbeddedProcedures::registerScript(s("QEL"), s("sp_Test_Steps"), s(
            "-- PARAMETERS: @Code varchar(10), @Name varchar(50)\n"
            "INSERT INTO tbQELEmployee (EmployeeCode, LastName, FirstName) VALUES (@Code, @Name, 'X');\n"
            "SELECT 'first' AS Step;\n"
            "SELECT EmployeeCode, LastName FROM tbQELEmployee WHERE EmployeeCode = @Code;\n"
            "UPDATE tbQELEmployee SET Status = 'A' WHERE EmployeeCode = @Code;\n"));
        // The insert succeeds before the select on a nonexistent table fails, so a leftover T200
        // row would show the insert was not undone.
        EmbeddedProcedures::registerScript(s("QEL"), s("sp_Test_Fails"), s(
            "-- PARAMETERS: @Code varchar(10)\n"
            "INSERT INTO tbQELEmployee (EmployeeCode, LastName, FirstName) VALUES (@Code, 'HALF', 'WRITTEN');\n"
            "SELECT * FROM tbNoSuchTable;\n"));
        // The callback inserts a line first and only then throws DbError 50000 for amounts over
        // 1000, so undoing its write can be checked; otherwise it returns the IdNum's line count.
        EmbeddedProcedures::registerProcedure(s("BILLING"), s("sp_Test_Native"), s("@IdNum varchar(10), @Amount money"),
            [](EmbeddedConnection& c, const QVariantList& args) {
                c.execute(sql(s("insert into BILLING..tbBillDailyBill (IdNum, TransDate, RevenueID, Amount, DrCr) "
                                "values (?, getdate(), 'QF', ?, 'C')"), {args[0], args[1]}));
                if (args[1].toDouble() > 1000)
                    throw DbError(50000, s("sp_Test_Native"), s("Amount too large"));
                return c.open(sql(s("select count(*) as Lines from BILLING..tbBillDailyBill where IdNum = ?"), {args[0]}));
            });
    }
    void TearDown() override
    {
        // Removes every procedure SetUp registered, so none of them is seen by a later test.
        for (const char* name : {"sp_Test_Defaults", "sp_Test_Steps", "sp_Test_Fails"})
            EmbeddedProcedures::unregisterProcedure(s("QEL"), s(name));
        EmbeddedProcedures::unregisterProcedure(s("BILLING"), s("sp_Test_Native"));
    }
};

TEST_F(ProcedureTest, ArgumentsBindByPositionWithDefaultsAndTypes)
{
    // Two of four arguments: 'ABCDEFG' is cut to five characters, '12' converts to int 12, and
    // @Note and @Since take their defaults, 'none' and NULL.
    Recordset rs = db().open(call(s("QEL..sp_Test_Defaults"), {s("ABCDEFG"), s("12")}));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text(s("Code")), s("ABCDE"));  // cut to varchar(5), as the server does
    EXPECT_EQ(rs.value(s("Count")).toInt(), 12);
    EXPECT_EQ(rs.text(s("Note")), s("none"));
    EXPECT_TRUE(rs.isNull(s("Since")));

    // Date text '06/15/2024' bound to @Since datetime converts to midnight of that day.
    rs = db().open(call(s("QEL..sp_Test_Defaults"), {s("A"), 1, s("n"), s("06/15/2024")}));
    EXPECT_EQ(rs.value(s("Since")).toDateTime(), QDateTime(QDate(2024, 6, 15), QTime(0, 0)));

    // No arguments, five arguments for four parameters, text that isn't an int, and an unknown
    // procedure each give the server's own message text.
    EXPECT_EQ(errorOf([&] { db().open(call(s("QEL..sp_Test_Defaults"), {})); }),
              s("Procedure or function 'sp_Test_Defaults' expects parameter '@Code', which was not supplied."));
    EXPECT_EQ(errorOf([&] { db().open(call(s("QEL..sp_Test_Defaults"), {1, 2, 3, 4, 5})); }),
              s("Procedure or function sp_Test_Defaults has too many arguments specified."));
    EXPECT_TRUE(errorOf([&] { db().open(call(s("QEL..sp_Test_Defaults"), {s("A"), s("many")})); })
                    .contains(s("Error converting data type varchar to int")));
    EXPECT_EQ(errorOf([&] { db().open(call(s("QEL..sp_NoSuchProcedure"))); }),
              s("Could not find stored procedure 'QEL..sp_NoSuchProcedure'."));
}

TEST_F(ProcedureTest, StatementsRunInOrderAndTheLastResultSetIsReturned)
{
    // The result is the second SELECT's row rather than the one holding 'first'.
    Recordset rs = db().open(call(s("QEL..sp_Test_Steps"), {s("T100"), s("SANTOS")}));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.fieldNames(), QStringList({s("EmployeeCode"), s("LastName")}));
    EXPECT_EQ(rs.text(s("LastName")), s("SANTOS"));
    // execute() counts the rows the procedure changed
    EXPECT_EQ(db().execute(call(s("QEL..sp_Test_Steps"), {s("T101"), s("REYES")})), 2);
}

TEST_F(ProcedureTest, AFailingProcedureLeavesNothingWritten)
{
    // The description carries SQLite's message and names the procedure.
    const QString description = errorOf([&] { db().execute(call(s("QEL..sp_Test_Fails"), {s("T200")})); });
    EXPECT_TRUE(description.contains(s("no such table: tbNoSuchTable"))) << description.toStdString();
    EXPECT_TRUE(description.contains(s("sp_Test_Fails"))) << description.toStdString();
    // The insert that ran before the failing select is no longer in the table.
    EXPECT_EQ(scalar(db(), s("select count(*) from tbQELEmployee where EmployeeCode = 'T200'")).toInt(), 0);

    // a C++ procedure: what it wrote before throwing is undone, inside a transaction too
    EXPECT_EQ(db().open(call(s("BILLING..sp_Test_Native"), {s("900001"), 250})).value(s("Lines")).toInt(), 1);
    // The first call, with 250, stored one line. Inside an explicit transaction, '1,500.00'
    // converts to an amount over 1000 and the callback throws after inserting.
    db().beginTrans();
    EXPECT_EQ(errorOf([&] { db().execute(call(s("BILLING..sp_Test_Native"), {s("900001"), s("1,500.00")})); }),
              s("Amount too large"));
    // The failure undoes only the callback's insert and leaves the outer transaction open, so the
    // commit succeeds and the count stays at 1.
    EXPECT_TRUE(db().inTransaction());
    db().commitTrans();
    EXPECT_EQ(scalar(db(), s("select count(*) from BILLING..tbBillDailyBill where IdNum = ?"), {s("900001")}).toInt(), 1);
}

// A connection keeps what it learnt of a procedure from call to call; a
// procedure registered again or removed meanwhile is called as it is now.
TEST_F(ProcedureTest, AProcedureRegisteredAgainIsCalledAsItIsNow)
{
    const QString name = s("sp_Test_Again");
    // Built once and reused after each registration below, so a call kept from before must follow
    // the procedure as it is now.
    const Sql first = call(s("QEL..sp_Test_Again"), {s("ABCDEFG"), s("SANTOS")});
    EmbeddedProcedures::registerScript(s("QEL"), name, s(
        "-- PARAMETERS: @Code varchar(3), @Name varchar(50)\n"
        "SELECT @code AS Code, @NAME AS Name;\n"));
    // Both runs of the same registration cut 'ABCDEFG' to the varchar(3) length of @Code.
    for (int twice = 0; twice < 2; ++twice) {
        Recordset rs = db().open(first);
        EXPECT_EQ(rs.text(s("Code")), s("ABC"));
        EXPECT_EQ(rs.text(s("Name")), s("SANTOS"));
    }

    // The same statement over parameters declared in another order, of other types.
    EmbeddedProcedures::registerScript(s("QEL"), name, s(
        "-- PARAMETERS: @Name varchar(50), @Code int\n"
        "SELECT @code AS Code, @NAME AS Name;\n"));
    // With @Name now first, '42' lands on @Code int and comes back as a LongLong.
    Recordset rs = db().open(call(s("QEL..sp_Test_Again"), {s("REYES"), s("42")}));
    EXPECT_EQ(rs.value(s("Code")).typeId(), QMetaType::LongLong);
    EXPECT_EQ(rs.value(s("Code")).toLongLong(), 42);
    EXPECT_EQ(rs.text(s("Name")), s("REYES"));
    // The original call now puts its text second, on @Code int, and fails conversion.
    EXPECT_EQ(errorOf([&] { db().open(first); }), s("Error converting data type varchar to int."));

    // A name no parameter declares fails every call, naming the call and its statement,
    // and what the call wrote before it is undone.
    EmbeddedProcedures::registerScript(s("QEL"), name, s(
        "-- PARAMETERS: @Code varchar(10)\n"
        "INSERT INTO tbQELEmployee (EmployeeCode, LastName, FirstName) VALUES (@Code, 'HALF', 'WRITTEN');\n"
        "UPDATE tbQELEmployee SET LastName = @Undeclared WHERE EmployeeCode = @Code;\n"
        "SELECT * FROM tbNoSuchTable WHERE EmployeeCode = @Code;\n"));
    // Running it twice gives the same message, naming the undeclared variable and the procedure.
    for (int twice = 0; twice < 2; ++twice) {
        EXPECT_EQ(errorOf([&] { db().execute(call(s("QEL..sp_Test_Again"), {s("T300")})); }),
                  s("Must declare the scalar variable \"@Undeclared\" (in: procedure sp_Test_Again)."));
    }
    EmbeddedProcedures::registerScript(s("QEL"), name, s(
        "-- PARAMETERS: @Code varchar(10)\n"
        "INSERT INTO tbQELEmployee (EmployeeCode, LastName, FirstName) VALUES (@Code, 'HALF', 'WRITTEN');\n"
        "SELECT * FROM tbNoSuchTable WHERE EmployeeCode = @Code;\n"));
    // With no undeclared variable, the select on a missing table fails; the statement count starts
    // at the INSERT, so the select is statement 2, and the single argument is reported.
    EXPECT_TRUE(errorOf([&] { db().execute(call(s("QEL..sp_Test_Again"), {s("T300")})); })
                    .endsWith(s("(in: QEL..sp_Test_Again (1 argument(s)), statement 2)")));
    // No T300 row remains from either failing version.
    EXPECT_EQ(scalar(db(), s("select count(*) from tbQELEmployee where EmployeeCode = 'T300'")).toInt(), 0);

    EmbeddedProcedures::unregisterProcedure(s("QEL"), name);
    // Once removed, the kept call reports the procedure as not found.
    EXPECT_EQ(errorOf([&] { db().open(first); }), s("Could not find stored procedure 'QEL..sp_Test_Again'."));
}

TEST_F(ProcedureTest, InformationSchemaCountsParameters)
{
    // %1 takes the view's name as written, so prefixes and case can vary; the procedure name is
    // bound as a value.
    const QString count = s("select COUNT(1) as ParamCount from %1 where specific_name = ?");
    auto params = [&](const char* catalog, const char* procedure) {
        return scalar(db(), count.arg(s(catalog)), {s(procedure)}).toInt();
    };
    // An unqualified view looks in the default QEL, a qualified one looks in that database, and
    // the name matches without regard to case. An unknown name, or a procedure from another
    // database, counts 0.
    EXPECT_EQ(params("information_schema.parameters", "sp_Test_Defaults"), 4);
    EXPECT_EQ(params("QEL.information_schema.parameters", "SP_TEST_DEFAULTS"), 4);
    EXPECT_EQ(params("INFORMATION_SCHEMA.PARAMETERS", "sp_NoSuchProcedure"), 0);
    EXPECT_EQ(params("PATIENT_DATA.information_schema.parameters", "sp_Adm_GetPatientMaster"), 1);
    EXPECT_EQ(params("information_schema.parameters", "sp_Adm_GetPatientMaster"), 0);  // not in QEL
    EXPECT_EQ(params("Billing.information_schema.parameters", "sp_Test_Native"), 2);

    Recordset rs = db().open(sql(s("select parameter_name, ordinal_position, data_type from information_schema.parameters "
                                   "where specific_name = ? order by ordinal_position"), {s("sp_Test_Defaults")}));
    ASSERT_EQ(rs.recordCount(), 4);
    // The last row by ordinal is the fourth declared parameter, with its declared type text.
    rs.moveLast();
    EXPECT_EQ(rs.text(s("parameter_name")), s("@Since"));
    EXPECT_EQ(rs.value(s("ordinal_position")).toInt(), 4);
    EXPECT_EQ(rs.text(s("data_type")), s("datetime"));
}

TEST_F(EmbeddedConnectionTest, TransactionsRollBackAcrossDatabases)
{
    const QString employees = s("select count(*) from tbQELEmployee");
    const QString lines = s("select count(*) from BILLING..tbBillOPDailyOut");
    const int e0 = scalar(db(), employees).toInt();
    const int l0 = scalar(db(), lines).toInt();
    // Each write touches QEL and BILLING, so rollback and commit must act on both files together.
    auto write = [&](const char* code) {
        db().execute(sql(s("insert into QEL..tbQELEmployee (EmployeeCode, LastName, FirstName) values (?, 'A', 'B')"), {s(code)}));
        db().execute(sql(s("insert into BILLING..tbBillOPDailyOut (IdNum, TransDate, RevenueID, Amount, DrCr) "
                           "values ('1B', getdate(), 'QF', -10, 'C')")));
    };
    EXPECT_FALSE(db().inTransaction());
    db().beginTrans();
    EXPECT_TRUE(db().inTransaction());
    write("X1");
    db().rollbackTrans();
    EXPECT_FALSE(db().inTransaction());
    EXPECT_EQ(scalar(db(), employees).toInt(), e0);
    EXPECT_EQ(scalar(db(), lines).toInt(), l0);

    {
        Transaction t(db());  // rolls back when it goes out of scope uncommitted
        write("X2");
    }
    // The X2 row was undone when the Transaction left scope.
    EXPECT_EQ(scalar(db(), employees).toInt(), e0);

    db().beginTrans();
    write("X3");
    db().commitTrans();
    EXPECT_EQ(scalar(db(), employees).toInt(), e0 + 1);
    EXPECT_EQ(scalar(db(), lines).toInt(), l0 + 1);

    // Committing with no transaction open throws and leaves exactly one entry in errors().
    EXPECT_THROW(db().commitTrans(), DbError);
    EXPECT_EQ(db().errors().size(), 1);
}

TEST_F(EmbeddedConnectionTest, NestedTransactionsJoinTheOutermost)
{
    // The shared nesting check gets a writer that inserts code N plus its counter and a counter of
    // the rows those writes left.
    expectNestedTransactionsJoinTheOutermost(
        db(),
        [&](int n) {
            db().execute(sql(s("insert into QEL..tbQELEmployee (EmployeeCode, LastName, FirstName) values (?, 'A', 'B')"),
                             {s("N%1").arg(n)}));
        },
        [&] { return scalar(db(), s("select count(*) from tbQELEmployee where EmployeeCode like 'N%'")).toInt(); });
}

// Two workstations on one data folder.
class EmbeddedWorkstations : public ::testing::Test {
protected:
    // temp is constructed before this body runs, so create() can make the database files in its
    // folder; each workstation() is a separate connection on that folder, owned by the caller.
    EmbeddedWorkstations() { EmbeddedConnection::create(temp.path()); }
    std::unique_ptr<EmbeddedConnection> workstation() { return EmbeddedConnection::open(temp.path()); }
    void insert(Connection& c, const QString& code)
    {
        c.execute(sql(s("insert into QEL..tbQELEmployee (EmployeeCode, LastName, FirstName) values (?, 'A', 'B')"), {code}));
    }
    int stored(const char* like)
    {
        // Counts through a fresh connection, so only committed rows are seen, not what a test's
        // connection holds in an open transaction.
        return scalar(*workstation(), s("select count(*) from tbQELEmployee where EmployeeCode like ?"), {s(like)}).toInt();
    }
    QTemporaryDir temp;
};

TEST_F(EmbeddedWorkstations, AFailedCommitLeavesNothingOpen)
{
    auto saver = workstation();
    auto reader = workstation();
    BusyWaits waits;  // the reader keeps reading past the saver's wait
    expectAFailedCommitLeavesNothingOpen(
        *saver, *reader, s("tbQELEmployee"), [&](int n) { insert(*saver, s("W%1").arg(n)); },
        [&] { return stored("W%"); });
    // At least one busy wait happened while the shared check ran.
    EXPECT_GT(waits.count(), 0);

    // A single write that gives up leaves nothing open either.
    {
        // While the reader holds a read on the table, a single insert gives up with the busy
        // message and leaves saver with no transaction open.
        HeldRead read(*reader, {s("tbQELEmployee")});
        EXPECT_EQ(errorOf([&] { insert(*saver, s("S1")); }), busyDescription());
        EXPECT_FALSE(saver->inTransaction());
    }
    // Once the read's scope ends, the same connection writes normally.
    insert(*saver, s("S2"));
    EXPECT_EQ(stored("S%"), 1);
}

TEST_F(EmbeddedWorkstations, AWaitShowsTheWaitCursorUntilTheCallEndsHoweverItEnds)
{
    auto saver = workstation();
    auto reader = workstation();
    // Gives the application's override cursor shape, or nullopt when no override is set.
    auto cursor = [] {
        const QCursor* c = QGuiApplication::overrideCursor();
        return c ? std::optional<Qt::CursorShape>(c->shape()) : std::nullopt;
    };
    std::optional<Qt::CursorShape> whileWaiting;
    {
        // the other lets go while this one waits: stored
        HeldRead read(*reader, {s("tbQELEmployee")});
        // Runs during the wait: records the cursor, releases the reader's hold and returns true to
        // keep waiting, so the insert then succeeds.
        BusyWaits waits([&] {
            whileWaiting = cursor();
            read.letGo();
            return true;
        });
        insert(*saver, s("C1"));
        EXPECT_GT(waits.count(), 0);
    }
    EXPECT_EQ(whileWaiting, Qt::WaitCursor);
    EXPECT_EQ(cursor(), std::nullopt);
    EXPECT_EQ(stored("C%"), 1);

    // the wait gives up: refused, and the pointer is back all the same
    whileWaiting.reset();
    {
        HeldRead read(*reader, {s("tbQELEmployee")});
        // Returning false gives up the wait, so the insert is refused with the busy message.
        BusyWaits waits([&] {
            whileWaiting = cursor();
            return false;
        });
        EXPECT_EQ(errorOf([&] { insert(*saver, s("C2")); }), busyDescription());
    }
    // The wait cursor was shown while waiting and removed afterwards, whether the insert was
    // stored or refused.
    EXPECT_EQ(whileWaiting, Qt::WaitCursor);
    EXPECT_EQ(cursor(), std::nullopt);
    EXPECT_EQ(stored("C%"), 1);
}

TEST_F(EmbeddedWorkstations, ASaveWaitsOutAnotherWorkstationsSaveLongerThanFiveSeconds)
{
    // The other workstation's save holds the write lock for 6 s (a thread
    // of its own, with its own connection, as another program would).
    auto here = workstation();
    // Set once the other thread holds its write or, after errorOf, once it failed, so the loop
    // below can't spin forever.
    std::atomic<bool> holding{false};
    QString otherFailed;
    std::thread other([&] {
        otherFailed = errorOf([&] {
            auto there = workstation();
            there->beginTrans();
            insert(*there, s("L1"));
            holding = true;
            std::this_thread::sleep_for(std::chrono::seconds(6));
            there->commitTrans();
        });
        holding = true;
    });
    // The competing save starts only after the other connection holds the write lock.
    while (!holding)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The insert must wait out the rest of the other's 6 s hold and still succeed, without an
    // error.
    QString failed = errorOf([&] {
        Transaction save(*here);
        insert(*here, s("L2"));
        save.commit();
    });
    // Joins before reading otherFailed, which the thread writes.
    other.join();
    EXPECT_EQ(otherFailed, QString());
    EXPECT_EQ(failed, QString());
    EXPECT_EQ(stored("L%"), 2);
}

TEST_F(EmbeddedWorkstations, ASaveOnAFullDiskSaysSoWritesNothingAndTheNextIsStored)
{
    auto saver = workstation();
    saver->applySchema(s("BILLING"), s("CREATE TABLE IF NOT EXISTS tbFullCase (Id int, Note text)"));
    // The disk that holds BILLING has no room left: not one more page.
    auto limit = [&](const char* pages) {
        // Sets BILLING's page limit through the raw SQLite handle, so a write that needs more
        // pages fails as it would on a full disk.
        ASSERT_EQ(sqlite3_exec(saver->handle(), (std::string("PRAGMA BILLING.max_page_count = ") + pages).c_str(),
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
    };
    limit("1");
    // Writes QEL first and BILLING second in one transaction; when BILLING refuses the
    // 200000-character note, the QEL row must be undone too.
    auto save = [&] {
        Transaction t(*saver);
        insert(*saver, s("D1"));
        saver->execute(sql(s("INSERT INTO BILLING..tbFullCase (Id, Note) VALUES (1, ?)"), {QString(200000, QLatin1Char('n'))}));
        t.commit();
    };
    {
        ScriptedMessages messages;
        // guarded(save) must return false and show exactly one exclamation box, titled Message,
        // holding the full-disk text.
        EXPECT_FALSE(guarded(save));
        ASSERT_EQ(messages.count(), 1);
        const ShownBox box = messages.last();
        EXPECT_EQ(box.prompt, fullDescription());
        EXPECT_EQ(box.title, s("Message"));
        EXPECT_EQ(box.icon(), Msg::Exclamation);
    }
    EXPECT_FALSE(saver->inTransaction());
    EXPECT_EQ(stored("D%"), 0);  // nothing half-written
    // A separate connection finds nothing in either database.
    EXPECT_EQ(scalar(*workstation(), s("SELECT count(*) FROM BILLING..tbFullCase")).toInt(), 0);

    // space freed: the same save is stored, on the same connection
    limit("1073741823");
    // With the limit raised, the same save on the same connection succeeds and keeps all 200000
    // characters.
    EXPECT_EQ(errorOf(save), QString());
    EXPECT_EQ(stored("D%"), 1);
    EXPECT_EQ(scalar(*workstation(), s("SELECT length(Note) FROM BILLING..tbFullCase")).toInt(), 200000);
}

TEST_F(EmbeddedWorkstations, OneOpensTheFolderWhileTheOtherIsInItsSchemaStep)
{
    // The files are behind the program (an earlier version made them) and
    // the first workstation has written its schema step and not yet
    // committed it when the second opens the folder: the second waits for
    // it, and both open.
    auto first = workstation();
    // The test relies on a user_version of 0 making the next open treat the QEL file as out of
    // date and run its schema step.
    ASSERT_EQ(sqlite3_exec(first->handle(), "PRAGMA main.user_version = 0", nullptr, nullptr, nullptr), SQLITE_OK);
    QFile schema(s(":/server/schema/QEL.sql"));
    ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
    // first opens a transaction, applies the QEL schema and inserts inside it, so it holds the
    // write lock while the second connection opens.
    first->beginTrans();
    first->applySchema(s("QEL"), QString::fromUtf8(schema.readAll()));
    insert(*first, s("F1"));
    // The wait callback commits first's transaction, once, so the second open can go ahead.
    BusyWaits waits([&] {
        if (first->inTransaction())
            first->commitTrans();
        return true;
    });
    std::unique_ptr<EmbeddedConnection> second;
    // The second connection must open without error, and only after waiting.
    EXPECT_EQ(errorOf([&] { second = workstation(); }), QString());
    EXPECT_GT(waits.count(), 0);
    EXPECT_FALSE(first->inTransaction());
    ASSERT_TRUE(second);
    // Both connections can write once the second has opened.
    insert(*second, s("F2"));
    EXPECT_EQ(stored("F%"), 2);
}

TEST_F(EmbeddedConnectionTest, ADateThatIsNoneIsStoredAsNull)
{
    db().applySchema(s("QEL"), s("CREATE TABLE IF NOT EXISTS tbDateCase (Id int, At datetime, Said varchar(30))"));
    EmbeddedProcedures::registerScript(s("QEL"), s("sp_Test_Dates"), s(
        "-- PARAMETERS: @Id int, @At datetime, @Said varchar(30)\n"
        "INSERT INTO tbDateCase (Id, At, Said) VALUES (@Id, @At, @Said);\n"));
    struct Case {
        const char* what;
        QVariant value;
        // kept is the expected start of Said; nullptr means At and Said must both be NULL.
        const char* kept;  // null: NULL
    };
    const Case cases[] = {
        {"null date", QDate(), nullptr},
        {"null date and time", QDateTime(), nullptr},
        {"empty date variant", QVariant(QMetaType::fromType<QDate>()), nullptr},
        {"no such day", QDate(2026, 2, 30), nullptr},
        {"a date", QDate(2026, 2, 28), "2026-02-28 00:00:00.000"},
    };
    // Each case writes two rows with consecutive ids, one by plain statement and one through the
    // procedure.
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int byStatement = ++id;
        // The same value goes to At, a datetime, and to Said, a varchar; an empty or impossible
        // date must be NULL in both.
        db().execute(sql(s("INSERT INTO tbDateCase (Id, At, Said) VALUES (?, ?, ?)"), {byStatement, c.value, c.value}));
        const int byCall = ++id;
        db().execute(call(s("QEL..sp_Test_Dates"), {byCall, c.value, c.value}));
        for (const int row : {byStatement, byCall}) {
            Recordset rs = db().open(sql(s("SELECT At, Said, typeof(At) FROM tbDateCase WHERE Id = ?"), {row}));
            ASSERT_EQ(rs.recordCount(), 1);
            if (!c.kept) {
                // typeof(At) reads 'null', so no empty text or zero date was stored.
                EXPECT_EQ(rs.text(2), s("null"));
                EXPECT_TRUE(rs.value(1).isNull());
            } else {
                // A valid date: Said begins with the date text, and At reads back as a midnight
                // QDateTime.
                EXPECT_EQ(rs.text(1).left(10), s(c.kept).left(10));
                EXPECT_EQ(rs.value(0).toDateTime(), QDateTime(QDate(2026, 2, 28), QTime(0, 0)));
            }
        }
    }
    EmbeddedProcedures::unregisterProcedure(s("QEL"), s("sp_Test_Dates"));
}

TEST_F(EmbeddedConnectionTest, HostileTextIsStoredAsData)
{
    // each within its column (50)
    const QString hostile = s("O'B'); DELETE FROM tbQELEmployee; -- /* [x] ;");
    // Quotes, semicolons and comment markers are bound as values, so exactly one row changes and
    // the text is stored as given.
    EXPECT_EQ(db().execute(sql(s("insert into tbQELEmployee (EmployeeCode, LastName, FirstName) values ('H1', ?, ?)"),
                               {hostile, s("A'); DROP TABLE tbMaster; --")})), 1);
    EXPECT_EQ(scalar(db(), s("select LastName from tbQELEmployee where EmployeeCode = 'H1'")).toString(), hostile);
    EXPECT_EQ(scalar(db(), s("select count(*) from tbQELEmployee where LastName = ?"), {hostile}).toInt(), 1);

    EmbeddedProcedures::registerScript(s("QEL"), s("sp_Test_Save"), s(
        "-- PARAMETERS: @Code varchar(10), @Name varchar(100)\n"
        "INSERT INTO tbQELEmployee (EmployeeCode, LastName, FirstName) VALUES (@Code, @Name, @Name);\n"
        "SELECT LastName FROM tbQELEmployee WHERE EmployeeCode = @Code;\n"));
    // Through a script procedure, the same text reaches @Name and is stored the same way.
    Recordset rs = db().open(call(s("QEL..sp_Test_Save"), {s("H2"), hostile}));
    // Removed right after the call and before any assertion, so a failing check can't leave it
    // registered.
    EmbeddedProcedures::unregisterProcedure(s("QEL"), s("sp_Test_Save"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text(0), hostile);
    // Both tables still hold rows, so the DELETE and DROP inside the text never ran.
    EXPECT_GT(scalar(db(), s("select count(*) from tbQELEmployee")).toInt(), 2);
    EXPECT_GT(scalar(db(), s("select count(*) from PATIENT_DATA..tbMaster")).toInt(), 0);
}

TEST_F(EmbeddedConnectionTest, AFailingStatementLeavesTheConnectionUsable)
{
    // Replaced by the caught error; the checks below read it.
    DbError caught(0, {}, {});
    try {
        db().open(sql(s("select * from tbNoSuchTable where Secret = ?"), {s("VALUE-NOT-SHOWN")}));
        FAIL() << "no error";
    } catch (const DbError& e) {
        caught = e;
    }
    EXPECT_EQ(caught.number(), SQLITE_ERROR);
    EXPECT_EQ(caught.source(), s("Embedded server"));
    // The description quotes the statement with its marker and SQLite's message, but never the
    // bound value.
    EXPECT_TRUE(caught.description().contains(s("no such table: tbNoSuchTable")));
    EXPECT_TRUE(caught.description().contains(s("where Secret = ?")));
    EXPECT_FALSE(caught.description().contains(s("VALUE-NOT-SHOWN")));
    // errors() holds this one failure, with the same description.
    ASSERT_EQ(db().errors().size(), 1);
    EXPECT_EQ(db().errors().first().description, caught.description());

    // Two markers and one value are refused, with both counts in the message.
    EXPECT_TRUE(errorOf([&] { db().execute(sql(s("update tbQELEmployee set Status = ? where EmployeeCode = ?"), {s("A")})); })
                    .contains(s("2 parameter marker(s) but 1 value(s)")));
    // A successful update returns the number of rows it changed, and errors() is empty afterwards.
    EXPECT_EQ(db().execute(sql(s("update tbQELEmployee set Status = ? where EmployeeCode like ?"), {s("A"), s("E%")})),
              scalar(db(), s("select count(*) from tbQELEmployee where EmployeeCode like 'E%'")).toInt());
    EXPECT_TRUE(db().errors().isEmpty());
    // A select run through execute() gives -1, as no rows were changed.
    EXPECT_EQ(db().execute(sql(s("select 1"))), -1);
}

TEST(EmbeddedSchema, StatementsAreRepeatableAndLandInTheirDatabase)
{
    auto db = EmbeddedServer::empty();
    const QString script = s("CREATE TABLE IF NOT EXISTS tbTestLines (IdNum varchar(10), Amount money);\n"
                             "CREATE INDEX IF NOT EXISTS ixTestLines ON tbTestLines (IdNum);\n"
                             "ALTER TABLE tbTestLines ADD COLUMN Remarks varchar(50);\n");
    // The script is applied a second time in another case; the IF NOT EXISTS forms let it repeat,
    // and the ALTER must not fail on a column that is already there.
    db->applySchema(s("BILLING"), script);
    EXPECT_NO_THROW(db->applySchema(s("billing"), script));  // the second run changes nothing
    db->execute(sql(s("insert into BILLING..tbTestLines (IdNum, Amount, Remarks) values (?, ?, ?)"),
                    {s("1234"), 10.5, s("Paid In Full")}));
    // Remarks, the column added by ALTER, compares without regard to case.
    EXPECT_EQ(scalar(*db, s("select count(*) from BILLING..tbTestLines where Remarks = ?"), {s("PAID IN FULL")}).toInt(), 1);
    // The table exists only in BILLING, so naming it in QEL fails.
    EXPECT_THROW(db->open(sql(s("select * from QEL..tbTestLines"))), DbError);
}

TEST(EmbeddedConnectionFiles, OnlyCreateMakesFilesAndAnOpeningKeepsTheirData)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // A nested folder that does not exist yet.
    const QString folder = temp.filePath(s("data/server"));
    // a folder of no files is refused, and nothing is made there
    EXPECT_EQ(errorOf([&] { openConnection(s("Embedded=") + folder); }),
              s("The database files QEL.db, PATIENT_DATA.db, BILLING.db, BUILD_FILE.db, RADIOLOGY.db are missing from %1.")
                  .arg(QDir::toNativeSeparators(folder)));
    // The refused open made neither the folder nor any file.
    EXPECT_FALSE(QFileInfo::exists(folder));

    EmbeddedConnection::create(folder);
    {
        auto db = openConnection(s("Embedded=") + folder);
        ASSERT_EQ(db->state(), Connection::StateOpen);
        // connectionString() gives back the string the connection was opened with.
        EXPECT_EQ(db->connectionString(), s("Embedded=") + folder);
        db->execute(sql(s("insert into PATIENT_DATA..tbMaster (HospNum, LastName, FirstName) values (?, ?, ?)"),
                        {s("99000001"), s("DALISAY"), s("RICARDO")}));
        db->close();
        EXPECT_EQ(db->state(), Connection::StateClosed);
        // A closed connection throws DbError on any further open.
        EXPECT_THROW(db->open(sql(s("select 1"))), DbError);
    }
    for (const char* file : {"QEL.db", "PATIENT_DATA.db", "BILLING.db", "BUILD_FILE.db", "RADIOLOGY.db"})
        EXPECT_TRUE(QFile::exists(QDir(folder).filePath(s(file)))) << file;
    // A new connection on the same folder sees the row written before the close.
    auto again = EmbeddedConnection::open(folder);
    EXPECT_EQ(scalar(*again, s("select FirstName from PATIENT_DATA..tbMaster where HospNum = ?"), {s("99000001")}).toString(),
              s("RICARDO"));
}

TEST(EmbeddedConnectionFiles, ACorruptFileIsNamedInTheError)
{
    for (const char* name : {"QEL.db", "BILLING.db"}) {
        QTemporaryDir temp;
        ASSERT_TRUE(temp.isValid());
        EmbeddedConnection::create(temp.path());
        const QString path = temp.filePath(s(name));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // 4096 bytes of 'x' replace the file's content, so it no longer reads as a database.
        f.write(QByteArray(4096, 'x'));
        f.close();
        // The message names the damaged file and its folder, for either file.
        const QString description = errorOf([&] { EmbeddedConnection::open(temp.path()); });
        // in the words of the start-up, which finds it before SQLite does
        EXPECT_EQ(description, s("The database file %1 in %2 is damaged: it is not a database.")
                                   .arg(s(name), QDir::toNativeSeparators(temp.path())));
    }
}
