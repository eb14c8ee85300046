#include "display/NoticeLine.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QEvent>

// A sibling of the list rather than a child of its viewport: screen readers
// see the list's rows as its children, and would not reach the line there.
NoticeLine::NoticeLine(QAbstractScrollArea& list)
    : QLabel(list.parentWidget())
    , viewport_(list.viewport())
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
    // The viewport itself, not through the list: the list may be going
    // (this line outlives it) while its viewport still sends events.
    if (watched == viewport_ && event->type() == QEvent::Resize)
        Place();
    return QLabel::eventFilter(watched, event);
}

void NoticeLine::Place()
{
    if (!viewport_)
        return;
    const QRect area(viewport_->mapTo(parentWidget(), QPoint()), viewport_->size());
    const int height = qMin(heightForWidth(area.width()), area.height());
    setGeometry(area.left(), area.bottom() + 1 - height, area.width(), height);
    raise();
}
