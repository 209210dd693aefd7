/*
 * Builds and runs the monthly-expenses panel: four framed groups of tick-and-amount rows, a
 * health-insurance box, a specify text and a read-only total, saved as one record per hospital
 * number. The items() table drives everything: each row's group and index name its controls and
 * pick its variable slot, its column is read on load and its position places it in the save call.
 * Ticking a row enables its amount box, and edits, Enter, focus loss and unticks recompute the
 * total. Save checks every amount through AmountsFit before one transaction calls the stored
 * procedure; LoadMonthlyExpenses fills the variables and Set_AssesmentTool_Expenses shows them.
 */
#include "ctlATExpenses.h"

#include "frmAssesmentTool.h"

#include "platform/db/AmountLimit.h"
#include "platform/db/Connection.h"
#include "platform/db/Workstation.h"
#include "platform/ui/Form.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Twips.h"
#include "shell/Globals.h"
#include "shell/TextHelpers.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>

namespace {

// Ties a Group value, by its place in kGroups, to the names of its controls and the fraATExpense
// frame it stands in.
struct GroupInfo {
    const char* base;  // control names: "chk" + base + "(i)", "txt" + base + "(i)"
    int frame;         // fraATExpense(frame)
};

// Indexed by Group, so its order must stay Light, Fuel, Water, Others; frames 3 and 5 hold the
// health insurance and the total, built in the constructor.
const GroupInfo kGroups[] = {{"ATLight", 0}, {"ATFuel", 1}, {"ATWater", 2}, {"ATOThersExpenses", 4}};

// The "Others (Specify)" item of the other expenditures opens the specify box.
constexpr int kSpecifyIndex = 9;
// Save-statement positions are one-based like Item::position: 1 is the hospital number, 2 to 14
// the light, fuel and water items, 15 the health insurance, 16 to 25 the other expenditures, 26
// the specify text and 27 the total, so position p fills slot p - 1 of the kValues slots.
constexpr int kHealthInsurancePosition = 15;
constexpr int kSpecifyPosition = 26;
constexpr int kTotalPosition = 27;
constexpr int kValues = 27;
// The amounts stand clear of the widest caption.
constexpr int kAmountX = 2400;

int px(int twips) { return Twips::toPixels(twips); }

QRect at(int x, int y, int w, int h) { return {px(x), px(y), px(w), px(h)}; }

} // namespace

// The panel's controls stand from its construction on: one walk of the panel
// finds them all. Naming one that is not there is the panel's own mistake.
template<class T>
T* ctlATExpenses::child(const QString& name) const
{
    // Looks the name up in the cached index first; on a miss the index is rebuilt from the panel's
    // widgets once and searched again, and a name still missing or of another type throws
    // FormError.
    QObject* found = controls_.find(name);
    if (!found) {
        controls_.rebuild(this, ControlIndex::Widgets);
        found = controls_.find(name);
    }
    if (T* typed = qobject_cast<T*>(found))
        return typed;
    throw FormError(QStringLiteral("ctlATExpenses has no control named %1").arg(name).toStdString());
}

// Its order is the item number used throughout (0 to 22), and each group's indexes run from 0
// without gaps, matching the sizes of the four variable arrays that amount() indexes.
const std::array<ctlATExpenses::Item, 23>& ctlATExpenses::items()
{
    static const std::array<Item, 23> table = {{
        {Light, 0, "Electric", "Electric", 2},
        {Light, 1, "Candle", "Candle", 3},
        {Light, 2, "Kerosene", "Kerosine", 4},
        {Light, 3, "Others", "OtherLight", 5},
        {Fuel, 0, "Gas", "Gas", 6},
        {Fuel, 1, "Firewood", "Firewood", 7},
        {Fuel, 2, "Charcoal", "Charcoal", 8},
        {Fuel, 3, "Others", "OtherFuel", 9},
        {Water, 0, "Artesian Well", "ArtesianWell", 10},
        {Water, 1, "Com Water System", "WaterPublic", 11},
        {Water, 2, "Water District", "WaterDistrict", 12},
        {Water, 3, "Delivery", "Delivery", 13},
        {Water, 4, "Others", "OtherWater", 14},
        {Others, 0, "House and Lot", "Rent", 16},
        {Others, 1, "Food and Water", "Food", 17},
        {Others, 2, "Education", "TuitionFee", 18},
        {Others, 3, "Clothing", "Clothing", 19},
        {Others, 4, "Transportation", "TranspoAllowance", 20},
        {Others, 5, "Communication", "Communication", 21},
        {Others, 6, "House Help", "Househelp", 22},
        {Others, 7, "Medical Expenses", "MedicalExpenditure", 23},
        {Others, 8, "Insurance Premium", "InsurancePremium", 24},
        {Others, 9, "Others (Specify)", "OtherAmount", 25},
    }};
    return table;
}

