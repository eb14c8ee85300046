#pragma once

#include <QAbstractTableModel>
#include <QStringList>

// The data list's rows: six columns "When", "Device", "Event", "Chan",
// "Data 1", "Data 2".
class DataListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kColumnCount = 6;
    static const QStringList& Headings();

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void RemoveAllRows();
};
