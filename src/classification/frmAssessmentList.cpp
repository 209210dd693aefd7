/*
 * Shows a patient's earlier assessments in a framed FlexGrid named GridAssessment, with a
 * right-aligned Close button that unloads the window and also serves as its cancel button.
 * Form_Load only empties the grid and sets its columns; the rows come from whoever opens the
 * window and binds them after loading.
 */
#include "frmAssessmentList.h"

#include "platform/ui/FlexGrid.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

void frmAssessmentList::setupUi(QWidget* window)
{
    setCaption(QStringLiteral("Quelcare"));
    auto* frame = new QGroupBox(QStringLiteral("List of Previous Assessment"));
    auto* grid = named<FlexGrid>(QStringLiteral("GridAssessment"));
    auto* fl = new QVBoxLayout(frame);
    fl->addWidget(grid);
    auto* cmdClose = named<QPushButton>(QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(frame, 1);
    layout->addLayout(buttons);
    on(cmdClose, &QPushButton::clicked, this, &frmAssessmentList::cmdClose_Click);
    setCancelButton(cmdClose);
    window->resize(760, 360);
    // The window opens wide enough for the rows its opener bound, as far as the screen allows.
    onEvent(window, QEvent::Show, [window, grid] {
        // The layout is activated first so the widths measured next are those of the laid-out
        // window, not its pending size.
        window->layout()->activate();
        // The window grows by the width the grid reports its columns lack, and its height is left
        // alone.
        const int wanted = window->width() + grid->widthShortOfColumns();
        const QRect screen = window->screen()->availableGeometry();
        window->resize(qMin(wanted, screen.width()), window->height());
    });
}

void frmAssessmentList::Form_Load()
{
    auto* grid = control<FlexGrid>(QStringLiteral("GridAssessment"));
    grid->clearRows();
    grid->setFixedCols(1);
    grid->setFormatString(
        QStringLiteral(" | Adm. Num. | Code | Classification | Category | AssessDate | Remarks | ExpiryDate  "));
    // One width for each of the eight columns; column 0 is the narrow fixed column in front of the
    // data.
    grid->setColWidths({100, 1050, 850, 1200, 1200, 1900, 3000, 1200});
    grid->setColFreeText(6);  // remarks
}
