/*
 * Builds demo hospitals through EmbeddedServer from DemoOptions and checks that DemoData::generate
 * is repeatable, fits every declared column, dates nothing after the moment it was made, and never
 * lets one table contradict another. Most checks are DemoRule triples: the rule in words, a count
 * of the rows the rule is about that must be above zero, and a count of the rows that break it
 * that must be zero. expectRules, expectNothingContradicts, expectEveryDemoDayHolds and
 * expectEveryHourHolds run one rule list against different generation moments, each on a fresh
 * server. The string macros join into reusable subqueries.
 */
#include "server/demo/DemoData.h"
#include "server/demo/DemoUsers.h"
#include "discounts/MedicareShares.h"
#include "platform/db/embedded/ServerFunctions.h"
#include "support/EmbeddedServer.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

// Wraps a UTF-8 literal as a QString so the statement texts below can be handed to sql().
QString s(const char* text) { return QString::fromUtf8(text); }

// Reads the first column of the first row as an integer, or -1 when the statement returns no row,
// so a missing result fails both a "greater than zero" and an "equals zero" expectation instead of
// passing as 0.
qlonglong number(Connection& db, const char* text)
{
    Recordset rs = db.open(sql(s(text)));
    return rs.recordCount() > 0 ? rs.value(0).toLongLong() : -1;
}

// A digest of everything generated, to compare two runs.
QString digest(Connection& db)
{
    // Each statement below yields one text, and '#' is appended after each so the five parts stay
    // apart in the joined digest.
    QString out;
    // Rows are concatenated in key order so equal data always gives equal text. Nullable columns
    // go through ifnull because || with a NULL yields NULL and group_concat skips NULL, which
    // would silently drop the whole row from the comparison. The two bill tables give only their
    // count and total, enough to notice a different number or size of lines.
    for (const char* text : {
             "select group_concat(HospNum || LastName || FirstName || ifnull(MiddleName,'') || BirthDate || Address || ifnull(QELNum,''), '|') from (select * from PATIENT_DATA..tbMaster order by HospNum)",
             "select group_concat(IdNum || HospNum || AdmDate || ifnull(DcrDate,'') || RoomID, '|') from (select * from PATIENT_DATA..tbPatient order by IdNum)",
             "select group_concat(IdNum || HospNum || AdmDate || OPDType, '|') from (select * from PATIENT_DATA..tbOutPatient order by IdNum)",
             "select count(*) || '/' || sum(Amount) from BILLING..tbBillDailyBill",
             "select count(*) || '/' || sum(Amount) from BILLING..tbBillOPDailyOut"})
        out += db.open(sql(s(text))).text(0) + QLatin1Char('#');
    // The digest is only ever compared for equality; its content is never parsed.
    return out;
}

}  // namespace

// Generation must depend on its options alone: two servers from the default options agree, a seed
// one higher changes the data, and generating into a filled database is refused.
TEST(DemoData, SameOptionsGiveTheSameHospital)
{
    // Two independent servers built from the same default options.
    EmbeddedServer a;
    EmbeddedServer b;
    // Starts from the default options so the seed is the only difference.
    DemoOptions other = EmbeddedServer::defaultOptions();
    // Only the seed differs, so any difference in the digest comes from the random draws.
    other.seed += 1;
    EmbeddedServer c(other);
    // Digest equality covers patients, admissions, out-patient visits and the bill totals, not
    // every table.
    EXPECT_EQ(digest(a.db()), digest(b.db()));
    EXPECT_NE(digest(a.db()), digest(c.db()));
    // A second generate on a server that already holds demo data must throw DbError rather than
    // add a second hospital on top of the first.
    EXPECT_THROW(DemoData::generate(a.db(), EmbeddedServer::defaultOptions()), DbError);  // not twice
}

// Checks the shape of the full demo: counts agree with the generation summary, identifiers follow
// their formats, every row points at an existing patient, room, doctor and revenue code, and
// nothing is dated after the noon of its day.
TEST(DemoData, LooksLikeTheHospitalsRecords)
{
    DemoOptions options = DemoOptions::demo();
    // The literal noon timestamps in the statements below stand for the moment of generation only
    // because the day is pinned here.
    options.today = EmbeddedServer::today();
    EmbeddedServer server(options);
    Connection& db = server.db();
    // What generation reports having made; the checks below hold it to the rows actually stored.
    const DemoSummary& sum = server.summary();

    // One master row per requested patient, no more and no fewer.
    EXPECT_EQ(number(db, "select count(*) from PATIENT_DATA..tbMaster"), options.patients);
    // Admissions are kept in tbPatient while clinic and ER visits share tbOutPatient, so the two
    // table counts together must equal the three summary counters.
    const int visits = sum.admissions + sum.outPatientVisits + sum.erVisits;
    // Both visit tables are counted in one statement so the result compares with one summary sum.
    EXPECT_EQ(number(db, "select (select count(*) from PATIENT_DATA..tbPatient) + (select count(*) from PATIENT_DATA..tbOutPatient)"), visits);
    // Two to three visits per patient on average, both bounds strict: with 100 patients the total
    // must lie between 201 and 299.
    EXPECT_GT(visits, options.patients * 2);
    EXPECT_LT(visits, options.patients * 3);
    // Each kind of visit must occur, and clinic visits must outnumber ER visits.
    EXPECT_GT(sum.admissions, 0);
    EXPECT_GT(sum.erVisits, 0);
    EXPECT_GT(sum.outPatientVisits, sum.erVisits);

    // admission numbers are numeric, visit numbers end in "B" (a cash visit's starts with "T"); every one belongs to a patient
    EXPECT_EQ(number(db, "select count(*) from PATIENT_DATA..tbPatient where IdNum glob '*[^0-9]*'"), 0);
    // An out-patient number must start with a digit and end in B, or be the same behind a leading
    // T; glob is case-sensitive, so a lower-case b counts as wrong.
    EXPECT_EQ(number(db, "select count(*) from PATIENT_DATA..tbOutPatient where IdNum not glob '[0-9]*B' and IdNum not glob 'T[0-9]*B'"), 0);
    // At least one cash visit must exist, so the T form of the previous pattern is really
    // exercised.
    EXPECT_GT(number(db, "select count(*) from PATIENT_DATA..tbOutPatient where IdNum glob 'T*'"), 0);
    // Visits of both tables are pooled and any whose HospNum has no master row is counted; UNION
    // ALL keeps duplicates, which only matters once the count is non-zero.
    EXPECT_EQ(number(db, "select count(*) from (select HospNum from PATIENT_DATA..tbPatient union all "
                         "select HospNum from PATIENT_DATA..tbOutPatient) v "
                         "where not exists (select 1 from PATIENT_DATA..tbMaster m where m.HospNum = v.HospNum)"), 0);
    // some patients are in the hospital now, not yet cleared in billing; the discharged were
    EXPECT_GT(number(db, "select count(*) from PATIENT_DATA..tbPatient where DcrDate is null"), 0);
    // An admission still open must have no billing date, and by the next statement a discharged
    // one must have one: together a NULL DcrDate goes with a NULL BillingDate and nothing else.
    EXPECT_EQ(number(db, "select count(*) from PATIENT_DATA..tbPatient where DcrDate is null and BillingDate is not null"), 0);
    EXPECT_EQ(number(db, "select count(*) from PATIENT_DATA..tbPatient where DcrDate is not null and BillingDate is null"), 0);
    // Text comparison orders these timestamps because they share one fixed-width layout; any
    // admission or discharge later than the noon literal counts.
    EXPECT_EQ(number(db, "select count(*) from PATIENT_DATA..tbPatient where AdmDate > '2024-06-15 12:00:00.000' "
                         "or DcrDate > '2024-06-15 12:00:00.000'"), 0);
    // rooms and doctors exist
    EXPECT_EQ(number(db, "select count(*) from PATIENT_DATA..tbPatient p where not exists "
                         "(select 1 from BUILD_FILE..tbCoRoom r where r.RoomID = p.RoomID) "
                         "or not exists (select 1 from BUILD_FILE..tbCoDoctor d where d.DoctorID = p.DoctorID)"), 0);

    // bill lines carry known revenue codes; the unit's discount lines refer to the case number
    EXPECT_EQ(number(db, "select count(*) from (select RevenueID from BILLING..tbBillDailyBill union all "
                         "select RevenueID from BILLING..tbBillOPDailyOut) b where not exists "
                         "(select 1 from BUILD_FILE..tbCoRevenueCode r where r.RevenueID = b.RevenueID)"), 0);
    // Each of these revenue codes must appear on some in-patient bill; the code is bound as a
    // parameter and streamed into the failure message to tell which one is missing.
    for (const char* code : {"RA", "MD", "PP", "QF"}) {
        // value(0) is read directly because number() takes no parameters; a statement returning no
        // row is left to Recordset here.
        EXPECT_GT(db.open(sql(s("select count(*) from BILLING..tbBillDailyBill where RevenueID = ?"), {s(code)})).value(0).toInt(), 0)
            << code;
    }
    // QF lines carry the patient's case number in RefNum. A NULL RefNum is named on its own
    // because RefNum <> QELNum with a NULL yields NULL and would not count the row.
    EXPECT_EQ(number(db, "select count(*) from BILLING..tbBillDailyBill b join PATIENT_DATA..tbPatient p on p.IdNum = b.IdNum "
                         "join PATIENT_DATA..tbMaster m on m.HospNum = p.HospNum "
                         "where b.RevenueID = 'QF' and (b.RefNum is null or b.RefNum <> m.QELNum)"), 0);
    // The summary's bill-line count must equal the in-patient and out-patient bill tables
    // together.
    EXPECT_EQ(sum.billLines, number(db, "select (select count(*) from BILLING..tbBillDailyBill) + "
                                        "(select count(*) from BILLING..tbBillOPDailyOut)"));

    // the unit: licensed social workers and a clerk without licence; the settings row
    EXPECT_GE(number(db, "select count(*) from tbQELEmployee where Position like 'MEDICAL SOCIAL WORKER%' and LicenseNumber <> ''"), 3);
    // Exactly one clerk, whose licence is NULL rather than an empty string; the social workers
    // above need a non-empty licence.
    EXPECT_EQ(number(db, "select count(*) from tbQELEmployee where Position = 'CLERK' and LicenseNumber is null"), 1);
    // A single settings row, neither missing nor duplicated.
    EXPECT_EQ(number(db, "select count(*) from PATIENT_DATA..tbHospitalInfo"), 1);

    // nothing lies after the moment the data was made (noon of its day)
    for (const char* statement :
         {"select count(*) from tbQELPatClassHistory where TransDate > ?",
          "select count(*) from tbQELAssessmentReferral where AssessDate > ?",
          "select count(*) from tbQELCaseHistory where UpdatedDate > ?",
          "select count(*) from BILLING..tbParsCDFAllocation where TransDate > ?",
          "select count(*) from BILLING..tbBillDailyBill where TransDate > ?",
          "select count(*) from BILLING..tbBillOPDailyOut where TransDate > ?",
          "select count(*) from BILLING..tbBilling_UserLogin where max(LoginDate, ifnull(LogOutDate, '')) > ?"}) {
        // Every statement takes the noon timestamp as its one parameter. In the log-on statement
        // ifnull turns an open session's missing logout into '', which sorts below any timestamp,
        // so max() falls back to the login moment.
        EXPECT_EQ(db.open(sql(s(statement), {s("2024-06-15 12:00:00.000")}))
                      .value(0).toInt(), 0)
            << statement;
    }
    // Guards the loop above: an empty class history would pass its check without testing anything.
    EXPECT_GT(number(db, "select count(*) from tbQELPatClassHistory"), 0);
}

namespace {

// What does not fit its column in one database of the server: "table.column: value".
QStringList misfits(EmbeddedConnection& db, const QString& schema)
{
    // One line per offending value, "table.column (type): value", at most three per column.
    QStringList out;
    sqlite3* h = db.handle();
    // Runs a statement and returns every row as text columns. A failed prepare is reported through
    // EXPECT_EQ and leaves st null, so the loop is skipped and sqlite3_finalize on a null pointer
    // does nothing.
    auto rows = [&](const QString& text) {
        QList<QStringList> result;
        sqlite3_stmt* st = nullptr;
        // The statement text is streamed into a prepare failure so a broken generated query can be
        // read.
        EXPECT_EQ(sqlite3_prepare_v2(h, text.toUtf8().constData(), -1, &st, nullptr), SQLITE_OK) << text.toStdString();
        while (st && sqlite3_step(st) == SQLITE_ROW) {
            QStringList row;
            // SQL NULL comes back as a null pointer and becomes an empty string here; the length
            // test itself runs in SQL, where length(NULL) is NULL and so never exceeds a width.
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                row.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))));
            result.append(row);
        }
        // Finalized on every path, so no statement stays open on the handle the next query uses.
        sqlite3_finalize(st);
        return result;
    };
    const auto columns = rows(QStringLiteral("SELECT m.name, p.name, p.type FROM \"%1\".sqlite_master m, "
                                             "pragma_table_info(m.name, '%1') p WHERE m.type = 'table'")
                                  .arg(schema));
    // Declared text widths: char, varchar, nchar and nvarchar with a length, in any case; capture
    // 2 is the width, so "nvarchar(20)" gives 20. A type without a width, such as text, matches
    // neither pattern and is not checked.
    static const QRegularExpression text(QStringLiteral("^n?(var)?char\\((\\d+)\\)$"), QRegularExpression::CaseInsensitiveOption);
    // Scaled numbers: money, smallmoney, and decimal or numeric with optional precision and scale;
    // capture 5 is the scale. "decimal(18, 2)" gives 2, while a bare "decimal" or "decimal(10)"
    // gives an empty capture that toInt turns into 0, allowing no fraction at all.
    static const QRegularExpression scaled(QStringLiteral("^(money|smallmoney|(decimal|numeric)(\\(\\d+(,\\s*(\\d+))?\\))?)$"),
                                           QRegularExpression::CaseInsensitiveOption);
    // Each column is checked by whichever of the two patterns its declared type matches; other
    // types are skipped.
    for (const QStringList& c : columns) {
        // The location label; the declared type is added in parentheses when a value is reported.
        const QString where = c[0] + QLatin1Char('.') + c[1];
        // Table and column names go into double-quoted identifiers, so names in mixed case still
        // resolve.
        const QString from = QStringLiteral("FROM \"%1\".\"%2\"").arg(schema, c[0]);
        // The declared type is trimmed before matching, so a type written with surrounding spaces
        // is still recognised.
        if (const auto m = text.match(c[2].trimmed()); m.hasMatch()) {
            // length() counts characters of text, so a multi-byte character counts once against
            // the width; LIMIT 3 keeps one broken column from flooding the report.
            for (const QStringList& v : rows(QStringLiteral("SELECT \"%1\" %2 WHERE length(\"%1\") > %3 LIMIT 3")
                                                 .arg(c[1], from, m.captured(2))))
                out.append(where + QStringLiteral(" (") + c[2] + QStringLiteral("): ") + v[0]);
        } else if (const auto m = scaled.match(c[2].trimmed()); m.hasMatch()) {
            // money and smallmoney carry four decimal places; every other scaled type uses its
            // declared scale, or 0 when none is declared.
            const int scale = m.captured(1).startsWith(QLatin1String("money"), Qt::CaseInsensitive)
                                  || m.captured(1).startsWith(QLatin1String("smallmoney"), Qt::CaseInsensitive)
                                  ? 4
                                  : m.captured(5).toInt();
            // the decimal each stored double stands for, in its shortest form
            sqlite3_stmt* st = nullptr;
            // Only values stored as real can carry an unwanted fraction; integers and text are
            // left out by typeof.
            const QString q = QStringLiteral("SELECT \"%1\" %2 WHERE typeof(\"%1\") = 'real'").arg(c[1], from);
            // Prepared outside rows() because the value must be read with sqlite3_column_double,
            // as the stored double, not as SQLite's own text of it.
            EXPECT_EQ(sqlite3_prepare_v2(h, q.toUtf8().constData(), -1, &st, nullptr), SQLITE_OK);
            // Misfits shown for this column so far; values that fit do not count.
            int shown = 0;
            while (st && sqlite3_step(st) == SQLITE_ROW && shown < 3) {
                // The shortest text that reads back as the same double shows the fraction the
                // stored value really has: 12.5 prints as "12.5", while the double left by adding
                // 0.1 and 0.2 prints as "0.30000000000000004", 17 places, a misfit in a money
                // column.
                const QString v = QString::number(sqlite3_column_double(st, 0), 'f', QLocale::FloatingPointShortest);
                // Places after the point: for "123.456" the point is at index 3 and the size 7, so
                // 7 - 3 - 1 = 3 places, too many for scale 2. A value printed without a point has
                // no places and always fits.
                const qsizetype point = v.indexOf(QLatin1Char('.'));
                if (point >= 0 && v.size() - point - 1 > scale) {
                    out.append(where + QStringLiteral(" (") + c[2] + QStringLiteral("): ") + v);
                    ++shown;
                }
            }
            // Finalized even when the loop stopped at three misfits with rows left unread.
            sqlite3_finalize(st);
        }
    }
    return out;
}

}  // namespace

// Both the full demo and the small default set must fit their declared widths and scales in every
// attached database; each is generated into its own empty server with today pinned.
TEST(DemoData, FitsEveryColumnItFills)
{
    // The demo a fresh machine gets, and the small one the tests run on.
    for (const DemoOptions& options : {DemoOptions::demo(), EmbeddedServer::defaultOptions()}) {
        // A fresh empty server per option set, so the two generations never share rows.
        auto db = EmbeddedServer::empty();
        // A copy, since the loop variable is const and today must be overwritten.
        DemoOptions o = options;
        o.today = EmbeddedServer::today();
        // generate is given the pinned copy, not the loop's own options.
        DemoData::generate(*db, o);
        // "main" is the connection's own database, the others are attached under these names; a
        // failure prints the schema and the patient count to tell which set broke.
        for (const char* schema : {"main", "PATIENT_DATA", "BILLING", "BUILD_FILE", "RADIOLOGY"})
            EXPECT_EQ(misfits(*db, s(schema)), QStringList()) << schema << " with " << o.patients << " patients";
    }
}

namespace {

// Every date column of the schema. An event lies at or before the moment the
// data was made; the end of a class's or a sponsor's validity may lie ahead.
// Text columns hold a date as mm/dd/yyyy.
struct DateColumn {
    // Written as the statements use it: "database..table", or the bare table name for the default
    // database.
    const char* table;
    const char* column;
    // True for something that happened, which may not lie after the moment of generation; false
    // for the end of a validity, which may lie ahead.
    bool event;
    // Defaults to false; only the two birth dates kept as mm/dd/yyyy text set it.
    bool text = false;
};
// Must name every date-typed column of the schema: NothingIsDatedAfterTheMomentItWasMade fails for
// any schema column missing here, so a new date column cannot go unchecked.
const DateColumn kDateColumns[] = {
    {"PATIENT_DATA..tbMaster", "BirthDate", true},
    {"PATIENT_DATA..tbMaster", "DateRegistered", true},
    {"PATIENT_DATA..tbMaster", "QELDiscountValidity", true},
    {"PATIENT_DATA..tbMaster", "QELDiscountExpiry", false},
    {"PATIENT_DATA..tbPatient", "AdmDate", true},
    {"PATIENT_DATA..tbPatient", "DcrDate", true},
    {"PATIENT_DATA..tbPatient", "BillingDate", true},
    {"PATIENT_DATA..tbOutPatient", "AdmDate", true},
    {"PATIENT_DATA..tbOutPatient", "DcrDate", true},
    {"PATIENT_DATA..tbOutPatient", "BillingDate", true},
    {"PATIENT_DATA..tbAdmDailyAdmission", "ReportDate", true},
    {"PATIENT_DATA..tbAdmDailyAdmission", "AdmDate", true},
    {"PATIENT_DATA..tbAdmDailyDischarges", "ReportDate", true},
    {"PATIENT_DATA..tbAdmDailyDischarges", "AdmDate", true},
    {"PATIENT_DATA..tbAdmDailyDischarges", "DcrDate", true},
    {"PATIENT_DATA..tbAdmStatistics", "StartDate", true},
    {"PATIENT_DATA..tbAdmStatistics", "EndDate", true},
    {"PATIENT_DATA..tbAdmPatientData", "BirthDate", true},
    {"PATIENT_DATA..tbAdmPatientData", "AdmDate", true},
    {"PATIENT_DATA..tbAdmPatientData", "DcrDate", true},
    {"BILLING..tbBillDailyBill", "TransDate", true},
    {"BILLING..tbBillOPDailyOut", "TransDate", true},
    {"BILLING..tbParsCDFAllocation", "TransDate", true},
    {"BILLING..tbParsCDFAllocation", "Validity", false},
    {"BILLING..tbBilling_UserLogin", "LoginDate", true},
    {"BILLING..tbBilling_UserLogin", "LogOutDate", true},
    {"BILLING..tbParsPartition", "TransDate", true},
    {"BILLING..tbParsProfFee", "TransDate", true},
    {"BILLING..tbparsledger", "TransDate", true},
    {"tbQELDischargeNotice", "NoticeDate", true},
    {"tbQELDischargeNotice", "OrderedDate", true},
    {"tbQELDischargeNotice", "ClearDate", true},
    {"tbQELDischargeNotice", "RevokedDate", true},
    {"tbQELAssessmentReferral", "IntakeDate", true},
    {"tbQELAssessmentReferral", "ExpiryDate", false},
    {"tbQELAssessmentReferral", "AssessDate", true},
    {"tbQELCaseHistory", "UpdatedDate", true},
    {"tbQELPatClassHistory", "TransDate", true},
    {"tbQELPatClassHistoryDeletion", "TransDate", true},
    {"tbQELPatClassHistoryDeletion", "DeletedDate", true},
    {"tbQELNumberLog", "LogDate", true},
    {"tbQELQFS", "TransDate", true},
    {"tbQELAssessment", "AssessDate", true},
    {"tbQELERDailyCensus", "ReportDate", true},
    {"tbQELERDailyCensus", "AdmDate", true},
    {"tbQELERDailyCensus", "DcrDate", true},
    {"tbQELProgressNotes", "TransDate", true},
    {"tbQELProgressNotes", "EntryDate", true},
    {"tbQELProgressNotes", "PNDelDate", true},
    {"tbQELIntakeSheet", "InterviewDate", true},
    {"tbQELIntakeSheet", "ExpiryDate", false},
    {"tbQELIntakeSheet", "DateReferred", true},
    {"tbQELIntakeSheet", "BirthDate", true, true},
    {"tbQELPatientMonitoring", "TransDate", true},
    {"tbQELAssessmentToolRecord", "InterviewDate", true},
    {"tbQELExpensesList", "EntryDate", true},
    {"tbQELMonthlyExpenses", "LastUpdate", true},
    {"tbQELFamilyComposition", "BirthDate", true, true},
};

// "QEL" is the connection's default database: its tables go unqualified.
QString qualified(const QString& database, const QString& table)
{
    return database == QLatin1String("main") ? table : database + QLatin1String("..") + table;
}

// Every column the schema declares as a date, as "database..table.column".
QStringList schemaDateColumns(EmbeddedConnection& db)
{
    // Each entry reads "database..table.column", or "table.column" for main, the same form the
    // test builds from kDateColumns.
    QStringList out;
    sqlite3* h = db.handle();
    sqlite3_stmt* st = nullptr;
    // Joins every attached database to its tables and each table to its columns. temp and SQLite's
    // own sqlite_ tables are left out, and the declared type is lowered so DATETIME and datetime
    // both count; a text column holding dates is not found this way.
    const char* text = "SELECT d.name, m.name, p.name FROM pragma_database_list d "
                       "JOIN pragma_table_list m ON m.schema = d.name AND m.type = 'table' "
                       "JOIN pragma_table_info(m.name, d.name) p "
                       "WHERE d.name <> 'temp' AND m.name NOT LIKE 'sqlite%' "
                       "AND lower(p.type) IN ('date', 'datetime', 'smalldatetime', 'datetime2')";
    // On a failed prepare the error message is shown and st stays null, so the loop below does
    // nothing and the list comes back empty.
    EXPECT_EQ(sqlite3_prepare_v2(h, text, -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(h);
    // st is null after a failed prepare, which ends the loop at once.
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        // Reads column i of the current row; it must be used before the next step moves st on.
        auto column = [&](int i) { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i))); };
        out << qualified(column(0), column(1)) + QLatin1Char('.') + column(2);
    }
    sqlite3_finalize(st);
    return out;
}

