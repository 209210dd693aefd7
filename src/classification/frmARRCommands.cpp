/*
 * Holds the record window's button handlers: printing, the service and activity pickers, worker
 * search and the side commands. Print runs the shared expiry checks and summary before saving, and
 * prints only when a save of this opening has succeeded. The pickers start from the codes now
 * listed and, when a choice is made, replace the window's code strings and reload their lists.
 */
#include "frmARR.h"

#include "ARRLists.h"
#include "ARRSteps.h"
#include "frmSearchActivity.h"
#include "frmSearchService.h"

#include "discounts/frmNegotiatedCounterpart.h"
#include "platform/ui/Forms.h"
#include "reporting/ReportEngine.h"
#include "shell/AppPath.h"
#include "shell/Globals.h"
#include "shell/frmEmployeeListing.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

// ---- printing ---------------------------------------------------------------------

void frmARR::cmdPrint_Click()
{
    bool answeredNo = false;
    if (confirmExpiryAndSummary(QStringLiteral("*VERIFICATION*"), &answeredNo))
        SaveAssessment();
    else if (!answeredNo)
        return;
    // blnSaved keeps its value from an earlier save of this opening, so a No to the summary skips
    // the save but still prints a record saved before; a failed check has already returned above.
    if (!blnSaved)
        return;
    printRecord(QStringLiteral("Assessment and Referal report"));
}

void frmARR::cmdRePrint_Click()
{
    printRecord(QStringLiteral("Reprint Assessment and Referal report"));
}

void frmARR::printRecord(const QString& caption)
{
    // The report's values are read from the boxes before the window is unloaded.
    OpenReport(AppPath() + QStringLiteral("\\Reports\\ARR_New.rpt"),
               {txtHospNum()->text().trimmed(), txtIdNum()->text().trimmed(), gCurrentUser->EmployeeName(),
                strWorkerLicence, txtDoctor()->text()});
    unload();
    ShowReport(false, caption, false);
}

void frmARR::cmdTrans_Click()
{
    OpenReport(AppPath() + QStringLiteral("\\Reports\\ARRTransactionReport.rpt"), {txtHospNum()->text().trimmed()});
    unload();
    ShowReport(false, QStringLiteral("Assessment Transaction Report"), false);
}

// ---- pickers ------------------------------------------------------------------------

void frmARR::cmdService_Click()
{
    auto* picker = forms().get<frmSearchService>();
    // The picker starts from the codes now listed; closing it without a choice leaves both the
    // list and the string unchanged.
    picker->ResultCode = arr::codeListOf(lstServices());
    picker->showModal();
    if (picker->Selected) {
        strServiceCodes = picker->ResultCode;
        LoadServicesList();
    }
}

void frmARR::cmdAddActivity_Click()
{
    auto* picker = forms().get<frmSearchActivity>();
    picker->ResultCode = arr::codeListOf(lstactivity());
    picker->showModal();
    if (picker->Selected) {
        strActivityCodes = picker->ResultCode;
        LoadActivitiesList();
    }
}

void frmARR::cmdSearch_Click()
{
    // a picker closed without a choice leaves the worker as it was
    const WorkerChoice choice = PickWorker(true);
    // The code stays as it was: an unknown worker is never saved.
    if (!choice.chosen || choice.worker.eof())
        return;
    strWorkerCode = choice.code;
    txtQELW()->setText(choice.worker.text(QStringLiteral("EmployeeName")));
    strWorkerLicence = choice.worker.text(QStringLiteral("lisencenumber"));
    // Both codes are set, so the save's fallback to the confirmed code also finds this worker.
    strConfirmedWorkerCode = strWorkerCode;
}

// ---- side commands ------------------------------------------------------------------

void frmARR::cmdPrevious_Click()
{
    arr::showPreviousAssessments(txtHospNum()->text().trimmed());
}

void frmARR::cmdViewCDF_Click()
{
    // A running blink timer is what this takes as the patient having a CDF allocation.
    if (tmrCDF()->isActive())
        forms().get<frmNegotiatedCounterpart>()->showModal();
    else
        MsgBox(QStringLiteral("Patient has no CDF Allocation"), Msg::Information, QStringLiteral("message"));
}

void frmARR::cmdClose_Click()
{
    unload();
}

void frmARR::cmdCloseServices_Click()
{
    fmeService()->setVisible(false);
}
