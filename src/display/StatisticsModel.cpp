#include "display/StatisticsModel.h"

#include <QLocale>
#include <algorithm>
#include <array>
#include <tuple>

#include "capture/CapturedRows.h"
#include "capture/MessageStatistics.h"
#include "capture/TimelineTexts.h"

namespace {

QString Number(uint64_t value)
{
    return QLocale(QLocale::English).toString(static_cast<qulonglong>(value));
}

QString ChannelName(int channel)
{
    return channel == ViewFilter::kNoChannel ? QStringLiteral("No channel") : QStringLiteral("Channel %1").arg(channel + 1);
}

} // namespace

int StatisticsModel::Node::Row() const
{
    if (!parent)
        return 0;
    const auto& siblings = parent->children;
    const auto found = std::find_if(siblings.begin(), siblings.end(), [this](const std::unique_ptr<Node>& node) { return node.get() == this; });
    return static_cast<int>(found - siblings.begin());
}

StatisticsModel::StatisticsModel(QObject* parent)
    : QAbstractItemModel(parent)
{
}

StatisticsModel::~StatisticsModel() = default;

const StatisticsModel::Node* StatisticsModel::NodeOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<const Node*>(index.internalPointer()) : &root_;
}

QModelIndex StatisticsModel::index(int row, int column, const QModelIndex& parent) const
{
    const Node* above = NodeOf(parent);
    if (row < 0 || column < 0 || column >= kColumns || row >= static_cast<int>(above->children.size()))
        return {};
    return createIndex(row, column, above->children[static_cast<size_t>(row)].get());
}

QModelIndex StatisticsModel::parent(const QModelIndex& child) const
{
    const Node* node = NodeOf(child);
    if (!child.isValid() || node->parent == &root_)
        return {};
    return createIndex(node->parent->Row(), 0, node->parent);
}

int StatisticsModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return static_cast<int>(NodeOf(parent)->children.size());
}

QVariant StatisticsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const std::array<QString, kColumns> headings { QStringLiteral("Device, channel or kind"), QStringLiteral("Messages"),
        QStringLiteral("Share"), QStringLiteral("Now /s"), QStringLiteral("Most /s"), QStringLiteral("First"), QStringLiteral("Last"),
        QStringLiteral("Losses"), QStringLiteral("Stuck notes") };
    return section >= 0 && section < kColumns ? QVariant(headings[static_cast<size_t>(section)]) : QVariant();
}

QVariant StatisticsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !statistics_)
        return {};
    if (role == Qt::TextAlignmentRole)
        return index.column() == Name || index.column() == Stuck ? QVariant(Qt::AlignLeft | Qt::AlignVCenter) : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    return TextOf(*NodeOf(index), index.column());
}

QString StatisticsModel::TextOf(const Node& node, int column) const
{
    const MessageStatistics::Device* device = statistics_->Find(node.device);
    if (!device)
        return {};
    const MessageStatistics::Channel* channel = node.channel >= 0 ? &device->channels[static_cast<size_t>(node.channel)] : nullptr;
    const MessageStatistics::Count& count
        = !channel ? device->total : node.kind < 0 ? channel->total : channel->kinds[static_cast<size_t>(node.kind)];
    switch (column) {
    case Name:
        if (!channel)
            return rows_->DeviceLabel(node.device);
        return node.kind < 0 ? ChannelName(node.channel) : ViewFilter::KindName(static_cast<ViewFilter::Kind>(node.kind));
    case Messages: return Number(count.messages);
    case Share:
        return statistics_->Messages() == 0 ? QString()
                                            : QStringLiteral("%1%").arg(100.0 * static_cast<double>(count.messages) / static_cast<double>(statistics_->Messages()), 0, 'f', 1);
    case RateNow: return Number(static_cast<uint64_t>(count.perSecond.LastWholeSecond(now_)));
    case RatePeak: return Number(static_cast<uint64_t>(count.perSecond.Peak()));
    case First: return TimelineTexts::Time(count.first);
    case Last: return TimelineTexts::Time(count.last);
    case Losses: return !channel ? Number(device->Losses()) : QString();
    case Stuck: {
        if (node.kind >= 0)
            return {};
        QStringList said;
        for (const auto& [key, notes] : stuck_) {
            if (key.first == node.device && (node.channel < 0 || key.second == node.channel))
                for (const QString& note : notes)
                    said << (channel ? note : QStringLiteral("%1: %2").arg(ChannelName(key.second), note));
        }
        if (said.isEmpty())
            return channel ? QString() : QStringLiteral("0");
        return channel ? said.join(QStringLiteral("; ")) : QStringLiteral("%1 (%2)").arg(said.size()).arg(said.join(QStringLiteral("; ")));
    }
    default: break;
    }
    return {};
}