// The values of an event column that lie after the moment, as text.
QStringList after(Connection& db, const DateColumn& c, const QDateTime& moment)
{
    // A text column's mm/dd/yyyy value is rearranged into yyyy-mm-dd so string order is date
    // order: "07/04/1990" becomes "1990-07-04". Such a column is compared at day precision only,
    // so a value on the moment's own day is never after it.
    const QString value = c.text ? QStringLiteral("substr(%1, 7, 4) || '-' || substr(%1, 1, 2) || '-' || substr(%1, 4, 2)")
                                       .arg(QLatin1String(c.column))
                                 : QLatin1String(c.column);
    // Returns at most the three latest offending values, newest first; a text column gets the
    // moment as a yyyy-MM-dd string, the others the QDateTime itself, bound by sql().
    Recordset rs = db.open(sql(QStringLiteral("SELECT %1 FROM %2 WHERE %3 > ? ORDER BY %1 DESC LIMIT 3")
                                   .arg(QLatin1String(c.column), QLatin1String(c.table), value),
                               {c.text ? moment.toString(QStringLiteral("yyyy-MM-dd")) : QVariant(moment)}));
    // An empty list means the column holds nothing after the moment.
    QStringList out;
    for (; !rs.eof(); rs.moveNext())
        out << rs.text(0);
    return out;
}

} // namespace

// First proves kDateColumns covers the schema, then generates the demo at five moments and checks
// every event column, and that the last day before each moment holds admissions.
TEST(DemoData, NothingIsDatedAfterTheMomentItWasMade)
{
    // Builds the names in the same "table.column" form that schemaDateColumns returns.
    QStringList listed;
    for (const DateColumn& c : kDateColumns)
        listed << QLatin1String(c.table) + QLatin1Char('.') + QLatin1String(c.column);
    // Compared case-insensitively because the schema may spell a table or column in another case
    // than the list.
    for (const QString& column : schemaDateColumns(*EmbeddedServer::empty()))
        EXPECT_TRUE(listed.contains(column, Qt::CaseInsensitive)) << column.toStdString() << " is not checked below";

    const QDate day = EmbeddedServer::today();
    const struct {
        QTime time;  // invalid: noon of the given day
        bool clock;  // no day given: the moment of the clock
    } moments[] = {{QTime(4, 32), false}, {QTime(0, 3), false}, {QTime(23, 58), false}, {QTime(), false}, {QTime(), true}};
    for (const auto& m : moments) {
        // A fresh copy of the demo options per moment.
        DemoOptions options = DemoOptions::demo();
        // An invalid QDate leaves the day to generation; the test then takes the current clock as
        // the moment.
        options.today = m.clock ? QDate() : day;
        // An invalid time is passed through as it is; the moment computed below then takes noon
        // for it.
        options.time = m.time;
        // One new server per moment, five generations in all.
        EmbeddedServer server(options);
        // In the clock case the moment is read after the server is built, so it is a little later
        // than generation; a later moment can only let more values through, never fail a correct
        // one.
        const QDateTime moment = m.clock ? QDateTime::currentDateTime()
                                         : QDateTime(day, m.time.isValid() ? m.time : QTime(12, 0));
        // Each failure below carries the moment it was checked against.
        SCOPED_TRACE(moment.toString(Qt::ISODate).toStdString());
        for (const DateColumn& c : kDateColumns) {
            // Validity ends are skipped: they may lie ahead of the moment.
            if (c.event) {
                // The offending values are joined so a failure lists them, up to three per column.
                EXPECT_EQ(after(server.db(), c, moment).join(QLatin1String(", ")), QString())
                    << c.table << "." << c.column;
            }
        }
        // the day's work is there: patients came in during the last day
        EXPECT_GT(server.db()
                      .open(sql(s("SELECT count(*) FROM PATIENT_DATA..tbPatient WHERE AdmDate > ?"), {moment.addDays(-1)}))
                      .value(0).toInt(),
                  0);
    }
}

// For every patient with an assessment-and-referral record, the master's class and discount expiry
// must be those of the patient's latest record.
TEST(DemoData, LatestRecordAgreesWithThePatientsClass)
{
    DemoOptions options = DemoOptions::demo();
    options.today = EmbeddedServer::today();
    // 04:32 lies outside the unit's working hours, so records dated that day must stop before it.
    options.time = QTime(4, 32);
    EmbeddedServer server(options);
    // The latest record is picked by AssessDate, ties going to the higher ARRNum, so two records
    // at one moment still give one. Only the first ten characters of each expiry are compared,
    // dropping the time, and NULL and blank are made equal by ISNULL and trim. Each disagreeing
    // patient becomes one text naming both sides.
    Recordset rs = server.db().open(sql(QStringLiteral(
        "SELECT M.HospNum || ': patient ' || ISNULL(M.QELClassification, '-') || ' to ' || ISNULL(substr(M.QELDiscountExpiry, 1, 10), '-') "
        "       || ', record ' || ISNULL(X.ClassCode, '-') || ' to ' || ISNULL(substr(X.ExpiryDate, 1, 10), '-') "
        "FROM PATIENT_DATA..tbMaster M "
        "JOIN tbQELAssessmentReferral X ON X.ARRNum = (SELECT Y.ARRNum FROM tbQELAssessmentReferral Y "
        "     WHERE Y.HospNum = M.HospNum ORDER BY Y.AssessDate DESC, Y.ARRNum DESC LIMIT 1) "
        "WHERE trim(ISNULL(M.QELClassification, '')) <> trim(ISNULL(X.ClassCode, '')) "
        "   OR ISNULL(substr(M.QELDiscountExpiry, 1, 10), '') <> ISNULL(substr(X.ExpiryDate, 1, 10), '') "
        "ORDER BY M.HospNum")));
    QStringList disagree;
    for (; !rs.eof(); rs.moveNext())
        disagree << rs.text(0);
    // All disagreements in one message, rather than one failure per patient.
    EXPECT_EQ(disagree.join(QLatin1String("; ")), QString());
    // Guards against a pass on too little: more than 50 distinct patients must have records for
    // the comparison to mean something.
    EXPECT_GT(number(server.db(), "SELECT count(DISTINCT HospNum) FROM tbQELAssessmentReferral"), 50);
}

namespace {

// A rule of the demo: the rows it is about (some must exist) and those that break it (none).
struct DemoRule {
    // The rule in words, printed with any failure of either count.
    const char* rule;
    // Counts the rows the rule is about; it must be above zero, or the rule would hold only
    // because there is nothing to judge.
    const char* all;
    // Counts the rows that break the rule; it must be zero.
    const char* wrong;
};

// Each rule finds rows to judge, and none of them breaks it; the demo users get their accounts first when
// asked, as on a first start.
void expectRulesHold(const DemoOptions& options, std::initializer_list<DemoRule> rules, bool withUsers = false)
{
    // A fresh server per call, so one rule list never sees another's data.
    EmbeddedServer server(options);
    Connection& db = server.db();
    // Accounts are created after generation, as on a first start; rules about log-ons and user
    // rights need them.
    if (withUsers)
        DemoUsers::create(db, QStringLiteral("pw"), 1000);
    // Both statements must return one integer row; a missing row reads as -1 and fails either
    // expectation.
    for (const DemoRule& r : rules) {
        EXPECT_GT(number(db, r.all), 0) << r.rule;
        EXPECT_EQ(number(db, r.wrong), 0) << r.rule;
    }
}

// The full demo on the pinned day at 04:32, a single moment; the checks spread over the day use
// the helpers further down.
void expectRules(std::initializer_list<DemoRule> rules)
{
    DemoOptions options = DemoOptions::demo();
    options.today = EmbeddedServer::today();
    options.time = QTime(4, 32);
    expectRulesHold(options, rules);
}

}  // namespace

TEST(DemoData, AgesFitWhatTheRecordsSay)
{
    // The student rule compares with a literal date rather than a visit date, so it depends on
    // expectRules pinning the day.
    expectRules({
        {"senior citizens are 60 or older",
         "SELECT count(*) FROM tbQELIntakeSheet S JOIN PATIENT_DATA..tbMaster M ON M.HospNum = S.HospNum "
         "WHERE S.SeniorCitizen = 1",
         "SELECT count(*) FROM tbQELIntakeSheet S JOIN PATIENT_DATA..tbMaster M ON M.HospNum = S.HospNum "
         "WHERE S.SeniorCitizen = 1 AND M.BirthDate > datetime(S.InterviewDate, '-60 years')"},
        {"students are of school age",
         "SELECT count(*) FROM PATIENT_DATA..tbMaster WHERE Occupation = 'STUDENT'",
         "SELECT count(*) FROM PATIENT_DATA..tbMaster WHERE Occupation = 'STUDENT' "
         "AND BirthDate > datetime('2024-06-15', '-5 years')"},
        {"students of a household are of school age",
         "SELECT count(*) FROM tbQELFamilyComposition WHERE Occupation = 'STUDENT'",
         "SELECT count(*) FROM tbQELFamilyComposition WHERE Occupation = 'STUDENT' AND CAST(Age AS INTEGER) < 5"},
        {"paediatric wards take children",
         "SELECT count(*) FROM PATIENT_DATA..tbPatient P JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = P.RoomID "
         "WHERE R.Description LIKE 'PEDIA%'",
         "SELECT count(*) FROM PATIENT_DATA..tbPatient P JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = P.RoomID "
         "JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum "
         "WHERE R.Description LIKE 'PEDIA%' AND M.BirthDate <= datetime(P.AdmDate, '-18 years')"},
    });
}

namespace {

// Every visit with its kind (I admission, O clinic, E emergency room) and the patient.
#define VISITS "(SELECT IdNum, AdmDate, DcrDate, 'I' AS Kind, NULL AS Clinic, AdmDiagnosis, NULL AS Complaint, HospNum " \
               "FROM PATIENT_DATA..tbPatient UNION ALL SELECT IdNum, AdmDate, DcrDate, OPDType, DepartmentID, " \
               "AdmDiagnosis, ChiefComplaint, HospNum FROM PATIENT_DATA..tbOutPatient)"
// The unit's case categories on its records and intake sheets, with the visit and the patient.
#define CATEGORIES "SELECT count(*) FROM (SELECT IDNum, CaseCategoryID AS Category FROM tbQELAssessmentReferral " \
                   "UNION ALL SELECT IDNum, CategoryID FROM tbQELIntakeSheet) R JOIN " VISITS " V ON V.IdNum = R.IDNum " \
                   "JOIN PATIENT_DATA..tbMaster M ON M.HospNum = V.HospNum "
// Whole years of age at the visit below a limit.
#define UNDER(years) "M.BirthDate > datetime(V.AdmDate, '-" #years " years')"
// What concerns pregnancy: the OB wards and clinic, deliveries and prenatal visits.
#define OBSTETRIC "SELECT count(*) FROM " VISITS " V JOIN PATIENT_DATA..tbMaster M ON M.HospNum = V.HospNum " \
                  "LEFT JOIN PATIENT_DATA..tbPatient P ON P.IdNum = V.IdNum " \
                  "LEFT JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = P.RoomID " \
                  "WHERE (R.Description LIKE 'OB%' OR V.Clinic = 'OPD-OB' OR V.AdmDiagnosis LIKE 'PREGNANCY%' " \
                  "OR V.Complaint = 'PRENATAL CHECK-UP') "
// A household member's birth date (mm/dd/yyyy) as the server's dates.
#define MEMBER_BIRTH "(substr(F.BirthDate, 7, 4) || '-' || substr(F.BirthDate, 1, 2) || '-' || substr(F.BirthDate, 4, 2))"
// Sums each patient's household income for the six listed classes, one row per patient with a
// recorded member; a patient without family rows is absent, so the band rule does not judge it.
#define HOUSEHOLDS "SELECT count(*) FROM (SELECT M.QELClassification AS Class, SUM(F.Income) AS Income " \
                   "FROM tbQELFamilyComposition F JOIN PATIENT_DATA..tbMaster M ON M.HospNum = F.HospNum " \
                   "WHERE M.QELClassification IN ('A', 'B', 'C1', 'C2', 'C3', 'D') GROUP BY F.HospNum) H "

}  // namespace

// Each CATEGORIES rule counts records and intake sheets joined to their visit and patient. UNDER
// stringises its number, so UNDER(60) becomes "M.BirthDate > datetime(V.AdmDate, '-60 years')":
// younger than 60 at the visit.
TEST(DemoData, ReadsAsAHospitalsDayWould)
{
    // Several wrong queries rely on AND binding tighter than OR: in the internal-medicine rule,
    // category 11 and not under 60 stands on its own after the OR. The clinic-hours rule compares
    // characters 12 to 16, the hour and minute, as text, and strftime('%w') gives '0' for Sunday
    // and '6' for Saturday.
    expectRules({
        {"the senior citizens' case category is for patients of 60 and older",
         CATEGORIES "WHERE R.Category = '09'", CATEGORIES "WHERE R.Category = '09' AND " UNDER(60)},
        {"the paediatric case category is for children",
         CATEGORIES "WHERE R.Category = '02'", CATEGORIES "WHERE R.Category = '02' AND NOT " UNDER(18)},
        {"internal medicine, haemodialysis and solo parents are adults' case categories, solo parents under 60",
         CATEGORIES "WHERE R.Category IN ('01', '03', '11')",
         CATEGORIES "WHERE R.Category IN ('01', '03', '11') AND " UNDER(18) " OR R.Category = '11' AND NOT " UNDER(60)},
        {"the obstetric case category is for women of 15 to 49",
         CATEGORIES "WHERE R.Category = '04'",
         CATEGORIES "WHERE R.Category = '04' AND (M.Sex <> 'F' OR " UNDER(15) " OR NOT " UNDER(50) ")"},
        {"the out-patient and emergency categories belong to clinic and ER visits",
         CATEGORIES "WHERE R.Category IN ('07', '08')",
         CATEGORIES "WHERE R.Category = '07' AND V.Kind <> 'O' OR R.Category = '08' AND V.Kind <> 'E'"},
        {"OB wards, the OB clinic, deliveries and prenatal visits are for women of 15 to 49", OBSTETRIC,
         OBSTETRIC "AND (M.Sex <> 'F' OR " UNDER(15) " OR NOT " UNDER(50) ")"},
        {"adults' diagnoses are for adults",
         "SELECT count(*) FROM " VISITS " V WHERE V.AdmDiagnosis IN ('HYPERTENSIVE URGENCY', "
         "'TYPE 2 DIABETES MELLITUS, UNCONTROLLED', 'CHRONIC KIDNEY DISEASE', 'CEREBROVASCULAR ACCIDENT', "
         "'CONGESTIVE HEART FAILURE')",
         "SELECT count(*) FROM " VISITS " V JOIN PATIENT_DATA..tbMaster M ON M.HospNum = V.HospNum "
         "WHERE V.AdmDiagnosis IN ('HYPERTENSIVE URGENCY', 'TYPE 2 DIABETES MELLITUS, UNCONTROLLED', "
         "'CHRONIC KIDNEY DISEASE', 'CEREBROVASCULAR ACCIDENT', 'CONGESTIVE HEART FAILURE') AND " UNDER(18)},
        {"the paediatric clinic sees children, internal medicine adults",
         "SELECT count(*) FROM PATIENT_DATA..tbOutPatient WHERE DepartmentID IN ('OPD-PED', 'OPD-IM')",
         "SELECT count(*) FROM " VISITS " V JOIN PATIENT_DATA..tbMaster M ON M.HospNum = V.HospNum "
         "WHERE V.Clinic = 'OPD-PED' AND NOT " UNDER(18) " OR V.Clinic = 'OPD-IM' AND " UNDER(18)},
        {"clinics see patients on weekdays from 07:00 to 17:00 and on Saturday mornings",
         "SELECT count(*) FROM PATIENT_DATA..tbOutPatient WHERE OPDType = 'O'",
         "SELECT count(*) FROM PATIENT_DATA..tbOutPatient WHERE OPDType = 'O' AND (strftime('%w', AdmDate) = '0' "
         "OR substr(AdmDate, 12, 5) < '07:00' OR substr(AdmDate, 12, 5) >= '17:00' "
         "OR strftime('%w', AdmDate) = '6' AND substr(AdmDate, 12, 5) >= '12:00')"},
        {"bill lines lie within the stay, payments before the patient leaves",
         "SELECT (SELECT count(*) FROM BILLING..tbBillDailyBill) + (SELECT count(*) FROM BILLING..tbBillOPDailyOut)",
         "SELECT count(*) FROM (SELECT IdNum, TransDate FROM BILLING..tbBillDailyBill UNION ALL "
         "SELECT IdNum, TransDate FROM BILLING..tbBillOPDailyOut) B JOIN " VISITS " V ON V.IdNum = B.IdNum "
         "WHERE B.TransDate < V.AdmDate OR B.TransDate > V.DcrDate"},
        {"a class given by a record lasts at least to the day of its assessment",
         "SELECT count(*) FROM tbQELAssessmentReferral WHERE ExpiryDate IS NOT NULL",
         "SELECT count(*) FROM tbQELAssessmentReferral WHERE date(ExpiryDate) < date(AssessDate)"},
        {"a patient is registered by the first visit",
         "SELECT count(*) FROM PATIENT_DATA..tbMaster",
         "SELECT count(*) FROM PATIENT_DATA..tbMaster M WHERE M.DateRegistered > "
         "(SELECT MIN(V.AdmDate) FROM " VISITS " V WHERE V.HospNum = M.HospNum)"},
        {"remarks speak of seniors and the elderly for patients of 60 and older",
         "SELECT (SELECT count(*) FROM tbQELAssessmentReferral WHERE Remarks LIKE 'Senior citizen%') + "
         "(SELECT count(*) FROM tbQELAssessment WHERE txtSWAssesment LIKE 'Elderly%')",
         "SELECT count(*) FROM (SELECT HospNum, AssessDate FROM tbQELAssessmentReferral WHERE Remarks LIKE 'Senior citizen%' "
         "UNION ALL SELECT HospNum, AssessDate FROM tbQELAssessment WHERE txtSWAssesment LIKE 'Elderly%') A "
         "JOIN PATIENT_DATA..tbMaster M ON M.HospNum = A.HospNum WHERE M.BirthDate > datetime(A.AssessDate, '-60 years')"},
        {"a patient's parents are 15 years older and children 15 years younger",
         "SELECT count(*) FROM tbQELFamilyComposition WHERE Relationship IN ('MOTHER', 'FATHER', 'PARENT', 'SON', "
         "'DAUGHTER', 'CHILD')",
         "SELECT count(*) FROM tbQELFamilyComposition F JOIN PATIENT_DATA..tbMaster M ON M.HospNum = F.HospNum "
         "WHERE F.Relationship IN ('MOTHER', 'FATHER', 'PARENT') AND " MEMBER_BIRTH " > date(M.BirthDate, '-15 years') "
         "OR F.Relationship IN ('SON', 'DAUGHTER', 'CHILD') AND " MEMBER_BIRTH " < date(M.BirthDate, '+15 years')"},
        {"the assessment tool's class says what the patient's class says",
         "SELECT count(*) FROM tbQELAssessmentToolRecord WHERE ClassCode <> ''",
         "SELECT count(*) FROM tbQELAssessmentToolRecord T JOIN PATIENT_DATA..tbMaster M ON M.HospNum = T.HospNum "
         "WHERE T.ClassCode <> '' AND T.ClassCode <> CASE TRIM(M.QELClassification) WHEN 'D' THEN '08' WHEN 'C1' THEN '01' "
         "WHEN 'C2' THEN '02' WHEN 'C3' THEN '03' WHEN 'A' THEN '09' WHEN 'B' THEN '09' ELSE '' END"},
        {"a household's monthly income lies in its class's bands",
         HOUSEHOLDS,
         HOUSEHOLDS "WHERE H.Class = 'A' AND H.Income <= 30000 OR H.Class = 'B' AND H.Income NOT BETWEEN 20001 AND 50000 "
         "OR H.Class = 'C1' AND H.Income NOT BETWEEN 12001 AND 30000 OR H.Class = 'C2' AND H.Income NOT BETWEEN 8001 AND 20000 "
         "OR H.Class = 'C3' AND H.Income NOT BETWEEN 5001 AND 12000 OR H.Class = 'D' AND H.Income > 8000"},
    });
}

