/*
 * Gives the one-date report dialog its caption; the base class builds the rest.
 */
#include "frmReportDate.h"

void frmReportDate::setupUi(QWidget* window)
{
    buildUi(window, QStringLiteral("Generate Report"));
}
