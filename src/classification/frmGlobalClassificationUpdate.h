#pragma once

#include "platform/ui/Form.h"

// Brings the patients' classifications up to date after the classification
// scheme has changed: runs the server's two re-classification procedures,
// one after the other. Opened modally from the main window:
//
//   forms().get<frmGlobalClassificationUpdate>()->showModal();
class frmGlobalClassificationUpdate : public Form {
protected:
    void setupUi(QWidget* window) override;
    void Form_Load() override;

private:
    void cmdUpdate_Click();
};
