/*
 * Runs the assessment window for the patient chosen in the patient list. setupUi creates every
 * control under an object name. The rest of the code looks controls up by that name on each use,
 * so each name must exist before any loader or handler runs. Form_Load clears the member state,
 * reads the class codes and then the patient record, and ticks the stored category. The handlers
 * keep members such as the worker code, the physician and the last accepted remarks in step with
 * the boxes. Form_Unload hands control back to the patient list.
 */
#include "frmAssessment.h"

#include "platform/ui/TextLimit.h"

#include "ARRSteps.h"

#include "discounts/frmCdfViewing.h"
#include "discounts/modCDF.h"
#include "platform/db/Workstation.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "shell/CaseNumber.h"
#include "shell/Globals.h"
#include "shell/Lookups.h"
#include "shell/frmEmployeeListing.h"
#include "shell/frmListPatient.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTextCursor>
#include <QVBoxLayout>

// The array index is the option index: optCategory(i) shows kCategories[i].caption, and a loaded
// CategoryNum of i ticks that option. For example, 11 ticks "Post Transplant", which is a
// different entry from index 1 ("Post-Transplant"), so the order must stay as it is.
const frmAssessment::Category frmAssessment::kCategories[frmAssessment::kCategoryCount] = {
    {"Medical", "Medical"},
    {"Post-Transplant", "Medical:Post-Transplant"},
    {"Peritoneal Dialysis", "Peritoneal Dialysis"},
    {"Others", "Others"},
    {"Donor Work-Up", "Donor Work-Up"},
    {"Donor Nephrectomy", "Donor Nephrectomy"},
    {"Surgical", "Surgical"},
    {"Transplant", "Transplant"},
    {"Urology/Vascular/GS", "Urology/Vascular"},
    {"Out-Patient", "Out-Patient"},
    {"Hemodialysis", "Hemodialysis"},
    {"Post Transplant", "Post-Transplant"},
    {"ER", "ER"},
    {"Nephrology", "Nephrology"},
    {"Pedia Nephro.", "Pedia-Nephro"},
};

namespace {

// A flag column read as text: "True"/"False" or a number (non-zero is true).
bool flagOf(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    // Text other than "true" counts as true only when the workstation reads it as a number other
    // than zero. So "1" is true, and "0" or an empty string is false.
    const std::optional<double> n = Workstation::current().toNumber(t);
    return n && *n != 0.0;
}

// The category number of a record: empty is 0; anything that is not a whole
// number ticks no category.
int categoryNumberOf(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const int n = t.toInt(&ok);
    // Surrounding spaces are trimmed first, so " 3 " gives 3. "2.5" or "x" gives -1, which falls
    // outside Form_Load's range check and ticks no option.
    return ok ? n : -1;
}

QLabel* labelOf(const char* text)
{
    return new QLabel(QString::fromLatin1(text));
}

} // namespace

// ---- controls -------------------------------------------------------------------------

QLineEdit* frmAssessment::txt(const char* name)
{
    // Looked up on every call instead of cached, so each name passed here must match a name given
    // in setupUi.
    return control<QLineEdit>(QString::fromLatin1(name));
}

QCheckBox* frmAssessment::chk(const char* name)
{
    return control<QCheckBox>(QString::fromLatin1(name));
}

QComboBox* frmAssessment::cboClassCode()
{
    return control<QComboBox>(QStringLiteral("cboClassCode"));
}

QDateEdit* frmAssessment::dtExpirationDate()
{
    return control<QDateEdit>(QStringLiteral("dtExpirationDate"));
}

QPlainTextEdit* frmAssessment::txtRemarks()
{
    return control<QPlainTextEdit>(QStringLiteral("txtRemarks"));
}

QRadioButton* frmAssessment::optCategory(int index)
{
    // The indexed name is built with Form::indexedName, as in setupUi. Callers keep the index
    // within 0..kCategoryCount-1, as Form_Load checks.
    return control<QRadioButton>(QStringLiteral("optCategory"), index);
}

QRadioButton* frmAssessment::optPCSO(int index)
{
    return control<QRadioButton>(QStringLiteral("optPCSO"), index);
}

