/*
 * Maintains the hospital's socio-economic classification scheme. setupUi builds the specification
 * boxes, five percent boxes each with up/down arrows and a read-only fraction box, the grid and
 * six flat buttons, and routes key presses in the entry boxes to box_KeyPress. strSchemeType is
 * the state the buttons share: New sets it to a fresh key, a grid double-click sets it to the
 * row's Type, Save and Delete refuse to act without it, and Delete clears it. Percentages are
 * turned into fractions through clsPercentages: the arrows step a box, Enter checks it, and Save
 * checks all five again and rewrites their fractions before sending.
 */
#include "frmClassificationScheme.h"

#include "platform/ui/TextLimit.h"

#include "platform/db/Workstation.h"
#include "platform/ui/FlexGrid.h"
#include "shell/Globals.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Passed to setButtons to leave a button's enabled state as it is.
constexpr int Unchanged = -1;

// The columns of the grid, as the load procedure returns them after the blank column 0.
enum Column {
    // Numbering starts at 1, so colType is 15, the sixteenth grid column.
    colCode = 1, colClassification, colIncome, colDependents, colProfFee, colOPD, colIPD,
    colIPDProcedures, colIPDMedicines, colIPDSupplies, colIPDRoom,
    colOPDProcedures, colOPDMedicines, colOPDSupplies, colType
};

// The single-line specification boxes; txtDependents is a plain-text box and is handled on its own
// everywhere.
const char* const kTextBoxes[] = {"txtCode", "txtClassification", "txtIncome", "txtProfFee"};

QString boxText(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* e = qobject_cast<QPlainTextEdit*>(w))
        return e->toPlainText();
    // Any other kind of widget, or none, reads as empty.
    return QString();
}

} // namespace

// In the order of the up-down arrows UpDown1(0) to UpDown1(4).
const frmClassificationScheme::PercentBox frmClassificationScheme::kPercentBoxes[5] = {
    {"txtProcPercentO", "txtProceduresO", "txtMedsPercentO", "Out-Patient Procedures"},
    {"txtMedsPercentO", "txtMedicinesO", "txtRoomPercentI", "Out-Patient Supplies/ Medicines"},
    {"txtRoomPercentI", "txtRoomI", "txtProcPercentI", "In-Patient Room"},
    {"txtProcPercentI", "txtProceduresI", "txtMedsPercentI", "In-Patient Procedures"},
    {"txtMedsPercentI", "txtMedicinesI", "txtProfFee", "In-Patient Supplies/ Medicines"},
};

frmClassificationScheme::frmClassificationScheme() = default;
frmClassificationScheme::~frmClassificationScheme() = default;

