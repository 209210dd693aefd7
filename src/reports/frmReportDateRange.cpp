/*
 * Gives the start-and-end date dialog its caption; the base class builds the rest.
 */
#include "frmReportDateRange.h"

void frmReportDateRange::setupUi(QWidget* window)
{
    buildUi(window, QStringLiteral("Report Date Entry"));
}
