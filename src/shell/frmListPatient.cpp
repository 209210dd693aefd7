/*
 * Shows the searchable patient list as a frameless, maximised child of the main window's MDI area:
 * a search panel on the left, the list on the right and a draggable splitter between them. A
 * search reads the patient-type option and the three boxes. It calls one of four QEL procedures on
 * db() through LoadPatientList(), or the unit's own procedure on the login connection through
 * LoadQELPatientList(). Both hand the recordset to fillList(), which fills the list in chunks.
 * Selecting a row copies its cells into IDNUM_, HospNum_, RoomID_, PatientName_, QELID_ and
 * Billdate_, the current patient that other windows read. The splitter position lives in
 * splitterX_, and SizeControls() places each panel by geometry from it.
 */
#include "frmListPatient.h"

#include "Globals.h"
#include "mdiQEL.h"

#include "platform/db/Workstation.h"
#include "platform/ui/ColumnWidths.h"
#include "platform/ui/Forms.h"
#include "platform/ui/KeyFilters.h"
#include "platform/ui/ReportListView.h"
#include "platform/ui/Twips.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

const QColor kLinkColour(0xC0, 0xC0, 0xFF);   // pale blue
const QColor kLinkHover(0xFF, 0xFF, 0x00);    // yellow
const QColor kPanelColour(0x00, 0x00, 0x80);  // the dark blue search panel
constexpr int kSplitterWidth = 80;            // twips
constexpr int kBottomMargin = 100;            // twips under the list's frame

// Widths are in twips and are converted against the list when the columns are made.
struct ColumnDef {
    const char* header;
    int width;  // twips
};
// kColumns and kFields run in the same order: column i shows result field kFields[i], so the
// Classification column shows the QEL field. SelectCurrentPatient() reads cells by these
// positions, so a column moved here must also be moved there.
const ColumnDef kColumns[] = {
    {" Adm. No.", 1000},       {" Hosp.No.", 1050},   {" Adm.Date", 1900},    {" Last Name", 1550},
    {" First Name", 1550},     {" Middle Name", 1550}, {" Room Desc.", 2300}, {" Classification  ", 1350},
    {" Address", 2300},        {" Dcr.Date", 2500},   {" BillingDate", 2500}, {" Age", 1000},
};
// The result column of each cell.
const char* const kFields[] = {"IDNUM", "HospNum", "AdmDate", "LastName", "FirstName", "MiddleName",
                               "RoomID", "QEL", "Address", "DcrDate", "BillingDate", "Age"};

// The admission date as every list shows it, in a form that sorts as the
// date does; a value that is no date stays as it is.
void appendAdmissionDate(QString& out, const Recordset& rs, int row, int column)
{
    // The format has a fixed width with the largest unit first, so sorting the column as text
    // sorts it by time.
    static const DateWriter writer(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    // A cell the recordset already holds as a date is written from its parts; other values are
    // converted, and only a value that gives no valid date is shown as its text.
    if (const auto parts = rs.dateAt(row, column)) {
        writer.append(out, *parts);
        return;
    }
    const QVariant v = rs.valueAt(row, column);
    const QDateTime dt = Recordset::toDateTime(v);
    if (dt.isValid())
        writer.append(out, DateTimeParts::of(dt));
    else
        out.append(Recordset::toText(v));
}

QLabel* whiteLabel(const QString& name, const QString& text)
{
    // The box captions are made through here with an empty name.
    auto* label = named<QLabel>(name, text);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(p);
    return label;
}

} // namespace

// ---- properties and controls ---------------------------------------------------

QString frmListPatient::PatientType()
{
    // Until an option is clicked or the unit's list is loaded, this reads "2"; an option click
    // stores its index, "0" to "3", and the unit's list stores "5".
    if (PatientType_.isEmpty())
        PatientType_ = QStringLiteral("2");
    return PatientType_;
}

QRadioButton* frmListPatient::optPatientType(int index)
{
    return control<QRadioButton>(QStringLiteral("optPatientType"), index);
}

QLineEdit* frmListPatient::txtHospNum()
{
    return control<QLineEdit>(QStringLiteral("txtHospNum"));
}

QLineEdit* frmListPatient::txtIdNum()
{
    return control<QLineEdit>(QStringLiteral("txtIdNum"));
}

QLineEdit* frmListPatient::txtLastname()
{
    return control<QLineEdit>(QStringLiteral("txtLastname"));
}