void frmClassificationScheme::setupUi(QWidget* window)
{
    // Without a company name the caption falls back to the application name.
    setCaption(gCompany.isEmpty() ? QStringLiteral("Quelcare") : gCompany);

    auto* heading = named<QLabel>(QStringLiteral("lblHeading"),
                                  QStringLiteral("Guideliness on the Socio-Economic Classification of Patients"));
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.4);
    heading->setFont(headingFont);
    heading->setAlignment(Qt::AlignCenter);

    auto* fraSpecs = named<QGroupBox>(QStringLiteral("fraSpecs"), QStringLiteral("Specifications"));
    auto* spec = new QGridLayout(fraSpecs);
    auto* txtCode = named<QLineEdit>(QStringLiteral("txtCode"));
    limitText(txtCode, 5);  // the class code patients carry
    auto* txtClassification = named<QLineEdit>(QStringLiteral("txtClassification"));
    limitText(txtClassification, 50);
    auto* txtIncome = named<QLineEdit>(QStringLiteral("txtIncome"));
    limitText(txtIncome, 100);
    auto* txtDependents = named<QPlainTextEdit>(QStringLiteral("txtDependents"));
    txtDependents->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Dependents take up to 2000 characters, against 50 to 200 for the single-line boxes.
    limitText(txtDependents, 2000);
    auto* txtProfFee = named<QLineEdit>(QStringLiteral("txtProfFee"));
    limitText(txtProfFee, 200);
    spec->addWidget(new QLabel(QStringLiteral("Code :")), 0, 0);
    spec->addWidget(txtCode, 0, 1);
    spec->addWidget(new QLabel(QStringLiteral("Classification :")), 1, 0);
    spec->addWidget(txtClassification, 1, 1);
    spec->addWidget(new QLabel(QStringLiteral("PerCapital Income :")), 2, 0);
    spec->addWidget(txtIncome, 2, 1);
    spec->addWidget(new QLabel(QStringLiteral("Income/ Level Dependents :")), 3, 0, Qt::AlignTop);
    spec->addWidget(txtDependents, 3, 1);
    spec->addWidget(new QLabel(QStringLiteral("Professional/Reader's Fee :")), 4, 0);
    spec->addWidget(txtProfFee, 4, 1);

    // Discounts: the out-patient block on top.
    auto* discounts = named<QGroupBox>(QStringLiteral("fraDiscounts"), QStringLiteral("Discounts"));
    auto* disc = new QGridLayout(discounts);
    // Captions line up with kPercentBoxes by index.
    const char* const captions[5] = {"Procedures :", "Supplies/ Medicines :", "Room :", "Procedures :",
                                     "Supplies/ Medicines :"};
    int gridRow = 0;
    for (int i = 0; i < 5; ++i) {
        // The side headings go in before boxes 0 and 2, which gives grid rows 0 to 6: Out-Patient,
        // two out-patient boxes, In-Patient, three in-patient boxes.
        if (i == 0 || i == 2) {
            auto* side = new QLabel(i == 0 ? QStringLiteral("Out-Patient ") : QStringLiteral("In-Patient "));
            QFont bold = side->font();
            bold.setBold(true);
            side->setFont(bold);
            disc->addWidget(side, gridRow++, 0, 1, 4);
        }
        const PercentBox& b = kPercentBoxes[i];
        auto* percent = named<QLineEdit>(QString::fromLatin1(b.percent));
        percent->setMaxLength(10);
        auto* fraction = named<QLineEdit>(QString::fromLatin1(b.fraction));
        // Only code writes the fraction boxes, so they cannot be typed into or tabbed to.
        fraction->setReadOnly(true);
        fraction->setFocusPolicy(Qt::NoFocus);

        auto* upDown = named<QWidget>(Form::indexedName(QStringLiteral("UpDown1"), i));
        auto* arrows = new QVBoxLayout(upDown);
        arrows->setContentsMargins(0, 0, 0, 0);
        arrows->setSpacing(0);
        // The arrow buttons are named after their container with ".Up" and ".Down".
        auto* up = named<QToolButton>(upDown->objectName() + QStringLiteral(".Up"));
        up->setArrowType(Qt::UpArrow);
        up->setFocusPolicy(Qt::NoFocus);
        auto* down = named<QToolButton>(upDown->objectName() + QStringLiteral(".Down"));
        down->setArrowType(Qt::DownArrow);
        down->setFocusPolicy(Qt::NoFocus);
        for (QToolButton* arrow : {up, down}) {
            arrow->setFixedSize(18, 11);
            // Holding an arrow down keeps stepping the percentage.
            arrow->setAutoRepeat(true);
            arrows->addWidget(arrow);
        }
        // Each pair captures its index, so stepPercent knows which percent and fraction boxes to
        // change.
        on(up, &QToolButton::clicked, [this, i] { UpDown1_UpClick(i); });
        on(down, &QToolButton::clicked, [this, i] { UpDown1_DownClick(i); });

        disc->addWidget(new QLabel(QString::fromLatin1(captions[i])), gridRow, 0);
        disc->addWidget(percent, gridRow, 1);
        disc->addWidget(upDown, gridRow, 2);
        disc->addWidget(fraction, gridRow, 3);
        ++gridRow;
    }
    // With gridRow at 7 after the loop, the stretch below the last row keeps the rows packed at
    // the top.
    disc->setRowStretch(gridRow, 1);

    auto* top = new QHBoxLayout;
    top->addWidget(fraSpecs, 3);
    top->addWidget(discounts, 2);

    auto* gridTitle = named<QLabel>(QStringLiteral("lblGridTitle"), QStringLiteral("Classification Scheme"));
    QFont titleFont = gridTitle->font();
    titleFont.setBold(true);
    gridTitle->setFont(titleFont);
    auto* grid = named<FlexGrid>(QStringLiteral("GridClassification"));
    grid->setFixedCols(1);
    auto* hint = named<QLabel>(
        QStringLiteral("lblHint"),
        QStringLiteral("To Edit, Double-Click on the classification you wanted to edit in the grid. Then click on Edit."));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const char* const buttonNames[][2] = {{"fltNew", "&New"},       {"fltEdit", "&Edit"},
                                          {"fltSave", "&Save"},     {"fltDelete", "&Delete"},
                                          {"fltCancel", "&Cancel"}, {"fltClose", "Clo&se"}};
    for (const auto& [name, caption] : buttonNames) {
        auto* b = named<QPushButton>(QString::fromLatin1(name), QString::fromLatin1(caption));
        b->setFlat(true);
        // No button becomes the one Enter presses; Enter in the entry boxes is handled by
        // box_KeyPress.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }

    auto* layout = new QVBoxLayout(window);
    layout->addWidget(heading);
    layout->addLayout(top);
    layout->addWidget(gridTitle);
    layout->addWidget(grid, 1);
    layout->addWidget(hint);
    layout->addLayout(buttons);
    window->resize(1000, 720);

    // The buttons are found again by the names given them in the loop above.
    on(window->findChild<QPushButton*>(QStringLiteral("fltNew")), &QPushButton::clicked, this,
       &frmClassificationScheme::fltNew_Click);
    on(window->findChild<QPushButton*>(QStringLiteral("fltEdit")), &QPushButton::clicked, this,
       &frmClassificationScheme::fltEdit_Click);
    on(window->findChild<QPushButton*>(QStringLiteral("fltSave")), &QPushButton::clicked, this,
       &frmClassificationScheme::fltSave_Click);
    on(window->findChild<QPushButton*>(QStringLiteral("fltDelete")), &QPushButton::clicked, this,
       &frmClassificationScheme::fltDelete_Click);
    on(window->findChild<QPushButton*>(QStringLiteral("fltCancel")), &QPushButton::clicked, this,
       &frmClassificationScheme::fltCancel_Click);
    on(window->findChild<QPushButton*>(QStringLiteral("fltClose")), &QPushButton::clicked, this,
       &frmClassificationScheme::fltClose_Click);
    on(grid, &FlexGrid::rowDoubleClicked, this, &frmClassificationScheme::GridClassification_DblClick);

    const char* const entryBoxes[] = {"txtCode", "txtClassification", "txtIncome", "txtDependents",
                                      "txtProcPercentO", "txtMedsPercentO", "txtRoomPercentI",
                                      "txtProcPercentI", "txtMedsPercentI", "txtProfFee"};
    // The ten boxes a user types into; the fraction boxes are left out. Each handler carries its
    // box's name, and a true result from box_KeyPress consumes the key.
    for (const char* name : entryBoxes) {
        onEvent<QKeyEvent>(window->findChild<QWidget*>(QString::fromLatin1(name)), QEvent::KeyPress,
                           [this, name](QKeyEvent* e) { return box_KeyPress(name, e); });
    }
}

