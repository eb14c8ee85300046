#include "display/DataListView.h"

#include <QHeaderView>
#include <QResizeEvent>

DataListView::DataListView(QWidget* parent)
    : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setShowGrid(false);
    setWordWrap(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    // Transparent background: the group box shows through.
    viewport()->setAutoFillBackground(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setHighlightSections(false);
}

void DataListView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    ApplyColumnWidths();
}

void DataListView::ApplyColumnWidths()
{
    if (!model())
        return;
    const QStringList widths = QString::fromLatin1(kColumnWidths).split(QLatin1Char(','));
    const int ownWidths = static_cast<int>(widths.size());
    // The design widths once; after that the user's own widths stay.
    if (!designWidthsApplied_) {
        for (int column = 0; column < ownWidths; ++column)
            setColumnWidth(column, widths.at(column).trimmed().toInt());
        designWidthsApplied_ = true;
    }
    int used = 0;
    for (int column = 0; column < ownWidths; ++column)
        used += columnWidth(column);
    // The columns without a width of their own share the rest equally.
    const int shared = model()->columnCount() - ownWidths;
    if (shared <= 0)
        return;
    const int each = qMax(0, (viewport()->width() - used) / shared);
    for (int column = ownWidths; column < model()->columnCount(); ++column)
        setColumnWidth(column, each);
}