ReportListView* frmListPatient::lvwSearchPatient()
{
    return control<ReportListView>(QStringLiteral("lvwSearchPatient"));
}

QLabel* frmListPatient::lblRecCount()
{
    return control<QLabel>(QStringLiteral("lblRecCount"));
}

QProgressBar* frmListPatient::pbProgress()
{
    return control<QProgressBar>(QStringLiteral("pbProgress"));
}

// ---- the window --------------------------------------------------------------------

QWidget* frmListPatient::createWindow()
{
    // Reaching the frame's area loads the frame when it is not loaded.
    creating_ = true;
    // creating_ is cleared whether or not reaching the area throws, and the failure is passed on.
    QMdiArea* area = nullptr;
    try {
        area = forms().get<mdiQEL>()->control<QMdiArea>(QStringLiteral("MDIArea"));
    } catch (...) {
        creating_ = false;
        throw;
    }
    creating_ = false;
    QWidget* child = createMdiChild(area);
    // The flags and state are changed only when the child really sits in a QMdiSubWindow.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(child->parentWidget())) {
        // No control box; it fills the frame.
        sub->setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
        sub->setWindowState(Qt::WindowMaximized);
        // An area on screen shows what it is given at once; the controls built
        // into a window already shown would stay hidden. It shows when shown.
        sub->hide();
    }
    return child;
}

