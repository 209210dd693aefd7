/*
 * A date editor with an optional check box laid over the left of its field, and a text margin that
 * keeps the date clear of it. Toggling the box restyles the field and locks or unlocks it, then
 * emits checkedChanged.
 */
#include "DatePicker.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QResizeEvent>
#include <QStyle>

DatePicker::DatePicker(QWidget* parent) : QDateEdit(parent), box_(new QCheckBox(this))
{
    box_->setObjectName(QStringLiteral("checkBox"));
    // NoFocus keeps Tab on the date field itself.
    box_->setFocusPolicy(Qt::NoFocus);
    box_->hide();
    connect(box_, &QCheckBox::toggled, this, [this](bool on) {
        updateLook();
        emit checkedChanged(on);
    });
}

void DatePicker::setShowCheckBox(bool show)
{
    showCheckBox_ = show;
    box_->setVisible(show);
    // The margin is the box width plus a two-pixel gap, matching the extra width in sizeHint.
    lineEdit()->setTextMargins(show ? box_->sizeHint().width() + 2 : 0, 0, 0, 0);
    updateGeometry();
    updateLook();
}

bool DatePicker::isChecked() const
{
    return box_->isChecked();
}

void DatePicker::setChecked(bool checked)
{
    box_->setChecked(checked);
}

QDate DatePicker::value() const
{
    if (showCheckBox_ && !box_->isChecked())
        return {};
    return date();
}

void DatePicker::setValue(const QDate& value)
{
    setDate(value);
    // toggled, and so updateLook and checkedChanged, fire only if the tick actually changes.
    box_->setChecked(true);
}

void DatePicker::resizeEvent(QResizeEvent* event)
{
    QDateEdit::resizeEvent(event);
    const QSize hint = box_->sizeHint();
    // Placed just inside the frame and centred vertically.
    box_->setGeometry(style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 2, (height() - hint.height()) / 2,
                      hint.width(), hint.height());
}

QSize DatePicker::sizeHint() const
{
    QSize hint = QDateEdit::sizeHint();
    if (showCheckBox_)
        hint.rwidth() += box_->sizeHint().width() + 2;
    return hint;
}

void DatePicker::updateLook()
{
    // Without a date the shown one is only a suggestion: it reads as disabled
    // text, whether or not the picker is enabled now.
    QPalette look = palette();
    if (showCheckBox_ && !box_->isChecked()) {
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            look.setColor(group, QPalette::Text, look.color(QPalette::Disabled, QPalette::Text));
    }
    lineEdit()->setPalette(look);
    // As on the workstation's own pickers: tick first, then change the date.
    setReadOnly(showCheckBox_ && !box_->isChecked());
}
