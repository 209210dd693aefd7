// The intake sheet's family composition, informant, household expenses and
// problems presented: the family grid with its cell editors, the total family
// income, and the section savers that run inside the sheet's save.

#include "frmIntakeSurveySheet.h"

#include "BirthDate.h"
#include "HouseholdMembers.h"

#include "platform/db/AmountLimit.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"
#include "platform/db/Workstation.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FlexGridEditors.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TextLimit.h"
#include "shell/Globals.h"
#include "shell/TextHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <iterator>
#include <limits>

namespace {

// The family grid's columns.
enum FamilyCol {
    colName = 0,
    colRelation = 1,
    colAge = 2,
    colCivilStatus = 3,
    colEducation = 4,
    colAddress = 5,
    colOccupation = 6,
    colIncome = 7,
    colNumber = 8,      // hidden
    colBirthDate = 9,
    colSex = 10,
    colSavedTotal = 11, // hidden; loaded grids only
    colLivingWithChild = 12, // hidden; the tool's answer for a loaded member
};

const QString kNotNumeric = QStringLiteral("Please Enter Numeric Values");

QString tick(const QCheckBox* box)
{
    // a grey box is not a ticked one
    return box->checkState() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0");
}

// An income cell's amount: empty counts 0, and so does text that is not a
// number (Save refuses that before it writes).
Currency amountOf(const QString& text)
{
    return Currency::parse(text).value_or(Currency());
}

} // namespace

// ---- the grid and its editors -----------------------------------------------------

void frmIntakeSurveySheet::setupFamilySection()
{
    auto* grid = control<FlexGrid>(QStringLiteral("FCFlexGrid"));
    auto* txtFlx = control<QLineEdit>(QStringLiteral("txtFlx"));
    auto* cmbFlx = control<QComboBox>(QStringLiteral("cmbFlx"));
    auto* mskBirthDate = control<QLineEdit>(QStringLiteral("mskBirthDate"));

    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    txtFlx->setFont(font);
    QPalette p = txtFlx->palette();
    p.setColor(QPalette::Base, p.color(QPalette::ToolTipBase));
    p.setColor(QPalette::Text, p.color(QPalette::ToolTipText));
    txtFlx->setPalette(p);
    cmbFlx->setEditable(false);
    cmbFlx->addItems({QStringLiteral("CHILD"), QStringLiteral("SINGLE"), QStringLiteral("MARRIED"),
                      QStringLiteral("DIVORCED"), QStringLiteral("WIDOW"), QStringLiteral("WIDOWER"),
                      QStringLiteral("SEPARATED"), QStringLiteral("ANNULLED"), QStringLiteral("COMMON LAW")});
    cmbFlx->setCurrentIndex(-1);

    // Each cell within what its column holds; set first, so that a refused key
    // is undone before the editor writes into the cell.
    limitText(txtFlx, [grid] {
        static const int chars[] = {100, 60, 10, 30, 100, 200, 100, 15, 10, 10, 10};
        const int col = grid->col();
        return col >= 0 && col < int(std::size(chars)) ? chars[col] : 100;
    });
    auto* editors = new FlexGridEditors(grid, grid);
    editors->setObjectName(QStringLiteral("FCFlexGridEditors"));
    editors->addTextBox(txtFlx, FlexGridEditors::Options().upperCased());
    // The combo and the mask show the cell they open over: another member's
    // status or birth date is never offered for this one.
    editors->addComboBox(cmbFlx, FlexGridEditors::Options().offsets(0, -20).ownHeight());
    editors->addDateMask(mskBirthDate);
    editors->setColumnEditor(colCivilStatus, cmbFlx);
    editors->setColumnEditor(colBirthDate, mskBirthDate);
    // What the member's cells take, as in the tool's grid; the other columns keep their free text.
    editors->setColumnRule(colAge, QStringLiteral("Age"), AgeRefusal);
    editors->setColumnRule(colIncome, QStringLiteral("Income"),
                           FlexGridEditors::amountRule(AmountLimit::money().notNegative()));
    editors->setColumnRule(colBirthDate, QStringLiteral("Birthdate"), BirthDateRefusal);
    editors->setRowName(QStringLiteral("member"), colName);

    on(grid, &QTableWidget::cellClicked, this, &frmIntakeSurveySheet::FCFlexGrid_Click);
    on(editors, &FlexGridEditors::keyPressed, this, &frmIntakeSurveySheet::familyEditorKey);
    on(editors, &FlexGridEditors::focusLost, this, &frmIntakeSurveySheet::familyEditorLeft);
    on(control<QPushButton>(QStringLiteral("cmdAdd")), &QPushButton::clicked, this,
       &frmIntakeSurveySheet::cmdAdd_Click);

}

