/*
 * A line box with a mask that holds a month, day and year, and a trailing arrow action that opens
 * a popup calendar. fresh_ is set on focus-in and by setDate, and cleared by the first typed key,
 * a navigation key or a click. While it is set, a digit empties the box before it is typed. A
 * click selects the month, day or year under the cursor. The time of day is kept apart in time_
 * and joined to the date only by dateTime.
 */
#include "DateBox.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStringList>
#include <QStyle>

DateBox::DateBox(QWidget* parent) : QLineEdit(parent)
{
    // '0' allows a digit without requiring one, and blanks show as spaces, so displayText carries
    // spaces that date() trims.
    setInputMask(QStringLiteral("00/00/0000; "));
    QAction* pick = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    pick->setToolTip(QStringLiteral("Pick the date from a calendar"));
    connect(pick, &QAction::triggered, this, &DateBox::showCalendar);
}

QDate DateBox::date() const
{
    // A blank box still shows both slashes and splits into three parts.
    const QStringList parts = displayText().split(QLatin1Char('/'));
    if (parts.size() != 3)
        return {};
    bool ok[3] = {};
    const int month = parts[0].trimmed().toInt(&ok[0]);
    const int day = parts[1].trimmed().toInt(&ok[1]);
    const QString yearText = parts[2].trimmed();
    const int year = yearText.toInt(&ok[2]);
    // A year typed short is refused rather than guessed.
    if (!ok[0] || !ok[1] || !ok[2] || yearText.size() != 4)
        return {};
    // Numbers that form no real day, such as 02/30/2024, give an invalid QDate.
    return QDate(year, month, day);
}

void DateBox::setDate(const QDate& date)
{
    // An invalid date empties the box.
    setText(date.isValid() ? date.toString(QStringLiteral("MM/dd/yyyy")) : QString());
    fresh_ = true;
}

QDateTime DateBox::dateTime() const
{
    return QDateTime(date(), time_);
}

void DateBox::setDateTime(const QDateTime& value)
{
    // The time is stored first, since setDate only shows the date part.
    time_ = value.time();
    setDate(value.date());
}

void DateBox::showCalendar()
{
    // The calendar is built once, on first use, as a popup child of the box.
    if (!calendar_) {
        calendar_ = new QCalendarWidget(this);
        calendar_->setWindowFlags(Qt::Popup);
        calendar_->setObjectName(objectName() + QStringLiteral("Calendar"));
        connect(calendar_, &QCalendarWidget::clicked, this, [this](QDate picked) {
            setDate(picked);
            calendar_->hide();
            setFocus(Qt::PopupFocusReason);
        });
    }
    // An unreadable date leaves the calendar on its earlier selection.
    if (date().isValid())
        calendar_->setSelectedDate(date());
    // Opens just below the box's lower left corner.
    calendar_->move(mapToGlobal(QPoint(0, height())));
    calendar_->show();
}

void DateBox::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    fresh_ = true;
}

void DateBox::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    // Recorded to tell a click from a drag on release.
    pressedAt_ = event->position().toPoint();
}

void DateBox::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    // A click on the month, the day or the year selects it, and the digits
    // typed then replace it; a drag keeps what it selected.
    if (event->button() != Qt::LeftButton
        || (event->position().toPoint() - pressedAt_).manhattanLength() >= QApplication::startDragDistance())
        return;
    const int at = cursorPosition();
    // Positions 0-2 are the month, 3-5 the day and 6 on the year. A cursor at 4 selects the two
    // day digits from 3.
    const int start = at <= 2 ? 0 : at <= 5 ? 3 : 6;
    setSelection(start, start == 6 ? 4 : 2);
    // Cleared so that the next digit overwrites the selection rather than emptying the whole date.
    fresh_ = false;
}

void DateBox::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    // Only a single digit with no Ctrl, Alt or Meta starts a new date.
    const bool startsADate = typed.size() == 1 && typed.at(0).isDigit()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (fresh_ && startsADate) {
        // The date is typed whole from its first place, wherever the cursor stood.
        clear();
        setCursorPosition(0);
    }
    // Any text or editing or navigation key ends freshness. Keys such as Tab or Shift alone leave
    // it set.
    if (!typed.isEmpty() || event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete
        || event->key() == Qt::Key_Left || event->key() == Qt::Key_Right || event->key() == Qt::Key_Home
        || event->key() == Qt::Key_End)
        fresh_ = false;
    QLineEdit::keyPressEvent(event);
}
