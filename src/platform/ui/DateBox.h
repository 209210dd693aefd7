#pragma once

#include <QDateTime>
#include <QLineEdit>

class QCalendarWidget;

// A date typed in full, "mm/dd/yyyy", with a calendar to pick one from. The
// first key typed after the box takes the focus starts the date afresh
// wherever the cursor stood, so "01/01/2026" typed reads as that date; a click
// on the month, the day or the year selects that part, and digits typed
// replace it from there.
// A text that is no date gives a null date(), for the window to refuse.
//
//   auto* box = named<DateBox>("dtStart");
//   box->setDateTime(GetServerDate());    // shows the day, keeps the time
//   if (!box->date().isValid()) ...       // typed, but no date
class DateBox : public QLineEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);

    QDate date() const;
    void setDate(const QDate& date);
    // The date shown with the time of day the box was given.
    QDateTime dateTime() const;
    void setDateTime(const QDateTime& value);

    void showCalendar();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTime time_;
    bool fresh_ = true; // the next key typed starts a new date
    QPoint pressedAt_;
    QCalendarWidget* calendar_ = nullptr;
};