namespace {

// Every admission's and visit's patient and time; the ER visits that ended in death.
#define STAYS "(SELECT IdNum, HospNum, AdmDate, DcrDate FROM PATIENT_DATA..tbPatient UNION ALL " \
              "SELECT IdNum, HospNum, AdmDate, DcrDate FROM PATIENT_DATA..tbOutPatient)"
// The discharge moment of these visits is the moment of death the rules compare against.
#define DEATHS "(SELECT IdNum, HospNum, DcrDate AS Died FROM PATIENT_DATA..tbOutPatient WHERE Disposition = '5')"
// Both bill tables' lines with visit, patient and moment, so payments can be compared with a
// death.
#define BILL_LINES "(SELECT IdNum, HospNum, TransDate FROM BILLING..tbBillDailyBill UNION ALL " \
                   "SELECT IdNum, HospNum, TransDate FROM BILLING..tbBillOPDailyOut)"
// Two stays of one patient, B beginning after A (or with it).
#define TWO_STAYS "SELECT count(*) FROM " STAYS " A JOIN " STAYS " B ON B.HospNum = A.HospNum AND B.IdNum <> A.IdNum " \
                  "AND (B.AdmDate > A.AdmDate OR B.AdmDate = A.AdmDate AND B.IdNum > A.IdNum) "
// The interview that last stored a patient's household: the unit's interviews, intake sheets and tool records.
// A child nobody interviewed has its household told by its records, as of the last.
#define INTERVIEWED "(SELECT HospNum, MAX(At) AS At FROM (SELECT HospNum, AssessDate AS At FROM tbQELAssessment " \
                    "UNION ALL SELECT HospNum, InterviewDate FROM tbQELIntakeSheet UNION ALL " \
                    "SELECT HospNum, InterviewDate FROM tbQELAssessmentToolRecord) GROUP BY HospNum " \
                    "UNION ALL SELECT HospNum, MAX(AssessDate) FROM tbQELAssessmentReferral WHERE HospNum NOT IN " \
                    "(SELECT HospNum FROM tbQELAssessment UNION SELECT HospNum FROM tbQELIntakeSheet " \
                    " UNION SELECT HospNum FROM tbQELAssessmentToolRecord) GROUP BY HospNum)"
// Whole years from a member's birth date (mm/dd/yyyy) to the interview.
#define MEMBER_AGE "(CAST(strftime('%Y', I.At) AS INTEGER) - CAST(substr(F.BirthDate, 7, 4) AS INTEGER) " \
                   "- (strftime('%m-%d', I.At) < substr(F.BirthDate, 1, 2) || '-' || substr(F.BirthDate, 4, 2)))"
// The moment of the latest stay's beginning: the demo's "now", near enough.
#define LATEST "(SELECT MAX(AdmDate) FROM " STAYS ")"
// A patient's civil status as the intake sheet shows it.
#define SHEET_CIVIL "CASE M.CivilStatus WHEN 'S' THEN 'SINGLE' WHEN 'M' THEN 'MARRIED' WHEN 'W' THEN 'WIDOW' " \
                    "WHEN 'X' THEN 'SEPARATED' ELSE 'CHILD' END"
// Statuses that count as paid work; EARNERS and several rules test membership with IN.
#define JOBS "('PERMANENT', 'CONTRACTUAL', 'SELF-EMPLOYED')"
// Brothers and sisters of one household and their birth days: a patient's children (Kin C), a
// patient's brothers and sisters and the patient (Kin S).
#define SIBLINGS "(SELECT F.HospNum, " MEMBER_BIRTH " AS Born, CASE WHEN F.Relationship IN ('SON', 'DAUGHTER', 'CHILD') " \
                 "THEN 'C' ELSE 'S' END AS Kin FROM tbQELFamilyComposition F WHERE F.Relationship IN ('SON', 'DAUGHTER', " \
                 "'CHILD', 'BROTHER', 'SISTER', 'SIBLING') UNION ALL SELECT HospNum, date(BirthDate), 'S' FROM PATIENT_DATA..tbMaster)"
// Every first name of a household: the members' and the patient's.
#define FIRST_NAMES "(SELECT F.HospNum, substr(F.MemberName, 1, length(F.MemberName) - length(M.LastName) - 1) AS First, 1 AS Member " \
                    "FROM tbQELFamilyComposition F JOIN PATIENT_DATA..tbMaster M ON M.HospNum = F.HospNum UNION ALL " \
                    "SELECT HospNum, FirstName, 0 FROM PATIENT_DATA..tbMaster WHERE HospNum IN (SELECT HospNum FROM tbQELFamilyComposition))"
// Schooling and age (whole years): household members, and patients on their intake sheets and tool records.
#define SCHOOLING "(SELECT Education, CAST(Age AS INTEGER) AS Age FROM tbQELFamilyComposition UNION ALL " \
                  "SELECT S.Education, CAST(strftime('%Y', S.At) AS INTEGER) - CAST(strftime('%Y', M.BirthDate) AS INTEGER) " \
                  "- (strftime('%m-%d', S.At) < strftime('%m-%d', M.BirthDate)) FROM (SELECT HospNum, Education, InterviewDate AS At " \
                  "FROM tbQELIntakeSheet UNION ALL SELECT HospNum, Education, InterviewDate FROM tbQELAssessmentToolRecord) S " \
                  "JOIN PATIENT_DATA..tbMaster M ON M.HospNum = S.HospNum WHERE S.Education <> '')"
// Values picked from a list and the list, as "value NOT IN (list)", compared in their case.
#define LOOKUPS "(SELECT Education COLLATE BINARY NOT IN (SELECT EducationalAttainmentName FROM tbQELEducationalAttainmentList " \
                "WHERE Status = 'A') AS Off FROM " SCHOOLING " UNION ALL SELECT CivilStatus COLLATE BINARY NOT IN ('CHILD', 'SINGLE', " \
                "'MARRIED', 'DIVORCED', 'WIDOW', 'SEPARATED', 'ANNULLED', 'COMMON LAW') FROM tbQELIntakeSheet UNION ALL " \
                "SELECT CivilStatus COLLATE BINARY NOT IN ('CHILD', 'SINGLE', 'MARRIED', 'DIVORCED', 'WIDOW', 'WIDOWER', 'SEPARATED', " \
                "'ANNULLED', 'COMMON LAW', 'WIDOWED', 'SEPARATED-LEGAL', 'SEPARATED-INFACT', 'LIVE-IN') FROM tbQELFamilyComposition " \
                "UNION ALL SELECT Gender COLLATE BINARY NOT IN ('MALE', 'FEMALE', 'LGBTQIA+') FROM tbQELAssessmentToolRecord " \
                "WHERE Gender <> '' UNION ALL SELECT LivingType COLLATE BINARY NOT IN ('OWNED', 'SHARED', 'RENT', " \
                "'INSTITUTIONALIZED', 'HOMELESS') FROM tbQELAssessmentToolRecord WHERE LivingType <> '' UNION ALL " \
                "SELECT TypeHouseAndLot COLLATE BINARY NOT IN ('Owned', 'Rented') OR TypeLightSource COLLATE BINARY NOT IN " \
                "('Electricity', 'Kerosene', 'Candle') OR TypeWaterSource COLLATE BINARY NOT IN ('Owned', 'Public', 'Artesian Well', " \
                "'Water District') FROM tbQELExpensesList UNION ALL SELECT ReferralType COLLATE BINARY NOT IN (SELECT ReferralTypeName " \
                "FROM tbQELReferralSourceType WHERE Status = 'A') FROM tBQELPatientReferral UNION ALL SELECT ReferringParty " \
                "COLLATE BINARY NOT IN (SELECT ReferringParty FROM tbQELReferringParty) OR Category COLLATE BINARY NOT IN " \
                "(SELECT Category FROM tbQELCaseCategory) FROM tbQELIntakeSheet)"
// The case numbers in use, with their year and count.
#define CASE_NUMBERS "(SELECT CAST(substr(N, 1, 4) AS INTEGER) AS CaseYear, MAX(CAST(substr(N, 5) AS INTEGER)) AS Last " \
                     "FROM (SELECT QELNum AS N FROM PATIENT_DATA..tbMaster UNION SELECT QELNumber FROM tbQELIntakeSheet " \
                     "UNION SELECT QELNumber FROM tbQELAssessmentToolRecord UNION SELECT QELNum FROM tbQELAssessmentReferral) " \
                     "WHERE N GLOB '[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]' GROUP BY substr(N, 1, 4))"
// A class's rates as a percent text, the way the summaries write them.
#define PERCENT(x) "printf('%g%%', " x " * 100)"
// Pairs each classification scheme with its class rows; the classes rule appends its own WHERE
// right after the trailing space.
#define CLASSES "SELECT S.Type FROM tbQELClassificationScheme S JOIN tbQELClassification C ON C.SchemeType = S.Type "

// A visit's complaint and diagnosis as its records hold them: an admission's history, a visit's own.
#define VISIT_SAYS "(SELECT P.IdNum, H.ChiefComplaint AS Complaint, P.AdmDiagnosis AS Diagnosis FROM PATIENT_DATA..tbPatient P " \
                   "LEFT JOIN PATIENT_DATA..tbPatientHistory H ON H.IdNum = P.IdNum UNION ALL " \
                   "SELECT IdNum, ChiefComplaint, AdmDiagnosis FROM PATIENT_DATA..tbOutPatient)"
// The PhilHealth numbers shown for a patient: the intake sheet's and the tool's.
#define PHILHEALTH "(SELECT HospNum, IFNULL(Philhealth, '') AS PIN FROM tbQELIntakeSheet UNION ALL " \
                   "SELECT HospNum, IFNULL(PHICPIN, '') FROM tbQELAssessmentToolRecord)"
// What was done for a stay, with the stay's diagnosis: the admission's history, the intake sheet, the tool.
#define TREATMENTS "(SELECT P.AdmDiagnosis AS Diagnosis, H.Procedures AS Treatment FROM PATIENT_DATA..tbPatientHistory H " \
                   "JOIN PATIENT_DATA..tbPatient P ON P.IdNum = H.IdNum WHERE IFNULL(H.Procedures, '') <> '' UNION ALL " \
                   "SELECT V.Diagnosis, S.Treatment FROM tbQELIntakeSheet S JOIN " VISIT_SAYS " V ON V.IdNum = S.IDNum " \
                   "WHERE IFNULL(S.Treatment, '') <> '' UNION ALL SELECT V.Diagnosis, T.PresentTreatmentPlan " \
                   "FROM tbQELAssessmentToolRecord T JOIN " VISIT_SAYS " V ON V.IdNum = T.IDNum " \
                   "WHERE IFNULL(T.PresentTreatmentPlan, '') <> '')"
// Care that belongs to some illnesses only: a treatment naming it fits one of them.
#define CARE(word, illness) "SELECT '%" word "%' AS Word, '%" illness "%' AS Fits"
// Each row pairs a treatment word with a diagnosis it fits, both as LIKE patterns, and a word may
// have several rows. The treatments rule counts a treatment matching a word whose diagnosis
// matches none of that word's patterns: "antibiotic" on pneumonia passes, "dialysis" on dengue
// fails. A treatment matching no word is never judged.
#define CARES "(" CARE("antibiotic", "PNEUMONIA") " UNION ALL " CARE("antibiotic", "URINARY") " UNION ALL " \
              CARE("antibiotic", "LEPTOSPIROSIS") " UNION ALL " CARE("antibiotic", "APPENDICITIS") " UNION ALL " \
              CARE("nebuli", "PNEUMONIA") " UNION ALL " CARE("nebuli", "ASTHMA") " UNION ALL " \
              CARE("oxygen", "PNEUMONIA") " UNION ALL " CARE("oxygen", "ASTHMA") " UNION ALL " \
              CARE("oxygen", "HEART FAILURE") " UNION ALL " CARE("insulin", "DIABETES") " UNION ALL " \
              CARE("diabetic", "DIABETES") " UNION ALL " CARE("dialysis", "KIDNEY") " UNION ALL " \
              CARE("dressing", "WOUND") " UNION ALL " CARE("dressing", "APPENDICITIS") " UNION ALL " \
              CARE("dressing", "FRACTURE") " UNION ALL " CARE("sutur", "WOUND") " UNION ALL " \
              CARE("anti-TB", "TUBERCULOSIS") " UNION ALL " CARE("rabies", "BITE") " UNION ALL " \
              CARE("platelet count", "DENGUE") " UNION ALL " CARE("oxytocin", "IN LABOR") " UNION ALL " \
              CARE("prenatal", "PREGNANCY") " UNION ALL " CARE("lithotripsy", "LITHIASIS") " UNION ALL " \
              CARE("appendectomy", "APPENDICITIS") " UNION ALL " CARE("immobilis", "FRACTURE") " UNION ALL " \
              CARE("antihypertensive", "HYPERTENSI") " UNION ALL " CARE("antihypertensive", "CEREBROVASCULAR") " UNION ALL " \
              CARE("diuretic", "HEART FAILURE") " UNION ALL " CARE("diuretic", "KIDNEY") ")"
// What the unit wrote of a family, with the patient's work and the household's earning members and size.
#define REMARKS "(SELECT HospNum, txtSWAssesment AS Said FROM tbQELAssessment UNION ALL " \
                "SELECT HospNum, Remarks FROM tbQELAssessmentReferral)"
// Works is 1 when the patient's status is a job, IFNULL making a missing status 0; Others counts
// members with income; Size is the patient plus every member. A patient at work with two earning
// members gives Works 1, Others 2, Size 3.
#define EARNERS "(SELECT M.HospNum, IFNULL(M.PatientStatus IN " JOBS ", 0) AS Works, (SELECT count(*) " \
                "FROM tbQELFamilyComposition F WHERE F.HospNum = M.HospNum AND F.Income > 0) AS Others, " \
                "1 + (SELECT count(*) FROM tbQELFamilyComposition F WHERE F.HospNum = M.HospNum) AS Size " \
                "FROM PATIENT_DATA..tbMaster M)"
// One row pairing a number with its word; #n stringises the number.
#define NUMBER(n, word) "SELECT " #n " AS n, '" word "' AS Word"
// One to six as words: a remark saying "of four" is checked against Size 4, while a number word
// outside the list is not checked.
#define NUMBERS "(" NUMBER(1, "one") " UNION ALL " NUMBER(2, "two") " UNION ALL " NUMBER(3, "three") " UNION ALL " \
                NUMBER(4, "four") " UNION ALL " NUMBER(5, "five") " UNION ALL " NUMBER(6, "six") ")"
// The relations counted as parents.
#define PARENTS "('MOTHER', 'FATHER', 'PARENT')"

// The demo a fresh data folder gets (made now), and the same made just after
// midnight, before the unit opens and just before midnight (the unit's morning
// yesterday's, then today's).
QList<DemoOptions> demoDayMoments()
{
    // The first entry keeps demo()'s own day and time, so it is made now; the three others pin
    // today.
    QList<DemoOptions> servers = {DemoOptions::demo()};
    // Times at the edges of the day, where data dated that day has least room before the moment.
    for (const QTime& time : {QTime(0, 3), QTime(6, 30), QTime(23, 58)}) {
        DemoOptions o = DemoOptions::demo();
        o.today = EmbeddedServer::today();
        o.time = time;
        servers.append(o);
    }
    return servers;
}

// What one screen shows does not contradict another: the demo at the moments
// of its day, and the tests' small hospital.
void expectNothingContradicts(std::initializer_list<DemoRule> rules)
{
    // Four demo moments plus the tests' small default hospital, five servers in all.
    QList<DemoOptions> servers = demoDayMoments();
    servers.append(EmbeddedServer::defaultOptions());
    for (const DemoOptions& options : servers) {
        // Each failure is labelled with the patient count and the time made, or "now" when no time
        // was given.
        SCOPED_TRACE(QStringLiteral("%1 patients, made %2").arg(options.patients)
                         .arg(options.time.isValid() ? options.time.toString() : QStringLiteral("now")).toStdString());
        // Generated without user accounts; rules about accounts belong to expectEveryDemoDayHolds.
        expectRulesHold(options, rules);
    }
}

}  // namespace

namespace {

// A patient's age in whole years at a moment.
#define AGE_AT(at) "(CAST(strftime('%Y', " at ") AS INTEGER) - CAST(strftime('%Y', M.BirthDate) AS INTEGER) " \
                   "- (strftime('%m-%d', " at ") < strftime('%m-%d', M.BirthDate)))"
// A progress note with the patient's civil status and age at what it tells of, and its stay's kind and end.
#define NOTES "(SELECT N.*, M.CivilStatus AS Civil, " AGE_AT("N.TransDate") " AS Age, V.Kind, V.DcrDate AS Ended " \
              "FROM tbQELProgressNotes N JOIN PATIENT_DATA..tbMaster M ON M.HospNum = N.HospNum " \
              "JOIN (SELECT IdNum, DcrDate, 'I' AS Kind FROM PATIENT_DATA..tbPatient UNION ALL " \
              "      SELECT IdNum, DcrDate, OPDType FROM PATIENT_DATA..tbOutPatient) V ON V.IdNum = N.IDNum)"
// The unit's own work and the moment it is dated: records, interviews, tool interviews, notes told and typed
// and revoked, case histories, class changes, cleared discharge notices, the discount log, the counterpart
// billing entered and the accounts' partitions (an intake sheet keeps a day only).
#define UNIT_WORK "(SELECT AssessDate AS At FROM tbQELAssessmentReferral UNION ALL " \
                  "SELECT AssessDate FROM tbQELAssessment UNION ALL SELECT InterviewDate FROM tbQELAssessmentToolRecord " \
                  "UNION ALL SELECT TransDate FROM tbQELProgressNotes UNION ALL SELECT EntryDate FROM tbQELProgressNotes " \
                  "UNION ALL SELECT PNDelDate FROM tbQELProgressNotes WHERE PNDelDate IS NOT NULL UNION ALL " \
                  "SELECT UpdatedDate FROM tbQELCaseHistory UNION ALL SELECT TransDate FROM tbQELPatClassHistory " \
                  "UNION ALL SELECT ClearDate FROM tbQELDischargeNotice WHERE ClearDate IS NOT NULL " \
                  "UNION ALL SELECT TransDate FROM tbQELQFS UNION ALL SELECT TransDate FROM tbQELPatientMonitoring " \
                  "UNION ALL SELECT TransDate FROM BILLING..tbParsPartition UNION ALL " \
                  "SELECT TransDate FROM BILLING..tbParsProfFee UNION ALL SELECT TransDate FROM BILLING..tbparsledger)"

// The latest class-history entry of each admission (key IDNum) or patient (key HospNum).
#define LATEST_CLASS(key) "(SELECT H.* FROM tbQELPatClassHistory H WHERE H.HistoryID = (SELECT G.HistoryID " \
                          "FROM tbQELPatClassHistory G WHERE G." key " = H." key " " \
                          "ORDER BY G.TransDate DESC, G.HistoryID DESC LIMIT 1))"

// An admission's or visit's patient, time and diagnosis, with its kind (I, O clinic, E emergency room).
#define DIAGNOSED "(SELECT IdNum, HospNum, AdmDate, AdmDiagnosis, 'I' AS Kind, NULL AS Clinic, NULL AS Complaint " \
                  "FROM PATIENT_DATA..tbPatient UNION ALL SELECT IdNum, HospNum, AdmDate, AdmDiagnosis, OPDType, " \
                  "DepartmentID, ChiefComplaint FROM PATIENT_DATA..tbOutPatient)"
// Every admission and visit with its attending doctor.
#define DOCTORED "(SELECT IdNum, HospNum, AdmDate, DoctorID FROM PATIENT_DATA..tbPatient UNION ALL " \
                 "SELECT IdNum, HospNum, AdmDate, DoctorID FROM PATIENT_DATA..tbOutPatient)"
// The same with the diagnosis, and with the attending doctor's specialization and the patient's birth date.
#define ATTENDED "(SELECT IdNum, HospNum, AdmDate, AdmDiagnosis, DoctorID FROM PATIENT_DATA..tbPatient UNION ALL " \
                 "SELECT IdNum, HospNum, AdmDate, AdmDiagnosis, DoctorID FROM PATIENT_DATA..tbOutPatient)"
// Admissions and visits joined to their patient and the attending doctor's row; a visit whose
// doctor is missing from tbCoDoctor drops out of both counts.
#define ATTENDING "SELECT count(*) FROM " ATTENDED " V JOIN PATIENT_DATA..tbMaster M ON M.HospNum = V.HospNum " \
                  "JOIN BUILD_FILE..tbCoDoctor D ON D.DoctorID = V.DoctorID "
// Diagnoses by what they are: operated or sewn, bones and joints, the womb and pregnancy.
#define SURGICAL_CASE(d) "(" d " LIKE '%APPENDICITIS%' OR " d " LIKE '%LITHIASIS%' OR " d " LIKE '%WOUND%' OR " \
                         d " LIKE '%BITE%' OR " d " LIKE '%HERNIA%')"
// Each case macro takes the diagnosis column's text and repeats it in every LIKE; FRACTURE must
// begin the diagnosis while the other words may appear anywhere in it.
#define BONE_CASE(d) "(" d " LIKE 'FRACTURE%' OR " d " LIKE '%ARTHRITIS%' OR " d " LIKE '%BACK PAIN%' OR " \
                     d " LIKE '%SPRAIN%')"
// PREGNANCY must begin the diagnosis; MYOMA may appear anywhere.
#define WOMB_CASE(d) "(" d " LIKE 'PREGNANCY%' OR " d " LIKE '%MYOMA%')"
// Every bill line with its moment and its patient.
#define BILLED "(SELECT IdNum, HospNum, TransDate, RevenueID, ItemID, Amount, DrCr, RefNum FROM BILLING..tbBillDailyBill " \
               "UNION ALL SELECT IdNum, HospNum, TransDate, RevenueID, ItemID, Amount, DrCr, RefNum " \
               "FROM BILLING..tbBillOPDailyOut)"
// What each admission's or visit's bill still owes, as the statement of account reckons it: its charges
// less its credits (the unit's discount, a line's discount, CDF and cash payments), what PHIC covers and
// the HMOs' shares.
#define OWED "(SELECT V.IdNum, V.Kind, V.DcrDate, " \
             "ISNULL((SELECT SUM(CASE WHEN B.DrCr = 'C' THEN -ABS(B.Amount) ELSE B.Amount END) FROM " BILLED " B " \
             "        WHERE B.IdNum = V.IdNum), 0) " \
             "- ISNULL((SELECT SUM(C.CoveredAmount) FROM BILLING..tbBillPHICCoverage C WHERE C.IdNum = V.IdNum), 0) " \
             "- ISNULL((SELECT SUM(H.HMO) FROM BILLING..tbBillHMOShare H WHERE H.IdNum = V.IdNum), 0) AS Due " \
             "FROM (SELECT IdNum, DcrDate, 'I' AS Kind FROM PATIENT_DATA..tbPatient UNION ALL " \
             "      SELECT IdNum, DcrDate, OPDType FROM PATIENT_DATA..tbOutPatient) V)"
// Every bill line, in-patient or not.
#define CHARGES "(SELECT IdNum, RevenueID, ItemID, Amount, RefNum FROM BILLING..tbBillDailyBill UNION ALL " \
                "SELECT IdNum, RevenueID, ItemID, Amount, RefNum FROM BILLING..tbBillOPDailyOut)"
// An ER visit of the admission's patient that ends as the admission begins.
#define ER_BEFORE(admission) "SELECT 1 FROM PATIENT_DATA..tbOutPatient O WHERE O.HospNum = " admission ".HospNum " \
                             "AND O.OPDType = 'E' AND O.DcrDate = " admission ".AdmDate"
// The unit's records of a stay, with the moment each is dated (an intake sheet keeps a day only).
#define UNIT_RECORDS "(SELECT IDNum, InterviewDate AS At, 1 AS DayOnly FROM tbQELIntakeSheet UNION ALL " \
                     "SELECT IdNum, AssessDate, 0 FROM tbQELAssessment UNION ALL " \
                     "SELECT IDNum, AssessDate, 0 FROM tbQELAssessmentReferral UNION ALL " \
                     "SELECT IDNum, InterviewDate, 0 FROM tbQELAssessmentToolRecord UNION ALL " \
                     "SELECT IDNum, TransDate, 0 FROM tbQELProgressNotes UNION ALL " \
                     "SELECT IDNum, UpdatedDate, 0 FROM tbQELCaseHistory)"
// A diagnosis as written, and the same without its punctuation and spacing.
#define SPELLINGS "(SELECT D, replace(replace(replace(replace(D, '-', ''), ' ', ''), ',', ''), '.', '') AS Bare " \
                  "FROM (SELECT AdmDiagnosis AS D FROM PATIENT_DATA..tbPatient UNION " \
                  "SELECT AdmDiagnosis FROM PATIENT_DATA..tbOutPatient UNION " \
                  "SELECT AdmittingDiagnosis FROM PATIENT_DATA..tbPatientHistory UNION " \
                  "SELECT AdmDiagnosis FROM PATIENT_DATA..tbOutPatientHistory UNION " \
                  "SELECT Diagnosis FROM tbQELIntakeSheet UNION SELECT ATMedDataAdmDiag FROM tbQELAssessmentToolRecord) " \
                  "WHERE ISNULL(D, '') <> '')"
// A department's charges on an in-patient bill, the unit's discount on them and the adjustments of their lines.
#define CREDITED "(SELECT C.IdNum, C.RevenueID, C.Charged, " \
                 "ISNULL((SELECT -SUM(Q.Amount) FROM BILLING..tbBillDailyBill Q WHERE Q.IdNum = C.IdNum " \
                 "        AND Q.RevenueID = 'QF' AND Q.ItemID = C.RevenueID), 0) AS Discount, " \
                 "ISNULL((SELECT SUM(A.Payment + A.Discount) FROM BILLING..tbBillLineAdjustment A " \
                 "        WHERE A.IdNum = C.IdNum AND A.RevenueID = C.RevenueID), 0) AS Adjusted " \
                 "FROM (SELECT IdNum, RevenueID, SUM(Amount) AS Charged FROM BILLING..tbBillDailyBill WHERE DrCr = 'D' " \
                 "      GROUP BY IdNum, RevenueID) C)"
// Who saved the unit's records, its discharge clearances, sponsors' funds and partitions.
#define SAVERS "(SELECT UserID AS U FROM tbQELAssessmentReferral UNION ALL SELECT WorkerCode FROM tbQELAssessmentReferral " \
               "UNION ALL SELECT UpdatedBy FROM tbQELCaseHistory UNION ALL SELECT UserID FROM tbQELPatClassHistory " \
               "UNION ALL SELECT UserID FROM tbQELProgressNotes UNION ALL SELECT UserID FROM tbQELIntakeSheet " \
               "UNION ALL SELECT UserID FROM tbQELAssessmentToolRecord UNION ALL SELECT UserId FROM tbQELDischargeNotice " \
               "UNION ALL SELECT UserID FROM tbQELQFS UNION ALL SELECT UserID FROM tbQELPatientMonitoring " \
               "UNION ALL SELECT UserID FROM BILLING..tbParsCDFAllocation UNION ALL SELECT UserID FROM BILLING..tbParsPartition " \
               "UNION ALL SELECT UserID FROM BILLING..tbParsProfFee)"
// The unit's records of clinic (O) or ER (E) visits and their moments (an intake sheet keeps a day only).
#define VISIT_RECORDS(type) "(SELECT R.* FROM (SELECT IDNum, InterviewDate AS At, 1 AS DayOnly FROM tbQELIntakeSheet " \
                            "UNION ALL SELECT IdNum, AssessDate, 0 FROM tbQELAssessment UNION ALL " \
                            "SELECT IDNum, AssessDate, 0 FROM tbQELAssessmentReferral UNION ALL " \
                            "SELECT IDNum, InterviewDate, 0 FROM tbQELAssessmentToolRecord UNION ALL " \
                            "SELECT IDNum, UpdatedDate, 0 FROM tbQELCaseHistory) R " \
                            "JOIN PATIENT_DATA..tbOutPatient O ON O.IdNum = R.IDNum WHERE O.OPDType = '" type "')"
// The clinic instance of VISIT_RECORDS; the ER instance is written out where it is used.
#define CLINIC_RECORDS VISIT_RECORDS("O")
// The unit's contacts with a patient: records, interviews, intake sheets and tool records.
#define CONTACTS "(SELECT HospNum, AssessDate AS At FROM tbQELAssessmentReferral UNION ALL " \
                 "SELECT HospNum, AssessDate FROM tbQELAssessment UNION ALL SELECT HospNum, InterviewDate " \
                 "FROM tbQELIntakeSheet UNION ALL SELECT HospNum, InterviewDate FROM tbQELAssessmentToolRecord)"
// Every official receipt and the moment of its first line.
#define RECEIPTS "(SELECT RefNum, MIN(TransDate) AS At FROM " BILLED " WHERE RevenueID = 'PP' AND RefNum IS NOT NULL " \
                 "GROUP BY RefNum)"
// Two of a kind, B dated after A and numbered before it.
#define OUT_OF_ORDER(rows, at, num) "(SELECT count(*) FROM " rows " A JOIN " rows " B ON B." at " > A." at \
                                    " AND " num("B") " < " num("A") ")"
// A receipt number without its two-letter prefix: "OR000123" gives 123. OUT_OF_ORDER receives this
// macro's name and calls it on each alias, so only the numeric part is compared.
#define RECEIPT_NUMBER(x) "CAST(substr(" x ".RefNum, 3) AS INTEGER)"
// The class-history entry number as stored, ordered against TransDate.
#define HISTORY_NUMBER(x) x ".HistoryID"
// The progress note number, ordered against EntryDate.
#define NOTE_NUMBER(x) x ".TransNum"

// What a bill comes to before it is paid: its charges less the unit's discount.
#define BILL_DUE(idNum) "(SELECT ISNULL(SUM(B.Amount), 0) FROM " CHARGES " B WHERE B.IdNum = " idNum \
                        " AND B.RevenueID NOT IN ('PP', 'CP', 'SS'))"

}  // namespace

