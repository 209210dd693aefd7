// The tool's household tab (members, household size and income) and its
// hand on the monthly-expenses panel of the next tab.
#include "frmAssesmentTool.h"

#include "ctlATExpenses.h"

#include "intake/BirthDate.h"
#include "intake/HouseholdMembers.h"
#include "platform/db/AmountLimit.h"
#include "platform/db/Connection.h"
#include "platform/db/Workstation.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FlexGridEditors.h"
#include "platform/ui/TextLimit.h"
#include "platform/ui/Twips.h"
#include "shell/Globals.h"
#include "shell/TextHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace {

// Grid columns.
constexpr int kNumberCol = 0;
constexpr int kNameCol = 1;
constexpr int kAgeCol = 2;
constexpr int kBirthDateCol = 3;
constexpr int kCivilStatusCol = 4;
constexpr int kRelationshipCol = 5;
constexpr int kEducationCol = 6;
constexpr int kOccupationCol = 7;
constexpr int kIncomeCol = 8;
constexpr int kLivingWithChildCol = 9;
// Hidden: what the intake sheet holds of a loaded member, sent back by the save.
constexpr int kAddressCol = 10;
constexpr int kSexCol = 11;
constexpr int kSavedTotalCol = 12;

const char* const kCivilStatuses[] = {"SINGLE",           "MARRIED", "WIDOWED", "SEPARATED-LEGAL",
                                      "SEPARATED-INFACT", "ANNULLED", "CHILD",   "DIVORCED",
                                      "LIVE-IN",          "COMMON LAW"};

const QString kNumericOnly = QStringLiteral("Please Enter Numeric Values");

} // namespace

// ---- the tab --------------------------------------------------------------------