void frmListPatient::setupUi(QWidget* window)
{
    // The side panel and the other top-level pieces are in no layout of the window: SizeControls()
    // sets their geometry from the splitter position.
    auto* side = new QWidget(window);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(Twips::toPixels(60), Twips::toPixels(60), 0, 0);
    sideLayout->setSpacing(Twips::toPixels(45));

    auto* frame2 = named<QFrame>(QStringLiteral("Frame2"));
    frame2->setFrameShape(QFrame::StyledPanel);
    auto* frame2Layout = new QHBoxLayout(frame2);
    frame2Layout->setContentsMargins(6, 3, 6, 3);
    auto* title = new QLabel(QStringLiteral("Search Patient"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    frame2Layout->addWidget(title);
    sideLayout->addWidget(frame2);

    auto* frame3 = named<QFrame>(QStringLiteral("Frame3"));
    frame3->setFrameShape(QFrame::StyledPanel);
    auto* frame3Layout = new QGridLayout(frame3);
    frame3Layout->setContentsMargins(6, 3, 6, 3);
    frame3Layout->addWidget(new QLabel(QStringLiteral("Patient Type")), 0, 0, 1, 2);
    const char* const options[] = {"In Patient", "Out Patient", "All Patients", "ER Patients"};
    // Two options to a row: In and Out Patient on row 1, All and ER Patients on row 2; the index i
    // becomes PatientType_ when its option is clicked.
    for (int i = 0; i < 4; ++i) {
        auto* option = named<QRadioButton>(indexedName(QStringLiteral("optPatientType"), i),
                                           QString::fromLatin1(options[i]));
        frame3Layout->addWidget(option, 1 + i / 2, i % 2);
        on(option, &QRadioButton::clicked, [this, i] { optPatientType_Click(i); });
    }
    sideLayout->addWidget(frame3);

    auto* picture1 = named<QFrame>(QStringLiteral("Picture1"));
    picture1->setAutoFillBackground(true);
    QPalette blue = picture1->palette();
    blue.setColor(QPalette::Window, kPanelColour);
    picture1->setPalette(blue);
    auto* panel = new QVBoxLayout(picture1);
    panel->setContentsMargins(Twips::toPixels(120), Twips::toPixels(120), 0, 0);
    panel->setSpacing(3);
    QLabel* heading = whiteLabel(QStringLiteral("lblSearchCategory"), QStringLiteral("Search Category"));
    heading->setFont(bold);
    panel->addWidget(heading);
    panel->addSpacing(6);
    struct Box {
        const char* name;
        const char* label;
    };
    const Box boxes[] = {{"txtHospNum", "Enter Hospital Number:"},
                         {"txtIdNum", "Enter Admission Number:"},
                         {"txtLastname", "Enter Lastname:"}};
    QList<QWidget*> tabOrder;
    for (const Box& b : boxes) {
        panel->addWidget(whiteLabel(QString(), QString::fromLatin1(b.label)));
        auto* box = named<QLineEdit>(QString::fromLatin1(b.name));
        panel->addWidget(box);
        panel->addSpacing(4);
        // Enter in a box searches at once; every other key goes through typeUpperCase().
        onEvent<QKeyEvent>(box, QEvent::KeyPress,
                           [this, box](QKeyEvent* e) { return searchBox_KeyPress(box, e); });
        tabOrder.append(box);
    }
    // The strip has a fixed height and no layout; SizeControls() places the two buttons inside it.
    auto* buttons = new QWidget;
    buttons->setObjectName(QStringLiteral("fraButtons"));
    buttons->setFixedHeight(30);
    auto* cmdSearch = named<QPushButton>(QStringLiteral("cmdSearch"), QStringLiteral("&Search"), buttons);
    auto* cmdClose = named<QPushButton>(QStringLiteral("cmdClose"), QStringLiteral("&Close"), buttons);
    cmdSearch->setAutoDefault(false);
    cmdClose->setAutoDefault(false);
    on(cmdSearch, &QPushButton::clicked, this, &frmListPatient::cmdSearch_Click);
    on(cmdClose, &QPushButton::clicked, this, &frmListPatient::cmdClose_Click);
    panel->addWidget(buttons);
    tabOrder << cmdSearch << cmdClose;

    // The "_" stays until the first fill writes the count.
    auto* count = whiteLabel(QStringLiteral("lblRecCount"), QStringLiteral("Total Number of Records : _"));
    panel->addWidget(count);
    auto* progress = named<QProgressBar>(QStringLiteral("pbProgress"));
    progress->setTextVisible(false);
    progress->setFixedHeight(14);
    panel->addWidget(progress);
    panel->addStretch(1);

    auto* frame4 = named<QFrame>(QStringLiteral("Frame4"));
    frame4->setMouseTracking(true);
    auto* frame4Layout = new QHBoxLayout(frame4);
    frame4Layout->setContentsMargins(6, 10, 6, 10);
    auto* link = named<QLabel>(QStringLiteral("lblQEL"), QStringLiteral("QEL Patients"));
    QFont linkFont(QStringLiteral("Tahoma"));
    linkFont.setPointSizeF(9.75);
    linkFont.setBold(true);
    link->setFont(linkFont);
    link->setMouseTracking(true);
    link->setAttribute(Qt::WA_TranslucentBackground);
    QPalette linkPalette = link->palette();
    linkPalette.setColor(QPalette::WindowText, kLinkColour);
    link->setPalette(linkPalette);
    frame4Layout->addWidget(link);
    frame4Layout->addStretch(1);
    panel->addWidget(frame4);
    // The label's own moves stop there: the strip around it would undo the look.
    onEvent<QMouseEvent>(link, QEvent::MouseMove, [this](QMouseEvent*) {
        lblQEL_MouseMove();
        return true;
    });
    // Moving over the strip but off the label takes the hover look away again.
    onEvent<QMouseEvent>(frame4, QEvent::MouseMove, [this] { Frame4_MouseMove(); });
    // The click counts only when the left button is released over the label, so pressing and
    // dragging off the label does nothing.
    onEvent<QMouseEvent>(link, QEvent::MouseButtonRelease, [this, link](QMouseEvent* e) {
        if (e->button() == Qt::LeftButton && link->rect().contains(e->position().toPoint()))
            lblQEL_Click();
    });
    sideLayout->addWidget(picture1, 1);

    // The three splitter handlers return true, so the frame never handles its own presses and
    // moves.
    auto* splitter = named<QFrame>(QStringLiteral("imgSplitter"), window);
    splitter->setCursor(Qt::SplitHCursor);
    onEvent<QMouseEvent>(splitter, QEvent::MouseButtonPress, [this](QMouseEvent* e) {
        imgSplitter_MouseDown(e);
        return true;
    });
    onEvent<QMouseEvent>(splitter, QEvent::MouseMove, [this](QMouseEvent* e) {
        imgSplitter_MouseMove(e);
        return true;
    });
    onEvent<QMouseEvent>(splitter, QEvent::MouseButtonRelease, [this](QMouseEvent*) {
        imgSplitter_MouseUp();
        return true;
    });

    // Frame1 holds the list and is placed to the right of the splitter by SizeControls().
    auto* frame1 = named<QGroupBox>(QStringLiteral("Frame1"), window);
    auto* frame1Layout = new QVBoxLayout(frame1);
    frame1Layout->setContentsMargins(Twips::toPixels(75), Twips::toPixels(150), Twips::toPixels(75),
                                     Twips::toPixels(150));
    auto* list = named<ReportListView>(QStringLiteral("lvwSearchPatient"));
    QFont listFont = list->font();
    listFont.setPointSizeF(8);
    list->setFont(listFont);
    list->setHeaderImages(ReportListView::sortArrowImages());  // the window's ImageList1
    frame1Layout->addWidget(list);
    // A single or a double click makes the clicked row the current patient.
    on(list, &ReportListView::rowClicked, this, &frmListPatient::lvwSearchPatient_Click);
    on(list, &ReportListView::rowDoubleClicked, this, &frmListPatient::lvwSearchPatient_Click);
    // A row the user highlights with the keys is the current patient as much as a clicked one.
    on(list->selectionModel(), &QItemSelectionModel::selectionChanged, [this, list] {
        // A cleared selection gives row -1 and leaves the current patient as it was.
        if (list->selectedRow() >= 0)
            SelectCurrentPatient();
    });
    on(list, &ReportListView::columnClicked, this, &frmListPatient::lvwSearchPatient_ColumnClick);
    // A menu closing hands the focus back; the list never lost it to the user.
    onEvent<QFocusEvent>(list, QEvent::FocusIn, [this](QFocusEvent* e) {
        if (e->reason() != Qt::PopupFocusReason)
            lvwSearchPatient_GotFocus();
    });
    // The right button is taken by lvwSearchPatient_MouseDown() before the list can move its
    // selection.
    onEvent<QMouseEvent>(list->viewport(), QEvent::MouseButtonPress,
                         [this](QMouseEvent* e) { return lvwSearchPatient_MouseDown(e); });
    // A disabled list sends no click of its own; the user is still told why nothing happens.
    onEvent<QMouseEvent>(list->viewport(), QEvent::MouseButtonRelease, [this, list](QMouseEvent* e) {
        // An enabled list, or any button but the left one, goes on to the list's own handling.
        if (list->isEnabled() || e->button() != Qt::LeftButton)
            return false;
        lvwSearchPatient_Click();
        return true;
    });
    tabOrder << list;

    // A grey bar, shown only while the splitter is dragged, marks where the splitter will land.
    auto* dragBar = named<QFrame>(QStringLiteral("picSplitter"), window);
    dragBar->setAutoFillBackground(true);
    QPalette grey = dragBar->palette();
    grey.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    dragBar->setPalette(grey);
    dragBar->hide();

    // Tab runs through the three boxes, then Search, Close and the list.
    for (int i = 0; i + 1 < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i], tabOrder[i + 1]);
    // The first box has the focus when the list is shown; the list itself
    // takes it only after a search.
    tabOrder.first()->setFocus();
    // setChecked() does not emit clicked(), so this runs no search.
    optPatientType(0)->setChecked(true);
    // Every resize lays the window out again from the stored splitter position.
    onEvent(window, QEvent::Resize, [this] { arrange(); });
}

void frmListPatient::Form_Load()
{
    arrange();
    ReportListView* list = lvwSearchPatient();
    list->clearColumns();
    for (const ColumnDef& c : kColumns)
        list->addColumn(QString::fromLatin1(c.header), ColumnWidths::fromTwips(list, c.width));
    list->setColumnFreeText(8);  // the address
    // The list stays disabled until a fill finds rows; a click on the disabled list says that no
    // records were found.
    list->setEnabled(false);

    // Values put into IDNUM_, HospNum_ or PatientName_ before the load are searched for first, the
    // name as the last name.
    if (!IDNUM_.isEmpty() || !HospNum_.isEmpty() || !PatientName_.isEmpty()) {
        pbProgress()->show();
        LoadPatientList(HospNum_, PatientName_, IDNUM_);
    } else {
        pbProgress()->hide();
    }
    // Runs on every load, and clears HospNum_ and IDNUM_ before searching with the boxes' text.
    searchStep();
}

void frmListPatient::Form_Unload(bool&)
{
    // An unload forgets the patient fields listed here, so the next opening starts without them.
    IDNUM_.clear();
    HospNum_.clear();
    RoomID_.clear();
    QELID_.clear();
    PatientName_.clear();
}

// ---- searching -------------------------------------------------------------------

void frmListPatient::Global_Load_PatientList()
{
    // Copied first because searchStep() clears both fields; the same patient is then looked for in
    // the new list.
    const QString hospNum = HospNum_;
    const QString idNum = IDNUM_;
    searchStep();
    if (!idNum.isEmpty() || !hospNum.isEmpty())
        selectPatient(hospNum, idNum);
}

void frmListPatient::searchAsAtStart()
{
    // Puts the panel back as the window starts (empty boxes, In Patient checked), then searches.
    for (QLineEdit* box : {txtHospNum(), txtIdNum(), txtLastname()})
        box->clear();
    optPatientType(0)->setChecked(true);
    searchStep();
}

bool frmListPatient::selectPatient(const QString& hospNum, const QString& idNum)
{
    ReportListView* list = lvwSearchPatient();
    // Cleared first, so a patient missing from the new list leaves none current.
    HospNum_.clear();
    IDNUM_.clear();
    if (list->isEnabled()) {
        for (int row = 0; row < list->rowCount(); ++row) {
            // Both the admission number (column 0) and the hospital number (column 1) must match
            // exactly.
            if (list->text(row, 0) == idNum && list->text(row, 1) == hospNum) {
                list->selectRow(row);
                SelectCurrentPatient();
                return true;
            }
        }
    }
    // A failed match also clears the highlight, so no row looks current.
    list->selectRow(-1);
    return false;
}

void frmListPatient::cmdSearch_Click()
{
    searchStep();
}

void frmListPatient::cmdClose_Click()
{
    unload();
}

void frmListPatient::optPatientType_Click(int index)
{
    // The index 0 to 3 is stored as text; for example, ER Patients gives "3".
    PatientType_ = QString::number(index);
    searchStep();
}

void frmListPatient::searchStep()
{
    HospNum_.clear();
    IDNUM_.clear();
    const QString hospNum = txtHospNum()->text();
    const QString lastName = txtLastname()->text();
    const QString idNum = txtIdNum()->text();
    // Only All Patients demands a value; the other types search even with all three boxes empty.
    if (hospNum.isEmpty() && lastName.isEmpty() && idNum.isEmpty() && optPatientType(2)->isChecked()) {
        MsgBox(QStringLiteral("Please specify a search parameter."), Msg::Information);
        return;
    }
    LoadPatientList(hospNum.trimmed(), lastName.trimmed(), idNum.trimmed());
}

bool frmListPatient::searchBox_KeyPress(QLineEdit* box, QKeyEvent* event)
{
    // Enter clears the key field the pressed box does not hold (both fields for the last-name box)
    // and searches with all three boxes, skipping searchStep()'s All Patients check; returning
    // true keeps the Enter from the box.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (box == txtHospNum()) {
            IDNUM_.clear();
        } else if (box == txtIdNum()) {
            HospNum_.clear();
        } else {
            IDNUM_.clear();
            HospNum_.clear();
        }
        LoadPatientList(txtHospNum()->text().trimmed(), txtLastname()->text().trimmed(),
                        txtIdNum()->text().trimmed());
        return true;
    }
    return typeUpperCase(box, event, true);
}

