/*
 * The application's main window: a maximised QMainWindow with a white toolbar strip of picture
 * buttons above an MDI area, a status bar holding the user and a clock, and a menu bar built from
 * the kMenus table. Every menu item and command button calls runCommand with its object name.
 * runCommand first runs that item's check, if it has one. Several checks read the patient list's
 * current patient. Then it runs the command AttachCommands attached under that name, or reports
 * that the command is not available. The four caption buttons pop up the same QMenu objects the
 * bar holds, so the Hidden and Disabled states apply there too. Free functions give an age group
 * letter and a patient's age from the database.
 */
#include "mdiQEL.h"

#include "Globals.h"
#include "Startup.h"
#include "frmListPatient.h"

#include "platform/db/Workstation.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Twips.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Bit flags for MenuEntry::state that can be combined: Hidden | Disabled, which is 3, hides an
// item and greys it out.
enum : int { Hidden = 1, Disabled = 2 };

// The menu bar under the keyboard (F10 or Alt) shows its current menu lit, as
// an open one is; the plain style lights it only while its menu is open.
class MenuBarStyle : public QProxyStyle {
public:
    // A copy of the option gets State_Sunken only for a menu bar item that is selected while the
    // bar itself has keyboard focus. Every other element is drawn unchanged through the proxied
    // style.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        // qstyleoption_cast returns null for options that are not menu items, and the null check
        // on item keeps the copy below from reading a wrong type.
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuBarItem && item && widget && widget->hasFocus() && (item->state & State_Selected)) {
            QStyleOptionMenuItem lit = *item;
            lit.state |= State_Sunken;
            QProxyStyle::drawControl(element, &lit, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

// One row of kMenus. buildMenus reads the rows in order and places each row under the nearest
// earlier row whose depth is one less.
struct MenuEntry {
    int depth;            // 0: a menu of the menu bar; an entry followed by deeper ones is a sub-menu
    const char* name;
    const char* caption;  // "-" makes a separator
    // A mix of Hidden and Disabled bits; 0 gives a visible, enabled item.
    int state;
};

// The menus as the window is built: every item, caption and state.
const MenuEntry kMenus[] = {
    {0, "mnuFile", "File", 0},
    {1, "mnuARR", "Assessment and Referal", 0},
    {1, "mnuAssesmentTool", "Assesment Tool", 0},
    {1, "mnuEditPatClass", "Edit Patient Classification", 0},
    {1, "mnuPartitionAccount", "Partition Account", Hidden},
    {1, "mnuSOABreakdown", "SOA Breakdown", Hidden},
    {1, "mnuServices", "Service", 0},
    {1, "mnuIntakeSheet", "Unified Intake Sheet Entry", 0},
    {1, "mnuViewPastAssesment", "View Past Assesment", 0},
    {1, "mnuProgressNotes", "Progress Notes", 0},

    {0, "mnuViewing", "Viewing", 0},
    {1, "mnuComputeDiscount", "View Computation of Discount", 0},
    {1, "mnuPatientCharges", "View Patient Charges", 0},
    {2, "mnuViewPatientBill", "Detailed SOA", 0},
    {2, "mnuSummarizedSOA", "Summarized SOA", 0},
    {2, "mnuComputeNC", "Compute NC", 0},
    {2, "mnuShowBill", "Show Bill", 0},
    {1, "mnuCDF", "View Patient Fund Allocation", 0},
    {1, "mnuDischargeNotice", "View Discharge Notice", 0},
    {1, "mnuViewPatientDatasheet", "Patient Datasheet", Disabled},

    {0, "mnuFileMaintenance", "File Maintenance", 0},
    {1, "mnuRePrintIntake", "Re-Print Intake Sheet", 0},
    {1, "mnuRePrintARR", "Re-Print ARR", 0},
    {1, "mnuEditQELNo", "Edit QEL Number", 0},
    {1, "mnuDeleQELNum", "Delete QEL Number", 0},
    {1, "mnuClassificationScheme", "Edit Classification Scheme", 0},
    {1, "mnuOPSRates", "Edit OPS Rates", 0},
    {1, "mnuGlobalClassificationUpdate", "Update Patient Classifications", 0},
    {1, "mnuContractSlip", "Contract/Responsibility Slip", 0},
    {1, "mnuEditDiscount", "Edit Discount (per Item)", Hidden},

    {0, "mnuReports", "Reports", 0},
    {1, "mnuListGrantees", "View List of Grantees", Hidden},
    {1, "mnuAssessment", "List of Assessments", 0},
    {1, "mnuDailyAssessment", "Daily List of Assessment", Hidden},
    {1, "mnuNearlyExpired", "&Nearly Expired Patient", Hidden},
    {1, "mnuPrintClassificationScheme", "Classification Scheme", Hidden},
    {1, "mnuTransaction", "ARR Transaction Report", Hidden},
    {1, "mnuPsychosocial", "MSWD Psychosocial Tool Report", 0},
    {1, "mnuSeparator1", "-", 0},
    {1, "mnuListAdmissions", "Daily Admission List", 0},
    {1, "mnuListDischarges", "Daily Discharge List", 0},
    {1, "mnuCensus", "Admission Census", 0},
    {1, "mnuDailyERCensus", "ER Census", 0},
    {1, "mnuERAdmission", "Daily ER Admission", 0},
    {1, "mnuDischarges", "Daily ER Discharges", 0},
    {1, "mnuAbsconReport", "Absconded Patient Report", Hidden},
    {1, "mnuExpiredPatientER", "Expired Patient Report (ER)", Hidden},
    {1, "mnuSeparator2", "-", 0},
    {1, "mnuAdmCensusService", "Admission Census (Service Only)", 0},
    {1, "mnuERCensusService", "ER Census (Service Only)", 0},
    {1, "mnuSeparator", "-", 0},
    {1, "mnuDischargeNoticeReport", "Discharge Notice Monitoring", 0},
    {1, "mnuDischargeNoticeRevoked", "Revoked Discharge Notice", 0},
    {1, "mnuSeparator3", "-", 0},
    {1, "mnuMonitoring", "Patient Monitoring (w/ CDF)", Hidden | Disabled},
    {1, "mnuServiceIncomeReport", "Service Income Report", Hidden},
    {2, "mnuServiceIncomeReportInpatient", "In-Patient", 0},
    {2, "mnuServiceIncomeReportInpatient_new", "In-Patient-Grouped by No. of Days", Hidden},
    {2, "mnuServiceIncomeReportOutpatient", "Out-Patient", 0},
    {2, "mnuServiceIncomeReportERPatient", "ER-Patient", 0},
    {2, "mnuServiceIncomeReportERPatient_New", "ER-Patient-Grouped by No. of Days", Hidden},
    {1, "mnuNorvalereport", "Norvale Residents Report", Hidden},
    {2, "mnuNorvaleIPD", "In-Patient", 0},
    {2, "mnuNorvaleIPD_SB", "In-Patient (with SB Card)", Hidden},
    {2, "mnuNorvaleOPD", "Out-Patient", 0},
    {2, "mnuNorvaleOPD_SB", "Out-Patient (with SB Card)", Hidden},
    {2, "mnuNorvaleER", "ER-Patient", 0},
    {2, "mnuERNorvale_SB", "ER-Patient (with SB Card)", Hidden},
    {1, "mnuERReports", "ER Reports (From ER Module)", 0},
    {2, "mnuERCensus", "ER Admission Range", 0},
    {2, "mnuERDischarges", "ER Discharges", 0},
    {1, "mnuMonthlyPerformanceReport", "Monthly Performance Report", Hidden},
    {1, "mnuMonthlyBillingStatement", "Monthly Summary of Billing Statement", Hidden},
    {1, "mnuMonthlyStatisticalReport", "Monthly Statistical Report", 0},
    {2, "mnuMonthlyStatReportInPatient", "In-Patient", 0},
    {2, "mnuMonthlyStatReportOutPatient", "Out-Paitient", 0},
    {1, "mnuPatientUnpaid", "Patients With Unpaid Bills/Refund", 0},
    {2, "mnuPatientUnpaid_IPD", "In Patients", 0},
    {2, "mnuPatientUnpaid_OPD", "Out Patients", 0},
    {2, "mnuPatientUnpaid_ER", "ER Patients", 0},
    {1, "mnuIncome", "Service Income Report Grouped by Service", 0},
    {2, "mnuIn", "In Patients", 0},
    {2, "mnuInG", "In Patient Grouped by No. of Days", Hidden},
    {2, "mnuOut", "Out Patients", 0},
    {2, "mnuER", "ER Patients", 0},
    {2, "mnuERG", "ER Patients Grouped by No. of Days", Hidden},
    {1, "mnuactivity", "Activity Comparison Table", 0},
    {1, "mnuTransmittal", "Transmittal", 0},
    {2, "mnuMAIFIP", "MAIFIP", 0},
};

// Shorthand for the registered frmListPatient form. According to that class, reading or setting
// its properties does not load it, but touching one of its controls does.
frmListPatient* list()
{
    return forms().get<frmListPatient>();
}

// A flat toolbar button whose picture sits in the blanks that lead its caption.
class PictureButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    // Paints the whole button itself rather than through the style. It fills light grey on hover
    // and darker grey while pressed, then draws the icon, then the caption. A button without a
    // caption gets its icon across its whole rect. A captioned button gets the icon 4 pixels in,
    // centred vertically, where the caption's leading blanks leave room for it.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const bool lit = underMouse() || isDown();
        if (lit)
            p.fillRect(rect(), isDown() ? QColor(0xA0, 0xA0, 0xA0) : QColor(0xC0, 0xC0, 0xC0));
        const QSize size = iconSize();
        const QRect picture(4, (height() - size.height()) / 2, size.width(), size.height());
        icon().paint(&p, text().isEmpty() ? rect() : picture);
        if (!text().isEmpty()) {
            // The caption keeps its blanks; a font without the workstation's narrow face shrinks to fit.
            QFont f = font();
            // The font shrinks in steps of 0.25 points until the caption fits within the width
            // less 6 pixels, stopping at 6 points. For example, an 8.25-point caption that is too
            // wide is tried at 8.0, then 7.75, and so on.
            while (f.pointSizeF() > 6 && QFontMetrics(f).horizontalAdvance(text()) > width() - 6)
                f.setPointSizeF(f.pointSizeF() - 0.25);
            p.setFont(f);
            p.setPen(QColor(0x00, 0x00, 0x40));
            p.drawText(rect().adjusted(4, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
        }
    }
};

// Left and width are given in twips, and the height is a fixed 465 twips, placed 1 pixel below the
// toolbar's top. WA_Hover makes Qt repaint the button when the mouse enters or leaves it, which
// the hover fill in paintEvent depends on.
QPushButton* toolbarButton(QWidget* parent, const char* name, const QString& caption, int left, int width,
                           QStyle::StandardPixmap picture)
{
    auto* b = named<PictureButton>(QString::fromLatin1(name), caption, parent);
    b->setGeometry(Twips::toPixels(left), 1, Twips::toPixels(width), Twips::toPixels(465));
    b->setFlat(true);
    b->setAttribute(Qt::WA_Hover);
    // With NoFocus, a click on a toolbar button leaves keyboard focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    b->setIcon(parent->style()->standardIcon(picture));
    return b;
}

} // namespace

// "A" when the text is not a number or its whole years are under 18, "C" from elderlyFrom upward,
// and "B" in between. With elderlyFrom 60: "17.9" floors to 17 and gives "A"; "59.99" floors to 59
// and gives "B"; "60" gives "C". The text is read with the current workstation's number parsing.
QString AssessmentAgeGroup(const QString& ageText, int elderlyFrom)
{
    const std::optional<double> age = Workstation::current().toNumber(ageText);
    if (!age)
        return QStringLiteral("A");
    // Flooring means a part of a year never moves an age into the next group.
    const double whole = std::floor(*age);
    if (whole < 18)
        return QStringLiteral("A");
    return whole >= elderlyFrom ? QStringLiteral("C") : QStringLiteral("B");
}

// The fixed US English locale keeps month names the same whatever the system locale. The pattern
// gives the day as two digits, the full month name and a four-digit year in parentheses, two
// blanks, the time as 24-hour HH:mm, and a trailing blank.
QString mdiQEL::clockText(const QDateTime& moment)
{
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(moment, QStringLiteral("(dd MMMM yyyy)  HH:mm "));
}

// Replaces the time source tmrShowDateTime_Timer reads. An empty function makes it fall back to
// the system clock.
void mdiQEL::setClock(std::function<QDateTime()> now)
{
    clock_ = std::move(now);
}

QWidget* mdiQEL::createWindow()
{
    return new QMainWindow;
}

void mdiQEL::setupUi(QWidget* window)
{
    auto* frame = static_cast<QMainWindow*>(window);
    frame->setWindowTitle(QStringLiteral("Quelcare"));

    auto* central = new QWidget;
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* toolbar = named<QWidget>(QStringLiteral("Picture1"));
    toolbar->setFixedHeight(Twips::toPixels(510));
    toolbar->setAutoFillBackground(true);
    QPalette white = toolbar->palette();
    white.setColor(QPalette::Window, Qt::white);
    toolbar->setPalette(white);
    buildToolbar(toolbar);
    column->addWidget(toolbar);
    auto* area = named<QMdiArea>(QStringLiteral("MDIArea"));
    area->setBackground(QColor(0x00, 0x00, 0xC0));
    column->addWidget(area, 1);
    frame->setCentralWidget(central);

    auto* user = named<QLabel>(QStringLiteral("CurrentUser"));
    user->setToolTip(QStringLiteral("User logged on"));
    auto* clock = named<QLabel>(QStringLiteral("CurrentDateTime"));
    clock->setToolTip(QStringLiteral("Current Date Time Values"));
    auto* status = named<QStatusBar>(QStringLiteral("StatusBar1"));
    status->addWidget(user, 1);
    status->addPermanentWidget(clock);
    frame->setStatusBar(status);

    // attach inserts into a hash, so clearing first keeps a rebuilt window from keeping commands
    // from an earlier build. A second attach under the same name replaces the first.
    commands_.clear();
    AttachCommands(*this);
    // Menu actions look up their command by name only when triggered, so the order of attaching
    // and building does not fix which command runs.
    buildMenus(frame);
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), frame);
    on(f10, &QShortcut::activated, this, &mdiQEL::activateMenuBar);

    auto* tmrShowDateTime = named<QTimer>(QStringLiteral("tmrShowDateTime"), frame);
    // At 60 ms, the minute-level clock text lags the real time by at most about 60 ms.
    tmrShowDateTime->setInterval(60);
    on(tmrShowDateTime, &QTimer::timeout, this, &mdiQEL::tmrShowDateTime_Timer);
    tmrShowDateTime->start();
    // Nothing starts it: the announcement of new discharge notices stays off.
    auto* tmrDischargeNotice = named<QTimer>(QStringLiteral("tmrDischargeNotice"), frame);
    // 65,000 ms, just over a minute between polls, once the timer is started.
    tmrDischargeNotice->setInterval(65000);
    on(tmrDischargeNotice, &QTimer::timeout, this, &mdiQEL::tmrDischargeNotice_Timer);

    // Maximised; the screen's size also where no window manager maximises it.
    if (const QScreen* screen = frame->screen())
        frame->setGeometry(screen->availableGeometry());
    // Setting the geometry first gives the frame the screen's available size even where the
    // maximised state is ignored.
    frame->setWindowState(Qt::WindowMaximized);
}

