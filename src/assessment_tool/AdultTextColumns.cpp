#include "AdultTextColumns.h"

#include "platform/ui/TextLimit.h"

// Each "others" box has a column of its own in tbQELAdult_AT_Data
// (OtherText1..12); the findings and interventions go to the interview row
// of tbQELAssessment. The rating and check boxes are packed by the panel and
// never grow past their columns.
void limitAdultOthersBoxes(QWidget* panel)
{
    limitTexts(panel, {
                          {"txtATOtherAdultSpec(1)", 500},
                          {"txtATOtherAdultSpec(2)", 500},
                          {"txtATOtherAdultSpec(3)", 500},
                          {"txtATOtherAdultSpec(4)", 500},
                          {"txtATOtherAdultSpec(5)", 500},
                          {"txtATOtherAdultSpec(6)", 500},
                          {"txtATOtherAdultSpec(7)", 500},
                          {"txtATOtherAdultSpec(8)", 500},
                          {"txtATOtherAdultSpec(9)", 500},
                          {"txtATOtherAdultSpec(10)", 500},
                          {"txtATOtherAdultSpec(11)", 500},
                          {"txtATOtherAdultSpec(12)", 500},
                      });
}

void limitAdultFindingsBoxes(QWidget* panel)
{
    limitTexts(panel, {
                          {"txtATAdultAssesment", 4000},  // txtSWAssesment
                          {"txtATADultRec", 4000},        // txtSWRecommendations
                      });
}
