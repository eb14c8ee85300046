#pragma once

#include <QAccessibleWidget>

class LinkLabel;

// What a screen reader finds of a LinkLabel: a link named by its text, with
// its address as description, that can be pressed.
class LinkLabelAccessible : public QAccessibleWidget {
public:
    explicit LinkLabelAccessible(LinkLabel* label);

    QString text(QAccessible::Text kind) const override;
    QStringList actionNames() const override;
    void doAction(const QString& action) override;

};