// Linear search; -1 when the group has no such row, for instance Light 5, which ClearAll and
// Set_AssesmentTool_Expenses skip since they try indexes 0 to 9 in every group.
int ctlATExpenses::itemOf(Group group, int index)
{
    const auto& all = items();
    for (int i = 0; i < int(all.size()); ++i) {
        if (all[i].group == group && all[i].index == index)
            return i;
    }
    return -1;
}

// Returns a reference into the group's array, so writing through it changes what
// Set_AssesmentTool_Expenses shows; Others leaves the switch and falls to dblATOThersExpenses.
Currency& ctlATExpenses::amount(int item)
{
    const Item& it = items()[item];
    switch (it.group) {
    case Light: return dblATLight[it.index];
    case Fuel: return dblATFuel[it.index];
    case Water: return dblATWater[it.index];
    case Others: break;
    }
    return dblATOThersExpenses[it.index];
}

// ---- layout -----------------------------------------------------------------------

ctlATExpenses::ctlATExpenses(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(px(17265), px(5460));
    // Frame captions in bold; what the frames hold keeps the plain font.
    setStyleSheet(QStringLiteral("QGroupBox { font-weight: bold; }"));
    auto* outer = named<QFrame>(QStringLiteral("fraATExpenses"), this);
    outer->setFrameShape(QFrame::NoFrame);
    outer->setGeometry(at(120, 0, 17145, 5460));

    // buildFrame finds fraATExpenses by name, so the outer frame must exist before these calls.
    buildFrame(Light, "Light Source", 0, 120, 4335, 2415);
    buildFrame(Fuel, "Fuel Source", 0, 2760, 4335, 2415);
    buildFrame(Water, "Water Source", 4440, 120, 4335, 2775);
    buildFrame(Others, "Other Expenditures", 8880, 120, 4335, 5175);

    auto* health = named<QGroupBox>(Form::indexedName(QStringLiteral("fraATExpense"), 3), outer);
    health->setTitle(QStringLiteral("Health Insurance"));
    health->setGeometry(at(4440, 3120, 4335, 855));
    auto* insurance = named<QLineEdit>(QStringLiteral("txtATHealthInsurance"), health);
    insurance->setGeometry(at(240, 360, 3855, 300));

    auto* totalFrame = named<QGroupBox>(Form::indexedName(QStringLiteral("fraATExpense"), 5), outer);
    totalFrame->setTitle(QStringLiteral("Total Monthly Expenditure"));
    totalFrame->setGeometry(at(13320, 1920, 3735, 1695));
    auto* total = named<QLineEdit>(QStringLiteral("txtATTotalExpense"), totalFrame);
    total->setReadOnly(true);
    total->setAlignment(Qt::AlignCenter);
    QFont big = font();
    big.setBold(true);
    big.setPointSize(18);
    total->setFont(big);
    total->setGeometry(at(120, 360, 3495, 540));
    auto* buttons = new QFrame(totalFrame);
    buttons->setFrameShape(QFrame::NoFrame);
    buttons->setGeometry(at(120, 1080, 3495, 480));
    const struct {
        int index;
        const char* caption;
        int x;
    } commands[] = {{2, "Clear All", 0}, {0, "Save", 1200}, {1, "Cancel", 2400}};
    for (const auto& c : commands) {
        auto* b = named<QPushButton>(Form::indexedName(QStringLiteral("cmdATExpenses"), c.index),
                                     QLatin1String(c.caption), buttons);
        b->setGeometry(at(c.x, 0, 1095, 375));
        const int index = c.index;
        on(b, &QPushButton::clicked, [this, index] { cmdATExpenses_Click(qint16(index)); });
    }
    // Cancel is built but hidden, and index 1 does nothing in cmdATExpenses_Click.
    child<QPushButton>(Form::indexedName(QStringLiteral("cmdATExpenses"), 1))->setVisible(false);
}

