/*
 * Runs a report date prompt. buildUi lays out one or two date boxes, an optional extra layout and
 * Enter and Close buttons. Form_Load optionally centres the window and fills the boxes with the
 * server's time. Enter checks each shown box, stores it as general-date text in startdate_ or
 * enddate_ and unloads; Close or the close box sets closeForm_ instead, marking the dates as not
 * confirmed.
 */
#include "ReportDateDialog.h"

#include "platform/db/Workstation.h"
#include "platform/ui/DateBox.h"
#include "shell/Globals.h"
#include "shell/Lookups.h"

#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The box shows the day; the value keeps the time of day it was given.
DateBox* picker(const QString& name)
{
    return named<DateBox>(name);
}

} // namespace

DateBox* ReportDateDialog::dtStart()
{
    // Found by the object name picker gave it; the single-date layout also names its box dtStart,
    // so dtStart() works in both modes.
    return control<DateBox>(QStringLiteral("dtStart"));
}

DateBox* ReportDateDialog::dtEnd()
{
    return control<DateBox>(QStringLiteral("dtEnd"));
}

void ReportDateDialog::buildUi(QWidget* window, const QString& caption, QLayout* extra)
{
    setCaption(caption);
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    window->setWindowFlags(flags);

    auto* banner = named<QLabel>(QStringLiteral("lblBanner"), QStringLiteral("Report Date"));
    QFont bannerFont = banner->font();
    bannerFont.setBold(true);
    bannerFont.setPointSizeF(bannerFont.pointSizeF() * 1.4);
    banner->setFont(bannerFont);
    banner->setAlignment(Qt::AlignCenter);

    auto* dates = new QFormLayout;
    if (twoDates_) {
        dates->addRow(QStringLiteral("Start Date :"), picker(QStringLiteral("dtStart")));
        dates->addRow(QStringLiteral("End Date :"), picker(QStringLiteral("dtEnd")));
    } else {
        dates->addRow(QStringLiteral("Report Date :"), picker(QStringLiteral("dtStart")));
    }

    auto* cmdEnter = named<QPushButton>(QStringLiteral("cmdEnter"), QStringLiteral("&Enter"));
    auto* cmdClose = named<QPushButton>(QStringLiteral("cmdClose"), QStringLiteral("&Close"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdEnter);
    buttons->addWidget(cmdClose);

    auto* layout = new QVBoxLayout(window);
    layout->addWidget(banner);
    layout->addLayout(dates);
    if (extra)
        layout->addLayout(extra);
    layout->addLayout(buttons);
    // The window takes the layout's size and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    on(cmdEnter, &QPushButton::clicked, this, &ReportDateDialog::cmdEnter_Click);
    on(cmdClose, &QPushButton::clicked, this, &ReportDateDialog::cmdClose_Click);
    // Enter in a date box confirms the dates as the Enter button does.
    setDefaultButton(cmdEnter);
}

void ReportDateDialog::Form_Load()
{
    const QDateTime now = GetServerDate();
    // Reset on every load so a Close from an earlier showing does not cancel this one.
    closeForm_ = false;
    QWidget* w = window();
    if (centre_ == Centre::OnScreen) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->geometry();
            // adjustSize first so width() and height() are final: a 400x200 window on a 1920x1080
            // screen at the origin moves to (760, 440).
            w->adjustSize();
            w->move(area.x() + (area.width() - w->width()) / 2, area.y() + (area.height() - w->height()) / 2);
        }
    }
    // The boxes start at the server's current date and time, so Enter without edits gives today
    // with that time of day.
    dtStart()->setDateTime(now);
    if (twoDates_)
        dtEnd()->setDateTime(now);
}

void ReportDateDialog::Form_QueryUnload(bool&, UnloadMode mode)
{
    // The close box means the user did not confirm: the caller must not run
    // the report with the dates of an earlier Enter.
    if (mode == FormControlMenu)
        closeForm_ = true;
}

bool ReportDateDialog::isDate(DateBox* box, const QString& label)
{
    if (box->date().isValid())
        return true;
    MsgBox(QStringLiteral("The %1 \"%2\" is not a date. Type it as mm/dd/yyyy, for example 01/31/2026.")
               .arg(label, box->displayText()),
           Msg::Critical);
    box->setFocus();
    box->selectAll();
    return false;
}

void ReportDateDialog::cmdEnter_Click()
{
    // The end box is checked only once the start box is valid, so each press shows at most one
    // message.
    if (!isDate(dtStart(), twoDates_ ? QStringLiteral("Start Date") : QStringLiteral("Report Date"))
        || (twoDates_ && !isDate(dtEnd(), QStringLiteral("End Date"))))
        return;
    // No order check: an end before the start goes to the report as picked.
    startdate_ = Workstation::current().generalDate(dtStart()->dateTime());
    if (twoDates_)
        enddate_ = Workstation::current().generalDate(dtEnd()->dateTime());
    unload();
}

void ReportDateDialog::cmdClose_Click()
{
    // Set before unload, so the flag is already true when the dialog closes.
    closeForm_ = true;
    unload();
}
