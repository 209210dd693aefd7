/*
 * Lists every row of the OPS rates table in a grid and lets the price of one rate be changed.
 * Form_Load turns the edit controls off, then formats and fills the grid. Edit or a double-click
 * copies the grid's current row into the boxes and keeps its code in strRateCode, which is the
 * only key Update writes by. Update checks the price and the code, updates the row by its code,
 * and counts the rows itself when the server gives no count. It then reformats and reloads the
 * grid so the new price shows.
 */
#include "frmOPDRates.h"

#include "platform/db/Currency.h"
#include "platform/ui/FlexGrid.h"
#include "shell/Globals.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

void frmOPDRates::setupUi(QWidget* window)
{
    setCaption(QStringLiteral("Quelcare"));
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                           | Qt::MSWindowsFixedSizeDialogHint);

    auto* title = named<QLabel>(QStringLiteral("lblTitle"), QStringLiteral("Update OPD Rates"));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);

    auto* fraRates = named<QGroupBox>(QStringLiteral("fraRates"), QStringLiteral("Classification for OPS Clients "));
    auto* grid = named<FlexGrid>(QStringLiteral("grdRates"));
    grid->setFixedCols(1);
    grid->setMinimumSize(twips(4700), twips(3000));
    auto* cmdEdit = named<QPushButton>(QStringLiteral("cmdEdit"), QStringLiteral("&Edit"));
    auto* cmdClose = named<QPushButton>(QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    auto* ratesLayout = new QVBoxLayout(fraRates);
    ratesLayout->addWidget(grid, 1);
    auto* listButtons = new QHBoxLayout;
    listButtons->addStretch(1);
    listButtons->addWidget(cmdEdit);
    listButtons->addWidget(cmdClose);
    ratesLayout->addLayout(listButtons);

    auto* fraEdit = named<QGroupBox>(QStringLiteral("fraEdit"), QStringLiteral("Edit OPS Rates"));
    auto* txtDescription = named<QLineEdit>(QStringLiteral("txtDescription"));
    auto* txtCode = named<QLineEdit>(QStringLiteral("txtCode"));
    auto* txtPrice = named<QLineEdit>(QStringLiteral("txtPrice"));
    auto* chkActive = named<QCheckBox>(QStringLiteral("chkActive"), QStringLiteral("&Active"));
    auto* editLayout = new QFormLayout(fraEdit);
    editLayout->addRow(QStringLiteral("DESCRIPTION"), txtDescription);
    editLayout->addRow(QStringLiteral("CODE"), txtCode);
    editLayout->addRow(QStringLiteral("PRICE"), txtPrice);
    editLayout->addRow(QString(), chkActive);

    auto* cmdUpdate = named<QPushButton>(QStringLiteral("cmdUpdate"), QStringLiteral("&Update"));
    auto* cmdCancel = named<QPushButton>(QStringLiteral("cmdCancel"), QStringLiteral("Ca&ncel"));
    auto* editButtons = new QHBoxLayout;
    editButtons->addStretch(1);
    editButtons->addWidget(cmdUpdate);
    editButtons->addWidget(cmdCancel);

    auto* layout = new QVBoxLayout(window);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(title);
    layout->addWidget(fraRates);
    layout->addWidget(fraEdit);
    layout->addLayout(editButtons);

    on(grid, &FlexGrid::rowDoubleClicked, this, &frmOPDRates::grdRates_DblClick);
    on(cmdEdit, &QPushButton::clicked, this, &frmOPDRates::cmdEdit_Click);
    on(cmdCancel, &QPushButton::clicked, this, &frmOPDRates::cmdCancel_Click);
    on(cmdUpdate, &QPushButton::clicked, this, &frmOPDRates::cmdUpdate_Click);
    on(cmdClose, &QPushButton::clicked, this, &frmOPDRates::cmdClose_Click);
}

void frmOPDRates::Form_Load()
{
    // With no code kept, Update refuses until a row has been copied into the boxes.
    strRateCode.clear();
    // Editing stays off until Edit is pressed; a double-click on its own only fills the boxes.
    control<QGroupBox>(QStringLiteral("fraEdit"))->setEnabled(false);
    control<QPushButton>(QStringLiteral("cmdUpdate"))->setEnabled(false);
    control<QPushButton>(QStringLiteral("cmdCancel"))->setEnabled(false);
    FormatRatesGrid();
    LoadRates();
}

FlexGrid* frmOPDRates::grdRates()
{
    return control<FlexGrid>(QStringLiteral("grdRates"));
}

void frmOPDRates::FormatRatesGrid()
{
    FlexGrid* grid = grdRates();
    grid->clear();
    grid->clearRows();
    // There are five columns: a blank fixed column 0, then Code (1), Description (2), Price (3)
    // and Status (4). Status has zero width, so it is hidden, but copyRow still reads it for the
    // Active box.
    grid->setFormatString(QStringLiteral(" |Code|Description|Price|Status"));
    grid->setColWidths({100, 1100, 2000, 1100, 0});
}

