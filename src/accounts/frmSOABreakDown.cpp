/*
 * Shows an admission's hospital charges and professional fees in two grids and saves the
 * HMO/company shares typed into them. Refresh_Data lays out both grids, fills the fees (working
 * out each line's excess as it goes), fills the charges under one header row per medicare type,
 * and then colours those header rows and writes their totals. Only the HMO/Comp column of each
 * grid is editable. After each accepted edit, the charge group's totals or the fee line's excess
 * is worked out again from the cells. Save clears the admission's stored shares and writes one
 * share per line inside a single transaction, then closes the window; Cancel closes without
 * writing.
 */
#include "frmSOABreakDown.h"

#include "accounts/ctlGrid.h"
#include "platform/db/AmountLimit.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"
#include "platform/db/Workstation.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/FlexGrid.h"
#include "shell/Globals.h"
#include "shell/TextHelpers.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace {

// Charges grid columns.
enum Charge { cRevenue = 0, cDescription, cAmount, cDiscount, cPHIC, cHMO, cExcess, cItem, cDrCr, cLGRP, cType };
// Fee grid columns.
enum Fee { fRevenue = 0, fDescription, fAmount, fPayment, fDiscount, fPHIC, fHMO, fExcess, fItem, fDrCr, fLGRP };

// Background of every charges row that has no revenue code, which is how group header rows are
// told apart from item rows.
const QColor kGroupColour(0, 255, 255);

// Fixed two-decimal text used for fee amounts, fee excess and every value sent to the server, so
// the stored figures never depend on the workstation's amount format.
QString plain2(Currency value)
{
    return Workstation::current().formatNumber(value, QStringLiteral("0.00"));
}

// The workstation's own amount format, used for the charges grid and its group totals.
QString regional(Currency value)
{
    return Workstation::current().formatAmount(value);
}

QString amountText(const Recordset& rs, const QString& field)
{
    return plain2(rs.currency(field));
}

// The charges grid shows every amount as its group totals and typed shares
// do, so one column reads in one form.
QString chargeText(const Recordset& rs, const QString& field)
{
    return regional(rs.currency(field));
}

// Column 0 holds the revenue code and gets no header, because headers start at column 1; zero
// widths hide a column. Every column from 1 on is locked except the editable one, and column 0 is
// left as it is.
void layOut(ctlGrid* grid, const QList<int>& widths, const QStringList& headers, int editable)
{
    grid->setCols(static_cast<int>(widths.size()));
    for (int c = 0; c < widths.size(); ++c)
        grid->SetColWidth(c, widths[c]);
    for (int c = 0; c < headers.size(); ++c)
        grid->SetText(0, c + 1, headers[c]);
    for (int c = 1; c < grid->Cols(); ++c)
        grid->SetColumnLock(c, c != editable);
    // Long descriptions end in an ellipsis instead of widening the grid.
    grid->grid()->setColFreeText(1);
}

} // namespace

// Types outside "1" to "4", including an empty type, fall back to the generic CHARGES heading.
QString frmSOABreakDown::GroupName(const QString& medicareType)
{
    if (medicareType == QLatin1String("1"))
        return QStringLiteral("ROOM AND BOARD");
    if (medicareType == QLatin1String("2"))
        return QStringLiteral("DRUGS AND MEDICINES");
    if (medicareType == QLatin1String("3"))
        return QStringLiteral("LAB/X-RAY/OTHERS");
    if (medicareType == QLatin1String("4"))
        return QStringLiteral("OPERATING ROOM");
    return QStringLiteral("CHARGES");
}

// ---- Controls ----------------------------------------------------------------------

