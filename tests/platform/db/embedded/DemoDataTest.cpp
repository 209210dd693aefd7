#include "server/demo/DemoData.h"
#include "support/EmbeddedServer.h"

#include <gtest/gtest.h>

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

    // admission numbers are numeric, visit numbers end in "B"; every one belongs to a patient
    EXPECT_EQ(number(db, "select count(*) from PATIENT_DATA..tbPatient where IdNum glob '*[^0-9]*'"), 0);
    EXPECT_EQ(number(db, "select count(*) from PATIENT_DATA..tbOutPatient where IdNum not glob '[0-9]*B'"), 0);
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