FlexGridEditors* frmIntakeSurveySheet::familyEditors()
{
    return control<FlexGridEditors>(QStringLiteral("FCFlexGridEditors"));
}

void frmIntakeSurveySheet::FormatFamilyGrid()
{
    auto* grid = control<FlexGrid>(QStringLiteral("FCFlexGrid"));
    grid->clearRows();
    grid->setFormatString(QStringLiteral(" Family Member | Relationship | Age | Civil Status | Educ'l Attainment "
                                         "| Address | Occupation | Income |Number| Birthdate | Sex  "));
    grid->setColWidths({2800, 1200, 600, 1300, 1500, 2500, 1800, 1200, 0, 1800, 600});
    grid->setColFreeText(colAddress);
    grid->setRows(2);
    // The grid asks room for these columns only, so the sheet opens at one
    // size: a saved family comes with narrower columns of its own, and long
    // values scroll in the grid rather than widen the window.
    grid->setMinimumWidth(grid->minimumSizeHint().width());
}

void frmIntakeSurveySheet::FCFlexGrid_Click()
{
    familyEditors()->place();
}

void frmIntakeSurveySheet::moveFamilyCell(int row, int col)
{
    familyEditors()->moveTo(row, col);
}

void frmIntakeSurveySheet::familyEditorKey(QWidget* editor, int key, bool& handled)
{
    const QString name = editor->objectName();
    if (name == QLatin1String("txtFlx")) {
        if (key == Qt::Key_Return) {
            handled = true;
            txtFlx_Enter();
        } else if (key != Qt::Key_Escape) {
            handled = txtFlx_Arrow(key);
        }
    } else if (name == QLatin1String("mskBirthDate") && (key == Qt::Key_Up || key == Qt::Key_Down)) {
        // Up and Down open the neighbour's birth date, as the arrows do from
        // the text box; Left and Right stay within the date.
        handled = txtFlx_Arrow(key);
    } else if (key == Qt::Key_Return) {
        handled = true;
        if (name == QLatin1String("cmbFlx"))
            cmbFlx_Enter();
        else
            mskBirthDate_Enter();
    }
}

void frmIntakeSurveySheet::familyEditorLeft(QWidget* editor)
{
    if (editor->objectName() == QLatin1String("txtFlx"))
        Compute_Total();
}

void frmIntakeSurveySheet::txtFlx_Enter()
{
    auto* grid = control<FlexGrid>(QStringLiteral("FCFlexGrid"));
    auto* txtFlx = control<QLineEdit>(QStringLiteral("txtFlx"));
    const int row = grid->row();
    const int col = grid->col();
    if (row < 1)
        return;
    switch (col) {
    case colSex:
        AddFamilyMemberRow(row);
        grid->setTextMatrix(row, col, txtFlx->text());
        // A last row that added none has no next row: stay on it.
        if (row + 1 < grid->rows())
            moveFamilyCell(row + 1, colName);
        else
            moveFamilyCell(row, col);
        break;
    case colIncome:
        // Enter moves on from an income only; one that is no amount the
        // grid's editors refused before Enter got here.
        if (txtFlx->text().trimmed().isEmpty()) {
            MsgBox(kNotNumeric, Msg::Information);
            moveFamilyCell(row, col);
            return;
        }
        Compute_Total();
        moveFamilyCell(row, colBirthDate); // past the hidden number
        break;
    default:
        moveFamilyCell(row, col + 1);
        break;
    }
}

bool frmIntakeSurveySheet::txtFlx_Arrow(int key)
{
    auto* grid = control<FlexGrid>(QStringLiteral("FCFlexGrid"));
    const int row = grid->row();
    const int col = grid->col();
    const int lastRow = grid->rows() - 1;
    switch (key) {
    case Qt::Key_Down:
        if (lastRow <= 1 || row >= lastRow)
            return false;
        moveFamilyCell(row + 1, col);
        return true;
    case Qt::Key_Up:
        if (row < 2)
            return false;
        moveFamilyCell(row - 1, col);
        return true;
    case Qt::Key_Right:
        // Not past the hidden number: Right from Income reaches it.
        if (col >= colSex)
            return false;
        moveFamilyCell(row, col + 1);
        return true;
    case Qt::Key_Left:
        if (col <= colName)
            return false;
        moveFamilyCell(row, col - 1);
        return true;
    default:
        return false;
    }
}