void frmListPatient::LoadPatientList(const QString& hospNum, const QString& lastName, const QString& idNum)
{
    ReportListView* list = lvwSearchPatient();
    list->setEnabled(true);
    QString procedure;
    // The first checked option decides, tried in the order Out, In, All, ER.
    if (optPatientType(1)->isChecked())
        procedure = QStringLiteral("QEL..sp_QEL_LoadOutPatient");
    else if (optPatientType(0)->isChecked())
        procedure = QStringLiteral("QEL..sp_QEL_LoadInPatient");
    else if (optPatientType(2)->isChecked())
        procedure = QStringLiteral("QEL..sp_QEL_LoadAllServicePatient");
    else if (optPatientType(3)->isChecked())
        procedure = QStringLiteral("QEL..sp_QEL_LoadERPatient");
    else
        return;  // no option selected: nothing to search
    // The procedure takes the hospital number, the last name and the admission number, in that
    // order.
    Recordset rs = db().open(call(procedure, {hospNum.trimmed(), lastName.trimmed(), idNum.trimmed()}));
    fillList(rs, false);
}

void frmListPatient::lblQEL_Click()
{
    LoadQELPatientList();
}

void frmListPatient::LoadQELPatientList()
{
    IDNUM_.clear();
    HospNum_.clear();
    lvwSearchPatient()->setEnabled(true);
    // The unit's list goes through the login component's connection rather than db(), and ignores
    // the patient-type options.
    Recordset rs = gCurrentUser->SQLCONNECTION().open(
        call(QStringLiteral("QEL..sp_QEL_LoadQELPatient"),
             {txtHospNum()->text().trimmed(), txtLastname()->text().trimmed(), txtIdNum()->text().trimmed()}));
    fillList(rs, true);
    // Set after the fill, even one that found no rows, so listedStay() then reads the rows as the
    // unit's own list.
    PatientType_ = QStringLiteral("5");
}

