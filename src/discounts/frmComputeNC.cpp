/*
 * Builds and fills a dialog that shows, for the patient current in the patient list, each charge
 * group's covered amount, its class discount fraction, the negotiated counterpart and the amount
 * to pay, with each group's covered items on a tab. setupUi creates named line edits laid out from
 * kRows, and the item grids. Form_Load reads the patient, loads each group's items into its tab
 * and sums them into the Amount box, fills the fractions, then computes. The boxes' text is the
 * only shared state: each step reads figures back from boxes an earlier step wrote, so amounts,
 * then fractions, then ComputeCounterpart must run in that order.
 */
#include "frmComputeNC.h"

#include "reporting/ReportEngine.h"
#include "shell/AppPath.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBox.h"
#include "reports/ClientTexts.h"
#include "shell/Globals.h"
#include "shell/frmListPatient.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>

namespace {


// One row per charge line: a caption, then the box names for Amount, Discount fraction,
// counterpart and amount to pay. setupUi places the boxes at grid columns 1, 3, 5 and 6, and the
// names must match the ones txt() looks up elsewhere.
const char* const kRows[][5] = {
    {"Room:", "txtRmAmount", "txtRmDiscount", "txtRmNC", "txtRmBill"},
    {"ER Fee (Rm) :", "txtERAmount", "txtERDiscount", "txtERNC", "txtERBill"},
    {"Procedures:", "txtProcAmount", "txtProcDiscount", "txtProcNC", "txtProcBill"},
    {"Supplies:", "txtSpAmount", "txtSpDiscount", "txtSpNC", "txtSpBill"},
    {"Medicines:", "txtMedAmount", "txtMedDiscount", "txtMedNC", "txtMedBill"},
    {" CT Scan", "txtCTScanAmount", "txtCtScanDiscount", "txtCTScanNC", "txtCTScanBill"},
    {"  Lithotripsy", "txtLithotripsyAmount", "txtLithotripsyDiscount", "txtLithotripsyNC", "txtLithotripsyBill"},
    {"  Blood Trans.", "txtBloodAmt", "txtBloodDiscount", "txtBloodNC", "txtBloodBill"},
};

// Enter in the blood fraction recomputes.
class EnterFilter : public QObject {
public:
    // The filter is parented to the box it watches, so it is deleted together with that box.
    EnterFilter(QObject* parent, std::function<void()> onEnter) : QObject(parent), onEnter_(std::move(onEnter)) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                onEnter_();
                // Returning true consumes the key, so the line edit never sees Return or Enter.
                return true;
            }
        }
        // Every other event, and every other key, passes through to the box untouched.
        return false;
    }

private:
    std::function<void()> onEnter_;
};

} // namespace