void frmIntakeSurveySheet::cmbFlx_Enter()
{
    auto* grid = control<FlexGrid>(QStringLiteral("FCFlexGrid"));
    auto* cmbFlx = control<QComboBox>(QStringLiteral("cmbFlx"));
    if (grid->col() == colCivilStatus && grid->row() >= 1) {
        grid->setTextMatrix(grid->row(), colCivilStatus, cmbFlx->currentText());
        moveFamilyCell(grid->row(), colCivilStatus + 1);
    }
    cmbFlx->hide();
}

void frmIntakeSurveySheet::mskBirthDate_Enter()
{
    // The cell holds the date typed, or none: the grid's editors refused any other.
    auto* grid = control<FlexGrid>(QStringLiteral("FCFlexGrid"));
    auto* mask = control<QLineEdit>(QStringLiteral("mskBirthDate"));
    const int row = grid->row();
    if (grid->col() == colBirthDate && row >= 1)
        moveFamilyCell(row, colSex);
    mask->hide();
}

bool frmIntakeSurveySheet::FamilyRowHasData(int row)
{
    // The name, civil status and member number alone do not make a member.
    auto* grid = control<FlexGrid>(QStringLiteral("FCFlexGrid"));
    for (int col : {colRelation, colAge, colEducation, colAddress, colOccupation, colIncome, colBirthDate, colSex}) {
        if (!grid->textMatrix(row, col).isEmpty())
            return true;
    }
    return false;
}

void frmIntakeSurveySheet::AddFamilyMemberRow(int row)
{
    auto* grid = control<FlexGrid>(QStringLiteral("FCFlexGrid"));
    const int lastRow = grid->rows() - 1;
    if (lastRow >= 2 && !FamilyRowHasData(lastRow))
        return;
    if (!FamilyRowHasData(row))
        return;
    familyEditors()->appendRow();
}

void frmIntakeSurveySheet::cmdAdd_Click()
{
    // With no cell chosen yet the grid stands on its first row.
    AddFamilyMemberRow(qMax(1, control<FlexGrid>(QStringLiteral("FCFlexGrid"))->row()));
}

void frmIntakeSurveySheet::Compute_Total()
{
    auto* grid = control<FlexGrid>(QStringLiteral("FCFlexGrid"));
    Currency total;
    for (int row = 1; row < grid->rows(); ++row)
        total += amountOf(grid->textMatrix(row, colIncome));
    setBoxText(QStringLiteral("txtTotFamIncome"), total.toString());
}

bool frmIntakeSurveySheet::FamilyIncomesTotalFits()
{
    // Each income fits money (the grid's editors answer for that); their
    // total goes to a money parameter too, and beyond it would be wrapped.
    const AmountLimit money = AmountLimit::money();
    auto* grid = control<FlexGrid>(QStringLiteral("FCFlexGrid"));
    __int128 total = 0;
    for (int row = 1; row < grid->rows(); ++row)
        total += amountOf(grid->textMatrix(row, colIncome)).raw();
    if (total <= std::numeric_limits<qint64>::max() && total >= -std::numeric_limits<qint64>::max())
        return true;
    auto* tabs = control<QTabWidget>(QStringLiteral("SSTab1"));
    tabs->setCurrentWidget(tabs->widget(1));
    MsgBox(QStringLiteral("The incomes add up to more than \"Total Family Income\" takes: the largest it takes "
                          "is %1. Nothing was saved.")
               .arg(money.largest()),
           Msg::Information);
    return false;
}

// ---- loading and saving the family ---------------------------------------------------