void ctlATExpenses::buildFrame(Group group, const char* caption, int x, int y, int w, int h)
{
    const GroupInfo& g = kGroups[group];
    auto* outer = findChild<QFrame*>(QStringLiteral("fraATExpenses"));
    auto* frame = named<QGroupBox>(Form::indexedName(QStringLiteral("fraATExpense"), g.frame), outer);
    frame->setTitle(QLatin1String(caption));
    frame->setGeometry(at(x, y, w, h));
    auto* particulars = new QLabel(QStringLiteral("Particulars"), frame);
    particulars->setGeometry(at(240, 360, 1815, 300));
    auto* cost = new QLabel(QStringLiteral("Est. Cost/Month"), frame);
    cost->setAlignment(Qt::AlignCenter);
    cost->setGeometry(at(kAmountX, 360, 1700, 300));

    const QString base = QLatin1String(g.base);
    for (int item = 0; item < int(items().size()); ++item) {
        const Item& it = items()[item];
        if (it.group != group)
            continue;
        // Rows are 360 twips apart from 720 down: index 3 stands at 720 + 1080 = 1800.
        const int rowY = 720 + 360 * it.index;
        auto* check = named<QCheckBox>(Form::indexedName(QStringLiteral("chk") + base, it.index),
                                       QLatin1String(it.caption), frame);
        // Under "Particulars", so that the widest caption ends clear of the amounts.
        check->setGeometry(at(240, rowY, kAmountX - 240, 375));
        // Only Others index 9 has the specify text; its amount box drops one row, from 3960 to
        // 4320, level with the text's top.
        const bool specify = group == Others && it.index == kSpecifyIndex;
        if (specify) {
            // The specify text stands beside the amount, one row below the tick.
            auto* text = named<QPlainTextEdit>(QStringLiteral("txtATOThersSpecExpenses"), frame);
            text->setGeometry(at(600, rowY + 360, 1575, 705));
            text->setEnabled(false);
        }
        auto* box = named<QLineEdit>(Form::indexedName(QStringLiteral("txt") + base, it.index), frame);
        box->setGeometry(at(kAmountX, specify ? rowY + 360 : rowY, 1700, 300));
        // Amount boxes start disabled; check_Click enables one when its row is ticked.
        box->setEnabled(false);

        on(check, &QCheckBox::toggled, [this, item] { check_Click(item); });
        // A key that types a character on a tick box is taken: it recomputes the total and moves
        // the focus on; keys without text are not handled here.
        onEvent<QKeyEvent>(check, QEvent::KeyPress, [this](QKeyEvent* e) {
            if (e->text().isEmpty())
                return false;
            RecomputeAndTab();
            return true;
        });
        on(box, &QLineEdit::textChanged, [this, item] { amount_Change(item); });
        // Enter recomputes and moves on only when the box holds an amount; otherwise IsAmount has
        // said so and put the focus back on the box. Enter is taken either way.
        onEvent<QKeyEvent>(box, QEvent::KeyPress, [this, item](QKeyEvent* e) {
            if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter)
                return false;
            if (IsAmount(item))
                RecomputeAndTab();
            return true;
        });
        // Leaving a box recomputes without moving the focus; an unreadable amount leaves the total
        // empty.
        onEvent(box, QEvent::FocusOut, [this] { ComputeTotalExpense(13); });
    }
}

QCheckBox* ctlATExpenses::checkBox(int item) const
{
    const Item& it = items()[item];
    return child<QCheckBox>(Form::indexedName(QStringLiteral("chk") + QLatin1String(kGroups[it.group].base),
                                                      it.index));
}

QLineEdit* ctlATExpenses::amountBox(int item) const
{
    const Item& it = items()[item];
    return child<QLineEdit>(Form::indexedName(QStringLiteral("txt") + QLatin1String(kGroups[it.group].base),
                                                      it.index));
}

QLineEdit* ctlATExpenses::box(const char* name) const
{
    return child<QLineEdit>(QLatin1String(name));
}

// ---- what the user does ---------------------------------------------------------

void ctlATExpenses::check_Click(int item)
{
    const Item& it = items()[item];
    QLineEdit* amountBox = this->amountBox(item);
    auto* specify = child<QPlainTextEdit>(QStringLiteral("txtATOThersSpecExpenses"));
    const bool isSpecify = it.group == Others && it.index == kSpecifyIndex;
    if (checkBox(item)->isChecked()) {
        amountBox->setEnabled(true);
        if (isSpecify)
            specify->setEnabled(true);
        return;
    }
    // Clearing the box fires amount_Change with an empty text, which recomputes for every group
    // but Light; Light recomputes here instead, without the focus move the others get below.
    amountBox->setEnabled(false);
    amountBox->clear();
    if (it.group == Light) {
        ComputeTotalExpense(13);
        return;
    }
    RecomputeAndTab();
    // The specify text is emptied only for Others index 9, after the recompute.
    if (isSpecify) {
        specify->setEnabled(false);
        specify->clear();
    }
}