void frmComputeNC::setupUi(QWidget* window)
{
    setCaption(QStringLiteral("Quelcare"));
    // A fixed-size dialog with only a title and a close button.
    window->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint);

    auto* band = new QWidget;
    band->setAutoFillBackground(true);
    band->setStyleSheet(QStringLiteral("background: #000080; color: white;"));
    auto* bandLayout = new QHBoxLayout(band);
    auto* banner = new QLabel(QStringLiteral("Negotiated Counterpart"));
    QFont bf = banner->font();
    bf.setPointSizeF(bf.pointSizeF() * 1.6);
    bf.setBold(true);
    banner->setFont(bf);
    bandLayout->addWidget(banner, 1);
    // lblDate is created empty here; Form_Load writes the server date into it.
    bandLayout->addWidget(named<QLabel>(QStringLiteral("lblDate")));

    auto* header = new QGridLayout;
    int row = 0;
    // Each header box is read-only, with its caption in column 0 and the box in column 1 of the
    // same row.
    for (const auto& [name, caption] : {std::pair{"txtName", "Patient's Name:"}, std::pair{"txtHospNo", "Hospital No.:"},
                                        std::pair{"txtIDNum", "Admission No.:"},
                                        std::pair{"txtClassification", "Classification:"},
                                        std::pair{"txtRoom", "Room:"}}) {
        auto* box = named<QLineEdit>(QLatin1String(name));
        box->setReadOnly(true);
        header->addWidget(new QLabel(QLatin1String(caption)), row, 0);
        header->addWidget(box, row++, 1);
    }

    auto* computation = new QGridLayout;
    computation->addWidget(new QLabel(QStringLiteral("Amount")), 0, 1);
    computation->addWidget(new QLabel(QStringLiteral("Discount")), 0, 5);
    computation->addWidget(new QLabel(QStringLiteral("Amount to Pay")), 0, 6);
    // Row 0 holds the column headings, so the figure rows start at row 1.
    row = 1;
    QLineEdit* bloodFraction = nullptr;
    // The extra "Exceptions" label at r == 5 shifts the later rows down one: kRows 0–4 land on
    // grid rows 1–5, the label on row 6, CT Scan, Lithotripsy and Blood on rows 7–9, and the
    // totals on row 10.
    for (int r = 0; r < 8; ++r) {
        if (r == 5)
            computation->addWidget(new QLabel(QStringLiteral("Exceptions")), row++, 0);
        computation->addWidget(new QLabel(QLatin1String(kRows[r][0])), row, 0);
        const int cols[] = {1, 3, 5, 6};
        for (int c = 0; c < 4; ++c) {
            auto* box = named<QLineEdit>(QLatin1String(kRows[r][c + 1]));
            box->setAlignment(Qt::AlignRight);
            // Only the blood fraction (row 7, box index 1) can be edited; every other figure is
            // computed or loaded.
            box->setReadOnly(!(r == 7 && c == 1));
            if (r == 7 && c == 1)
                bloodFraction = box;
            // Fraction boxes are 600 twips wide; amount, counterpart and bill boxes are 1200.
            box->setMinimumWidth(twips(c == 1 ? 600 : 1200));
            if (c == 3)
                box->setStyleSheet(QStringLiteral("background: #ffffe1;"));
            computation->addWidget(box, row, cols[c]);
        }
        // The "x" and "=" labels sit between the boxes, so each row reads as amount x fraction =
        // counterpart, followed by the amount to pay.
        computation->addWidget(new QLabel(QStringLiteral("x ")), row, 2);
        computation->addWidget(new QLabel(QStringLiteral("=")), row, 4);
        ++row;
    }
    computation->addWidget(new QLabel(QStringLiteral("Total : ")), row, 0);
    // The total boxes sit under the Amount, counterpart and amount-to-pay columns.
    const std::pair<const char*, int> totals[] = {{"txtTBill", 1}, {"txtTotalNC", 5}, {"txtTotalHospBill", 6}};
    QLineEdit* totalHospBill = nullptr;
    for (const auto& [name, col] : totals) {
        auto* box = named<QLineEdit>(QLatin1String(name));
        // Ends holding the last entry, txtTotalHospBill, which alone gets the highlight below.
        totalHospBill = box;
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
        computation->addWidget(box, row, col);
    }
    totalHospBill->setStyleSheet(QStringLiteral("background: #c0e0ff; font-weight: bold;"));

    // Tab i holds grid flgShowItems i, with captions in the same order; a Group's grid field is
    // this index, for example 4 for ER Fee.
    auto* tabs = named<QTabWidget>(QStringLiteral("SSTab1"));
    const char* const captions[] = {"&Room", "&Procedures", "&Supplies", "&Medicines", "&ER Fee", "CT Scan",
                                    "Lithotripsy", "Blood"};
    for (int i = 0; i < 8; ++i) {
        auto* grid = named<FlexGrid>(indexedName(QStringLiteral("flgShowItems"), i));
        grid->setFixedCols(0);
        tabs->addTab(grid, QLatin1String(captions[i]));
    }
    // No fixed floor: the grids ask for their columns' width (FlexGrid).

    auto* left = new QVBoxLayout;
    left->addLayout(header);
    left->addLayout(computation);
    left->addStretch(1);
    // the figures keep their width; the item tabs take the rest
    auto* figures = new QWidget;
    figures->setLayout(left);
    left->setContentsMargins(0, 0, 0, 0);
    // The figures panel is capped at 8400 twips, and the tabs take stretch factor 1, so any extra
    // width goes to the item grids.
    figures->setMaximumWidth(twips(8400));
    auto* body = new QHBoxLayout;
    body->addWidget(figures);
    body->addWidget(tabs, 1);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(band);
    layout->addLayout(body, 1);
    // The item tabs show every column up to Amount; wider when a description needs it (FlexGrid).
    window->resize(twips(18600), twips(6600));

    // Enter in the blood fraction box reruns the whole computation through guarded.
    bloodFraction->installEventFilter(new EnterFilter(bloodFraction, [this] { guarded([this] { ComputeCounterpart(); }); }));
}

