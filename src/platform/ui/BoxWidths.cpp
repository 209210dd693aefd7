/*
 * Widens line boxes, drop-downs and spin boxes so that a given count of average capital letters,
 * or a drop-down's longest entry, shows whole. A letter count becomes pixels through the font's
 * average capital advance. The box's style is then asked how much of a 1000-pixel-wide probe falls
 * outside its text field. That overhead, plus five pixels of padding, is added to the text width.
 * Widths only grow: each setter keeps the larger of the existing minimum and the computed width.
 */
#include "BoxWidths.h"

#include "Form.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionSpinBox>

#include <cmath>

namespace BoxWidths {

namespace {

// Rounds the average capital advance times the count up. If the 26 capitals measure 260 pixels,
// each letter is 10.0, so 7 letters need 70.
int textWidth(const QWidget* box, int letters)
{
    static const QString capitals = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    const double letter = static_cast<double>(box->fontMetrics().horizontalAdvance(capitals)) / capitals.size();
    return static_cast<int>(std::ceil(letter * letters));
}

// Pixels a box needs to show a text this many pixels wide whole.
int forTextWidth(const QWidget* box, int text)
{
    // The overhead is the probe width minus the edit field's width. With a 960-pixel field, 70
    // pixels of text need 70 + 40 + 5 = 115.
    if (const auto* combo = qobject_cast<const QComboBox*>(box)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.frame = combo->hasFrame();
        // The edit field's share of a box this wide tells what the frame and arrow take.
        const QSize probe(1000, combo->sizeHint().height());
        option.rect = QRect(QPoint(), probe);
        const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                           QStyle::SC_ComboBoxEditField, combo);
        return text + probe.width() - field.width() + 2 * 2 + 1;
    }
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(box)) {
        QStyleOptionSpinBox option;
        option.initFrom(spin);
        option.frame = spin->hasFrame();
        option.buttonSymbols = spin->buttonSymbols();
        // All four sub-controls are listed so the style lays out the buttons that take width from
        // the field.
        option.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxUp
            | QStyle::SC_SpinBoxDown;
        const QSize probe(1000, spin->sizeHint().height());
        option.rect = QRect(QPoint(), probe);
        const QRect field = spin->style()->subControlRect(QStyle::CC_SpinBox, &option,
                                                          QStyle::SC_SpinBoxEditField, spin);
        return text + probe.width() - field.width() + 2 * 2 + 1;
    }
    if (const auto* line = qobject_cast<const QLineEdit*>(box)) {
        QStyleOptionFrame option;
        option.initFrom(line);
        // A frameless box gives the style a zero line width, so no frame is counted.
        option.lineWidth = line->hasFrame()
            ? line->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, line)
            : 0;
        const QSize probe(1000, line->sizeHint().height());
        option.rect = QRect(QPoint(), probe);
        const QRect contents = line->style()->subElementRect(QStyle::SE_LineEditContents, &option, line);
        const QMargins margins = line->textMargins();
        // Two pixels each side of the text and one for the cursor.
        return text + probe.width() - contents.width() + margins.left() + margins.right() + 2 * 2 + 1;
    }
    // Any other kind of widget gets the text width alone, with no overhead.
    return text;
}

} // namespace

int forLetters(const QWidget* box, int letters)
{
    return forTextWidth(box, textWidth(box, letters));
}

void fitEntries(QComboBox* box)
{
    int widest = 0;
    // An empty list leaves widest at 0, so the box is only given its frame and arrow overhead.
    for (int i = 0; i < box->count(); ++i)
        widest = std::max(widest, box->fontMetrics().horizontalAdvance(box->itemText(i)));
    box->setMinimumWidth(std::max(box->minimumWidth(), forTextWidth(box, widest)));
}

void fit(QWidget* window, std::initializer_list<Letters> boxes)
{
    // One walk serves every name, and Widgets passes over non-widget objects of the same name.
    const ControlIndex named(window, ControlIndex::Widgets);
    for (const Letters& b : boxes) {
        const QString name = QLatin1String(b.box);
        auto* found = static_cast<QWidget*>(named.find(name));
        // A name that finds nothing gives null, which fails every cast, so it throws as a wrong
        // kind of widget does.
        if (!qobject_cast<QLineEdit*>(found) && !qobject_cast<QComboBox*>(found)
            && !qobject_cast<QAbstractSpinBox*>(found))
            throw FormError("no box to widen: " + name.toStdString());
        found->setMinimumWidth(std::max(found->minimumWidth(), forLetters(found, b.letters)));
    }
}

} // namespace BoxWidths
