// The patient list's procedures on the embedded server, checked against plain
// reference queries over the same data.
#include "support/EmbeddedServer.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

// Describes how one list procedure picks its rows: from admissions, from visits of certain OPD
// types, or both, and whether only patients with a QEL number count.
struct Kind {
    const char* procedure;
    bool inPatients;
    const char* outTypes;  // OPDType values of tbOutPatient included ("" none)
    // When true, only patients whose master row has a non-empty QELNum are kept.
    bool classifiedOnly;
};

// The five procedures under test. Each entry states the rule that expected() rebuilds as a plain
// query.
const Kind kKinds[] = {
    {"QEL..sp_QEL_LoadInPatient", true, "", false},
    {"QEL..sp_QEL_LoadOutPatient", false, "O", false},
    {"QEL..sp_QEL_LoadERPatient", false, "E", false},
    {"QEL..sp_QEL_LoadAllServicePatient", true, "OE", false},
    {"QEL..sp_QEL_LoadQELPatient", true, "OE", true},
};

// The admission and visit numbers a list should hold, by a reference query
// that states the rule plainly (and runs on no index).
QStringList expected(Connection& db, const Kind& k, const QString& hosp, const QString& last, const QString& adm)
{
    // A blank argument drops its condition. The last name matches as a LIKE prefix. When all three
    // arguments are blank, only stays with no DcrDate count, that is, patients still in.
    const QString rule = QStringLiteral(
        " JOIN PATIENT_DATA..tbMaster M ON M.HospNum = V.HospNum"
        " WHERE (A.h = '' OR V.HospNum = A.h) AND (A.l = '' OR M.LastName LIKE A.l || '%')"
        " AND (A.a = '' OR V.IdNum = A.a) AND (A.h <> '' OR A.l <> '' OR A.a <> '' OR V.DcrDate IS NULL)%1")
        .arg(k.classifiedOnly ? QStringLiteral(" AND ifnull(M.QELNum, '') <> ''") : QString());
    // A one-row CTE holds the four bound arguments, so the rule can name each one as A.h, A.l, A.a
    // and A.t without binding it more than once.
    const QString args = QStringLiteral("WITH A(h, l, a, t) AS (SELECT ?, ?, ?, ?) ");
    QStringList parts;
    if (k.inPatients)
        parts << args + QStringLiteral("SELECT V.IdNum FROM A, PATIENT_DATA..tbPatient V") + rule;
    if (*k.outTypes)
        parts << args + QStringLiteral("SELECT V.IdNum FROM A, PATIENT_DATA..tbOutPatient V") + rule
                     + QStringLiteral(" AND instr(A.t, V.OPDType) > 0");
    QStringList ids;
    for (const QString& part : parts) {
        // The arguments are bound as parameters rather than pasted into the text, so quoted test
        // values reach the rule as plain data.
        Recordset rs = db.open(sql(part, {hosp, last, adm, QString::fromLatin1(k.outTypes)}));
        for (; !rs.eof(); rs.moveNext())
            ids << rs.text(0);
    }
    // Sorting lets the result be compared with the procedure's rows whatever order either returns.
    ids.sort();
    return ids;
}

// moveFirst rewinds the cursor first, so every row is read whatever its current position.
QStringList column(Recordset rs, const char* name)
{
    QStringList out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        out << rs.text(QString::fromLatin1(name));
    return out;
}

class PatientListProcedures : public EmbeddedServerTest {
protected:
    QString firstValue(const char* statement, const QVariantList& values = {})
    {
        Recordset rs = db().open(sql(QString::fromLatin1(statement), values));
        // Gives an empty string when the query finds no row; the test rejects that for the values
        // it needs.
        return rs.eof() ? QString() : rs.text(0);
    }
};

TEST_F(PatientListProcedures, EveryProcedureFindsWhatItsRuleSays)
{
    // a patient with several stays, a classified one, numbers that exist
    const QString hosp = firstValue("select HospNum from (select HospNum, count(*) n from PATIENT_DATA..tbOutPatient "
                                    "group by HospNum) order by n desc, HospNum limit 1");
    const QString classified = firstValue("select HospNum from PATIENT_DATA..tbMaster where QELNum <> '' "
                                          "order by HospNum limit 1");
    const QString surname = firstValue("select LastName from PATIENT_DATA..tbMaster where HospNum = ?", {hosp});
    const QString admission = firstValue("select IdNum from PATIENT_DATA..tbPatient order by IdNum limit 1");
    const QString visit = firstValue("select IdNum from PATIENT_DATA..tbOutPatient order by IdNum limit 1");
    // Without these values the cases below would only ever match empty lists.
    ASSERT_FALSE(hosp.isEmpty() || classified.isEmpty() || admission.isEmpty() || visit.isEmpty());

    struct Args {
        QString hosp, last, adm;
    };
    // Each case runs against every procedure, and the rows are compared as sorted admission and
    // visit numbers.
    const QList<Args> cases = {
        {"", "", ""},                              // who is in the hospital now
        {hosp, "", ""},
        {classified, "", ""},
        {hosp.left(5), "", ""},                    // a hospital number matches whole, never as a prefix
        {"", surname, ""},
        {"", surname.left(2).toLower(), ""},       // a prefix, in any case
        {"", "D", ""},
        {"", "", admission},
        {"", "", visit},
        {"", "", admission.left(3)},
        {hosp, surname.left(1), ""},               // every value given must hold
        {hosp, "ZZ", ""},
        {"", "", "O'BRIEN' OR 'x'='x"},            // a quote is data
        {"", "DE LA' --", ""},
    };
    for (const Kind& k : kKinds) {
        for (const Args& a : cases) {
            SCOPED_TRACE(QStringLiteral("%1 '%2', '%3','%4'").arg(QString::fromLatin1(k.procedure), a.hosp, a.last, a.adm).toStdString());
            // The procedure takes the hospital number, the last name and the admission number, in
            // that order.
            Recordset rs = db().open(call(QString::fromLatin1(k.procedure), {a.hosp, a.last, a.adm}));
            QStringList ids = column(rs, "IDNUM");
            ids.sort();
            EXPECT_EQ(ids, expected(db(), k, a.hosp, a.last, a.adm));
        }
    }
}

