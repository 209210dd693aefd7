#pragma once

#include "platform/db/Recordset.h"
#include "platform/ui/Form.h"

class FlexGrid;
class QKeyEvent;
class QLineEdit;

// Finds assessment-and-referral records by a typed text (hospital,
// admission or case number, or the start of the patient's name) and prints
// the chosen one again. Shown modally with nothing set; every opening starts
// from the current patient of the patient list.
class frmReprintARR : public Form {
    Q_OBJECT
protected:
    void setupUi(QWidget* window) override;
    void Form_Load() override;
    void Form_Unload(bool& Cancel) override;

private:
    QLineEdit* txtSearch();
    FlexGrid* GridAssessment();

    void txtSearch_KeyPress(QKeyEvent* event, bool& handled);
    void Search();
    void FormatReprintGrid();
    void GridAssessment_Click(int row);
    void btnPrint_Click();
    void btnClose_Click() { unload(); }

    Recordset rsResult_;
    QString chosenHospNum_;
    QString chosenIdNum_;
    QString chosenUserName_;
    QString chosenLicence_;
    bool rowChosen_ = false;
};

// The main window's "Re-Print ARR": with no patient chosen in the patient
// list the reprint list opens; otherwise the current patient's record prints
// at once, with the worker of the patient's latest record.
void RePrintARR();
