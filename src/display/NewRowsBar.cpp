#include "display/NewRowsBar.h"

#include <QAbstractScrollArea>
#include <QLocale>
#include <QPushButton>
#include <QStyle>

namespace {

constexpr int kRefreshMs = 1000;
constexpr int kStillForMs = 1000;

} // namespace

NewRowsBar::NewRowsBar(QAbstractScrollArea& list)
    : QObject(&list)
    , list_(list)
{
    // A child of the list's parent, over the list: a screen reader finds it
    // beside the list (the list's own children are its cells).
    button_ = new QPushButton(list.parentWidget() ? list.parentWidget() : list.viewport());
    button_->setObjectName(QStringLiteral("NewRowsBelow"));
    button_->setFocusPolicy(Qt::NoFocus); // End and the arrows stay the list's
    button_->setCursor(Qt::PointingHandCursor);
    // Filled where its rounded corners leave the list showing, in the list's
    // own colour: an opaque widget, so that its count changing once a second
    // repaints the button alone and not the rows beneath it.
    QPalette filled = button_->palette();
    filled.setBrush(QPalette::Window, list.viewport()->palette().brush(QPalette::Base));
    button_->setPalette(filled);
    button_->setAutoFillBackground(true);
    button_->hide();
    connect(button_, &QPushButton::clicked, this, &NewRowsBar::GoToLastRow);
    refresh_.setSingleShot(true);
    refresh_.setInterval(kRefreshMs);
    connect(&refresh_, &QTimer::timeout, this, &NewRowsBar::Show);
}

QString NewRowsBar::Text(int rowsBelow)
{
    const QLocale numbers(QLocale::English);
    return rowsBelow == 1 ? QStringLiteral("1 new row below") : QStringLiteral("%1 new rows below").arg(numbers.toString(rowsBelow));
}

void NewRowsBar::RowsAdded(int rowsBelow)
{
    rowsBelow_ = rowsBelow;
    if (rowsBelow <= 0) {
        Moved(rowsBelow);
        return;
    }
    arrivedOutOfSight_ = true;
    if (!refresh_.isActive())
        refresh_.start();
}

void NewRowsBar::Moved(int rowsBelow)
{
    rowsBelow_ = rowsBelow;
    sinceMoved_.start();
    if (rowsBelow <= 0) {
        arrivedOutOfSight_ = false;
        refresh_.stop();
        button_->hide();
        return;
    }
    if (button_->isVisible())
        Show();
}

void NewRowsBar::Show()
{
    if (!arrivedOutOfSight_ || rowsBelow_ <= 0)
        return;
    if (!button_->isVisible() && sinceMoved_.isValid() && sinceMoved_.elapsed() < kStillForMs) {
        refresh_.start(); // the list is moving: it does not look still yet
        return;
    }
    const QString text = Text(rowsBelow_);
    if (button_->text() != text) {
        button_->setText(text);
        button_->setAccessibleName(text);
    }
    Place();
    button_->show();
    button_->raise();
}

void NewRowsBar::Place()
{
    // Centred on the viewport's bottom edge, over the last row in sight.
    QWidget* viewport = list_.viewport();
    const QRect area(viewport->mapTo(button_->parentWidget(), QPoint(0, 0)), viewport->size());
    const QSize size = button_->sizeHint();
    const int margin = button_->style()->pixelMetric(QStyle::PM_LayoutBottomMargin) / 2;
    button_->setGeometry(area.center().x() - size.width() / 2, area.bottom() - size.height() - margin, size.width(), size.height());
}

bool NewRowsBar::IsShown() const
{
    return button_->isVisibleTo(button_->parentWidget());
}

QString NewRowsBar::ShownText() const
{
    return IsShown() ? button_->text() : QString();
}
