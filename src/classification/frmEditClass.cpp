/*
 * Builds and drives a two-panel class editor. Form_Load copies the current patient from the
 * patient list, checks Pay or Service from the admission's class letter, fills the combo from the
 * classification scheme and shows the master's current class. Save checks that an admission is
 * shown and looks up the scheme code of the named class. It then calls the update procedure inside
 * a transaction, adding the code only when the procedure takes more than three parameters. The
 * right panel appears when the window is widened and lists the admission's class history; its last
 * row can be deleted after the rights dialog and a typed reason.
 */
#include "frmEditClass.h"

#include "classification/ExpiryText.h"

#include "platform/db/Workstation.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "shell/Globals.h"
#include "shell/Lookups.h"
#include "shell/TextHelpers.h"
#include "shell/frmDeletePassword.h"
#include "shell/frmListPatient.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QCursor>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kNarrow = 4815;  // twips: the left panel
// Their difference, 9870 - 4815 = 5055 twips, is the history panel's base width, set both in
// setupUi and in setWindowWidth.
constexpr int kWide = 9870;    // twips: both panels
constexpr int kReasonLength = 500;  // tbQELPatClassHistoryDeletion.Reason

// The history result's columns after the grid's fixed column 0.
constexpr int colDate = 1;
// Both count past the fixed column 0, so colDate reads result field 0 and colClass reads result
// field 1 of the bound history.
constexpr int colClass = 2;

// Throws a DbError instead of returning, so a save or a deletion never goes out without an
// employee code.
QString employeeCode()
{
    if (!gCurrentUser)
        throw DbError(-1, QStringLiteral("Quelcare"), QStringLiteral("Nobody is logged on."));
    return gCurrentUser->employeecode();
}

