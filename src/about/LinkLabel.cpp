#include "about/LinkLabel.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>

LinkLabel::LinkLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setCursor(Qt::PointingHandCursor);
    SetTextColour(kNormalColour);
}

void LinkLabel::SetTextColour(const QColor& colour)
{
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, colour);
    setPalette(colours);
}

QColor LinkLabel::TextColour() const
{
    return palette().color(QPalette::WindowText);
}

void LinkLabel::enterEvent(QEnterEvent* event)
{
    SetTextColour(kHoverColour);
    QLabel::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent* event)
{
    SetTextColour(kNormalColour);
    QLabel::leaveEvent(event);
}

void LinkLabel::mousePressEvent(QMouseEvent* event)
{
    // Opens on the press, not on the release.
    QDesktopServices::openUrl(QUrl(url));
    event->accept();
}
