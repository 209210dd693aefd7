/*
 * Checks how client T-SQL is rewritten into SQLite text by passing statements through
 * EmbeddedConnection::translate and comparing the exact output string. It then checks how
 * tsql::translate reads procedure calls, and how tsql::splitStatements splits a tokenized script.
 * The cases cover database-qualified names, server functions, TOP, '+' as joining or as
 * arithmetic, collation of comparisons, conversions, information_schema and CREATE TABLE. They
 * also show that literals, comments and quoted names pass through unchanged.
 */
#include "platform/db/embedded/EmbeddedConnection.h"
#include "platform/db/embedded/TsqlRewriter.h"

#include <gtest/gtest.h>

// What the client sends, and the SQLite text it must become.
TEST(TsqlRewriter, TranslatesClientStatements)
{
    struct Case {
        const char* tsql;
        const char* sqlite;
    };
    // QEL becomes main, other database names are uppercased, and dbo is dropped; brackets around
    // the database go while those around the table stay. Markers are numbered by their place in
    // the input, so a TOP (?) moved to the end as LIMIT keeps ?1 and the later marker becomes ?2.
    const Case cases[] = {
        // database-qualified names; QEL is SQLite's main
        {"Select * from PATIENT_DATA..tbHospitalInfo", "Select * from PATIENT_DATA.tbHospitalInfo"},
        {"select * from QEL..tbQELEmployee", "select * from main.tbQELEmployee"},
        {"select * from QEL.dbo.tbQELEmployee", "select * from main.tbQELEmployee"},
        {"select * from Patient_Data.dbo.tbOutPatient", "select * from PATIENT_DATA.tbOutPatient"},
        {"select * from billing..tbBillDailyBill", "select * from BILLING.tbBillDailyBill"},
        {"select * from dbo.tbQELEmployee", "select * from tbQELEmployee"},
        {"select * from [PATIENT_DATA]..[tbMaster] m", "select * from PATIENT_DATA.[tbMaster] m"},
        {"select A.HospNum from QEL..tbX A", "select A.HospNum from main.tbX A"},
        {"select PATIENT_DATA.dbo.tbMaster.HospNum from PATIENT_DATA..tbMaster",
         "select PATIENT_DATA.tbMaster.HospNum from PATIENT_DATA.tbMaster"},
        // server functions
        {"select PATIENT_DATA.dbo.Compute_Age(BirthDate, getdate()) Age  from PATIENT_DATA..tbmaster  where HospNum = ?",
         "select Compute_Age(BirthDate, getdate()) Age  from PATIENT_DATA.tbmaster  where HospNum = ?1"},
        {"SELECT isnull(Code,'') [Code] FROM QEL..tbQELActive ORDER BY Code",
         "SELECT IFNULL(Code,'') [Code] FROM main.tbQELActive ORDER BY Code"},
        {"SELECT left(isnull(PatientClass,''),1) [PatientClass] FROM x",
         "SELECT tsql_left(IFNULL(PatientClass,''),1) [PatientClass] FROM x"},
        {"select * from a left outer join b on a.x = b.x", "select * from a left outer join b on a.x = b.x"},
        // TOP n, also inside a sub-select, with markers kept in order
        {"select top 5 * from t order by x", "select * from t order by x LIMIT 5"},
        {"SELECT DISTINCT TOP (?) a FROM t WHERE b = ?", "SELECT DISTINCT a FROM t WHERE b = ?2 LIMIT (?1)"},
        {"select a, (select top 1 b from u where u.k = t.k order by b desc) from t where c = ?",
         "select a, (select b from u where u.k = t.k order by b desc LIMIT 1) from t where c = ?1"},
        {"select Top 1 LabExamID From BUILD_FILE..tbCoLabExam Where LabExam Like ? + '%'",
         "select LabExamID From BUILD_FILE.tbCoLabExam Where LabExam Like ?1 || '%' LIMIT 1"},
        // concatenation: '+' beside text becomes '||', arithmetic stays
        {"select B.LastName +', '+B.FirstName+' '+MiddleName [PatientName] from t B",
         "select B.LastName ||', '||B.FirstName||' '||MiddleName [PatientName] from t B"},
        {"select LastName + FirstName + ', ' from t", "select LastName || FirstName || ', ' from t"},
        {"select a + b, c + 1 from t", "select qel_add(a, b), qel_add(c, 1) from t"},
        {"select isnull(a,'') + isnull(b,'') from t", "select IFNULL(a,'') || IFNULL(b,'') from t"},
        {"select (a + ', ') + b from t", "select (a || ', ') || b from t"},
        // arithmetic is exact: the operators become calls, precedence kept
        {"select Price - 0.10 * Qty / 2 + -x from t", "select qel_add(qel_sub(Price, qel_div(qel_mul(0.10, Qty), 2)), -x) from t"},
        {"select count(*) * 2, t.*, sum(a * b) over (order by c) - 1 from t",
         "select qel_mul(count(*), 2), t.*, qel_sub(sum(qel_mul(a, b)) over (order by c), 1) from t"},
        {"select case when x = 1 then -1 else y end - 1, a % 3 + 1, 'x' || b * 2 from t",
         "select qel_sub(case when x = 1 then -1 else y end, 1), qel_add((a % 3), 1), qel_mul('x' || b, 2) from t"},
        {"select (a - b) * c, f(a - 1) from t where x = -1", "select qel_mul((qel_sub(a, b)), c), f(qel_sub(a, 1)) from t where x = -1"},
        // a comparison with no column compares as text columns do
        {"select * from t where isnull(x, '') = '' and @Code = '' and Code = @Code and y + 1 > 0 and T.a <> @b",
         "select * from t where IFNULL(x, '') COLLATE NOCASE = '' and @Code COLLATE NOCASE = '' and Code = @Code "
         "and qel_add(y, 1) > 0 and T.a <> @b"},
        {"select * from t where left(a, 2) not in (?, 'X') and b in (1) and ? = B.c",
         "select * from t where tsql_left(a, 2) COLLATE NOCASE not in (?1, 'X') and b in (1) and ?2 = B.c"},
        // conversions
        {"select convert(varchar, ChiefComplaints) from t", "select tsql_varchar(ChiefComplaints,30,NULL) from t"},
        {"select convert(varchar(10), AdmDate, 101) + ' ' from t",
         "select tsql_varchar(AdmDate,10,101) || ' ' from t"},
        {"select cast(? as datetime)", "select tsql_datetime(?1)"},
        {"select convert(datetime, x, 103)", "select tsql_datetime(x,103)"},
        {"select cast(Amount as money), convert(int, Qty) from t",
         "select CAST(Amount AS REAL), CAST(Qty AS INTEGER) from t"},
        {"select convert(varchar(5), convert(datetime, x))", "select tsql_varchar(tsql_datetime(x),5,NULL)"},
        // information_schema, in every spelling
        {"select COUNT(1) as ParamCount from information_schema.parameters where specific_name = ?",
         "select COUNT(1) as ParamCount from qel_parameters('QEL') where specific_name = ?1"},
        {"select count(1) from Billing.INFORMATION_SCHEMA.PARAMETERS", "select count(1) from qel_parameters('BILLING')"},
        // nothing inside literals, comments or quoted names is touched
        {"select 'QEL..tbX + top 5 isnull(' + x from t -- dbo.y ISNULL(\n",
         "select 'QEL..tbX + top 5 isnull(' || x from t -- dbo.y ISNULL("},
        {"select [dbo.x], \"QEL..y\" from /* PATIENT_DATA..z */ t",
         "select [dbo.x], \"QEL..y\" from /* PATIENT_DATA..z */ t"},
        {"select N'Ñ' + x from t", "select 'Ñ' || x from t"},
        {"TRUNCATE TABLE BILLING..tbDummyDiscountTable", "DELETE FROM BILLING.tbDummyDiscountTable"},
        // text columns of a new table compare without regard to case
        {"CREATE TABLE t (a varchar(10) NOT NULL, b int, c char(1) COLLATE BINARY, d nvarchar(max), PRIMARY KEY (a))",
         "CREATE TABLE t (a varchar(10) COLLATE NOCASE NOT NULL, b int, c char(1) COLLATE BINARY, "
         "d nvarchar COLLATE NOCASE, PRIMARY KEY (a))"},
    };
    // '+' becomes '||' when a text literal or IFNULL(...,'') is in the chain, and becomes qel_add
    // otherwise. The other arithmetic operators become qel_ calls nested by precedence, and '%' is
    // only parenthesized. Because '||' binds tighter than '*' in SQLite, 'x' || b * 2 multiplies
    // the joined text. COLLATE NOCASE is added to the left side only when neither side is a
    // column.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tsql);
        // Comparing as std::string lets a failure print both texts. Note that convert(varchar, x)
        // with no length gets 30 and a NULL style, money and int casts become REAL and INTEGER,
        // and the newline after a line comment is not kept. Text columns in CREATE TABLE get
        // COLLATE NOCASE unless they name a collation, and (max) is dropped.
        EXPECT_EQ(EmbeddedConnection::translate(QString::fromUtf8(c.tsql)).toStdString(), std::string(c.sqlite));
    }
}