void frmSOABreakDown::setupUi(QWidget* window)
{
    setCaption(QStringLiteral("Statement of Account"));
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window->setFixedSize(twips(14000), twips(8400));

    auto* layout = new QVBoxLayout(window);
    // Builds one captioned group box holding one named grid and adds it to the window's column
    // with the given stretch, so the charges and fees share the height 3:2.
    auto frame = [&](const QString& name, const QString& caption, const QString& gridName, int stretch) {
        auto* box = named<QGroupBox>(name, caption);
        box->setStyleSheet(QStringLiteral("QGroupBox { color: #000080; }"));
        auto* inside = new QVBoxLayout(box);
        auto* grid = named<ctlGrid>(gridName);
        inside->addWidget(grid);
        layout->addWidget(box, stretch);
        return grid;
    };
    ctlGrid* charges = frame(QStringLiteral("fraHospCharges"), QStringLiteral("Hospital Charges"),
                             QStringLiteral("grdHospCharges"), 3);
    ctlGrid* fees = frame(QStringLiteral("fraProfFee"), QStringLiteral("Professional Fee"),
                          QStringLiteral("grdProfFee"), 2);

    auto* bottom = new QHBoxLayout;
    auto* chk = named<QCheckBox>(QStringLiteral("chkMedEstimated"), QStringLiteral("Include Estimated PHIC"));
    chk->hide();
    auto* compute = named<QPushButton>(QStringLiteral("cmdComputePHIC"), QStringLiteral("Compute Estimated PHIC Amount"));
    compute->hide();
    bottom->addWidget(chk);
    bottom->addWidget(compute);
    bottom->addStretch();
    // Index 0 is Save and index 1 is Cancel; optOptions_Click branches on that index, and each
    // lambda captures its own copy of i.
    const QString captions[] = {QStringLiteral("&Save   "), QStringLiteral("&Cancel  ")};
    for (int i = 0; i < 2; ++i) {
        auto* button = named<QPushButton>(indexedName(QStringLiteral("optOptions"), i), captions[i]);
        button->setFlat(true);
        button->setAutoDefault(false);
        button->setMinimumWidth(twips(1300));
        bottom->addWidget(button);
        on(button, &QPushButton::clicked, [this, i] { optOptions_Click(i); });
    }
    layout->addLayout(bottom);

    on(charges, &ctlGrid::EnterCell, this, &frmSOABreakDown::grdHospCharges_EnterCell);
    on(charges, &ctlGrid::AfterValidate, this, &frmSOABreakDown::grdHospCharges_AfterValidate);
    on(fees, &ctlGrid::AfterValidate, this, &frmSOABreakDown::grdProfFee_AfterValidate);
    on(chk, &QCheckBox::clicked, this, &frmSOABreakDown::chkMedEstimated_Click);
}

ctlGrid* frmSOABreakDown::grdHospCharges()
{
    return control<ctlGrid>(QStringLiteral("grdHospCharges"));
}

ctlGrid* frmSOABreakDown::grdProfFee()
{
    return control<ctlGrid>(QStringLiteral("grdProfFee"));
}

void frmSOABreakDown::Form_Load()
{
    // Runs before estimated_ is reset, so the load reads the checkbox state directly rather than
    // this flag.
    Refresh_Data();
    estimated_ = false;
}

// ---- Loading -----------------------------------------------------------------------

void frmSOABreakDown::Refresh_Data()
{
    // Layout comes first because the loaders write by the column enums. Group rows are coloured
    // only after both grids are filled, since MarkGroupRows sums the item rows under each header.
    SetupGrids();
    LoadProfessionalFees();
    LoadHospitalCharges();
    MarkGroupRows();
}

void frmSOABreakDown::SetupGrids()
{
    ctlGrid* charges = grdHospCharges();
    // Eleven widths for the eleven Charge columns; revenue, item, DrCr, LGRP and type are kept as
    // hidden data for the save.
    layOut(charges, {0, 2800, 1500, 1500, 1500, 1500, 1500, 0, 0, 0, 0},
           {QStringLiteral("Description"), QStringLiteral("Amount"), QStringLiteral("Discount"),
            QStringLiteral("SSS/GSIS"), QStringLiteral("HMO/Comp"), QStringLiteral("Excess")},
           cHMO);
    // Lets the HMO/Comp cell take a sign, so a share can be negative.
    charges->SetColumnFilter(cHMO, ctlGrid::FilterSigned);
    ctlGrid* fees = grdProfFee();
    layOut(fees, {0, 2800, 1300, 1300, 1200, 1200, 1200, 1300, 0, 0, 0},
           {QStringLiteral("Description"), QStringLiteral("Amount"), QStringLiteral("Payment"),
            QStringLiteral("Discount"), QStringLiteral("SSS/GSIS"), QStringLiteral("HMO/Comp"),
            QStringLiteral("Excess")},
           fHMO);
    // A share is an amount: read otherwise, the save would store another number.
    charges->SetColumnRule(cHMO, QStringLiteral("HMO/Comp"), FlexGridEditors::amountRule(AmountLimit::money()));
    fees->SetColumnRule(fHMO, QStringLiteral("HMO/Comp"), FlexGridEditors::amountRule(AmountLimit::money()));
    charges->SetRowName(QStringLiteral("line"), cDescription);
    fees->SetRowName(QStringLiteral("line"), fDescription);
}