void frmClassificationScheme::Form_Load()
{
    // A class chosen in an earlier opening is no longer shown, so it is no longer in hand.
    strSchemeType.clear();
    FormatSchemeGrid();
    LoadScheme();
    DisableSchemeFields();
    ClearSchemeFields();
    // Enabled after DisableSchemeFields has disabled it; it stays read-only either way.
    box("txtRoomI")->setEnabled(true);
    setButtons(1, 1, 1, 1);
}

FlexGrid* frmClassificationScheme::GridClassification()
{
    return control<FlexGrid>(QStringLiteral("GridClassification"));
}

QLineEdit* frmClassificationScheme::box(const char* name)
{
    return control<QLineEdit>(QString::fromLatin1(name));
}

QPushButton* frmClassificationScheme::button(const char* name)
{
    return control<QPushButton>(QString::fromLatin1(name));
}

QString frmClassificationScheme::schemeText(const char* name)
{
    return boxText(control<QWidget>(QString::fromLatin1(name)));
}

clsPercentages& frmClassificationScheme::percentages()
{
    // Created on first use and then kept, so its decPercent holds the last value computed by
    // ShowPercent.
    if (!percentages_)
        percentages_ = std::make_unique<clsPercentages>();
    return *percentages_;
}

void frmClassificationScheme::FormatSchemeGrid()
{
    FlexGrid* grid = GridClassification();
    // Both the cells and the rows are emptied before the columns are set again.
    grid->clear();
    grid->clearRows();
    grid->setFormatString(QStringLiteral(" |Code|Classification|PerCapitalIncome|LevelPerDependents|PF/RF|OPD|IPD|"
                                         "IPDProcedures|IPDMedicines|IPDSupplies|IPDRoom|OPDProcedures|"
                                         "OPDMedicines|OPDSupplies|Type"));
    // Columns 8 to 15 get width 0: the fractions and the Type key stay out of sight but can still
    // be read by the double-click.
    grid->setColWidths({80, 850, 1600, 1600, 5300, 1100, 3500, 4500, 0, 0, 0, 0, 0, 0, 0, 0});
    // The scheme's descriptions keep their widths (the tooltip shows the rest), so the window fits the desktop.
    for (int col : {4, 5, 6, 7})
        grid->setColFreeText(col);
}

