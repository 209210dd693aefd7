#pragma once

// A user's hand on a drop-down list: the box given the focus, F4 to open its
// list, the entry it opened on read, Enter pressed in it.

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTest>

namespace dropdowns {

// Opens the box's list from the keyboard; the entry highlighted ("" none).
inline QString open(QComboBox* box)
{
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box, Qt::Key_F4);
    QApplication::processEvents();
    return box->view()->isVisible() ? box->view()->currentIndex().data().toString() : QStringLiteral("<closed>");
}

// Enter in the open list; what the box then shows.
inline QString enter(QComboBox* box)
{
    QTest::keyClick(box->view(), Qt::Key_Return);
    QApplication::processEvents();
    return box->currentText();
}

} // namespace dropdowns