void frmSOABreakDown::LoadHospitalCharges()
{
    const bool estimatedPHIC = control<QCheckBox>(QStringLiteral("chkMedEstimated"))->isChecked();
    // The checkbox selects which stored procedure feeds the grid. Both are given only the
    // admission number.
    Recordset r = db().open(call(estimatedPHIC
                                            ? QStringLiteral("Billing..sp_BILLING_LoadHospCharges_Columns_WithEstimatedPHIC")
                                            : QStringLiteral("Billing..sp_BILLING_LoadHospCharges_Columns"),
                                        {AdmissionNumber}));
    // With no rows the grid is left as laid out, with no trailing row added.
    if (r.eof())
        return;
    ctlGrid* g = grdHospCharges();
    FlexGrid* view = g->grid();
    view->setUpdatesEnabled(false);
    int row = 0;
    // Moves to the next row and grows the grid only when needed; rows that are already present are
    // overwritten in place.
    auto nextRow = [&] {
        ++row;
        if (g->Rows() <= row)
            g->setRows(g->Rows() + 1);
    };
    // A sentinel that differs from any real type string, so the first record always opens a group.
    QString previous = QStringLiteral("X");
    for (; !r.eof(); r.moveNext()) {
        nextRow();
        const QString type = r.text(QStringLiteral("MedicareType"));
        // Records must arrive ordered by type: a type that reappears after another one opens a
        // second header for the same group.
        const bool newGroup = type != previous;
        if (newGroup) {
            g->SetText(row, cDescription, GroupName(type));
            g->SetText(row, cType, type);
        }
        // A TransType "1" record carries only the PHIC, written on the row just reached. When that
        // record opens its group, this is the header row, and ComputeGroupTotals later reads it
        // there as the group's PHIC.
        if (r.text(QStringLiteral("TransType")) == QLatin1String("1")) {
            g->SetText(row, cPHIC, chargeText(r, QStringLiteral("PHIC")));
        } else {
            // An item record that opens a group takes the row after the header, so the header row
            // keeps only the name and type.
            if (newGroup)
                nextRow();
            g->SetText(row, cRevenue, r.text(QStringLiteral("RevenueID")));
            g->SetText(row, cDescription, QStringLiteral(">>") + r.text(QStringLiteral("Description")));
            g->SetText(row, cAmount, chargeText(r, QStringLiteral("Amount")));
            g->SetText(row, cDiscount, chargeText(r, QStringLiteral("Discount")));
            g->SetText(row, cPHIC, QString());
            g->SetText(row, cHMO, chargeText(r, QStringLiteral("hmo")));
            g->SetText(row, cItem, r.text(QStringLiteral("ItemID")));
            g->SetText(row, cDrCr, r.text(QStringLiteral("DrCr")));
            g->SetText(row, cLGRP, r.text(QStringLiteral("LGRP")));
            g->SetText(row, cExcess, QString());
            g->SetText(row, cType, type);
        }
        previous = type;
    }
    // Leaves one empty row after the last line.
    g->setRows(g->Rows() + 1);
    view->setUpdatesEnabled(true);
}

void frmSOABreakDown::LoadProfessionalFees()
{
    Recordset r = db().open(call(QStringLiteral("Billing..sp_BILLING_LoadProfessionalFees"), {AdmissionNumber}));
    ctlGrid* g = grdProfFee();
    int row = 0;
    for (; !r.eof(); r.moveNext()) {
        ++row;
        if (g->Rows() <= row)
            g->setRows(g->Rows() + 1);
        g->SetText(row, fRevenue, r.text(QStringLiteral("RevenueID")));
        g->SetText(row, fDescription, r.text(QStringLiteral("Description")));
        g->SetText(row, fAmount, amountText(r, QStringLiteral("Amount")));
        g->SetText(row, fPayment, amountText(r, QStringLiteral("Payment")));
        g->SetText(row, fDiscount, amountText(r, QStringLiteral("Discount")));
        g->SetText(row, fPHIC, amountText(r, QStringLiteral("PHIC")));
        g->SetText(row, fHMO, amountText(r, QStringLiteral("hmo")));
        g->SetText(row, fItem, r.text(QStringLiteral("ItemID")));
        g->SetText(row, fDrCr, r.text(QStringLiteral("DrCr")));
        g->SetText(row, fLGRP, r.text(QStringLiteral("LGRP")));
        // The excess is worked out as each row is filled, from the cells just written.
        ComputeFeeExcess(row);
    }
}

