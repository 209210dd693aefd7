#pragma once

#include "platform/ui/Form.h"

class FlexGrid;

// The assessments of one patient's finished admissions and visits; Select
// (or a double-click) reopens one in the assessment tool on top of the list.
//
//   auto* past = forms().get<frmViewPastAssesment>();
//   past->varPastAssesHospnum = hospNum;
//   past->showModal();
class frmViewPastAssesment : public Form {
    Q_OBJECT
public:
    QString varPastAssesHospnum;
    QString varPastAssesIdNum;  // kept for callers; nothing reads it

protected:
    void setupUi(QWidget* window) override;
    void Form_Load() override;

private:
    FlexGrid* MSHFlexPatient();
    void cmdSearch_Click();
    void MSHFlexPatient_DblClick();
    void cmdSelect_Click() { MSHFlexPatient_DblClick(); }
    void cmdCancel_Click();
};
