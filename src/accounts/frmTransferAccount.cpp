/*
 * Splits one patient visit's bill between a primary account and up to five partition accounts,
 * then saves the split. setupUi builds six slots, each with an account, three amount boxes and a
 * doctors' fee grid. The primary slot (3 in the save order) sits in its own frame, and slots 0, 1,
 * 2, 4 and 5 each get a tab. Form_Load reads the visit, any saved partitions and the doctors'
 * fees, then gives the primary whatever the partitions leave of the bill. Add and Remove move fee
 * lines between the primary grid and one partition's grid, and OK validates, then saves everything
 * in one transaction.
 */
#include "frmTransferAccount.h"

#include "PartitionAmounts.h"

#include "platform/db/AmountLimit.h"
#include "platform/db/Workstation.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "shell/Globals.h"
#include "shell/Lookups.h"
#include "shell/TextHelpers.h"
#include "shell/clsPatients.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace PartitionAmounts;

namespace {

// Title passed to the information boxes that use it; the other message boxes pass their own title
// or none.
const QString kMessage = QStringLiteral("Message");

// The designed header of the doctors' fee grids; the blanks set the widths.
// Both grids side by side keep within the desktop; a longer name widens its column.
const QString kPrimaryFormat =
    QStringLiteral("|Code        |Description                                 |Amount      |");
const QString kPartitionFormat =
    QStringLiteral("|Code        |Description                                 |Amount      |");

// Grid columns.
enum { ColCode = 1, ColDescription = 2, ColAmount = 3, ColCarried = 4 };

// The tab of SSTab1 that holds a partition.
int tabOf(int p)
{
    // Slot 3 is the primary and has no tab, so the slots after it shift down by one: tabOf(2) is
    // 2, tabOf(4) is 3 and tabOf(5) is 4.
    return p < 3 ? p : p - 1;
}

QString ordinal(int p)
{
    // Indexed by slot, not by tab; the entry at 3 stands for the primary slot, which callers name
    // separately.
    static const char* const names[] = {"1st", "2nd", "3rd", "", "4th", "5th"};
    return QString::fromLatin1(names[p]);
}

// The slots as the save sends them: the primary first, then the partitions.
const QList<int> kSaveOrder{3, 0, 1, 2, 4, 5};

// Sets the grid's format, then its header texts and widths from the same string. Splitting on the
// bars also yields an empty text before the first bar and after the last. Column 0 gets a fixed
// 240, and the last column, which has no caption, gets the 600 minimum. A 12-character caption
// gets 12 × 105 = 1260.
void applyFormat(FlexGrid* grid, const QString& format)
{
    grid->setFormatString(format);
    const QStringList captions = format.split(QLatin1Char('|'));
    for (int c = 0; c < captions.size(); ++c) {
        grid->horizontalHeaderItem(c)->setText(captions[c].trimmed());
        // A caption's run of blanks is the column's room: about 105 twips a character.
        grid->setColWidth(c, c == 0 ? 240 : std::max(600, static_cast<int>(captions[c].size()) * 105));
    }
    // Leaves a header row and one blank data row; Add, Remove and targetRow treat row 1 as the
    // first data row and a two-row grid as holding a single line.
    grid->setRows(2);
}

} // namespace

// The five partition slots in tab order, leaving out the primary; loops over partitions() skip the
// primary, while loops from 0 to 5 include it.
const QList<int>& frmTransferAccount::partitions()
{
    static const QList<int> order{0, 1, 2, 4, 5};
    return order;
}

// Looks up one slot's line edit by the name its builder gave it plus the slot index.
QLineEdit* frmTransferAccount::box(const char* name, int index)
{
    return control<QLineEdit>(QString::fromLatin1(name), index);
}

QLineEdit* frmTransferAccount::box(const char* name)
{
    return control<QLineEdit>(QString::fromLatin1(name));
}

FlexGrid* frmTransferAccount::grdDoctor(int index)
{
    return control<FlexGrid>(QStringLiteral("grdDoctor"), index);
}

QPushButton* frmTransferAccount::button(const char* name, int index)
{
    return control<QPushButton>(QString::fromLatin1(name), index);
}

// ---- Layout ------------------------------------------------------------------

void frmTransferAccount::setupUi(QWidget* window)
{
    setCaption(QStringLiteral(" "));
    // Only a title bar is asked for, with no close button, so the window is left through OK,
    // Cancel, Reset or Escape.
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* heading = named<QLabel>(QStringLiteral("lblHeading"), QStringLiteral("Multiple Company"));
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.5);
    heading->setFont(headingFont);

    // The primary slot is built with primary set, which makes its hospital share read-only and
    // picks the primary grid format.
    auto* primary = named<QGroupBox>(QStringLiteral("fraPrimary"),
                                     QStringLiteral("Primary Account (Unpartitioned Account)"));
    (new QVBoxLayout(primary))->addWidget(buildSlot(kPrimary, true));

    auto* tabs = named<QTabWidget>(QStringLiteral("SSTab1"));
    // Tabs are added in partitions() order, which is the mapping tabOf assumes.
    for (int p : partitions())
        tabs->addTab(buildSlot(p, false), ordinal(p) + QStringLiteral(" Partition"));

    auto* middle = new QHBoxLayout;
    middle->addWidget(primary, 1);
    middle->addWidget(buildMoveButtons());
    middle->addWidget(tabs, 1);

    auto* cmdAccountOK = named<QPushButton>(QStringLiteral("cmdAccountOK"), QStringLiteral("&OK"));
    auto* cmdAccountCancel = named<QPushButton>(QStringLiteral("cmdAccountCancel"), QStringLiteral("&Cancel"));
    // Hidden here; ToggleUserSettings shows it only for users whose settings allow a reset.
    auto* vkResetPartation = named<QPushButton>(QStringLiteral("vkResetPartation"), QStringLiteral("Reset Partition"));
    QPalette red = vkResetPartation->palette();
    red.setColor(QPalette::ButtonText, Qt::red);
    vkResetPartation->setPalette(red);
    vkResetPartation->setVisible(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(vkResetPartation);
    buttons->addStretch(1);
    buttons->addWidget(cmdAccountOK);
    buttons->addWidget(cmdAccountCancel);

    auto* layout = new QVBoxLayout(window);
    layout->addWidget(heading);
    layout->addWidget(buildHeader());
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);
    window->resize(twips(15000), twips(8200));

    on(cmdAccountOK, &QPushButton::clicked, this, &frmTransferAccount::cmdAccountOK_Click);
    on(cmdAccountCancel, &QPushButton::clicked, this, &frmTransferAccount::cmdAccountCancel_Click);
    on(vkResetPartation, &QPushButton::clicked, this, &frmTransferAccount::vkResetPartation_Click);
    // All six slots get their validators, the primary slot included.
    for (int i = 0; i < 6; ++i)
        connectSlot(i);

    // The window sees every key before its controls.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Only widgets that exist at this point get the filter. A true return from windowKey
        // swallows the key before the control sees it.
        onEvent<QKeyEvent>(w, QEvent::KeyPress, [this, w](QKeyEvent* e) { return windowKey(w, e); });
    }
}