void frmListPatient::fillList(Recordset& rs, bool classList)
{
    ReportListView* list = lvwSearchPatient();
    const int total = rs.recordCount();
    // An empty result clears and disables the list, so a click on it then says that no records
    // were found.
    if (total == 0) {
        list->clear();
        list->setEnabled(false);
        lblRecCount()->setText(QStringLiteral("Total No. of Records: 0"));
        rs.close();
        return;
    }
    // Nothing is highlighted after a fill, so no row looks current before
    // the user picks one.
    HospNum_.clear();
    IDNUM_.clear();
    list->setEnabled(true);
    list->clear();
    QProgressBar* progress = pbProgress();
    // The bar repaints at once on a new value, and the list under it with it:
    // a new value waits for the next paint instead.
    auto moveBar = [progress](int value) {
        progress->setUpdatesEnabled(false);
        progress->setValue(value);
        progress->setUpdatesEnabled(true);
    };
    lblRecCount()->setText(QStringLiteral("Total No. of Records: ") + QString::number(total));

    // A column the result lacks leaves its cell empty.
    const int cells = classList ? 10 : 12;
    int field[12];
    for (int c = 0; c < 12; ++c)
        field[c] = c < cells ? rs.fieldIndex(QString::fromLatin1(kFields[c])) : -1;

    // Rows go in in chunks; a long fill lets the window repaint (the
    // progress bar moves) without taking the user's input half-way.
    constexpr int kChunk = 500;
    QElapsedTimer sincePaint;
    sincePaint.start();
    int done = 0;
    while (done < total) {
        const int end = std::min(done + kChunk, total);
        // Every cell's text is written into one buffer: no string a cell.
        ReportListRows chunk;
        // The reserve guesses 14 characters a cell, so a full chunk of 12 cells reserves 500 * 14
        // * 12 = 84,000.
        chunk.reserve(end - done, qsizetype(end - done) * 14 * cells);
        for (int r = done; r < end; ++r) {
            chunk.addRow();
            for (int c = 0; c < cells; ++c) {
                const int f = field[c];
                // The admission date column goes through appendAdmissionDate() so it sorts by
                // time; the other cells are copied as text.
                if (f >= 0 && c == 2)
                    appendAdmissionDate(chunk.cellText(), rs, r, f);
                else if (f >= 0)
                    rs.appendTextAt(r, f, chunk.cellText());
                // Every cell is closed, even an empty one, so the later cells keep their columns.
                chunk.endCell();
            }
        }
        list->appendRows(std::move(chunk));
        done = end;
        // The bar shows and moves when the window is let paint: a fill done
        // before then is never kept waiting on it.
        if (sincePaint.elapsed() >= 50 && done < total) {
            if (progress->isHidden()) {
                progress->setMaximum(total);
                progress->show();
            }
            moveBar(done);
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            sincePaint.restart();
        }
    }
    // A visible bar is set to full and then hidden once the fill ends.
    if (!progress->isHidden()) {
        moveBar(total);
        progress->hide();
    }
    // Taking the focus selects the current patient through lvwSearchPatient_GotFocus(); with no
    // row highlighted, that changes nothing.
    takeListFocus();
    rs.close();
}

