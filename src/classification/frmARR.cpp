/*
 * Builds the patient assessment-and-referral window in code: setupUi creates every control under
 * an object name, and the accessors fetch them back by that name. Form_Load resets the window's
 * state, fills the classification, referring-party, case-status and category choices from the QEL
 * tables, then either loads the stored assessment with its case history, services and activities
 * or stops when the patient cannot be prepared for classification. loading_, held true for the
 * whole load, keeps list signals from acting as user choices; loaded_ turns true only at the end.
 * Buttons wired through onClick run any pending validation before their handler.
 */
#include "frmARR.h"

#include "platform/ui/BoxWidths.h"
#include "platform/ui/TextLimit.h"

#include "ARRLists.h"
#include "ARRSteps.h"

#include "platform/db/Workstation.h"
#include "shell/CaseNumber.h"
#include "shell/Globals.h"
#include "shell/Lookups.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Position i is the caption of chkdoc(i), and LoadCaseHistory reads the i-th piece of the stored
// docs text into that same box, so the order must match the stored order.
const char* const kDocCaptions[18] = {
    "Intake Sheet", "Patients Profile", "Registration Logbook", "Service Card", "Patients Data Card",
    "Transfer Summary", "Closing Summary", "Groupwork Recording", "Eligibility Study Report",
    "Social Case Study Report", "Home Visit Report", "Work Plan", "Daily Accomplishment ",
    "Monthly Census of Cases", "FeedBack", "Annual Report", "Progress Note", "Others"};

// Position i is the caption of optCategory(i); setupUi lays them out five to a column.
const char* const kCategoryOptions[15] = {
    "Medical", "Post-Transplant", "Peritoneal Dialysis", "Others", "Donor Work-Up", "Donor Nephrectomy",
    "Surgical", "Transplant", "Urology/Vascular/GS", "Out-Patient", "Hemodialysis", "Post Transplant",
    "ER", "Nephrology", "Pedia Nephro."};

// The pale blue of the key boxes.
const QColor kKeyBoxColour(0xDE, 0xE3, 0xF8);

// The label has no parent here; adding it to a layout places it under that layout's widget.
QLabel* label(const QString& text)
{
    return new QLabel(text);
}

} // namespace

// ---- controls -------------------------------------------------------------------

QLineEdit* frmARR::txt(const char* name) { return control<QLineEdit>(QLatin1String(name)); }
// Each accessor finds its control by the object name setupUi gave it, so a renamed control must
// change in both places.
QLineEdit* frmARR::txtHospNum() { return txt("txtHospNum"); }
QLineEdit* frmARR::txtLastName() { return txt("txtLastName"); }
QLineEdit* frmARR::txtFirstName() { return txt("txtFirstName"); }
QLineEdit* frmARR::txtMiddleName() { return txt("txtMiddleName"); }
QLineEdit* frmARR::txtQELNum() { return txt("txtQELNum"); }
QLineEdit* frmARR::txtIdNum() { return txt("txtIdNum"); }
QLineEdit* frmARR::txtRoomID() { return txt("txtRoomID"); }
QLineEdit* frmARR::txtDoctor() { return txt("txtDoctor"); }
QLineEdit* frmARR::txtNC() { return txt("txtNC"); }
QLineEdit* frmARR::txtQELW() { return txt("txtQELW"); }
QLineEdit* frmARR::mskIntake() { return txt("mskIntake"); }
QLineEdit* frmARR::mskRange1() { return txt("mskRange1"); }
QPlainTextEdit* frmARR::txtRemarks() { return control<QPlainTextEdit>(QStringLiteral("txtRemarks")); }
QComboBox* frmARR::cboClassification() { return control<QComboBox>(QStringLiteral("cboClassification")); }
QComboBox* frmARR::cboReferring() { return control<QComboBox>(QStringLiteral("cboReferring")); }
QComboBox* frmARR::cboactive() { return control<QComboBox>(QStringLiteral("cboactive")); }
QCheckBox* frmARR::chkActive() { return control<QCheckBox>(QStringLiteral("chkActive")); }
QCheckBox* frmARR::chkPCSO() { return control<QCheckBox>(QStringLiteral("chkPCSO")); }
QCheckBox* frmARR::chkSponsor() { return control<QCheckBox>(QStringLiteral("chkSponsor")); }
QCheckBox* frmARR::chkSpecial() { return control<QCheckBox>(QStringLiteral("chkSpecial")); }
// The index picks one of the eighteen boxes setupUi named through Form::indexedName.
QCheckBox* frmARR::chkdoc(int index) { return control<QCheckBox>(QStringLiteral("chkdoc"), index); }
// Options 0, 1 and 2 are Endowment, Guarantee Letter and Check, which pcsoTypeOf reads as E, G and
// C.
QRadioButton* frmARR::optPCSO(int index) { return control<QRadioButton>(QStringLiteral("optPCSO"), index); }
QRadioButton* frmARR::optCategory(int index) { return control<QRadioButton>(QStringLiteral("optCategory"), index); }
QListWidget* frmARR::lstCategory() { return control<QListWidget>(QStringLiteral("lstCategory")); }
QListWidget* frmARR::lstParentCategory() { return control<QListWidget>(QStringLiteral("lstParentCategory")); }
QListWidget* frmARR::lstServices() { return control<QListWidget>(QStringLiteral("lstServices")); }
QListWidget* frmARR::lstactivity() { return control<QListWidget>(QStringLiteral("lstactivity")); }
QLabel* frmARR::lblCode() { return control<QLabel>(QStringLiteral("lblCode")); }
QLabel* frmARR::lblStatus() { return control<QLabel>(QStringLiteral("lblStatus")); }
QGroupBox* frmARR::fmeService() { return control<QGroupBox>(QStringLiteral("fmeService")); }
QGroupBox* frmARR::frmactivity() { return control<QGroupBox>(QStringLiteral("frmactivity")); }
QPushButton* frmARR::cmdViewCDF() { return control<QPushButton>(QStringLiteral("cmdViewCDF")); }
// The timer is looked up like a widget; setupUi parents it to the window.
QTimer* frmARR::tmrCDF() { return control<QTimer>(QStringLiteral("tmrCDF")); }

