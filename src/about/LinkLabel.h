#pragma once

#include <QLabel>
#include <QString>

// A label that opens its url in the browser when pressed, and turns purple
// while the mouse is over it (blue otherwise). Tab reaches it, Enter or Space
// opens it, a dotted frame shows that it has the focus, and screen readers
// find it as a link (LinkLabelAccessible).
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    static inline const QColor kHoverColour { 156, 6, 243 };
    static inline const QColor kNormalColour { 0, 0, 255 };

    explicit LinkLabel(QWidget* parent = nullptr);

    QString url;

    // Opens the url in the browser.
    void Open();

    void SetTextColour(const QColor& colour);
    QColor TextColour() const;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