QWidget* frmAssesmentTool::buildHouseholdTab()
{
    auto* page = new QWidget;
    auto* grid = named<FlexGrid>(QStringLiteral("FCFlexGrid"));
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    // An editor hidden while it has the focus passes it on as Tab would; the
    // grid must not take that for a step to the next cell.
    grid->setTabKeyNavigation(false);

    auto* entry = named<QLineEdit>(QStringLiteral("txtFamEntry"), grid->viewport());
    QPalette yellow = entry->palette();
    yellow.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xC0));
    entry->setPalette(yellow);
    auto* civilStatus = named<QComboBox>(QStringLiteral("cmbATCSFamilyComposition"), grid->viewport());
    civilStatus->setEditable(true);
    civilStatus->setInsertPolicy(QComboBox::NoInsert);
    for (const char* status : kCivilStatuses)
        civilStatus->addItem(QLatin1String(status));
    civilStatus->setCurrentIndex(-1);
    auto* birthDate = named<QLineEdit>(QStringLiteral("mskBirthDate"), grid->viewport());

    // The editors stay where they are when the focus leaves them.
    auto* editors = new FlexGridEditors(grid, grid);
    editors->setObjectName(QStringLiteral("FCFlexGridEditors"));
    // Each cell within what its column of tbQELFamilyComposition holds; set
    // before the editors, so a refused paste is undone before it reaches the cell.
    limitText(entry, [grid] {
        static const int chars[] = {10, 100, 10, 10, 30, 60, 100, 100, 15, 30};
        return chars[std::clamp(grid->col(), 0, int(std::size(chars)) - 1)];
    });
    limitText(civilStatus->lineEdit(), 30);
    editors->addTextBox(entry, FlexGridEditors::Options().offsets(0, -10, -10, -10).upperCased().staysOnFocusOut());
    editors->addComboBox(civilStatus,
                         FlexGridEditors::Options().offsets(0, -10).ownHeight().upperCased().staysOnFocusOut());
    editors->addDateMask(birthDate, FlexGridEditors::Options().staysOnFocusOut());
    editors->setColumnEditor(kNumberCol, nullptr);
    editors->setColumnEditor(kBirthDateCol, birthDate);
    editors->setColumnEditor(kCivilStatusCol, civilStatus);
    // What the member's cells take; the other columns keep their free text.
    editors->setColumnRule(kAgeCol, QStringLiteral("Age"), AgeRefusal);
    editors->setColumnRule(kBirthDateCol, QStringLiteral("Date of Birth"), BirthDateRefusal);
    // An income that is no amount, or beyond money, would be stored as another number.
    editors->setColumnRule(kIncomeCol, QStringLiteral("Monthly Income"),
                           FlexGridEditors::amountRule(AmountLimit::money().notNegative()));
    editors->setRowName(QStringLiteral("member"), kNameCol);

    on(grid, &QTableWidget::cellClicked, [this] { PlaceFamilyEditor(); });
    on(editors, &FlexGridEditors::cellEntered, [this] { FCFlexGrid_EnterCell(); });
    on(editors, &FlexGridEditors::keyPressed, [this](QWidget* editor, int key, bool& handled) {
        const QString name = editor->objectName();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            handled = true;
            familyEditors()->hideEditors();
            StepFamilyCell(key == Qt::Key_Backtab);
            return;
        }
        if (name == QLatin1String("txtFamEntry") && key != Qt::Key_Return && key != Qt::Key_Escape) {
            handled = FamilyEditor_Arrow(key);
            return;
        }
        // In the mask Left and Right move within the date.
        if (name == QLatin1String("mskBirthDate") && (key == Qt::Key_Up || key == Qt::Key_Down)) {
            handled = FamilyEditor_Arrow(key);
            return;
        }
        if (key != Qt::Key_Return)
            return;
        if (name == QLatin1String("txtFamEntry"))
            handled = txtFamEntry_Enter();
        else if (name == QLatin1String("cmbATCSFamilyComposition"))
            handled = cmbATCSFamilyComposition_Enter();
        else if (name == QLatin1String("mskBirthDate"))
            handled = mskBirthDate_Enter();
    });
    // Tab on the grid itself steps from cell to cell as from an editor.
    onEvent<QKeyEvent>(grid, QEvent::KeyPress, [this](QKeyEvent* event) {
        if (event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab)
            return false;
        StepFamilyCell(event->key() == Qt::Key_Backtab);
        return true;
    });
    on(editors, &FlexGridEditors::focusLost, [this](QWidget* editor) {
        if (editor->objectName() == QLatin1String("cmbATCSFamilyComposition"))
            cmbATCSFamilyComposition_LostFocus();
    });

    auto* totals = named<QGroupBox>(QStringLiteral("fraATFCFra"));
    // Narrow enough that a child's household grid, a column wider, still
    // leaves the window within the desktop; the captions wrap to fit.
    totals->setMinimumWidth(Twips::toPixels(2900));
    auto* form = new QVBoxLayout(totals);
    const struct {
        const char* caption;
        const char* name;
    } results[] = {{"Household Size (Includes Patient)", "txtATFCFamSize"},
                   {"Total Household Income", "txtATFCTotalIncome"},
                   {"Per Capita Income", "txtATFCPerCapita"}};
    for (const auto& r : results) {
        auto* label = new QLabel(QLatin1String(r.caption));
        label->setObjectName(QStringLiteral("lbl") + QLatin1String(r.name));
        label->setWordWrap(true);
        form->addWidget(label);
        form->addWidget(named<QLineEdit>(QLatin1String(r.name)));
    }
    form->addSpacing(Twips::toPixels(240));
    auto* compute = named<QPushButton>(QStringLiteral("cmdATFCCompute"), QStringLiteral("Re-Compute"));
    auto* save = named<QPushButton>(QStringLiteral("cmdATFCSave"), QStringLiteral("Save"));
    auto* remove = named<QPushButton>(QStringLiteral("cmdATFCRemove"), QStringLiteral("Remove"));
    for (QPushButton* b : {compute, save, remove})
        form->addWidget(b);
    form->addStretch(1);
    on(compute, &QPushButton::clicked, this, &frmAssesmentTool::cmdATFCCompute_Click);
    on(save, &QPushButton::clicked, this, &frmAssesmentTool::cmdATFCSave_Click);
    on(remove, &QPushButton::clicked, this, &frmAssesmentTool::cmdATFCRemove_Click);

    auto* layout = new QHBoxLayout(page);
    layout->addWidget(grid, 1);
    layout->addWidget(totals);
    return page;
}