// Looks up a line edit that setupUi registered with named<> under the same name.
QLineEdit* frmComputeNC::txt(const char* name)
{
    return control<QLineEdit>(QLatin1String(name));
}

FlexGrid* frmComputeNC::flgShowItems(int index)
{
    return control<FlexGrid>(QStringLiteral("flgShowItems"), index);
}

// Empty or unparsable text gives a default-constructed Currency, so a blank box adds nothing
// instead of stopping the computation.
Currency frmComputeNC::figure(const char* box)
{
    return Currency::parse(txt(box)->text().trimmed()).value_or(Currency());
}

void frmComputeNC::Form_Load()
{
    // A fresh clsQEL is created on each load.
    qel_.emplace();
    control<QLabel>(QStringLiteral("lblDate"))->setText(gServerDate.toString(QStringLiteral("M/d/yyyy h:mm:ss AP")));
    // Only grids 0–4 get this six-column layout; the CT Scan, Lithotripsy and Blood grids take
    // whatever bind gives them.
    for (int i = 0; i <= 4; ++i) {
        flgShowItems(i)->setFormatString(QStringLiteral("  | Date | RefNum | Description | Quantity | Amount "));
        flgShowItems(i)->setColWidths({30, 1300, 1000, 3000, 1000, 1200});
    }
    // Opens on the Procedures tab.
    control<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(1);

    frmListPatient* list = forms().get<frmListPatient>();
    txt("txtHospNo")->setText(list->HospNum());
    txt("txtIDNum")->setText(list->IDNUM());
    // Form_Load never queries CT scan or blood, so these boxes are seeded here. The computation
    // below then reads known values from them.
    for (const auto& [box, text] : {std::pair{"txtBloodAmt", "0.00"}, std::pair{"txtBloodBill", "0.00"},
                                    std::pair{"txtBloodDiscount", "0"}, std::pair{"txtBloodNC", "0"},
                                    std::pair{"txtCTScanAmount", "0.00"}, std::pair{"txtCTScanBill", "0.00"},
                                    std::pair{"txtCtScanDiscount", "0.00"}, std::pair{"txtCTScanNC", "0.00"}})
        txt(box)->setText(QLatin1String(text));

    const QString hospNum = list->HospNum().trimmed();
    // A fresh search may leave no patient current: say so rather than blame a missing intake sheet.
    if (hospNum.isEmpty()) {
        MsgBox(QStringLiteral("Select patient from the list first."));
        patientFound_ = false;
        unload();
        return;
    }
    Kind kind;
    // Without an intake sheet there is no class to compute from.
    auto headerFound = [this](const Recordset& rs) {
        // Records whether the patient has an intake sheet. On an empty result it unloads and
        // returns false, so the caller returns before reading any field.
        patientFound_ = !rs.eof();
        if (!patientFound_) {
            MsgBox(QStringLiteral("Patient don't have Intake Sheet"), Msg::Exclamation);
            unload();
        }
        return patientFound_;
    };
    // The patient type comes from the list's radio buttons: 0 is in-patient, 1 is out-patient, and
    // 2 or none checked ends the load.
    if (list->optPatientType(0)->isChecked()) {
        kind = Kind::In;
        // The in-patient lookup passes the hospital number and the admission number with a
        // trailing space appended.
        Recordset rs = db().open(call(QStringLiteral("QEL..sp_QEL_GetPatientInfo"),
                                      {hospNum, txt("txtIDNum")->text().trimmed() + QLatin1Char(' ')}));
        if (!headerFound(rs))
            return;
        classCode_ = rs.text("Code");
        txt("txtName")->setText(rs.text("PatientName"));
        txt("txtClassification")->setText(rs.text("Classification"));
        QString admission = list->IDNUM();
        // The room is filled only when the admission validates; otherwise txtRoom stays empty.
        if (gPatientSearch && gPatientSearch->ValidateAdmission(admission))
            txt("txtRoom")->setText(gPatientSearch->Admission()->Room.RoomID);
    } else if (list->optPatientType(1)->isChecked()) {
        kind = Kind::Out;
        // The out-patient lookup takes only the hospital number. txtIDNum is then overwritten with
        // IdNumOPD, which later queries read as the admission number.
        Recordset rs = db().open(call(QStringLiteral("QEL..sp_QEL_GetPatientInfo"), {hospNum}));
        if (!headerFound(rs))
            return;
        classCode_ = rs.text("Code");
        txt("txtName")->setText(rs.text("Name"));
        txt("txtIDNum")->setText(rs.text("IdNumOPD"));
        txt("txtClassification")->setText(rs.text("Classification"));
    } else if (list->optPatientType(2)->isChecked()) {
        // patientFound_ is cleared so that Form_Activate unloads the form again if it still
        // activates.
        MsgBox(QStringLiteral("You can anloy generate the report for patient's admitted."), Msg::OKOnly,
               QStringLiteral("Message"));
        patientFound_ = false;
        unload();
        return;
    } else {
        // ER visits have no counterpart of their own: nothing to compute over.
        MsgBox(QStringLiteral("The negotiated counterpart is computed for in-patients and out-patients only."),
               Msg::OKOnly, QStringLiteral("Message"));
        patientFound_ = false;
        unload();
        return;
    }

    // Each group gives a name, a tab index, an in-patient code, an out-patient code and an amount
    // box. Room and ER Fee have out-code 0, so for an out-patient they show 0.00 without a query.
    // CT Scan and Blood are not listed.
    static const Group groups[] = {
        {"Room", 0, 11, 0, "txtRmAmount"},         {"ER Fee", 4, 17, 0, "txtERAmount"},
        {"Procedures", 1, 14, 114, "txtProcAmount"}, {"Supplies", 2, 13, 113, "txtSpAmount"},
        {"Medicines", 3, 12, 112, "txtMedAmount"},   {"Lithotripsy", 6, 18, 118, "txtLithotripsyAmount"},
    };
    for (const Group& group : groups)
        LoadGroupAmount(group, kind);
    // Fractions must be in their boxes before ComputeCounterpart reads them.
    LoadClassFractions();
    ComputeCounterpart();
    // The earlier-entry check only warns; the computed figures stay on screen.
    CheckEnteredCounterpart();
}