QWidget* frmTransferAccount::buildHeader()
{
    // Read-only boxes describing the visit. The patient's name is spread over three boxes that
    // share one name with indexes 0 to 2, and the account number spans three grid columns.
    auto* header = named<QWidget>(QStringLiteral("fraHeader"));
    auto* grid = new QGridLayout(header);
    grid->setContentsMargins(0, 0, 0, 0);
    struct Box {
        const char* name;
        int index;
        const char* label;
        int row, col, span;
    };
    const Box boxes[] = {
        {"txtPatientName", 0, "Last Name", 0, 0, 1},  {"txtPatientName", 1, "First Name", 0, 2, 1},
        {"txtPatientName", 2, "Middle Name", 0, 4, 1}, {"txtHospNum", -1, "Hosp. #", 0, 6, 1},
        {"txtIDNum", -1, "Adm. #", 0, 8, 1},           {"txtAccountNum", -1, "Account #", 1, 0, 3},
        {"txtAdmDate", -1, "Adm Date", 1, 4, 1},       {"txtDcrDate", -1, "Disch Date", 1, 6, 1},
        {"txtBillingDate", -1, "Billing Date", 1, 8, 1}, {"txtHospBill", -1, "Hosp. Bill", 2, 0, 1},
        {"txtProfFee", -1, "Prof Fee", 2, 2, 1},
    };
    for (const Box& b : boxes) {
        // Entries with index -1 are single controls named as written; the others get an indexed
        // name so box(name, index) can find them.
        const QString name = b.index < 0 ? QString::fromLatin1(b.name) : indexedName(QString::fromLatin1(b.name), b.index);
        auto* edit = named<QLineEdit>(name);
        edit->setReadOnly(true);
        grid->addWidget(new QLabel(QString::fromLatin1(b.label)), b.row, b.col);
        grid->addWidget(edit, b.row, b.col + 1, 1, b.span);
    }
    return header;
}

QWidget* frmTransferAccount::buildSlot(int index, bool primary)
{
    // Every control of a slot carries the slot index in its name, which is how box, button and
    // grdDoctor find it later.
    auto* slot = named<QWidget>(indexedName(QStringLiteral("fraSlot"), index));
    auto* grid = new QGridLayout(slot);
    auto* txtAccount = named<QLineEdit>(indexedName(QStringLiteral("txtAccount"), index));
    txtAccount->setMaxLength(15);  // an account code's length in billing
    auto* cmdBuild = named<QPushButton>(indexedName(QStringLiteral("cmdBuild"), index), QStringLiteral("..."));
    cmdBuild->setFixedWidth(twips(400));
    auto* txtCompany = named<QLineEdit>(indexedName(QStringLiteral("txtCompany"), index));
    txtCompany->setReadOnly(true);
    auto* txtHospital = named<QLineEdit>(indexedName(QStringLiteral("txtHospital"), index));
    // The primary's hospital share is computed as what the partitions leave, so only partitions
    // take typing here.
    txtHospital->setReadOnly(primary);
    auto* txtTotalPF = named<QLineEdit>(indexedName(QStringLiteral("txtTotalPF"), index));
    txtTotalPF->setReadOnly(true);
    auto* txtTotal = named<QLineEdit>(indexedName(QStringLiteral("txtTotal"), index));
    txtTotal->setReadOnly(true);
    for (QLineEdit* amount : {txtHospital, txtTotalPF, txtTotal})
        amount->setAlignment(Qt::AlignRight);
    auto* doctors = named<FlexGrid>(indexedName(QStringLiteral("grdDoctor"), index));
    doctors->setFixedCols(1);
    applyFormat(doctors, primary ? kPrimaryFormat : kPartitionFormat);

    auto* account = new QHBoxLayout;
    account->addWidget(txtAccount, 1);
    account->addWidget(cmdBuild);
    grid->addLayout(account, 0, 0, 1, 2);
    grid->addWidget(txtCompany, 0, 2, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Hosp. Bill")), 1, 0);
    grid->addWidget(txtHospital, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("PF")), 1, 2);
    grid->addWidget(txtTotalPF, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Total")), 1, 4);
    grid->addWidget(txtTotal, 1, 5);
    grid->addWidget(doctors, 2, 0, 1, 6);
    grid->setRowStretch(2, 1);
    return slot;
}

QWidget* frmTransferAccount::buildMoveButtons()
{
    auto* column = named<QWidget>(QStringLiteral("fraMoves"));
    auto* layout = new QVBoxLayout(column);
    layout->addStretch(1);
    for (int p : partitions()) {
        // One Add and one Remove button per partition, each bound to its slot number p rather than
        // to whichever tab is showing.
        auto* add = named<QPushButton>(indexedName(QStringLiteral("cmdAdd"), p), QStringLiteral("Add >>"));
        auto* remove = named<QPushButton>(indexedName(QStringLiteral("cmdRemove"), p), QStringLiteral("<<Remove"));
        add->setToolTip(ordinal(p) + QStringLiteral(" Partition"));
        remove->setToolTip(ordinal(p) + QStringLiteral(" Partition"));
        layout->addWidget(add);
        layout->addWidget(remove);
        layout->addSpacing(twips(120));
        on(add, &QPushButton::clicked, [this, p] {
            // If leaving a box was just refused, this click is the one that took focus away, so it
            // is dropped; clickRefused clears the flag, so only that one click is lost.
            if (!clickRefused())
                cmdAdd_Click(p);
        });
        on(remove, &QPushButton::clicked, [this, p] {
            if (!clickRefused())
                cmdRemove_Click(p);
        });
    }
    layout->addStretch(1);
    return column;
}

void frmTransferAccount::connectSlot(int index)
{
    QLineEdit* account = box("txtAccount", index);
    // The account and total validators can refuse and keep focus; the hospital validator never
    // refuses and only recomputes the totals.
    validateOnLeave(account, [this, index](bool& Cancel) { txtAccount_Validate(index, Cancel); });
    QLineEdit* hospital = box("txtHospital", index);
    validateOnLeave(hospital, [this, index](bool&) { txtHospital_Validate(index); });
    validateOnLeave(box("txtTotal", index), [this, index](bool& Cancel) { txtTotal_Validate(index, Cancel); });
    // Only digits and the decimal point are typed into a hospital share.
    onEvent<QKeyEvent>(hospital, QEvent::KeyPress, [](QKeyEvent* e) {
        const QString t = e->text();
        // Returns true, swallowing the key, only for a single printable character that is neither
        // a digit nor the point. Control characters such as Backspace, and keys with no text such
        // as arrows, still reach the box.
        return t.size() == 1 && t.at(0).unicode() >= 32 && t.at(0).unicode() != 127
               && !QStringLiteral("1234567890.").contains(t.at(0));
    });
}

// ---- Validation on leaving a box ---------------------------------------------

void frmTransferAccount::validateOnLeave(QLineEdit* target, std::function<void(bool&)> validate)
{
    onEvent<QFocusEvent>(target, QEvent::FocusOut, [this, target, validate](QFocusEvent* e) {
        // Losing focus to a popup or to another window, such as a message box, does not count as
        // leaving, and nothing is checked before the form has loaded.
        if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason || !isLoaded())
            return;
        // Cancel leaves without validating.
        if (QWidget* next = QApplication::focusWidget();
            next && next->objectName() == QLatin1String("cmdAccountCancel"))
            return;
        // Reset before each check so a stale refusal from another box cannot drop the next click;
        // a refusal sets it again and sends focus back to the box.
        refused_ = false;
        bool Cancel = false;
        validate(Cancel);
        if (Cancel) {
            refused_ = true;
            refocus(target);
        }
    });
}