void frmClassificationScheme::LoadScheme()
{
    Recordset rs = schemeRows();
    // With no classes, the grid stays empty as formatted.
    if (rs.recordCount() > 0)
        GridClassification()->bind(rs);
    rs.close();
}

void frmClassificationScheme::EnableSchemeFields()
{
    for (const char* name : kTextBoxes)
        box(name)->setEnabled(true);
    control<QPlainTextEdit>(QStringLiteral("txtDependents"))->setEnabled(true);
    for (const PercentBox& b : kPercentBoxes) {
        box(b.percent)->setEnabled(true);
        // Fraction boxes are enabled too, but they stay read-only.
        box(b.fraction)->setEnabled(true);
    }
}

void frmClassificationScheme::DisableSchemeFields()
{
    for (const char* name : kTextBoxes)
        box(name)->setEnabled(false);
    control<QPlainTextEdit>(QStringLiteral("txtDependents"))->setEnabled(false);
    for (const PercentBox& b : kPercentBoxes) {
        box(b.percent)->setEnabled(false);
        box(b.fraction)->setEnabled(false);
    }
}

void frmClassificationScheme::ClearSchemeFields()
{
    for (const char* name : kTextBoxes)
        box(name)->clear();
    control<QPlainTextEdit>(QStringLiteral("txtDependents"))->clear();
    for (const PercentBox& b : kPercentBoxes) {
        box(b.percent)->clear();
        box(b.fraction)->clear();
    }
}

void frmClassificationScheme::setButtons(int newOn, int editOn, int saveOn, int deleteOn)
{
    // 1 enables a button and any other value except Unchanged disables it; Cancel and Close are
    // always enabled. For example, setButtons(1, 0, 1, 0) turns on New and Save and turns off Edit
    // and Delete.
    const std::pair<const char*, int> states[] = {
        {"fltNew", newOn}, {"fltEdit", editOn}, {"fltSave", saveOn}, {"fltDelete", deleteOn},
        {"fltCancel", 1}, {"fltClose", 1}};
    for (const auto& [name, on] : states) {
        if (on != Unchanged)
            button(name)->setEnabled(on == 1);
    }
}

Recordset frmClassificationScheme::schemeRows()
{
    // Each call runs the load procedure again and returns a fresh recordset.
    return gCurrentUser->SQLCONNECTION().open(call(QStringLiteral("QEL..sp_QEL_LoadClassification")));
}

// "A" and one more than the greatest number of the "A<n>" keys: never a key
// that exists, whatever codes the classes carry or however keys sort as text.
QString frmClassificationScheme::nextSchemeType()
{
    // At most nine digits, so the number plus one always fits in qint64. Example: keys A3, A12 and
    // B5 give greatest 12 and the key "A13"; with no classes the key is "A1".
    static const QRegularExpression numbered(QStringLiteral("^A(\\d{1,9})$"),
                                             QRegularExpression::CaseInsensitiveOption);
    qint64 greatest = 0;
    for (Recordset rs = schemeRows(); !rs.eof(); rs.moveNext()) {
        // Types that do not match, such as B5, or A with no digits, are skipped.
        const auto m = numbered.match(rs.text(QStringLiteral("Type")).trimmed());
        if (m.hasMatch())
            greatest = std::max(greatest, m.captured(1).toLongLong());
    }
    return QStringLiteral("A%1").arg(greatest + 1);
}

