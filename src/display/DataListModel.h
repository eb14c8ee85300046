#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <vector>

#include "display/DataRow.h"
#include "display/RowStore.h"

// The data list's rows: six columns "When", "Device", "Event", "Chan",
// "Data 1", "Data 2". Rows are kept compactly (see DataRow) with each device
// name stored once; texts, tags and colours are made when asked for.
//
// Rows are appended in bursts (a display tick appends many): AppendRow stores
// a row at once, and Publish tells the views about everything appended since
// the last Publish in one step.
class DataListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kColumnCount = kDataListColumns;

    static const QStringList& Headings();

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The index a device name is kept under; the same name always gets the same index.
    uint32_t InternDevice(const QString& name);
    const QString& DeviceName(uint32_t index) const { return deviceNames_[index]; }

    // Appends a row; returns its index (the index of the row last appended).
    int AppendRow(const DataRow& row);
    void Publish();
    int StoredRowCount() const { return static_cast<int>(rows_.size()); }
    const DataRow& Row(int row) const { return rows_[static_cast<size_t>(row)]; }

    QString Text(int row, int column) const;
    CellColour Colour(int row, int column) const;

    void RemoveAllRows();

private:
    RowStore rows_;
    int published_ = 0;
    QStringList deviceNames_;
    QHash<QString, uint32_t> deviceIndex_;
};
