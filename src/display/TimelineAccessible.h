#pragma once

#include <QAccessibleWidget>

class TimelineView;

// What screen readers see of a timeline: a canvas named "Timeline" whose
// description is what is under its cursor (the message, or the time and
// lane), said again each time the cursor moves.
class TimelineAccessible : public QAccessibleWidget {
public:
    explicit TimelineAccessible(TimelineView* view);

    QAccessible::Role role() const override { return QAccessible::Canvas; }
    QString text(QAccessible::Text kind) const override;
};