bool frmTransferAccount::clickRefused()
{
    // Reads and clears refused_ in one step, so one refusal blocks at most one click.
    return std::exchange(refused_, false);
}

void frmTransferAccount::refocus(QLineEdit* target)
{
    // A zero-delay timer moves focus after the focus change in progress has finished. The
    // QPointers make the call do nothing if the box or the tab widget is gone by then.
    QPointer<QLineEdit> guard(target);
    QPointer<QTabWidget> tabs = control<QTabWidget>(QStringLiteral("SSTab1"));
    QTimer::singleShot(0, target, [guard, tabs] {
        // A box that is gone or disabled cannot take focus, so nothing is done.
        if (!guard || !guard->isEnabled())
            return;
        // A box on another partition's tab brings its tab forward first.
        if (tabs) {
            for (int t = 0; t < tabs->count(); ++t) {
                if (tabs->widget(t)->isAncestorOf(guard))
                    tabs->setCurrentIndex(t);
            }
        }
        guard->setFocus(Qt::OtherFocusReason);
    });
}

bool frmTransferAccount::windowKey(QObject* target, QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        guarded([this] { unload(); });
        return true;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter and Return act as Tab on any widget that is not a button, so focus moves on and
        // fires the left box's validator; on a button they are swallowed and do nothing.
        if (auto* w = qobject_cast<QWidget*>(target); w && !qobject_cast<QPushButton*>(w)) {
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QApplication::sendEvent(w, &tab);
        }
        return true;
    }
    const QString text = e->text();
    if (text == QLatin1String("'"))
        return true;
    // A lower-case letter typed into an editable line edit is re-sent in upper case and the
    // original swallowed. The re-sent event passes this filter again but no longer matches, so it
    // reaches the box in upper case.
    if (text.size() == 1 && text.at(0).isLower()) {
        if (auto* edit = qobject_cast<QLineEdit*>(target); edit && !edit->isReadOnly()) {
            // The box's own key filter sees the upper-case letter, so a share
            // takes no letter of either case.
            QKeyEvent upper(QEvent::KeyPress, e->key(), e->modifiers(), text.toUpper(), e->isAutoRepeat(),
                            static_cast<quint16>(e->count()));
            QApplication::sendEvent(edit, &upper);
            return true;
        }
    }
    return false;
}

void frmTransferAccount::writeRemark(const QString& remark)
{
    // Logs a remark under the current employee's code; opening, closing and each button press are
    // recorded.
    gPatients->Update_LogFile(gEmployeeCode, remark);
}

// ---- Loading -----------------------------------------------------------------

