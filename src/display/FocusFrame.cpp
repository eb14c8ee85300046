#include "display/FocusFrame.h"

#include <QPainter>
#include <QWidget>

void DrawFocusFrame(const QWidget& viewport, QPainter& painter)
{
    painter.save();
    QPen pen(viewport.palette().color(QPalette::Active, QPalette::Highlight));
    pen.setWidth(2);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(viewport.rect().adjusted(1, 1, -1, -1));
    painter.restore();
}