void frmComputeNC::Form_Activate()
{
    // When Form_Load rejected the patient, activation unloads the form once more.
    if (!patientFound_)
        unload();
}

void frmComputeNC::LoadGroupAmount(const Group& group, Kind kind)
{
    // The code is chosen by patient kind. Example: an out-patient's Procedures uses 114; an
    // out-patient's Room has code 0 and gets 0.00.
    const int code = kind == Kind::In ? group.inCode : group.outCode;
    if (code == 0) {
        txt(group.amountBox)->setText(QStringLiteral("0.00"));
        return;
    }
    // The query is keyed by the admission box's current text, which for out-patients is the
    // IdNumOPD set in Form_Load.
    Recordset rs = db().open(call(QStringLiteral("QEL..sp_QEL_GetCoveredbyDiscount"),
                                  {txt("txtIDNum")->text().trimmed(), QString::number(code)}));
    showAmounts(group, rs);
}

void frmComputeNC::showAmounts(const Group& group, const Recordset& rs)
{
    // With no rows the amount is 0.00 and the tab's grid is not rebound.
    if (rs.eof()) {
        txt(group.amountBox)->setText(QStringLiteral("0.00"));
        return;
    }
    FlexGrid* grid = flgShowItems(group.grid);
    grid->bind(rs);
    Currency sum;
    QStringList unreadable;
    // Row 0 is the heading, and column 5 is Amount. Example: cells "100.00", "" and "abc" sum to
    // 100.00, and the warning lists "(empty), abc".
    for (int r = 1; r < grid->rows(); ++r) {
        const QString cell = grid->textMatrix(r, 5).trimmed();
        if (auto amount = Currency::parse(cell))
            sum += *amount;
        else
            unreadable << (cell.isEmpty() ? QStringLiteral("(empty)") : cell);
    }
    txt(group.amountBox)->setText(sum.toString());
    if (!unreadable.isEmpty())
        MsgBox(QStringLiteral("Some %1 items have an amount that is not a number (%2); they are counted 0.")
                   .arg(QLatin1String(group.name), unreadable.join(QStringLiteral(", "))),
               Msg::Exclamation, QStringLiteral("Message"));
}