// The four caption buttons are 2175 twips wide and start every 2205 twips, which leaves a 30-twip
// gap between them. Each one pops up its matching top-level menu. Three icon-only buttons follow
// at fixed lefts: discharge notice, relisting and changing the user.
void mdiQEL::buildToolbar(QWidget* toolbar)
{
    struct MenuButton {
        const char* name;
        const char* caption;
        int left;
        QStyle::StandardPixmap picture;
        void (mdiQEL::*click)();
    };
    const MenuButton menuButtons[] = {
        {"btnDataEntry", "             Data Entry", 0, QStyle::SP_FileDialogDetailedView, &mdiQEL::btnDataEntry_Click},
        {"btnViewing", "             Viewing", 2205, QStyle::SP_FileDialogContentsView, &mdiQEL::btnViewing_Click},
        {"btnFileMaintenance", "           File Maintenance", 4410, QStyle::SP_DriveHDIcon,
         &mdiQEL::btnFileMaintenance_Click},
        {"btnReports", "             Reports", 6615, QStyle::SP_FileIcon, &mdiQEL::btnReports_Click},
    };
    // If Tahoma is missing, the caption may come out wider, and PictureButton then shrinks it to
    // fit.
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    for (const MenuButton& m : menuButtons) {
        QPushButton* b = toolbarButton(toolbar, m.name, QString::fromLatin1(m.caption), m.left, 2175, m.picture);
        b->setFont(font);
        b->setIconSize(QSize(22, 22));
        on(b, &QPushButton::clicked, this, m.click);
    }
    QPushButton* notice = toolbarButton(toolbar, "btnDischargeNotice", QString(), 9880, 645,
                                        QStyle::SP_MessageBoxInformation);
    on(notice, &QPushButton::clicked, this, &mdiQEL::btnDischargeNotice_Click);
    QPushButton* listing = toolbarButton(toolbar, "btnListing", QString(), 10530, 645, QStyle::SP_BrowserReload);
    on(listing, &QPushButton::clicked, this, &mdiQEL::btnListing_Click);
    QPushButton* close = toolbarButton(toolbar, "btnClose", QString(), 11160, 690, QStyle::SP_DialogCloseButton);
    close->setToolTip(QStringLiteral("Change Active User"));
    on(close, &QPushButton::clicked, this, &mdiQEL::btnClose_Click);
    for (QPushButton* b : {notice, listing, close})
        b->setIconSize(QSize(24, 24));
}

