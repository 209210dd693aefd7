#pragma once

#include "platform/ui/Form.h"

// A patient's previous assessment-and-referral records. The opener loads the
// window, binds the rows to GridAssessment and shows it modally:
//
//   auto* list = forms().get<frmAssessmentList>();
//   list->load();
//   list->control<FlexGrid>("GridAssessment")->bind(rs);
//   list->showModal();
class frmAssessmentList : public Form {
    Q_OBJECT
protected:
    void setupUi(QWidget* window) override;
    void Form_Load() override;

private:
    void cmdClose_Click() { unload(); }
};
