/*
 * Shows the sponsor funds of the patient current in the patient list, and what was charged to a
 * fund once its row is double-clicked. Form_Load caches the list's hospital and admission numbers,
 * fills the patient boxes and binds the sponsors to GridFund. GridFund_DblClick then reads the
 * chosen row's account and allocated amount and loads that fund's transactions into
 * GridMonitoring. It sums them into the total consumed and the fund left, which is the allocation
 * minus the amount consumed.
 */
#include "frmViewPatientFund.h"

#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MessageBox.h"
#include "shell/Globals.h"
#include "shell/frmListPatient.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

void frmViewPatientFund::setupUi(QWidget* window)
{
    setCaption(QStringLiteral("Quelcare"));
    // A viewer: Escape closes it.
    setEscapeCloses(true);
    window->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* title = new QLabel(QStringLiteral("View Patient Fund Allocation"));
    QFont tf = title->font();
    tf.setPointSizeF(tf.pointSizeF() * 1.5);
    tf.setBold(true);
    title->setFont(tf);

    auto* info = new QGridLayout;
    // Each entry gives a box name, a caption, a row and a column pair. Pair c puts the caption in
    // grid column 2c and the box in 2c+1, so the boxes sit in columns 1 and 3 and get stretch
    // factors 3 and 2.
    const std::tuple<const char*, const char*, int, int> boxes[] = {
        {"txtPatientName", "Patient Name :", 0, 0}, {"txtHospNum", "Hospital No. :", 1, 0},
        {"txtPhysician", "Attending Physician :", 2, 0}, {"txtQELNum", "QEL No. :", 0, 1},
        {"txtRoomID", "Room No. :", 1, 1},           {"txtClassification", "Classification :", 2, 1},
    };
    for (const auto& [name, caption, row, col] : boxes) {
        auto* box = named<QLineEdit>(QLatin1String(name));
        // The info boxes are disabled rather than read-only, so they take neither focus nor edits.
        box->setEnabled(false);
        info->addWidget(new QLabel(QLatin1String(caption)), row, col * 2);
        info->addWidget(box, row, col * 2 + 1);
    }
    info->setColumnStretch(1, 3);
    info->setColumnStretch(3, 2);

    auto* sponsors = new QGroupBox(QStringLiteral("List of Sponsors"));
    auto* gridFund = named<FlexGrid>(QStringLiteral("GridFund"));
    gridFund->setFixedCols(1);
    (new QVBoxLayout(sponsors))->addWidget(gridFund);

    auto* monitoring = new QGroupBox(QStringLiteral("CDF Monitoring "));
    auto* ml = new QVBoxLayout(monitoring);
    ml->addWidget(named<QLabel>(QStringLiteral("lblSponsorName"), QStringLiteral("SponsorName")));
    auto* gridMonitoring = named<FlexGrid>(QStringLiteral("GridMonitoring"));
    gridMonitoring->setFixedCols(1);
    ml->addWidget(gridMonitoring, 1);
    auto* totals = new QHBoxLayout;
    totals->addStretch(1);
    for (const auto& [name, caption] : {std::pair{"txtConsumed", "Total Amount Consumed :"},
                                        std::pair{"txtFundLeft", "Fund Left :"}}) {
        auto* box = named<QLineEdit>(QLatin1String(name));
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
        totals->addWidget(new QLabel(QLatin1String(caption)));
        totals->addWidget(box);
    }
    ml->addLayout(totals);

    // Neither button does anything: the window closes by its close box.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (const auto& [name, caption] : {std::pair{"btnSavePrint", "  &Print"}, std::pair{"btnClose", "    &Close"}}) {
        auto* button = named<QPushButton>(QLatin1String(name), QLatin1String(caption));
        button->setFlat(true);
        buttons->addWidget(button);
    }

    auto* layout = new QVBoxLayout(window);
    layout->addWidget(title);
    layout->addLayout(info);
    layout->addWidget(sponsors, 1);
    layout->addWidget(monitoring, 2);
    layout->addLayout(buttons);
    window->resize(twips(15000), twips(8400));  // wide enough for the monitoring grid's amounts

    // The row argument is ignored; GridFund_DblClick reads the grid's current row.
    on(gridFund, &FlexGrid::rowDoubleClicked, [this](int) { GridFund_DblClick(); });
}