TEST(PatientListProceduresOrder, RowsComeByNameLatestStayFirstWithEveryColumnTheListReads)
{
    DemoOptions options = DemoOptions::demo();
    // Builds its own server from the demo options, with today taken from EmbeddedServer::today().
    options.today = EmbeddedServer::today();
    EmbeddedServer server(options);
    // Only the last-name prefix S is given, so the list holds many patients to check the order on.
    Recordset rs = server.db().open(call("QEL..sp_QEL_LoadAllServicePatient", {QString(), QStringLiteral("S"), QString()}));
    ASSERT_GT(rs.recordCount(), 5);
    for (const char* name : {"IDNUM", "HospNum", "AdmDate", "LastName", "FirstName", "MiddleName", "RoomID", "QEL",
                             "Address", "DcrDate", "BillingDate", "Age"})
        EXPECT_TRUE(rs.hasField(QString::fromLatin1(name))) << name;
    QString previousName;
    QDateTime previousDate;
    for (; !rs.eof(); rs.moveNext()) {
        // The sort key joins the last, first and middle names with '|', so the last name decides
        // first.
        const QString name = rs.text("LastName") + '|' + rs.text("FirstName") + '|' + rs.text("MiddleName");
        const QDateTime date = rs.dateTime("AdmDate");
        ASSERT_TRUE(date.isValid());
        // Zero or less means the names do not go backwards, ignoring case. For example,
        // SANTOS|ANA| followed by santos|JUAN| gives a negative value and passes.
        const int c = previousName.compare(name, Qt::CaseInsensitive);
        EXPECT_LE(c, 0) << name.toStdString();
        // For the same person, stays must come latest first, so the admission date may not rise.
        if (c == 0) {
            EXPECT_GE(previousDate, date) << name.toStdString();
        }
        previousName = name;
        previousDate = date;
    }
}

TEST_F(PatientListProcedures, ColumnsOfOneAdmission)
{
    Recordset row = db().open(sql(
        "select P.IdNum, P.HospNum, R.Description, M.QELNum, M.Address, M.CityMunicipality, "
        "PATIENT_DATA.dbo.Compute_Age(M.BirthDate, getdate()) Age "
        "from PATIENT_DATA..tbPatient P join PATIENT_DATA..tbMaster M on M.HospNum = P.HospNum "
        "join BUILD_FILE..tbCoRoom R on R.RoomID = P.RoomID where M.QELNum <> '' and P.BillingDate is not null "
        "order by P.IdNum limit 1"));
    ASSERT_FALSE(row.eof());
    // Looked up by admission number alone. The chosen admission has a QEL number, a room and a
    // billing date, so every compared column is filled.
    Recordset rs = db().open(call("QEL..sp_QEL_LoadInPatient", {QString(), QString(), row.text("IdNum")}));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text("HospNum"), row.text("HospNum"));
    // RoomID carries the room's description from tbCoRoom, not its ID.
    EXPECT_EQ(rs.text("RoomID"), row.text("Description"));
    EXPECT_EQ(rs.text("QEL"), row.text("QELNum"));
    // Address is the street and the city, joined by a comma and a space.
    EXPECT_EQ(rs.text("Address"), row.text("Address") + ", " + row.text("CityMunicipality"));
    EXPECT_EQ(rs.text("Age"), row.text("Age"));
    EXPECT_TRUE(rs.dateTime("BillingDate").isValid());
    // Besides the billing date, a discharge date is expected for this admission.
    EXPECT_TRUE(rs.dateTime("DcrDate").isValid());
}

TEST_F(PatientListProcedures, DischargeNoticeCountIsTheOpenNotices)
{
    const auto count = [&] {
        return db().open(call("QEL..sp_QEL_LoadDischargeNoticeCount")).value("recCount").toInt();
    };
    // A notice the ward revoked waits for no one.
    const int open = db().open(sql("select count(*) from tbQELDischargeNotice where ClearDate is null "
                                   "and RevokedDate is null")).value(0).toInt();
    // Makes sure the demo data has open notices, so the zero at the end shows a real change.
    EXPECT_GT(open, 0);
    EXPECT_EQ(count(), open);
    // Clears every notice at once, so no open notice is left to count.
    db().execute(sql("update tbQELDischargeNotice set ClearDate = getdate(), UserId = 'E0101'"));
    EXPECT_EQ(count(), 0);
}

} // namespace
