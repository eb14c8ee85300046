#include "display/NoticeLine.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QEvent>

// A sibling of the list rather than a child of its viewport: screen readers
// see the list's rows as its children, and would not reach the line there.
NoticeLine::NoticeLine(QAbstractScrollArea& list)
    : QLabel(list.parentWidget())
    , list_(list)
{
    setObjectName(QStringLiteral("NoticeLine"));
    setTextFormat(Qt::PlainText);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    setMargin(3);
    setFrameShape(QFrame::StyledPanel);
    setWordWrap(true);
    list.viewport()->installEventFilter(this);
    hide();
}

void NoticeLine::Say(const QString& text)
{
    if (text == this->text() && isVisible() == !text.isEmpty())
        return;
    setText(text);
    setAccessibleName(text);
    setVisible(!text.isEmpty());
    Place();
    if (!text.isEmpty()) {
        QAccessibleEvent changed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

bool NoticeLine::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_.viewport() && event->type() == QEvent::Resize)
        Place();
    return QLabel::eventFilter(watched, event);
}

void NoticeLine::Place()
{
    const QRect area(list_.viewport()->mapTo(parentWidget(), QPoint()), list_.viewport()->size());
    const int height = qMin(heightForWidth(area.width()), area.height());
    setGeometry(area.left(), area.bottom() + 1 - height, area.width(), height);
    raise();
}
