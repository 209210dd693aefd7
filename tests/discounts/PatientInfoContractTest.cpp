// The unit's patient-information procedure on the embedded server: the
// admission with its own assessment record and its class in force, or
// nothing, in both of its forms.
#include "support/EmbeddedServer.h"

#include "platform/db/Connection.h"

namespace {

// Fixture seeding one patient whose master record carries class C1, with two admissions, one
// out-patient visit, and assessment records for only the visit (class C2) and the first admission,
// so each case below hits a different mix of records.
class PatientInfoTest : public EmbeddedServerTest {
protected:
    void SetUp() override
    {
        exec("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, QELNum, "
             "QELClassification) VALUES ('09000007', 'LIM', 'JOSE', NULL, 'M', '2024-900007', 'C1')");
        exec("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, RoomID, PatientClass) VALUES "
             "('250701', '09000007', '2024-05-01 08:00:00.000', 'W205', 'S'), "
             "('250702', '09000007', '2024-06-01 08:00:00.000', 'W206', 'S')");
        exec("INSERT INTO PATIENT_DATA..tbOutPatient (IdNum, HospNum, AdmDate, OPDType, RoomID, PatientType) VALUES "
             "('0000707B', '09000007', '2024-04-01 08:00:00.000', 'O', 'OPD', 'S')");
        exec("INSERT INTO QEL..tbQELAssessmentReferral (HospNum, IDNum, QELNum, ClassCode, AssessDate) VALUES "
             "('09000007', '0000707B', '2024-900007', 'C2', '2024-04-01 09:00:00.000'), "
             "('09000007', '250701', '2024-900007', 'C1', '2024-05-01 09:00:00.000')");
    }
    void exec(const char* statement) { db().execute(sql(QString::fromLatin1(statement))); }
    // Calls the procedure with one or two arguments and flattens the first row into seven text
    // columns plus whether a classification name came back, so the cases need not know the name
    // itself; an empty list means the procedure returned no row at all.
    QStringList info(const QVariantList& args)
    {
        Recordset rs = db().open(call(QStringLiteral("QEL..sp_QEL_GetPatientInfo"), args));
        if (rs.eof())
            return {};
        QStringList values;
        for (const char* column : {"Code", "Name", "PatientName", "HospNum", "QELNumber", "RoomID", "IdNumOPD"})
            values.append(rs.text(QLatin1String(column)));
        values.append(rs.text(QStringLiteral("Classification")).isEmpty() ? QStringLiteral("no class name")
                                                                           : QStringLiteral("class name"));
        return values;
    }
};

} // namespace

TEST_F(PatientInfoTest, AnswersOnlyForAnAssessedOrClassifiedAdmissionOrOutPatientVisit)
{
    struct Case {
        const char* name;
        QVariantList args;
        QStringList row;
    };
    // 250702 has no record of its own, yet it answers with the master's C1 and its own room W206;
    // a trailing blank after 250701 still matches; the one-argument form picks the out-patient
    // visit with its C2 record and room OPD rather than either admission.
    const QList<Case> cases = {
        {"the assessed admission", {"09000007", "250701"},
         {"C1", "LIM, JOSE", "LIM, JOSE", "09000007", "2024-900007", "W205", "250701", "class name"}},
        {"the admission number with a blank after it", {"09000007", "250701 "},
         {"C1", "LIM, JOSE", "LIM, JOSE", "09000007", "2024-900007", "W205", "250701", "class name"}},
        // The class the discount is computed under: the patient's, which holds.
        {"an admission without a record of its own", {"09000007", "250702"},
         {"C1", "LIM, JOSE", "LIM, JOSE", "09000007", "2024-900007", "W206", "250702", "class name"}},
        {"an admission nobody knows", {"09000007", "250799"}, {}},
        {"the one-argument form: the out-patient record", {"09000007"},
         {"C2", "LIM, JOSE", "LIM, JOSE", "09000007", "2024-900007", "OPD", "0000707B", "class name"}},
        {"an unknown patient", {"09999999"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(info(c.args), c.row);
    }
}
