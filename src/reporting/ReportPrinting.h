#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

class QPrinter;
class QWidget;
class Report;

// Where reports are printed. The program prints on the workstation's default
// printer and lets the user choose with the print dialog; tests replace both
// (a PDF file for the printer, a script for the dialog).

using ReportPrinterFactory = std::function<std::unique_ptr<QPrinter>()>;
// Lets the user pick the printer and pages; false when cancelled.
using ReportPrintDialog = std::function<bool(QPrinter& printer, int pageCount, QWidget* parent)>;

// An empty function goes back to the default.
void setReportPrinterFactory(ReportPrinterFactory factory);
void setReportPrintDialog(ReportPrintDialog dialog);

// The printer for a report printed without a prompt, and the one the print
// dialog starts from.
std::unique_ptr<QPrinter> makeReportPrinter();
bool chooseReportPrinter(QPrinter& printer, int pageCount, QWidget* parent);

// Prints the pages the printer asks for (all, or its page range). Throws
// ReportError when there is nowhere to print.
void printReport(const Report& report, QPrinter& printer);