// Makes a bold, centred heading at 1.2 times the label's default size; a 10-point default becomes
// 12 points.
QLabel* title(const QString& name, const QString& text)
{
    auto* label = named<QLabel>(name, text);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

QLineEdit* frmEditClass::box(const char* name)
{
    return control<QLineEdit>(QString::fromLatin1(name));
}

QRadioButton* frmEditClass::optClass(int index)
{
    return control<QRadioButton>(QStringLiteral("optClass"), index);
}

QComboBox* frmEditClass::cmbClassification()
{
    return control<QComboBox>(QStringLiteral("cmbClassification"));
}

FlexGrid* frmEditClass::grdClassHistory()
{
    return control<FlexGrid>(QStringLiteral("grdClassHistory"));
}

void frmEditClass::setupUi(QWidget* window)
{
    setCaption(QStringLiteral("QEL"));
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                           | Qt::MSWindowsFixedSizeDialogHint);

    // Left panel: the patient and the class to give.
    auto* left = named<QWidget>(QStringLiteral("picEdit"));
    left->setFixedWidth(twips(kNarrow));
    auto* fraInfo = named<QGroupBox>(QStringLiteral("fraPatientInfo"), QStringLiteral("Patient's Info."));
    auto* info = new QFormLayout(fraInfo);
    // Each entry pairs an object name, which box() later finds, with the row label shown beside
    // it.
    const struct {
        const char* name;
        const char* label;
    } boxes[] = {{"txtName", "Name :"}, {"txtHospNo", "Hosp. No. :"}, {"txtIDNum", "Adm. No. :"}, {"txtQELno", "QEL No. :"}};
    for (const auto& b : boxes) {
        auto* edit = named<QLineEdit>(QString::fromLatin1(b.name));
        // The patient is the list's; the save goes to the admission shown.
        edit->setReadOnly(true);
        info->addRow(QString::fromLatin1(b.label), edit);
    }

    auto* fraEdit = named<QGroupBox>(QStringLiteral("fraEditClass"), QStringLiteral("Edit Classification"));
    // optClass(index) finds these two radio buttons by the same base name and index, 0 for Pay and
    // 1 for Service.
    auto* pay = named<QRadioButton>(Form::indexedName(QStringLiteral("optClass"), 0), QStringLiteral("Pay (CA)"));
    auto* service = named<QRadioButton>(Form::indexedName(QStringLiteral("optClass"), 1), QStringLiteral("Service"));
    // A QButtonGroup is exclusive by default, so checking one option unchecks the other.
    auto* options = new QButtonGroup(fraEdit);
    options->addButton(pay, 0);
    options->addButton(service, 1);
    auto* combo = named<QComboBox>(QStringLiteral("cmbClassification"));
    // The combo is editable so a name can be typed, but NoInsert keeps typed text out of the list.
    // It stays disabled until Service is chosen. Save accepts a typed name only if it matches a
    // scheme name exactly.
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setEnabled(false);
    auto* editLayout = new QVBoxLayout(fraEdit);
    auto* optionRow = new QHBoxLayout;
    optionRow->addWidget(pay);
    optionRow->addWidget(service);
    optionRow->addStretch(1);
    editLayout->addLayout(optionRow);
    editLayout->addWidget(combo);

    auto* cmdPrev = named<QPushButton>(QStringLiteral("cmdPrev"), QStringLiteral("&View Previous Classifications"));
    auto* cmdSave = named<QPushButton>(QStringLiteral("cmdSave"), QStringLiteral("&SAVE"));
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->addWidget(title(QStringLiteral("lblEditTitle"), QStringLiteral("Edit Patient Classification")));
    leftLayout->addWidget(fraInfo);
    leftLayout->addWidget(fraEdit);
    leftLayout->addStretch(1);
    leftLayout->addWidget(cmdPrev);
    leftLayout->addWidget(cmdSave);

    // Right panel: the class history.
    auto* right = named<QWidget>(QStringLiteral("picHistory"));
    right->setFixedWidth(twips(kWide - kNarrow));
    auto* fraHistory = named<QGroupBox>(QStringLiteral("fraHistory"), QStringLiteral("Previous Classifications"));
    auto* grid = named<FlexGrid>(QStringLiteral("grdClassHistory"));
    grid->setFixedCols(1);
    grid->horizontalHeader()->setMinimumSectionSize(1);  // column 0 is a mere strip
    grid->setToolTip(QStringLiteral("Double-click, right-click or press F10 to delete the latest entry (the last row)."));
    (new QVBoxLayout(fraHistory))->addWidget(grid);
    auto* cmdBack = named<QPushButton>(QStringLiteral("cmdBack"), QStringLiteral("<< BACK"));
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->addWidget(title(QStringLiteral("lblHistoryTitle"), QStringLiteral("Remove Saved Patient Classification")));
    rightLayout->addWidget(fraHistory, 1);
    rightLayout->addWidget(cmdBack, 0, Qt::AlignRight);

    auto* layout = new QHBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(left);
    layout->addWidget(right);

    // The pop-up menu of the grid; never a menu bar.
    auto* mnuFileDelete = named<QMenu>(QStringLiteral("mnuFileDelete"), window);
    mnuFileDelete->setTitle(QStringLiteral("File"));
    QAction* mnuDelete = mnuFileDelete->addAction(QStringLiteral("Delete record"));
    mnuDelete->setObjectName(QStringLiteral("mnuDelete"));

    // toggled fires for the button being unchecked as well as for the one being checked. Filtering
    // on checked makes optClass_Click run once per change.
    on(pay, &QRadioButton::toggled, [this](bool checked) { if (checked) optClass_Click(0); });
    on(service, &QRadioButton::toggled, [this](bool checked) { if (checked) optClass_Click(1); });
    on(cmdSave, &QPushButton::clicked, this, &frmEditClass::cmdSave_Click);
    on(cmdPrev, &QPushButton::clicked, this, &frmEditClass::cmdPrev_Click);
    on(cmdBack, &QPushButton::clicked, this, &frmEditClass::cmdBack_Click);
    on(grid, &FlexGrid::rowDoubleClicked, this, &frmEditClass::showDeleteMenu);
    // The hook is on the viewport, where the cells are drawn, so only a press on the cells reaches
    // grdClassHistory_MouseDown.
    onEvent<QMouseEvent>(grid->viewport(), QEvent::MouseButtonPress, this, &frmEditClass::grdClassHistory_MouseDown);
    onEvent<QKeyEvent>(grid, QEvent::KeyPress, this, &frmEditClass::grdClassHistory_KeyDown);
    onEvent<QKeyEvent>(window, QEvent::KeyPress, this, &frmEditClass::Form_KeyDown);
    on(mnuDelete, &QAction::triggered, this, &frmEditClass::mnuDelete_Click);
    // No Enter handling.
}