void frmSOABreakDown::MarkGroupRows()
{
    ctlGrid* g = grdHospCharges();
    // Any row without a revenue code is treated as a header. ComputeGroupTotals returns at once
    // for a row with no type, so the row only gets the colour.
    for (int row = 1; row < g->Rows(); ++row) {
        if (!g->GetText(row, cRevenue).isEmpty())
            continue;
        g->SetRowBackColor(row, kGroupColour);
        ComputeGroupTotals(g->GetText(row, cType));
    }
    // Colouring walked the current cell down the grid; the statement reads from its top.
    g->grid()->scrollToTop();
}

// Sums amount, HMO and discount over the item rows of one type and writes the results to the
// group's header row. If a type has more than one header, the last one is used. Example: items of
// 1,000.00 and 500.00 with HMO 200.00 and discount 100.00, under a header PHIC of 300.00, give
// Amount 1,500.00 and Excess 1500 − 300 − 200 − 100 = 900.00.
void frmSOABreakDown::ComputeGroupTotals(const QString& medicareType)
{
    if (medicareType.isEmpty())
        return;
    ctlGrid* g = grdHospCharges();
    Currency amount;
    Currency hmo;
    Currency discount;
    int groupRow = 0;
    for (int row = 1; row < g->Rows(); ++row) {
        if (g->GetText(row, cType) != medicareType)
            continue;
        if (g->GetText(row, cRevenue).isEmpty()) {
            groupRow = row;
            continue;
        }
        amount += ToCurrency(g->GetText(row, cAmount));
        hmo += ToCurrency(g->GetText(row, cHMO));
        discount += ToCurrency(g->GetText(row, cDiscount));
    }
    // A type with item rows but no header row gets no totals.
    if (groupRow == 0)
        return;
    const Currency phic = ToCurrency(g->GetText(groupRow, cPHIC));
    g->SetText(groupRow, cAmount, regional(amount));
    g->SetText(groupRow, cHMO, regional(hmo));
    g->SetText(groupRow, cExcess, regional(amount - phic - hmo - discount));
}

// A fee's HMO/Comp is taken as the number typed, grouping included ("1,000" is 1000).
void frmSOABreakDown::ComputeFeeExcess(int row)
{
    ctlGrid* g = grdProfFee();
    // Example: Amount 5000.00, Payment 1000.00, PHIC 2000.00, HMO/Comp 500.00 and Discount 0.00
    // give an excess of 1500.00, which can go below zero when the shares exceed the amount.
    const Currency excess = ToCurrency(g->GetText(row, fAmount)) - ToCurrency(g->GetText(row, fPayment))
                            - ToCurrency(g->GetText(row, fPHIC)) - ToCurrency(g->GetText(row, fHMO))
                            - ToCurrency(g->GetText(row, fDiscount));
    g->SetText(row, fExcess, plain2(excess));
}

double frmSOABreakDown::LoadIncrementalGross()
{
    const Recordset rs = db().open(call(QStringLiteral("Billing..sp_BILLING_LoadIncrementalGross"), {AdmissionNumber}));
    // A row whose Amount text is empty counts as 0, the same as no row.
    if (rs.eof() || rs.text(QStringLiteral("Amount")).isEmpty())
        return 0;
    return rs.number(QStringLiteral("Amount"));
}

// ---- Editing -----------------------------------------------------------------------

void frmSOABreakDown::grdHospCharges_EnterCell(bool& Cancel)
{
    ctlGrid* g = grdHospCharges();
    const int row = g->Row();
    // Group rows carry totals, not shares.
    if (!g->GetText(row, cDescription).isEmpty() && g->GetText(row, cRevenue).isEmpty())
        Cancel = true;
}