void frmClassificationScheme::fltNew_Click()
{
    EnableSchemeFields();
    // The key exists only in this window until Save writes the class.
    strSchemeType = nextSchemeType();
    // Cleared after the key is set, so the boxes start empty for the new class.
    ClearSchemeFields();
    setButtons(1, 0, 1, 0);
    // A new class starts with its code: the keys typed next go there.
    box("txtCode")->setFocus();
}

void frmClassificationScheme::fltEdit_Click()
{
    // Only opens the boxes; with no class in hand, Save refuses later.
    EnableSchemeFields();
    setButtons(0, 1, 1, 0);
}

void frmClassificationScheme::fltSave_Click()
{
    if (strSchemeType.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("There is no classification to save. Click New for a new one, or double-click "
                              "a classification in the grid and click Edit."),
               Msg::Exclamation, QStringLiteral("Message"));
        return;
    }
    // The code is uppercased before the duplicate check and the save.
    const QString code = box("txtCode")->text().trimmed().toUpper();
    if (code.isEmpty()) {
        MsgBox(QStringLiteral("Please enter the Code of the classification."), Msg::Exclamation,
               QStringLiteral("Message"));
        box("txtCode")->setFocus();
        return;
    }
    // The fractions saved are the percentages shown, whether or not Enter was pressed in their boxes.
    for (const PercentBox& b : kPercentBoxes) {
        const auto percent = clsPercentages::readPercent(box(b.percent)->text());
        // An empty or unreadable box fails as well, as readPercent gives no value then.
        if (!percent || *percent < 0 || *percent > 100) {
            MsgBox(QStringLiteral("Please enter the %1 discount as a percentage from 0 to 100.")
                       .arg(QString::fromLatin1(b.what)),
                   Msg::Exclamation, QStringLiteral("Message"));
            box(b.percent)->setFocus();
            box(b.percent)->selectAll();
            return;
        }
        // Each percent is rewritten in one form and its fraction recomputed, e.g. 25 gives the
        // fraction of 0.25.
        box(b.percent)->setText(clsPercentages::percentText(*percent));
        box(b.fraction)->setText(clsPercentages::fractionText(*percent / 100));
    }
    // Patients carry the code, so two classes must never share one.
    for (Recordset rs = schemeRows(); !rs.eof(); rs.moveNext()) {
        // The same code under the class's own Type is the class being edited, so only a match
        // under another Type is refused; both comparisons ignore case.
        if (rs.text(QStringLiteral("Code")).trimmed().compare(code, Qt::CaseInsensitive) == 0
            && rs.text(QStringLiteral("Type")).trimmed().compare(strSchemeType.trimmed(), Qt::CaseInsensitive) != 0) {
            MsgBox(QStringLiteral("The Code %1 is already used by the classification %2.")
                       .arg(code, rs.text(QStringLiteral("Classification")).trimmed()),
                   Msg::Exclamation, QStringLiteral("Message"));
            box("txtCode")->setFocus();
            return;
        }
    }

    // The room figure is the share of the room taken off, as the discount computation reads it:
    // only the whole of it makes the room free.
    const QString room = box("txtRoomPercentI")->text();
    // The room text is compared as percentText wrote it in the loop above.
    const QString ipd = box("txtProcPercentI")->text() + QStringLiteral(" on Procedures; ")
        + box("txtMedsPercentI")->text() + QStringLiteral(" on Meds/Supplies; ")
        + (room == QLatin1String("100%") ? QStringLiteral("Free Room") : room + QStringLiteral(" on Room"));
    const QString opd = box("txtProcPercentO")->text() + QStringLiteral(" on Procedures; ")
        + box("txtMedsPercentO")->text() + QStringLiteral(" on Meds/Supplies");

    // Fractions travel as numbers, whatever the workstation's decimal point; the
    // supplies/medicines figure of each side goes in as both its medicines and its supplies.
    auto fraction = [this](const char* name) {
        // A fraction that cannot be read is sent as 0.
        return Workstation::current().toNumber(box(name)->text()).value_or(0.0);
    };
    // Order: key, code, in-patient procedures, medicines, supplies and room, out-patient
    // procedures, medicines and supplies, then the four texts and the two summaries.
    const QVariantList values{strSchemeType, code,
                              fraction("txtProceduresI"), fraction("txtMedicinesI"), fraction("txtMedicinesI"),
                              fraction("txtRoomI"),
                              fraction("txtProceduresO"), fraction("txtMedicinesO"), fraction("txtMedicinesO"),
                              box("txtClassification")->text(), box("txtIncome")->text(), schemeText("txtDependents"),
                              box("txtProfFee")->text(), ipd, opd};
    gCurrentUser->SQLCONNECTION().execute(call(QStringLiteral("QEL..sp_QEL_UpdateClassificationScheme"), values));
    MsgBox(QStringLiteral("Classification Scheme Updated."), Msg::Information, QStringLiteral("Message"));
    // Cancel empties and disables the boxes; strSchemeType keeps the saved key.
    fltCancel_Click();
    FormatSchemeGrid();
    LoadScheme();
    // Overrides Cancel's button states so Delete is enabled after the reload.
    setButtons(1, 1, 0, 1);
}