void ctlATExpenses::amount_Change(int item)
{
    QLineEdit* box = amountBox(item);
    const QString text = box->text();
    // Text the workstation reads as numeric is kept without recomputing; the total follows on
    // Enter or on leaving the box.
    if (Workstation::current().isNumeric(text))
        return;
    if (!text.isEmpty()) {
        // Emptying the box comes back here with the empty text.
        box->clear();
        return;
    }
    // An emptied Light box recomputes on focus loss or when check_Click unticks it.
    if (items()[item].group != Light)
        ComputeTotalExpense(13);
}

// Names an item for messages, e.g. item 9 gives "Water Source: Com Water System"; frames is
// indexed by Group.
QString ctlATExpenses::itemName(int item)
{
    const Item& it = items()[item];
    static const char* const frames[] = {"Light Source", "Fuel Source", "Water Source", "Other Expenditures"};
    return QStringLiteral("%1: %2").arg(QLatin1String(frames[it.group]), QLatin1String(it.caption));
}

void ctlATExpenses::refuse(int item, const QString& message)
{
    // refusing_ stays true while the message is up, so an IsAmount reached meanwhile accepts
    // rather than stacking a second message.
    refusing_ = true;
    QLineEdit* box = amountBox(item);
    // The box is shown: the tab it stands on comes to the front.
    for (QWidget* w = box; w; w = w->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
        if (auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr)
            tabs->setCurrentWidget(w);
    }
    MsgBox(message, Msg::Information);
    box->setFocus();
    box->selectAll();
    refusing_ = false;
}

bool ctlATExpenses::IsAmount(int item, const QString& after)
{
    const QString text = amountBox(item)->text();
    // Read as the total and the save read it: "1500,50" would otherwise count as 150050.
    if (text.trimmed().isEmpty() || Workstation::current().isAmount(text) || refusing_)
        return true;
    refuse(item, QStringLiteral("Please Enter Numeric Values in \"%1\" (it holds \"%2\").%3").arg(itemName(item), text, after));
    return false;
}

void ctlATExpenses::RecomputeAndTab()
{
    ComputeTotalExpense(13);
    focusNextChild();
}

void ctlATExpenses::ComputeTotalExpense(int KeyAscii)
{
    // Only 13 (Enter) computes; every call in this panel passes 13.
    if (KeyAscii != 13)
        return;
    // Blank boxes add zero: 1500 and 250.5 with the rest blank sum to 1750.5, shown with two
    // decimals and " Php".
    Currency sum;
    for (int item = 0; item < int(items().size()); ++item) {
        const QString text = amountBox(item)->text();
        const std::optional<Currency> amount = Currency::parse(text);
        // No total rather than a wrong one; Enter and Save say which box it is.
        if (!amount && !text.trimmed().isEmpty()) {
            box("txtATTotalExpense")->clear();
            return;
        }
        sum += amount.value_or(Currency());
    }
    box("txtATTotalExpense")->setText(Workstation::current().formatNumber(sum, QStringLiteral("0.00"))
                                      + QStringLiteral(" Php"));
}

// ---- save, clear, show -----------------------------------------------------------

void ctlATExpenses::SaveMonthlyExpenses()
{
    // The hospital number fills slot 0, position 1.
    QVariantList values(kValues);
    values[0] = strATHospnum;
    for (int item = 0; item < int(items().size()); ++item) {
        // Each box's text goes into its variable first, so the variables match what is saved; the
        // total is saved as its displayed text, suffix included.
        amount(item) = ToCurrency(amountBox(item)->text());
        values[items()[item].position - 1] = amount(item).toString();
    }
    values[kHealthInsurancePosition - 1] = box("txtATHealthInsurance")->text();
    values[kSpecifyPosition - 1] = child<QPlainTextEdit>(QStringLiteral("txtATOThersSpecExpenses"))->toPlainText();
    values[kTotalPosition - 1] = box("txtATTotalExpense")->text();
    db().execute(call(QStringLiteral("QEL..sp_QEL_SaveMonthlyExpenses"), values));
}