void frmEditClass::Form_Load()
{
    // Nothing of an earlier patient may reach this one's save.
    strPatientClass.clear();
    strClassCode.clear();

    frmListPatient* list = forms().get<frmListPatient>();
    strHospNum = list->HospNum();
    strPatientName = list->PatientName();
    strIDNum = list->IDNUM();
    strQELID = list->QELID();
    box("txtHospNo")->setText(strHospNum);
    box("txtName")->setText(strPatientName);
    box("txtIDNum")->setText(strIDNum);
    box("txtQELno")->setText(strQELID);
    // Every opening starts with the narrow window, with the history panel hidden.
    setWindowWidth(kNarrow);

    // Each comparison queries the server again. When the letter is neither P nor S, no option is
    // checked and the combo stays disabled.
    if (GetPatientClass(strIDNum) == QLatin1String("P"))
        optClass(0)->setChecked(true);
    else if (GetPatientClass(strIDNum) == QLatin1String("S"))
        optClass(1)->setChecked(true);

    // The order matters: LoadClassificationList blanks the edit text when it finishes, so the
    // current class is shown only after the list is loaded.
    LoadClassificationList();
    ShowCurrentClassification(strHospNum);
}

// A width of kNarrow or less hides the history panel. Any width resets that panel to 5055 twips,
// which undoes the growth added by fitHistoryPanel.
void frmEditClass::setWindowWidth(int widthInTwips)
{
    auto* right = control<QWidget>(QStringLiteral("picHistory"));
    right->setVisible(widthInTwips > kNarrow);
    right->setFixedWidth(twips(kWide - kNarrow));
    window()->setFixedWidth(twips(widthInTwips));
}

// The wide layout grows by what the history's columns need beyond it, so no
// entry is cut at the window's edge.
void frmEditClass::fitHistoryPanel()
{
    // The layout is activated first so the widths are current before the grid is measured. An
    // extra of 0 or less means the columns fit. A positive extra widens the panel and the window
    // by the same number of pixels, so the left panel keeps its width.
    window()->layout()->activate();
    const int extra = grdClassHistory()->widthShortOfColumns();
    if (extra <= 0)
        return;
    auto* right = control<QWidget>(QStringLiteral("picHistory"));
    right->setFixedWidth(right->width() + extra);
    window()->setFixedWidth(window()->width() + extra);
}

QString frmEditClass::GetPatientClass(const QString& admissionNumber)
{
    const QString id = admissionNumber.trimmed();
    // A numeric admission number is read from tbPatient2's PatientClass, any other from
    // tbOutPatient's PatientType. Both queries return at most the first character, with null
    // turned into ''.
    const QString statement = Workstation::current().isNumeric(id)
        ? QStringLiteral("SELECT left(isnull(PatientClass,''),1) [PatientClass] FROM PATIENT_DATA..tbPatient2 "
                         "WHERE IdNum = ?")
        : QStringLiteral("SELECT left(isnull(PatientType,''),1) [PatientClass] FROM PATIENT_DATA..tbOutPatient "
                         "WHERE IdNum = ?");
    Recordset rs = loginConnection().open(sql(statement, {id}));
    // With no row, strPatientClass keeps its earlier value. Form_Load clears it first, so an
    // unknown admission yields an empty result at opening.
    if (!rs.eof())
        strPatientClass = rs.text(QStringLiteral("PatientClass"));
    return strPatientClass;
}

void frmEditClass::LoadClassificationList()
{
    Recordset rs = loginConnection().open(
        sql(QStringLiteral("SELECT isnull(Classification,'') [Classification] FROM QEL..tbQELClassificationScheme")));
    QComboBox* combo = cmbClassification();
    // Adds every scheme name in the order the server returns them; duplicate names are added
    // again.
    for (; !rs.eof(); rs.moveNext())
        combo->addItem(rs.text(QStringLiteral("Classification")));
    // A list does not choose an entry by itself.
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
}

void frmEditClass::ShowCurrentClassification(const QString& hospNum)
{
    Connection& c = loginConnection();
    Recordset master = c.open(sql(
        QStringLiteral("SELECT isnull(QELClassification,'') [PatientClass] FROM PATIENT_DATA..tbMaster WHERE HospNum = ?"),
        {hospNum.trimmed()}));
    // When the scheme has no row for the code, the combo text stays empty, as
    // LoadClassificationList left it.
    const QString code = master.eof() ? QString() : master.text(QStringLiteral("PatientClass"));
    Recordset scheme = c.open(sql(
        QStringLiteral("SELECT isnull(Classification,'') [Classification] FROM QEL..tbQELClassificationScheme "
                       "where Code = ?"),
        {code}));
    if (!scheme.eof())
        cmbClassification()->setEditText(scheme.text(QStringLiteral("Classification")));
}

void frmEditClass::optClass_Click(int index)
{
    // Only Service enables the combo. Switching to Pay disables it but keeps its text, and save
    // still looks that text up.
    cmbClassification()->setEnabled(index == 1);
}