QPushButton* frmAssessment::cmdCDF()
{
    return control<QPushButton>(QStringLiteral("cmdCDF"));
}

void frmAssessment::setupUi(QWidget* window)
{
    setCaption(QStringLiteral("Quelcare"));
    // CustomizeWindowHint drops the default title-bar buttons, so only the title and the close
    // button remain.
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint);

    auto* heading = new QLabel(QStringLiteral("Assessment and Referral "));
    QFont big = heading->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    heading->setFont(big);

    // Disabled boxes only show loaded data. The enabled ones are the physician, the counterpart
    // and the worker boxes.
    auto box = [](const char* name, bool enabled = true) {
        auto* b = named<QLineEdit>(QString::fromLatin1(name));
        b->setEnabled(enabled);
        return b;
    };
    auto* txtPatientName = box("txtPatientName", false);
    auto* txtHospNum = box("txtHospNum", false);
    auto* txtPhysician = box("txtPhysician");
    auto* txtQELNum = box("txtQELNum", false);
    // The number typed becomes the patient's, which the intake sheet and the tool
    // record then hold: no more keys than they take. A longer own number shows whole.
    limitTyping(txtQELNum, kCaseNumberLength);
    auto* txtRoomID = box("txtRoomID", false);
    auto* txtClassification = box("txtClassification", false);
    auto* txtNC = box("txtNC");
    txtNC->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* txtQELW = box("txtQELW");
    auto* txtAdmNum = box("txtAdmNum", false);
    // Hidden, but it holds the admission ID that Form_Load passes to ComputeCDFSummary.
    txtAdmNum->hide();

    auto* cboClassCode = named<QComboBox>(QStringLiteral("cboClassCode"));
    cboClassCode->setEditable(false);
    cboClassCode->setMinimumWidth(twips(900));
    auto* dtExpirationDate = named<QDateEdit>(QStringLiteral("dtExpirationDate"));
    dtExpirationDate->setCalendarPopup(true);
    dtExpirationDate->setDisplayFormat(Workstation::current().shortDateFormat());

    auto* cmdSearch = named<QPushButton>(QStringLiteral("cmdSearch"));
    cmdSearch->setIcon(window->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdSearch->setToolTip(QStringLiteral("Search a social worker"));
    auto* cmdCDF = named<QPushButton>(QStringLiteral("cmdCDF"), QStringLiteral("With &CDF"));
    // Starts hidden; Form_Load shows it only when a CDF summary exists for the admission.
    cmdCDF->hide();

    auto* patient = new QGridLayout;
    int row = 0;
    patient->addWidget(labelOf("Patient Name :"), row, 0);
    patient->addWidget(txtPatientName, row, 1, 1, 3);
    ++row;
    patient->addWidget(labelOf("Hospital No. :"), row, 0);
    patient->addWidget(txtHospNum, row, 1);
    patient->addWidget(labelOf("QEL No. :"), row, 2);
    patient->addWidget(txtQELNum, row, 3);
    ++row;
    patient->addWidget(labelOf("Room No. :"), row, 0);
    patient->addWidget(txtRoomID, row, 1);
    patient->addWidget(labelOf("Attending Physician :"), row, 2);
    patient->addWidget(txtPhysician, row, 3);
    ++row;
    auto* Label11 = named<QLabel>(QStringLiteral("Label11"), QStringLiteral("Classification :"));
    patient->addWidget(Label11, row, 0);
    auto* classRow = new QHBoxLayout;
    classRow->addWidget(cboClassCode);
    classRow->addWidget(txtClassification, 1);
    patient->addLayout(classRow, row, 1);
    patient->addWidget(labelOf("Expiration Date :"), row, 2);
    patient->addWidget(dtExpirationDate, row, 3);
    patient->addWidget(txtAdmNum, row, 4);

    auto* categories = new QGroupBox(QStringLiteral("Patient's Category"));
    auto* categoryGrid = new QGridLayout(categories);
    for (int i = 0; i < kCategoryCount; ++i) {
        auto* option = named<QRadioButton>(Form::indexedName(QStringLiteral("optCategory"), i),
                                           QString::fromLatin1(kCategories[i].caption));
        // The grid fills by column, five rows each. For example, option 7 sits at row 2, column 1,
        // and the 15 options fill three columns.
        categoryGrid->addWidget(option, i % 5, i / 5);
    }

    auto* txtRemarks = named<QPlainTextEdit>(QStringLiteral("txtRemarks"));
    txtRemarks->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtRemarks->setFixedHeight(twips(900));
    auto* remarks = new QGroupBox(QStringLiteral("Remarks"));
    (new QVBoxLayout(remarks))->addWidget(txtRemarks);

    auto* chkPCSO = named<QCheckBox>(QStringLiteral("chkPCSO"), QStringLiteral("c/o PCSO"));
    auto* chkSponsor = named<QCheckBox>(QStringLiteral("chkSponsor"), QStringLiteral("c/o Sponsor"));
    auto* chkSpecial = named<QCheckBox>(QStringLiteral("chkSpecial"), QStringLiteral("Special"));
    auto* fmePCSO = named<QGroupBox>(QStringLiteral("fmePCSO"), QStringLiteral("Types of PCSO Allocation"));
    auto* pcsoLayout = new QVBoxLayout(fmePCSO);
    const char* const pcsoCaptions[] = {"Endowment", "Guarantee Letter", "Check"};
    // The three options are optPCSO(0) to optPCSO(2), the ones LoadPatientInfo passes to
    // tickPcsoType in this order.
    for (int i = 0; i < 3; ++i)
        pcsoLayout->addWidget(named<QRadioButton>(Form::indexedName(QStringLiteral("optPCSO"), i),
                                                  QString::fromLatin1(pcsoCaptions[i])));

    auto* tagging = new QGridLayout;
    tagging->addWidget(labelOf("Neg. Counterpart"), 0, 0);
    tagging->addWidget(txtNC, 0, 1);
    tagging->addWidget(chkPCSO, 1, 0);
    tagging->addWidget(chkSponsor, 2, 0);
    tagging->addWidget(chkSpecial, 3, 0);
    tagging->addWidget(fmePCSO, 1, 1, 3, 1);

    auto* worker = new QHBoxLayout;
    worker->addWidget(labelOf("Medical Social Worker"));
    worker->addWidget(txtQELW, 1);
    worker->addWidget(cmdSearch);

    auto flat = [](const char* name, const char* text) {
        auto* b = named<QPushButton>(QString::fromLatin1(name), QString::fromLatin1(text));
        b->setFlat(true);
        return b;
    };
    auto* btnPrevious = flat("btnPrevious", "  &Previous Assessment");
    auto* btnSavePrint = flat("btnSavePrint", "  &Save/Print");
    auto* btnClose = flat("btnClose", "    &Close");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdCDF);
    buttons->addStretch();
    buttons->addWidget(btnPrevious);
    buttons->addWidget(btnSavePrint);
    buttons->addWidget(btnClose);

    auto* middle = new QHBoxLayout;
    middle->addWidget(categories, 3);
    auto* right = new QVBoxLayout;
    right->addLayout(tagging);
    right->addLayout(worker);
    middle->addLayout(right, 2);

    auto* layout = new QVBoxLayout(window);
    layout->addWidget(heading);
    layout->addLayout(patient);
    layout->addLayout(middle);
    layout->addWidget(remarks);
    layout->addLayout(buttons);
    // The window takes the layout's size and cannot be resized. Form_Load centres it using that
    // size hint.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // activated fires when the user picks an item, even the same one again. currentIndexChanged
    // also catches LoadPatientInfo's setCurrentIndex. A new pick fires both, which only sets the
    // same text twice.
    on(cboClassCode, &QComboBox::activated, this, &frmAssessment::cboClassCode_Click);
    on(cboClassCode, &QComboBox::currentIndexChanged, this, &frmAssessment::cboClassCode_Click);
    on(cmdCDF, &QPushButton::clicked, this, &frmAssessment::cmdCDF_Click);
    on(cmdSearch, &QPushButton::clicked, this, &frmAssessment::cmdSearch_Click);
    // The handler returns false, so the key still reaches the box after the check.
    onEvent<QKeyEvent>(txtQELNum, QEvent::KeyPress, this, &frmAssessment::txtQELNum_KeyPress);
    on(txtNC, &QLineEdit::textChanged, this, &frmAssessment::txtNC_Change);
    on(txtPhysician, &QLineEdit::textChanged, this, &frmAssessment::txtPhysician_Change);
    on(txtRemarks, &QPlainTextEdit::textChanged, this, &frmAssessment::txtRemarks_Change);
    on(btnPrevious, &QPushButton::clicked, this, &frmAssessment::btnPrevious_Click);
    on(btnSavePrint, &QPushButton::clicked, this, &frmAssessment::btnSavePrint_Click);
    on(btnClose, &QPushButton::clicked, this, &frmAssessment::btnClose_Click);
}