// Neither loader is offered: CT scan and blood stay out of the counterpart.
void frmComputeNC::LoadCTScanAmount(Kind kind)
{
    const QString admission = txt("txtIDNum")->text().trimmed();
    const Group group{"CT Scan", 5, 15, 115, "txtCTScanAmount"};
    // The codes are fixed in the calls: in-patients use 15 with the QEL procedure, out-patients
    // use 115 with the Billing procedure. The Group is used only for its tab, name and amount box.
    showAmounts(group, db().open(kind == Kind::In
                                     ? call(QStringLiteral("qel..sp_QEL_GetCoveredByDiscount"), {admission, QStringLiteral("15")})
                                     : call(QStringLiteral("Billing..sp_Billing_Search_Covered_By_Discount_Details"),
                                            {admission, QStringLiteral("115")})));
}

void frmComputeNC::LoadBloodAmount(Kind kind)
{
    const QString admission = txt("txtIDNum")->text().trimmed();
    const Group group{"Blood", 7, 16, 116, "txtBloodAmt"};
    // The same split applies to blood: in-patients use 16, out-patients 116.
    showAmounts(group, db().open(kind == Kind::In
                                     ? call(QStringLiteral("qel..sp_QEL_GetCoveredByDiscount"), {admission, QStringLiteral("16")})
                                     : call(QStringLiteral("Billing..sp_Billing_Search_Covered_By_Discount_Details"),
                                            {admission, QStringLiteral("116")})));
}

void frmComputeNC::LoadClassFractions()
{
    // Fractions are looked up by the class code read from the patient info in Form_Load.
    Recordset rs = db().open(call(QStringLiteral("QEL..sp_QEL_GetDiscount"), {classCode_}));
    // On no row the fraction boxes keep their current text; empty ones read as a default Currency
    // in figure().
    if (rs.eof()) {
        // A stay whose patient's class has expired holds none.
        MsgBox(classCode_.trimmed().isEmpty()
                   ? QStringLiteral("The patient holds no class on this stay now; its counterparts are counted 0.")
                   : QStringLiteral("The class \"%1\" has no discount fractions; its counterparts are counted 0.")
                         .arg(classCode_.trimmed()),
               Msg::Exclamation, QStringLiteral("Message"));
        return;
    }
    // Each box takes the value of the named column. ER and Blood read the Procedures column, CT
    // Scan reads Supplies, and txtLithotripsyDiscount is not filled here.
    const std::pair<const char*, const char*> fills[] = {
        {"Room", "txtRmDiscount"},        {"Procedures", "txtERDiscount"},     {"Procedures", "txtProcDiscount"},
        {"Supplies", "txtSpDiscount"},    {"Medicines", "txtMedDiscount"},     {"Supplies", "txtCtScanDiscount"},
        {"Procedures", "txtBloodDiscount"},
    };
    for (const auto& [column, box] : fills)
        txt(box)->setText(rs.currency(QLatin1String(column)).toString());
}

