#pragma once

// What the intake sheet's tests share: a user logged on to a fresh embedded
// server, the patient picked on the real patient list, and the sheet opened.

#include "shell/ShellTestSupport.h"
#include "support/EmbeddedServer.h"
#include "support/LoggedOnSession.h"
#include "support/ModalDriver.h"
#include "support/ScriptedMessages.h"

#include "intake/frmIntakeSurveySheet.h"
#include "platform/ui/Forms.h"
#include "shell/frmListPatient.h"

#include <QLabel>
#include <QTabWidget>

namespace intaketest {

// Brings the tab of the sheet that holds the control to the front.
inline void showTabOf(WindowDriver& w, const QString& control)
{
    auto* tabs = w.find<QTabWidget>("SSTab1");
    QWidget* target = w.find(control);
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->widget(i)->isAncestorOf(target))
            tabs->setCurrentIndex(i);
    }
}

struct Visit {
    QString hospNum;
    QString idNum;
};

// Searches the list for the hospital number with a patient-type option
// (0 in, 1 out, 2 all, 3 ER) and clicks the visit's row, as a user does.
inline void pickVisit(frmListPatient* list, const Visit& visit, int patientType)
{
    list->show();
    WindowDriver w(list->window());
    w.type("txtHospNum", visit.hospNum);
    w.click(Form::indexedName(QStringLiteral("optPatientType"), patientType));
    w.clickItem("lvwSearchPatient", visit.idNum);
    ASSERT_EQ(list->IDNUM(), visit.idNum);
}

class IntakeSheetTest : public EmbeddedServerTest {
protected:
    using EmbeddedServerTest::EmbeddedServerTest;

    LoggedOnSession session{db()};
    ScriptedMessages messages;
    Forms registry;

    frmListPatient* list() { return forms().get<frmListPatient>(); }
    frmIntakeSurveySheet* sheet() { return forms().get<frmIntakeSurveySheet>(); }

    // The first row of a query on the server.
    QVariantList row(const QString& statement, const QVariantList& values = {})
    {
        Recordset rs = db().open(sql(statement, values));
        if (rs.eof())
            return {};
        return rs.rows().first();
    }
    QString value(const QString& statement, const QVariantList& values = {})
    {
        const QVariantList r = row(statement, values);
        return r.isEmpty() ? QString() : Recordset::toText(r.first());
    }
    void run(const QString& statement, const QVariantList& values = {}) { db().execute(sql(statement, values)); }

    // The demo's saved sheets: 1 an in-patient admitted now, 2 an ER visit,
    // 3 a patient on the unit's own list.
    Visit savedSheet(int which)
    {
        // The in-patient admitted now is the one of the latest admission still open; the unit's list's is the
        // other admission's.
        static const QString admittedNow = QStringLiteral(
            "(SELECT P.IdNum FROM PATIENT_DATA..tbPatient P JOIN tbQELIntakeSheet I ON I.IDNum = P.IdNum "
            "ORDER BY CASE WHEN P.DcrDate IS NULL THEN 0 ELSE 1 END, P.AdmDate DESC, P.IdNum LIMIT 1)");
        const QString where[] = {
            QStringLiteral("IDNum = ") + admittedNow,
            QStringLiteral("IDNum IN (SELECT IdNum FROM PATIENT_DATA..tbOutPatient WHERE OPDType = 'E')"),
            QStringLiteral("IDNum IN (SELECT IdNum FROM PATIENT_DATA..tbPatient) AND IDNum <> ") + admittedNow};
        const QVariantList r = row(QStringLiteral("SELECT HospNum, IDNum FROM tbQELIntakeSheet WHERE ") + where[which - 1]);
        EXPECT_FALSE(r.isEmpty()) << "no saved sheet " << which;
        return r.isEmpty() ? Visit{} : Visit{r[0].toString(), r[1].toString()};
    }

    // An out-patient visit of a patient with nothing of the unit's yet: no case
    // number, sheet, record, household or expenses.
    Visit newPatient()
    {
        const QVariantList r = row(
            "SELECT O.HospNum, O.IdNum FROM PATIENT_DATA..tbOutPatient O "
            "JOIN PATIENT_DATA..tbMaster M ON M.HospNum = O.HospNum "
            "WHERE O.OPDType = 'O' AND ISNULL(M.QELNum, '') = '' "
            "AND O.HospNum NOT IN (SELECT HospNum FROM tbQELIntakeSheet) "
            "AND O.IdNum NOT IN (SELECT IDNum FROM tbQELAssessmentReferral) "
            "AND O.HospNum NOT IN (SELECT HospNum FROM tbQELFamilyComposition) "
            "AND O.HospNum NOT IN (SELECT HospNum FROM tbQELExpensesList) ORDER BY O.IdNum");
        EXPECT_FALSE(r.isEmpty());
        return r.isEmpty() ? Visit{} : Visit{r[0].toString(), r[1].toString()};
    }

    // The out-patient visit picked from the list and its sheet opened in Edit.
    WindowDriver openForEdit(const Visit& v)
    {
        pick(v, 1);
        WindowDriver w = open();
        w.click("cmdEdit");
        return w;
    }

    void pick(const Visit& visit, int patientType) { pickVisit(list(), visit, patientType); }

    // The same through the unit's own list (type "5"): the visit's own row.
    void pickFromUnitList(const Visit& visit)
    {
        list()->show();
        WindowDriver w(list()->window());
        w.type("txtHospNum", visit.hospNum);
        shelltest::click(w.find<QLabel>("lblQEL"));
        w.clickItem("lvwSearchPatient", visit.idNum);
        ASSERT_EQ(list()->HospNum(), visit.hospNum);
        ASSERT_EQ(list()->IDNUM(), visit.idNum);
        ASSERT_EQ(list()->PatientType(), "5");
    }

    // Chooses the list's patient-type option (5: the unit's own list) for the
    // hospital number, then makes the number the current patient's.
    void chooseType(int patientType, const QString& hospNum, const QString& idNum)
    {
        shelltest::searchList(list(), hospNum, patientType);
        list()->setHospNum(hospNum);
        list()->setIDNUM(idNum);
    }

    // Brings a tab of the sheet to the front, as a click on it does.
    static void showTab(WindowDriver& w, int index) { w.find<QTabWidget>("SSTab1")->setCurrentIndex(index); }

    // Opens the sheet for the list's current patient (without its modal loop).
    WindowDriver open()
    {
        sheet()->show();
        return WindowDriver(sheet()->window());
    }
};

} // namespace intaketest
