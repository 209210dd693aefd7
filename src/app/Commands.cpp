// What each command of the main window opens, in one table. The main window
// (src/shell/mdiQEL) is a frame that knows no subsystem: it runs its own
// checks on the current patient, then the command attached here under the
// item's name. A new window adds its row here; an item without a row says
// "This function is not available yet."
#include "accounts/frmTransferAccount.h"
#include "accounts/frmBuildFile.h"
#include "accounts/frmSOABreakDown.h"
#include "accounts/frmShowBills.h"
#include "assessment_tool/frmAssesmentTool.h"
#include "assessment_tool/frmViewPastAssesment.h"
#include "classification/frmARR.h"
#include "classification/frmClassificationScheme.h"
#include "classification/frmDeleteQELNum.h"
#include "classification/frmEditClass.h"
#include "classification/frmEditQELNumber.h"
#include "classification/frmGlobalClassificationUpdate.h"
#include "classification/frmOPDRates.h"
#include "classification/frmReprintARR.h"
#include "classification/frmSearchService.h"
#include "discounts/frmComputeDiscount.h"
#include "discounts/frmComputeNC.h"
#include "discounts/frmViewPatientFund.h"
#include "intake/frmIntakeSurveySheet.h"
#include "platform/ui/Forms.h"
#include "reports/ReportCommands.h"
#include "reports/StatementOfAccount.h"
#include "reports/frmDischargeNotice.h"
#include "reports/frmProgressNotes.h"
#include "shell/frmDeletePassword.h"
#include "shell/frmListPatient.h"
#include "shell/mdiQEL.h"

namespace {

frmListPatient* list()
{
    return forms().get<frmListPatient>();
}

// The protected steps pass the rights dialog first; it opens the next step itself.
void showRightsDialog(qint16 nextStep)
{
    auto* dialog = forms().get<frmDeletePassword>();
    dialog->GetForm = nextStep;
    dialog->showModal();
}

struct Row {
    const char* item;
    std::function<void(mdiQEL&)> run;
};

void showDischargeNotice(mdiQEL&)
{
    ShowDischargeNotice();
}

const std::vector<Row>& commandTable()
{
    static const std::vector<Row> rows = {
        // File
        {"mnuARR", [](mdiQEL&) {
             auto* arr = forms().get<frmARR>();
             arr->HospNum = list()->HospNum();
             arr->IDNUM = list()->IDNUM();
             arr->showModal();
         }},
        {"mnuAssesmentTool", [](mdiQEL&) {
             const std::optional<QString> age = CurrentPatientAge();
             if (!age)
                 return;
             ShowAssessmentTool(AssessmentAgeGroup(*age), *age, list()->HospNum(), list()->IDNUM(), false);
         }},
        {"mnuEditPatClass", [](mdiQEL&) { forms().get<frmEditClass>()->showModal(); }},
        {"mnuPartitionAccount", [](mdiQEL&) {
             auto* partition = forms().get<frmTransferAccount>();
             partition->AdmissionNumber = list()->IDNUM();
             partition->HospNum = list()->HospNum();
             partition->showModal();
         }},
        {"mnuSOABreakdown", [](mdiQEL&) {
             auto* soa = forms().get<frmSOABreakDown>();
             soa->AdmissionNumber = list()->IDNUM();
             soa->HospNumber = list()->HospNum();
             soa->showModal();
         }},
        {"mnuServices", [](mdiQEL&) { forms().get<frmSearchService>()->showModal(); }},
        {"mnuIntakeSheet", [](mdiQEL&) { forms().get<frmIntakeSurveySheet>()->showModal(); }},
        {"mnuViewPastAssesment", [](mdiQEL&) {
             auto* past = forms().get<frmViewPastAssesment>();
             past->varPastAssesHospnum = list()->HospNum();
             past->showModal();
         }},
        {"mnuProgressNotes", [](mdiQEL&) {
             auto* notes = forms().get<frmProgressNotes>();
             notes->varHospnum = list()->HospNum();
             notes->varIDNum = list()->IDNUM();
             notes->showModal();
         }},

        // Viewing
        {"mnuComputeDiscount", [](mdiQEL&) { forms().get<frmComputeDiscount>()->show(); }},
        {"mnuComputeNC", [](mdiQEL&) { forms().get<frmComputeNC>()->showModal(); }},
        {"mnuShowBill", [](mdiQEL&) { forms().get<frmShowBills>()->showModal(); }},
        {"mnuViewPatientBill", [](mdiQEL&) { DetailedSOA(); }},
        {"mnuSummarizedSOA", [](mdiQEL&) { SummarizedSOA(); }},
        {"mnuCDF", [](mdiQEL&) { forms().get<frmViewPatientFund>()->showModal(); }},
        {"mnuDischargeNotice", showDischargeNotice},
        {"btnDischargeNotice", showDischargeNotice},
        {"Agent1", showDischargeNotice},

        // File Maintenance
        {"mnuRePrintARR", [](mdiQEL&) { RePrintARR(); }},
        {"mnuEditQELNo", [](mdiQEL&) { forms().get<frmEditQELNumber>()->showModal(); }},
        {"mnuDeleQELNum", [](mdiQEL&) { showRightsDialog(3); }},
        {"mnuClassificationScheme", [](mdiQEL&) { forms().get<frmClassificationScheme>()->showModal(); }},
        {"mnuOPSRates", [](mdiQEL&) { forms().get<frmOPDRates>()->showModal(); }},
        {"mnuGlobalClassificationUpdate", [](mdiQEL&) { forms().get<frmGlobalClassificationUpdate>()->showModal(); }},
        {"mnuEditDiscount", [](mdiQEL&) { showRightsDialog(1); }},

        // Reports: the report commands' own table, attached below.
    };
    return rows;
}

} // namespace

void AttachCommands(mdiQEL& frame)
{
    for (const Row& row : commandTable())
        frame.attach(QString::fromLatin1(row.item), [&frame, run = row.run] { run(frame); });
    // The Reports menu's report commands are rows of their own table, each naming its item.
    for (const QList<reportcommand::Command>* table : {&reportcommand::commandsA(), &reportcommand::commandsB()}) {
        for (const reportcommand::Command& command : *table) {
            if (command.item.startsWith(QLatin1String("mnu")))
                frame.attach(command.item, [&command] { reportcommand::run(command); });
        }
    }
}

void AttachProtectedSteps(frmDeletePassword& dialog)
{
    // 2: no step, the caller reads DeleteOK.
    dialog.attachStep(1, [] { forms().get<frmBuildFile>()->showModal(); });
    dialog.attachStep(3, [] { forms().get<frmDeleteQELNum>()->showModal(); });
}
