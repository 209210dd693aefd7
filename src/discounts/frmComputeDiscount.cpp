/*
 * Computes the class discount for one admission or visit and shows it per department. Form_Load
 * fills the header from the patient list and the QEL tables and loads the class rates, then either
 * shows the discount billing already holds or computes one. A computation runs in one transaction:
 * it fills the billing work table with actual charges, adds the Medicare shares, spreads a special
 * arrangement if there is one, and reads the lines back; notes are shown only after commit. The
 * grid then gives the totals, and closing hands back to the patient list.
 */
#include "frmComputeDiscount.h"
#include "MedicareShares.h"

#include "platform/db/Workstation.h"
#include "platform/ui/BoxWidths.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "shell/Globals.h"
#include "shell/Lookups.h"
#include "shell/frmListPatient.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace {

// Window heights in twips; the enlarged one leaves room for the special-arrangement panel that
// cmdIsSpecial_Click shows.
constexpr int kNormalHeight = 6060;    // twips
constexpr int kEnlargedHeight = 7290;  // shows the NC panel

// Grid text that does not parse counts as zero, so blank or caption cells add nothing to a total.
Currency amountOf(const QString& text)
{
    return Currency::parse(text).value_or(Currency());
}

// The class rate of a revenue code's department; doctors' fees are discounted whole.
enum class Group { Room, Supplies, Medicines, Procedures, DoctorsFees, Other };

// Matches exact, case-sensitive codes, so callers trim first; RA and MD are checked before the
// lists, and a code in no list falls to Other, which ApplyClassRateView gives no discount.
Group groupOf(const QString& code)
{
    static const QStringList supplies = {"XS", "CU", "UU", "RU", "CS", "KS", "OS"};
    static const QStringList medicines = {"RN", "PH", "RM", "XD", "CN", "UM"};
    static const QStringList procedures = {"LB", "PA", "NU", "NE", "XR", "CT", "UL", "HS", "PT", "DI", "OR"};
    if (code == QLatin1String("RA"))
        return Group::Room;
    if (code == QLatin1String("MD"))
        return Group::DoctorsFees;
    if (supplies.contains(code))
        return Group::Supplies;
    if (medicines.contains(code))
        return Group::Medicines;
    if (procedures.contains(code))
        return Group::Procedures;
    return Group::Other;
}

} // namespace

// ---- the window ----------------------------------------------------------------------

