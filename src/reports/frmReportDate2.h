#pragma once

#include "ReportDateDialog.h"

class QLineEdit;

// Asks for a report period and, for the worker reports, a social worker. The
// worker row (lblqelw, cmdSearch, txtQELW) is hidden at every load; the caller
// shows it after touching the dialog.
//
// WorkerCode is the code of the last worker search of the run: loading does
// not clear it, so a report confirmed without a new search gets the earlier one.
class frmReportDate2 : public ReportDateDialog {
    Q_OBJECT
public:
    frmReportDate2() : ReportDateDialog(true, Centre::OnScreen) {}

    QString enddate() const { return enddate_; }
    QString WorkerCode() const { return workerCode_; }

    // Shows the worker row (loads the dialog first).
    void showWorkerRow();

protected:
    void setupUi(QWidget* window) override;

private:
    QLineEdit* txtQELW();
    void cmdSearch_Click();

    QString workerCode_;
};