// The broadest consistency check: dozens of rules over stays, bills, notes, numbering, people and
// words, each run on the four demo moments and the small default hospital.
TEST(DemoData, IsOneHospitalWhereNothingContradictsAnything)
{
    // The quarter-hour rule counts arrivals from each stay's own AdmDate for 15 minutes, itself
    // included, so seven arrivals starting at one stay fail. OWED nets debits against credits made
    // negative with -ABS, less coverage and HMO shares; any Due below 0, or a discharged
    // admission's Due other than 0, fails. OUT_OF_ORDER counts every pair dated one way and
    // numbered the other.
    expectNothingContradicts({
        // Stays and bills
        {"an admission through the ER follows the patient's ER visit, which ends \"ADMITTED\" as the admission begins",
         "SELECT count(*) FROM PATIENT_DATA..tbPatient WHERE AdmType = 'E'",
         "SELECT count(*) FROM PATIENT_DATA..tbPatient P WHERE P.AdmType = 'E' "
         "AND NOT EXISTS (" ER_BEFORE("P") " AND O.Disposition = '2')"},
        {"an ER visit that ends \"ADMITTED\" ends as an admission through the ER begins, and no other ER visit ends "
         "as an admission begins",
         "SELECT count(*) FROM PATIENT_DATA..tbOutPatient WHERE OPDType = 'E' AND DcrDate IS NOT NULL",
         "SELECT count(*) FROM PATIENT_DATA..tbOutPatient O WHERE O.OPDType = 'E' AND ("
         "O.Disposition = '2' AND NOT EXISTS (SELECT 1 FROM PATIENT_DATA..tbPatient P WHERE P.HospNum = O.HospNum "
         "                                    AND P.AdmDate = O.DcrDate AND P.AdmType = 'E') "
         "OR ISNULL(O.Disposition, '') <> '2' AND EXISTS (SELECT 1 FROM PATIENT_DATA..tbPatient P "
         "                                               WHERE P.HospNum = O.HospNum AND P.AdmDate = O.DcrDate))"},
        {"the unit's records of a stay (intake sheets, interviews, assessments, tool records, notes, case histories) "
         "are dated from its beginning on",
         "SELECT count(*) FROM " UNIT_RECORDS,
         "SELECT count(*) FROM " UNIT_RECORDS " R JOIN " STAYS " V ON V.IdNum = R.IDNum "
         "WHERE R.DayOnly = 0 AND R.At < V.AdmDate OR R.DayOnly = 1 AND date(R.At) < date(V.AdmDate)"},
        {"a progress note is typed no earlier than what it tells of, and revoked no earlier than it is typed",
         "SELECT count(*) FROM tbQELProgressNotes",
         "SELECT count(*) FROM tbQELProgressNotes WHERE EntryDate < TransDate OR PNDelDate < EntryDate"},
        // Notes, numbers and hours
        {"the unit works by day: none of its records, interviews, notes, case histories, class changes, discharge "
         "clearances, logged discounts, counterparts or account partitions falls between 22:00 and 06:00",
         "SELECT count(*) FROM " UNIT_WORK,
         "SELECT count(*) FROM " UNIT_WORK " WHERE substr(At, 12, 5) >= '22:00' OR substr(At, 12, 5) < '06:00'"},
        {"the hours before the moment hold the day's arrivals as they came, not squeezed after midnight: the ER has "
         "patients in, and no quarter of an hour holds more than six arrivals",
         "SELECT count(*) FROM PATIENT_DATA..tbOutPatient WHERE OPDType = 'E' AND DcrDate IS NULL",
         "SELECT count(*) FROM " STAYS " A WHERE (SELECT count(*) FROM " STAYS " B WHERE B.AdmDate >= A.AdmDate "
         "AND B.AdmDate < strftime('%Y-%m-%d %H:%M:%f', A.AdmDate, '+15 minutes')) > 6"},
        {"assessment-and-referral records are numbered from 1 up in the order of their dates",
         "SELECT count(*) FROM tbQELAssessmentReferral",
         "SELECT (SELECT MIN(ARRNum) <> 1 FROM tbQELAssessmentReferral) + (SELECT count(*) FROM tbQELAssessmentReferral A "
         "JOIN tbQELAssessmentReferral B ON B.AssessDate > A.AssessDate AND B.ARRNum < A.ARRNum)"},
        {"visit numbers run in the order of the visits (a cash visit carries the number of the visit it is paid for)",
         "SELECT count(*) FROM PATIENT_DATA..tbOutPatient WHERE IdNum NOT LIKE 'T%'",
         "SELECT count(*) FROM PATIENT_DATA..tbOutPatient A JOIN PATIENT_DATA..tbOutPatient B ON B.AdmDate > A.AdmDate "
         "AND CAST(substr(B.IdNum, 1, 7) AS INTEGER) < CAST(substr(A.IdNum, 1, 7) AS INTEGER) "
         "WHERE A.IdNum NOT LIKE 'T%' AND B.IdNum NOT LIKE 'T%'"},
        {"a progress note's informant fits the patient: a spouse for the married of 18 and over, an eldest son or "
         "daughter for patients of 30 and over, the patient from seven on",
         "SELECT count(*) FROM tbQELProgressNotes",
         "SELECT count(*) FROM " NOTES " WHERE Informant = 'SPOUSE' AND (Civil <> 'M' OR Age < 18) "
         "OR Informant IN ('ELDEST SON', 'ELDEST DAUGHTER') AND Age < 30 OR Informant = 'PATIENT' AND Age < 7"},
        {"discharge is planned and the patient cleared for it only on an admission not yet discharged",
         "SELECT count(*) FROM tbQELProgressNotes",
         "SELECT count(*) FROM " NOTES " WHERE (Plan LIKE '%Clear the patient for discharge%' "
         "OR Purpose LIKE 'Discharge planning%') AND (Kind <> 'I' OR Ended <= TransDate)"},
        {"progress notes vary: each field has more than four texts",
         "SELECT count(*) FROM tbQELProgressNotes",
         "SELECT count(DISTINCT Informant) <= 4 OR count(DISTINCT Venue) <= 4 OR count(DISTINCT Purpose) <= 4 "
         "OR count(DISTINCT ActionTaken) <= 4 OR count(DISTINCT Result) <= 4 OR count(DISTINCT Plan) <= 4 "
         "FROM tbQELProgressNotes"},
        {"a patient who has died holds no class in force from the day of the death on, and no active sponsor fund",
         "SELECT count(*) FROM " DEATHS,
         "SELECT count(*) FROM " DEATHS " D JOIN PATIENT_DATA..tbMaster M ON M.HospNum = D.HospNum "
         "WHERE TRIM(IFNULL(M.QELClassification, '')) <> '' AND date(M.QELDiscountExpiry) >= date(D.Died) "
         "OR EXISTS (SELECT 1 FROM BILLING..tbParsCDFAllocation A WHERE A.HospNum = D.HospNum AND A.Status = 'A' "
         "           AND date(IFNULL(A.Validity, '9999-12-31')) >= date(D.Died))"},
        {"the latest class-history entry agrees with the class held: an admission's letter, a patient's class code",
         "SELECT count(*) FROM tbQELPatClassHistory",
         "SELECT (SELECT count(*) FROM " LATEST_CLASS("IDNum") " L JOIN (SELECT IdNum, PatientClass AS Class "
         "FROM PATIENT_DATA..tbPatient UNION ALL SELECT IdNum, PatientType FROM PATIENT_DATA..tbOutPatient) V "
         "ON V.IdNum = L.IDNum WHERE L.Class <> V.Class) + (SELECT count(*) FROM " LATEST_CLASS("HospNum") " L "
         "JOIN PATIENT_DATA..tbMaster M ON M.HospNum = L.HospNum "
         "WHERE TRIM(IFNULL(L.ClassCode, '')) <> TRIM(IFNULL(M.QELClassification, '')))"},
        {"admission numbers run in the order of admission",
         "SELECT count(*) FROM PATIENT_DATA..tbPatient",
         "SELECT count(*) FROM PATIENT_DATA..tbPatient A JOIN PATIENT_DATA..tbPatient B ON B.AdmDate > A.AdmDate "
         "AND CAST(B.IdNum AS INTEGER) < CAST(A.IdNum AS INTEGER)"},
        {"a diagnosis has one spelling",
         "SELECT count(*) FROM " SPELLINGS,
         "SELECT count(*) FROM (SELECT Bare FROM " SPELLINGS " GROUP BY Bare HAVING count(DISTINCT D) > 1)"},
        {"the operating room is charged for what is operated on, lithotripsy for stones",
         "SELECT count(*) FROM " CHARGES " WHERE RevenueID IN ('OR', 'LT')",
         "SELECT count(*) FROM " CHARGES " B JOIN " DIAGNOSED " V ON V.IdNum = B.IdNum "
         "WHERE B.RevenueID = 'OR' AND V.AdmDiagnosis NOT LIKE '%APPENDICITIS%' AND V.AdmDiagnosis NOT LIKE 'FRACTURE%' "
         "AND V.AdmDiagnosis NOT LIKE '%HERNIA%' AND V.AdmDiagnosis NOT LIKE '%WOUND%' "
         "OR B.RevenueID = 'LT' AND V.AdmDiagnosis NOT LIKE '%LITHIASIS%'"},
        {"an in-patient bill carries an ER fee only where the patient came through the ER",
         "SELECT count(*) FROM PATIENT_DATA..tbPatient",
         "SELECT count(*) FROM BILLING..tbBillDailyBill B JOIN PATIENT_DATA..tbPatient P ON P.IdNum = B.IdNum "
         "WHERE B.RevenueID = 'ER' AND NOT EXISTS (" ER_BEFORE("P") ")"},
        {"complaint, clinic and diagnosis agree: a bite or a wound is diagnosed as one, the orthopaedic clinic sees "
         "bones and joints, the ER no follow-ups, and nobody under three tells of a headache, dizziness or chest pain",
         "SELECT count(*) FROM PATIENT_DATA..tbOutPatient",
         "SELECT count(*) FROM " DIAGNOSED " V JOIN PATIENT_DATA..tbMaster M ON M.HospNum = V.HospNum "
         "WHERE V.Complaint IN ('ANIMAL BITE', 'LACERATED WOUND') AND V.AdmDiagnosis NOT LIKE '%BITE%' "
         "AND V.AdmDiagnosis NOT LIKE '%WOUND%' "
         "OR V.Clinic = 'OPD-ORTHO' AND V.AdmDiagnosis NOT LIKE 'FRACTURE%' AND V.AdmDiagnosis NOT LIKE '%ARTHRITIS%' "
         "AND V.AdmDiagnosis NOT LIKE '%BACK PAIN%' AND V.AdmDiagnosis NOT LIKE '%SPRAIN%' "
         "OR V.Kind = 'E' AND V.Complaint = 'FOLLOW-UP CHECK-UP' "
         "OR V.Complaint IN ('HEADACHE', 'DIZZINESS', 'CHEST PAIN') AND " UNDER(3)},
        {"the unit's discount and the adjustments of a department's lines credit no more than its charges, and an "
         "adjustment no more than its line",
         "SELECT count(*) FROM BILLING..tbBillLineAdjustment",
         "SELECT (SELECT count(*) FROM " CREDITED " WHERE Discount + Adjusted > Charged) + "
         "(SELECT count(*) FROM BILLING..tbBillLineAdjustment A WHERE A.Payment + A.Discount > "
         " (SELECT SUM(B.Amount) FROM BILLING..tbBillDailyBill B WHERE B.IdNum = A.IdNum AND B.RevenueID = A.RevenueID "
         "  AND B.ItemID = A.ItemID AND B.DrCr = 'D'))"},
        {"a CDF payment line is the sponsor's fund it used, and a fund pays no more than the bill",
         "SELECT count(*) FROM BILLING..tbParsCDFAllocation WHERE UtilizedFund > 0",
         "SELECT (SELECT count(*) FROM " CHARGES " B LEFT JOIN BILLING..tbParsCDFAllocation A "
         "        ON A.IDNum = B.IdNum AND A.RefNum = B.RefNum AND A.Status = 'A' "
         "        WHERE B.RevenueID = 'CP' AND (A.UtilizedFund IS NULL OR A.UtilizedFund <> B.Amount)) + "
         "(SELECT count(*) FROM BILLING..tbParsCDFAllocation A WHERE A.UtilizedFund > " BILL_DUE("A.IDNum") ")"},
        {"a doctor fits the patient: a paediatrician sees children, an internist or a cardiologist adults, an "
         "obstetrician women",
         "SELECT count(*) FROM " DOCTORED,
         "SELECT count(*) FROM " DOCTORED " V JOIN PATIENT_DATA..tbMaster M ON M.HospNum = V.HospNum "
         "JOIN BUILD_FILE..tbCoDoctor D ON D.DoctorID = V.DoctorID "
         "WHERE D.Specialization = 'PEDIATRICS' AND NOT " UNDER(18) " "
         "OR D.Specialization IN ('INTERNAL MEDICINE', 'CARDIOLOGY') AND " UNDER(18) " "
         "OR D.Specialization = 'OBSTETRICS-GYNECOLOGY' AND M.Sex <> 'F'"},
        // Doctors and cases, bills and funds
        {"no child is under an anaesthesiologist, an eye, ENT or OB-GYN doctor, a urologist, a cardiologist, a "
         "nephrologist or a neurologist, and no admission or visit is attended by an anaesthesiologist",
         ATTENDING,
         ATTENDING "WHERE D.Specialization = 'ANESTHESIOLOGY' OR " UNDER(18) " AND D.Specialization IN ("
         "'OPHTHALMOLOGY', 'ENT', 'OBSTETRICS-GYNECOLOGY', 'UROLOGY', 'CARDIOLOGY', 'NEPHROLOGY', 'NEUROLOGY')"},
        {"appendicitis and fractures are under a surgeon or an orthopaedist",
         ATTENDING "WHERE V.AdmDiagnosis LIKE '%APPENDICITIS%' OR V.AdmDiagnosis LIKE 'FRACTURE%'",
         ATTENDING "WHERE (V.AdmDiagnosis LIKE '%APPENDICITIS%' OR V.AdmDiagnosis LIKE 'FRACTURE%') "
         "AND D.Specialization NOT IN ('GENERAL SURGERY', 'ORTHOPEDICS')"},
        {"a case's service category fits its diagnosis: haemodialysis kidney disease, obstetrics-gynaecology "
         "the womb and pregnancy, surgery and orthopaedics their own cases, internal medicine and paediatrics "
         "illnesses",
         CATEGORIES "WHERE R.Category IN ('01', '02', '03', '04', '05', '06')",
         CATEGORIES "WHERE (R.Category = '03' AND V.AdmDiagnosis <> 'CHRONIC KIDNEY DISEASE') "
         "OR (R.Category = '04' AND NOT " WOMB_CASE("V.AdmDiagnosis") ") "
         "OR (R.Category = '05' AND NOT " SURGICAL_CASE("V.AdmDiagnosis") ") "
         "OR (R.Category = '06' AND NOT " BONE_CASE("V.AdmDiagnosis") ") "
         "OR (R.Category IN ('01', '02') AND (" SURGICAL_CASE("V.AdmDiagnosis") " OR " BONE_CASE("V.AdmDiagnosis")
         " OR " WOMB_CASE("V.AdmDiagnosis") "))"},
        {"a bill is one ledger: charges less PHIC, HMO shares, the unit's discount, a line's discounts, funds and "
         "cash never leave less than nothing owed, and a discharged patient's bill is settled",
         "SELECT count(*) FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NOT NULL",
         "SELECT count(*) FROM " OWED " L WHERE L.Due < 0 OR L.Kind = 'I' AND L.DcrDate IS NOT NULL AND L.Due <> 0"},
        {"a CDF payment line is posted once its fund was allocated, and a fund shows money used only with its "
         "payment line on the bill",
         "SELECT count(*) FROM BILLING..tbParsCDFAllocation WHERE UtilizedFund > 0",
         "SELECT (SELECT count(*) FROM " BILLED " B JOIN BILLING..tbParsCDFAllocation A ON A.IDNum = B.IdNum "
         "        AND A.RefNum = B.RefNum WHERE B.RevenueID = 'CP' AND B.TransDate < A.TransDate) + "
         "(SELECT count(*) FROM BILLING..tbParsCDFAllocation A WHERE A.UtilizedFund > 0 AND NOT EXISTS "
         " (SELECT 1 FROM " BILLED " B WHERE B.IdNum = A.IDNum AND B.RefNum = A.RefNum AND B.RevenueID = 'CP'))"},
        {"nothing is billed twice: a cash visit repeats no line of the clinic visit it follows, and a receipt pays "
         "one bill",
         "SELECT count(*) FROM PATIENT_DATA..tbOutPatient WHERE IdNum LIKE 'T%'",
         "SELECT (SELECT count(*) FROM " BILLED " T JOIN " BILLED " S ON S.IdNum = substr(T.IdNum, 2) "
         "        AND S.RevenueID = T.RevenueID AND ISNULL(S.ItemID, '') = ISNULL(T.ItemID, '') AND S.Amount = T.Amount "
         "        WHERE T.IdNum LIKE 'T%') + "
         "(SELECT count(*) FROM (SELECT RefNum FROM " BILLED " WHERE RevenueID = 'PP' AND RefNum IS NOT NULL "
         " GROUP BY RefNum HAVING count(DISTINCT IdNum) > 1))"},
        {"a line's discount or payment in the statement breakdown is on the bill, as a credit to the line or a "
         "receipt for it",
         "SELECT count(*) FROM BILLING..tbBillLineAdjustment WHERE Discount > 0 OR Payment > 0",
         "SELECT count(*) FROM BILLING..tbBillLineAdjustment A "
         "WHERE A.Discount > 0 AND NOT EXISTS (SELECT 1 FROM BILLING..tbBillDailyBill B WHERE B.IdNum = A.IdNum "
         "      AND B.RevenueID = A.RevenueID AND B.ItemID = A.ItemID AND B.DrCr = 'C' AND -B.Amount = A.Discount) "
         "OR A.Payment > 0 AND NOT EXISTS (SELECT 1 FROM BILLING..tbBillDailyBill B WHERE B.IdNum = A.IdNum "
         "      AND B.RevenueID = 'PP' AND B.ItemID = A.ItemID AND -B.Amount = A.Payment)"},
        {"a tool record's primary care physician is a family physician of the hospital or the town's health unit, "
         "not a clinic named after the patient",
         "SELECT count(*) FROM tbQELAssessmentToolRecord",
         "SELECT count(*) FROM tbQELAssessmentToolRecord T WHERE T.ATMedDataPhysician <> 'Rural Health Unit physician' "
         "AND T.ATMedDataPhysician NOT IN (SELECT 'DR. ' || D.FirstName || ' ' || D.LastName FROM BUILD_FILE..tbCoDoctor D "
         "                                 WHERE D.Specialization = 'FAMILY MEDICINE')"},
        {"nobody has a stay, a visit or a payment after death",
         "SELECT count(*) FROM " DEATHS,
         "SELECT count(*) FROM (SELECT V.IdNum FROM " STAYS " V JOIN " DEATHS " D ON D.HospNum = V.HospNum "
         "WHERE V.IdNum <> D.IdNum AND (V.AdmDate > D.Died OR V.DcrDate IS NULL OR V.DcrDate > D.Died) "
         "UNION ALL SELECT B.IdNum FROM " BILL_LINES " B JOIN " DEATHS " D ON D.HospNum = B.HospNum "
         "WHERE B.TransDate > D.Died)"},
        {"a patient is in one place at a time",
         "SELECT count(*) FROM (SELECT HospNum FROM " STAYS " GROUP BY HospNum HAVING count(*) > 1)",
         TWO_STAYS "WHERE A.DcrDate IS NULL OR B.AdmDate < A.DcrDate"},
        {"one patient to a bed at a time: a room holds no more patients than its beds",
         "SELECT count(*) FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NULL",
         "SELECT count(*) FROM PATIENT_DATA..tbPatient B JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = B.RoomID "
         "WHERE R.Beds < (SELECT count(*) FROM PATIENT_DATA..tbPatient A WHERE A.RoomID = B.RoomID "
         "                AND A.AdmDate <= B.AdmDate AND (A.DcrDate IS NULL OR A.DcrDate > B.AdmDate))"},
        {"one patient to an ER bed at a time",
         "SELECT count(*) FROM PATIENT_DATA..tbOutPatient WHERE OPDType = 'E' AND DcrDate IS NULL",
         "SELECT count(*) FROM PATIENT_DATA..tbOutPatient A JOIN PATIENT_DATA..tbOutPatient B "
         "ON B.RoomID = A.RoomID AND B.OPDType = 'E' AND B.IdNum <> A.IdNum "
         "AND (B.AdmDate > A.AdmDate OR B.AdmDate = A.AdmDate AND B.IdNum > A.IdNum) "
         "WHERE A.OPDType = 'E' AND (A.DcrDate IS NULL OR B.AdmDate < A.DcrDate)"},
        {"a household member's stored age is the age at the interview that stored it",
         "SELECT count(*) FROM tbQELFamilyComposition",
         "SELECT count(*) FROM tbQELFamilyComposition F LEFT JOIN " INTERVIEWED " I ON I.HospNum = F.HospNum "
         "WHERE I.At IS NULL OR CAST(F.Age AS INTEGER) <> " MEMBER_AGE},
        // people
        {"the intake sheet's civil status is the patient's, and nobody under 18 is married",
         "SELECT count(*) FROM tbQELIntakeSheet",
         "SELECT count(*) FROM (SELECT S.HospNum FROM tbQELIntakeSheet S JOIN PATIENT_DATA..tbMaster M ON M.HospNum = S.HospNum "
         "WHERE S.CivilStatus <> " SHEET_CIVIL " OR S.CivilStatus NOT IN ('CHILD', 'SINGLE') "
         "AND M.BirthDate > datetime(S.InterviewDate, '-18 years') "
         "UNION ALL SELECT HospNum FROM PATIENT_DATA..tbMaster WHERE CivilStatus <> 'S' AND BirthDate > datetime(" LATEST ", '-18 years') "
         "UNION ALL SELECT HospNum FROM tbQELFamilyComposition WHERE CAST(Age AS INTEGER) < 18 AND CivilStatus NOT IN ('CHILD', 'SINGLE') "
         "UNION ALL SELECT E.HospNum FROM tbQELElder_AT_Data E JOIN PATIENT_DATA..tbMaster M ON M.HospNum = E.HospNum "
         "WHERE E.Text1 LIKE '%|Married|%' AND M.CivilStatus <> 'M' OR E.Text1 LIKE '%|Widowed|%' AND M.CivilStatus <> 'W')"},
        {"children do not work: under 15 nobody has an employer, a job or an SSS/GSIS number; the retired, students "
         "and housewives have no permanent or contractual job",
         "SELECT count(*) FROM PATIENT_DATA..tbMaster WHERE BirthDate > datetime(" LATEST ", '-15 years')",
         "SELECT count(*) FROM (SELECT HospNum FROM PATIENT_DATA..tbMaster WHERE BirthDate > datetime(" LATEST ", '-15 years') "
         "AND (IFNULL(Employer, '') <> '' OR IFNULL(SSSGSIS, '') <> '' OR PatientStatus IN " JOBS ") "
         "UNION ALL SELECT HospNum FROM PATIENT_DATA..tbMaster WHERE Occupation IN ('RETIRED', 'STUDENT', 'HOUSEWIFE') "
         "AND PatientStatus IN ('PERMANENT', 'CONTRACTUAL') "
         "UNION ALL SELECT S.HospNum FROM tbQELIntakeSheet S JOIN PATIENT_DATA..tbMaster M ON M.HospNum = S.HospNum "
         "WHERE M.BirthDate > datetime(S.InterviewDate, '-15 years') AND (S.Employer <> '' OR S.SSSGSISNum <> '' "
         "OR S.Salary <> '' OR S.WorkStatus IN " JOBS ") "
         "OR S.Occupation IN ('RETIRED', 'STUDENT', 'HOUSEWIFE') AND S.WorkStatus IN ('PERMANENT', 'CONTRACTUAL'))"},
        {"brothers and sisters are born nine months apart or more, twins on one day",
         "SELECT count(*) FROM " SIBLINGS " A JOIN " SIBLINGS " B ON B.HospNum = A.HospNum AND B.Kin = A.Kin AND B.Born > A.Born",
         "SELECT count(*) FROM " SIBLINGS " A JOIN " SIBLINGS " B ON B.HospNum = A.HospNum AND B.Kin = A.Kin "
         "AND B.Born > A.Born AND B.Born < date(A.Born, '+9 months')"},
        {"the members of a household do not all share one birthday",
         "SELECT count(*) FROM (SELECT HospNum FROM tbQELFamilyComposition GROUP BY HospNum HAVING count(*) > 1)",
         "SELECT count(*) FROM (SELECT HospNum FROM tbQELFamilyComposition GROUP BY HospNum "
         "HAVING count(*) > 1 AND count(DISTINCT substr(BirthDate, 1, 5)) = 1)"},
        {"first names vary as in a town: none twice in a household, none borne by more than one member in ten",
         "SELECT count(*) FROM tbQELFamilyComposition",
         "SELECT (SELECT count(*) FROM (SELECT HospNum FROM " FIRST_NAMES " GROUP BY HospNum, First HAVING count(*) > 1)) "
         "+ (SELECT count(*) FROM (SELECT First FROM " FIRST_NAMES " WHERE Member = 1 GROUP BY First "
         "HAVING count(*) > 2 AND count(*) * 10 > (SELECT count(*) FROM tbQELFamilyComposition)))"},
        {"schooling fits age: elementary from 6, high school from 12, college from 16",
         "SELECT count(*) FROM " SCHOOLING,
         "SELECT count(*) FROM " SCHOOLING " WHERE Education LIKE 'ELEMENTARY%' AND Age < 6 "
         "OR Education IN ('ELEMENTARY GRADUATE', 'HIGH SCHOOL LEVEL') AND Age < 12 "
         "OR Education IN ('HIGH SCHOOL GRADUATE', 'VOCATIONAL', 'COLLEGE LEVEL') AND Age < 16 "
         "OR Education = 'COLLEGE GRADUATE' AND Age < 20 OR Education = 'POST GRADUATE' AND Age < 22"},
        {"what is picked from a list is an entry of the list, in its case",
         "SELECT count(*) FROM " LOOKUPS,
         "SELECT count(*) FROM " LOOKUPS " WHERE Off"},
        {"the referring doctor is another than the attending one",
         "SELECT count(*) FROM PATIENT_DATA..tbPatient WHERE ReferringDoctor IS NOT NULL",
         "SELECT count(*) FROM PATIENT_DATA..tbPatient P JOIN BUILD_FILE..tbCoDoctor D ON D.DoctorID = P.DoctorID "
         "WHERE P.ReferringDoctor = 'DR. ' || D.FirstName || ' ' || D.LastName"},
        {"a new case number follows the numbers already given in its year",
         "SELECT count(*) FROM " CASE_NUMBERS,
         "SELECT count(*) FROM " CASE_NUMBERS " U LEFT JOIN tbQELCaseNumberCounter C ON C.CaseYear = U.CaseYear "
         "WHERE C.LastNumber IS NULL OR C.LastNumber < U.Last"},
        {"each class's summaries say what its rates are, and the classes run in order, each sparing more "
         "than the one before it",
         "SELECT count(*) FROM (" CLASSES ")",
         "SELECT count(*) FROM (" CLASSES "WHERE S.IPD <> " PERCENT("C.Procedures") " || ' on Procedures; ' || " PERCENT("C.Medicines")
         " || ' on Meds/Supplies; ' || CASE WHEN C.Room = 1 THEN 'Free Room' ELSE " PERCENT("C.Room") " || ' on Room' END "
         "OR S.OPD <> " PERCENT("C.Procedures2") " || ' on Procedures; ' || " PERCENT("C.Medicines2")
         " || ' on Meds/Supplies' UNION ALL " CLASSES "JOIN tbQELClassificationScheme P ON P.Code = "
         "(SELECT MAX(Code) FROM tbQELClassificationScheme WHERE Code < S.Code) "
         "JOIN tbQELClassification Q ON Q.SchemeType = P.Type "
         "WHERE P.Type > S.Type OR C.Room < Q.Room OR C.Procedures < Q.Procedures OR C.Medicines < Q.Medicines "
         "OR C.Supplies < Q.Supplies OR C.Procedures2 < Q.Procedures2 OR C.Medicines2 < Q.Medicines2 "
         "OR C.Supplies2 < Q.Supplies2 OR C.Room + C.Procedures + C.Medicines + C.Procedures2 + C.Medicines2 "
         "<= Q.Room + Q.Procedures + Q.Medicines + Q.Procedures2 + Q.Medicines2)"},
        // what the intake sheet, the tool and the unit's remarks say of a patient
        {"a saved intake sheet and its tool record carry the visit's own complaint and diagnosis",
         "SELECT count(*) FROM tbQELIntakeSheet",
         "SELECT count(*) FROM tbQELIntakeSheet S LEFT JOIN " VISIT_SAYS " V ON V.IdNum = S.IDNum "
         "LEFT JOIN tbQELAssessmentToolRecord T ON T.IDNum = S.IDNum "
         "WHERE IFNULL(S.ChiefComplaint, '') <> IFNULL(V.Complaint, '-') OR IFNULL(S.Diagnosis, '') <> IFNULL(V.Diagnosis, '-') "
         "OR IFNULL(T.ATMedDataAdmDiag, '') <> IFNULL(V.Diagnosis, '-')"},
        {"a patient has one PhilHealth number wherever it is shown, and no other patient has it",
         "SELECT count(*) FROM " PHILHEALTH " WHERE PIN <> ''",
         "SELECT (SELECT count(*) FROM (SELECT HospNum FROM " PHILHEALTH " GROUP BY HospNum HAVING count(DISTINCT PIN) > 1)) "
         "+ (SELECT count(*) FROM (SELECT PIN FROM " PHILHEALTH " WHERE PIN <> '' GROUP BY PIN "
         "HAVING count(DISTINCT HospNum) > 1))"},
        {"a treatment fits the stay's diagnosis",
         "SELECT count(*) FROM " TREATMENTS,
         "SELECT count(*) FROM " TREATMENTS " X JOIN " CARES " C ON X.Treatment LIKE C.Word "
         "WHERE NOT EXISTS (SELECT 1 FROM " CARES " D WHERE D.Word = C.Word AND X.Diagnosis LIKE D.Fits)"},
        {"the elderly page's work history is the patient's: retired from varied work, a housewife's, or work still done",
         "SELECT count(*) FROM tbQELElder_AT_Data",
         "SELECT (SELECT count(*) FROM tbQELElder_AT_Data E JOIN PATIENT_DATA..tbMaster M ON M.HospNum = E.HospNum "
         "WHERE (IFNULL(M.Occupation, '') = 'RETIRED') <> (E.Text9 LIKE '|%|%|At %') "
         "OR IFNULL(M.Occupation, '') <> 'RETIRED' AND (E.Text9 LIKE '%teacher%' OR E.Text10 LIKE '%retirement%' "
         "OR E.Text16 LIKE 'Retired%') OR (IFNULL(M.Occupation, '') = 'HOUSEWIFE') <> (E.Text9 LIKE '|Kept house%')) "
         "+ (SELECT count(*) > 2 AND count(DISTINCT Text9) = 1 FROM tbQELElder_AT_Data)"},
        {"remarks agree with the household's earners and size",
         "SELECT count(*) FROM " REMARKS " WHERE Said LIKE '%earner%' OR Said LIKE '% of %'",
         "SELECT (SELECT count(*) FROM " REMARKS " R JOIN " EARNERS " E ON E.HospNum = R.HospNum "
         "WHERE R.Said LIKE 'Patient is the family''s only earner%' AND (NOT E.Works OR E.Others > 0) "
         "OR R.Said LIKE 'Patient is one of the family''s%' AND NOT (E.Works AND E.Others > 0) "
         "OR R.Said LIKE 'The family''s only earner%' AND (E.Works OR E.Others <> 1) "
         "OR R.Said LIKE 'The family''s earners%' AND E.Others < 2 "
         "OR R.Said LIKE 'Sole earner is%' AND E.Works + E.Others <> 1 "
         "OR R.Said LIKE 'Sole earner is the patient,%' AND NOT E.Works) "
         "+ (SELECT count(*) FROM " REMARKS " R JOIN " EARNERS " E ON E.HospNum = R.HospNum JOIN " NUMBERS " N "
         "ON R.Said LIKE '% of ' || N.Word || ' %' OR R.Said LIKE '% of ' || N.Word || ';%' "
         "OR R.Said LIKE '% of ' || N.Word || '.' WHERE N.n <> E.Size)"},
        {"each family grid's rows hold entries of its own civil-status list, and a parent past 70 without the other "
         "parent is widowed",
         "SELECT count(*) FROM tbQELFamilyComposition",
         "SELECT count(*) FROM tbQELFamilyComposition F WHERE F.LivingWithChild IS NULL AND (F.CivilStatus COLLATE BINARY "
         "NOT IN ('CHILD', 'SINGLE', 'MARRIED', 'DIVORCED', 'WIDOW', 'WIDOWER', 'SEPARATED', 'ANNULLED', 'COMMON LAW') "
         "OR F.CivilStatus = 'WIDOW' AND F.Sex <> 'F' OR F.CivilStatus = 'WIDOWER' AND F.Sex <> 'M') "
         "OR F.LivingWithChild IS NOT NULL AND F.CivilStatus COLLATE BINARY NOT IN ('SINGLE', 'MARRIED', 'WIDOWED', "
         "'SEPARATED-LEGAL', 'SEPARATED-INFACT', 'ANNULLED', 'CHILD', 'DIVORCED', 'LIVE-IN', 'COMMON LAW') "
         "OR F.Relationship IN " PARENTS " AND CAST(F.Age AS INTEGER) >= 70 AND F.CivilStatus NOT IN ('WIDOW', 'WIDOWER', "
         "'WIDOWED') AND (SELECT count(*) FROM tbQELFamilyComposition G WHERE G.HospNum = F.HospNum "
         "AND G.Relationship IN " PARENTS ") = 1"},
        {"students and small children of a household earn nothing",
         "SELECT count(*) FROM tbQELFamilyComposition WHERE Occupation = 'STUDENT'",
         "SELECT count(*) FROM tbQELFamilyComposition WHERE Occupation IN ('STUDENT', 'NONE') AND Income > 0"},
        // one timeline per patient: every date, number and bill follows from it
        {"whoever saved the unit's records, clearances, funds and partitions has a log-on",
         "SELECT count(*) FROM " SAVERS,
         "SELECT count(*) FROM " SAVERS " W WHERE W.U IN (SELECT EmployeeCode FROM tbQELEmployee) "
         "AND W.U NOT IN (SELECT EmployeeID FROM BILLING..tbBilling_UserLogin)"},
        {"the hospital's charges are posted by billing, never by the unit's staff",
         "SELECT count(*) FROM " BILLED " WHERE DrCr = 'D'",
         "SELECT count(*) FROM (SELECT UserID, DrCr FROM BILLING..tbBillDailyBill UNION ALL "
         "SELECT UserID, DrCr FROM BILLING..tbBillOPDailyOut) B "
         "WHERE B.DrCr = 'D' AND B.UserID IN (SELECT EmployeeCode FROM tbQELEmployee)"},
        {"an admission is billed its room at the room's rate for each day billed, and its doctor's fee",
         "SELECT count(*) FROM PATIENT_DATA..tbPatient",
         "SELECT count(*) FROM PATIENT_DATA..tbPatient P JOIN BUILD_FILE..tbCoRoom R ON R.RoomID = P.RoomID "
         "WHERE NOT EXISTS (SELECT 1 FROM BILLING..tbBillDailyBill B WHERE B.IdNum = P.IdNum AND B.RevenueID = 'MD') "
         "OR NOT EXISTS (SELECT 1 FROM BILLING..tbBillDailyBill B WHERE B.IdNum = P.IdNum AND B.RevenueID = 'RA') "
         "OR EXISTS (SELECT 1 FROM BILLING..tbBillDailyBill B WHERE B.IdNum = P.IdNum AND B.RevenueID = 'RA' "
         "           AND (B.ItemID <> P.RoomID OR B.Amount <> R.RoomRate * B.Quantity))"},
        {"nothing is charged twice at the same minute on one bill",
         "SELECT count(*) FROM " BILLED " WHERE DrCr = 'D' AND ItemID IS NOT NULL",
         "SELECT count(*) FROM (SELECT IdNum FROM " BILLED " WHERE DrCr = 'D' AND ItemID IS NOT NULL "
         "GROUP BY IdNum, RevenueID, ItemID, substr(TransDate, 1, 16) HAVING count(*) > 1)"},
        {"a finished ER visit owes nothing",
         "SELECT count(*) FROM PATIENT_DATA..tbOutPatient WHERE OPDType = 'E' AND DcrDate IS NOT NULL",
         "SELECT count(*) FROM " OWED " L WHERE L.Kind = 'E' AND L.DcrDate IS NOT NULL AND L.Due <> 0"},
        {"official receipts (OR and six digits), class-history entries and progress notes are numbered in the order "
         "they were written",
         "SELECT count(*) FROM " RECEIPTS,
         "SELECT (SELECT count(*) FROM " RECEIPTS " WHERE RefNum NOT GLOB 'OR[0-9][0-9][0-9][0-9][0-9][0-9]') + "
         OUT_OF_ORDER(RECEIPTS, "At", RECEIPT_NUMBER) " + " OUT_OF_ORDER("tbQELPatClassHistory", "TransDate", HISTORY_NUMBER)
         " + " OUT_OF_ORDER("tbQELProgressNotes", "EntryDate", NOTE_NUMBER)},
        {"patients go home by day: no admission ends between 22:00 and 06:00",
         "SELECT count(*) FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NOT NULL",
         "SELECT count(*) FROM PATIENT_DATA..tbPatient WHERE substr(DcrDate, 12, 5) >= '22:00' "
         "OR substr(DcrDate, 12, 5) < '06:00'"},
        {"a discharged patient's discharge notice was cleared, or revoked",
         "SELECT count(*) FROM tbQELDischargeNotice",
         "SELECT count(*) FROM tbQELDischargeNotice N JOIN PATIENT_DATA..tbPatient P ON P.IdNum = N.IDNUM "
         "WHERE P.DcrDate IS NOT NULL AND N.ClearDate IS NULL AND N.RevokedDate IS NULL"},
        {"nobody is seen on the day of birth",
         "SELECT count(*) FROM " STAYS,
         "SELECT count(*) FROM " STAYS " V JOIN PATIENT_DATA..tbMaster M ON M.HospNum = V.HospNum "
         "WHERE date(V.AdmDate) = date(M.BirthDate)"},
        {"a stay's latest class-history entry carries the class its own record gave by then",
         "SELECT count(*) FROM tbQELPatClassHistory WHERE Class = 'S'",
         "SELECT count(*) FROM " LATEST_CLASS("IDNum") " L JOIN tbQELAssessmentReferral R ON R.ARRNum = "
         "(SELECT Y.ARRNum FROM tbQELAssessmentReferral Y WHERE Y.IDNum = L.IDNum AND Y.AssessDate <= L.TransDate "
         " ORDER BY Y.AssessDate DESC, Y.ARRNum DESC LIMIT 1) "
         "WHERE L.Class = 'S' AND TRIM(IFNULL(R.ClassCode, '')) <> '' AND TRIM(IFNULL(L.ClassCode, '')) <> TRIM(R.ClassCode)"},
        {"class-history entries lie within their stay",
         "SELECT count(*) FROM tbQELPatClassHistory",
         "SELECT count(*) FROM tbQELPatClassHistory H JOIN " STAYS " V ON V.IdNum = H.IDNum "
         "WHERE H.TransDate > V.DcrDate OR H.TransDate < V.AdmDate"},
        {"a stay with a class history that a record classifies is a service stay in the history by the record",
         "SELECT count(*) FROM tbQELAssessmentReferral WHERE TRIM(IFNULL(ClassCode, '')) <> ''",
         "SELECT count(*) FROM tbQELAssessmentReferral R WHERE TRIM(IFNULL(R.ClassCode, '')) <> '' "
         "AND EXISTS (SELECT 1 FROM tbQELPatClassHistory H WHERE H.IDNum = R.IDNum) "
         "AND NOT EXISTS (SELECT 1 FROM tbQELPatClassHistory H WHERE H.IDNum = R.IDNum AND H.Class = 'S' "
         "                AND H.TransDate <= R.AssessDate)"},
        {"a class-history entry carries a class code only once a record has given the patient one",
         "SELECT count(*) FROM tbQELPatClassHistory WHERE TRIM(IFNULL(ClassCode, '')) <> ''",
         "SELECT count(*) FROM tbQELPatClassHistory H WHERE TRIM(IFNULL(H.ClassCode, '')) <> '' "
         "AND NOT EXISTS (SELECT 1 FROM tbQELAssessmentReferral R WHERE R.HospNum = H.HospNum "
         "                AND R.AssessDate <= H.TransDate AND TRIM(IFNULL(R.ClassCode, '')) <> '')"},
        {"the household's expenses are listed in the unit's hours, 07:00 to 17:00",
         "SELECT count(*) FROM tbQELExpensesList",
         "SELECT count(*) FROM tbQELExpensesList WHERE substr(EntryDate, 12, 5) < '07:00' "
         "OR substr(EntryDate, 12, 5) >= '17:00'"},
        {"the unit's records of a clinic visit are made while it lasts",
         "SELECT count(*) FROM " CLINIC_RECORDS,
         "SELECT count(*) FROM " CLINIC_RECORDS " R JOIN PATIENT_DATA..tbOutPatient O ON O.IdNum = R.IDNum "
         "WHERE R.DayOnly = 0 AND R.At > O.DcrDate OR R.DayOnly = 1 AND date(R.At) > date(O.DcrDate)"},
        {"a sponsor's fund is allocated while its stay is open",
         "SELECT count(*) FROM BILLING..tbParsCDFAllocation",
         "SELECT count(*) FROM BILLING..tbParsCDFAllocation A JOIN " STAYS " V ON V.IdNum = A.IDNum "
         "WHERE A.TransDate > V.DcrDate OR A.TransDate < V.AdmDate"},
        {"a case number carries the year of the unit's first contact with the patient",
         "SELECT count(*) FROM PATIENT_DATA..tbMaster WHERE QELNum GLOB '[0-9][0-9][0-9][0-9]*'",
         "SELECT count(*) FROM PATIENT_DATA..tbMaster M WHERE M.QELNum GLOB '[0-9][0-9][0-9][0-9]*' "
         "AND substr(M.QELNum, 1, 4) <> (SELECT strftime('%Y', MIN(U.At)) FROM " CONTACTS " U WHERE U.HospNum = M.HospNum)"},
        {"a patient is registered on the day of the first visit",
         "SELECT count(*) FROM PATIENT_DATA..tbMaster",
         "SELECT count(*) FROM PATIENT_DATA..tbMaster M WHERE date(M.DateRegistered) <> "
         "(SELECT date(MIN(V.AdmDate)) FROM " STAYS " V WHERE V.HospNum = M.HospNum)"},
    });
}