FlexGridEditors* frmAssesmentTool::familyEditors()
{
    auto* editors = FCFlexGrid()->findChild<FlexGridEditors*>(QStringLiteral("FCFlexGridEditors"));
    if (!editors)
        throw FormError("frmAssesmentTool: the household grid has no editors");
    return editors;
}

// Living with Child is shown to a child's household only.
void frmAssesmentTool::SetFamilyColumnWidths(const QString& mode)
{
    FlexGrid* grid = FCFlexGrid();
    grid->setColumnCount(qMax(grid->cols(), kSavedTotalCol + 1));
    grid->setColWidths({0, 2800, 600, 1500, 1500, 2000, 2000, 1500, 1500, 0, 0, 0, 0});
    if (mode == QLatin1String("A"))
        grid->setColWidth(kLivingWithChildCol, 1500);
}

int frmAssesmentTool::lastFamilyColumn() const
{
    return varMode == QLatin1String("A") ? kLivingWithChildCol : kIncomeCol;
}

// The box waits over a cell without showing, until the first click.
void frmAssesmentTool::PlaceFamilyEntryBox(int column, int row)
{
    auto* entry = control<QLineEdit>(QStringLiteral("txtFamEntry"));
    const int slack = Twips::toPixels(10);
    QRect r = familyEditors()->cellRect(row, column, entry->parentWidget());
    entry->setGeometry(r.x() - slack, r.y() - slack, r.width() - slack, r.height());
    entry->setText(FCFlexGrid()->textMatrix(row, column));
}

// ---- editing in place -----------------------------------------------------------

void frmAssesmentTool::PlaceFamilyEditor()
{
    const int col = FCFlexGrid()->col();
    if (col == kNumberCol || col > kLivingWithChildCol || col > lastFamilyColumn())
        return;
    QWidget* editor = familyEditors()->place();
    if (editor && editor->objectName() == QLatin1String("cmbATCSFamilyComposition"))
        civilStatusCell_ = QPoint(FCFlexGrid()->row(), col);
}

void frmAssesmentTool::FCFlexGrid_EnterCell()
{
    FlexGrid* grid = FCFlexGrid();
    auto* entry = control<QLineEdit>(QStringLiteral("txtFamEntry"));
    entry->setText(grid->textMatrix(grid->row(), grid->col()));
    entry->selectAll();
    if (entry->isVisible())
        entry->setFocus();
}

bool frmAssesmentTool::txtFamEntry_Enter()
{
    FlexGrid* grid = FCFlexGrid();
    auto* entry = control<QLineEdit>(QStringLiteral("txtFamEntry"));
    const int row = grid->row();
    const int col = grid->col();
    if (row < 1)
        return true;
    // The grid's editors refused an age or income its column does not take
    // before Enter got here: the cell holds what it accepts.
    FCFlexGrid_EnterCell();
    if (col == lastFamilyColumn()) {
        To_FamilyComposition_FinancialDetails();
        grid->setTextMatrix(row, col, entry->text());
        AddFamilyRow();
        grid->setCurrentCell(row, kNameCol);
    } else {
        grid->setCurrentCell(row - 1, col + 1);
    }
    PlaceFamilyEditor();
    return true;
}

bool frmAssesmentTool::FamilyEditor_Arrow(int key)
{
    // As Enter walks: the editor of the next cell opens over it; at the
    // grid's edge the box keeps the key.
    FlexGrid* grid = FCFlexGrid();
    int row = grid->row();
    int col = grid->col();
    if (row < 1)
        return false;
    switch (key) {
    case Qt::Key_Right: ++col; break;
    case Qt::Key_Left: --col; break;
    case Qt::Key_Down: ++row; break;
    case Qt::Key_Up: --row; break;
    default: return false;
    }
    if (col < kNameCol || col > lastFamilyColumn() || row < 1 || row >= grid->rows())
        return false;
    grid->setCurrentCell(row - 1, col);
    PlaceFamilyEditor();
    return true;
}

