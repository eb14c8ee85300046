#pragma once

#include <QLabel>
#include <QString>

// A label that opens its url in the browser when pressed, and turns purple
// while the mouse is over it (blue otherwise).
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    static inline const QColor kHoverColour { 156, 6, 243 };
    static inline const QColor kNormalColour { 0, 0, 255 };

    explicit LinkLabel(QWidget* parent = nullptr);

    QString url;

    void SetTextColour(const QColor& colour);
    QColor TextColour() const;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};