// For each of the last seven days the stored procedures make the daily admission list and the ER
// census, and every new admission through the ER must be on that day's census as an ADMITTED visit
// ending as the admission began.
TEST(DemoData, TheAdmissionListsThroughTheErAreOnTheErCensusOfTheirDay)
{
    // The demo a fresh data folder gets and the tests' small hospital, over their last week.
    for (const DemoOptions& options : {DemoOptions::demo(), EmbeddedServer::defaultOptions()}) {
        // A new server per option set.
        EmbeddedServer server(options);
        Connection& db = server.db();
        // demo() may leave today invalid, meaning the current date; the week is counted back from
        // whichever applies.
        const QDate today = options.today.isValid() ? options.today : QDate::currentDate();
        int throughEr = 0;
        // back 0 is the day itself, back 6 six days earlier.
        for (int back = 0; back < 7; ++back) {
            // Midnight of the day, the one argument each procedure receives.
            const QDateTime day(today.addDays(-back), QTime(0, 0));
            // Each failure names the patient count and the day of the list.
            SCOPED_TRACE(QStringLiteral("%1 patients, the list of %2").arg(options.patients).arg(day.toString(Qt::ISODate)).toStdString());
            // The admission list must be made before it is read; the census procedure runs next
            // for the same day.
            db.execute(call(QStringLiteral("PATIENT_DATA..sp_Adm_DailyAdmission"), {day}));
            // The census table is in the QEL database and is read below under that qualifier.
            db.execute(call(QStringLiteral("QEL..sp_QEL_getERDailyCensus"), {day}));
            // Summed over the week so the check at the end proves at least one ER admission was
            // compared.
            throughEr += number(db, "SELECT count(*) FROM PATIENT_DATA..tbAdmDailyAdmission WHERE NewAdmission = 1 AND AdmType = 'E'");
            // Matches on patient, the ADMITTED disposition and exact equality of the census
            // discharge with the admission start; an ER visit ending a minute earlier counts as
            // missing.
            EXPECT_EQ(number(db, "SELECT count(*) FROM PATIENT_DATA..tbAdmDailyAdmission A "
                                 "WHERE A.NewAdmission = 1 AND A.AdmType = 'E' AND NOT EXISTS "
                                 "(SELECT 1 FROM QEL..tbQELERDailyCensus C WHERE C.HospNum = A.HospNum "
                                 " AND C.Disposition = 'ADMITTED' AND C.DcrDate = A.AdmDate)"),
                      0);
        }
        // Without an ER admission in the week the daily check would pass on empty lists.
        EXPECT_GT(throughEr, 0) << options.patients << " patients";
    }
}