void frmOPDRates::LoadRates()
{
    Recordset rs = gCurrentUser->SQLCONNECTION().open(sql(QStringLiteral("SELECT * FROM QEL..tbQELOPSRates")));
    // Binding happens only when there are rows; with an empty table the grid keeps just the
    // headings FormatRatesGrid left.
    if (rs.recordCount() > 0)
        grdRates()->bind(rs);
    rs.close();
}

bool frmOPDRates::copyRow()
{
    FlexGrid* grid = grdRates();
    const int row = grid->row();
    // Row 0 holds the headings, so a row below 1 means no data row is current and nothing is
    // copied.
    if (row < 1)
        return false;
    // The code is trimmed before it becomes the key the UPDATE matches on.
    strRateCode = grid->textMatrix(row, 1).trimmed();
    control<QLineEdit>(QStringLiteral("txtCode"))->setText(strRateCode);
    control<QLineEdit>(QStringLiteral("txtDescription"))->setText(grid->textMatrix(row, 2));
    const QString price = grid->textMatrix(row, 3);
    // A blank price cell shows as 0. A cell that Currency::parse rejects shows as a default
    // Currency value instead of the raw text.
    control<QLineEdit>(QStringLiteral("txtPrice"))
        ->setText(price.trimmed().isEmpty() ? QStringLiteral("0") : Currency::parse(price).value_or(Currency()).toString());
    // Only status "A" ticks the box; any other text, blank included, leaves it clear.
    control<QCheckBox>(QStringLiteral("chkActive"))->setChecked(grid->textMatrix(row, 4).trimmed() == QLatin1String("A"));
    return true;
}

void frmOPDRates::setEditing(bool editing)
{
    // The edit frame, Update and Edit always flip together: while editing, Update is on and Edit
    // is off, and the reverse afterwards. Cancel is enabled in both states.
    control<QGroupBox>(QStringLiteral("fraEdit"))->setEnabled(editing);
    control<QPushButton>(QStringLiteral("cmdUpdate"))->setEnabled(editing);
    control<QPushButton>(QStringLiteral("cmdEdit"))->setEnabled(!editing);
    control<QPushButton>(QStringLiteral("cmdCancel"))->setEnabled(true);
}

void frmOPDRates::grdRates_DblClick()
{
    copyRow();
}

void frmOPDRates::cmdEdit_Click()
{
    // copyRow's result is not checked, so editing turns on even with no current row. Update then
    // stops on an empty strRateCode if no row was ever copied.
    copyRow();
    setEditing(true);
}

void frmOPDRates::cmdCancel_Click()
{
    setEditing(true);
}

void frmOPDRates::cmdUpdate_Click()
{
    auto* txtPrice = control<QLineEdit>(QStringLiteral("txtPrice"));
    // The checks run in order: an empty box, then a price that cannot be parsed or is negative,
    // then no row copied. Each one stops before the database is touched; for example "-5" is
    // refused and "1500.00" passes.
    if (txtPrice->text().isEmpty()) {
        MsgBox(QStringLiteral("Enter the Amount"), Msg::Information, QStringLiteral("Message"));
        txtPrice->setFocus();
        return;
    }
    const std::optional<Currency> price = Currency::parse(txtPrice->text());
    if (!price || *price < Currency()) {
        MsgBox(QStringLiteral("Please enter the amount as a number of zero or more, such as 1500.00."), Msg::Exclamation,
               QStringLiteral("Message"));
        txtPrice->setFocus();
        txtPrice->selectAll();
        return;
    }
    if (strRateCode.isEmpty()) {
        MsgBox(QStringLiteral("Please choose the rate to change in the list first."), Msg::Exclamation,
               QStringLiteral("Message"));
        return;
    }
    Connection& connection = gCurrentUser->SQLCONNECTION();
    // The price is cast to Money on the server and matched by the kept code. The return value is
    // the number of rows changed, and a negative value means the server gave no count.
    long changed = connection.execute(
        sql(QStringLiteral("UPDATE QEL..tbQELOPSRates SET Price = CAST(? as Money) WHERE Code = ?"),
            {QVariant::fromValue(*price), strRateCode}));
    if (changed < 0) {
        // The server did not tell; ask it whether the row is there.
        changed = connection.open(sql(QStringLiteral("SELECT Code FROM QEL..tbQELOPSRates WHERE Code = ?"),
                                      {strRateCode}))
                      .recordCount();
    }
    // Editing ends whether or not a row changed.
    setEditing(false);
    if (changed > 0)
        MsgBox(QStringLiteral("Record Saved"), Msg::Information, QStringLiteral("Message"));
    else
        MsgBox(QStringLiteral("The rate %1 is no longer in the list; nothing was saved.").arg(strRateCode),
               Msg::Exclamation, QStringLiteral("Message"));
    grdRates()->setFocus();
    // The grid is reformatted and reloaded so it shows the saved price. strRateCode is not
    // cleared, so a second Update writes the same row again.
    FormatRatesGrid();
    LoadRates();
}

void frmOPDRates::cmdClose_Click()
{
    unload();
}