// ---- the current patient ---------------------------------------------------------

void frmListPatient::takeListFocus()
{
    ReportListView* list = lvwSearchPatient();
    // A list that is not shown (while the window loads) cannot take the focus.
    if (!list->isVisible() || !list->isEnabled())
        return;
    // A list that has the focus already does not get it again.
    if (list->window()->focusWidget() == list)
        return;
    // gotFocus_ tells whether setFocus() delivered the focus event at once; if it did not, the
    // handler is called here, so the handler runs in both cases.
    gotFocus_ = false;
    list->setFocus(Qt::OtherFocusReason);
    // Outside the active window the focus moves without a focus event.
    if (!gotFocus_)
        lvwSearchPatient_GotFocus();
}

void frmListPatient::lvwSearchPatient_GotFocus()
{
    gotFocus_ = true;
    SelectCurrentPatient();
}

void frmListPatient::lvwSearchPatient_Click()
{
    if (lvwSearchPatient()->isEnabled())
        SelectCurrentPatient();
    else
        MsgBox(QStringLiteral("No records found!") + QLatin1Char('\n') + QStringLiteral("Sorry you can't proceed!"),
               Msg::Information);
}

void frmListPatient::SelectCurrentPatient()
{
    ReportListView* list = lvwSearchPatient();
    // With no highlighted row, the earlier current patient stays.
    const int row = list->selectedRow();
    if (row < 0)
        return;
    IDNUM_ = list->text(row, 0);
    HospNum_ = list->text(row, 1);
    RoomID_ = list->text(row, 6);
    // Built as "Last, First Middle" from columns 3, 4 and 5.
    PatientName_ = list->text(row, 3) + QStringLiteral(", ") + list->text(row, 4) + QLatin1Char(' ')
                   + list->text(row, 5);
    QELID_ = list->text(row, 7);
    Billdate_ = list->text(row, 10);
    // The datasheet command is enabled only when the admission number is numeric by the
    // workstation's rules.
    forms().get<mdiQEL>()->menuItem(QStringLiteral("mnuViewPatientDatasheet"))
        ->setEnabled(Workstation::current().isNumeric(IDNUM_));
}

