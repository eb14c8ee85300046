/*
 * Answers a screen reader from the label at the moment it asks, so nothing here can go stale, and
 * turns the press action into the label's own Open(); other texts and actions go to the base
 * class.
 */
#include "about/LinkLabelAccessible.h"

#include "about/LinkLabel.h"

LinkLabelAccessible::LinkLabelAccessible(LinkLabel* label)
    : QAccessibleWidget(label, QAccessible::Link)
{
}

QString LinkLabelAccessible::text(QAccessible::Text kind) const
{
    // The cast holds because the constructor takes nothing but a LinkLabel.
    const auto* label = static_cast<const LinkLabel*>(widget());
    switch (kind) {
    case QAccessible::Name: return label->text();
    case QAccessible::Description: return label->url;
    default: return QAccessibleWidget::text(kind);
    }
}

QStringList LinkLabelAccessible::actionNames() const
{
    return QAccessibleWidget::actionNames() << pressAction();
}

void LinkLabelAccessible::doAction(const QString& action)
{
    if (action == pressAction())
        static_cast<LinkLabel*>(widget())->Open();
    else
        QAccessibleWidget::doAction(action);
}
