#pragma once

#include "ReportDateDialog.h"

// Asks for one report date.
class frmReportDate : public ReportDateDialog {
    Q_OBJECT
public:
    frmReportDate() : ReportDateDialog(false, Centre::OnOwner) {}

protected:
    void setupUi(QWidget* window) override;
};
