// The intake sheet's look-up lists and their codes, the Enter key's walk
// through the sheet, the zip-code search, and the recommendations grid with
// its fund-source picker.

#include "frmIntakeSurveySheet.h"

#include "frmFundSourcesList.h"

#include "platform/db/AmountLimit.h"
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"
#include "platform/db/Workstation.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FlexGridEditors.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TextLimit.h"
#include "shell/Globals.h"
#include "shell/TextHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

// What Enter does in a box of the sheet.
enum class EnterDoes {
    FocusNext,        // the focus goes to `next`
    SelectMale,       // the option "Male" is selected; the focus stays
    SearchZipCode,    // the zip-code search, which ends in txtTelNo
    FamilyGrid,       // tab 1, the family grid's editor takes the focus
    OtherDataTab,     // tab 2, the focus to `next`
    TickFinancial,    // "Financial Problem" is ticked; the focus stays
    PickWorker,       // the worker picker, only while the box is empty
    RecommendGrid,    // the recommendations editor is laid over the current cell
};

struct EnterStep {
    const char* box;
    EnterDoes does;
    const char* next = nullptr;
};

// The Enter walk of the sheet. Enter in txtBirthdate (the age) and in
// txtCaseNo (the owner check) is handled with those boxes.
const EnterStep kEnterWalk[] = {
    {"txtLastname", EnterDoes::FocusNext, "txtFirstname"},
    {"txtFirstname", EnterDoes::FocusNext, "txtMiddle"},
    {"txtMiddle", EnterDoes::FocusNext, "txtAge"},
    {"txtAge", EnterDoes::SelectMale},
    {"txtBirthPlace", EnterDoes::FocusNext, "txtHouseStreet"},
    {"txtHouseStreet", EnterDoes::FocusNext, "txtBarangay"},
    {"txtBarangay", EnterDoes::FocusNext, "txtZipCode"},
    {"txtZipCode", EnterDoes::SearchZipCode},
    {"txtTelNo", EnterDoes::FocusNext, "txtEducation"},
    {"txtEducation", EnterDoes::FocusNext, "txtOccupation"},
    {"txtOccupation", EnterDoes::FocusNext, "txtReligion"},
    {"txtReligion", EnterDoes::FocusNext, "txtEmployer"},
    {"txtEmployer", EnterDoes::FocusNext, "txtStatus"},
    {"txtStatus", EnterDoes::FocusNext, "txtEmploymentAd"},
    {"txtEmploymentAd", EnterDoes::FocusNext, "txtSalary"},
    {"txtSalary", EnterDoes::FocusNext, "txtSSSMember"},
    {"txtSSSMember", EnterDoes::FocusNext, "txtPhilhealth"},
    {"txtPhilhealth", EnterDoes::FocusNext, "txtSourceInfo"},
    {"txtSourceInfo", EnterDoes::FocusNext, "txtReferredBy"},
    {"txtReferredBy", EnterDoes::FocusNext, "DTDateReferred"},
    {"DTDateReferred", EnterDoes::FocusNext, "txtRefferAd"},
    {"txtRefferAd", EnterDoes::FocusNext, "txtDocDSWD"},
    {"txtDocDSWD", EnterDoes::FocusNext, "txtDocAOCert"},
    {"txtDocAOCert", EnterDoes::FocusNext, "txtDocCertEmploy"},
    {"txtDocCertEmploy", EnterDoes::FocusNext, "txtDocMayorOff"},
    {"txtDocMayorOff", EnterDoes::FocusNext, "txtDocBrgyClear"},
    {"txtDocBrgyClear", EnterDoes::FocusNext, "txtDocOthers"},
    {"txtDocOthers", EnterDoes::FamilyGrid},
    {"txtChiefComp", EnterDoes::FocusNext, "txtDiagnosis"},
    {"txtDiagnosis", EnterDoes::FocusNext, "txtTreatment"},
    {"txtTreatment", EnterDoes::FocusNext, "txtMDOtherInfo"},
    {"txtMDOtherInfo", EnterDoes::OtherDataTab, "txtOtherResources"},
    {"txtOtherResources", EnterDoes::FocusNext, "txtExpenses"},
    {"txtExpenses", EnterDoes::TickFinancial},
    {"txtOtherProb", EnterDoes::FocusNext, "txtDiagnostic"},
    {"txtDiagnostic", EnterDoes::FocusNext, "txtGoalPlan"},
    {"txtGoalPlan", EnterDoes::FocusNext, "txtActionTaken"},
    {"txtActionTaken", EnterDoes::FocusNext, "cmdSave"},
    {"txtQELW", EnterDoes::PickWorker},
    {"txtSWAssesment", EnterDoes::RecommendGrid},
};