// Walks kMenus once and keeps in open the menu at each depth. A depth-0 row starts a top-level
// menu and resets open. A row followed by a deeper row becomes a sub-menu: open is cut back to its
// depth and the sub-menu is pushed. A "-" caption adds a separator, and any other row becomes an
// action that runs runCommand with its name. For example, mnuPatientCharges becomes a sub-menu of
// Viewing and takes mnuViewPatientBill. mnuCDF, at depth 1, goes back into Viewing because open[0]
// is still Viewing.
void mdiQEL::buildMenus(QMainWindow* frame)
{
    QMenuBar* bar = frame->menuBar();
    // setStyle does not take ownership of the style, so parenting the style to the bar deletes it
    // with the bar.
    auto* style = new MenuBarStyle;
    style->setParent(bar);
    bar->setStyle(style);
    QList<QMenu*> open;  // the menu at each depth
    const int count = static_cast<int>(std::size(kMenus));
    for (int i = 0; i < count; ++i) {
        const MenuEntry& e = kMenus[i];
        const QString name = QString::fromLatin1(e.name);
        // The last row is never treated as a sub-menu, since no row follows it.
        const bool hasItems = i + 1 < count && kMenus[i + 1].depth > e.depth;
        QAction* action = nullptr;
        if (e.depth == 0) {
            auto* m = named<QMenu>(name, QString::fromLatin1(e.caption), bar);
            bar->addMenu(m);
            action = m->menuAction();
            open = {m};
        } else {
            QMenu* parent = open.value(e.depth - 1);
            if (qstrcmp(e.caption, "-") == 0) {
                action = parent->addSeparator();
            } else if (hasItems) {
                auto* m = named<QMenu>(name, QString::fromLatin1(e.caption), parent);
                parent->addMenu(m);
                action = m->menuAction();
                // Cutting open back to e.depth drops the sub-menus of an earlier sibling before
                // this one is pushed.
                open = open.mid(0, e.depth);
                open.append(m);
            } else {
                action = parent->addAction(QString::fromLatin1(e.caption));
                // The name is captured by value, and the command is looked up at trigger time
                // through runCommand.
                on(action, &QAction::triggered, [this, name] { runCommand(name); });
            }
        }
        // Every action gets its row's object name, sub-menus and separators included, and menuItem
        // finds actions by that name through findChild.
        action->setObjectName(name);
        // Hidden items are out of the menus, their pop-ups and their keys.
        action->setVisible(!(e.state & Hidden));
        // Disabled items stay visible but greyed out and cannot be triggered.
        action->setEnabled(!(e.state & Disabled));
    }
}

