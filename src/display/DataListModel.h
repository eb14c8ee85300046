#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include "capture/RowView.h"

// The data list's six columns "When", "Device", "Event", "Chan", "Data 1",
// "Data 2" over what the list's view shows of the captured rows: it shows
// the rows the view has published, and makes their texts and colours when a
// view asks.
class DataListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kColumnCount = kDataListColumns;

    explicit DataListModel(RowView& rows, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void ShowPublished(int count);

    const RowView& rows_;
    int shown_ = 0;
};