void frmTransferAccount::Form_Load()
{
    // Order matters: the visit and its bill texts load first, since bill() and fees() read them.
    // The user's reset right, the saved partitions and the doctors' fees follow. The primary's
    // amounts are computed last from the partitions' boxes.
    writeRemark(QStringLiteral("Open Partition Account;"));
    // Makes the first account check search all companies without a filter; txtAccount_Validate
    // clears the flag after one search.
    gSearchAllCompanies = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor restores the cursor however Form_Load ends, including through an exception.
    struct Pointer {
        ~Pointer() { QApplication::restoreOverrideCursor(); }
    } pointer;
    control<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(0);
    box("txtIDNum")->setText(AdmissionNumber);
    // Cleared before OpenAdmission, which sets them only when the visit opens.
    billText_.clear();
    feeText_.clear();
    OpenAdmission();
    ToggleUserSettings(gCurrentUser->employeecode(), QStringLiteral("2"));
    LoadSavedPartitions();
    LoadDoctorFees();

    Currency totals, hospital, pf;
    for (int p : partitions()) {
        totals += shownAmount(box("txtTotal", p)->text());
        hospital += shownAmount(box("txtHospital", p)->text());
        pf += shownAmount(box("txtTotalPF", p)->text());
    }
    // The primary takes what the partitions leave: with a bill of 10,000.00, fees of 3,000.00 and
    // partition totals of 4,000.00, its Total shows 9,000.00.
    box("txtTotal", kPrimary)->setText(grouped(bill() + fees() - totals));
    box("txtHospital", kPrimary)->setText(grouped(bill() - hospital));
    box("txtTotalPF", kPrimary)->setText(grouped(fees() - pf));

    for (int p : partitions()) {
        // A partition's Add and Remove work only once it has an account.
        const bool hasAccount = !CleanUpper(box("txtAccount", p)->text()).isEmpty();
        button("cmdAdd", p)->setEnabled(hasAccount);
        button("cmdRemove", p)->setEnabled(hasAccount);
    }
    // The primary account is fixed to the visit's own account and cannot be changed here.
    box("txtAccount", kPrimary)->setEnabled(false);
    button("cmdBuild", kPrimary)->setEnabled(false);
    box("txtCompany", kPrimary)->setEnabled(false);
}

void frmTransferAccount::OpenAdmission()
{
    // The look-ups get copies, so the form's AdmissionNumber and HospNum stay as they were.
    QString admission = AdmissionNumber;
    QString hospNum = HospNum;
    bool opened = false;
    // A numeric admission number opens an inpatient admission; any other opens an outpatient
    // visit.
    if (Workstation::current().isNumeric(AdmissionNumber)) {
        opened = gSearchAdmission->OpenAdmission(admission, hospNum);
        if (opened)
            LoadAdmissionHeader();
    } else {
        // Any failure of the visit look-up counts as not found.
        try {
            opened = gPatientSearch->PatientClass()->clsoutpatient.OpenOutPatient(admission);
        } catch (const DbError&) {
            opened = false;
        }
        if (opened)
            LoadOutpatientHeader();
    }
    // If the visit is not found, the header and the bill texts stay blank.
    if (!opened)
        return;
    // The raw texts are kept in billText_ and feeText_ for bill() and fees(); the header boxes
    // show them grouped, or unchanged when blank.
    billText_ = gBilling->HospitalBill(admission);
    feeText_ = gBilling->MedicalFee(admission);
    // Shown as the computed boxes beside them are after loading.
    for (const auto& [name, text] : {std::pair{"txtHospBill", billText_}, std::pair{"txtProfFee", feeText_}})
        box(name)->setText(text.trimmed().isEmpty() ? text : grouped(shownAmount(text)));
}

namespace {
QString dateText(const QDateTime& d)
{
    // An invalid date shows as a blank box rather than a formatted one.
    return d.isValid() ? Workstation::current().generalDate(d) : QString();
}
} // namespace

void frmTransferAccount::LoadAdmissionHeader()
{
    // The primary slot gets the admission's own account and company; the patient's number and name
    // are filled only when the form was given a hospital number.
    const auto* a = gSearchAdmission;
    box("txtAccountNum")->setText(a->Account.AccountNumber + QStringLiteral(" - ") + a->Account.Company);
    box("txtIDNum")->setText(AdmissionNumber);
    box("txtAdmDate")->setText(dateText(a->AdmissionDate));
    box("txtDcrDate")->setText(dateText(a->DischargeDate));
    box("txtBillingDate")->setText(dateText(a->BillingDate));
    box("txtAccount", kPrimary)->setText(a->Account.AccountNumber);
    box("txtCompany", kPrimary)->setText(a->Account.Company);
    if (HospNum.isEmpty())
        return;
    box("txtHospNum")->setText(a->Patient.HospitalNumber);
    box("txtPatientName", 0)->setText(CleanUpper(a->Patient.LastName));
    box("txtPatientName", 1)->setText(CleanUpper(a->Patient.FirstName));
    box("txtPatientName", 2)->setText(CleanUpper(a->Patient.MiddleName));
}

void frmTransferAccount::LoadOutpatientHeader()
{
    const auto& v = gPatientSearch->PatientClass()->clsoutpatient;
    box("txtAccountNum")->setText(v.Account.AccountNumber + QStringLiteral(" - ") + v.Account.Company);
    box("txtIDNum")->setText(AdmissionNumber);
    box("txtAdmDate")->setText(dateText(v.AdmissionDate));
    box("txtDcrDate")->setText(dateText(v.DischargeDate));
    box("txtBillingDate")->setText(dateText(v.BillingDate));
    box("txtAccount", kPrimary)->setText(v.Account.AccountNumber);
    box("txtCompany", kPrimary)->setText(v.Account.Company);
    QString hospNum = HospNum;
    auto* master = gPatientSearch->PatientMaster();
    // The patient master is loaded even without a hospital number, but its fields are shown only
    // when one was given.
    master->LoadPatient(hospNum);
    if (HospNum.isEmpty())
        return;
    box("txtHospNum")->setText(master->HospitalNumber);
    box("txtPatientName", 0)->setText(CleanUpper(master->LastName));
    box("txtPatientName", 1)->setText(CleanUpper(master->FirstName));
    box("txtPatientName", 2)->setText(CleanUpper(master->MiddleName));
}