void frmAssesmentTool::StepFamilyCell(bool back)
{
    // The member cells in reading order; the hidden number is no stop.
    FlexGrid* grid = FCFlexGrid();
    int row = grid->row();
    int col = grid->col() + (back ? -1 : 1);
    if (row < 1)
        return;
    if (col > lastFamilyColumn()) {
        ++row;
        col = kNameCol;
    } else if (col < kNameCol) {
        --row;
        col = lastFamilyColumn();
    }
    if (row < 1 || row >= grid->rows())
        return;
    grid->setCurrentCell(row - 1, col);
    grid->scrollTo(grid->model()->index(row - 1, col));
}

bool frmAssesmentTool::cmbATCSFamilyComposition_Enter()
{
    FlexGrid* grid = FCFlexGrid();
    const int row = grid->row();
    if (row < 1 || grid->col() != kCivilStatusCol)
        return true;
    grid->setTextMatrix(row, kCivilStatusCol, control<QComboBox>(QStringLiteral("cmbATCSFamilyComposition"))->currentText());
    grid->setCurrentCell(row - 1, kRelationshipCol);
    PlaceFamilyEditor();
    FCFlexGrid_EnterCell();
    return true;
}

void frmAssesmentTool::cmbATCSFamilyComposition_LostFocus()
{
    // Whatever cell is current now, the combo's text belongs to the cell it was laid over.
    FlexGrid* grid = FCFlexGrid();
    const int row = civilStatusCell_.x();
    if (row < 1 || row >= grid->rows())
        return;
    grid->setTextMatrix(row, kCivilStatusCol,
                        control<QComboBox>(QStringLiteral("cmbATCSFamilyComposition"))->currentText());
}

bool frmAssesmentTool::mskBirthDate_Enter()
{
    // The cell holds the date typed, or none: the grid's editors refused any other.
    FlexGrid* grid = FCFlexGrid();
    const int row = grid->row();
    if (row < 1 || grid->col() != kBirthDateCol)
        return true;
    grid->setCurrentCell(row - 1, kCivilStatusCol);
    PlaceFamilyEditor();
    FCFlexGrid_EnterCell();
    return true;
}

void frmAssesmentTool::AddFamilyRow()
{
    FlexGrid* grid = FCFlexGrid();
    if (grid->row() != grid->rows() - 1)
        return;
    familyEditors()->appendRow();
    RenumberFamilyRows();
}

void frmAssesmentTool::RenumberFamilyRows()
{
    FlexGrid* grid = FCFlexGrid();
    for (int r = 1; r < grid->rows(); ++r)
        grid->setTextMatrix(r, kNumberCol, QString::number(r));
}

bool frmAssesmentTool::FamilyRowHasEntries(int row)
{
    FlexGrid* grid = FCFlexGrid();
    for (int c = kNameCol; c <= kLivingWithChildCol; ++c) {
        if (!CleanUpper(grid->textMatrix(row, c)).isEmpty())
            return true;
    }
    return false;
}

// ---- household figures ----------------------------------------------------------

void frmAssesmentTool::To_FamilyComposition_FinancialDetails()
{
    FlexGrid* grid = FCFlexGrid();
    const int members = grid->rows() - 1;
    // A last row without an income is the blank row waiting for the next member.
    const int size = grid->textMatrix(members, kIncomeCol).isEmpty() ? members : members + householdSizeAddend_;
    control<QLineEdit>(QStringLiteral("txtATFCFamSize"))->setText(QString::number(size));

    Currency total;
    for (int r = 1; r <= members; ++r)
        total += ToCurrency(grid->textMatrix(r, kIncomeCol));
    QWidget* top = window();
    for (const char* name : {"txtATOtherSourceOfIncome", "txtATMonthlyIncome"}) {
        if (auto* box = top->findChild<QLineEdit*>(QLatin1String(name)))
            total += ToCurrency(box->text());
    }
    const QString totalText = total.toString();
    const QString perCapita = Workstation::current().formatNumber(total.share(size), QStringLiteral("0.00"));
    control<QLineEdit>(QStringLiteral("txtATFCTotalIncome"))->setText(totalText);
    control<QLineEdit>(QStringLiteral("txtATFCPerCapita"))->setText(perCapita);

    // The demographic page keeps the figures its save stores.
    if (auto* box = top->findChild<QLineEdit*>(QStringLiteral("txtATHouseIncome"))) {
        box->setText(totalText);
        box->setVisible(true);
    }
    if (auto* box = top->findChild<QLineEdit*>(QStringLiteral("txtATPerCapitaIncome"))) {
        box->setText(perCapita);
        box->setVisible(true);
    }
    for (int i : {41, 42}) {
        if (auto* label = top->findChild<QWidget*>(indexedName(QStringLiteral("lblTopInfo"), i)))
            label->setVisible(true);
    }
}