void frmClassificationScheme::fltDelete_Click()
{
    // Only the class shown in the boxes is deleted, so nothing goes unseen.
    if (strSchemeType.trimmed().isEmpty() || box("txtCode")->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Please double-click the classification to delete in the grid first."),
               Msg::Exclamation, QStringLiteral("Message"));
        return;
    }
    // Deletes by key, not by code.
    db().execute(call(QStringLiteral("QEL..sp_QEL_DeleteClassification"), {strSchemeType.trimmed()}));
    MsgBox(QStringLiteral("Classification code deleted."), Msg::Information, QStringLiteral("Message"));
    strSchemeType.clear();
    fltCancel_Click();
    FormatSchemeGrid();
    LoadScheme();
    setButtons(1, 1, 0, 1);
}

void frmClassificationScheme::fltCancel_Click()
{
    DisableSchemeFields();
    ClearSchemeFields();
    // Delete keeps its state and strSchemeType is kept; with the boxes empty, Save stops at its
    // code check.
    setButtons(1, 1, 0, Unchanged);
}

void frmClassificationScheme::fltClose_Click()
{
    unload();
}

void frmClassificationScheme::GridClassification_DblClick()
{
    FlexGrid* grid = GridClassification();
    const int row = grid->row();
    // Rows below 1 are not taken as classes.
    if (row < 1)
        return;
    // A double-click only shows the class; Edit opens the boxes.
    DisableSchemeFields();
    // Percent boxes are emptied first, so none keeps a value from the class shown before.
    for (const PercentBox& b : kPercentBoxes)
        box(b.percent)->clear();

    box("txtCode")->setText(grid->textMatrix(row, colCode));
    box("txtClassification")->setText(grid->textMatrix(row, colClassification));
    box("txtIncome")->setText(grid->textMatrix(row, colIncome));
    control<QPlainTextEdit>(QStringLiteral("txtDependents"))->setPlainText(grid->textMatrix(row, colDependents));
    box("txtProfFee")->setText(grid->textMatrix(row, colProfFee));
    // The medicines columns fill the supplies/medicines boxes; the supplies columns are not read,
    // since Save sends one figure for both.
    box("txtProceduresO")->setText(grid->textMatrix(row, colOPDProcedures));
    box("txtMedicinesO")->setText(grid->textMatrix(row, colOPDMedicines));
    box("txtProceduresI")->setText(grid->textMatrix(row, colIPDProcedures));
    box("txtMedicinesI")->setText(grid->textMatrix(row, colIPDMedicines));
    box("txtRoomI")->setText(grid->textMatrix(row, colIPDRoom));

    // A class without fractions shows empty percent boxes.
    for (const PercentBox& b : kPercentBoxes)
        box(b.percent)->setText(clsPercentages::fromFraction(box(b.fraction)->text()));

    // The key comes from the hidden Type column, so Save updates this class and Delete removes it.
    strSchemeType = grid->textMatrix(row, colType);
    setButtons(1, 1, 0, Unchanged);
}