void frmTransferAccount::LoadSavedPartitions()
{
    // At most five rows are placed, since the loop stops once every partition slot is taken; any
    // further rows are ignored.
    Recordset rs = db().open(call(QStringLiteral("Billing..sp_PARS_LoadMultipleCompanies_Ver2"), {AdmissionNumber}));
    // A partition comes back on the tab it was saved from when the server
    // says which; otherwise the rows fill the tabs in order.
    const bool slotted = rs.hasField(QStringLiteral("Slot"));
    QList<int> free = partitions();
    for (; !rs.eof() && !free.isEmpty(); rs.moveNext()) {
        // Primary rows are skipped because Form_Load recomputes the primary's amounts from the
        // partitions.
        if (rs.number(QStringLiteral("IsPrimary")) != 0)
            continue;
        // Without a Slot column, or with a null slot, the row gets -1, which is never a free slot.
        const int saved = slotted && !rs.isNull(QStringLiteral("Slot"))
                              ? static_cast<int>(rs.number(QStringLiteral("Slot"))) : -1;
        // A saved slot is used only if it is still a free partition slot, otherwise the first free
        // one is. Rows saved to slots 4, none and 4 land on 4, 0 and 1.
        const int p = free.contains(saved) ? saved : free.first();
        free.removeOne(p);
        box("txtAccount", p)->setText(rs.text(QStringLiteral("AccountNum")));
        box("txtCompany", p)->setText(rs.text(QStringLiteral("Company")));
        const struct {
            const char* box;
            const char* column;
        } amounts[] = {{"txtTotal", "Amount"}, {"txtTotalPF", "ProfFee"}, {"txtHospital", "HospBill"}};
        for (const auto& a : amounts) {
            // A null amount leaves the box blank instead of showing zero.
            if (!rs.value(QString::fromLatin1(a.column)).isNull())
                box(a.box, p)->setText(grouped(rs.currency(QString::fromLatin1(a.column))));
        }
    }
}

void frmTransferAccount::LoadDoctorFees()
{
    // Every slot with an account is loaded, the primary included, each from its own account's fee
    // lines.
    for (int i = 0; i < 6; ++i) {
        const QString account = box("txtAccount", i)->text();
        if (CleanUpper(account).isEmpty())
            continue;
        Recordset rs = db().open(
            call(QStringLiteral("Billing..sp_PARS_LoadProfessionalFees"), {AdmissionNumber, account}));
        // With no rows the grid keeps the blank line applyFormat gave it.
        if (rs.recordCount() > 0)
            grdDoctor(i)->bind(rs);
    }
}

void frmTransferAccount::resetDoctorGrid(int index)
{
    FlexGrid* grid = grdDoctor(index);
    // Clearing and re-applying the format leaves the header and one blank line, so an emptied grid
    // looks as it did when it was built.
    grid->clearRows();
    applyFormat(grid, index == kPrimary ? kPrimaryFormat : kPartitionFormat);
}

Currency frmTransferAccount::bill() const
{
    // Reads the leading value of the bill text that OpenAdmission loaded.
    return leadingValue(billText_);
}

Currency frmTransferAccount::fees() const
{
    return leadingValue(feeText_);
}

// ---- Entry ---------------------------------------------------------------------

void frmTransferAccount::txtAccount_Validate(int index, bool& Cancel)
{
    // Checks an account code when its box is left. A non-numeric code goes through the company
    // search, which fills in the code and name it finds; an inactive or unknown company is
    // refused. A numeric code is accepted only when it equals the patient's hospital number. A
    // refusal clears the account and company and keeps focus in the box.
    const bool partition = index != kPrimary;
    QLineEdit* account = box("txtAccount", index);
    QLineEdit* company = box("txtCompany", index);
    // A partition's Add and Remove stay disabled unless the code is accepted.
    if (partition) {
        button("cmdAdd", index)->setEnabled(false);
        button("cmdRemove", index)->setEnabled(false);
    }
    // On acceptance a partition's hospital share becomes editable and takes focus next.
    auto accept = [&] {
        if (!partition)
            return;
        button("cmdAdd", index)->setEnabled(true);
        button("cmdRemove", index)->setEnabled(true);
        box("txtHospital", index)->setReadOnly(false);
        refocus(box("txtHospital", index));
    };
    auto refuse = [&] {
        account->clear();
        company->clear();
        Cancel = true;
    };

    // An empty box is still searched while the search-all flag is set, which Form_Load does for
    // the first check.
    if (!account->text().isEmpty() || gSearchAllCompanies) {
        if (!Workstation::current().isNumeric(account->text())) {
            // With the flag set the search is unfiltered; otherwise the typed text filters it.
            QString filter = gSearchAllCompanies ? QString() : account->text();
            auto* search = gBilling->clsSearch();
            if (search->SearchCompany(filter)) {
                account->setText(search->CompanyCode);
                company->setText(search->CompanyName);
                if (!IsAccountActive(account->text())) {
                    MsgBox(QStringLiteral("Transfer to an INACTIVE ACCOUNT is not allowed."), Msg::Information, kMessage);
                    refuse();
                } else {
                    accept();
                }
            } else {
                refuse();
                MsgBox(QStringLiteral("Account Code does not exist..."), Msg::Critical);
            }
            // Cleared after any search, found or not, so later checks filter by the typed text.
            gSearchAllCompanies = false;
        } else if (CleanUpper(account->text()) == CleanUpper(box("txtHospNum")->text())) {
            accept();  // the patient's own hospital number
        } else {
            // Any other numeric code is refused without a message.
            refuse();
        }
    } else {
        // A box left empty once the flag is off also clears the slot's Total and keeps focus.
        account->clear();
        company->clear();
        box("txtTotal", index)->clear();
        Cancel = true;
    }

    // Compares slot 3 with every other slot, then slot 0 with slots 1, 2, 4 and 5. The first match
    // clears the later slot's account and company. Cancel is reset so focus is not pulled back to
    // this box; it goes to slot 0's account instead, while refused_ still drops the next click.
    static const int pairs[][2] = {{3, 0}, {3, 1}, {3, 2}, {3, 4}, {3, 5}, {0, 1}, {0, 2}, {0, 4}, {0, 5}};
    for (const auto& pair : pairs) {
        const QString first = box("txtAccount", pair[0])->text();
        if (first.isEmpty() || first != box("txtAccount", pair[1])->text())
            continue;
        MsgBox(QStringLiteral("Account Code is allready in the list.."), Msg::Information, kMessage);
        box("txtAccount", pair[1])->clear();
        box("txtCompany", pair[1])->clear();
        Cancel = false;
        refocus(box("txtAccount", 0));
        refused_ = true;
        break;
    }
}