bool frmListPatient::lvwSearchPatient_MouseDown(QMouseEvent* event)
{
    // Other buttons go on to the list; the right button is always consumed, and the menu opens
    // only while a patient is current.
    if (event->button() != Qt::RightButton)
        return false;
    // The right button opens the commands on the current patient and leaves
    // the selection alone, so the row marked stays the patient they act on.
    if (!HospNum_.isEmpty())
        forms().get<mdiQEL>()->popUpMenu(QStringLiteral("mnuFile"), event->globalPosition().toPoint());
    return true;
}

void frmListPatient::lvwSearchPatient_ColumnClick(int column)
{
    ReportListView* list = lvwSearchPatient();
    // Each header click flips the order, whatever column was sorted before: after an ascending
    // sort on Last Name, a click on Age sorts Age descending.
    const Qt::SortOrder order =
        list->sortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    list->setSortOrder(order);
    list->setSortKey(column);
    for (int c = 0; c < list->columnCount(); ++c) {
        // Only the sorted column shows an arrow; every other column gets the blank image.
        if (c != column)
            list->setColumnImage(c, QStringLiteral("Blank"));
        else
            list->setColumnImage(c, order == Qt::AscendingOrder ? QStringLiteral("ArrowUp") : QStringLiteral("ArrowDown"));
    }
    list->setSorted(true);
}

// ---- the link ------------------------------------------------------------------------

void frmListPatient::showLinkHover(bool hover)
{
    auto* link = control<QLabel>(QStringLiteral("lblQEL"));
    QPalette p = link->palette();
    p.setColor(QPalette::WindowText, hover ? kLinkHover : kLinkColour);
    link->setPalette(p);
    QFont f = link->font();
    f.setUnderline(hover);
    link->setFont(f);
    if (hover)
        link->setCursor(Qt::PointingHandCursor);
    else
        link->unsetCursor();
}

void frmListPatient::lblQEL_MouseMove()
{
    showLinkHover(true);
}

void frmListPatient::Frame4_MouseMove()
{
    showLinkHover(false);
}

// ---- layout and splitter -------------------------------------------------------------

// The splitter keeps the position the user gave it; a window too narrow for
// it shows it clamped.
void frmListPatient::arrange()
{
    // A copy goes to SizeControls() so the clamp stays local: a window made narrow and then wide
    // again gets the stored position back.
    double x = splitterX_;
    SizeControls(x);
}