void frmClassificationScheme::UpDown1_UpClick(int Index)
{
    stepPercent(Index, QStringLiteral("Up"));
}

void frmClassificationScheme::UpDown1_DownClick(int Index)
{
    stepPercent(Index, QStringLiteral("Down"));
}

void frmClassificationScheme::stepPercent(int Index, const QString& mode)
{
    // An index outside the five boxes does nothing.
    if (Index < 0 || Index >= 5)
        return;
    const PercentBox& b = kPercentBoxes[Index];
    clsPercentages& p = percentages();
    // ShowPercent returns the stepped text and sets decPercent, so the fraction must be read after
    // it.
    box(b.percent)->setText(p.ShowPercent(mode, box(b.percent)->text()));
    box(b.fraction)->setText(clsPercentages::fractionText(p.decPercent));
}

void frmClassificationScheme::checkPercentEntry(int Index)
{
    const PercentBox& b = kPercentBoxes[Index];
    QLineEdit* percent = box(b.percent);
    // A non-empty unreadable entry is cleared and then falls into the empty case below: "abc"
    // shows two messages and leaves both boxes empty.
    if (!percent->text().isEmpty() && !clsPercentages::readPercent(percent->text())) {
        MsgBox(QStringLiteral("Please enter numeric values only."));
        percent->clear();
        percent->setFocus();
    }
    if (percent->text().isEmpty()) {
        MsgBox(QStringLiteral("Invalid Entry"), Msg::Exclamation);
        box(b.fraction)->clear();
        return;
    }
    const double value = *clsPercentages::readPercent(percent->text());
    // Out of range, the entry stays selected for correction and the fraction box keeps its old
    // text.
    if (value < 0 || value > 100) {
        MsgBox(QStringLiteral("Please enter a percentage from 0 to 100."), Msg::Exclamation);
        percent->setFocus();
        percent->selectAll();
        return;
    }
    clsPercentages& p = percentages();
    // The "None" mode only normalises the text and sets decPercent for the fraction.
    percent->setText(p.ShowPercent(QStringLiteral("None"), percent->text()));
    box(b.fraction)->setText(clsPercentages::fractionText(p.decPercent));
    // Enter in a valid box moves on, e.g. from txtMedsPercentI to txtProfFee.
    control<QWidget>(QString::fromLatin1(b.next))->setFocus();
}

bool frmClassificationScheme::box_KeyPress(const char* name, QKeyEvent* event)
{
    const QString boxName = QString::fromLatin1(name);
    // Only Return or Enter with no modifier other than the keypad's counts.
    const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;

    if (boxName == QLatin1String("txtCode")) {
        // Typing into the code while a class is open disables New; Tab and Shift+Tab do not.
        if (!event->text().isEmpty() && event->key() != Qt::Key_Tab && event->key() != Qt::Key_Backtab)
            button("fltNew")->setEnabled(false);
        const QString typed = event->text();
        // A lowercase printable character is inserted in upper case and the key is consumed, so
        // "a" becomes "A".
        if (!enter && typed.size() == 1 && typed.at(0).isPrint() && typed.toUpper() != typed) {
            box("txtCode")->insert(typed.toUpper());
            return true;
        }
    }
    if (!enter)
        return false;

    for (int i = 0; i < 5; ++i) {
        if (boxName == QLatin1String(kPercentBoxes[i].percent)) {
            checkPercentEntry(i);
            return true;
        }
    }
    // Enter moves along the specification boxes; in txtDependents it moves on instead of starting
    // a new line.
    static const char* const order[][2] = {{"txtCode", "txtClassification"},
                                           {"txtClassification", "txtIncome"},
                                           {"txtIncome", "txtDependents"},
                                           {"txtDependents", "txtProcPercentO"}};
    for (const auto& [from, to] : order) {
        if (boxName == QLatin1String(from)) {
            control<QWidget>(QString::fromLatin1(to))->setFocus();
            return true;
        }
    }
    if (boxName == QLatin1String("txtProfFee")) {
        // Enter in the fee box ends the entry: Save is enabled and takes the focus.
        button("fltSave")->setEnabled(true);
        button("fltSave")->setFocus();
        return true;
    }
    return false;
}
