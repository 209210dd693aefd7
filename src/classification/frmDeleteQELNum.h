#pragma once

#include "platform/ui/Form.h"

class QLineEdit;

// Takes a case (QEL) number off the patient that holds it, unless that
// patient still holds a classification. Reached only through the rights
// dialog:
//
//   auto* pw = forms().get<frmDeletePassword>();
//   pw->GetForm = 3;
//   pw->showModal();           // shows this window after a valid entry
class frmDeleteQELNum : public Form {
protected:
    void setupUi(QWidget* window) override;

private:
    QLineEdit* txtQELNum();
    void cmdDelete_Click();
};
