#include "display/TimelineAccessible.h"

#include "display/TimelineView.h"

TimelineAccessible::TimelineAccessible(TimelineView* view)
    : QAccessibleWidget(view, QAccessible::Canvas)
{
}

QString TimelineAccessible::text(QAccessible::Text kind) const
{
    const auto* view = static_cast<const TimelineView*>(widget());
    if (kind == QAccessible::Description || kind == QAccessible::Value)
        return view->CursorText().isEmpty() ? QStringLiteral("No message chosen: Left and Right step from message to message.") : view->CursorText();
    return QAccessibleWidget::text(kind);
}