namespace {

// The unit's staff whose codes are on saved work: records, case histories, class changes, notes typed and
// revoked, intake sheets, tool records, cleared discharge notices, funds, partitions, and the log-on history.
#define WORKERS "(SELECT W.U FROM (SELECT U FROM " SAVERS " UNION ALL SELECT PNDelUserID FROM tbQELProgressNotes " \
                "UNION ALL SELECT EmployeeID FROM BILLING..tbBilling_UserLogin) W " \
                "WHERE W.U IN (SELECT EmployeeCode FROM tbQELEmployee))"
// A household member's birth date (mm/dd/yyyy) as the server's dates, of a member aliased x.
#define BORN(x) "(substr(" x ".BirthDate, 7, 4) || '-' || substr(" x ".BirthDate, 1, 2) || '-' || substr(" x ".BirthDate, 4, 2))"
// Whole years of a member aliased x at a moment.
#define MEMBER_AGE_AT(x, at) "(CAST(strftime('%Y', " at ") AS INTEGER) - CAST(substr(" x ".BirthDate, 7, 4) AS INTEGER) " \
                             "- (strftime('%m-%d', " at ") < substr(" x ".BirthDate, 1, 2) || '-' || substr(" x ".BirthDate, 4, 2)))"
// Who a note's informant is in a household: the relation a family grid names it by, and the sex the row
// must give where the relation does not (empty: any).
#define KIN "(SELECT column1 AS Informant, column2 AS Relation, column3 AS Sex FROM (VALUES " \
            "('MOTHER', 'MOTHER', ''), ('MOTHER', 'PARENT', 'F'), ('FATHER', 'FATHER', ''), ('FATHER', 'PARENT', 'M'), " \
            "('SPOUSE', 'WIFE', ''), ('SPOUSE', 'HUSBAND', ''), ('SPOUSE', 'SPOUSE', ''), " \
            "('ELDEST SON', 'SON', ''), ('ELDEST SON', 'CHILD', 'M'), ('SON', 'SON', ''), ('SON', 'CHILD', 'M'), " \
            "('ELDEST DAUGHTER', 'DAUGHTER', ''), ('ELDEST DAUGHTER', 'CHILD', 'F'), ('DAUGHTER', 'DAUGHTER', ''), " \
            "('DAUGHTER', 'CHILD', 'F'), ('SISTER', 'SISTER', ''), ('SISTER', 'SIBLING', 'F'), " \
            "('BROTHER', 'BROTHER', ''), ('BROTHER', 'SIBLING', 'M'), ('GRANDSON', 'GRANDSON', ''), " \
            "('GRANDSON', 'GRANDCHILD', 'M'), ('GRANDDAUGHTER', 'GRANDDAUGHTER', ''), ('GRANDDAUGHTER', 'GRANDCHILD', 'F'), " \
            "('GRANDMOTHER', 'GRANDMOTHER', ''), ('GRANDFATHER', 'GRANDFATHER', '')))"
// A member aliased x who is the informant aliased k.
#define IS_KIN(x, k) x ".Relationship = " k ".Relation AND (" k ".Sex = '' OR " x ".Sex = " k ".Sex)"
// An amount typed in an expense list's box, as a number.
#define AMOUNT(c) "IFNULL(CAST(replace(" c ", ',', '') AS REAL), 0)"
// What a household spends in a month and on schooling: the intake sheet's list and the tool's panel.
#define SPENT "(SELECT HospNum, " AMOUNT("ExpHouseAndLot") " + " AMOUNT("ExpLight") " + " AMOUNT("ExpWater") " + " \
              AMOUNT("ExpFood") " + " AMOUNT("ExpEducation") " + " AMOUNT("ExpClothing") " + " AMOUNT("ExpTranspo") " + " \
              AMOUNT("ExpHouseHelp") " + " AMOUNT("ExpMedical") " + " AMOUNT("ExpInsurance") " AS Total, " \
              AMOUNT("ExpEducation") " AS Schooling FROM tbQELExpensesList UNION ALL " \
              "SELECT HospNum, TotalMonthlyExpenditure, TuitionFee FROM tbQELMonthlyExpenses)"
// A patient's recorded household: what its members earn, and who of it studies (the patient too).
#define EARNS "(SELECT M.HospNum, (SELECT SUM(F.Income) FROM tbQELFamilyComposition F WHERE F.HospNum = M.HospNum) AS Income, " \
              "(SELECT count(*) FROM tbQELFamilyComposition F WHERE F.HospNum = M.HospNum AND F.Occupation = 'STUDENT') " \
              "+ (IFNULL(M.Occupation, '') = 'STUDENT') AS Students FROM PATIENT_DATA..tbMaster M)"
// The answers of an elderly patient's pages A and C (each answer preceded by "|"), with the admission's
// first interview: A's fifth the children, C's first three the caregiver's name, age and relation.
#define ANSWERS "(WITH RECURSIVE A(HospNum, IdNum, Page, n, Answer, Rest) AS (" \
                "SELECT HospNum, IdNum, 1, 0, NULL, substr(Text1, 2) || '|' FROM tbQELElder_AT_Data UNION ALL " \
                "SELECT HospNum, IdNum, 3, 0, NULL, substr(Text3, 2) || '|' FROM tbQELElder_AT_Data UNION ALL " \
                "SELECT HospNum, IdNum, Page, n + 1, substr(Rest, 1, instr(Rest, '|') - 1), substr(Rest, instr(Rest, '|') + 1) " \
                "FROM A WHERE Rest <> '' AND n < 5) SELECT * FROM A WHERE n > 0)"
// One row per elderly page: At is the earliest interview of its stay, and each MAX(CASE ...) picks
// one answer by page and position, e.g. page 3, answer 2 is the caregiver's age. ANSWERS splits at
// most five answers per page, enough for page A's fifth and page C's first three.
#define ELDERLY "(SELECT E.HospNum, E.IdNum, E.Text16 AS Statement, " \
                "(SELECT MIN(I.AssessDate) FROM tbQELAssessment I WHERE I.HospNum = E.HospNum AND I.IdNum = E.IdNum) AS At, " \
                "MAX(CASE WHEN X.Page = 1 AND X.n = 5 THEN X.Answer END) AS Children, " \
                "MAX(CASE WHEN X.Page = 3 AND X.n = 1 THEN X.Answer END) AS Carer, " \
                "MAX(CASE WHEN X.Page = 3 AND X.n = 2 THEN X.Answer END) AS CarerAge, " \
                "MAX(CASE WHEN X.Page = 3 AND X.n = 3 THEN X.Answer END) AS CarerIs " \
                "FROM tbQELElder_AT_Data E JOIN " ANSWERS " X ON X.HospNum = E.HospNum AND X.IdNum = E.IdNum " \
                "GROUP BY E.HospNum, E.IdNum, E.Text16)"
// The patient's children in the household, born by a moment.
#define CHILDREN_BY(hosp, at) "(SELECT count(*) FROM tbQELFamilyComposition C WHERE C.HospNum = " hosp " " \
                              "AND C.Relationship IN ('SON', 'DAUGHTER', 'CHILD') AND " BORN("C") " <= date(" at "))"

// What a child's pages tell of the household (the parents named, how many live together), with the size of
// the household the unit recorded.
#define CHILD_SAYS "(SELECT T.Hospnum AS HospNum, lower(IFNULL(T.txtATChildAns4, '') || '|' || IFNULL(T.txtATChildAns16, '') " \
                   "|| '|' || IFNULL(T.txtATChildAns21, '') || '|' || IFNULL(T.txtATChildAns40, '') || '|' " \
                   "|| IFNULL(T.txtATChildAns7, '') || '|' || IFNULL(T.txtATChildAns19, '')) AS Said, " \
                   "1 + (SELECT count(*) FROM tbQELFamilyComposition F WHERE F.HospNum = T.Hospnum) AS Size " \
                   "FROM tbQELChild_AT_CSData_Tab T)"
// A father is a FATHER row or a PARENT row of sex M, a mother likewise with F; hosp is the
// patient's column text.
#define HAS_PARENT(hosp, relation, sex) "EXISTS (SELECT 1 FROM tbQELFamilyComposition F WHERE F.HospNum = " hosp \
                                        " AND (F.Relationship = '" relation "' OR F.Relationship = 'PARENT' AND F.Sex = '" sex "'))"

// The demo at the moments of its day, and one made at noon on the first of March of next year; each with the
// demo users' accounts.
void expectEveryDemoDayHolds(std::initializer_list<DemoRule> rules)
{
    // The four moments of demoDayMoments plus the demo made for the first of March of next year.
    QList<DemoOptions> servers = demoDayMoments();
    // Otherwise the plain demo; no time is set, so it is made at noon.
    DemoOptions march = DemoOptions::demo();
    // A day ahead of the real clock, so generation must follow the pinned day rather than the
    // current date.
    march.today = QDate(QDate::currentDate().year() + 1, 3, 1);
    servers.append(march);
    for (const DemoOptions& options : servers) {
        // Labels a failure with "now", the day and time, or the day "at noon" when no time was
        // given.
        SCOPED_TRACE(QStringLiteral("made %1")
                         .arg(!options.today.isValid() ? QStringLiteral("now")
                              : options.time.isValid() ? options.today.toString(Qt::ISODate) + QLatin1Char(' ')
                                                             + options.time.toString()
                                                       : options.today.toString(Qt::ISODate) + QStringLiteral(" at noon"))
                         .toStdString());
        // With user accounts, so rules about accounts and rights have something to judge.
        expectRulesHold(options, rules, true);
    }
}

}  // namespace

// The household, stay and account rules, run on each demo day with user accounts created.
TEST(DemoData, ItsPeopleFitTheirHouseholdsStaysAndAccounts)
{
    // The room-day rule counts nights as the difference of the two calendar days: three days apart
    // bills 3, and a stay within one day still bills max(1, 0) = 1. The informant rule needs a
    // household member of the named relation born at least 15 years before the note and, for an
    // eldest child, no member of that relation born earlier.
    expectEveryDemoDayHolds({
        {"everyone of the unit whose code is on saved work or the log-on history has an account in the unit",
         "SELECT count(*) FROM " WORKERS,
         "SELECT count(DISTINCT W.U) FROM " WORKERS " W WHERE NOT EXISTS (SELECT 1 FROM PATIENT_DATA..tbSuiteUsers S "
         "JOIN PATIENT_DATA..tbSuiteUserRights R ON R.EmployeeCode = S.EmployeeCode AND R.DeptCode = 'QEL' "
         "WHERE S.EmployeeCode = W.U AND S.Active = 1)"},
        {"an admission is billed a room day for each night of its stay as recorded, one for a stay within a day",
         "SELECT count(*) FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NOT NULL",
         "SELECT count(*) FROM PATIENT_DATA..tbPatient P WHERE P.DcrDate IS NOT NULL AND IFNULL((SELECT SUM(B.Quantity) "
         "FROM BILLING..tbBillDailyBill B WHERE B.IdNum = P.IdNum AND B.RevenueID = 'RA' AND B.DrCr = 'D'), 0) "
         "<> max(1, julianday(date(P.DcrDate)) - julianday(date(P.AdmDate)))"},
        {"an informant is the patient or a member of the recorded household old enough to tell, of the relation "
         "named (an eldest child the eldest of them)",
         "SELECT (SELECT count(*) FROM tbQELProgressNotes) + (SELECT count(*) FROM tbQELInformant)",
         "SELECT (SELECT count(*) FROM tbQELProgressNotes N WHERE N.Informant <> 'PATIENT' AND NOT EXISTS "
         " (SELECT 1 FROM tbQELFamilyComposition F JOIN " KIN " K ON K.Informant = N.Informant AND " IS_KIN("F", "K") " "
         "  WHERE F.HospNum = N.HospNum AND " BORN("F") " <= date(N.TransDate, '-15 years') "
         "  AND (N.Informant NOT LIKE 'ELDEST %' OR NOT EXISTS (SELECT 1 FROM tbQELFamilyComposition G "
         "       WHERE G.HospNum = N.HospNum AND " IS_KIN("G", "K") " AND " BORN("G") " < " BORN("F") ")))) "
         "+ (SELECT count(*) FROM tbQELInformant I JOIN tbQELIntakeSheet S ON S.IDNum = I.IdNum "
         "   WHERE NOT EXISTS (SELECT 1 FROM tbQELFamilyComposition F WHERE F.HospNum = S.HospNum "
         "                     AND F.MemberName = I.InformantName AND F.Relationship = I.InformantRelation))"},
        {"a patient holds a class and a case number only from a record or an intake sheet that gave one",
         "SELECT count(*) FROM PATIENT_DATA..tbMaster WHERE TRIM(IFNULL(QELClassification, '')) <> ''",
         "SELECT count(*) FROM PATIENT_DATA..tbMaster M WHERE TRIM(IFNULL(M.QELClassification, '')) <> '' "
         "AND IFNULL(M.QELNum, '') <> '' "
         "AND NOT EXISTS (SELECT 1 FROM tbQELAssessmentReferral R WHERE R.HospNum = M.HospNum AND TRIM(IFNULL(R.ClassCode, '')) <> '') "
         "AND NOT EXISTS (SELECT 1 FROM tbQELIntakeSheet S WHERE S.HospNum = M.HospNum AND TRIM(IFNULL(S.Code, '')) <> '')"},
        {"the unit's records of an ER visit are made while it lasts",
         "SELECT count(*) FROM " VISIT_RECORDS("E"),
         "SELECT count(*) FROM " VISIT_RECORDS("E") " R JOIN PATIENT_DATA..tbOutPatient O ON O.IdNum = R.IDNum "
         "WHERE R.DayOnly = 0 AND R.At > O.DcrDate OR R.DayOnly = 1 AND date(R.At) > date(O.DcrDate)"},
        {"a ward's discharge notice comes in its day, 06:00 to 21:00, its order six hours or more after the "
         "admission and before the notice; a revoked one is revoked in that day too",
         "SELECT count(*) FROM tbQELDischargeNotice",
         "SELECT count(*) FROM tbQELDischargeNotice N JOIN PATIENT_DATA..tbPatient P ON P.IdNum = N.IDNUM "
         "WHERE substr(N.NoticeDate, 12, 5) NOT BETWEEN '06:00' AND '20:59' "
         "OR substr(N.OrderedDate, 12, 5) NOT BETWEEN '06:00' AND '20:59' "
         "OR substr(IFNULL(N.RevokedDate, N.NoticeDate), 12, 5) NOT BETWEEN '06:00' AND '20:59' "
         "OR N.OrderedDate > N.NoticeDate OR N.OrderedDate < strftime('%Y-%m-%d %H:%M:%f', P.AdmDate, '+6 hours')"},
        {"a household's expenses are its own: no more than its members earn, schooling only where one of them "
         "studies, and the lists differ from household to household",
         "SELECT count(*) FROM " SPENT,
         "SELECT (SELECT count(*) FROM " SPENT " X JOIN " EARNS " H ON H.HospNum = X.HospNum "
         "        WHERE H.Income IS NULL OR X.Total > H.Income OR X.Schooling > 0 AND H.Students = 0) "
         "+ (SELECT count(*) > 2 AND count(DISTINCT ExpFood) <= 2 FROM tbQELExpensesList)"},
        {"an elderly page tells of the patient's own household: children no fewer than it holds (none beyond it for "
         "a patient never married), a caregiver who is one of it, of the age and relation given, whom the statement names",
         "SELECT count(*) FROM " ELDERLY,
         "SELECT count(*) FROM " ELDERLY " E JOIN PATIENT_DATA..tbMaster M ON M.HospNum = E.HospNum "
         "WHERE CAST(E.Children AS INTEGER) < " CHILDREN_BY("E.HospNum", "E.At") " "
         "OR M.CivilStatus = 'S' AND CAST(E.Children AS INTEGER) <> " CHILDREN_BY("E.HospNum", "E.At") " "
         "OR E.Carer <> 'None' AND NOT EXISTS (SELECT 1 FROM tbQELFamilyComposition F WHERE F.HospNum = E.HospNum "
         "   AND F.MemberName = E.Carer AND F.Relationship = upper(E.CarerIs) "
         "   AND " MEMBER_AGE_AT("F", "E.At") " = CAST(E.CarerAge AS INTEGER)) "
         "OR E.Statement LIKE '%cared for by%' AND E.Statement NOT LIKE '%' || lower(E.CarerIs) || '%'"},
        {"a solo parent is a widowed or separated patient with a child in the household by the visit",
         CATEGORIES "WHERE R.Category = '11'",
         CATEGORIES "WHERE R.Category = '11' AND (M.CivilStatus NOT IN ('W', 'X') OR NOT EXISTS (SELECT 1 "
         "FROM tbQELFamilyComposition F WHERE F.HospNum = M.HospNum AND F.Relationship IN ('SON', 'DAUGHTER', 'CHILD') "
         "AND " BORN("F") " <= date(V.AdmDate)))"},
        {"a child's pages tell of the child's own household: a father or a mother only where it has one, and as "
         "many living together as it holds",
         "SELECT count(*) FROM " CHILD_SAYS,
         "SELECT count(*) FROM " CHILD_SAYS " C WHERE C.Said LIKE '%father%' AND NOT " HAS_PARENT("C.HospNum", "FATHER", "M") " "
         "OR replace(C.Said, 'grandmother', '') LIKE '%mother%' AND NOT " HAS_PARENT("C.HospNum", "MOTHER", "F") " "
         "OR EXISTS (SELECT 1 FROM " NUMBERS " N WHERE N.n <> C.Size "
         "           AND (C.Said LIKE '%family of ' || N.Word || ';%' OR C.Said LIKE '%|' || N.Word || ' people%'))"},
        {"a housewife has married: no patient who never married keeps house, on any record",
         "SELECT count(*) FROM PATIENT_DATA..tbMaster WHERE Occupation = 'HOUSEWIFE'",
         "SELECT count(*) FROM (SELECT HospNum FROM PATIENT_DATA..tbMaster WHERE CivilStatus = 'S' AND Occupation = 'HOUSEWIFE' "
         "UNION ALL SELECT HospNum FROM tbQELIntakeSheet WHERE CivilStatus IN ('SINGLE', 'CHILD') AND Occupation = 'HOUSEWIFE' "
         "UNION ALL SELECT T.HospNum FROM tbQELAssessmentToolRecord T JOIN PATIENT_DATA..tbMaster M ON M.HospNum = T.HospNum "
         "WHERE M.CivilStatus = 'S' AND T.Occupation = 'HOUSEWIFE')"},
    });
}

namespace {

// What a job pays in a month at most, for the work a household's members do.
#define PAYS "(SELECT column1 AS Occupation, column2 AS Most FROM (VALUES ('PENSIONER', 15000), " \
             "('LAUNDRY WOMAN', 8000), ('DOMESTIC HELPER', 8000), ('TRICYCLE DRIVER', 10000), ('SERVICE CREW', 10000), " \
             "('MARKET VENDOR', 16000), ('SALES CLERK', 16000), ('CONSTRUCTION WORKER', 16000), ('JEEPNEY DRIVER', 16000), " \
             "('OFFICE CLERK', 25000), ('ELECTRICIAN', 25000), ('PUBLIC SCHOOL TEACHER', 40000), ('POLICE OFFICER', 40000)))"
// Notes that tell of the household's money: its income, the bill, a balance, a payment, a claim.
#define NOTE_TEXT(n) "(" n ".Purpose || ' ' || " n ".ActionTaken || ' ' || " n ".Result || ' ' || " n ".Plan)"
// Searches the note's four fields joined by spaces; any money word anywhere marks the note.
#define OF_MONEY(n) "(" NOTE_TEXT(n) " LIKE '%income%' OR " NOTE_TEXT(n) " LIKE '%bill%' OR " NOTE_TEXT(n) \
                    " LIKE '%balance%' OR " NOTE_TEXT(n) " LIKE '%pay%' OR " NOTE_TEXT(n) " LIKE '%contribution%' OR " \
                    NOTE_TEXT(n) " LIKE '%instalment%')"

}  // namespace

