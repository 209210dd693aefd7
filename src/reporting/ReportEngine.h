#pragma once

#include "platform/report/Report.h"

#include <QString>
#include <QVariantList>

#include <memory>

// The report engine every subsystem calls, always in this order:
//
//   OpenReport(AppPath() + "\\Reports\\ARR_New.rpt", {hospNum, idNum});
//   OpenSubreport("Family", {hospNum});          // optional, any number of times
//   ShowReport(false, "Assessment and Referral", false);
//
// Values reach the template's parameter fields by position. Failures (a
// template that cannot be opened, a sub-report that does not exist, a value a
// field cannot take, a failing query) throw DbError for the handler's guard.

// The current report: set by OpenReport, released once it has been printed
// or its viewer has closed.
extern std::unique_ptr<Report> gReport;

// Opens the template at path (backslashes accepted) as the current report,
// replacing any report that was never shown. The report logs on with the
// login component's server, database and user and reads its data over the
// login component's connection.
void OpenReport(const QString& path, const QVariantList& values);
// Feeds the parameter fields of a sub-report of the current report.
void OpenSubreport(const QString& name, const QVariantList& values);
// Fetches the current report's data, then prints it without a prompt
// (directPrint) or shows it in a new modal viewer; returns once printed or
// once the viewer has closed. The current report is released either way.
void ShowReport(bool showGroupTree, const QString& caption, bool directPrint);