void mdiQEL::activateMenuBar()
{
    // The menu bar's keyboard mode (the first menu highlighted, arrows, Enter
    // and Escape working, the focus given back on leaving) is what a press and
    // release of Alt starts; the bar is handed those two events. F10 while the
    // bar is active leaves it, as Alt does.
    // Each event carries the modifiers held before it, as the platform's do.
    QWidget* frame = window();
    QKeyEvent altDown(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
    QApplication::sendEvent(frame, &altDown);
    QKeyEvent altUp(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
    QApplication::sendEvent(frame, &altUp);
}

// Searches every descendant of the window. An unknown name throws FormError instead of returning
// null, so a misspelt item fails at the caller.
QAction* mdiQEL::menuItem(const QString& name)
{
    auto* found = window()->findChild<QAction*>(name);
    if (!found)
        throw FormError(QStringLiteral("mdiQEL has no menu item named %1").arg(name).toStdString());
    return found;
}

// popUpMenu depends on this, so an unknown menu name throws before anything pops up.
QMenu* mdiQEL::menu(const QString& name)
{
    auto* found = window()->findChild<QMenu*>(name);
    if (!found)
        throw FormError(QStringLiteral("mdiQEL has no menu named %1").arg(name).toStdString());
    return found;
}

void mdiQEL::popUpMenu(const QString& name, const QPoint& globalPos)
{
    menu(name)->popup(globalPos);
}

// ---- What every menu item does ------------------------------------------------
//
// The commands come from AttachCommands (src/app/Commands.cpp); each item runs
// the frame's own checks for it first.

void mdiQEL::attach(const QString& item, Command run)
{
    // A second attach under the same item replaces the earlier command.
    commands_.insert(item, std::move(run));
}

// An item with a check runs the command only when the check returns true. An item without one goes
// straight to its command, or to notAvailable when nothing is attached. For example,
// mnuIntakeSheet with no current patient shows the list, and its command never runs.
void mdiQEL::runCommand(const QString& item)
{
    using Check = bool (mdiQEL::*)();
    // Being static, the table is built once, on the first call.
    static const QHash<QString, Check> checks = {
        {QStringLiteral("mnuARR"), &mdiQEL::mnuARR_Check},
        {QStringLiteral("mnuIntakeSheet"), &mdiQEL::mnuIntakeSheet_Check},
        {QStringLiteral("mnuComputeDiscount"), &mdiQEL::mnuComputeDiscount_Check},
    };
    // The if-initialiser keeps check in scope only for this test; a missing key yields a null
    // pointer, which skips the check.
    if (const Check check = checks.value(item); check && !(this->*check)())
        return;
    const Command run = commands_.value(item);
    if (run)
        run();
    else
        notAvailable(item);
}

// The signal is emitted before the modal message box, so directly connected slots run before the
// user sees the box.
void mdiQEL::notAvailable(const QString& target, const QVariantMap& members)
{
    emit commandNotAvailable(target, members);
    MsgBox(QStringLiteral("This function is not available yet."), Msg::OKOnly | Msg::Information);
}

// ---- Loading, clock, toolbar ------------------------------------------------------

void mdiQEL::Form_Load()
{
    // The two literals join into a double blank before the parenthesis. For example, code 123 and
    // name X give "CurrentUser Name:  (123)  X".
    control<QLabel>(QStringLiteral("CurrentUser"))
        ->setText(QStringLiteral("CurrentUser Name: ") + QStringLiteral(" (") + gCurrentUser->employeecode()
                  + QStringLiteral(")  ") + gCurrentUser->EmployeeName());
    // When the list's own loading brought this window up, the list shows itself once loaded.
    frmListPatient* patients = list();
    // While the list is being made, it loads this window on the way and shows itself once it has
    // finished loading. Showing it here would show it half-built.
    if (!patients->isBeingCreated())
        patients->show();
}

void mdiQEL::tmrShowDateTime_Timer()
{
    // Falls back to the system time when no clock was set.
    const QDateTime now = clock_ ? clock_() : QDateTime::currentDateTime();
    control<QLabel>(QStringLiteral("CurrentDateTime"))->setText(clockText(now));
}

void mdiQEL::btnDataEntry_Click()
{
    // The menu pops up at the mouse pointer, not under the button.
    popUpMenu(QStringLiteral("mnuFile"), QCursor::pos());
}

void mdiQEL::btnViewing_Click()
{
    popUpMenu(QStringLiteral("mnuViewing"), QCursor::pos());
}

void mdiQEL::btnFileMaintenance_Click()
{
    popUpMenu(QStringLiteral("mnuFileMaintenance"), QCursor::pos());
}

void mdiQEL::btnReports_Click()
{
    popUpMenu(QStringLiteral("mnuReports"), QCursor::pos());
}

void mdiQEL::btnDischargeNotice_Click()
{
    // Goes through runCommand, so an attached command runs, or the not-available message appears.
    runCommand(QStringLiteral("btnDischargeNotice"));
}

void mdiQEL::btnListing_Click()
{
    // A closed list has empty boxes; reading them would only load it to no purpose.
    frmListPatient* patients = list();
    QString hospNum;
    QString idNum;
    QString lastName;
    // A list that was never loaded keeps all three values empty.
    if (patients->isLoaded()) {
        hospNum = patients->txtHospNum()->text();
        idNum = patients->txtIdNum()->text();
        lastName = patients->txtLastname()->text();
    }
    // The search text was read before unloading, so it survives the unload.
    unload();
    // The properties are set before any control is touched, because the first control access loads
    // the list, and its load-time search reads these properties. The last name goes into
    // PatientName.
    patients->setHospNum(hospNum);
    patients->setIDNUM(idNum);
    patients->setPatientName(lastName);
    // The first write loads the list (and this window around it): the list
    // searches with the properties, then with its boxes, still empty.
    patients->txtHospNum()->setText(hospNum);
    patients->txtIdNum()->setText(idNum);
    patients->txtLastname()->setText(lastName);
    patients->show();
}

void mdiQEL::btnClose_Click()
{
    ChangeActiveUser();
}

// ---- The checks that need only the patient list ---------------------------------

bool mdiQEL::mnuARR_Check()
{
    // An empty Billdate means the admission is not yet cleared in billing, so ARR can go ahead.
    if (list()->Billdate().isEmpty())
        return true;
    MsgBox(QStringLiteral("Patient was already cleared in Billing Department."), Msg::Information,
           QStringLiteral("Message"));
    return false;
}

bool mdiQEL::mnuIntakeSheet_Check()
{
    // With no current patient, the list is brought up for picking, and the command stops without a
    // message.
    if (!list()->HospNum().isEmpty())
        return true;
    list()->show();
    return false;
}

bool mdiQEL::mnuComputeDiscount_Check()
{
    // A search leaves nobody current but keeps the last class code picked.
    if (list()->HospNum().isEmpty()) {
        MsgBox(QStringLiteral("Select patient from the list first."));
        return false;
    }
    // QELID is the classification code, and the command needs one.
    if (!list()->QELID().isEmpty())
        return true;
    MsgBox(QStringLiteral("You have not yet entered a classification for the patient."), Msg::Information,
           QStringLiteral("MEssage"));
    return false;
}

// nullopt, after a message, when the query finds no row for the current HospNum.
std::optional<QString> CurrentPatientAge()
{
    return PatientAge(list()->HospNum());
}

std::optional<QString> PatientAge(const QString& hospNum)
{
    // The HospNum is bound to the ? parameter. The database computes the age from BirthDate and
    // its own current date and returns it as text.
    Recordset rs = gCurrentUser->SQLCONNECTION().open(
        sql(QStringLiteral("select PATIENT_DATA.dbo.Compute_Age(BirthDate, getdate()) Age "
                           " from PATIENT_DATA..tbmaster  where HospNum = ?"),
            {hospNum}));
    // No matching row gives a message and nullopt, so callers get no age.
    if (rs.eof()) {
        MsgBox(QStringLiteral("Select patient from the list first."));
        return std::nullopt;
    }
    return rs.text(QStringLiteral("Age"));
}

// ---- The discharge-notice announcement (never started) ---------------------------

void mdiQEL::tmrDischargeNotice_Timer()
{
    // Returns early when the procedure gives no row, a count of zero or less, or Merlin is null.
    // Otherwise the character announces at one spot, then moves and announces again.
    Recordset rs = db().open(call(QStringLiteral("QEL..sp_QEL_LoadDischargeNoticeCount")));
    if (rs.eof() || rs.number(QStringLiteral("recCount")) <= 0 || !Merlin)
        return;
    Merlin->MoveTo(640, 100);
    Merlin->Show();
    Merlin->Play(QStringLiteral("Announce"));
    // The message is spoken three times at the first spot and twice at the second.
    for (int i = 0; i < 3; ++i)
        Merlin->Speak(QStringLiteral("You Have Received a Discharge Notice."));
    Merlin->MoveTo(650, 450);
    Merlin->Play(QStringLiteral("Announce"));
    for (int i = 0; i < 2; ++i)
        Merlin->Speak(QStringLiteral("You Have Received a Discharge Notice!"));
    // Sound effects are switched on only after the announcement.
    Merlin->setSoundEffectsOn(true);
}

// Only clicks on the character named "Merlin" act; the other arguments are ignored. The click runs
// through runCommand under "Agent1", so the not-available message appears when nothing is attached
// under that name.
void mdiQEL::Agent1_Click(const QString& CharacterID, int, int, int, int)
{
    if (CharacterID == QLatin1String("Merlin"))
        runCommand(QStringLiteral("Agent1"));
}