void frmTransferAccount::txtHospital_Validate(int index)
{
    // Sets this slot's Total to its hospital share plus its PF, then gives the primary whatever
    // the partitions leave of the bill and of the fees.
    box("txtTotal", index)->setText(
        plain(shownAmount(box("txtHospital", index)->text()) + shownAmount(box("txtTotalPF", index)->text())));
    Currency hospital, pf;
    for (int p : partitions()) {
        hospital += shownAmount(box("txtHospital", p)->text());
        pf += shownAmount(box("txtTotalPF", p)->text());
    }
    // With a bill of 10,000.00 and partition shares of 2,500.00 and 1,000.00, the primary's
    // hospital share becomes 6,500.00.
    const Currency hospital3 = shownAmount(billText_) - hospital;
    const Currency pf3 = shownAmount(feeText_) - pf;
    box("txtHospital", kPrimary)->setText(plain(hospital3));
    box("txtTotalPF", kPrimary)->setText(plain(pf3));
    // Summed from the texts just written, so the primary Total equals what its two boxes show.
    box("txtTotal", kPrimary)->setText(plain(shownAmount(plain(hospital3)) + shownAmount(plain(pf3))));
}

void frmTransferAccount::txtTotal_Validate(int index, bool& Cancel)
{
    // A blank total passes. An amount passes unless it exceeds bill plus fees; any other text is
    // refused and keeps focus.
    const QString text = box("txtTotal", index)->text();
    if (text.trimmed().isEmpty())
        return;
    if (Workstation::current().isAmount(text)) {
        if (shownAmount(text) > bill() + fees()) {
            MsgBox(QStringLiteral("You are not allowed to allocate amount greater than the total bill"), Msg::Information);
            Cancel = true;
        }
        return;
    }
    MsgBox(QStringLiteral("Please check the amount entered!"), Msg::Critical);
    Cancel = true;
}

void frmTransferAccount::moveAmounts(int from, int to, Currency amount)
{
    // Only professional fees move, so hospital shares are untouched. Moving 500.00 from the
    // primary to a partition adds 500.00 to the partition's PF and Total and takes 500.00 off the
    // primary's.
    for (const char* name : {"txtTotalPF", "txtTotal"}) {
        box(name, to)->setText(plain(shownAmount(box(name, to)->text()) + amount));
        box(name, from)->setText(plain(shownAmount(box(name, from)->text()) - amount));
    }
}

namespace {
// The row a doctor's line goes to: the doctor's own line, else the last row
// (an empty row appended first when the current row holds a line).
int targetRow(FlexGrid* grid, const QString& code)
{
    // A doctor already on the target grid, matched by code regardless of case, gets the moved
    // amount added to that line.
    for (int r = 1; r < grid->rows(); ++r) {
        if (CleanUpper(grid->textMatrix(r, ColCode)) == CleanUpper(code))
            return r;
    }
    // With no cell chosen the grid's current row is its first data row.
    const int current = grid->rows() > 1 ? std::max(grid->row(), 1) : 0;
    // The current row is reused when its description is blank, as on the blank line of a fresh
    // grid; otherwise a row is appended.
    if (!grid->textMatrix(current, ColDescription).isEmpty())
        grid->setRows(grid->rows() + 1);
    return grid->rows() - 1;
}
} // namespace

void frmTransferAccount::cmdAdd_Click(int p)
{
    // Moves all or part of the selected primary fee line to partition p.
    writeRemark(QStringLiteral("Click Add;"));
    auto* tabs = control<QTabWidget>(QStringLiteral("SSTab1"));
    // Brings partition p's tab forward, since the button acts on p whatever tab is showing.
    if (tabs->currentIndex() != tabOf(p))
        tabs->setCurrentIndex(tabOf(p));
    FlexGrid* source = grdDoctor(kPrimary);
    const int r = source->row();
    // Nothing happens unless a data row holding a line is selected.
    if (r < 1 || source->textMatrix(r, ColDescription).isEmpty())
        return;
    const QString amountText = source->textMatrix(r, ColAmount);
    // The prompt offers the line's whole amount.
    const QString answer = InputBox(QStringLiteral("Amount To Transfer"), QStringLiteral("Professional Fee"),
                                    plain(shownAmount(amountText)));
    const Currency e = ToCurrency(answer);
    const Currency lineAmount = leadingValue(amountText);
    // The amount must be above zero and at most the line's amount: with a line of 1,200.00,
    // 1,200.00 passes while 0 or 1,200.01 is refused.
    if (e <= Currency() || e > lineAmount) {
        MsgBox(QStringLiteral("Amount entered is either Zero (0) or greater than Total Amount"), Msg::Critical,
               QStringLiteral("Warning!"));
        return;
    }
    // The shares are kept to the cent: a finer part would show in the boxes
    // and never reach the partition.
    if (e.rounded(2) != e) {
        // An amount such as 100.005 ends here, before anything is moved.
        MsgBox(QStringLiteral("The amount to transfer (\"%1\") has more than two decimals: enter it to the cent, "
                              "e.g. %2.")
                   .arg(answer.trimmed(), plain(e.share(1))),
               Msg::Critical, QStringLiteral("Warning!"));
        return;
    }
    FlexGrid* target = grdDoctor(p);
    const QString code = source->textMatrix(r, ColCode);
    // Code, description and carried column are copied; the amount is added to whatever the target
    // row already holds.
    const int t = targetRow(target, code);
    const Currency already = shownAmount(target->textMatrix(t, ColAmount));
    target->setTextMatrix(t, ColCode, code);
    target->setTextMatrix(t, ColDescription, source->textMatrix(r, ColDescription));
    target->setTextMatrix(t, ColAmount, plain(e + already));
    target->setTextMatrix(t, ColCarried, source->textMatrix(r, ColCarried));
    moveAmounts(kPrimary, p, e);

    // A partial move leaves the rest on the source line: moving 200.00 of 1,200.00 leaves
    // 1,000.00. A full move removes the line, or resets the grid to its blank line when it was the
    // only one.
    if (e != lineAmount)
        source->setTextMatrix(r, ColAmount, plain(lineAmount - e));
    else if (source->rows() == 2)
        resetDoctorGrid(kPrimary);
    else
        source->removeRow(r - 1);
}

