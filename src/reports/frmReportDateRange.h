#pragma once

#include "ReportDateDialog.h"

// Asks for a report period: a start and an end date.
class frmReportDateRange : public ReportDateDialog {
    Q_OBJECT
public:
    frmReportDateRange() : ReportDateDialog(true, Centre::OnScreen) {}

    QString enddate() const { return enddate_; }

protected:
    void setupUi(QWidget* window) override;
};
