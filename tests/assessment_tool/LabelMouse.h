#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

// What a user's left button does on a label (labels have no click of their own).
inline void mouseOn(QWidget* widget, QEvent::Type type)
{
    const QPointF at(widget->rect().center());
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}