void frmViewPatientFund::Form_Load()
{
    frmListPatient* list = forms().get<frmListPatient>();
    // The numbers are cached for the double-click query, and any allocation from an earlier load
    // is reset.
    hospNum_ = list->HospNum();
    idNum_ = list->IDNUM();
    sponsorAllocation_ = Currency();

    Recordset info = db().open(call(QStringLiteral("QEL..sp_QEL_GetPatientInfo"), {hospNum_, idNum_}));
    // A missing patient record only warns; the sponsors are still loaded.
    if (info.eof()) {
        MsgBox(QStringLiteral("Record not Found. Check if the patient is assessed or classified."), Msg::Exclamation,
               QStringLiteral("Message"));
    } else {
        control<QLineEdit>(QStringLiteral("txtHospNum"))->setText(hospNum_);
        control<QLineEdit>(QStringLiteral("txtQELNum"))->setText(info.text("QELNumber"));
        control<QLineEdit>(QStringLiteral("txtPatientName"))->setText(info.text("Name"));
        control<QLineEdit>(QStringLiteral("txtClassification"))
            ->setText(info.text("Code") + QStringLiteral("- ") + info.text("Classification"));
        control<QLineEdit>(QStringLiteral("txtRoomID"))->setText(info.text("RoomID"));
    }

    Recordset sponsors = db().open(call(QStringLiteral("QEL..sp_QEL_GetSponsor"), {hospNum_}));
    // With no sponsor the load returns before GridFund is cleared or given its columns.
    if (sponsors.eof()) {
        MsgBox(QStringLiteral("Patient has no Sponsor yet. Please notify Credit and Collection."), Msg::Information,
               QStringLiteral("Message"));
        return;
    }
    auto* grid = control<FlexGrid>(QStringLiteral("GridFund"));
    grid->clearRows();
    // Nine columns: GridFund_DblClick reads column 1 as the account and column 5 as the allocated
    // amount.
    grid->setFormatString(QStringLiteral(" | AccountNum | RefNum | CompanyID| Company | Amount | TransDate | Validity | UserID "));
    grid->setColWidths({100, 1100, 1100, 1000, 2000, 1200, 2000, 2000, 1000});
    grid->bind(sponsors);
}

void frmViewPatientFund::GridFund_DblClick()
{
    auto* grid = control<FlexGrid>(QStringLiteral("GridFund"));
    // An empty list has no sponsor to look into.
    if (grid->rows() <= 1 || grid->row() < 1)
        return;
    const QString account = grid->textMatrix(grid->row(), 1);
    QString allocation = grid->textMatrix(grid->row(), 5).trimmed();
    // A blank amount counts as 0.00, so only non-blank text that is not a number is rejected.
    if (allocation.isEmpty())
        allocation = QStringLiteral("0.00");
    const std::optional<Currency> amount = Currency::parse(allocation);
    if (!amount) {
        MsgBox(QStringLiteral("The sponsor's amount \"%1\" is not a number.").arg(allocation), Msg::Exclamation,
               QStringLiteral("Message"));
        return;
    }
    // Transactions are looked up by the cached hospital number and the row's account.
    Recordset rs = db().open(call(QStringLiteral("QEL..sp_QEL_CDFMonitoring"), {hospNum_, account}));
    if (rs.eof()) {
        MsgBox(QStringLiteral("No Transactions were made for this particular sponsor."), Msg::Information,
               QStringLiteral("Message"));
        return;
    }
    // The allocation, label, grid and totals change only once transactions are found; on an empty
    // result the previous sponsor's figures stay on screen.
    sponsorAllocation_ = *amount;
    control<QLabel>(QStringLiteral("lblSponsorName"))->setText(rs.text("Company"));
    auto* monitoring = control<FlexGrid>(QStringLiteral("GridMonitoring"));
    monitoring->clearRows();
    monitoring->setFormatString(QStringLiteral(" | Dept.Code | ItemID | Description | TransDate | ChargeSlip | Amount | "
                                               "CompanyID | RoomID | RefNum | CDFAccountNum | Company | UserID"));
    // Thirteen widths for the thirteen headings; the zeros hide CompanyID, CDFAccountNum and
    // Company. Column 6 is Amount.
    monitoring->setColWidths({100, 950, 1000, 1800, 1500, 1200, 1100, 0, 1000, 1300, 0, 0, 1000});
    monitoring->bind(rs);

    Currency consumed;
    QStringList unreadable;
    // Blank amounts are skipped silently. Example: an allocation of 5000.00 with amounts
    // "1200.00", "" and "x" gives 1200.00 consumed, 3800.00 left, and a warning that lists x.
    for (int r = 1; r < monitoring->rows(); ++r) {
        const QString cell = monitoring->textMatrix(r, 6).trimmed();
        if (cell.isEmpty())
            continue;
        if (auto amount = Currency::parse(cell))
            consumed += *amount;
        else
            unreadable << cell;
    }
    control<QLineEdit>(QStringLiteral("txtConsumed"))->setText(consumed.toString());
    // The fund left is the double-clicked sponsor's allocation minus the sum above.
    control<QLineEdit>(QStringLiteral("txtFundLeft"))->setText((sponsorAllocation_ - consumed).toString());
    if (!unreadable.isEmpty())
        MsgBox(QStringLiteral("Some transactions have an amount that is not a number (%1); they are counted 0.")
                   .arg(unreadable.join(QStringLiteral(", "))),
               Msg::Exclamation, QStringLiteral("Message"));
}