void frmIntakeSurveySheet::LoadIntakeFamilyComposition()
{
    // Rows are stored per hospital number: the one the sheet saves them under.
    Recordset rs = db().open(call(QStringLiteral("QEL..sp_QEL_LoadExistFamilyComposition"),
                                  {strSheetHospNum.trimmed(), strIntakeSheetIDNum}));
    if (rs.eof())
        return;
    setBoxText(QStringLiteral("txtTotFamIncome"), rs.text(QStringLiteral("TotalIncome")));
    auto* grid = control<FlexGrid>(QStringLiteral("FCFlexGrid"));
    grid->show();
    grid->clearRows();
    grid->setColumnCount(rs.fieldCount());
    for (int c = 0; c < rs.fieldCount(); ++c)
        grid->setTextMatrix(0, c, rs.fieldName(c));
    grid->bind(rs);
    control<QPushButton>(QStringLiteral("cmdAdd"))->setEnabled(false);
    grid->setColWidths({2000, 1100, 500, 1100, 1500, 2400, 1300, 950, 0, 1800, 950, 0});
    const QStringList headers{QStringLiteral("Family Members"), QStringLiteral("Rel. to Patient"),
                              QStringLiteral("Age"),            QStringLiteral("Civil Status"),
                              QStringLiteral("Educ'l Attainment"), QStringLiteral("Address"),
                              QStringLiteral("Occupation"),     QStringLiteral("Income"),
                              QStringLiteral("Member No."),     QStringLiteral("BirthDate"),
                              QStringLiteral("Sex")};
    for (int c = 0; c < headers.size(); ++c)
        grid->setTextMatrix(0, c, headers[c]);

    // What only the tool holds of each member goes back with the sheet's save.
    QStringList names;
    for (int row = 1; row < grid->rows(); ++row)
        names << grid->textMatrix(row, colName);
    Recordset tool = db().open(call(QStringLiteral("QEL..sp_QEL_LoadExistFamilyComposition_AssessmentTool"),
                                    {strSheetHospNum.trimmed()}));
    const QList<QStringList> toolValues = OtherWindowValues(names, tool, 1, {9});
    grid->setColumnCount(colLivingWithChild + 1);
    grid->setColWidth(colLivingWithChild, 0);
    for (int i = 0; i < toolValues.size(); ++i)
        grid->setTextMatrix(i + 1, colLivingWithChild, toolValues[i].value(0));
}

void frmIntakeSurveySheet::SaveFamilyCompositionRows()
{
    Connection& c = db();
    // One number for the clear and the rows, so a save replaces what it saved before.
    const QString hospNum = strSheetHospNum.trimmed();
    c.execute(call(QStringLiteral("QEL..sp_QEL_ClearFamilyComposition"), {hospNum}));
    auto* grid = control<FlexGrid>(QStringLiteral("FCFlexGrid"));
    const Currency total = amountOf(boxText(QStringLiteral("txtTotFamIncome")));
    for (int row = 1; row < grid->rows(); ++row) {
        auto cell = [grid, row](int col) { return grid->textMatrix(row, col); };
        if (cell(colName).isEmpty())
            continue;
        const QString birthDate = BirthDateToStore(cell(colBirthDate));
        c.execute(call(QStringLiteral("QEL..sp_QEL_SaveFamilyComposition"),
                       {hospNum, cell(colName), cell(colRelation), cell(colAge), cell(colCivilStatus),
                        cell(colEducation), cell(colAddress), cell(colOccupation),
                        QVariant::fromValue(amountOf(cell(colIncome))), QVariant::fromValue(total), cell(colSex),
                        birthDate, cell(colLivingWithChild)}));
    }
}

// ---- informant, expenses, problems --------------------------------------------------

void frmIntakeSurveySheet::SaveInformant()
{
    auto text = [this](const char* name) { return QVariant(boxText(QLatin1String(name))); };
    db().execute(call(QStringLiteral("QEL..sp_QEL_InsertUpdateInformant"),
                      {strSheetIDNum, text("txtInformantName"), text("txtInformantAddress"),
                       text("txtRelationsipToPatient"), text("txtInformantContactNo")}));
}

void frmIntakeSurveySheet::SaveHouseholdExpenses()
{
    auto text = [this](const char* name) { return QVariant(boxText(QLatin1String(name))); };
    db().execute(call(QStringLiteral("QEL..sp_QEL_InsertUpdateExpenses"),
                      {strSheetIDNum, strSheetHospNum, text("txtExpHouseAndLot"), text("txtExpLight"),
                       text("txtExpWater"), text("cmbHouseAndLot"), text("cmbLightSource"), text("cmbWaterSource"),
                       text("txtExpFood"), text("txtExpEducation"), text("txtExpClothing"), text("txtExpTranspo"),
                       text("txtExpHouseHelp"), text("txtExpMedical"), text("txtExpInsurance"),
                       text("txtExpOthers")}));
}

void frmIntakeSurveySheet::SaveProblemsPresented()
{
    QVariantList values{strSheetIDNum, strSheetHospNum};
    for (const char* problem : {"chkHealthCondition", "chkFoodNutrition", "chkEmployment", "chkEconomicRes",
                                "chkHousing", "chkOthersProblem"})
        values.append(tick(control<QCheckBox>(QLatin1String(problem))));
    values << boxText(QStringLiteral("txtTextSpecified")) << boxText(QStringLiteral("txtSWAssesment"));
    db().execute(call(QStringLiteral("QEL..sp_QEL_InsertUpdateOtherDataPart2"), values));
}
