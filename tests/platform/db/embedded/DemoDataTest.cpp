#include "server/demo/DemoData.h"
#include "support/EmbeddedServer.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

qlonglong number(Connection& db, const char* text)
{
    Recordset rs = db.open(sql(s(text)));
    return rs.recordCount() > 0 ? rs.value(0).toLongLong() : -1;
}

// A digest of everything generated, to compare two runs.
QString digest(Connection& db)
{
    QString out;
    for (const char* text : {
             "select group_concat(HospNum || LastName || FirstName || ifnull(MiddleName,'') || BirthDate || Address || ifnull(QELNum,''), '|') from (select * from PATIENT_DATA..tbMaster order by HospNum)",
             "select group_concat(IdNum || HospNum || AdmDate || ifnull(DcrDate,'') || RoomID, '|') from (select * from PATIENT_DATA..tbPatient order by IdNum)",
             "select group_concat(IdNum || HospNum || AdmDate || OPDType, '|') from (select * from PATIENT_DATA..tbOutPatient order by IdNum)",
             "select count(*) || '/' || sum(Amount) from BILLING..tbBillDailyBill",
             "select count(*) || '/' || sum(Amount) from BILLING..tbBillOPDailyOut"})
        out += db.open(sql(s(text))).text(0) + QLatin1Char('#');
    return out;
}

}  // namespace

TEST(DemoData, SameOptionsGiveTheSameHospital)
{
    EmbeddedServer a;
    EmbeddedServer b;
    DemoOptions other = EmbeddedServer::defaultOptions();
    other.seed += 1;
    EmbeddedServer c(other);
    EXPECT_EQ(digest(a.db()), digest(b.db()));
    EXPECT_NE(digest(a.db()), digest(c.db()));
    EXPECT_THROW(DemoData::generate(a.db(), EmbeddedServer::defaultOptions()), DbError);  // not twice
}

TEST(DemoData, LooksLikeTheHospitalsRecords)
{
    DemoOptions options = DemoOptions::demo();
    options.today = EmbeddedServer::today();
    EmbeddedServer server(options);
    Connection& db = server.db();
    const DemoSummary& sum = server.summary();

    EXPECT_EQ(number(db, "select count(*) from PATIENT_DATA..tbMaster"), options.patients);
    const int visits = sum.admissions + sum.outPatientVisits + sum.erVisits;
    EXPECT_EQ(number(db, "select (select count(*) from PATIENT_DATA..tbPatient) + (select count(*) from PATIENT_DATA..tbOutPatient)"), visits);
    EXPECT_GT(visits, options.patients * 2);
    EXPECT_LT(visits, options.patients * 3);
    EXPECT_GT(sum.admissions, 0);
    EXPECT_GT(sum.erVisits, 0);
    EXPECT_GT(sum.outPatientVisits, sum.erVisits);

    // admission numbers are numeric, visit numbers end in "B" (a cash visit's starts with "T"); every one belongs to a patient
    EXPECT_EQ(number(db, "select count(*) from PATIENT_DATA..tbPatient where IdNum glob '*[^0-9]*'"), 0);
    EXPECT_EQ(number(db, "select count(*) from PATIENT_DATA..tbOutPatient where IdNum not glob '[0-9]*B' and IdNum not glob 'T[0-9]*B'"), 0);
    EXPECT_GT(number(db, "select count(*) from PATIENT_DATA..tbOutPatient where IdNum glob 'T*'"), 0);
    EXPECT_EQ(number(db, "select count(*) from (select HospNum from PATIENT_DATA..tbPatient union all "
                         "select HospNum from PATIENT_DATA..tbOutPatient) v "
                         "where not exists (select 1 from PATIENT_DATA..tbMaster m where m.HospNum = v.HospNum)"), 0);
    // some patients are in the hospital now, not yet cleared in billing; the discharged were
    EXPECT_GT(number(db, "select count(*) from PATIENT_DATA..tbPatient where DcrDate is null"), 0);
    EXPECT_EQ(number(db, "select count(*) from PATIENT_DATA..tbPatient where DcrDate is null and BillingDate is not null"), 0);
    EXPECT_EQ(number(db, "select count(*) from PATIENT_DATA..tbPatient where DcrDate is not null and BillingDate is null"), 0);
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
    for (const char* code : {"RA", "MD", "PP", "QF"}) {
        EXPECT_GT(db.open(sql(s("select count(*) from BILLING..tbBillDailyBill where RevenueID = ?"), {s(code)})).value(0).toInt(), 0)
            << code;
    }
    EXPECT_EQ(number(db, "select count(*) from BILLING..tbBillDailyBill b join PATIENT_DATA..tbPatient p on p.IdNum = b.IdNum "
                         "join PATIENT_DATA..tbMaster m on m.HospNum = p.HospNum "
                         "where b.RevenueID = 'QF' and (b.RefNum is null or b.RefNum <> m.QELNum)"), 0);
    EXPECT_EQ(sum.billLines, number(db, "select (select count(*) from BILLING..tbBillDailyBill) + "
                                        "(select count(*) from BILLING..tbBillOPDailyOut)"));

    // the unit: licensed social workers and a clerk without licence; the settings row
    EXPECT_GE(number(db, "select count(*) from tbQELEmployee where Position like 'MEDICAL SOCIAL WORKER%' and LicenseNumber <> ''"), 3);
    EXPECT_EQ(number(db, "select count(*) from tbQELEmployee where Position = 'CLERK' and LicenseNumber is null"), 1);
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
        EXPECT_EQ(db.open(sql(s(statement), {s("2024-06-15 12:00:00.000")}))
                      .value(0).toInt(), 0)
            << statement;
    }
    EXPECT_GT(number(db, "select count(*) from tbQELPatClassHistory"), 0);
}