void frmAssesmentTool::cmdATFCCompute_Click()
{
    // A refused income would count as 0: the figures wait until it is put right.
    if (!familyEditors()->everyCellAccepted(QStringLiteral("Nothing was computed")))
        return;
    householdSizeAddend_ = 1;
    To_FamilyComposition_FinancialDetails();
}

void frmAssesmentTool::HookIncomeBoxes()
{
    for (const char* name : {"txtATMonthlyIncome", "txtATOtherSourceOfIncome"}) {
        auto* box = control<QLineEdit>(QLatin1String(name));
        const QString boxName = QLatin1String(name);
        onEvent<QFocusEvent>(box, QEvent::FocusOut, [this, boxName](QFocusEvent* e) {
            // The message box itself takes the focus for a moment.
            if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason)
                return;
            // A Save refuses the box itself, naming it, and keeps what was typed.
            const QWidget* next = QApplication::focusWidget();
            const QString nextName = next ? next->objectName() : QString();
            if (nextName == indexedName(QStringLiteral("cmdATButton"), 0)
                || nextName == indexedName(QStringLiteral("cmdATButton"), 3)
                || nextName == indexedName(QStringLiteral("cmdATDemographics"), 0))
                return;
            IncomeBox_LostFocus(boxName);
        });
    }
}

void frmAssesmentTool::IncomeBox_LostFocus(const QString& name)
{
    auto* box = control<QLineEdit>(name);
    if (Workstation::current().isAmount(box->text())) {
        // An income is 0 or more: one below stays where it was typed, selected, as a refused cell does.
        const std::optional<Currency> amount = Currency::parse(box->text());
        if (!amount || amount->raw() >= 0)
            return;
        MsgBox(AmountLimit::money().notNegative().beyond(box->text()), Msg::Information);
        box->setFocus();
        // Once the box has done losing the focus, which clears a selection.
        QTimer::singleShot(0, box, [box] { box->selectAll(); });
        return;
    }
    box->setText(QStringLiteral("0"));
    MsgBox(kNumericOnly, Msg::Information);
    box->setFocus();
}

// ---- remove, save, load ---------------------------------------------------------

void frmAssesmentTool::cmdATFCRemove_Click()
{
    FlexGrid* grid = FCFlexGrid();
    const int row = grid->row();
    if (row < 1 || !FamilyRowHasEntries(row)) {
        MsgBox(QStringLiteral("Row cannot be deleted because there are no entries yet."), Msg::Information,
               QStringLiteral("Notification"));
        return;
    }
    if (MsgBox(QStringLiteral("Are you sure to delete the request?"), Msg::Question | Msg::YesNo,
               QStringLiteral("Confirmation"))
        != Msg::Yes)
        return;
    auto* entry = control<QLineEdit>(QStringLiteral("txtFamEntry"));
    if (grid->rows() > 2) {
        grid->removeRow(row - 1);
        entry->setText(grid->textMatrix(grid->row(), grid->col()));
    } else {
        entry->clear();
        // The next member typed there is a new one: nothing of this one stays.
        for (int c = kNameCol; c < grid->cols(); ++c)
            grid->setTextMatrix(1, c, QString());
    }
    entry->hide();
    control<QWidget>(QStringLiteral("mskBirthDate"))->hide();
    RenumberFamilyRows();
}

void frmAssesmentTool::cmdATFCSave_Click()
{
    if (familyEditors()->everyCellAccepted())
        SaveFamilyComposition();
}

bool frmAssesmentTool::AmountsFit()
{
    // Every grid of the tool holds only what its columns take before anything is written.
    return IncomeBoxesFit() && FlexGridEditors::everyCellAcceptedIn(window()) && expensesPanel()->AmountsFit();
}

