#pragma once

#include "platform/ui/Form.h"

#include <QString>

class FlexGrid;

// The rates of the unit's OPS clients (QEL..tbQELOPSRates): a list, and the
// price of one rate at a time changed. Opened modally from the main window:
//
//   forms().get<frmOPDRates>()->showModal();
class frmOPDRates : public Form {
protected:
    void setupUi(QWidget* window) override;
    void Form_Load() override;

private:
    FlexGrid* grdRates();
    void FormatRatesGrid();
    void LoadRates();
    // Copies the grid's current row into the boxes; false when there is none.
    bool copyRow();
    void setEditing(bool editing);

    void grdRates_DblClick();
    void cmdEdit_Click();
    void cmdCancel_Click();
    void cmdUpdate_Click();
    void cmdClose_Click();

    // The code of the row last copied into the boxes: the row Update changes,
    // whatever the code box says by then.
    QString strRateCode;
};