bool frmEditClass::LookupClassificationCode()
{
    // a code picked before must not stand for a name that matches no class
    strClassCode.clear();
    const QString name = cmbClassification()->currentText();
    // A blank name passes with strClassCode left empty, so the save goes ahead without a class
    // code.
    if (name.trimmed().isEmpty())
        return true;
    Recordset rs = loginConnection().open(sql(
        QStringLiteral("SELECT isnull(Code,'') [Code] FROM QEL..tbQELClassificationScheme where Classification = ?"),
        {name}));
    // The untrimmed combo text must equal a scheme name; anything else returns false, and save
    // stops before any update.
    if (rs.eof())
        return false;
    strClassCode = rs.text(QStringLiteral("Code"));
    return true;
}

void frmEditClass::cmdSave_Click()
{
    if (box("txtIDNum")->text().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("No patient is chosen: choose one in the patient list first."), Msg::Exclamation,
               QStringLiteral("Message"));
        return;
    }
    Connection& c = loginConnection();
    QString letter;
    // Pay is refused when the master's class text, as returned, is non-empty. The message then
    // names that class and its expiry.
    if (optClass(0)->isChecked()) {
        Recordset rs = c.open(sql(QStringLiteral("Select QELClassification, QelDiscountExpiry From PATIENT_DATA..tbMaster "
                                                 "WHERE HospNum = ?"),
                                  {box("txtHospNo")->text().trimmed()}));
        if (!rs.eof() && !rs.text(QStringLiteral("QELClassification")).isEmpty()) {
            MsgBox(QStringLiteral("You cannot Change the classification to Service \n"
                                  " because the patient has an existing classification of ")
                       + rs.text(QStringLiteral("QELClassification"))
                       + WhichWillExpireOn(rs.text(QStringLiteral("QELDiscountExpiry"))),
                   Msg::Exclamation, QStringLiteral("Message"));
            return;
        }
        letter = QStringLiteral("P");
    } else if (optClass(1)->isChecked()) {
        letter = QStringLiteral("S");
    }

    if (!LookupClassificationCode()) {
        MsgBox(QStringLiteral("\"%1\" is not a classification of the scheme. Choose one from the list.")
                   .arg(cmbClassification()->currentText().trimmed()),
               Msg::Exclamation, QStringLiteral("Message"));
        cmbClassification()->setFocus();
        return;
    }
    // The order is admission number, class letter, employee code, matching the procedure's first
    // three parameters.
    QVariantList args{box("txtIDNum")->text().trimmed(), letter, employeeCode()};
    // Servers whose procedure takes the class code get it as well.
    if (GetProcedureParamCount(QStringLiteral("QEL"), QStringLiteral("sp_QEL_UpdatePatientClass")) > 3)
        args.append(CleanUpper(strClassCode));
    {
        // The admission's class, its record, the patient's class and the
        // history change together or not at all, on any server.
        Transaction transaction(c);
        c.execute(call(QStringLiteral("QEL..sp_QEL_UpdatePatientClass"), args));
        // Commit is reached only when execute returns. A throw skips the commit, the message and
        // the unload.
        transaction.commit();
    }
    MsgBox(QStringLiteral("Record Updated"), Msg::Information);
    unload();
}

void frmEditClass::FormatHistoryGrid()
{
    FlexGrid* grid = grdClassHistory();
    grid->clearRows();
    grid->setFormatString(QStringLiteral("Transdate | Class | UserID | UserName "));
    // Five columns are the fixed strip plus the four named headings. The 50 keeps column 0 narrow.
    grid->setColumnCount(5);
    grid->setColWidths({50, 1800, 500, 800, 1800});
}

void frmEditClass::ShowClassHistory()
{
    setWindowWidth(kWide);
    Recordset rs = db().open(call(QStringLiteral("QEL..sp_QEL_GetPatClassHistory"), {box("txtIDNum")->text().trimmed()}));
    FormatHistoryGrid();
    // With no records, the grid keeps only its header row and no row is selected, but the window
    // is still widened.
    if (rs.recordCount() > 0) {
        FlexGrid* grid = grdClassHistory();
        grid->bind(rs);
        // A bound grid heads its columns with the result's names.
        grid->setTextMatrix(0, 0, QString());
        for (int f = 0; f < rs.fieldCount(); ++f)
            grid->setTextMatrix(0, grid->fixedCols() + f, rs.fieldName(f));
        // The first column, headed blank now, goes back to its narrow width.
        grid->setColWidth(0, 50);
        // The entry a deletion takes.
        grid->setRow(grid->rows() - 1);
    }
    // Runs after binding, so the panel widens to the columns the new result needs.
    fitHistoryPanel();
}