bool frmAssesmentTool::IncomeBoxesFit()
{
    const AmountLimit money = AmountLimit::money().notNegative();
    for (const auto& [name, caption] : {std::pair{"txtATMonthlyIncome", "Monthly Income"},
                                        std::pair{"txtATOtherSourceOfIncome", "Other Source of Income"}}) {
        auto* box = control<QLineEdit>(QLatin1String(name));
        const QString text = box->text();
        if (text.trimmed().isEmpty() || (Workstation::current().isAmount(text) && money.holds(text)))
            continue;
        control<QTabWidget>(QStringLiteral("tabATMainTab"))->setCurrentIndex(TabDemographic);
        MsgBox(Workstation::current().isAmount(text) ? money.refusal(QLatin1String(caption), text)
                                                     : AmountLimit::notAnAmount(QLatin1String(caption), text),
               Msg::Information);
        box->setFocus();
        box->selectAll();
        return false;
    }
    return true;
}

void frmAssesmentTool::SaveFamilyComposition()
{
    FlexGrid* grid = FCFlexGrid();
    // Clearing and writing the rows stand or fall together.
    Transaction transaction(db());
    db().execute(call(QStringLiteral("QEL..sp_QEL_ClearFamilyComposition"), {varHospnum}));
    for (int r = 1; r < grid->rows(); ++r) {
        const auto cell = [&](int c) { return grid->textMatrix(r, c); };
        if (cell(kNameCol).isEmpty())
            continue;
        const QString born = BirthDateToStore(cell(kBirthDateCol));
        db().execute(call(QStringLiteral("QEL..sp_QEL_SaveFamilyComposition"),
                          {varHospnum, cell(kNameCol), cell(kRelationshipCol), cell(kAgeCol), cell(kCivilStatusCol),
                           cell(kEducationCol), cell(kAddressCol), cell(kOccupationCol),
                           ToCurrency(cell(kIncomeCol)).toString(), ToCurrency(cell(kSavedTotalCol)).toString(),
                           cell(kSexCol), born, cell(kLivingWithChildCol)}));
    }
    transaction.commit();
}

void frmAssesmentTool::LoadFamilyComposition(const QString& hospNum, const QString& mode)
{
    Recordset rs = db().open(call(QStringLiteral("QEL..sp_QEL_LoadExistFamilyComposition_AssessmentTool"), {hospNum}));
    if (rs.eof())
        return;
    FlexGrid* grid = FCFlexGrid();
    grid->setVisible(true);
    grid->bind(rs);
    for (int c = 0; c < rs.fieldCount() && c < grid->cols(); ++c)
        grid->horizontalHeaderItem(c)->setText(rs.fieldName(c));
    if (grid->rows() < 2) {
        grid->setVisible(false);
        return;
    }
    // What only the intake sheet holds of each member goes back with the tool's save.
    QStringList names;
    for (int r = 1; r < grid->rows(); ++r)
        names << grid->textMatrix(r, kNameCol);
    Recordset sheet = db().open(call(QStringLiteral("QEL..sp_QEL_LoadExistFamilyComposition"),
                                     {hospNum.trimmed(), varIDNum}));
    const QList<QStringList> sheetValues = OtherWindowValues(names, sheet, 0, {5, 10, 11});
    SetFamilyColumnWidths(mode);
    for (int i = 0; i < sheetValues.size(); ++i) {
        for (int c : {kAddressCol, kSexCol, kSavedTotalCol})
            grid->setTextMatrix(i + 1, c, sheetValues[i].value(c - kAddressCol));
    }
}

// ---- the expenses panel ---------------------------------------------------------

ctlATExpenses* frmAssesmentTool::expensesPanel()
{
    return control<ctlATExpenses>(QStringLiteral("ctlATExpenses1"));
}

void frmAssesmentTool::LoadMonthlyExpenses()
{
    ::LoadMonthlyExpenses(expensesPanel(), varHospnum);
}

void frmAssesmentTool::Expenses_AT_Main_Save()
{
    expensesPanel()->AT_Main_Save();
}

void frmAssesmentTool::Expenses_cmdATExpenses_Click(int index)
{
    expensesPanel()->cmdATExpenses_Click(qint16(index));
}

void frmAssesmentTool::setExpensesHospnum(const QString& hospNum)
{
    expensesPanel()->strATHospnum = hospNum;
}
