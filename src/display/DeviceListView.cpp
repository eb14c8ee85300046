#include "display/DeviceListView.h"

#include <QPainter>

#include "display/FocusFrame.h"

namespace {
constexpr int kTextMargin = 6;
}

DeviceListView::DeviceListView(QWidget* parent)
    : QListWidget(parent)
{
    QAbstractItemModel* rows = model();
    connect(rows, &QAbstractItemModel::rowsInserted, this, &DeviceListView::DescribeState);
    connect(rows, &QAbstractItemModel::rowsRemoved, this, &DeviceListView::DescribeState);
    connect(rows, &QAbstractItemModel::modelReset, this, &DeviceListView::DescribeState);
}

DeviceListView::~DeviceListView()
{
    // The list's rows go after this part of it, and say so as they go.
    disconnect(model(), nullptr, this, nullptr);
}

void DeviceListView::SetEmptyText(const QString& text)
{
    emptyText_ = text;
    DescribeState();
}

void DeviceListView::DescribeState()
{
    setAccessibleDescription(count() == 0 ? emptyText_ : QString());
    viewport()->update();
}

void DeviceListView::paintEvent(QPaintEvent* event)
{
    QListWidget::paintEvent(event);
    QPainter painter(viewport());
    if (hasFocus())
        DrawFocusFrame(*viewport(), painter);
    if (count() > 0 || emptyText_.isEmpty())
        return;
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(viewport()->rect().adjusted(kTextMargin, kTextMargin / 2, -kTextMargin, 0),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, emptyText_);
}