StatisticsModel::Node& StatisticsModel::ChildFor(Node& parent, const QModelIndex& parentIndex, uint32_t device, int channel, int kind)
{
    const auto key = [](const Node& node) { return std::tuple { node.device, node.channel, node.kind }; };
    const std::tuple wanted { device, channel, kind };
    auto& children = parent.children;
    const auto place = std::lower_bound(
        children.begin(), children.end(), wanted, [&](const std::unique_ptr<Node>& node, const auto& sought) { return key(*node) < sought; });
    if (place != children.end() && key(**place) == wanted)
        return **place;
    const auto row = static_cast<int>(place - children.begin());
    beginInsertRows(parentIndex, row, row);
    auto made = std::make_unique<Node>();
    made->parent = &parent;
    made->device = device;
    made->channel = channel;
    made->kind = kind;
    Node& kept = *made;
    children.insert(children.begin() + row, std::move(made));
    endInsertRows();
    return kept;
}

void StatisticsModel::Changed(const Node& parent, const QModelIndex& parentIndex)
{
    if (parent.children.empty())
        return;
    emit dataChanged(index(0, 0, parentIndex), index(static_cast<int>(parent.children.size()) - 1, kColumns - 1, parentIndex));
    for (const std::unique_ptr<Node>& child : parent.children)
        Changed(*child, index(child->Row(), 0, parentIndex));
}

void StatisticsModel::Forget()
{
    beginResetModel();
    root_.children.clear();
    statistics_ = nullptr;
    rows_ = nullptr;
    stuck_.clear();
    endResetModel();
}

void StatisticsModel::Show(const MessageStatistics& statistics, const CapturedRows& rows, int32_t now, StuckNotes stuck)
{
    // What was counted before and is no more (the capture cleared, another count): start again.
    bool gone = false;
    for (const std::unique_ptr<Node>& device : root_.children) {
        const MessageStatistics::Device* known = statistics.Find(device->device);
        gone = gone || !known;
        for (const std::unique_ptr<Node>& channel : device->children) {
            gone = gone || !known || known->channels[static_cast<size_t>(channel->channel)].total.messages == 0;
            for (const std::unique_ptr<Node>& kind : channel->children)
                gone = gone || !known || known->channels[static_cast<size_t>(channel->channel)].kinds[static_cast<size_t>(kind->kind)].messages == 0;
        }
    }
    if (gone || &statistics != statistics_) {
        beginResetModel();
        root_.children.clear();
        statistics_ = &statistics;
        endResetModel();
    }
    rows_ = &rows;
    now_ = now;
    stuck_ = std::move(stuck);
    std::vector<uint32_t> devices = statistics.Heard();
    std::sort(devices.begin(), devices.end());
    for (const uint32_t device : devices) {
        Node& deviceNode = ChildFor(root_, {}, device, -1, -1);
        const QModelIndex deviceIndex = index(deviceNode.Row(), 0);
        const MessageStatistics::Device& known = *statistics.Find(device);
        for (int channel = 0; channel < MessageStatistics::kChannels; ++channel) {
            const MessageStatistics::Channel& counted = known.channels[static_cast<size_t>(channel)];
            if (counted.total.messages == 0)
                continue;
            Node& channelNode = ChildFor(deviceNode, deviceIndex, device, channel, -1);
            const QModelIndex channelIndex = index(channelNode.Row(), 0, deviceIndex);
            for (int kind = 0; kind < ViewFilter::kKinds; ++kind)
                if (counted.kinds[static_cast<size_t>(kind)].messages > 0)
                    ChildFor(channelNode, channelIndex, device, channel, kind);
        }
    }
    Changed(root_, {});
}
