#pragma once

#include "platform/ui/Form.h"

class QLineEdit;

// Gives the current patient of the patient list a new case (QEL) number.
// Opened modally from the main window:
//
//   forms().get<frmEditQELNumber>()->showModal();
//
// The patient is the one the list held when the window opened; a number that
// another patient holds is refused, also when another workstation gave it
// between this window's check and its update (the server refuses it then).
class frmEditQELNumber : public Form {
protected:
    void setupUi(QWidget* window) override;
    void Form_Load() override;

private:
    QLineEdit* box(const char* name);
    void cmdUpdate_Click();
    // Tells the user and returns true when another patient owns the number.
    bool RefuseOwnedNumber(const QString& hospNum, const QString& newNumber);
};
