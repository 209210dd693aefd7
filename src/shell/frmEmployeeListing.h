#pragma once

#include "platform/db/Recordset.h"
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

// The worker picker as the record windows use it: shows the picker, then
// looks up the code it holds (the last one chosen when it was closed without
// a choice). When no worker has that code it says "Employee No Longer
// Exists." and the worker's row is empty (at EOF). With onlyANewChoice, a
// picker closed without a choice looks nothing up: chosen is false.
struct WorkerChoice {
    QString code;
    Recordset worker;  // EmployeeName, lisencenumber, ...
    bool chosen = false;
};
WorkerChoice PickWorker(bool onlyANewChoice = false);