// ---- the window ---------------------------------------------------------------------

void frmARR::setupUi(QWidget* window)
{
    setCaption(QStringLiteral("Quelcare Division"));

    // Boxes made here are read-only: they show loaded data. txtQELNum is opened for typing again
    // by LoadAssessmentRecord when the record has no number.
    auto locked = [](const char* name) {
        auto* box = named<QLineEdit>(QLatin1String(name));
        box->setReadOnly(true);
        return box;
    };
    auto* txtHospNum = locked("txtHospNum");
    {
        // Pale blue background and bold text mark the hospital number as the window's key box.
        QPalette p = txtHospNum->palette();
        p.setColor(QPalette::Base, kKeyBoxColour);
        txtHospNum->setPalette(p);
        QFont f = txtHospNum->font();
        f.setBold(true);
        txtHospNum->setFont(f);
    }
    auto* txtLastName = locked("txtLastName");
    auto* txtFirstName = locked("txtFirstName");
    auto* txtMiddleName = locked("txtMiddleName");
    auto* mskIntake = named<QLineEdit>(QStringLiteral("mskIntake"));
    // Eight digits in two-two-four groups, blanks shown as underscores; the dates put in are
    // written by Workstation::usDate.
    mskIntake->setInputMask(QStringLiteral("99/99/9999;_"));
    auto* mskRange1 = named<QLineEdit>(QStringLiteral("mskRange1"));
    mskRange1->setInputMask(QStringLiteral("99/99/9999;_"));
    auto* cboactive = named<QComboBox>(QStringLiteral("cboactive"));
    // Editable so a status can be typed, but NoInsert keeps typed text out of the list;
    // cboactive_Validate maps the text to its code.
    cboactive->setEditable(true);
    cboactive->setInsertPolicy(QComboBox::NoInsert);
    auto* chkActive = named<QCheckBox>(QStringLiteral("chkActive"), QStringLiteral("&Active"));
    auto* txtQELNum = locked("txtQELNum");
    // The number typed becomes the patient's, which the intake sheet and the tool
    // record then hold: no more keys than they take. A longer own number shows whole.
    limitTyping(txtQELNum, kCaseNumberLength);
    auto* txtIdNum = locked("txtIdNum");
    auto* txtRoomID = locked("txtRoomID");
    auto* cboClassification = named<QComboBox>(QStringLiteral("cboClassification"));
    auto* cboReferring = named<QComboBox>(QStringLiteral("cboReferring"));
    auto* lblCode = named<QLabel>(QStringLiteral("lblCode"));
    {
        QFont f = lblCode->font();
        f.setPointSize(36);
        f.setBold(true);
        lblCode->setFont(f);
        QPalette p = lblCode->palette();
        p.setColor(QPalette::WindowText, Qt::red);
        lblCode->setPalette(p);
        lblCode->setAlignment(Qt::AlignCenter);
        lblCode->setMinimumWidth(110);
    }
    auto* txtDoctor = locked("txtDoctor");
    // Hidden, but LoadAssessmentRecord still fills it with the doctor's name.
    txtDoctor->setVisible(false);

    auto* patient = new QGroupBox(QStringLiteral("Patient's Information"));
    auto* pg = new QGridLayout(patient);
    pg->addWidget(label(QStringLiteral(" HOSP. NUM.")), 0, 0);
    pg->addWidget(txtHospNum, 0, 1);
    pg->addWidget(label(QStringLiteral(" LASTNAME  ")), 1, 0);
    pg->addWidget(txtLastName, 1, 1);
    pg->addWidget(label(QStringLiteral(" FIRSTNAME")), 2, 0);
    pg->addWidget(txtFirstName, 2, 1);
    pg->addWidget(label(QStringLiteral(" MIDDLENAME")), 3, 0);
    pg->addWidget(txtMiddleName, 3, 1);
    pg->addWidget(label(QStringLiteral(" DT of INTAKE")), 4, 0);
    pg->addWidget(mskIntake, 4, 1);
    pg->addWidget(label(QStringLiteral(" VALIDITY")), 5, 0);
    pg->addWidget(mskRange1, 5, 1);
    pg->addWidget(label(QStringLiteral(" QEL NUM.")), 0, 2);
    pg->addWidget(txtQELNum, 0, 3);
    pg->addWidget(label(QStringLiteral(" ADM NUM.")), 1, 2);
    pg->addWidget(txtIdNum, 1, 3);
    pg->addWidget(label(QStringLiteral(" ROOM NUM")), 2, 2);
    pg->addWidget(txtRoomID, 2, 3);
    pg->addWidget(label(QStringLiteral(" CLASSIFICATION")), 3, 2);
    pg->addWidget(cboClassification, 3, 3);
    pg->addWidget(label(QStringLiteral(" Referring Party")), 4, 2);
    pg->addWidget(cboReferring, 4, 3);
    pg->addWidget(label(QStringLiteral(" STATUS")), 5, 2);
    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(cboactive, 1);
    statusRow->addWidget(chkActive);
    pg->addLayout(statusRow, 5, 3);
    // The class code sits to the right of the patient grid, spanning its six rows.
    pg->addWidget(lblCode, 0, 4, 6, 1);
    pg->addWidget(txtDoctor, 6, 0);
    pg->setColumnStretch(1, 1);
    pg->setColumnStretch(3, 2);

    // ---- tab "CATEGORY AND SERVICES" ----
    auto* lstCategory = named<QListWidget>(QStringLiteral("lstCategory"));
    auto* lstParentCategory = named<QListWidget>(QStringLiteral("lstParentCategory"));
    // Hidden, but still loaded by LoadCategories and ticked by LoadAssessmentRecord.
    lstParentCategory->setVisible(false);
    auto* categoryFrame = new QGroupBox(QStringLiteral("Patient's Category"));
    auto* cl = new QVBoxLayout(categoryFrame);
    cl->addWidget(lstCategory);
    cl->addWidget(lstParentCategory);

    auto* optionFrame = new QGroupBox(QStringLiteral("Patient's Category"));
    auto* ol = new QGridLayout(optionFrame);
    // Row is i % 5 and column i / 5: option 7 lands in row 2, column 1.
    for (int i = 0; i < 15; ++i)
        ol->addWidget(named<QRadioButton>(Form::indexedName(QStringLiteral("optCategory"), i),
                                          QLatin1String(kCategoryOptions[i])),
                      i % 5, i / 5);

    auto* fmeService = named<QGroupBox>(QStringLiteral("fmeService"), QStringLiteral("Services"));
    auto* lstServices = named<QListWidget>(QStringLiteral("lstServices"));
    auto* cmdService = named<QPushButton>(QStringLiteral("cmdService"), QStringLiteral("Add/ Search Services"));
    auto* cmdCloseServices = named<QPushButton>(QStringLiteral("cmdCloseServices"), QStringLiteral("&Close"));
    {
        auto* sl = new QVBoxLayout(fmeService);
        sl->addWidget(lstServices);
        auto* row = new QHBoxLayout;
        row->addWidget(cmdService);
        row->addStretch();
        row->addWidget(cmdCloseServices);
        sl->addLayout(row);
    }

    auto* tagFrame = new QGroupBox(QStringLiteral("Tagging/Remarks/Counterpart"));
    auto* txtRemarks = named<QPlainTextEdit>(QStringLiteral("txtRemarks"));
    txtRemarks->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    limitText(txtRemarks, 4000);  // Remarks: varchar(4000)
    auto* txtNC = named<QLineEdit>(QStringLiteral("txtNC"));
    auto* txtQELW = locked("txtQELW");
    auto* cmdSearch = named<QPushButton>(QStringLiteral("cmdSearch"));
    // An icon-only button, so the tooltip is its only label.
    cmdSearch->setIcon(window->style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cmdSearch->setToolTip(QStringLiteral("Search social worker"));
    cmdSearch->setMaximumWidth(32);
    auto* chkPCSO = named<QCheckBox>(QStringLiteral("chkPCSO"), QStringLiteral("c/o PCSO"));
    auto* chkSponsor = named<QCheckBox>(QStringLiteral("chkSponsor"), QStringLiteral("c/o Sponsor"));
    auto* chkSpecial = named<QCheckBox>(QStringLiteral("chkSpecial"), QStringLiteral("Special"));
    {
        auto* tl = new QGridLayout(tagFrame);
        tl->addWidget(label(QStringLiteral("                                 REMARKS")), 0, 0, 1, 4);
        tl->addWidget(txtRemarks, 1, 0, 1, 4);
        tl->addWidget(label(QStringLiteral(" Neg. Counterpart")), 2, 0);
        tl->addWidget(txtNC, 2, 1, 1, 3);
        tl->addWidget(label(QStringLiteral(" QELW")), 3, 0);
        tl->addWidget(txtQELW, 3, 1, 1, 2);
        tl->addWidget(cmdSearch, 3, 3);
        tl->addWidget(chkPCSO, 4, 0);
        tl->addWidget(chkSponsor, 4, 1);
        tl->addWidget(chkSpecial, 4, 2);
    }

    auto* page1 = new QWidget;
    {
        auto* grid = new QGridLayout(page1);
        grid->addWidget(categoryFrame, 0, 0);
        grid->addWidget(optionFrame, 1, 0);
        grid->addWidget(fmeService, 0, 1);
        grid->addWidget(tagFrame, 1, 1);
    }

    // ---- tab "DOCUMENTATION" ----
    auto* frmactivity = named<QGroupBox>(QStringLiteral("frmactivity"), QStringLiteral("Activity"));
    auto* lstactivity = named<QListWidget>(QStringLiteral("lstactivity"));
    auto* cmdAddActivity = named<QPushButton>(QStringLiteral("cmdAddActivity"), QStringLiteral("Add/ Search Activity"));
    auto* cmdCloseActivity = named<QPushButton>(QStringLiteral("cmdCloseActivity"), QStringLiteral("&Close"));
    {
        auto* al = new QVBoxLayout(frmactivity);
        al->addWidget(lstactivity);
        auto* row = new QHBoxLayout;
        row->addWidget(cmdAddActivity);
        row->addStretch();
        row->addWidget(cmdCloseActivity);
        al->addLayout(row);
    }
    auto* docFrame = new QGroupBox(QStringLiteral("Documentation-Recording"));
    {
        auto* dl = new QGridLayout(docFrame);
        auto* reporting = new QGroupBox(QStringLiteral("Reporting"));
        auto* rl = new QVBoxLayout(reporting);
        int row = 0;
        for (int i = 0; i < 18; ++i) {
            auto* box = named<QCheckBox>(Form::indexedName(QStringLiteral("chkdoc"), i), QLatin1String(kDocCaptions[i]));
            // Boxes 11 to 15 go into the Reporting group; the other thirteen fill columns of
            // seven, so box 16 (the thirteenth of them) lands in row 5 of the second column.
            if (i >= 11 && i <= 15) {
                rl->addWidget(box);
            } else {
                dl->addWidget(box, row % 7, row / 7);
                ++row;
            }
        }
        // The Reporting group takes the third column, beside both columns of boxes.
        dl->addWidget(reporting, 0, 2, 7, 1);
    }
    auto* page2 = new QWidget;
    {
        auto* l = new QHBoxLayout(page2);
        l->addWidget(frmactivity, 1);
        l->addWidget(docFrame, 2);
    }
    auto* tabs = named<QTabWidget>(QStringLiteral("SSTab1"));
    tabs->addTab(page1, QStringLiteral("CATEGORY AND SERVICES"));
    tabs->addTab(page2, QStringLiteral("DOCUMENTATION"));
    tabs->setCurrentIndex(0);

    // ---- right-hand panel ----
    auto* instructions = new QLabel(
        QStringLiteral("1. Click the button Previous Assessments to view the history of assessments entered.\n"
                       "2. If the CDF Allocation button is blinking, click on it to view the fund.\n"
                       "3. To remove services, double-click on the list box."));
    instructions->setWordWrap(true);
    instructions->setMaximumWidth(220);
    auto* help = new QLabel(QStringLiteral("***Press F1 for Help"));
    auto* lblStatus = named<QLabel>(QStringLiteral("lblStatus"), QStringLiteral("Status"));
    lblStatus->setWordWrap(true);
    lblStatus->setMaximumWidth(220);
    auto* cmdSave = named<QPushButton>(QStringLiteral("cmdSave"), QStringLiteral("&Save"));
    auto* cmdPrint = named<QPushButton>(QStringLiteral("cmdPrint"), QStringLiteral("Save/&Print"));
    auto* cmdTrans = named<QPushButton>(QStringLiteral("cmdTrans"), QStringLiteral("View ARR &Transactions"));
    auto* cmdPrevious = named<QPushButton>(QStringLiteral("cmdPrevious"), QStringLiteral("&Previous Assessments"));
    auto* cmdViewCDF = named<QPushButton>(QStringLiteral("cmdViewCDF"), QStringLiteral("&View CDF Allocation"));
    cmdViewCDF->setAutoFillBackground(true);
    auto* cmdRePrint = named<QPushButton>(QStringLiteral("cmdRePrint"), QStringLiteral("&RePrint"));
    auto* cmdClose = named<QPushButton>(QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    auto* pcsoFrame = new QGroupBox(QStringLiteral("Types of PCSO Allocation"));
    {
        auto* pl = new QVBoxLayout(pcsoFrame);
        pl->addWidget(named<QRadioButton>(QStringLiteral("optPCSO(0)"), QStringLiteral("Endowment")));
        pl->addWidget(named<QRadioButton>(QStringLiteral("optPCSO(1)"), QStringLiteral("Guarantee Letter")));
        pl->addWidget(named<QRadioButton>(QStringLiteral("optPCSO(2)"), QStringLiteral("Check")));
    }
    // Hidden, yet its options are still set by LoadAssessmentRecord and read into the save flags
    // when chkPCSO is ticked.
    pcsoFrame->setVisible(false);
    auto* panel = new QVBoxLayout;
    panel->addWidget(instructions);
    panel->addWidget(help);
    panel->addWidget(lblStatus);
    panel->addSpacing(8);
    for (QPushButton* b : {cmdSave, cmdPrint, cmdTrans, cmdPrevious, cmdViewCDF, cmdRePrint, cmdClose})
        panel->addWidget(b);
    panel->addWidget(pcsoFrame);
    panel->addStretch();

    auto* timer = named<QTimer>(QStringLiteral("tmrCDF"));
    // Parented to the window, the timer is deleted with it; at 100 ms one eight-tick blink cycle
    // takes 800 ms.
    timer->setParent(window);
    timer->setInterval(100);

    auto* left = new QVBoxLayout;
    left->addWidget(patient);
    left->addWidget(tabs, 1);
    auto* top = new QHBoxLayout(window);
    top->addLayout(left, 1);
    top->addLayout(panel);

    // Data entry order; Enter moves along it as Tab does.
    QWidget::setTabOrder(mskIntake, mskRange1);
    QWidget::setTabOrder(mskRange1, txtQELNum);
    QWidget::setTabOrder(txtQELNum, cboClassification);
    QWidget::setTabOrder(cboClassification, cboReferring);
    QWidget::setTabOrder(cboReferring, cboactive);
    QWidget::setTabOrder(cboactive, chkActive);
    QWidget::setTabOrder(chkActive, lstCategory);
    QWidget::setTabOrder(lstCategory, txtRemarks);
    QWidget::setTabOrder(txtRemarks, txtNC);
    QWidget::setTabOrder(txtNC, chkPCSO);
    QWidget::setTabOrder(chkPCSO, chkSponsor);
    QWidget::setTabOrder(chkSponsor, chkSpecial);
    QWidget::setTabOrder(chkSpecial, cmdSave);

    // mskRange1 has its own key handler below, and txtRemarks is left out so Enter still breaks
    // lines in the remarks.
    for (QWidget* w : std::initializer_list<QWidget*>{
             txtHospNum, txtLastName, txtFirstName, txtMiddleName, mskIntake, txtQELNum, txtIdNum, txtRoomID,
             cboClassification, cboReferring, cboactive, chkActive, lstCategory, txtNC, txtQELW, chkPCSO,
             chkSponsor, chkSpecial})
        onEvent<QKeyEvent>(w, QEvent::KeyPress, this, &frmARR::enterMovesOn);
    onEvent<QKeyEvent>(mskRange1, QEvent::KeyPress, this, &frmARR::mskRange1_KeyPress);
    onEvent<QFocusEvent>(mskRange1, QEvent::FocusOut, this, &frmARR::mskRange1_FocusOut);
    // Opening the status dropdown or switching windows also takes the focus away; only other
    // losses of focus look up the status code.
    onEvent<QFocusEvent>(cboactive, QEvent::FocusOut, [this](QFocusEvent* e) {
        if (e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason)
            cboactive_Validate();
    });
    on(lstCategory, &QListWidget::itemClicked, [this] { lstCategory_Click(); });
    // A key that moves the current entry ticks it as a click does. The list
    // taking the focus with no current entry makes its first entry current:
    // that is no choice of the user's, and changes nothing.
    on(lstCategory, &QListWidget::currentItemChanged, [this](QListWidgetItem*, QListWidgetItem* previous) {
        if (!loading_ && previous)
            lstCategory_Click();
    });
    // Ticking a box by mouse emits itemChanged; it is ignored while loading and while
    // lstCategory_Click itself changes the ticks, which also emit it.
    on(lstCategory, &QListWidget::itemChanged, [this] {
        if (!loading_ && !inCategoryClick_)
            lstCategory_Click();
    });
    on(lstServices, &QListWidget::itemDoubleClicked, this, &frmARR::lstServices_DblClick);
    on(txtNC, &QLineEdit::textChanged, [this] { txtNC_Change(); });
    on(timer, &QTimer::timeout, this, &frmARR::tmrCDF_Timer);

    onClick(cmdSave, &frmARR::cmdSave_Click);
    onClick(cmdPrint, &frmARR::cmdPrint_Click);
    onClick(cmdTrans, &frmARR::cmdTrans_Click);
    onClick(cmdPrevious, &frmARR::cmdPrevious_Click);
    onClick(cmdViewCDF, &frmARR::cmdViewCDF_Click);
    onClick(cmdRePrint, &frmARR::cmdRePrint_Click);
    onClick(cmdClose, &frmARR::cmdClose_Click);
    onClick(cmdService, &frmARR::cmdService_Click);
    onClick(cmdCloseServices, &frmARR::cmdCloseServices_Click);
    onClick(cmdAddActivity, &frmARR::cmdAddActivity_Click);
    onClick(cmdSearch, &frmARR::cmdSearch_Click);
    // The activity frame's Close does nothing.
    (void)cmdCloseActivity;

    BoxWidths::fit(window, {{"cboReferring", 41}, {"txtQELW", 40}});
    window->resize(1000, 680);
}

// Every button wired here shares one gate: a pending validation must pass before the handler runs.
void frmARR::onClick(QPushButton* button, void (frmARR::*handler)())
{
    on(button, &QPushButton::clicked, [this, handler] {
        // Close on a window whose load never finished drops the pending validation instead of
        // running it, so that window can still be closed.
        const bool closingUnloaded = handler == &frmARR::cmdClose_Click && !loaded_;
        if (closingUnloaded)
            pendingValidation_ = nullptr;
        else if (!runPendingValidation())
            return;
        (this->*handler)();
    });
}

// Returning true consumes the key, so the focused control never sees the Enter.
bool frmARR::enterMovesOn(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    // With a combo's popup open, Enter is left to the combo so it picks the highlighted entry.
    if (auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget()); combo && combo->view()->isVisible())
        return false;
    moveFocusOn();
    return true;
}

void frmARR::moveFocusOn()
{
    // Enter becomes a Tab keystroke: the focus goes to the next control.
    if (QWidget* focused = QApplication::focusWidget()) {
        // The Tab goes to the focused control, which moves the focus along the tab order set in
        // setupUi.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(focused, &tab);
    }
}

void frmARR::setBusy(bool busy)
{
    // QApplication stacks override cursors, so tracking busy_ keeps each set matched by exactly
    // one restore.
    if (busy == busy_)
        return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

// ---- loading --------------------------------------------------------------------------

void frmARR::resetWindowValues()
{
    // Clears everything a previous patient left in this window, so Form_Load starts from the same
    // state each time.
    strWorkerCode.clear();
    strConfirmedWorkerCode.clear();
    strWorkerLicence.clear();
    strServiceCodes.clear();
    strActivityCodes.clear();
    strAcceptedFarExpiry.clear();
    expiryLoaded_ = false;
    intBlinkStep = 0;
    blnSaved = false;
    blnCaseNoTaken = false;
    lngARRNum = 0;
    pendingValidation_ = nullptr;
    validating_ = false;
    // A window closed while busy would otherwise leave the wait cursor on.
    if (busy_)
        setBusy(false);
}

void frmARR::Form_Load()
{
    resetWindowValues();
    loaded_ = false;
    loading_ = true;
    // The destructor resets loading_ on every way out of Form_Load, the early return included.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{loading_};

    // The record's remarks and dates take the server's date: fetch it first.
    GetServerDate();

    LoadClassifications();
    LoadReferringParties();
    LoadCaseStatuses();
    LoadCategories();

    Recordset master = db().open(sql(
        QStringLiteral("SELECT QELNum, QELDiscountValidity FROM PATIENT_DATA..tbMaster WHERE HospNum = ?"),
        {HospNum.trimmed()}));
    // Without a master row nothing is loaded, and the window opens with its empty choices.
    if (!master.eof()) {
        // No case number and no discount validity mean the patient was never classified; such a
        // patient must first be prepared as a paying patient.
        if (master.text(QStringLiteral("QELNum")).isEmpty()
            && master.text(QStringLiteral("QELDiscountValidity")).isEmpty()) {
            if (!PreparePayPatient()) {
                MsgBox(QStringLiteral("Change to Patient type to service before classifiying"),
                       Msg::Information, QStringLiteral("Message"));
                // Returning here leaves loaded_ false and the timer unstarted.
                return;
            }
        } else {
            LoadAssessmentRecord();
        }
    }

    tmrCDF()->setInterval(100);
    // The CDF button blinks only while the admission's company exists; otherwise the timer is
    // stopped.
    if (CompanyExists(txtIdNum()->text().trimmed()))
        tmrCDF()->start();
    else
        tmrCDF()->stop();

    // The date of intake opens on today; the expiry stays the class's own (none
    // for a class given without one), so a save that leaves the box alone never
    // cuts the class short.
    mskIntake()->setText(Workstation::usDate(GetServerDate().date()));
    const QString today = Workstation::usDate(GetServerDate().date());
    // Left alone only when the record supplied an expiry or a class with none; every other case
    // shows today.
    if (!expiryLoaded_)
        mskRange1()->setText(today);
    loaded_ = true;
}

void frmARR::LoadClassifications()
{
    Recordset rs = db().open(sql(QStringLiteral(
        "SELECT isnull(Code,'') [Code], isnull(Classification,'') [Classification] "
        "FROM QEL..tbQELClassificationScheme ORDER BY Code")));
    // Each entry reads "code -classification", with the bare code as its key, so lookups never
    // depend on the visible text.
    for (; !rs.eof(); rs.moveNext())
        arr::addKeyed(cboClassification(), rs.text(QStringLiteral("Code")) + QStringLiteral(" -")
                          + rs.text(QStringLiteral("Classification")),
                      rs.text(QStringLiteral("Code")));
    // No class is chosen until a loaded record picks one.
    cboClassification()->setCurrentIndex(-1);
}

void frmARR::LoadReferringParties()
{
    Recordset rs = db().open(sql(QStringLiteral(
        "SELECT isnull(Code,'') [Code], isnull(ReferringParty,'') [ReferringParty] "
        "FROM QEL..tbQELReferringParty ORDER BY Code")));
    for (; !rs.eof(); rs.moveNext())
        arr::addKeyed(cboReferring(), rs.text(QStringLiteral("Code")) + QStringLiteral(" -")
                          + rs.text(QStringLiteral("ReferringParty")),
                      rs.text(QStringLiteral("Code")));
    cboReferring()->setCurrentIndex(-1);
}

void frmARR::LoadCaseStatuses()
{
    Recordset rs = db().open(sql(QStringLiteral(
        "SELECT isnull(Code,'') [Code], isnull(CaseStatus,'') [CaseStatus] FROM QEL..tbQELActive ORDER BY Code")));
    // Only descriptions are listed; the chosen status's code is kept in the combo's Tag property.
    for (; !rs.eof(); rs.moveNext())
        cboactive()->addItem(rs.text(QStringLiteral("CaseStatus")));
    cboactive()->setCurrentIndex(-1);
    cboactive()->setProperty("Tag", QString());
}

void frmARR::LoadCategories()
{
    // Only active rows (STATUS 'A') are listed, for the parent categories as for the case
    // categories.
    Recordset parents = db().open(sql(QStringLiteral("SELECT * FROM QEL..tbQELParentCategory WHERE STATUS = 'A'")));
    for (; !parents.eof(); parents.moveNext())
        arr::addCheckable(lstParentCategory(), parents.text(QStringLiteral("parentcategory")),
                          parents.text(QStringLiteral("parentcategoryid")));
    Recordset categories = db().open(sql(QStringLiteral(
        "SELECT * FROM QEL..tbQELCaseCategory WHERE STATUS = 'A'  order by categoryid asc")));
    for (; !categories.eof(); categories.moveNext())
        arr::addCheckable(lstCategory(), categories.text(QStringLiteral("Category")),
                          categories.text(QStringLiteral("categoryid")));
    // Every category in view, none cut by the list's edge.
    arr::fitRows(lstCategory(), 12);
}

void frmARR::LoadAssessmentRecord()
{
    Recordset rs = db().open(call(QStringLiteral("QEL..sp_QEL_GetAssessmentRecord"), {IDNUM.trimmed()}));
    // The message is shown and the boxes stay as they were; the case history, services and
    // activities are not loaded.
    if (rs.eof()) {
        MsgBox(QStringLiteral("Patient is not existing in the database.Try to search again."), Msg::Information,
               QStringLiteral("Message"));
        return;
    }
    const QDate today = gServerDate.date();
    // A date column that is empty or not a date shows today's date instead.
    auto dateBox = [&](const char* column) {
        const QDateTime d = rs.dateTime(QLatin1String(column));
        return Workstation::usDate(d.isValid() ? d.date() : today);
    };
    txtLastName()->setText(rs.text(QStringLiteral("LastName")));
    txtFirstName()->setText(rs.text(QStringLiteral("FirstName")));
    txtMiddleName()->setText(rs.text(QStringLiteral("MiddleName")));
    txtHospNum()->setText(rs.text(QStringLiteral("HospNum")));
    txtIdNum()->setText(rs.text(QStringLiteral("IDNUM")));
    txtQELNum()->setText(rs.text(QStringLiteral("QELNum")));
    txtDoctor()->setText(rs.text(QStringLiteral("DoctorName")));
    txtRoomID()->setText(rs.text(QStringLiteral("RoomID")));
    mskIntake()->setText(dateBox("QELDiscountValidity"));
    txtQELW()->setText(rs.text(QStringLiteral("QELWName")));
    txtNC()->setText(rs.text(QStringLiteral("NC")));
    // Today's date is appended after the stored remarks each time a record loads.
    txtRemarks()->setPlainText(rs.text(QStringLiteral("Remarks")) + QLatin1Char(' ') + Workstation::usDate(today));
    lblCode()->setText(rs.text(QStringLiteral("Code")));
    if (rs.dateTime(QStringLiteral("QELDiscountExpiry")).isValid()) {
        mskRange1()->setText(dateBox("QELDiscountExpiry"));
        expiryLoaded_ = true;
        // The class holds it already: only an expiry typed over it is asked about.
        strAcceptedFarExpiry = mskRange1()->text();
    } else if (!rs.text(QStringLiteral("Code")).trimmed().isEmpty()) {
        // A class given without an expiry shows none, so that a save keeps it so.
        mskRange1()->clear();
        expiryLoaded_ = true;
    } else {
        mskRange1()->setText(dateBox("QELDiscountExpiry"));
    }
    strConfirmedWorkerCode = rs.text(QStringLiteral("QELW"));
    strServiceCodes = rs.text(QStringLiteral("serviceid"));

    // Only a class that had an expiry can have expired, and the line says when.
    const QString expiry = rs.text(QStringLiteral("QELDiscountExpiry"));
    // Shown only for a numbered case with no class and a stored expiry.
    if (!txtQELNum()->text().isEmpty() && rs.text(QStringLiteral("Code")).isEmpty() && !expiry.trimmed().isEmpty())
        lblStatus()->setText(QStringLiteral("Classification has expired last ") + expiry);

    arr::tickPcsoType(rs.text(QStringLiteral("pcsotype")), optPCSO(0), optPCSO(1), optPCSO(2));

    // Keys are whole codes: "1" never selects "10", a three-letter class is found.
    cboClassification()->setCurrentIndex(arr::indexOfKey(cboClassification(), lblCode()->text().trimmed()));
    // tickKey only adds ticks; lists are freshly loaded, so nothing earlier is still ticked.
    arr::tickKey(lstCategory(), rs.text(QStringLiteral("CaseCategory")).trimmed());
    arr::tickKey(lstParentCategory(), rs.text(QStringLiteral("parentcategory")).trimmed());
    cboReferring()->setCurrentIndex(arr::indexOfKey(cboReferring(), rs.text(QStringLiteral("ReferringPartyID")).trimmed()));

    chkSponsor()->setChecked(rs.flag(QStringLiteral("IsCDF")));
    chkPCSO()->setChecked(rs.flag(QStringLiteral("IsPCSO")));
    chkSpecial()->setChecked(rs.flag(QStringLiteral("IsSpecial")));

    // A record without a case number lets the user type one, up to the limit setupUi put on the
    // box.
    if (txtQELNum()->text().trimmed().isEmpty()) {
        txtQELNum()->setReadOnly(false);
        txtQELNum()->setEnabled(true);
    }

    // strServiceCodes is set above and LoadCaseHistory sets strActivityCodes, so these calls must
    // come in this order.
    LoadCaseHistory();
    LoadServicesList();
    LoadActivitiesList();
}

void frmARR::LoadCaseHistory()
{
    Recordset rs = db().open(call(QStringLiteral("Qel..sp_LoadPatCaseHistory"), {HospNum.trimmed(), IDNUM.trimmed()}));
    // Without a history row the boxes, status and activity codes keep their reset values.
    if (rs.eof())
        return;
    const QStringList docs = rs.text(QStringLiteral("docs")).split(QLatin1Char('|'));
    for (int i = 0; i < 18; ++i) {
        // A missing or unreadable piece reads as 0: "1|2|" ticks box 0, half-ticks box 1 and
        // unticks the other sixteen.
        const int value = docs.value(i).trimmed().toInt();
        chkdoc(i)->setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    }
    // The stored code goes into Tag and the description into the edit text, matching what
    // cboactive_Validate writes.
    cboactive()->setProperty("Tag", rs.text(QStringLiteral("casestatus")));
    cboactive()->setEditText(rs.text(QStringLiteral("casedesc")));
    strActivityCodes = rs.text(QStringLiteral("activityid"));
    chkActive()->setChecked(rs.text(QStringLiteral("Active")).trimmed() == QLatin1String("Y"));
}

void frmARR::LoadServicesList()
{
    arr::fillCodeList(lstServices(), strServiceCodes, QStringLiteral("QEL..tbQELServiceCategory"));
    fmeService()->setVisible(true);
}

void frmARR::LoadActivitiesList()
{
    arr::fillCodeList(lstactivity(), strActivityCodes, QStringLiteral("QEL..tbQELActivity"));
    frmactivity()->setVisible(true);
}

void frmARR::cboactive_Validate()
{
    // A text that matches no status leaves Tag as it was.
    Recordset rs = db().open(sql(QStringLiteral("Select * from tbQELActive where casestatus = ?"),
                                 {cboactive()->currentText()}));
    if (!rs.eof())
        cboactive()->setProperty("Tag", rs.text(QStringLiteral("Code")));
}

void frmARR::lstCategory_Click()
{
    QListWidget* list = lstCategory();
    QListWidgetItem* current = list->currentItem();
    // The guard stops the ticking below, which emits itemChanged, from running this again.
    if (!current || inCategoryClick_)
        return;
    inCategoryClick_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{inCategoryClick_};
    const QString text = current->text();
    const QVariant key = current->data(Qt::UserRole);
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem* item = list->item(i);
        // The current entry and any entry with the same text and key stay ticked; every other
        // entry is unticked, so at most one category is chosen.
        const bool same = item->text() == text && item->data(Qt::UserRole) == key;
        item->setCheckState(same ? Qt::Checked : Qt::Unchecked);
    }
}

void frmARR::tmrCDF_Timer()
{
    // One colour per step for steps 0 to 5.
    static const QRgb colours[6] = {0xFFFFA4, 0xFFFFB3, 0xFFFFE1, 0xFFFFC8, 0xFBFDB3, 0xFFFFE1};
    QPushButton* button = cmdViewCDF();
    if (intBlinkStep < 6) {
        QPalette p = button->palette();
        p.setColor(QPalette::Button, QColor(colours[intBlinkStep]));
        button->setPalette(p);
    } else if (intBlinkStep == 6) {
        button->setPalette(QApplication::palette(button));
    }
    // Steps run 0 to 7 and then wrap back to 0.
    intBlinkStep = intBlinkStep == 7 ? 0 : static_cast<qint16>(intBlinkStep + 1);
}