TEST(TsqlRewriter, ReadsProcedureCallsWrittenAsStatements)
{
    // The marker becomes an argument that points at bound value 0, the quoted text and -3 become
    // literals, and NULL becomes a null literal.
    const tsql::Translation t = tsql::translate(QStringLiteral("EXEC QEL..sp_QEL_LoadInPatient ?, 'DELA CRUZ', -3, NULL"));
    ASSERT_TRUE(t.isCall);
    EXPECT_EQ(t.procedure, QStringLiteral("QEL..sp_QEL_LoadInPatient"));
    ASSERT_EQ(t.arguments.size(), 4);
    EXPECT_EQ(t.arguments[0].valueIndex, 0);
    EXPECT_EQ(t.arguments[1].literal, QVariant(QStringLiteral("DELA CRUZ")));
    EXPECT_EQ(t.arguments[2].literal.toInt(), -3);
    EXPECT_TRUE(t.arguments[3].literal.isNull());

    // Without EXEC, a qualified name followed by arguments is still read as a call, here with one
    // marker.
    const tsql::Translation bare = tsql::translate(QStringLiteral("PATIENT_DATA..sp_Adm_GetPatientMaster ?"));
    EXPECT_TRUE(bare.isCall);
    EXPECT_EQ(bare.markerCount, 1);
    // An ordinary SELECT is not a call.
    EXPECT_FALSE(tsql::translate(QStringLiteral("select 1")).isCall);
}

TEST(TsqlRewriter, SplitsScriptsButNotTriggerBodies)
{
    // The ';' inside the quoted value and inside the comment does not split, and the semicolons
    // between the trigger's begin and end stay inside the trigger.
    const auto statements = tsql::splitStatements(tsql::tokenize(QStringLiteral(
        "insert into a values (';'); -- a comment; still a comment\n"
        "create trigger tr after insert on a begin update b set n = n + 1; delete from c; end;\n"
        "select 1;;  ")));
    // Three statements result: the insert, the whole trigger and 'select 1'. The empty statement
    // between ';;' and the trailing blanks add none.
    ASSERT_EQ(statements.size(), 3);
    EXPECT_TRUE(tsql::join(statements[1]).trimmed().endsWith(QLatin1String("end")));
}