bool ctlATExpenses::AmountsFit()
{
    // Beyond money an amount reads as 0: it would be stored so.
    const AmountLimit money = AmountLimit::money();
    // Stops at the first box that is unreadable or beyond the money range, once refuse has shown
    // it; the unreadable case's message ends with " Nothing was saved.".
    for (int item = 0; item < int(items().size()); ++item) {
        if (!IsAmount(item, QStringLiteral(" Nothing was saved.")))
            return false;
        const QString text = amountBox(item)->text();
        if (!money.holds(text)) {
            refuse(item, money.refusal(itemName(item), text));
            return false;
        }
    }
    return true;
}

void ctlATExpenses::AT_Main_Save()
{
    // The total is recomputed first so the saved text matches the amounts.
    ComputeTotalExpense(13);
    SaveMonthlyExpenses();
}

void ctlATExpenses::cmdATExpenses_Click(qint16 Index)
{
    if (Index == 2) {
        ClearAll();
        return;
    }
    // Any index other than 0 and 2 returns, as does a Save with an amount AmountsFit refuses.
    if (Index != 0 || !AmountsFit())
        return;
    {
        // The save runs inside one transaction, committed only after AT_Main_Save returns.
        Transaction transaction(db());
        AT_Main_Save();
        transaction.commit();
    }
    // The tool's blnSaveMsg suppresses this message.
    if (!forms().get<frmAssesmentTool>()->blnSaveMsg)
        MsgBox(QStringLiteral("Data successfully saved!"), Msg::Information);
}

void ctlATExpenses::ClearAll()
{
    for (int index = 0; index < 10; ++index) {
        for (Group group : {Light, Fuel, Water, Others}) {
            const int item = itemOf(group, index);
            if (item < 0)
                continue;
            // Unticking fires check_Click, which recomputes and writes a zero total; the total is
            // cleared last so it ends empty.
            amountBox(item)->clear();
            checkBox(item)->setChecked(false);
        }
    }
    child<QPlainTextEdit>(QStringLiteral("txtATOThersSpecExpenses"))->clear();
    box("txtATHealthInsurance")->clear();
    box("txtATTotalExpense")->clear();
}

void ctlATExpenses::Set_AssesmentTool_Expenses()
{
    const auto plain = [](Currency c) { return c.toString(); };
    for (int item = 0; item < int(items().size()); ++item) {
        // The health insurance is set once, on reaching the first Other Expenditures item.
        if (items()[item].group == Others && items()[item].index == 0)
            box("txtATHealthInsurance")->setText(strATHealthInsurance);
        // Setting the text fires amount_Change; the box stays disabled until its row is ticked
        // below.
        amountBox(item)->setText(plain(amount(item)));
    }
    child<QPlainTextEdit>(QStringLiteral("txtATOThersSpecExpenses"))->setPlainText(strATOThersSpecExpenses);
    for (int index = 0; index < 10; ++index) {
        for (Group group : {Light, Fuel, Water, Others}) {
            const int item = itemOf(group, index);
            // Only nonzero amounts are ticked, which through check_Click enables their boxes; zero
            // rows stay unticked.
            if (item >= 0 && !ToCurrency(amountBox(item)->text()).isZero())
                checkBox(item)->setChecked(true);
        }
    }
    // The stored total keeps its cents.
    const std::optional<Currency> total = Currency::parse(strATTotalExpense);
    // An empty total stays empty, a readable one is shown with two decimals and " Php", and
    // anything else is shown as stored.
    if (strATTotalExpense.isEmpty())
        box("txtATTotalExpense")->clear();
    else if (total)
        box("txtATTotalExpense")->setText(Workstation::current().formatNumber(*total, QStringLiteral("0.00"))
                                          + QStringLiteral(" Php"));
    else
        box("txtATTotalExpense")->setText(strATTotalExpense);
}

void LoadMonthlyExpenses(ctlATExpenses* panel, const QString& hospNum)
{
    Recordset rs = db().open(sql(QStringLiteral("Select * From QEL..tbQELMonthlyExpenses Where HospNum = ?"), {hospNum}));
    // With no record the variables keep whatever they held, and those are what gets shown.
    if (!rs.eof()) {
        const auto& items = ctlATExpenses::items();
        for (int item = 0; item < int(items.size()); ++item)
            panel->amount(item) = rs.currency(QLatin1String(items[item].column));
        panel->strATHealthInsurance = rs.text(QStringLiteral("Insurance"));
        panel->strATOThersSpecExpenses = rs.text(QStringLiteral("Other"));
        panel->strATTotalExpense = rs.text(QStringLiteral("TotalMonthlyExpenditure"));
    }
    panel->Set_AssesmentTool_Expenses();
}