// Who saved the unit's work, what its notes say and who told them, what its households earn.
TEST(DemoData, ItsWorkersNotesAndEarnersAreThoseOfItsRecords)
{
    // The variety rule multiplies the distinct texts by six: 60 notes need at least 10 distinct
    // texts. The revocation rule needs PNDelDate at least one hour after EntryDate, so a
    // revocation in the typing minute fails.
    expectEveryDemoDayHolds({
        {"a class-history entry made at the minute of a record of its stay names whoever saved that record",
         "SELECT count(*) FROM tbQELPatClassHistory H JOIN tbQELAssessmentReferral R ON R.IDNum = H.IDNum "
         "AND R.AssessDate = H.TransDate",
         "SELECT count(*) FROM tbQELPatClassHistory H JOIN tbQELAssessmentReferral R ON R.IDNum = H.IDNum "
         "AND R.AssessDate = H.TransDate WHERE H.UserID <> R.UserID"},
        {"a record and a case history are active Y or N, as the windows know them",
         "SELECT (SELECT count(*) FROM tbQELAssessmentReferral) + (SELECT count(*) FROM tbQELCaseHistory)",
         "SELECT (SELECT count(*) FROM tbQELAssessmentReferral WHERE IFNULL(Active, '') COLLATE BINARY NOT IN ('Y', 'N')) "
         "+ (SELECT count(*) FROM tbQELCaseHistory WHERE IFNULL(Active, '') COLLATE BINARY NOT IN ('Y', 'N'))"},
        {"progress notes vary: a text of its own for every sixth note or fewer, and no stay told of one thing twice",
         "SELECT count(*) FROM tbQELProgressNotes",
         "SELECT (SELECT count(DISTINCT Purpose || '|' || ActionTaken || '|' || Result || '|' || Plan) * 6 < count(*) "
         "        FROM tbQELProgressNotes) "
         "+ (SELECT count(*) FROM (SELECT IDNum FROM tbQELProgressNotes GROUP BY IDNum, Purpose HAVING count(*) > 1))"},
        {"a note is revoked in a later hour than it was typed, not at the minute of its typing",
         "SELECT count(*) FROM tbQELProgressNotes WHERE PNDelDate IS NOT NULL",
         "SELECT count(*) FROM tbQELProgressNotes WHERE PNDelDate IS NOT NULL "
         "AND PNDelDate < strftime('%Y-%m-%d %H:%M:%f', EntryDate, '+1 hours')"},
        {"a note of the household's money is told by a grown-up: the patient or a member of 18 and over",
         "SELECT count(*) FROM tbQELProgressNotes N WHERE " OF_MONEY("N"),
         "SELECT count(*) FROM " NOTES " N WHERE " OF_MONEY("N") " AND (N.Informant = 'PATIENT' AND N.Age < 18 "
         "OR N.Informant <> 'PATIENT' AND NOT EXISTS (SELECT 1 FROM tbQELFamilyComposition F JOIN " KIN " K "
         "   ON K.Informant = N.Informant AND " IS_KIN("F", "K") " "
         "   WHERE F.HospNum = N.HospNum AND " BORN("F") " <= date(N.TransDate, '-18 years')))"},
        {"the earners of a household do not all earn alike, and each earns no more than the work pays",
         "SELECT count(*) FROM tbQELFamilyComposition WHERE Income > 0",
         "SELECT (SELECT count(*) FROM (SELECT HospNum FROM tbQELFamilyComposition WHERE Income > 0 GROUP BY HospNum "
         "                              HAVING count(*) > 1 AND MIN(Income) = MAX(Income))) "
         "+ (SELECT count(*) FROM tbQELFamilyComposition F JOIN " PAYS " P ON P.Occupation = F.Occupation "
         "   WHERE F.Income > P.Most)"},
    });
}

namespace {

// Each admission's saved class discount: its moment, the case number it cites, the stay's admission.
#define DISCOUNTED "(SELECT Q.IdNum, P.HospNum, P.AdmDate, MIN(Q.TransDate) AS At, MAX(Q.RefNum) AS RefNum " \
                   "FROM BILLING..tbBillDailyBill Q JOIN PATIENT_DATA..tbPatient P ON P.IdNum = Q.IdNum " \
                   "WHERE Q.RevenueID = 'QF' GROUP BY Q.IdNum, P.HospNum, P.AdmDate)"
// The class a discount rests on at its moment: the stay's latest record's by then, else the patient's latest
// record's by then whose class ran from the admission's day (blank when none).
#define CLASS_AT(d) "IFNULL((SELECT TRIM(IFNULL(R.ClassCode, '')) FROM tbQELAssessmentReferral R WHERE R.IDNum = " d ".IdNum " \
                    "AND R.AssessDate <= " d ".At ORDER BY R.AssessDate DESC, R.ARRNum DESC LIMIT 1), " \
                    "IFNULL((SELECT TRIM(IFNULL(R.ClassCode, '')) FROM tbQELAssessmentReferral R WHERE R.HospNum = " d ".HospNum " \
                    "AND R.AssessDate <= " d ".At AND substr(R.IntakeDate, 1, 10) <= substr(" d ".AdmDate, 1, 10) " \
                    "AND substr(R.ExpiryDate, 1, 10) >= substr(" d ".AdmDate, 1, 10) " \
                    "ORDER BY R.AssessDate DESC, R.ARRNum DESC LIMIT 1), ''))"

}  // namespace

// The unit's saved discounts rest on the classes its records gave, when they gave them.
TEST(DemoData, ItsDiscountsRestOnTheClassesItsRecordsGaveBeforeThem)
{
    // CLASS_AT takes the stay's own latest record up to the discount, else a record of the patient
    // whose validity spans the admission day; a blank result or class A counts as wrong.
    expectEveryDemoDayHolds({
        {"a saved class discount rests on a class that holds on the stay, given before it by a record (none of "
         "class A), and no record of the stay comes after it",
         "SELECT count(*) FROM " DISCOUNTED,
         "SELECT count(*) FROM " DISCOUNTED " D WHERE " CLASS_AT("D") " IN ('', 'A') "
         "OR EXISTS (SELECT 1 FROM tbQELAssessmentReferral R WHERE R.IDNum = D.IdNum AND R.AssessDate > D.At)"},
        {"a saved class discount cites the case number the patient was given before it",
         "SELECT count(*) FROM " DISCOUNTED,
         "SELECT count(*) FROM " DISCOUNTED " D WHERE D.RefNum IS NULL OR NOT EXISTS "
         "(SELECT 1 FROM tbQELAssessmentReferral R WHERE R.HospNum = D.HospNum AND R.QELNum = D.RefNum "
         " AND R.AssessDate <= D.At) AND NOT EXISTS (SELECT 1 FROM tbQELIntakeSheet S WHERE S.HospNum = D.HospNum "
         " AND S.QELNumber = D.RefNum AND date(S.InterviewDate) <= date(D.At))"},
        {"the unit's counterpart on a stay is entered once a record of the stay has classified it",
         "SELECT count(*) FROM tbQELPatientMonitoring",
         "SELECT count(*) FROM tbQELPatientMonitoring N WHERE NOT EXISTS (SELECT 1 FROM tbQELAssessmentReferral R "
         "WHERE R.IDNum = N.IdNum AND TRIM(IFNULL(R.ClassCode, '')) <> '' AND R.AssessDate <= N.TransDate)"},
    });
}

// What the discount window's Recompute gives on each saved discount with nothing changed is what was saved:
// the computation run again as of the demo's moment, without saving.
TEST(DemoData, ItsSavedDiscountsAreWhatTheComputationGivesAgain)
{
    // Recomputes each saved class discount through the stored procedures the discount window calls
    // and compares it, department by department, with what was saved.
    QList<DemoOptions> servers = demoDayMoments();
    // The same five moments as expectEveryDemoDayHolds, built here because this test needs each
    // moment itself, not just a rule list.
    DemoOptions march = DemoOptions::demo();
    march.today = QDate(QDate::currentDate().year() + 1, 3, 1);
    servers.append(march);
    for (const DemoOptions& given : servers) {
        EmbeddedServer server(given);
        Connection& db = server.db();
        // The moment of generation as the test knows it: the pinned day at its time or at noon,
        // else the current clock.
        const QDateTime moment = given.today.isValid()
                                     ? QDateTime(given.today, given.time.isValid() ? given.time : QTime(12, 0))
                                     : QDateTime::currentDateTime();
        SCOPED_TRACE(moment.toString(Qt::ISODate).toStdString());
        // The moment is handed to embedded::setServerClock before any procedure runs, so the
        // recomputation happens as of generation rather than as of the test run.
        embedded::setServerClock(server.db().handle(), moment);
        // Every admission with at least one QF line, in IdNum order.
        Recordset stays = db.open(sql(s("SELECT DISTINCT IdNum FROM BILLING..tbBillDailyBill WHERE RevenueID = 'QF' "
                                        "ORDER BY IdNum")));
        int compared = 0;
        // compared counts the stays walked and is checked at the end against a pass with no stays.
        for (; !stays.eof(); stays.moveNext(), ++compared) {
            const QString idNum = stays.text(0);
            QStringList saved;
            // Saved lines keyed by ItemID, the department discounted; the stored amount is
            // negative, so it is negated into a positive discount.
            Recordset lines = db.open(sql(s("SELECT ItemID, -Amount AS Discount FROM BILLING..tbBillDailyBill "
                                            "WHERE IdNum = ? AND RevenueID = 'QF' ORDER BY ItemID"),
                                          {idNum}));
            for (; !lines.eof(); lines.moveNext())
                saved << lines.text(0) + QLatin1Char(' ') + lines.currency("Discount").toString();
            // Loads the stay's actual charges for the discount computation; the trailing arguments
            // are passed as they stand.
            db.execute(call(s("Billing..sp_Billing_Get_ActualCharges_ForDiscount"), {idNum, QString(), 3, 1}));
            // An empty result means the shares were sent without error; any text is the error.
            EXPECT_EQ(MedicareShares::send(db, idNum), QString());
            // Reads back the computed discount lines without saving them.
            Recordset again = db.open(call(s("BILLING..sp_Billing_Load_DummyDiscountTable"), {s("QF"), s("1"), 0}));
            QStringList computed;
            // The computed RevenueID is set beside the saved ItemID, both naming the department.
            for (; !again.eof(); again.moveNext())
                computed << again.text("RevenueID") + QLatin1Char(' ') + again.currency("Discount").toString();
            // Sorted here because nothing fixes the procedure's row order.
            computed.sort();
            // One string per stay, so a failure shows both full lists and the IdNum.
            EXPECT_EQ(computed.join(QLatin1String("; ")), saved.join(QLatin1String("; "))) << idNum.toStdString();
        }
        // At least one stay per server must have been recomputed.
        EXPECT_GT(compared, 0);
    }
}

namespace {

// The cashier's payment lines.
#define PAYMENTS "(SELECT TransDate, HospNum FROM BILLING..tbBillDailyBill WHERE RevenueID = 'PP' UNION ALL " \
                 "SELECT TransDate, HospNum FROM BILLING..tbBillOPDailyOut WHERE RevenueID = 'PP')"

// The demo made at every hour of a day and as made now; each statement reads the demo's moment from its one
// parameter.
void expectEveryHourHolds(std::initializer_list<DemoRule> rules)
{
    // Twenty-four servers, one per hour of today, plus one made now: every rule runs on all 25.
    QList<DemoOptions> servers;
    // Hours 0 to 23.
    for (int hour = 0; hour < 24; ++hour) {
        DemoOptions o = DemoOptions::demo();
        // Today's real date is pinned; the hours later than the clock give moments still ahead of
        // it.
        o.today = QDate::currentDate();
        // Minutes vary with the hour so the moments are not all on the hour: hour 9 gives (9 × 7)
        // mod 60 = 3, so 09:03, hour 10 gives 10:10, and hour 0 gives 00:00.
        o.time = QTime(hour, (hour * 7) % 60);
        servers.append(o);
    }
    // demo() left as is: day and time come from the clock.
    servers.append(DemoOptions::demo());
    for (const DemoOptions& given : servers) {
        EmbeddedServer server(given);
        // An invalid time is not replaced by noon here, since each fixed option above has a time.
        const QDateTime moment = given.today.isValid() ? QDateTime(given.today, given.time) : QDateTime::currentDateTime();
        SCOPED_TRACE(moment.toString(Qt::ISODate).toStdString());
        for (const DemoRule& r : rules) {
            // Each statement has exactly one placeholder, bound to the moment; WITH T(Now) AS
            // (SELECT ?) lets a query use it many times through T.
            EXPECT_GT(server.db().open(sql(s(r.all), {moment})).value(0).toInt(), 0) << r.rule;
            EXPECT_EQ(server.db().open(sql(s(r.wrong), {moment})).value(0).toInt(), 0) << r.rule;
        }
    }
}

}  // namespace

// The emergency room at every hour of a day and as made now: as many patients as an ordinary day brings,
// none kept in for longer than an ER stay lasts; and the paying class, whose family can pay, given no
// counterpart discount and no word of being unable to pay.
TEST(DemoData, AtEveryHourTheErHoldsAnOrdinaryDayAndThePayingClassesPay)
{
    // The busy-hours rule compares arrivals in the six hours before the moment with the most
    // arrivals of any of the 30 whole days before it, day d running from d + 1 to d days back. The
    // stamp rule compares the first 19 characters, so to the second.
    expectEveryHourHolds({
        {"a patient still in the ER came no more than ten hours before the moment",
         "WITH T(Now) AS (SELECT ?) SELECT count(*) FROM PATIENT_DATA..tbOutPatient, T "
         "WHERE OPDType = 'E' AND DcrDate IS NULL AND AdmDate <= T.Now",
         "WITH T(Now) AS (SELECT ?) SELECT count(*) FROM PATIENT_DATA..tbOutPatient, T WHERE OPDType = 'E' "
         "AND DcrDate IS NULL AND AdmDate < strftime('%Y-%m-%d %H:%M:%f', T.Now, '-10 hours')"},
        {"the six hours before the moment bring the ER no more patients than the busiest day of the 30 before",
         "WITH T(Now) AS (SELECT ?) SELECT count(*) FROM PATIENT_DATA..tbOutPatient, T WHERE OPDType = 'E' "
         "AND AdmDate > strftime('%Y-%m-%d %H:%M:%f', T.Now, '-31 days')",
         "WITH RECURSIVE T(Now) AS (SELECT ?), D(d) AS (SELECT 1 UNION ALL SELECT d + 1 FROM D WHERE d < 30), "
         "E AS (SELECT AdmDate FROM PATIENT_DATA..tbOutPatient WHERE OPDType = 'E') "
         "SELECT (SELECT count(*) FROM E, T WHERE E.AdmDate > strftime('%Y-%m-%d %H:%M:%f', T.Now, '-6 hours') "
         "        AND E.AdmDate <= T.Now) "
         "     > (SELECT MAX((SELECT count(*) FROM E, T "
         "                    WHERE E.AdmDate > strftime('%Y-%m-%d %H:%M:%f', T.Now, '-' || (D.d + 1) || ' days') "
         "                    AND E.AdmDate <= strftime('%Y-%m-%d %H:%M:%f', T.Now, '-' || D.d || ' days'))) FROM D)"},
        {"a class-A stay carries no counterpart discount, and no record of a paying class says the family is "
         "unable to pay",
         "WITH T(Now) AS (SELECT ?) SELECT count(*) FROM tbQELAssessmentReferral, T WHERE TRIM(ClassCode) IN ('A', 'B')",
         "WITH T(Now) AS (SELECT ?) SELECT (SELECT count(*) FROM tbQELPatientMonitoring N JOIN tbQELAssessmentReferral R "
         "ON R.IDNum = N.IdNum, T WHERE N.Discount > 0 AND TRIM(R.ClassCode) = 'A') "
         "+ (SELECT count(*) FROM tbQELAssessmentReferral, T WHERE TRIM(ClassCode) IN ('A', 'B') "
         "   AND upper(Remarks) LIKE '%UNABLE TO PAY%')"},
        {"no payment is stamped at the second the demo was made",
         "WITH T(Now) AS (SELECT ?) SELECT count(*) FROM BILLING..tbBillDailyBill, T WHERE RevenueID = 'PP'",
         "WITH T(Now) AS (SELECT ?) SELECT count(*) FROM " PAYMENTS " P, T "
         "WHERE substr(P.TransDate, 1, 19) = substr(T.Now, 1, 19)"},
    });
}

namespace {

// The class that holds for a stay: its own latest record's, else the patient's (master row aliased m).
#define STAY_CLASS(idNum, m) "IFNULL((SELECT TRIM(IFNULL(Y.ClassCode, '')) FROM tbQELAssessmentReferral Y " \
                             "WHERE Y.IDNum = " idNum " ORDER BY Y.AssessDate DESC, Y.ARRNum DESC LIMIT 1), " \
                             "TRIM(IFNULL(" m ".QELClassification, '')))"
// An adult page with its patient's civil status, work, the stay's kind (I, O, E) and class.
#define ADULT_PAGES "(SELECT P.*, M.CivilStatus AS Civil, IFNULL(M.Occupation, 'NONE') AS Occupation, " \
                    "IFNULL(M.PatientStatus, '') AS Status, V.Kind, " STAY_CLASS("P.IdNum", "M") " AS Class " \
                    "FROM tbQELAdult_AT_Data P JOIN PATIENT_DATA..tbMaster M ON M.HospNum = P.HospNum " \
                    "JOIN (SELECT IdNum, 'I' AS Kind FROM PATIENT_DATA..tbPatient UNION ALL " \
                    "      SELECT IdNum, OPDType FROM PATIENT_DATA..tbOutPatient) V ON V.IdNum = P.IdNum)"
// A check box of an adult page aliased A ticked, a combo box's stored position (' ' for no choice).
#define TICKED(k) "(substr(A.ChkValues, " #k " * 2 + 2, 1) = '1')"
// A combo box's stored choice: the values are kept as "|v|v|...", so entry k sits at character k ×
// 2 + 2; entry 0 is character 2 and entry 3 character 8.
#define CHOSEN(k) "substr(A.CmbValues, " #k " * 2 + 2, 1)"
// A combo box holding a real choice: neither blank nor 0.
#define RATED(k) "(" CHOSEN(k) " NOT IN (' ', '0'))"
// The household of the page's patient holds one of these relations.
#define HOLDS(relations) "EXISTS (SELECT 1 FROM tbQELFamilyComposition F WHERE F.HospNum = A.HospNum " \
                         "AND F.Relationship IN " relations ")"
// The rated rows of an adult page: the combo boxes of severity, duration, coping and interaction (-1: none).
#define ADULT_ROWS "(SELECT column1 AS Sev, column2 AS Dur, column3 AS Cop, column4 AS Act, column5 AS Role FROM (VALUES " \
                   "(0, 1, 2, -1, 0), (3, 4, 5, -1, 0), (6, 7, 8, -1, 0), (9, 10, 11, -1, 0), (12, 13, 14, -1, 0), " \
                   "(15, 16, 17, -1, 0), (18, 19, 20, -1, 0), (22, 23, 24, 21, 1), (26, 27, 28, 25, 1), " \
                   "(30, 31, 32, 29, 1), (34, 35, 36, 33, 1), (38, 39, 40, 37, 1), (41, 42, 43, -1, 0), " \
                   "(44, 45, 46, -1, 0), (47, 48, 49, -1, 0), (50, 51, 52, -1, 0), (53, 54, 55, -1, 0), " \
                   "(56, 57, 58, -1, 0), (59, 60, 61, -1, 0), (62, 63, -1, -1, 0), (64, 65, -1, -1, 0), " \
                   "(66, 67, -1, -1, 0), (68, 69, -1, -1, 0), (70, 71, -1, -1, 0), (72, 73, -1, -1, 0), " \
                   "(74, 75, -1, -1, 0), (76, 77, -1, -1, 0)))"
// Reads the combo box that a row of ADULT_ROWS names. A column of -1 gives substr at position 0,
// which yields an empty string in SQLite, so the rules accept '' beside ' ' for a row without that
// box.
#define AT_ROW(column) "substr(A.CmbValues, R." column " * 2 + 2, 1)"
// The problem boxes of the economic basic needs, and their rated rows.
#define ECONOMIC_PROBLEM "(" TICKED(25) " OR " TICKED(26) " OR " TICKED(28) " OR " TICKED(29) " OR " TICKED(30) " OR " \
                         TICKED(31) " OR " TICKED(32) " OR " TICKED(33) " OR " TICKED(34) " OR " TICKED(35) " OR " \
                         RATED(62) " OR " RATED(64) " OR " RATED(66) " OR " RATED(68) " OR " RATED(70) ")"
// What the unit wrote of a family's means, with the class of the stay it wrote it of: records, interviews
// and intake sheets (their impression and financial problem).
#define MEANS_SAID "(SELECT R.Remarks AS Said, TRIM(IFNULL(R.ClassCode, '')) AS Class FROM tbQELAssessmentReferral R " \
                   "UNION ALL SELECT I.txtSWAssesment, " STAY_CLASS("I.IdNum", "M") " FROM tbQELAssessment I " \
                   "JOIN PATIENT_DATA..tbMaster M ON M.HospNum = I.HospNum UNION ALL " \
                   "SELECT S.DiagnosticImpress, TRIM(S.Code) FROM tbQELIntakeSheet S UNION ALL " \
                   "SELECT CASE WHEN S.FinancialProb IN ('1', 'Financial Problem') THEN 'Financial problem' END, TRIM(S.Code) " \
                   "FROM tbQELIntakeSheet S)"
// Every admission and visit with its kind and, for an admission, whether it came through the ER.
#define CAME "(SELECT IdNum, 'I' AS Kind, AdmType FROM PATIENT_DATA..tbPatient UNION ALL " \
             "SELECT IdNum, OPDType, NULL FROM PATIENT_DATA..tbOutPatient)"
// True for an ER visit or an admission that came through the ER; V must be a CAME row.
#define THROUGH_ER "(V.Kind = 'E' OR V.Kind = 'I' AND V.AdmType = 'E')"
// The tool's records with their intake sheet and patient.
#define TOOL_SHEETS "SELECT count(*) FROM tbQELAssessmentToolRecord T JOIN tbQELIntakeSheet S ON S.IDNum = T.IDNum " \
                    "JOIN PATIENT_DATA..tbMaster M ON M.HospNum = T.HospNum "

}  // namespace