// ---- loading ---------------------------------------------------------------------------

void frmAssessment::resetWindowValues()
{
    strHospNum.clear();
    strIDNum.clear();
    strClassCode.clear();
    // Must be emptied because LoadClassCodes appends to it. Leftover entries would shift the index
    // pairing with the combo.
    arrClassification.clear();
    blnCaseNoTaken = false;
    strWorkerCode.clear();
    strRecordWorkerCode.clear();
    strWorkerName.clear();
    strWorkerLicence.clear();
    strPhysician.clear();
    remarksShown_.clear();
}

void frmAssessment::Form_Load()
{
    resetWindowValues();
    // Centres the window on whatever window is active when loading starts. With no active window,
    // it keeps its default position.
    if (QWidget* owner = QApplication::activeWindow()) {
        QRect box(QPoint(), window()->sizeHint());
        box.moveCenter(owner->geometry().center());
        window()->move(box.topLeft());
    }

    // The date is read now: a default computed from a date never fetched
    // would be a century off. A 29 February gives 28 February a year on.
    const QDate today = GetServerDate().date();
    dtExpirationDate()->setDate(today.addYears(1));

    // The list's current HospNum and IDNUM decide which patient is loaded, so the list must hold a
    // choice before this window opens.
    frmListPatient* list = forms().get<frmListPatient>();
    strHospNum = list->HospNum();
    strIDNum = list->IDNUM();
    txtAdmNum()->setText(strIDNum.trimmed());

    // Class codes come first so that LoadPatientInfo can find the record's code in the combo.
    LoadClassCodes();
    int categoryNumber = 0;
    LoadPatientInfo(categoryNumber);

    // Must follow LoadPatientInfo, which fills txtHospNum.
    cmdCDF()->setVisible(ComputeCDFSummary(txtAdmNum()->text().trimmed(), txtHospNum()->text().trimmed()));

    // An empty CategoryNum, or no intake record, gives 0 and ticks "Medical". A value of -1 or 15
    // or more ticks nothing.
    if (categoryNumber >= 0 && categoryNumber < kCategoryCount)
        optCategory(categoryNumber)->setChecked(true);
}