bool isEnter(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// The Validate of a combo box: the focus moved on to another control of the
// window (not to the box's own list, nor away from the window).
bool leavesForAnotherControl(const QFocusEvent* event)
{
    return event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason;
}

enum RecommendCol { NumberCol = 0, TypeCol = 1, AmountCol = 2, ModeCol = 3, FundSourceCol = 4 };

// An amount cell as the save reads it: commas and blanks dropped.
QString amountText(const QString& cell)
{
    QString text = cell;
    text.remove(QLatin1Char(','));
    text.remove(QLatin1Char(' '));
    return text.trimmed();
}

bool rowIsEmpty(const FlexGrid* grid, int row)
{
    for (int col = TypeCol; col <= FundSourceCol; ++col) {
        if (!grid->textMatrix(row, col).isEmpty())
            return false;
    }
    return true;
}

} // namespace

// ---- set-up ---------------------------------------------------------------------

void frmIntakeSurveySheet::setupListsAndKeys()
{
    auto* classCode = control<QComboBox>(QStringLiteral("cboClassCode"));
    on(classCode, &QComboBox::activated, this, &frmIntakeSurveySheet::cboClassCode_Click);
    // A typed code is no pick: Qt would take a typed text that matches an item
    // as one when the box is left or Enter is pressed; only the list names the class.
    QObject::disconnect(classCode->lineEdit(), &QLineEdit::returnPressed, nullptr, nullptr);
    QObject::disconnect(classCode->lineEdit(), &QLineEdit::editingFinished, nullptr, nullptr);
    auto* referringParty = control<QComboBox>(QStringLiteral("cboReferringParty"));
    on(referringParty, &QComboBox::activated, this, &frmIntakeSurveySheet::cboReferringParty_Click);

    const struct {
        const char* combo;
        void (frmIntakeSurveySheet::*validate)();
    } validated[] = {{"cboReferringParty", &frmIntakeSurveySheet::cboReferringParty_Validate},
                     {"cbostatus", &frmIntakeSurveySheet::cbostatus_Validate},
                     {"cmbCategory", &frmIntakeSurveySheet::cmbCategory_Validate}};
    for (const auto& v : validated) {
        onEvent<QFocusEvent>(control<QComboBox>(QLatin1String(v.combo)), QEvent::FocusOut,
                             [this, validate = v.validate](QFocusEvent* event) {
                                 if (leavesForAnotherControl(event))
                                     (this->*validate)();
                             });
    }

    for (const EnterStep& step : kEnterWalk) {
        const QString box = QLatin1String(step.box);
        onEvent<QKeyEvent>(control<QWidget>(box), QEvent::KeyPress,
                           [this, box](QKeyEvent* event) { return enterKey(box, event); });
    }

    auto* grid = control<FlexGrid>(QStringLiteral("RecommendFlexGrid"));
    auto* txtRec = control<QLineEdit>(QStringLiteral("txtRec"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    txtRec->setFont(font);
    QPalette p = txtRec->palette();
    p.setColor(QPalette::Base, QColor(0xC0, 0xFF, 0xFF));
    txtRec->setPalette(p);
    // Its cells are columns of 100 characters; limited before it writes back,
    // so a text refused never reaches the cell.
    limitText(txtRec, 100);
    // Room for a handful of recommendations below the assessment.
    grid->setMinimumHeight(twips(1900));
    auto* editors = named<FlexGridEditors>(QStringLiteral("RecommendFlexGridEditors"), grid, grid);
    // Once placed it stays where it is, also when the focus leaves it.
    editors->addTextBox(txtRec, FlexGridEditors::Options().offsets(0, -20).upperCased().staysOnFocusOut());
    // AmountofAssistance is a numeric(10,2) column; the amount is read as the
    // save reads it, without its commas and blanks.
    editors->setColumnRule(AmountCol, QStringLiteral("Amount of Assistance"),
                           [amount = FlexGridEditors::amountRule(AmountLimit::numeric(10, 2).notNegative())](const QString& text) {
                               return amount(amountText(text));
                           });
    editors->setRowName(QStringLiteral("recommendation"));
    on(grid, &QTableWidget::cellClicked, this, &frmIntakeSurveySheet::RecommendFlexGrid_Click);
    connect(editors, &FlexGridEditors::keyPressed, this, [this](QWidget*, int key, bool& handled) {
        if (key == Qt::Key_Return) {
            handled = true;
            guarded([this] { txtRec_Return(); });
        } else if (key != Qt::Key_Escape) {
            handled = txtRec_Arrow(key);
        }
    });
}

// ---- look-up lists --------------------------------------------------------------

void frmIntakeSurveySheet::fillList(const QString& combo, const QStringList& entries)
{
    auto* box = control<QComboBox>(combo);
    // Filling the list must not replace the text the saved sheet put there.
    const QString text = box->currentText();
    const QSignalBlocker quiet(box);
    box->addItems(entries);
    box->setCurrentIndex(box->findText(text, Qt::MatchExactly));
    box->setEditText(text);
}

void frmIntakeSurveySheet::LoadCategoryList()
{
    Recordset rs = db().open(sql(QStringLiteral("select category from tbQelCaseCategory")));
    QStringList entries;
    for (; !rs.eof(); rs.moveNext())
        entries.append(rs.text(QStringLiteral("category")));
    fillList(QStringLiteral("cmbCategory"), entries);
}

void frmIntakeSurveySheet::LoadClassCodes()
{
    Recordset rs = db().open(sql(QStringLiteral(
        "SELECT isnull(Code,'') [Code], isnull(Classification,'') [Classification] FROM QEL..tbQELClassificationScheme")));
    if (rs.eof())
        return;
    QStringList codes;
    arrClassification.clear();
    for (; !rs.eof(); rs.moveNext()) {
        codes.append(rs.text(QStringLiteral("Code")));
        arrClassification.append(rs.text(QStringLiteral("Classification")));
    }
    arrClassification.append(QString());  // one entry more than rows
    fillList(QStringLiteral("cboClassCode"), codes);
}

void frmIntakeSurveySheet::LoadCaseStatusList()
{
    Recordset rs = db().open(sql(QStringLiteral(
        "SELECT isnull(Code,'') [Code], isnull(CaseStatus,'') [CaseStatus] FROM QEL..tbQELActive ORDER BY Code")));
    QStringList entries;
    for (; !rs.eof(); rs.moveNext())
        entries.append(rs.text(QStringLiteral("CaseStatus")));
    fillList(QStringLiteral("cbostatus"), entries);
}

void frmIntakeSurveySheet::LoadReferringPartyList()
{
    Recordset rs = db().open(sql(QStringLiteral(
        "SELECT isnull(Code,'') [Code], isnull(ReferringParty,'') [ReferringParty] FROM QEL..tbQELReferringParty "
        "ORDER BY Code")));
    QStringList entries;
    for (; !rs.eof(); rs.moveNext())
        entries.append(rs.text(QStringLiteral("ReferringParty")));
    fillList(QStringLiteral("cboReferringParty"), entries);
}

void frmIntakeSurveySheet::cboClassCode_Click(int index)
{
    setBoxText(QStringLiteral("txtClassification"), arrClassification.value(index));
}

void frmIntakeSurveySheet::lookUpTag(const QString& combo, const QString& statement, const QString& codeColumn)
{
    // A text that matches nothing keeps the code the box had.
    Recordset rs = db().open(sql(statement, {boxText(combo)}));
    if (!rs.eof())
        setTag(combo, rs.text(codeColumn));
}

void frmIntakeSurveySheet::cboReferringParty_Validate()
{
    lookUpTag(QStringLiteral("cboReferringParty"),
              QStringLiteral("select * from tbQELReferringParty where referringparty = ?"), QStringLiteral("Code"));
}

void frmIntakeSurveySheet::cbostatus_Validate()
{
    lookUpTag(QStringLiteral("cbostatus"), QStringLiteral("select * from tbQELActive where casestatus = ?"),
              QStringLiteral("Code"));
}

void frmIntakeSurveySheet::cmbCategory_Validate()
{
    lookUpTag(QStringLiteral("cmbCategory"), QStringLiteral("select * from tbQelCaseCategory where category = ?"),
              QStringLiteral("categoryid"));
}

// ---- Enter keys and the zip code ------------------------------------------------

bool frmIntakeSurveySheet::enterKey(const QString& box, QKeyEvent* event)
{
    if (!isEnter(event))
        return false;
    const EnterStep* step = nullptr;
    for (const EnterStep& s : kEnterWalk) {
        if (box == QLatin1String(s.box))
            step = &s;
    }
    if (!step)
        return false;
    // A focus move to a control that is disabled (the sheet is read-only) does nothing.
    auto focus = [this](const char* name) { control<QWidget>(QLatin1String(name))->setFocus(Qt::OtherFocusReason); };
    switch (step->does) {
    case EnterDoes::FocusNext:
        focus(step->next);
        break;
    case EnterDoes::SelectMale:
        control<QRadioButton>(QStringLiteral("optSexMale"))->setChecked(true);
        break;
    case EnterDoes::SearchZipCode:
        SearchZipCode();
        break;
    case EnterDoes::FamilyGrid: {
        control<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(1);
        // Over the grid's current cell, so what is typed goes where it shows.
        if (familyEditors()->place())
            break;
        auto* txtFlx = control<QWidget>(QStringLiteral("txtFlx"));
        txtFlx->setVisible(true);
        txtFlx->setEnabled(true);
        txtFlx->setFocus(Qt::OtherFocusReason);
        break;
    }
    case EnterDoes::OtherDataTab:
        control<QTabWidget>(QStringLiteral("SSTab1"))->setCurrentIndex(2);
        focus(step->next);
        break;
    case EnterDoes::TickFinancial:
        control<QCheckBox>(QStringLiteral("chkFinancialProb"))->setChecked(true);
        break;
    case EnterDoes::PickWorker:
        if (boxText(QStringLiteral("txtQELW")).isEmpty())
            cmdAll_Click();
        break;
    case EnterDoes::RecommendGrid:
        RecommendFlexGrid_Click();
        break;
    }
    // Enter is the walk's key; a multi-line box does not take it as a new line.
    return true;
}

void frmIntakeSurveySheet::SearchZipCode()
{
    if (!gCodeSearch)
        throw DbError(-1, QStringLiteral("Code search"), QStringLiteral("The code search is not available."));
    if (gCodeSearch->SearchListing(boxText(QStringLiteral("txtZipCode")), 0)) {
        setBoxText(QStringLiteral("txtZipCode"), gCodeSearch->AddressRecord.ResultCode);
        setBoxText(QStringLiteral("txtProvince"),
                   gCodeSearch->AddressRecord.Town + QStringLiteral(", ") + gCodeSearch->AddressRecord.Province);
    }
    // Disabled while the sheet is read-only: then the focus stays where it is.
    control<QWidget>(QStringLiteral("txtTelNo"))->setFocus(Qt::OtherFocusReason);
}

// ---- recommendations ------------------------------------------------------------

void frmIntakeSurveySheet::FormatRecommendationGrid()
{
    auto* grid = control<FlexGrid>(QStringLiteral("RecommendFlexGrid"));
    grid->clearRows();
    grid->setRows(3);
    grid->setFormatString(
        QStringLiteral(" |Type of Assistance | Amount of Assistance | Mode of Assistance | Fund Source"));
    grid->setFixedCols(1);
    grid->setColWidths({0, 2750, 2750, 2750, 2750});
    // The first data cell is current (not highlighted), so Enter in the
    // assessment box can place the editor.
    grid->selectionModel()->setCurrentIndex(grid->model()->index(0, TypeCol), QItemSelectionModel::NoUpdate);
}

void frmIntakeSurveySheet::RecommendFlexGrid_Click()
{
    placeRecommendEditor(QApplication::focusWidget());
}

void frmIntakeSurveySheet::placeRecommendEditor(QWidget* focusBefore)
{
    auto* grid = control<FlexGrid>(QStringLiteral("RecommendFlexGrid"));
    const int col = grid->col();
    if (col == NumberCol || grid->row() < 1)
        return;
    auto* txtRec = control<QLineEdit>(QStringLiteral("txtRec"));
    control<FlexGridEditors>(QStringLiteral("RecommendFlexGridEditors"))->place(txtRec);
    // The fund-source cell shows the editor without the focus: Enter there
    // opens the picker only when the editor had the focus already.
    if (col == FundSourceCol && focusBefore && focusBefore != txtRec)
        focusBefore->setFocus(Qt::OtherFocusReason);
}

void frmIntakeSurveySheet::txtRec_Return()
{
    auto* grid = control<FlexGrid>(QStringLiteral("RecommendFlexGrid"));
    auto* txtRec = control<QLineEdit>(QStringLiteral("txtRec"));
    const int row = grid->row();
    const int col = grid->col();
    if (row < 1)
        return;

    // Enter moves on from an amount only; one that is no amount, or beyond
    // its column, the grid's editors refused before Enter got here.
    if (col == AmountCol && grid->textMatrix(row, AmountCol).trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Please Enter Numeric Values"), Msg::Information);
        RecommendFlexGrid_Click();
        return;
    }

    if (col != FundSourceCol) {
        // The cell's move closes the editor, handing the focus to the grid;
        // the walk goes on from the editor, which had it.
        grid->setCurrentCell(row - 1, col + 1);
        placeRecommendEditor(txtRec);
        return;
    }

    txtRec->setText(grid->textMatrix(row, FundSourceCol));
    forms().get<frmFundSourcesList>()->showModal();
    if (!blnSelected)
        return;
    txtRec->setText(gSelectedFundSource);
    if (rowIsEmpty(grid, row)) {
        MsgBox(QStringLiteral("Please Enter Numeric Values"), Msg::Information);
        control<FlexGridEditors>(QStringLiteral("RecommendFlexGridEditors"))->hideEditors();
        // Disabled until Edit: then the focus stays where it is.
        control<QWidget>(QStringLiteral("cmdSave"))->setFocus(Qt::OtherFocusReason);
        RecommendFlexGrid_Click();
        return;
    }
    const int lastRow = grid->rows() - 1;
    int nextRow = lastRow;
    if (!rowIsEmpty(grid, lastRow)) {
        AddRecommendationRow();
        grid->setTextMatrix(row, col, txtRec->text());
        nextRow = row + 1;
    }
    // On to the type of the next recommendation, with the editor: typing
    // goes where the user sees it.
    grid->setCurrentCell(nextRow - 1, TypeCol);
    RecommendFlexGrid_Click();
}

bool frmIntakeSurveySheet::txtRec_Arrow(int key)
{
    // As in the family grid: the editor opens over the neighbour cell; the
    // grid's editors keep it where it is while its value is refused.
    auto* grid = control<FlexGrid>(QStringLiteral("RecommendFlexGrid"));
    int row = grid->row();
    int col = grid->col();
    switch (key) {
    case Qt::Key_Down: ++row; break;
    case Qt::Key_Up: --row; break;
    case Qt::Key_Right: ++col; break;
    case Qt::Key_Left: --col; break;
    default: return false;
    }
    if (row < 1 || row >= grid->rows() || col < TypeCol || col > FundSourceCol)
        return false;
    grid->setCurrentCell(row - 1, col);
    if (grid->row() == row && grid->col() == col)
        placeRecommendEditor(control<QLineEdit>(QStringLiteral("txtRec")));
    return true;
}

void frmIntakeSurveySheet::AddRecommendationRow()
{
    auto* grid = control<FlexGrid>(QStringLiteral("RecommendFlexGrid"));
    control<FlexGridEditors>(QStringLiteral("RecommendFlexGridEditors"))->appendRow();
    for (int row = 1; row < grid->rows(); ++row)
        grid->setTextMatrix(row, NumberCol, CleanUpper(IntToText(static_cast<qint16>(row))));
}

QList<int> frmIntakeSurveySheet::recommendationRowsToSave()
{
    auto* grid = control<FlexGrid>(QStringLiteral("RecommendFlexGrid"));
    QList<int> rows;
    const int lastRow = grid->rows() - 1;
    for (int row = 1; row < lastRow; ++row)
        rows.append(row);
    // The last row is the one left blank for the next entry, unless something was typed into it.
    if (lastRow >= 1 && !rowIsEmpty(grid, lastRow))
        rows.append(lastRow);
    return rows;
}

void frmIntakeSurveySheet::SaveRecommendations()
{
    Connection& c = db();
    auto* grid = control<FlexGrid>(QStringLiteral("RecommendFlexGrid"));
    c.execute(sql(QStringLiteral("DELETE FROM QEL..tbQELRecommendations WHERE HospNum = ? and IdNum = ?"),
                  {strSheetHospNum, strSheetIDNum}));
    for (int row : recommendationRowsToSave()) {
        if (grid->textMatrix(row, AmountCol).isEmpty())
            grid->setTextMatrix(row, AmountCol, QStringLiteral("0"));
        const std::optional<Currency> amount = Currency::parse(amountText(grid->textMatrix(row, AmountCol)));
        if (!amount)
            throw DbError(-1, QStringLiteral("Recommendations"),
                          QStringLiteral("The amount of recommendation %1 is not a number.").arg(row));
        c.execute(sql(QStringLiteral("Insert into QEL..tbQELRecommendations values (?, ?, ?, ?, ?, ?)"),
                      {strSheetHospNum, strSheetIDNum, grid->textMatrix(row, TypeCol), amount->toString(),
                       grid->textMatrix(row, ModeCol), grid->textMatrix(row, FundSourceCol)}));
    }
}