// Holds adult pages, the unit's words and the assessment tool to each patient's household, work,
// class and stay.
TEST(DemoData, ItsPagesAndWordsFollowEachPatient)
{
    // In the roles rule substr(A.ChkValues, 37, 12) covers check boxes 18 to 23, whose bars start
    // at 18 × 2 + 1 = 37, and demands all six unticked. A comparison such as TICKED(3) <>
    // HOLDS(...) demands a box ticked exactly when the household holds the relation, no more and
    // no less.
    expectEveryDemoDayHolds({
        // the adult pages
        {"an adult page's roles are the person's: a spouse, a child, a parent, a brother or sister exactly where "
         "the household holds one (a spouse for the married only), student and classmate for students, paid work for "
         "those at work and work at home for housewives only, the stay's own kind of patient, and no prisoner or immigrant",
         "SELECT count(*) FROM tbQELAdult_AT_Data",
         "SELECT count(*) FROM " ADULT_PAGES " A WHERE " TICKED(3) " <> " HOLDS("('WIFE', 'HUSBAND', 'SPOUSE')") " "
         "OR " TICKED(3) " AND A.Civil <> 'M' OR " TICKED(0) " <> " HOLDS("('SON', 'DAUGHTER', 'CHILD')") " "
         "OR " TICKED(2) " <> " HOLDS(PARENTS) " OR " TICKED(1) " <> " HOLDS("('BROTHER', 'SISTER', 'SIBLING')") " "
         "OR " TICKED(9) " <> (A.Occupation = 'STUDENT') OR " TICKED(13) " <> (A.Occupation = 'STUDENT') "
         "OR " TICKED(10) " <> (A.Status IN " JOBS ") OR " TICKED(11) " <> (A.Occupation = 'HOUSEWIFE') "
         "OR " TICKED(15) " <> (A.Kind = 'I') OR " TICKED(16) " <> (A.Kind = 'O') OR " TICKED(17) " <> (A.Kind = 'E') "
         "OR substr(A.ChkValues, 37, 12) <> '|0|0|0|0|0|0'"},
        {"an adult page rates what it finds: a problem with a severity above \"No Problem\" and its duration, none "
         "without one; no high severity with outstanding or above-average coping; an interaction only on a role with a "
         "problem, and \"No Social Interaction Problem\" exactly where no role has one",
         "SELECT count(*) FROM tbQELAdult_AT_Data",
         "SELECT (SELECT count(*) FROM tbQELAdult_AT_Data A JOIN " ADULT_ROWS " R "
         "        WHERE " AT_ROW("Sev") " IN (' ', '0') AND (" AT_ROW("Dur") " <> ' ' OR " AT_ROW("Cop") " NOT IN (' ', '') "
         "                                              OR " AT_ROW("Act") " NOT IN (' ', '')) "
         "        OR " AT_ROW("Sev") " NOT IN (' ', '0') AND " AT_ROW("Dur") " = ' ' "
         "        OR " AT_ROW("Sev") " IN ('3', '4', '5') AND " AT_ROW("Cop") " IN ('0', '1')) "
         "+ (SELECT count(*) FROM tbQELAdult_AT_Data A WHERE " TICKED(24) " = EXISTS (SELECT 1 FROM " ADULT_ROWS " R "
         "   WHERE R.Role = 1 AND " AT_ROW("Sev") " NOT IN (' ', '0')))"},
        {"an adult page's environment is the family's: \"No Problem in Economic/Basic/Needs System\" exactly where no "
         "economic problem is ticked or rated, an adequate food supply beside no lack of it, no want of food, shelter or "
         "resources for the paying classes, unemployment only for those out of work, and what the stay's intake sheet "
         "presented ticked",
         "SELECT count(*) FROM tbQELAdult_AT_Data",
         "SELECT count(*) FROM " ADULT_PAGES " A WHERE " TICKED(36) " = " ECONOMIC_PROBLEM " "
         "OR " TICKED(27) " AND " TICKED(25) " "
         "OR A.Class IN ('A', 'B') AND (" TICKED(25) " OR " TICKED(26) " OR " TICKED(28) " OR " TICKED(29) " OR "
         TICKED(33) " OR " TICKED(34) ") "
         "OR " TICKED(30) " AND NOT (A.Status = 'UNEMPLOYED' AND A.Occupation NOT IN ('STUDENT', 'HOUSEWIFE')) "
         "OR EXISTS (SELECT 1 FROM tbQELIntakeSheet S WHERE S.IDNum = A.IdNum AND (S.chkFoodNutrition = 1 AND NOT " TICKED(25)
         "           OR S.chkEmployment = 1 AND NOT (" TICKED(30) " OR " TICKED(31) ") "
         "           OR S.chkEconomicRes = 1 AND NOT (" TICKED(33) " OR " TICKED(34) ") "
         "           OR S.chkHousing = 1 AND NOT (" TICKED(28) " OR " TICKED(29) ")))"},
        {"an adult page's \"others\" are the person's: the work named is the patient's, farm work a farmer's, rent "
         "where the household rents, and each problem written out has its row rated",
         "SELECT count(*) FROM tbQELAdult_AT_Data",
         "SELECT count(*) FROM " ADULT_PAGES " A WHERE A.OtherText4 <> '' "
         "AND upper(A.OtherText4) <> CASE A.Occupation WHEN 'OFW' THEN 'OVERSEAS WORKER' ELSE A.Occupation END "
         "OR A.OtherText10 LIKE '%farm%' AND A.Occupation <> 'FARMER' "
         "OR A.OtherText9 LIKE 'Rents%' AND (EXISTS (SELECT 1 FROM tbQELExpensesList E WHERE E.HospNum = A.HospNum "
         "                                           AND E.TypeHouseAndLot <> 'Rented') "
         "                                   OR EXISTS (SELECT 1 FROM tbQELMonthlyExpenses E WHERE E.HospNum = A.HospNum "
         "                                              AND E.Rent = 0)) "
         "OR A.OtherText1 <> '' AND NOT " RATED(18) " OR A.OtherText7 <> '' AND NOT " RATED(59) " "
         "OR A.OtherText8 <> '' AND NOT " RATED(62) " OR A.OtherText9 <> '' AND NOT " RATED(64) " "
         "OR A.OtherText10 <> '' AND NOT " RATED(66) " OR A.OtherText11 <> '' AND NOT " RATED(68) " "
         "OR A.OtherText12 <> '' AND NOT " RATED(70)},
        {"adult pages differ from person to person: more than half of them are ticked alike with no other",
         "SELECT count(*) FROM tbQELAdult_AT_Data",
         "SELECT count(*) > 2 AND count(DISTINCT ChkValues) * 2 <= count(*) FROM tbQELAdult_AT_Data"},
        // words that could contradict the record
        {"what the unit wrote of a family's means fits its class: no record, interview or intake sheet of class A or B "
         "says the family is poor, below the poverty threshold, has a financial problem or cannot meet the bill",
         "SELECT count(*) FROM " MEANS_SAID " WHERE Class IN ('A', 'B')",
         "SELECT count(*) FROM " MEANS_SAID " WHERE Class IN ('A', 'B') AND (Said LIKE '%poverty%' OR Said LIKE '%poor%' "
         "OR Said LIKE '%cannot meet%' OR Said LIKE '%cannot afford%' OR Said LIKE '%financial problem%')"},
        {"a record tells of the way its stay came: the out-patient clinic only of a clinic visit, the emergency room only "
         "of an ER visit or an admission through it, the ward only of an admission, and so does its referring party",
         "SELECT count(*) FROM tbQELAssessmentReferral",
         "SELECT count(*) FROM tbQELAssessmentReferral R JOIN " CAME " V ON V.IdNum = R.IDNum "
         "WHERE R.Remarks LIKE '%out-patient clinic%' AND V.Kind <> 'O' "
         "OR R.Remarks LIKE '%emergency room%' AND NOT " THROUGH_ER " OR R.Remarks LIKE '% ward%' AND V.Kind <> 'I' "
         "OR R.ReferringPartyID = '4' AND NOT " THROUGH_ER " "
         "OR R.ReferringPartyID = '5' AND NOT (V.Kind = 'O' OR V.Kind = 'I' AND V.AdmType <> 'E')"},
        {"an intake sheet and the tool's interview come before the record of their stay that classified from them",
         "SELECT count(*) FROM tbQELIntakeSheet S WHERE EXISTS (SELECT 1 FROM tbQELAssessmentReferral R "
         "WHERE R.IDNum = S.IDNum)",
         "SELECT count(*) FROM tbQELAssessmentReferral R JOIN tbQELIntakeSheet S ON S.IDNum = R.IDNum "
         "LEFT JOIN tbQELAssessmentToolRecord T ON T.IDNum = R.IDNum "
         "WHERE date(S.InterviewDate) > date(R.AssessDate) OR T.InterviewDate > R.AssessDate"},
        {"an intake sheet's class expires when the record that gave it says",
         "SELECT count(*) FROM tbQELIntakeSheet WHERE TRIM(Code) <> ''",
         "SELECT count(*) FROM tbQELIntakeSheet S WHERE TRIM(S.Code) <> '' AND IFNULL(date(S.ExpiryDate), '') <> "
         "IFNULL((SELECT date(R.ExpiryDate) FROM tbQELAssessmentReferral R WHERE R.HospNum = S.HospNum "
         "        ORDER BY R.AssessDate DESC, R.ARRNum DESC LIMIT 1), '-')"},
        {"the tool's living arrangement is the household's: rented where its expenses pay rent, owned where not",
         TOOL_SHEETS,
         "SELECT (" TOOL_SHEETS "JOIN tbQELExpensesList E ON E.HospNum = T.HospNum "
         "        WHERE (T.LivingType = 'RENT') <> (E.TypeHouseAndLot = 'Rented')) "
         "+ (" TOOL_SHEETS "JOIN tbQELMonthlyExpenses E ON E.HospNum = T.HospNum WHERE (T.LivingType = 'RENT') <> (E.Rent > 0))"},
        {"the tool's duration of the symptoms is the one the intake's complaint tells",
         TOOL_SHEETS,
         TOOL_SHEETS "WHERE IFNULL(T.ProbSympDuration, '') = '' OR (lower(S.ChiefComplaint) LIKE '% for %' "
         "OR lower(S.ChiefComplaint) LIKE '% since %') AND instr(lower(S.ChiefComplaint), lower(T.ProbSympDuration)) = 0"},
        {"a temporary address in someone's care names a member of the household, who lives there",
         TOOL_SHEETS,
         TOOL_SHEETS "WHERE T.TemporaryAddress LIKE 'c/o %' AND NOT EXISTS (SELECT 1 FROM tbQELFamilyComposition F "
         "WHERE F.HospNum = T.HospNum AND 'c/o ' || lower(F.Relationship) || ', ' || F.Address = T.TemporaryAddress)"},
        {"the tool's PhilHealth membership and sector are the patient's: a direct contributor is an adult at work, a "
         "child is a member's dependent, the senior citizens' sector is of 60 and over, the workers' sectors and a "
         "drivers' association of those who do that work",
         TOOL_SHEETS,
         TOOL_SHEETS "WHERE T.PHICMembership = '0' AND (" AGE_AT("T.InterviewDate") " < 18 "
         "OR IFNULL(M.PatientStatus, '') NOT IN " JOBS ") "
         "OR " AGE_AT("T.InterviewDate") " < 18 AND IFNULL(T.PHICMembership, '') <> '' "
         "OR T.OtherSectorialMembership = '4' AND " AGE_AT("T.InterviewDate") " < 60 "
         "OR T.OtherSectorialMembership IN ('5', '6') AND IFNULL(M.PatientStatus, '') NOT IN " JOBS " "
         "OR T.OtherSectorialMembership = '1' AND IFNULL(M.Occupation, '') <> 'FARMER' "
         "OR T.SecMemClassOthers LIKE '%driver%' AND IFNULL(T.Occupation, '') NOT LIKE '%DRIVER%'"},
    });
}

namespace {

// Every admission and visit with its patient and arrival.
#define STAYS_OF "(SELECT IdNum, HospNum, AdmDate FROM PATIENT_DATA..tbPatient UNION ALL " \
                 "SELECT IdNum, HospNum, AdmDate FROM PATIENT_DATA..tbOutPatient)"
// What the unit wrote of a stay: its records' remarks and its notes.
#define WRITTEN_OF_STAYS "(SELECT IDNum, Remarks AS Said FROM tbQELAssessmentReferral UNION ALL " \
                         "SELECT IDNum, Purpose || ' ' || ActionTaken || ' ' || Result || ' ' || Plan FROM tbQELProgressNotes)"
// What the unit wrote of a family in its own words: records' remarks and interviews.
#define REMARKS "(SELECT Remarks AS Said FROM tbQELAssessmentReferral UNION ALL SELECT txtSWAssesment FROM tbQELAssessment)"

}  // namespace

// A stay's story is told alike by every table that tells it: who referred the patient, the sponsor or none,
// whether the unit knew the patient before, the class the master holds, and the words said of the family.
TEST(DemoData, EachStaysStoryIsToldAlikeByEveryTable)
{
    // The case-status rule calls a record old only when the patient has a stay that began before
    // this record's own stay. The child-grid rule turns an mm/yyyy Col0 into yyyy-mm and compares
    // it with the admission's first seven characters. The mobile-number rule takes the text after
    // ", 09", spaces removed, and wants eleven characters starting at the 0.
    expectEveryDemoDayHolds({
        // who referred the patient
        {"a record's remark of the attending physician's referral is on a record whose referring party is the "
         "attending physician",
         "SELECT count(*) FROM tbQELAssessmentReferral WHERE ReferringPartyID = '2'",
         "SELECT count(*) FROM tbQELAssessmentReferral WHERE Remarks LIKE 'Referred by the attending physician%' "
         "AND IFNULL(ReferringPartyID, '') <> '2'"},
        {"an intake sheet's referrer is its own party (a doctor for the attending physician), and the party the "
         "records of its stay name",
         "SELECT count(*) FROM tbQELIntakeSheet",
         "SELECT count(*) FROM tbQELIntakeSheet S LEFT JOIN tbQELReferringParty P ON P.Code = S.RefPartyID "
         "WHERE P.Code IS NULL OR upper(IFNULL(S.ReferringParty, '')) <> P.ReferringParty "
         "OR CASE WHEN S.RefPartyID = '2' THEN IFNULL(S.ReferredBy, '') NOT LIKE 'DR. %' "
         "        ELSE upper(IFNULL(S.ReferredBy, '')) <> P.ReferringParty END "
         "OR EXISTS (SELECT 1 FROM tbQELAssessmentReferral R WHERE R.IDNum = S.IDNum "
         "           AND IFNULL(R.ReferringPartyID, '') <> S.RefPartyID)"},
        // sponsors
        {"the sponsor's guarantee letter is followed up only on a stay a sponsor's fund was allocated to: no record "
         "or note tells of it on another",
         "SELECT count(*) FROM " WRITTEN_OF_STAYS,
         "SELECT count(*) FROM " WRITTEN_OF_STAYS " X WHERE (X.Said LIKE '%sponsor''s%' OR X.Said LIKE '%guarantee letter%') "
         "AND NOT EXISTS (SELECT 1 FROM BILLING..tbParsCDFAllocation A WHERE A.IDNum = X.IDNum)"},
        {"a sponsor's fund is allocated to a stay after its first record, which says c/o sponsor, or PCSO for the "
         "sweepstakes office; a record says so only of a stay with such a fund",
         "SELECT count(*) FROM BILLING..tbParsCDFAllocation",
         "SELECT (SELECT count(*) FROM BILLING..tbParsCDFAllocation A WHERE NOT EXISTS (SELECT 1 "
         "        FROM tbQELAssessmentReferral R WHERE R.IDNum = A.IDNum "
         "        AND (R.IsCDF = 1 AND A.AccountNum <> 'CDF-PCSO' OR R.IsPCSO = 1 AND A.AccountNum = 'CDF-PCSO')) "
         "        OR A.TransDate < (SELECT MIN(R.AssessDate) FROM tbQELAssessmentReferral R WHERE R.IDNum = A.IDNum)) "
         "+ (SELECT count(*) FROM tbQELAssessmentReferral R WHERE R.IsCDF = 1 AND NOT EXISTS (SELECT 1 "
         "   FROM BILLING..tbParsCDFAllocation A WHERE A.IDNum = R.IDNum AND A.AccountNum <> 'CDF-PCSO') "
         "   OR R.IsPCSO = 1 AND NOT EXISTS (SELECT 1 FROM BILLING..tbParsCDFAllocation A WHERE A.IDNum = R.IDNum "
         "                                   AND A.AccountNum = 'CDF-PCSO'))"},
        // case status
        {"a record is an old case only of a patient who came before, a new case only of one the unit has no earlier "
         "record of, and the stay's intake sheet and case history say what its record says",
         "SELECT count(*) FROM tbQELAssessmentReferral WHERE CaseStatus = 'O'",
         "SELECT count(*) FROM tbQELAssessmentReferral R WHERE R.CaseStatus = 'O' AND NOT EXISTS (SELECT 1 "
         "FROM " STAYS_OF " V WHERE V.HospNum = R.HospNum AND V.AdmDate < (SELECT W.AdmDate FROM " STAYS_OF " W "
         "                                                                  WHERE W.IdNum = R.IDNum)) "
         "OR R.CaseStatus = 'N' AND EXISTS (SELECT 1 FROM tbQELAssessmentReferral E WHERE E.HospNum = R.HospNum "
         "                                  AND E.AssessDate < R.AssessDate) "
         "OR EXISTS (SELECT 1 FROM tbQELIntakeSheet S WHERE S.IDNum = R.IDNum AND S.CaseStatus <> R.CaseStatus) "
         "OR EXISTS (SELECT 1 FROM tbQELCaseHistory H WHERE H.IDNum = R.IDNum AND H.casestatus <> R.CaseStatus)"},
        // people
        {"a child patient with a record lives in a recorded household with a parent",
         "SELECT count(*) FROM tbQELAssessmentReferral R JOIN PATIENT_DATA..tbMaster M ON M.HospNum = R.HospNum "
         "WHERE M.BirthDate > datetime(R.AssessDate, '-18 years')",
         "SELECT count(DISTINCT R.HospNum) FROM tbQELAssessmentReferral R JOIN PATIENT_DATA..tbMaster M "
         "ON M.HospNum = R.HospNum WHERE M.BirthDate > datetime(R.AssessDate, '-18 years') "
         "AND NOT EXISTS (SELECT 1 FROM tbQELFamilyComposition F WHERE F.HospNum = R.HospNum "
         "                AND F.Relationship IN ('MOTHER', 'FATHER'))"},
        {"a sponsor's papers, a certificate and blood donors are asked of a grown-up, never of a child patient",
         "SELECT count(*) FROM tbQELProgressNotes WHERE Informant = 'PATIENT'",
         "SELECT count(*) FROM tbQELProgressNotes N JOIN PATIENT_DATA..tbMaster M ON M.HospNum = N.HospNum "
         "WHERE N.Informant = 'PATIENT' AND M.BirthDate > datetime(N.TransDate, '-18 years') "
         "AND (N.Purpose || N.ActionTaken || N.Result || N.Plan LIKE '%sponsor%' "
         "     OR N.Purpose || N.ActionTaken || N.Result || N.Plan LIKE '%guarantee letter%' "
         "     OR N.Purpose || N.ActionTaken || N.Result || N.Plan LIKE '%blood donor%' "
         "     OR N.Purpose || N.ActionTaken || N.Result || N.Plan LIKE '%certificate%')"},
        {"a child's pages tell the illness of the stay they are of, and no other's",
         "SELECT count(*) FROM tbQELChild_AT_CSData_Tab WHERE TabNumber = 1",
         "SELECT count(*) FROM tbQELChild_AT_CSData_Tab T JOIN (SELECT IdNum, AdmDiagnosis AS Illness "
         "FROM PATIENT_DATA..tbPatient UNION ALL SELECT IdNum, AdmDiagnosis FROM PATIENT_DATA..tbOutPatient) V "
         "ON V.IdNum = T.IdNum WHERE T.TabNumber = 1 AND (upper(T.txtATChildAns1) <> upper(IFNULL(V.Illness, '')) "
         "OR V.Illness NOT LIKE '%ASTHMA%' AND EXISTS (SELECT 1 FROM tbQELChild_AT_CSData_Grid G "
         "   WHERE G.IdNum = T.IdNum AND G.Col0 || G.Col4 || ' ' || T.txtATChildAns2 || T.txtATChildAns4 LIKE '%asthma%' "
         "   OR G.IdNum = T.IdNum AND G.Col0 || G.Col4 || ' ' || T.txtATChildAns2 || T.txtATChildAns4 LIKE '%inhaler%'))"},
        {"a child's pages tell of no illness dated after the stay they are of",
         "SELECT count(*) FROM tbQELChild_AT_CSData_Grid",
         "SELECT count(*) FROM tbQELChild_AT_CSData_Grid G JOIN " STAYS_OF " V ON V.IdNum = G.IdNum "
         "WHERE G.Col0 GLOB '[01][0-9]/[12][0-9][0-9][0-9]*' "
         "AND substr(G.Col0, 4, 4) || '-' || substr(G.Col0, 1, 2) > substr(V.AdmDate, 1, 7)"},
        {"an intake sheet ticks Senior Citizen exactly for a patient of 60 and over, as the tool's sector says",
         "SELECT count(*) FROM tbQELIntakeSheet",
         "SELECT count(*) FROM tbQELIntakeSheet S JOIN PATIENT_DATA..tbMaster M ON M.HospNum = S.HospNum "
         "LEFT JOIN tbQELAssessmentToolRecord T ON T.IDNum = S.IDNum "
         "WHERE S.SeniorCitizen <> (M.BirthDate <= datetime(S.InterviewDate, '-60 years')) "
         "OR T.OtherSectorialMembership = '4' AND S.SeniorCitizen <> 1"},
        {"the tool's past six months are the patient's: a fall where the complaint began with one, ER care and a "
         "hospital stay (the interview's aside) where the patient had them",
         "SELECT count(*) FROM tbQELAssessmentToolRecord",
         "SELECT count(*) FROM tbQELAssessmentToolRecord T JOIN tbQELIntakeSheet S ON S.IDNum = T.IDNum "
         "WHERE T.ATMedDataFallen <> CASE WHEN T.ProbSympDuration LIKE 'Since the fall%' THEN '1' ELSE '0' END "
         "OR T.ATMedDataERCare <> CASE WHEN EXISTS (SELECT 1 FROM PATIENT_DATA..tbOutPatient E WHERE E.HospNum = T.HospNum "
         "   AND E.OPDType = 'E' AND E.AdmDate >= date(S.InterviewDate, '-6 months') "
         "   AND E.AdmDate < date(S.InterviewDate, '+1 day')) THEN '1' ELSE '0' END "
         "OR T.ATBeenHosp <> CASE WHEN EXISTS (SELECT 1 FROM PATIENT_DATA..tbPatient P WHERE P.HospNum = T.HospNum "
         "   AND P.IdNum <> T.IDNum AND P.AdmDate >= date(S.InterviewDate, '-6 months') "
         "   AND P.AdmDate < date(S.InterviewDate, '+1 day')) THEN '1' ELSE '0' END"},
        {"the elderly pages' emergency number is a whole mobile number (eleven digits)",
         "SELECT count(*) FROM tbQELElder_AT_Data",
         "SELECT count(*) FROM tbQELElder_AT_Data WHERE instr(Text1, ', 09') = 0 "
         "OR length(replace(substr(Text1, instr(Text1, ', 09') + 2), ' ', '')) <> 11"},
        // time
        {"the cashier takes one patient at a time: no second holds the payments of three patients (two may meet by "
         "chance, each at a minute drawn for its own stay)",
         "SELECT count(*) FROM " PAYMENTS,
         "SELECT count(*) FROM (SELECT 1 FROM " PAYMENTS " P GROUP BY substr(P.TransDate, 1, 19) "
         "HAVING count(DISTINCT P.HospNum) > 2)"},
        // words
        {"the unit's remarks count in good English: one dependent, an office clerk",
         "SELECT count(*) FROM " REMARKS,
         "SELECT count(*) FROM " REMARKS " WHERE Said LIKE '%one dependents%' OR Said LIKE '%one earners%' "
         "OR (' ' || Said) GLOB '*[ ,;]a [aeiouAEIOU]*'"},
        {"\"no pension\" is said only of a household nobody of which draws one",
         "SELECT count(*) FROM tbQELAssessmentReferral R WHERE EXISTS (SELECT 1 FROM tbQELFamilyComposition F "
         "WHERE F.HospNum = R.HospNum)",
         "SELECT count(*) FROM tbQELAssessmentReferral R WHERE (R.Remarks LIKE '%no pension%' "
         "OR R.Remarks LIKE '%without a pension%') AND EXISTS (SELECT 1 FROM tbQELFamilyComposition F "
         "WHERE F.HospNum = R.HospNum AND F.Occupation = 'PENSIONER')"},
    });
}
