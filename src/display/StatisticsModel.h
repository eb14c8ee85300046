#pragma once

#include <QAbstractItemModel>
#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CapturedRows;
class MessageStatistics;

// The statistics as a table in a tree: a row a device with its totals,
// opening into its channels ("No channel" last) and each channel into the
// kinds of message that came on it, with how many (and their share of all
// counted), how many a second in the last second and at the most, when the
// first and the last came, the device's losses and the notes stuck. Shown
// again as the counts grow, the rows keep their places: a row is added
// where it belongs, none is taken away but by starting again.
class StatisticsModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum Column { Name, Messages, Share, RateNow, RatePeak, First, Last, Losses, Stuck };
    static constexpr int kColumns = 9;

    // Notes stuck, by device and channel: a text each ("60 (C 5), held 12.3 s").
    using StuckNotes = std::map<std::pair<uint32_t, int>, std::vector<QString>>;

    explicit StatisticsModel(QObject* parent = nullptr);
    ~StatisticsModel() override;

    // Shows `statistics` (whose devices `rows` names) as of `now`. Both must
    // outlive the model, or be shown again.
    void Show(const MessageStatistics& statistics, const CapturedRows& rows, int32_t now, StuckNotes stuck);

    // Shows nothing, and holds on to nothing shown.
    void Forget();

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& = {}) const override { return kColumns; }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The device of a top row.
    uint32_t DeviceAt(int row) const { return root_.children[static_cast<size_t>(row)]->device; }
    // The text of a cell, as shown.
    QString Text(const QModelIndex& index) const { return data(index, Qt::DisplayRole).toString(); }

private:
    struct Node {
        Node* parent = nullptr;
        uint32_t device = 0;
        int channel = -1; // -1: the device's own row
        int kind = -1;    // -1: a device's or a channel's row
        std::vector<std::unique_ptr<Node>> children;
        int Row() const;
    };
    const Node* NodeOf(const QModelIndex& index) const;
    // The child of `parent` with `key`, added in its place where it is new.
    Node& ChildFor(Node& parent, const QModelIndex& parentIndex, uint32_t device, int channel, int kind);
    void Changed(const Node& parent, const QModelIndex& parentIndex);
    QString TextOf(const Node& node, int column) const;

    Node root_;
    const MessageStatistics* statistics_ = nullptr;
    const CapturedRows* rows_ = nullptr;
    int32_t now_ = 0;
    StuckNotes stuck_;
};
