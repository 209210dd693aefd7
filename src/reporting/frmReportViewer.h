#pragma once

#include "platform/ui/Form.h"

#include <QDateTime>
#include <QString>

class QPrinter;
class QPrintPreviewWidget;

// The report viewer: a print preview of the current report (gReport) filling
// a maximised modal window, with page navigation, zoom, print and export to
// the Exported folder beside the program. ShowReport creates one for each
// report; closing it releases the current report.
class frmReportViewer : public Form {
    Q_OBJECT
public:
    // Set before the window is shown.
    bool ShowGroupTree = false;
    bool DirectPrint = false;

protected:
    QWidget* createWindow() override;
    void setupUi(QWidget* window) override;
    void Form_Load() override;
    void Form_Unload(bool& Cancel) override;

private:
    QPrintPreviewWidget* CRViewer1();
    void CRViewer1_PaintRequested(QPrinter* printer);
    void updatePageControls();
    void goToPage(int page);
    void showTopOfFirstPage();
    void paintAround(int page);

    // The pages (from 0) the preview has laid out and painted; the others are blank.
    int paintedFirst_ = 0;
    int paintedLast_ = 1;

    void cmdFirst_Click();
    void cmdPrevious_Click();
    void cmdNext_Click();
    void cmdLast_Click();
    void cmdPrint_Click();
    void cmExport_Click();
    void cmdExportPdf_Click();

    // Writes the current report into the Exported folder; returns the file.
    QString exportReport(const QString& extension);
};

// The caption made fit for a file name: characters a file name cannot hold
// (\ / : * ? " < > | and control characters) become "-".
QString exportSafeName(const QString& caption);
// programFolder/Exported/<caption>-MM-dd-yyyy-HHmm.<extension>
QString exportFileName(const QString& programFolder, const QString& caption,
                       const QDateTime& serverTime, const QString& extension);
