#pragma once

#include "platform/db/Currency.h"
#include "platform/ui/Form.h"

#include <QString>

// The sponsor funds of the patient list's current patient; a double-click on
// a sponsor lists what was charged to that fund, with the total consumed and
// the fund left. Reads only.
//
//   forms().get<frmViewPatientFund>()->showModal();
class frmViewPatientFund : public Form {
    Q_OBJECT
protected:
    void setupUi(QWidget* window) override;
    void Form_Load() override;

private:
    void GridFund_DblClick();

    QString hospNum_;
    QString idNum_;
    Currency sponsorAllocation_;
};