void frmComputeDiscount::setupUi(QWidget* window)
{
    setCaption(QStringLiteral("Computation of Discount"));
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* header = new QGridLayout;
    // Labels go in the even grid columns and their boxes in the odd ones, so columns 1 and 3 hold
    // the boxes and take the stretch set below.
    auto box = [&](const char* name, const char* caption, int row, int col) {
        auto* edit = named<QLineEdit>(QLatin1String(name));
        edit->setReadOnly(true);
        auto* label = new QLabel(QLatin1String(caption));
        label->setBuddy(edit);
        header->addWidget(label, row, col * 2);
        header->addWidget(edit, row, col * 2 + 1);
        return edit;
    };
    QLineEdit* txtPatientName = box("txtPatientName", "Patient Name :", 0, 0);
    box("txtHospNum", "Hospital No. :", 1, 0);
    box("txtIdNum", "Adm. No. :", 2, 0);
    box("txtQELnum", "QEL No. :", 1, 1);
    box("txtRoomID", "Room No. :", 2, 1);
    QLineEdit* txtCode = box("txtCode", "Classification :", 0, 1);
    header->setColumnStretch(1, 3);
    header->setColumnStretch(3, 2);
    txtPatientName->setMinimumWidth(twips(3400));
    txtCode->setMinimumWidth(twips(2000));
    QFont big = txtCode->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.6);
    txtCode->setFont(big);
    // The minimum height follows the enlarged font so the classification text is not clipped.
    txtCode->setMinimumHeight(QFontMetrics(big).height() + 8);

    auto* frameCovered = named<QGroupBox>(QStringLiteral("frameCovered"),
                                          QStringLiteral("Breakdown for the Computation of Discount"));
    auto* grid = named<FlexGrid>(QStringLiteral("mshDiscount"));
    grid->setFixedCols(1);
    // Its width follows its columns (FlexGrid), so that Discount stays in view.
    grid->setMinimumHeight(twips(2600));
    auto* totals = new QHBoxLayout;
    totals->addStretch(1);
    auto total = [&](const char* name, int width) {
        auto* label = named<QLabel>(QLatin1String(name));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setFixedWidth(twips(width));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        totals->addWidget(label);
    };
    total("lblTotal", 1400);
    total("lblMedicareTotal", 1050);
    total("lblTotalCovered", 1400);
    auto* toPay = new QHBoxLayout;
    toPay->addStretch(1);
    toPay->addWidget(new QLabel(QStringLiteral("To Pay : ")));
    auto* lblQFS = named<QLabel>(QStringLiteral("lblQFS"));
    lblQFS->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblQFS->setFixedWidth(twips(1400));
    lblQFS->setFrameShape(QFrame::Panel);
    lblQFS->setFrameShadow(QFrame::Sunken);
    QFont bold = lblQFS->font();
    bold.setBold(true);
    lblQFS->setFont(bold);
    toPay->addWidget(lblQFS);
    auto* coveredLayout = new QVBoxLayout(frameCovered);
    coveredLayout->addWidget(grid, 1);
    coveredLayout->addLayout(totals);
    coveredLayout->addLayout(toPay);

    // Parented to the grid's viewport so that a cell rectangle from visualRect places it over that
    // cell; it stays hidden until PlaceDiscountEditor shows it.
    auto* txtEntry = named<QLineEdit>(QStringLiteral("txtEntry"), grid->viewport());
    txtEntry->hide();

    auto* cmdIsSpecial = named<QPushButton>(QStringLiteral("cmdIsSpecial"), QStringLiteral("Special Arrangement"));
    auto* cmdRecompute = named<QPushButton>(QStringLiteral("cmdRecompute"), QStringLiteral("&Recompute"));
    auto* cmdExit = named<QPushButton>(QStringLiteral("cmdExit"), QStringLiteral("&Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdIsSpecial);
    buttons->addStretch(1);
    buttons->addWidget(cmdRecompute);
    buttons->addWidget(cmdExit);

    // Below the window's normal height; "Special Arrangement" brings it into view.
    auto* fraSpecial = named<QWidget>(QStringLiteral("fraSpecial"));
    auto* special = new QHBoxLayout(fraSpecial);
    special->setContentsMargins(0, 0, 0, 0);
    // Builds the NC and QFS boxes of the special panel; cmdIsSpecial_Click and ComputeBillDiscount
    // fill them.
    for (const auto& [name, caption] : {std::pair{"txtNC", "NC :"}, std::pair{"txtQFSSpecial", "QFS:"}}) {
        auto* edit = named<QLineEdit>(QLatin1String(name));
        edit->setReadOnly(true);
        edit->setAlignment(Qt::AlignRight);
        auto* label = new QLabel(QLatin1String(caption));
        label->setBuddy(edit);
        special->addWidget(label);
        special->addWidget(edit);
    }
    special->addStretch(1);

    auto* layout = new QVBoxLayout(window);
    layout->addLayout(header);
    layout->addWidget(frameCovered, 1);
    layout->addLayout(buttons);
    layout->addWidget(fraSpecial);

    window->resize(twips(8000), twips(kNormalHeight));

    BoxWidths::fit(window, {{"txtPatientName", 40}});

    on(cmdIsSpecial, &QPushButton::clicked, this, &frmComputeDiscount::cmdIsSpecial_Click);
    on(cmdRecompute, &QPushButton::clicked, this, &frmComputeDiscount::cmdRecompute_Click);
    on(cmdExit, &QPushButton::clicked, this, &frmComputeDiscount::cmdExit_Click);
    setCancelButton(cmdExit);
}

QString frmComputeDiscount::idNum()
{
    return txt("txtIdNum")->text().trimmed();
}

FlexGrid* frmComputeDiscount::mshDiscount()
{
    return control<FlexGrid>(QStringLiteral("mshDiscount"));
}

QLineEdit* frmComputeDiscount::txt(const char* name)
{
    return control<QLineEdit>(QLatin1String(name));
}

QLabel* frmComputeDiscount::lbl(const char* name)
{
    return control<QLabel>(QLatin1String(name));
}

QPushButton* frmComputeDiscount::cmd(const char* name)
{
    return control<QPushButton>(QLatin1String(name));
}

// ---- opening and closing ----------------------------------------------------------------

void frmComputeDiscount::Form_Load()
{
    // Every opening starts from zero rates and totals, so values from an earlier opening of the
    // same form never carry over; handBackToList_ is reset for the same reason.
    dblProcedures = dblSupplies = dblMedicines = dblRoom = 0;
    curAssessmentNC = Currency();
    strOPD.clear();
    curActualTotal = curMedicareTotal = curDiscountTotal = Currency();
    handBackToList_ = true;

    // The breakdown stays disabled until ShowLines or ShowTotalLabels has something to show.
    control<QGroupBox>(QStringLiteral("frameCovered"))->setEnabled(false);
    cmd("cmdRecompute")->setEnabled(false);
    // The special-arrangement button appears only if LoadAssessmentRow finds a special assessment.
    cmd("cmdIsSpecial")->hide();
    control<QWidget>(QStringLiteral("fraSpecial"))->hide();
    ResetDiscountGrid();

    // Order matters: LoadAssessmentRow reads the admission from txtIdNum, and LoadClassRates reads
    // txtCode and txtRoomID, all filled by LoadDiscountPatient.
    LoadDiscountPatient();
    LoadAssessmentRow();
    LoadClassRates();
    cmd("cmdRecompute")->setEnabled(true);

    // Looks for a discount billing already saved for this admission under the revenue ID in
    // strRevenueID.
    Recordset saved = db().open(call(QStringLiteral("Billing..sp_Billing_Check_ExistingDiscount"),
                                     {idNum(), strRevenueID}));
    if (saved.eof()) {
        // Nothing is saved, so one is computed and saved now; its result is not checked here.
        ComputeBillDiscount();
        return;
    }
    control<QGroupBox>(QStringLiteral("frameCovered"))->setEnabled(true);
    // A saved discount is shown as billing holds it, and the totals are summed from the grid
    // rather than recomputed, so no class-rate view is applied.
    ShowLines(saved);
    ShowDiscountTotals();
}

void frmComputeDiscount::LoadDiscountPatient()
{
    frmListPatient* list = forms().get<frmListPatient>();
    const QString hospNum = list->HospNum().trimmed();
    const QString admission = list->IDNUM().trimmed();
    txt("txtIdNum")->setText(admission);

    // The first lookup, by hospital number and admission, is the only one that fills the QEL
    // number and, when it is not empty, the classification.
    Recordset rs = db().open(call(QStringLiteral("QEL..sp_QEL_GetPatientInfo"), {hospNum, admission}));
    if (!rs.eof()) {
        txt("txtPatientName")->setText(rs.text("Name"));
        txt("txtHospNum")->setText(rs.text("HospNum"));
        txt("txtQELnum")->setText(rs.text("QELNumber"));
        txt("txtRoomID")->setText(rs.text("RoomID"));
        if (!rs.text("Code").isEmpty())
            txt("txtCode")->setText(rs.text("Code"));
        return;
    }
    // The fallback goes by admission only: it fills name, hospital number and room, and leaves the
    // QEL number and classification as they were.
    Recordset fallback = db().open(call(QStringLiteral("QEL..sp_QEL_GetPatientInfoforARR"), {admission}));
    if (!fallback.eof()) {
        txt("txtPatientName")->setText(fallback.text("Name"));
        txt("txtHospNum")->setText(fallback.text("HospNum"));
        txt("txtRoomID")->setText(fallback.text("RoomID"));
    }
}

void frmComputeDiscount::LoadAssessmentRow()
{
    // Only a row flagged special shows the button and sets curAssessmentNC; otherwise the NC stays
    // at the zero Form_Load gave it.
    Recordset rs = db().open(sql(QStringLiteral("SELECT * FROM QEL..tbQELAssessment WHERE IdNum = ?"), {idNum()}));
    if (!rs.eof() && rs.flag(QStringLiteral("IsSpecial"))) {
        cmd("cmdIsSpecial")->show();
        curAssessmentNC = rs.currency("NC");
    }
}

void frmComputeDiscount::LoadClassRates()
{
    // When the classification has no class row, all four rates stay at zero.
    Recordset rs = db().open(sql(QStringLiteral("SELECT * FROM QEL..tbQELClassification where Type = ?"),
                                 {txt("txtCode")->text().trimmed()}));
    if (rs.eof())
        return;
    // Only the exact room text marks an out-patient.
    if (txt("txtRoomID")->text() == QLatin1String("OPD")) {
        // Out-patients take the second set of rates and no room rate.
        dblProcedures = rs.number("Procedures2");
        dblSupplies = rs.number("Supplies2");
        dblMedicines = rs.number("Medicines2");
        dblRoom = 0;
    } else {
        dblProcedures = rs.number("Procedures");
        dblSupplies = rs.number("Supplies");
        dblMedicines = rs.number("Medicines");
        dblRoom = rs.number("Room");
    }
}

// Any other way of closing clears handBackToList_, so Form_Unload then leaves the list alone.
void frmComputeDiscount::Form_QueryUnload(bool&, UnloadMode mode)
{
    // The session is ending: there is no list to hand back to.
    handBackToList_ = mode == FormControlMenu || mode == FormCode;
}

void frmComputeDiscount::Form_Unload(bool&)
{
    if (!handBackToList_)
        return;
    frmListPatient* list = forms().get<frmListPatient>();
    // The patient the user stands on stays current when the fresh list holds them.
    const QString hospNum = list->HospNum();
    const QString idNum = list->IDNUM();
    // A fresh list, searched as at start; the window itself stays in the main
    // window (made anew there, it could be left out of sight).
    if (list->isLoaded() && list->window()->isEnabled())
        list->searchAsAtStart();
    // The list is shown whether or not it was refreshed.
    list->show();
    // Reselects only when the list had a patient; when both values are empty there is nothing to
    // restore.
    if (!hospNum.isEmpty() || !idNum.isEmpty())
        list->selectPatient(hospNum, idNum);
}

void frmComputeDiscount::CloseDiscountWindow()
{
    unload();
}

// ---- the computation ------------------------------------------------------------------

bool frmComputeDiscount::ComputeBillDiscount(bool deleteSavedFirst)
{
    // The admission is read from the header once, so every step of this computation uses the same
    // one.
    const QString admission = idNum();
    Connection& c = db();
    std::optional<Recordset> lines;
    bool zeroBill = false;
    // Notes from a previous computation are dropped before this one collects its own.
    notes_.clear();
    try {
        // BusyCursor and Transaction live only inside the try block; an exception leaves it before
        // commit, which the header says rolls back every step.
        BusyCursor busy;
        Transaction transaction(c);
        // Recompute deletes the saved discount inside the same transaction, so a later failure
        // keeps the old one.
        if (deleteSavedFirst)
            c.execute(call(QStringLiteral("Billing..sp_Billing_Delete_Existing_ComputedDiscount_All"),
                           {admission, admission, strRevenueID}));

        strOPD = GetMatchingOPDNumber(admission);
        const bool inPatient = Workstation::current().isNumeric(admission);
        // The fill mode follows the admission: non-numeric gives 7, numeric with no matching OPD
        // number gives 3, and numeric with one gives 4. Only mode 4 sends the OPD number; the
        // other modes send an empty string.
        const int fillMode = !inPatient ? 7 : strOPD.isEmpty() ? 3 : 4;
        c.execute(call(QStringLiteral("Billing..sp_Billing_Get_ActualCharges_ForDiscount"),
                       {admission, fillMode == 4 ? strOPD : QStringLiteral(""), fillMode, 1}));

        // Medicare shares are spread after the work table has the actual charges and before the
        // special arrangement reads that table.
        sendMedicareShares(c, admission);

        // A value is the mode in which to load lines; nullopt means the bill total is zero and
        // nothing is loaded.
        const std::optional<int> loadMode = splitSpecialArrangement(c, admission, strOPD);
        if (loadMode)
            lines = c.open(call(QStringLiteral("BILLING..sp_Billing_Load_DummyDiscountTable"),
                                {strRevenueID, QString::number(*loadMode), 1}));
        zeroBill = !loadMode;
        transaction.commit();
    } catch (const std::exception& e) {
        showErrorNotice(QStringLiteral("The discount was not computed; billing keeps what it had.\n") + describeError(e));
        return false;
    }
    // Told once billing is no longer held up.
    for (const QString& note : std::as_const(notes_))
        MsgBox(note, Msg::Information, QStringLiteral("Information"));

    if (zeroBill) {
        // No discount is due: what a recompute showed before is no longer in billing.
        if (mshDiscount()->rowCount() > 0) {
            ResetDiscountGrid();
            lbl("lblQFS")->clear();
            curActualTotal = curMedicareTotal = curDiscountTotal = Currency();
        }
        return true;
    }

    // Totals are summed from the loaded recordset by column name; an empty recordset leaves them
    // at zero and the grid as it was.
    curActualTotal = curMedicareTotal = curDiscountTotal = Currency();
    if (lines->recordCount() > 0) {
        ShowLines(*lines);
        for (lines->moveFirst(); !lines->eof(); lines->moveNext()) {
            curActualTotal += lines->currency("Actual Charges");
            curMedicareTotal += lines->currency("Medicare");
            curDiscountTotal += lines->currency("Discount");
        }
    }
    // For a special assessment this replaces the discount column and curDiscountTotal with the
    // class-rate figures before the labels are drawn.
    ApplyClassRateView();
    ShowTotalLabels();
    // The special QFS is the actual total less the assessment NC, e.g. 50,000.00 actual with an NC
    // of 12,000.00 shows 38,000.00.
    txt("txtQFSSpecial")->setText((curActualTotal - curAssessmentNC).toString());
    return true;
}

void frmComputeDiscount::sendMedicareShares(Connection& c, const QString& admission)
{
    // A non-empty note is kept for after commit rather than shown inside the transaction.
    const QString note = MedicareShares::send(c, admission);
    if (!note.isEmpty())
        notes_.append(note);
}

std::optional<int> frmComputeDiscount::splitSpecialArrangement(Connection& c, const QString& admission,
                                                               const QString& opd)
{
    // Runs inside the caller's transaction, so it reads the work table as the earlier steps left
    // it.
    Recordset arrangement =
        c.open(call(QStringLiteral("Billing..sp_Billing_Get_QEL_SpecialArrangementRemarks"), {admission}));
    // Falls back to load mode 1 when there is no arrangement row, when IsSpecial or NC is null,
    // when the flag is false or when NC is zero.
    if (arrangement.eof() || arrangement.isNull("IsSpecial") || arrangement.isNull("NC")
        || !arrangement.flag(QStringLiteral("IsSpecial")) || arrangement.currency("NC").isZero())
        return 1;
    const Currency nc = arrangement.currency("NC");

    // w is the work table's actual charges without the MD rows; isnull makes an empty table sum to
    // zero.
    Recordset withoutDoctors = c.open(sql(QStringLiteral(
        "Select isnull(sum(ActualCharges),0) as ActualCharges From Billing..tbDummyDiscountTable Where RevenueID <> 'MD'")));
    const Currency w = withoutDoctors.eof() ? Currency() : withoutDoctors.currency("ActualCharges");

    const bool inPatient = Workstation::current().isNumeric(admission);
    // The bill mode follows the same split as the fill mode: a non-numeric admission gives 10, a
    // numeric one with no OPD number gives 6, and one with an OPD number gives 7.
    const int billMode = !inPatient ? 10 : opd.trimmed().isEmpty() ? 6 : 7;
    Recordset bill = c.open(call(QStringLiteral("Billing..sp_Billing_Get_SeniorCitizenCharges_PerDepartment"),
                                 {admission, opd, billMode}));
    const Currency b = bill.eof() ? Currency() : bill.currency("Actual Charges");
    // A zero bill stops the computation with a note, and the caller then loads no lines.
    if (b.isZero()) {
        notes_.append(QStringLiteral("Total Hospital Bill is zero (0) therefore no more discount is needed."));
        return std::nullopt;
    }

    Recordset work = c.open(sql(QStringLiteral("Select * From Billing..tbDummyDiscountTable")));
    QStringList codes;
    QList<Currency> actual;
    QList<Currency> weights;
    // Codes and actual charges are kept in table order; weights holds only the non-MD charges, in
    // the same order.
    for (; !work.eof(); work.moveNext()) {
        codes.append(work.text("RevenueID"));
        actual.append(work.currency("ActualCharges"));
        if (codes.last() != QLatin1String("MD"))
            weights.append(actual.last());
    }
    // Tested only when there are non-MD rows; if their charges add up to zero there is nothing to
    // weigh the spread by, so the class discount is used instead.
    if (!weights.isEmpty() && w.isZero()) {
        notes_.append(QStringLiteral("The charges without doctors' fees add up to zero (0), so the special arrangement "
                                     "cannot be spread over the departments; the class discount is computed instead."));
        return 1;
    }
    // The amount spread is the bill total less NC, e.g. 10,000.00 with an NC of 2,000.00 hands
    // 8,000.00 to Currency::spread with the non-MD charges as weights; split holds one amount per
    // weight.
    const QList<Currency> split = Currency::spread(b - nc, weights);
    // next advances only on non-MD rows, so each of them takes its own share, while an MD row is
    // discounted its whole actual charge; e.g. rows MD, LB, PH take their charge, split[0] and
    // split[1].
    for (int i = 0, next = 0; i < codes.size(); ++i) {
        const Currency discount = codes[i] == QLatin1String("MD") ? actual[i] : split[next++];
        c.execute(call(QStringLiteral("Billing..sp_Billing_Update_Discount_DummyDiscountTable"),
                       {QVariant::fromValue(discount), codes[i]}));
    }
    return 2;
}

// ---- what the screen shows ------------------------------------------------------------

void frmComputeDiscount::ShowLines(const Recordset& rs)
{
    FlexGrid* grid = mshDiscount();
    grid->clear();
    grid->clearRows();
    // Columns come from the recordset's field names after a leading blank column; the zero widths
    // hide that blank column and the first field. The totals code reads columns 3 to 5 as actual,
    // Medicare and discount.
    grid->setFormatString(QStringLiteral(" |") + rs.fieldNames().join(QLatin1Char('|')));
    grid->setColWidths({0, 0, 3100, 1400, 1050, 1400});
    grid->bind(rs);
    for (int r = 0; r < grid->rowCount(); ++r) {
        // Right-aligns only the amount columns that exist, so a recordset with fewer fields does
        // not index past the grid.
        for (int col = 3; col <= 5 && col < grid->columnCount(); ++col) {
            if (QTableWidgetItem* item = grid->item(r, col))
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    control<QGroupBox>(QStringLiteral("frameCovered"))->setEnabled(true);
}

void frmComputeDiscount::ApplyClassRateView()
{
    // Runs only for a special assessment; the assessment row is read again here rather than taken
    // from LoadAssessmentRow.
    Recordset rs = db().open(sql(QStringLiteral("SELECT * FROM QEL..tbQELAssessment WHERE IdNum = ?"), {idNum()}));
    if (rs.eof() || !rs.flag(QStringLiteral("IsSpecial")))
        return;
    // Shows what the class rates give; billing keeps the computed discount.
    FlexGrid* grid = mshDiscount();
    curDiscountTotal = Currency();
    // Starts at row 1, as ShowDiscountTotals does; column 1 holds the code, column 3 the actual
    // charge and column 5 the discount written back.
    for (int r = 1; r < grid->rows(); ++r) {
        const Currency actual = amountOf(grid->textMatrix(r, 3));
        Currency discount;
        switch (groupOf(grid->textMatrix(r, 1).trimmed())) {
        case Group::Room: discount = actual * dblRoom; break;
        case Group::Supplies: discount = actual * dblSupplies; break;
        case Group::Medicines: discount = actual * dblMedicines; break;
        case Group::Procedures: discount = actual * dblProcedures; break;
        case Group::DoctorsFees: discount = actual; break;
        case Group::Other: break;
        }
        // Each row is rounded to two decimals before it is shown and added, so the total matches
        // the shown rows, e.g. an actual charge of 1,234.56 at a rate of 0.1 gives 123.46.
        discount = discount.rounded(2);
        grid->setTextMatrix(r, 5, discount.toString());
        curDiscountTotal += discount;
    }
}

void frmComputeDiscount::ShowDiscountTotals()
{
    // Totals come from the grid's text, so they match whatever the grid shows, a saved discount
    // included.
    FlexGrid* grid = mshDiscount();
    curActualTotal = curMedicareTotal = curDiscountTotal = Currency();
    for (int r = 1; r < grid->rows(); ++r) {
        curActualTotal += amountOf(grid->textMatrix(r, 3));
        curMedicareTotal += amountOf(grid->textMatrix(r, 4));
        curDiscountTotal += amountOf(grid->textMatrix(r, 5));
    }
    ShowTotalLabels();
}

void frmComputeDiscount::ShowTotalLabels()
{
    const Workstation& ws = Workstation::current();
    lbl("lblTotal")->setText(ws.formatAmount(curActualTotal));
    lbl("lblMedicareTotal")->setText(ws.formatAmount(curMedicareTotal));
    lbl("lblTotalCovered")->setText(ws.formatAmount(curDiscountTotal));
    // "To Pay" leaves Medicare out, as the unit has always read it.
    lbl("lblQFS")->setText(ws.formatAmount(curActualTotal - curDiscountTotal));
    // Enables the breakdown, as ShowLines does, even when the totals are zero.
    control<QGroupBox>(QStringLiteral("frameCovered"))->setEnabled(true);
}

void frmComputeDiscount::ResetDiscountGrid()
{
    // Resets the grid to the five-column empty layout with right-aligned captions and clears three
    // of the four total labels; lblQFS is cleared by the caller that needs it.
    FlexGrid* grid = mshDiscount();
    grid->clear();
    grid->clearRows();
    grid->setFormatString(QStringLiteral(" |Department|Actual Charges|Medicare|Discount"));
    grid->setColWidths({0, 3100, 1400, 1050, 1400});
    for (int col = 1; col < grid->columnCount(); ++col) {
        if (QTableWidgetItem* caption = grid->horizontalHeaderItem(col))
            caption->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    lbl("lblMedicareTotal")->clear();
    lbl("lblTotal")->clear();
    lbl("lblTotalCovered")->clear();
}

void frmComputeDiscount::PlaceDiscountEditor(int row, int col)
{
    // Selects the discount column of the given row and lays txtEntry over the cell at col, holding
    // that cell's text; the editor then takes the focus.
    FlexGrid* grid = mshDiscount();
    grid->setCurrentCell(row - 1, 5);
    QLineEdit* entry = txt("txtEntry");
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, col));
    entry->setGeometry(cell);
    entry->setText(grid->textMatrix(row, col));
    entry->show();
    entry->setFocus();
}

// ---- buttons ----------------------------------------------------------------------------

void frmComputeDiscount::cmdRecompute_Click()
{
    // Only an explicit Yes goes on; the saved discount is deleted inside the computation's
    // transaction.
    if (MsgBox(QStringLiteral("All previous computed discount will be deleted.\nDo you wish to continue?"),
               Msg::YesNo | Msg::Critical, QStringLiteral("Warning!"))
        != Msg::Yes)
        return;
    // Disabled before computing and never enabled again, so Recompute runs once per opening,
    // whatever the outcome.
    cmd("cmdRecompute")->setEnabled(false);
    ComputeBillDiscount(true);
}

void frmComputeDiscount::cmdIsSpecial_Click()
{
    control<QWidget>(QStringLiteral("fraSpecial"))->show();
    // Grows the window to the enlarged height only when it is shorter; a taller window keeps its
    // height.
    window()->resize(window()->width(), std::max(window()->height(), twips(kEnlargedHeight)));
    // Shows the NC that LoadAssessmentRow took from the assessment row.
    txt("txtNC")->setText(curAssessmentNC.toString());
}
