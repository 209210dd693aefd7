/*
 * Builds the period dialog with an extra worker row (a label, a search button and a read-only name
 * box). The row is handed to the shared builder and stays hidden until showWorkerRow is called.
 * The search button opens the employee picker modally, takes its WorkerCode, and looks the name up
 * on the server.
 */
#include "frmReportDate2.h"

#include "shell/Globals.h"
#include "shell/frmEmployeeListing.h"

#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

QLineEdit* frmReportDate2::txtQELW()
{
    return control<QLineEdit>(QStringLiteral("txtQELW"));
}

void frmReportDate2::setupUi(QWidget* window)
{
    auto* lblqelw = named<QLabel>(QStringLiteral("lblqelw"), QStringLiteral(" QELW"));
    auto* cmdSearch = named<QToolButton>(QStringLiteral("cmdSearch"));
    cmdSearch->setIcon(window->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdSearch->setFocusPolicy(Qt::TabFocus);
    auto* txtQELW = named<QLineEdit>(QStringLiteral("txtQELW"));
    txtQELW->setReadOnly(true);
    txtQELW->setMinimumWidth(twips(3000));
    // The row is hidden on every build; showWorkerRow is the only code here that shows the three
    // again.
    lblqelw->setVisible(false);
    cmdSearch->setVisible(false);
    txtQELW->setVisible(false);
    auto* workerRow = new QHBoxLayout;
    workerRow->addWidget(lblqelw);
    workerRow->addWidget(cmdSearch);
    workerRow->addWidget(txtQELW, 1);

    buildUi(window, QStringLiteral("Report Date Entry"), workerRow);
    on(cmdSearch, &QToolButton::clicked, this, &frmReportDate2::cmdSearch_Click);
}

void frmReportDate2::showWorkerRow()
{
    control<QLabel>(QStringLiteral("lblqelw"))->setVisible(true);
    control<QToolButton>(QStringLiteral("cmdSearch"))->setVisible(true);
    txtQELW()->setVisible(true);
}

void frmReportDate2::cmdSearch_Click()
{
    auto* picker = forms().get<frmEmployeeListing>();
    // The call blocks until the picker closes.
    picker->showModal();
    // Closing the picker without a choice leaves its earlier code, which is looked up again.
    workerCode_ = picker->WorkerCode;
    Recordset rs = db().open(call(QStringLiteral("QEL..sp_QEL_GetEmployeeName"), {workerCode_}));
    if (rs.recordCount() <= 0) {
        // The new code stays even though nobody has it; the box keeps the last name found.
        MsgBox(QStringLiteral("Employee No Longer Exists."), Msg::OKOnly | Msg::Exclamation, QStringLiteral("MESSAGE"));
        return;
    }
    // The name from the first row found replaces whatever the box showed.
    txtQELW()->setText(rs.text(QStringLiteral("EmployeeName")));
}
