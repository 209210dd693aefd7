/*
 * Shows the current report (gReport) in a maximised viewer window with page, zoom, print and
 * export controls. The preview widget asks for its pages through paintRequested, but only the
 * pages from paintedFirst_ to paintedLast_ are laid out. Turning a page or scrolling moves that
 * window of pages with paintAround, then redraws the preview and updates the page label and
 * buttons. Form_Load runs the report if it has not run yet and paints the first two pages. Closing
 * the window releases gReport, so the handlers that need the report throw DbError after that.
 */
#include "frmReportViewer.h"

#include "ReportEngine.h"
#include "ReportPrinting.h"

#include "platform/report/ReportError.h"
#include "platform/ui/BusyCursor.h"
#include "shell/AppPath.h"
#include "shell/Globals.h"
#include "shell/Lookups.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFrame>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Used by every handler that needs the report, so a window left open after the report was released
// fails with a DbError instead of reaching a null pointer.
Report& currentReport()
{
    if (!gReport)
        throw DbError(-1, QStringLiteral("Report"), QStringLiteral("No report is open."));
    return *gReport;
}

// SP_CustomBase acts as "no icon" here: zoom, fit and print buttons keep showing their text.
QToolButton* toolButton(const QString& name, const QString& text, QStyle::StandardPixmap icon,
                        const QString& tip)
{
    auto* b = named<QToolButton>(name);
    b->setText(text);
    b->setToolTip(tip);
    // Page buttons show their arrows only; the text stays for tips and tests.
    if (icon != QStyle::SP_CustomBase) {
        b->setIcon(b->style()->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    b->setAutoRaise(true);
    return b;
}

QScrollBar* verticalBar(QPrintPreviewWidget* preview)
{
    // The preview's inner QGraphicsView is found by type; the result is null when there is none,
    // and every caller checks for that.
    auto* view = preview->findChild<QGraphicsView*>();
    return view ? view->verticalScrollBar() : nullptr;
}

QFrame* separator()
{
    // The frame is made without a parent; the layout it is added to gives it one.
    auto* line = new QFrame;
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

QString exportSafeName(const QString& caption)
{
    // Control characters and the characters Windows forbids in file names all become '-', so "A/R:
    // Daily" becomes "A-R- Daily".
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    QString safe = caption;
    for (QChar& c : safe) {
        if (c.unicode() < 0x20 || forbidden.contains(c))
            c = QLatin1Char('-');
    }
    return safe;
}

QString exportFileName(const QString& programFolder, const QString& caption,
                       const QDateTime& serverTime, const QString& extension)
{
    // The name is built as Exported/<safe caption>-<MM-dd-yyyy-HHmm>.<extension> under the program
    // folder, so exports within the same minute get the same name.
    return QDir(programFolder).filePath(QStringLiteral("Exported/%1-%2.%3")
                                            .arg(exportSafeName(caption),
                                                 serverTime.toString(QStringLiteral("MM-dd-yyyy-HHmm")),
                                                 extension));
}

QWidget* frmReportViewer::createWindow()
{
    QWidget* w = Form::createWindow();
    w->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                      | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    // The size is given before maximising, so it becomes the restored size.
    w->resize(1024, 720);  // when the user restores it from maximised
    w->setWindowState(Qt::WindowMaximized);
    return w;
}

void frmReportViewer::setupUi(QWidget* window)
{
    // A viewer: Escape closes it.
    setEscapeCloses(true);
    auto* cmdFirst = toolButton(QStringLiteral("cmdFirst"), QStringLiteral("First"),
                                QStyle::SP_MediaSkipBackward, QStringLiteral("First page"));
    auto* cmdPrevious = toolButton(QStringLiteral("cmdPrevious"), QStringLiteral("Previous"),
                                   QStyle::SP_ArrowLeft, QStringLiteral("Previous page"));
    auto* lblPage = named<QLabel>(QStringLiteral("lblPage"));
    lblPage->setMinimumWidth(lblPage->fontMetrics().horizontalAdvance(QStringLiteral("Page 0000 of 0000")));
    lblPage->setAlignment(Qt::AlignCenter);
    auto* cmdNext = toolButton(QStringLiteral("cmdNext"), QStringLiteral("Next"),
                               QStyle::SP_ArrowRight, QStringLiteral("Next page"));
    auto* cmdLast = toolButton(QStringLiteral("cmdLast"), QStringLiteral("Last"),
                               QStyle::SP_MediaSkipForward, QStringLiteral("Last page"));
    auto* cmdZoomOut = toolButton(QStringLiteral("cmdZoomOut"), QStringLiteral("Zoom Out"),
                                  QStyle::SP_CustomBase, QStringLiteral("Smaller"));
    auto* cmdZoomIn = toolButton(QStringLiteral("cmdZoomIn"), QStringLiteral("Zoom In"),
                                 QStyle::SP_CustomBase, QStringLiteral("Larger"));
    auto* cmdFitWidth = toolButton(QStringLiteral("cmdFitWidth"), QStringLiteral("Fit Width"),
                                   QStyle::SP_CustomBase, QStringLiteral("Page width fills the window"));
    auto* cmdFitPage = toolButton(QStringLiteral("cmdFitPage"), QStringLiteral("Whole Page"),
                                  QStyle::SP_CustomBase, QStringLiteral("The whole page in the window"));
    auto* cmdPrint = toolButton(QStringLiteral("cmdPrint"), QStringLiteral("Print..."),
                                QStyle::SP_CustomBase, QStringLiteral("Print the report"));

    auto* cmExport = named<QPushButton>(QStringLiteral("cmExport"), QStringLiteral("Export"));
    QFont exportFont = cmExport->font();
    exportFont.setPointSize(12);
    cmExport->setFont(exportFont);
    cmExport->setMinimumSize(105, 41);
    cmExport->setToolTip(QStringLiteral("Export the report to an Excel workbook in the Exported folder"));
    auto* cmdExportPdf = named<QPushButton>(QStringLiteral("cmdExportPdf"), QStringLiteral("Export PDF"));
    cmdExportPdf->setMinimumHeight(41);
    cmdExportPdf->setToolTip(QStringLiteral("Export the report to a PDF file in the Exported folder"));

    auto* preview = named<QPrintPreviewWidget>(QStringLiteral("CRViewer1"));
    preview->setViewMode(QPrintPreviewWidget::SinglePageView);
    preview->setZoomMode(QPrintPreviewWidget::FitToWidth);

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(6, 0, 6, 0);
    bar->setSpacing(4);
    for (QWidget* w : {static_cast<QWidget*>(cmdFirst), static_cast<QWidget*>(cmdPrevious),
                       static_cast<QWidget*>(lblPage), static_cast<QWidget*>(cmdNext),
                       static_cast<QWidget*>(cmdLast)})
        bar->addWidget(w);
    bar->addWidget(separator());
    for (QWidget* w : {cmdZoomOut, cmdZoomIn, cmdFitWidth, cmdFitPage})
        bar->addWidget(w);
    bar->addWidget(separator());
    bar->addWidget(cmdPrint);
    bar->addSpacing(12);
    bar->addWidget(cmExport);
    bar->addWidget(cmdExportPdf);
    bar->addStretch(1);

    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(preview, 1);

    // The preview calls back here whenever it redraws; the report is painted on the preview's own
    // device.
    on(preview, &QPrintPreviewWidget::paintRequested, this, &frmReportViewer::CRViewer1_PaintRequested);
    on(preview, &QPrintPreviewWidget::previewChanged, this, &frmReportViewer::updatePageControls);
    // The preview fits the page to the window once it has its size, and
    // leaves the view in the middle of the first page: start at its top.
    onEvent(window, QEvent::Show, [this, window] {
        // A zero timer lets the preview finish fitting the page to the shown window before
        // scrolling to the top.
        QTimer::singleShot(0, window, [this] { showTopOfFirstPage(); });
    });
    // A page scrolled to is laid out once the scrolling stops for an event.
    auto* paintLater = new QTimer(window);
    paintLater->setSingleShot(true);
    paintLater->setInterval(0);
    on(paintLater, &QTimer::timeout, [this, preview] {
        paintAround(preview->currentPage());
        updatePageControls();
    });
    // Without an inner view, scrolling does not lay out new pages; only the page buttons move the
    // painted range.
    if (QScrollBar* bar = verticalBar(preview))
        QObject::connect(bar, &QScrollBar::valueChanged, paintLater, qOverload<>(&QTimer::start));
    on(cmdFirst, &QToolButton::clicked, this, &frmReportViewer::cmdFirst_Click);
    on(cmdPrevious, &QToolButton::clicked, this, &frmReportViewer::cmdPrevious_Click);
    on(cmdNext, &QToolButton::clicked, this, &frmReportViewer::cmdNext_Click);
    on(cmdLast, &QToolButton::clicked, this, &frmReportViewer::cmdLast_Click);
    // Each click zooms by a factor of 1.25.
    on(cmdZoomIn, &QToolButton::clicked, [preview] { preview->zoomIn(1.25); });
    on(cmdZoomOut, &QToolButton::clicked, [preview] { preview->zoomOut(1.25); });
    on(cmdFitWidth, &QToolButton::clicked, [preview] { preview->fitToWidth(); });
    on(cmdFitPage, &QToolButton::clicked, [preview] { preview->fitInView(); });
    on(cmdPrint, &QToolButton::clicked, this, &frmReportViewer::cmdPrint_Click);
    on(cmExport, &QPushButton::clicked, this, &frmReportViewer::cmExport_Click);
    on(cmdExportPdf, &QPushButton::clicked, this, &frmReportViewer::cmdExportPdf_Click);
}

QPrintPreviewWidget* frmReportViewer::CRViewer1()
{
    return control<QPrintPreviewWidget>(QStringLiteral("CRViewer1"));
}

void frmReportViewer::Form_Load()
{
    Report& report = currentReport();
    // ShowReport has already run the report, so this step only runs when the viewer was opened
    // some other way.
    if (!report.hasRun()) {
        if (!gCurrentUser)
            throw DbError(-1, QStringLiteral("Report"), QStringLiteral("Nobody is logged on."));
        report.run(gCurrentUser->SQLCONNECTION());
    }
    // No caller asks for a group tree; ShowGroupTree is kept for them all the same.
    paintedFirst_ = 0;
    paintedLast_ = 1;
    CRViewer1()->updatePreview();
    updatePageControls();
    if (DirectPrint) {
        std::unique_ptr<QPrinter> printer = makeReportPrinter();
        // With DirectPrint, printing comes after the preview is built, with no dialog.
        printReport(report, *printer);
    }
}

void frmReportViewer::Form_Unload(bool& Cancel)
{
    // Releasing the report here means a later currentReport() throws, and paintRequested paints
    // nothing.
    gReport.reset();
}

void frmReportViewer::CRViewer1_PaintRequested(QPrinter* printer)
{
    // The preview's own device, not a printer: it takes every page, but only
    // the pages about the one shown are laid out and painted; the others wait
    // until the user turns to them.
    if (gReport)
        gReport->print(*printer, [this](int i) { return i >= paintedFirst_ && i <= paintedLast_; });
}

void frmReportViewer::paintAround(int page)
{
    // `page` counts from 1, as the preview's pages do.
    const int index = page - 1;
    if (!isLoaded() || index < 0 || (index >= paintedFirst_ && index <= paintedLast_))
        return;
    // For page 5, the index is 4 and the painted range becomes indexes 3 to 5. Page 1 gives
    // indexes 0 to 1.
    paintedFirst_ = std::max(0, index - 1);
    paintedLast_ = index + 1;
    QPrintPreviewWidget* preview = CRViewer1();
    QScrollBar* bar = verticalBar(preview);
    // updatePreview lays the pages out again and would move the view, so the scroll position is
    // saved and put back.
    const int at = bar ? bar->value() : 0;
    preview->updatePreview();
    if (bar)
        bar->setValue(at);
}

void frmReportViewer::updatePageControls()
{
    if (!isLoaded())
        return;
    QPrintPreviewWidget* preview = CRViewer1();
    const int pages = preview->pageCount();
    // With no pages, the label reads "Page 0 of 0" and all four page buttons are disabled, since 0
    // > 1 and 0 < 0 are both false.
    const int page = pages > 0 ? preview->currentPage() : 0;
    control<QLabel>(QStringLiteral("lblPage"))->setText(QStringLiteral("Page %1 of %2").arg(page).arg(pages));
    control<QToolButton>(QStringLiteral("cmdFirst"))->setEnabled(page > 1);
    control<QToolButton>(QStringLiteral("cmdPrevious"))->setEnabled(page > 1);
    control<QToolButton>(QStringLiteral("cmdNext"))->setEnabled(page < pages);
    control<QToolButton>(QStringLiteral("cmdLast"))->setEnabled(page < pages);
}

void frmReportViewer::showTopOfFirstPage()
{
    if (!isLoaded())
        return;
    QPrintPreviewWidget* preview = CRViewer1();
    // Scrolling to the minimum matters because the fit leaves the first page centred, not at its
    // top.
    preview->setCurrentPage(1);
    if (auto* view = preview->findChild<QGraphicsView*>())
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->minimum());
    updatePageControls();
}

void frmReportViewer::goToPage(int page)
{
    QPrintPreviewWidget* preview = CRViewer1();
    // Out-of-range pages are clamped. Previous on page 1 asks for 0 and stays on 1. With zero
    // pages the upper bound is still 1.
    page = qBound(1, page, qMax(1, preview->pageCount()));
    preview->setCurrentPage(page);
    // The page is painted right away, instead of waiting for the scroll timer.
    paintAround(page);
    updatePageControls();
}

void frmReportViewer::cmdFirst_Click() { goToPage(1); }
void frmReportViewer::cmdPrevious_Click() { goToPage(CRViewer1()->currentPage() - 1); }
void frmReportViewer::cmdNext_Click() { goToPage(CRViewer1()->currentPage() + 1); }
void frmReportViewer::cmdLast_Click() { goToPage(CRViewer1()->pageCount()); }

void frmReportViewer::cmdPrint_Click()
{
    Report& report = currentReport();
    std::unique_ptr<QPrinter> printer = makeReportPrinter();
    // The caption becomes the print job's document name.
    printer->setDocName(caption());
    // The dialog gets the report's page count as its page range; on cancel, nothing is printed.
    if (!chooseReportPrinter(*printer, report.pageCount(), window()))
        return;
    BusyCursor busy;
    printReport(report, *printer);
}

QString frmReportViewer::exportReport(const QString& extension)
{
    Report& report = currentReport();
    // The busy cursor lasts until the export ends or throws.
    BusyCursor busy;  // a long report takes seconds to write
    // The server's clock names the file; the program's idea of today stays as it is.
    const QDateTime serverTime = ReadServerDate();
    if (!serverTime.isValid())
        throw DbError(-1, QStringLiteral("Report"),
                      QStringLiteral("The server's date and time could not be read."));
    QString file = exportFileName(AppPath(), caption(), serverTime, extension);
    // a second export within the minute keeps the first: "<name>-2.<ext>", "-3"...
    const QFileInfo first(file);
    // Suffixes are built from the first name's base, so a second export gives "<name>-2.<ext>" and
    // a third "<name>-3.<ext>", not "-2-3".
    for (int n = 2; QFileInfo::exists(file); ++n)
        file = first.dir().filePath(QStringLiteral("%1-%2.%3").arg(first.completeBaseName()).arg(n).arg(extension));
    const QString folder = QFileInfo(file).absolutePath();
    // mkpath creates the Exported folder and any missing parent folders, and succeeds when they
    // already exist.
    if (!QDir().mkpath(folder))
        throw ReportError(ReportError::ExportFailed,
                          QStringLiteral("Cannot export to \"%1\": the folder \"%2\" cannot be created.")
                              .arg(QDir::toNativeSeparators(file), QDir::toNativeSeparators(folder)));
    // Any extension other than "pdf" is written as an Excel workbook.
    if (extension == QLatin1String("pdf"))
        report.exportPdf(file);
    else
        report.exportXls(file);
    // The returned path uses the platform's separators, for the message the user sees.
    return QDir::toNativeSeparators(file);
}

void frmReportViewer::cmExport_Click()
{
    // Errors from exportReport propagate, so the success message appears only after the file is
    // written.
    const QString file = exportReport(QStringLiteral("xls"));
    MsgBox(QStringLiteral("Report was successfully exported to ") + file, Msg::Information,
           QStringLiteral("Information"));
}

void frmReportViewer::cmdExportPdf_Click()
{
    // Same as the Excel export, but writing a PDF file.
    const QString file = exportReport(QStringLiteral("pdf"));
    MsgBox(QStringLiteral("Report was successfully exported to ") + file, Msg::Information,
           QStringLiteral("Information"));
}
