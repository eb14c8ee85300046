#include "display/DataListModel.h"

const QStringList& DataListModel::Headings()
{
    // The list's design gives its headings as one tab-separated line.
    static const QStringList headings = QStringLiteral("When\tDevice\tEvent\tChan\tData 1\tData 2").split(QLatin1Char('\t'));
    return headings;
}

int DataListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 0;
}

int DataListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant DataListModel::data(const QModelIndex&, int) const
{
    return {};
}

QVariant DataListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kColumnCount)
        return Headings().at(section);
    return {};
}

void DataListModel::RemoveAllRows()
{
    beginResetModel();
    endResetModel();
}
