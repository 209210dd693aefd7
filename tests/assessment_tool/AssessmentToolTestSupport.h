#pragma once

// What the assessment tool's tests share: a user logged on to a fresh
// embedded server, patients of known ages, and the tool or the past list
// opened on them.

#include "shell/ShellTestSupport.h"
#include "support/EmbeddedServer.h"
#include "support/FakeConnection.h"
#include "support/LoggedOnSession.h"
#include "support/ModalDriver.h"
#include "support/ScriptedMessages.h"

#include "assessment_tool/frmAssesmentTool.h"
#include "assessment_tool/frmViewPastAssesment.h"
#include "platform/ui/Forms.h"
#include "shell/AppPath.h"
#include "shell/Globals.h"
#include "shell/frmListPatient.h"

#include <QDir>
#include <QFile>

namespace tooltest {

class AssessmentToolTest : public EmbeddedServerTest {
protected:
    using EmbeddedServerTest::EmbeddedServerTest;

    LoggedOnSession session{db()};
    ScriptedMessages messages;
    Forms registry;

    frmListPatient* list() { return forms().get<frmListPatient>(); }
    frmAssesmentTool* tool() { return forms().get<frmAssesmentTool>(); }
    frmViewPastAssesment* past() { return forms().get<frmViewPastAssesment>(); }

    WindowDriver searchList(const QString& hospNum, int patientType)
    {
        return shelltest::searchList(list(), hospNum, patientType);
    }

    void run(const QString& statement, const QVariantList& values = {}) { db().execute(sql(statement, values)); }
    int count(const QString& statement, const QVariantList& values = {})
    {
        return db().open(sql(statement, values)).rows().first().value(0).toInt();
    }

    // A patient born so many years (and a few days) before today's date.
    void addPatient(const QString& hospNum, int age, const QString& middleName = QStringLiteral("SANTOS"))
    {
        const QDate born = QDate::currentDate().addYears(-age).addDays(-20);
        run(QStringLiteral("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, "
                           "BirthDate, QELNum) VALUES (?, 'DELA ROSA', 'AMELIA', ?, 'F', ?, '2024-77001')"),
            {hospNum, middleName.isNull() ? QVariant() : QVariant(middleName), born.toString(Qt::ISODate)});
    }
    void addAdmission(const QString& hospNum, const QString& idNum, bool discharged, const QString& ward = "W301")
    {
        run(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, DcrDate, RoomID) "
                           "VALUES (?, ?, '2024-03-02 08:30:00', ?, ?)"),
            {idNum, hospNum, discharged ? QVariant(QStringLiteral("2024-03-09 10:00:00")) : QVariant(), ward});
    }
    void addVisit(const QString& hospNum, const QString& idNum, bool discharged)
    {
        run(QStringLiteral("INSERT INTO PATIENT_DATA..tbOutPatient (IdNum, HospNum, AdmDate, DcrDate, OPDType) "
                           "VALUES (?, ?, '2024-04-11 13:00:00', ?, 'O')"),
            {idNum, hospNum, discharged ? QVariant(QStringLiteral("2024-04-11 15:00:00")) : QVariant()});
    }
    void addAssessment(const QString& hospNum, const QString& idNum, const QString& when = "2024-03-03 09:00:00")
    {
        run(QStringLiteral("INSERT INTO QEL..tbQELAssessment (HospNum, IdNum, AssessDate) VALUES (?, ?, ?)"),
            {hospNum, idNum, when});
    }

    // Opens the tool as its openers do, without its modal loop.
    WindowDriver open(const QString& mode, const QString& hospNum = "09100001", const QString& idNum = "880001")
    {
        tool()->varMode = mode;
        tool()->varAge = QStringLiteral("30");
        tool()->varHospnum = hospNum;
        tool()->varIDNum = idNum;
        tool()->blnEditButtonValue = false;
        tool()->show();
        return WindowDriver(tool()->window());
    }

    static QString button(int index) { return Form::indexedName(QStringLiteral("cmdATButton"), index); }
};

// Puts a scripted connection in place of the shared one for its scope, so a
// test reads which calls a save sends.
struct FakeInPlace {
    std::shared_ptr<Connection> saved = gConnection;
    explicit FakeInPlace(FakeConnection& fake) { gConnection = std::shared_ptr<Connection>(&fake, [](Connection*) {}); }
    ~FakeInPlace() { gConnection = saved; }
};

// Stand-ins for the tool's report templates of the given modes, each naming
// itself, in a Reports folder under dir; the program's path is pointed there.
inline void useStandInTemplates(const QString& dir, const QStringList& modes)
{
    ASSERT_TRUE(QDir(dir).mkpath(QStringLiteral("Reports")));
    for (const QString& mode : modes) {
        for (const QString& file : frmAssesmentTool::ReportTemplates(mode)) {
            QFile f(QDir(dir).filePath(QStringLiteral("Reports/") + file));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QStringLiteral("[report]\ntitle = %1\n[parameters]\nHospNum = text\nIDNum = text\n")
                        .arg(file)
                        .toUtf8());
        }
    }
    setAppPath(dir);
}

} // namespace tooltest