void frmSOABreakDown::grdHospCharges_AfterValidate()
{
    ctlGrid* g = grdHospCharges();
    // Recomputes only the group of the edited row, which is found through its hidden type column.
    ComputeGroupTotals(g->GetText(g->Row(), cType));
}

void frmSOABreakDown::grdProfFee_AfterValidate()
{
    ComputeFeeExcess(grdProfFee()->Row());
}

void frmSOABreakDown::chkMedEstimated_Click()
{
    const bool ticked = control<QCheckBox>(QStringLiteral("chkMedEstimated"))->isChecked();
    control<QPushButton>(QStringLiteral("cmdComputePHIC"))->setVisible(ticked);
    // Only shows the compute button and records the flag; the charges are not reloaded until
    // Refresh_Data runs again.
    estimated_ = ticked;
}

// ---- Save and Cancel ---------------------------------------------------------------

namespace {

// One share call per line that has a revenue code and an amount; false when a call failed.
bool saveLines(ctlGrid* g, int amountCol, const std::function<QVariantList(int row)>& argumentsOf)
{
    // Holds the busy cursor for the whole loop and restores it on every exit, including the catch.
    BusyCursor busy;
    try {
        for (int row = 1; row < g->Rows(); ++row) {
            // Column 0 is the revenue code, so header rows and the trailing empty row are skipped,
            // along with any line whose amount column is blank.
            if (CleanUpper(g->GetText(row, 0)).isEmpty() || CleanUpper(g->GetText(row, amountCol)).isEmpty())
                continue;
            db().execute(call(QStringLiteral("BILLING..sp_BILLING_SaveHMO"), argumentsOf(row)));
        }
        return true;
    } catch (const DbError&) {
        return false;
    }
}

} // namespace

bool frmSOABreakDown::SaveHospitalChargeShares()
{
    ctlGrid* g = grdHospCharges();
    // Money goes as read by ToCurrency, so an item's amount is never empty.
    return saveLines(g, cRevenue, [&](int row) {
        auto cell = [&](int col) { return g->GetText(row, col); };
        auto money = [&](int col) { return plain2(ToCurrency(cell(col))); };
        // Thirteen values in the procedure's order; the payment position is always "0" because
        // charges have no payment, and the medicare type goes last.
        return QVariantList{AdmissionNumber, cell(cRevenue), cell(cItem), cell(cDescription), money(cAmount),
                            money(cPHIC), money(cHMO), money(cExcess), money(cDiscount), cell(cDrCr),
                            cell(cLGRP), QStringLiteral("0"), cell(cType)};
    });
}

bool frmSOABreakDown::SaveProfessionalFeeShares()
{
    ctlGrid* g = grdProfFee();
    return saveLines(g, fAmount, [&](int row) {
        auto cell = [&](int col) { return g->GetText(row, col); };
        // Fee values go as the cells show them, except HMO/Comp, which is read back through
        // ToCurrency and sent in the two-decimal form.
        return QVariantList{AdmissionNumber, cell(fRevenue), cell(fItem), cell(fDescription), cell(fAmount),
                            cell(fPHIC), plain2(ToCurrency(cell(fHMO))), cell(fExcess), cell(fDiscount),
                            cell(fDrCr), cell(fLGRP), cell(fPayment)};
    });
}

void frmSOABreakDown::optOptions_Click(int Index)
{
    // Cancel clears the print flag and closes without writing anything.
    if (Index == 1) {
        printSOA_ = false;
        unload();
        return;
    }
    // Stops before any database work while a cell still holds an edit that its rule has not
    // accepted.
    if (!FlexGridEditors::everyCellAcceptedIn(window()))
        return;
    // The clear and every line stand or fall together: a failure keeps the stored shares.
    Transaction transaction(db());
    db().execute(call(QStringLiteral("Billing..sp_BILLING_ClearPxHMO"), {AdmissionNumber}));
    // The fees are not attempted when the charges failed, and either failure rolls back the clear
    // as well.
    if (!SaveHospitalChargeShares() || !SaveProfessionalFeeShares()) {
        transaction.rollback();
        MsgBox(QStringLiteral("There was an error in saving the data!"), Msg::Information);
        return;
    }
    transaction.commit();
    MsgBox(QStringLiteral("Data successfully saved!"), Msg::Information);
    printSOA_ = false;
    unload();
}
