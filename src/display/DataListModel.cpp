#include "display/DataListModel.h"

#include "display/CellColours.h"

DataListModel::DataListModel(RowView& rows, QObject* parent)
    : QAbstractTableModel(parent)
    , rows_(rows)
    , shown_(rows.Count()) // a view of rows read from a file has them all at once
{
    connect(&rows, &RowView::Published, this, &DataListModel::ShowPublished);
    connect(&rows, &RowView::AboutToReset, this, [this] { beginResetModel(); });
    connect(&rows, &RowView::Reset, this, [this] {
        shown_ = rows_.Count();
        endResetModel();
    });
}

void DataListModel::ShowPublished(int count)
{
    if (count <= shown_)
        return;
    beginInsertRows({}, shown_, count - 1);
    shown_ = count;
    endInsertRows();
}

int DataListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : shown_;
}

int DataListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant DataListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= shown_ || index.column() >= kColumnCount)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return rows_.Text(index.row(), index.column());
    case Qt::ForegroundRole:
        if (const auto colour = TextColour(rows_.Colour(index.row(), index.column())))
            return *colour;
        return {};
    default:
        return {};
    }
}

QVariant DataListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kColumnCount)
        return ColumnHeadings().at(section);
    return {};
}