void frmEditClass::cmdPrev_Click()
{
    ShowClassHistory();
}

void frmEditClass::cmdBack_Click()
{
    // Hides the history panel without clearing the grid; cmdPrev queries the history again.
    setWindowWidth(kNarrow);
}

void frmEditClass::showDeleteMenu()
{
    control<QMenu>(QStringLiteral("mnuFileDelete"))->popup(QCursor::pos());
}

bool frmEditClass::grdClassHistory_MouseDown(QMouseEvent* event)
{
    // Only the right button opens the menu, at the pointer's position; other buttons are passed
    // on.
    if (event->button() == Qt::RightButton) {
        showDeleteMenu();
        return true;
    }
    return false;
}

bool frmEditClass::grdClassHistory_KeyDown(QKeyEvent* event)
{
    // F10 on the grid goes straight to the deletion, without the menu.
    if (event->key() != Qt::Key_F10)
        return false;
    mnuDelete_Click();
    return true;
}

bool frmEditClass::Form_KeyDown(QKeyEvent* event)
{
    // The window hears keys only while none of its controls has the focus.
    if (event->key() != Qt::Key_F10)
        return false;
    QWidget* focus = QApplication::focusWidget();
    // When a control other than the window itself has the focus, F10 is left to that control.
    if (focus && focus != window())
        return false;
    mnuDelete_Click();
    return true;
}

void frmEditClass::mnuDelete_Click()
{
    // The deletion always takes the latest entry, the grid's last row: show it.
    FlexGrid* grid = grdClassHistory();
    // More than one row means at least one history row below the header.
    if (grid->rows() > 1)
        grid->setRow(grid->rows() - 1);

    frmDeletePassword* password = forms().get<frmDeletePassword>();
    // The rights dialog is told which caller it serves before it is shown. DeleteOK is read only
    // after the modal dialog closes.
    password->GetForm = 2;
    password->showModal();
    if (!password->DeleteOK) {
        MsgBox(QStringLiteral("Unauthorized User."), Msg::Information);
        return;
    }

    const QString reason = InputBox(QStringLiteral("Enter Reason for deleting the Class History: "),
                                    QStringLiteral("Update Record"), QString());
    // The reason needs at least 6 characters after trimming; "  wrong " trims to 5 and is refused.
    if (reason.trimmed().size() < 6) {
        MsgBox(QStringLiteral("Deletion Unsuccessful. \nYou must have a reason for deleting the record. \n"
                              "Hwag ka na po mahiya. tell us your reason."),
               Msg::Critical);
        return;
    }
    // The upper limit counts the untrimmed text, so 498 characters plus 3 spaces (501) are
    // refused.
    if (reason.size() > kReasonLength) {
        MsgBox(QStringLiteral("Deletion Unsuccessful. \nThe reason holds at most %1 characters; it has %2.")
                   .arg(kReasonLength)
                   .arg(reason.size()),
               Msg::Critical);
        return;
    }

    QString cause;
    // On success the history is queried again, so the grid shows the new latest entry. On failure
    // the server's error text is added to the message.
    if (SaveClassHistoryDeletion(reason, &cause)) {
        ShowClassHistory();
        MsgBox(QStringLiteral("Record Successfully deleted."), Msg::Information);
    } else {
        MsgBox(QStringLiteral("Error in saving/ deleting data.\n\n") + cause, Msg::Critical);
    }
}

bool frmEditClass::SaveClassHistoryDeletion(const QString& reason, QString* cause)
{
    FlexGrid* grid = grdClassHistory();
    const int last = grid->rows() - 1;
    // With only the header row, last is 0, and the class and the date are both sent empty.
    const QString cls = last > 0 ? grid->textMatrix(last, colClass).trimmed() : QString();
    const QString date = last > 0 ? grid->textMatrix(last, colDate).trimmed() : QString();
    // The date is sent twice, in the fourth and fifth places, followed by the employee code.
    const QVariantList args{box("txtIDNum")->text().trimmed(), cls, reason, date, date, employeeCode()};
    try {
        // Named without a database: it resolves in the connection's default, QEL.
        db().execute(call(QStringLiteral("sp_QEL_SavePatClassHistory_Deletion"), args));
    } catch (const DbError& e) {
        // Only a DbError is caught; its description goes to the caller when cause is given. Other
        // exceptions propagate.
        if (cause)
            *cause = e.description();
        return false;
    }
    return true;
}