void frmComputeNC::ComputeCounterpart()
{
    // Columns are amount, fraction, counterpart and bill. ER has no bill entry, so the bill loop
    // below skips it and txtERBill is left untouched.
    const char* const main[][4] = {
        {"txtRmAmount", "txtRmDiscount", "txtRmNC", "txtRmBill"},
        {"txtERAmount", "txtERDiscount", "txtERNC", nullptr},
        {"txtProcAmount", "txtProcDiscount", "txtProcNC", "txtProcBill"},
        {"txtSpAmount", "txtSpDiscount", "txtSpNC", "txtSpBill"},
        {"txtMedAmount", "txtMedDiscount", "txtMedNC", "txtMedBill"},
    };
    // Each counterpart is derived by clsQEL from the row's amount and fraction as they are read
    // back from the boxes.
    for (const auto& r : main)
        txt(r[2])->setText(clsQEL::NegotiatedCounterpart(figure(r[0]), figure(r[1])).toString());
    // CT scan and blood counterparts are fixed values, and lithotripsy's comes from clsQEL with no
    // inputs.
    txt("txtCTScanNC")->setText(QStringLiteral("0.0"));
    txt("txtBloodNC")->setText(QStringLiteral("0.00"));
    txt("txtLithotripsyNC")->setText(clsQEL::LithotripsyCounterpart().toString());

    // Bills run after every counterpart is written, because Bill reads each counterpart back from
    // its box.
    for (const auto& r : main)
        if (r[3])
            txt(r[3])->setText(clsQEL::Bill(figure(r[0]), figure(r[2])).toString());
    txt("txtCTScanBill")->setText(clsQEL::Bill(figure("txtCTScanAmount"), figure("txtCTScanNC")).toString());
    txt("txtBloodBill")->setText(clsQEL::Bill(figure("txtBloodAmt"), figure("txtBloodNC")).toString());
    txt("txtLithotripsyBill")->setText(clsQEL::Bill(figure("txtLithotripsyAmount"), figure("txtLithotripsyNC")).toString());
    // The check is on the exact text "0.00", as written when no code or no rows apply; the
    // lithotripsy bill then shows "0".
    if (txt("txtLithotripsyAmount")->text() == QLatin1String("0.00"))
        txt("txtLithotripsyBill")->setText(QStringLiteral("0"));

    // Column 0 totals amounts, 1 counterparts and 2 bills over Room, Procedures, Supplies,
    // Medicines, CT Scan and Blood; ER Fee and Lithotripsy are not included.
    auto total = [&](int column) {
        const char* const rows[][4] = {
            {"txtRmAmount", "txtRmNC", "txtRmBill"},     {"txtProcAmount", "txtProcNC", "txtProcBill"},
            {"txtSpAmount", "txtSpNC", "txtSpBill"},     {"txtMedAmount", "txtMedNC", "txtMedBill"},
            {"txtCTScanAmount", "txtCTScanNC", "txtCTScanBill"}, {"txtBloodAmt", "txtBloodNC", "txtBloodBill"},
        };
        return clsQEL::TotalHospitalBill(figure(rows[0][column]), figure(rows[1][column]), figure(rows[2][column]),
                                         figure(rows[3][column]), figure(rows[4][column]), figure(rows[5][column]))
            .toString();
    };
    // Each total reads a separate set of boxes, so the three can be written in any order.
    txt("txtTotalHospBill")->setText(total(2));
    txt("txtTBill")->setText(total(0));
    txt("txtTotalNC")->setText(total(1));
}

void frmComputeNC::CheckEnteredCounterpart()
{
    // A parameterized lookup by admission and hospital number; any matching row only triggers a
    // warning.
    Recordset rs = db().open(sql(QStringLiteral("Select * from QEL..tbQELPatientMonitoring where IdNum = ? and HospNum = ?"),
                                 {txt("txtIDNum")->text().trimmed(), txt("txtHospNo")->text().trimmed()}));
    if (!rs.eof())
        MsgBox(QStringLiteral("You Have Already Entered NC for this Patient"));
}

void frmComputeNC::PrintCounterpartNotice()
{
    // The window is hidden before the report opens. The report gets the hospital number, the
    // admission number, a fixed string and the current client address.
    window()->hide();
    OpenReport(AppPath() + QStringLiteral("\\Reports\\NoticeOfCounterpart.RPT"),
               {txt("txtHospNo")->text().trimmed(), txt("txtIDNum")->text().trimmed(), QStringLiteral("QUELCARES"),
                ClientTexts::current().address});
    ShowReport(false, QString(), false);
}
