#include "display/DataListModel.h"

const QStringList& DataListModel::Headings()
{
    // The list's design gives its headings as one tab-separated line.
    static const QStringList headings = QStringLiteral("When\tDevice\tEvent\tChan\tData 1\tData 2").split(QLatin1Char('\t'));
    return headings;
}

int DataListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : published_;
}

int DataListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumnCount;
}

QVariant DataListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= published_ || index.column() >= kColumnCount)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return Text(index.row(), index.column());
    case Qt::ForegroundRole:
        if (const auto colour = TextColour(Colour(index.row(), index.column())))
            return *colour;
        return {};
    default:
        return {};
    }
}

QVariant DataListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kColumnCount)
        return Headings().at(section);
    return {};
}

uint32_t DataListModel::InternDevice(const QString& name)
{
    const auto found = deviceIndex_.constFind(name);
    if (found != deviceIndex_.constEnd())
        return *found;
    const auto index = static_cast<uint32_t>(deviceNames_.size());
    deviceNames_.append(name);
    deviceIndex_.insert(name, index);
    return index;
}

int DataListModel::AppendRow(const DataRow& row)
{
    rows_.push_back(row);
    return static_cast<int>(rows_.size()) - 1;
}

void DataListModel::Publish()
{
    const int stored = StoredRowCount();
    if (stored == published_)
        return;
    beginInsertRows({}, published_, stored - 1);
    published_ = stored;
    endInsertRows();
}

QString DataListModel::Text(int row, int column) const
{
    const DataRow& stored = Row(row);
    return CellText(stored, column, deviceNames_[static_cast<qsizetype>(stored.device)]);
}

CellColour DataListModel::Colour(int row, int column) const
{
    return ColourOf(Row(row), column);
}

void DataListModel::RemoveAllRows()
{
    beginResetModel();
    rows_.clear();
    published_ = 0;
    endResetModel();
}