void frmTransferAccount::cmdRemove_Click(int p)
{
    writeRemark(QStringLiteral("Click Remove;"));
    // Moves the whole selected line of partition p back to the primary, with no prompt and no
    // limit to check.
    FlexGrid* source = grdDoctor(p);
    const int r = source->row();
    if (r < 1 || source->textMatrix(r, ColDescription).isEmpty())
        return;
    FlexGrid* target = grdDoctor(kPrimary);
    const QString code = source->textMatrix(r, ColCode);
    const int t = targetRow(target, code);
    const Currency a = leadingValue(source->textMatrix(r, ColAmount));
    target->setTextMatrix(t, ColCode, code);
    target->setTextMatrix(t, ColDescription, source->textMatrix(r, ColDescription));
    // A doctor already on the primary grid gets the amount added to that line.
    target->setTextMatrix(t, ColAmount, plain(leadingValue(target->textMatrix(t, ColAmount)) + a));
    target->setTextMatrix(t, ColCarried, source->textMatrix(r, ColCarried));
    moveAmounts(p, kPrimary, a);
    // As in Add, the last line is not removed; the grid is reset so it keeps its blank row.
    if (source->rows() == 2)
        resetDoctorGrid(p);
    else
        source->removeRow(r - 1);
}

// ---- OK, Cancel, reset ---------------------------------------------------------

void frmTransferAccount::cmdAccountOK_Click()
{
    // Dropped once when the click followed a refused box.
    if (clickRefused())
        return;
    // Slot 0, the first partition, must have an account before anything else is checked.
    if (box("txtAccount", 0)->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("You cannot save blank account. Please check your entry before proceeding!"),
               Msg::Critical, QStringLiteral("Important!"));
        return;
    }
    if (!ValidatePartitions())
        return;
    // On success the save is logged and the form closes; on failure it stays open and shows the
    // database error.
    if (SavePartitions()) {
        writeRemark(QStringLiteral("Click Save ") + box("txtIDNum")->text() + QStringLiteral(";"));
        MsgBox(QStringLiteral("Account successfully transferred... "), Msg::Information);
        unload();
    } else {
        MsgBox(QStringLiteral("There was a problem while saving the data... \n\n") + saveError_, Msg::Information);
    }
}

bool frmTransferAccount::ValidatePartitions()
{
    // Checks run in order: amounts storable as shown, a primary account, no fees on a partition
    // without an account, no account in two slots, and all six Totals equal to bill plus fees. The
    // first failure shows its message and stops.
    if (!AmountsStoredAsShown())
        return false;
    const Currency billTotal = bill() + fees();
    Currency partitionTotal;
    for (int i = 0; i < 6; ++i)
        partitionTotal += shownAmount(box("txtTotal", i)->text());
    if (box("txtAccount", kPrimary)->text().isEmpty()) {
        MsgBox(QStringLiteral("Please enter the primary account of the patient!"), Msg::Critical);
        return false;
    }
    for (int p : partitions()) {
        // A partition with PF above zero but no account still holds moved fee lines, which
        // SavePartitions would send with a blank account.
        if (shownAmount(box("txtTotalPF", p)->text()) > Currency() && box("txtAccount", p)->text().isEmpty()) {
            const QString which = p == 0 ? QStringLiteral("1st Partition") : ordinal(p) + QStringLiteral(" partition");
            MsgBox(QStringLiteral("Please remove doctor(s) on %1.").arg(which), Msg::Critical, QStringLiteral("Important"));
            return false;
        }
    }
    // Moved fees are stored one line per doctor and account: one account in
    // two slots would merge their shares and show them in both on reopening.
    for (int a = 0; a < kSaveOrder.size(); ++a) {
        // Each slot is compared, regardless of case, with every later slot in save order, so every
        // pair is checked once.
        const int first = kSaveOrder[a];
        const QString code = CleanUpper(box("txtAccount", first)->text());
        if (code.isEmpty())
            continue;
        for (int second : kSaveOrder.mid(a + 1)) {
            if (CleanUpper(box("txtAccount", second)->text()) != code)
                continue;
            auto slotName = [](int i) {
                return i == kPrimary ? QStringLiteral("Primary Account") : ordinal(i) + QStringLiteral(" Partition");
            };
            const QString company = box("txtCompany", first)->text().trimmed();
            MsgBox(QStringLiteral("%1 is chosen in both the %2 and the %3. One company takes one partition only: "
                                  "put its shares together in one of them.")
                       .arg(company.isEmpty() ? code : code + QStringLiteral(" - ") + company, slotName(first),
                            slotName(second)),
                   Msg::Critical, QStringLiteral("Important"));
            return false;
        }
    }
    // The match must be exact: with a bill of 10,000.00 and fees of 3,000.00, the six Totals must
    // add to 13,000.00.
    if (billTotal != partitionTotal) {
        MsgBox(QStringLiteral("Partitioned amounts is not equal to total bill!"), Msg::Critical);
        return false;
    }
    return true;
}

