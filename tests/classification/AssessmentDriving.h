#pragma once

#include "classification/frmAssessment.h"
#include "platform/ui/Forms.h"
#include "shell/frmListPatient.h"
#include "support/ModalDriver.h"

#include <QApplication>

// Opens the single-panel assessment form as the program does: the patient
// list holds the patient and the form takes it from there.
inline WindowDriver openAssessment(const QString& hospNum, const QString& idNum)
{
    frmListPatient* list = forms().get<frmListPatient>();
    list->setHospNum(hospNum);
    list->setIDNUM(idNum);
    forms().get<frmAssessment>()->show();
    QApplication::processEvents();
    return WindowDriver(forms().get<frmAssessment>()->window());
}
