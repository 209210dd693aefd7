// Two workstations on one data folder. A save that gives up waiting for the
// other workstation's read is told plainly, keeps what was typed and leaves
// nothing behind; the next save, once the other lets go, is stored. A list
// or a report left on screen holds no read that would stop the other's save.
#include "intake/IntakeTestSupport.h"
#include "support/Workstations.h"

#include "classification/frmEditClass.h"
#include "classification/frmEditQELNumber.h"
#include "reporting/ReportEngine.h"
#include "shell/AppPath.h"

#include <QDir>
#include <QFile>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace intaketest;

namespace {

// The data folder made read-only while it lives, as a user's own folder is
// for the program: root, who writes anywhere, keeps to the permission bits
// on this thread meanwhile.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& folder) : folder_(folder)
    {
        QFile::setPermissions(folder_, QFile::ReadOwner | QFile::ExeOwner);
        if (::geteuid() != 0) {
            ok_ = true;
            return;
        }
        if (::syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        ok_ = lowered_ = ::syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~ReadOnlyFolder()
    {
        if (lowered_)
            ::syscall(SYS_capset, &header_, saved_);
        QFile::setPermissions(folder_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    bool ok() const { return ok_; }

private:
    QString folder_;
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool ok_ = false;
    bool lowered_ = false;
};

class TwoWorkstations : public ::testing::Test {
protected:
    // What is stored, as a workstation that opens the folder now reads it.
    QString stored(const QString& statement, const QVariantList& values = {})
    {
        Recordset rs = folder.connect()->open(sql(statement, values));
        return rs.eof() ? QStringLiteral("<no row>") : rs.text(0);
    }
    QVariantList row(const QString& statement)
    {
        Recordset rs = here->open(sql(statement));
        EXPECT_FALSE(rs.eof()) << statement.toStdString();
        return rs.eof() ? QVariantList{} : rs.rows().first();
    }
    // An out-patient visit of a patient with nothing of the unit's yet.
    Visit newPatient()
    {
        const QVariantList r = row(
            "SELECT O.HospNum, O.IdNum FROM PATIENT_DATA..tbOutPatient O "
            "JOIN PATIENT_DATA..tbMaster M ON M.HospNum = O.HospNum "
            "WHERE O.OPDType = 'O' AND ISNULL(M.QELNum, '') = '' "
            "AND O.HospNum NOT IN (SELECT HospNum FROM tbQELIntakeSheet) ORDER BY O.IdNum");
        return r.isEmpty() ? Visit{} : Visit{r[0].toString(), r[1].toString()};
    }
    // The sheet of the visit, picked on the list and opened in Edit.
    WindowDriver openSheet(const Visit& v)
    {
        pickVisit(forms().get<frmListPatient>(), v, 1);
        forms().get<frmIntakeSurveySheet>()->show();
        WindowDriver w(forms().get<frmIntakeSurveySheet>()->window());
        w.click("cmdEdit");
        showTabOf(w, "txtReferredBy");
        return w;
    }
    // Edit QEL Number for the patient: types the number, clicks Update and
    // tells what the box still holds when the window closes.
    QString updateNumber(const QString& hospNum, const QString& number)
    {
        frmListPatient* list = forms().get<frmListPatient>();
        list->setHospNum(hospNum);
        list->setPatientName(QStringLiteral("A PATIENT"));
        QString kept;
        driver.onNextModal([&](ModalWindow& w) {
            w.type("txtNewQELNo", number);
            w.click("cmdUpdate");
            kept = w.text("txtNewQELNo");
            w.close();
        });
        forms().get<frmEditQELNumber>()->showModal();
        return kept;
    }
    // The class edit of a service in-patient, SUBSIDIZED 2 chosen.
    WindowDriver openClassEdit(const QString& hospNum, const QString& idNum)
    {
        frmListPatient* list = forms().get<frmListPatient>();
        list->setHospNum(hospNum);
        list->setIDNUM(idNum);
        forms().get<frmEditClass>()->show();
        WindowDriver w(forms().get<frmEditClass>()->window());
        w.select("cmbClassification", "SUBSIDIZED 2");
        return w;
    }
    QVariantList serviceInPatient()
    {
        return row("SELECT P.HospNum, P.IdNum FROM PATIENT_DATA..tbPatient P JOIN PATIENT_DATA..tbMaster M "
                   "ON M.HospNum = P.HospNum WHERE P.PatientClass = 'S' AND ISNULL(M.QELClassification, '') <> 'C2' "
                   "ORDER BY P.IdNum");
    }
    // The only box shown since the last look is the busy one.
    void expectToldBusy()
    {
        ASSERT_GE(messages.count(), 1);
        EXPECT_EQ(messages.last().prompt, busyDescription());
        EXPECT_FALSE(messages.last().prompt.contains("IT department"));
        EXPECT_EQ(messages.last().icon(), Msg::Exclamation);
        EXPECT_FALSE(here->inTransaction());
    }

    SharedDataFolder folder;
    std::unique_ptr<EmbeddedConnection> here = folder.connect();   // the windows' workstation
    std::unique_ptr<EmbeddedConnection> there = folder.connect();  // the other one
    LoggedOnSession session{*here};
    Forms registry;
    ScriptedMessages messages;
    ModalDriver driver;
};

} // namespace

TEST_F(TwoWorkstations, ASaveHeldUpByAnotherWorkstationsReadIsToldPlainlyAndTheNextIsStored)
{
    const Visit v = newPatient();
    WindowDriver sheet = openSheet(v);
    sheet.type("txtReferredBy", "Dr. Reyes");
    const QString patient = sheet.text("txtLastname") + ", " + sheet.text("txtFirstname");
    {
        HeldRead read(*there, {"tbQELIntakeSheet", "PATIENT_DATA..tbMaster"});
        BusyWaits waits;  // the other workstation reads on past this one's wait
        sheet.click("cmdSave");
        EXPECT_EQ(messages.prompts(), (QStringList{"Creating Case/QEL Number.", busyDescription()}));
        expectToldBusy();
        // The sheet stays as typed; the number the save made went back with it.
        EXPECT_EQ(sheet.text("txtReferredBy"), "Dr. Reyes");
        EXPECT_EQ(sheet.text("txtCaseNo"), "");
        EXPECT_GT(waits.count(), 0);
    }
    EXPECT_EQ(stored("SELECT count(*) FROM tbQELIntakeSheet WHERE HospNum = ?", {v.hospNum}), "0");
    EXPECT_EQ(stored("SELECT IFNULL(QELNum, '') FROM PATIENT_DATA..tbMaster WHERE HospNum = ?", {v.hospNum}), "");

    // The other workstation has let go: the same Save goes through.
    messages.clear();
    sheet.click("cmdSave");
    EXPECT_EQ(messages.prompts(), (QStringList{"Creating Case/QEL Number.", "Record of " + patient + " Saved."}));
    const QString number = sheet.text("txtCaseNo");
    EXPECT_FALSE(number.isEmpty());
    EXPECT_EQ(stored("SELECT ReferredBy FROM tbQELIntakeSheet WHERE HospNum = ?", {v.hospNum}), "Dr. Reyes");
    EXPECT_EQ(stored("SELECT QELNum FROM PATIENT_DATA..tbMaster WHERE HospNum = ?", {v.hospNum}), number);
    sheet.click("cmdCancel");

    // So do the saves of other windows, as a workstation opened afterwards sees.
    messages.clear();
    updateNumber(v.hospNum, "2024777001");
    EXPECT_EQ(messages.prompts(), QStringList{"Records Successfully Updated"});
    EXPECT_EQ(stored("SELECT QELNum FROM PATIENT_DATA..tbMaster WHERE HospNum = ?", {v.hospNum}), "2024777001");

    const QVariantList p = serviceInPatient();
    ASSERT_EQ(p.size(), 2);
    WindowDriver edit = openClassEdit(p[0].toString(), p[1].toString());
    messages.clear();
    edit.click("cmdSave");
    EXPECT_EQ(messages.prompts(), QStringList{"Record Updated"});
    EXPECT_EQ(stored("SELECT QELClassification FROM PATIENT_DATA..tbMaster WHERE HospNum = ?", {p[0]}), "C2");
}

TEST_F(TwoWorkstations, EditQELNumberAndTheClassEditHeldUpSayNothingWasSaved)
{
    const QVariantList p = serviceInPatient();
    ASSERT_EQ(p.size(), 2);
    const QString hospNum = p[0].toString();
    const QString numberBefore = stored("SELECT IFNULL(QELNum, '') FROM PATIENT_DATA..tbMaster WHERE HospNum = ?", {hospNum});
    const QString classBefore =
        stored("SELECT IFNULL(QELClassification, '') FROM PATIENT_DATA..tbMaster WHERE HospNum = ?", {hospNum});
    {
        HeldRead read(*there, {"PATIENT_DATA..tbMaster"});
        BusyWaits waits;
        EXPECT_EQ(updateNumber(hospNum, "2024777002"), "2024777002");
        EXPECT_EQ(messages.prompts(), QStringList{busyDescription()});
        expectToldBusy();

        WindowDriver edit = openClassEdit(hospNum, p[1].toString());
        messages.clear();
        edit.click("cmdSave");
        EXPECT_EQ(messages.prompts(), QStringList{busyDescription()});
        expectToldBusy();
        // still open, with the class chosen
        EXPECT_TRUE(forms().get<frmEditClass>()->isLoaded());
        EXPECT_EQ(edit.text("cmbClassification"), "SUBSIDIZED 2");
        forms().get<frmEditClass>()->unload();
    }
    EXPECT_EQ(stored("SELECT IFNULL(QELNum, '') FROM PATIENT_DATA..tbMaster WHERE HospNum = ?", {hospNum}), numberBefore);
    EXPECT_EQ(stored("SELECT IFNULL(QELClassification, '') FROM PATIENT_DATA..tbMaster WHERE HospNum = ?", {hospNum}),
              classBefore);
    messages.clear();
    updateNumber(hospNum, "2024777002");
    EXPECT_EQ(messages.prompts(), QStringList{"Records Successfully Updated"});
    EXPECT_EQ(stored("SELECT QELNum FROM PATIENT_DATA..tbMaster WHERE HospNum = ?", {hospNum}), "2024777002");
}

TEST_F(TwoWorkstations, AListOrAReportLeftOnScreenDoesNotStopTheOthersSave)
{
    BusyWaits waits;  // a save of the other workstation that met a read would fail at once
    const Visit v = newPatient();
    auto saveThere = [&](const QString& number) {
        Transaction save(*there);
        there->execute(call(QStringLiteral("QEL..sp_QEL_UpdateQELNumber"), {v.hospNum, number}));
        save.commit();
    };

    // The list searched and filled, a row picked.
    pickVisit(forms().get<frmListPatient>(), v, 1);
    EXPECT_EQ(errorOf([&] { saveThere("2024777003"); }), QString());
    EXPECT_EQ(stored("SELECT QELNum FROM PATIENT_DATA..tbMaster WHERE HospNum = ?", {v.hospNum}), "2024777003");

    // A report in the viewer, left there while the other workstation saves.
    const Visit sheet{row("SELECT HospNum FROM tbQELIntakeSheet ORDER BY HospNum").value(0).toString(),
                      row("SELECT IDNum FROM tbQELIntakeSheet ORDER BY HospNum").value(0).toString()};
    QString error = QStringLiteral("<no viewer>");
    driver.onNextModal([&](ModalWindow& viewer) {
        error = errorOf([&] { saveThere("2024777004"); });
        viewer.close();
    });
    OpenReport(AppPath() + QStringLiteral("\\Reports\\IntakeSheet-Final.rpt"), {sheet.hospNum, sheet.idNum});
    ShowReport(false, QStringLiteral("Intake Sheet Data"), false);
    EXPECT_EQ(error, QString());
    EXPECT_EQ(stored("SELECT QELNum FROM PATIENT_DATA..tbMaster WHERE HospNum = ?", {v.hospNum}), "2024777004");
    EXPECT_EQ(waits.count(), 0);
    gReport.reset();
}

TEST_F(TwoWorkstations, AFolderMadeReadOnlyWhileTheProgramRunsIsToldPlainlyAtTheFirstSaveAndNothingIsWritten)
{
    const Visit v = newPatient();
    WindowDriver sheet = openSheet(v);
    sheet.type("txtReferredBy", "Dr. Reyes");
    {
        ReadOnlyFolder readOnly(folder.folder());
        if (!readOnly.ok())
            GTEST_SKIP() << "this thread cannot keep to the permission bits";
        sheet.click("cmdSave");
    }
    const QString told = QStringLiteral("The data in %1 is read-only (the folder): changes could not be saved.")
                             .arg(QDir::toNativeSeparators(folder.folder()));
    EXPECT_EQ(messages.prompts(),
              (QStringList{"Creating Case/QEL Number.", told + "\n\nPlease notify your IT department."}));
    EXPECT_EQ(sheet.text("txtReferredBy"), "Dr. Reyes");
    EXPECT_EQ(stored("SELECT count(*) FROM tbQELIntakeSheet WHERE HospNum = ?", {v.hospNum}), "0");
    EXPECT_EQ(stored("SELECT IFNULL(QELNum, '') FROM PATIENT_DATA..tbMaster WHERE HospNum = ?", {v.hospNum}), "");
}
