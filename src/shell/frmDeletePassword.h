#pragma once

#include "platform/ui/Form.h"

#include <QHash>

#include <functional>

class QLineEdit;

// Guards the protected steps: the logged-on user types their employee code
// immediately followed by their password and must hold right "A".
//
//   auto* pw = forms().get<frmDeletePassword>();
//   pw->GetForm = 2;
//   pw->showModal();
//   if (pw->DeleteOK) ...
//
// For GetForm 1 and 3 the dialog itself opens the next step after a valid
// entry (modally, after the dialog has closed), so the caller's showModal()
// returns once that window has closed too.
class frmDeletePassword : public Form {
    Q_OBJECT
public:
    // The step that follows a valid entry: 1 the item-discount editor, 2 none
    // (the caller reads DeleteOK), 3 the case-number deletion. Set each time.
    qint16 GetForm = 0;
    // Yes once a valid entry closed the dialog; no from every activation on.
    bool DeleteOK = false;

    using NextStep = std::function<void()>;
    // The steps that open a window are attached from above the shell
    // (AttachProtectedSteps, src/app/Commands.cpp), the first time a valid
    // entry needs one; steps 1 and 3 with nothing attached say the function
    // is not available yet.
    void attachStep(int getForm, NextStep step);
    // Replaces the step of one GetForm value for this window object (tests);
    // an empty step puts the attached one back.
    void setNextStep(int getForm, NextStep step);

protected:
    void setupUi(QWidget* window) override;
    void Form_Load() override;
    void Form_Activate() override;

private:
    QLineEdit* txtPassword();
    void cmdEnter_Click();
    void txtPassword_GotFocus();
    bool entryIsValid(const QString& typed) const;
    void runNextStep();

    QHash<int, NextStep> nextSteps_;
    QHash<int, NextStep> attachedSteps_;
    bool attached_ = false;
};

// Attaches the protected steps' windows; defined beside the program's start.
void AttachProtectedSteps(frmDeletePassword& dialog);