namespace {

// What does not fit its column in one database of the server: "table.column: value".
QStringList misfits(EmbeddedConnection& db, const QString& schema)
{
    QStringList out;
    sqlite3* h = db.handle();
    auto rows = [&](const QString& text) {
        QList<QStringList> result;
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(h, text.toUtf8().constData(), -1, &st, nullptr), SQLITE_OK) << text.toStdString();
        while (st && sqlite3_step(st) == SQLITE_ROW) {
            QStringList row;
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                row.append(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))));
            result.append(row);
        }
        sqlite3_finalize(st);
        return result;
    };
    const auto columns = rows(QStringLiteral("SELECT m.name, p.name, p.type FROM \"%1\".sqlite_master m, "
                                             "pragma_table_info(m.name, '%1') p WHERE m.type = 'table'")
                                  .arg(schema));
    static const QRegularExpression text(QStringLiteral("^n?(var)?char\\((\\d+)\\)$"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression scaled(QStringLiteral("^(money|smallmoney|(decimal|numeric)(\\(\\d+(,\\s*(\\d+))?\\))?)$"),
                                           QRegularExpression::CaseInsensitiveOption);
    for (const QStringList& c : columns) {
        const QString where = c[0] + QLatin1Char('.') + c[1];
        const QString from = QStringLiteral("FROM \"%1\".\"%2\"").arg(schema, c[0]);
        if (const auto m = text.match(c[2].trimmed()); m.hasMatch()) {
            for (const QStringList& v : rows(QStringLiteral("SELECT \"%1\" %2 WHERE length(\"%1\") > %3 LIMIT 3")
                                                 .arg(c[1], from, m.captured(2))))
                out.append(where + QStringLiteral(" (") + c[2] + QStringLiteral("): ") + v[0]);
        } else if (const auto m = scaled.match(c[2].trimmed()); m.hasMatch()) {
            const int scale = m.captured(1).startsWith(QLatin1String("money"), Qt::CaseInsensitive)
                                  || m.captured(1).startsWith(QLatin1String("smallmoney"), Qt::CaseInsensitive)
                                  ? 4
                                  : m.captured(5).toInt();
            // the decimal each stored double stands for, in its shortest form
            sqlite3_stmt* st = nullptr;
            const QString q = QStringLiteral("SELECT \"%1\" %2 WHERE typeof(\"%1\") = 'real'").arg(c[1], from);
            EXPECT_EQ(sqlite3_prepare_v2(h, q.toUtf8().constData(), -1, &st, nullptr), SQLITE_OK);
            int shown = 0;
            while (st && sqlite3_step(st) == SQLITE_ROW && shown < 3) {
                const QString v = QString::number(sqlite3_column_double(st, 0), 'f', QLocale::FloatingPointShortest);
                const qsizetype point = v.indexOf(QLatin1Char('.'));
                if (point >= 0 && v.size() - point - 1 > scale) {
                    out.append(where + QStringLiteral(" (") + c[2] + QStringLiteral("): ") + v);
                    ++shown;
                }
            }
            sqlite3_finalize(st);
        }
    }
    return out;
}

}  // namespace

TEST(DemoData, FitsEveryColumnItFills)
{
    // The demo a fresh machine gets, and the small one the tests run on.
    for (const DemoOptions& options : {DemoOptions::demo(), EmbeddedServer::defaultOptions()}) {
        auto db = EmbeddedServer::empty();
        DemoOptions o = options;
        o.today = EmbeddedServer::today();
        DemoData::generate(*db, o);
        for (const char* schema : {"main", "PATIENT_DATA", "BILLING", "BUILD_FILE", "RADIOLOGY"})
            EXPECT_EQ(misfits(*db, s(schema)), QStringList()) << schema << " with " << o.patients << " patients";
    }
}
