#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>
#include <cstdint>
#include <optional>
#include <vector>

#include "capture/DataRow.h"
#include "capture/DeviceIdentity.h"
#include "capture/Message.h"
#include "capture/MessageLog.h"
#include "capture/RowIndex.h"

// Every message captured so far (see MessageLog), the data list's rows over
// them (see RowIndex: a row a message, a row a byte of a SysEx), and the
// names of the devices they came from, each stored once. A row, its texts
// and its colour keys are made from its message when asked for.
//
// Messages come in bursts (a display tick takes many): each is kept and
// indexed at once, and Publish tells whoever shows the rows about
// everything appended since the last Publish in one step.
class CapturedRows : public QObject, public MessageSink {
    Q_OBJECT
public:
    using QObject::QObject;

    // The index a device is kept under: its name as the system gives it, and
    // which of the devices of that name it is (1 the first, in the order the
    // system lists them; identical devices share a name). The same device
    // always gets the same index.
    uint32_t InternDevice(DeviceIdentity device);
    uint32_t InternDevice(const QString& name, int occurrence = 1) { return InternDevice(DeviceIdentity { name, occurrence }); }
    // A device's name as the system gives it, as the data list's Device cell
    // shows it ("To " before an output's).
    const QString& DeviceName(uint32_t index) const { return Device(index).shown; }
    // A name that tells it from every other device ("Twin", then "Twin 2"),
    // for what shows devices apart: the filter, the inspector, a MIDI file's tracks.
    const QString& DeviceLabel(uint32_t index) const { return Device(index).label; }
    const DeviceIdentity& Device(uint32_t index) const
    {
        static const DeviceIdentity none;
        return index < devices_.size() ? devices_[index] : none;
    }
    // How many devices are interned, and the index of one by its label (none before it was interned).
    int DeviceCount() const { return static_cast<int>(devices_.size()); }
    std::optional<uint32_t> FindDevice(const QString& label) const
    {
        const auto found = deviceOfLabel_.constFind(label);
        return found == deviceOfLabel_.constEnd() ? std::nullopt : std::optional<uint32_t>(*found);
    }
    // The index of a device by its name, occurrence and direction; none before it was interned.
    std::optional<uint32_t> IndexOf(const DeviceIdentity& device) const;

    // As a sink of the message stage: each message as it begins, a SysEx's
    // bytes as they come; Clear removes every message and row (device
    // names stay interned).
    void Take(int id, const Message& message) override;
    void Grow(int id, std::span<const uint8_t> bytes, SysExEnd end) override;
    void Clear() override;
    // Keeps a message with the next number, where no stage numbers them
    // (the rows alone); returns its first row.
    int Append(const Message& message);

    const MessageLog& Messages() const { return messages_; }
    // Shows the messages of `archive` (a capture opened from a file) in
    // `rows`, where there were none; published at the next Publish.
    void Hold(std::shared_ptr<const MessageArchive> archive, const RowIndex& rows);
    // Keeps no more than the last `kept` messages in memory: those before
    // are read back from `archive`, which holds them (see MessageLog::Release).
    void KeepInMemory(int kept, std::shared_ptr<const MessageArchive> archive)
    {
        if (messages_.Count() - messages_.Archived() > kept)
            messages_.Release(messages_.Count() - kept, std::move(archive));
    }

    // Says Published(count) when rows were appended since the last Publish.
    void Publish();
    void Flush() override { Publish(); }
    // Rows 0 .. PublishedCount() - 1 were published.
    int PublishedCount() const { return published_; }
    // Every row, published or not.
    int Count() const { return rows_.Count(); }
    DataRow Row(int row) const { return RowAt(rows_.At(row)); }
    // Rows `from` to `to` (not included) in order: `visit(row, DataRow)`,
    // quicker than Row for each.
    template <class Visit>
    void ForEachRow(int from, int to, Visit&& visit) const
    {
        rows_.ForEachStretch(from, to, [&](int firstRow, int count, const RowIndex::Place& first) {
            if (!first.isPart) {
                messages_.ForEach(first.message, first.message + count,
                    [&](int id, const Message& message) { visit(firstRow + (id - first.message), MessageRow(message, id)); });
                return;
            }
            // The bytes these rows show, kept apart: a visit may read other messages.
            const Message message = messages_.At(first.message);
            const std::span<const uint8_t> shown = message.bytes.subspan(static_cast<size_t>(first.part), static_cast<size_t>(count));
            const QVarLengthArray<uint8_t, 256> bytes(shown.begin(), shown.end());
            const DataRow start = MessageRow(message, first.message);
            for (int k = 0; k < count; ++k)
                visit(firstRow + k, PartRow(start, first.part + k, bytes[k]));
        });
    }
    // The message a row shows, and which of its bytes for a SysEx's row.
    RowIndex::Place PlaceOf(int row) const { return rows_.At(row); }

    // The row a message shows first (a SysEx's first byte), as the filter sees it.
    static DataRow FirstRowOf(const Message& message, int id)
    {
        const DataRow whole = MessageRow(message, id);
        // A SysEx with no bytes yet is a SysEx byte's row all the same.
        return message.IsSysEx() ? PartRow(whole, 0, message.bytes.empty() ? 0 : message.bytes.front()) : whole;
    }
    // The captured row that shows message `id` first; none while it has none.
    std::optional<int> FirstRowOfMessage(int id) const { return rows_.FirstRowOf(id); }

    // A cell's text and colour key (column 0 "When" … 5 "Data 2").
    QString Text(int row, int column) const;
    CellColour Colour(int row, int column) const { return ColourOf(Row(row), column); }

signals:
    // Rows 0 .. count - 1 are there to be shown.
    void Published(int count);
    void AboutToClear();
    void Cleared();

private:
    DataRow RowAt(const RowIndex::Place& place) const
    {
        const Message message = messages_.At(place.message);
        const DataRow shown = MessageRow(message, place.message);
        return place.isPart ? PartRow(shown, place.part, message.bytes[static_cast<size_t>(place.part)]) : shown;
    }
    // The row of a message shown whole: its first three bytes as status and data.
    static DataRow MessageRow(const Message& message, int id)
    {
        DataRow shown { message.when, message.device, RowKind::Message, 0, 0, 0, id, message.direction == Direction::Sent };
        if (message.kind == MessageKind::Loss) {
            shown.kind = RowKind::Overflow;
            shown.data1 = static_cast<uint8_t>(message.cause);
            return shown;
        }
        const std::span<const uint8_t> bytes = message.bytes;
        shown.status = bytes.empty() ? 0 : bytes[0];
        shown.data1 = bytes.size() > 1 ? bytes[1] : 0;
        shown.data2 = bytes.size() > 2 ? bytes[2] : 0;
        return shown;
    }
    // The row of byte `part` of a SysEx (`whole`: its message's row).
    static DataRow PartRow(DataRow whole, int part, uint8_t byte)
    {
        whole.status = 0;
        whole.data1 = 0;
        whole.data2 = 0;
        if (part == 0 && byte == 0xF0) {
            whole.kind = RowKind::SysExStart;
            whole.status = byte;
        } else if (byte == 0xF7) {
            whole.kind = RowKind::SysExEnd;
        } else {
            whole.kind = RowKind::SysExByte;
            whole.data1 = byte;
        }
        return whole;
    }

    static QString KeyOf(const DeviceIdentity& device);

    MessageLog messages_;
    RowIndex rows_;
    int published_ = 0;
    std::vector<DeviceIdentity> devices_;
    QHash<QString, uint32_t> deviceOfLabel_;
    QHash<QString, uint32_t> deviceOfKey_; // name and occurrence
};