void frmListPatient::SizeControls(double& x)
{
    QWidget* w = window();
    // Horizontal sizes are worked out in twips, heights in pixels.
    const double width = Twips::fromPixels(w->width());
    const int height = w->height();
    // x is kept 750 twips from both edges: in a 6000-twip window, 5600 becomes 5250. Below 1500
    // twips wide the right limit wins, so a 1200-twip window gives 450.
    if (x < 750)
        x = 750;
    if (x > width - 750)
        x = width - 750;

    // The side panel ends 60 twips before the splitter.
    const int sideWidth = Twips::toPixels(x - 60);  // Frame2, Frame3 and Picture1
    control<QFrame>(QStringLiteral("Picture1"))->parentWidget()->setGeometry(0, 0, sideWidth, height);
    // The boxes are 750 twips narrower than x and never negative.
    const int boxWidth = std::max(Twips::toPixels(x - 750), 0);
    for (QLineEdit* box : {txtHospNum(), txtIdNum(), txtLastname()})
        box->setFixedWidth(boxWidth);
    auto* cmdSearch = control<QPushButton>(QStringLiteral("cmdSearch"));
    auto* cmdClose = control<QPushButton>(QStringLiteral("cmdClose"));
    const int buttonWidth = Twips::toPixels(1215);
    // Search sits x - 1450 twips into the strip, less the panel's 120-twip margin; Close sits one
    // button width and 6 pixels to its left.
    const int searchLeft = Twips::toPixels(x - 1450) - Twips::toPixels(120);  // inside the panel's margin
    cmdSearch->setGeometry(searchLeft, 2, buttonWidth, 26);
    cmdClose->setGeometry(searchLeft - buttonWidth - 6, 2, buttonWidth, 26);

    // The splitter starts at x and is kSplitterWidth, 80 twips, wide.
    control<QFrame>(QStringLiteral("imgSplitter"))
        ->setGeometry(Twips::toPixels(x), 0, Twips::toPixels(kSplitterWidth), height);
    // The list's frame starts at x + 80 and is width - x - 180 twips wide: at 12000 twips wide
    // with x at 3000, it spans 3080 to 11900, 100 twips short of the edge.
    const double frameWidth = width - ((x - 60) + 240);
    control<QGroupBox>(QStringLiteral("Frame1"))
        ->setGeometry(Twips::toPixels(x + 80), 0, std::max(Twips::toPixels(frameWidth), 0),
                      std::max(height - Twips::toPixels(kBottomMargin), 0));
}

void frmListPatient::imgSplitter_MouseDown(QMouseEvent*)
{
    auto* splitter = control<QFrame>(QStringLiteral("imgSplitter"));
    auto* dragBar = control<QFrame>(QStringLiteral("picSplitter"));
    // The drag bar is half the splitter's width, rounded down in twips, and 20 twips shorter: an
    // 80-twip splitter gives a 40-twip bar.
    const double widthTwips = Twips::fromPixels(splitter->width());
    dragLeft_ = Twips::fromPixels(splitter->x());
    dragBar->setGeometry(splitter->x(), splitter->y(), Twips::toPixels(std::floor(widthTwips / 2)),
                         Twips::toPixels(Twips::fromPixels(splitter->height()) - 20));
    dragBar->raise();
    dragBar->show();
    moving_ = true;
}

void frmListPatient::imgSplitter_MouseMove(QMouseEvent* event)
{
    if (!moving_)
        return;
    auto* splitter = control<QFrame>(QStringLiteral("imgSplitter"));
    const double width = Twips::fromPixels(window()->width());
    // The mouse's x is relative to the splitter, so adding the splitter's left gives a window
    // position; that position is clamped 500 twips from each edge, a looser limit than the 750
    // that SizeControls() applies on release.
    double position = Twips::fromPixels(splitter->x()) + Twips::fromPixels(qRound(event->position().x()));
    if (position < 500)
        position = 500;
    if (position > width - 500)
        position = width - 500;
    dragLeft_ = position;
    auto* dragBar = control<QFrame>(QStringLiteral("picSplitter"));
    // Only the grey bar follows the mouse; the panels move on release.
    dragBar->move(Twips::toPixels(position), dragBar->y());
}

void frmListPatient::imgSplitter_MouseUp()
{
    if (!moving_)
        return;
    double x = dragLeft_;
    SizeControls(x);
    // The clamped value is stored: released at 5500 in a 6000-twip window, the splitter keeps
    // 5250.
    splitterX_ = x;
    control<QFrame>(QStringLiteral("picSplitter"))->hide();
    // Moves after the release are ignored until the next press.
    moving_ = false;
}
