#pragma once

#include <QDate>
#include <QDateEdit>

class QCheckBox;

// A date editor that can stand without a date. With its check-box option on,
// a box in front of the date says whether there is one: unticked, the date
// shows greyed, cannot be edited and value() is null. Setting a value ticks
// the box; setDate() alone only changes the date shown.
//
//   auto* picker = named<DatePicker>("dtATChild(0)");
//   picker->setShowCheckBox(true);
//   QDate d = picker->value();        // null while unticked
//   picker->setValue(QDate::currentDate());
class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent = nullptr);

    bool showCheckBox() const { return showCheckBox_; }
    void setShowCheckBox(bool show);

    bool isChecked() const;
    void setChecked(bool checked);

    // The date, or a null date when the option is on and the box unticked.
    QDate value() const;
    void setValue(const QDate& date);

    QCheckBox* checkBox() const { return box_; }

signals:
    void checkedChanged(bool checked);

protected:
    void resizeEvent(QResizeEvent* event) override;
    QSize sizeHint() const override;

private:
    void updateLook();

    QCheckBox* box_;
    bool showCheckBox_ = false;
};
