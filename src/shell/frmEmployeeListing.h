#pragma once

#include "platform/ui/Form.h"

class FlexGrid;
class QKeyEvent;
class QLineEdit;

// Picks a social worker of the unit from the staff list.
//
//   auto* picker = forms().get<frmEmployeeListing>();
//   picker->showModal();
//   if (picker->Chosen)
//       use(picker->WorkerCode);
//
// WorkerCode holds the last code chosen in the whole run: closing without a
// choice leaves the earlier one, so Chosen tells a choice of this opening.
class frmEmployeeListing : public Form {
    Q_OBJECT
public:
    QString WorkerCode;
    bool Chosen = false;

protected:
    void setupUi(QWidget* window) override;
    void Form_Load() override;

private:
    QLineEdit* txtSearch();
    FlexGrid* GridListWorkers();

    void Search();
    void btnSearch_Click() { Search(); }
    void txtSearch_KeyPress(QKeyEvent* event);
    void cmdSelect_Click();
    void GridListWorkers_DblClick() { cmdSelect_Click(); }
    void cmdClose_Click() { unload(); }
};