void frmAssessment::LoadClassCodes()
{
    // isnull turns null columns into empty text. Each row adds a combo item and a classification
    // together, so combo index i pairs with arrClassification[i].
    Recordset rs = db().open(sql(QStringLiteral(
        "SELECT isnull(Code,'') [Code], isnull(Classification,'') [Classification] "
        "FROM QEL..tbQELClassificationScheme ORDER BY Code")));
    QComboBox* combo = cboClassCode();
    // Keeps addItem and setCurrentIndex from calling cboClassCode_Click while arrClassification is
    // only partly filled. The blocker releases at the end of the function.
    QSignalBlocker quiet(combo);
    for (; !rs.eof(); rs.moveNext()) {
        combo->addItem(rs.text(QStringLiteral("Code")));
        arrClassification.append(rs.text(QStringLiteral("Classification")));
    }
    // Leaves no code chosen until the patient record picks one.
    combo->setCurrentIndex(-1);
}

void frmAssessment::LoadPatientInfo(int& categoryNumber)
{
    // A row here means the patient has intake sheet data. The fallback lookup below runs only when
    // there is none.
    Recordset rs = db().open(call(QStringLiteral("QEL..sp_QEL_GetPatientInfo"), {strHospNum, strIDNum}));
    if (!rs.eof()) {
        strClassCode = rs.text(QStringLiteral("Code"));
        txtPatientName()->setText(rs.text(QStringLiteral("Name")));
        txtHospNum()->setText(rs.text(QStringLiteral("HospNum")));
        txtQELNum()->setText(rs.text(QStringLiteral("QELNumber")));
        txtRoomID()->setText(rs.text(QStringLiteral("RoomID")));
        // An expiry that is empty or no date keeps the default.
        const QDateTime expiry = rs.dateTime(QStringLiteral("ExpiryDate"));
        if (expiry.isValid())
            dtExpirationDate()->setDate(expiry.date());
        if (!strClassCode.isEmpty()) {
            // The match is exact and case-sensitive. A code missing from the scheme leaves the
            // combo unchosen, but strClassCode still keeps it.
            const int index = cboClassCode()->findText(strClassCode, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (index >= 0)
                cboClassCode()->setCurrentIndex(index);
        }
        // Setting the index above already filled this box from the scheme through
        // currentIndexChanged. The record's own classification now replaces it.
        txtClassification()->setText(rs.text(QStringLiteral("Classification")));
        categoryNumber = categoryNumberOf(rs.text(QStringLiteral("CategoryNum")));
        {
            // The length limit is on typing; a stored remark shows whole.
            QSignalBlocker quiet(txtRemarks());
            txtRemarks()->setPlainText(rs.text(QStringLiteral("Remarks")));
            remarksShown_ = txtRemarks()->toPlainText();
        }
        strWorkerName = rs.text(QStringLiteral("UserName"));
        strWorkerLicence = rs.text(QStringLiteral("lisencenumber"));
        strRecordWorkerCode = rs.text(QStringLiteral("QELW"));
        txtQELW()->setText(strWorkerName);

        // The three options are passed in caption order: Endowment, Guarantee Letter, Check.
        arr::tickPcsoType(rs.text(QStringLiteral("pcsotype")), optPCSO(0), optPCSO(1), optPCSO(2));
        // A true flag ticks the box; a false one leaves the box as it is. The CDF column drives
        // the "c/o Sponsor" box.
        if (flagOf(rs.text(QStringLiteral("CDF"))))
            chkSponsor()->setChecked(true);
        if (flagOf(rs.text(QStringLiteral("PCSO"))))
            chkPCSO()->setChecked(true);
        if (flagOf(rs.text(QStringLiteral("special"))))
            chkSpecial()->setChecked(true);
        // Returning here skips the no-intake-sheet path below.
        return;
    }

    MsgBox(QStringLiteral("Patient does not have an Intake Sheet Data."), Msg::Exclamation, QStringLiteral("Message"));
    // The second lookup uses only the ID number. It opens the case-number box so a new number can
    // be typed and checked with Enter.
    Recordset info = db().open(call(QStringLiteral("QEL..sp_QEL_GetPatientInfoforARR"), {strIDNum}));
    if (!info.eof()) {
        strClassCode.clear();
        txtQELNum()->setEnabled(true);
        txtQELNum()->setReadOnly(false);
        txtPatientName()->setText(info.text(QStringLiteral("Name")));
        txtHospNum()->setText(info.text(QStringLiteral("HospNum")));
        txtRoomID()->setText(info.text(QStringLiteral("RoomID")));
        // Replaces the one-year default with gServerDate's date.
        dtExpirationDate()->setDate(gServerDate.date());
    }
    categoryNumber = 0;
}

// ---- events ----------------------------------------------------------------------------

void frmAssessment::cboClassCode_Click(int index)
{
    // Index -1, or an index past the loaded list, leaves the classification text as it is.
    if (index >= 0 && index < arrClassification.size())
        txtClassification()->setText(arrClassification.at(index));
}

void frmAssessment::cmdCDF_Click()
{
    forms().get<frmCdfViewing>()->showModal();
}

void frmAssessment::cmdSearch_Click()
{
    // a picker closed without a choice leaves the worker as it was
    const WorkerChoice choice = PickWorker(true);
    if (!choice.chosen)
        return;
    // The code just taken stays even when unknown: the next save sends it.
    strWorkerCode = choice.code;
    // No employee row for the chosen code: the name, the licence and strRecordWorkerCode keep
    // their earlier values.
    if (choice.worker.eof())
        return;
    txtQELW()->setText(choice.worker.text(QStringLiteral("EmployeeName")));
    strWorkerName = txtQELW()->text();
    strWorkerLicence = choice.worker.text(QStringLiteral("lisencenumber"));
    // The code of the record's worker follows the chosen code only when that worker was found.
    strRecordWorkerCode = strWorkerCode;
}

bool frmAssessment::txtQELNum_KeyPress(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        CheckCaseNumberOwner();
    return false;
}

void frmAssessment::CheckCaseNumberOwner()
{
    // Cleared first, so a number that turns out free clears an earlier "taken" result.
    blnCaseNoTaken = false;
    const QString hospNum = txtHospNum()->text().trimmed();
    Recordset rs = db().open(call(QStringLiteral("QEL..sp_QEL_GetExistsQELNumber"),
                                  {txtQELNum()->text().trimmed(), hospNum}));
    // A number is taken only when its owner's hospital number differs from this patient's. For
    // example, if the number belongs to 123 and this patient is 456, the message shows, the box is
    // emptied and the flag is set. The patient's own number passes.
    if (!rs.eof() && rs.text(QStringLiteral("HospNum")).trimmed() != hospNum) {
        MsgBox(QStringLiteral("The CaseNumber already exists and is owned by ") + rs.text(QStringLiteral("PatientName")),
               Msg::OKOnly, QStringLiteral("Message"));
        txtQELNum()->clear();
        txtQELNum()->setEnabled(true);
        blnCaseNoTaken = true;
    }
}

void frmAssessment::txtNC_Change()
{
    // Runs on every text change, including text set by code.
    arr::keepNumeric(txtNC());
}

void frmAssessment::txtPhysician_Change()
{
    // Kept in step on every edit, whether typed or set by code.
    strPhysician = txtPhysician()->text();
}

void frmAssessment::txtRemarks_Change()
{
    QPlainTextEdit* box = txtRemarks();
    const QString text = box->toPlainText();
    // a longer stored remark shows whole and may shrink; only growth past the limit is undone
    if (text.size() <= kRemarksLength || text.size() <= remarksShown_.size()) {
        remarksShown_ = text;
        return;
    }
    // A growth of more than one character counts as a paste and gets a message. A single keystroke
    // over the limit is undone without one. For example, 48 characters plus a 5-character paste
    // gives 53, and the message reports 53.
    const bool paste = text.size() - remarksShown_.size() > 1;
    {
        // Blocked so that restoring the text does not run this handler again.
        QSignalBlocker quiet(box);
        box->setPlainText(remarksShown_);
        // setPlainText leaves the cursor at the start, so it is moved back to the end, where
        // typing continues.
        box->moveCursor(QTextCursor::End);
    }
    if (paste)
        MsgBox(QStringLiteral("The remarks hold at most %1 characters; the text pasted would make them %2. "
                              "Nothing was added.")
                   .arg(kRemarksLength)
                   .arg(text.size()),
               Msg::Exclamation, QStringLiteral("Message"));
}

void frmAssessment::btnPrevious_Click()
{
    // Previous assessments are found by the trimmed hospital number.
    arr::showPreviousAssessments(txtHospNum()->text().trimmed());
}

// ---- unloading -------------------------------------------------------------------------

void frmAssessment::Form_Unload(bool&)
{
    // Hands back to the patient list, searched again for what its boxes held.
    frmListPatient* list = forms().get<frmListPatient>();
    // The list's search boxes are read before the list is unloaded, so the same search can be put
    // back afterwards.
    QString hospNum, idNum, lastName;
    if (list->isLoaded()) {
        hospNum = list->txtHospNum()->text();
        idNum = list->txtIdNum()->text();
        lastName = list->txtLastname()->text();
        // The list is reloaded with its old search only when it is visible or its window is
        // enabled. Either way, it is shown below.
        if (list->isVisible() || list->window()->isEnabled()) {
            list->unload();
            list->setHospNum(hospNum);
            list->setIDNUM(idNum);
            list->setPatientName(lastName);
            list->txtHospNum()->setText(hospNum);
            list->txtIdNum()->setText(idNum);
            list->txtLastname()->setText(lastName);
        }
    }
    list->show();
}