bool frmTransferAccount::AmountsStoredAsShown()
{
    // The save stores each box's amount to the cent. A text that is no
    // amount, finer than a cent or beyond money would be stored as some
    // other number than the box shows.
    const AmountLimit money = AmountLimit::money();
    // what was typed before what was worked out from it
    for (int i : partitions() + QList<int>{kPrimary}) {
        // A slot's three amount boxes are checked in this order; blank boxes pass.
        for (const auto& [name, caption] : {std::pair{"txtHospital", "Hosp. Bill"}, std::pair{"txtTotalPF", "PF"},
                                            std::pair{"txtTotal", "Total"}}) {
            QLineEdit* amountBox = box(name, i);
            const QString text = amountBox->text().trimmed();
            if (text.isEmpty())
                continue;
            // Text that parses and has at most two decimals passes.
            const std::optional<Currency> amount = Currency::parse(text);
            if (amount && amount->rounded(2) == *amount)
                continue;
            const QString boxName = QStringLiteral("%1 of the %2")
                                        .arg(QLatin1String(caption),
                                             i == kPrimary ? QStringLiteral("Primary Account")
                                                           : ordinal(i) + QStringLiteral(" Partition"));
            QString refusal;
            // The message names the cause: text that is no amount, an amount the money limit
            // cannot hold, or one with more than two decimals.
            if (!Workstation::current().isAmount(text))
                refusal = AmountLimit::notAnAmount(boxName, text);
            else if (!amount)
                refusal = money.refusal(boxName, text);
            else
                refusal = QStringLiteral("The amount in \"%1\" (\"%2\") has more than two decimals: enter it to "
                                         "the cent, e.g. %3. Nothing was saved.")
                              .arg(boxName, text, plain(amount->share(1)));
            // The first bad box is brought into view, focused and selected for correction, and the
            // check stops there.
            if (i != kPrimary)
                control<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(tabOf(i));
            MsgBox(refusal, Msg::Critical);
            amountBox->setFocus();
            amountBox->selectAll();
            return false;
        }
    }
    return true;
}

bool frmTransferAccount::SavePartitions()
{
    // Sends the split, one call per moved fee line, the recompute and the multiple-company flag,
    // all in one transaction. A database error leaves its description in saveError_ and returns
    // false.
    saveError_.clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Pointer {
        ~Pointer() { QApplication::restoreOverrideCursor(); }
    } pointer;
    // Parameters go by position: admission, six accounts, six Totals, the employee code, six
    // hospital shares and six PFs, each group in kSaveOrder, 26 values in all.
    QVariantList values{AdmissionNumber};
    for (int i : kSaveOrder)
        values << box("txtAccount", i)->text();
    for (int i : kSaveOrder)
        values << QVariant::fromValue(shownAmount(box("txtTotal", i)->text()));
    values << gCurrentUser->employeecode();
    for (int i : kSaveOrder)
        values << QVariant::fromValue(shownAmount(box("txtHospital", i)->text()));
    for (int i : kSaveOrder)
        values << QVariant::fromValue(shownAmount(box("txtTotalPF", i)->text()));
    try {
        // All or nothing: a partition never stays half-written.
        Transaction transaction(db());
        db().execute(call(QStringLiteral("Billing..sp_PARS_MultipleCompany"), values));
        for (int p : partitions()) {
            FlexGrid* grid = grdDoctor(p);
            // Only the partition grids' lines are sent, each with the partition's and the
            // primary's account; blank rows are skipped.
            for (int r = 1; r < grid->rows(); ++r) {
                const QString code = CleanUpper(grid->textMatrix(r, ColCode));
                if (code.isEmpty())
                    continue;
                db().execute(call(QStringLiteral("Billing..sp_PARS_UpdateAccountProfessionalFees"),
                                  {AdmissionNumber, code, box("txtAccount", p)->text(),
                                   box("txtAccount", kPrimary)->text(),
                                   QVariant::fromValue(leadingValue(grid->textMatrix(r, ColAmount))),
                                   gCurrentUser->employeecode()}));
            }
        }
        // Runs after the fee lines inside the same transaction, choosing inpatient or outpatient
        // by the same numeric test as OpenAdmission.
        db().execute(call(Workstation::current().isNumeric(AdmissionNumber)
                              ? QStringLiteral("Billing..sp_Pars_RecomputeInpatient")
                              : QStringLiteral("Billing..sp_Pars_RecomputeOutpatient"),
                          {AdmissionNumber}));
        // Marks the visit as split between companies.
        db().execute(sql(QStringLiteral("Update Billing..tbparsmaster set ismultiple = 1 where idnum =  ?"),
                         {AdmissionNumber}));
        transaction.commit();
        return true;
    } catch (const DbError& e) {
        // The description is shown by cmdAccountOK_Click after the save returns false.
        saveError_ = e.description();
        return false;
    }
}

void frmTransferAccount::cmdAccountCancel_Click()
{
    writeRemark(QStringLiteral("Click Cancel;"));
    unload();
}

void frmTransferAccount::Form_Unload(bool&)
{
    writeRemark(QStringLiteral("Close Partition Account;"));
}

void frmTransferAccount::ToggleUserSettings(const QString& UserID, const QString& FormType)
{
    // With no settings row for this user and form type, the reset button stays hidden as setupUi
    // left it.
    Recordset rs = db().open(sql(
        QStringLiteral("SELECT * FROM BILLING..tbFinancialUserSettings Where UserID = ? and FormType = ?"),
        {UserID, FormType}));
    if (rs.eof())
        return;
    // An empty setting hides the button.
    const QVariant allowed = rs.value(QStringLiteral("ResetPartation"));
    control<QPushButton>(QStringLiteral("vkResetPartation"))->setVisible(!allowed.isNull() && allowed.toInt() != 0);
}

bool frmTransferAccount::CheckIfHasInvoiceNum(const QString& IDNum)
{
    // True when any ledger line of the visit has a non-blank invoice number.
    Recordset rs = db().open(sql(
        QStringLiteral("SELECT * FROM BILLING..tbparsledger Where IDNum = ? and isnull(InvoiceNum,'') <> ''"), {IDNum}));
    return !rs.eof();
}

void frmTransferAccount::vkResetPartation_Click()
{
    const QString idNum = box("txtIDNum")->text();
    // A visit with an invoiced ledger line cannot be reset.
    if (CheckIfHasInvoiceNum(idNum)) {
        MsgBox(QStringLiteral(" You are not allowed to reset account partation with invoice number !!"),
               Msg::Information, kMessage);
        return;
    }
    // The reset runs only after a Yes answer, and the form closes once it is done.
    if (MsgBox(QStringLiteral("Are you sure you want to Reset Partation Account? "), Msg::YesNo) != Msg::Yes)
        return;
    db().execute(call(QStringLiteral("Billing..sp_pars_ResetPartation"), {idNum, gCurrentUser->employeecode()}));
    MsgBox(QStringLiteral("Reset Partation  successfully done"), Msg::Information);
    unload();
}
