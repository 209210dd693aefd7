#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// The report commands of the main window as rows of data, and the one runner
// that every row goes through: ask for the dates, stop on Close, run the
// preparing procedure, open the template with its values (and its
// sub-reports'), then show it in the viewer.

namespace reportcommand {

enum class Dialog {
    None,
    Date,        // frmReportDate
    Range,       // frmReportDateRange
    Date2,       // frmReportDate2
    Date2Worker, // frmReportDate2 with its worker row
};

// One value of a list, formed when the command runs.
enum class ValueForm {
    S,          // start date as "mm/dd/yyyy" text
    E,
    SRaw,       // the dialog's text unchanged (may carry the time of day)
    ERaw,
    SAsDate,    // the dialog's text read as a date and time
    SDate,      // S read back as a date (midnight)
    EDate,
    W,          // the worker code of the dialog's last search
    UserName,
    UserCode,
    Company,    // gCompany
    Address1,   // gAddress1
    SystemName, // the deployment's fixed texts
    ClientAddress,
    Fixed,      // the row's own text or whole number
};

struct Value {
    ValueForm form;
    QVariant fixed = {};
};

struct Subreport {
    QString name;
    QList<Value> values;
};

struct Command {
    QString item;       // the menu item (or the main window's procedure) that runs it
    Dialog dialog;
    QString preStep;    // procedure run before the report; empty for none
    QList<Value> preStepValues;
    QString file;       // under the program's Reports folder
    QList<Value> values;
    QList<Subreport> subreports;
    QString caption;
};

// The answers of a command's dialog.
struct Answers {
    QString startdate;
    QString enddate;
    QString workerCode;
};

// The Reports menu's period and census commands.
const QList<Command>& commandsA();
// The row of an item; nullptr when no row has it.
const Command* find(const QString& item);

// Forms one value from the dialog's answers and the login state.
QVariant form(const Value& value, const Answers& answers);
QVariantList form(const QList<Value>& values, const Answers& answers);

// Runs a command end to end; returns once its viewer has closed (or at once
// after Close). Failures throw for the handler's guard.
void run(const Command& command);

} // namespace reportcommand

// Runs the command of a menu item (or "PrintGranteeList").
void RunReportCommand(const QString& item);
