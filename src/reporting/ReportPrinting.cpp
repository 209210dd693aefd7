/*
 * Picks the printer and the page range for reports, and prints them. The printer factory and the
 * print dialog sit in function-local statics that tests may replace. Setting an empty function
 * goes back to the built-in high-resolution QPrinter or QPrintDialog.
 */
#include "ReportPrinting.h"

#include "platform/report/Report.h"
#include "platform/report/ReportError.h"

#include <QPrintDialog>
#include <QPrinter>

namespace {

// A function-local static, built on first use, so it exists before any setter can assign to it.
ReportPrinterFactory& printerFactory()
{
    static ReportPrinterFactory f;
    return f;
}

ReportPrintDialog& printDialog()
{
    static ReportPrintDialog d;
    return d;
}

} // namespace

void setReportPrinterFactory(ReportPrinterFactory factory)
{
    printerFactory() = std::move(factory);
}

void setReportPrintDialog(ReportPrintDialog dialog)
{
    printDialog() = std::move(dialog);
}

std::unique_ptr<QPrinter> makeReportPrinter()
{
    // An empty std::function tests false, so the default printer is made instead.
    if (printerFactory())
        return printerFactory()();
    return std::make_unique<QPrinter>(QPrinter::HighResolution);
}

bool chooseReportPrinter(QPrinter& printer, int pageCount, QWidget* parent)
{
    if (printDialog())
        return printDialog()(printer, pageCount, parent);
    QPrintDialog dialog(&printer, parent);
    // The lower bound of 1 keeps the dialog's range valid even for a report with zero pages.
    dialog.setMinMax(1, qMax(1, pageCount));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    return dialog.exec() == QDialog::Accepted;
}

void printReport(const Report& report, QPrinter& printer)
{
    // Without any printer Qt falls back to a PDF writer with no file: say so
    // instead of failing on an unnamed device.
    if (printer.outputFormat() == QPrinter::PdfFormat && printer.outputFileName().isEmpty())
        throw ReportError(ReportError::ExportFailed,
                          QStringLiteral("Report \"%1\" cannot be printed: no printer is installed.")
                              .arg(report.name()));
    // First 0 and last -1 are passed when the printer asks for all pages.
    int first = 0;
    int last = -1;
    // The dialog's pages count from 1 and the report's from 0. For pages 3 to 5, first becomes 2
    // and last becomes 4. A toPage of 0 leaves last at -1.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage() - 1;
        last = printer.toPage() > 0 ? printer.toPage() - 1 : -1;
    }
    report.print(printer, first, last);
}
