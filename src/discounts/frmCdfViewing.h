#pragma once

#include "platform/db/Currency.h"
#include "platform/ui/Form.h"

#include <QString>

// The small "CDF Details" box: the amounts of the last sponsor-fund summary
// (ComputeCDFSummary sets them; the caller shows the window modally later).
// The amounts outlive the window's closing. PaidCDF and HospNum are kept
// but not shown.
class frmCdfViewing : public Form {
    Q_OBJECT
public:
    Currency HospBill;
    Currency TotalCDF;
    Currency PaidCDF;
    Currency CDFBalance;
    Currency NetHospBill;
    QString HospNum;

    // Two decimals with digit grouping; a negative amount in parentheses.
    static QString formatAmount(Currency amount);

protected:
    void setupUi(QWidget* window) override;
    void Form_Load() override;

private:
    void cmdClose_Click() { unload(); }
};
