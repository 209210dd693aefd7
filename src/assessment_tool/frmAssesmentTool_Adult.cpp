// The tool's share of the adult findings panel: it loads and saves the panel
// only in the adult mode.
#include "frmAssesmentTool.h"

#include "ctlATOtherAdult.h"

ctlATOtherAdult* frmAssesmentTool::ctlATOtherInfoPartAdult2()
{
    return control<ctlATOtherAdult>(QStringLiteral("ctlATOtherInfoPartAdult2"));
}

void frmAssesmentTool::AT_Set_AdultData(const QString& hospNum, const QString& idNum)
{
    ctlATOtherInfoPartAdult2()->AT_Set_AdultData(hospNum, idNum);
}

void frmAssesmentTool::Adult_GotoSave_Click()
{
    ctlATOtherInfoPartAdult2()->GotoSave_Click();
}
