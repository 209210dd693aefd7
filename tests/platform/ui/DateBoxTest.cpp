// The report dialogs' date box: typed in full after the box takes the focus,
// and, as on every date picker, a click on a part selects it for the digits
// typed next.
#include "platform/ui/DateBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

void typeInto(QWidget* box, const QString& digits)
{
    for (const QChar c : digits) {
        for (auto type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent key(type, Qt::Key_0 + c.digitValue(), Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &key);
        }
    }
}

// A click with the mouse before the character at `index`.
void clickAt(DateBox* box, int index)
{
    const int y = box->height() / 2;
    int x = 0;
    while (x < box->width() && box->cursorPositionAt(QPoint(x, y)) < index)
        ++x;
    ASSERT_EQ(box->cursorPositionAt(QPoint(x, y)), index);
    box->setFocus(Qt::MouseFocusReason);
    const QPointF at(x, y);
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, box->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(box, &event);
    }
}

} // namespace

TEST(DateBox, AClickOnAPartSelectsItAndTypedDigitsReplaceIt)
{
    // On 12/14/2026: where the click lands (inside the month, day or year),
    // the digits typed and the date they make.
    const struct {
        int index;
        const char* typed;
        QDate made;
    } cases[] = {
        {1, "7", QDate(2026, 7, 14)},
        {1, "06142027", QDate(2027, 6, 14)},
        {4, "09", QDate(2026, 12, 9)},
        {8, "2031", QDate(2031, 12, 14)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        DateBox box;
        box.resize(200, 24);
        box.show();
        QApplication::setActiveWindow(&box);
        box.setDate(QDate(2026, 12, 14));
        clickAt(&box, c.index);
        typeInto(&box, QLatin1String(c.typed));
        EXPECT_EQ(box.date(), c.made) << box.displayText().toStdString();
    }
}

TEST(DateBox, TypedAfterTheFocusCameByTabTheDateStartsAfresh)
{
    DateBox box;
    box.show();
    QApplication::setActiveWindow(&box);
    box.setDate(QDate(2026, 12, 14));
    box.setCursorPosition(4);
    box.setFocus(Qt::TabFocusReason);
    typeInto(&box, QStringLiteral("01012026"));
    EXPECT_EQ(box.date(), QDate(2026, 1, 1)) << box.displayText().toStdString();
}
